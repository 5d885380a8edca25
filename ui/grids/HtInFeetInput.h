#pragma once
// CHtInFeetInput: the standard tree data-entry form ("Input format for
// heights recorded in feet"). One run shows one page of one plot's trees in
// a grid beside the plot's sizes; the entry step hands it the document's
// current plot and page and stores them after OK. The same class is the
// read-only tree data listing (print mode, modeless), and, built with
// template -1, a windowless object for the column settings command.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/CustomValueStores.h"
#include "document/commands/PlotEntry.h"
#include "engine/ModuleBindings.h"
#include "ui/grids/CustomTreeCells.h"
#include "ui/grids/TreeFormShared.h"

class CSpreadGrid;
class ISpreadNotify;

// Logical column ids of the tree grid (the order settings' ids).
enum TreeColumnId : int {
    kColSpC = 0, kColNum, kColDbh, kColHm, kColHs, kColHp, kColTm, kColFC, kColPN, kColAge, kColHt,
    kColRdG, kColSgB, kColRp, kColOp, kColPo, kColTCatA, kColDef, kColTCatB, kColSHt, kColCustom0,
    kColTreeProduct = kColPN + 127,
};
inline constexpr int kTreeGridIds = 42;      // ids with an order place
inline constexpr int kTreeGridColumns = 43;  // with the Tree Product partner
inline constexpr int kColumnSlots = 65;

class CHtInFeetInput : public CDialog, public StandardEntryForm {
public:
    enum : unsigned { IDD = 157 };
    enum Control : int {
        kOk = 1, kCancel = 2, kReproGrid = 1005, kSubmerchGrid = 1007, kPlotTypeCombo = 1201,
        kPlotSizeEdit = 1202, kPwSizeEdit = 1203, kPwTypeCombo = 1183, kFormClassCombo = 1887,
        kHideProductCheck = 1920, kNewPlot = 1314, kNextPage = 1200, kPrevPage = 1298, kEditNext = 1602,
        kEditPrev = 1600, kPrintPage = 1320, kDisplayColumns = 1603, kPlotInfo = 1576, kPrevPlotInfo = 1720,
        kPlotSizeLabel = 1321, kPwSizeLabel = 1322, kTreeGrid = 2003,
    };

    // templateId -1: members only, no window (the column settings command).
    CHtInFeetInput(int templateId, QWidget* parent);
    // The tree data listing's form (template 157).
    explicit CHtInFeetInput(QWidget* parent = nullptr);
    ~CHtInFeetInput() override;

    // ---- the entry step's calls ----
    int DoModal() override;
    int PromptPlotInfo(int newPlot) override;
    void CreateHidden() override;
    void PlotSizeToDisplayUnits() override;

    // ---- plot fields while the form is open (display units) ----
    double PlotSize() const { return fields.plotSize; }
    double PwPlotSize() const { return fields.pwPlotSize; }
    double ReproPlotSize() const { return m_reproSize; }
    double SubmerchPlotSize() const { return m_submerchSize; }
    void ConvertPlotSizesToMetric();
    void ConvertPlotSizesToEnglish();
    void UpdateControls();

    // ---- rows ----
    void FillTreeRow(int gridRow, int treeRow, int colOffset);
    void SaveGridPage();
    void FillGradeRow(int gridRow, int firstGradeCol, const std::string& speciesCode, const std::string& segment,
                      int colOffset);

    // ---- cell logic (the grid's notifications) ----
    void ApplyCellChange(int col, int row);
    // true keeps the cursor where it is.
    bool HandleLeaveCell(int col, int row, int newCol, int newRow);
    void HandleCellDoubleClick(int col, int row);
    // Editing of a cell began.
    void HandleEditStarted(int col, int row);
    void HandleGridKey(int key);
    int EditTreeGrades(int treeRow, int& product);
    void EditCustomCells(int col, int row);

    // ---- plot and columns ----
    int EditPlotInformation(int firstRun, int fromSetup);
    void EditColumnSettings(int withoutWindow);
    CustomDataColumnID FindCustomColumn(int gridCol) const;

    // ---- the listing ----
    bool PrintMode() const { return m_printMode; }
    void SetPrintMode(bool on) { m_printMode = on; }
    // Bit 2: some listed plot uses column set 1; bit 4: column set 2.
    void SetPrintColumnSets(int flags) { m_printColumnSets = flags; }
    // A double click on a listing row opens that plot, page and tree (each
    // from 1); the listing installs what follows (reopen and rebuild).
    std::function<void(int plot, int page, int tree)> listingOpen;
    // The columns the listing deleted as hidden, by their place in the full
    // layout (ascending); a refill puts them back first.
    std::vector<int> listingRemovedColumns;
    // "Quit" on the listing: its owner closes and deletes it.
    std::function<void()> listingQuit;
    std::array<std::string, 500>& Segments() { return m_segments; }

