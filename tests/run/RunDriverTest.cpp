// The run driver on the fixture cruise, through a fake output target.
#include "tests/app/AppTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/RunFiles.h"
#include "run/RunDriver.h"
#include "app/OutputPages.h"
#include "run/RunOutputTarget.h"
#include "app/SampleJob.h"
#include "core/MaskBits.h"
#include "core/StringHelpers.h"
#include "document/file/DocumentFile.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/MultipleCruiseImport.h"
#include "platform/StringTable.h"
#include "document/commands/ImportDataSource.h"
#include "tests/document/FixedFileDialog.h"
#include "tests/io/CruiseFixture.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/support/RecordingStarter.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

// Pages of a run file as the output view indexes them.
int PagesOf(const std::string& path) {
    OutputPageIndex index;
    index.Load(path);
    return index.PageCount();
}

class FakeTarget : public IRunOutputTarget {
public:
    void ClearRunFile() override { shown.clear(); }
    void ShowRunFile(const std::string& path) override {
        shown = path;
        pages = PagesOf(path);
    }
    std::string PageStatusText() const override {
        return shown.empty() ? std::string() : "Page 1 of " + std::to_string(pages);
    }
    std::string shown;
    int pages = 0;
};

class RunDriverTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(ImportSampleCruise(*doc_, std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"), "");
        doc_->SetPathName((root_ / "fixture.qvd").string());
        doc_->SetModifiedFlag(false);
        driver_.SetDocument(doc_.get());
        driver_.SetOutputTarget(&target_);
        driver_.SetFrameSettings(&settings_);
        driver_.showPageStatus = [this](const std::string& text) { status_ = text; };
    }
    void TearDown() override {
        driver_.SetDocument(nullptr);
        if (MainFrameSettings == &settings_) MainFrameSettings = nullptr;
        doc_.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<CQuorvelDoc> doc_;
    CMainFrameSettings settings_{CSettingsStore(SettingsScope::User)};
    FakeTarget target_;
    CRunDriver driver_;
    std::string status_;
};

TEST_F(RunDriverTest, FixtureRunShowsTheReportAndItsPageCount) {
    const RunOutcome run = driver_.RunCruise(1);
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(run.Succeeded);
    EXPECT_EQ(run.ErrorCount, 0) << qvtest::ReadFileBytes(run.ErrorPath);
    EXPECT_EQ(target_.shown, run.ReportPath);
    EXPECT_EQ(run.ReportPath, doc_->WorkFilePath(run_files::kReport));
    const int pages = PagesOf(run.ReportPath);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(status_, "Page 1 of " + std::to_string(pages));
    // A clean run's error file holds only the closing form feed.
    EXPECT_EQ(qvtest::ReadFileBytes(run.ErrorPath), "\f");
    EXPECT_EQ(driver_.ErrorsShown, 0);
    EXPECT_EQ(presenter_.Count(), 0u);
}

TEST_F(RunDriverTest, CompileRunStartsOnlyTheSwitchedOnEndOfRunProgram) {
    using Slots = MainFrameDocumentSettings;
    qvtest::RecordingStarter starter;
    starter.installed = {"afterrun", "export"};
    MainFrameSettings = &settings_;
    settings_.LaunchSlots[Slots::ExportSlot] = {};
    settings_.LaunchSlots[Slots::ExportSlot].LaunchEXE = "export";
    settings_.LaunchSlots[Slots::ExportSlot].AutoLaunchEXE = 1;
    settings_.LaunchSlots[Slots::AfterRunSlot].LaunchEXE = "afterrun";
    settings_.LaunchSlots[Slots::AfterRunSlot].LaunchCMD = "[DOCPATH]";

    settings_.LaunchSlots[Slots::AfterRunSlot].AutoLaunchEXE = 0;
    ASSERT_TRUE(driver_.RunCruise(1).Succeeded);
    EXPECT_TRUE(starter.attempts.empty());

    settings_.LaunchSlots[Slots::AfterRunSlot].AutoLaunchEXE = 1;
    ASSERT_TRUE(driver_.RunCruise(1).Succeeded);
    // The export program waits for a run that used the export module.
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, "afterrun");
    EXPECT_EQ(starter.started[0].arguments, std::vector<std::string>{doc_->GetPathName()});
}

