// Volume table text files: the exact lines written, round trips for every
// layout, hand-written files read into the grid's cells, and what the readers
// make of malformed lines.
#include <gtest/gtest.h>

#include <string>

#include "document/stores/VolumeTableText.h"

namespace {

// A table of the given axes; height and form class present when their last
// class is not 0. Every column valid unless a mask is given.
VolumeTableShape Shape(int d0, int d1, int dw, int h0, int h1, int hw, int f0, int f1, int fw,
                       unsigned columnMask = 0x1ff, int metric = 0) {
    VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(0, metric, 0);
    r.firstDbh = d0, r.lastDbh = d1, r.dbhWidth = dw;
    r.heightAxis = h1 != 0;
    r.firstHeight = h0, r.lastHeight = h1 ? h1 : 30, r.heightWidth = hw ? hw : 10;
    r.formClassAxis = f1 != 0;
    r.firstFormClass = f0 ? f0 : 50, r.lastFormClass = f1 ? f1 : 90, r.formClassWidth = fw ? fw : 5;
    for (int i = 0; i < 12; ++i) r.columnFlags[i] = i < 9 && (columnMask >> i & 1) ? 1 : 0;
    VolumeTableShape s;
    EXPECT_TRUE(s.Set(r));
    return s;
}

// One small table of each layout.
VolumeTableShape Layout(int layout) {
    switch (layout) {
    case 0: return Shape(5, 7, 1, 30, 50, 10, 60, 70, 5);
    case 1: return Shape(5, 7, 1, 30, 50, 10, 0, 0, 0);
    case 2: return Shape(5, 7, 1, 0, 0, 0, 60, 70, 5);
    default: return Shape(5, 9, 2, 0, 0, 0, 0, 0, 0);
    }
}

std::string Text(const IVolumeTableCells& cells, int column, std::int64_t row) {
    return cells.CellText(kVolumeTableFirstValueColumn + column, row);
}

// Fills every valid value cell with a text that differs per cell and column
// (leaving every seventh cell empty).
void FillDistinct(const VolumeTableShape& s, VolumeTableCellBuffer& cells) {
    for (std::int64_t c = 0; c < s.geometry.cellCount; ++c)
        for (int i = 0; i < 9; ++i)
            if (s.ColumnValid(i) && c % 7 != 3)
                cells.SetCellText(kVolumeTableFirstValueColumn + i, c + 1,
                                  FormatVolumeCellText(s, i, 1.5 + c * 10 + i * 0.25));
}

TEST(VolumeTableTextWrite, StatisticalLinesOfATwoWayTable) {
    VolumeTableShape s = Shape(5, 6, 1, 30, 40, 10, 0, 0, 0, 0x1);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    cells.SetCellText(4, 1, "1.25");
    cells.SetCellText(4, 4, "12.5");
    EXPECT_EQ(ExportStatisticalTable(s, cells),
              "COLUMNS DBH HM PWCVOB\r\n\r\n"
              "  5  30     1.25\r\n"
              "  5  40     0.00\r\n"
              "  6  30     0.00\r\n"
              "  6  40    12.50\r\n");
}

TEST(VolumeTableTextWrite, PublishedBlocksPerColumnAndFormClass) {
    // Three-way: one block per form class; metric weights take two decimals.
    VolumeTableShape s = Shape(5, 6, 1, 30, 40, 10, 60, 65, 5, 0x4, 1);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    cells.SetCellText(6, s.CellNumber(1, 1, 1) + 1, "7.5");
    EXPECT_EQ(ExportPublishedTables(s, cells),
              "BEGINTABLE PWGWOB FC60\r\n\r\n"
              "D/H      30      40\r\n"
              "  5     0.00     0.00\r\n"
              "  6     0.00     0.00\r\n\r\nENDTABLE\r\n\r\n"
              "BEGINTABLE PWGWOB FC65\r\n\r\n"
              "D/H      30      40\r\n"
              "  5     0.00     0.00\r\n"
              "  6     0.00     7.50\r\n\r\nENDTABLE\r\n\r\n");
    // Dbh only: the single value column is headed 99.
    VolumeTableShape d = Shape(5, 6, 1, 0, 0, 0, 0, 0, 0, 0x40);
    VolumeTableCellBuffer dc(d.geometry.cellCount);
    dc.SetCellText(10, 2, " 120.0");
    EXPECT_EQ(ExportPublishedTables(d, dc),
              "BEGINTABLE INT-1/8\r\n\r\nD        99\r\n  5      0.0\r\n  6    120.0\r\n\r\nENDTABLE\r\n\r\n");
}

class VolumeTableRoundTrip : public ::testing::TestWithParam<std::tuple<int, VolumeTableTextFormat>> {};

TEST_P(VolumeTableRoundTrip, ExportThenImportGivesTheSameCells) {
    const auto [layout, format] = GetParam();
    VolumeTableShape s = Layout(layout);
    VolumeTableCellBuffer original(s.geometry.cellCount);
    FillDistinct(s, original);
    const std::string file = ExportVolumeTableText(format, s, original);
    VolumeTableCellBuffer back(s.geometry.cellCount);
    EXPECT_EQ(ImportVolumeTableText(format, file, s, back), 1);
    // A published layout-2 file holds one block per column with every form
    // class across, which the reader (one block per form class) skips.
    const bool readsNothing = format == VolumeTableTextFormat::Published && layout == 2;
    for (std::int64_t row = 1; row <= s.geometry.cellCount; ++row)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Text(back, i, row), readsNothing ? "" : Text(original, i, row)) << row << " " << i;
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, VolumeTableRoundTrip,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(VolumeTableTextFormat::Statistical,
                                                              VolumeTableTextFormat::Published)));

