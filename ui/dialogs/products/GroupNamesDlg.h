#pragma once
// "Group Name List" (CGroupNamesSS): the names of the 200 species groups and
// each group's place in the shorter groupings A, B and C (at most 20 names
// each) that outside report modules summarise by. Groupings D and E travel
// through unchanged. Cell checks run as the cursor leaves a cell, and OK runs
// the check of each grid's active cell first, so a value typed last is
// checked too.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/DocumentCapacities.h"

class CSpreadGrid;

class CGroupNamesSS : public CDialog {
public:
    static constexpr std::size_t kGroupings = 5;
    static constexpr int kMaxGroupingSize = static_cast<int>(kGroupingNameCapacity);
    enum : int {
        kGroupGridId = 1001, kNamesGridId = 1938, kSizesGridId = 1940, kOkId = 1647, kCancelId = 1648,
        kAllTitleId = 1929, kTitleAId = 1963, kTitleBId = 1964, kTitleCId = 1965,
    };

    explicit CGroupNamesSS(QWidget* parent = nullptr);
    ~CGroupNamesSS() override;

    std::array<std::string, kGroupCapacity> m_groupNames;
    std::array<std::array<std::string, kGroupingNameCapacity>, kGroupings> m_groupingNames;
    std::array<std::array<std::int16_t, kGroupCapacity>, kGroupings> m_assignments{};
    std::array<std::int16_t, kGroupings> m_sizes{};
    std::string m_titlesList;
    std::array<std::string, 4> m_titles = {"All Groups", "Grouping A", "Grouping B", "Grouping C"};

    SpreadOCX_To_DLL& GroupGrid() { return m_groupGrid; }
    SpreadOCX_To_DLL& NamesGrid() { return m_namesGrid; }
    SpreadOCX_To_DLL& SizesGrid() { return m_sizesGrid; }

    // The grid's leave-cell message; true keeps the cursor in the cell.
    bool OnGridLeaveCell(HSPREAD grid, int col, int row);
    // onOk: the check OK makes of the active cell, which passes a name left
    // as it was, since OK itself checks no names.
    bool CheckGroupNameCell(int col, int row, bool onOk = false);
    bool CheckGroupingNameCell(int col, int row, bool onOk = false);
    bool CheckGroupingSizeCell(int col);
    void FillAssignmentColumns();
    void FillGroupingGrids();
    void OnOkButton();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::string Cell(SpreadOCX_To_DLL& grid, int col, int row);
    void SetCell(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text);
    // The assignment shown for a stored one: within the grouping's names, or
    // none (-1) when the grouping has no names.
    int Clamped(std::size_t grouping, int position) const;

    CSpreadGrid* m_groupControl = nullptr;
    CSpreadGrid* m_namesControl = nullptr;
    CSpreadGrid* m_sizesControl = nullptr;
    SpreadOCX_To_DLL m_groupGrid, m_namesGrid, m_sizesGrid;
    std::vector<std::string> m_titleFields;
    int m_initializing = 0;
};

// Installs the factory of the "Species &Groups" command.
void InstallGroupNamesDialog();
