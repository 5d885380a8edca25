// Growth runs: the run driver's growth commands and the future stratified
// reports, on the fixture cruise given increment cores, with the growth
// dialogs answered by scripts.
#include "tests/app/AppTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/RunFiles.h"
#include "run/RunDriver.h"
#include "run/RunOutputTarget.h"
#include "app/SampleJob.h"
#include "run/StratifiedTractRun.h"
#include "core/MaskBits.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/StratifyOptions.h"
#include "engine/ModuleBindings.h"

namespace {

using qvapptest::App;

using FakeTarget = qvapptest::ShownFileTarget;

// Every measured tree of the document gets a radial increment and a bark
// thickness that grow with its dbh, and every plot a ten-year increment
// period, so each group has growth trees to fit.
void AddIncrementCores(CQuorvelDoc& doc) {
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        ASSERT_EQ(doc.ReadPlotHeader(p), 1);
        doc.GrowthInterval = 10;
        ASSERT_EQ(doc.WritePlotHeader(p), 1);
        const auto pages = doc.PageList;
        for (std::uint32_t page : pages) {
            if (page == 0xFFFFFFFFu || doc.ReadTreePage(page) != 1) continue;
            for (int r = 0; r < doc.RowsPerPage; ++r) {
                const std::size_t i = static_cast<std::size_t>(r);
                if (!(doc.TreeDbh[i] > 0.0f)) continue;
                doc.TreeRadialGrowth[i] = 0.4f + 0.03f * doc.TreeDbh[i] + 0.01f * static_cast<float>(r % 3);
                doc.TreeBarkThickness[i] = 0.25f + 0.02f * doc.TreeDbh[i];
            }
            ASSERT_EQ(doc.WriteTreePage(page), 1);
        }
    }
}

void LoadCoredFixture(CQuorvelDoc& doc) {
    ASSERT_EQ(ImportSampleCruise(doc, std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"), "");
    AddIncrementCores(doc);
}

// The all-products column of a row of the first per-area summary table.
double FirstSummaryValue(const std::string& report, const std::string& rowStart) {
    std::istringstream in(report);
    std::string line;
    bool inSummary = false;
    while (std::getline(in, line)) {
        if (line.find("unit land area volume and reproduction executive summary.") != std::string::npos)
            inSummary = true;
        else if (inSummary && line.rfind(rowStart, 0) == 0)
            return std::stod(line.substr(line.find_last_of(' ') + 1));
    }
    return std::nan("");
}

// Titles of the report's tables ("Table   n. ..." lines).
std::vector<std::string> Titles(const std::string& report) {
    std::vector<std::string> out;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Table ", 0) == 0) out.push_back(line);
    return out;
}

bool AnyTitleHas(const std::string& report, const std::string& word) {
    for (const std::string& t : Titles(report))
        if (t.find(word) != std::string::npos) return true;
    return false;
}

// The growth options dialog as the user answers it; it records what it was
// shown and the export module setting at that moment.
class ScriptedGrowthOptions : public IGrowthOptions {
public:
    struct Shown {
        int growthInterval, incrementCoreInterval, growBackwards;
    };
    struct Script {
        int answer = static_cast<int>(IDOK);
        int growthInterval = 20;
        int incrementCoreInterval = 10;
        int growBackwards = 0;
        std::vector<Shown> shown;
        std::function<void()> onShow;
    };
    explicit ScriptedGrowthOptions(Script& s) : s_(s) {}
    int DoModal() override {
        s_.shown.push_back({growthInterval, incrementCoreInterval, growBackwards});
        if (s_.onShow) s_.onShow();
        if (s_.answer == static_cast<int>(IDOK)) {
            growthInterval = s_.growthInterval;
            incrementCoreInterval = s_.incrementCoreInterval;
            growBackwards = s_.growBackwards;
        } else {
            // A cancelled dialog may hold edits that must not be taken.
            growthInterval = incrementCoreInterval = 77;
            growBackwards = 1;
        }
        return s_.answer;
    }

private:
    Script& s_;
};

class GrowthRunTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        LoadCoredFixture(*doc_);
        doc_->SetPathName((root_ / "cored.qvd").string());
        doc_->SetModifiedFlag(false);
        driver_.SetDocument(doc_.get());
        driver_.SetOutputTarget(&target_);
        driver_.SetFrameSettings(&settings_);
        GrowthDialogs().CGrowthOptions = [this] { return std::make_unique<ScriptedGrowthOptions>(script_); };
    }
    void TearDown() override {
        GrowthDialogs().CGrowthOptions = nullptr;
        OptionDialogs().CCombineReportEdit = nullptr;
        driver_.SetDocument(nullptr);
        doc_.reset();
        StartupTest::TearDown();
    }
    std::string Report() const { return qvtest::ReadFileBytes(driver_.LastRun().ReportPath); }

    std::unique_ptr<CQuorvelDoc> doc_;
    CMainFrameSettings settings_{CSettingsStore(SettingsScope::User)};
    FakeTarget target_;
    CRunDriver driver_;
    ScriptedGrowthOptions::Script script_;
};

