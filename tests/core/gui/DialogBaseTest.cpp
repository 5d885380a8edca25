#include "core/gui/DialogBase.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/gui/MessageBoxPresenter.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

enum : int {
    kName = 1182,
    kInterval = 1186,
    kFrequency = 1329,
    kCost = 1691,
    kPlotSize = 1181,
    kMethod = 1180,
    kValueCheck = 1332,
    kBasisFirst = 1047,
    kBasisSecond = 1604,
    kOtherFirst = 1700,
    kOtherSecond = 1701,
    kLabel = 1334,
};

// A small dialog with one control of every exchange kind.
class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(141) {
        AddEdit(kName, 10, 10, 40, 12);
        AddEdit(kInterval, 10, 25, 40, 12);
        AddEdit(kFrequency, 10, 40, 40, 12);
        AddEdit(kCost, 10, 55, 40, 12);
        AddEdit(kPlotSize, 10, 70, 40, 12);
        AddCombo(kMethod, 60, 10, 60, 60);
        AddCheck(kValueCheck, "Do value apprasial....", 60, 25, 80, 10);
        AddRadio(kBasisFirst, "Outside bark", 60, 40, 80, 10, true);
        AddRadio(kBasisSecond, "Inside bark", 60, 50, 80, 10);
        AddRadio(kOtherFirst, "A", 60, 60, 30, 10, true);
        AddRadio(kOtherSecond, "B", 90, 60, 30, 10);
        AddLabel(kLabel, "Plot size........", 130, 10, 60, 10);
        AddButton(1, "OK", 130, 80, 50, 14);
        AddButton(2, "Cancel", 10, 80, 50, 14);
        SetListItems(kMethod, {"Plot", "Point", "Dbl Point", "Stump Cruise"});
    }

    void DoDataExchange(CDataExchange& dx) override {
        dx.Text(kName, name, 5);
        dx.Int(kInterval, interval, 5, 30);
        dx.UInt(kFrequency, frequency, 0, 9999);
        dx.Float(kCost, cost, 0.1f, 1000000.0f);
        dx.Double(kPlotSize, plotSize);
        dx.ComboIndex(kMethod, method);
        dx.Check(kValueCheck, valueCheck);
        dx.Radio(kBasisFirst, basis);
        dx.Radio(kOtherFirst, other);
    }

    std::string name = "DF";
    int interval = 10;
    unsigned frequency = 1;
    float cost = 0.1f;
    double plotSize = 0.2;
    int method = 2;
    int valueCheck = 1;
    int basis = 1;
    int other = -1;
};

class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvguitest::EnsureApplication();
        RunMode = 0;
        QuietFlag = 0;
    }
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
};

TEST_F(DialogBaseTest, LoadingShowsEveryKindAndSavingReadsItBack) {
    TestDialog dlg;
    ASSERT_TRUE(dlg.UpdateData(false));
    EXPECT_EQ(dlg.GetItemText(kName), "DF");
    EXPECT_EQ(dlg.GetItemText(kInterval), "10");
    EXPECT_EQ(dlg.GetItemText(kCost), "0.1");  // float shown with its own digits, not 0.100000001
    EXPECT_EQ(dlg.GetItemText(kPlotSize), "0.2");
    EXPECT_EQ(dlg.GetItemText(kMethod), "Dbl Point");
    EXPECT_EQ(dlg.GetCheck(kValueCheck), 1);
    EXPECT_EQ(dlg.GetCheck(kBasisFirst), 0);
    EXPECT_EQ(dlg.GetCheck(kBasisSecond), 1);
    EXPECT_EQ(dlg.GetCheck(kOtherFirst), 0);
    EXPECT_EQ(dlg.GetCheck(kOtherSecond), 0);
    EXPECT_EQ(dlg.RadioGroup(kBasisFirst), (std::vector<int>{kBasisFirst, kBasisSecond}));

    // The text limit reaches the edit: longer input is cut.
    dlg.SetItemText(kName, "ABCDEFG");
    EXPECT_EQ(dlg.GetItemText(kName), "ABCDE");

    dlg.SetItemText(kInterval, " +25 ");
    dlg.SetItemText(kFrequency, "9999");
    dlg.SetItemText(kCost, "1000000");
    dlg.SetItemText(kPlotSize, "-3.25e-1");
    static_cast<QComboBox*>(dlg.GetDlgItem(kMethod))->setCurrentIndex(3);
    dlg.SetCheck(kValueCheck, 0);
    static_cast<QRadioButton*>(dlg.GetDlgItem(kBasisFirst))->click();
    static_cast<QRadioButton*>(dlg.GetDlgItem(kOtherSecond))->click();
    // The two groups are independent: the click in the second group leaves the first alone.
    EXPECT_EQ(dlg.GetCheck(kBasisFirst), 1);

    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.name, "ABCDE");
    EXPECT_EQ(dlg.interval, 25);
    EXPECT_EQ(dlg.frequency, 9999u);
    EXPECT_EQ(dlg.cost, 1000000.0f);
    EXPECT_DOUBLE_EQ(dlg.plotSize, -0.325);
    EXPECT_EQ(dlg.method, 3);
    EXPECT_EQ(dlg.valueCheck, 0);
    EXPECT_EQ(dlg.basis, 0);
    EXPECT_EQ(dlg.other, 1);
    EXPECT_EQ(presenter.Count(), 0u);

    // Out-of-range load values leave nothing selected, and read back as -1.
    dlg.method = 9;
    dlg.basis = 5;
    ASSERT_TRUE(dlg.UpdateData(false));
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.method, -1);
    EXPECT_EQ(dlg.basis, -1);
}

