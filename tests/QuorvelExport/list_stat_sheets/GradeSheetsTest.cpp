// Worksheets 9 to 12, 27 and 28: the grade, grade value and row grade
// sheets, their layouts and counters, the grade names and the cord words.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"

#include <cmath>
#include <cstring>

namespace vvtest {
namespace {

using namespace qx;

class GradeSheetsTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        std::memset(&init_, 0, sizeof init_);
        for (int i = 0; i < 11; ++i) {
            defaults_[i] = "D" + std::to_string(i + 1);
            defaultList_[i].Text = defaults_[i].c_str();
        }
        for (auto& l : groupLists_) l.Text = "";
        init_.DocumentTables[5] = defaultList_;
        init_.DocumentTables[9] = groupLists_;
        s().InitBlockForSheets = &init_;
    }
    // Board feet, trees and grade slots of a group (and of all groups) in the stand grade table.
    void Saw(int group, double boardFeet, double trees = 4) {
        for (int g : {group, kAllGroups}) {
            GradeTable& t = *s().StandGradeTable;
            for (int line = 0; line < 5; ++line) {
                t[line][g][0] += trees;
                t[line][g][1] += trees * 0.5;
                t[line][g][2] += trees * 64;
                t[line][g][3] += boardFeet * (line + 1);
                t[line][g][7] += boardFeet * (line + 1);
                t[line][g][17] += boardFeet * (line + 1);
            }
        }
    }
    ExportInitBlock init_;
    std::string defaults_[11];
    QvString defaultList_[11];
    QvString groupLists_[200];
};

TEST_F(GradeSheetsTest, GradeSectionLayouts) {
    struct Case {
        const char* name;
        int tonsCords, cubic, value;
        const char* groupLabels;  // column A of the group's rows from row 12
        int allGroupsRow, footerRow, next;
    };
    const Case cases[] = {
        {"board feet only", 0, 0, 0, "12:SG3", 13, 14, 19},
        {"every line", 1, 1, 1, "12:SG3|13:Tons|14:Cords|15:Cfvib|16:Value", 17, 22, 27},
        {"cubic only", 0, 1, 0, "12:SG3|13:Cfvib", 14, 16, 21},
    };
    Saw(3, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExcelClearRange("A1", "T60");
        s().Options.GradeTableTonsCordsLines = c.tonsCords;
        s().Options.GradeTableCubicLine = c.cubic;
        s().Options.GradeTableValueLine = c.value;
        EXPECT_EQ(WriteStandGradeSheet(s(), 0), c.next);
        std::string labels;
        for (int row = 12; row < c.allGroupsRow; ++row)
            labels += (labels.empty() ? "" : "|") + std::to_string(row) + ":" + Text(9, "A" + std::to_string(row));
        EXPECT_EQ(labels, c.groupLabels);
        EXPECT_EQ(Text(9, "A" + std::to_string(c.allGroupsRow)), "All Groups");
        EXPECT_EQ(Text(9, "A" + std::to_string(c.footerRow)), "Grade totals are sums over the trees of the sawtimber classes.");
        EXPECT_EQ(Text(9, "B10"), "Trees");
    }
    // The row's figures: trees, QMD, 16-foot logs, total and per tree, grades.
    ExpectCells(9, 12, {{"B", 4}, {"C", std::sqrt(2.0 / (4 * 0.0054541))}, {"D", 4.0}, {"E", 1000}, {"F", 250},
                        {"I", 1000}, {"S", 1000}});
    EXPECT_EQ(Text(9, "B7"), "Doyle:PW is in tons");
}

TEST_F(GradeSheetsTest, LaterGroupsAlternateTheirTemplateRows) {
    for (int g : {1, 3, 5, 7}) Saw(g, 100);
    Saw(4, 0);  // trees but no board feet: not shown
    // Four group rows and the all-groups row from row 12, the footer in rows 17 to 19.
    EXPECT_EQ(WriteStandGradeSheet(s(), 0), 22);
    EXPECT_EQ(Text(9, "A12"), "SG1");
    EXPECT_EQ(Text(9, "A13"), "SG3");
    EXPECT_EQ(Text(9, "A14"), "SG5");
    EXPECT_EQ(Text(9, "A15"), "SG7");
    // Row 615 (second and fourth group) and row 614 (third) differ in their label format.
    EXPECT_FALSE(Bold(9, "A13"));
    EXPECT_TRUE(Bold(9, "A14"));
    EXPECT_FALSE(Bold(9, "A15"));
}

