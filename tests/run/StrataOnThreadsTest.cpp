// Strata compiled side by side: the run files read byte for byte as those
// of the same run on one thread, the error entries of each stratum in its
// place (numbered on, paged and limited across the strata), and two
// documents compiled at once give the reports each gives alone.
#include "run/RunCompilation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "platform/UsableProcessors.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/run/CompiledRunFiles.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace {

using qvtest::ScopedEnv;

constexpr int kStrata = 10;
constexpr std::uint32_t kPlotsPerStratum = 12;
constexpr int kTreesPerPlot = 12;

using RunFiles = CompiledRunFiles;

RunFiles Compile(CQuorvelDoc& doc, int threads) { return CompileRunFiles(doc, threads); }

// Gives the first rows of plot p a species code the document does not list:
// each such row is an error entry in the check pass and in every group pass.
void SpoilRows(CQuorvelDoc& doc, std::uint32_t p, int rows) {
    ASSERT_EQ(doc.ReadPlotHeader(p), 1);
    const std::uint32_t page = doc.PageList[0];
    ASSERT_EQ(doc.ReadTreePage(page), 1);
    for (int r = 0; r < rows; ++r) doc.TreeSpecies[static_cast<std::size_t>(r)] = "ZZ";
    ASSERT_EQ(doc.WriteTreePage(page), 1);
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

std::unique_ptr<CQuorvelDoc> TenStrata() {
    auto doc = GeneratedStrata(kStrata, kPlotsPerStratum, kTreesPerPlot);
    doc->PrintCompositeStandTables = 0;
    // A site index species outside the code list: every stratum logs it as
    // a run entry, whose place among the strata's entries the tests follow.
    doc->SiteIndexSpecies = "ZZ";
    return doc;
}

class StrataOnThreads : public ::testing::Test {
protected:
    ScopedEnv noCap{"QUORVEL_THREADS", nullptr};
    // Eight processors whatever the machine has: the runs get their threads.
    platform::ScopedUsableProcessors processors{8};
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
};

TEST_F(StrataOnThreads, RunFilesEqualThoseOfOneThread) {
    auto doc = TenStrata();
    const RunFiles one = Compile(*doc, 1);
    const RunFiles eight = Compile(*doc, 8);
    ASSERT_TRUE(one.Run.Compiled) << one.Run.Failure;
    ASSERT_TRUE(eight.Run.Compiled) << eight.Run.Failure;
    EXPECT_EQ(one.Run.Threads, 1);
    EXPECT_GT(eight.Run.Threads, 1);
    ASSERT_EQ(eight.Run.Strata.size(), static_cast<std::size_t>(kStrata));
    for (int s = 0; s < kStrata; ++s) EXPECT_EQ(eight.Run.Strata[static_cast<std::size_t>(s)], "S" + std::to_string(s + 1));
    // Every stratum has its tables; the strata differ, so a stratum's
    // tables in another's place would show.
    EXPECT_EQ(Count(one.Report, "General cruise information"), static_cast<std::size_t>(kStrata));
    // The generated document names no listed site index species: each
    // stratum logs that as a run entry.
    EXPECT_EQ(Count(one.Errors, "Error @\n      : Invalid site index species code.\n"),
              static_cast<std::size_t>(kStrata));
    EXPECT_TRUE(one.Report == eight.Report) << "the reports differ";
    EXPECT_EQ(one.Errors, eight.Errors);
}

// Every stratum logs one run entry (the site index species), S3 180 tree
// entries (its rows in three passes), S5 360 and S8 3: the 500-entry limit
// is reached inside S5 (after 185 entries, S5 writes 315), S8's tree
// entries are dropped while the run entries of S6 to S10 are not, and the
// form feeds run on from stratum to stratum.
TEST_F(StrataOnThreads, ErrorEntriesKeepTheirPlaceAcrossStrata) {
    auto doc = TenStrata();
    // Plot p belongs to stratum p % 10 + 1.
    for (std::uint32_t k = 0; k < 5; ++k) SpoilRows(*doc, 2 + 10 * k, 12);   // S3: 60 rows
    for (std::uint32_t k = 0; k < 10; ++k) SpoilRows(*doc, 4 + 10 * k, 12);  // S5: 120 rows
    SpoilRows(*doc, 7, 1);                                                    // S8: 1 row
    const RunFiles one = Compile(*doc, 1);
    const RunFiles eight = Compile(*doc, 8);
    ASSERT_TRUE(one.Run.Compiled) << one.Run.Failure;
    ASSERT_TRUE(eight.Run.Compiled) << eight.Run.Failure;
    EXPECT_GT(eight.Run.Threads, 1);
    EXPECT_EQ(one.Errors, eight.Errors);
    EXPECT_EQ(one.Run.ErrorCount, eight.Run.ErrorCount);
    EXPECT_TRUE(one.Report == eight.Report) << "the reports differ";

    const std::string& errors = eight.Errors;
    EXPECT_EQ(Count(errors, "Error @ Plot"), 180u + 315u);
    EXPECT_EQ(Count(errors, "Invalid site index species code."), static_cast<std::size_t>(kStrata));
    EXPECT_EQ(errors.find("Error @ Plot"), errors.find("Error @ Plot 3, Page 1, Record 1\n"));
    EXPECT_NE(errors.find("Error @ Plot 95, Page 1, Record 12\n"), std::string::npos);  // S5's last plot
    EXPECT_EQ(errors.find("Error @ Plot 8, "), std::string::npos);
    // S3's entries come before S5's.
    EXPECT_LT(errors.rfind("Error @ Plot 43, "), errors.find("Error @ Plot 5, "));
}

// Two documents, each in an instance of its own, compiled at the same time
// on two threads (each run with strata on threads of its own) report what
// each reports when compiled alone.
TEST_F(StrataOnThreads, TwoDocumentsAtOnceReportAsOneAfterTheOther) {
    auto first = TenStrata();
    qvtest::InstanceFolders second;
    auto other = generated_cruise_detail::Generate(
        40, 15, [](std::uint32_t p) { return p % 2 ? std::string("East") : std::string("West"); },
        [](std::uint32_t p) { return p % 2 ? 1.2f : 0.9f; });
    other->StratumNames = {"West", "East"};
    other->StratumAreas = {120.0, 80.0};
    other->PrintCompositeStandTables = 0;
    SpoilRows(*other, 5, 2);

    const RunFiles firstAlone = Compile(*first, 0);
    const RunFiles otherAlone = Compile(*other, 0);
    ASSERT_TRUE(firstAlone.Run.Compiled) << firstAlone.Run.Failure;
    ASSERT_TRUE(otherAlone.Run.Compiled) << otherAlone.Run.Failure;
    ASSERT_NE(otherAlone.Errors, "");

    RunFiles firstTogether, otherTogether;
    std::thread a([&] { firstTogether = Compile(*first, 0); });
    std::thread b([&] { otherTogether = Compile(*other, 0); });
    a.join();
    b.join();
    EXPECT_TRUE(firstAlone.Report == firstTogether.Report) << "the first document's reports differ";
    EXPECT_EQ(firstAlone.Errors, firstTogether.Errors);
    EXPECT_TRUE(otherAlone.Report == otherTogether.Report) << "the second document's reports differ";
    EXPECT_EQ(otherAlone.Errors, otherTogether.Errors);
}

TEST(CompilationThreads, SettingAndEnvironmentCapTheMachinesCount) {
    const platform::ScopedUsableProcessors processors(6);
    const int machine = 6;
    struct Case {
        int setting;
        const char* environment;  // null: unset
        int expected;
    };
    const Case cases[] = {
        {0, nullptr, machine},
        {1, nullptr, 1},
        {machine + 5, nullptr, machine},
        {0, "1", 1},
        {0, "0", machine},      // not above 0: no cap
        {0, "two", machine},    // not a number: no cap
        {0, "3x", machine},
        {2, "1", 1},
        {1, "4", 1},
        {0, "100000", machine},
    };
    ScopedEnv unset("QUORVEL_THREADS", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " / " + (c.environment ? c.environment : "unset"));
        ScopedEnv env("QUORVEL_THREADS", c.environment);
        EXPECT_EQ(CompilationThreadCount(c.setting), c.expected);
    }
}

// A run by strata of a document whose species are on an inside-bark fit
// notes once how their outside-bark diameters are taken, whether its strata
// are compiled one after another or side by side.
TEST_F(StrataOnThreads, InsideBarkFitIsNotedOncePerRun)
{
    auto doc = GeneratedStrata(3, 4, 6);
    for (std::size_t s = 0; s < 4; ++s) doc->SpeciesFunction[s] = 200;
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        const RunFiles files = Compile(*doc, threads);
        ASSERT_TRUE(files.Run.Compiled) << files.Run.Failure;
        EXPECT_EQ(files.Run.Strata.size(), 3u);
        std::size_t notes = 0;
        for (std::size_t at = files.Errors.find("fitted inside bark only"); at != std::string::npos;
             at = files.Errors.find("fitted inside bark only", at + 1))
            ++notes;
        EXPECT_EQ(notes, 1u) << files.Errors;
    }
}

}  // namespace
