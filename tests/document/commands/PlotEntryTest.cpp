// The entry step and its drivers on a real document, with scripted forms in
// place of the entry forms.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PlotEntryFlags.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PaperTallyConversion.h"
#include "document/commands/PlotEntry.h"
#include "document/commands/PlotEntryDrivers.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// One scripted run of a form: its modal result and the action it asks for.
struct FormRun {
    int modal = 1;
    int action = 0;
    int nextPlot = 0;  // the form's next-plot request
    std::string plotId = {};  // typed over the plot id when not empty
};

class ScriptedForm : public StandardEntryForm {
public:
    explicit ScriptedForm(std::deque<FormRun>& script, std::vector<PlotEntryFormFields>& seen)
        : script_(script), seen_(seen) {}
    int DoModal() override {
        seen_.push_back(fields);
        FormRun run;
        if (!script_.empty()) {
            run = script_.front();
            script_.pop_front();
        }
        fields.actionResult = run.action;
        fields.nextPlot = run.nextPlot;
        if (!run.plotId.empty()) fields.plotId = run.plotId;
        return run.modal;
    }
    int PromptPlotInfo(int) override { return 0; }

private:
    std::deque<FormRun>& script_;
    std::vector<PlotEntryFormFields>& seen_;
};

class PlotEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFrame = MainFrameSettings;
        MainFrameSettings = &frame;
        frame.AtPlotSaveBackup = 0;
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(doc->ScratchFilesOpen, 1);
        doc->SpeciesCodes[0] = "DF";
        doc->DefaultSpecies = "DF";
        doc->PlotCount = 0;
        doc->PlotTallies.fill(0);
        doc->EntryFormLayout = 0;
        doc->OnePlotFormLayout = 5;
        services.paperTally = [this](CQuorvelDoc&, PaperTally& tally, int) {
            ++tallyRuns;
            tally.Allocate(0, 0)[PaperTally::CellIndex(10, 0)] = 2;
            return 1;
        };
        services.volumeOrCountPoint = [this](int& choice) {
            ++pointQuestions;
            choice = 0;
            return 1;
        };
        SetPlotEntryServices(&services);
        ResetPlotInfoCarryFlags();
    }
    void TearDown() override {
        SetPlotEntryServices(nullptr);
        MainFrameSettings = savedFrame;
    }
    // The drivers put the document's copy of the settings into the frame
    // first, so the frame's test settings become the document's.
    PlotEntryDrivers Drivers() {
        doc->SaveDocumentSettings(0);
        return PlotEntryDrivers(*doc, [this](bool) { return std::make_unique<ScriptedForm>(script, seen); });
    }
    std::vector<int> PlotKinds() {
        std::vector<int> kinds;
        for (std::uint32_t i = 0; i < doc->PlotCount; ++i) {
            doc->ReadPlotHeader(i);
            kinds.push_back(doc->PlotKind);
        }
        return kinds;
    }

    qvtest::InstanceFolders folders;
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* savedFrame = nullptr;
    std::unique_ptr<CQuorvelDoc> doc;
    PlotEntryServices services;
    std::deque<FormRun> script;
    std::vector<PlotEntryFormFields> seen;
    int tallyRuns = 0;
    int pointQuestions = 0;
};

