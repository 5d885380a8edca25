#include "ui/dialogs/products/GroupNamesDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"

namespace {



class GroupNamesEvents : public ISpreadNotify {
public:
    explicit GroupNamesEvents(CGroupNamesSS* dialog) : dialog_(dialog) {}
    bool LeaveCell(HSPREAD grid, int col, int row, int, int) override {
        return dialog_->OnGridLeaveCell(grid, col, row);
    }

private:
    CGroupNamesSS* dialog_;
};

}  // namespace

CGroupNamesSS::CGroupNamesSS(QWidget* parent) : CDialog(305, parent) {
    setWindowTitle("Group Name List");
    m_groupControl = new CSpreadGrid;
    AddControl(kGroupGridId, m_groupControl);
    m_groupControl->setGeometry(MapDialogRect(7, 7, 340, 220));
    AddLabel(-1, "Names of primary species groups and their assigment to shorter groups for thye purpose of "
                 "external report modules.",
             355, 7, 200, 18);
    m_namesControl = new CSpreadGrid;
    AddControl(kNamesGridId, m_namesControl);
    m_namesControl->setGeometry(MapDialogRect(355, 28, 200, 130));
    m_sizesControl = new CSpreadGrid;
    AddControl(kSizesGridId, m_sizesControl);
    m_sizesControl->setGeometry(MapDialogRect(355, 162, 200, 24));
    AddLabel(-1, "Group name assignments", 7, 232, 100, 9);
    const char* labels[4] = {"All groups", "Grouping A", "Grouping B", "Grouping C"};
    const int ids[4] = {kAllTitleId, kTitleAId, kTitleBId, kTitleCId};
    for (int i = 0; i < 4; ++i) {
        AddLabel(-1, labels[i], 7 + 95 * i, 244, 90, 9);
        AddEdit(ids[i], 7 + 95 * i, 254, 90, 12);
    }
    AddButton(kOkId, "OK", 450, 272, 50, 14);
    AddButton(kCancelId, "Cancel", 505, 272, 50, 14);
    SetEnterDoesNothing(true);
    SetEscapeDoesNothing(true);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kCancelId, [this] { EndDialog(static_cast<int>(IDCANCEL)); });
    for (CSpreadGrid* grid : {m_groupControl, m_namesControl, m_sizesControl})
        SSSetNotify(grid, new GroupNamesEvents(this));
}

CGroupNamesSS::~CGroupNamesSS() {
    for (CSpreadGrid* grid : {m_groupControl, m_namesControl, m_sizesControl}) {
        ISpreadNotify* notify = grid->Notify();
        SSSetNotify(grid, nullptr);
        delete notify;
    }
}

void CGroupNamesSS::DoDataExchange(CDataExchange& dx) {
    const int ids[4] = {kAllTitleId, kTitleAId, kTitleBId, kTitleCId};
    for (std::size_t i = 0; i < 4; ++i) dx.Text(ids[i], m_titles[i], 64);
}

std::string CGroupNamesSS::Cell(SpreadOCX_To_DLL& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}

void CGroupNamesSS::SetCell(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}

int CGroupNamesSS::Clamped(std::size_t grouping, int position) const {
    const int size = m_sizes[grouping];
    if (size <= 0) return -1;
    return position < 0 || position > size - 1 ? size - 1 : position;
}

bool CGroupNamesSS::OnInitDialog() {
    m_initializing = 1;
    // The name lists hold 20 names: a stored size beyond them is clamped.
    for (std::int16_t& size : m_sizes) size = static_cast<std::int16_t>(std::clamp<int>(size, 0, kMaxGroupingSize));
    LoadGridLayoutFile(m_groupControl, GridLayoutFilePath("IDD_GROUP_NAMES_SS_NEW_IDC_GROUP_CODE_SS.ss6"));
    LoadGridLayoutFile(m_namesControl, GridLayoutFilePath("IDD_GROUP_NAMES_SS_NEW_IDC_BY_GROUP_NAMES_SS.ss6"));
    LoadGridLayoutFile(m_sizesControl, GridLayoutFilePath("IDD_GROUP_NAMES_SS_NEW_IDC_BY_GROUP_NAMES_NO_SS.ss6"));
    m_groupGrid.AttachControl(m_groupControl);
    m_namesGrid.AttachControl(m_namesControl);
    m_sizesGrid.AttachControl(m_sizesControl);
    SetGridColumnHeaders(m_groupGrid, GroupNamesGridTitles);
    m_groupGrid.SetScrollBars(2);
    m_groupGrid.SetMaxRows(static_cast<int>(kGroupCapacity));
    m_groupGrid.SetStartingNumbers(0, 1);
    for (std::size_t g = 0; g < kGroupCapacity; ++g) SetCell(m_groupGrid, 1, static_cast<int>(g) + 1, m_groupNames[g]);
    FillAssignmentColumns();
    FillGroupingGrids();
    UpdateData(false);
    m_initializing = 0;
    return true;
}

