#include "ui/grids/TreeDataListing.h"

#include <algorithm>
#include <cstdio>

#include "core/gui/GridColumnHelpers.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/StumpHtInFeetInput.h"

#include <type_traits>

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr int kPlotColumns = 7;

// The plot columns go first, so the tree columns follow them.
template <class Form>
void ArrangeColumns(Form& form, bool grades) {
    SpreadOCX_To_DLL& grid = form.TreeGrid();
    const int plotFirst = AddPlotHeaderColumns(grid);
    if (grades) AddTreeGradeColumns(grid);
    MovePlotHeaderColumnsFirst(grid, plotFirst);
}

// Keeps the document's current plot and page as they were around a build.
class CurrentPlotKeeper {
public:
    explicit CurrentPlotKeeper(CQuorvelDoc& doc)
        : doc_(doc), plot_(doc.CurrentPlot), slot_(doc.CurrentPageSlot), modified_(doc.IsModified()) {}
    ~CurrentPlotKeeper() {
        doc_.CurrentPlot = plot_;
        doc_.CurrentPageSlot = slot_;
        if (plot_ >= 0 && static_cast<std::uint32_t>(plot_) < doc_.PlotCount) {
            doc_.ReadPlotHeader(static_cast<std::uint32_t>(plot_));
            if (slot_ < doc_.PageList.size() && doc_.PageList[slot_] != kNoPage) doc_.ReadTreePage(doc_.PageList[slot_]);
        }
        doc_.SetModifiedFlag(modified_);
    }

private:
    CQuorvelDoc& doc_;
    std::int32_t plot_;
    std::uint16_t slot_;
    bool modified_;
};

// The rows fill the full layout: columns deleted by an earlier fill come
// back (hidden, at their places) so every column is where the form puts it.
template <class Form>
void RestoreRemovedColumns(Form& form) {
    std::vector<int>& removed = form.listingRemovedColumns;
    if (removed.empty()) return;
    SpreadOCX_To_DLL& grid = form.TreeGrid();
    HSPREAD h = grid.GridWindow();
    grid.SetMaxCols(grid.GetMaxCols() + static_cast<int>(removed.size()));
    // In ascending order every column before the next place is already back.
    for (int col : removed) {
        SSInsertCols(h, col, 1);
        SSShowCol(h, col, 0);
    }
    removed.clear();
}

// The listing holds what it shows: as many rows as lines, and none of the
// columns the layout hides.
template <class Form>
void TrimListing(Form& form, int rows) {
    SpreadOCX_To_DLL& grid = form.TreeGrid();
    HSPREAD h = grid.GridWindow();
    grid.SetMaxRows(std::max(rows, 1));
    std::vector<int> hidden;
    for (int col = 1; col <= grid.GetMaxCols(); ++col)
        if (SSIsColHidden(h, col)) hidden.push_back(col);
    const int removed = RemoveHiddenGridColumns(grid);
    if (removed == 0) return;
    grid.SetMaxCols(grid.GetMaxCols() - removed);
    if (removed == static_cast<int>(hidden.size())) form.listingRemovedColumns = std::move(hidden);
}