struct Refusal {
    int id;
    const char* text;
    const char* prompt;
};

class RefusalTest : public DialogBaseTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, RefusedValueShowsThePromptKeepsMembersAndRefocuses) {
    const Refusal& c = GetParam();
    TestDialog dlg;
    dlg.UpdateData(false);
    qvguitest::ShowActive(&dlg);
    dlg.FocusItem(1);
    dlg.SetItemText(c.id, c.text);
    // A later control holds a changed value that must not be taken either.
    dlg.SetCheck(kValueCheck, 0);

    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), c.prompt);
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(dlg.FocusedItem(), c.id);
    EXPECT_EQ(dlg.interval, 10);
    EXPECT_EQ(dlg.frequency, 1u);
    EXPECT_EQ(dlg.cost, 0.1f);
    EXPECT_EQ(dlg.plotSize, 0.2);
    EXPECT_EQ(dlg.valueCheck, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, RefusalTest,
    ::testing::Values(Refusal{kInterval, "31", "Please enter an integer between 5 and 30."},
                      Refusal{kInterval, "4", "Please enter an integer between 5 and 30."},
                      Refusal{kInterval, "12abc", "Please enter an integer."},
                      Refusal{kInterval, "", "Please enter an integer."},
                      Refusal{kInterval, "99999999999", "Please enter an integer."},
                      Refusal{kFrequency, "-1", "Please enter a positive integer."},
                      Refusal{kFrequency, "10000", "Please enter an integer between 0 and 9999."},
                      Refusal{kCost, "0.05", "Please enter a number between 0.1 and 1000000."},
                      Refusal{kCost, "1e7", "Please enter a number between 0.1 and 1000000."},
                      Refusal{kPlotSize, "1,5", "Please enter a number."},
                      Refusal{kPlotSize, "nan", "Please enter a number."}));

TEST_F(DialogBaseTest, EnableShowRelabelAndFindById) {
    TestDialog dlg;
    const std::vector<int> lockList{kInterval, kFrequency, kMethod, kBasisFirst, kBasisSecond};
    dlg.EnableItems(lockList, false);
    for (int id : lockList) EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;
    EXPECT_TRUE(dlg.IsItemEnabled(kName));
    dlg.EnableItems({kInterval, kMethod}, true);
    EXPECT_TRUE(dlg.IsItemEnabled(kInterval));
    EXPECT_FALSE(dlg.IsItemEnabled(kFrequency));

    dlg.ShowItems({kBasisFirst, kBasisSecond}, false);
    dlg.show();
    EXPECT_FALSE(dlg.IsItemVisible(kBasisFirst));
    EXPECT_FALSE(dlg.GetDlgItem(kBasisSecond)->isVisible());
    EXPECT_TRUE(dlg.GetDlgItem(kName)->isVisible());

    dlg.SetItemText(kLabel, "BAF............");
    EXPECT_EQ(dlg.GetItemText(kLabel), "BAF............");
    // 8-bit texts survive the trip through the widgets (Windows-1252).
    dlg.SetItemText(kLabel, "Caf\xE9 \x80");
    EXPECT_EQ(dlg.GetItemText(kLabel), "Caf\xE9 \x80");

    EXPECT_EQ(dlg.GetDlgItem(9999), nullptr);
    dlg.EnableItem(9999, false);  // unknown ids are ignored
    EXPECT_EQ(dlg.GetDlgCtrlID(dlg.GetDlgItem(kMethod)), kMethod);
    EXPECT_EQ(dlg.GetDlgItem(kMethod)->property("controlId").toInt(), kMethod);
}

