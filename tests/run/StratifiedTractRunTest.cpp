// The stratified tract run over fixture documents saved as strata, through
// the run driver's tract passes, without widgets.
#include "tests/app/AppTestSupport.h"
#include "core/RunFiles.h"
#include "document/settings/StratifyOptions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run/RunDriver.h"
#include "run/RunOutputTarget.h"
#include "run/StratifiedTractRun.h"
#include "document/commands/SplitDocuments.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/compilation/CompilationPlots.h"
#include "engine/compilation/TractStatistics.h"
#include "run/RunCompilation.h"
#include "reports/TreeAverageTable.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/RecordingStarter.h"
#include "app/SampleJob.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

using FakeTarget = qvapptest::ShownFileTarget;

// Answers the yes/no boxes, and passes every box on to the recorder.
struct YesNoAnswer : MessagePresenter {
    explicit YesNoAnswer(int a) : inner(GetMessagePresenter()), answer(a) { SetMessagePresenter(this); }
    ~YesNoAnswer() override { SetMessagePresenter(inner); }
    int ShowMessage(const std::string& text, unsigned type) override {
        const int shown = inner->ShowMessage(text, type);
        return (type & 0xFu) == MB_YESNO ? answer : shown;
    }
    MessagePresenter* inner;
    int answer;
};

class StratifiedTractRunTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        // The single-stratum documents of a split go below the documents folder.
        savedDocumentRoot_ = DocumentRoot;
        DocumentRoot = (root_ / "docs").string();
        doc_ = std::make_unique<CQuorvelDoc>();
        driver_.SetDocument(doc_.get());
        driver_.SetOutputTarget(&target_);
    }
    void TearDown() override {
        driver_.SetDocument(nullptr);
        doc_.reset();
        DocumentRoot = savedDocumentRoot_;
        StartupTest::TearDown();
    }

    // The fixture cruise saved as a stratum document of `area` acres; a
    // renamed stratum has every group name changed, so its groups are
    // the tract's only there.
    std::string SaveStratum(const std::string& name, double area, bool renameGroups = false, int convention = 0) {
        CQuorvelDoc doc;
        EXPECT_EQ(ImportSampleCruise(doc, std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"), "");
        doc.TractArea = area;
        doc.SpecialConvention = static_cast<std::uint8_t>(convention);
        doc.TractId = name;
        if (renameGroups)
            for (std::string& group : doc.GroupNames)
                if (!group.empty()) group = "Other " + group;
        const std::string path = (root_ / (name + ".qvd")).string();
        EXPECT_EQ(doc.OnSaveDocument(path), 1);
        return path;
    }
    // A tract of the strata North (60 acres) and South (40 acres), each
    // asking for the composite stand tables and changed by `adjust` before
    // it is saved.
    StratifiedTractRequest CompositeTablesTract(
        const std::function<void(CQuorvelDoc&, const std::string&)>& adjust = {}) {
        StratifiedTractRequest request;
        for (const auto& [name, area] : {std::pair<std::string, double>{"North", 60.0}, {"South", 40.0}}) {
            const std::string path = SaveStratum(name, area);
            CQuorvelDoc doc;
            EXPECT_EQ(doc.OnOpenDocument(path), 1);
            doc.PrintCompositeStandTables = 1;
            if (adjust) adjust(doc, name);
            EXPECT_EQ(doc.OnSaveDocument(path), 1);
            request.Files.push_back(path);
        }
        request.SplitChoice = 1;
        return request;
    }
    // The names of the groups of a saved stratum that hold trees.
    std::vector<std::string> GroupsWithTrees(const std::string& path) {
        CQuorvelDoc doc;
        EXPECT_EQ(doc.OnOpenDocument(path), 1);
        std::vector<std::string> names;
        for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
            if (doc.ReadPlotHeader(p) != 1) continue;
            for (std::uint32_t page : std::vector<std::uint32_t>(doc.PageList.begin(), doc.PageList.end())) {
                if (page == 0xFFFFFFFFu || doc.ReadTreePage(page) != 1) continue;
                for (int r = 0; r < doc.RowsPerPage; ++r) {
                    const int s = FindSpeciesIndex(doc, doc.TreeSpecies[static_cast<std::size_t>(r)]);
                    if (s < 0) continue;
                    const std::string& g = doc.GroupNames[static_cast<std::size_t>(doc.SpeciesGroup[static_cast<std::size_t>(s)])];
                    if (std::find(names.begin(), names.end(), g) == names.end()) names.push_back(g);
                }
            }
        }
        return names;
    }
    std::vector<std::string> WorkScratchFiles() {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(fs::path(doc_->WorkFilePath("x")).parent_path()))
            if (entry.path().filename().string().find("ForAllStrata") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    // The files below the split folders of the documents folder.
    std::vector<fs::path> SplitFolderFiles() {
        std::vector<fs::path> found;
        const fs::path docs = fs::path(DocumentRoot) / "Qvd_Docs";
        if (!fs::exists(docs)) return found;
        for (const auto& entry : fs::recursive_directory_iterator(docs))
            if (entry.is_regular_file()) found.push_back(entry.path());
        return found;
    }
    bool Shown(const std::string& text) {
        return std::any_of(presenter_.Boxes().begin(), presenter_.Boxes().end(),
                           [&](const auto& box) { return box.text == text; });
    }

    std::string savedDocumentRoot_;
    std::unique_ptr<CQuorvelDoc> doc_;
    FakeTarget target_;
    CRunDriver driver_;
};

TEST_F(StratifiedTractRunTest, GroupOnlyInTheSecondStratumAndTheTractReport) {
    const std::string first = SaveStratum("North", 60.0);
    const std::string second = SaveStratum("South", 40.0, true);
    const std::vector<std::string> groups = GroupsWithTrees(first);
    ASSERT_FALSE(groups.empty());
    StratifiedTractRequest request;
    request.Files = {first, second};
    request.SplitChoice = 1;
    CStratifiedTractRun run(driver_);
    std::vector<TractGroupEntry> entries;
    bool differ = false;
    std::vector<std::string> scratchDuringRun;
    run.inspectTract = [&](const CCruiseCalc& calc) {
        entries = calc.TractGroups->Groups;
        differ = calc.GroupNamesDiffer != 0;
        scratchDuringRun = WorkScratchFiles();
    };
    const StratifiedTractOutcome outcome = run.Run(request);
    ASSERT_TRUE(outcome.Compiled);
    EXPECT_EQ(outcome.Strata, 2);
    EXPECT_TRUE(differ);
    auto entry = [&](const std::string& name) {
        return *std::find_if(entries.begin(), entries.end(), [&](const TractGroupEntry& e) { return e.Name == name; });
    };
    const TractGroupEntry north = entry(groups[0]);
    const TractGroupEntry south = entry("Other " + groups[0]);
    ASSERT_EQ(north.StratumRecords.size(), 2u);
    EXPECT_GE(north.StratumRecords[0], 0);
    EXPECT_EQ(north.StratumRecords[1], -1);
    EXPECT_EQ(south.StratumRecords[0], -1);
    EXPECT_GE(south.StratumRecords[1], 0);
    EXPECT_NE(north.AccumulationRecord, south.AccumulationRecord);
    // The scratch files carry the instance prefix and go with the run (on
    // threads the accumulation records stay in memory: one file).
    EXPECT_EQ(scratchDuringRun.size(), outcome.Threads == 1 ? 3u : 1u);
    for (const std::string& name : scratchDuringRun) EXPECT_EQ(name.rfind(InstanceFilePrefix, 0), 0u) << name;
    EXPECT_TRUE(WorkScratchFiles().empty());
    const std::string report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
    EXPECT_NE(report.find("Stratified tract identfication information."), std::string::npos);
    EXPECT_NE(report.find(groups[0]), std::string::npos);
    // The tract's t, and the allocation of each group among the strata: the
    // stratum without the group shows zeros under its own name.
    EXPECT_NE(report.find("TValue.......: 1.97"), std::string::npos);
    const std::size_t sizes = report.find("Estimated number of samples for being within 10 percent");
    ASSERT_NE(sizes, std::string::npos);
    const std::string table = report.substr(sizes, report.find('\f', sizes) - sizes);
    EXPECT_NE(table.find("\nNorth      1 NumberOfTrees"), std::string::npos) << table;
    EXPECT_NE(table.find("\nSouth      1 NumberOfTrees.:          0          0          0          0          0"),
              std::string::npos)
        << table;
    EXPECT_EQ(target_.shown, outcome.ShownFile);
}

// The tract's species composite stand tables total on the tract's area,
// the strata's areas summed, not on the last stratum's: each "Total" line of
// a total-tract block is its unit-area block's line times the tract area.
TEST_F(StratifiedTractRunTest, CompositeStandTablesOfTheTractTotalOnItsArea) {
    // A tract run prints the composite tables that the stratification
    // options ask for.
    const StratifyOptionSet saved = StratifyOptions;
    StratifyOptions[StratPrintCompositeStandTables] = 1;
    StratifiedTractRequest request = CompositeTablesTract();
    const fs::path tables = fs::path(DocumentRoot) / "Txt_Output" / "UntitledStratified_SCST.txt";
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        fs::remove(tables);
        request.Threads = threads;
        ASSERT_TRUE(CStratifiedTractRun(driver_).Run(request).Compiled);
        std::istringstream in(qvtest::ReadFileBytes(tables.string()));
        std::vector<std::vector<double>> totals;  // unit-area and total-tract blocks in turn
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Total...........", 0) != 0) continue;
            std::istringstream values(line.substr(16));
            totals.emplace_back(std::istream_iterator<double>(values), std::istream_iterator<double>());
        }
        ASSERT_GE(totals.size(), 2u);
        ASSERT_EQ(totals.size() % 2, 0u);
        double largest = 0.0;
        for (std::size_t b = 0; b + 1 < totals.size(); b += 2) {
            const std::vector<double>& unit = totals[b];
            const std::vector<double>& tract = totals[b + 1];
            ASSERT_EQ(unit.size(), tract.size());
            for (std::size_t c = 0; c < unit.size(); ++c) {
                EXPECT_NEAR(tract[c], 100.0 * unit[c], 0.5 + 100.0 * 0.005) << "block " << b / 2 << ", column " << c;
                largest = std::max(largest, unit[c]);
            }
        }
        EXPECT_GT(largest, 1.0) << "the tables hold nothing that tells the areas apart";
    }
    StratifyOptions = saved;
}

