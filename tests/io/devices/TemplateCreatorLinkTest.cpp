#include "io/devices/TemplateCreatorLink.h"

#include "core/ProgramGlobals.h"
#include "platform/ChildProcess.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LogLines(const fs::path& log) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class TemplateCreatorLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedProgram = ProgramFolder;
        savedHandheld = HandheldAppDataProgramFolder;
        savedPrefix = InstanceFilePrefix;
        ProgramFolder = QV_FAKE_PROGRAM_FOLDER;
        HandheldAppDataProgramFolder = (dir / "app data").string();
        InstanceFilePrefix = "Z_link_";
        // The helper answers within milliseconds: the limits only end waits
        // for one that never answers, however loaded the machine is.
        TemplateCreatorTiming = {0, 1200, 50, 60000, 60000};
        setenv("FAKE_QVE_LOG", log.c_str(), 1);
        unsetenv("FAKE_QVE_MODE");
        unsetenv("FAKE_QVE_REPLY");
    }
    void TearDown() override {
        ProgramFolder = savedProgram;
        HandheldAppDataProgramFolder = savedHandheld;
        InstanceFilePrefix = savedPrefix;
        TemplateCreatorTiming = {};
        unsetenv("FAKE_QVE_LOG");
        unsetenv("FAKE_QVE_MODE");
        unsetenv("FAKE_QVE_REPLY");
    }
    fs::path dir = qvtest::MakeTempDir("qve");
    fs::path log = dir / "helper.log";
    std::string savedProgram, savedHandheld, savedPrefix;
    qvtest::RecordingPresenter presenter;
};

TEST(TemplateCreatorTextTest, ArgumentsAndCommandTexts) {
    EXPECT_EQ(TemplateCreatorArguments(0, 1), (std::vector<std::string>{"/QVESAVE", "/NewMenu"}));
    EXPECT_EQ(TemplateCreatorArguments(1, 1), (std::vector<std::string>{"/QVESAVEM", "/NewMenu"}));
    EXPECT_EQ(TemplateCreatorArguments(0, 0), (std::vector<std::string>{"/QVESAVE"}));
    const HelperExchangeFiles files{"/w/a code.txt", "/w/data.txt", "/w/my dir.txt"};
    EXPECT_EQ(BuildTemplateCreatorCommand("QVEIMPORTQVEDOCPROC", files, {"NAMEDFILELOAD", "/q/x y.qve", "^"}),
              "QVEIMPORTQVEDOCPROC /w/a^code.txt /w/data.txt /w/my^dir.txt NAMEDFILELOAD /q/x^y.qve ^");
    EXPECT_EQ(DecodeHelperText("/a^b/c^d.qvt"), "/a b/c d.qvt");
}

TEST_F(TemplateCreatorLinkTest, ExchangeFilesCarryTheInstancePrefixAndOldOnesGo) {
    const std::string folder = TemplateCreatorExchangeFolder();
    fs::create_directories(folder);
    qvtest::WriteFileBytes(fs::path(folder) / "Z_link_QVESAVEPROCDATAFILE_2.txt", "old");
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(folder, "_2");
    EXPECT_EQ(files.codeFile, folder + "/Z_link_QVESAVEPROCCODEFILE_2.txt");
    EXPECT_EQ(files.docDirFile, folder + "/Z_link_QVESAVEPROCDOCDIRFILE_2.txt");
    EXPECT_FALSE(fs::exists(files.dataFile));
}

