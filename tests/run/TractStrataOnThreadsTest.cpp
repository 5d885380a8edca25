// The stratified tract run with its strata compiled side by side: the run
// files and the tract's scratch records equal byte for byte those of the
// same run on one thread (the strata one after another through the run
// driver's tract passes), a stratum's errors stay in its place, and a run
// that shares something between its strata stays on one thread; the
// documents load while the strata before them compile.
#include "tests/app/AppTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/RunFiles.h"
#include "run/RunDriver.h"
#include "run/StratifiedTractRun.h"
#include "bench/GeneratedCruise.h"
#include "document/model/CustomReportDesign.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ReportSink.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/compilation/TractRecordLayout.h"
#include "platform/SettingsStore.h"
#include "platform/UsableProcessors.h"
#include "tests/support/ScopedEnv.h"

namespace {

using qvtest::ScopedEnv;

using qvapptest::App;

constexpr int kStrata = 10;

std::string WholeFile(std::FILE* f) {
    std::string bytes;
    if (f == nullptr || std::fseek(f, 0, SEEK_SET) != 0) return bytes;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    return bytes;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The tract's accumulation records, record after record, from wherever the
// run keeps them.
std::string AccumulationRecords(const CCruiseCalc& calc) {
    std::string bytes;
    std::vector<char> record(static_cast<std::size_t>(calc.GroupAccumulationRecordSize()));
    for (std::uint64_t at = 0; calc.ReadTractAccumulation(at, record.data(), record.size()); at += record.size())
        bytes.append(record.data(), record.size());
    return bytes;
}

struct TractFiles {
    StratifiedTractOutcome Outcome;
    std::string Report, Errors, Accumulation, Summary;
    std::size_t RecordSize = 0;  // of the accumulation records
    std::vector<std::string> Scratch;  // the tract's scratch files while it ran, sorted
};

class TractStrataOnThreads : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        driver_.SetDocument(doc_.get());
        driver_.SetOutputTarget(&target_);
    }
    void TearDown() override {
        driver_.SetDocument(nullptr);
        doc_.reset();
        StartupTest::TearDown();
    }

    // Ten generated strata that differ in size, area and plots (so they
    // finish out of order on threads), in their groups (a group only in some
    // strata, one first met in the middle of the tract) and in their errors:
    // stratum S4 has rows with a species code it does not list.
    std::vector<std::string> SaveStrata(int customReportStratum = -1,
                                        const std::function<void(CQuorvelDoc&, int)>& change = {}) {
        std::vector<std::string> files;
        for (int k = 0; k < kStrata; ++k) {
            auto doc = generated_cruise_detail::Generate(
                6 + 3 * static_cast<std::uint32_t>(k), 10, [](std::uint32_t) { return std::string(); },
                [k](std::uint32_t p) { return 1.0f + 0.06f * static_cast<float>(k) + 0.01f * static_cast<float>(p % 3); });
            doc->TractArea = 40.0 + 7.5 * k;
            doc->DbhPrecision = 1001;
            doc->TractId = "S" + std::to_string(k);
            if (k == 2 || k == 6) doc->GroupNames[5] = "Late pines";
            if (k == 5) doc->SpeciesGroup[3] = 7;
            if (k == 4) {
                EXPECT_EQ(doc->ReadPlotHeader(1), 1);
                const std::uint32_t page = doc->PageList[0];
                EXPECT_EQ(doc->ReadTreePage(page), 1);
                for (int r = 0; r < 3; ++r) doc->TreeSpecies[static_cast<std::size_t>(r)] = "ZZ";
                EXPECT_EQ(doc->WriteTreePage(page), 1);
            }
            if (k == customReportStratum) CustomReportPrintFlag(*doc) = 1;
            if (change) change(*doc, k);
            files.push_back((root_ / ("stratum" + std::to_string(k) + ".qvd")).string());
            EXPECT_EQ(doc->OnSaveDocument(files.back()), 1);
        }
        return files;
    }

