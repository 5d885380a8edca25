#include "ui/dialogs/options/CombineReportDlg.h"

#include <QComboBox>

#include "core/MaskBits.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr int kRows = 200;

constexpr const char* kRunIntroduction =
    "In the following dialog, select the combined report to run by title, make any changes in species or group "
    "selections for the report, and click the OK button to run the combined report for the selected "
    "species/groups.";
constexpr const char* kNothingTicked = "At least one species or group must be selected.";

// Leading and trailing blanks and control characters go.
std::string CleanTitle(const std::string& text) {
    std::size_t first = 0, last = text.size();
    auto junk = [](char c) { return static_cast<unsigned char>(c) <= 32 || c == 127; };
    while (first < last && junk(text[first])) ++first;
    while (last > first && junk(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

CCombineReportEdit::CCombineReportEdit(QWidget* parent) : CDialog(192, parent) {
    setWindowTitle("Edit combined report group selections");
    AddLabel(-1, "Selection title", 7, 7, 100, 8);
    AddCombo(kListId, 7, 17, 200, 120);
    AddLabel(-2, "New title", 7, 35, 100, 8);
    AddEdit(kTitleId, 7, 45, 200, 12);
    AddButton(kApplyId, "Apply Edits", 212, 44, 60, 14);
    AddGroupBox(kGroupBoxId, "Group selections", 7, 62, 265, 200);
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(12, 72, 255, 185));
    AddButton(kOkId, "OK", 167, 268, 50, 14, true);
    AddButton(2, "Cancel", 222, 268, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kApplyId, [this] { OnApplyEdits(); });
    OnSelectionEnded(kListId, [this] { OnTitleChosen(); });
}

void CCombineReportEdit::DoDataExchange(CDataExchange& dx) {
    dx.Text(kTitleId, m_newTitle, 40);
    dx.ComboIndex(kListId, m_selection);
}

void CCombineReportEdit::FillTitleList(int selected) {
    std::vector<std::string> titles;
    if (m_titles != nullptr) titles.assign(m_titles->begin(), m_titles->end());
    SetListItems(kListId, titles);
    static_cast<QComboBox*>(GetDlgItem(kListId))->setCurrentIndex(selected);
}

void CCombineReportEdit::ShowSelection(int k) {
    if (m_titles == nullptr || m_masks == nullptr || k < 0 || k >= static_cast<int>(kNamedRunCapacity)) return;
    m_newTitle = (*m_titles)[static_cast<std::size_t>(k)];
    const std::vector<std::uint32_t>& mask = (*m_masks)[static_cast<std::size_t>(k)];
    for (int r = 0; r < kRows; ++r) {
        const bool labelled = r < static_cast<int>(m_rowLabels.size()) && !m_rowLabels[static_cast<std::size_t>(r)].empty();
        GridWndSetValue(m_gridControl, 1, r + 1,
                        labelled && IsMaskBitSet(static_cast<unsigned>(r), mask) ? "1" : "0");
    }
    m_selection = k;
    UpdateData(false);
}

int CCombineReportEdit::ApplyTo(int k) {
    if (m_titles == nullptr || m_masks == nullptr || k < 0 || k >= static_cast<int>(kNamedRunCapacity)) return 0;
    (*m_titles)[static_cast<std::size_t>(k)] = CleanTitle(m_newTitle);
    std::vector<std::uint32_t>& mask = (*m_masks)[static_cast<std::size_t>(k)];
    int ticked = 0;
    for (int r = 0; r < kRows; ++r) {
        std::string cell;
        GridWndGetValue(m_gridControl, 1, r + 1, cell);
        const bool on = cell == "1";
        // Clearing a bit of a word a short mask lacks needs no word.
        SetMaskBit(static_cast<unsigned>(r), mask, on ? 1 : 0);
        if (on) ++ticked;
    }
    m_applied = 1;
    return ticked;
}

bool CCombineReportEdit::OnInitDialog() {
    if (m_editOnly == 0) QuietMessageBox(kRunIntroduction);
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_COMBINE_REPORT.ss6"));
    m_grid.AttachControl(m_gridControl);
    if (m_kind == 1) {
        setWindowTitle("Edit combined report species selections");
        SetItemText(kGroupBoxId, "Species selections");
    }
    m_grid.SetMaxRows(kRows);
    m_grid.SetStartingNumbers(1, 1);
    m_grid.SetCol(1);
    for (int r = 0; r < kRows; ++r) {
        const std::string label = r < static_cast<int>(m_rowLabels.size()) ? m_rowLabels[static_cast<std::size_t>(r)] : "";
        m_grid.SetRow(r + 1);
        m_grid.SetCheckBoxCell(label);
        if (label.empty()) m_grid.SetLock(1);
    }
    m_grid.SetGridBool0(1);
    FillTitleList(0);
    ShowSelection(0);
    if (m_locked != 0) EnableItems({kTitleId, kApplyId, kGridId}, false);
    return true;
}

void CCombineReportEdit::OnTitleChosen() {
    const int previous = m_selection;
    const int chosen = static_cast<QComboBox*>(GetDlgItem(kListId))->currentIndex();
    std::string typedTitle = GetItemText(kTitleId);
    if (QuietMessageBox("Apply edits", MB_YESNO, IDYES) == static_cast<int>(IDYES)) {
        m_newTitle = typedTitle;
        ApplyTo(previous);
        FillTitleList(chosen);
    }
    ShowSelection(chosen);
}

void CCombineReportEdit::OnApplyEdits() {
    if (!UpdateData(true)) return;
    ApplyTo(m_selection);
    FillTitleList(m_selection);
}

void CCombineReportEdit::OnOkButton() {
    if (!UpdateData(true)) return;
    const int ticked = ApplyTo(m_selection);
    if (m_editOnly != 0 || ticked > 0) {
        EndDialog(kIdOk);
        return;
    }
    QuietMessageBox(kNothingTicked);
}

namespace {

class CombineReportEditCommand : public ICombineReportEdit {
public:
    int DoModal() override {
        CCombineReportEdit dialog;
        dialog.m_kind = kind;
        dialog.m_editOnly = editOnly;
        dialog.m_locked = locked;
        dialog.m_titles = titles;
        dialog.m_masks = masks;
        dialog.m_rowLabels = rowLabels;
        const int result = dialog.DoModal();
        applied = dialog.m_applied;
        if (result == kIdOk) selection = dialog.m_selection;
        return result;
    }
};

}  // namespace

std::unique_ptr<ICombineReportEdit> MakeCombineReportEdit() { return std::make_unique<CombineReportEditCommand>(); }

void InstallCombineReportEdit(bool on) {
    OptionDialogs().CCombineReportEdit =
        on ? std::function<std::unique_ptr<ICombineReportEdit>()>(MakeCombineReportEdit) : nullptr;
}