TEST(CycleCountTest, ExpectedCountsOfACycle) {
    struct Case { std::int64_t s; std::uint32_t n, d; std::int64_t expected; };
    const Case cases[] = {{1, 1, 4, 0}, {2, 1, 4, 1}, {4, 1, 4, 1}, {6, 1, 4, 2},
                          {3, 1, 2, 2}, {5, 3, 3, 5}, {7, 1, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ExpectedCycleCount(c.s, c.n, c.d), c.expected) << c.s << " " << c.n << "/" << c.d;
}

TEST_F(PlotEntryTest, DoublePointCycleOneInFourAndNoTallyOnCountPoints) {
    doc->CruiseType = 2;
    frame.QVDoDBLCYL = 1;
    frame.QVDBLCYL = 0x10004;
    frame.PaperTallyOnNew = 1;
    for (int i = 0; i < 5; ++i) script.push_back({1, kEntryNewPlot});
    script.push_back({1, kEntryNone});
    Drivers().AddNewPlots();
    EXPECT_EQ(PlotKinds(), (std::vector<int>{3, 2, 3, 3, 3, 2}));
    EXPECT_EQ(doc->PlotTallies[2], 6);
    EXPECT_EQ(doc->PlotTallies[4], 4);
    EXPECT_EQ(doc->PlotTallies[5], 2);
    EXPECT_EQ(tallyRuns, 2) << "only the two volume points open the paper tally";
    EXPECT_EQ(seen[0].displayGrid, 2);
    EXPECT_EQ(pointQuestions, 0);
}

TEST_F(PlotEntryTest, CycleWithoutDenominatorIsNotDeployed) {
    doc->CruiseType = 2;
    frame.QVDoDBLCYL = 1;
    frame.QVDBLCYL = 0x10000;
    script.push_back({1, kEntryNone});
    Drivers().AddNewPlots();
    EXPECT_EQ(pointQuestions, 1);
    EXPECT_EQ(PlotKinds(), (std::vector<int>{2}));
}

TEST_F(PlotEntryTest, SubsampleFractionNOfNMakesEveryVolumePlotASubsample) {
    frame.QVDoSMPCYL = 1;
    frame.QVSMPCYL = (2u << 16) | 2u;
    script = {{1, kEntryNewPlot}, {1, kEntryNewPlot}, {1, kEntryNone}};
    Drivers().AddNewPlots();
    for (const auto& f : seen) EXPECT_EQ(f.displayGrid, 1);
    EXPECT_EQ(doc->PlotTallies[0], 3);
    EXPECT_EQ(doc->PlotTallies[1], 0);
}

TEST_F(PlotEntryTest, CancelledFirstPlotRestoresCountAndCounters) {
    script = {{2, 0}};
    Drivers().AddNewPlots();
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_EQ(doc->PlotTallies, (std::array<std::int32_t, 8>{}));
}

// Create New Plot, then Cancel in the form: the document saves to the same
// bytes as before the command, whatever the new plot's preparation touched
// (the current plot, its page slot, the pages in use of the plot entered
// before).
TEST_F(PlotEntryTest, ACancelledNewPlotLeavesTheSavedDocumentAsItWas) {
    const std::filesystem::path dir = qvtest::MakeTempDir("cancelled_plot");
    const auto save = [&](const char* name) {
        const std::string path = (dir / name).string();
        EXPECT_EQ(doc->OnSaveDocument(path), 1);
        return qvtest::ReadFileBytes(path);
    };
    doc->SaveDocumentSettings(0);
    services.entryForm = [this](CQuorvelDoc&, bool) { return std::make_unique<ScriptedForm>(script, seen); };
    InstallFormPlotEntryDriver(true);
    script = {{1, 0}};  // a first plot, entered with OK
    doc->CreateNewPlot();
    ASSERT_EQ(doc->PlotCount, 1u);
    ASSERT_EQ(doc->PagesInUse, 1);
    save("first.qvd");  // the first save settles what saving records
    const std::string before = save("before.qvd");
    script = {{2, 0}};
    doc->CreateNewPlot();
    InstallFormPlotEntryDriver(false);
    ASSERT_EQ(seen.size(), 2u) << "the form ran";
    EXPECT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(doc->PagesInUse, 1);
    EXPECT_EQ(doc->CurrentPlot, 0);
    const std::string after = save("after.qvd");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(after[i])),
                  static_cast<int>(static_cast<unsigned char>(before[i])))
            << "byte " << i;
}

