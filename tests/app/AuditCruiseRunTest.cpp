// An audit cruise of the bundled sample holds each audited tree twice, as the
// cruiser measured it and as the auditor does; its run compiles each tree
// once. Audited whole, the audit reports the original's figures; audited in
// part, it reports what its own current-measurement split reports.
#include "tests/app/SampleWindowSupport.h"

#include "document/commands/MeasurementCruises.h"

namespace {

using namespace qvapptest;

class AuditCruiseRun : public SampleWindowTest {
protected:
    // File > Other Save Options > Create an Audit Cruise with `plots` plots drawn.
    void CreateAudit(int plots) {
        DialogAnswerer answer;
        answer.script = [&](QWidget* w) { return AnswerAuditPlotCount(w, plots); };
        Frame().OnCommand(32888);
        QApplication::processEvents();
        ASSERT_EQ(Doc().AlternateMeasurement, 2) << "no audit cruise was made";
    }
    std::string RunReport() {
        const RunOutcome run = Frame().RunDriver().RunCruise(1);
        EXPECT_TRUE(run.Succeeded);
        return ReadRunFile(run.ReportPath);
    }
};

TEST_F(AuditCruiseRun, AuditedWholeItReportsTheOriginalsFigures) {
    ASSERT_NO_FATAL_FAILURE(StartWithSample(false));
    Fresh();
    ASSERT_NO_FATAL_FAILURE(CreateAudit(static_cast<int>(PlotsOfSample())));
    const std::string difference = ReportFigureDifference(Baseline().report, RunReport());
    EXPECT_TRUE(difference.empty()) << difference;
}

TEST_F(AuditCruiseRun, AuditedInPartItReportsWhatItsCurrentSplitReports) {
    ASSERT_NO_FATAL_FAILURE(StartWithSample(false));
    Fresh();
    AuditDrawSeed = 7;
    ASSERT_NO_FATAL_FAILURE(CreateAudit(2));
    const std::string audit = RunReport();
    EXPECT_FALSE(ReportFigureDifference(Baseline().report, audit).empty()) << "two plots report what twelve do";
    const fs::path folder = fs::path(Doc().GetPathName()).parent_path();
    // Save Audit Cruise By Measurer into the audit's own folder.
    {
        DialogAnswerer answer;
        Frame().OnCommand(32891);
        QApplication::processEvents();
    }
    std::string current;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("_Current") != std::string::npos) current = entry.path().string();
    ASSERT_FALSE(current.empty()) << "no current-measurement split in " << folder;
    ASSERT_TRUE(App().OpenDocumentFile(current));
    const std::string difference = ReportFigureDifference(audit, RunReport());
    EXPECT_TRUE(difference.empty()) << difference;
}

}  // namespace