TEST(RunDriverErrorFile, MoreThanFiveBytesHoldErrors) {
    const fs::path dir = qvtest::MakeTempDir("errsize");
    qvtest::WriteFileBytes(dir / "five", "abcd\f");
    qvtest::WriteFileBytes(dir / "six", "abcde\f");
    EXPECT_FALSE(ErrorFileHoldsErrors((dir / "five").string()));
    EXPECT_TRUE(ErrorFileHoldsErrors((dir / "six").string()));
    EXPECT_FALSE(ErrorFileHoldsErrors((dir / "missing").string()));
}

// A run file the run may not write fails the run with a message naming it;
// neither run file changes (the last run's stay as they were), nothing of the
// run is shown, and nothing is written through a link.
TEST_F(RunDriverTest, ARunFileThatMayNotBeWrittenFailsTheRunAndChangesNeither) {
    const std::string reportPath = doc_->WorkFilePath(run_files::kReport);
    const std::string errorPath = doc_->WorkFilePath(run_files::kErrors);
    const fs::path elsewhere = qvtest::MakeTempDir("elsewhere") / "other.txt";
    qvtest::WriteFileBytes(elsewhere, "another file");
    qvtest::WriteFileBytes(errorPath, "the last run's errors");
    fs::remove(reportPath);
    fs::create_symlink(elsewhere, reportPath);
    const auto listed = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(fs::path(reportPath).parent_path())) names.insert(e.path().string());
        return names;
    };
    const std::set<std::string> before = listed();
    target_.shown = errorPath;
    const RunOutcome run = driver_.RunCruise(1);
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.Succeeded);
    EXPECT_EQ(target_.shown, "") << "a failed run's files are not shown";
    ASSERT_EQ(presenter_.Count(), 1u);
    EXPECT_NE(presenter_.LastText().find(reportPath), std::string::npos) << presenter_.LastText();
    EXPECT_EQ(qvtest::ReadFileBytes(elsewhere), "another file");
    EXPECT_TRUE(fs::is_symlink(reportPath));
    EXPECT_EQ(qvtest::ReadFileBytes(errorPath), "the last run's errors");
    EXPECT_EQ(listed(), before) << "a file was left beside the run files";
    fs::remove(reportPath);

    // The error file the same way: the run does not start.
    fs::remove(errorPath);
    fs::create_symlink(elsewhere, errorPath);
    presenter_.Clear();
    EXPECT_FALSE(driver_.RunCruise(1).Started);
    ASSERT_EQ(presenter_.Count(), 1u);
    EXPECT_NE(presenter_.LastText().find(errorPath), std::string::npos) << presenter_.LastText();
    EXPECT_EQ(qvtest::ReadFileBytes(elsewhere), "another file");
    fs::remove(errorPath);
}

TEST_F(RunDriverTest, ErrorCheckRestoresTheExportModuleEvenWhenACheckStopsTheRun) {
    settings_.ExportDll = "Mine.dll";
    // A run that goes through.
    driver_.OnCommand(ID_RUN_BY_GROUPS_ERROR_CHECK);
    EXPECT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(settings_.ExportDll, "Mine.dll");
    // A run that an unnamed document stops (nobody chooses a file).
    doc_->SetPathName("");
    driver_.OnCommand(ID_RUN_BY_GROUPS_ERROR_CHECK);
    EXPECT_FALSE(driver_.LastRun().Started);
    EXPECT_EQ(settings_.ExportDll, "Mine.dll");
    EXPECT_EQ(presenter_.LastText(), kMsgMustSaveNamed);
}

TEST_F(RunDriverTest, CancelledOrUnanswerablePrecisionStopsTheRun) {
    doc_->DbhPrecision = 999;
    int asked = 0;
    driver_.editActiveCruiseParameters = [&](CQuorvelDoc&) {
        ++asked;
        return false;
    };
    EXPECT_FALSE(driver_.RunCruise(1).Started);
    EXPECT_EQ(asked, 1);
    // No dialog at all: one message, no loop.
    driver_.editActiveCruiseParameters = nullptr;
    EXPECT_FALSE(driver_.RunCruise(1).Started);
    // A dialog that sets the precision lets the run go on.
    driver_.editActiveCruiseParameters = [&](CQuorvelDoc& d) {
        d.DbhPrecision = 1001;
        return true;
    };
    EXPECT_TRUE(driver_.RunCruise(1).Succeeded);
}

