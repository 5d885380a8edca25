#pragma once
// CStumpHtInFeetInput: the stump-cruise tree entry form. One run shows one
// page of one plot's stumps; the entry step binds it to the document's
// current plot and page and stores them after OK. The same class is the
// read-only listing of every plot's stumps (modeless), and, built with
// template -1, a windowless object for the column display settings.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/PlotEntry.h"
#include "ui/grids/CustomTreeCells.h"
#include "ui/grids/TreeFormShared.h"

class CSpreadGrid;
class ISpreadNotify;

// Logical column ids of the stump grid (the order settings' ids).
enum StumpColumnId : int {
    kScSpC = 0, kScNum, kScSdm, kScSht, kScPN, kScDbh, kScHm, kScFC, kScAge, kScHt, kScRdG, kScSgB, kScTCatA,
    kScTCatB, kScOnPlot, kScR4, kScCustom0,
    kScTreeProduct = kScPN + 127,
};
inline constexpr int kStumpGridIds = 38;
inline constexpr int kStumpGridColumns = 39;
inline constexpr int kStumpWorkSlots = 65;

class CStumpHtInFeetInput : public CDialog, public StumpEntryForm {
public:
    enum : unsigned { IDD = 182 };
    enum Control : int {
        kOk = 1, kCancel = 2, kPlotTypeCombo = 1201, kPlotSizeEdit = 1202, kPlotInfo = 1576, kPrevPage = 1298,
        kNextPage = 1200, kNewPlot = 1314, kPrintPage = 1320, kDisplayColumns = 1603, kEditPrev = 1600,
        kEditNext = 1602, kPrevPlotInfo = 1720, kFormClassCombo = 1887, kPlotTypeLabel = 1832,
        kPlotSizeLabel = 1321, kFormClassLabel = 1935, kTreeGrid = 2003,
    };

    explicit CStumpHtInFeetInput(QWidget* parent = nullptr);
    // templateId -1: members only, no window (the column settings command).
    CStumpHtInFeetInput(int templateId, QWidget* parent);
    ~CStumpHtInFeetInput() override;

    // ---- the entry step's calls ----
    int DoModal() override;
    int PromptPlotInfo(int newPlot) override;
    void CreateHidden() override;
    void PlotSizeToDisplayUnits() override;
    void PlotSizeToStoredUnits();

    // ---- rows ----
    void FillTreeRow(int gridRow, int treeIndex, int columnOffset);
    void SaveGridPage();

    // ---- the grid's notifications ----
    void HandleDataChange(int col, int row);
    // true keeps the cursor where it is.
    bool HandleLeaveCell(int col, int row, int newCol, int newRow);
    void HandleClick(int col, int row);
    void HandleKey(int key);

    // ---- plot information and columns ----
    void OnEditPlotInfo();
    int RunPlotInfoDialog(int newPlot);
    void EditColumnDisplay(int fromViewCommand);
    CustomDataColumnID FindCustomColumn(int gridColumn) const { return m_custom.FindColumn(gridColumn); }

    // ---- the listing ----
    bool ListingMode() const { return m_listingMode != 0; }
    // A click on a listing row names its plot, page and tree (each from 1);
    // the listing's owner opens that plot and rebuilds the listing.
    std::function<void(int plot, int page, int tree)> listingOpen;
    // The columns the listing deleted as hidden, by their place in the full
    // layout (ascending); a refill puts them back first.
    std::vector<int> listingRemovedColumns;
    std::function<void()> listingQuit;
    std::array<std::string, 500>& Segments() { return m_segments; }

    // ---- grid access ----
    SpreadOCX_To_DLL& TreeGrid() { return m_grid; }
    CSpreadGrid* TreeGridControl() const { return m_gridControl; }
    // Grid column (from 1) of a logical id or of the Tree Product column; 0
    // when absent.
    int ColumnOf(int id) const;
    bool ColumnHidden(int id) const;
    // The header text the grid shows for a column.
    std::string ColumnTitle(int id);
    std::string CellText(int col, int row) { return GridCellText(m_grid, col, row); }
    void SetCellText(int col, int row, const std::string& text) { SetGridCellText(m_grid, col, row, text); }
    int CellIndex(int col, int row) { return GridCellIndex(m_grid, col, row); }
    int CellIndex(int col, int row, int stored) { return GridCellIndex(m_grid, col, row, stored); }

    // ---- results and shown values ----
    int PlotInfoResult() const { return m_plotInfoResult; }
    double ShownPlotSize() const { return fields.plotSize; }
    double LogLengthFeet() const { return m_logLengthFeet; }
    bool LogsToFeetOn() const { return m_logsToFeet != 0; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Construct(int templateId);
    void BuildControls();
    void BuildColumns();
    void ApplyVisibility(std::uint32_t low, std::uint32_t high);
    void SetUpSpecialColumns();
    std::string RowProductList(const std::string& code) const;
    void SelectProduct(int row, int index);
    void MovePage(int action);
    void EndEntry(int result);
    bool EnglishOrDecimetres() const;

    bool m_windowless = false;
    int m_listingMode = 0;
    bool m_initialising = false;
    // A cell was typed since the page was filled: Cancel asks before it
    // drops the page.
    bool m_treesTyped = false;
    int m_plotType = 0;
    int m_fcOption = -1;
    int m_plotInfoResult = 0;
    int m_plotInfoPending = 0;
    bool m_promptRan = false;

    CSpreadGrid* m_gridControl = nullptr;
    SpreadOCX_To_DLL m_grid;
    std::unique_ptr<ISpreadNotify> m_notify;
    PlotSizeMemory m_plotMem;

    // Heights typed in logs.
    std::int16_t m_logsToFeet = 1;
    double m_logLengthFeet = 16.0;
    int m_maxLogs = 8;

    // Column model by grid position (0-based) and by layout position.
    std::array<int, kStumpWorkSlots> m_columnIds{};
    std::array<int, kStumpWorkSlots> m_layoutIndex{};
    std::array<std::uint8_t, kStumpWorkSlots> m_orderValues{};
    std::array<std::uint8_t, kStumpWorkSlots> m_hidden{};
    std::vector<std::string> m_titles;
    std::array<int, 136> m_colOf{};

    std::string m_catAList, m_catBList;
    int m_catACount = 0, m_catBCount = 0;

    std::array<std::string, 500> m_segments;
    CustomTreeCells m_custom{CustomTreeCells::DialogLength::Returned};
};

// Makes the stump form for one pass of the entry step.
std::unique_ptr<PlotEntryForm> MakeStumpEntryForm(CQuorvelDoc& doc);
