#include "ui/dialogs/custom/CustomStratumDlg.h"

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/model/QuorvelDoc.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr int kIdYes = static_cast<int>(IDYES);
constexpr std::size_t kStoredNameWidth = 20;

constexpr const char* kNothingToEdit = "No custom strata to edit.";
constexpr const char* kNoRecord = "No record found for selected stratum.";
constexpr const char* kDestroyQuestion = "This procedure will destroy unused custom record data. Continue?";
constexpr const char* kDeleteAllQuestion = "Are you sure you want to delete all custom stratum data records?";
constexpr const char* kUnusedDeleted = "Unused custom strata data has been deleted.";

// A stratum name as its record stores it: without blanks, commas and bars,
// and cut to the record's width. Comparing stored names with this form lets
// "North Ridge" find the record it was saved under.
std::string StoredName(std::string name) {
    RemoveBlanksCommasBars(name);
    if (name.size() > kStoredNameWidth) name.resize(kStoredNameWidth);
    return name;
}

}  // namespace

CCustoStratumEdit::CCustoStratumEdit(QWidget* parent) : CDialog(269, parent) {
    setWindowTitle("Edit custom stratum information");
    AddLabel(-1, "Stratum to edit", 7, 7, 120, 8);
    AddCombo(kListId, 7, 17, 150, 100);
    AddButton(kEditId, "Edit selected stratum", 165, 16, 100, 14);
    AddButton(kDeleteId, "Delete selected", 165, 34, 100, 14);
    AddButton(kDeleteAllId, "Delete all", 165, 52, 100, 14);
    AddButton(kCompactId, "Compact list by deleting all unused", 7, 72, 160, 14);
    AddCheck(kRemoveOnNewId, "Remove list on new document ", 7, 92, 160, 10);
    AddButton(1, "Quit/Exit", 215, 90, 50, 14, true);
    OnClicked(kEditId, [this] { OnEditSelected(); });
    OnClicked(kDeleteId, [this] { OnDeleteSelected(); });
    OnClicked(kDeleteAllId, [this] { OnDeleteAll(); });
    OnClicked(kCompactId, [this] { OnCompactList(); });
    runRecordEditor = [this] {
        CQuorvelDoc& d = *m_document;
        const CustomFieldDefinition f = CustomFieldDefinitionsOf(d, 3);
        CGetCustomTractPlotInfo editor(this);
        BindCustomFieldDefinitions(editor, f);
        editor.FieldStrings = d.CustomStratumTexts.data();
        editor.FieldNumbers = d.CustomStratumValues.data();
        editor.FieldListIndexes = d.CustomStratumBytes.data();
        editor.Document = &d;
        return editor.DoModal();
    };
}

bool CCustoStratumEdit::OnInitDialog() {
    EnableItems({kDeleteId, kDeleteAllId, kCompactId}, true);
    SetListItems(kListId, m_document != nullptr ? m_document->StratumNames : std::vector<std::string>{});
    m_selected = m_document != nullptr && !m_document->StratumNames.empty() ? 0 : -1;
    UpdateData(false);
    return true;
}

void CCustoStratumEdit::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kListId, m_selected);
    dx.Check(kRemoveOnNewId, m_removeListOnNew);
}

std::string CCustoStratumEdit::SelectedName() const {
    const auto& names = m_document->StratumNames;
    return m_selected >= 0 && m_selected < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(m_selected)]
               : std::string();
}

int CCustoStratumEdit::FindRecord(const std::string& name) {
    CQuorvelDoc& d = *m_document;
    const std::string wanted = StoredName(name);
    for (int i = 0; i < d.StratumRecordCount; ++i) {
        if (d.ReadStratumRecord(static_cast<std::uint32_t>(i), 1) != 1) continue;
        if (d.StratumId == wanted) return i;
    }
    return -1;
}