// Per species group of a report: the all-products column of rows 1 (trees)
// and 2 (basal area) of the per-area summary, and row 1 of the sampling
// error table.
struct GroupSummary {
    std::string group;
    double trees = 0, basalArea = 0, treesErrorPercent = -1;
};

double LastNumber(const std::string& line) {
    const std::size_t at = line.find_last_of(' ');
    return std::stod(line.substr(at + 1));
}

std::vector<GroupSummary> SummariesOf(const std::string& report) {
    std::vector<GroupSummary> out;
    std::istringstream in(report);
    std::string line;
    enum { None, Means, Errors } table = None;
    while (std::getline(in, line)) {
        if (line.find("unit land area volume and reproduction executive summary.") != std::string::npos) {
            table = Means;
            out.emplace_back();
        } else if (line.find("sampling error at") != std::string::npos) {
            table = Errors;
        } else if (line.rfind("Table", 0) == 0) {
            table = None;
        } else if (table == Means && line.find("Species group: ") != std::string::npos) {
            out.back().group = line.substr(line.find(": ") + 2);
        } else if (table == Means && line.rfind("  1 NumberOfTrees.:", 0) == 0) {
            out.back().trees = LastNumber(line);
        } else if (table == Means && line.rfind("  2 BasalArea.....:", 0) == 0) {
            out.back().basalArea = LastNumber(line);
        } else if (table == Errors && !out.empty() && line.rfind("  1 ", 0) == 0) {
            out.back().treesErrorPercent = LastNumber(line);
        }
    }
    return out;
}

TEST_F(RunDriverTest, CombinedRunIsWiredToItsCommand) {
    driver_.OnCommand(ID_RUN_BY_GROUPS);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(doc_->CombineGroupsRun, 0);
    const std::vector<GroupSummary> byGroups = SummariesOf(qvtest::ReadFileBytes(driver_.LastRun().ReportPath));
    driver_.OnCommand(ID_RUN_ALL_GROUPS_AND_SPECIES);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(doc_->CombineGroupsRun, 0) << "the command's selection ends with it";
    const std::string report = qvtest::ReadFileBytes(driver_.LastRun().ReportPath);
    const std::vector<GroupSummary> combined = SummariesOf(report);

    ASSERT_GE(byGroups.size(), 2u);
    ASSERT_EQ(combined.size(), 1u) << report;
    EXPECT_EQ(combined[0].group, "Combined");
    double trees = 0, basalArea = 0;
    for (const GroupSummary& g : byGroups) {
        trees += g.trees;
        basalArea += g.basalArea;
        // The combined group's spread is its own, not any one group's.
        EXPECT_NE(g.treesErrorPercent, combined[0].treesErrorPercent) << g.group;
    }
    // Each printed figure is rounded to 0.1.
    const double slack = 0.05 * static_cast<double>(byGroups.size() + 1);
    EXPECT_NEAR(combined[0].trees, trees, slack);
    EXPECT_NEAR(combined[0].basalArea, basalArea, slack);
    EXPECT_GT(combined[0].treesErrorPercent, 0.0) << report;
    // No merchantability standards: the trees keep their own groups'.
    EXPECT_EQ(report.find("merchantability standards"), std::string::npos);
}

// The selection editor as a user answers it: the run commands choose a
// named selection, the edit commands only edit.
class ScriptedCombineEdit : public ICombineReportEdit {
public:
    struct Seen {
        int kind, editOnly, locked;
    };
    ScriptedCombineEdit(int answer, std::vector<Seen>& seen, std::function<void(ICombineReportEdit&)> edit)
        : answer_(answer), seen_(seen), edit_(std::move(edit)) {}
    int DoModal() override {
        seen_.push_back({kind, editOnly, locked});
        if (edit_) edit_(*this);
        return answer_;
    }

private:
    int answer_;
    std::vector<Seen>& seen_;
    std::function<void(ICombineReportEdit&)> edit_;
};