TEST_F(GrowthRunTest, GrowByGroupProjectsForwardAndBackwardFromTheDialogsIntervals) {
    driver_.OnCommand(ID_RUN_BY_GROUPS);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    const std::string plain = Report();
    ASSERT_FALSE(AnyTitleHas(plain, "Future"));

    // The dialog opens on the document's intervals, backwards unchecked
    // whatever the last run chose.
    doc_->GrowthProjectionInterval = 15;
    doc_->IncrementCoreInterval = 8;
    doc_->GrowBackwards = 1;
    driver_.OnCommand(ID_GROW_BY_GROUP);
    ASSERT_EQ(script_.shown.size(), 1u);
    EXPECT_EQ(script_.shown[0].growthInterval, 15);
    EXPECT_EQ(script_.shown[0].incrementCoreInterval, 8);
    EXPECT_EQ(script_.shown[0].growBackwards, 0);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(driver_.LastRun().ErrorCount, 0) << qvtest::ReadFileBytes(driver_.LastRun().ErrorPath);
    // The command's growth flags end with it; the intervals stay.
    EXPECT_EQ(doc_->GrowthRun, 0);
    EXPECT_EQ(doc_->GrowthProjectionInterval, 20);
    EXPECT_EQ(doc_->IncrementCoreInterval, 10);
    EXPECT_EQ(doc_->GrowBackwards, 1) << "as it was before the command";
    EXPECT_EQ(doc_->CombineGroupsRun, 0);
    const std::string future = Report();
    EXPECT_TRUE(AnyTitleHas(future, "Future per unit land area volume")) << future.substr(0, 3000);
    EXPECT_TRUE(AnyTitleHas(future, "Future total tract volume"));
    EXPECT_FALSE(AnyTitleHas(future, "Past"));

    script_.growBackwards = 1;
    driver_.OnCommand(ID_GROW_BY_GROUP);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    const std::string past = Report();
    EXPECT_TRUE(AnyTitleHas(past, "Past per unit land area volume"));
    EXPECT_FALSE(AnyTitleHas(past, "Future"));

    // The stand grown twenty years holds more wood than today's, the stand
    // of twenty years ago less.
    const std::string cubic = " 15 Total(CVob)...:";
    const double now = FirstSummaryValue(plain, cubic), later = FirstSummaryValue(future, cubic),
                 earlier = FirstSummaryValue(past, cubic);
    ASSERT_FALSE(std::isnan(now)) << plain.substr(0, 3000);
    EXPECT_GT(later, now * 1.05);
    EXPECT_LT(earlier, now * 0.95);

    // A plain run afterwards is a plain run again, whether a run command
    // or a batch job's run that sets no flags of its own starts it.
    driver_.OnCommand(ID_RUN_BY_GROUPS);
    EXPECT_EQ(doc_->GrowthRun, 0);
    EXPECT_EQ(Report(), plain);
    for (int command : {ID_GROW_BY_GROUP, ID_GROW_ALL_GROUPS_AND_SPECIES}) {
        driver_.OnCommand(command);
        ASSERT_TRUE(AnyTitleHas(Report(), "Past")) << command;
        driver_.BatchJobActive = 1;
        ASSERT_TRUE(driver_.RunCruise(1).Succeeded) << command;
        driver_.BatchJobActive = 0;
        EXPECT_EQ(Report(), plain) << command;
    }
}