TEST_F(GradeSheetsTest, GradeNamesComeFromTheFirstGroupShownWithDefaultsForEmptyItems) {
    groupLists_[3].Text = "Prime\t\tNo.2\t";
    Saw(3, 500);
    WriteStandGradeSheet(s(), 0);
    const char* expected[10] = {"Prime", "D2", "No.2", "D4", "D5", "D6", "D7", "D8", "D9", "D10"};
    const char* columns[10] = {"I", "J", "K", "L", "M", "N", "O", "P", "Q", "R"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(9, std::string(columns[i]) + "11"), expected[i]);
}

TEST_F(GradeSheetsTest, ASectionWithoutBoardFeetShowsDefaultNamesAndItsFooterBelowTheHeader) {
    s().Names.ScratchNames[0] = "stale";
    EXPECT_EQ(WriteStandGradeSheet(s(), 0), 17);
    EXPECT_EQ(Text(9, "I11"), "D1");
    EXPECT_EQ(Text(9, "B10"), "Trees");
    EXPECT_EQ(Text(9, "A12"), "Grade totals are sums over the trees of the sawtimber classes.");
    // Board feet in all groups but in no group shown: nothing at all.
    (*s().StandGradeTable)[0][kAllGroups][3] = 10;
    EXPECT_EQ(WriteStandGradeSheet(s(), 30), 30);
    EXPECT_EQ(Text(9, "A31"), "");
}

TEST_F(GradeSheetsTest, CordsReplaceHeadingWordsButKeepTheTonsLineLabel) {
    s().Options.WeightUnit = 1;
    s().Options.GradeTableTonsCordsLines = 1;
    Saw(3, 1000);
    WriteStandGradeSheet(s(), 0);
    EXPECT_EQ(Text(9, "G10"), "PW Cords");
    EXPECT_EQ(Text(9, "A13"), "Tons");
    EXPECT_EQ(Text(9, "A14"), "Cords");
    EXPECT_EQ(Text(9, "B7"), "Doyle:PW is in tons");
    EXPECT_EQ(Text(9, "A19"), "PW Tons: the pulpwood of sawtimber trees in tons.");
}

// The grade value sheet: G[line][slot] of group 0 and all groups.
class GradeValueTest : public GradeSheetsTest {
protected:
    void Put(int line, int slot, double v) {
        for (int g : {0, kAllGroups}) (*s().StandGradeTable)[line][g][slot] += v;
    }
};

TEST_F(GradeValueTest, UngradedSawtimberOfOneGroup) {
    Put(0, 3, 5000);
    Put(0, 6, 5000);
    Put(1, 6, 20);
    Put(3, 6, 1000);
    EXPECT_EQ(WriteStandGradeValueSheet(s(), 0), 18);
    EXPECT_EQ(Text(11, "B7"), "Doyle:PW is in Tons");
    EXPECT_EQ(Text(11, "B10"), "SG0");
    EXPECT_EQ(LabelsOf(11, 11, 17), "11:Ungraded St(MBF)|12:All St(MBF)|14:Product|15:All Groups|"
              "16:Ungraded St(MBF)|17:All St(MBF)");
    for (int row : {11, 12, 16, 17}) ExpectCells(11, row, {{"C", 5}, {"D", 50}, {"E", 1000}});
}