void CCustoStratumEdit::OnEditSelected() {
    UpdateData(true);
    if (m_document == nullptr || m_selected < 0 || m_selected >= static_cast<int>(m_document->StratumNames.size())) {
        AfxMessageBox(kNothingToEdit);
        return;
    }
    CQuorvelDoc& d = *m_document;
    const std::string name = SelectedName();
    int i = FindRecord(name);
    if (i >= 0) {
        d.ReadStratumRecord(static_cast<std::uint32_t>(i), 0);
    } else {
        d.ResetStratumRecord();
        d.StratumId = name;
        i = d.StratumRecordCount;
    }
    const auto texts = d.CustomStratumTexts;
    const auto numbers = d.CustomStratumValues;
    const auto indexes = d.CustomStratumBytes;
    if (!runRecordEditor || runRecordEditor() != kIdOk) return;
    // OK on values left as they came writes nothing: a stratum without a
    // record is not given one of the defaults it showed.
    if (d.CustomStratumTexts == texts && d.CustomStratumValues == numbers && d.CustomStratumBytes == indexes) return;
    if (d.WriteStratumRecord(static_cast<std::uint32_t>(i), 0) != 1) return;
    m_changed = 1;
    if (i == d.StratumRecordCount) ++d.StratumRecordCount;
}

bool CCustoStratumEdit::CompactRecords() {
    if (QuietMessageBox(kDestroyQuestion, MB_YESNO, IDYES) == static_cast<int>(IDNO)) return false;
    CQuorvelDoc& d = *m_document;
    int kept = 0, removed = 0;
    for (int i = 0; i < d.StratumRecordCount; ++i) {
        if (d.ReadStratumRecord(static_cast<std::uint32_t>(i), 0) != 1) continue;
        if (d.StratumStatus == 1) {
            ++removed;
            continue;
        }
        if (kept != i) d.WriteStratumRecord(static_cast<std::uint32_t>(kept), 0);
        ++kept;
    }
    d.StratumRecordCount = static_cast<std::uint16_t>(d.StratumRecordCount - removed);
    if (removed > 0) m_changed = 1;
    return true;
}

void CCustoStratumEdit::OnDeleteSelected() {
    UpdateData(true);
    // Without a selection there is nothing to delete.
    if (m_document == nullptr || m_selected < 0 || m_selected >= static_cast<int>(m_document->StratumNames.size()))
        return;
    CQuorvelDoc& d = *m_document;
    const int i = FindRecord(SelectedName());
    if (i < 0) {
        QuietMessageBox(kNoRecord);
        return;
    }
    d.ReadStratumRecord(static_cast<std::uint32_t>(i), 1);
    d.StratumStatus = 1;
    d.WriteStratumRecord(static_cast<std::uint32_t>(i), 1);
    m_changed = 1;
    CompactRecords();
}

void CCustoStratumEdit::OnDeleteAll() {
    if (m_document == nullptr) return;
    if (QuietMessageBox(kDeleteAllQuestion, MB_YESNO) != kIdYes) return;
    if (m_document->StratumRecordCount != 0) m_changed = 1;
    m_document->StratumRecordCount = 0;
}

void CCustoStratumEdit::OnCompactList() {
    if (m_document == nullptr) return;
    CQuorvelDoc& d = *m_document;
    // Every record whose stratum left the name list is marked, then all go
    // in one compaction.
    int marked = 0;
    for (int i = 0; i < d.StratumRecordCount; ++i) {
        if (d.ReadStratumRecord(static_cast<std::uint32_t>(i), 1) != 1) continue;
        bool listed = false;
        for (const std::string& name : d.StratumNames) listed = listed || StoredName(name) == d.StratumId;
        if (listed || d.StratumStatus == 1) continue;
        d.StratumStatus = 1;
        d.WriteStratumRecord(static_cast<std::uint32_t>(i), 1);
        ++marked;
    }
    // With nothing unused the list is already as the button leaves it; only
    // a compaction the user declined is not told as done.
    if (marked > 0) {
        m_changed = 1;
        if (!CompactRecords()) return;
    }
    QuietMessageBox(kUnusedDeleted);
}

namespace {

class CustoStratumEditCommand : public ICustoStratumEdit {
public:
    int DoModal() override {
        CCustoStratumEdit dialog;
        dialog.m_document = document;
        dialog.m_removeListOnNew = removeListOnNew;
        const int result = dialog.DoModal();
        changed = dialog.m_changed;
        if (result == kIdOk) removeListOnNew = dialog.m_removeListOnNew;
        return result;
    }
};

}  // namespace

std::unique_ptr<ICustoStratumEdit> MakeCustoStratumEdit() { return std::make_unique<CustoStratumEditCommand>(); }

void InstallCustoStratumEdit(bool on) {
    CustomDialogs().CCustoStratumEdit =
        on ? std::function<std::unique_ptr<ICustoStratumEdit>()>(MakeCustoStratumEdit) : nullptr;
}
