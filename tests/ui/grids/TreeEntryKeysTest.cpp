// The tree form driven by key events as a person types: typing replaces a
// cell, Enter commits the cell and goes on to the next tree without closing
// the form, Backspace and Ctrl+A open the cell's editor, a species code that
// is not in the species list is kept, and a refused number keeps the cursor.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "platform/grid/SpreadGrid.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/ui/grids/TreeFormTestSupport.h"

namespace {

using qvtest::PressKey;
using qvtreeform::TreeFormFixture;

// Qt's own warnings while a test runs (an editor that outlived its cell).
std::vector<std::string>* g_warnings = nullptr;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (g_warnings && type != QtDebugMsg && type != QtInfoMsg) g_warnings->push_back(text.toStdString());
}

struct TreeEntryKeys : TreeFormFixture {
    std::unique_ptr<CHtInFeetInput> form;
    std::vector<std::string> warnings;
    QtMessageHandler previousHandler = nullptr;

    void SetUp() override {
        TreeFormFixture::SetUp();
        doc->TreeSpecies[0] = "DF";
        doc->TreeSpecies[1] = "DF";
        g_warnings = &warnings;
        previousHandler = qInstallMessageHandler(KeepWarning);
        form = Open();
        form->activateWindow();
        Grid()->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (form) form->close();
        form.reset();
        QApplication::processEvents();
        qInstallMessageHandler(previousHandler);
        g_warnings = nullptr;
        TreeFormFixture::TearDown();
    }

    CSpreadGrid* Grid() const { return form->TreeGridControl(); }
    // The reproduction plot size beside the grid, as shown.
    std::string ReproText() const {
        char text[64] = {};
        SSGetData(dynamic_cast<CSpreadGrid*>(form->GetDlgItem(CHtInFeetInput::kReproGrid)), 1, 1, text, sizeof text);
        return text;
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    void Go(int id, int row) { SSSetActiveCell(Grid(), form->ColumnOf(id), row); }
    std::pair<int, int> Active() const {
        int c = 0, r = 0;
        SSGetActiveCell(Grid(), &c, &r);
        return {c, r};
    }
    // Keys as the keyboard sends them, to whatever has the focus.
    static void Keys(const std::string& text) {
        for (char ch : text) {
            const int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a')
                            : ch >= 'A' && ch <= 'Z' ? Qt::Key_A + (ch - 'A')
                            : ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0')
                            : ch == '.' ? Qt::Key_Period : 0;
            PressKey(Focus(), key, ch >= 'A' && ch <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier,
                     QString(QChar::fromLatin1(ch)));
        }
    }
    static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        PressKey(Focus(), key, mods);
        QApplication::processEvents();
    }
};

TEST_F(TreeEntryKeys, TypingReplacesTheCellAndEnterGoesToTheNextTreeWithoutClosing) {
    struct Case {
        const char* typed;
        int id;
        const char* shown;
    };
    // "WH" typed over "DF", a second code over the first, a number over a number.
    const Case cases[] = {{"WH", kColSpC, "WH"}, {"DF", kColSpC, "DF"}, {"12.5", kColDbh, "12.5"},
                          {"14", kColDbh, "14"}};
    for (const Case& c : cases) {
        Go(c.id, 1);
        Keys(c.typed);
        ASSERT_NE(Focus(), Grid()) << "typing opens the cell's editor";
        Press(Qt::Key_Return);
        EXPECT_EQ(Cell(*form, c.id, 1), c.shown) << c.typed;
        EXPECT_EQ(Active(), std::make_pair(1, 2)) << "Enter goes on to the first column of the next tree";
        EXPECT_EQ(Focus(), Grid()) << "the keys go to the grid again";
    }
    EXPECT_TRUE(form->isVisible()) << "Enter never closes the form";
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(doc->TreeSpecies[0], "DF") << "nothing is saved before OK";
    // Enter on a cell that is not being edited stays in the grid too.
    Press(Qt::Key_Return);
    EXPECT_EQ(Active(), std::make_pair(1, 3));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    form->grab().save(QString::fromStdString(qvguitest::RenderPath("TreeEntryKeys.png")));

    form->OnCommand(CHtInFeetInput::kOk);
    EXPECT_EQ(doc->TreeSpecies[0], "DF");
    EXPECT_FLOAT_EQ(doc->TreeDbh[0], 14.0f);
}