// The tract's composite tables show a product class that a computed group
// of any stratum makes, not only those of the last stratum's document.
TEST_F(StratifiedTractRunTest, CompositeStandTablesOfTheTractShowEveryStratumsProductClasses) {
    const StratifyOptionSet saved = StratifyOptions;
    StratifyOptions[StratPrintCompositeStandTables] = 1;
    const fs::path tables = fs::path(DocumentRoot) / "Txt_Output" / "UntitledStratified_SCST.txt";
    auto tableCount = [&](bool northMakesPeeler, int threads) {
        StratifiedTractRequest request = CompositeTablesTract([&](CQuorvelDoc& doc, const std::string& name) {
            std::fill(doc.CalculatePeeler.begin(), doc.CalculatePeeler.end(),
                      northMakesPeeler && name == "North" ? 1 : 0);
        });
        request.Threads = threads;
        fs::remove(tables);
        EXPECT_TRUE(CStratifiedTractRun(driver_).Run(request).Compiled);
        return qvtest::CountOccurrences(qvtest::ReadFileBytes(tables.string()), "UnitAreaBegin... ");
    };
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        const int withoutPeeler = tableCount(false, threads);
        EXPECT_GT(withoutPeeler, 0);
        EXPECT_GT(tableCount(true, threads), withoutPeeler);
    }
    StratifyOptions = saved;
}

// Each tract group carries its own product and grade names, merged over
// the strata (a name a later stratum gives fills in or replaces the
// entry's), and its tract tables are labelled with them; a group without
// names of its own keeps the run's. On one thread and on several.
TEST_F(StratifiedTractRunTest, TractGroupsCarryTheirOwnNamesMergedOverTheStrata) {
    const std::string first = SaveStratum("North", 60.0);
    const std::string second = SaveStratum("South", 40.0);
    const std::vector<std::string> groups = GroupsWithTrees(first);
    ASSERT_GE(groups.size(), 2u);
    std::size_t named = 0;
    {
        CQuorvelDoc doc;
        ASSERT_EQ(doc.OnOpenDocument(first), 1);
        for (std::size_t g = 0; g < doc.GroupNames.size(); ++g)
            if (doc.GroupNames[g] == groups[0]) named = g;
    }
    for (const auto& [path, north] : {std::pair<std::string, bool>{first, true}, {second, false}}) {
        CQuorvelDoc doc;
        ASSERT_EQ(doc.OnOpenDocument(path), 1);
        for (std::size_t g = 0; g < doc.GroupNames.size(); ++g)
            doc.GroupTexts2[g] = doc.GroupTexts3[g] = doc.GroupTexts6[g] = "";
        if (north) {
            doc.GroupTexts2[named] = "Ties";
            doc.GroupTexts6[named] = "\t\tVeneer";
        } else {
            doc.GroupTexts3[named] = "Poles";
            doc.GroupTexts6[named] = "\t\t\tSelect";
        }
        ASSERT_EQ(doc.OnSaveDocument(path), 1);
    }
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        StratifiedTractRequest request;
        request.Files = {first, second};
        request.SplitChoice = 1;
        request.Threads = threads;
        CStratifiedTractRun run(driver_);
        std::vector<TractGroupEntry> entries;
        run.inspectTract = [&](const CCruiseCalc& calc) { entries = calc.TractGroups->Groups; };
        ASSERT_TRUE(run.Run(request).Compiled);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const TractGroupEntry& e) { return e.Name == groups[0]; });
        ASSERT_NE(entry, entries.end());
        EXPECT_EQ(entry->ProductNames[1], "Ties");
        EXPECT_EQ(entry->ProductNames[2], "Poles");
        EXPECT_EQ(entry->GradeNames, "\t\tVeneer\tSelect\t\t\t\t\t\t");

        // The tract's tables of the named group, up to those of the next.
        const std::string report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
        const auto section = [&](const std::string& name) {
            const std::string heading = "Species group: " + name;
            const std::size_t at = report.rfind(heading);
            if (at == std::string::npos) return std::string();
            const std::size_t next = report.find("Species group: ", at + heading.size());
            std::size_t end = next;
            while (end != std::string::npos && report.compare(end, heading.size(), heading) == 0)
                end = report.find("Species group: ", end + heading.size());
            return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
        };
        const std::string own = section(groups[0]), other = section(groups[1]);
        ASSERT_FALSE(own.empty()) << report.substr(0, 3000);
        ASSERT_FALSE(other.empty());
        EXPECT_NE(own.find("Ties"), std::string::npos);
        EXPECT_NE(own.find("Poles"), std::string::npos);
        EXPECT_EQ(other.find("Ties"), std::string::npos);
        EXPECT_EQ(other.find("Poles"), std::string::npos);
    }
}

