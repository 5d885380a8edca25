// Grade volume tables, sample-size tables and the string-table formats they
// share with the executive summary.
#include "platform/StringTable.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "reports/GradeVolumeTables.h"
#include "reports/TextReportWriter.h"
#include "run/RunCompilation.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using qvtest::CountOccurrences;
using qvtest::ExpectSameLines;
using qvtest::ReportFixture;
using qvtest::SplitLines;

namespace {

// The numbered formats must stay exactly these texts: the writers pass them
// to printf with arguments checked against the same literals.
TEST(ReportStringTable, NumberedFormats) {
    const std::pair<unsigned, const char*> expected[] = {
        {32975, "                   %11ld%11ld%11ld%11ld%11ld\n"},
        {32979, "Table %3d. Estimated number of count points for being within 5,10,15,and 20\n"
                "           percent of the true mean at the %2u percent confidence.\n"},
        {33083, "Row Cruise Variable %s %s %s %s Total\n"},
        {33102, "           Tract........: %-s\n"},
        {33103, "           Species group: %-s\n\n"},
        {33104, "                                           Product\n"},
        {33105, "                    ------------------------------------------------------\n"},
        {33107, "--- --------------- ---------- ---------- ---------- ---------- ----------\n"},
        {33174, "--------------------------------------------------------------------------\n"},
        {33176, "Table %3d. Estimated number of samples for being within 5,10,15,and 20 percent\n"
                "           of the true mean at the %2u percent confidence.\n"},
        {33177, "Table %3d. Estimated number of volume points for being within 5,10,15,and 20\n"
                "           percent of the true mean at the %2u percent confidence.\n"},
    };
    for (const auto& [id, text] : expected) EXPECT_EQ(LoadStringResource(id), text) << id;
}

TEST(GradeVolumeTables, AllFourTablesOfTheSawlogClassInADoublePointCruise) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintUnitAreaGradeReport = 1;
    fx.ctx.PrintTotalTractGradeReport = 1;
    fx.ctx.CruiseMethod = 2;
    fx.ctx.TableCounter = 30;
    // Only cubic volume outside bark, International and dollars.
    fx.ctx.VolumeSuppressionMask = ~((1u << 3) | (1u << 11) | (1u << 18));
    const std::string text = fx.Render([&] { WriteGradeVolumeTables(fx.ctx, 3, 1, 1); });
    ExpectSameLines(text, "grade_volume_tables.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 34);
}

TEST(GradeVolumeTables, RowSelection) {
    struct Case {
        int product;
        int valueAppraisal;
        std::uint32_t mask;
        const char* rows;  // labels of the first half, in order
    } cases[] = {
        {4, 1, 0u, "CO,CI,TN,CD,IN,DY,SC,$$,"},
        {0, 1, 0u, "CO,CI,TN,CD,$$,"},  // no board feet for the first product class
        {4, 0, 0u, "CO,CI,TN,CD,IN,DY,SC,"},
        {4, 1, (1u << 3) | (1u << 7), "CO,CI,TN,CD,IN,DY,SC,$$,"},  // total cubic still printed
        {4, 1, (1u << 3) | (1u << 7) | (1u << 14) | (1u << 12), "CI,TN,CD,IN,SC,$$,"},
        {4, 1, 0xFFFFFFFFu, ""},
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        qvtest::FillSampleGroup(fx);
        fx.ctx.PrintUnitAreaGradeReport = 1;
        fx.ctx.ValueAppraisal = c.valueAppraisal;
        fx.ctx.VolumeSuppressionMask = c.mask;
        const std::string text = fx.Render([&] { WriteGradeVolumeTables(fx.ctx, c.product, 0, 0); });
        const std::vector<std::string> lines = SplitLines(text);
        std::string rows;
        bool firstHalf = true;
        for (std::size_t i = 9; i < lines.size() && firstHalf; ++i) {
            if (lines[i].empty()) firstHalf = false;
            else if (lines[i].size() == 79) rows += lines[i].substr(0, 2) + ",";
        }
        EXPECT_EQ(rows, c.rows) << "product " << c.product << " mask " << std::hex << c.mask;
        // Legend and both headings also without rows.
        EXPECT_EQ(CountOccurrences(text, "Sawlogs\n"), 2);
        EXPECT_EQ(CountOccurrences(text, "and $$ = Dollars.\n"), 1);
    }
}

TEST(GradeVolumeTables, NothingWithoutEitherGradeReport) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.TableCounter = 4;
    EXPECT_EQ(fx.Render([&] { WriteGradeVolumeTables(fx.ctx, 4, 1, 1); }), "");
    EXPECT_EQ(fx.ctx.TableCounter, 4);
}

TEST(GradeVolumeTables, StratumOfATractRunKeepsSamplingErrorsDropsCoefficients) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintTotalTractGradeReport = 1;
    fx.ctx.TractRunStratum = 1;
    fx.ctx.GrowthProjectionRun = 1;
    fx.ctx.GrowBackwards = 1;
    const std::string text = fx.Render([&] { WriteGradeVolumeTables(fx.ctx, 4, 1, 1); });
    EXPECT_NE(text.find("Table   1. Past total tract grade volume executive summary.\n"), std::string::npos);
    EXPECT_NE(text.find("Table   2. Past percent grade volume sampling errors at 95 percent confidence.\n"),
              std::string::npos);
    EXPECT_EQ(text.find("of variation"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 41), "expressed as a percentage of the mean.\n\f\n");
}

