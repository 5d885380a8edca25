// Nothing typed or pasted into a cell is dropped, cut or clamped without a
// word: a key past a cell's width, decimals or digits is refused where it is
// typed, a number outside the range keeps its cell (keys, clicks and the
// dialog's buttons alike) until it is mended, and every refusal says the
// cell's range or width. The cell clipboard copies and pastes blocks, a
// paste going in whole or not at all.
#include "tests/platform/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

using qvtest::Data;
using qvtest::PressKey;

namespace {

struct Refusal {
    int col, row;
    std::string message;
};

// A window holding a grid and a button, as a grid dialog does.
struct CellRule : ::testing::Test {
    std::unique_ptr<QWidget> window;
    CSpreadGrid* grid = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
    std::vector<Refusal> refusals;

    void SetUp() override {
        qvtest::EnsureApplication();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new CSpreadGrid;
        button = new QPushButton(QStringLiteral("OK"));
        layout->addWidget(grid);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        SSSetMaxCols(grid, 6);
        SSSetMaxRows(grid, 8);
        window->resize(700, 400);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        SSSetRefusalReporter([this](HSPREAD, int col, int row, const std::string& message) {
            refusals.push_back({col, row, message});
        });
        grid->setFocus();
    }
    void TearDown() override {
        SSSetRefusalReporter(nullptr);
        window.reset();
        QApplication::processEvents();
    }

    void Number(int col, int decimals, double min, double max, const char* caption) {
        SS_CELLTYPE ct;
        SSSetTypeNumber(grid, &ct, 0x410000, static_cast<std::uint8_t>(decimals), min, max, 0);
        SSSetCellTypeRange(grid, col, 1, col, -1, &ct);
        SSSetData(grid, col, 0, caption);
    }
    void Edit(int col, int length, const char* caption) {
        SS_CELLTYPE ct;
        SSSetTypeEdit(grid, &ct, 0x110000, static_cast<std::int16_t>(length), SS_CHRSET_ANY, SS_CASE_NOCASE);
        SSSetCellTypeRange(grid, col, 1, col, -1, &ct);
        SSSetData(grid, col, 0, caption);
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static QLineEdit* Editor() { return qobject_cast<QLineEdit*>(Focus()); }
    // Keys typed on the cell: the first opens its editor.
    void Type(int col, int row, const std::string& text) {
        SSSetActiveCell(grid, col, row);
        grid->setFocus();
        for (char ch : text) PressKey(Focus(), 0, Qt::NoModifier, QString(QChar::fromLatin1(ch)));
    }
    std::pair<int, int> Active() const {
        int c = 0, r = 0;
        SSGetActiveCell(grid, &c, &r);
        return {c, r};
    }
    void Click(QWidget* target, QPoint at) {
        const QPointF p(at);
        const QPointF g(target->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
};

// Keys the cell cannot hold are refused as they are typed, with a word that
// names the column and its range or width; what was typed before stays.
TEST_F(CellRule, AKeyPastTheWidthDecimalsOrDigitsIsRefusedWhereItIsTyped) {
    Number(1, 1, 0, 99.9, "Dbh");
    Number(2, 0, 0, 32767, "Count");
    Edit(3, 20, "Plot ID");
    const struct {
        int col;
        const char* typed;
        const char* kept;        // in the editor after the keys
        const char* refusedText; // empty: no refusal
        const char* rule;
    } cases[] = {
        {1, "155", "15", "155", "Column Dbh takes a number from 0 to 99.9 with at most 1 decimal"},
        {1, "2.55", "2.5", "2.55", "Column Dbh takes a number from 0 to 99.9 with at most 1 decimal"},
        {1, "99.9", "99.9", "", ""},
        {1, "5a", "5", "5a", "Column Dbh takes a number"},
        {1, "-1", "1", "-", "Column Dbh takes a number"},
        {2, "123456", "12345", "123456", "Column Count takes a whole number from 0 to 32767"},
        {2, "1.5", "15", "1.", "Column Count takes a whole number"},
        {3, "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSTU",
         "Column Plot ID takes at most 20 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        refusals.clear();
        Type(c.col, 1, c.typed);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text().toStdString(), c.kept);
        if (*c.refusedText == '\0') {
            EXPECT_TRUE(refusals.empty()) << refusals.front().message;
        } else {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].col, c.col);
            EXPECT_NE(refusals[0].message.find(c.rule), std::string::npos) << refusals[0].message;
            EXPECT_NE(refusals[0].message.find(std::string("\"") + c.refusedText + "\" is refused"),
                      std::string::npos)
                << refusals[0].message;
        }
        if (Editor()) PressKey(Editor(), Qt::Key_Escape);
    }
    // A letter the program's 8-bit text cannot hold is refused too, not
    // turned into a question mark.
    refusals.clear();
    Type(3, 2, "P");
    ASSERT_NE(Editor(), nullptr);
    PressKey(Editor(), 0, Qt::NoModifier, QString(QChar(0x0141)));
    EXPECT_EQ(Editor()->text(), QStringLiteral("P"));
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].message.find("Windows-1252"), std::string::npos);
    PressKey(Editor(), Qt::Key_Return);
    EXPECT_EQ(Data(grid, 3, 2), "P");
}

