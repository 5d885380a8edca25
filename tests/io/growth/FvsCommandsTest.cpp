// The database build command with scripted dialogs: the file list, the two
// choices and the confirmation each stop it when declined; a confirmed
// build fills the default database below the user's documents and keeps
// the chosen files for the next time.
#include "io/growth/FvsCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/io/growth/FvsBuildFixture.h"
#include "tests/support/CancellingFileDialogs.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingStarter.h"

namespace fs = std::filesystem;

namespace {

struct FvsBuildCommand : ::testing::Test {
    void SetUp() override {
        qvtest::UsePrivateOdbcDrivers();
        if (qvtest::SqliteOdbcDriver().empty() || !LoadSqliteLibrary()) GTEST_SKIP() << "SQLite ODBC driver missing";
        savedDocs = UserDocsFolder;
        UserDocsFolder = qvtest::MakeTempDir("docs").string();
        cruise = qvtest::MakeTempDir("cruises") / "cruise.qvd";
        auto maker = std::make_unique<CQuorvelDoc>();
        qvtest::BuildFvsCruise(*maker, cruise);
        FvsStratumFiles.clear();
    }
    void TearDown() override {
        UserDocsFolder = savedDocs;
        FvsStratumFiles.clear();
    }

    qvtest::InstanceFolders instance;
    qvtest::RecordingPresenter presenter;
    qvtest::RecordingStarter starter;  // the summary is "opened" without a desktop
    std::string savedDocs;
    fs::path cruise;
    std::unique_ptr<CQuorvelDoc> doc = std::make_unique<CQuorvelDoc>();
};

TEST_F(FvsBuildCommand, EachDeclinedStepStopsAndAConfirmedBuildFillsTheDefaultDatabase) {
    int listAnswer = IDCANCEL, appendAnswer = IDCANCEL;
    qvtest::ScriptedFactory<IStrataList> list(DialogFactories().CStrataList, [&](IStrataList& d) {
        EXPECT_EQ(d.mode, 0);
        d.list = {cruise.string()};
        return listAnswer;
    });
    qvtest::ScriptedFactory<IFVS_AppendPlot> append(DialogFactories().CFVS_AppendPlot, [&](IFVS_AppendPlot& d) {
        d.plotTable = 1;
        return appendAnswer;
    });
    const fs::path target = FvsSubmitPath(".db");

    ASSERT_TRUE(RunFvsCommand(*doc, ID_CREATE_FVS_ACCESS_DATABASE));
    EXPECT_EQ(append.opened, 0);
    listAnswer = IDOK;
    // Without the two choices no build is made, whatever the confirmation says.
    presenter.QueueAnswer(IDNO);  // "Cancel FVS database creation?"
    ASSERT_TRUE(RunFvsCommand(*doc, ID_CREATE_FVS_ACCESS_DATABASE));
    EXPECT_EQ(append.opened, 1);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Cancel FVS database creation?");
    EXPECT_FALSE(fs::exists(target));
    appendAnswer = IDOK;
    presenter.QueueAnswer(IDYES);  // "Cancel FVS database creation?"
    ASSERT_TRUE(RunFvsCommand(*doc, ID_CREATE_FVS_ACCESS_DATABASE));
    EXPECT_EQ(presenter.LastText(), "Cancel FVS database creation?");
    EXPECT_FALSE(fs::exists(target));

    presenter.QueueAnswer(IDNO);
    ASSERT_TRUE(RunFvsCommand(*doc, ID_CREATE_FVS_ACCESS_DATABASE));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::exists(fs::path(FvsDatabasesFolder()) / "FVS_SubmitMsgs.txt"));
    EXPECT_EQ(FvsStratumFiles, (std::vector<std::string>{cruise.string()}));
    ASSERT_FALSE(starter.attempts.empty());
    EXPECT_EQ(starter.attempts.back().arguments.back(), (fs::path(FvsDatabasesFolder()) / "FVS_SubmitMsgs.txt").string());
}

using qvtest::CancellingDialogs;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Cancel in the source dialog of the two conversions and of the report runs
// stops the command: the FVS databases the user already has stay as they are
// (the conversions would otherwise rebuild FVS_Submit.db from the blank
// template), and nothing is written or run.
TEST_F(FvsBuildCommand, CancellingTheSourceDialogLeavesTheFvsDatabasesAlone) {
    const fs::path folder = FvsDatabasesFolder();
    fs::create_directories(folder);
    const fs::path access = folder / "FVS_Submit.accdb", sqlite = folder / "FVS_Submit.db";
    std::ofstream(access, std::ios::binary) << "access bytes";
    std::ofstream(sqlite, std::ios::binary) << "the user's database";
    CancellingDialogs dialogs;

    ASSERT_TRUE(RunFvsCommand(*doc, ID_CONVERT_FVS_ACCESS_TO_SQLITE));
    ASSERT_TRUE(RunFvsCommand(*doc, ID_CONVERT_FVS_ACCESS_TO_XLSX));
    presenter.QueueAnswer(IDNO);  // "Prepare reports by plot instead of by stand?"
    ASSERT_TRUE(RunFvsCommand(*doc, ID_GENERATE_FVS_REPORTS));

    EXPECT_EQ(dialogs.titles, (std::vector<std::string>{"Select FVS accdb to convert", "Select FVS accdb to convert",
                                                        "Select FVS Sqlite for report"}));
    EXPECT_EQ(FileText(sqlite), "the user's database");
    EXPECT_EQ(FileText(access), "access bytes");
    EXPECT_FALSE(fs::exists(folder / "FVS_Submit.xlsx"));
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Prepare reports by plot instead of by stand?");
    EXPECT_TRUE(starter.attempts.empty());
}

}  // namespace