    TractFiles Run(StratifiedTractRequest request, int threads) {
        request.Threads = threads;
        TractFiles files;
        CStratifiedTractRun run(driver_);
        run.inspectTract = [&](const CCruiseCalc& calc) {
            files.Accumulation = AccumulationRecords(calc);
            files.RecordSize = static_cast<std::size_t>(calc.GroupAccumulationRecordSize());
            files.Summary = WholeFile(calc.StratumSummaryFile);
            for (const auto& entry : std::filesystem::directory_iterator(
                     std::filesystem::path(doc_->WorkFilePath("x")).parent_path())) {
                const std::string name = entry.path().filename().string();
                if (name.find("ForAllStrata") != std::string::npos) files.Scratch.push_back(name);
            }
            std::sort(files.Scratch.begin(), files.Scratch.end());
        };
        files.Outcome = run.Run(request);
        files.Report = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kReport));
        files.Errors = qvtest::ReadFileBytes(doc_->WorkFilePath(run_files::kErrors));
        return files;
    }

    std::string Scratch(const std::string& name) const { return InstanceFilePrefix + name; }
    std::vector<std::string> OneThreadScratch() const {
        return {Scratch("DataForAllStrata.tmp"), Scratch("DataForAllStrataByGroup.tmp"), Scratch("IndexForAllStrata.tmp")};
    }

    ScopedEnv noCap_{"QUORVEL_THREADS", nullptr};
    // Eight processors whatever the machine has: the runs get their threads.
    platform::ScopedUsableProcessors processors_{8};
    std::unique_ptr<CQuorvelDoc> doc_;
    qvapptest::ShownFileTarget target_;
    CRunDriver driver_;
};