// A tract run's grade reports are those of the stratification options, by
// product, by product and dbh class and by dbh class included; the
// documents' own grade options do not reach it.
TEST_F(StratifiedTractRunTest, GradeReportsFollowTheStratificationOptions) {
    const StratifyOptionSet saved = StratifyOptions;
    const std::string first = SaveStratum("North", 60.0);
    const std::string second = SaveStratum("South", 40.0);
    for (const std::string& path : {first, second}) {
        CQuorvelDoc doc;
        ASSERT_EQ(doc.OnOpenDocument(path), 1);
        doc.PrintUnitAreaGradeReport = 1;
        doc.OutputOption4 = 1;
        ASSERT_EQ(doc.OnSaveDocument(path), 1);
    }
    const std::string grades = "unit land area grade volume executive summary";
    for (int on : {0, 1}) {
        StratifyOptions = StratifyOptionSet::ProgramStart();
        for (int field : {StratPrintUnitAreaGradeVolumes, StratGradeVolumeByProduct, StratGradeVolumeByProductAndDbh,
                          StratGradeVolumeByDbh})
            StratifyOptions[field] = static_cast<std::uint32_t>(on);
        StratifiedTractRequest request;
        request.Files = {first, second};
        request.SplitChoice = 1;
        CStratifiedTractRun run(driver_);
        int taken[4] = {-1, -1, -1, -1};
        run.inspectTract = [&](const CCruiseCalc& calc) {
            taken[0] = calc.PrintUnitAreaGradeReport;
            taken[1] = calc.PrintGradeVolumeByProduct;
            taken[2] = calc.GradeReportsByProductAndDbhClass;
            taken[3] = calc.GradeReportsByDbhClass;
        };
        ASSERT_TRUE(run.Run(request).Compiled) << on;
        for (int value : taken) EXPECT_EQ(value, on);
        const std::string report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
        EXPECT_EQ(report.find(grades) != std::string::npos, on == 1) << on;
    }
    StratifyOptions = saved;
}

// The other tables of a tract run follow the stratification options too: a
// document that asks for its cull tree tables gets none when the options
// leave them out, and the options print them for a document that does not.
TEST_F(StratifiedTractRunTest, ReportTablesFollowTheStratificationOptions) {
    const StratifyOptionSet saved = StratifyOptions;
    const std::string cull = "By dbh class cull tree per unit land area count summary.";
    for (int on : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "options " << on);
        std::vector<std::string> files;
        for (const char* name : {"North", "South"}) {
            const std::string path = SaveStratum(name, name[0] == 'N' ? 60.0 : 40.0);
            CQuorvelDoc doc;
            ASSERT_EQ(doc.OnOpenDocument(path), 1);
            doc.PrintCullTreeStandTables = static_cast<std::uint8_t>(1 - on);
            ASSERT_EQ(doc.OnSaveDocument(path), 1);
            files.push_back(path);
        }
        StratifyOptions = StratifyOptionSet::ProgramStart();
        StratifyOptions[StratPrintCullTreeStandTables] = static_cast<std::uint32_t>(on);
        StratifyOptions[StratResultsForEachStratum] = 1;
        StratifiedTractRequest request;
        request.Files = files;
        request.SplitChoice = 1;
        ASSERT_TRUE(CStratifiedTractRun(driver_).Run(request).Compiled);
        const std::string report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
        EXPECT_EQ(report.find(cull) != std::string::npos, on == 1);
        // The stratum documents on disk keep their own settings.
        CQuorvelDoc reread;
        ASSERT_EQ(reread.OnOpenDocument(files[0]), 1);
        EXPECT_EQ(reread.PrintCullTreeStandTables, 1 - on);
    }
    StratifyOptions = saved;
}

// A workbook the report module could not write is in the tract run's
// outcome, as in a run of one document: the module then does not count as
// used. Once the workbook's place is free the module writes it.
TEST_F(StratifiedTractRunTest, AWorkbookThatWasNotWrittenIsInTheOutcome) {
    MainFrameDocumentSettings settings;
    settings.ExportDll = QV_EXPORT_MODULE;
    MainFrameDocumentSettings* const kept = MainFrameSettings;
    MainFrameSettings = &settings;
    const std::vector<std::string> files = {SaveStratum("North", 60.0), SaveStratum("South", 40.0)};
    // Folders where the workbook would go: it cannot be renamed over them.
    std::vector<fs::path> taken;
    for (const std::string& f : files) {
        taken.push_back(fs::path(f).replace_extension(".xlsx"));
        fs::create_directories(taken.back() / "taken");
    }
    StratifiedTractRequest request;
    request.Files = files;
    request.SplitChoice = 1;
    request.Threads = 1;
    StratifiedTractOutcome outcome = CStratifiedTractRun(driver_).Run(request);
    EXPECT_TRUE(outcome.Compiled);
    EXPECT_TRUE(outcome.WorkbookNotWritten);
    EXPECT_FALSE(outcome.ExportModuleUsed);
    for (const fs::path& t : taken) fs::remove_all(t);
    outcome = CStratifiedTractRun(driver_).Run(request);
    EXPECT_TRUE(outcome.Compiled);
    EXPECT_FALSE(outcome.WorkbookNotWritten);
    EXPECT_TRUE(outcome.ExportModuleUsed);
    MainFrameSettings = kept;
}

// The end-of-run program follows a finished tract run as it follows a run
// of one document, when its slot is switched on; an aborted run starts none.
TEST_F(StratifiedTractRunTest, TheEndOfRunProgramFollowsTheTractRun) {
    qvtest::RecordingStarter starter;
    starter.installed = {"afterrun"};
    MainFrameDocumentSettings settings;
    settings.LaunchSlots[MainFrameDocumentSettings::AfterRunSlot] = {"afterrun", "after-run.txt", "After run", 1};
    MainFrameDocumentSettings* const kept = MainFrameSettings;
    MainFrameSettings = &settings;
    StratifiedTractRequest request;
    request.Files = {SaveStratum("North", 60.0), SaveStratum("South", 40.0)};
    request.SplitChoice = 1;
    ASSERT_TRUE(CStratifiedTractRun(driver_).Run(request).Compiled);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, "afterrun");
    EXPECT_EQ(starter.started[0].arguments, std::vector<std::string>{"after-run.txt"});
    // A stratum that cannot be read stops the run: no program follows.
    const std::string bad = (root_ / "notes.qvd").string();
    qvtest::WriteFileBytes(bad, "not a cruise");
    request.Files.push_back(bad);
    EXPECT_FALSE(CStratifiedTractRun(driver_).Run(request).Compiled);
    EXPECT_EQ(starter.attempts.size(), 1u);
    MainFrameSettings = kept;
}

