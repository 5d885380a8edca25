#pragma once
// A stratum of 400 plots of 20 trees with rows of every kind a compute pass
// meets, and the server run, for the tests that compare trees computed side
// by side with trees computed one after another.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "bench/GeneratedCruise.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/ScopedEnv.h"

namespace qvtest {

constexpr std::uint32_t kVariedPlots = 400;
constexpr int kVariedTreesPerPlot = 20;

// Rows of every kind a compute pass meets, spread over the plots: trees with
// and without heights, form class, defect and counts, reproduction,
// off-plot and cull trees, sub-merchantable ones, and error rows (an unknown
// species in every pass, a top above the dbh). Group 5 has no weight per
// cord, which its first tree reports once.
inline std::unique_ptr<CQuorvelDoc> VariedStratum()
{
    auto doc = GeneratedStratum(kVariedPlots, kVariedTreesPerPlot);
    doc->PrintCompositeStandTables = 0;
    doc->GroupNames[3] = "Oaks";
    doc->GroupNames[5] = "Pines";
    doc->WeightPerCord[5] = 0.0f;
    for (auto& product : doc->ProductWeightPerCord)
        product[5] = 0.0f;
    for (std::uint32_t p = 0; p < kVariedPlots; ++p) {
        EXPECT_EQ(doc->ReadPlotHeader(p), 1);
        const std::uint32_t page = doc->PageList[0];
        EXPECT_EQ(doc->ReadTreePage(page), 1);
        for (int r = 0; r < kVariedTreesPerPlot; ++r) {
            const auto i = static_cast<std::size_t>(r);
            switch ((p * kVariedTreesPerPlot + static_cast<std::uint32_t>(r)) % 23) {
            case 1: doc->TreeRp[i] = 1; doc->TreeDbh[i] = 0.6f; doc->TreeMerchHeight[i] = 0.0f; break;
            case 2: doc->TreeProduct[i] = 5; break;
            case 3: doc->TreeOp[i] = 1; break;
            case 4: doc->TreeMerchHeight[i] = 0.0f; break;
            case 5: doc->TreeDefect[i] = 25; break;
            case 6: doc->TreeDbh[i] = 2.5f; doc->TreeMerchHeight[i] = 0.0f; break;
            case 7: doc->TreeSpecies[i] = "ZZ"; break;
            case 8: doc->TreeTm[i] = 40.0f; break;
            case 9: doc->TreeFormClass[i] = 78.0f; break;
            case 10: doc->TreeCount[i] = 3; break;
            case 11: doc->TreeProduct[i] = 1; break;
            default: break;
            }
        }
        EXPECT_EQ(doc->WriteTreePage(page), 1);
    }
    return doc;
}

// A server run (no questions, the workbook beside the document) in folders
// of its own, the thread count left to the test.
class ServerRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRunMode_ = RunMode;
        RunMode = 1;
    }
    void TearDown() override { RunMode = savedRunMode_; }
    ScopedEnv noCap{"QUORVEL_THREADS", nullptr};
    InstanceFolders folders;
    RecordingPresenter messages;
    int savedRunMode_ = 0;
};

}  // namespace qvtest
