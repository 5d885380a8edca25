// The report-workbook module beside a stratum's trees computed side by side:
// the module does not hold the trees to one thread, it takes its calls from
// the applying thread in their order. A recording module sees every plot,
// tree and plot-totals call with the values, texts and tables of one thread;
// the report module writes the same workbook (every list and statistics
// sheet), report and error file (past its 500 entries) on 1, 2 and 8 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/EveryListOptions.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/MainFrameLink.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/ReportSink.h"
#include "engine/compilation/StratumCompilation.h"
#include "platform/ModuleLoader.h"
#include "platform/UsableProcessors.h"
#include "platform/VectorRegisters.h"
#include "tests/run/CompiledRunFiles.h"
#include "tests/reports/VariedStratum.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The varied stratum with what the module reads of the document beside the
// records: each plot's identifier, position and custom values, and each
// tree's custom value and text.
std::unique_ptr<CQuorvelDoc> StratumWithCustomFields()
{
    auto doc = qvtest::VariedStratum();
    for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
        EXPECT_EQ(doc->ReadPlotHeader(p), 1);
        doc->PlotId = "P" + std::to_string(p + 1);
        doc->CruiserId = p % 2 ? "AB" : "CD";
        doc->Latitude = 45.0 + 0.001 * p;
        doc->Longitude = -122.0 - 0.001 * p;
        doc->CustomPlotValues[0] = 1.5 * p;
        doc->CustomPlotTexts[0] = "plot note " + std::to_string(p);
        EXPECT_EQ(doc->WritePlotHeader(p), 1);
        const std::uint32_t page = doc->PageList[0];
        doc->CustomTreeFieldsDefined = 0;
        EXPECT_EQ(doc->ReadTreePage(page), 1);
        for (int r = 0; r < qvtest::kVariedTreesPerPlot; ++r) {
            const auto i = static_cast<std::size_t>(r);
            doc->CustomTreeValues[0][i] = 100.0 * p + r;
            doc->CustomTreeTexts[0][i] = "tree " + std::to_string(p) + "." + std::to_string(r);
        }
        doc->CustomTreeFieldsDefined = 1;
        EXPECT_EQ(doc->WriteTreePage(page), 1);
    }
    return doc;
}

// Installs main-window settings naming the module for one test.
struct ModuleInstalled {
    explicit ModuleInstalled(const std::string& module) : kept(MainFrameSettings)
    {
        settings.ExportDll = module;
        MainFrameSettings = &settings;
    }
    ~ModuleInstalled() { MainFrameSettings = kept; }
    MainFrameDocumentSettings settings;
    MainFrameDocumentSettings* kept;
};

// Eight processors for the program, whatever the machine has: the runs on
// 2 and 8 threads get their threads.
class ExportTreesOnThreads : public qvtest::ServerRunTest {
protected:
    platform::ScopedUsableProcessors processors_{8};
};

// The report module loaded and held for a test (the runs load the same
// module and leave it loaded), its own copy of the processor count set to
// eight as well: its lane and its lists' threads are used on any machine.
class ReportModuleOnEightProcessors {
public:
    ReportModuleOnEightProcessors() : module_(LoadModuleByName(QV_EXPORT_MODULE))
    {
        EXPECT_NE(module_, nullptr) << LastModuleError();
        set_ = reinterpret_cast<Set>(GetModuleEntry(module_, "QvSetUsableProcessorsForTests"));
        EXPECT_NE(set_, nullptr);
        if (set_ != nullptr) before_ = set_(8);
    }
    ~ReportModuleOnEightProcessors()
    {
        if (set_ != nullptr) set_(before_);
        FreeModule(module_);
    }
    ReportModuleOnEightProcessors(const ReportModuleOnEightProcessors&) = delete;
    ReportModuleOnEightProcessors& operator=(const ReportModuleOnEightProcessors&) = delete;

private:
    using Set = std::size_t (*)(std::size_t);
    void* module_;
    Set set_ = nullptr;
    std::size_t before_ = 0;
};

