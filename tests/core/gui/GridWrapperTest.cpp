// The grid wrapper on the real grid control: cursor and block, values,
// kinds, the read-change-apply setters, scroll bars and font heights.
#include "core/gui/SpreadWrapper.h"
#include "platform/grid/SpreadGridModel.h"
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QScrollBar>

using qvtest::Data;

namespace {

struct GridWrapper : ::testing::Test {
    std::unique_ptr<CSpreadGrid> grid = qvtest::MakeGrid(6, 8);
    SpreadOCX_To_DLL w;
    void SetUp() override { w.AttachControl(grid.get()); }
    void At(int col, int row) {
        w.SetCol(col);
        w.SetRow(row);
    }
    SS_CELLTYPE TypeAt(int col, int row) {
        SS_CELLTYPE ct;
        EXPECT_TRUE(SSGetCellType(grid.get(), col, row, &ct));
        return ct;
    }
};

TEST_F(GridWrapper, StartsAtOneOneWithoutBlockAndWithoutGrid) {
    SpreadOCX_To_DLL fresh;
    EXPECT_EQ(fresh.Row, 1);
    EXPECT_EQ(fresh.Col, 1);
    EXPECT_EQ(fresh.Row2, 1);
    EXPECT_EQ(fresh.Col2, 1);
    EXPECT_EQ(fresh.BlockMode, 0);
    EXPECT_EQ(fresh.GridWindow(), nullptr);
    // Every call goes to the library with a null handle and does nothing.
    EXPECT_EQ(fresh.SetText("x"), 0);
    EXPECT_EQ(fresh.GetText(), "");
    EXPECT_EQ(fresh.GetValueInt(), -1);
    EXPECT_EQ(fresh.GetCellTypeKind(1, 1, 1), 1);
    EXPECT_EQ(fresh.GetMaxRows(), 0);
    fresh.AttachControl(nullptr);
    EXPECT_EQ(fresh.GridWindow(), nullptr);
    QWidget notAGrid;
    fresh.AttachControl(&notAGrid);
    EXPECT_EQ(fresh.GridWindow(), nullptr);
    EXPECT_EQ(w.GridWindow(), grid.get());
}

TEST_F(GridWrapper, SetTextWritesTheCellOrTheWholeBlock) {
    At(2, 3);
    w.SetCol2(4);
    w.SetRow2(5);
    w.SetText("one");
    EXPECT_EQ(Data(grid.get(), 2, 3), "one");
    EXPECT_EQ(Data(grid.get(), 3, 3), "");
    EXPECT_EQ(Data(grid.get(), 4, 5), "");

    w.SetBlockMode(1);
    w.SetText("blk");
    for (int c = 1; c <= 5; ++c)
        for (int r = 2; r <= 6; ++r) {
            bool inside = c >= 2 && c <= 4 && r >= 3 && r <= 5;
            EXPECT_EQ(Data(grid.get(), c, r), inside ? "blk" : "") << c << "," << r;
        }
    // Block mode stays until it is switched off: colours and locks follow it.
    w.SetLock(1);
    w.SetBackColor(SSRGB(1, 2, 3));
    EXPECT_EQ(SSGetLock(grid.get(), 4, 5), 1);
    SSCOLORREF back, fore;
    SSGetColor(grid.get(), 4, 5, &back, &fore);
    EXPECT_EQ(back, SSRGB(1, 2, 3));
    EXPECT_EQ(fore, 0u);
    w.SetBlockMode(0);
    At(5, 5);
    w.SetLock(1);
    EXPECT_EQ(SSGetLock(grid.get(), 5, 5), 1);
    EXPECT_EQ(SSGetLock(grid.get(), 5, 6), 0);

    // Row 0 writes column captions.
    At(3, 0);
    w.SetText("Dbh");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dbh"));
}

TEST_F(GridWrapper, GetValueIntReadsLeadingDigitsAndMinusOneWhenEmpty) {
    const std::pair<const char*, int> cases[] = {
        {"", -1}, {"12abc", 12}, {"abc", 0}, {"-7", -7}, {" 42", 42}, {"3.9", 3},
    };
    At(1, 1);
    for (auto [text, expected] : cases) {
        w.SetText(text);
        EXPECT_EQ(w.GetValueInt(), expected) << '"' << text << '"';
    }
}

TEST_F(GridWrapper, ComboValuesAreItemPositions) {
    At(2, 2);
    w.SetComboCell("Saw\tPulp\tCull\t");
    EXPECT_EQ(w.GetValueInt(), -1);
    w.SetValueInt(2);
    EXPECT_EQ(w.GetText(), "Cull");
    EXPECT_EQ(w.GetValueInt(), 2);
    // A check box reads "1" when checked.
    At(3, 2);
    w.SetCheckBoxCell("NS");
    w.SetValueInt(1);
    EXPECT_EQ(w.GetText(), "1");
}

TEST_F(GridWrapper, TextsUpTo1023CharactersComeBackWhole) {
    At(1, 1);
    std::string t1023(1023, 'x');
    w.SetText(t1023);
    EXPECT_EQ(w.GetText(), t1023);
    // The buffer holds no more: a longer text is cut, never overrun.
    w.SetText(std::string(1500, 'y'));
    EXPECT_EQ(w.GetText(), std::string(1023, 'y'));
    EXPECT_EQ(SSGetDataLen(grid.get(), 1, 1), 1500);
}

TEST_F(GridWrapper, KindsBuildTheirCellTypesAndReadBack) {
    struct Case {
        int kind;
        std::uint8_t code;
        int readBack;
        std::int32_t style;
    };
    const Case cases[] = {
        {0, SS_TYPE_DATE, 0, 0x117000},        {1, SS_TYPE_EDIT, 1, 0x110000},
        {2, SS_TYPE_NUMBER, 13, 0x410000},     {3, SS_TYPE_NUMBER, 13, 0x410000},
        {5, SS_TYPE_STATICTEXT, 5, 0x110000},  {6, SS_TYPE_TIME, 6, 0x115000},
        {7, SS_TYPE_BUTTON, 7, 0},             {8, SS_TYPE_COMBOBOX, 8, 0x110000},
        {10, SS_TYPE_CHECKBOX, 10, 0x120000},  {13, SS_TYPE_NUMBER, 13, 0x410000},
        {17, SS_TYPE_COMBOBOX, 8, 0x110000},   {18, SS_TYPE_EDIT, 1, 0x110000},
        {-1, SS_TYPE_EDIT, 1, 0x110000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        At(3, 4);
        SS_CELLTYPE* built = w.SetCellTypeByKind(c.kind, "A\tB\t", 12);
        ASSERT_NE(built, nullptr);
        SS_CELLTYPE ct = TypeAt(3, 4);
        EXPECT_EQ(ct.Type, c.code);
        EXPECT_EQ(ct.Style, c.style);
        EXPECT_EQ(w.GetCellTypeKind(1, 1, 1), c.readBack);
        EXPECT_EQ(w.GetCellTypeKind(0, 1, 1), 1);   // another cell: the sheet's edit type
    }
    // Defaults of the numbers and the edit cell.
    At(1, 1);
    w.SetCellTypeByKind(3);
    EXPECT_EQ(TypeAt(1, 1).NumDecimals, 0);
    EXPECT_EQ(TypeAt(1, 1).NumMax, 99999999999999.0);
    EXPECT_EQ(TypeAt(1, 1).NumMin, -99999999999999.0);
    w.SetCellTypeByKind(2);
    EXPECT_EQ(TypeAt(1, 1).NumDecimals, 2);
    w.SetEditCell(5);
    EXPECT_EQ(TypeAt(1, 1).EditLength, 5);
    EXPECT_EQ(TypeAt(1, 1).LeadWord, 0);
    EXPECT_EQ(TypeAt(1, 1).EditCase, 1);
    // A cell outside the sheet cannot report its type: edit.
    EXPECT_EQ(w.GetCellTypeKind(0, 99, 1), 1);
}

TEST_F(GridWrapper, KindsWithoutABuilderApplyTheRecordAsItStands) {
    At(1, 1);
    w.SetCellTypeByKind(2, nullptr, 64, 0, 50, 0, 1);   // number 0..50, 1 decimal
    At(2, 2);
    for (int kind : {4, 9, 11, 12, 14, 15, 16}) {
        SCOPED_TRACE(kind);
        SSSetCellType(grid.get(), 2, 2, &w.CellTypeRecord());   // reset the target
        SS_CELLTYPE edit;
        SSSetTypeEdit(grid.get(), &edit, 0x110000, 9, 0, 1);
        SSSetCellType(grid.get(), 2, 2, &edit);
        EXPECT_EQ(w.SetCellTypeByKind(kind), nullptr);
        SS_CELLTYPE ct = TypeAt(2, 2);
        EXPECT_EQ(ct.Type, SS_TYPE_NUMBER);
        EXPECT_EQ(ct.NumMax, 50);
        EXPECT_EQ(ct.NumDecimals, 1);
    }
}

TEST_F(GridWrapper, ComboStylesWithTheEditableFlag) {
    struct Case {
        int kind, editable, style;
        std::int32_t expected;
    };
    const Case cases[] = {
        {8, 1, -1, 0x110002},       {8, 1, 0x410000, 0x410002}, {8, 0, -1, 0x110000},
        {8, 0, 0x410000, 0x410000}, {17, 1, -1, 0x110002},      {17, 1, 0x210000, 0x210002},
    };
    for (const auto& c : cases) {
        At(1, 2);
        w.SetCellTypeByKind(c.kind, "a\t", 64, c.editable, 1, 0, 2, c.style);
        EXPECT_EQ(TypeAt(1, 2).Style, c.expected) << c.kind << " " << c.editable << " " << c.style;
    }
}

TEST_F(GridWrapper, TheTypeGoesToTheCursorTheBlockOrTheGivenCells) {
    w.SetCol2(3);
    w.SetRow2(3);
    At(2, 2);
    w.SetBlockMode(1);
    w.SetCellTypeByKind(5);
    EXPECT_EQ(TypeAt(3, 3).Type, SS_TYPE_STATICTEXT);
    w.SetBlockMode(0);
    // Not at the cursor: the given range, or the given cell.
    w.SetCellTypeByKind(7, "Go", 64, 0, 1, 0, 2, -1, -1, -1, -1, 0, 1, 5, 1, 6, 8);
    EXPECT_EQ(TypeAt(5, 1).Type, SS_TYPE_BUTTON);
    EXPECT_EQ(TypeAt(6, 8).Type, SS_TYPE_BUTTON);
    EXPECT_EQ(TypeAt(2, 2).Type, SS_TYPE_STATICTEXT);
    w.SetCellTypeByKind(10, "NS", 64, 0, 1, 0, 2, -1, -1, -1, -1, 0, 0, 4, 7, 6, 8);
    EXPECT_EQ(TypeAt(4, 7).Type, SS_TYPE_CHECKBOX);
    EXPECT_EQ(TypeAt(6, 8).Type, SS_TYPE_BUTTON);
    // Whole columns: row -1.
    At(6, -1);
    w.SetCellTypeByKind(0);
    EXPECT_EQ(TypeAt(6, 8).Type, SS_TYPE_DATE);
    EXPECT_EQ(TypeAt(6, 1).Type, SS_TYPE_DATE);
}

TEST_F(GridWrapper, SetComboListKeepsAnExistingCombosSettings) {
    At(2, 2);
    w.SetCellTypeByKind(17, "a\tb\t", 12, 0, 1, 0, 2, -1, 5, 30, 1);   // 5 rows, length 12
    EXPECT_EQ(w.SetComboList("x\ty\tz\t", 0, 8, 40), 1);
    SS_CELLTYPE ct = TypeAt(2, 2);
    EXPECT_EQ(ct.Text, "x\ty\tz\t");
    EXPECT_EQ(ct.ListRows, 5);
    EXPECT_EQ(ct.MaxLength, 12);
    EXPECT_EQ(ct.DropWidth, 30);
    EXPECT_EQ(ct.AutoSearch, 1);
    EXPECT_EQ(ct.Style, 0x110000);

    // An editable combo stays editable whatever the caller asks.
    w.SetTypeComboBoxEditable(1);
    EXPECT_EQ(w.SetComboList("q\t", 0, 8, 40), 1);
    EXPECT_EQ(TypeAt(2, 2).Style, 0x110002);

    // A plain combo counts too; its settings are the library's.
    At(3, 3);
    w.SetComboCell("a\t");
    EXPECT_EQ(w.SetComboList("m\tn\t", 0, 8, 40), 1);
    EXPECT_EQ(TypeAt(3, 3).ListRows, 10);

    // An edit cell takes the caller's values.
    At(4, 4);
    w.SetEditCell(10);
    EXPECT_EQ(w.SetComboList("m\tn\t", 1, 8, 40), 0);
    ct = TypeAt(4, 4);
    EXPECT_EQ(ct.Type, SS_TYPE_COMBOBOX);
    EXPECT_EQ(ct.ListRows, 8);
    EXPECT_EQ(ct.MaxLength, 40);
    EXPECT_EQ(ct.DropWidth, 0);
    EXPECT_EQ(ct.AutoSearch, 2);
    EXPECT_EQ(ct.Style, 0x110002);
}

TEST_F(GridWrapper, OneSettingOfTheCursorCellsTypeChanges) {
    At(3, -1);
    w.SetCellTypeByKind(2, nullptr, 64, 0, 100, 0, 1);   // column 3: number 0..100, 1 decimal
    At(3, 2);
    SSSetData(grid.get(), 3, 2, "7.25");
    w.SetTypeNumberDecPlaces(3);
    w.SetTypeNumberMax(500);
    w.SetTypeNumberMin(-5);
    SS_CELLTYPE ct = TypeAt(3, 2);
    EXPECT_EQ(ct.NumDecimals, 3);
    EXPECT_EQ(ct.NumMax, 500);
    EXPECT_EQ(ct.NumMin, -5);
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), QStringLiteral("7.250"));
    EXPECT_EQ(TypeAt(3, 3).NumDecimals, 1);   // the rest of the column as it was