// A species code the list lacks is a tree all the same: it is kept as typed
// (cleaned) with the default product names, nothing is said at entry, and
// the next keys go on in the grid, never into the plot size fields beside
// it. A sixth character, which the tree row would not keep, is refused where
// it is typed, with the column's width.
TEST_F(TreeEntryKeys, ASpeciesCodeNotInTheListIsKeptAsTypedAndTheKeysStayInTheGrid) {
    const std::string reproBefore = ReproText();
    ASSERT_FALSE(reproBefore.empty());
    struct Case {
        int leaveKey;
        int row;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {{Qt::Key_Tab, 1, "SG", "SG"}, {Qt::Key_Return, 2, "SGXYZW", "SGXYZ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        presenter.Clear();
        Go(kColSpC, c.row);
        Keys(c.typed);
        Press(c.leaveKey);
        QApplication::processEvents();
        if (std::string(c.typed) == c.kept) {
            EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
        } else {
            ASSERT_EQ(presenter.Count(), 1u);
            EXPECT_EQ(presenter.LastText(), "Column SpC takes at most 5 characters: \"SGXYZW\" is refused.");
        }
        ASSERT_NE(Focus(), nullptr);
        EXPECT_TRUE(Focus() == Grid() || Grid()->isAncestorOf(Focus())) << "the keys stay in the grid";
        const std::pair<int, int> next = c.leaveKey == Qt::Key_Tab ? std::make_pair(form->ColumnOf(kColSpC) + 1, 1)
                                                                    : std::make_pair(1, c.row + 1);
        EXPECT_EQ(Active(), next);
        // The next digit is typed into the grid.
        Keys("9");
        Press(Qt::Key_Return);
        EXPECT_EQ(form->CellText(next.first, next.second), "9");
    }
    EXPECT_EQ(ReproText(), reproBefore) << "the plot size got no digit";
    // The row of the unlisted code offers the default product names.
    form->grab().save(QString::fromStdString(qvguitest::RenderPath("TreeEntryUnlistedSpecies.png")));
    presenter.Clear();
    form->OnCommand(CHtInFeetInput::kOk);
    EXPECT_EQ(doc->TreeSpecies[0], "SG");
    EXPECT_EQ(doc->TreeSpecies[1], "SGXYZ");
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A number the cell refuses (half typed: a lone decimal point) keeps its
// cell: whichever key would leave it, the cursor and the keys stay on that
// cell until the number is mended, so that what is typed next lands there
// and nowhere else; the cell keeps its value until then, and each refusal
// says what the column takes.
TEST_F(TreeEntryKeys, ARefusedNumberKeepsTheCursorAndTheKeysOnItsCellWhateverKeyLeavesIt) {
    const std::string reproBefore = ReproText();
    ASSERT_FALSE(reproBefore.empty());
    const int dbh = form->ColumnOf(kColDbh);
    for (int leaveKey : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_Up,
                         Qt::Key_PageDown}) {
        SCOPED_TRACE(leaveKey);
        Go(kColDbh, 2);
        Keys("12");
        Press(Qt::Key_Return);
        ASSERT_EQ(Cell(*form, kColDbh, 2), "12");
        Go(kColDbh, 2);
        Keys(".");
        Press(leaveKey, leaveKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Cell(*form, kColDbh, 2), "12") << "the cell keeps its value";
        EXPECT_EQ(Active(), std::make_pair(dbh, 2)) << "the cursor stays on the refused cell";
        EXPECT_EQ(presenter.LastText(),
                  "Column Dbh takes a number from 0 to 99.9 with at most 1 decimal: \".\" is refused.");
        auto* editor = qobject_cast<QLineEdit*>(Focus());
        ASSERT_NE(editor, nullptr) << "the keys stay in the cell's editor";
        EXPECT_EQ(editor->text(), ".");
        Press(Qt::Key_Backspace);
        Keys("14");
        Press(Qt::Key_Return);
        EXPECT_EQ(Cell(*form, kColDbh, 2), "14") << "the mended number lands in that cell";
        EXPECT_EQ(Active(), std::make_pair(1, 3)) << "and Enter goes on";
        EXPECT_EQ(Focus(), Grid());
    }
    // Escape gives the cell its value back and frees the cursor.
    Go(kColDbh, 2);
    Keys(".");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Cell(*form, kColDbh, 2), "14");
    Press(Qt::Key_Down);
    EXPECT_EQ(Active(), std::make_pair(dbh, 3));
    EXPECT_EQ(ReproText(), reproBefore);
    EXPECT_EQ(presenter.Count(), 7u) << "one word for each key that would have left the cell";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(TreeEntryKeys, BackspaceAndCtrlAOpenTheCellsEditorWithItsTextSelected) {
    Go(kColSpC, 1);
    Press(Qt::Key_Backspace);
    auto* combo = qobject_cast<QComboBox*>(Focus());
    ASSERT_NE(combo, nullptr) << "Backspace opens the species editor";
    EXPECT_EQ(combo->currentText(), "") << "and clears the code";
    Keys("WH");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Cell(*form, kColSpC, 1), "WH");

    Go(kColSpC, 2);
    Press(Qt::Key_A, Qt::ControlModifier);
    combo = qobject_cast<QComboBox*>(Focus());
    ASSERT_NE(combo, nullptr) << "Ctrl+A opens the species editor";
    EXPECT_EQ(combo->lineEdit()->selectedText(), "DF");
    Keys("WH");
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Keys("DF");
    Press(Qt::Key_Return);
    EXPECT_EQ(Cell(*form, kColSpC, 2), "DF") << "Backspace deletes while editing";

    // In a number cell while editing: Ctrl+A selects the typed text, which the next digits replace.
    Go(kColDbh, 1);
    Keys("99");
    Press(Qt::Key_A, Qt::ControlModifier);
    Keys("8");
    Press(Qt::Key_Return);
    EXPECT_EQ(Cell(*form, kColDbh, 1), "8");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Escape on the grid with no cell being edited, and the close box, leave
// the form open with the trees just typed: the form closes only by OK or
// Cancel, and Cancel over typed trees asks first, keeping them unless told
// to drop them.
TEST_F(TreeEntryKeys, EscapeKeepsTheFormAndCancelAsksBeforeDroppingTypedTrees) {
    Go(kColDbh, 1);
    Keys("17");
    Press(Qt::Key_Return);
    ASSERT_EQ(Cell(*form, kColDbh, 1), "17");
    ASSERT_EQ(Focus(), Grid()) << "no cell editor is open";
    Press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Escape closed the form";
    EXPECT_EQ(form->result(), 0);
    form->close();
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible()) << "the close box closed the form";
    EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();

    // Cancel asks; its default (no) keeps the form and the typed tree.
    form->OnCommand(CHtInFeetInput::kCancel);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Discard the trees typed on this page?");
    EXPECT_NE(presenter.Boxes().back().type & MB_DEFBUTTON2, 0u) << "no is the default";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Cell(*form, kColDbh, 1), "17");
    presenter.QueueAnswer(IDNO);
    form->OnCommand(CHtInFeetInput::kCancel);
    EXPECT_TRUE(form->isVisible());
    // A yes drops them.
    presenter.QueueAnswer(IDYES);
    form->OnCommand(CHtInFeetInput::kCancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), static_cast<int>(IDCANCEL));
    EXPECT_NE(doc->TreeDbh[0], 17.0f) << "nothing is saved by Cancel";
}

