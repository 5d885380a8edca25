#include "core/gui/MessageBoxPresenter.h"

#include "core/ProgramGlobals.h"
#include "tests/core/gui/GuiTestSupport.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using SB = QMessageBox::StandardButton;

// Runs fn on the message box once it is up.
void OnBox(std::function<void(QMessageBox*)> fn) {
    qvguitest::Later([fn] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        fn(box);
    });
}

struct ButtonCase {
    unsigned type;
    std::vector<SB> buttons;  // in the platform's order
    SB defaultButton;
    SB clicked;
    int result;
};

class PresenterButtonsTest : public ::testing::TestWithParam<ButtonCase> {
protected:
    void SetUp() override { qvguitest::EnsureApplication(); }
};

TEST_P(PresenterButtonsTest, ButtonSetDefaultAndResult) {
    const ButtonCase& c = GetParam();
    QtMessagePresenter presenter;
    QMessageBox::StandardButtons shown;
    SB shownDefault = SB::NoButton;
    OnBox([&](QMessageBox* box) {
        shown = box->standardButtons();
        if (auto* def = box->defaultButton()) shownDefault = box->standardButton(def);
        box->button(c.clicked)->click();
    });
    EXPECT_EQ(presenter.ShowMessage("Save changes?", c.type), c.result);
    QMessageBox::StandardButtons expected;
    for (SB b : c.buttons) expected |= b;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shownDefault, c.defaultButton);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PresenterButtonsTest,
    ::testing::Values(
        ButtonCase{MB_OK, {SB::Ok}, SB::Ok, SB::Ok, IDOK},
        ButtonCase{MB_OKCANCEL, {SB::Ok, SB::Cancel}, SB::Ok, SB::Cancel, IDCANCEL},
        ButtonCase{MB_ABORTRETRYIGNORE, {SB::Abort, SB::Retry, SB::Ignore}, SB::Abort, SB::Abort, IDABORT},
        ButtonCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {SB::Abort, SB::Retry, SB::Ignore}, SB::Ignore,
                   SB::Retry, IDRETRY},
        ButtonCase{MB_ABORTRETRYIGNORE, {SB::Abort, SB::Retry, SB::Ignore}, SB::Abort, SB::Ignore, IDIGNORE},
        ButtonCase{MB_YESNOCANCEL, {SB::Yes, SB::No, SB::Cancel}, SB::Yes, SB::No, IDNO},
        ButtonCase{MB_YESNO | MB_ICONQUESTION, {SB::Yes, SB::No}, SB::Yes, SB::Yes, IDYES},
        ButtonCase{MB_YESNO | MB_DEFBUTTON2, {SB::Yes, SB::No}, SB::No, SB::No, IDNO},
        // A default-button bit beyond the box's buttons falls back to the first.
        ButtonCase{MB_OKCANCEL | MB_DEFBUTTON3, {SB::Ok, SB::Cancel}, SB::Ok, SB::Ok, IDOK},
        ButtonCase{MB_RETRYCANCEL, {SB::Retry, SB::Cancel}, SB::Retry, SB::Retry, IDRETRY},
        ButtonCase{0x7, {SB::Ok}, SB::Ok, SB::Ok, IDOK}));

TEST(PresenterKeysTest, EscapeAnswersOnlyWhereTheBoxHasCancelOrOnlyOk) {
    qvguitest::EnsureApplication();
    QtMessagePresenter presenter;
    struct {
        unsigned type;
        int escapeResult;  // 0: Escape and the close box leave the box open
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
                 {MB_RETRYCANCEL, IDCANCEL}, {MB_YESNO, 0}, {MB_ABORTRETRYIGNORE, 0}};
    for (const auto& c : cases) {
        bool stillOpen = false;
        OnBox([&](QMessageBox* box) {
            qvguitest::PressKey(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            box->close();
            QApplication::processEvents();
            stillOpen = box->isVisible();
            if (stillOpen) box->buttons().first()->click();
        });
        int result = presenter.ShowMessage("Continue?", c.type);
        if (c.escapeResult) {
            EXPECT_EQ(result, c.escapeResult) << c.type;
            EXPECT_FALSE(stillOpen) << c.type;
        } else {
            EXPECT_TRUE(stillOpen) << c.type;
        }
    }
}

TEST(PresenterKeysTest, EnterTakesTheDefaultButton) {
    qvguitest::EnsureApplication();
    QtMessagePresenter presenter;
    OnBox([](QMessageBox* box) { qvguitest::PressKey(box->defaultButton(), Qt::Key_Return); });
    EXPECT_EQ(presenter.ShowMessage("Overwrite?", MB_YESNO | MB_DEFBUTTON2), static_cast<int>(IDNO));
}

// Work behind a wait cursor that has something to say shows its box with the
// ordinary pointer, and the wait cursor is back once the box is answered.
TEST(PresenterTest, ABoxOverAWaitCursorShowsThePointer) {
    qvguitest::EnsureApplication();
    QtMessagePresenter presenter;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape whileShown = Qt::WaitCursor;
    OnBox([&](QMessageBox* box) {
        whileShown = QApplication::overrideCursor()->shape();
        box->button(SB::Ok)->click();
    });
    EXPECT_EQ(presenter.ShowMessage("The document is corrupted.", MB_OK), static_cast<int>(IDOK));
    EXPECT_EQ(whileShown, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PresenterTest, QuietMessageBoxShowsThroughThePresenterWithTextAndIcon) {
    qvguitest::EnsureApplication();
    QtMessagePresenter presenter;
    SetMessagePresenter(&presenter);
    RunMode = 2;  // server mode with a visible window still asks
    QuietFlag = 0;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    OnBox([&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        box->button(SB::No)->click();
    });
    EXPECT_EQ(QuietMessageBox("Caf\xE9 \x93quoted\x94?", MB_YESNO | MB_ICONEXCLAMATION, IDYES),
              static_cast<int>(IDNO));
    EXPECT_EQ(text, QString::fromUtf8("Caf\u00E9 \u201Cquoted\u201D?"));
    EXPECT_EQ(icon, QMessageBox::Warning);

    // Unattended: no box at all, the preset answer comes back.
    RunMode = 1;
    EXPECT_EQ(QuietMessageBox("Continue?", MB_YESNO, IDNO), static_cast<int>(IDNO));
    RunMode = 0;
    SetMessagePresenter(nullptr);
}

}  // namespace