    // Through the block when block mode is on (any nonzero value).
    w.SetCol2(3);
    w.SetRow2(6);
    At(3, 4);
    w.SetBlockMode(2);
    w.SetTypeNumberDecPlaces(0);
    w.SetBlockMode(0);
    EXPECT_EQ(TypeAt(3, 6).NumDecimals, 0);
    EXPECT_EQ(TypeAt(3, 7).NumDecimals, 1);

    At(1, 1);
    w.SetEditCell(20);
    w.SetTypeLeadWord(2);
    EXPECT_EQ(TypeAt(1, 1).LeadWord, 2);
    EXPECT_EQ(TypeAt(1, 1).EditLength, 20);
    w.SetTypeEditCharSet(0);
    EXPECT_EQ(TypeAt(1, 1).LeadWord, 0);
}

TEST_F(GridWrapper, HorizontalAlignmentSwapsFlagAndLowBit) {
    struct Case {
        std::int32_t style;
        int flag;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0x100200, 0x400000, 0x400002},           // left to right
        {0x110200 | 0x40, 0x200000, 0x210001 | 0x40},   // other bits stay
        {0x400002, 0x100000, 0x100200},           // right to left
        {0x200001, 0x200000, 0x200001},           // already centred
        {0x010000, 0x400000, 0x010000},           // no alignment flag: kept
        {0x100200, 0, 0x100200},                  // not a flag: nothing
        {0x100200, 1, 0x100200},
    };
    for (const auto& c : cases) {
        At(2, 2);
        w.SetCellTypeByKind(5, nullptr, 64, 0, 1, 0, 2, c.style);
        w.SetTypeHAlign(c.flag);
        EXPECT_EQ(TypeAt(2, 2).Style, c.expected) << std::hex << c.style << " " << c.flag;
    }
    // A value that is not one of the three flags applies nothing; a flag
    // applies the cursor cell's type to the whole block.
    At(2, 2);
    w.SetCellTypeByKind(5);
    w.SetCol2(3);
    w.SetRow2(3);
    w.SetBlockMode(1);
    w.SetTypeHAlign(0x300000);
    EXPECT_EQ(TypeAt(3, 3).Type, SS_TYPE_EDIT);
    w.SetTypeHAlign(0x400000);
    EXPECT_EQ(TypeAt(3, 3).Type, SS_TYPE_STATICTEXT);
    EXPECT_EQ(TypeAt(3, 3).Style, 0x410002);
    w.SetBlockMode(0);
}