// The grade options' "Print grade reports by tree product" reaches the run's
// report through the compilation: with it the grade tables follow for each
// product class that holds grade volume too; any other value than 1 is off.
TEST(GradeVolumeTables, ByProductSwitchOfTheDocumentReachesTheRun) {
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    int tables[3] = {};
    for (int option : {0, 1, 2}) {
        auto doc = qvtest::ReadSmallCruise();
        ASSERT_NE(doc, nullptr);
        doc->PrintUnitAreaGradeReport = 1;
        doc->OutputOption4 = static_cast<std::int16_t>(option);
        const CompilationRunResult run = RunCompilation(*doc);
        ASSERT_TRUE(run.Compiled);
        tables[option] = qvtest::CountOccurrences(qvtest::ReadFileBytes(run.ReportPath),
                                                  "unit land area grade volume executive summary");
    }
    EXPECT_GT(tables[0], 0);
    EXPECT_GT(tables[1], tables[0]);
    EXPECT_EQ(tables[2], tables[0]);
}

TEST(SampleSizeTables, ContinuationAfterThe13thOfMoreThan13Variables) {
    struct Case {
        std::uint32_t mask;
        int valueAppraisal;
        int continuations;
    } cases[] = {
        {0u, 1, 1},                            // 20 variables
        {(1u << 17) | (1u << 16) | (1u << 15) | (1u << 14), 0, 0},  // 13 variables
        {(1u << 17) | (1u << 16) | (1u << 15), 0, 1},               // 14 variables
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        qvtest::FillSampleGroup(fx);
        fx.ctx.VolumeSuppressionMask = c.mask;
        fx.ctx.ValueAppraisal = c.valueAppraisal;
        const std::string text = fx.Render([&] { WriteSampleSizeTable(fx.ctx, SampleSizeSamples, nullptr); });
        EXPECT_EQ(CountOccurrences(text, "\f\nContinued Sample size estimation table\n\n"), c.continuations)
            << std::hex << c.mask;
        if (c.continuations == 1) {
            // The 13th variable's four lines come right before it.
            const std::size_t cont = text.find("\f\nContinued");
            EXPECT_EQ(text.rfind(" 13 Scribner......:", cont) + 4 * 75, cont);
        }
    }
}

TEST(SampleSizeTables, CountPointsReadTheSecondSetAndCloseWith74Dashes) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.VolumeSuppressionMask = ~1u;  // only the number of trees
    const std::string text = fx.Render([&] { WriteSampleSizeTable(fx.ctx, SampleSizeCountPoints, nullptr); });
    EXPECT_EQ(text,
              "Table   1. Estimated number of count points for being within 5,10,15,and 20\n"
              "           percent of the true mean at the 95 percent confidence.\n"
              "           Tract........: Miller Creek 14\n"
              "           Species group: Pines\n\n"
              "                                           Product\n"
              "                    ------------------------------------------------------\n"
              "Row Cruise Variable PulpWood   ChipNSaw   Peeler     Sawlog     Total\n"
              "--- --------------- ---------- ---------- ---------- ---------- ----------\n"
              "  1 NumberOfTrees.:        144         -1         -1        144        144\n"
              "                            36         -1         -1         36         36\n"
              "                            16         -1         -1         16         16\n"
              "                             9         -1         -1          9          9\n"
              "--------------------------------------------------------------------------\n\f\n");
}

TEST(SampleSizeTables, StratifiedTableInPieces) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.AllowableErrorPercent = 12.9;
    fx.ctx.ValueAppraisal = 0;
    fx.ctx.VolumeSuppressionMask = ~((1u << 0) | (1u << 1) | (1u << 11) | (1u << 18));
    fx.ctx.TractName = "Stratified tract";
    fx.ctx.TableCounter = 1;
    fx.stats->RequiredSampleSizes[0][4][BasalArea] = -3;  // basal area marker of a stratified run
    const std::string text = fx.Render([&] {
        WriteSampleSizeTable(fx.ctx, SampleSizeStratifiedSamples, nullptr);
        WriteSampleSizeTable(fx.ctx, SampleSizeStratumFirstSet, "North block of the tract");
        WriteSampleSizeTable(fx.ctx, -2, nullptr);
        WriteSampleSizeTable(fx.ctx, SampleSizeStratumFirstSet, nullptr);
        WriteSampleSizeTable(fx.ctx, SampleSizeStratifiedClose, nullptr);
    });
    ExpectSameLines(text, "stratified_sample_size.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 2);
}

TEST(SampleSizeTables, StratumNameOnlyOnTheTreesLine) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.VolumeSuppressionMask = 1u;
    const std::string text =
        fx.Render([&] { WriteSampleSizeTable(fx.ctx, SampleSizeStratumSecondSet, "North"); });
    EXPECT_EQ(text.find("North"), std::string::npos);
    EXPECT_EQ(text.substr(0, 20), "           2 BasalAr");
}

}  // namespace
