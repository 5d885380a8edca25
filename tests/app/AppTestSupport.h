#pragma once
// The app tests share one application object (a process has one), and each
// start-up runs below a fresh QUORVEL_ROOT with a start folder of its own as
// the working directory, so instances, stores and settings never meet.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/QuorvelApp.h"
#include "run/RunOutputTarget.h"
#include "app/SettingsHive.h"
#include "core/ProgramGlobals.h"
#include "document/commands/DocumentDialogs.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace qvapptest {

// Handles the application's events until done() holds; false when it still
// does not after qvtest::kEventually.
template <class Done>
bool PumpUntil(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > std::chrono::milliseconds(qvtest::kEventually).count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// An output view that only remembers the run file it was asked to show.
class ShownFileTarget : public IRunOutputTarget {
public:
    void ClearRunFile() override { shown.clear(); }
    void ShowRunFile(const std::string& path) override { shown = path; }
    std::string PageStatusText() const override { return {}; }
    std::string shown;
};

inline CQuorvelApp& App() {
    if (CQuorvelApp* app = CQuorvelApp::Instance()) return *app;
    static int argc = 1;
    static char name[] = "quorvel-app-tests";
    static char* argv[] = {name, nullptr};
    return *new CQuorvelApp(argc, argv);
}

// One start-up world: a fresh root, its start folder as the working
// directory, no splash wait, and a presenter that records the messages.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        CQuorvelApp::SplashSeconds = 0;
        CQuorvelApp::RunBatchJob = nullptr;
        SettingsHiveSqliteLibrary = "libsqlite3.so.0";
        UseFreshRoot();
    }

    void TearDown() override {
        App().ExitInstance();
        App().SetCommandArguments({});
        RunMode = 0;
        CQuorvelApp::RunBatchJob = nullptr;
        std::error_code ec;
        std::filesystem::current_path(qvtest::TestRoot(), ec);
        setenv("QUORVEL_ROOT", qvtest::TestRoot().c_str(), 1);
    }

    void UseFreshRoot() {
        root_ = qvtest::MakeTempDir("world");
        start_ = root_ / "start";
        std::filesystem::create_directories(start_);
        std::filesystem::current_path(start_);
        setenv("QUORVEL_ROOT", root_.c_str(), 1);
    }

    // Start-up with the arguments after the program name.
    bool Start(const std::vector<std::string>& args) {
        App().ExitInstance();
        App().SetCommandArguments(args);
        const bool started = App().InitInstance();
        // A new document has no dbh precision, so saving one would stop in
        // the cruise parameters dialog, which these tests do not drive.
        CruiseDialogs().CCruisDlg = nullptr;
        return started;
    }

    std::filesystem::path root_;
    std::filesystem::path start_;
    qvtest::RecordingPresenter presenter_;
};

}  // namespace qvapptest
