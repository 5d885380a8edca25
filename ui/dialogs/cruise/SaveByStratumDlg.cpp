#include "ui/dialogs/cruise/SaveByStratumDlg.h"

#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CruiseDialogs.h"

CSaveByStratum::CSaveByStratum(QWidget* parent) : CDialog(198, parent) {
    setWindowTitle("Save by stratum, plot ID, measurement time ID, or audit ID");
    AddLabel(-1, "Directory to store stratum/plot/audit qvd files into", 7, 7, 250, 8);
    AddEdit(kFolderId, 7, 18, 250, 12);
    AddButton(kBrowseId, "Browse", 262, 17, 50, 14);
    AddRadio(kByStratumId, "Save by stratum ID", 7, 38, 140, 10, true);
    AddRadio(kByPlotId, "Save by plot ID", 7, 50, 140, 10);
    AddRadio(kByCustomId, "Custom plot info column", 7, 62, 140, 10);
    AddRadio(kByMeasurementId, "Save by measurement time ID", 7, 74, 140, 10);
    AddCombo(kCustomFieldId, 150, 60, 110, 12);
    AddCheck(kEstimateAreaId, "Estimate area", 7, 90, 140, 10);
    AddCheck(kReplaceNameId, "Replace tract name with stratum name", 150, 90, 170, 10);
    AddCheck(kReplaceOidId, "Replace String OID_1 Text Value with Tract Name at runtime", 7, 104, 300, 10);
    AddCheck(kRetainCurrentId, "Retain current measurement zero dbh (dead) trees", 7, 120, 250, 10);
    AddCheck(kRetainPreviousId, "Retain previous measurement zero dbh (dead) trees", 7, 132, 250, 10);
    AddCheck(kStripIdsId, "Strip measurement time IDs from records", 7, 144, 250, 10);
    AddCheck(kCopyDbhId, "Copy previous dbh into current zero dbh trees", 7, 156, 250, 10);
    AddLabel(kMaskLabelId, "Auditor cruiser mask for creating matched plot file", 7, 172, 200, 8);
    AddEdit(kMaskId, 210, 170, 100, 12);
    AddButton(IDOK, "OK", 200, 190, 50, 14, true);
    AddButton(IDCANCEL, "Cancel", 260, 190, 50, 14);
    browseFolder = [this](const std::string& title, const std::string& start) {
        return BrowseForFolder(start, this, title.c_str());
    };
    OnClicked(kBrowseId, [this] { Browse(); });
    for (int id : {kByStratumId, kByPlotId, kByCustomId, kByMeasurementId})
        OnClicked(id, [this] { EnableReplaceChecks(); });
}

void CSaveByStratum::Browse() {
    const std::string chosen = browseFolder ? browseFolder("Stratify folder", GetItemText(kFolderId)) : std::string();
    if (!chosen.empty()) SetItemText(kFolderId, chosen);
}

void CSaveByStratum::EnableReplaceChecks() {
    if (m_measurementMode != 0) return;
    const bool byStratum = GetCheck(kByStratumId) == 1;
    EnableItems({kReplaceNameId, kReplaceOidId}, byStratum);
}

