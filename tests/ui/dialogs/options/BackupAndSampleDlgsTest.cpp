// The backup options (its range, Enter doing nothing, and the command that
// keeps the timed-save timer in step) and the sample-size groups, which
// offers the first fifteen groups, keeps the ticked ones and ends only by OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/OptionDialogCommands.h"
#include "platform/SettingsStore.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"

namespace {

using qvguitest::Later;
using B = CBackupOptions;

struct BackupAndSample : qvtest::DocumentDialogTest {};

TEST_F(BackupAndSample, BackupDialogRangeAndItsOwnOkButton) {
    auto d = MakeBackupOptions();
    d->atPlotSave = 1;
    d->intervalMinutes = 15;
    bool openAfterEnter = false;
    Later([&] {
        auto& dlg = *static_cast<B*>(QApplication::activeModalWidget());
        EXPECT_FALSE(dlg.IsItemEnabled(B::IDC_TIMED));
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("BackupOptions.png")));
        qvguitest::PressKey(&dlg, Qt::Key_Return);
        openAfterEnter = dlg.isVisible();
        dlg.SetItemText(B::IDC_INTERVAL, "4");
        dlg.OnCommand(B::IDC_OK_BUTTON);
        EXPECT_EQ(presenter.LastText(), "Please enter an integer between 5 and 60.");
        dlg.SetItemText(B::IDC_INTERVAL, "60");
        dlg.SetCheck(B::IDC_AT_PLOT_SAVE, 0);
        dlg.OnCommand(B::IDC_OK_BUTTON);
    });
    ASSERT_EQ(d->DoModal(), static_cast<int>(IDOK));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(d->intervalMinutes, 60);
    EXPECT_EQ(d->atPlotSave, 0);
}

struct ScriptedBackup : IBackupOptions {
    int timed = 0, interval = 0, result = IDOK;
    int DoModal() override {
        timedBackup = timed;
        intervalMinutes = interval;
        return result;
    }
};

TEST_F(BackupAndSample, CommandKeepsTheTimerInStep) {
    struct Case {
        int oldTimed, oldInterval, newTimed, newInterval;
        std::vector<int> timerCalls;  // periods; 0 stops
    };
    const Case cases[] = {
        {1, 10, 1, 5, {0, 300000}},  // interval changed while on: restart
        {0, 10, 0, 5, {}},           // interval changed while off: nothing
        {0, 10, 1, 10, {600000}},    // switched on
        {1, 10, 0, 20, {0}},         // switched off
        {1, 10, 1, 10, {}},          // nothing changed
    };
    MainFrameDocumentSettings frame;
    MainFrameSettings = &frame;
    for (const Case& c : cases) {
        frame.TimedBackup = c.oldTimed;
        frame.TimedBackupInterval = c.oldInterval;
        std::vector<int> calls;
        SetBackupTimer = [&](int period) { calls.push_back(period); };
        OptionDialogs().CBackupOptions = [&] {
            auto s = std::make_unique<ScriptedBackup>();
            s->timed = c.newTimed;
            s->interval = c.newInterval;
            return s;
        };
        EXPECT_EQ(EditBackupOptions(*doc), static_cast<int>(IDOK));
        EXPECT_EQ(calls, c.timerCalls) << c.oldTimed << "/" << c.oldInterval << " -> " << c.newTimed << "/"
                                       << c.newInterval;
        EXPECT_EQ(frame.TimedBackupInterval, c.newInterval);
        EXPECT_EQ(CSettingsStore::ForRunMode(0).GetInt("Options", "TimedBackupInterval", 0), c.newInterval);
    }
    SetBackupTimer = nullptr;
    OptionDialogs().CBackupOptions = nullptr;
    MainFrameSettings = nullptr;
    EXPECT_FALSE(doc->IsModified());
}

std::vector<std::string> Groups(int count) {
    std::vector<std::string> groups;
    for (int i = 1; i <= count; ++i) groups.push_back("Group " + std::to_string(i));
    return groups;
}

