// The readable listing of mode 1: the cruise-type lines, the species codes
// it leaves out, the stumpage lines, and the record body after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/writers/WriterTestSupport.h"

using qvtest::WriterTest;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST_F(WriterTest, ListingShowsPlotSizeOrFactorByCruiseType) {
    struct Case {
        int cruiseType;
        bool tally;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {0, false, {"     Cruise Type    : Plot", "     Plot Size      : 0.20000"}, {"     BAF Factor     : 10.00000"}},
        {2,
         true,
         {"     Cruise Type    : Double point", "     BAF Factor     : 10.00000", "     NumberOf Points: 7"},
         {"     Plot Size      : 10.00000"}},
        {1, false, {"     Data Entry Form: 1 - Indivdual Plot", "     BAF Factor     : 10.00000"},
         {"     NumberOf Points: 7"}},
    };
    for (const Case& c : cases) {
        doc->CruiseType = static_cast<std::uint16_t>(c.cruiseType);
        doc->DefaultPlotSize = c.cruiseType == 0 ? 0.2 : 10.0;
        doc->NumberOfPoints = 7;
        doc->EntryFormLayout = 0;
        doc->OnePlotFormLayout = c.tally ? 0 : 3;
        const auto lines = Lines(Write(1));
        EXPECT_EQ(lines[0], "Quorvel Ascii Plot File");
        EXPECT_EQ(lines[1], "");
        for (const std::string& l : c.present) EXPECT_TRUE(Has(lines, l)) << c.cruiseType << ": " << l;
        for (const std::string& l : c.absent) EXPECT_FALSE(Has(lines, l)) << c.cruiseType << ": " << l;
        EXPECT_EQ(Has(lines, "     Data Entry Form: 1 - Cumulative Tally"), c.tally);
    }
}

TEST_F(WriterTest, ListingLeavesOutEmptySpeciesCodesAndGivesEachProductItsPrice) {
    doc->SpeciesCodes.fill("");
    doc->SpeciesCodes[3] = "LP";
    doc->SpeciesLongNames[3] = "Loblolly pine";
    doc->SpeciesGroup[3] = 1;
    doc->GroupNames[1] = "Pines";
    doc->SawlogPrice[0] = 250.5f;
    doc->SawlogPriceUnit[0] = 1;
    doc->PulpwoodPrice[0] = 9.25f;
    doc->PulpwoodPriceUnit[0] = 3;
    doc->CalculateSawlog[0] = 1;
    doc->CalculatePeeler[0] = 0;
    const auto lines = Lines(Write(1));
    EXPECT_EQ(LinesStarting(lines, "Species Code : ").size(), 1u);
    EXPECT_TRUE(Has(lines, "Species Code : LP"));
    EXPECT_TRUE(Has(lines, "   Long name       : Loblolly pine"));
    EXPECT_TRUE(Has(lines, "   Group name      : Pines"));
    EXPECT_TRUE(Has(lines, "   Group number    : 2"));

    // Group 1's four product sections, in table order.
    const auto start = std::find(lines.begin(), lines.end(), "   Pulpwood Merchandising Specifcations");
    ASSERT_NE(start, lines.end());
    const std::vector<std::string> pulp(start, start + 10);
    EXPECT_EQ(pulp[4], "        Bolt length    : " + pulp[4].substr(25));
    EXPECT_EQ(pulp[5], "        Stumpage value : 9.25");
    EXPECT_EQ(pulp[6], "        Stumpage unit  : " + doc->PriceUnitNames[3]);
    const auto saw = std::find(start, lines.end(), "   Sawlog Merchandising Specifcations");
    ASSERT_NE(saw, lines.end());
    EXPECT_EQ(saw[4].substr(0, 25), "        Log length     : ");
    EXPECT_EQ(saw[5], "        Stumpage value : 250.50");
    EXPECT_EQ(saw[6], "        Stumpage unit  : " + doc->PriceUnitNames[1]);
    EXPECT_EQ(saw[7], "        Sawlog volume will be computed.");
    const auto peeler = std::find(start, lines.end(), "   Peeler Merchandising Specifcations");
    ASSERT_NE(peeler, lines.end());
    EXPECT_EQ(peeler[7], "        Peeler volume will not be computed.");
}

TEST_F(WriterTest, ListingIsFollowedByTheRecordBody) {
    qvtest::BuildSmallCruise(*doc);
    const auto listing = Lines(Write(1));
    const auto records = Lines(Write(2));
    EXPECT_TRUE(LinesStarting(listing, "QuorvelStandardAsciiPlotPointDataImportFile").empty());
    EXPECT_TRUE(LinesStarting(listing, "/|").empty());
    EXPECT_TRUE(Has(listing, "     Name           : Miller Creek 14"));
    // From the stratum blocks on both files are the same.
    const auto body = [](const std::vector<std::string>& lines) {
        const auto from = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.rfind("??[", 0) == 0; });
        return std::vector<std::string>(from, lines.end());
    };
    EXPECT_FALSE(body(records).empty());
    EXPECT_EQ(body(listing), body(records));
}
