// Tree records with a typing slip: a numeric field that is not wholly a
// number, or a record short of the fields the file's trees have whose last
// fields are not those of a shorter record, gets an error line naming the
// plot, line and field, and the tree is not read; its extension and grade
// lines go with it. A shorter record that reads as one is a tree.
#include "tests/io/imports/ImportTestSupport.h"

namespace {

using qvtest::ImportTest;
using qvtest::kHeader;
using qvtest::TreeLine;

constexpr const char* kPlot = "Plot0 0.1 0.01\r\n*  UPLAND P9 0 0 X 0\r\n";

struct SlipCase {
    const char* name;
    std::string trees;     // tree lines after a first good WO tree of 12.0
    int errors;
    std::string message;   // a part of the error line ("" when none)
    std::vector<std::string> species;  // the trees read, in order
};

class TreeSlips : public ImportTest, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(TreeSlips, AreReportedAndNotRead) {
    const SlipCase& c = GetParam();
    const auto run = Import(std::string(kHeader) + kPlot + TreeLine() + c.trees + TreeLine("HI", "1", "9.0"));
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, c.errors) << run.errorText;
    if (!c.message.empty()) {
        EXPECT_NE(run.errorText.find(c.message), std::string::npos) << run.errorText;
        EXPECT_NE(run.errorText.find("Plot 1 (P9)"), std::string::npos) << run.errorText;
        // The line of the slip: header, plot, location, good tree, then the slip.
        EXPECT_NE(run.errorText.find("Error @ Import file record 5\n"), std::string::npos) << run.errorText;
    }
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    // Rows beyond the trees read keep the new-row values (no dbh).
    std::vector<std::string> species;
    for (std::size_t r = 0; r < 8 && doc->TreeDbh[r] > 0.0f; ++r) species.push_back(doc->TreeSpecies[r]);
    EXPECT_EQ(species, c.species);
    // The good tree before the slip keeps its own extension values.
    EXPECT_FLOAT_EQ(doc->TreeDbh[0], 12.0f);
    EXPECT_EQ(doc->TreeCategoryA[0], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ascii, TreeSlips,
    ::testing::Values(
        SlipCase{"LetterInDbh", TreeLine("RO", "1", "1x.4"), 1, "field 3: \"1x.4\" is not a number", {"WO", "HI"}},
        SlipCase{"LetterInCount", TreeLine("RO", "1O"), 1, "field 2: \"1O\"", {"WO", "HI"}},
        SlipCase{"TrailingGarbageInDefect", TreeLine("RO", "1", "12.0", "0 5%"), 1, "field 18", {"WO", "HI"}},
        SlipCase{"OneFieldShortIsAShorterRecord", TreeLine("RO", "1", "12.0", "0"), 0, "", {"WO", "RO", "HI"}},
        SlipCase{"OneFieldShortWithADefectForItsStatus", TreeLine("RO", "1", "12.0", "25"), 1,
                 "tree record of 17 fields where the file's trees have 18, and its last fields are not those of a "
                 "shorter record",
                 {"WO", "HI"}},
        SlipCase{"TwoFieldsShortWithANumberForItsPulpwoodFlag",
                 "RO 1 12.0 32 32 0 8 78 SL 0 60 0 0 No No 7\r\n", 1, "tree record of 16 fields", {"WO", "HI"}},
        SlipCase{"ExtensionAndGradesGoWithTheTree",
                 TreeLine("RO", "1", "1x.4") + "& 003Live  002None 0.50 0\r\n% 0 0 5\r\n", 1, "\"1x.4\"",
                 {"WO", "HI"}},
        SlipCase{"ExponentAndSignedNumbersAreNumbers", TreeLine("RO", "+1", "1.2e1", "0 -0"), 0, "",
                 {"WO", "RO", "HI"}},
        SlipCase{"LongerRecordIsNoSlip", TreeLine("RO") , 0, "", {"WO", "RO", "HI"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Files of an older layout hold tree records of fewer fields throughout:
// their trees read without an error.
TEST_F(ImportTest, ShortLayoutThroughoutReadsWithoutErrors) {
    const auto line = [](const std::string& spc) { return spc + " 1 12.0 32 32 0 8 78 SL 0 60 0 0 No No\r\n"; };
    const auto run = Import(std::string(kHeader) + kPlot + line("WO") + line("RO"));
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
}

// The first tree of a plot refused: its extension is not taken as an error
// of order, and the plot's trees start with the next good one.
TEST_F(ImportTest, RefusedFirstTreeTakesItsExtensionAlong) {
    const auto run = Import(std::string(kHeader) + kPlot + TreeLine("RO", "1", "1x.4") +
                            "& 003Live  002None 0.50 0\r\n" + TreeLine("HI"));
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 1) << run.errorText;
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    EXPECT_EQ(doc->TreeSpecies[0], "HI");
    EXPECT_EQ(doc->TreeCategoryA[0], 0);
    EXPECT_FLOAT_EQ(doc->TreeDbh[1], 0.0f);
}

// Records of 15 to 18 fields are all trees (the Part's shorter records):
// a tree without its defect, status or pulpwood flag keeps the new row's
// values for them, whatever the file's first tree carried.
TEST_F(ImportTest, ShorterTreeRecordsKeepTheNewRowsValues) {
    const std::string base = "32 32 0 8 78 SL 0 60 0 0 No No";
    const auto run = Import(std::string(kHeader) + kPlot + "WO 1 12.0 " + base + " Yes 3 40\r\n" +
                            "RO 1 13.0 " + base + " Yes 3\r\n" + "HI 1 14.0 " + base + " Yes\r\n" +
                            "BO 1 15.0 " + base + "\r\n" + "PO 1 16.0 " + base + " Yes 4 20\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    const struct {
        const char* species;
        float dbh;
        int pulpwoodOnly, status, defect;
    } rows[] = {{"WO", 12.0f, 1, 3, 40}, {"RO", 13.0f, 1, 3, 0}, {"HI", 14.0f, 1, 0, 0}, {"BO", 15.0f, 0, 0, 0},
                {"PO", 16.0f, 1, 4, 20}};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].species);
        EXPECT_EQ(doc->TreeSpecies[r], rows[r].species);
        EXPECT_FLOAT_EQ(doc->TreeDbh[r], rows[r].dbh);
        EXPECT_EQ(doc->TreePo[r], rows[r].pulpwoodOnly);
        EXPECT_EQ(doc->TreeRecordType[r], rows[r].status);
        EXPECT_EQ(doc->TreeDefect[r], rows[r].defect);
    }
}

}  // namespace