TEST_F(PlotEntryTest, CancelOnPageTwoAsksBeforeAbandoningThePlot) {
    qvtest::RecordingPresenter presenter;
    presenter.QueueAnswer(IDYES);
    script = {{1, kEntryNextPage}, {2, 0}};
    Drivers().AddNewPlots();
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_EQ(doc->PlotTallies[2], 0);

    presenter.Clear();
    presenter.QueueAnswer(IDNO);
    script = {{1, kEntryNextPage}, {2, 0}};
    Drivers().AddNewPlots();
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(doc->PlotCount, 1u) << "answering no keeps the plot and its pages";
    EXPECT_EQ(doc->PlotTallies[2], 1);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_NE(doc->PageList[0], 0xFFFFFFFFu);
    EXPECT_NE(doc->PageList[1], 0xFFFFFFFFu);
}

TEST_F(PlotEntryTest, TimesGoToAlternateFieldsOnlyInAudits) {
    doc->AlternateMeasurement = 1;
    doc->ComputeRecordSizes();
    script = {{1, kEntryNone}};
    Drivers().AddNewPlots();
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->BeginTime, 0);
    EXPECT_EQ(doc->EndTime, 0);
    EXPECT_GT(doc->EndTimeAlt, 0);

    doc->AlternateMeasurement = 0;
    script = {{1, kEntryNone}};
    Drivers().AddNewPlots();
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_GT(doc->EndTime, 0);
}

TEST_F(PlotEntryTest, BackupSaveOnlyWhenThePlotIsLeft) {
    frame.AtPlotSaveBackup = 1;
    const auto path = qvtest::MakeTempDir("backup") / "cruise.qvd";
    doc->SetPathName(path.string());
    doc->PlotCount = 0;
    int nextPlot = 0;
    ScriptedForm form(script, seen);
    doc->EntryState = 1;
    script = {{1, kEntryNextPage}};
    EXPECT_EQ(doc->EnterPlotData(0, &form, nullptr, kEntryFirstNewPlot, 1, &nextPlot), kEntryNextPage);
    EXPECT_FALSE(std::filesystem::exists(path));
    script = {{2, 0}};
    doc->EntryState = 0;
    EXPECT_EQ(doc->EnterPlotData(0, &form, nullptr, kEntryNextPage, 1, &nextPlot), 0);
    EXPECT_FALSE(std::filesystem::exists(path)) << "a cancelled form saves nothing";
    script = {{1, kEntryNone}};
    EXPECT_EQ(doc->EnterPlotData(0, &form, nullptr, kEntryPreviousPage, 1, &nextPlot), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(PlotEntryTest, EditRunsThePaperTallyOnTheExistingTrees) {
    frame.PaperTallyOnEdit = 1;
    script = {{1, kEntryNone}};
    Drivers().AddNewPlots();
    ASSERT_EQ(doc->PlotCount, 1u);
    script = {{1, kEntryNone}};
    Drivers().EditExistingPlot(0, 1, 0, 0);
    EXPECT_EQ(tallyRuns, 1);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    EXPECT_EQ(doc->TreeCount[0], 2);
    EXPECT_EQ(doc->TreeDbh[0], 10.0f);
    EXPECT_EQ(doc->PlotCount, 1u) << "cancel or OK on an edited plot never removes it";
}

// Under special convention 8 the paper tally opens with a class width of 2
// and the stand tables' width index 1, on an edited plot as on a new one.
TEST_F(PlotEntryTest, PaperTallyUnderConventionEightOpensWithTwoInchClasses) {
    for (const bool onNewPlot : {false, true}) {
        SCOPED_TRACE(onNewPlot ? "new plot" : "edited plot");
        frame.PaperTallyOnEdit = onNewPlot ? 0 : 1;
        frame.PaperTallyOnNew = onNewPlot ? 1 : 0;
        doc->SpecialConvention = 0;
        script = {{1, kEntryNone}};
        if (!onNewPlot) Drivers().AddNewPlots();
        doc->SpecialConvention = 8;
        frame.PaperTallyClassWidth = 1;
        doc->DbhClassWidthIndex = 0;
        int widthSeen = 0;
        services.paperTally = [&widthSeen](CQuorvelDoc&, PaperTally&, int) {
            widthSeen = MainFrameSettings->PaperTallyClassWidth;
            return 0;
        };
        script = {{1, kEntryNone}};
        if (onNewPlot)
            Drivers().AddNewPlots();
        else
            Drivers().EditExistingPlot(0, 1, 0, 0);
        EXPECT_EQ(widthSeen, 2);
        EXPECT_EQ(doc->DbhClassWidthIndex, 1);
    }
}

// Edit Plot Info (the entry step in plot-information mode) on plot 1 while
// the tree table in memory holds plot 2's page, as a run or print leaves it:
// the plot is shown as the existing plot it is, OK writes its header only
// and only when something changed, and Cancel never drops a plot, not even
// right after Create New Plot.
TEST_F(PlotEntryTest, PlotInformationOnlyWritesThePlotsOwnHeader) {
    script = {{1, kEntryNewPlot}, {1, kEntryNone}};
    Drivers().AddNewPlots();
    ASSERT_EQ(doc->PlotCount, 2u);
    // Each plot's one tree: dbh 10 on plot 1, 20 on plot 2.
    for (std::uint32_t p = 0; p < 2; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
        doc->TreeSpecies[0] = "DF";
        doc->TreeDbh[0] = 10.0f * static_cast<float>(p + 1);
        ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);
    }
    const auto dbhOf = [this](std::uint32_t p) {
        EXPECT_EQ(doc->ReadPlotHeader(p), 1);
        EXPECT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
        return doc->TreeDbh[0];
    };
    struct Case {
        const char* what;
        FormRun run;
        const char* plotId;  // plot 1's id afterwards; null: as before
        bool modified;
    };
    const Case cases[] = {
        {"OK, nothing changed", {1, kEntryNone}, nullptr, false},
        {"OK, a new plot id", {1, kEntryNone, 0, "P9"}, "P9", true},
        {"Cancel", {2, kEntryNone}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        const std::string idBefore = doc->PlotId;
        dbhOf(1);  // plot 2's page in memory
        doc->SetModifiedFlag(false);
        // Create New Plot leaves its entry state behind.
        doc->EntryState = 1;
        seen.clear();
        script = {c.run};
        Drivers().EditExistingPlot(1, 1, 0, 0);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].existingPlot, 1) << "never offered as a new plot";
        EXPECT_EQ(doc->PlotCount, 2u);
        EXPECT_EQ(doc->IsModified(), c.modified);
        EXPECT_EQ(dbhOf(0), 10.0f) << "plot 1 keeps its tree";
        EXPECT_EQ(dbhOf(1), 20.0f);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        EXPECT_EQ(doc->PlotId, c.plotId ? std::string(c.plotId) : idBefore);
    }
}

