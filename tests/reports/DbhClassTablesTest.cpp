// Stand and stock tables by dbh class and their row and variable helpers.
#include "reports/DbhClassTables.h"
#include "tests/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using qvtest::CountOccurrences;
using qvtest::ExpectSameLines;
using qvtest::ReportFixture;
using qvtest::SplitLines;

namespace {

TEST(DbhClassRows, PrintedClassRule) {
    struct Case {
        int k;
        double trees;
        std::uint16_t width;
        std::uint16_t odd;
        int printed;
    } cases[] = {
        {7, 0.0000011, 2, 0, 1},  // trees: always
        {7, 0.000001, 2, 0, 0},   // not above the threshold
        {8, 0.0, 2, 0, 1},        // even width: even classes
        {7, 0.0, 2, 1, 1},        // odd midpoints: odd classes
        {8, 0.0, 2, 1, 0},
        {7, 0.0, 1, 0, 1},        // width 1: every class
        {7, 0.0, 1, 1, 1},        // odd option only for even widths
        {9, 0.0, 3, 1, 1},
        {50, 0.0, kEveryClassWithTrees, 0, 0},
    };
    for (const Case& c : cases) {
        ReportContext ctx;
        ctx.OddDbhClasses = c.odd;
        EXPECT_EQ(IsDbhClassPrinted(ctx, c.k, c.trees, c.width), c.printed)
            << "k " << c.k << " width " << c.width << " odd " << c.odd;
    }
}

TEST(DbhClassRows, PrintedVariableCounts) {
    struct Case {
        std::uint32_t mask;
        int total, volume, value;
    } cases[] = {
        {0u, 20, 17, 3},
        {1u << 2, 20, 17, 3},           // bit 2 is not a variable of its own
        {(1u << 0) | (1u << 18), 18, 16, 2},
        {0xFFFFFFFFu, 0, 0, 0},
        {(1u << 19) | (1u << 20) | (1u << 17), 17, 16, 1},
    };
    for (const Case& c : cases) {
        int total = -1, volume = -1, value = -1;
        CountPrintedVolumeVariables(c.mask, total, volume, value);
        EXPECT_EQ(total, c.total) << std::hex << c.mask;
        EXPECT_EQ(volume, c.volume) << std::hex << c.mask;
        EXPECT_EQ(value, c.value) << std::hex << c.mask;
    }
}

// Only classes 6 and 12 hold trees: rows 6 and 12, nothing between.
TEST(DbhClassVolumeTables, UnitAreaAndTotalWithValues) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.TableCounter = 10;
    fx.ctx.PrintUnitAreaVolumeRows = 1;
    fx.ctx.PrintUnitAreaValueRows = 1;
    fx.ctx.PrintTotalVolumeRows = 1;
    fx.ctx.PrintTotalValueRows = 1;
    // Leave out cords everywhere to keep the reference short.
    fx.ctx.VolumeSuppressionMask = (1u << 6) | (1u << 10) | (1u << 17);
    const std::string text = fx.Render([&] {
        WriteDbhClassUnitAreaVolumeTable(fx.ctx);
        WriteDbhClassTotalVolumeTable(fx.ctx);
    });
    ExpectSameLines(text, "dbh_volume_tables.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 12);
}

TEST(DbhClassVolumeTables, ClassesPerPage) {
    struct Case {
        std::uint32_t mask;
        int perPage;
    } cases[] = {
        {0u, 2},                    // 20 lines a class
        {~((1u << 0) | (1u << 1) | (1u << 3)), 17},  // 3 lines a class
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        ReportStatistics& s = *fx.stats;
        for (int i = 0; i < 40; ++i) s.DbhClassTally[i][4][NumberOfTrees] = 1.0;
        s.FirstDbhClass = 0;
        s.LastDbhClass = 39;
        fx.ctx.PrintUnitAreaVolumeRows = 1;
        fx.ctx.PrintUnitAreaValueRows = 1;
        fx.ctx.VolumeSuppressionMask = c.mask;
        const std::string text = fx.Render([&] { WriteDbhClassUnitAreaVolumeTable(fx.ctx); });
        const int pages = (40 + c.perPage - 1) / c.perPage;
        EXPECT_EQ(CountOccurrences(text, "\fTable   1. By dbh class volume per unit land area summary continued.\n"),
                  pages - 1);
        // The next page starts with the class after the last of the first.
        const std::size_t cont = text.find("\fTable");
        ASSERT_NE(cont, std::string::npos);
        char expect[32];
        std::snprintf(expect, sizeof expect, "%3d   1 NumberOfTrees.:", c.perPage + 1);
        const std::size_t firstRow = text.find('\n', text.find("--- --- -----", cont)) + 1;
        EXPECT_EQ(text.compare(firstRow, std::strlen(expect), expect), 0) << text.substr(firstRow, 30);
        EXPECT_EQ(text.substr(text.size() - 2), "\f\n");
    }
}

TEST(DbhClassVolumeTables, ValueLinesOnlyAndNoTableWithoutLines) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintUnitAreaValueRows = 1;
    std::vector<std::string> lines = SplitLines(fx.Render([&] { WriteDbhClassUnitAreaVolumeTable(fx.ctx); }));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[8], "  6   1 Pulpwood..$$$.:      36.00       0.00       0.00       0.00      36.00");
    EXPECT_EQ(lines[9], "  .   2 Solidwood.$$$.:       0.00       0.00       0.00       0.00       0.00");
    EXPECT_EQ(lines[10], "  .   3 Total.....$$$.:      36.00       0.00       0.00       0.00      36.00");
    // Without the pulpwood value no line shows the class number.
    fx.ctx.VolumeSuppressionMask = 1u << 18;
    const std::string text = fx.Render([&] { WriteDbhClassUnitAreaVolumeTable(fx.ctx); });
    EXPECT_EQ(text.find(" 12 "), std::string::npos);
    EXPECT_EQ(CountOccurrences(text, "  .   2 Solidwood.$$$.:"), 2);
    // Every dollar variable suppressed: no lines, no table, no number.
    fx.ctx.VolumeSuppressionMask = (1u << 18) | (1u << 19) | (1u << 20);
    fx.ctx.TableCounter = 3;
    EXPECT_EQ(fx.Render([&] { WriteDbhClassUnitAreaVolumeTable(fx.ctx); }), "");
    EXPECT_EQ(fx.ctx.TableCounter, 3);
}