TEST_F(TractStrataOnThreads, RunFilesAndTractRecordsEqualThoseOfOneThread) {
    const std::vector<std::string> files = SaveStrata();
    struct Case {
        const char* name;
        int printEachStratum, postStratification, combined, reportMode;
    } cases[] = {
        {"tract report", 0, 0, 0, 0},
        {"each stratum printed", 1, 0, 0, 0},
        {"post-stratified", 0, 1, 0, 0},
        {"all groups as one", 0, 0, 1, 0},
        {"without reports", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StratifiedTractRequest request;
        request.Files = files;
        request.SplitChoice = 1;
        request.PrintEachStratum = c.printEachStratum;
        request.PostStratification = c.postStratification;
        request.Combined = c.combined;
        request.ReportMode = c.reportMode;
        const TractFiles one = Run(request, 1);
        ASSERT_TRUE(one.Outcome.Compiled);
        EXPECT_EQ(one.Outcome.Threads, 1);
        EXPECT_GT(one.Report.size(), 1000u);
        if (c.reportMode == 0) {
            EXPECT_FALSE(one.Accumulation.empty());
            EXPECT_FALSE(one.Summary.empty());
            EXPECT_EQ(one.Scratch, OneThreadScratch());
        }
        // On two threads most documents load while the strata before them
        // compile; on eight nearly all are loaded at once.
        for (const int threads : {2, 8}) {
            SCOPED_TRACE(threads);
            const TractFiles many = Run(request, threads);
            ASSERT_TRUE(many.Outcome.Compiled);
            EXPECT_GT(many.Outcome.Threads, 1);
            EXPECT_EQ(many.Outcome.Strata, kStrata);
            EXPECT_EQ(many.Outcome.StratumNames, one.Outcome.StratumNames);
            EXPECT_EQ(many.Outcome.ErrorCount, one.Outcome.ErrorCount);
            EXPECT_TRUE(one.Report == many.Report) << "the reports differ";
            EXPECT_EQ(one.Errors, many.Errors);
            // The group records the tract's tables are combined from.
            EXPECT_TRUE(one.Accumulation == many.Accumulation) << "the accumulation records differ";
            EXPECT_TRUE(one.Summary == many.Summary) << "the stratum summary records differ";
            // On threads the accumulation records stay in memory.
            if (c.reportMode == 0) {
                EXPECT_EQ(many.Scratch, std::vector<std::string>{Scratch("DataForAllStrataByGroup.tmp")});
            }
        }
    }
}

// Special convention 7 tallies logs by diameter and length class. On
// threads each stratum compiles on a computation of its own, and only the
// first stratum of a run makes the log tally: every stratum's logs must
// still reach the tract. The tract's records equal those of one thread, and
// its log tally is the sum of its strata's: the tract of three strata holds
// half the sum of the three tracts of two of them.
TEST_F(TractStrataOnThreads, ConventionSevenLogTalliesOfEveryStratumReachTheTract) {
    const std::vector<std::string> all = SaveStrata(-1, [](CQuorvelDoc& doc, int) { doc.SpecialConvention = 7; });
    const auto logTally = [](const TractFiles& files) {
        double sum = 0.0;
        const std::size_t base = tract_record::kBaseSize;
        EXPECT_EQ(files.RecordSize, base + tract_record::kLogTallyBytes);
        for (std::size_t at = 0; files.RecordSize > 0 && at + files.RecordSize <= files.Accumulation.size();
             at += files.RecordSize)
            for (std::size_t i = 0; i < tract_record::kLogTallyBytes; i += 8) {
                double v;
                std::memcpy(&v, files.Accumulation.data() + at + base + i, 8);
                sum += v;
            }
        return sum;
    };
    const auto run = [&](const std::vector<std::string>& strata, int threads) {
        StratifiedTractRequest request;
        request.Files = strata;
        request.SplitChoice = 1;
        return Run(request, threads);
    };
    const std::vector<std::string> three(all.begin(), all.begin() + 3);
    const TractFiles one = run(three, 1);
    ASSERT_TRUE(one.Outcome.Compiled);
    const TractFiles many = run(three, 8);
    ASSERT_TRUE(many.Outcome.Compiled);
    EXPECT_GT(many.Outcome.Threads, 1);
    EXPECT_EQ(many.Outcome.ErrorCount, one.Outcome.ErrorCount) << many.Errors;
    EXPECT_TRUE(one.Accumulation == many.Accumulation) << "the accumulation records differ";
    EXPECT_TRUE(one.Report == many.Report) << "the reports differ";
    const double whole = logTally(many);
    EXPECT_GT(whole, 0.0);
    double pairs = 0.0;
    for (const auto& pair : {std::vector<std::string>{three[0], three[1]}, {three[0], three[2]}, {three[1], three[2]}}) {
        const TractFiles two = run(pair, 8);
        ASSERT_TRUE(two.Outcome.Compiled);
        pairs += logTally(two);
    }
    EXPECT_NEAR(whole, pairs / 2, 1e-9 * whole);
}

// What one stratum compiled on its own shows for its one group: its means
// per unit area and its log tally, per unit area too.
struct StratumAlone {
    double Area = 0.0;
    std::vector<double> Means, Logs;
};

std::vector<double> LogTallyCells(const CCruiseCalc& calc) {
    if (calc.LogTally == nullptr) return {};
    const double* first = &calc.LogTally[0][0][0][0][0];
    return std::vector<double>(first, first + tract_record::kLogTallyBytes / sizeof(double));
}

std::vector<double> MeanCells(const CCruiseCalc& calc) {
    const double* first = &calc.Tally->StratumMeans[0][0];
    return std::vector<double>(first, first + kProductRows * kCruiseVariables);
}

StratumAlone CompileAlone(const std::string& path) {
    struct Sink : ReportSink {
        StratumAlone* out;
        explicit Sink(StratumAlone* o) : out(o) {}
        void BeginStratum(CQuorvelDoc&, CCruiseCalc&) override {}
        void CruiseInformation(CQuorvelDoc&, CCruiseCalc&) override {}
        void GroupTables(CQuorvelDoc&, CCruiseCalc& calc, int, int) override {
            out->Means = MeanCells(calc);
            out->Logs = LogTallyCells(calc);
        }
        void EndStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    };
    StratumAlone alone;
    CQuorvelDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(path), 1) << path;
    doc.CombineGroupsRun = 1;
    CCruiseCalc calc;
    Sink sink(&alone);
    int errors = 0;
    std::FILE* file = std::tmpfile();
    CompileStratum(doc, calc, file, &errors, 0, &sink);
    if (file) std::fclose(file);
    alone.Area = calc.LandArea;
    return alone;
}