// Hand-written files of each layout: which cells they fill.
struct FixtureCase {
    const char* name;
    int layout;
    VolumeTableTextFormat format;
    const char* text;
    int result;
    // (dbh, height, form class, column, expected text) checks.
    struct Cell {
        int dbh, height, formClass, column;
        const char* text;
    };
    std::vector<Cell> cells;
};

std::int64_t RowOf(const VolumeTableShape& s, int dbh, int height, int fc) {
    int d = 0, h = 0, f = 0;
    EXPECT_TRUE(s.DbhIndex(dbh, &d));
    if (s.HasHeight()) {
        EXPECT_TRUE(s.HeightIndex(height, &h));
    }
    if (s.HasFormClass()) {
        EXPECT_TRUE(s.FormClassIndex(fc, &f));
    }
    return s.CellNumber(d, h, f) + 1;
}

class VolumeTableFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(VolumeTableFixtures, ReadsTheCellsTheFileNames) {
    const FixtureCase& c = GetParam();
    VolumeTableShape s = Layout(c.layout);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    EXPECT_EQ(ImportVolumeTableText(c.format, c.text, s, cells), c.result);
    for (const auto& cell : c.cells)
        EXPECT_EQ(Text(cells, cell.column, RowOf(s, cell.dbh, cell.height, cell.formClass)), cell.text)
            << cell.dbh << "/" << cell.height << "/" << cell.formClass << " column " << cell.column;
}

const auto kStat = VolumeTableTextFormat::Statistical;
const auto kPub = VolumeTableTextFormat::Published;