TEST_F(PlotEntryTest, TheFormDriverAnswersTheFormsNextPlotRequestAsTheNavigationCode) {
    FormPlotEntryDriver driver;
    doc->SaveDocumentSettings(0);
    NewPlotEntryActive = 1;
    script = {{1, kEntryNone, -1}};
    EXPECT_EQ(driver.AddNewPlots(*doc), 0) << "no form installed: nothing entered";
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(NewPlotEntryActive, 0);

    services.entryForm = [this](CQuorvelDoc&, bool) { return std::make_unique<ScriptedForm>(script, seen); };
    EXPECT_EQ(driver.AddNewPlots(*doc), -1);
    ASSERT_EQ(doc->PlotCount, 1u);
    script = {{1, kEntryNone, 1}};
    EXPECT_EQ(driver.EditExistingPlot(*doc, 0, 1, 0, -1, -1), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].existingPlot, 1);
    EXPECT_EQ(seen[1].currentPageSlot, 0) << "page -1 opens the first page";
    // A plot number below 1 is asked for; Cancel enters nothing.
    int asked = 0;
    services.plotNumber = [&](CQuorvelDoc&, int&) { return ++asked, 2; };
    EXPECT_EQ(driver.EditExistingPlot(*doc, 0, -1, 0, -1, -1), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
