#include "tests/app/AppTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "app/MainFrame.h"
#include "core/SqliteBinding.h"
#include "core/SyncMutexWaits.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

class Startup : public qvapptest::StartupTest {
protected:
    // The settings of the start-up dialog and the splash stay out of the way.
    void NoStartupDialog() { CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0); }

    fs::path Common() const { return root_ / "Common Documents"; }
    fs::path Personal() const { return root_ / "Personal"; }
    fs::path AppData() const { return root_ / "AppData"; }
};

void ExpectFolders(const std::vector<fs::path>& folders) {
    for (const fs::path& f : folders) EXPECT_TRUE(fs::is_directory(f)) << f;
}

std::vector<fs::path> SubFolders(const fs::path& base) {
    std::vector<fs::path> out;
    for (const char* name : {"Work", "Docs", "Template", "Text", "Import", "Export", "Parameter"})
        out.push_back(base / name);
    return out;
}

TEST_F(Startup, InteractiveModeMakesTheUserFoldersAndShowsTheWindow) {
    NoStartupDialog();
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(RunMode, 0);
    EXPECT_EQ(UserDocsFolder, (Personal() / "QuorvelPC").string());
    EXPECT_EQ(UserDocsFolderCE, (Personal() / "QuorvelCE").string());
    EXPECT_EQ(AppDataProgramFolder, (AppData() / "QuorvelPC").string());
    EXPECT_EQ(HandheldAppDataProgramFolder, AppDataProgramFolder);
    EXPECT_EQ(SharedProgramFolder, (Common() / "QuorvelPC").string());
    EXPECT_EQ(SharedFolderCE, (Common() / "QuorvelCE").string());
    for (const fs::path& base : {AppData() / "QuorvelPC", Personal() / "QuorvelPC", Personal() / "QuorvelCE"})
        ExpectFolders(SubFolders(base));
    // The current directory gets nothing.
    EXPECT_TRUE(fs::is_empty(start_)) << start_;
    ExpectFolders({Common() / "QuorvelPC" / "VolumeEquationAndTableStore", Common() / "QuorvelPC" / "Database",
                   Common() / "QuorvelCE", Personal() / "QuorvelPC" / "VolumeEquationAndTableStore",
                   Personal() / "QuorvelCE" / "Database", fs::path(MapWindowsPath("C:\\QuorvelFixedDatabases\\Results"))});
    EXPECT_EQ(InstanceFilePrefix.size(), 39u);
    EXPECT_EQ(InstanceFilePrefix.rfind("Z_", 0), 0u);
    EXPECT_EQ(SharedTempFilePath, AppDataProgramFolder + "/Work/" + InstanceFilePrefix + "SharedTemp.bin");
    EXPECT_EQ(InstallFolder, ProgramFolder);
    ASSERT_NE(App().MainFrame(), nullptr);
    EXPECT_TRUE(App().MainFrame()->isVisible());
    EXPECT_TRUE(App().MainFrame()->FirstActivationDone());
    ASSERT_NE(App().Document(), nullptr);
    EXPECT_EQ(ActiveDocument, App().Document());
    EXPECT_TRUE(App().Document()->GetPathName().empty());
    EXPECT_TRUE(presenter_.Boxes().empty()) << presenter_.LastText();
}

struct ServerModeCase {
    const char* second;
    int runMode;
    bool visible;
};

class ServerStart : public Startup, public ::testing::WithParamInterface<ServerModeCase> {};