TEST_F(StratifiedTractRunTest, WithoutReportsMakesNoDataScratchFiles) {
    StratifiedTractRequest request;
    request.Files = {SaveStratum("North", 60.0), SaveStratum("South", 40.0)};
    request.SplitChoice = 1;
    request.ReportMode = 1;
    CStratifiedTractRun run(driver_);
    std::vector<std::string> scratchDuringRun{"unset"};
    run.inspectTract = [&](const CCruiseCalc&) { scratchDuringRun = WorkScratchFiles(); };
    const StratifiedTractOutcome outcome = run.Run(request);
    EXPECT_TRUE(outcome.Compiled);
    EXPECT_TRUE(scratchDuringRun.empty());
    EXPECT_TRUE(WorkScratchFiles().empty());
}

TEST_F(StratifiedTractRunTest, UnreadableListEntryStopsTheRun) {
    const std::string bad = (root_ / "notes.qvd").string();
    qvtest::WriteFileBytes(bad, "not a cruise");
    const std::string start = SaveStratum("Start", 10.0);
    ASSERT_EQ(doc_->OnOpenDocument(start), 1);
    StratifiedTractRequest request;
    request.Files = {SaveStratum("North", 60.0), bad, SaveStratum("South", 40.0)};
    request.SplitChoice = 0;
    const StratifiedTractOutcome outcome = CStratifiedTractRun(driver_).Run(request);
    EXPECT_FALSE(outcome.Compiled);
    const std::string message = "The file " + bad + " is not a valid Quorvel document.";
    EXPECT_TRUE(std::any_of(presenter_.Boxes().begin(), presenter_.Boxes().end(),
                            [&](const auto& box) { return box.text == message; }));
    EXPECT_EQ(doc_->GetPathName(), start);
    EXPECT_TRUE(WorkScratchFiles().empty());
    // The strata of the first document, written before the run stopped, go too.
    EXPECT_TRUE(SplitFolderFiles().empty());
}

TEST_F(StratifiedTractRunTest, OneStratumDocumentCompilesByGroupsOrSaysSo) {
    const std::string only = SaveStratum("Only", 50.0);
    ASSERT_EQ(doc_->OnOpenDocument(only), 1);
    StratifiedTractRequest request;
    request.Files = {only};
    request.SplitChoice = 1;  // the document is one stratum
    request.FromDocument = true;
    CStratifiedTractRun(driver_).Run(request);
    EXPECT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(target_.shown, doc_->WorkFilePath(run_files::kReport));
    presenter_.Clear();
    request.FromDocument = false;
    CStratifiedTractRun(driver_).Run(request);
    EXPECT_TRUE(std::any_of(presenter_.Boxes().begin(), presenter_.Boxes().end(),
                            [&](const auto& box) { return box.text == kMsgFewerThanTwoStrata; }));
}

// Broken into its strata, one document is a tract of its listed strata:
// each written as a single-stratum document on its own land area and
// compiled as one. At the end the user keeps those documents or has them
// removed: only the run's own files go, and their folder only when nothing
// else is left in it.
TEST_F(StratifiedTractRunTest, DocumentBrokenIntoSingleStratumDocuments) {
    const std::string path = SaveStratum("Whole", 50.0);
    CQuorvelDoc loaded;
    ASSERT_EQ(loaded.OnOpenDocument(path), 1);
    const std::vector<std::string> listed = CompilationPlots(loaded).StrataInUse(loaded);
    ASSERT_GE(listed.size(), 2u);
    struct Case {
        const char* name;
        int answer;
        bool foreignFile;
        std::size_t documentsLeft;
        bool folderLeft;
    } cases[] = {
        {"kept", IDYES, false, listed.size(), true},
        {"removed", IDNO, false, 0, false},
        {"removed beside a file of someone else", IDNO, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(DocumentRoot) / "Qvd_Docs");
        presenter_.Clear();
        YesNoAnswer answer(c.answer);
        StratifiedTractRequest request;
        request.Files = {path};
        request.SplitChoice = 0;
        CStratifiedTractRun run(driver_);
        std::vector<fs::path> during;
        run.inspectTract = [&](const CCruiseCalc&) {
            during = SplitFolderFiles();
            if (c.foreignFile && !during.empty())
                qvtest::WriteFileBytes(during.front().parent_path() / "notes.txt", "mine");
        };
        const StratifiedTractOutcome outcome = run.Run(request);
        ASSERT_TRUE(outcome.Compiled);
        EXPECT_EQ(outcome.StratumNames, listed);
        ASSERT_EQ(during.size(), listed.size());
        for (const fs::path& file : during) EXPECT_EQ(file.extension(), ".qvd");
        ASSERT_FALSE(outcome.SplitFolder.empty());
        EXPECT_TRUE(Shown(kMsgRetainSplitFiles));
        std::size_t documents = 0;
        for (const fs::path& file : SplitFolderFiles()) documents += file.extension() == ".qvd" ? 1 : 0;
        EXPECT_EQ(documents, c.documentsLeft);
        EXPECT_EQ(fs::exists(during.front().parent_path()), c.folderLeft);
        if (c.answer == IDYES) {
            EXPECT_TRUE(Shown("The files are in the directory " + during.front().parent_path().string() + "."));
        }
        EXPECT_EQ(doc_->GetPathName(), "");
    }
}

// Unattended, "Retain single stratum qvd files created?" takes a Yes/No
// box's quiet answer, Yes: the documents stay.
TEST_F(StratifiedTractRunTest, UnattendedRunKeepsTheSingleStratumDocuments) {
    const std::string path = SaveStratum("Whole", 50.0);
    fs::remove_all(fs::path(DocumentRoot) / "Qvd_Docs");
    RunMode = 1;
    StratifiedTractRequest request;
    request.Files = {path};
    request.SplitChoice = 0;
    CStratifiedTractRun run(driver_);
    const StratifiedTractOutcome outcome = run.Run(request);
    RunMode = 0;
    ASSERT_TRUE(outcome.Compiled);
    ASSERT_FALSE(outcome.SplitFolder.empty());
    std::size_t documents = 0;
    for (const fs::path& file : SplitFolderFiles()) documents += file.extension() == ".qvd" ? 1 : 0;
    EXPECT_EQ(documents, outcome.StratumNames.size());
}

// A split mode of 1 or more enables the stratified commands without a list
// of documents and has the run break the open document into its strata
// without a question; its single-stratum documents go at the end unasked.
TEST_F(StratifiedTractRunTest, SplitModeBreaksTheOpenDocument) {
    const std::string path = SaveStratum("Whole", 50.0);
    ASSERT_EQ(doc_->OnOpenDocument(path), 1);
    const std::vector<std::string> listed = CompilationPlots(*doc_).StrataInUse(*doc_);
    ASSERT_GE(listed.size(), 2u);
    const std::vector<std::string> savedList = StratumFileList;
    StratumFileList.clear();
    EXPECT_FALSE(IsStratifiedRunCommandEnabled(ID_PREPARE_CURRENT_STRATIFIED_REPORT));
    SplitBatchMode = 1;
    EXPECT_TRUE(IsStratifiedRunCommandEnabled(ID_PREPARE_CURRENT_STRATIFIED_REPORT));
    fs::remove_all(fs::path(DocumentRoot) / "Qvd_Docs");
    presenter_.Clear();
    StratifiedTractRequest request;
    std::size_t during = 0;
    CStratifiedTractRun run(driver_);
    run.inspectTract = [&](const CCruiseCalc&) { during = SplitFolderFiles().size(); };
    const StratifiedTractOutcome outcome = run.Run(request);
    StratumFileList = savedList;
    ASSERT_TRUE(outcome.Compiled);
    EXPECT_EQ(SplitBatchMode, 0);
    EXPECT_EQ(outcome.StratumNames, listed);
    EXPECT_EQ(during, listed.size());
    EXPECT_FALSE(Shown(kMsgRetainSplitFiles));
    EXPECT_TRUE(SplitFolderFiles().empty());
    EXPECT_EQ(doc_->GetPathName(), path);
}

