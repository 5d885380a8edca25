// What the grid tells its dialog while a person works in it: leaving a cell
// (which the dialog may refuse), data changes, clicks, buttons, combo
// choices, editing and keys.
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <functional>
#include <vector>

using qvtest::ClickCell;
using qvtest::Data;
using qvtest::MakeGrid;
using qvtest::PressKey;

namespace {

struct Recorder : ISpreadNotify {
    std::vector<std::string> events;
    std::function<bool(int, int, int, int)> onLeave;

    void Add(const std::string& e) { events.push_back(e); }
    static std::string At(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

    bool LeaveCell(HSPREAD, int c, int r, int nc, int nr) override {
        Add("leave " + At(c, r) + ">" + At(nc, nr));
        return onLeave ? onLeave(c, r, nc, nr) : false;
    }
    void DataChange(HSPREAD, int c, int r) override { Add("change " + At(c, r)); }
    void Click(HSPREAD, int c, int r) override { Add("click " + At(c, r)); }
    void DblClick(HSPREAD, int c, int r) override { Add("dblclick " + At(c, r)); }
    void ButtonClicked(HSPREAD, int c, int r) override { Add("button " + At(c, r)); }
    void ComboSelChange(HSPREAD, int c, int r) override { Add("combo " + At(c, r)); }
    void EditModeOn(HSPREAD, int c, int r) override { Add("edit on " + At(c, r)); }
    void EditModeOff(HSPREAD, int c, int r, bool changed) override {
        Add("edit off " + At(c, r) + (changed ? " changed" : ""));
    }
    void KeyDown(HSPREAD, int vk, int shift) override {
        Add("key " + std::to_string(vk) + (shift ? "+" + std::to_string(shift) : ""));
    }
    bool Has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

struct SpreadNotify : ::testing::Test {
    std::unique_ptr<CSpreadGrid> grid = MakeGrid(4, 6, true);
    Recorder rec;
    void SetUp() override {
        SSSetNotify(grid.get(), &rec);
        grid->setFocus();
    }
    std::pair<int, int> Active() {
        int c = 0, r = 0;
        SSGetActiveCell(grid.get(), &c, &r);
        return {c, r};
    }
};

TEST_F(SpreadNotify, ARefusedLeaveKeepsTheActiveCell) {
    SSSetActiveCell(grid.get(), 2, 2);
    EXPECT_TRUE(rec.events.empty());   // the program's own moves are not reported
    rec.onLeave = [](int, int, int, int) { return true; };
    PressKey(grid.get(), Qt::Key_Right);
    EXPECT_TRUE(rec.Has("leave 2,2>3,2"));
    EXPECT_EQ(Active(), std::make_pair(2, 2));
    ClickCell(grid.get(), 4, 5);
    EXPECT_TRUE(rec.Has("leave 2,2>4,5"));
    EXPECT_EQ(Active(), std::make_pair(2, 2));

    rec.onLeave = nullptr;
    PressKey(grid.get(), Qt::Key_Down);
    EXPECT_EQ(Active(), std::make_pair(2, 3));
    ClickCell(grid.get(), 4, 5);
    EXPECT_EQ(Active(), std::make_pair(4, 5));
    EXPECT_TRUE(rec.Has("click 4,5"));
}

TEST_F(SpreadNotify, TabOutOfAnEditorAsksTooAndARefusalKeepsTheCell) {
    SSSetActiveCell(grid.get(), 1, 2);
    rec.onLeave = [](int, int, int, int) { return true; };
    PressKey(grid.get(), Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    PressKey(editor, Qt::Key_Tab);
    EXPECT_EQ(Data(grid.get(), 1, 2), "q");
    // The order a dialog sees: the change, editing ended, then the move asked for.
    auto pos = [this](const std::string& e) {
        return std::find(rec.events.begin(), rec.events.end(), e) - rec.events.begin();
    };
    EXPECT_LT(pos("change 1,2"), pos("edit off 1,2 changed"));
    EXPECT_LT(pos("edit off 1,2 changed"), pos("leave 1,2>2,2"));
    EXPECT_LT(pos("leave 1,2>2,2"), static_cast<long>(rec.events.size()));
    EXPECT_EQ(Active(), std::make_pair(1, 2));
}

TEST_F(SpreadNotify, AHandlerThatMovesTheCursorItselfWins) {
    SSSetActiveCell(grid.get(), 1, 1);
    rec.onLeave = [this](int, int, int, int) {
        SSSetActiveCell(grid.get(), 1, 4);   // e.g. on to the next row's first column
        return false;
    };
    PressKey(grid.get(), Qt::Key_Right);
    EXPECT_EQ(Active(), std::make_pair(1, 4));
    ClickCell(grid.get(), 3, 3);
    EXPECT_EQ(Active(), std::make_pair(1, 4));
}

TEST_F(SpreadNotify, TypingIntoACellReportsEditingAndTheChange) {
    SSSetActiveCell(grid.get(), 2, 3);
    PressKey(grid.get(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(rec.Has("key 65"));
    EXPECT_TRUE(rec.Has("edit on 2,3"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    PressKey(editor, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(Data(grid.get(), 2, 3), "ab");
    EXPECT_TRUE(rec.Has("key 13"));
    EXPECT_TRUE(rec.Has("change 2,3"));
    EXPECT_TRUE(rec.Has("edit off 2,3 changed"));
    // The program's own writes are not reported as changes.
    rec.events.clear();
    SSSetData(grid.get(), 2, 3, "xyz");
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(SpreadNotify, EditCellsApplyLengthCaseAndCharacterSet) {
    SS_CELLTYPE ct;
    SSSetTypeEdit(grid.get(), &ct, 0x110000, 3, SS_CHRSET_ALPHA, SS_CASE_UPPER);
    SSSetCellType(grid.get(), 1, 1, &ct);
    SSSetActiveCell(grid.get(), 1, 1);
    PressKey(grid.get(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    for (const char* t : {"1", "b", "c", "d"})
        PressKey(editor, 0, Qt::NoModifier, QString::fromLatin1(t));
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(Data(grid.get(), 1, 1), "ABC");
}

TEST_F(SpreadNotify, ANumberOutsideItsRangeIsRefused) {
    SS_CELLTYPE ct;
    SSSetTypeNumber(grid.get(), &ct, 0x410000, 1, 0, 100, 0);
    SSSetCellType(grid.get(), 1, 1, &ct);
    SSSetData(grid.get(), 1, 1, "5");
    for (auto [typed, expected] : {std::pair{"250", "5"}, std::pair{"42.5", "42.5"}}) {
        SSSetActiveCell(grid.get(), 1, 1);
        PressKey(grid.get(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(typed));
        PressKey(editor, Qt::Key_Return);
        EXPECT_EQ(Data(grid.get(), 1, 1), expected) << typed;
    }
}

TEST_F(SpreadNotify, ButtonAndCheckBoxCellsReportPresses) {
    SS_CELLTYPE b, c;
    SSSetTypeButton(grid.get(), &b, 0, "Edit list", nullptr, 0, nullptr, 0, 0, 1, nullptr);
    SSSetTypeCheckBox(grid.get(), &c, 0x120000, "NS");
    SSSetCellType(grid.get(), 1, 2, &b);
    SSSetCellType(grid.get(), 2, 2, &c);
    SSSetCellType(grid.get(), 3, 2, &b);
    SSSetLock(grid.get(), 3, 2, 1);

    ClickCell(grid.get(), 1, 2);
    EXPECT_TRUE(rec.Has("button 1,2"));
    ClickCell(grid.get(), 2, 2);
    EXPECT_EQ(Data(grid.get(), 2, 2), "1");
    EXPECT_TRUE(rec.Has("change 2,2"));
    EXPECT_TRUE(rec.Has("button 2,2"));
    PressKey(grid.get(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(Data(grid.get(), 2, 2), "0");
    ClickCell(grid.get(), 3, 2);   // locked: no press
    EXPECT_FALSE(rec.Has("button 3,2"));
}

TEST_F(SpreadNotify, ChoosingInAComboReportsTheChoice) {
    SS_CELLTYPE ct;
    SSSetTypeComboBox(grid.get(), &ct, 0x110000, "Saw\tPulp\tCull\t");
    SSSetCellType(grid.get(), 3, -1, &ct);
    SSSetActiveCell(grid.get(), 3, 4);
    PressKey(grid.get(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(Data(grid.get(), 3, 4), "Pulp");
    char v[8];
    SSGetValue(grid.get(), 3, 4, v, sizeof v);
    EXPECT_STREQ(v, "1");
    EXPECT_TRUE(rec.Has("change 3,4"));
    EXPECT_TRUE(rec.Has("combo 3,4"));
}

TEST_F(SpreadNotify, DoubleClicksHeaderClicksAndKeyCodes) {
    SS_CELLTYPE s;
    SSSetTypeStaticText(grid.get(), &s, 0x110000);
    SSSetCellType(grid.get(), 1, 1, &s);
    ClickCell(grid.get(), 1, 1, true);
    EXPECT_TRUE(rec.Has("dblclick 1,1"));
    emit grid->horizontalHeader()->sectionClicked(2);
    EXPECT_TRUE(rec.Has("click 3,0"));

    rec.events.clear();
    PressKey(grid.get(), Qt::Key_7, Qt::KeypadModifier, QString());
    PressKey(grid.get(), Qt::Key_C, Qt::ShiftModifier, QString());
    PressKey(grid.get(), Qt::Key_Delete);
    EXPECT_TRUE(rec.Has("key 103"));   // keypad 7
    EXPECT_TRUE(rec.Has("key 67+1"));
    EXPECT_TRUE(rec.Has("key 46"));
}

// Delete outside editing empties the selected cells a person could type in,
// hidden ones of a selected row included, and reports each emptied cell as a
// change (a list cell that takes typing too); a list cell one can only
// choose in, a static or a locked cell keeps its text. With no selection it
// empties the active cell. A grid without a key hook moves on a row on Enter.
TEST_F(SpreadNotify, DeleteEmptiesTheSelectedCellsAndEnterMovesOn) {
    SS_CELLTYPE typed, list, fixed;
    SSSetTypeComboBox(grid.get(), &typed, 0x110000 | SSS_COMBO_EDITABLE, "DF\tWH\t");
    SSSetTypeComboBox(grid.get(), &list, 0x110000, "Saw\tPulp\t");
    SSSetTypeStaticText(grid.get(), &fixed, 0x110000);
    SSSetCellType(grid.get(), 1, 1, &typed);
    SSSetCellType(grid.get(), 2, 1, &list);
    SSSetCellType(grid.get(), 3, 1, &fixed);
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) SSSetData(grid.get(), c, r, c == 2 && r == 1 ? "Pulp" : "v");
    SSSetLock(grid.get(), 1, 2, 1);
    SSSetLock(grid.get(), 1, 3, 0);
    for (int c = 2; c <= 4; ++c) SSSetLock(grid.get(), c, 2, 0);
    SSShowCol(grid.get(), 4, 0);

    grid->selectRow(0);
    PressKey(grid.get(), Qt::Key_Delete);
    EXPECT_EQ(Data(grid.get(), 1, 1), "");
    EXPECT_EQ(Data(grid.get(), 2, 1), "Pulp") << "a list cell keeps its choice";
    EXPECT_EQ(Data(grid.get(), 3, 1), "v") << "a static cell keeps its text";
    EXPECT_EQ(Data(grid.get(), 4, 1), "") << "the hidden cell of the row";
    EXPECT_TRUE(rec.Has("change 1,1"));
    EXPECT_TRUE(rec.Has("change 4,1"));
    EXPECT_FALSE(rec.Has("change 3,1"));
    EXPECT_EQ(Data(grid.get(), 1, 2), "v") << "other rows keep theirs";

    // A range over a locked cell.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(1, 0), grid->model()->index(2, 1)),
                                   QItemSelectionModel::ClearAndSelect);
    PressKey(grid.get(), Qt::Key_Delete);
    EXPECT_EQ(Data(grid.get(), 1, 2), "v") << "locked";
    EXPECT_EQ(Data(grid.get(), 2, 2), "");
    EXPECT_EQ(Data(grid.get(), 1, 3), "");
    EXPECT_EQ(Data(grid.get(), 2, 3), "");

    rec.events.clear();
    grid->clearSelection();
    SSSetActiveCell(grid.get(), 3, 3);
    grid->clearSelection();
    PressKey(grid.get(), Qt::Key_Delete);
    EXPECT_EQ(Data(grid.get(), 3, 3), "");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"key 46", "change 3,3"}));

    // Enter: the hooked grid's hook decides; without a hook the next row.
    PressKey(grid.get(), Qt::Key_Return);
    EXPECT_EQ(Active(), std::make_pair(3, 3));
    SSSetNotify(grid.get(), nullptr);
    PressKey(grid.get(), Qt::Key_Return);
    EXPECT_EQ(Active(), std::make_pair(3, 4));
    SSSetActiveCell(grid.get(), 3, 6);
    PressKey(grid.get(), Qt::Key_Return);
    EXPECT_EQ(Active(), std::make_pair(3, 6)) << "the last row keeps the cursor";
}

TEST_F(SpreadNotify, FrozenColumnsStayInPlaceAndAskBeforeLeaving) {
    SSSetMaxCols(grid.get(), 30);
    SSSetFreeze(grid.get(), 2, 0);
    SSSetData(grid.get(), 1, 1, "id");
    QApplication::processEvents();
    auto views = grid->findChildren<QTableView*>();
    ASSERT_EQ(views.size(), 1);
    QTableView* frozen = views.front();
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_TRUE(frozen->isColumnHidden(2));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    SSSetActiveCell(grid.get(), 30, 1);   // scrolls far to the right
    QApplication::processEvents();
    EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    EXPECT_EQ(frozen->width(), grid->columnWidth(0) + grid->columnWidth(1));

    rec.onLeave = [](int, int, int, int) { return true; };
    ClickCell(frozen, 1, 3);
    EXPECT_TRUE(rec.Has("leave 30,1>1,3"));
    int c, r;
    SSGetActiveCell(grid.get(), &c, &r);
    EXPECT_EQ(c, 30);
    rec.onLeave = nullptr;
    ClickCell(frozen, 1, 3);
    SSGetActiveCell(grid.get(), &c, &r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 3);

    // Typing into a frozen cell edits it in place and reports like any other cell.
    rec.events.clear();
    PressKey(grid.get(), Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget()->parentWidget(), frozen);   // above the frozen columns
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(Data(grid.get(), 1, 3), "z");
    EXPECT_TRUE(rec.Has("edit on 1,3"));
    EXPECT_TRUE(rec.Has("change 1,3"));
    EXPECT_TRUE(rec.Has("edit off 1,3 changed"));
    EXPECT_EQ(QApplication::focusWidget(), grid.get());   // the keys go to the grid again
    PressKey(grid.get(), Qt::Key_Right);
    SSGetActiveCell(grid.get(), &c, &r);
    EXPECT_EQ(c, 2);
    // A Tab out of the last frozen column edits on in the scrolling part.
    PressKey(grid.get(), Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    PressKey(editor, Qt::Key_Tab);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), grid->viewport());
    EXPECT_TRUE(rec.Has("edit on 3,3"));

    QImage shot = grid->grab().toImage();
    QDir().mkpath(QString::fromStdString(qvtest::RenderPath("")));
    shot.save(QString::fromStdString(qvtest::RenderPath("frozen-columns.png")));
}

}  // namespace