// Where the tract's cells differ from the area-weighted sum of its strata
// compiled alone: empty when every cell agrees.
std::string FirstDifference(const char* what, const std::vector<double>& tract,
                            const std::vector<StratumAlone>& strata, std::vector<double> StratumAlone::*cells) {
    double area = 0.0;
    for (const StratumAlone& s : strata) area += s.Area;
    if (tract.empty()) return std::string(what) + ": the tract has none";
    for (std::size_t i = 0; i < tract.size(); ++i) {
        double sum = 0.0;
        for (const StratumAlone& s : strata) {
            const std::vector<double>& v = s.*cells;
            if (v.size() != tract.size()) return std::string(what) + ": a stratum alone has none";
            sum += s.Area * v[i];
        }
        const double expected = sum / area;
        if (std::abs(tract[i] - expected) > 1e-9 * std::abs(expected) + 1e-12)
            return std::string(what) + " cell " + std::to_string(i) + ": tract " + std::to_string(tract[i]) +
                   ", strata alone " + std::to_string(expected);
    }
    return {};
}

// A tract of three strata under special convention 7, each with its own
// area, run as one group: its means and its log tally equal the sum of its
// strata compiled alone, each weighted by its area over the tract's. On
// threads each stratum compiles on a computation of its own and only the
// first would make the log tally by itself; one after another the first
// stratum's block serves them all.
TEST_F(TractStrataOnThreads, ConventionSevenTractFiguresAreTheAreaWeightedSumOfItsStrataAlone) {
    const std::vector<std::string> all = SaveStrata(-1, [](CQuorvelDoc& doc, int) { doc.SpecialConvention = 7; });
    const std::vector<std::string> three(all.begin(), all.begin() + 3);
    std::vector<StratumAlone> alone;
    for (const std::string& path : three) {
        alone.push_back(CompileAlone(path));
        ASSERT_FALSE(alone.back().Logs.empty()) << "a stratum alone makes its log tally";
        double logs = 0.0;
        for (const double v : alone.back().Logs) logs += v;
        EXPECT_GT(logs, 0.0) << path;
    }
    ASSERT_NE(alone[0].Area, alone[1].Area);
    for (const int threads : {8, 1}) {
        SCOPED_TRACE(threads);
        StratifiedTractRequest request;
        request.Files = three;
        request.SplitChoice = 1;
        request.Combined = 1;
        request.Threads = threads;
        std::vector<double> means, logs;
        CStratifiedTractRun run(driver_);
        run.inspectTract = [&](const CCruiseCalc& calc) {
            means = MeanCells(calc);
            logs = LogTallyCells(calc);
        };
        const StratifiedTractOutcome outcome = run.Run(request);
        ASSERT_TRUE(outcome.Compiled);
        EXPECT_EQ(outcome.Threads > 1, threads > 1);
        EXPECT_EQ(FirstDifference("means", means, alone, &StratumAlone::Means), "");
        EXPECT_EQ(FirstDifference("log tally", logs, alone, &StratumAlone::Logs), "");
    }
}

