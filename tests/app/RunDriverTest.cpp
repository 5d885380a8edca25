// The run driver on the fixture cruise, through a fake output target, and
// the program's sample job run as a real process without a display.
#include "tests/app/AppTestSupport.h"

#include <cstdio>
#include <memory>

#include "app/RunDriver.h"
#include "app/RunFilePane.h"
#include "app/RunOutputTarget.h"
#include "app/SampleJob.h"
#include "document/MainFrameSettings.h"
#include "document/QuorvelDoc.h"
#include "reports/RunFileFailure.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

class FakeTarget : public IRunOutputTarget {
public:
    void ClearRunFile() override { shown.clear(); }
    void ShowRunFile(const std::string& path) override {
        shown = path;
        pages = CountRunFilePages(qvtest::ReadFileBytes(path));
    }
    std::string PageStatusText() const override {
        return shown.empty() ? std::string() : "Page 1 of " + std::to_string(pages);
    }
    std::string shown;
    int pages = 0;
};

class RunDriverTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        doc_ = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(ImportSampleCruise(*doc_, std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"), "");
        doc_->SetPathName((root_ / "fixture.qvd").string());
        doc_->SetModifiedFlag(false);
        driver_.SetDocument(doc_.get());
        driver_.SetOutputTarget(&target_);
        driver_.SetFrameSettings(&settings_);
        driver_.showPageStatus = [this](const std::string& text) { status_ = text; };
    }
    void TearDown() override {
        driver_.SetDocument(nullptr);
        doc_.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<CQuorvelDoc> doc_;
    CMainFrameSettings settings_{CSettingsStore(SettingsScope::User)};
    FakeTarget target_;
    CRunDriver driver_;
    std::string status_;
};

TEST_F(RunDriverTest, FixtureRunShowsTheReportAndItsPageCount) {
    const RunOutcome run = driver_.RunCruise(1);
    ASSERT_TRUE(run.Started);
    ASSERT_TRUE(run.Succeeded);
    EXPECT_EQ(run.ErrorCount, 0) << qvtest::ReadFileBytes(run.ErrorPath);
    EXPECT_EQ(target_.shown, run.ReportPath);
    EXPECT_EQ(run.ReportPath, doc_->WorkFilePath("tables.xxx"));
    const int pages = CountRunFilePages(qvtest::ReadFileBytes(run.ReportPath));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(status_, "Page 1 of " + std::to_string(pages));
    // A clean run's error file holds only the closing form feed.
    EXPECT_EQ(qvtest::ReadFileBytes(run.ErrorPath), "\f");
    EXPECT_EQ(driver_.ErrorsShown, 0);
    EXPECT_EQ(presenter_.Count(), 0u);
}

TEST(RunDriverErrorFile, MoreThanFiveBytesHoldErrors) {
    const fs::path dir = qvtest::MakeTempDir("errsize");
    qvtest::WriteFileBytes(dir / "five", "abcd\f");
    qvtest::WriteFileBytes(dir / "six", "abcde\f");
    EXPECT_FALSE(ErrorFileHoldsErrors((dir / "five").string()));
    EXPECT_TRUE(ErrorFileHoldsErrors((dir / "six").string()));
    EXPECT_FALSE(ErrorFileHoldsErrors((dir / "missing").string()));
}

TEST_F(RunDriverTest, ReportFileThatCannotBeMadeFailsTheRunAndShowsTheErrors) {
    // A folder where the report is written under its pending name.
    const std::string pending = PendingRunFilePath(doc_->WorkFilePath("tables.xxx"));
    fs::create_directories(pending);
    qvtest::WriteFileBytes(fs::path(pending) / "x", "");
    const RunOutcome run = driver_.RunCruise(1);
    fs::remove_all(pending);
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.Succeeded);
    EXPECT_EQ(target_.shown, run.ErrorPath);
    ASSERT_EQ(presenter_.Count(), 1u);
    EXPECT_NE(presenter_.LastText().find("tables.xxx"), std::string::npos) << presenter_.LastText();
}

TEST_F(RunDriverTest, ErrorCheckRestoresTheExportModuleEvenWhenACheckStopsTheRun) {
    settings_.ExportDll = "Mine.dll";
    // A run that goes through.
    driver_.OnCommand(ID_RUN_BY_GROUPS_ERROR_CHECK);
    EXPECT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(settings_.ExportDll, "Mine.dll");
    // A run that an unnamed document stops (nobody chooses a file).
    doc_->SetPathName("");
    driver_.OnCommand(ID_RUN_BY_GROUPS_ERROR_CHECK);
    EXPECT_FALSE(driver_.LastRun().Started);
    EXPECT_EQ(settings_.ExportDll, "Mine.dll");
    EXPECT_EQ(presenter_.LastText(), kMsgMustSaveNamed);
}

TEST_F(RunDriverTest, CancelledOrUnanswerablePrecisionStopsTheRun) {
    doc_->DbhPrecision = 999;
    int asked = 0;
    driver_.editActiveCruiseParameters = [&](CQuorvelDoc&) {
        ++asked;
        return false;
    };
    EXPECT_FALSE(driver_.RunCruise(1).Started);
    EXPECT_EQ(asked, 1);
    // No dialog at all: one message, no loop.
    driver_.editActiveCruiseParameters = nullptr;
    EXPECT_FALSE(driver_.RunCruise(1).Started);
    // A dialog that sets the precision lets the run go on.
    driver_.editActiveCruiseParameters = [&](CQuorvelDoc& d) {
        d.DbhPrecision = 1001;
        return true;
    };
    EXPECT_TRUE(driver_.RunCruise(1).Succeeded);
}

TEST_F(RunDriverTest, CombinedRunIsWiredToItsCommand) {
    driver_.OnCommand(ID_RUN_BY_GROUPS);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(doc_->CombineGroupsRun, 0);
    const std::string byGroups = qvtest::ReadFileBytes(driver_.LastRun().ReportPath);
    driver_.OnCommand(ID_RUN_ALL_GROUPS_AND_SPECIES);
    ASSERT_TRUE(driver_.LastRun().Succeeded);
    EXPECT_EQ(doc_->CombineGroupsRun, 1);
    const std::string combined = qvtest::ReadFileBytes(driver_.LastRun().ReportPath);
    EXPECT_FALSE(combined.empty());
    (void)byGroups;
}

// The sample job as a user without a display runs it.
TEST(SampleJobProcess, WithoutADisplayPrintsTheReportAndExitsZero) {
    const fs::path root = qvtest::MakeTempDir("headless");
    const fs::path out = root / "out.txt", err = root / "err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUORVEL_ROOT='" + root.string() +
                                "' '" + QV_QUORVEL_EXE + "' --run-sample > '" + out.string() + "' 2> '" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << qvtest::ReadFileBytes(err);
    EXPECT_NE(qvtest::ReadFileBytes(err).find("Quorvel: no display to show the window on"), std::string::npos);
    const std::string text = qvtest::ReadFileBytes(out);
    EXPECT_NE(text.find("Table   1. General cruise information"), std::string::npos);
    EXPECT_NE(text.find("small_cruise.qvd"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "Personal" / "QuorvelPC" / "Qvd_Docs" / "small_cruise.qvd"));
}

}  // namespace
