// A compilation run whose files cannot be written: the run stops with one
// message naming the file and the cause, is not compiled, and leaves the
// files of the last good run as they were.
#include "reports/RunCompilation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kOldReport = "Table   1. The report of the last good run\n\f\n";
const std::string kOldErrors = "Error @\n      : An entry of the last good run\n\f";

class FailingRun : public ::testing::Test {
protected:
    void SetUp() override { FreshRun(); }
    // The small cruise in a new document, and the files of an earlier run,
    // which a failed run must not touch.
    void FreshRun() {
        doc = qvtest::ReadSmallCruise();
        ASSERT_NE(doc, nullptr);
        qvtest::WriteFileBytes(folders.Work("tables.xxx"), kOldReport);
        qvtest::WriteFileBytes(folders.Work("error.tab"), kOldErrors);
    }
    // Nothing of the run is left under a pending name.
    void ExpectNothingPending() const {
        for (const char* name : {"tables.xxx", "error.tab"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(PendingRunFilePath(folders.Work(name).string())))) << name;
    }
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(FailingRun, GoodRunReplacesTheLastRunsFiles) {
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled) << run.Failure;
    EXPECT_TRUE(run.Failure.empty());
    EXPECT_EQ(messages.Count(), 0u) << messages.LastText();
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    EXPECT_EQ(report.rfind("\nTable   1. General cruise information", 0), 0u);
    EXPECT_EQ(qvtest::ReadFileBytes(run.ErrorPath), "");
    ExpectNothingPending();
}

// Each kind of run file on a full device: the error file (a site index
// species missing from the list writes an entry per stratum, reaching the
// device only when the file is closed), the report file (refused while the
// tables are written), and the composite stand table records of the
// statistics.
TEST_F(FailingRun, FullDeviceStopsTheRunWithOneMessageNamingTheFile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    enum Kind { ErrorFile, ReportFile, CompositeStandFile };
    for (Kind kind : {ErrorFile, ReportFile, CompositeStandFile}) {
        SCOPED_TRACE(kind);
        FreshRun();
        messages.Clear();
        std::string named, link;
        switch (kind) {
        case ErrorFile:
            doc->SiteIndexSpecies = "ZZZ";
            named = folders.Work("error.tab").string();
            link = PendingRunFilePath(named);
            break;
        case ReportFile:
            named = folders.Work("tables.xxx").string();
            link = PendingRunFilePath(named);
            break;
        case CompositeStandFile:
            doc->PrintCompositeStandTables = 1;
            named = link = SharedTempFilePath;
            break;
        }
        fs::create_symlink("/dev/full", link);

        const CompilationRunResult run = RunCompilation(*doc);
        EXPECT_FALSE(run.Compiled);
        EXPECT_FALSE(run.ShowErrors);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.LastText(), run.Failure);
        EXPECT_NE(run.Failure.find(named), std::string::npos) << run.Failure;
        EXPECT_NE(run.Failure.find(std::strerror(ENOSPC)), std::string::npos) << run.Failure;
        EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("tables.xxx")), kOldReport);
        EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("error.tab")), kOldErrors);
        ExpectNothingPending();
        EXPECT_FALSE(fs::exists(fs::symlink_status(SharedTempFilePath)));
        ASSERT_TRUE(fs::exists("/dev/full"));
    }
}

// Run files that cannot even be created: a Work folder below a regular file.
TEST_F(FailingRun, RunFilesThatCannotBeCreatedAreNamedWithTheCause) {
    const fs::path plain = qvtest::MakeTempDir("run") / "plain";
    qvtest::WriteFileBytes(plain, "not a folder");
    doc->SetBaseFolder(plain.string());
    const CompilationRunResult run = RunCompilation(*doc);
    EXPECT_FALSE(run.Compiled);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.LastText(), run.Failure);
    EXPECT_NE(run.Failure.find(run.ReportPath), std::string::npos) << run.Failure;
    EXPECT_NE(run.Failure.find(std::strerror(ENOTDIR)), std::string::npos) << run.Failure;
    EXPECT_EQ(qvtest::ReadFileBytes(folders.Work("tables.xxx")), kOldReport);
}

}  // namespace
