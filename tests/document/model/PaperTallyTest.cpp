// Paper tally: class layout, classification of tally trees, collect, write
// back and convert on a real document's scratch pages.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PaperTallyConversion.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

class PaperTallyTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(doc->ScratchFilesOpen, 1);
        savedDbh = PaperTallyDbhSettings;
        savedHeight = PaperTallyHeightSettings;
        savedSystem = MeasurementSystem;
        doc->SpeciesCodes.fill("");
        doc->SpeciesCodes[0] = "DF";
        doc->SpeciesCodes[1] = "WH";
        doc->SpeciesGroup.fill(0);
        doc->DefaultSpecies = "DF";
        doc->DefaultTreeCount = 1;
        doc->DefaultProduct = 0;
        doc->PlotFrequency = 1;
        doc->RowsPerPage = 20;
        doc->PageList.fill(kNoPage);
        doc->CurrentPlot = 0;
        doc->CurrentPageSlot = 0;
        doc->PagesInUse = 0;
        doc->NextPageNumber = 0;
        doc->ResetTreeRows(20, 1, 0, "DF");
    }
    void TearDown() override {
        PaperTallyDbhSettings = savedDbh;
        PaperTallyHeightSettings = savedHeight;
        MeasurementSystem = savedSystem;
    }
    void Tree(int row, const char* species, int count, float dbh, float hm, int product = 0) {
        const auto r = static_cast<std::size_t>(row);
        doc->TreeSpecies[r] = species;
        doc->TreeCount[r] = static_cast<std::int16_t>(count);
        doc->TreeDbh[r] = dbh;
        doc->TreeMerchHeight[r] = hm;
        doc->TreeProduct[r] = static_cast<std::uint16_t>(product);
    }
    // Writes the tree table as the page of slot 0.
    void StoreFirstPage() {
        doc->PageList[0] = doc->NextPageNumber++;
        doc->PagesInUse = 1;
        ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);
    }
    void ReadSlot(int slot) { ASSERT_EQ(doc->ReadTreePage(doc->PageList[static_cast<std::size_t>(slot)]), 1); }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    std::array<std::array<float, 5>, 2> savedDbh{}, savedHeight{};
    std::int32_t savedSystem = 0;
};

TEST_F(PaperTallyTest, LayoutFromGroupSpecificationsAndSettings) {
    PaperTallyClasses c;
    doc->PulpwoodThresholdDbh[0] = 5.0f;
    doc->GroupLengths1[0] = 12.0f;
    EXPECT_EQ(ComputePaperTallyClasses(*doc, 0, 1, c), 5);
    EXPECT_EQ(c.firstHeight, 16);  // 12 rounded up to the next 8 ft step
    EXPECT_EQ(c.lastCol, (272 - 16) / 8 + 2 > 32 ? 32 : (272 - 16) / 8 + 2);
    PaperTallyDbhSettings[1][1] = 2.0f;
    EXPECT_EQ(ComputePaperTallyClasses(*doc, 0, 1, c), 4);
    // Chip-and-saw, peeler and sawlog read the sawtimber column.
    PaperTallyHeightSettings[1][2] = 10.0f;
    ComputePaperTallyClasses(*doc, 0, 4, c);
    EXPECT_EQ(c.heightWidth, 10);
}

