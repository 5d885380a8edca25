#include "ui/grids/TreeDataListing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/Angles.h"
#include "core/QuietMessageBox.h"
#include "core/gui/GridColumnHelpers.h"
#include "document/commands/PlotEntry.h"
#include "document/file/DocumentViewCallbacks.h"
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
// The first byte of a segment string whose grades are in force.
constexpr char kGradesInForce = 1;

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

// A position as packed degrees, minutes and seconds: DDMMSS for a
// latitude, DDDMMSS for a longitude, with that many decimals of a second
// and "-" ahead of a negative angle.
std::string PackedDegrees(double angle, bool latitude, int decimals) {
    std::int32_t degrees = 0, minutes = 0;
    double seconds = 0.0;
    SplitDegreesMinutesSeconds(latitude ? 1 : 0, degrees, minutes, seconds, std::fabs(angle));
    char text[64];
    std::snprintf(text, sizeof text, latitude ? "%02d%02d%0*.*f" : "%03d%02d%0*.*f", degrees, minutes,
                  decimals + 3, decimals, seconds);
    return (angle < 0.0 ? "-" : "") + std::string(text);
}

// The plot columns of one row: identity, position, plot number (negative
// for a deleted plot), page and tree (0 and 0 on a header line).
void SetPlotColumns(HSPREAD h, int row, const CQuorvelDoc& doc, int plot, int secondsDecimals, std::size_t page,
                    int tree) {
    const int number = doc.PlotStatus == 1 ? plot + 1 : -(plot + 1);
    SSSetData(h, 1, row, doc.PlotId.c_str());
    SSSetData(h, 2, row, doc.StratumId.c_str());
    SSSetData(h, 3, row, PackedDegrees(doc.Latitude, true, secondsDecimals).c_str());
    SSSetData(h, 4, row, PackedDegrees(doc.Longitude, false, secondsDecimals).c_str());
    SSSetData(h, 5, row, std::to_string(number).c_str());
    SSSetData(h, 6, row, std::to_string(page).c_str());
    SSSetData(h, 7, row, std::to_string(tree).c_str());
}

// Both forms list alike: one row per tree that holds data, the plot columns
// first, a header line ahead of each plot when chosen; only the standard
// form has grade columns.
template <class Form>
int FillListing(CQuorvelDoc& doc, Form& form, const std::vector<int>& plots, TreeListingChoices& choices,
                int treeColumns) {
    CurrentPlotKeeper keep(doc);
    CNumericLocaleScope locale;
    // Reading every page of a cruise takes a while; the cursor says so,
    // except while the grade question waits for an answer.
    std::optional<CommandWaitCursor> wait;
    wait.emplace();
    RestoreRemovedColumns(form);
    SpreadOCX_To_DLL& grid = form.TreeGrid();
    HSPREAD h = grid.GridWindow();
    SSSetBool(h, SSB_REDRAW, 0);
    SSClearDataRange(h, 1, 1, -1, -1);
    // Grade columns were appended after the plot columns and stay there.
    int gradeFirst = treeColumns + kPlotColumns + 1;
    int row = 0;
    auto nextRow = [&] {
        ++row;
        if (row > grid.GetMaxRows()) grid.SetMaxRows(grid.GetMaxRows() + 10000);
    };
    for (int plot : plots) {
        if (plot < 0 || static_cast<std::uint32_t>(plot) >= doc.PlotCount) continue;
        if (!doc.ReadPlotHeader(static_cast<std::uint32_t>(plot))) continue;
        if (choices.headerLines) {
            nextRow();
            SetPlotColumns(h, row, doc, plot, 4, 0, 0);
        }
        const auto pages = doc.PageList;
        for (std::size_t slot = 0; slot < pages.size(); ++slot) {
            if (pages[slot] == kNoPage || !doc.ReadTreePage(pages[slot])) continue;
            for (int r = 0; r < doc.RowsPerPage && r < 500; ++r) {
                if (!doc.TreeRecordHasData(r)) continue;
                nextRow();
                const std::string& segments = doc.TreeSegments[static_cast<std::size_t>(r)];
                form.Segments()[static_cast<std::size_t>(r)] = segments;
                form.FillTreeRow(row, r, kPlotColumns);
                SetPlotColumns(h, row, doc, plot, 3, slot + 1, r + 1);
                if constexpr (std::is_same_v<Form, CHtInFeetInput>) {
                    // Asked once, at the first tree that has grades to show.
                    if (choices.grades == 0 && !segments.empty()) {
                        wait.reset();
                        const bool wanted =
                            QuietMessageBox("Print tree grade data?", MB_YESNO) == static_cast<int>(IDYES);
                        wait.emplace();
                        choices.grades = wanted ? 1 : -1;
                        if (wanted) gradeFirst = AddTreeGradeColumns(grid);
                    }
                    // Only grades in force are listed: a culled tree keeps its grades unused.
                    if (choices.grades == 1 && !segments.empty() && segments[0] == kGradesInForce)
                        form.FillGradeRow(row, gradeFirst, doc.TreeSpecies[static_cast<std::size_t>(r)], segments, 0);
                }
            }
        }
    }
    TrimListing(form, row);
    SSSetBool(h, SSB_REDRAW, 1);
    return row;
}