// A document broken into its strata for a tract run that writes the report
// workbook: the identification table names the document's tract, never the
// run's temporary files; the workbook lands beside the document, named after
// it; and No to keeping the single-stratum documents leaves no folder.
TEST_F(StratifiedTractRunTest, ASplitRunLeavesItsWorkbookBesideTheDocumentAndNoFolder) {
    MainFrameDocumentSettings settings;
    settings.ExportDll = QV_EXPORT_MODULE;
    MainFrameDocumentSettings* const kept = MainFrameSettings;
    MainFrameSettings = &settings;
    const std::string path = SaveStratum("Whole", 50.0);
    for (const bool eachStratumPrinted : {false, true}) {
        SCOPED_TRACE(eachStratumPrinted ? "each stratum printed" : "tract only");
        fs::remove_all(fs::path(DocumentRoot) / "Qvd_Docs");
        fs::remove(root_ / "Whole.xlsx");
        presenter_.Clear();
        YesNoAnswer answer(IDNO);
        StratifiedTractRequest request;
        request.Files = {path};
        request.SplitChoice = 0;
        request.Threads = 1;
        request.PrintEachStratum = eachStratumPrinted ? 1 : 0;
        std::string folder;
        CStratifiedTractRun run(driver_);
        run.inspectTract = [&](const CCruiseCalc&) {
            const std::vector<fs::path> files = SplitFolderFiles();
            if (!files.empty()) folder = files.front().parent_path().string();
        };
        const StratifiedTractOutcome outcome = run.Run(request);
        ASSERT_TRUE(outcome.Compiled);
        EXPECT_TRUE(outcome.ExportModuleUsed);
        ASSERT_FALSE(folder.empty());

        const std::string report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
        const std::size_t table = report.find("Stratified tract identfication information.");
        ASSERT_NE(table, std::string::npos);
        EXPECT_EQ(report.find(folder), std::string::npos) << "the split folder is printed";
        EXPECT_EQ(report.find("Qvd_Docs"), std::string::npos);
        EXPECT_NE(report.find("\nWhole" + std::string(76, ' ') + "\n", table), std::string::npos) << report.substr(table, 600);

        EXPECT_TRUE(fs::exists(root_ / "Whole.xlsx"));
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_TRUE(SplitFolderFiles().empty());
        for (const auto& box : presenter_.Boxes()) EXPECT_EQ(box.text.find("was kept"), std::string::npos) << box.text;
    }
    MainFrameSettings = kept;
}

// Documents broken into their strata take their strata's areas from their
// own lists, so the areas are known rather than estimated: the split turns
// post-stratification off for the run, and the tract's identification table
// says so. Documents taken as strata keep the user's option, which then
// reaches the tract's sampling errors. Each document of two strata gives two
// of the tract.
TEST_F(StratifiedTractRunTest, PostStratificationFollowsTheSplit) {
    // Strata of different means (South counts every tree twice): estimated
    // strata weights then add to the tract's variance.
    const std::vector<std::string> files = {SaveStratum("North", 60.0), SaveStratum("South", 40.0)};
    {
        CQuorvelDoc south;
        ASSERT_EQ(south.OnOpenDocument(files[1]), 1);
        for (std::uint32_t p = 0; p < south.PlotCount; ++p) {
            ASSERT_EQ(south.ReadPlotHeader(p), 1);
            for (std::uint32_t page : std::vector<std::uint32_t>(south.PageList.begin(), south.PageList.end())) {
                if (page == 0xFFFFFFFFu || south.ReadTreePage(page) != 1) continue;
                for (int r = 0; r < south.RowsPerPage; ++r) south.TreeCount[static_cast<std::size_t>(r)] *= 2;
                ASSERT_EQ(south.WriteTreePage(page), 1);
            }
        }
        ASSERT_EQ(south.OnSaveDocument(files[1]), 1);
    }
    const std::string assumed = "Post stratification assumed: strata land areas are estimated from the sample.";
    const std::string notAssumed = "Post stratification not assumed: the documents were broken into their strata";
    struct Case {
        int splitChoice;
        int strata, postStratification;
        bool errorsMove;
        const std::string& note;
    } cases[] = {{0, 4, 0, false, notAssumed}, {1, 2, 1, true, assumed}};
    // The tract's sampling error table (the first after the identification table).
    auto tractErrors = [](const std::string& report) {
        const std::size_t tract = report.find("Stratified tract identfication information.");
        const std::size_t at = report.find("Percent sampling error", tract);
        return at == std::string::npos ? std::string() : report.substr(at, report.find('\f', at) - at);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splitChoice);
        std::string report[2];
        for (int option = 0; option < 2; ++option) {
            StratifiedTractRequest request;
            request.Files = files;
            request.SplitChoice = c.splitChoice;
            request.PostStratification = option;
            CStratifiedTractRun run(driver_);
            int seen = -1;
            run.inspectTract = [&](const CCruiseCalc& calc) { seen = calc.PostStratification; };
            const StratifiedTractOutcome outcome = run.Run(request);
            ASSERT_TRUE(outcome.Compiled);
            EXPECT_EQ(outcome.Strata, c.strata);
            EXPECT_EQ(seen, option == 1 ? c.postStratification : 0);
            report[option] = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
        }
        EXPECT_EQ(report[0].find("Post stratification"), std::string::npos);
        const std::size_t note = report[1].find(c.note);
        ASSERT_NE(note, std::string::npos);
        EXPECT_LT(note, report[1].find("Per unit land area volume")) << "among the tract's heading lines";
        ASSERT_FALSE(tractErrors(report[0]).empty());
        EXPECT_EQ(tractErrors(report[0]) != tractErrors(report[1]), c.errorsMove)
            << tractErrors(report[0]) << tractErrors(report[1]);
    }
}

// The trees each group's stratum line tallies, over all products.
std::map<std::string, double> TalliedByGroup(const TreeAverageTable& table) {
    std::map<std::string, double> trees;
    const int first = table.VolumeColumns(1);
    for (const TreeAverageRow& row : table.Rows(1))
        for (int p = 0; p < table.Products(1); ++p) trees[row.Group] += row.Values[static_cast<std::size_t>(first + p)];
    return trees;
}