// Settings from the profile count as they stand when above 0, the dbh class
// width only within 1 to 5; unset, broken and huge values cannot leave the
// layout without classes.
TEST_F(PaperTallyTest, ProfileSettingsCountAsTheyStand) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dbhWidth, dbhOffset, heightWidth, heightOffset;
        int expectDbhWidth, expectDbhOffset, expectHeightWidth, expectHeightOffset;
    };
    const Case cases[] = {
        {7.0f, 21.0f, 2.0f, 11.0f, 1, 21, 2, 11},
        {3.0f, 30.0f, 30.0f, 2.0f, 3, 30, 30, 2},
        {0.0f, 0.0f, 0.0f, 0.0f, 1, 0, 8, 0},
        {0.4f, 0.4f, 0.4f, 0.4f, 1, 0, 8, 0},
        {nan, nan, nan, nan, 1, 0, 8, 0},
        {inf, -inf, inf, -inf, 1, 0, 8, 0},
        {1e30f, 1e30f, 1e30f, 1e30f, 1, kPaperTallySettingCeiling, kPaperTallySettingCeiling,
         kPaperTallySettingCeiling},
    };
    for (const Case& c : cases) {
        PaperTallyDbhSettings[1][0] = c.dbhWidth;
        PaperTallyDbhSettings[0][0] = c.dbhOffset;
        PaperTallyHeightSettings[1][0] = c.heightWidth;
        PaperTallyHeightSettings[0][0] = c.heightOffset;
        PaperTallyClasses layout;
        ComputePaperTallyClasses(*doc, -1, 0, layout);
        EXPECT_EQ(layout.dbhWidth, c.expectDbhWidth) << c.dbhWidth;
        EXPECT_EQ(layout.dbhOffset, c.expectDbhOffset) << c.dbhOffset;
        EXPECT_EQ(layout.heightWidth, c.expectHeightWidth) << c.heightWidth;
        EXPECT_EQ(layout.heightOffset, c.expectHeightOffset) << c.heightOffset;
        EXPECT_GE(layout.lastCol, 2) << c.heightWidth;
        EXPECT_LE(layout.lastCol, 32) << c.heightWidth;
    }
}

TEST_F(PaperTallyTest, ClassWidthSettingOutsideOneToFiveIsOne) {
    MainFrameDocumentSettings frame;
    MainFrameSettings = &frame;
    for (const auto& [setting, width] : {std::pair{0, 1}, {6, 1}, {-3, 1}, {3, 3}, {5, 5}}) {
        frame.PaperTallyClassWidth = setting;
        PaperTallyClasses c;
        ComputePaperTallyClasses(*doc, -1, 1, c);
        EXPECT_EQ(c.dbhWidth, width) << setting;
    }
    MainFrameSettings = nullptr;
}

TEST_F(PaperTallyTest, DamagedGroupSpecificationsKeepAtLeastTwoColumns) {
    doc->PulpwoodThresholdDbh[0] = std::numeric_limits<float>::quiet_NaN();
    doc->GroupLengths1[0] = 1e9f;
    PaperTallyClasses c;
    EXPECT_EQ(ComputePaperTallyClasses(*doc, 0, 1, c), 1);
    EXPECT_EQ(c.firstHeight, 272);
    EXPECT_EQ(c.lastCol, 2);
}

TEST_F(PaperTallyTest, MetricWidthsAreUsedInCentimetresAndDecimetres) {
    MeasurementSystem = 1;
    // What the settings dialog stores for a typed 3 cm and 30 dm.
    PaperTallyDbhSettings[1][2] = 3.0f * 0.39370078f;
    PaperTallyHeightSettings[1][2] = 30.0f * 0.328084f;
    PaperTallyClasses c;
    ComputePaperTallyClasses(*doc, -1, 3, c);
    EXPECT_EQ(c.dbhWidth, 3);
    EXPECT_EQ(c.heightWidth, 30);
    EXPECT_EQ(c.firstHeight, 30);
    EXPECT_EQ(c.lastCol, (825 - 30) / 30 + 2);
    // 10 dm, below what the dialog accepts in metric, still counts as stored.
    PaperTallyHeightSettings[1][2] = 10.0f * 0.328084f;
    ComputePaperTallyClasses(*doc, -1, 3, c);
    EXPECT_EQ(c.heightWidth, 10);
}

TEST_F(PaperTallyTest, SubmerchSwitchOpensAutoAssignBelowTheThreshold) {
    doc->PulpwoodThresholdDbh[0] = 5.0f;
    doc->GroupLengths1[0] = 16.0f;
    const std::int32_t saved = PaperTallyAllowSubmerch;
    PaperTallyAllowSubmerch = 1;
    PaperTallyClasses c;
    EXPECT_EQ(ComputePaperTallyClasses(*doc, 0, 0, c), 1);
    EXPECT_EQ(c.firstHeight, 8);
    // Only auto assign follows the switch.
    EXPECT_EQ(ComputePaperTallyClasses(*doc, 0, 1, c), 5);
    EXPECT_EQ(c.firstHeight, 16);
    PaperTallyAllowSubmerch = saved;
}