// A count past the range keeps its cell: Enter, a click on another cell and
// a click on the dialog's button are all turned back with the range, the
// typed count stays in the editor, and the button does not act until the
// count is mended. Before, the click closed the editor and the count was
// gone without a word.
TEST_F(CellRule, ANumberOutsideItsRangeHoldsItsCellAgainstKeysClicksAndButtons) {
    Number(2, 0, 0, 32767, "Count");
    SSSetData(grid, 2, 3, "3");
    Type(2, 4, "40000");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(refusals.empty()) << "five digits may still be mended";
    PressKey(Editor(), Qt::Key_Return);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].message.find("Column Count takes a whole number from 0 to 32767: \"40000\" is refused."),
              std::string::npos)
        << refusals[0].message;
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("40000"));

    Click(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center());
    EXPECT_EQ(refusals.size(), 2u) << "a click on another cell is turned back";
    EXPECT_EQ(Active(), std::make_pair(2, 4));
    Click(button, button->rect().center());
    EXPECT_EQ(clicks, 0) << "the dialog's button does not read the grid without the count";
    EXPECT_EQ(refusals.size(), 3u);
    // Losing the focus (another program, a message box) keeps the editor.
    button->setFocus();
    QApplication::processEvents();
    ASSERT_NE(grid->findChild<QLineEdit*>(), nullptr) << "the editor and its count stay";
    EXPECT_EQ(grid->findChild<QLineEdit*>()->text(), QStringLiteral("40000"));
    EXPECT_EQ(Data(grid, 2, 4), "");

    // Mended, the count goes in and the button acts again.
    QLineEdit* editor = grid->findChild<QLineEdit*>();
    editor->setFocus();
    editor->setText(QStringLiteral("32767"));
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(Data(grid, 2, 4), "32767");
    Click(button, button->rect().center());
    EXPECT_EQ(clicks, 1);
}