// After a click opened a plot in the entry form, the listing is built again,
// with the choices it was made with, and scrolled back to where it was.
template <class Form>
void ReopenFromListing(CQuorvelDoc& doc, Form* form, std::vector<int> plots,
                       std::shared_ptr<TreeListingChoices> choices) {
    form->listingOpen = [&doc, form, plots, choices](int plot, int page, int tree) {
        const int top = form->TreeGrid().GetTopRow();
        doc.EditPlotsInEntryForm(0, plot, 0, page, tree);
        FillTreeDataListing(doc, *form, plots, *choices);
        ShowGridRowAtTop(form->TreeGrid(), top);
    };
}

// Grades chosen up front (the bool forms) are columns or none, never a question.
TreeListingChoices FixedGrades(bool grades) {
    TreeListingChoices choices;
    choices.grades = grades ? 1 : -1;
    return choices;
}

}  // namespace

bool AskPlotHeaderLines() {
    return QuietMessageBox("Insert plot header lines?", MB_YESNO | MB_DEFBUTTON2) == static_cast<int>(IDYES);
}

int FillTreeDataListing(CQuorvelDoc& doc, CHtInFeetInput& form, const std::vector<int>& plots,
                        TreeListingChoices& choices) {
    return FillListing(doc, form, plots, choices, kTreeGridColumns);
}

int FillTreeDataListing(CQuorvelDoc& doc, CHtInFeetInput& form, const std::vector<int>& plots, bool grades) {
    TreeListingChoices choices = FixedGrades(grades);
    return FillTreeDataListing(doc, form, plots, choices);
}

int FillTreeDataListing(CQuorvelDoc& doc, CStumpHtInFeetInput& form, const std::vector<int>& plots,
                        TreeListingChoices& choices) {
    choices.grades = -1;
    return FillListing(doc, form, plots, choices, kStumpGridColumns);
}

int FillTreeDataListing(CQuorvelDoc& doc, CStumpHtInFeetInput& form, const std::vector<int>& plots, bool) {
    TreeListingChoices choices;
    return FillTreeDataListing(doc, form, plots, choices);
}

std::unique_ptr<CStumpHtInFeetInput> CreateStumpDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                            const TreeListingChoices& choices, QWidget* parent) {
    auto form = std::make_unique<CStumpHtInFeetInput>(parent);
    {
        const CommandWaitCursor wait;
        CurrentPlotKeeper keep(doc);
        doc.EnterPlotData(0, nullptr, form.get(), kEntryPrintCreate, 1, nullptr);
    }
    ArrangeColumns(*form, false);
    auto kept = std::make_shared<TreeListingChoices>(choices);
    FillTreeDataListing(doc, *form, plots, *kept);
    ReopenFromListing(doc, form.get(), plots, kept);
    return form;
}

std::unique_ptr<CStumpHtInFeetInput> CreateStumpDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                            QWidget* parent) {
    return CreateStumpDataListing(doc, plots, TreeListingChoices{}, parent);
}

std::unique_ptr<CHtInFeetInput> CreateTreeDataListing(CQuorvelDoc& doc, const std::vector<int>& plots,
                                                      const TreeListingChoices& choices, QWidget* parent) {
    auto form = std::make_unique<CHtInFeetInput>(parent);
    form->SetPrintMode(true);
    int sets = 0;
    {
        const CommandWaitCursor wait;
        CurrentPlotKeeper keep(doc);
        // The column sets come from every plot of the document, listed or
        // not, so a list of some plots shows the columns of the whole cruise.
        for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
            if (!doc.ReadPlotHeader(plot)) continue;
            if (doc.PlotDisplayGrid == 1) sets |= 2;
            if (doc.PlotDisplayGrid == 2) sets |= 4;
        }
        form->SetPrintColumnSets(sets);
        doc.EnterPlotData(0, form.get(), nullptr, kEntryPrintCreate, 1, nullptr);
    }
    ArrangeColumns(*form, choices.grades == 1);
    auto kept = std::make_shared<TreeListingChoices>(choices);
    FillTreeDataListing(doc, *form, plots, *kept);
    ReopenFromListing(doc, form.get(), plots, kept);
    return form;
}

std::unique_ptr<CHtInFeetInput> CreateTreeDataListing(CQuorvelDoc& doc, const std::vector<int>& plots, bool grades,
                                                      QWidget* parent) {
    return CreateTreeDataListing(doc, plots, FixedGrades(grades), parent);
}
