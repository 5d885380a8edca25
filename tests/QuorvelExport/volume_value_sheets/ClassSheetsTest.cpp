// The six class sheets (18 to 23): the class passes over the dual grouping,
// the entries they write, their captions and their totals.
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"

#include <cmath>
#include <map>
#include <tuple>

namespace vvtest {
namespace {

using namespace qx;

using Pass = int (*)(ModuleState&);

// Species group 3 (class 1, "Softwood") with trees, its class and all classes alike.
class ClassSheetTest : public SheetTest {
protected:
    void Fill(bool tract) {
        SummaryArray& groups = tract ? s().TractGroupSummaries : s().StandGroupSummaries;
        SummaryArray& classes = tract ? s().TractClassSummaries : s().StandClassSummaries;
        FillGroup(groups[3]);
        FillGroup(classes[1]);
        FillGroup(classes[200]);
        if (tract)
            for (int i : {3, 1, 200}) (i == 3 ? groups : classes)[static_cast<std::size_t>(i)].Area = 10.0;
    }
};

struct LayoutCase {
    int sheet;
    Pass pass;
    bool tract;
    const char* labels;
    int cursor;
};

TEST_F(ClassSheetTest, EachClassListsItsGroupsThenItsTotalsAndTheGrandEntryEnds) {
    const char* const kValue =
        "10:SG3 ---> Softwood|14:Pulpwood|15:Cs-Ti|16:Top_Pulpwood|17:Group Total|19:Softwood ---> Softwood|"
        "23:Class Total|25:All Species Groups ---> All Secondary groups|29:Grand Total";
    const char* const kProduct =
        "10:SG3 ---> Softwood|14:Pulpwood|15:Cs-Ti|16:Top_Pulpwood|17:Group Merch Total|18:Group All Total|"
        "20:Softwood ---> Softwood|24:Class Merch Total|25:Class All Total|"
        "27:All Species Groups ---> All Secondary groups|31:Grand Merch Total|32:Grand All Total";
    const char* const kDbh =
        "10:SG3 ---> Softwood|15:Pulpwood|16:Pulpwood Total|20:Cs-Ti|22:Cs-Ti Total|26:Merch Group Total|"
        "28:All Group Total|30:Softwood ---> Softwood|35:Merch Class Total|37:All Class Total|"
        "39:All Species Groups ---> All Secondary groups|44:Merch Grand Total|46:All Grand Total";
    const LayoutCase cases[] = {
        {20, WriteStandClassGroupProdValueSheet, false, kValue, 33},
        {21, WriteTractClassGroupProdValueSheet, true, kValue, 33},
        {22, WriteStandClassGroupProdSheet, false, kProduct, 36},
        {23, WriteTractClassGroupProdSheet, true, kProduct, 36},
        {18, WriteStandClassGroupProdDbhSheet, false, kDbh, 51},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.sheet);
        Fill(c.tract);
        EXPECT_EQ(c.pass(s()), c.cursor);
        EXPECT_EQ(LabelsOf(c.sheet, 9, 60), c.labels);
        EXPECT_TRUE(Bold(c.sheet, "B10"));
    }
    // The passes leave the current class and group at the grand pass's: the class of the first class with data.
    EXPECT_EQ(s().CurrentDualGroup, 1);
    EXPECT_EQ(s().CurrentPrimaryGroup, 1);
}

TEST_F(ClassSheetTest, TheTractDbhSheetStartsItsEntriesBelowTheTallerHeader) {
    Fill(true);
    EXPECT_EQ(WriteTractClassGroupProdDbhSheet(s()), 52);
    EXPECT_EQ(Text(19, "B11"), "SG3 ---> Softwood");
    EXPECT_EQ(Text(19, "B47"), "All Grand Total");
    EXPECT_EQ(Text(19, "C22"), "99+");
}

TEST_F(ClassSheetTest, MembershipFollowsTheFirstDocumentsClassMap) {
    s().ReferenceGrouping.Map[1][3] = 0;  // a later document moved species group 3 to class 1
    Fill(false);
    WriteStandClassGroupProdValueSheet(s());
    EXPECT_EQ(Text(20, "B10"), "SG3 ---> Hardwood");
    EXPECT_EQ(Text(20, "B19"), "Softwood ---> Softwood");
}

TEST_F(ClassSheetTest, ClassAndGrandEntriesShowTheirCaptionAndTotalsOnly) {
    // Class 0 holds only reproduction trees, class 1 only cull trees.
    Put(s().StandClassSummaries[0], kRepro, kTpa, 20);
    Put(s().StandClassSummaries[1], kCull, kTpa, 2, 4);
    Put(s().StandClassSummaries[1], kAll, kTpa, 2);
    Put(s().StandClassSummaries[200], kCull, kTpa, 2, 4);
    Put(s().StandClassSummaries[200], kAll, kTpa, 2);
    Put(s().StandClassSummaries[200], kRepro, kTpa, 20);
    struct Case {
        int sheet;
        Pass pass;
        const char* labels;
    };
    const Case cases[] = {
        {22, WriteStandClassGroupProdSheet,
         "10:Hardwood ---> Hardwood|15:Softwood ---> Softwood|19:Class All Total|"
         "21:All Species Groups ---> All Secondary groups|25:Grand All Total"},
        {18, WriteStandClassGroupProdDbhSheet,
         "10:Hardwood ---> Hardwood|13:Softwood ---> Softwood|16:All Class Total|"
         "18:All Species Groups ---> All Secondary groups|21:All Grand Total"},
        // Without merchantable trees the value sheets' entries write nothing.
        {20, WriteStandClassGroupProdValueSheet, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        c.pass(s());
        EXPECT_EQ(LabelsOf(c.sheet, 9, 40), c.labels);
    }
}

TEST_F(ClassSheetTest, TheTotalLinesLeaveTheTopsOutOfTheTreeWeightOnlyWhenAsked) {
    Fill(false);
    for (auto [treeWeight, merchO, allO] : {std::tuple{1, 20.0 / 14, 20.0 / 14}, {0, 22.0 / 14, 22.0 / 14}}) {
        s().Options.ExcludeTopFromTreeWeight = treeWeight;
        WriteStandClassGroupProdDbhSheet(s());
        EXPECT_NEAR(*Number(18, "O26"), merchO, 1e-12);
        EXPECT_NEAR(*Number(18, "O28"), allO, 1e-12);
        WriteStandClassGroupProdSheet(s());
        EXPECT_NEAR(*Number(22, "N15"), treeWeight ? 3.0 : 3.5, 1e-12);
    }
    // Trees and basal area of the merchantable line are its own; weights and board feet all trees'.
    EXPECT_EQ(*Number(18, "D26"), 140);
    EXPECT_EQ(*Number(18, "M26"), 2000);
    EXPECT_EQ(*Number(18, "T26"), 36);
}

TEST_F(ClassSheetTest, TheProductSheetsRowsCarryTheirCells) {
    StandTractSummaryByDbh& r = s().StandGroupSummaries[3];
    FillGroup(r);
    Put(r, kRepro, kTpa, 50);
    Put(r, kSubMerch, kTpa, 5);
    Put(r, kSubMerch, kBa, 0.5);
    s().Options.ExcludeTopFromTreeVolume = 1;
    WriteStandClassGroupProdSheet(s());
    EXPECT_EQ(LabelsOf(22, 9, 21),
              "10:SG3 ---> Softwood|14:Reproduction|15:Submerchantable|16:Pulpwood|17:Cs-Ti|18:Top_Pulpwood|"
              "19:Group Merch Total|20:Group All Total");
    EXPECT_EQ(*Number(22, "C14"), 500);
    EXPECT_FALSE(Number(22, "H14").has_value());
    EXPECT_NEAR(*Number(22, "P15"), std::sqrt(0.5 / 5 / 0.0054541), 1e-12);
    // The tops come out of the pulpwood: 0 in the sawtimber and top rows, less in the totals.
    for (const char* cell : {"D17", "J17", "D18", "J18", "N18"}) EXPECT_EQ(*Number(22, cell), 0) << cell;
    EXPECT_EQ(*Number(22, "D19"), 80);
    EXPECT_EQ(*Number(22, "J20"), 8);
    EXPECT_NEAR(*Number(22, "N20"), 20.0 / 14, 1e-12);
    EXPECT_NEAR(*Number(22, "O20"), 2000.0 / 14, 1e-12);
}

}  // namespace
}  // namespace vvtest