TEST_F(ExportTreesOnThreads, RecordingModuleSeesTheCallsOfOneThread)
{
    const std::string path = std::string(QV_EXPORT_RECORDERS) + "/recorder_full/ExportRecorder.so";
    void* module = LoadModuleByName(path);  // held, so the records outlive the run's own handle
    ASSERT_NE(module, nullptr) << LastModuleError();
    using Recorded = std::vector<std::string>* (*)();
    const auto calls = reinterpret_cast<Recorded>(GetModuleEntry(module, "RecordedCalls"));
    const auto digests = reinterpret_cast<Recorded>(GetModuleEntry(module, "RecordedDigests"));
    const auto customTexts = reinterpret_cast<Recorded>(GetModuleEntry(module, "RecordedTreeCustomTexts"));
    ASSERT_TRUE(calls && digests && customTexts);
    const ModuleInstalled installed(path);
    auto doc = StratumWithCustomFields();

    struct Seen {
        CompiledRunFiles files;
        std::vector<std::string> calls, digests, customTexts;
    };
    const auto compile = [&](int threads) {
        calls()->clear();
        digests()->clear();
        customTexts()->clear();
        Seen seen{CompileRunFiles(*doc, threads), *calls(), *digests(), *customTexts()};
        EXPECT_TRUE(seen.files.Run.Compiled) << seen.files.Run.Failure;
        return seen;
    };
    const Seen one = compile(1);
    EXPECT_EQ(one.files.Run.TreeThreads, 1);
    EXPECT_GE(one.files.Run.ErrorCount, 500);
    ASSERT_GT(std::count(one.calls.begin(), one.calls.end(), "tree"), 4000);
    EXPECT_NE(std::find(one.customTexts.begin(), one.customTexts.end(), "tree 399.19"), one.customTexts.end());
    for (const int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        const Seen many = compile(threads);
        EXPECT_EQ(many.files.Run.TreeThreads, threads);
        EXPECT_EQ(many.calls, one.calls);
        ASSERT_EQ(many.digests.size(), one.digests.size());
        for (std::size_t k = 0; k < one.digests.size(); ++k)
            ASSERT_TRUE(many.digests[k] == one.digests[k])
                << "call " << k << " (" << one.digests[k].substr(0, one.digests[k].find('|')) << ") differs";
        EXPECT_EQ(many.customTexts, one.customTexts);
        EXPECT_TRUE(many.files.Report == one.files.Report) << "the reports differ";
        EXPECT_EQ(many.files.Errors, one.files.Errors);
    }
    FreeModule(module);
}

TEST_F(ExportTreesOnThreads, WorkbookWithEveryListIsThatOfOneThread)
{
    WriteEveryListAndStatisticsSheet(true);
    const ReportModuleOnEightProcessors moduleProcessors;
    ModuleInstalled installed(QV_EXPORT_MODULE);
    auto doc = StratumWithCustomFields();
    doc->SetPathName(folders.Work("Varied.qvd").string());
    const fs::path workbook = folders.Work("Varied.xlsx");

    struct Written {
        CompiledRunFiles files;
        std::string workbook;
    };
    const auto compile = [&](int threads) {
        Written written{CompileRunFiles(*doc, threads), {}};
        EXPECT_TRUE(written.files.Run.Compiled) << written.files.Run.Failure;
        EXPECT_EQ(LastExportStatus, 0);
        written.workbook = qvtest::ReadFileBytes(workbook);
        fs::remove(workbook);
        return written;
    };
    // The reference run is one thread in all: the module's own threads (its
    // tree and plot lane, its lists and save) are held to one as well.
    const Written one = [&] {
        const qvtest::ScopedEnv oneThread("QUORVEL_THREADS", "1");
        return compile(1);
    }();
    EXPECT_TRUE(one.files.Run.ExportModuleUsed);
    EXPECT_GE(one.files.Run.ErrorCount, 500);
    ASSERT_GT(one.workbook.size(), 100000u);
    for (const int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        const Written many = compile(threads);
        EXPECT_EQ(many.files.Run.TreeThreads, threads);
        EXPECT_TRUE(many.workbook == one.workbook) << "the workbooks differ";
        EXPECT_TRUE(many.files.Report == one.files.Report) << "the reports differ";
        EXPECT_EQ(many.files.Errors, one.files.Errors);
    }
    // A run without the module on threads keeps its workers and batches for
    // the next compilation: the module's run on threads takes them.
    installed.settings.ExportDll.clear();
    EXPECT_TRUE(CompileRunFiles(*doc, 8).Run.Compiled);
    installed.settings.ExportDll = QV_EXPORT_MODULE;
    const Written kept = compile(8);
    EXPECT_TRUE(kept.workbook == one.workbook) << "the workbooks differ";
    EXPECT_TRUE(kept.files.Report == one.files.Report) << "the reports differ";
}

