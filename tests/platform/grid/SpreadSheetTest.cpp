// The sheet behind the grid: texts, values by cell type, attribute levels,
// sizes and the null handle.
#include "platform/grid/SpreadGridModel.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

#include <clocale>

using qvtest::Data;
using qvtest::MakeGrid;
using qvtest::Value;

namespace {

SS_CELLTYPE Combo(const char* list, bool editable = false) {
    SS_CELLTYPE ct;
    SSSetTypeComboBox(nullptr, &ct, 0x110000 | (editable ? 2 : 0), list);
    return ct;
}

SS_CELLTYPE Number(int decimals, double lo = -1e9, double hi = 1e9) {
    SS_CELLTYPE ct;
    SSSetTypeNumber(nullptr, &ct, 0x410000, static_cast<std::uint8_t>(decimals), lo, hi, 0);
    return ct;
}

TEST(SpreadSheet, RangesWithMinusOneCoverWholeColumnsRowsAndHeaders) {
    auto g = MakeGrid(4, 6);
    HSPREAD h = g.get();
    SSSetDataRange(h, 2, -1, 2, -1, "col2");   // column 2, every row
    SSSetDataRange(h, -1, 3, -1, 3, "row3");   // row 3, every column
    SSSetData(h, 3, 0, "Dbh");                 // a column header
    SSSetData(h, 0, 5, "Five");                // a row header
    EXPECT_EQ(Data(h, 2, 1), "col2");
    EXPECT_EQ(Data(h, 2, 6), "col2");
    EXPECT_EQ(Data(h, 1, 3), "row3");
    EXPECT_EQ(Data(h, 4, 3), "row3");
    EXPECT_EQ(Data(h, 1, 1), "");
    EXPECT_EQ(Data(h, 3, 0), "Dbh");
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dbh"));
    EXPECT_EQ(g->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("Five"));
    // Outside the sheet nothing is written.
    EXPECT_EQ(SSSetData(h, 5, 1, "x"), 0);
    EXPECT_EQ(SSSetData(h, 1, 7, "x"), 0);
}

TEST(SpreadSheet, HeadersNumberFromTheStartingNumbers) {
    auto g = MakeGrid(3, 3);
    QAbstractItemModel* m = g->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    SSSetStartingNumbers(g.get(), 0, 1);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("A"));
    SSSetStartingNumbers(g.get(), 27, 10);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("AA"));
    EXPECT_EQ(m->headerData(2, Qt::Vertical).toString(), QStringLiteral("12"));
}