TEST_F(RunDriverTest, SelectedGroupRunCompilesOnlyTheChosenSelectionsGroups) {
    driver_.OnCommand(ID_RUN_BY_GROUPS);
    const std::vector<GroupSummary> byGroups = SummariesOf(qvtest::ReadFileBytes(driver_.LastRun().ReportPath));
    ASSERT_GE(byGroups.size(), 2u);
    const std::string chosen = byGroups[1].group;
    unsigned index = 0;
    while (index < doc_->GroupNames.size() && TrimWhiteSpace(doc_->GroupNames[index]) != chosen) ++index;
    ASSERT_LT(index, doc_->GroupNames.size()) << chosen;

    std::vector<ScriptedCombineEdit::Seen> seen;
    int answer = static_cast<int>(IDCANCEL);
    DialogFactories().CCombineReportEdit = [&] {
        return std::make_unique<ScriptedCombineEdit>(answer, seen, [&](ICombineReportEdit& d) {
            (*d.titles)[3] = "One group";
            (*d.masks)[3].clear();
            SetMaskBit(index, (*d.masks)[3], 1);
            d.selection = 3;
        });
    };
    // Cancelled: no run, no selection flags.
    doc_->SetModifiedFlag(false);
    driver_.OnCommand(ID_RUN_SELECTED_GROUP);
    EXPECT_EQ(doc_->CombineSelectedGroups, 0);
    EXPECT_EQ(seen.size(), 1u);

    answer = static_cast<int>(IDOK);
    SettingsLocked = 1;
    driver_.OnCommand(ID_RUN_SELECTED_GROUP);
    SettingsLocked = 0;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].kind, 0);
    EXPECT_EQ(seen[1].editOnly, 0);
    EXPECT_EQ(seen[1].locked, 1) << "a locked program only lets a selection be chosen";
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(doc_->CombineSelectedGroups, 0) << "the command's selection ends with it";
    EXPECT_EQ(doc_->CombinedRunIndex, 3) << "the chosen selection stays";
    const std::vector<GroupSummary> selected = SummariesOf(qvtest::ReadFileBytes(driver_.LastRun().ReportPath));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].group, "One group");
    EXPECT_NEAR(selected[0].trees, byGroups[1].trees, 0.05);
    EXPECT_NEAR(selected[0].basalArea, byGroups[1].basalArea, 0.05);
    DialogFactories().CCombineReportEdit = nullptr;
}

// The growth options as a user confirms them.
class ScriptedGrowthOptions : public IGrowthOptions {
public:
    int DoModal() override {
        growthInterval = 10;
        incrementCoreInterval = 5;
        growBackwards = 1;
        return static_cast<int>(IDOK);
    }
};

// Each run command sets the flags it runs with and puts them back when it
// ends: a run started afterwards without a command of its own (a batch job,
// the import host, the growth-simulator build) compiles as a plain run by
// groups, not as the command's growth or combined run.
TEST_F(RunDriverTest, RunCommandsLeaveNoFlagsToTheNextRun) {
    ASSERT_TRUE(driver_.RunCruise(1).Succeeded);
    const std::string plain = qvtest::ReadFileBytes(driver_.LastRun().ReportPath);
    ASSERT_EQ(plain.find("Future"), std::string::npos);
    DialogFactories().CGrowthOptions = [] { return std::make_unique<ScriptedGrowthOptions>(); };
    DialogFactories().CCombineReportEdit = [] {
        static std::vector<ScriptedCombineEdit::Seen> seen;
        return std::make_unique<ScriptedCombineEdit>(static_cast<int>(IDOK), seen,
                                                     [](ICombineReportEdit& d) { d.selection = 0; });
    };
    const struct {
        int command;
        const char* name;
        const char* sign;  // a text the command's own report holds
    } commands[] = {
        {ID_GROW_BY_GROUP, "grow by group", nullptr},
        {ID_GROW_ALL_GROUPS_AND_SPECIES, "grow combined", "Combined"},
        {ID_GROW_SELECTED_GROUP, "grow selected groups", nullptr},
        {ID_RUN_ALL_GROUPS_AND_SPECIES, "run combined", "Combined"},
        {ID_RUN_SELECTED_SPECIES, "run selected species", nullptr},
    };
    for (const auto& c : commands) {
        driver_.OnCommand(c.command);
        ASSERT_TRUE(driver_.LastRun().Succeeded) << c.name;
        if (c.sign != nullptr) {
            EXPECT_NE(qvtest::ReadFileBytes(driver_.LastRun().ReportPath).find(c.sign), std::string::npos) << c.name;
        }
        EXPECT_EQ(doc_->GrowthRun, 0) << c.name;
        EXPECT_EQ(doc_->GrowBackwards, 0) << c.name;
        EXPECT_EQ(doc_->CombineGroupsRun, 0) << c.name;
        EXPECT_EQ(doc_->CombineSelectedGroups, 0) << c.name;
        EXPECT_EQ(doc_->CombineSelectedSpecies, 0) << c.name;
        // A batch job's run: the driver alone, no command around it.
        driver_.BatchJobActive = 1;
        const RunOutcome later = driver_.RunCruise(1);
        driver_.BatchJobActive = 0;
        ASSERT_TRUE(later.Succeeded) << c.name;
        EXPECT_TRUE(qvtest::ReadFileBytes(later.ReportPath) == plain) << c.name;
    }
    DialogFactories().CGrowthOptions = nullptr;
    DialogFactories().CCombineReportEdit = nullptr;
}