TEST(DbhClassProductTables, VolumeAndValueTables) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintUnitAreaProductClassTables = 1;
    fx.ctx.PrintTotalProductClassTables = 1;
    fx.ctx.PrintUnitAreaValueTable = 1;
    fx.ctx.PrintTotalValueTable = 1;
    fx.ctx.VolumeUnitTable[1] = {1, 6, 0};  // Scribner over pulpwood cubic feet o.b.
    fx.ctx.TableCounter = 20;
    const std::string text = fx.Render([&] { WriteDbhClassTables(fx.ctx, true); });
    ExpectSameLines(text, "dbh_product_tables.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 24);
}

TEST(DbhClassProductTables, TreesAsPulpwoodUnitGivesNoPercent) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintUnitAreaProductClassTables = 1;
    const std::vector<std::string> lines =
        SplitLines(fx.Render([&] { WriteDbhClassUnitAreaProductTable(fx.ctx, 4, 7); }));
    EXPECT_EQ(lines[3], "           Pulpwood unit: Trees");
    EXPECT_EQ(lines[4], "           Sawlog unit..: Trees");
    EXPECT_EQ(lines[11], " 12    60.00   60.00    40.00-  0.00       0.00       0.00      20.00      20.00");
}

TEST(DbhClassProductTables, FiftyTwoRowsFillAPageAndBreakAfterTheLastRow) {
    ReportFixture fx;
    ReportStatistics& s = *fx.stats;
    for (int i = 0; i < 52; ++i) s.DbhClassTally[i][4][NumberOfTrees] = 1.0;
    s.FirstDbhClass = 0;
    s.LastDbhClass = 51;
    fx.ctx.PrintUnitAreaProductClassTables = 1;
    fx.ctx.PrintUnitAreaValueTable = 1;
    std::string text = fx.Render([&] { WriteDbhClassUnitAreaProductTable(fx.ctx, 0, 0); });
    const std::size_t cont = text.find("\fTable   1. By dbh class per unit area volume summary continued.\n");
    ASSERT_NE(cont, std::string::npos);
    EXPECT_LT(text.rfind(" 52     1.00"), cont);
    EXPECT_NE(text.find("--- -------- ------- --------------- ---------- ---------- ---------- ----------\nTot    52.00",
                        cont),
              std::string::npos);
    // The per-area dollar table fits 51 rows on its first page.
    text = fx.Render([&] { WriteDbhClassUnitAreaValueTable(fx.ctx); });
    const std::size_t valueCont = text.find("\fTable");
    ASSERT_NE(valueCont, std::string::npos);
    EXPECT_LT(text.rfind(" 51"), valueCont);
    EXPECT_GT(text.find(" 52       0.00"), valueCont);
}

TEST(DbhClassProductTables, NoTreesGiveHeadingsAndAZeroTotalRow) {
    ReportFixture fx;
    fx.ctx.PrintTotalValueTable = 1;
    const std::vector<std::string> lines = SplitLines(fx.Render([&] { WriteDbhClassTotalValueTable(fx.ctx); }));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[11], "Tot          0          0          0          0          0          0");
    EXPECT_EQ(lines[12], "Reference the per acre volume table to obtain percent top pulpwood volume.");
    EXPECT_EQ(lines[13], "\f");
}

TEST(DbhClassTreeLengthTables, TwoPartsUnderOneNumber) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintTreeLengthTables = 1;
    fx.ctx.GrowthProjectionRun = 1;
    fx.ctx.GrowBackwards = 1;
    fx.ctx.TableCounter = 5;
    const std::string text = fx.Render([&] { WriteDbhClassTreeLengthTables(fx.ctx); });
    ExpectSameLines(text, "dbh_tree_length.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 6);
}

TEST(DbhClassTables, LogDistributionOptionWritesNothing) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    EXPECT_EQ(fx.Render([&] { WriteDbhClassTables(fx.ctx, true); }), "");
    EXPECT_EQ(fx.ctx.TableCounter, 0);
}

}  // namespace