TEST_F(TemplateCreatorLinkTest, StartedHelperAnswersCommandsAndCloses) {
    TemplateCreatorProcess helper;
    ASSERT_EQ(StartTemplateCreator(1, helper, TemplateCreatorArguments(1, 1)), 1);
    EXPECT_TRUE(helper.windowFound);
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(TemplateCreatorExchangeFolder(), "");
    qvtest::WriteFileBytes(files.docDirFile, "/docs/job.qvd\n");
    EXPECT_EQ(SendTemplateCreatorCommand(helper, BuildTemplateCreatorCommand("QVEIMPORTQVEDOCPROC", files)), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(files.codeFile), "codes from qve\r\n");
    EXPECT_EQ(qvtest::ReadFileBytes(files.dataFile), "data from qve\r\n");
    EXPECT_EQ(ReadHelperDocumentPathLine(files.docDirFile), "/templates/My Template.qvt");
    const int pid = helper.pid;
    CloseTemplateCreator(helper);
    EXPECT_FALSE(ChildProcessRunning(pid));
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ARGS /QVESAVEM|/NewMenu");
    EXPECT_EQ(lines[1], "COMMAND " + BuildTemplateCreatorCommand("QVEIMPORTQVEDOCPROC", files));
    EXPECT_EQ(lines[2], "CLOSE");
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(TemplateCreatorLinkTest, BatchImportWritesTheNumberedFilesAndAZeroReplyFails) {
    TemplateCreatorProcess helper;
    ASSERT_EQ(StartTemplateCreator(1, helper, TemplateCreatorArguments(0, 0)), 1);
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(TemplateCreatorExchangeFolder(), "");
    const fs::path scratch = dir / "scratch";
    fs::create_directories(scratch);
    qvtest::WriteFileBytes(files.docDirFile, "/t.qvt\n" + scratch.string() + "/\n/in/a b.qve\n/in/c.qve\n");
    EXPECT_EQ(SendTemplateCreatorCommand(helper, BuildTemplateCreatorCommand("QVEIMPORTDATAPROC", files)), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(scratch / "Tmp1.qvr"), "from /in/a b.qve");
    EXPECT_EQ(qvtest::ReadFileBytes(scratch / "Tmp2.qvr"), "from /in/c.qve");
    CloseTemplateCreator(helper);

    setenv("FAKE_QVE_REPLY", "0", 1);
    ASSERT_EQ(StartTemplateCreator(1, helper, TemplateCreatorArguments(0, 0)), 1);
    EXPECT_EQ(SendTemplateCreatorCommand(helper, BuildTemplateCreatorCommand("QVESAVEPROC", files)), 0);
    CloseTemplateCreator(helper);
}

TEST_F(TemplateCreatorLinkTest, AForeignHelperIsIgnored) {
    // A template creator that this instance did not start holds the marker
    // and listens: the link neither takes its window nor its answer.
    const int foreign = SpawnChildProcess(std::string(QV_FAKE_PROGRAM_FOLDER) + "/" + kTemplateCreatorProgram, {});
    ASSERT_GT(foreign, 0);
    setenv("FAKE_QVE_MODE", "nohandshake", 1);
    setenv("FAKE_QVE_REPLY", "7", 1);
    TemplateCreatorProcess helper;
    ASSERT_EQ(StartTemplateCreator(1, helper, {}), 1);  // the handshake is the foreign one's
    EXPECT_NE(helper.pid, foreign);
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(TemplateCreatorExchangeFolder(), "");
    EXPECT_EQ(SendTemplateCreatorCommand(helper, BuildTemplateCreatorCommand("QVESAVEPROC", files)), 7);
    CloseTemplateCreator(helper);
    // Pretending the foreign helper was started here still finds only its own socket.
    TemplateCreatorProcess pretend{foreign, false};
    EXPECT_EQ(SendTemplateCreatorCommand(pretend, "QVESAVEPROC x y z"), 0);
    EndChildProcess(foreign, 0);
    int commands = 0;
    for (const std::string& l : LogLines(log)) commands += l.rfind("COMMAND", 0) == 0;
    EXPECT_EQ(commands, 1);
}

TEST_F(TemplateCreatorLinkTest, MissingHandshakeOrProgramFailsWithTheMessage) {
    setenv("FAKE_QVE_MODE", "nohandshake", 1);
    TemplateCreatorTiming.probeTries = 3;
    TemplateCreatorProcess helper;
    EXPECT_EQ(StartTemplateCreator(1, helper, {}), 0);
    EXPECT_EQ(helper.pid, -1);
    EXPECT_EQ(presenter.LastText(), kTemplateCreatorStartFailed);

    ProgramFolder = dir.string();
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", dir.c_str(), 1);
    presenter.Clear();
    EXPECT_EQ(StartTemplateCreator(0, helper, {}), 0);
    EXPECT_EQ(presenter.Count(), 0u);
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(TemplateCreatorLinkTest, AHungHelperIsBoundedAndKilled) {
    setenv("FAKE_QVE_MODE", "hang", 1);
    TemplateCreatorTiming.sendTimeoutMs = 300;
    TemplateCreatorTiming.closeWaitMs = 300;
    TemplateCreatorProcess helper;
    ASSERT_EQ(StartTemplateCreator(1, helper, {}), 1);
    const int pid = helper.pid;
    // The helper sleeps for an hour: the test ends only because both waits end.
    EXPECT_EQ(SendTemplateCreatorCommand(helper, "QVESAVEPROC a b c"), 0);
    CloseTemplateCreator(helper);
    EXPECT_FALSE(ChildProcessRunning(pid));
}

}  // namespace
