// The small entry prompts offscreen: the bar code with its erase and
// delete-exit buttons and length limit, the plot to undelete refused outside
// 1 .. the plot count, the point question that can be left like any dialog,
// and the audit plot draw with its proposal and limits.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include <string>

#include "document/commands/dialogs/EntryDialogs.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/entry/EntryPromptDlgs.h"

namespace {

using qvguitest::Later;

struct EntryPrompts : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
};

TEST_F(EntryPrompts, BarcodeEditEraseAndDeleteExit) {
    using B = CBarcodeEditCapture;
    struct Case {
        int button;          // pressed after typing
        const char* typed;
        int result;
        const char* after;   // the member after the dialog
    };
    const Case cases[] = {
        {IDOK, "ABC-123", IDOK, "ABC-123"},
        {IDCANCEL, "ABC-123", IDCANCEL, "OLD"},
        {B::IDC_DELETE_EXIT, "ABC-123", IDOK, ""},
    };
    for (const Case& c : cases) {
        B dlg;
        dlg.m_barcode = "OLD";
        Later([&] {
            EXPECT_EQ(dlg.GetItemText(B::IDC_BARCODE), "OLD");
            dlg.SetItemText(B::IDC_BARCODE, c.typed);
            dlg.OnCommand(c.button);
        });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.button;
        EXPECT_EQ(dlg.m_barcode, c.after) << c.button;
    }

    B dlg;
    dlg.m_barcode = "OLD";
    bool openAfterErase = false, openAfterLong = false;
    Later([&] {
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("BarcodeEditCapture.png")));
        dlg.OnCommand(B::IDC_ERASE);
        openAfterErase = dlg.isVisible();
        EXPECT_EQ(dlg.GetItemText(B::IDC_BARCODE), "");
        qobject_cast<QLineEdit*>(dlg.GetDlgItem(B::IDC_BARCODE))->setMaxLength(100);
        dlg.SetItemText(B::IDC_BARCODE, std::string(41, '7'));
        dlg.OnCommand(IDOK);
        openAfterLong = dlg.isVisible();
        EXPECT_EQ(presenter.LastText(), "Please enter no more than 40 characters.");
        dlg.SetItemText(B::IDC_BARCODE, std::string(40, '7'));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_TRUE(openAfterErase);
    EXPECT_TRUE(openAfterLong);
    EXPECT_EQ(dlg.m_barcode, std::string(40, '7'));
}

TEST_F(EntryPrompts, UndeleteRefusesNumbersOutsideThePlots) {
    for (const char* typed : {"0", "26"}) {
        CUndelDlg dlg;
        dlg.plotNumber = 1;
        dlg.highestAllowed = 25;
        bool open = false;
        Later([&] {
            dlg.SetItemText(CUndelDlg::kNumberId, typed);
            dlg.OnCommand(IDOK);
            open = dlg.isVisible();
            EXPECT_EQ(dlg.GetItemText(CUndelDlg::kNumberId), "1") << "the last accepted number comes back";
            dlg.SetItemText(CUndelDlg::kNumberId, "25");
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_TRUE(open) << typed;
        EXPECT_EQ(presenter.LastText(), "Please enter a number between 1 and 25.");
        EXPECT_EQ(dlg.plotNumber, 25u);
    }
}

TEST_F(EntryPrompts, UndeleteCommandInterfaceKeepsTheNumberOnCancel) {
    auto command = MakeUndelDlg();
    command->plotNumber = 3;
    command->highestAllowed = 9;
    Later([] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* c = static_cast<CUndelDlg*>(dlg);
        EXPECT_EQ(c->windowTitle().toStdString(), "Plot Number to Undelete");
        EXPECT_EQ(c->GetItemText(CUndelDlg::kNumberId), "3");
        c->SetItemText(CUndelDlg::kNumberId, "7");
        c->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(command->DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(command->plotNumber, 3u);
}

TEST_F(EntryPrompts, VolumeOrCountPointAnswersAndCannotBeLeftWithoutOne) {
    using V = CVolumeOrCountPoint;
    {
        V dlg;
        Later([&] {
            EXPECT_TRUE(qobject_cast<QRadioButton*>(dlg.GetDlgItem(V::IDC_COUNT_POINT))->isChecked());
            EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->isEnabled());
            dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeOrCountPoint.png")));
            qobject_cast<QRadioButton*>(dlg.GetDlgItem(V::IDC_VOLUME_POINT))->click();
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(dlg.m_choice, 0);
    }
    // Escape, the close box and Cancel leave the question open; only OK
    // answers it, so the point is never stored as a count point unasked.
    for (int way = 0; way < 3; ++way) {
        V dlg;
        bool stillOpen = false;
        Later([&] {
            if (way == 0)
                qvguitest::PressKey(&dlg, Qt::Key_Escape);
            else if (way == 1)
                dlg.close();
            else
                dlg.OnCommand(IDCANCEL);
            QApplication::processEvents();
            stillOpen = dlg.isVisible();
            qobject_cast<QRadioButton*>(dlg.GetDlgItem(V::IDC_VOLUME_POINT))->click();
            dlg.OnCommand(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDOK)) << way;
        EXPECT_TRUE(stillOpen) << way;
        EXPECT_EQ(dlg.m_choice, 0) << way;
    }
    // The entry service takes the answer given.
    int choice = 1;
    Later([] {
        auto* dlg = dynamic_cast<V*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        qvguitest::PressKey(dlg, Qt::Key_Escape);
        qobject_cast<QRadioButton*>(dlg->GetDlgItem(V::IDC_VOLUME_POINT))->click();
        dlg->OnCommand(IDOK);
    });
    EXPECT_EQ(AskVolumeOrCountPoint(choice), 1);
    EXPECT_EQ(choice, 0);
}

TEST_F(EntryPrompts, AuditPlotNumberLimitsAndReadBack) {
    using A = CAuditPlotNumber;
    auto command = MakeAuditPlotNumber();
    command->eligibleCount = 8;
    command->maximum = 8;
    command->selectCount = 2;  // the proposal for eight eligible plots
    command->measurerName = "Kim";
    std::vector<std::string> messages;
    Later([&] {
        auto* dlg = static_cast<A*>(QApplication::activeModalWidget());
        EXPECT_EQ(dlg->GetItemText(A::IDC_SELECT_COUNT), "2");
        EXPECT_EQ(dlg->GetItemText(A::IDC_ELIGIBLE), "8");
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("AuditPlotNumber.png")));
        for (const char* bad : {"0", "9"}) {
            dlg->SetItemText(A::IDC_SELECT_COUNT, bad);
            dlg->OnCommand(IDOK);
            messages.push_back(presenter.LastText());
        }
        dlg->SetItemText(A::IDC_SELECT_COUNT, "8");
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(A::IDC_MEASURER))->setMaxLength(100);
        dlg->SetItemText(A::IDC_MEASURER, std::string(21, 'x'));
        dlg->OnCommand(IDOK);
        messages.push_back(presenter.LastText());
        dlg->SetItemText(A::IDC_MEASURER, "Lee");
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(messages, (std::vector<std::string>{"Please enter an integer between 1 and 8.",
                                                  "Please enter an integer between 1 and 8.",
                                                  "Please enter no more than 20 characters."}));
    EXPECT_EQ(command->selectCount, 8);
    EXPECT_EQ(command->measurerName, "Lee");
}

}  // namespace
