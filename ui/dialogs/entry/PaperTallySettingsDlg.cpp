#include "ui/dialogs/entry/PaperTallySettingsDlg.h"

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/model/PaperTallySettings.h"

CPaperTallySettings::CPaperTallySettings(QWidget* parent)
    : CDialog(121, parent), m_allowSubmerch(PaperTallyAllowSubmerch) {
    setWindowTitle("Paper tally settings");
    const char* const columns[3] = {"Auto assign", "Pulpwood", "Sawtimber"};
    const char* const rows[4] = {"Dbh class width", "Dbh offset class", "Ht class width", "Ht offset class"};
    for (int c = 0; c < 3; ++c) AddLabel(-1 - c, columns[c], 80 + c * 50, 7, 45, 8);
    // Each offset row stands above its width row; the edits keep the order
    // in which OK checks them (widths first).
    const int line[4] = {1, 0, 3, 2};
    for (int r = 0; r < 4; ++r) {
        const int y = 20 + line[r] * 18;
        AddLabel(-10 - r, rows[r], 7, y + 2, 70, 8);
        for (int c = 0; c < 3; ++c) AddEdit(kPaperTallyEditIds[r][c], 80 + c * 50, y, 40, 12);
    }
    AddCheck(kAllowSubmerchId, "Allow submerchantable tree input", 7, 96, 160, 10);
    AddLabel(-20, "Empty = Use default value", 7, 112, 160, 8);
    AddButton(1, "OK", 130, 128, 50, 14, true);
    AddButton(2, "Cancel", 185, 128, 50, 14);
}

bool CPaperTallySettings::OnInitDialog() {
    LoadPaperTallySettings();
    // The profile then holds the value even when it was missing.
    SavePaperTallySettings();
    const PaperTallyEditTexts edits = ShowPaperTallySettings(PaperTallyDbhSettings, PaperTallyHeightSettings);
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 3; ++c) SetItemText(kPaperTallyEditIds[r][c], edits[r][c]);
    m_allowSubmerch = PaperTallyAllowSubmerch;
    SetCheck(kAllowSubmerchId, m_allowSubmerch != 0 ? 1 : 0);
    return true;
}

void CPaperTallySettings::OnOK() {
    m_allowSubmerch = GetCheck(kAllowSubmerchId) == 1 ? 1 : 0;
    PaperTallyEditTexts edits;
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 3; ++c) edits[r][c] = GetItemText(kPaperTallyEditIds[r][c]);
    const PaperTallyValidation v = ValidatePaperTallySettings(edits, PaperTallyDbhSettings, PaperTallyHeightSettings);
    if (!v.ok) {
        QuietMessageBox(v.message);
        FocusItem(kPaperTallyEditIds[static_cast<std::size_t>(v.setting)][static_cast<std::size_t>(v.column)]);
        return;
    }
    PaperTallyAllowSubmerch = m_allowSubmerch;
    SavePaperTallySettings();
    EndDialog(static_cast<int>(IDOK));
}

CPaperTallySettingsAll::CPaperTallySettingsAll(QWidget* parent) : CDialog(278, parent) {
    setWindowTitle("Paper tally settings");
    AddCheck(kPlotEditId, "Allow logs by dbh input  on plot edit", 7, 7, 170, 10);
    AddCheck(kNewPlotId, "Allow logs by dbh input on new plot", 7, 21, 170, 10);
    AddLabel(-1, "Paper tally dbh class width", 7, 37, 100, 8);
    AddCombo(kClassWidthId, 110, 35, 60, 12);
    AddButton(kAdvancedId, "Advanced paper tally settings", 7, 55, 120, 14);
    AddButton(1, "OK", 7, 76, 50, 14, true);
    AddButton(2, "Cancel", 62, 76, 50, 14);
    runAdvanced = [this] {
        CPaperTallySettings advanced(this);
        advanced.DoModal();
    };
    OnClicked(kAdvancedId, [this] {
        if (runAdvanced) runAdvanced();
    });
}

bool CPaperTallySettingsAll::OnInitDialog() {
    SetListItems(kClassWidthId, {"One", "Two", "Three", "Four", "Five"});
    UpdateData(false);
    return true;
}

void CPaperTallySettingsAll::DoDataExchange(CDataExchange& dx) {
    dx.Check(kPlotEditId, m_plotEdit);
    dx.Check(kNewPlotId, m_newPlot);
    dx.ComboIndex(kClassWidthId, m_classWidthIndex);
}

namespace {

class PaperTallySettingsAllCommand : public IPaperTallySettingsAll {
public:
    int DoModal() override {
        CPaperTallySettingsAll dialog;
        dialog.m_plotEdit = plotEdit;
        dialog.m_newPlot = newPlot;
        dialog.m_classWidthIndex = classWidthIndex;
        const int result = dialog.DoModal();
        if (result == static_cast<int>(IDOK)) {
            plotEdit = dialog.m_plotEdit;
            newPlot = dialog.m_newPlot;
            classWidthIndex = dialog.m_classWidthIndex;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<IPaperTallySettingsAll> MakePaperTallySettingsAll() {
    return std::make_unique<PaperTallySettingsAllCommand>();
}