void CGroupNamesSS::FillAssignmentColumns() {
    for (std::size_t k = 0; k < 3; ++k) {
        std::string list;
        for (int n = 0; n < m_sizes[k]; ++n) list += m_groupingNames[k][static_cast<std::size_t>(n)] + "\t";
        m_groupGrid.SetCol(static_cast<int>(k) + 2);
        m_groupGrid.SetRow(-1);
        m_groupGrid.SetComboList(list, 0, 10, 64);
        for (std::size_t g = 0; g < kGroupCapacity; ++g) {
            m_groupGrid.SetCol(static_cast<int>(k) + 2);
            m_groupGrid.SetRow(static_cast<int>(g) + 1);
            const int shown = Clamped(k, m_assignments[k][g]);
            if (shown < 0)
                m_groupGrid.SetText("");
            else
                m_groupGrid.SetValueInt(shown);
        }
    }
    SplitTabbedText(m_titlesList, m_titleFields);
    if (m_titleFields.size() < 4) m_titleFields.resize(4);
    for (std::size_t i = 0; i < 4; ++i) m_titles[i] = m_titleFields[i];
}

void CGroupNamesSS::FillGroupingGrids() {
    const int rows = m_namesGrid.GetMaxRows();
    for (std::size_t k = 0; k < 3; ++k) {
        const int col = static_cast<int>(k) + 1;
        for (int r = 1; r <= rows; ++r) {
            if (r <= m_sizes[k]) {
                SetCell(m_namesGrid, col, r, m_groupingNames[k][static_cast<std::size_t>(r - 1)]);
                m_namesGrid.SetLock(0);
                continue;
            }
            char placeholder[32];
            std::snprintf(placeholder, sizeof placeholder, "%s_%d", "TBA", r);
            if (r <= kMaxGroupingSize) m_groupingNames[k][static_cast<std::size_t>(r - 1)] = placeholder;
            SetCell(m_namesGrid, col, r, placeholder);
            m_namesGrid.SetLock(1);
        }
        SetCell(m_sizesGrid, col, 1, std::to_string(m_sizes[k]));
    }
}

bool CGroupNamesSS::OnGridLeaveCell(HSPREAD grid, int col, int row) {
    if (m_initializing == 1 || IsCancelHeld()) return false;
    if (grid == m_groupGrid.GridWindow()) return CheckGroupNameCell(col, row);
    if (grid == m_namesGrid.GridWindow()) return CheckGroupingNameCell(col, row);
    if (grid == m_sizesGrid.GridWindow()) return CheckGroupingSizeCell(col);
    return false;
}

bool CGroupNamesSS::CheckGroupNameCell(int col, int row, bool onOk) {
    if (row < 1 || row > static_cast<int>(kGroupCapacity)) return false;
    const std::size_t g = static_cast<std::size_t>(row - 1);
    if (col == 1) {
        const std::string name = TrimWhiteSpace(Cell(m_groupGrid, 1, row));
        SetCell(m_groupGrid, 1, row, name);
        if (onOk && name == m_groupNames[g]) return false;
        if (name.empty()) {
            SetCell(m_groupGrid, 1, row, m_groupNames[g]);
            AfxMessageBox("Blank group codes are not allowed.");
            return true;
        }
        for (int other = 1; other <= static_cast<int>(kGroupCapacity); ++other) {
            if (other != row && Cell(m_groupGrid, 1, other) == name) {
                SetCell(m_groupGrid, 1, row, m_groupNames[g]);
                AfxMessageBox("Group code " + name + " is already in use.");
                return true;
            }
        }
        m_groupNames[g] = name;
        return false;
    }
    if (col >= 2 && col <= 4) {
        const std::size_t k = static_cast<std::size_t>(col - 2);
        m_groupGrid.SetCol(col);
        m_groupGrid.SetRow(row);
        const int chosen = m_groupGrid.GetValueInt();
        const int shown = Clamped(k, chosen);
        if (shown != chosen && shown >= 0) m_groupGrid.SetValueInt(shown);
        // An empty grouping has no name to point at: its place becomes -1.
        m_assignments[k][g] = static_cast<std::int16_t>(shown);
    }
    return false;
}

