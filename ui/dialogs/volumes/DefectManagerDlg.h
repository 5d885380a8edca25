#pragma once
// "Defect table manager" (template 251): the default defect table and one
// optional table per species group, each created, edited (with the defect
// table editor) and deleted from a grid of buttons, and the two defect
// options. The tables are edited in place whatever the manager's result.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"

class CDefectTable;
class CSpreadGrid;

using DefectWords = std::vector<std::uint16_t>;

class CVolumeDefectEditMgr : public CDialog {
public:
    static constexpr int kImplementId = 1829;
    static constexpr int kStraightPercentId = 1891;
    static constexpr int kOkId = 1647;
    static constexpr int kCancelId = 1648;
    static constexpr int kGridId = 1001;
    static constexpr int kGroups = 200;

    explicit CVolumeDefectEditMgr(QWidget* parent = nullptr);
    ~CVolumeDefectEditMgr() override;

    const std::string* groupNames = nullptr;   // 200 names
    DefectWords* defaultTable = nullptr;
    DefectWords* groupTables = nullptr;        // 200 tables
    std::uint16_t options = 0;

    // Runs the table editor (tests replace it; default: the editor, modal).
    std::function<int(CDefectTable&)> runTable;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    // A press on the button cell of grid column `col`, row `row`.
    void OnButtonCell(int col, int row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnOkButton();
    void ShowGroupRow(int row, bool hasTable);
    int RunTableEditor(const std::string& title, DefectWords& table);

    CSpreadGrid* control_;
    SpreadOCX_To_DLL grid_;
    int implement_ = 0;
    int straightPercent_ = 0;
    bool opening_ = false;
};

// Runs the manager on the tables; on OK the options word takes the
// manager's. Always 1.
int RunDefectTableManager(const std::string* groupNames, DefectWords& defaultTable, DefectWords* groupTables,
                          std::uint16_t& options);