TEST_F(GrowthRunTest, CancelledGrowthOptionsChangeNothingAndRunNothing) {
    doc_->CombineGroupsRun = 1;
    doc_->CombineSelectedSpecies = 1;
    doc_->GrowthProjectionInterval = 12;
    doc_->IncrementCoreInterval = 6;
    script_.answer = static_cast<int>(IDCANCEL);
    for (int id : {ID_GROW_BY_GROUP, ID_GROW_BY_GROUP_ERROR_CHECK, ID_GROW_ALL_GROUPS_AND_SPECIES}) {
        SCOPED_TRACE(id);
        driver_.OnCommand(id);
        EXPECT_FALSE(driver_.LastRun().Started);
        EXPECT_EQ(doc_->GrowthRun, 0);
        EXPECT_EQ(doc_->GrowthProjectionInterval, 12);
        EXPECT_EQ(doc_->IncrementCoreInterval, 6);
        EXPECT_EQ(doc_->GrowBackwards, 0);
        EXPECT_EQ(doc_->CombineGroupsRun, 1);
        EXPECT_EQ(doc_->CombineSelectedSpecies, 1);
        EXPECT_FALSE(doc_->IsModified());
    }
    EXPECT_EQ(script_.shown.size(), 3u);
    EXPECT_TRUE(driver_.IsCommandEnabled(ID_GROW_BY_GROUP));
}