// A list fills a combo box in order with nothing selected; a missing
// control leaves the dialog alone.
TEST_F(DialogBaseTest, FillComboBoxFromListReplacesTheItemsAndSelectsNone) {
    TestDialog dlg;
    int selectionChanges = 0;
    dlg.OnSelectionChanged(kMethod, [&] { ++selectionChanges; });
    auto* combo = static_cast<QComboBox*>(dlg.GetDlgItem(kMethod));
    combo->setCurrentIndex(1);
    selectionChanges = 0;

    const char* const units[] = {"Cfv (o.b.)", "Cfv (i.b.)", "Gr tons (o.b)", "Wt cords"};
    EXPECT_EQ(FillComboBoxFromList(dlg, kMethod, units, 3), 3);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Cfv (o.b.)");
    EXPECT_EQ(combo->itemText(2).toStdString(), "Gr tons (o.b)");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(selectionChanges, 0);

    EXPECT_EQ(FillComboBoxFromList(dlg, 9999, units, 4), 0);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(FillComboBoxFromList(dlg, kMethod, units, 0), 0);
    EXPECT_EQ(combo->count(), 0);
}

// Focus-lost handlers: the Cancel rule and refocusing without a cascade.
class FocusTest : public DialogBaseTest {
protected:
    void SetUp() override {
        DialogBaseTest::SetUp();
        dlg.UpdateData(false);
        dlg.OnFocusLost(kInterval, [this] {
            ++intervalLost;
            if (!dlg.UpdateData(true)) return;
            if (dlg.interval == 13) {
                QuietMessageBox("No 13.");
                dlg.interval = 12;
                dlg.UpdateData(false);
                dlg.FocusItem(kInterval);
            }
        });
        dlg.OnFocusLost(kFrequency, [this] { ++frequencyLost; });
        qvguitest::ShowActive(&dlg);
        dlg.FocusItem(kInterval);
        QApplication::processEvents();
        ASSERT_EQ(dlg.FocusedItem(), kInterval);
    }
    QWidget* Item(int id) { return dlg.GetDlgItem(id); }

    TestDialog dlg;
    int intervalLost = 0;
    int frequencyLost = 0;
};

TEST_F(FocusTest, LeavingByKeyboardOrMouseRunsTheHandler) {
    Item(kFrequency)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(intervalLost, 1);
    Item(kInterval)->setFocus(Qt::MouseFocusReason);
    Item(1)->setFocus(Qt::MouseFocusReason);  // a mouse press on OK
    EXPECT_EQ(intervalLost, 2);
    EXPECT_EQ(frequencyLost, 1);
}

TEST_F(FocusTest, NothingRunsWhileCancelIsHeldDown) {
    auto* cancel = static_cast<QPushButton*>(Item(2));
    // The mouse press on Cancel moves the focus there before the button goes down.
    cancel->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(intervalLost, 0);

    // The button held down (e.g. by the space bar) while the focus moves on.
    dlg.FocusItem(kInterval);
    cancel->setDown(true);
    EXPECT_TRUE(dlg.IsCancelHeld());
    Item(kFrequency)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(intervalLost, 0);
    cancel->setDown(false);
    EXPECT_FALSE(dlg.IsCancelHeld());

    // Tabbing onto Cancel is not holding it.
    dlg.FocusItem(kInterval);
    cancel->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(intervalLost, 1);
}

TEST_F(FocusTest, HandlerMayRefocusAndShowAMessageWithoutACascade) {
    dlg.SetItemText(kInterval, "13");
    Item(kFrequency)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(intervalLost, 1);
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(dlg.FocusedItem(), kInterval);
    EXPECT_EQ(dlg.GetItemText(kInterval), "12");
    // The frequency edit lost the focus only to the handler's refocus.
    EXPECT_EQ(frequencyLost, 0);

    // A refused exchange inside the handler: one prompt, focus stays.
    presenter.Clear();
    dlg.SetItemText(kInterval, "50");
    Item(kFrequency)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Please enter an integer between 5 and 30.");
    EXPECT_EQ(dlg.FocusedItem(), kInterval);
}