// Only the run's first stratum decides whether the tract tallies logs: one
// computation going through the strata keeps the block its first stratum
// made, and a later stratum of the convention makes none. On threads the
// records are the same as on one thread in either order.
TEST_F(TractStrataOnThreads, OnlyAFirstStratumOfConventionSevenGivesTheRunItsLogTally) {
    struct Case {
        const char* name;
        int conventionStratum;
        bool logTally;
    };
    const Case cases[] = {{"first stratum", 0, true}, {"a later stratum", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> all = SaveStrata(-1, [&](CQuorvelDoc& doc, int k) {
            doc.SpecialConvention = k == c.conventionStratum ? 7 : 0;
        });
        StratifiedTractRequest request;
        request.Files.assign(all.begin(), all.begin() + 3);
        request.SplitChoice = 1;
        const TractFiles one = Run(request, 1);
        ASSERT_TRUE(one.Outcome.Compiled);
        const TractFiles many = Run(request, 8);
        ASSERT_TRUE(many.Outcome.Compiled);
        EXPECT_GT(many.Outcome.Threads, 1);
        const std::size_t size = tract_record::kBaseSize + (c.logTally ? tract_record::kLogTallyBytes : 0);
        EXPECT_EQ(one.RecordSize, size);
        EXPECT_EQ(many.RecordSize, size);
        EXPECT_TRUE(one.Accumulation == many.Accumulation) << "the accumulation records differ";
        EXPECT_TRUE(one.Report == many.Report) << "the reports differ";
    }
}

// Each stratum's entries follow its own heading line, numbered and paged
// on from the strata before it.
TEST_F(TractStrataOnThreads, AStratumsRunErrorsStayInItsPlace) {
    StratifiedTractRequest request;
    request.Files = SaveStrata();
    request.SplitChoice = 1;
    const TractFiles eight = Run(request, 8);
    ASSERT_TRUE(eight.Outcome.Compiled);
    ASSERT_GT(eight.Outcome.Threads, 1);
    const std::string& errors = eight.Errors;
    EXPECT_EQ(Count(errors, "---------Errors for tract S"), static_cast<std::size_t>(kStrata));
    std::vector<std::size_t> headings;
    for (int k = 0; k < kStrata; ++k) {
        headings.push_back(errors.find("\n---------Errors for tract S" + std::to_string(k) + "\n"));
        ASSERT_NE(headings.back(), std::string::npos) << k;
        if (k > 0) {
            EXPECT_LT(headings[static_cast<std::size_t>(k - 1)], headings.back());
        }
    }
    const std::string bad = "Error @ Plot 2, Page 1, Record 1\n      : Invalid species code.";
    const std::size_t first = errors.find(bad);
    ASSERT_NE(first, std::string::npos);
    EXPECT_GT(first, headings[4]);
    EXPECT_LT(errors.rfind("Invalid species code."), headings[5]);
    // Three rows, in the check pass and in both group passes.
    EXPECT_EQ(Count(errors, "Invalid species code."), 9u);
    EXPECT_EQ(static_cast<std::size_t>(eight.Outcome.ErrorCount), Count(errors, "Error @"));
    EXPECT_EQ(target_.shown, doc_->WorkFilePath(run_files::kErrors));
}

// A stratum's own run errors of its start (a site index species it does not
// list, a cumulative tally without a number of plots) come below its heading
// line, not at the foot of the stratum before it; on one thread or many.
TEST_F(TractStrataOnThreads, AStratumsStartErrorsFollowItsHeading) {
    StratifiedTractRequest request;
    request.Files = SaveStrata(-1, [](CQuorvelDoc& doc, int k) {
        if (k == 3) doc.SiteIndexSpecies = "QQ";
        if (k == 6) {
            doc.EntryFormLayout = 5;  // the one-plot cumulative layout
            doc.NumberOfPoints = 0;
        }
    });
    request.SplitChoice = 1;
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const TractFiles files = Run(request, threads);
        ASSERT_TRUE(files.Outcome.Compiled);
        const std::string& errors = files.Errors;
        const struct {
            int stratum;
            const char* text;
        } cases[] = {{3, "Error @\n      : Invalid site index species code.\n"},
                     {6, "Error @\n      : Cumulative tally with number of plots/points is zero. Edit the cruise "
                         "params and correct.\n"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.stratum);
            const std::size_t at = errors.find(c.text);
            ASSERT_NE(at, std::string::npos) << errors;
            EXPECT_EQ(errors.find(c.text, at + 1), std::string::npos);
            EXPECT_GT(at, errors.find("\n---------Errors for tract S" + std::to_string(c.stratum) + "\n"));
            EXPECT_LT(at, errors.find("\n---------Errors for tract S" + std::to_string(c.stratum + 1) + "\n"));
        }
    }
}

