// An import command that runs out of memory: the document goes back to where
// it was before the command, the user is told, and the program goes on.
#include "document/commands/ImportRollback.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"

namespace {

// Changes what the imports change: the way-point list, a stratum, the tract.
void Change(CQuorvelDoc& doc) {
    doc.WaypointPlotSizeList.emplace_back();
    doc.StratumNames.push_back("ADDED");
    doc.StratumAreas.push_back(5.0);
    doc.TractArea = 123.0;
}

}  // namespace

TEST(RunImportGuarded, OutOfMemoryTakesTheDocumentBackAndSaysSo) {
    qvtest::RecordingPresenter presenter;
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(1);
    doc.TractArea = 40.0;
    const std::size_t strata = doc.StratumNames.size();
    const std::size_t points = doc.WaypointPlotSizeList.size();

    EXPECT_EQ(RunImportGuarded(doc, [&]() -> int {
        Change(doc);
        throw std::bad_alloc();
    }, -1), -1);
    EXPECT_EQ(presenter.LastText(), kImportOutOfMemoryMessage);
    EXPECT_EQ(doc.TractArea, 40.0);
    EXPECT_EQ(doc.StratumNames.size(), strata);
    EXPECT_EQ(doc.WaypointPlotSizeList.size(), points);

    // A work that ends keeps its changes and its result.
    presenter.Clear();
    EXPECT_EQ(RunImportGuarded(doc, [&] {
        Change(doc);
        return 7;
    }, -1), 7);
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(doc.TractArea, 123.0);
    EXPECT_EQ(doc.WaypointPlotSizeList.size(), points + 1);
}

// The real thing: with its address space bounded, a child asks for more than
// it may have; the allocation fails, the guard catches it and the child goes
// on to its end.
TEST(RunImportGuarded, ARealAllocationFailureIsCaught) {
    if (qvtest::kAddressSanitizer) GTEST_SKIP() << "a failed allocation ends an AddressSanitizer process";
    const qvtest::RunCost cost = qvtest::MeasureInChild([] {
        qvtest::RecordingPresenter presenter;
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        if (!qvtest::BoundAddressSpace(std::size_t{256} << 20)) return 10;
        const int result = RunImportGuarded(doc, [&] {
            Change(doc);
            std::vector<char> huge(std::size_t{1} << 30, 'x');
            return static_cast<int>(huge[12]);
        }, -1);
        if (result != -1) return 1;
        if (presenter.LastText() != kImportOutOfMemoryMessage) return 2;
        return doc.TractArea == 123.0 ? 3 : 0;
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.result, 0);
}
