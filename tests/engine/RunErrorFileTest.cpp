#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"

namespace {

// The engine writing into a temporary error file; Text() reads it back.
struct ErrorFileRun {
    ErrorFileRun() : calc(std::make_unique<CCruiseCalc>()), file(std::tmpfile())
    {
        calc->ErrorFile = file;
        calc->CurrentPlotNumber = 3;
        calc->CurrentPageNumber = 1;
        calc->CurrentRecordNumber = 7;
        calc->PagesPerPlot = 2;
    }
    ~ErrorFileRun() { std::fclose(file); }
    std::string Text()
    {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        for (int c; (c = std::fgetc(file)) != EOF;)
            s.push_back(static_cast<char>(c));
        return s;
    }
    std::unique_ptr<CCruiseCalc> calc;
    std::FILE* file;
};

TEST(RunErrorFile, EntryFormats)
{
    ErrorFileRun run;
    run.calc->LogTreeErrorText("Dbh is out of range.", 0);
    run.calc->LogRunError("Invalid site index species code.", 0);
    EXPECT_EQ(run.Text(), "Error @ Plot 3, Page 1, Record 7\n      : Dbh is out of range.\n"
                          "Error @\n      : Invalid site index species code.\n");
    EXPECT_EQ(run.calc->ErrorEntryCount, 2);
}

TEST(RunErrorFile, DroppedTreeEntriesLeaveTheCountAlone)
{
    ErrorFileRun run;
    run.calc->LogTreeErrorText("suppressed", 1);
    run.calc->CurrentPageNumber = 3;  // beyond the document's 2 pages per plot
    run.calc->LogTreeErrorText("beyond the pages", 0);
    EXPECT_EQ(run.Text(), "");
    EXPECT_EQ(run.calc->ErrorEntryCount, 0);
}

TEST(RunErrorFile, FormFeedAfterEvery28thTreeEntryAnd29thRunEntry)
{
    ErrorFileRun run;
    for (int i = 0; i < 28; ++i)
        run.calc->LogTreeErrorText("t", 0);
    std::string text = run.Text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\f');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
    // The 29th entry is a run entry: a page with a single entry follows.
    run.calc->LogRunError("r", 0);
    text = run.Text();
    EXPECT_EQ(text.substr(text.size() - 20), "\fError @\n      : r\n\f");
    // A run entry with the no-page-break flag writes none.
    ErrorFileRun quiet;
    quiet.calc->ErrorEntryCount = 57;
    quiet.calc->LogRunError("r", 1);
    EXPECT_EQ(quiet.Text().find('\f'), std::string::npos);
    EXPECT_EQ(quiet.calc->ErrorEntryCount, 58);
}

TEST(RunErrorFile, TreeEntriesStopAt500RunEntriesGoOn)
{
    ErrorFileRun run;
    run.calc->ErrorEntryCount = 500;
    run.calc->LogTreeErrorText("dropped", 0);
    EXPECT_EQ(run.calc->ErrorEntryCount, 500);
    EXPECT_EQ(run.Text(), "");
    run.calc->LogRunError("kept", 0);
    EXPECT_EQ(run.calc->ErrorEntryCount, 501);
    EXPECT_EQ(run.Text(), "Error @\n      : kept\n");
}

TEST(ComputationObject, CurrentPointerFollowsTheLiveObject)
{
    CCruiseCalc* seen = nullptr;
    {
        auto calc = std::make_unique<CCruiseCalc>();
        seen = CurrentCruiseCalc;
        EXPECT_EQ(seen, calc.get());
    }
    EXPECT_EQ(CurrentCruiseCalc, nullptr);
}

}  // namespace

namespace {

TEST(ComputationObject, ClassCapacitiesFollowTheMeasurementSystemAtConstruction)
{
    const std::int32_t saved = MeasurementSystem;
    MeasurementSystem = 1;
    auto metric = std::make_unique<CCruiseCalc>();
    MeasurementSystem = 0;
    auto english = std::make_unique<CCruiseCalc>();
    MeasurementSystem = 1;  // later changes do not reach an existing object
    EXPECT_EQ(english->DbhClassCount, 50);
    // Nor what the computation reads while it runs: a 10-in tree stays in
    // the inch class of the English run and the centimetre class of the
    // metric one, whatever the program's setting says now.
    english->Dbh = metric->Dbh = 10.0f;
    english->DbhClassLimit = metric->DbhClassLimit = 130;
    EXPECT_EQ(english->DbhClass(1), 9);
    MeasurementSystem = 0;
    EXPECT_EQ(metric->DbhClass(1), 24);  // 25.4 cm
    EXPECT_TRUE(metric->Settings.Metric());
    EXPECT_FALSE(english->Settings.Metric());
    MeasurementSystem = saved;
    const int m[6] = {metric->DbhClassCount, metric->ReproClassCount, metric->CullClassCount,
                      metric->SubMerchClassCount, metric->LogDiameterClassCount, metric->LogLengthClassCount};
    const int e[6] = {english->DbhClassCount, english->ReproClassCount, english->CullClassCount,
                      english->SubMerchClassCount, english->LogDiameterClassCount, english->LogLengthClassCount};
    const int mExpected[6] = {130, 25, 75, 64, 24, 32}, eExpected[6] = {50, 10, 30, 25, 24, 32};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m[i], mExpected[i]);
        EXPECT_EQ(e[i], eExpected[i]);
    }
}