// Small batches go round many times while the module's lane still reads the
// tree calls kept in the batches applied before: the workbook is still that
// of one thread, with the module's own threads held to one as well.
TEST_F(ExportTreesOnThreads, SmallBatchesGoRoundWhileTheModuleReadsTheirTrees)
{
    WriteEveryListAndStatisticsSheet(true);
    const ReportModuleOnEightProcessors moduleProcessors;
    const ModuleInstalled installed(QV_EXPORT_MODULE);
    auto doc = qvtest::VariedStratum();
    doc->SetPathName(folders.Work("Varied.qvd").string());
    const fs::path workbook = folders.Work("Varied.xlsx");
    const auto compile = [&](int threads, int batchTrees) {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->TreeThreads = threads;
        calc->TreeBatchTrees = batchTrees;
        int errors = 0;
        CompileStratum(*doc, *calc, nullptr, &errors, 0);
        EXPECT_EQ(calc->TreeThreadsUsed, threads);
        calc.reset();  // the run's end: the module saves the workbook
        EXPECT_EQ(LastExportStatus, 0);
        std::string bytes = qvtest::ReadFileBytes(workbook);
        fs::remove(workbook);
        return bytes;
    };
    const std::string one = [&] {
        const qvtest::ScopedEnv oneThread("QUORVEL_THREADS", "1");
        return compile(1, 0);
    }();
    ASSERT_GT(one.size(), 100000u);
    const struct {
        int threads, batchTrees;
    } runs[] = {{8, 37}, {3, 1}};
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << r.threads << " threads, batches of " << r.batchTrees);
        EXPECT_TRUE(compile(r.threads, r.batchTrees) == one) << "the workbooks differ";
    }
}

// Whether the upper halves of the vector registers were in use as each group's tables came.
class VectorStateRecorder : public ReportSink {
public:
    std::vector<int> InUse;
    void BeginStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void CruiseInformation(CQuorvelDoc&, CCruiseCalc&) override {}
    void EndStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void GroupTables(CQuorvelDoc&, CCruiseCalc&, int, int) override
    {
        InUse.push_back(platform::UpperVectorHalvesInUse());
    }
};

// The program's own Qt calls (the application object, settings, texts) and
// the module's start can leave the upper halves of the vector registers in
// use; the compilation after them, and every tree thread started from it,
// then ran five times slower. The compilation and the module's calls clear
// them.
TEST_F(ExportTreesOnThreads, CompilationRunsWithTheUpperVectorHalvesClear)
{
    WriteEveryListAndStatisticsSheet(false);
    auto doc = qvtest::VariedStratum();
    doc->SetPathName(folders.Work("Varied.qvd").string());
    for (const std::string& module : {std::string(), std::string(QV_EXPORT_MODULE)}) {
        const ModuleInstalled installed(module);
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(module + " on " + std::to_string(threads));
            __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
            if (platform::UpperVectorHalvesInUse() != 1)
                GTEST_SKIP() << "the processor does not tell whether the upper halves are in use";
            auto calc = std::make_unique<CCruiseCalc>();
            calc->TreeThreads = threads;
            VectorStateRecorder recorder;
            int errors = 0;
            CompileStratum(*doc, *calc, nullptr, &errors, 0, &recorder);
            EXPECT_EQ(calc->Export->Used, !module.empty());
            ASSERT_FALSE(recorder.InUse.empty());
            for (const int inUse : recorder.InUse)
                EXPECT_EQ(inUse, 0);
        }
    }
}

}  // namespace
