// The plot search by plot ID: counts kept plots only, lists every plot with
// its document-wide number, and narrows the list to one stratum.
#include <gtest/gtest.h>

#include "document/model/PlotIdSearch.h"
#include "tests/document/CommandTestSupport.h"

namespace {

class PlotIdSearchTest : public qvtest::CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        struct Plot {
            const char* id;
            const char* stratum;
            int keep;
            std::uint8_t status;
        };
        const Plot plots[] = {{"A1", "s1", 1, 0}, {"A1", "S1", 0, 0}, {"B7", "", 1, 0x40}, {"", "S1", 1, 0x80}};
        doc->StratumIdCase = 1;
        doc->PlotCount = 4;
        for (std::uint32_t i = 0; i < 4; ++i) {
            doc->PlotId = plots[i].id;
            doc->StratumId = plots[i].stratum;
            doc->PlotStatus = plots[i].keep;
            doc->GpsVisitType = plots[i].status;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
    }
};

TEST_F(PlotIdSearchTest, CountsKeptPlotsAndListsAllOfThem) {
    PlotIdSearch search;
    search.plotId = "A1";
    int first = 99;
    EXPECT_EQ(search.FindPlotsById(*doc, first, 0), 1);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(search.lines.empty()) << "counting alone lists nothing";

    EXPECT_EQ(search.FindPlotsById(*doc, first, 1), 1);
    ASSERT_EQ(search.lines.size(), 4u);
    EXPECT_EQ(search.lines[0].text, "A1/1/S1 | -- Kept -- Active");
    EXPECT_EQ(search.lines[1].text, "A1/2/S1 | -- Deleted -- Active");
    EXPECT_EQ(search.lines[2].text, "B7/3/Unknown | -- Kept -- Inactive");
    EXPECT_EQ(search.lines[3].text, "Unknown/4/S1 | -- Kept -- Unvisited");
    EXPECT_EQ(search.stratumLines, (std::vector<std::string>{"All Strata", "S1", "Unknown"}));

    search.plotId = "a1";
    EXPECT_EQ(search.FindPlotsById(*doc, first, 0), 0) << "plot IDs compare case-sensitively";
    EXPECT_EQ(first, -1);
    search.plotId = "Unknown";
    EXPECT_EQ(search.FindPlotsById(*doc, first, 0), 1);
    EXPECT_EQ(first, 3);
}

TEST_F(PlotIdSearchTest, AStratumFilterKeepsDocumentWideNumbers) {
    PlotIdSearch search;
    int first = 0;
    search.FindPlotsById(*doc, first, 1);
    search.stratumFilterIndex = 2;
    search.stratumFilterName = "Unknown";
    search.FindPlotsById(*doc, first, 1);
    ASSERT_EQ(search.lines.size(), 1u);
    EXPECT_EQ(search.lines[0].text, "B7/3/Unknown | -- Kept -- Inactive");
    EXPECT_EQ(search.lines[0].plotIndex, 2);
    EXPECT_EQ(search.stratumLines.size(), 3u) << "the stratum list keeps every stratum";
}

}  // namespace