TEST_F(FocusTest, RealMessageBoxFromTheHandlerReturnsTheFocusToTheControl) {
    QtMessagePresenter boxes;
    SetMessagePresenter(&boxes);
    int shown = 0;
    qvguitest::Later([&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++shown;
            box->button(QMessageBox::Ok)->click();
        }
    });
    dlg.SetItemText(kInterval, "13");
    Item(kFrequency)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    SetMessagePresenter(&presenter);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(intervalLost, 1);
    EXPECT_EQ(frequencyLost, 0);
    EXPECT_EQ(dlg.FocusedItem(), kInterval);
    EXPECT_EQ(dlg.GetItemText(kInterval), "12");
}

TEST_F(DialogBaseTest, SelectionDoubleClickAndClickHandlers) {
    TestDialog dlg;
    int ended = 0, changed = 0, doubled = 0;
    dlg.OnSelectionEnded(kMethod, [&] { ++ended; });
    dlg.OnSelectionChanged(kMethod, [&] { ++changed; });
    dlg.OnDoubleClick(1, [&] { ++doubled; });
    dlg.UpdateData(false);  // the program's own selection is no user change
    EXPECT_EQ(changed, 0);
    auto* combo = static_cast<QComboBox*>(dlg.GetDlgItem(kMethod));
    emit combo->activated(1);
    EXPECT_EQ(ended, 1);

    QWidget* ok = dlg.GetDlgItem(1);
    QPointF p(5, 5);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, ok->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(ok, &dbl);
    EXPECT_EQ(doubled, 1);
}

TEST_F(DialogBaseTest, EnterAndEscapeRunOkAndCancel) {
    {
        TestDialog dlg;
        qvguitest::Later([&] { qvguitest::PressKey(dlg.GetDlgItem(kName), Qt::Key_Return); });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    }
    {
        // Enter with a refused value keeps the dialog open; Escape then cancels.
        TestDialog dlg;
        qvguitest::Later([&] {
            dlg.SetItemText(kInterval, "2");
            qvguitest::PressKey(dlg.GetDlgItem(kName), Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(dlg.isVisible());
            qvguitest::PressKey(dlg.GetDlgItem(kName), Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
        EXPECT_EQ(presenter.Count(), 1u);
        EXPECT_EQ(dlg.interval, 10);
    }
}

TEST_F(DialogBaseTest, DialogsWhoseEnterAndEscapeDoNothingCloseOnlyByTheirButtons) {
    TestDialog dlg;
    dlg.SetEnterDoesNothing(true);
    dlg.SetEscapeDoesNothing(true);
    bool stayedOpen = false;
    qvguitest::Later([&] {
        qvguitest::PressKey(dlg.GetDlgItem(kName), Qt::Key_Return);
        qvguitest::PressKey(dlg.GetDlgItem(kName), Qt::Key_Escape);
        dlg.close();  // the close box
        QApplication::processEvents();
        stayedOpen = dlg.isVisible();
        static_cast<QPushButton*>(dlg.GetDlgItem(2))->click();
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(stayedOpen);
}

// A dialog whose OnOK override does nothing keeps Enter and OK inert, and a
// click handler on OK takes over from OnOK.
class NoOkDialog : public TestDialog {
protected:
    void OnOK() override {}
};

TEST_F(DialogBaseTest, OverriddenOnOkAndClickHandlers) {
    NoOkDialog dlg;
    bool open = false;
    dlg.OnClicked(1800, [&] { dlg.EndDialog(7); });
    dlg.AddButton(1800, "Done", 70, 80, 50, 14);
    qvguitest::Later([&] {
        qvguitest::PressKey(dlg.GetDlgItem(kName), Qt::Key_Return);
        static_cast<QPushButton*>(dlg.GetDlgItem(1))->click();
        open = dlg.isVisible();
        static_cast<QPushButton*>(dlg.GetDlgItem(1800))->click();
    });
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_TRUE(open);
}

}  // namespace

namespace {

// A dialog that finds nothing to show and ends itself while initialising.
class SelfEndingDialog : public CDialog {
protected:
    bool OnInitDialog() override {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
};

TEST(DialogBaseEnd, EndDialogFromOnInitDialogReturnsWithoutOpening) {
    qvguitest::EnsureApplication();
    SelfEndingDialog dlg;
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