TEST_P(ServerStart, WaitsWithoutAJobInTheServerFolders) {
    const ServerModeCase& c = GetParam();
    ASSERT_TRUE(Start({"/SERVER", "5", "", c.second}));
    EXPECT_EQ(RunMode, c.runMode);
    ASSERT_NE(App().MainFrame(), nullptr);
    EXPECT_EQ(App().MainFrame()->isVisible(), c.visible);
    EXPECT_FALSE(App().Document()->IsModified());
    const fs::path server = Common() / "QVServer";
    EXPECT_EQ(UserDocsFolder, (server / "Personal" / "QuorvelPC").string());
    EXPECT_EQ(UserDocsFolderCE, UserDocsFolder);
    EXPECT_EQ(AppDataProgramFolder, (server / "AppData" / "QuorvelPC").string());
    EXPECT_EQ(HandheldAppDataProgramFolder, (server / "AppData" / "QuorvelCE").string());
    EXPECT_EQ(SharedProgramFolder, (server / "QuorvelPC").string());
    EXPECT_EQ(SharedFolderCE, (server / "QuorvelCE").string());
    for (const fs::path& base : {server / "AppData" / "QuorvelPC", server / "AppData" / "QuorvelCE",
                                 server / "Personal" / "QuorvelPC"})
        ExpectFolders(SubFolders(base));
    EXPECT_TRUE(fs::is_empty(start_)) << "nothing is made in the folder the server starts in";
    ExpectFolders({server / "QuorvelPC" / "VolumeEquationAndTableStore", server / "QuorvelPC" / "Database",
                   server / "QuorvelCE"});
    // The user's own folders are not made in server mode.
    EXPECT_FALSE(fs::exists(Personal() / "QuorvelPC"));
    EXPECT_FALSE(fs::exists(AppData() / "QuorvelPC"));
}

INSTANTIATE_TEST_SUITE_P(Modes, ServerStart,
                         ::testing::Values(ServerModeCase{"START_QV_ONLY", 1, false},
                                           ServerModeCase{"START_QV_ONLY_VISIBLE", 2, true}),
                         [](const ::testing::TestParamInfo<ServerModeCase>& info) {
                             return info.param.visible ? std::string("Visible") : std::string("Hidden");
                         });

TEST_F(Startup, AServerJobEndsTheProgramWithItsResult) {
    struct Job {
        long code;
        std::string file;
        std::string second;
    } seen{};
    for (int result : {1, 0}) {
        CQuorvelApp::RunBatchJob = [&](CQuorvelDoc&, long code, const std::string& file, const std::string& second) {
            seen = {code, file, second};
            return result;
        };
        // The words compare with case: in lower case they are a job's argument.
        EXPECT_FALSE(Start({"/SERVER\"17\"/tmp/batch.txt\"start_qv_only"}));
        EXPECT_EQ(RunMode, 1);
        EXPECT_EQ(seen.code, 17);
        EXPECT_EQ(seen.file, "/tmp/batch.txt");
        EXPECT_EQ(seen.second, "start_qv_only");
        EXPECT_EQ(App().ExitInstance(), result == 1 ? 0 : 2);
    }
}

TEST_F(Startup, FirstInstanceEmptiesWorkAndASecondLeavesIt) {
    const fs::path work = AppData() / "QuorvelPC" / "Work";
    fs::create_directories(work);
    qvtest::WriteFileBytes(work / "left_over.tmp", "x");
    ASSERT_TRUE(App().SettleFoldersAndInstance());
    EXPECT_TRUE(App().IsFirstInstance());
    EXPECT_FALSE(fs::exists(work / "left_over.tmp"));
    EXPECT_TRUE(fs::is_directory(work));
    const std::string firstPrefix = InstanceFilePrefix;

    // This process keeps its instance marker; another process started now
    // is a second instance and must not touch this one's files.
    qvtest::WriteFileBytes(work / (firstPrefix + "plot_rec.tmp"), "mine");
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUORVEL_ROOT='") + root_.string() + "' '" + QV_QUORVEL_EXE +
                                "' --run-sample > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(qvtest::ReadFileBytes(work / (firstPrefix + "plot_rec.tmp")), "mine");

    // A second start in this process is not the first either, and gets its own prefix.
    App().ExitInstance();
    ASSERT_TRUE(App().SettleFoldersAndInstance());
    EXPECT_FALSE(App().IsFirstInstance());
    EXPECT_TRUE(fs::exists(work / (firstPrefix + "plot_rec.tmp")));
    EXPECT_NE(InstanceFilePrefix, firstPrefix);
}

// When the shared lock cannot be made (a file stands where the lock folder
// belongs), every wait on it answers 0: start-up leaves the Work folder as
// it was rather than empty it without exclusion.
TEST_F(Startup, WithoutItsLockStartUpLeavesTheWorkFolderAlone) {
    qvtest::WriteFileBytes(root_ / "Locks", "not a folder");
    const fs::path work = AppData() / "QuorvelPC" / "Work";
    fs::create_directories(work);
    qvtest::WriteFileBytes(work / "left_over.tmp", "x");
    ASSERT_TRUE(App().SettleFoldersAndInstance());
    EXPECT_EQ(SyncMutex, nullptr);
    EXPECT_EQ(StoreMutex, nullptr);
    EXPECT_EQ(WaitForSyncMutex(1, 10), 0);
    EXPECT_TRUE(fs::exists(work / "left_over.tmp"));
}