TEST_F(RunDriverTest, EditSelectionCommandsOnlyEditAndAreLockedWithTheSettings) {
    std::vector<ScriptedCombineEdit::Seen> seen;
    DialogFactories().CCombineReportEdit = [&] {
        return std::make_unique<ScriptedCombineEdit>(static_cast<int>(IDOK), seen, nullptr);
    };
    driver_.OnCommand(ID_EDIT_SELECTED_SPECIES_RUNS);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, 1);
    EXPECT_EQ(seen[0].editOnly, 1);
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_FALSE(driver_.LastRun().Started) << "editing runs nothing";
    SettingsLocked = 1;
    EXPECT_FALSE(driver_.IsCommandEnabled(ID_EDIT_SELECTED_GROUP_RUNS));
    EXPECT_TRUE(driver_.IsCommandEnabled(ID_RUN_SELECTED_GROUP));
    driver_.OnCommand(ID_EDIT_SELECTED_GROUP_RUNS);
    SettingsLocked = 0;
    EXPECT_EQ(seen.size(), 1u);
    DialogFactories().CCombineReportEdit = nullptr;
}

// The import modes: the run's error file takes the reader's errors, an
// import that ran leaves an empty report shown (or its errors), one that
// stopped shows its error file and never an earlier run's report.
class ImportModeTest : public RunDriverTest {
protected:
    void SetUp() override {
        RunDriverTest::SetUp();
        target_doc_ = std::make_unique<CQuorvelDoc>();
        target_doc_->ResetDocumentDefaults(1);
        target_doc_->TemplatePath = (root_ / "plain.qvt").string();
        target_doc_->SetModifiedFlag(false);
        driver_.SetDocument(target_doc_.get());
        fs::create_directories(DocumentRoot + "/Qvd_Temp_Store");
        driver_.waitCursor = [this](bool on) { cursor_.push_back(on); };
        SetCruiseImportIntoRun(ImportMultipleCruises);
    }
    void TearDown() override {
        SetCruiseImportIntoRun({});
        driver_.SetDocument(nullptr);
        target_doc_.reset();
        RunDriverTest::TearDown();
    }
    std::unique_ptr<CQuorvelDoc> target_doc_;
    std::vector<bool> cursor_;
};

// The trees of each species code in a cruise text, counted from its tree
// lines (a code and the tree's count at the start of the line).
std::vector<std::pair<std::string, int>> TreesByCode(const std::string& path) {
    std::vector<std::pair<std::string, int>> counts;
    std::istringstream lines(qvtest::ReadFileBytes(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string code, count;
        if (!(fields >> code >> count) || code.size() != 2 || !std::isupper(static_cast<unsigned char>(code[0])) ||
            !std::isupper(static_cast<unsigned char>(code[1])) || count.find_first_not_of("0123456789") != std::string::npos)
            continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == code; });
        if (it == counts.end())
            counts.emplace_back(code, 1);
        else
            ++it->second;
    }
    return counts;
}

// A cruise text's species codes in the document's list, and the fixture
// cruise's tree category names, as a template made for the cruise has them.
void ListSpeciesOf(CQuorvelDoc& doc, const std::string& path) {
    std::size_t i = 0;
    for (const auto& [code, count] : TreesByCode(path)) doc.SpeciesCodes[i++] = code;
    qvtest::NameFixtureCategories(doc);
}

