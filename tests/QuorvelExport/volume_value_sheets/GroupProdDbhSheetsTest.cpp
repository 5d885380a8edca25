// Worksheets 5 and 6: the dbh blocks of a group and of all groups, their
// spacing, the dbh lines and the total lines with the top rules.
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"

#include <functional>
#include <map>

namespace vvtest {
namespace {

using namespace qx;

using Cells = std::map<std::string, double>;

// Group 3 from row 10: caption 10-12, pulpwood heads 13-14, line 15, total
// 16; sawtimber heads 18-19, lines 20 and 21, total 22; group total 24.
TEST_F(SheetTest, AGroupsDbhBlocksListItsClassesAndTotals) {
    FillGroup(s().StandGroupSummaries[3]);
    EXPECT_EQ(WriteStandGroupProdDbhSheet(s()), 29);
    EXPECT_EQ(LabelsOf(5, 10, 28),
              "10:SG3|15:Pulpwood|16:Pulpwood Total|20:Cs-Ti|22:Cs-Ti Total|24:Group Total");
    EXPECT_EQ(Text(5, "C15"), "8");
    EXPECT_EQ(Text(5, "C20"), "14");
    EXPECT_EQ(Text(5, "C21"), "99+");
    EXPECT_TRUE(Bold(5, "B21"));
    ExpectCells(5, 15, {{"D", 100}, {"E", 80}, {"I", 5}, {"J", 10}, {"K", 8}, {"O", 0.8}, {"S", 25}, {"T", 30}});
    ExpectCells(5, 20, {{"D", 30}, {"E", 15}, {"F", 90}, {"G", 15}, {"I", 4.5}, {"J", 3}, {"K", 1.5}, {"L", 9},
                        {"M", 1500}, {"O", 3}, {"P", 500}});
    ExpectCells(5, 22, {{"D", 40}, {"E", 20}, {"F", 120}, {"G", 20}, {"I", 6}, {"J", 4}, {"K", 2}, {"L", 12},
                        {"M", 2000}, {"O", 3}, {"P", 500}, {"R", 32}, {"S", 40}, {"T", 45}});
    ExpectCells(5, 24, {{"D", 140}, {"E", 100}, {"F", 120}, {"G", 20}, {"I", 11}, {"J", 14}, {"K", 10}, {"L", 12},
                        {"M", 2000}, {"O", 20.0 / 14}, {"P", 2000.0 / 14}, {"R", 32}, {"S", 28}, {"T", 36}});
    // The pulpwood block leaves the sawtimber columns to its template.
    EXPECT_FALSE(Number(5, "F15").has_value());
    EXPECT_EQ(Height(5, 14), 18.0);
}

TEST_F(SheetTest, TheDbhTopRulesChangeTheSawtimberAndTotalLines) {
    struct Case {
        const char* name;
        int volume, treeWeight;
        Cells line, total, group;
    };
    const Case cases[] = {
        {"tops in the tree weight", 0, 0, {{"E", 15}, {"K", 1.5}, {"O", 3.5}}, {{"E", 20}, {"K", 2}, {"O", 3.5}},
         {{"E", 100}, {"K", 10}, {"O", 22.0 / 14}}},
        {"tops out of the tree weight", 0, 1, {{"E", 15}, {"K", 1.5}, {"O", 3}}, {{"E", 20}, {"K", 2}, {"O", 3}},
         {{"E", 100}, {"K", 10}, {"O", 20.0 / 14}}},
        {"tops out of the pulpwood", 1, 0, {{"E", 0}, {"K", 0}, {"O", 3}}, {{"E", 0}, {"K", 0}, {"O", 3}},
         {{"E", 80}, {"K", 8}, {"O", 20.0 / 14}}},
    };
    FillGroup(s().StandGroupSummaries[3]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s().Options.ExcludeTopFromTreeVolume = c.volume;
        s().Options.ExcludeTopFromTreeWeight = c.treeWeight;
        WriteStandGroupProdDbhSheet(s());
        ExpectCells(5, 20, c.line);
        ExpectCells(5, 22, c.total);
        ExpectCells(5, 24, c.group);
    }
}

TEST_F(SheetTest, TheAllGroupsTableEndsWithTheGrandTotalBelowItsOwnHeads) {
    s().Names.GroupProductNames[3].Names[0] = "Pulp3";
    FillGroup(s().StandGroupSummaries[3]);
    FillGroup(s().StandGroupSummaries[200]);
    EXPECT_EQ(WriteStandGroupProdDbhSheet(s()), 47);
    // The all-groups table takes the names of the first group written.
    EXPECT_EQ(LabelsOf(5, 26, 46),
              "26:All Species Groups|31:Pulp3|32:Pulp3 Total|36:Cs-Ti|38:Cs-Ti Total|42:Grand Total");
    EXPECT_EQ(s().CurrentPrimaryGroup, 3);
}

// "10:a|15:b" becomes "11:a|16:b": the tract header is one row taller.
std::string OneRowLower(const std::string& labels) {
    std::string out, rest = labels + "|";
    for (std::size_t bar; (bar = rest.find('|')) != std::string::npos; rest = rest.substr(bar + 1)) {
        const std::string part = rest.substr(0, bar);
        const std::size_t colon = part.find(':');
        out += (out.empty() ? "" : "|") + std::to_string(std::stoi(part.substr(0, colon)) + 1) + part.substr(colon);
    }
    return out;
}

struct SpacingCase {
    const char* name;
    std::function<void(StandTractSummaryByDbh&)> fill;
    const char* labels;  // of the stand sheet from row 10 (the tract sheet: one row lower)
    int cursor;          // the stand sheet's
};

TEST_F(SheetTest, DbhBlocksAreSpacedByTheirKind) {
    const SpacingCase cases[] = {
        {"reproduction only: no total, next output three rows below the reproduction row",
         [](StandTractSummaryByDbh& r) { Put(r, kRepro, kTpa, 50); }, "10:SG3|15:Reproduction", 21},
        {"cull first: one empty row after its total",
         [](StandTractSummaryByDbh& r) {
             Put(r, kCull, kTpa, 2, 5);
             Put(r, kAll, kTpa, 2);
         },
         "10:SG3|15:Cull|16:Cull Total|18:Group Total", 23},
        {"cull after submerchantable trees: directly below its total",
         [](StandTractSummaryByDbh& r) {
             Put(r, kSubMerch, kTpa, 3, 3);
             Put(r, kCull, kTpa, 1, 6);
             Put(r, kAll, kTpa, 4);
         },
         "10:SG3|15:Submerch|16:Submerch Total|20:Cull|21:Cull Total|22:Group Total", 27},
        {"trees in dbh class 0 only: heads and total",
         [](StandTractSummaryByDbh& r) {
             Put(r, kStdPw, kTpa, 2, 0);
             Put(r, kAll, kTpa, 2);
         },
         "10:SG3|15:Pulpwood Total|17:Group Total", 22},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.fill(s().StandGroupSummaries[3]);
        c.fill(s().TractGroupSummaries[3]);
        s().TractGroupSummaries[3].Area = 10.0;
        EXPECT_EQ(WriteStandGroupProdDbhSheet(s()), c.cursor);
        EXPECT_EQ(LabelsOf(5, 10, 40), c.labels);
        EXPECT_EQ(WriteTractGroupProdDbhSheet(s()), c.cursor + 1);
        EXPECT_EQ(LabelsOf(6, 11, 41), OneRowLower(c.labels));
        TearDown();
    }
}

TEST_F(SheetTest, TheFirstSubmerchantableLineFollowsTheReproductionRowsTemplate) {
    // After a reproduction row the first submerchantable line takes the further-line template.
    StandTractSummaryByDbh& r = s().StandGroupSummaries[3];
    Put(r, kRepro, kTpa, 50);
    Put(r, kSubMerch, kTpa, 3, 3);
    Put(r, kSubMerch, kTpa, 1, 4);
    Put(r, kAll, kTpa, 4);
    ExcelActivateWorksheet(26);
    ExcelSetCellValue("A215", "first");
    ExcelSetCellValue("A217", "further");
    WriteStandGroupProdDbhSheet(s());
    EXPECT_EQ(Text(5, "A16"), "further");
    EXPECT_EQ(Text(5, "A17"), "further");
    ExpectCells(5, 15, {{"D", 500}, {"J", 50}});
    StandTractSummaryByDbh& other = s().StandGroupSummaries[3];
    other.Totals[kRepro] = 0;
    WriteStandGroupProdDbhSheet(s());
    EXPECT_EQ(Text(5, "A15"), "first");
    EXPECT_EQ(Text(5, "A16"), "further");
}

}  // namespace
}  // namespace vvtest
