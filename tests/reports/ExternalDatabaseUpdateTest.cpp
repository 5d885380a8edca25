// The external database update through stand-in updater modules that record
// their calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reports/ExternalDatabaseUpdate.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Module(const char* variant) {
    return std::string(QV_UPDATER_MODULES) + "/updater_" + variant + "/QVExternalDatabaseUpdater_64.dll";
}

class ExternalDatabaseUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = (qvtest::MakeTempDir("updater") / "calls.txt").string();
        setenv("QV_UPDATER_LOG", log_.c_str(), 1);
        tract_.RunId = "0";
        tract_.ReportConnection = "DSN=Reports";
        tract_.TractName = "Oak Ridge";
        tract_.StringOid1 = "S1";
        tract_.StringOid2 = "S2";
        tract_.IntegerOid1 = 17;
        tract_.IntegerOid2 = 0;
        tract_.LandArea = 40.0;
    }
    void TearDown() override { unsetenv("QV_UPDATER_LOG"); }
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        const std::string text = qvtest::ReadFileBytes(log_);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    std::string log_;
    ExternalUpdateTract tract_;
    std::vector<std::string> logged_;
    std::function<void(const std::string&)> Logger() {
        return [this](const std::string& text) { logged_.push_back(text); };
    }
};

}  // namespace

// An Access file's connection text is the Access driver's string of the
// program's connection string builder, the file its database.
std::string AccessText(const std::string& dbq) {
    return "Driver=Microsoft Access Driver (*.mdb, *.accdb);DBQ=" + dbq +
           ";MaxBufferSize=16384;UserCommitSync=Yes;PageTimeout=5;ImplicitCommitSync=Yes;Threads=3;"
           "SafeTransactions=0;FIL=MS Access;UID=;PWD=";
}

TEST(ExternalConnectionText, ByDatabasePart) {
    EXPECT_EQ(ExternalConnectionText("", "DSN=Reports"), "DSN=Reports");
    EXPECT_EQ(ExternalConnectionText("Driver=X;Database=y", "DSN=Reports"), "Driver=X;Database=y");
    EXPECT_EQ(ExternalConnectionText("/data/Cruise.accdb", "DSN=Reports"), AccessText("/data/Cruise.accdb"));
    // A path with "}" (";" would make the part a connection text) stays one
    // braced value.
    EXPECT_EQ(ExternalConnectionText("/data/a}c.mdb", "DSN=Reports"), AccessText("{/data/a}}c.mdb}"));
}

TEST_F(ExternalDatabaseUpdateTest, LinesAndDbhValuesReachTheModuleInOrder) {
    ExternalDatabaseUpdater updater(Logger(), Module("ok"));
    updater.Reset();
    ExternalUpdateLine skipped{"No fields 2-5", ":Stands", "Volume", "1.0", "FLOAT"};
    updater.UpdateLine(tract_, skipped);
    EXPECT_EQ(updater.CurrentState(), ExternalDatabaseUpdater::State::None);  // nothing bound yet
    ExternalUpdateLine line{"Volume", ":Stands", "Vol|Key||||Dbh|Val|Dollars||S2x", "1234.500000", "FLOAT"};
    updater.UpdateLine(tract_, line);
    double values[130][2] = {};
    values[12][0] = 3.5;
    values[12][1] = 7.25;
    updater.UpdateDbh(tract_, line, values);
    tract_.TractNameForOid1 = true;
    updater.UpdateLine(tract_, ExternalUpdateLine{"Owner", "/x/Cruise.MDB|Owners", "Owner|Key|||||||Mine", "Smith",
                                                  "CHARACTER"});
    updater.End(tract_);
    const std::vector<std::string> expected = {
        "init|0",
        "line|0|DSN=Reports|Stands|Vol|Key||||S1|S2x|17|0|40.000000|1234.500000|FLOAT",
        "dbh|0|DSN=Reports|Stands|Vol|Key||||S1|S2x|17|0|40.000000|3.5,7.25|Dbh|Dollars|Val|FLOAT",
        "line|0|" + AccessText("/x/Cruise.MDB") + "|Owners|Owner|Key||||Oak Ridge|S2|17|0|40.000000|Smith|CHARACTER",
        "end|0",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_TRUE(logged_.empty());
    EXPECT_EQ(updater.CurrentState(), ExternalDatabaseUpdater::State::None);
}

TEST_F(ExternalDatabaseUpdateTest, FailuresAreLoggedAndTheReportGoesOn) {
    const ExternalUpdateLine line{"Volume", "Stands", "Vol|Key", "1.0", "FLOAT"};
    {
        ExternalDatabaseUpdater missing(Logger(), Module("absent"));
        missing.UpdateLine(tract_, line);
        missing.UpdateLine(tract_, line);
        missing.End(tract_);
        EXPECT_EQ(logged_, std::vector<std::string>{kMsgUpdaterNotLoaded});  // once per summary
    }
    logged_.clear();
    {
        ExternalDatabaseUpdater noDbh(Logger(), Module("no_dbh"));
        noDbh.UpdateLine(tract_, line);
        EXPECT_EQ(noDbh.CurrentState(), ExternalDatabaseUpdater::State::Failed);
        EXPECT_EQ(logged_, std::vector<std::string>{kMsgUpdaterNotLoaded});
    }
    logged_.clear();
    {
        ExternalDatabaseUpdater failing(Logger(), Module("failing"));
        failing.UpdateLine(tract_, line);
        failing.End(tract_);
        EXPECT_EQ(logged_, (std::vector<std::string>{"Could not update external database for custom report line Volume.",
                                                     kMsgUpdaterIncomplete}));
    }
}