// A stratum document with custom reports (their external updater keeps
// state of its own) sends the whole run back to one thread, found from the
// documents' settings before anything of the run is written (the first
// strata may have begun to load and compile meanwhile); the files and the
// boxes shown are those of one thread.
TEST_F(TractStrataOnThreads, ARunThatSharesSomethingStaysOnOneThread) {
    // A stratum in the middle, and the last one (whose settings the open
    // document reads itself).
    for (const int shares : {7, kStrata - 1}) {
        SCOPED_TRACE(shares);
        StratifiedTractRequest request;
        request.Files = SaveStrata(shares);
        request.SplitChoice = 1;
        std::vector<std::string> boxes[2];
        TractFiles files[2];
        for (const int threads : {1, 8}) {
            presenter_.Clear();
            files[threads == 1 ? 0 : 1] = Run(request, threads);
            for (const auto& box : presenter_.Boxes()) boxes[threads == 1 ? 0 : 1].push_back(box.text);
        }
        const TractFiles& one = files[0];
        const TractFiles& eight = files[1];
        ASSERT_TRUE(eight.Outcome.Compiled);
        EXPECT_EQ(eight.Outcome.Threads, 1);
        EXPECT_FALSE(boxes[0].empty());
        EXPECT_EQ(boxes[0], boxes[1]);
        EXPECT_EQ(eight.Outcome.StratumNames, one.Outcome.StratumNames);
        EXPECT_TRUE(one.Report == eight.Report) << "the reports differ";
        EXPECT_EQ(one.Errors, eight.Errors);
        EXPECT_TRUE(one.Accumulation == eight.Accumulation);
        // The run went back to one thread with the scratch files it needs.
        EXPECT_EQ(eight.Scratch, OneThreadScratch());
    }
}

// A stratum document that cannot be loaded stops the run where one thread
// stops it as on one thread: the run files of the last run stay as they
// were, and the same boxes are shown, in the same order. The documents load
// in working copies whose scratch files all go.
TEST_F(TractStrataOnThreads, AStratumThatCannotBeLoadedStopsTheRunAsOnOneThread) {
    const std::vector<std::string> saved = SaveStrata();
    const auto workFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(doc_->WorkFilePath("x")).parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // S6 loads on a thread of the first round; on eight threads S8 loads on
    // the run's own thread while the first round compiles.
    for (const std::size_t broken : {6u, 8u}) {
        const std::string intact = qvtest::ReadFileBytes(saved[broken]);
        struct Case {
            const char* name;
            std::string bytes;
        } cases[] = {
            {"not a cruise", "not a cruise"},
            // The settings are whole, the plots cut short.
            {"cut short", intact.substr(0, intact.size() - intact.size() / 4)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " S" + std::to_string(broken));
            qvtest::WriteFileBytes(saved[broken], c.bytes);
            StratifiedTractRequest request;
            request.Files = saved;
            request.SplitChoice = 1;
            std::vector<std::string> boxes[2], left[2];
            TractFiles files[2];
            for (const int threads : {1, 8}) {
                presenter_.Clear();
                const int i = threads == 1 ? 0 : 1;
                qvtest::WriteFileBytes(doc_->WorkFilePath(run_files::kReport), "the last run's report");
                qvtest::WriteFileBytes(doc_->WorkFilePath(run_files::kErrors), "the last run's errors");
                files[i] = Run(request, threads);
                for (const auto& box : presenter_.Boxes()) boxes[i].push_back(box.text);
                EXPECT_FALSE(files[i].Outcome.Compiled);
                left[i] = workFiles();
            }
            EXPECT_EQ(left[0], left[1]);
            EXPECT_EQ(files[0].Report, "the last run's report");
            EXPECT_EQ(files[0].Errors, "the last run's errors");
            EXPECT_TRUE(files[0].Report == files[1].Report) << "the reports differ";
            EXPECT_EQ(files[0].Errors, files[1].Errors);
            EXPECT_EQ(files[0].Outcome.ErrorCount, files[1].Outcome.ErrorCount);
            EXPECT_EQ(boxes[0], boxes[1]);
            EXPECT_TRUE(std::any_of(boxes[1].begin(), boxes[1].end(), [&](const std::string& text) {
                return text.find(saved[broken]) != std::string::npos;
            }));
        }
        qvtest::WriteFileBytes(saved[broken], intact);
    }
}