TEST_F(Startup, MissingSharedStoresAreSeededAndAPresentOneIsKept) {
    const char* stores[] = {"VolumeTableHeader.bin", "VolumeTableData.bin", "VolumeRatioEquation.bin",
                            "VolumeEquation.bin",    "VolumeTariff.bin",    "PrflImp.bin"};
    // Stores lying in the current directory are a stranger's as likely as not: never copied.
    for (const char* name : stores) qvtest::WriteFileBytes(start_ / name, std::string("planted ") + name);
    const fs::path shared = Common() / "QuorvelPC" / "VolumeEquationAndTableStore";
    fs::create_directories(shared);
    qvtest::WriteFileBytes(shared / "VolumeEquation.bin", "the user's equations");
    ASSERT_TRUE(App().SettleFoldersAndInstance());
    for (const char* name : stores)
        if (std::string(name) != "VolumeEquation.bin") {
            EXPECT_FALSE(fs::exists(shared / name)) << name;
        }

    // The program's own folder seeds the missing ones.
    const fs::path program = qvtest::MakeTempDir("program");
    for (const char* name : stores) qvtest::WriteFileBytes(program / name, std::string("seed ") + name);
    SeedVolumeStore(program.string());
    for (const char* name : stores) {
        const std::string expected =
            std::string(name) == "VolumeEquation.bin" ? "the user's equations" : std::string("seed ") + name;
        EXPECT_EQ(qvtest::ReadFileBytes(shared / name), expected) << name;
    }
    // Nothing but the six stores is left in the shared folder (no temporary copies).
    int files = 0;
    for (const auto& entry : fs::directory_iterator(shared)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 6);
}

TEST_F(Startup, OptionsOfTheRunModeAreRead) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "MeasureSystem", 1);
    CSettingsStore(SettingsScope::User).WriteInt("Options", "MeterOrDM", 0);
    CSettingsStore(SettingsScope::Machine).WriteInt("Options", "SuppressEnglishVUs", 1);
    NoStartupDialog();
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(MeasurementSystem, 1);
    EXPECT_EQ(MeterOrDM, 0);
    EXPECT_EQ(SuppressEnglishVUs, 0);
    App().ExitInstance();
    MeasurementSystem = 0;
    ASSERT_TRUE(Start({"/SERVER", "1", "", "START_QV_ONLY"}));
    EXPECT_EQ(MeasurementSystem, 0);
    EXPECT_EQ(MeterOrDM, 1);
    EXPECT_EQ(SuppressEnglishVUs, 1);
    App().ExitInstance();
    MeasurementSystem = 0;
    SuppressEnglishVUs = 0;
    MeterOrDM = 1;
}

TEST_F(Startup, WithoutTheSqliteLibraryTheHiveStaysClosedAndStartUpGoesOn) {
    SettingsHiveSqliteLibrary = "libsqlite3-not-here.so.0";
    ASSERT_TRUE(Start({"/SERVER", "1", "", "START_QV_ONLY"}));
    EXPECT_FALSE(SettingsHiveIsOpen());
    EXPECT_TRUE(fs::is_directory(SettingsHiveFolder()));
    EXPECT_FALSE(fs::exists(SettingsHivePath()));
    EXPECT_EQ(HiveGetInt("Options", "MeasureSystem", -3), -3);
}

// The program itself: a server job with nothing to run fails, and says so
// in its exit status; no display is needed for the hidden window.
TEST_F(Startup, TheProgramsExitStatusTellsAFailedServerJob) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUORVEL_ROOT='") +
                                root_.string() + "' '" + QV_QUORVEL_EXE + "' /SERVER 3 '" +
                                (root_ / "batch.txt").string() + "' go > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // The batch file does not exist: the batch is refused.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(fs::is_directory(Common() / "QVServer" / "AppData" / "QuorvelPC" / "Work"));
}

}  // namespace
