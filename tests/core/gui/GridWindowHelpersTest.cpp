// Grid helpers by window, TSpread, tab-separated field lines and the Cancel
// button test.
#include "core/gui/GridWindowHelpers.h"
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

using qvtest::Data;

namespace {

TEST(GridWindowHelpers, SplitTabbedFields) {
    const std::string defaults[] = {"d0", "d1", "d2", "d3"};
    struct Case {
        const char* what;
        std::string line;
        int count;
        int useDefaults;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"defaults for empty", "a\t\tc\t", 3, 1, {"a", "d1", "c"}},
        {"empty kept", "a\t\tc\t", 3, 0, {"a", "", "c"}},
        {"blanks removed", " 12 \t", 1, 0, {"12"}},
        {"blanks inside removed", "Red Oak\tWhite  Pine\t", 2, 0, {"RedOak", "WhitePine"}},
        {"blank-only field takes default", "  \tx\t", 2, 1, {"d0", "x"}},
        {"last field without its tab", "a\tb", 2, 0, {"a", "b"}},
        {"beyond the line", "a\t", 3, 1, {"a", "d1", "d2"}},
        {"beyond the line, no defaults", "a\t", 3, 0, {"a", "", ""}},
        {"fewer wanted than there are", "a\tb\tc\t", 2, 0, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> out(static_cast<std::size_t>(c.count), "junk");
        SplitTabbedFields(c.count, defaults, c.line, out.data(), c.useDefaults);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(GridWindowHelpers, JoinTabbedFields) {
    const std::string two[] = {"a", "b"};
    const std::pair<int, std::string> cases[] = {
        {0, "a\tb"},
        {1, "a\tb\t"},
        {2, "a\tb\t\t\t"},
        {-1, "a\tb\t" + std::string(16, '\t')},
    };
    for (const auto& [mode, expected] : cases) {
        std::string line = "old";
        JoinTabbedFields(2, line, two, mode);
        EXPECT_EQ(line, expected) << mode;
    }
    std::string line = "old";
    JoinTabbedFields(0, line, nullptr, 0);
    EXPECT_EQ(line, "");
    std::vector<std::string> many(20, "x");
    JoinTabbedFields(20, line, many.data(), -5);   // 18 or more: nothing added
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 20);
    // A joined line splits back into its fields.
    const std::string three[] = {"SAW", "", "PULP"};
    JoinTabbedFields(3, line, three, 1);
    std::string back[3];
    SplitTabbedFields(3, nullptr, line, back, 0);
    EXPECT_EQ(back[0], "SAW");
    EXPECT_EQ(back[1], "");
    EXPECT_EQ(back[2], "PULP");
}

TEST(GridWindowHelpers, HelpersActOnTheGridWindow) {
    auto grid = qvtest::MakeGrid(3, 3);
    QWidget* wnd = grid.get();
    GridWndSetMaxRows(wnd, 12);
    GridWndSetMaxCols(wnd, 4);
    EXPECT_EQ(SSGetMaxRows(grid.get()), 12);
    EXPECT_EQ(SSGetMaxCols(grid.get()), 4);
    GridWndSetColWidth(wnd, 1, 100);
    GridWndSetRowHeight(wnd, 1, 200);
    EXPECT_DOUBLE_EQ(SSGetColWidth(grid.get(), 1), 100);
    EXPECT_DOUBLE_EQ(SSGetRowHeight(grid.get(), 1), 200);
    GridWndSetBool(wnd, 10, 0);
    EXPECT_EQ(SSGetBool(grid.get(), 10), 0);

    SS_CELLTYPE ct;
    GridSetTypeComboBox(wnd, &ct, 0x110000, "One\tTwo\t");
    GridWndSetCellTypeRange(wnd, 2, -1, 2, -1, &ct);
    GridWndSetValue(wnd, 2, 5, "1");
    EXPECT_EQ(Data(grid.get(), 2, 5), "Two");
    std::string value;
    EXPECT_EQ(GridWndGetValue(wnd, 2, 5, value), 1);   // the library's answer: the length
    EXPECT_EQ(value, "1");
    // A value longer than any fixed buffer comes back whole.
    GridWndSetValue(wnd, 1, 1, std::string(5000, 'v'));
    EXPECT_EQ(GridWndGetValue(wnd, 1, 1, value), 5000);
    EXPECT_EQ(value.size(), 5000u);

    GridWndSetTypeButton(wnd, &ct, 0, "Dup", nullptr, 0, nullptr, 0, 0, 1, nullptr);
    GridWndSetCellTypeRange(wnd, 3, 2, 3, 2, &ct);
    SS_CELLTYPE got;
    GridGetCellType(wnd, 3, 2, &got);
    EXPECT_EQ(got.Type, 10);   // the push button's type code
    GridWndSetTypeEdit(wnd, &ct, 0x110000, 8, 2, 1);
    EXPECT_EQ(ct.EditLength, 8);
    EXPECT_EQ(ct.LeadWord, 2);

    GridWndSetLockRange(wnd, 1, 1, 2, 2, 1);
    EXPECT_EQ(GridGetLock(wnd, 2, 2), 1);
    EXPECT_EQ(GridGetLock(wnd, 3, 3), 0);
    GridWndSetLockColor(wnd, SSRGB(1, 2, 3), SSRGB(4, 5, 6));
    SSCOLORREF b = 0, f = 0;
    GridWndGetLockColor(wnd, &b, &f);
    EXPECT_EQ(b, SSRGB(1, 2, 3));
    EXPECT_EQ(f, SSRGB(4, 5, 6));

    GridWndSetFreeze(wnd, 1, 0);
    int fc = 0, fr = 0;
    SSGetFreeze(grid.get(), &fc, &fr);
    EXPECT_EQ(fc, 1);
    GridWndSetBackColorStyle(wnd, 2);
    EXPECT_EQ(SSGetBackColorStyle(grid.get()), 2);

    SSSetActiveCell(grid.get(), 3, 4);
    int c = 0, r = 0;
    GridGetActiveCell(wnd, &c, &r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 4);

    // A window that is not a grid: nothing happens.
    QWidget other;
    EXPECT_EQ(GridWndSetMaxRows(&other, 5), 0);
    EXPECT_EQ(GridWndGetValue(&other, 1, 1, value), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(LoadGridLayoutFile(&other, "x.ss6"), 0);
}

TEST(GridWindowHelpers, TSpreadOperations) {
    auto grid = qvtest::MakeGrid(4, 4);
    TSpread sp;
    EXPECT_EQ(sp.SetData(1, 1, "x"), 0);   // no window yet
    sp.Attach(grid.get());
    sp.SetData(2, 3, "0.25");
    std::string text;
    sp.GetData(2, 3, text);
    EXPECT_EQ(text, "0.25");
    sp.SetLock(2, 3, 1);
    EXPECT_EQ(SSGetLock(grid.get(), 2, 3), 1);
    sp.ShowCol(4, 0);
    sp.ShowRow(2, 0);
    EXPECT_TRUE(grid->isColumnHidden(3));
    EXPECT_TRUE(grid->isRowHidden(1));
    sp.ShowCol(4, 1);
    EXPECT_FALSE(grid->isColumnHidden(3));
}

TEST(GridWindowHelpers, CancelButtonState) {
    qvtest::EnsureApplication();
    QDialog dlg;
    EXPECT_EQ(IsCancelButtonPushed(&dlg), 0);   // no Cancel button at all
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    ok->setProperty("controlId", 1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dlg);
    cancel->setProperty("controlId", 2);
    EXPECT_EQ(IsCancelButtonPushed(&dlg), 0);
    ok->setDown(true);
    EXPECT_EQ(IsCancelButtonPushed(&dlg), 0);
    cancel->setDown(true);
    EXPECT_NE(IsCancelButtonPushed(&dlg), 0);
    EXPECT_EQ(IsCancelButtonPushed(&dlg) & kButtonPushed, kButtonPushed);
    cancel->setDown(false);
    EXPECT_EQ(IsCancelButtonPushed(&dlg), 0);
}

}  // namespace