TEST_F(ImportModeTest, ImportedCruiseShowsAnEmptyReport) {
    const std::string path = std::string(QV_FIXTURES_DIR) + "/qvr/small_cruise.qvr";
    ListSpeciesOf(*target_doc_, path);
    qvtest::WriteFileBytes(target_doc_->WorkFilePath(run_files::kReport), "an earlier run's report");
    const RunOutcome run = driver_.RunCruise(2, &path, 0);
    ASSERT_TRUE(run.Started);
    EXPECT_TRUE(run.Succeeded);
    EXPECT_EQ(target_doc_->PlotCount, 12u);
    EXPECT_TRUE(target_doc_->IsModified());
    EXPECT_EQ(target_.shown, run.ReportPath);
    EXPECT_EQ(qvtest::ReadFileBytes(run.ReportPath), "");
    EXPECT_EQ(qvtest::ReadFileBytes(run.ErrorPath), "\f");
    EXPECT_EQ(presenter_.LastText(), kMsgCheckImportedData);
    EXPECT_EQ(driver_.ErrorsShown, 0);
    EXPECT_EQ(cursor_, (std::vector<bool>{true, false}));
}

// The plot headers and tree pages of a document as its scratch files hold
// them.
std::string ScratchRecords(CQuorvelDoc& doc) {
    std::string out;
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        std::vector<std::uint8_t> bytes;
        if (!doc.ReadPlotHeaderBytes(p, bytes)) return out + "plot " + std::to_string(p + 1) + " unreadable";
        out.append(bytes.begin(), bytes.end());
        for (std::size_t slot = 0; slot < doc.PageList.size() && slot < doc.PageListCapacity; ++slot) {
            if (doc.PageList[slot] == 0xFFFFFFFFu) continue;
            if (doc.ReadTreePage(doc.PageList[slot]) != 1) return out + "page unreadable";
            for (int r = 0; r < doc.RowsPerPage; ++r)
                out += doc.TreeSpecies[static_cast<std::size_t>(r)] + std::to_string(doc.TreeDbh[static_cast<std::size_t>(r)]);
        }
    }
    return out;
}

// Documents made one after another in one program each import the cruise
// text and compile it, and keep what they hold whatever the others do:
// beside the one before, after it was closed, and in its place (made before
// the old one goes).
TEST_F(ImportModeTest, ADocumentMadeAfterAnotherImportsAsTheFirstDid) {
    const std::string path = std::string(QV_FIXTURES_DIR) + "/qvr/small_cruise.qvr";
    const auto fresh = [&] {
        auto made = std::make_unique<CQuorvelDoc>();
        made->ResetDocumentDefaults(1);
        made->TemplatePath = (root_ / "plain.qvt").string();
        ListSpeciesOf(*made, path);
        made->SetModifiedFlag(false);
        return made;
    };
    const auto importAndRun = [&](CQuorvelDoc& into) {
        driver_.SetDocument(&into);
        presenter_.Clear();
        const RunOutcome import = driver_.RunCruise(2, &path, 0);
        EXPECT_TRUE(import.Succeeded) << presenter_.LastText();
        EXPECT_EQ(into.PlotCount, 12u);
        EXPECT_EQ(presenter_.LastText(), kMsgCheckImportedData);
        into.SetPathName((root_ / "imported.qvd").string());
        const RunOutcome run = driver_.RunCruise(1);
        EXPECT_TRUE(run.Succeeded);
        return std::make_pair(ScratchRecords(into), qvtest::ReadFileBytes(run.ReportPath));
    };
    ListSpeciesOf(*target_doc_, path);
    std::pair<std::string, std::string> first;
    {
        SCOPED_TRACE("the first");
        first = importAndRun(*target_doc_);
        EXPECT_GT(first.second.size(), 1000u);
    }
    {
        SCOPED_TRACE("a second beside the first");
        auto second = fresh();
        EXPECT_EQ(ScratchRecords(*target_doc_), first.first) << "the first keeps its plots";
        EXPECT_EQ(importAndRun(*second), first);
        EXPECT_EQ(ScratchRecords(*target_doc_), first.first) << "the first keeps its plots";
        driver_.SetDocument(target_doc_.get());
        second.reset();
        EXPECT_EQ(ScratchRecords(*target_doc_), first.first) << "the first keeps its plots";
        const RunOutcome run = driver_.RunCruise(1);
        EXPECT_TRUE(run.Succeeded);
        EXPECT_EQ(qvtest::ReadFileBytes(run.ReportPath), first.second);
    }
    {
        SCOPED_TRACE("one made after the first was closed");
        driver_.SetDocument(nullptr);
        target_doc_.reset();
        target_doc_ = fresh();
        EXPECT_EQ(importAndRun(*target_doc_), first);
    }
    {
        SCOPED_TRACE("one made in the place of the one before");
        driver_.SetDocument(nullptr);
        target_doc_ = fresh();
        EXPECT_EQ(importAndRun(*target_doc_), first);
    }
}

