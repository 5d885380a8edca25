// Worksheets 7 and 8: the rows of a group's entry against hand-worked
// values, the top rules, the ratios without a divisor, and the group walk.
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"

#include <cmath>
#include <map>

namespace vvtest {
namespace {

using namespace qx;

const double kQmdPulp = std::sqrt(5.0 / 10 / 0.0054541), kQmdSaw = std::sqrt(6.0 / 4 / 0.0054541),
             kQmdMerch = std::sqrt(11.0 / 14 / 0.0054541);

using Cells = std::map<std::string, double>;

// Group 3 on rows 14 (pulpwood), 15 (small sawtimber), 16 (tops), 17 (merchantable).
TEST_F(SheetTest, AGroupsRowsHoldItsTotalsPerAcreAndPerTreeValues) {
    FillGroup(s().StandGroupSummaries[3]);
    WriteStandGroupProdValueSheet(s());
    EXPECT_EQ(LabelsOf(7, 9, 20), "10:SG3|14:Pulpwood|15:Cs-Ti|16:Top_Pulpwood|17:All Merchantable");
    ExpectCells(7, 14, {{"C", 100}, {"D", 80}, {"H", 5}, {"I", 10}, {"J", 8}, {"N", 0.8}, {"P", kQmdPulp}, {"R", 5},
                        {"U", 400}, {"V", 40}});
    ExpectCells(7, 15, {{"C", 40}, {"D", 20}, {"E", 120}, {"F", 20}, {"H", 6}, {"I", 4}, {"J", 2}, {"K", 12},
                        {"L", 2000}, {"N", 3}, {"O", 500}, {"P", kQmdSaw}, {"R", 25}, {"U", 3000}, {"V", 300}});
    ExpectCells(7, 16, {{"D", 20}, {"J", 2}, {"N", 0.5}, {"R", 5}, {"U", 100}, {"V", 10}});
    ExpectCells(7, 17, {{"C", 140}, {"D", 100}, {"E", 120}, {"F", 20}, {"H", 11}, {"I", 14}, {"J", 10}, {"K", 12},
                        {"L", 2000}, {"N", 22.0 / 14}, {"O", 2000.0 / 14}, {"P", kQmdMerch}, {"R", 350.0 / 22},
                        {"U", 3500}, {"V", 350}});
    for (int row = 14; row <= 17; ++row) {
        EXPECT_EQ(Text(7, "S" + std::to_string(row)), "Tons");
        EXPECT_TRUE(Bold(7, "B" + std::to_string(row)));
    }
    // The pulpwood rows leave the sawtimber columns to the template, the top row its trees.
    EXPECT_FALSE(Number(7, "E14").has_value());
    EXPECT_FALSE(Number(7, "C16").has_value());
    // Without a board-foot rule the board feet are shown whole.
    s().BoardFootFactor = 1.0;
    WriteStandGroupProdValueSheet(s());
    ExpectCells(7, 15, {{"F", 20000}});
}

TEST_F(SheetTest, TheTopRulesChangeTheirCellsOnly) {
    struct Case {
        const char* name;
        int volume, totalValue, treeWeight, unitValue;
        Cells saw, top, merch;
    };
    const Case cases[] = {
        {"tops in the tree weight and the unit value", 0, 0, 0, 0,
         {{"D", 20}, {"J", 2}, {"N", 3.5}, {"R", 310.0 / 14}},
         {{"D", 20}, {"J", 2}, {"N", 0.5}, {"R", 5}, {"U", 100}, {"V", 10}},
         {{"D", 100}, {"J", 10}, {"N", 22.0 / 14}, {"R", 350.0 / 22}, {"U", 3500}, {"V", 350}}},
        {"tops out of the value", 0, 1, 1, 1,
         {{"D", 20}, {"J", 2}, {"N", 3}, {"R", 25}},
         {{"D", 20}, {"J", 2}, {"N", 0.5}, {"R", 0}, {"U", 0}, {"V", 0}},
         {{"D", 100}, {"J", 10}, {"N", 22.0 / 14}, {"R", 340.0 / 20}, {"U", 3400}, {"V", 340}}},
        {"tops out of the pulpwood, which forces the others", 1, 0, 0, 0,
         {{"D", 0}, {"J", 0}, {"N", 3}, {"R", 25}},
         {{"D", 0}, {"J", 0}, {"N", 0}, {"R", 0}, {"U", 0}, {"V", 0}},
         {{"D", 80}, {"J", 8}, {"N", 20.0 / 14}, {"R", 340.0 / 20}, {"U", 3400}, {"V", 340}}},
    };
    FillGroup(s().StandGroupSummaries[3]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportOptions& o = s().Options;
        o.ExcludeTopFromTreeVolume = c.volume;
        o.ExcludeTopFromTotalValue = c.totalValue;
        o.ExcludeTopFromTreeWeight = c.treeWeight;
        o.ExcludeTopFromUnitValue = c.unitValue;
        WriteStandGroupProdValueSheet(s());
        ExpectCells(7, 15, c.saw);
        ExpectCells(7, 16, c.top);
        ExpectCells(7, 17, c.merch);
    }
}

TEST_F(SheetTest, ARatioWithoutAPositiveDivisorKeepsTheTemplatesCell) {
    // Pulpwood trees without a weight, sawtimber without weight or tops.
    StandTractSummaryByDbh& r = s().StandGroupSummaries[4];
    Put(r, kAll, kTpa, 6);
    Put(r, kStdPw, kTpa, 2);
    Put(r, kStdPw, kValue, 30);
    Put(r, kSmSt, kTpa, 4);
    Put(r, kMerch, 0, 6);
    WriteStandGroupProdValueSheet(s());
    EXPECT_EQ(LabelsOf(7, 9, 20), "10:SG4|14:Pulpwood|15:Cs-Ti|16:All Merchantable");
    for (const char* cell : {"R14", "R15", "R16"}) EXPECT_FALSE(Number(7, cell).has_value()) << cell;
    ExpectCells(7, 14, {{"J", 0}, {"N", 0}, {"U", 300}});
}

TEST_F(SheetTest, GroupsWithoutMerchantableRowsWriteNothingAndACaptionPrecedesTheFirstRowWritten) {
    // Group 1: reproduction, submerchantable and cull trees only; group 2: sawtimber only.
    StandTractSummaryByDbh& g1 = s().StandGroupSummaries[1];
    Put(g1, kRepro, kTpa, 50);
    Put(g1, kSubMerch, kTpa, 5);
    Put(g1, kCull, kTpa, 1);
    Put(g1, kAll, kTpa, 6);
    StandTractSummaryByDbh& g2 = s().StandGroupSummaries[2];
    Put(g2, kSmSt, kTpa, 3);
    Put(g2, kSmSt, kWeight, 9);
    Put(g2, kMerch, 0, 3);
    Put(g2, kAll, kTpa, 3);
    s().Names.GroupProductNames[2].Names[1] = "Poles";
    EXPECT_EQ(WriteStandGroupProdValueSheet(s()), 19);
    EXPECT_EQ(LabelsOf(7, 9, 20), "10:SG2|14:Poles|15:All Merchantable");
}

// The walk runs over the records 0 to the group count: the full grouping ends
// on the all-groups record 200, a grouping of fewer groups on the empty record
// after its last group, so worksheets 7 and 8 then carry no all-groups section.
TEST_F(SheetTest, TheValueSheetsEndWithAllGroupsOnlyUnderTheFullGrouping) {
    struct Case {
        const char* name;
        int groups;  // 0: the full grouping of the fixture
        const char* caption1;
        int rowsEnd;
        const char* labels;
    };
    const Case cases[] = {
        {"full grouping", 0, "SG1", 30,
         "10:SG1|14:Pulp1|15:Cs-Ti|16:Top_Pulp1|17:All Merchantable|19:All Species Group|23:Pulp0|24:Cs-Ti|"
         "25:Top_Pulp0|26:All Merchantable"},
        {"grouping of three", 3, "Group 1", 21, "10:Group 1|14:Pulp1|15:Cs-Ti|16:Top_Pulp1|17:All Merchantable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.groups > 0) UsePrimaryGrouping(c.groups);
        s().Names.GroupProductNames[0].Names[0] = "Pulp0";
        s().Names.GroupProductNames[1].Names[0] = "Pulp1";
        for (int g : {1, 200}) {
            FillGroup(s().StandGroupSummaries[static_cast<std::size_t>(g)]);
            FillGroup(s().TractGroupSummaries[static_cast<std::size_t>(g)]);
        }
        EXPECT_EQ(WriteStandGroupProdValueSheet(s()), c.rowsEnd);
        EXPECT_EQ(WriteTractGroupProdValueSheet(s()), c.rowsEnd);
        for (int sheet : {7, 8}) {
            SCOPED_TRACE(sheet);
            EXPECT_EQ(Text(sheet, "B10"), c.caption1);
            EXPECT_EQ(LabelsOf(sheet, 9, 40), c.labels);
        }
    }
}

TEST_F(SheetTest, TheTractSheetReadsTheTractRecordsWithItsOwnTemplates) {
    StandTractSummaryByDbh& r = s().TractGroupSummaries[3];
    FillGroup(r);
    r.Area = 120.0;
    WriteTractGroupProdValueSheet(s());
    ExpectCells(8, 14, {{"C", 1200}, {"D", 960}, {"I", 10}, {"U", 4800}});
    EXPECT_EQ(Text(8, "C13"), "Trees");
    EXPECT_EQ(Text(8, "A1"), "Tract Value Summary by Group and Product");
    EXPECT_EQ(Text(8, "C11"), "Tract Totals");
}

}  // namespace
}  // namespace vvtest
