// The list item editor and the group multiple-selection dialog offscreen:
// items are cleaned, cut and closed up, a list longer than the layout's rows
// survives, and group selections go to and from range texts.
#include <gtest/gtest.h>

#include "core/GroupRangeList.h"

#include <array>

#include "core/gui/GridWindowHelpers.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/custom/CustomListDlgs.h"

namespace {

using qvguitest::Later;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

TEST(GroupSelectionText, ParsesRangesAndRefusesBadTexts) {
    struct Case {
        const char* text;
        int result;
        std::vector<std::uint16_t> starts, ends;
    };
    const Case cases[] = {
        {"1-5,7,10-*", 0, {1, 7, 10}, {5, 7, 200}},
        {"*", 0, {1}, {200}},
        {"3 4  9", 0, {3, 4, 9}, {3, 4, 9}},
        {"1|2,3", 0, {1, 2}, {1, 2}},
        {"1-10,5", 0, {1, 5}, {10, 5}},
        {"5-3", 3, {}, {}},
        {"0", 2, {}, {}},
        {"201", 2, {}, {}},
        {"-5", 1, {}, {}},
        {"5-", 1, {}, {}},
        {"1,,2", 5, {}, {}},
        {"5,1-10", 4, {}, {}},
        {"", 99, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> starts{42}, ends{42};
        EXPECT_EQ(ParseGroupRangeList(c.text, starts, ends), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(starts, c.starts) << c.text;
            EXPECT_EQ(ends, c.ends) << c.text;
        }
    }
}

struct CustomListTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
    std::array<std::string, 200> names;
    CustomListTest() {
        for (std::size_t g = 0; g < names.size(); ++g) names[g] = "Group" + std::to_string(g + 1);
    }
};

TEST_F(CustomListTest, ListItemsAreCleanedCutAndClosedUp) {
    struct Case {
        const char* in;
        int maxLength;
        const char* firstRows[3];
        const char* out;
    };
    const Case cases[] = {
        {"A\t\tB", 8, {"A", "B", ""}, "A\tB"},
        {"ABCDE\tx y,z", 3, {"ABC", "xyz", ""}, "ABC\txyz"},
        {"\t%\t", 5, {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        CCustomListEdit dlg;
        dlg.m_listText = c.in;
        dlg.m_maxItemLength = c.maxLength;
        Later([&] {
            for (int row = 1; row <= 3; ++row) {
                std::string cell;
                GridWndGetValue(dlg.Grid().AttachedControl(), 1, row, cell);
                EXPECT_EQ(cell, c.firstRows[row - 1]) << c.in << " row " << row;
            }
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_listText, c.out) << c.in;
    }
}

TEST_F(CustomListTest, ALongListKeepsEveryItemAndCancelKeepsTheText) {
    std::string text;
    for (int k = 1; k <= 45; ++k) text += (k > 1 ? "\t" : "") + std::to_string(k);
    CCustomListEdit dlg;
    dlg.m_listText = text;
    dlg.m_maxItemLength = 3;
    Later([&] {
        EXPECT_GT(dlg.Grid().GetMaxRows(), 45);
        GridWndSetValue(dlg.Grid().AttachedControl(), 1, 46, "new");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("CustomListEdit.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_listText, text + "\tnew");

    CCustomListEdit cancelled;
    cancelled.m_listText = "A\t\tB";
    Later([&] { cancelled.OnCommand(IDCANCEL); });
    ASSERT_EQ(cancelled.DoModal(), kCancel);
    EXPECT_EQ(cancelled.m_listText, "A\t\tB");
}

TEST_F(CustomListTest, CheckedRowsBecomeRangeTexts) {
    struct Case {
        std::vector<int> rows;
        const char* text;
    };
    const Case cases[] = {
        {{3, 4, 5, 7}, "3-5,7"}, {{}, ""}, {{199, 200}, "199-*"}, {{200}, "200"}, {{1, 2, 198}, "1-2,198"},
    };
    for (const Case& c : cases) {
        CCustomMultiSelectDlg dlg;
        dlg.m_groupNames = names.data();
        dlg.m_selection = "10-12";
        Later([&] {
            std::string cell;
            GridWndGetValue(dlg.Grid().AttachedControl(), 1, 11, cell);
            EXPECT_EQ(cell, "1");
            dlg.OnCommand(CCustomMultiSelectDlg::kUnselectAllId);
            for (int row : c.rows) GridWndSetValue(dlg.Grid().AttachedControl(), 1, row, "1");
            dlg.OnCommand(IDOK);      // Enter does nothing
            dlg.OnCommand(IDCANCEL);  // nor does Escape
            EXPECT_TRUE(dlg.isVisible());
            dlg.OnCommand(CCustomMultiSelectDlg::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_selection, c.text);
    }
}

TEST_F(CustomListTest, SelectAllGivesEverythingAndABadTextCancelsAtOnce) {
    CCustomMultiSelectDlg all;
    all.m_groupNames = names.data();
    Later([&] {
        all.OnCommand(CCustomMultiSelectDlg::kSelectAllId);
        all.grab().save(QString::fromStdString(qvguitest::RenderPath("CustomMultiSelect.png")));
        all.OnCommand(CCustomMultiSelectDlg::kOkId);
    });
    ASSERT_EQ(all.DoModal(), kOk);
    EXPECT_EQ(all.m_selection, "1-*");

    CCustomMultiSelectDlg reversed;
    reversed.m_groupNames = names.data();
    reversed.m_selection = "5-2";
    EXPECT_EQ(reversed.DoModal(), kCancel);
    EXPECT_EQ(reversed.m_selection, "5-2");
    EXPECT_EQ(presenter.Count(), 0u);
}

}  // namespace