// With tree averages on, the tract's accumulator receives the tract's
// groups and is shown once at the end; a stratum document loaded under
// special convention 7 (which suppresses the averages) ends them for the
// whole tract. Without the combined report the averages are kept all the
// same. The procedure's class settings reach the tract's computation object
// either way.
TEST_F(StratifiedTractRunTest, TreeAveragesOfTheTract) {
    CMainFrameSettings settings;
    settings.CreateLogAveFile = 1;
    settings.LogAverageOptions.ByDbhClass = 1;
    settings.LogAverageOptions.OverrideDocumentClassSettings = 1;
    settings.LogAverageOptions.DbhClassWidthIndex = 1;
    driver_.SetFrameSettings(&settings);
    struct Case {
        const char* name;
        int secondConvention;
        bool shown;
        int noCombinedReport = 0;
    } cases[] = {{"every stratum asks for them", 0, true},
                 {"convention 7 in the second stratum", 7, false},
                 {"no combined report", 0, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc_->OnNewDocument();
        StratifiedTractRequest request;
        request.Files = {SaveStratum("North", 60.0), SaveStratum("South", 40.0, false, c.secondConvention)};
        request.SplitChoice = 1;
        request.Tract.DoNotPrintCombinedReport = c.noCombinedReport;
        int shown = 0;
        std::map<std::string, double> tallied;  // trees tallied by group
        driver_.showTreeAverages = [&](TreeAverageTable& table, const LogAverageOptionSet&, const std::string&) {
            ++shown;
            tallied = TalliedByGroup(table);
        };
        CStratifiedTractRun run(driver_);
        int width = -1, override = -1;
        run.inspectTract = [&](const CCruiseCalc& calc) {
            width = calc.DbhClassWidthIndex;
            override = calc.TreeAverageClassOverride;
        };
        const StratifiedTractOutcome outcome = run.Run(request);
        ASSERT_TRUE(outcome.Compiled);
        EXPECT_EQ(shown, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(tallied.size(), GroupsWithTrees(request.Files[0]).size());
            // The tract's tallies are the sum of its strata's: twice those of
            // the same cruise run on its own.
            ASSERT_EQ(doc_->OnOpenDocument(request.Files[0]), 1);
            std::map<std::string, double> alone;
            driver_.showTreeAverages = [&](TreeAverageTable& table, const LogAverageOptionSet&, const std::string&) {
                alone = TalliedByGroup(table);
            };
            driver_.OnRunByGroups();
            ASSERT_EQ(alone.size(), tallied.size());
            for (const auto& [group, trees] : alone) {
                EXPECT_GT(trees, 0.0) << group;
                EXPECT_DOUBLE_EQ(tallied[group], 2.0 * trees) << group;
            }
        }
        EXPECT_EQ(width, 1);
        EXPECT_EQ(override, 1);
    }
    driver_.showTreeAverages = nullptr;
    driver_.SetFrameSettings(nullptr);
}

// The stratified report command asks how the listed documents become
// strata: Cancel ends it, one stratum per document compiles them as they
// are, and breaking them into their strata writes documents to keep or drop.
TEST_F(StratifiedTractRunTest, CommandAsksHowTheDocumentsBecomeStrata) {
    const std::vector<std::string> saved = StratumFileList;
    StratumFileList = {SaveStratum("North", 60.0), SaveStratum("South", 40.0)};
    const auto savedKeyGroups = ChooseKeySampleSizeGroups;
    ChooseKeySampleSizeGroups = nullptr;  // every group a key group, nobody asked
    struct Case {
        const char* name;
        bool ok;
        int choice;
        bool compiled, asksToRetain;
    } cases[] = {
        {"cancelled", false, 0, false, false},
        {"one stratum per document", true, 1, true, false},
        {"documents broken into their strata", true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_.Clear();
        target_.shown.clear();
        int offeredChoice = -1, offeredArea = -1;
        ChooseStratumFileOptions = [&](int& choice, int& useTractArea) {
            offeredChoice = choice;
            offeredArea = useTractArea;
            choice = c.choice;
            return c.ok;
        };
        EXPECT_TRUE(OnStratifiedRunCommand(driver_, ID_PREPARE_CURRENT_STRATIFIED_REPORT));
        EXPECT_EQ(offeredChoice, 0);
        EXPECT_EQ(offeredArea, 1);
        EXPECT_EQ(target_.shown == doc_->WorkFilePath(run_files::kReport), c.compiled);
        EXPECT_EQ(Shown(kMsgRetainSplitFiles), c.asksToRetain);
        EXPECT_TRUE(SplitFolderFiles().empty());
    }
    ChooseStratumFileOptions = nullptr;
    ChooseKeySampleSizeGroups = savedKeyGroups;
    StratumFileList = saved;
}

// A ten-stratum tract run over the fixture cruise compiles every stratum
// (bench/StratifiedTractBench times such runs).
TEST_F(StratifiedTractRunTest, TenStratumTractRunCompilesEveryStratum) {
    StratifiedTractRequest request;
    for (int k = 0; k < 10; ++k) request.Files.push_back(SaveStratum("S" + std::to_string(k), 10.0 + k));
    request.SplitChoice = 1;
    const StratifiedTractOutcome outcome = CStratifiedTractRun(driver_).Run(request);
    EXPECT_TRUE(outcome.Compiled);
    EXPECT_EQ(outcome.Strata, 10);
}

// The stratified tract's optimum allocation of sample units, through the
// tract run's report: stratum documents built plot by plot, figures worked
// out by hand in tests/fixtures/reports/tract_allocation.py.

// One sample unit: the trees counted on it, all of one dbh; a double point
// cruise marks its volume points (kind 2) and count points (kind 3).
struct Unit {
    int trees;
    float dbh = 10.0f;
    int kind = -1;  // -1: the cruise's own kind
    std::vector<std::pair<int, float>> more = {};  // further rows: trees, dbh
};

struct StratumSpec {
    std::string name;
    double acres;
    int cruiseType;   // 0 plot, 1 point, 2 double point: the document's cruise method
    double size;      // plot size (acres) or basal area factor
    float cost = 5.0f;       // of a (volume) sample unit
    float countCost = 1.0f;  // of a count point
    std::vector<Unit> units;
    bool pointUnits = false;  // the units are points (kind 1) whatever the cruise method says
};

// The tract run over stratum documents built plot by plot.
class TractSampleSizesTest : public StratifiedTractRunTest {
protected:
    // A stratum document of loblolly pines (group "Pines") on its tract area.
    std::string SaveBuiltStratum(const StratumSpec& spec) {
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(0);
        doc.SpeciesCodes[0] = "LP";
        doc.SpeciesGroup[0] = 0;
        doc.GroupNames[0] = "Pines";
        doc.ConfidencePercent = 95;
        doc.TractArea = spec.acres;
        doc.TractId = spec.name;
        doc.CruiseType = static_cast<std::uint16_t>(spec.cruiseType);
        doc.DefaultPlotSize = spec.size;
        doc.VolumePointCost = spec.cost;
        doc.CountPointCost = spec.countCost;
        std::uint32_t p = 0;
        for (const Unit& u : spec.units) {
            doc.CurrentPlot = static_cast<std::int32_t>(p);
            doc.InitNewPlotHeader(0);
            doc.PlotKind = u.kind >= 0 ? u.kind : spec.pointUnits ? 1 : 0;
            doc.PlotSize = spec.size;
            doc.PwPlotKind = 2;
            doc.PlotStatus = 1;
            doc.PlotFrequency = 1;
            doc.PagesInUse = 0;
            doc.ResetTreeRows(static_cast<int>(doc.RowsPerPage), 1, 0, "");
            std::vector<std::pair<int, float>> rows = {{u.trees, u.dbh}};
            rows.insert(rows.end(), u.more.begin(), u.more.end());
            for (std::size_t r = 0; r < rows.size(); ++r) {
                doc.TreeSpecies[r] = "LP";
                doc.TreeCount[r] = static_cast<std::int16_t>(rows[r].first);
                doc.TreeDbh[r] = rows[r].second;
                if (doc.PlotKind != 3) doc.TreeMerchHeight[r] = 40.0f;  // a count point only counts
            }
            const std::uint32_t page = doc.NextPageNumber++;
            EXPECT_EQ(doc.WriteTreePage(page), 1);
            for (auto& slot : doc.PageList) slot = 0xFFFFFFFFu;
            doc.PageList[0] = page;
            doc.PagesInUse = 1;
            EXPECT_EQ(doc.WritePlotHeader(p), 1);
            ++p;
        }
        doc.PlotCount = p;
        // The stored settings copy carries the cruise method into the file.
        doc.SaveDocumentSettings(0);
        const std::string path = (root_ / (spec.name + ".qvd")).string();
        EXPECT_EQ(doc.OnSaveDocument(path), 1);
        return path;
    }

    // The tract run over the strata, each document one stratum; returns the
    // report.
    std::string RunTract(const std::vector<StratumSpec>& strata) {
        StratifiedTractRequest request;
        for (const StratumSpec& s : strata) request.Files.push_back(SaveBuiltStratum(s));
        request.SplitChoice = 1;
        request.PrintEachStratum = 1;
        const StratifiedTractOutcome outcome = CStratifiedTractRun(driver_).Run(request);
        EXPECT_TRUE(outcome.Compiled);
        return qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
    }

};

// The tract table of group `group`, "Total" and product columns: (row,
// stratum) -> five values; and the group's stratum table at 10 percent: row
// -> five values (the first such table of the report).
using Cells = std::map<std::pair<int, std::string>, std::vector<long>>;
std::string GroupPage(const std::string& report, const std::string& title, const std::string& group,
                      std::size_t from = 0) {
    for (std::size_t at = report.find(title, from); at != std::string::npos; at = report.find(title, at + 1)) {
        const std::string page = report.substr(at, report.find('\f', at) - at);
        if (page.find("Species group: " + group + "\n") != std::string::npos) return page;
    }
    return {};
}
std::vector<long> Values(const std::string& text) {
    std::istringstream in(text);
    std::vector<long> v;
    for (long x; in >> x;) v.push_back(x);
    return v;
}
Cells TractCells(const std::string& page) {
    Cells out;
    std::istringstream in(page);
    std::string line, stratum;
    while (std::getline(in, line)) {
        if (line.size() < 30 || line[8] != ' ' || line.find(':') == std::string::npos ||
            line.find_first_not_of(" 0123456789", 9) != 13)
            continue;
        const std::string name = line.substr(0, 8);
        if (name.find_first_not_of(' ') != std::string::npos) stratum = name.substr(0, name.find_last_not_of(' ') + 1);
        out[{std::stoi(line.substr(9, 3)), stratum}] = Values(line.substr(line.find(':') + 1));
    }
    return out;
}
std::map<int, std::vector<long>> StratumTenPercent(const std::string& page) {
    std::map<int, std::vector<long>> out;
    std::istringstream in(page);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 30 || line.find(':') == std::string::npos || line.find_first_not_of(" 0123456789") != 4)
            continue;
        const int row = std::stoi(line.substr(0, 3));
        std::string ten;
        std::getline(in, ten);  // the 10 percent line follows the 5 percent one
        out[row] = Values(ten);
    }
    return out;
}