// A new document's species list is the program's default one: the bundled
// sample's codes are none of it. The import names each code it read that the
// list lacks, with its trees, in its message and in the error file (each
// entry at the code's first tree), and the error file is shown.
TEST_F(ImportModeTest, SpeciesCodesTheListLacksAreNamedWithTheirTrees) {
    const std::string path = std::string(QV_SOURCE_DIR) + "/" + kSampleCruiseName;
    const auto trees = TreesByCode(path);
    ASSERT_EQ(trees.size(), 4u);
    presenter_.Clear();
    const RunOutcome run = driver_.RunCruise(2, &path, 0);
    ASSERT_TRUE(run.Succeeded);
    std::string listed;
    for (const auto& [code, count] : trees) {
        if (!listed.empty()) listed += ", ";
        listed += code + " (" + std::to_string(count) + " trees)";
    }
    const auto said = std::find_if(presenter_.Boxes().begin(), presenter_.Boxes().end(), [](const auto& box) {
        return box.text.rfind("The imported trees carry species codes", 0) == 0;
    });
    ASSERT_NE(said, presenter_.Boxes().end());
    EXPECT_NE(said->text.find(": " + listed + "."), std::string::npos) << said->text;
    const std::string errors = qvtest::ReadFileBytes(run.ErrorPath);
    for (const auto& [code, count] : trees)
        EXPECT_NE(errors.find("      : Species code " + code + " is not in the species code list; " +
                              std::to_string(count) + " trees carry it."),
                  std::string::npos)
            << errors;
    EXPECT_NE(errors.find("Error @ Plot 1, Page 1, Record 1\n      : Species code " + trees[0].first),
              std::string::npos)
        << errors;
    EXPECT_EQ(target_.shown, run.ErrorPath);

    // With the codes in the list, the same cruise appended again is read
    // without a word of them.
    ListSpeciesOf(*target_doc_, path);
    presenter_.Clear();
    ASSERT_TRUE(driver_.RunCruise(2, &path, 0).Succeeded) << presenter_.LastText();
    EXPECT_EQ(target_doc_->PlotCount, 24u);
    for (const auto& box : presenter_.Boxes())
        EXPECT_NE(box.text.rfind("The imported trees carry species codes", 0), 0u) << box.text;
}

TEST_F(ImportModeTest, ReadersErrorsAreShownWithTheErrorsMessage) {
    const std::string path = std::string(QV_FIXTURES_DIR) + "/qvr/errors/33079.qvr";
    const RunOutcome run = driver_.RunCruise(2, &path, 0);
    EXPECT_TRUE(run.Succeeded);
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(target_.shown, run.ErrorPath);
    EXPECT_NE(qvtest::ReadFileBytes(run.ErrorPath).find("Error @ Import file record"), std::string::npos);
    EXPECT_EQ(driver_.ErrorsShown, 1);
    EXPECT_EQ(presenter_.LastText(), LoadStringResource(kMsgIdErrorsDetected));
}

TEST_F(ImportModeTest, StoppedImportShowsItsErrorFile) {
    qvtest::WriteFileBytes(target_doc_->WorkFilePath(run_files::kReport), "an earlier run's report");
    target_doc_->TemplatePath.clear();
    const std::string path = std::string(QV_FIXTURES_DIR) + "/qvr/small_cruise.qvr";
    const RunOutcome run = driver_.RunCruise(3, &path, 1);
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.Succeeded);
    EXPECT_EQ(presenter_.LastText(), kMsgDataImportFailed);
    EXPECT_EQ(target_.shown, run.ErrorPath);
    EXPECT_EQ(qvtest::ReadFileBytes(run.ReportPath), "an earlier run's report");
    EXPECT_EQ(target_doc_->PlotCount, 0u);
}

