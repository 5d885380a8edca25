#include "ui/dialogs/custom/CustomListDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/GroupRangeList.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"

namespace {

constexpr int kGroups = 200;
constexpr int kIdOk = static_cast<int>(IDOK);
constexpr int kIdCancel = static_cast<int>(IDCANCEL);

std::string GroupCaption(int group, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d. ", group);
    return number + name;
}

}  // namespace

std::string GroupSelectionText(const std::vector<bool>& checked) {
    std::string text;
    const int count = std::min(kGroups, static_cast<int>(checked.size()));
    for (int row = 1; row <= count; ++row) {
        if (!checked[static_cast<std::size_t>(row - 1)]) continue;
        const int start = row;
        while (row < count && checked[static_cast<std::size_t>(row)]) ++row;
        if (!text.empty()) text += ",";
        if (row == start)
            text += std::to_string(start);
        else if (row == kGroups)
            text += std::to_string(start) + "-*";
        else
            text += std::to_string(start) + "-" + std::to_string(row);
    }
    return text;
}

// ---- CCustomListEdit ----

CCustomListEdit::CCustomListEdit(QWidget* parent) : CDialog(232, parent) {
    setWindowTitle("Custom info list box items edit");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 160, 180));
    AddButton(1, "OK", 7, 192, 50, 14, true);
    AddButton(2, "Cancel", 62, 192, 50, 14);
}

std::string CCustomListEdit::CleanItem(std::string item) const {
    item.erase(std::remove(item.begin(), item.end(), '\t'), item.end());
    StripSpecialCharacters(item, 1, 1);
    const std::size_t length = static_cast<std::size_t>(std::max(1, m_maxItemLength));
    if (item.size() > length) item.resize(length);
    return item;
}

bool CCustomListEdit::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_CUSTOM_INFO_LIST.ss6"));
    m_grid.AttachControl(m_gridControl);
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (pos <= m_listText.size()) {
        const std::size_t tab = m_listText.find('\t', pos);
        const std::string item =
            CleanItem(m_listText.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
        if (!item.empty()) items.push_back(item);
        if (tab == std::string::npos) break;
        pos = tab + 1;
    }
    // The layout's rows are a minimum: a longer list grows the grid, with
    // one free row for a new item, so no item is lost on the way through.
    int rows = std::max(m_grid.GetMaxRows(), 1);
    if (static_cast<int>(items.size()) >= rows) rows = static_cast<int>(items.size()) + 1;
    m_grid.SetMaxRows(rows);
    SetGridColumnHeaders(m_grid, CustomListEditGridTitles);
    SS_CELLTYPE edit;
    GridWndSetTypeEdit(m_gridControl, &edit, 0, std::max(1, m_maxItemLength), SS_CHRSET_ANY, SS_CASE_NOCASE);
    GridWndSetCellTypeRange(m_gridControl, 1, 1, 1, rows, &edit);
    for (std::size_t k = 0; k < items.size(); ++k) GridWndSetValue(m_gridControl, 1, static_cast<int>(k) + 1, items[k]);
    return true;
}

void CCustomListEdit::OnOK() {
    const int rows = m_grid.GetMaxRows();
    std::string text;
    for (int row = 1; row <= rows; ++row) {
        std::string cell;
        GridWndGetValue(m_gridControl, 1, row, cell);
        cell = CleanItem(cell);
        if (cell.empty()) continue;
        text += cell + "\t";
    }
    while (!text.empty() && text.back() == '\t') text.pop_back();
    m_listText = text;
    EndDialog(kIdOk);
}

// ---- CCustomMultiSelectDlg ----

CCustomMultiSelectDlg::CCustomMultiSelectDlg(QWidget* parent) : CDialog(102, parent) {
    setWindowTitle("CustomMultiSelect");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 180, 200));
    AddButton(kOkId, "OK", 195, 7, 60, 14, true);
    AddButton(kCancelId, "Cancel", 195, 25, 60, 14);
    AddButton(kSelectAllId, "Select All", 195, 50, 60, 14);
    AddButton(kUnselectAllId, "Unselect All", 195, 68, 60, 14);
    OnClicked(kOkId, [this] { OnSelectOk(); });
    OnClicked(kCancelId, [this] { EndDialog(kIdCancel); });
    OnClicked(kSelectAllId, [this] { SetAll("1"); });
    OnClicked(kUnselectAllId, [this] { SetAll("0"); });
    SetEnterDoesNothing(true);
    SetEscapeDoesNothing(true);
}

bool CCustomMultiSelectDlg::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_CUSTOMMULTISELECT_DIALOG.ss6"));
    m_grid.AttachControl(m_gridControl);
    SetGridColumnHeaders(m_grid, CustomMultiSelectGridTitles);
    m_grid.SetMaxRows(kGroups);
    m_grid.SetStartingNumbers(1, 1);
    m_grid.SetCol(1);
    for (int row = 1; row <= kGroups; ++row) {
        m_grid.SetRow(row);
        const std::string name = m_groupNames != nullptr ? m_groupNames[row - 1] : std::string();
        m_grid.SetCheckBoxCell(GroupCaption(row, name));
        m_grid.SetText("0");
    }
    if (!m_selection.empty()) {
        std::vector<std::uint16_t> starts, ends;
        if (ParseGroupRangeList(m_selection, starts, ends) != 0) {
            EndDialog(kIdCancel);
            return true;
        }
        for (std::size_t k = 0; k < starts.size(); ++k)
            for (int row = starts[k]; row <= ends[k]; ++row) GridWndSetValue(m_gridControl, 1, row, "1");
    }
    return true;
}

void CCustomMultiSelectDlg::SetAll(const char* value) {
    for (int row = 1; row <= kGroups; ++row) GridWndSetValue(m_gridControl, 1, row, value);
}

void CCustomMultiSelectDlg::OnSelectOk() {
    std::vector<bool> checked(kGroups, false);
    for (int row = 1; row <= kGroups; ++row) {
        std::string cell;
        GridWndGetValue(m_gridControl, 1, row, cell);
        checked[static_cast<std::size_t>(row - 1)] = cell != "0";
    }
    m_selection = GroupSelectionText(checked);
    EndDialog(kIdOk);
}