    // ---- grid access ----
    SpreadOCX_To_DLL& TreeGrid() { return m_grid; }
    CSpreadGrid* TreeGridControl() const { return m_gridControl; }
    // Grid column (from 1) of a logical id, or of the Tree Product column;
    // 0 when the id is not in the grid.
    int ColumnOf(int id) const;
    const int* ColumnIds() const { return m_columnIds.data(); }
    const std::uint8_t* HiddenFlags() const { return m_hidden.data(); }
    std::string CellText(int col, int row);
    void SetCellText(int col, int row, const std::string& text);
    // Selected item of a combo cell, -1 when none.
    int CellIndex(int col, int row);
    // The same for a list cell shown the stored item (see GridCellIndex).
    int CellIndex(int col, int row, int stored);
    int HideTreeProduct() const { return m_hideProduct; }

    // ---- results ----
    int PlotInfoResult() const { return m_plotInfoResult; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Construct(int templateId);
    void BuildControls();
    void BuildColumns();
    void SetUpSpecialColumns();
    void ShowSizeGrid(SpreadOCX_To_DLL& grid, double value);
    double ReadSizeGrid(SpreadOCX_To_DLL& grid);
    void ChooseColumnSet(std::string& order, std::uint32_t& low, std::uint32_t& high) const;
    void ApplyVisibility(std::uint32_t low, std::uint32_t high);
    void ApplyTreeProductRule();
    std::string RowProductList(const std::string& code) const;
    void GroupGradeNames(const std::string& code, std::array<std::string, 10>& names) const;
    void ProductChange(int col, int row, int g);
    void MoveAfterProduct(int row);
    void GoToNextRowStart(int row);
    void MovePage(int action);
    void ClearCustomState();
    void PrintPage();
    std::string Title() const;
    bool EnglishOrDecimetres() const;

    bool m_windowless = false;
    bool m_printMode = false;
    bool m_initialising = false;
    // A cell was typed since the page was filled: Cancel asks before it
    // drops the page.
    bool m_treesTyped = false;
    int m_printColumnSets = 0;

    CSpreadGrid* m_gridControl = nullptr;
    CSpreadGrid* m_reproControl = nullptr;
    CSpreadGrid* m_submerchControl = nullptr;
    SpreadOCX_To_DLL m_grid, m_reproGrid, m_submerchGrid;
    std::unique_ptr<ISpreadNotify> m_notify;

    // Plot fields not held in `fields` while the form is open.
    double m_reproSize = 0.0, m_submerchSize = 0.0;
    int m_plotTypeIndex = 0, m_pwTypeIndex = 0, m_formClass = 0, m_hideProduct = 0;
    // What the sizes were stored as and shown as, so an unchanged size goes
    // back exactly as stored; and each small size's class (area or factor),
    // decided once on the way in.
    PlotSizeMemory m_plotMem, m_pwMem, m_reproMem, m_submerchMem;

    // Heights in logs.
    bool m_logsOn = false;
    double m_logLength = 0.0;
    int m_maxLogs = 0;

    // Cell logic flags.
    bool m_doubleClicked = false;
    bool m_gradeDialogOpened = false;
    int m_firstRun = 0;
    int m_plotInfoResult = 0;

    // Column model, by display position (0-based) and by layout position.
    std::array<int, kColumnSlots> m_columnIds{};
    std::array<std::uint8_t, kColumnSlots> m_orderValues{};
    std::array<int, kColumnSlots> m_layoutIndex{};
    std::array<std::uint8_t, kColumnSlots> m_hidden{};
    std::array<double, kColumnSlots> m_width{}, m_minimum{}, m_maximum{};
    std::array<int, kColumnSlots> m_cellKind{}, m_align{}, m_editableOrDecimals{};
    std::vector<std::string> m_headers;
    std::array<int, 136> m_colOf{};  // grid column by id (0: none)

    // Combo lists of the categories and their item counts.
    std::string m_catAList, m_catBList;
    int m_catACount = 0, m_catBCount = 0;

    std::array<std::string, 500> m_segments;
    CustomTreeCells m_custom{CustomTreeCells::DialogLength::BufferSize};
};

// Makes the standard form for one pass of the entry step.
std::unique_ptr<PlotEntryForm> MakeStandardEntryForm(CQuorvelDoc& doc);