// A batch job drives the document: the import step is skipped, nothing is
// shown and the document is left unmodified.
TEST_F(ImportModeTest, BatchJobSkipsTheImport) {
    driver_.BatchJobActive = 1;
    target_doc_->SetModifiedFlag(true);
    const std::string path = std::string(QV_FIXTURES_DIR) + "/qvr/small_cruise.qvr";
    const RunOutcome run = driver_.RunCruise(2, &path, 0);
    driver_.BatchJobActive = 0;
    EXPECT_TRUE(run.Started);
    EXPECT_EQ(target_doc_->PlotCount, 0u);
    EXPECT_FALSE(target_doc_->IsModified());
    EXPECT_EQ(target_.shown, "");
    EXPECT_EQ(presenter_.Count(), 0u);
    EXPECT_TRUE(cursor_.empty());
}

// "&Import ASCII Plot Data From a qvr Document": the user picks a cruise
// text (no conversion module is set here), which is appended.
TEST_F(ImportModeTest, PlotDataCommandAsksForTheFile) {
    settings_.ImportDll.clear();
    MainFrameSettings = &settings_;
    EXPECT_TRUE(driver_.IsCommandEnabled(ID_IMPORT_ASCII_PLOT_DATA));
    {
        qvtest::FixedDialog dialog(std::string(QV_FIXTURES_DIR) + "/qvr/small_cruise.qvr");
        EXPECT_TRUE(driver_.OnCommand(ID_IMPORT_ASCII_PLOT_DATA));
        EXPECT_EQ(dialog.calls, 1);
        EXPECT_EQ(dialog.last.title, LoadStringResource(33157));
    }
    EXPECT_EQ(target_doc_->PlotCount, 12u);
    EXPECT_TRUE(driver_.LastRun().Succeeded);
    // Cancelled: nothing is said and nothing changes, the last run's files
    // and what the view shows included.
    const std::string errorPath = target_doc_->WorkFilePath(run_files::kErrors);
    const std::string errors = qvtest::ReadFileBytes(errorPath);
    const std::string shown = target_.shown;
    const auto files =
        std::distance(fs::directory_iterator(fs::path(errorPath).parent_path()), fs::directory_iterator());
    const std::size_t boxes = presenter_.Count();
    {
        qvtest::FixedDialog dialog("");
        driver_.OnCommand(ID_IMPORT_ASCII_PLOT_DATA);
        EXPECT_EQ(dialog.calls, 1);
    }
    EXPECT_TRUE(driver_.LastRun().Cancelled);
    EXPECT_EQ(presenter_.Count(), boxes) << presenter_.LastText();
    EXPECT_EQ(target_doc_->PlotCount, 12u);
    EXPECT_EQ(qvtest::ReadFileBytes(errorPath), errors);
    EXPECT_EQ(target_.shown, shown);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(errorPath).parent_path()), fs::directory_iterator()),
              files) << "a file was left beside the run files";
}

// Cancelling the import data source dialog of the standard import is as
// quiet: no message, the document and the run files as they were.
TEST_F(ImportModeTest, CancelledSourceChoiceSaysNothing) {
    const std::string errorPath = target_doc_->WorkFilePath(run_files::kErrors);
    qvtest::WriteFileBytes(errorPath, "the last run's errors");
    target_.shown = errorPath;
    qvtest::ScriptedFactory<IImportDataSource> source(ImportDataSourceFactory(),
                                                      [](IImportDataSource&) { return static_cast<int>(IDCANCEL); });
    const RunOutcome run = driver_.RunCruise(2, nullptr, 1);
    EXPECT_EQ(source.opened, 1);
    EXPECT_TRUE(run.Cancelled);
    EXPECT_FALSE(run.Succeeded);
    EXPECT_EQ(presenter_.Count(), 0u) << presenter_.LastText();
    EXPECT_EQ(qvtest::ReadFileBytes(errorPath), "the last run's errors");
    EXPECT_EQ(target_.shown, errorPath);
    EXPECT_EQ(target_doc_->PlotCount, 0u);
    EXPECT_FALSE(target_doc_->IsModified());
}

}  // namespace
