// The plot commands' loops over a scripted data-entry form.
#include <vector>

#include "tests/document/CommandTestSupport.h"
#include "document/commands/DocumentDialogs.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedPlotEntry;

std::vector<int> VisitedPlots(const ScriptedPlotEntry& entry) {
    std::vector<int> plots;
    for (const auto& call : entry.calls) plots.push_back(call.plot);
    return plots;
}

class PlotCommandsTest : public CommandTest {
protected:
    ScriptedPlotEntry entry;
};

TEST_F(PlotCommandsTest, TheLoopFollowsTheFormsSteps) {
    struct Case {
        const char* what;
        std::uint32_t plots;
        int mode;
        int start;
        std::vector<int> steps;
        std::vector<int> visited;
    };
    const Case cases[] = {
        {"a first 9999 moves one plot forward", 3, 0, 1, {9999, 0}, {1, 2}},
        {"9999 repeats the last move", 5, 0, 1, {2, 9999, 0}, {1, 3, 5}},
        {"-1 from plot 1 ends", 3, 0, 1, {-1}, {1}},
        {"a move past the last plot ends", 3, 0, 2, {5}, {2}},
        {"stepping back", 3, 0, 3, {-1, -1, -1}, {3, 2, 1}},
        {"mode 1 edits one plot", 3, 1, 2, {1}, {2}},
        {"no plots: nothing", 0, 0, 1, {1}, {}},
    };
    for (const Case& c : cases) {
        entry.calls.clear();
        entry.steps = c.steps;
        doc->PlotCount = c.plots;
        doc->EditPlotsInEntryForm(c.mode, c.start, 0, -1, -1);
        EXPECT_EQ(VisitedPlots(entry), c.visited) << c.what;
        EXPECT_EQ(doc->PlotEntryLoopActive, 0) << c.what;
    }
}

TEST_F(PlotCommandsTest, OnlyTheFirstPlotIsPositionedAndTheLoopFlagIsSetMeanwhile) {
    doc->PlotCount = 4;
    entry.steps = {1, 0};
    std::vector<int> loopFlags;
    entry.duringEdit = [&](CQuorvelDoc& d) { loopFlags.push_back(d.PlotEntryLoopActive); };
    doc->EditPlotsInEntryForm(0, 2, 0, 3, 7);
    ASSERT_EQ(entry.calls.size(), 2u);
    EXPECT_EQ(entry.calls[0].page, 3);
    EXPECT_EQ(entry.calls[0].record, 7);
    EXPECT_EQ(entry.calls[1].page, -1);
    EXPECT_EQ(entry.calls[1].record, -1);
    EXPECT_EQ(loopFlags, (std::vector<int>{1, 1}));
}

TEST_F(PlotCommandsTest, CreateNewPlotNeedsTheDefaultSpeciesInTheCodeList) {
    doc->SpeciesCodes[0] = "LP";
    for (const char* missing : {"", "XX"}) {
        doc->DefaultSpecies = missing;
        presenter.Clear();
        doc->CreateNewPlot();
        EXPECT_EQ(entry.addCalls, 0);
        EXPECT_EQ(presenter.LastText(),
                  "Plot cannot be created. Default species code is not in the code list. Edit the params and "
                  "correct before creating a plot.");
    }
}

TEST_F(PlotCommandsTest, CreateNewPlotEditsOnFromTheStepOfTheNewPlots) {
    doc->SpeciesCodes[3] = "LP";
    doc->DefaultSpecies = "LP";
    doc->PlotCount = 3;
    NewPlotEntryActive = 0;
    entry.plotsAdded = 2;  // plots 4 and 5, the form left on plot 5
    entry.addResult = -1;
    entry.steps = {9999, 0};
    doc->CreateNewPlot();
    EXPECT_EQ(entry.addCalls, 1);
    EXPECT_EQ(NewPlotEntryActive, 1);
    // -1 from plot 5 is plot 4; 9999 repeats the -1.
    EXPECT_EQ(VisitedPlots(entry), (std::vector<int>{4, 3}));
    EXPECT_EQ(doc->PlotEntryLoopActive, 0);

    entry.calls.clear();
    entry.addResult = 0;
    doc->CreateNewPlot();
    EXPECT_TRUE(entry.calls.empty());

    // A step past the last new plot names no plot: nothing further is opened
    // (an edit of plot PlotCount + 1 would read a header that does not exist).
    entry.addResult = 1;
    entry.steps = {1, 0};
    doc->CreateNewPlot();
    EXPECT_TRUE(entry.calls.empty());
    EXPECT_EQ(doc->PlotEntryLoopActive, 0);
}

TEST_F(PlotCommandsTest, EditSinglePlotLeavesTheRememberedPlotIdAndStratumAlone) {
    doc->PlotCount = 5;
    PlotInfoCarryPlotId = 1;
    PlotInfoCarryStratumId = 1;
    std::vector<int> during;
    entry.steps = {1};
    entry.duringEdit = [&](CQuorvelDoc&) {
        during = {PlotInfoCarryPlotId, PlotInfoCarryStratumId};
    };
    doc->EditSinglePlot(4);
    EXPECT_EQ(VisitedPlots(entry), std::vector<int>{4});
    EXPECT_EQ(entry.calls[0].mode, 1);
    EXPECT_EQ(during, (std::vector<int>{0, 0}));
    EXPECT_EQ(PlotInfoCarryPlotId, 1);
    EXPECT_EQ(PlotInfoCarryStratumId, 1);
}

TEST_F(PlotCommandsTest, EditPlotByIdStartsAtTheChosenPlotOrDoesNothing) {
    doc->PlotCount = 5;
    int answer = IDOK;
    qvtest::ScriptedFactory<IEditByPlotID> byId(DialogFactories().CEditByPlotID, [&](IEditByPlotID& d) {
        EXPECT_EQ(d.document, doc.get());
        d.plotIndex = 2;
        return answer;
    });
    entry.steps = {1, 0};
    doc->EditPlotById();
    EXPECT_EQ(VisitedPlots(entry), (std::vector<int>{3, 4}));
    entry.calls.clear();
    answer = IDCANCEL;
    doc->EditPlotById();
    EXPECT_TRUE(entry.calls.empty());
}

}  // namespace