TEST_F(GrowthRunTest, GrowErrorCheckRunsWithoutTheExportModuleAndAlwaysRestoresIt) {
    settings_.ExportDll = "Mine.dll";
    std::string seenDuringRun = "unset";
    script_.onShow = [&] { seenDuringRun = settings_.ExportDll; };
    struct Case {
        const char* name;
        int answer;
        bool named;
        bool runs;
    } cases[] = {
        {"run goes through", static_cast<int>(IDOK), true, true},
        {"dialog cancelled", static_cast<int>(IDCANCEL), true, false},
        {"unnamed document stops the run", static_cast<int>(IDOK), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seenDuringRun = "unset";
        script_.answer = c.answer;
        if (!c.named) doc_->SetPathName("");
        CRunDriver fresh;
        fresh.SetDocument(doc_.get());
        fresh.SetOutputTarget(&target_);
        fresh.SetFrameSettings(&settings_);
        fresh.OnCommand(ID_GROW_BY_GROUP_ERROR_CHECK);
        EXPECT_EQ(seenDuringRun, "");
        EXPECT_EQ(fresh.LastRun().Succeeded, c.runs);
        EXPECT_EQ(settings_.ExportDll, "Mine.dll");
        fresh.SetDocument(nullptr);
    }
}

// The selection editor answering OK with selection 3.
class ChoosingCombineEdit : public ICombineReportEdit {
public:
    int DoModal() override {
        selection = 3;
        return static_cast<int>(IDOK);
    }
};

TEST_F(GrowthRunTest, GrowCombinedSelectedRunsSetTheirSelectionThenGrow) {
    OptionDialogs().CCombineReportEdit = [] { return std::make_unique<ChoosingCombineEdit>(); };
    struct Case {
        int id;
        int groups, species;
    } cases[] = {{ID_GROW_SELECTED_GROUP, 1, 0}, {ID_GROW_SELECTED_SPECIES, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cancelled growth options: the selection stays chosen and the
        // document modified, but nothing grows or runs, and the run flags
        // are as they were before the command.
        doc_->SetModifiedFlag(false);
        doc_->GrowthRun = 1;
        doc_->StratifiedPassRunning = 1;
        doc_->CombinedRunIndex = 0;
        script_.answer = static_cast<int>(IDCANCEL);
        CRunDriver fresh;
        fresh.SetDocument(doc_.get());
        fresh.SetFrameSettings(&settings_);
        fresh.OnCommand(c.id);
        EXPECT_FALSE(fresh.LastRun().Started);
        EXPECT_TRUE(doc_->IsModified());
        EXPECT_EQ(doc_->CombinedRunIndex, 3);
        EXPECT_EQ(doc_->CombineGroupsRun, 0);
        EXPECT_EQ(doc_->CombineSelectedGroups, 0);
        EXPECT_EQ(doc_->CombineSelectedSpecies, 0);
        EXPECT_EQ(doc_->GrowthRun, 1);
        EXPECT_EQ(doc_->StratifiedPassRunning, 1);
        fresh.SetDocument(nullptr);

        // Confirmed: the growth run of the chosen selection, one combined
        // future group; the flags end with the command.
        doc_->GrowthRun = 0;
        doc_->StratifiedPassRunning = 0;
        script_.answer = static_cast<int>(IDOK);
        doc_->SetModifiedFlag(false);
        driver_.OnCommand(c.id);
        EXPECT_TRUE(driver_.LastRun().Started);
        EXPECT_TRUE(AnyTitleHas(Report(), "Future"));
        EXPECT_EQ(doc_->GrowthRun, 0);
        EXPECT_EQ(doc_->CombineGroupsRun, 0);
        EXPECT_EQ(doc_->CombineSelectedGroups, 0);
        EXPECT_EQ(doc_->CombineSelectedSpecies, 0);
        EXPECT_EQ(doc_->CombinedRunIndex, 3);
    }
}

TEST_F(GrowthRunTest, GrowAllGroupsAndSpeciesIsOneCombinedFutureGroup) {
    driver_.OnCommand(ID_GROW_ALL_GROUPS_AND_SPECIES);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(doc_->CombineGroupsRun, 0) << "the command's selection ends with it";
    EXPECT_EQ(doc_->CombineSelectedGroups, 0);
    EXPECT_EQ(doc_->CombineSelectedSpecies, 0);
    const std::string report = Report();
    EXPECT_TRUE(AnyTitleHas(report, "Future per unit land area volume"));
    EXPECT_NE(report.find("Species group: Combined"), std::string::npos);
}

// A growth-and-yield module that counts its calls by selector and answers
// nothing it would have to be trusted with.
int gyStratumCalls = 0, gyTreeCalls = 0;
bool gyDescriptorHasGroups = false;
int CountingGrowthModule(int mode, int, void* request, void*) {
    if (mode == 0) {
        ++gyStratumCalls;
        // The descriptor leads with the address of the group summaries.
        const void* first = nullptr;
        std::memcpy(&first, request, sizeof first);
        gyDescriptorHasGroups = first != nullptr;
    } else if (mode == 1) {
        ++gyTreeCalls;
    }
    return 0;
}

TEST_F(GrowthRunTest, GrowthAndYieldModuleSeesEachGrowthStratumOnce) {
    const GrowthProcedureModuleBinding kept = GrowthProcedureModule;
    GrowthProcedureModule.QVCustomProcedure = &CountingGrowthModule;
    gyStratumCalls = gyTreeCalls = 0;
    driver_.OnCommand(ID_RUN_BY_GROUPS);
    const int plainStratumCalls = gyStratumCalls;
    gyStratumCalls = gyTreeCalls = 0;
    driver_.OnCommand(ID_GROW_BY_GROUP);
    GrowthProcedureModule = kept;
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(plainStratumCalls, 0);
    EXPECT_EQ(gyStratumCalls, 1);
    EXPECT_TRUE(gyDescriptorHasGroups);
    EXPECT_GT(gyTreeCalls, 0);
    // The module declined every tree: the projection is the run's own.
    EXPECT_TRUE(AnyTitleHas(Report(), "Future"));
}

// The stratification growth options as the user answers them.
class ScriptedStratifyGrowth : public IStratifyGrowthOptions {
public:
    ScriptedStratifyGrowth(int answer, int years, int back, int toYear, std::vector<int>& shownYears)
        : answer_(answer), years_(years), back_(back), toYear_(toYear), shown_(shownYears) {}
    int DoModal() override {
        shown_.push_back(years);
        years = years_;
        backwards = back_;
        if (toYear_ != 0) {
            type = 1;
            endYear = toYear_;
        } else {
            type = 0;
        }
        return answer_;
    }

private:
    int answer_, years_, back_, toYear_;
    std::vector<int>& shown_;
};

class FutureTractReportTest : public GrowthRunTest {
protected:
    void SetUp() override {
        GrowthRunTest::SetUp();
        keptList_ = StratumFileList;
        keptOptions_ = StratifyOptions;
        // Every compiled group is a key sample-size group: no dialog asks.
        keptKeyGroups_ = ChooseKeySampleSizeGroups;
        ChooseKeySampleSizeGroups = nullptr;
        StratumFileList = {SaveStratum("North", 60.0), SaveStratum("South", 40.0)};
        // The start document comes back from its file after the run.
        ASSERT_EQ(doc_->OnSaveDocument(doc_->GetPathName()), 1);
        OptionDialogs().CStratifyGrowthOptions = [this] {
            return std::make_unique<ScriptedStratifyGrowth>(answer_, 7, backwards_, toYear_, shownYears_);
        };
    }
    void TearDown() override {
        OptionDialogs().CStratifyGrowthOptions = nullptr;
        StratumFileList = keptList_;
        StratifyOptions = keptOptions_;
        ChooseKeySampleSizeGroups = keptKeyGroups_;
        GrowthRunTest::TearDown();
    }
    std::string SaveStratum(const std::string& name, double area) {
        CQuorvelDoc doc;
        LoadCoredFixture(doc);
        doc.TractArea = area;
        doc.TractId = name;
        const std::string path = (root_ / (name + ".qvd")).string();
        EXPECT_EQ(doc.OnSaveDocument(path), 1);
        return path;
    }
    std::vector<std::string> keptList_;
    StratifyOptionSet keptOptions_;
    std::function<void(std::vector<std::string>&)> keptKeyGroups_;
    int answer_ = static_cast<int>(IDOK);
    int backwards_ = 0;
    int toYear_ = 0;  // grow to this year instead of for a number of years
    std::vector<int> shownYears_;
};

TEST_F(FutureTractReportTest, FutureReportGrowsEveryStratumAndGivesTheDocumentItsIntervalBack) {
    ASSERT_TRUE(IsStratifiedRunCommandEnabled(ID_PREPARE_FUTURE_STRATIFIED_REPORT));
    const std::string tables = doc_->WorkFilePath(run_files::kReport);
    std::remove(tables.c_str());

    // Cancel: no run, the options as they were.
    answer_ = static_cast<int>(IDCANCEL);
    StratifyOptions[StratYearsToGrow] = 5;
    ASSERT_TRUE(OnStratifiedRunCommand(driver_, ID_PREPARE_FUTURE_STRATIFIED_REPORT));
    EXPECT_EQ(shownYears_, std::vector<int>{5});
    EXPECT_FALSE(std::filesystem::exists(tables));
    EXPECT_EQ(StratifyOptions[StratYearsToGrow], 5u);

    answer_ = static_cast<int>(IDOK);
    doc_->GrowthProjectionInterval = 20;
    doc_->GrowBackwards = 0;
    ASSERT_TRUE(OnStratifiedRunCommand(driver_, ID_PREPARE_FUTURE_STRATIFIED_REPORT));
    EXPECT_EQ(StratifyOptions[StratYearsToGrow], 7u);
    const std::string report = qvtest::ReadFileBytes(tables);
    ASSERT_FALSE(report.empty());
    EXPECT_TRUE(AnyTitleHas(report, "Future")) << report.substr(0, 4000);
    EXPECT_FALSE(AnyTitleHas(report, "Past"));
    // The start document is back with its own projection settings.
    EXPECT_EQ(doc_->GetPathName(), (root_ / "cored.qvd").string());
    EXPECT_EQ(doc_->GrowthProjectionInterval, 20);
    EXPECT_EQ(doc_->GrowBackwards, 0);

    // Backwards, all groups combined.
    backwards_ = 1;
    ASSERT_TRUE(OnStratifiedRunCommand(driver_, ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT));
    const std::string past = qvtest::ReadFileBytes(tables);
    EXPECT_TRUE(AnyTitleHas(past, "Past")) << past.substr(0, 4000);
    EXPECT_FALSE(AnyTitleHas(past, "Future"));
    EXPECT_NE(past.find("Combined"), std::string::npos);
    EXPECT_EQ(doc_->GrowBackwards, 0);

    // A current report after them projects nothing.
    ASSERT_TRUE(OnStratifiedRunCommand(driver_, ID_PREPARE_CURRENT_STRATIFIED_REPORT));
    const std::string current = qvtest::ReadFileBytes(tables);
    EXPECT_FALSE(AnyTitleHas(current, "Future"));
    EXPECT_FALSE(AnyTitleHas(current, "Past"));
    // Seven years on, the tract holds more wood than today.
    const std::string cubic = " 15 Total(CVob)...:";
    const double today = FirstSummaryValue(current, cubic), later = FirstSummaryValue(report, cubic);
    ASSERT_FALSE(std::isnan(today)) << current.substr(0, 4000);
    EXPECT_GT(later, today * 1.02);

    // Grown to 2022 from a cruise of June 2023 (counted from 2022): one
    // year, whatever the years to grow say.
    backwards_ = 0;
    toYear_ = 2022;
    ASSERT_TRUE(OnStratifiedRunCommand(driver_, ID_PREPARE_FUTURE_STRATIFIED_REPORT));
    EXPECT_EQ(StratifyOptions[StratGrowthProjectionType], 1u);
    const double oneYear = FirstSummaryValue(qvtest::ReadFileBytes(tables), cubic);
    EXPECT_GT(oneYear, today);
    EXPECT_LT(oneYear, today + (later - today) / 3.0);
}

}  // namespace
