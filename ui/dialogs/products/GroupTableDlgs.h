#pragma once
// The grids over all species groups: grade names, codes and types by group
// (template 211), product names and codes by group (template 204) and the
// copy of one group's specifications or prices to others (template 276).
// Each works on the document's own tables.
#include <array>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/dialogs/ProductDialogs.h"

class CSpreadGrid;

class CGradeNamesCodes : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kOkId = 1000;
    static constexpr int kGrades = 10;

    explicit CGradeNamesCodes(QWidget* parent = nullptr);
    ~CGradeNamesCodes() override;

    CQuorvelDoc* document = nullptr;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    void OnOkButton();
    // The grid's leave-cell notice; nonzero keeps the cursor in the cell.
    int OnGridLeaveCell(int col, int row, int newCol, int newRow);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}

private:
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);

    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    int initialising_ = 0;
};

class CPrdNamesByGrpNames : public CDialog {
public:
    static constexpr int kGridId = 1001;

    explicit CPrdNamesByGrpNames(QWidget* parent = nullptr);

    CQuorvelDoc* document = nullptr;
    std::array<std::string, 5> defaultNames;
    std::array<std::string, 5> defaultCodes;

    SpreadOCX_To_DLL& Grid() { return grid_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);

    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
};

class CDupMerSpecs : public CDialog {
public:
    static constexpr int kGridId = 1001;
    static constexpr int kSpecsId = 1957;
    static constexpr int kPricesId = 1969;
    static constexpr int kClearId = 1869;

    explicit CDupMerSpecs(QWidget* parent = nullptr);
    ~CDupMerSpecs() override;

    CQuorvelDoc* document = nullptr;
    int duplicateSpecs = 1;
    int duplicatePrices = 0;
    // Groups that received a copy during this run.
    int copies = 0;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    // A press on the button cell of (col, row).
    void DuplicateFromGroup(int col, int row);
    void OnClearCheckMarks();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    int initialising_ = 0;
};

std::unique_ptr<IGradeNamesCodes> MakeGradeNamesCodes();
std::unique_ptr<IPrdNamesByGrpNames> MakePrdNamesByGrpNames();
std::unique_ptr<IDupMerSpecs> MakeDupMerSpecs();