// The tract's accumulation file is made only by a run whose strata go one
// after another: one that cannot make it stops there with its box, on one
// thread and after going back from threads, and leaves the run's other
// scratch files gone; a run on threads does without it.
TEST_F(TractStrataOnThreads, OnlyARunOnOneThreadNeedsTheAccumulationFile) {
    // A folder where the file would go cannot be opened as one.
    const std::filesystem::path blocked = doc_->WorkFilePath("DataForAllStrata.tmp");
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    struct Case {
        const char* name;
        int threads;
        int sharingStratum;  // -1: none
        bool compiled;
    } cases[] = {
        {"one thread", 1, -1, false},
        {"threads", 8, -1, true},
        {"back to one thread", 8, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StratifiedTractRequest request;
        request.Files = SaveStrata(c.sharingStratum);
        request.SplitChoice = 1;
        presenter_.Clear();
        const TractFiles files = Run(request, c.threads);
        EXPECT_EQ(files.Outcome.Compiled, c.compiled);
        const bool shown = std::any_of(presenter_.Boxes().begin(), presenter_.Boxes().end(),
                                       [](const auto& box) { return box.text == kMsgNoScratchFiles; });
        EXPECT_EQ(shown, !c.compiled);
        EXPECT_TRUE(std::filesystem::is_directory(blocked));
        for (const char* name : {"DataForAllStrataByGroup.tmp", "IndexForAllStrata.tmp"})
            EXPECT_FALSE(std::filesystem::exists(doc_->WorkFilePath(name))) << name;
    }
    std::filesystem::remove(blocked);
}

// A tract whose strata put their species on inside-bark fits notes each
// fit once, below the heading of the first stratum that uses it, whether the
// strata are compiled one after another or side by side.
TEST_F(TractStrataOnThreads, EachInsideBarkFitIsNotedOncePerRun) {
    StratifiedTractRequest request;
    request.Files = SaveStrata(-1, [](CQuorvelDoc& doc, int k) {
        for (std::size_t s = 0; s < 4; ++s) doc.SpeciesFunction[s] = 200;
        if (k >= 6) doc.SpeciesFunction[0] = 201;  // a fit the strata before S6 do not use
    });
    request.SplitChoice = 1;
    std::string errors[2];
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const TractFiles files = Run(request, threads);
        ASSERT_TRUE(files.Outcome.Compiled);
        const std::string& text = files.Errors;
        EXPECT_EQ(Count(text, "fitted inside bark only"), 2u) << text;
        const std::size_t first = text.find("Profile function 201 fitted inside bark only");
        const std::size_t later = text.find("Profile function 202 fitted inside bark only");
        ASSERT_NE(first, std::string::npos);
        ASSERT_NE(later, std::string::npos);
        EXPECT_GT(first, text.find("---------Errors for tract S0\n"));
        EXPECT_LT(first, text.find("---------Errors for tract S1\n"));
        EXPECT_GT(later, text.find("---------Errors for tract S6\n"));
        EXPECT_LT(later, text.find("---------Errors for tract S7\n"));
        errors[threads == 1 ? 0 : 1] = text;
    }
    EXPECT_EQ(errors[0], errors[1]);
}

// The "Compilation threads" setting caps the threads; QUORVEL_THREADS caps
// them further.
TEST_F(TractStrataOnThreads, TheSettingAndTheEnvironmentCapTheThreads) {
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    struct Case {
        int stored;
        const char* environment;
        int expected;  // 0: more than one
    } cases[] = {{1, nullptr, 1}, {2, nullptr, 2}, {-3, nullptr, 0}, {0, "1", 1}, {2, "1", 1}};
    StratifiedTractRequest request;
    request.Files = SaveStrata();
    request.SplitChoice = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.environment ? std::string(" env ") + c.environment : ""));
        ASSERT_TRUE(store.WriteInt("Options", "CompilationThreads", c.stored));
        ScopedEnv env("QUORVEL_THREADS", c.environment);
        EXPECT_EQ(CompilationThreadSetting(), c.stored > 0 ? c.stored : 0);
        const TractFiles files = Run(request, CompilationThreadSetting());
        ASSERT_TRUE(files.Outcome.Compiled);
        if (c.expected > 0)
            EXPECT_EQ(files.Outcome.Threads, c.expected);
        else
            EXPECT_GT(files.Outcome.Threads, 1);
    }
    store.DeleteValue("Options", "CompilationThreads");
}

}  // namespace