TEST_F(GradeValueTest, TheWeightUnitChoosesTheTopLineAndTheMixedLines) {
    // Standing pulpwood 2 per acre (20 on the stand's 10 acres), tops 3 tons or 1.5 cords, sawtimber 20 tons.
    Put(0, 3, 5000);
    Put(0, 6, 5000);
    Put(1, 6, 20);
    Put(3, 6, 1000);
    Put(1, 5, 3);
    Put(4, 5, 1.5);
    Put(3, 5, 30);
    for (int g : {0, kAllGroups}) {
        SheetTest::Put(s().StandGroupSummaries[static_cast<std::size_t>(g)], kStdPw, kWeight, 2);
        SheetTest::Put(s().StandGroupSummaries[static_cast<std::size_t>(g)], kStdPw, kValue, 8);
    }
    struct Case {
        int unit;
        double top;
        const char* labels;
    };
    const Case cases[] = {
        {0, 3, "11:Pulpwood|12:All Standing Pulpwood|13:Top Pulpwood|14:All Standing + Top Pulpwood|"
               "15:Ungraded St(MBF)|16:All St(MBF)|17:All St + Standing Pw(Tons)|"
               "18:All St + Standing Pw + Tops(Tons)|19:All St + Tops(Tons)"},
        {1, 1.5, "11:Pulpwood|12:All Standing Pulpwood|13:Top Pulpwood|14:All Standing + Top Pulpwood|"
                 "15:Ungraded St(MBF)|16:All St(MBF)|17:All St + Tops(Tons)|19:Product"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        ExcelClearRange("A1", "L60");
        s().Options.WeightUnit = c.unit;
        WriteStandGradeValueSheet(s(), 0);
        EXPECT_EQ(LabelsOf(11, 11, 19), c.labels);
        ExpectCells(11, 13, {{"C", c.top}, {"E", 30}});
        ExpectCells(11, 14, {{"C", c.top + 20}, {"E", 110}});
        EXPECT_EQ(Text(11, "D9"), c.unit == 1 ? "$/Cord" : "$/Ton");
    }
    ExpectCells(11, 17, {{"C", 23}, {"E", 1030}});
}

TEST_F(GradeValueTest, AStandWithoutWoodWritesNothing) {
    Put(1, 5, 3);  // top pulpwood alone is no wood of a group
    EXPECT_EQ(WriteStandGradeValueSheet(s(), 7), 7);
    EXPECT_EQ(LabelsOf(11, 1, 20), "");
}

class RowGradeTest : public GradeSheetsTest {};

TEST_F(RowGradeTest, AGroupsLinesAndTheAllGroupsLines) {
    GradeTable& t = *s().StandGradeTable;
    for (int g : {0, kAllGroups}) {
        t[0][g][0] = 5;
        t[1][g][6] = 10;    // ungraded: 10 tons, 2000 board feet
        t[0][g][6] = 2000;
        t[0][g][8] = 500;   // grade 2: board feet without weight, no line
    }
    s().StandSawTopWeight[0] = 4;
    LogKindTally& logs = *s().StandLogTally;
    logs.Count[0][1] = 8;
    logs.DSum[0][1] = 80;
    logs.Length[0][1] = 128;
    EXPECT_EQ(WriteStandRowGradeSheet(s(), 0), 25);
    EXPECT_EQ(Text(27, "G8"), "Tons");
    EXPECT_EQ(Text(27, "A12"), "SG0");
    ExpectCells(27, 13, {{"C", 4}, {"F", 0.4}});
    EXPECT_EQ(Text(27, "B14"), "Ungraded Saw");
    ExpectCells(27, 14, {{"C", 10}, {"D", 8}, {"E", 2}, {"F", 1}, {"G", 0.8}, {"H", 200}, {"I", 250}, {"J", 10}, {"K", 16}});
    ExpectCells(27, 15, {{"C", 4}, {"F", 0.4}});
    ExpectCells(27, 16, {{"C", 10}, {"D", 8}, {"E", 2.5}, {"H", 250}, {"I", 312.5}, {"J", 10}, {"K", 16}});
    ExpectCells(27, 17, {{"C", 14}, {"F", 1.4}, {"E", 2.5}});
    ExpectCells(27, 20, {{"C", 4}});
    ExpectCells(27, 21, {{"C", 10}, {"E", 2.5}});
    ExpectCells(27, 22, {{"C", 14}, {"F", 1.4}});
}

TEST_F(RowGradeTest, AStandWithoutSawtimberMovesTheCounterByFour) {
    EXPECT_EQ(WriteStandRowGradeSheet(s(), 30), 34);
    EXPECT_EQ(LabelsOf(27, 1, 40), "");
}

TEST_F(RowGradeTest, AGradeWithWeightButNoLogsLeavesItsRatios) {
    GradeTable& t = *s().StandGradeTable;
    for (int g : {0, kAllGroups}) {
        t[0][g][0] = 1;
        t[1][g][7] = 3;
        t[0][g][7] = 600;
    }
    s().Names.ScratchNames[0] = "unused";
    WriteStandRowGradeSheet(s(), 0);
    EXPECT_EQ(Text(27, "B13"), "D1");
    ExpectCells(27, 13, {{"C", 3}, {"D", 0}, {"G", 0}});
    for (const char* c : {"I13", "J13", "K13"}) EXPECT_FALSE(Number(27, c).has_value()) << c;
}

}  // namespace
}  // namespace vvtest