// Both forms list alike: one row per tree that holds data, the plot columns
// first; only the standard form has grade columns.
template <class Form>
int FillListing(CQuorvelDoc& doc, Form& form, const std::vector<int>& plots, bool grades, int treeColumns) {
    CurrentPlotKeeper keep(doc);
    CNumericLocaleScope locale;
    RestoreRemovedColumns(form);
    SpreadOCX_To_DLL& grid = form.TreeGrid();
    HSPREAD h = grid.GridWindow();
    SSSetBool(h, SSB_REDRAW, 0);
    SSClearDataRange(h, 1, 1, -1, -1);
    // Grade columns were appended after the plot columns and stay there.
    const int gradeFirst = treeColumns + kPlotColumns + 1;
    int row = 0;
    char text[64];
    for (int plot : plots) {
        if (plot < 0 || static_cast<std::uint32_t>(plot) >= doc.PlotCount) continue;
        if (!doc.ReadPlotHeader(static_cast<std::uint32_t>(plot))) continue;
        const std::string plotId = doc.PlotId, stratumId = doc.StratumId;
        const double latitude = doc.Latitude, longitude = doc.Longitude;
        const auto pages = doc.PageList;
        for (std::size_t slot = 0; slot < pages.size(); ++slot) {
            if (pages[slot] == kNoPage || !doc.ReadTreePage(pages[slot])) continue;
            for (int r = 0; r < doc.RowsPerPage && r < 500; ++r) {
                if (!doc.TreeRecordHasData(r)) continue;
                ++row;
                if (row > grid.GetMaxRows()) grid.SetMaxRows(grid.GetMaxRows() + 25000);
                form.Segments()[static_cast<std::size_t>(r)] = doc.TreeSegments[static_cast<std::size_t>(r)];
                form.FillTreeRow(row, r, kPlotColumns);
                SSSetData(h, 1, row, plotId.c_str());
                SSSetData(h, 2, row, stratumId.c_str());
                std::snprintf(text, sizeof text, "%.6f", latitude);
                SSSetData(h, 3, row, text);
                std::snprintf(text, sizeof text, "%.6f", longitude);
                SSSetData(h, 4, row, text);
                SSSetData(h, 5, row, std::to_string(plot + 1).c_str());
                SSSetData(h, 6, row, std::to_string(slot + 1).c_str());
                SSSetData(h, 7, row, std::to_string(r + 1).c_str());
                if constexpr (std::is_same_v<Form, CHtInFeetInput>) {
                    if (grades)
                        form.FillGradeRow(row, gradeFirst, doc.TreeSpecies[static_cast<std::size_t>(r)],
                                          doc.TreeSegments[static_cast<std::size_t>(r)], 0);
                }
            }
        }
    }
    TrimListing(form, row);
    SSSetBool(h, SSB_REDRAW, 1);
    return row;
}

// After a click opened a plot in the entry form, the listing is built again
// and scrolled back to where it was.
template <class Form>
void ReopenFromListing(CQuorvelDoc& doc, Form* form, std::vector<int> plots, bool grades) {
    form->listingOpen = [&doc, form, plots, grades](int plot, int page, int tree) {
        const int top = form->TreeGrid().GetTopRow();
        doc.EditPlotsInEntryForm(0, plot, 0, page, tree);
        FillTreeDataListing(doc, *form, plots, grades);
        ShowGridRowAtTop(form->TreeGrid(), top);
    };
}

}  // namespace

int FillTreeDataListing(CQuorvelDoc& doc, CHtInFeetInput& form, const std::vector<int>& plots, bool grades) {
    return FillListing(doc, form, plots, grades, kTreeGridColumns);
}

int FillTreeDataListing(CQuorvelDoc& doc, CStumpHtInFeetInput& form, const std::vector<int>& plots, bool) {
    return FillListing(doc, form, plots, false, kStumpGridColumns);
}

std::unique_ptr<CStumpHtInFeetInput> CreateStumpDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                            QWidget* parent) {
    auto form = std::make_unique<CStumpHtInFeetInput>(parent);
    {
        CurrentPlotKeeper keep(doc);
        doc.EnterPlotData(0, nullptr, form.get(), kEntryPrintCreate, 1, nullptr);
    }
    ArrangeColumns(*form, false);
    FillTreeDataListing(doc, *form, plots, false);
    ReopenFromListing(doc, form.get(), plots, false);
    return form;
}

std::unique_ptr<CHtInFeetInput> CreateTreeDataListing(CQuorvelDoc& doc, const std::vector<int>& plots, bool grades,
                                                      QWidget* parent) {
    auto form = std::make_unique<CHtInFeetInput>(parent);
    form->SetPrintMode(true);
    int sets = 0;
    {
        CurrentPlotKeeper keep(doc);
        for (int plot : plots) {
            if (plot < 0 || static_cast<std::uint32_t>(plot) >= doc.PlotCount) continue;
            if (!doc.ReadPlotHeader(static_cast<std::uint32_t>(plot))) continue;
            if (doc.PlotDisplayGrid == 1) sets |= 2;
            if (doc.PlotDisplayGrid == 2) sets |= 4;
        }
        form->SetPrintColumnSets(sets);
        doc.EnterPlotData(0, form.get(), nullptr, kEntryPrintCreate, 1, nullptr);
    }
    ArrangeColumns(*form, grades);
    FillTreeDataListing(doc, *form, plots, grades);
    ReopenFromListing(doc, form.get(), plots, grades);
    return form;
}