TEST(ComputationObject, FreshObjectHoldsTheRunDefaults)
{
    // The values a tree computed before any group is set up works with.
    auto calc = std::make_unique<CCruiseCalc>();
    const unsigned short tops[5] = {1, 0, 1, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(calc->PulpwoodInTopsOptions[i], tops[i]) << "pulpwood-in-tops option " << i;
    EXPECT_FLOAT_EQ(calc->BarkPercent, 8.75f);
    EXPECT_FLOAT_EQ(calc->CubicSectionLength, 4.0f);
    EXPECT_FLOAT_EQ(calc->CubicHalfSection, 2.0f);
    EXPECT_DOUBLE_EQ(calc->AllowableErrorPercent, 10.0);
    EXPECT_DOUBLE_EQ(calc->VolumePointCost, 5.0);
    EXPECT_DOUBLE_EQ(calc->CountPointCost, 1.0);
    EXPECT_EQ(calc->SmallestStratumSampleCount, 5);
}

TEST(ComputationObject, GrowthYearsToTheTargetYear)
{
    struct Case {
        unsigned short target;
        const char* date;
        unsigned short expected;
    } cases[] = {{2020, "03/15/2015", 6}, {2020, "08/15/2015", 5}, {2010, "08/15/2015", 5}, {2015, "08/15/2015", 1}};
    for (const auto& c : cases) {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->GrowToYear = 1;
        calc->ProjectionYears = 3;
        calc->TargetYear = c.target;
        calc->CruiseDateText = c.date;
        calc->ComputeGrowthYears();
        EXPECT_EQ(calc->ProjectionYears, c.expected) << c.date << " to " << c.target;
    }
    auto unparsable = std::make_unique<CCruiseCalc>();
    unparsable->GrowToYear = 1;
    unparsable->ProjectionYears = 0;
    unparsable->CruiseDateText = "soon";
    unparsable->ComputeGrowthYears();
    EXPECT_EQ(unparsable->ProjectionYears, 1);
}

TEST(ComputationObject, FuelSettingsNeedExactly23Fields)
{
    std::string text = "4\t12\tPC7\t1.5\t2.25";
    for (int i = 0; i < 18; ++i)
        text += "\t" + std::to_string(i) + ".5";
    unsigned model = 9, photo = 9;
    std::string code = "x";
    double litter = 9, duff = 9, hard[9], soft[9];
    ASSERT_EQ(ParseFvsFuelSettings(text, model, photo, code, litter, duff, hard, soft), 1);
    EXPECT_EQ(model, 4u);
    EXPECT_EQ(photo, 12u);
    EXPECT_EQ(code, "PC7");
    EXPECT_EQ(duff, 2.25);
    EXPECT_EQ(hard[0], 0.5);
    EXPECT_EQ(soft[8], 17.5);
    for (const std::string& wrong : {text + "\t1", text.substr(0, text.rfind('\t'))}) {
        EXPECT_EQ(ParseFvsFuelSettings(wrong, model, photo, code, litter, duff, hard, soft), 0);
        EXPECT_EQ(model, 0u);
        EXPECT_EQ(code, "");
        EXPECT_EQ(soft[0], 0.0);
    }
    std::string notes = "first\r\n\r\nsecond";
    CollapseLineBreaksToTabs(notes);
    EXPECT_EQ(notes, "first\tsecond");
}

TEST(ComputationObject, SuppressedRunKeepsOnlyTheStatisticsTablesSuppressions)
{
    auto calc = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *calc;
    c.CreateTreeAverageFile = c.CustomReportsOn = c.CustomDbhTablesOn = 1;
    c.PrintTreeLengthTables = c.PrintReproductionReport = c.PrintSiteIndexReport = c.PrintHeightRegressionTable = 1;
    c.PrintUnitAreaVolumeRows = c.PrintTotalValueTable = 1;
    for (auto& table : c.VolumeUnitTable) {
        table.Print = 1;
        table.SawlogUnit = 3;
    }
    c.PrintUnitAreaGradeReport = c.PrintGradeVolumeByProduct = c.GradeReportWord = 1;
    c.ErrorSuppression = c.ExecSumSuppression = c.OnePageExecSum = c.PrintEachStratum = 1;
    c.SuppressOptionalReports();
    EXPECT_EQ(c.CreateTreeAverageFile + c.CustomReportsOn + c.CustomDbhTablesOn, 0);
    EXPECT_EQ(c.PrintTreeLengthTables + c.PrintReproductionReport + c.PrintSiteIndexReport +
                  c.PrintHeightRegressionTable, 0);
    EXPECT_EQ(c.PrintUnitAreaVolumeRows + c.PrintTotalValueTable, 0);
    for (const auto& table : c.VolumeUnitTable) {
        EXPECT_EQ(table.Print, 0);
        EXPECT_EQ(table.SawlogUnit, 3);  // the units stay for a later run
    }
    EXPECT_EQ(c.PrintUnitAreaGradeReport + c.PrintGradeVolumeByProduct + c.GradeReportWord, 0);
    EXPECT_EQ(c.ErrorSuppression + c.ExecSumSuppression + c.OnePageExecSum + c.PrintEachStratum, 0);
    EXPECT_EQ(c.SampErrorSuppression, 1);
    EXPECT_EQ(c.SampSizeSuppression, 1);
    EXPECT_EQ(c.RawStatsSuppression, 1);
}

}  // namespace