const FixtureCase kFixtures[] = {
    {"ThreeWayStatistical", 0, kStat,
     "columns dbh hm fc pwcvob scribner\n"
     "\n"
     "  5  30  60  1.5  10\n"
     "  7  50  70  2.25  0\n"
     "  6  40  65  -3  1e2\r\n",
     1,
     {{5, 30, 60, 0, "1.50"}, {5, 30, 60, 8, " 10.0"}, {7, 50, 70, 0, "2.25"}, {7, 50, 70, 8, ""},
      {6, 40, 65, 0, "-3.00"}, {6, 40, 65, 8, " 100.0"}, {7, 50, 70, 1, ""}}},
    {"TwoWayStatisticalWithCommas", 1, kStat,
     "COLUMNS,DBH,HM,SLGWOB\r\n5, 30, 120.25\r\n6 , 50 ,  7\r\n",
     1,
     {{5, 30, 0, 5, "120.2"}, {6, 50, 0, 5, "7.0"}, {5, 40, 0, 5, ""}}},
    {"FormClassStatisticalWithBars", 2, kStat,
     "COLUMNS|FC|DBH|PWCVIB\n60|5|1\n70|7|2.5\n",
     1,
     {{5, 0, 60, 1, "1.00"}, {7, 0, 70, 1, "2.50"}}},
    {"DbhOnlyStatisticalSkipsClassesOffTheAxis", 3, kStat,
     "COLUMNS DBH PWCVOB\n5 1\n6 2\n8 3\n11 4\n9 5\n",
     1,
     {{5, 0, 0, 0, "1.00"}, {7, 0, 0, 0, ""}, {9, 0, 0, 0, "5.00"}}},
    {"StatisticalHeaderNotSuitingTheLayoutReadsNothing", 2, kStat, "COLUMNS DBH HM PWCVOB\n5 30 1\n", 1,
     {{5, 0, 60, 0, ""}}},
    {"ThreeWayPublishedSkipsFormClassesOffTheAxis", 0, kPub,
     "BEGINTABLE PWCVOB FC55\n\nD/H 30 40 50\n  5 9 9 9\n\nENDTABLE\n\n"
     "BEGINTABLE PWCVOB FC65\n\nD/H 30 40 50\n  5 1 2 3\n  7 4 5 6\n\nENDTABLE\n\n"
     "BEGINTABLE PWCVOB FC75\n\nD/H 30 40 50\n  5 9 9 9\n\nENDTABLE\n",
     1,
     {{5, 30, 65, 0, "1.00"}, {5, 50, 65, 0, "3.00"}, {7, 40, 65, 0, "5.00"}, {5, 30, 60, 0, ""},
      {5, 30, 70, 0, ""}}},
    {"TwoWayPublishedReadsOnlyHeightsOnTheAxis", 1, kPub,
     "begintable doyle\n\nd/h 25 30 35\n  6 1 2 3\nendtable\n", 1,
     {{6, 30, 0, 7, " 2.0"}, {6, 40, 0, 7, ""}}},
    {"FormClassPublishedBlocksByFormClass", 2, kPub,
     "BEGINTABLE SLCVOB FC70\nD/F 99\n  5 4.5\n  6 0\nENDTABLE\n", 1,
     {{5, 0, 70, 3, "4.50"}, {6, 0, 70, 3, ""}, {5, 0, 60, 3, ""}}},
    {"DbhOnlyPublishedReadsABlockPerColumn", 3, kPub,
     "BEGINTABLE PWCVOB\nD 99\n  5 1\nENDTABLE\nBEGINTABLE SLCVOB\nD 99\n  7 2\nENDTABLE\n", 1,
     {{5, 0, 0, 0, "1.00"}, {7, 0, 0, 3, "2.00"}}},
    {"PublishedEndOfFileInsideABlock", 3, kPub, "BEGINTABLE PWCVOB\nD 99\n  5 1\n", 1,
     {{5, 0, 0, 0, "1.00"}}},
    // A tab stays inside a blank-separated word; at a word's end it is trimmed.
    {"StatisticalWordsEndingInTabs", 3, kStat, "COLUMNS DBH PWCVOB\t\n5\t 1\t\n", 1, {{5, 0, 0, 0, "1.00"}}},
};