TEST_F(BackupAndSample, SampleSizeGroupsOffersFifteenAndKeepsTheTicked) {
    struct Case {
        int groups;
        std::vector<int> ticked;  // rows
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {20, {1, 3, 15}, {"Group 1", "Group 3", "Group 15"}},  // 16 to 20 never offered, always dropped
        {20, {}, {}},
        {4, {2, 4}, {"Group 2", "Group 4"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> groups = Groups(c.groups);
        CSampleSizeGroups dlg;
        dlg.m_groups = &groups;
        Later([&] {
            EXPECT_EQ(dlg.Grid().GetMaxRows(), std::min(c.groups, 15));
            EXPECT_NE(dlg.GetItemText(CSampleSizeGroups::IDC_HELP).find("only neccessary groups."), std::string::npos);
            if (!c.ticked.empty())
                dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("SampleSizeGroups.png")));
            for (int row : c.ticked) {
                dlg.Grid().SetCol(1);
                dlg.Grid().SetRow(row);
                dlg.Grid().SetText("1");
            }
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(groups, c.kept);
    }
}

// Keys as a person presses them, each to whatever has the focus: the dialog
// opens on OK, so Enter confirms it; in the grid Enter moves on a row and
// Space ticks; out of the grid again (in the help text) Enter confirms with
// the ticks.
TEST_F(BackupAndSample, SampleSizeGroupsEnterMovesInTheGridAndIsOkOutsideIt) {
    const auto focus = [] { return QApplication::focusWidget(); };
    for (const bool intoGrid : {false, true}) {
        SCOPED_TRACE(intoGrid ? "ticked in the grid" : "Enter at once");
        std::vector<std::string> groups = Groups(4);
        bool stillOpen = false;
        int rowAfterEnter = 0;
        Later([&] {
            auto& dlg = *static_cast<CSampleSizeGroups*>(QApplication::activeModalWidget());
            dlg.activateWindow();
            QApplication::processEvents();
            if (focus() == nullptr) {
                ADD_FAILURE() << "nothing has the focus";
                dlg.OnCommand(IDOK);
                return;
            }
            if (intoGrid) {
                QWidget* grid = dlg.GetDlgItem(CSampleSizeGroups::IDC_GRID);
                grid->setFocus();
                SSSetActiveCell(static_cast<CSpreadGrid*>(grid), 1, 1);
                qvguitest::PressKey(focus(), Qt::Key_Return);
                int col = 0;
                SSGetActiveCell(static_cast<CSpreadGrid*>(grid), &col, &rowAfterEnter);
                stillOpen = dlg.isVisible();
                qvguitest::PressKey(focus(), Qt::Key_Space);
                dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("SampleSizeGroupsKeys.png")));
                dlg.GetDlgItem(CSampleSizeGroups::IDC_HELP)->setFocus();
            }
            qvguitest::PressKey(focus(), Qt::Key_Return);
            if (dlg.isVisible()) {
                ADD_FAILURE() << "Enter outside the grid left the dialog open";
                dlg.OnCommand(IDOK);
            }
        });
        ASSERT_EQ(AskSampleSizeGroups(groups), 1);
        if (intoGrid) {
            EXPECT_TRUE(stillOpen) << "Enter in the grid closed the dialog";
            EXPECT_EQ(rowAfterEnter, 2) << "Enter in the grid goes on to the next row";
            EXPECT_EQ(groups, std::vector<std::string>{"Group 2"});
        } else {
            EXPECT_TRUE(groups.empty());
        }
    }
}

TEST_F(BackupAndSample, SampleSizeGroupsEndsOnlyByOk) {
    std::vector<std::string> groups = Groups(4);
    std::vector<bool> openAfter;
    Later([&] {
        auto& dlg = *static_cast<CSampleSizeGroups*>(QApplication::activeModalWidget());
        dlg.Grid().SetCol(1);
        dlg.Grid().SetRow(2);
        dlg.Grid().SetText("1");
        qvguitest::PressKey(&dlg, Qt::Key_Escape);
        openAfter.push_back(dlg.isVisible());
        dlg.close();
        openAfter.push_back(dlg.isVisible());
        dlg.OnCommand(IDCANCEL);
        openAfter.push_back(dlg.isVisible());
        EXPECT_EQ(dlg.GetDlgItem(IDCANCEL), nullptr) << "no Cancel button";
        dlg.OnCommand(IDOK);
    });
    EXPECT_EQ(AskSampleSizeGroups(groups), 1);
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true, true})) << "Escape, the close box, IDCANCEL";
    EXPECT_EQ(groups, std::vector<std::string>{"Group 2"});
}

}  // namespace