bool CGroupNamesSS::CheckGroupingNameCell(int col, int row, bool onOk) {
    if (col < 1 || col > 3) return false;
    const std::size_t k = static_cast<std::size_t>(col - 1);
    if (row < 1 || row > m_sizes[k]) return false;
    const std::size_t n = static_cast<std::size_t>(row - 1);
    const std::string name = TrimWhiteSpace(Cell(m_namesGrid, col, row));
    SetCell(m_namesGrid, col, row, name);
    if (onOk && name == m_groupingNames[k][n]) return false;
    if (name.empty()) {
        SetCell(m_namesGrid, col, row, m_groupingNames[k][n]);
        AfxMessageBox("Blank By Group Names are not allowed.");
        return true;
    }
    for (int other = 0; other < m_sizes[k]; ++other) {
        if (static_cast<std::size_t>(other) != n && m_groupingNames[k][static_cast<std::size_t>(other)] == name) {
            SetCell(m_namesGrid, col, row, m_groupingNames[k][n]);
            AfxMessageBox("By Group Nams " + name + " is already in use.");
            return true;
        }
    }
    // A name left as it was needs no refresh, which would also put back the
    // places of the group list's cells that have not been left yet.
    if (name == m_groupingNames[k][n]) return false;
    m_groupingNames[k][n] = name;
    FillAssignmentColumns();
    FillGroupingGrids();
    return false;
}

bool CGroupNamesSS::CheckGroupingSizeCell(int col) {
    if (col < 1 || col > 3) return false;
    const std::size_t k = static_cast<std::size_t>(col - 1);
    const int size = static_cast<int>(std::strtol(Cell(m_sizesGrid, col, 1).c_str(), nullptr, 10));
    const int current = m_sizes[k];
    if (size < 0 || size > kMaxGroupingSize) {
        // The name lists hold 20 names; a size beyond them has no names to show.
        AfxMessageBox("Please enter an integer between 0 and 20.");
        SetCell(m_sizesGrid, col, 1, std::to_string(current));
        return false;
    }
    if (size < current &&
        AfxMessageBox("Reducing the size will truncate your group list. Continue?", MB_YESNO) != static_cast<int>(IDYES)) {
        SetCell(m_sizesGrid, col, 1, std::to_string(current));
        return false;
    }
    if (size == current) return false;
    m_sizes[k] = static_cast<std::int16_t>(size);
    // Groups placed beyond the new size fall back to its last name.
    for (auto& place : m_assignments[k]) place = static_cast<std::int16_t>(Clamped(k, place));
    FillAssignmentColumns();
    FillGroupingGrids();
    return false;
}

void CGroupNamesSS::OnOkButton() {
    // A value typed last has not left its cell yet: check it as leaving would.
    int col = 0, row = 0;
    SSGetActiveCell(m_groupGrid.GridWindow(), &col, &row);
    if (CheckGroupNameCell(col, row, true)) return;
    SSGetActiveCell(m_namesGrid.GridWindow(), &col, &row);
    if (CheckGroupingNameCell(col, row, true)) return;
    SSGetActiveCell(m_sizesGrid.GridWindow(), &col, &row);
    CheckGroupingSizeCell(col);
    if (!UpdateData(true)) return;
    for (std::size_t g = 0; g < kGroupCapacity; ++g) {
        const int row = static_cast<int>(g) + 1;
        m_groupNames[g] = TrimWhiteSpace(Cell(m_groupGrid, 1, row));
        for (std::size_t k = 0; k < 3; ++k) {
            m_groupGrid.SetCol(static_cast<int>(k) + 2);
            m_groupGrid.SetRow(row);
            m_assignments[k][g] = static_cast<std::int16_t>(Clamped(k, m_groupGrid.GetValueInt()));
        }
    }
    for (std::size_t k = 0; k < 3; ++k)
        for (int r = 1; r <= m_sizes[k]; ++r)
            m_groupingNames[k][static_cast<std::size_t>(r - 1)] = TrimWhiteSpace(Cell(m_namesGrid, static_cast<int>(k) + 1, r));
    // Titles left as they were shown keep the list as it came, however it was
    // separated; a changed title rebuilds it, each title followed by a tab.
    bool titlesChanged = false;
    for (std::size_t i = 0; i < 4; ++i) titlesChanged = titlesChanged || m_titleFields[i] != m_titles[i];
    if (titlesChanged) {
        for (std::size_t i = 0; i < 4; ++i) m_titleFields[i] = m_titles[i];
        m_titlesList.clear();
        for (const std::string& field : m_titleFields) m_titlesList += field + "\t";
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- the command's side --------------------------------------------------------

namespace {

class GroupNamesCommand : public IGroupNamesSS {
public:
    int DoModal() override {
        CGroupNamesSS dlg;
        dlg.m_groupNames = groupNames;
        dlg.m_groupingNames = groupingNames;
        dlg.m_assignments = assignments;
        dlg.m_sizes = sizes;
        dlg.m_titlesList = titles;
        const int result = dlg.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        groupNames = dlg.m_groupNames;
        groupingNames = dlg.m_groupingNames;
        assignments = dlg.m_assignments;
        sizes = dlg.m_sizes;
        titles = dlg.m_titlesList;
        return result;
    }
};

}  // namespace

void InstallGroupNamesDialog() {
    ProductDialogs().CGroupNamesSS = [] { return std::make_unique<GroupNamesCommand>(); };
}