INSTANTIATE_TEST_SUITE_P(HandWritten, VolumeTableFixtures, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// Malformed and unusable files: the result, and whether the grid kept the
// cells read before the fault (column 0 of dbh 5).
struct MalformedCase {
    const char* name;
    VolumeTableTextFormat format;
    const char* text;
    int result;
    const char* firstCell;
    const char* slcvob = "";  // column 3 (not valid) of dbh 5
};

class VolumeTableMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(VolumeTableMalformed, ResultAndCellsSoFar) {
    const MalformedCase& c = GetParam();
    VolumeTableShape s = Layout(3);
    s.record.columnFlags[3] = 0;  // SLCVOB not valid
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    EXPECT_EQ(ImportVolumeTableText(c.format, c.text, s, cells), c.result);
    EXPECT_EQ(Text(cells, 0, 1), c.firstCell);
    EXPECT_EQ(Text(cells, 3, 1), c.slcvob);
}

const MalformedCase kMalformed[] = {
    {"StatisticalHeaderOverThirteenFields", kStat,
     "COLUMNS DBH PWCVOB PWCVIB PWGWOB SLCVOB SLCVIB SLGWOB INT-1/8 DOYLE SCRIBNER PWCVOB PWCVOB PWCVOB\n"
     "5 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
     0, ""},
    {"StatisticalHeaderWithoutColumns", kStat, "DBH PWCVOB\n5 1\n", 0, ""},
    {"StatisticalUnknownKeyword", kStat, "COLUMNS DBH PWCVOB BOARDS\n5 1 2\n", 0, ""},
    {"StatisticalWithoutVolumeColumn", kStat, "COLUMNS DBH\n5\n", 0, ""},
    {"StatisticalLineWithOneValueTooMany", kStat, "COLUMNS DBH PWCVOB\n5 1\n7 2 3\n", -1, "1.00"},
    {"StatisticalNan", kStat, "COLUMNS DBH PWCVOB\n5 1\n7 nan\n", -1, "1.00"},
    {"StatisticalInfinity", kStat, "COLUMNS DBH PWCVOB\n7 inf\n5 1\n", -1, ""},
    {"StatisticalOverflow", kStat, "COLUMNS DBH PWCVOB\n5 1e999\n", -1, ""},
    {"StatisticalTextValueReadsAsZero", kStat, "COLUMNS DBH PWCVOB\n5 abc\n", 1, ""},
    {"StatisticalColumnNotValidIsFilledAllTheSame", kStat, "COLUMNS DBH SLCVOB PWCVOB\n5 2 1\n", 1, "1.00", "2.00"},
    {"PublishedBlockOfAColumnNotValidIsSkipped", kPub,
     "BEGINTABLE SLCVOB\nD 99\n5 9\nENDTABLE\nBEGINTABLE PWCVOB\nD 99\n5 2\nENDTABLE\n", 1, "2.00"},
    {"PublishedNotStartingWithBegintable", kPub, "TABLE PWCVOB\nD 99\n5 1\nENDTABLE\n", -1, ""},
    {"PublishedWithoutColumnKeyword", kPub, "BEGINTABLE\nD 99\n5 1\nENDTABLE\n", -1, ""},
    {"PublishedUnknownColumnKeyword", kPub, "BEGINTABLE BOARDS\nD 99\n5 1\nENDTABLE\n", -1, ""},
    {"PublishedThirdFieldNotFormClass", kPub, "BEGINTABLE PWCVOB X60\nD 99\n5 1\nENDTABLE\n", -1, ""},
    {"PublishedColumnHeaderNotDbh", kPub, "BEGINTABLE PWCVOB\nDBH 99\n5 1\nENDTABLE\n", -1, ""},
    {"PublishedRowWithWrongFieldCount", kPub, "BEGINTABLE PWCVOB\nD 99\n5 1\n7 2 3\nENDTABLE\n", 0, "1.00"},
    {"PublishedOneFieldLineOtherThanEndtable", kPub, "BEGINTABLE PWCVOB\nD 99\n5 1\nEND\n", 0, "1.00"},
    {"PublishedNan", kPub, "BEGINTABLE PWCVOB\nD 99\n5 1\n7 NaN\nENDTABLE\n", 0, "1.00"},
    {"PublishedOverflow", kPub, "BEGINTABLE PWCVOB\nD 99\n5 -1e999\nENDTABLE\n", 0, ""},
    {"PublishedSecondBlockMalformedKeepsTheFirst", kPub,
     "BEGINTABLE PWCVOB\nD 99\n5 1\nENDTABLE\nBEGINTABLE\n", -1, "1.00"},
    {"PublishedThreeWayBlockInADbhTableIsSkipped", kPub,
     "BEGINTABLE PWCVOB FC60\nD 99\n5 9\nENDTABLE\nBEGINTABLE PWCVOB\nD 99\n5 2\nENDTABLE\n", 1, "2.00"},
    {"PublishedHeaderWithTooManyFieldsSkipsTheBlock", kPub,
     "BEGINTABLE PWCVOB\nD 1 2\n5 9 9\nENDTABLE\n", 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Lines, VolumeTableMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VolumeTableTextRead, OverlongLinesGoOnAsTheNextLine) {
    // A line of more than 1023 characters is read in two: its second part
    // makes a data line with the wrong field count.
    VolumeTableShape s = Layout(3);
    VolumeTableCellBuffer cells(s.geometry.cellCount);
    const std::string text = "COLUMNS DBH PWCVOB\n5" + std::string(1100, ' ') + "1\n";
    EXPECT_EQ(ImportStatisticalTable(text, s, cells), -1);
}

}  // namespace