TEST_F(GridWrapper, ScrollBarsAndGridOptions) {
    const std::tuple<int, int, int> cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {7, 0, 0}, {-1, 0, 0}};
    for (auto [value, h, v] : cases) {
        w.SetScrollBars(value);
        EXPECT_EQ(SSGetBool(grid.get(), 10), h) << value;
        EXPECT_EQ(SSGetBool(grid.get(), 11), v) << value;
    }
    w.SetScrollBars(2);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // Single-cell entry fields switch off options 3 and 4: no headers.
    w.SetGridBool3(0);
    w.SetGridBool4(0);
    EXPECT_TRUE(grid->horizontalHeader()->isHidden());
    EXPECT_TRUE(grid->verticalHeader()->isHidden());
    w.SetGridBool0(0);
    EXPECT_EQ(SSGetBool(grid.get(), SSB_PROTECT), 0);
}

TEST_F(GridWrapper, FontHeightsScaleOrAreSet) {
    SS_LOGFONT lf;
    lf.lfHeight = -12;
    HSSFONT f = SSCreateFont(lf);
    SSSetFontRange(grid.get(), -1, -1, -1, -1, f, 1);
    SSDeleteFont(f);
    auto heightAt = [&](int col, int row) {
        SS_LOGFONT got;
        SSGetFontDescription(SSGetFont(grid.get(), col, row), &got);
        return got.lfHeight;
    };
    At(2, 2);
    w.SetFontHeight(150, 1);
    EXPECT_EQ(heightAt(2, 2), -18);
    EXPECT_EQ(heightAt(2, 3), -12);
    w.SetFontHeight(10, 0);
    EXPECT_EQ(heightAt(2, 2), 10);
    w.SetFontHeight(33, 1);   // 10 x 33 / 100 = 3.3, truncated
    EXPECT_EQ(heightAt(2, 2), 3);
    w.SetFontHeight(-14.7f, 0);
    EXPECT_EQ(heightAt(2, 2), -14);

    // Block: the cursor cell's font scaled, applied to the whole block.
    w.SetCol2(3);
    w.SetRow2(3);
    At(1, 1);
    w.SetBlockMode(1);
    w.SetFontHeight(200, 1);
    w.SetBlockMode(0);
    EXPECT_EQ(heightAt(3, 3), -24);
    EXPECT_EQ(heightAt(1, 1), -24);
    EXPECT_EQ(heightAt(4, 4), -12);
}