TEST_F(PaperTallyTest, ClassifiesOnlyPlainTreesOnClassBoundaries) {
    PaperTallyDbhSettings[1][0] = 2.0f;
    doc->GroupLengths1[0] = 16.0f;
    struct Case { const char* what; int count; float dbh; float hm; bool tally; int column; };
    const Case cases[] = {
        {"whole dbh on a class", 1, 12.0f, 0.0f, true, 0},
        {"odd dbh with width 2", 1, 13.0f, 0.0f, false, 0},
        {"fractional dbh", 1, 12.5f, 0.0f, false, 0},
        {"first height column", 1, 12.0f, 16.0f, true, 1},
        {"second height column", 1, 12.0f, 24.0f, true, 2},
        {"height off the step", 1, 12.0f, 20.0f, false, 0},
        {"height below the first", 1, 12.0f, 8.0f, false, 0},
        {"zero count", 0, 12.0f, 0.0f, false, 0},
        {"negative count", -5, 12.0f, 0.0f, false, 0},
        {"last class conversion reads", 1, 198.0f, 0.0f, true, 0},
        {"class past the converted rows", 1, 200.0f, 0.0f, false, 0},
        {"class past the table", 1, 560.0f, 0.0f, false, 0},
    };
    for (const Case& c : cases) {
        Tree(0, "DF", c.count, c.dbh, c.hm);
        TallyCell cell;
        EXPECT_EQ(ClassifyTallyTree(*doc, 0, cell), c.tally) << c.what;
        if (c.tally) {
            EXPECT_EQ(cell.column, c.column) << c.what;
        }
    }
    Tree(0, "DF", 1, 12.0f, 0.0f);
    doc->TreeHeight[0] = 40.0f;
    TallyCell cell;
    EXPECT_FALSE(ClassifyTallyTree(*doc, 0, cell)) << "a measured total height";
    doc->TreeHeight[0] = 0.0f;
    doc->TreeSpecies[0] = "XX";
    EXPECT_FALSE(ClassifyTallyTree(*doc, 0, cell)) << "an unknown species";
}

// The grid keeps the stump height (SHt) in its own column and the exact top
// diameter beside Tm: a measured stump height keeps a row out of the tally,
// a Tm at the group's height-record top does not. The Tm column decides, not
// the exact diameter beside it: the cases give the two different values.
TEST_F(PaperTallyTest, StumpHeightAndTopDiameterDecideATallyTree) {
    doc->HeightRecordTopDiameter[0] = 6.0f;
    struct Case { const char* what; float stump; float top; float exact; bool tally; };
    const Case cases[] = {
        {"a new row's stump height", -1.0f, 0.0f, 0.0f, true},
        {"an empty stump height cell saved by the grid", 0.0f, 0.0f, 0.0f, true},
        {"a measured stump height", 1.5f, 0.0f, 0.0f, false},
        {"Tm at the group's height-record top", 0.0f, 6.0f, 6.4f, true},
        {"Tm empty beside an exact top", 0.0f, 0.0f, 8.2f, true},
        {"another Tm beside the height-record top", 0.0f, 8.0f, 6.0f, false},
    };
    for (const Case& c : cases) {
        Tree(0, "DF", 1, 12.0f, 0.0f);
        doc->TreeExtraFloat1[0] = c.stump;
        doc->TreeTm[0] = c.top;
        doc->TreeExtraDiameter[0] = c.exact;
        TallyCell cell;
        EXPECT_EQ(ClassifyTallyTree(*doc, 0, cell), c.tally) << c.what;
    }
}

// A tree with a measured stump height stays apart from the tally trees of
// its cell and keeps its stump height and count.
TEST_F(PaperTallyTest, StumpHeightStaysWithItsTree) {
    Tree(0, "DF", 3, 10.0f, 0.0f);
    Tree(1, "DF", 2, 10.0f, 0.0f);
    doc->TreeExtraFloat1[1] = 1.5f;
    StoreFirstPage();
    PaperTally tally;
    CollectPaperTally(*doc, tally);
    EXPECT_EQ((*tally.Table(0, 0))[PaperTally::CellIndex(10, 0)], 3);
    WriteBackPaperTally(*doc, tally);
    ConvertPaperTally(*doc, tally, 1);
    ReadSlot(0);
    EXPECT_EQ(doc->TreeCount[0], 3);
    EXPECT_EQ(doc->TreeCount[1], 2);
    EXPECT_EQ(doc->TreeDbh[1], 10.0f);
    EXPECT_EQ(doc->TreeExtraFloat1[1], 1.5f);
    EXPECT_EQ(doc->TreeDbh[2], 0.0f) << "nothing is converted into a further row";
}

