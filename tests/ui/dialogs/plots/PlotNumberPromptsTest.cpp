// The plot-number prompts offscreen: the range check on leaving the field and
// on OK (Enter), Cancel with any entry, and the captions by mode.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/QuietMessageBox.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"

namespace {

using qvguitest::Later;

struct PlotPrompt : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;

    static void Type(CDialog& dlg, const std::string& text) {
        static_cast<QLineEdit*>(dlg.GetDlgItem(CPlotNumberPrompt::kNumberId))->setText(QString::fromStdString(text));
    }
    static std::string Field(CDialog& dlg) { return dlg.GetItemText(CPlotNumberPrompt::kNumberId); }
    // Leaves the number field for a button (OK unless told), as a Tab would.
    static void Leave(CDialog& dlg, int button = IDOK) {
        dlg.FocusItem(CPlotNumberPrompt::kNumberId);
        QApplication::processEvents();
        dlg.GetDlgItem(button)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(PlotPrompt, LeavingTheFieldChecksTheRangeUnlessForCancel) {
    CEraseDlg dlg;
    dlg.plotNumber = 1;
    dlg.highestAllowed = 4;
    Later([&] {
        qvguitest::ShowActive(&dlg);
        EXPECT_EQ(Field(dlg), "1");
        Leave(dlg);
        EXPECT_EQ(presenter.Count(), 0u) << "1 is accepted on opening";
        struct Case {
            const char* typed;
            bool refused;
            const char* shown;
        };
        const Case cases[] = {{"3", false, "3"}, {"0", true, "3"}, {"5", true, "3"}, {"4", false, "4"},
                              {"x", true, "x"}};
        for (const Case& c : cases) {
            presenter.Clear();
            Type(dlg, c.typed);
            Leave(dlg);
            if (c.refused) {
                ASSERT_GE(presenter.Count(), 1u) << c.typed;
                if (std::string(c.typed) != "x") {
                    EXPECT_EQ(presenter.LastText(), "Please enter a number between 1 and 4.") << c.typed;
                }
            } else {
                EXPECT_EQ(presenter.Count(), 0u) << c.typed;
            }
            EXPECT_EQ(Field(dlg), c.shown) << c.typed;
        }
        // Cancel holding the focus means the user is leaving: an entry out of
        // range is neither refused nor reset on the way there.
        presenter.Clear();
        Type(dlg, "0");
        Leave(dlg, IDCANCEL);
        EXPECT_EQ(presenter.Count(), 0u);
        EXPECT_EQ(Field(dlg), "0");
        Type(dlg, "4");  // a refused text stays in the field until corrected
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.plotNumber, 4u);
}

TEST_F(PlotPrompt, EnterChecksTheNumberTooAndCancelTakesAnyEntry) {
    CEditDlg dlg;
    dlg.plotNumber = 1;
    dlg.highestAllowed = 3;
    dlg.plotsShown = 3;
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(CEditDlg::kPlotsShownId), "3");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("PlotNumberToEdit.png")));
        Type(dlg, "9");
        qvguitest::PressKey(&dlg, Qt::Key_Return);
        EXPECT_EQ(presenter.LastText(), "Please enter a number between 1 and 3.");
        EXPECT_TRUE(dlg.isVisible()) << "Enter must not close with 9";
        EXPECT_EQ(Field(dlg), "1");
        Type(dlg, "0");
        presenter.Clear();
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(PlotPrompt, NoPlotsRefusesEveryNumber) {
    CDelDlg dlg;
    dlg.plotNumber = 1;
    dlg.highestAllowed = 0;
    Later([&] {
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Please enter a number between 1 and 0.");
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
}

TEST_F(PlotPrompt, DeletePromptCaptionFollowsTheMode) {
    const std::pair<int, const char*> cases[] = {{0, "Plot Number to Delete"},
                                                 {1, "Plot Number to Undelete"},
                                                 {2, "Plot Number to Deactivate"},
                                                 {3, "Plot Number to Activate"},
                                                 {7, "Plot Number to Delete"}};
    for (const auto& [mode, caption] : cases) {
        CDelDlg dlg;
        dlg.mode = mode;
        dlg.plotNumber = 1;
        dlg.highestAllowed = 2;
        Later([&] { dlg.OnCommand(IDCANCEL); });
        dlg.DoModal();
        EXPECT_EQ(dlg.windowTitle().toStdString(), caption) << mode;
    }
}

}  // namespace