TEST_F(GridWrapper, SizesHidingActiveCellAndHeaders) {
    At(2, 3);
    w.SetCurrentColWidth(20);
    w.SetCurrentRowHeight(24);
    EXPECT_DOUBLE_EQ(SSGetColWidth(grid.get(), 2), 20);
    EXPECT_DOUBLE_EQ(SSGetRowHeight(grid.get(), 3), 24);
    w.SetColHidden(1);
    w.SetRowHidden(5);   // any nonzero value hides
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_TRUE(grid->isRowHidden(2));
    w.SetColHidden(0);
    EXPECT_FALSE(grid->isColumnHidden(1));

    w.SetActiveCell(4, 5);
    int c, r;
    SSGetActiveCell(grid.get(), &c, &r);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(w.Col, 2);   // the cursor is not moved

    w.SetMaxRows(30);
    w.SetMaxCols(3);
    EXPECT_EQ(w.GetMaxRows(), 30);
    EXPECT_EQ(w.GetMaxCols(), 3);
    const std::string titles[] = {"SpC", "Num", "Dbh", "Ht"};
    EXPECT_EQ(SetGridColumnHeaders(w, titles, 4), 3);
    EXPECT_EQ(w.Row, 0);
    EXPECT_EQ(w.Col, 3);
    EXPECT_EQ(Data(grid.get(), 3, 0), "Dbh");
    SetGridText(w, "Dbh (in)");
    EXPECT_EQ(Data(grid.get(), 3, 0), "Dbh (in)");
}

TEST_F(GridWrapper, BordersGoToTheCellOrTheBlock) {
    w.SetCol2(4);
    w.SetRow2(4);
    At(3, 3);
    w.SetBlockMode(1);
    w.SetBorder(15, 1, SSRGB(0, 0, 0));
    w.SetBlockMode(0);
    At(4, 4);
    w.SetBorder(0, 1, 0);
    unsigned short type = 0, style = 0;
    SSCOLORREF colour = 0;
    SSGetBorder(grid.get(), 3, 4, &type, &style, &colour);
    EXPECT_EQ(type, 15);
    SSGetBorder(grid.get(), 4, 4, &type, &style, &colour);
    EXPECT_EQ(type, 0);
}

}  // namespace