TEST_F(PaperTallyTest, SharedCellCollectsAsNegatedSumAndWritesBackIntoOneRow) {
    Tree(0, "DF", 3, 10.0f, 0.0f);
    Tree(1, "DF", 2, 10.0f, 0.0f);
    Tree(2, "WH", 4, 14.0f, 0.0f);
    doc->TreeHeight[3] = 50.0f;  // a measured tree is not part of the tally
    doc->TreeDbh[3] = 10.0f;
    StoreFirstPage();

    PaperTally tally;
    CollectPaperTally(*doc, tally);
    ASSERT_NE(tally.Table(0, 0), nullptr);
    EXPECT_EQ((*tally.Table(0, 0))[PaperTally::CellIndex(10, 0)], -5);
    EXPECT_EQ((*tally.Table(1, 0))[PaperTally::CellIndex(14, 0)], 4);
    EXPECT_EQ(doc->CurrentPageSlot, 0);

    (*tally.Table(1, 0))[PaperTally::CellIndex(14, 0)] = 0;  // the user clears a cell
    WriteBackPaperTally(*doc, tally);
    ReadSlot(0);
    EXPECT_EQ(doc->TreeCount[0], 5);
    EXPECT_EQ(doc->TreeDbh[1], 0.0f) << "the second row became an empty tree row";
    EXPECT_EQ(doc->TreeCount[1], 1);
    EXPECT_EQ(doc->TreeExtraFloat1[1], 0.0f) << "its stump height column too";
    EXPECT_EQ(doc->TreeCount[2], 0);
    EXPECT_EQ(doc->TreeDbh[2], 14.0f) << "a cleared count keeps the row's other values";
    EXPECT_EQ(doc->TreeHeight[3], 50.0f);

    // Nothing is left over to convert.
    ConvertPaperTally(*doc, tally, 1);
    ReadSlot(0);
    EXPECT_EQ(doc->TreeCount[0], 5);
    EXPECT_EQ(doc->PagesInUse, 1);
}

// The dialog keeps a shared cell's sign, so a shared cell the user sets to 1
// comes back as -1, the same value that marks a cell already written back.
TEST_F(PaperTallyTest, SharedCellEditedByTheUserReachesItsRows) {
    struct Case {
        std::int16_t edited;
        std::int16_t firstCount;
        std::int16_t secondCount;
        float secondDbh;
    } cases[] = {
        {-1, 1, 1, 0.0f},    // one tree left: the first row keeps it, the second is emptied
        {-7, 7, 1, 0.0f},    // a new sum: into the first row, the second emptied
        {0, 0, 0, 10.0f},    // cleared: every row keeps its values with count 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        SetUp();
        Tree(0, "DF", 3, 10.0f, 0.0f);
        Tree(1, "DF", 2, 10.0f, 0.0f);
        StoreFirstPage();
        PaperTally tally;
        CollectPaperTally(*doc, tally);
        (*tally.Table(0, 0))[PaperTally::CellIndex(10, 0)] = c.edited;
        WriteBackPaperTally(*doc, tally);
        ConvertPaperTally(*doc, tally, 1);
        ReadSlot(0);
        EXPECT_EQ(doc->TreeCount[0], c.firstCount);
        EXPECT_EQ(doc->TreeDbh[0], 10.0f);
        EXPECT_EQ(doc->TreeCount[1], c.secondCount);
        EXPECT_EQ(doc->TreeDbh[1], c.secondDbh);
        EXPECT_EQ(doc->TreeDbh[2], 0.0f) << "nothing is converted into a further row";
    }
}