// Cancel with nothing typed closes at once, as before.
TEST_F(TreeEntryKeys, CancelWithoutTypedTreesClosesWithoutAQuestion) {
    Go(kColDbh, 1);
    Press(Qt::Key_Down);
    form->OnCommand(CHtInFeetInput::kCancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
}

// A digit typed on the product number picks the product and moves on past
// the product name: the digit is used up there, not typed again into the
// cell the cursor moved to.
TEST_F(TreeEntryKeys, AProductDigitIsNotTypedIntoTheCellItMovesTo) {
    Go(kColPN, 1);
    const std::string ageBefore = Cell(*form, kColAge, 1);
    Keys("2");
    EXPECT_EQ(Cell(*form, kColPN, 1), "2");
    EXPECT_EQ(Cell(*form, kColTreeProduct, 1), "CNS");
    const std::pair<int, int> next = Active();
    EXPECT_GT(next.first, form->ColumnOf(kColTreeProduct)) << "the cursor moved past the product name";
    EXPECT_EQ(Focus(), Grid()) << "no editor opened with the digit";
    Press(Qt::Key_Return);
    EXPECT_EQ(form->CellText(next.first, next.second), ageBefore) << "the digit landed in the next cell";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace

namespace {

// A tree is deleted by selecting its row (its number at the left) and
// pressing Delete: the row's cells are emptied and OK stores the row as no
// tree. Delete on one cell empties that cell only; a dbh of 0 alone leaves
// the tree with its other values.
TEST_F(TreeEntryKeys, DeleteOnASelectedRowDeletesTheTree) {
    form.reset();
    for (std::size_t i = 0; i < 3; ++i) {
        doc->TreeSpecies[i] = "DF";
        doc->TreeCount[i] = 1;
        doc->TreeDbh[i] = 10.0f + static_cast<float>(i);
        doc->TreeHeight[i] = 60.0f;
        doc->TreeMerchHeight[i] = 32.0f;
    }
    form = Open();
    form->activateWindow();
    Grid()->setFocus();
    QApplication::processEvents();

    Go(kColDbh, 3);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Cell(*form, kColDbh, 3), "");
    EXPECT_EQ(Cell(*form, kColSpC, 3), "DF");

    Grid()->selectRow(0);
    Press(Qt::Key_Delete);
    for (int id : {kColSpC, kColNum, kColDbh, kColHm, kColHt}) EXPECT_EQ(Cell(*form, id, 1), "") << id;
    EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
    form->grab().save(QString::fromStdString(qvguitest::RenderPath("TreeEntryDeleteRow.png")));

    form->OnCommand(CHtInFeetInput::kOk);
    EXPECT_EQ(doc->TreeRecordHasData(0, 0, 0), 0) << "the deleted row is no tree";
    EXPECT_EQ(doc->TreeRecordHasData(1, 0, 0), 1);
    EXPECT_FLOAT_EQ(doc->TreeDbh[1], 11.0f);
    EXPECT_EQ(doc->TreeRecordHasData(2, 0, 0), 1) << "a tree without its dbh is still a tree";
    EXPECT_FLOAT_EQ(doc->TreeDbh[2], 0.0f);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
