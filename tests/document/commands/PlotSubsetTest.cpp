// "Save Plots From A Listing": the plots picked from the list go to a new
// document with the tally point and reproduction plot counts scaled to the
// subset; the open document stays as it was, also when the write fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/commands/PlotSubset.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/FixedFileDialog.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/document/WindowRecorder.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::FixedDialog;

class PlotSubsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRunMode_ = RunMode;
        RunMode = 0;  // an interactive session: failures are shown
        dir = qvtest::MakeTempDir("subset");
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        qvtest::BuildSmallCruise(*doc);
        doc->NumberOfPoints = 40;
        doc->ReproPlotCount = 12;
        // Plot 6 is deleted: it can still be picked and keeps its flag.
        ASSERT_EQ(doc->ReadPlotHeader(5), 1);
        doc->PlotStatus = 0;
        ASSERT_EQ(doc->WritePlotHeader(5), 1);
        doc->SetModifiedFlag(false);
    }
    void TearDown() override { RunMode = savedRunMode_; }

    std::string PlotIdOf(CQuorvelDoc& d, std::uint32_t plot) {
        EXPECT_EQ(d.ReadPlotHeader(plot), 1);
        return d.PlotId;
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter_;
    fs::path dir;
    std::unique_ptr<CQuorvelDoc> doc;
    int savedRunMode_ = 0;
};

// Plays the user: checks the list it was handed, then picks plots 1, 6 and 12.
int PickThree(ISelectPlotSubset& d) {
    EXPECT_EQ(d.plotIds.size(), 12u);
    EXPECT_EQ(d.stratumIds.size(), 12u);
    EXPECT_EQ(d.keepFlags[5], 0);
    EXPECT_EQ(d.keepFlags[0], 1);
    d.selection.assign(12, 0);
    d.selection[0] = d.selection[5] = d.selection[11] = 1;
    return IDOK;
}

TEST_F(PlotSubsetTest, ThreeOfTwelvePlotsScaleTheCountsAndLeaveTheOpenDocumentAlone) {
    const std::string target = (dir / "subset.qvd").string();
    const std::string ids[3] = {PlotIdOf(*doc, 0), PlotIdOf(*doc, 5), PlotIdOf(*doc, 11)};
    qvtest::ScriptedFactory<ISelectPlotSubset> list(DialogFactories().CSelectPlotSubset, PickThree);
    FixedDialog files(target);
    qvtest::WindowRecorder window(presenter_);
    SavePlotsFromListing(*doc);
    EXPECT_EQ(window.cursor, (std::vector<bool>{true, false})) << "the subset is written behind a wait cursor";
    ASSERT_EQ(files.calls, 1);
    EXPECT_EQ(files.last.title, "Ostrand Solutions Quorvel Plot Subset Save");
    EXPECT_EQ(files.last.initialFileName, "QuorvelSubset.qvd");
    EXPECT_TRUE(files.last.overwritePrompt);

    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_EQ(doc->NumberOfPoints, 40);
    EXPECT_EQ(doc->SaveFilter, 0);
    EXPECT_TRUE(doc->PlotSelection.empty());
    EXPECT_TRUE(doc->IsModified());

    CQuorvelDoc saved;
    ASSERT_EQ(saved.OnOpenDocument(target), 1) << presenter_.LastText();
    ASSERT_EQ(saved.PlotCount, 3u);
    EXPECT_EQ(saved.NumberOfPoints, 10);
    EXPECT_EQ(saved.ReproPlotCount, 3);
    for (std::uint32_t p = 0; p < 3; ++p) EXPECT_EQ(PlotIdOf(saved, p), ids[p]);
    ASSERT_EQ(saved.ReadPlotHeader(1), 1);
    EXPECT_EQ(saved.PlotStatus, 0) << "a deleted plot is written with its keep flag 0";
}

TEST_F(PlotSubsetTest, AFailedWriteSaysSoAndKeepsAnExistingFile) {
    // A target below a regular file cannot be created.
    const fs::path blocker = dir / "blocker";
    std::ofstream(blocker) << "x";
    const std::string target = (blocker / "subset.qvd").string();
    qvtest::ScriptedFactory<ISelectPlotSubset> list(DialogFactories().CSelectPlotSubset, PickThree);
    FixedDialog files(target);
    qvtest::WindowRecorder window(presenter_);
    SavePlotsFromListing(*doc);
    EXPECT_EQ(presenter_.LastText(), "Unable to create an archive file");
    EXPECT_EQ(window.boxesUnderCursor, 0u) << "the wait cursor ends before the message";
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(doc->SaveFilter, 0);
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_TRUE(doc->PlotSelection.empty());
}

TEST_F(PlotSubsetTest, CancellingTheListAsksForNoFile) {
    qvtest::ScriptedFactory<ISelectPlotSubset> list(DialogFactories().CSelectPlotSubset,
                                                    [](ISelectPlotSubset&) { return IDCANCEL; });
    FixedDialog files((dir / "never.qvd").string());
    EXPECT_EQ(doc->SelectPlotSubset(), 0);
    EXPECT_TRUE(doc->PlotSelection.empty());
    SavePlotsFromListing(*doc);
    EXPECT_EQ(files.calls, 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(fs::exists(dir / "never.qvd"));
}

}  // namespace
