#pragma once
// The program started in its main window on a fresh root, worked by a
// scripted user: file choosers and message boxes answered by ScriptedUser,
// modal windows by a timer that hands each to the test's answer, and the
// run commands' reports read back.
#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>

#include "app/MainFrame.h"
#include "core/RunFiles.h"
#include "core/gui/DialogBase.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"
#include "run/RunDriver.h"
#include "run/StratifiedTractRun.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ScriptedUser.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"

namespace qvapptest {

class ScriptedWindowTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
        ASSERT_TRUE(Start({}));
    }
    void TearDown() override {
        StratumFileList.clear();
        StartupTest::TearDown();
    }

    CMainFrame& Frame() { return *App().MainFrame(); }
    CQuorvelDoc& Doc() { return *App().Document(); }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    // Runs a command while a timer hands each new modal window to answer,
    // which returns false for a window it does not expect. A window that
    // stays long after its answer (a refused OK) fails the test and is
    // cancelled, so that the test goes on.
    void WithWindows(int command, const std::function<bool(QWidget*)>& answer) {
        QTimer timer;
        QWidget* last = nullptr;
        int ticks = 0;
        const auto cancel = [](QWidget* modal) {
            if (auto* dialog = dynamic_cast<CDialog*>(modal))
                dialog->OnCommand(IDCANCEL);
            else
                modal->close();
        };
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            if (modal == last) {
                if (++ticks == 2000) {
                    ADD_FAILURE() << "the window \"" << modal->windowTitle().toStdString() << "\" stayed open";
                    cancel(modal);
                }
                return;
            }
            last = modal;
            ticks = 0;
            if (!answer(modal)) {
                ADD_FAILURE() << "unexpected window \"" << modal->windowTitle().toStdString() << "\"";
                cancel(modal);
            }
        });
        timer.start(5);
        Frame().OnCommand(command);
        timer.stop();
    }
    // The key groups of a stratified run's sample sizes: OK as it opens.
    static bool KeyGroups(QWidget* w) {
        auto* dialog = dynamic_cast<CSampleSizeGroups*>(w);
        if (dialog != nullptr) QTimer::singleShot(0, [dialog] { dialog->OnCommand(IDOK); });
        return dialog != nullptr;
    }

    // The report of a compile run of the open document.
    std::string Report() {
        const RunOutcome run = Frame().RunDriver().RunCruise(1);
        EXPECT_TRUE(run.Succeeded);
        return ReadRunFile(run.ReportPath);
    }
    // The report of Auto Stratify: the open document's strata, each on its
    // own land area, and the tract they make.
    std::string StratifiedReport() {
        boxes_.Answer(kMsgRetainSplitFiles, IDNO);
        WithWindows(ID_STRATIFY_CURRENT_DOCUMENT, KeyGroups);
        boxes_.Drop(kMsgRetainSplitFiles);
        return ReadRunFile(Doc().WorkFilePath(run_files::kReport));
    }

    ScriptedFiles files_;
    ScriptedBoxes boxes_;
};

}  // namespace qvapptest
