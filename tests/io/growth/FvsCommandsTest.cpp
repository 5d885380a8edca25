// The database build command with scripted dialogs: the file list, the two
// choices and the confirmation each stop it when declined; a confirmed
// build fills the default database below the user's documents and keeps
// the chosen files for the next time.
#include "io/growth/FvsCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/io/growth/FvsBuildFixture.h"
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
    ASSERT_TRUE(RunFvsCommand(*doc, ID_CREATE_FVS_ACCESS_DATABASE));
    EXPECT_EQ(append.opened, 1);
    EXPECT_EQ(presenter.Count(), 0u);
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

}  // namespace