TEST_F(PaperTallyTest, CellSumPast16BitsLeavesTheRowUntouched) {
    Tree(0, "DF", 30000, 10.0f, 0.0f);
    Tree(1, "DF", 5000, 10.0f, 0.0f);
    StoreFirstPage();
    PaperTally tally;
    CollectPaperTally(*doc, tally);
    EXPECT_EQ((*tally.Table(0, 0))[PaperTally::CellIndex(10, 0)], 30000);
    WriteBackPaperTally(*doc, tally);
    ReadSlot(0);
    EXPECT_EQ(doc->TreeCount[0], 30000);
    EXPECT_EQ(doc->TreeCount[1], 5000);
    EXPECT_EQ(doc->TreeDbh[1], 10.0f);
}

TEST_F(PaperTallyTest, ConvertFillsConsecutivePagesOfANewPlot) {
    PaperTally tally;
    for (int k = 1; k <= 45; ++k) tally.Allocate(0, 4)[PaperTally::CellIndex(k, 0)] = static_cast<std::int16_t>(k);
    ConvertPaperTally(*doc, tally, 0);
    EXPECT_EQ(doc->PagesInUse, 3);
    EXPECT_EQ(doc->CurrentPageSlot, 0);
    ReadSlot(1);
    EXPECT_EQ(doc->TreeCount[19], 40);
    EXPECT_EQ(doc->TreeDbh[19], 40.0f);
    EXPECT_EQ(doc->TreeProduct[19], 4);
    ReadSlot(2);
    EXPECT_EQ(doc->TreeCount[4], 45);
    EXPECT_EQ(doc->TreeCount[5], 1) << "rows after the last tree stay new rows";
    EXPECT_EQ(doc->TreeDbh[5], 0.0f);
    EXPECT_EQ(doc->PageList[3], kNoPage);
}

// On an existing plot the tally goes to free rows only: a measured tree, or
// a row with nothing but a stump height (a tree the cruiser began), keeps
// its values and the tally takes the next row.
TEST_F(PaperTallyTest, ConvertInEmptyRowsOnlySkipsOccupiedRows) {
    struct Case { const char* what; float dbh, height, stump; };
    for (const Case& c : {Case{"a measured tree", 8.0f, 30.0f, -1.0f}, Case{"only a stump height", 0.0f, 0.0f, 1.5f}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        doc->TreeDbh[0] = c.dbh;
        doc->TreeHeight[0] = c.height;
        doc->TreeExtraFloat1[0] = c.stump;
        StoreFirstPage();
        ReadSlot(0);
        PaperTally tally;
        tally.Allocate(0, 0)[PaperTally::CellIndex(12, 2)] = 7;
        ConvertPaperTally(*doc, tally, 1);
        ReadSlot(0);
        EXPECT_EQ(doc->TreeDbh[0], c.dbh);
        EXPECT_EQ(doc->TreeHeight[0], c.height);
        EXPECT_EQ(doc->TreeExtraFloat1[0], c.stump);
        EXPECT_EQ(doc->TreeCount[1], 7);
        EXPECT_EQ(doc->TreeMerchHeight[1], 16.0f);
    }
}

TEST_F(PaperTallyTest, MetricClassesBecomeInches) {
    MeasurementSystem = 1;
    PaperTallyDbhSettings[1][0] = 2.0f * 0.39370078f;  // 2 cm as the settings dialog stores it
    PaperTally tally;
    tally.Allocate(0, 0)[PaperTally::CellIndex(10, 0)] = 3;
    ConvertPaperTally(*doc, tally, 0);
    ReadSlot(0);
    EXPECT_NEAR(doc->TreeDbh[0], 20.0 * 0.393700787, 1e-4);
    TallyCell cell;
    ASSERT_TRUE(ClassifyTallyTree(*doc, 0, cell));
    EXPECT_EQ(cell.dbhClass, 10);
}

TEST_F(PaperTallyTest, OverflowDropsTheRestAndWarnsOnce) {
    qvtest::RecordingPresenter presenter;
    doc->PageListCapacity = 2;
    PaperTally tally;
    for (int k = 1; k <= 45; ++k) tally.Allocate(0, 0)[PaperTally::CellIndex(k, 0)] = 1;
    ConvertPaperTally(*doc, tally, 0);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), kTallyPageLimitMessage);
    EXPECT_EQ(doc->PagesInUse, 2);
    ReadSlot(1);
    EXPECT_EQ(doc->TreeDbh[19], 40.0f);
}

}  // namespace