bool CSaveByStratum::OnInitDialog() {
    if (m_measurementMode != 0) {
        EnableItems({kByStratumId, kByPlotId, kByCustomId, kByMeasurementId, kEstimateAreaId, kCustomFieldId,
                     kReplaceNameId, kReplaceOidId},
                    false);
        m_splitChoice = 2;
        m_estimateArea = 0;
        if (m_auditMode != 0) {
            EnableItems({kRetainPreviousId, kCopyDbhId}, false);
            SetItemText(kRetainPreviousId, "Retain all orginal cruise tree records");
            SetItemText(kRetainCurrentId, "Retain audited trees with zero dbh trees");
            SetItemText(kStripIdsId, "Strip audit IDs from records");
            SetItemText(kByMeasurementId, "Save by measurement audit ID");
        } else {
            ShowItems({kMaskLabelId, kMaskId}, false);
        }
    } else {
        EnableItems({kByMeasurementId, kRetainCurrentId, kRetainPreviousId, kStripIdsId, kCopyDbhId}, false);
        ShowItems({kMaskLabelId, kMaskId}, false);
        SetListItems(kCustomFieldId, m_customFieldNames);
        if (m_customFieldNames.empty()) EnableItems({kByCustomId, kCustomFieldId}, false);
    }
    if (m_crewSplit != 0) m_splitChoice = 0;
    UpdateData(false);
    EnableReplaceChecks();
    if (m_crewSplit != 0) {
        // A crew split only needs the folder: ask for it at once.
        const std::string chosen = browseFolder ? browseFolder("Stratify folder", m_folder) : std::string();
        if (chosen.empty()) {
            EndDialog(static_cast<int>(IDCANCEL));
        } else {
            SetItemText(kFolderId, chosen);
            OnOK();
        }
    }
    return true;
}

void CSaveByStratum::DoDataExchange(CDataExchange& dx) {
    dx.Text(kFolderId, m_folder);
    dx.Radio(kByStratumId, m_splitChoice);
    dx.Check(kEstimateAreaId, m_estimateArea);
    dx.Check(kRetainCurrentId, m_retainCurrentDead);
    dx.Check(kRetainPreviousId, m_retainPreviousDead);
    dx.Check(kStripIdsId, m_stripIds);
    dx.Check(kCopyDbhId, m_copyDbh);
    dx.Text(kMaskId, m_mask);
    if (m_measurementMode == 0) dx.ComboIndex(kCustomFieldId, m_customField);
    dx.Check(kReplaceNameId, m_replaceName);
    dx.Check(kReplaceOidId, m_replaceOid);
}

void CSaveByStratum::OnOK() {
    if (!UpdateData(true)) return;
    if (m_measurementMode == 0 && m_splitChoice == 2) {
        const auto entry = static_cast<std::size_t>(m_customField);
        m_customField = m_customField >= 0 && entry < m_customFieldIndexes.size() ? m_customFieldIndexes[entry] : 0;
    }
    EndDialog(static_cast<int>(IDOK));
}

namespace {

class SaveByStratumCommand : public ISaveByStratum {
public:
    int DoModal() override {
        CSaveByStratum dlg;
        dlg.m_folder = folder;
        dlg.m_splitChoice = splitChoice;
        dlg.m_estimateArea = estimateArea;
        dlg.m_retainCurrentDead = retainCurrentDead;
        dlg.m_retainPreviousDead = retainPreviousDead;
        dlg.m_stripIds = stripMeasurementIds;
        dlg.m_copyDbh = copyPreviousDbh;
        dlg.m_mask = crewMask;
        dlg.m_customField = customField;
        dlg.m_replaceName = replaceTractName;
        dlg.m_replaceOid = replaceOidText;
        dlg.m_measurementMode = measurementMode;
        dlg.m_auditMode = auditMode;
        dlg.m_crewSplit = crewSplit;
        dlg.m_customFieldNames = customFieldNames;
        dlg.m_customFieldIndexes = customFieldIndexes;
        const int result = dlg.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        folder = dlg.m_folder;
        splitChoice = dlg.m_splitChoice;
        estimateArea = dlg.m_estimateArea;
        retainCurrentDead = dlg.m_retainCurrentDead;
        retainPreviousDead = dlg.m_retainPreviousDead;
        stripMeasurementIds = dlg.m_stripIds;
        copyPreviousDbh = dlg.m_copyDbh;
        crewMask = dlg.m_mask;
        customField = dlg.m_customField;
        replaceTractName = dlg.m_replaceName;
        replaceOidText = dlg.m_replaceOid;
        return result;
    }
};

}  // namespace

std::unique_ptr<ISaveByStratum> MakeSaveByStratumDialog() { return std::make_unique<SaveByStratumCommand>(); }

void InstallSaveByStratumDialog() { SaveByStratumFactory() = MakeSaveByStratumDialog; }
