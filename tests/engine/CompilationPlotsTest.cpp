#include "engine/compilation/CompilationPlots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

// The plot headers a compilation run keeps: plots whose custom values are
// the same share their bytes, so each plot must still come back with its own
// values, also after a pass stores one plot's header anew.
TEST(CompilationPlotsTest, EachPlotComesBackWithItsOwnCustomValues) {
    const int savedRunMode = RunMode;
    RunMode = 1;
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    // Runs of equal custom blocks, a change, and a return to an earlier block.
    const std::vector<double> values = {1.5, 1.5, 2.5, 1.5, 1.5};
    for (std::uint32_t p = 0; p < values.size(); ++p) {
        doc->InitNewPlotHeader(0);
        doc->PlotStatus = 1;
        doc->PlotId = "P" + std::to_string(p);
        doc->CustomPlotValues[0] = values[p];
        doc->CustomPlotTexts[3] = "text " + std::to_string(values[p]);
        ASSERT_EQ(doc->WritePlotHeader(p), 1);
    }
    doc->PlotCount = static_cast<std::uint32_t>(values.size());

    CompilationPlots plots(*doc);
    auto expectPlots = [&](const std::vector<double>& expected) {
        for (std::uint32_t p = 0; p < expected.size(); ++p) {
            SCOPED_TRACE(p);
            doc->CustomPlotValues[0] = -1.0;
            ASSERT_TRUE(plots.LoadHeader(*doc, p));
            EXPECT_EQ(doc->PlotId, "P" + std::to_string(p));
            EXPECT_EQ(doc->CustomPlotValues[0], expected[p]);
            EXPECT_EQ(doc->CustomPlotTexts[3], "text " + std::to_string(values[p]));
            // What the run hands back is what the file now holds.
            const std::vector<std::uint8_t> kept = doc->EncodePlotHeaderBytes();
            ASSERT_EQ(doc->ReadPlotHeader(p), 1);
            EXPECT_EQ(doc->EncodePlotHeaderBytes(), kept);
        }
    };
    expectPlots(values);

    // Plot 1 shares its block with plots 0, 3 and 4; a new value for it
    // changes plot 1 alone.
    ASSERT_TRUE(plots.LoadHeader(*doc, 1));
    doc->CustomPlotValues[0] = 9.0;
    ASSERT_EQ(plots.StoreHeader(*doc, 1), 1);
    expectPlots({1.5, 9.0, 2.5, 1.5, 1.5});
    RunMode = savedRunMode;
}

}  // namespace