TEST(SpreadSheet, GettersCopyWithinTheBufferAndReportTheFullLength) {
    auto g = MakeGrid(1, 1);
    SSSetData(g.get(), 1, 1, "abcdefgh");
    char buf[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(SSGetData(g.get(), 1, 1, buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(SSGetDataLen(g.get(), 1, 1), 8);
}

struct ValueCase {
    const char* what;
    SS_CELLTYPE type;
    const char* data;        // stored text
    const char* value;       // SSGetValue
    const char* setValue;    // written with SSSetValue
    const char* dataAfter;   // stored text afterwards
};

TEST(SpreadSheet, ValuesFollowTheCellType) {
    SS_CELLTYPE check;
    SSSetTypeCheckBox(nullptr, &check, 0x120000, "NS");
    SS_CELLTYPE edit;
    SSSetTypeEdit(nullptr, &edit, 0x110000, 20, 0, 1);
    const ValueCase cases[] = {
        {"combo item", Combo("Saw\tPulp\tCull\t"), "Pulp", "1", "2", "Cull"},
        {"combo text not in list", Combo("Saw\tPulp\t", true), "Other", "", "9", ""},
        {"combo empty", Combo("Saw\tPulp\t"), "", "", "0", "Saw"},
        {"check box", check, "1", "1", "0", "0"},
        {"check box empty", check, "", "0", "5", "1"},
        {"number", Number(2), "3.14159", "3.14", "2.5", "2.50"},
        {"number not a number", Number(1), "abc", "abc", "x", "x"},
        {"whole number", Number(0), "12.6", "13", "-4", "-4"},
        {"edit", edit, "12abc", "12abc", "hello", "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = MakeGrid(2, 2);
        SSSetCellType(g.get(), 1, 1, &c.type);
        SSSetData(g.get(), 1, 1, c.data);
        EXPECT_EQ(Value(g.get(), 1, 1), c.value);
        SSSetValue(g.get(), 1, 1, c.setValue);
        EXPECT_EQ(Data(g.get(), 1, 1), c.dataAfter);
    }
}

TEST(SpreadSheet, NumberCellsShowTheirDecimals) {
    auto g = MakeGrid(1, 2);
    SS_CELLTYPE n = Number(3);
    SSSetCellType(g.get(), 1, -1, &n);
    SSSetData(g.get(), 1, 1, "2");
    SSSetData(g.get(), 1, 2, "n/a");
    QAbstractItemModel* m = g->model();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("2.000"));
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("n/a"));
    EXPECT_EQ(Data(g.get(), 1, 1), "2");   // the stored text is unchanged
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
}

// The application object takes the user's locale from the environment; a
// number cell still reads and shows decimal points.
TEST(SpreadSheet, NumberCellsKeepDecimalPointsInACommaLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    auto g = MakeGrid(1, 1);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    HSPREAD h = g.get();
    SS_CELLTYPE n = Number(2);
    SSSetCellType(h, 1, 1, &n);
    SSSetData(h, 1, 1, "3.14159");
    EXPECT_EQ(Value(h, 1, 1), "3.14");
    EXPECT_EQ(g->model()->index(0, 0).data().toString(), QStringLiteral("3.14"));
    SSSetValue(h, 1, 1, "2.5");
    EXPECT_EQ(Data(h, 1, 1), "2.50");
    // A comma is not a decimal separator here: the text stays as typed.
    SSSetValue(h, 1, 1, "2,5");
    EXPECT_EQ(Data(h, 1, 1), "2,5");
}

TEST(SpreadSheet, NarrowerSettingsWinAndAWiderOneClearsThem) {
    auto g = MakeGrid(3, 3);
    HSPREAD h = g.get();
    SS_CELLTYPE ct;
    SS_CELLTYPE n = Number(2);
    SSSetCellTypeRange(h, 2, -1, 2, -1, &n);     // column 2 numbers
    SS_CELLTYPE c = Combo("a\tb\t");
    SSSetCellType(h, 2, 2, &c);                  // one cell a combo
    ASSERT_TRUE(SSGetCellType(h, 2, 1, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_NUMBER);
    ASSERT_TRUE(SSGetCellType(h, 2, 2, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_COMBOBOX);
    ASSERT_TRUE(SSGetCellType(h, 2, -1, &ct));  // the column's own type
    EXPECT_EQ(ct.Type, SS_TYPE_NUMBER);
    ASSERT_TRUE(SSGetCellType(h, 1, 1, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_EDIT);            // the sheet's default

    // Setting the column again replaces the cell's own type.
    SS_CELLTYPE s;
    SSSetTypeStaticText(h, &s, 0x110000);
    SSSetCellTypeRange(h, 2, -1, 2, -1, &s);
    ASSERT_TRUE(SSGetCellType(h, 2, 2, &ct));
    EXPECT_EQ(ct.Type, SS_TYPE_STATICTEXT);

    // Colours: row over column, cell over row; the sheet clears them all.
    SSSetColor(h, 1, -1, SSRGB(1, 0, 0), SSRGB(0, 0, 0));
    SSSetColor(h, -1, 2, SSRGB(2, 0, 0), SSRGB(0, 0, 0));
    SSSetColor(h, 1, 2, SSRGB(3, 0, 0), SSRGB(0, 0, 0));
    SSCOLORREF back, fore;
    SSGetColor(h, 1, 1, &back, &fore);
    EXPECT_EQ(back, SSRGB(1, 0, 0));
    SSGetColor(h, 3, 2, &back, &fore);
    EXPECT_EQ(back, SSRGB(2, 0, 0));
    SSGetColor(h, 1, 2, &back, &fore);
    EXPECT_EQ(back, SSRGB(3, 0, 0));
    SSSetColor(h, -1, -1, SSRGB(9, 9, 9), SSRGB(0, 0, 0));
    SSGetColor(h, 1, 2, &back, &fore);
    EXPECT_EQ(back, SSRGB(9, 9, 9));

    // Cells outside the sheet and headers have no type.
    EXPECT_FALSE(SSGetCellType(h, 4, 1, &ct));
    EXPECT_FALSE(SSGetCellType(h, 1, 0, &ct));
}

TEST(SpreadSheet, LocksProtectCellsOnlyWhileProtectionIsOn) {
    auto g = MakeGrid(2, 2);
    HSPREAD h = g.get();
    QAbstractItemModel* m = g->model();
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    SSSetLock(h, 1, 1, 1);
    EXPECT_EQ(SSGetLock(h, 1, 1), 1);
    EXPECT_EQ(SSGetLock(h, 2, 1), 0);
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    SSSetLockColor(h, SSRGB(255, 255, 128), SSRGB(0, 0, 255));
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
    EXPECT_FALSE(m->index(0, 1).data(Qt::BackgroundRole).isValid());
    SSCOLORREF b = 0, f = 0;
    SSGetLockColor(h, &b, &f);
    EXPECT_EQ(b, SSRGB(255, 255, 128));
    EXPECT_EQ(f, SSRGB(0, 0, 255));

    EXPECT_EQ(SSSetBool(h, SSB_PROTECT, 0), 1);   // the previous value
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
    // Static texts, buttons and check boxes never open an editor.
    SS_CELLTYPE s;
    SSSetTypeStaticText(h, &s, 0x110000);
    SSSetCellType(h, 2, 2, &s);
    EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
}

TEST(SpreadSheet, FontsBordersAndTheirHandles) {
    auto g = MakeGrid(2, 2);
    HSPREAD h = g.get();
    SS_LOGFONT lf;
    lf.lfHeight = -20;
    lf.lfWeight = 700;
    HSSFONT f = SSCreateFont(lf);
    SSSetFontRange(h, 1, 1, 2, 1, f, 1);
    SSDeleteFont(f);   // the grid kept its own copy
    SS_LOGFONT got;
    ASSERT_TRUE(SSGetFontDescription(SSGetFont(h, 2, 1), &got));
    EXPECT_EQ(got.lfHeight, -20);
    EXPECT_EQ(got.lfWeight, 700);
    ASSERT_TRUE(SSGetFontDescription(SSGetFont(h, 1, 2), &got));
    EXPECT_EQ(got.lfHeight, -12);   // the sheet's font
    QFont qf = g->model()->index(0, 1).data(Qt::FontRole).value<QFont>();
    EXPECT_EQ(qf.pixelSize(), 20);
    EXPECT_TRUE(qf.bold());
    // Handles the grid gives out are its own: deleting them does nothing.
    HSSFONT owned = SSGetFont(h, 1, 1);
    SSDeleteFont(owned);
    EXPECT_TRUE(SSGetFontDescription(owned, &got));
    EXPECT_FALSE(SSGetFontDescription(f, &got));

    SSSetBorderRange(h, 1, 1, 2, 2, 15, SS_BORDERSTYLE_SOLID, SSRGB(0, 0, 0));
    SSSetBorder(h, 2, 2, 0, 1, 0);
    unsigned short type = 99, style = 99;
    SSCOLORREF colour = 1;
    SSGetBorder(h, 1, 2, &type, &style, &colour);
    EXPECT_EQ(type, 15);
    SSGetBorder(h, 2, 2, &type, &style, &colour);
    EXPECT_EQ(type, 0);
}

TEST(SpreadSheet, SizesHiddenRowsAndColumnsAndShrinking) {
    auto g = MakeGrid(3, 10);
    HSPREAD h = g.get();
    SSSetColWidth(h, 2, 12.5);
    EXPECT_DOUBLE_EQ(SSGetColWidth(h, 2), 12.5);
    SSSetRowHeight(h, 4, 30);
    EXPECT_DOUBLE_EQ(SSGetRowHeight(h, 4), 30);
    SSShowCol(h, 3, 0);
    SSShowRow(h, 5, 0);
    EXPECT_TRUE(SSIsColHidden(h, 3));
    EXPECT_TRUE(SSIsRowHidden(h, 5));
    SSShowCol(h, 3, 1);
    EXPECT_FALSE(SSIsColHidden(h, 3));

    // Growing keeps what was there; shrinking drops the rows beyond.
    SSSetData(h, 1, 9, "nine");
    SSSetData(h, 1, 2, "two");
    SSSetMaxRows(h, 20);
    EXPECT_EQ(Data(h, 1, 9), "nine");
    EXPECT_TRUE(SSIsRowHidden(h, 5));
    SSSetMaxRows(h, 5);
    SSSetMaxRows(h, 10);
    EXPECT_EQ(Data(h, 1, 9), "");
    EXPECT_EQ(Data(h, 1, 2), "two");
    EXPECT_EQ(SSGetMaxRows(h), 10);
}

TEST(SpreadSheet, ActiveCellAndBlockSelection) {
    auto g = MakeGrid(5, 5);
    HSPREAD h = g.get();
    int c = 0, r = 0;
    SSGetActiveCell(h, &c, &r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    SSSetActiveCell(h, 3, 4);
    SSGetActiveCell(h, &c, &r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(SSSetActiveCell(h, 6, 1), 0);
    SSSetSelectBlock(h, 2, 2, 4, 3);
    int c1, r1, c2, r2;
    ASSERT_TRUE(SSGetSelectBlock(h, &c1, &r1, &c2, &r2));
    EXPECT_EQ(c1, 2);
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(c2, 4);
    EXPECT_EQ(r2, 3);
    SSClearSelection(h);
    EXPECT_FALSE(SSGetSelectBlock(h, &c1, &r1, &c2, &r2));
    EXPECT_EQ(c1, -1);
}

TEST(SpreadSheet, ANullHandleDoesNothing) {
    char buf[8] = "junk";
    EXPECT_EQ(SSSetData(nullptr, 1, 1, "x"), 0);
    EXPECT_EQ(SSGetData(nullptr, 1, 1, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    SS_CELLTYPE ct;
    EXPECT_EQ(SSGetCellType(nullptr, 1, 1, &ct), 0);
    EXPECT_EQ(SSGetMaxRows(nullptr), 0);
    EXPECT_EQ(SSLoadFromFile(nullptr, "x"), 0);
    EXPECT_EQ(SSGetFont(nullptr, 1, 1), 0);
}

}  // namespace

namespace {

TEST(SpreadSheet, TextsAreWindows1252AtTheWidgetEdge) {
    auto g = MakeGrid(1, 1);
    QAbstractItemModel* m = g->model();
    SSSetData(g.get(), 1, 1, "12\x80 \xfc");
    EXPECT_EQ(m->index(0, 0).data().toString(), QString::fromUtf8("12€ ü"));
    // What a person types is stored 8-bit; characters without a code become '?'.
    m->setData(m->index(0, 0), QString::fromUtf8("€ü\u4e2d"), Qt::EditRole);
    EXPECT_EQ(Data(g.get(), 1, 1), "\x80\xfc?");
}

}  // namespace