// The "Total" column of one row of each stratum's block in the (first) tract
// table titled `title`: stratum name -> sample units.
std::map<std::string, long> TractColumn(const std::string& report, const std::string& title, int row) {
    const std::size_t at = report.find(title);
    std::map<std::string, long> out;
    if (at == std::string::npos) return out;
    for (const auto& [key, values] : TractCells(report.substr(at, report.find('\f', at) - at)))
        if (key.first == row && values.size() == 5) out[key.second] = values[4];
    return out;
}

std::vector<Unit> Units(const std::vector<int>& counts) {
    std::vector<Unit> u;
    for (int k : counts) u.push_back(Unit{k});
    return u;
}

const char* const kTractTable = "Estimated number of samples for being within 10 percent";
constexpr int kTreesRow = 1, kBasalAreaRow = 2;

// Two point strata, BAF 10, each tree counted in adds 10 square feet per
// acre: the hand figures of tract_allocation.py for the basal area row.
// A document that calls its points plots (its cruise method read as plot
// sampling) samples the same unbounded population of points.
TEST_F(TractSampleSizesTest, PointSamplingWorkedByHand) {
    struct Case {
        const char* name;
        int cruiseType;
        std::vector<int> north, south;
        long northUnits, southUnits;
    } cases[] = {
        // n = 29.090: 21.447 and 7.643 points.
        {"points", 1, {4, 7, 5, 9, 6, 5, 8, 4, 6, 6}, {3, 6, 4, 7, 5, 5, 4, 6}, 22, 8},
        // Every deviation from the stratum mean doubled (2k - mean): n four
        // times as large, 116.358: 85.788 and 30.570 points.
        {"deviations doubled", 1, {2, 8, 4, 12, 6, 4, 10, 2, 6, 6}, {1, 7, 3, 9, 5, 5, 3, 7}, 86, 31},
        {"points of a document read as a plot cruise", 0, {4, 7, 5, 9, 6, 5, 8, 4, 6, 6}, {3, 6, 4, 7, 5, 5, 4, 6},
         22, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StratumSpec north{"North", 60.0, c.cruiseType, 10.0, 4.0f, 1.0f, Units(c.north), true};
        StratumSpec south{"South", 40.0, c.cruiseType, 10.0, 9.0f, 1.0f, Units(c.south), true};
        const std::string report = RunTract({north, south});
        const auto column = TractColumn(report, kTractTable, kBasalAreaRow);
        EXPECT_EQ(column, (std::map<std::string, long>{{"North", c.northUnits}, {"South", c.southUnits}}));
    }
}

// Plot sampling with the finite population term: North 0.1-acre plots on 60
// acres (600 plots), South 0.2-acre plots on 40 (200); trees per acre of a
// plot are its trees over its size. n = 61.096 (66.186 without 1/N): 47.550
// and 13.547 plots.
TEST_F(TractSampleSizesTest, PlotSamplingWorkedByHand) {
    const std::string report = RunTract({{"North", 60.0, 0, 0.1, 4.0f, 1.0f, Units({3, 5, 2, 6, 4, 7, 5, 3})},
                                         {"South", 40.0, 0, 0.2, 9.0f, 1.0f, Units({2, 6, 3, 8, 4, 5})}});
    EXPECT_EQ(TractColumn(report, kTractTable, kTreesRow), (std::map<std::string, long>{{"North", 48}, {"South", 14}}));
    // The tract's tables name the tract, not the last stratum document.
    const std::size_t table = report.find(kTractTable);
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(report.find("Tract........: ", table), report.find("Tract........: Stratified tract\n", table));
    const std::size_t summary = report.find("Per unit land area volume", report.rfind("Stratified tract identfication"));
    EXPECT_EQ(report.find("Tract........: ", summary), report.find("Tract........: Stratified tract\n", summary));
}

// A tract that prints every stratum opens each stratum's pages with its own
// line of the identification table, on a page of its own; the tract's table
// at the end gives the heading and the total area.
TEST_F(TractSampleSizesTest, EachPrintedStratumOpensWithItsIdentificationLine) {
    const std::string report = RunTract({{"North", 60.0, 0, 0.1, 4.0f, 1.0f, Units({3, 5, 2, 6})},
                                         {"South", 40.0, 0, 0.2, 9.0f, 1.0f, Units({2, 6, 3})}});
    const std::string title = "\nTable   1. Stratified tract identfication information.\n\n";
    const std::string dashes = "------------------------------------------------ ---------------------- ----------\n";
    std::vector<std::size_t> tables;
    for (std::size_t at = report.find(title); at != std::string::npos; at = report.find(title, at + 1))
        tables.push_back(at);
    ASSERT_EQ(tables.size(), 3u) << report;
    EXPECT_EQ(tables[0], 0u);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string name = k == 0 ? "North" : "South";
        const std::size_t end = report.find('\f', tables[k]);
        const std::string page = report.substr(tables[k], end - tables[k]);
        SCOPED_TRACE(page);
        // The heading, then one row: the document's path, the stratum's name
        // and area; then the stratum's own tables.
        EXPECT_NE(page.find(name + ".qvd"), std::string::npos);
        EXPECT_NE(page.find("\n" + name + " "), std::string::npos);
        EXPECT_NE(page.find(k == 0 ? "       60.0\n" : "       40.0\n"), std::string::npos);
        EXPECT_EQ(page.find(k == 0 ? "South" : "North"), std::string::npos);
        EXPECT_EQ(report.find("General cruise information", end), report.find("General cruise information", tables[k]));
        EXPECT_LT(report.find("General cruise information", end), k == 0 ? tables[1] : tables[2]);
    }
    // The tract's own table: no stratum rows between the heading and the
    // closing dashes with the total area.
    const std::size_t heading = report.find(dashes, tables[2]);
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(report.find(dashes, heading + dashes.size()), heading + dashes.size());
    EXPECT_NE(report.find("      100.0\n", heading), std::string::npos);
}