// A text the program put into a cell with more decimals than the cell's
// rule takes (a custom number written "%lf") opens in the editor without a
// word and may be left as it is; typed over, it follows the rule.
TEST_F(CellRule, TheProgramsOwnTextIsNoRefusal) {
    Number(1, 2, -99999999999999.0, 99999999999999.0, "Vol");
    SSSetData(grid, 1, 2, "0.000000");
    SSSetActiveCell(grid, 1, 2);
    grid->setFocus();
    PressKey(grid, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    PressKey(Editor(), Qt::Key_Tab);
    EXPECT_TRUE(refusals.empty()) << refusals.front().message;
    EXPECT_EQ(Data(grid, 1, 2), "0.000000");
    Type(1, 2, "-99999999999999");
    PressKey(Editor(), Qt::Key_Return);
    EXPECT_TRUE(refusals.empty()) << refusals.front().message;
    EXPECT_EQ(Data(grid, 1, 2), "-99999999999999");
}

// An empty number cell is a cell left empty: Tab from its open editor goes
// on to the next cell (before, the editor held the cursor without a word,
// and the next value typed landed in the cell meant to be skipped).
TEST_F(CellRule, TabFromAnEmptyNumberCellGoesOn) {
    Number(1, 1, 0, 999, "Hm");
    Number(2, 1, 0, 999, "Hs");
    SSSetActiveCell(grid, 1, 1);
    grid->setFocus();
    PressKey(grid, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    PressKey(Editor(), Qt::Key_Tab);
    EXPECT_EQ(Active(), std::make_pair(2, 1));
    ASSERT_NE(Editor(), nullptr);
    PressKey(Editor(), 0, Qt::NoModifier, QStringLiteral("3"));
    PressKey(Editor(), 0, Qt::NoModifier, QStringLiteral("2"));
    PressKey(Editor(), Qt::Key_Return);
    EXPECT_EQ(Data(grid, 1, 1), "");
    EXPECT_EQ(Data(grid, 2, 1), "32");
    EXPECT_TRUE(refusals.empty());
}

TEST_F(CellRule, TheCellsRuleIsAskedForAnyText) {
    Number(1, 2, -5, 9.99, "SgB");
    Edit(2, 5, "");
    std::string message;
    EXPECT_EQ(SSCellTakesText(grid, 1, 1, "9.99", &message), 1);
    EXPECT_EQ(SSCellTakesText(grid, 1, 1, "-5", &message), 1);
    EXPECT_EQ(SSCellTakesText(grid, 1, 1, "10", &message), 0);
    EXPECT_EQ(message, "Column SgB takes a number from -5 to 9.99 with at most 2 decimals: \"10\" is refused.");
    EXPECT_EQ(SSCellTakesText(grid, 2, 1, "ABCDEF", &message), 0);
    EXPECT_EQ(message, "This cell takes at most 5 characters: \"ABCDEF\" is refused.");
}

// Ctrl+C copies the shown cells of the selection as tab-separated lines;
// Ctrl+V pastes them from the active cell on, over the shown columns, each
// pasted cell reported as changed; a paste one of whose values a cell does
// not take changes nothing and says why.
TEST_F(CellRule, CellsAreCopiedAndPastedWholeOrNotAtAll) {
    Number(1, 1, 0, 99.9, "Dbh");
    Number(2, 0, 0, 999, "Num");
    Edit(3, 5, "SpC");
    struct Changes : ISpreadNotify {
        std::vector<std::pair<int, int>> cells;
        void DataChange(HSPREAD, int c, int r) override { cells.emplace_back(c, r); }
    } changes;
    SSSetNotify(grid, &changes);
    const char* rows[2][3] = {{"12.5", "3", "LP"}, {"20", "1", "WO"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) SSSetData(grid, c + 1, r + 1, rows[r][c]);
    SSSetSelectBlock(grid, 1, 1, 3, 2);
    PressKey(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12.5\t3\tLP\n20\t1\tWO"));

    // Pasted two rows down, with column 2 hidden: the values skip it.
    SSShowCol(grid, 2, 0);
    SSSetSelectBlock(grid, 1, 4, 1, 4);
    SSSetActiveCell(grid, 1, 4);
    QGuiApplication::clipboard()->setText(QStringLiteral("14.0\tDF\r\n16\tWH\r\n"));
    PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(Data(grid, 1, 4), "14.0");
    EXPECT_EQ(Data(grid, 3, 4), "DF");
    EXPECT_EQ(Data(grid, 2, 4), "") << "the hidden column is skipped";
    EXPECT_EQ(Data(grid, 1, 5), "16");
    EXPECT_EQ(Data(grid, 3, 5), "WH");
    EXPECT_EQ(changes.cells.size(), 4u);
    SSShowCol(grid, 2, 1);

    // One value the cell cannot hold: nothing at all is pasted.
    changes.cells.clear();
    SSSetActiveCell(grid, 1, 6);
    SSSetSelectBlock(grid, 1, 6, 1, 6);
    QGuiApplication::clipboard()->setText(QStringLiteral("18\t2\tRM\n155\t1\tRM"));
    PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].message,
              "Column Dbh, row 7, takes a number from 0 to 99.9 with at most 1 decimal: \"155\" is refused. "
              "Nothing is pasted.");
    EXPECT_EQ(Data(grid, 1, 6), "");
    EXPECT_TRUE(changes.cells.empty());

    // Past the last row: refused whole too.
    refusals.clear();
    SSSetActiveCell(grid, 1, 8);
    SSSetSelectBlock(grid, 1, 8, 1, 8);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2"));
    PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(Data(grid, 1, 8), "");

    // One value fills the selected block; Ctrl+X copies and empties.
    refusals.clear();
    SSSetActiveCell(grid, 2, 1);
    SSSetSelectBlock(grid, 2, 1, 2, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Data(grid, 2, 1), "7");
    EXPECT_EQ(Data(grid, 2, 2), "7");
    PressKey(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("7\n7"));
    EXPECT_EQ(Data(grid, 2, 1), "");
    EXPECT_EQ(Data(grid, 2, 2), "");
    EXPECT_TRUE(refusals.empty());
    SSSetNotify(grid, nullptr);
}

}  // namespace