// Double point sampling, BAF 10: volume points measure trees of 8 and 12
// inches, count points only count theirs. The volume point and count point
// tables come from one allocation (tract_allocation.py): 8.919 and 6.696
// volume points, 42.652 and 18.545 points in all, so 43 - 9 and 19 - 7
// count points; every basal area row shows -1.
TEST_F(TractSampleSizesTest, DoublePointSamplingWorkedByHand) {
    auto stratum = [](const char* name, double acres, float volumeCost, float countCost,
                      const std::vector<std::pair<int, int>>& volume, const std::vector<int>& count) {
        StratumSpec s{name, acres, 2, 10.0, volumeCost, countCost, {}, true};
        for (const auto& [eights, twelves] : volume) s.units.push_back(Unit{eights, 8.0f, 2, {{twelves, 12.0f}}});
        for (int k : count) s.units.push_back(Unit{k, 10.0f, 3});
        return s;
    };
    const std::string report =
        RunTract({stratum("North", 60.0, 5.0f, 1.0f, {{2, 1}, {1, 3}, {3, 2}, {2, 2}, {4, 1}, {1, 2}}, {4, 5, 3, 6, 4, 5}),
                  stratum("South", 40.0, 4.0f, 2.0f, {{1, 1}, {3, 2}, {2, 3}, {1, 4}, {2, 1}}, {3, 5, 4, 6, 2})});
    const char* volumeTable = "Estimated number of volume points for being within 10 percent";
    const char* countTable = "Estimated number of count points for being within 10 percent";
    EXPECT_EQ(TractColumn(report, volumeTable, kTreesRow), (std::map<std::string, long>{{"North", 9}, {"South", 7}}));
    EXPECT_EQ(TractColumn(report, countTable, kTreesRow), (std::map<std::string, long>{{"North", 34}, {"South", 12}}));
    for (const char* table : {volumeTable, countTable})
        EXPECT_EQ(TractColumn(report, table, kBasalAreaRow), (std::map<std::string, long>{{"North", -1}, {"South", -1}}))
            << table;
}

// One realistic stratum document listed twice on equal areas: each stratum's
// share of every cell is half of what the stratum needs alone at 10 percent,
// as its own sample size table shows it. That table takes t on the
// stratum's own degrees of freedom, the tract's on 200: for a hundred units
// and more the two differ by under 1.5 percent in n.
TEST_F(TractSampleSizesTest, OneStratumListedTwiceOnEqualAreasSplitsItsOwnSampleSize) {
    StratifiedTractRequest request;
    for (const char* name : {"East", "West"}) {
        CQuorvelDoc doc;
        ASSERT_EQ(ImportSampleCruise(doc, std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"), "");
        doc.TractArea = 50.0;
        doc.TractId = name;
        request.Files.push_back((root_ / (std::string(name) + ".qvd")).string());
        ASSERT_EQ(doc.OnSaveDocument(request.Files.back()), 1);
    }
    request.SplitChoice = 1;
    request.PrintEachStratum = 1;
    ASSERT_TRUE(CStratifiedTractRun(driver_).Run(request).Compiled);
    const std::string report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
    int compared = 0;
    for (const char* group : {"Pines", "Hardwoods"}) {
        SCOPED_TRACE(group);
        const auto alone = StratumTenPercent(
            GroupPage(report, "Estimated number of samples for being within 5,10,15,and 20 percent", group));
        const Cells tract = TractCells(GroupPage(report, kTractTable, group));
        ASSERT_FALSE(alone.empty());
        ASSERT_FALSE(tract.empty());
        for (const auto& [row, needed] : alone)
            for (std::size_t p = 0; p < needed.size(); ++p) {
                SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(p));
                const long east = tract.at({row, "East"}).at(p), west = tract.at({row, "West"}).at(p);
                EXPECT_EQ(east, west);
                if (needed[p] < 0) {  // no deviation: nothing to allocate
                    EXPECT_EQ(east, 0);
                } else if (needed[p] >= 100) {
                    EXPECT_NEAR(2.0 * static_cast<double>(east), static_cast<double>(needed[p]),
                                2.0 + 0.015 * static_cast<double>(needed[p]));
                    ++compared;
                }
            }
    }
    EXPECT_GT(compared, 20);
}

}  // namespace

namespace {

// "&Select Strata" through a scripted cruise file list.
struct ScriptedStrataList : IStrataList {
    int* seenMode = nullptr;
    int* seenCount = nullptr;
    std::vector<std::string> answer;
    int result = 1;
    int DoModal() override {
        *seenMode = mode;
        *seenCount = count;
        if (result == 1) {
            list = answer;
            count = static_cast<int>(answer.size());
        }
        return result;
    }
};

TEST(SelectStrataCommand, FillsTheStratumFileListOnOkOnly) {
    const std::vector<std::string> saved = StratumFileList;
    StratumFileList = {"/d/old.qvd"};
    int result = 1, seenMode = -99, seenCount = -1;
    CruiseDialogs().CStrataList = [&] {
        auto d = std::make_unique<ScriptedStrataList>();
        d->answer = {"/d/a.qvd", "/d/b.qvd"};
        d->result = result;
        d->seenMode = &seenMode;
        d->seenCount = &seenCount;
        return std::unique_ptr<IStrataList>(std::move(d));
    };
    result = 2;
    EXPECT_TRUE(SelectStrata());
    EXPECT_EQ(StratumFileList, (std::vector<std::string>{"/d/old.qvd"}));
    result = 1;
    EXPECT_TRUE(SelectStrata());
    EXPECT_EQ(StratumFileList, (std::vector<std::string>{"/d/a.qvd", "/d/b.qvd"}));
    EXPECT_EQ(seenMode, 0);
    EXPECT_EQ(seenCount, 1);
    EXPECT_TRUE(IsStratifiedRunCommandEnabled(ID_STRATIFIED_EXPORT_WITH_REPORTS));
    CruiseDialogs().CStrataList = nullptr;
    EXPECT_FALSE(SelectStrata()) << "no list dialog";
    StratumFileList = saved;
}

}  // namespace
