// The executive summary tables and the diameter statistics behind them.
#include "core/ProgramGlobals.h"
#include "engine/compilation/SamplingStatistics.h"
#include "reports/ExecutiveSummary.h"
#include "tests/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using qvtest::CountOccurrences;
using qvtest::ExpectSameLines;
using qvtest::ReportFixture;
using qvtest::SplitLines;

namespace {

// The quadratic mean diameter Q = K sqrt(B / N). Its standard error follows
// from the variance of r = B / N by the delta method, SE(Q) = |dQ/dr| SE(r);
// the derivative is taken here numerically, independently of the closed
// form K^2 sqrt(VR) / (2 Q) the writer uses.
TEST(DiameterStatistics, QuadraticMeanStandardErrorByTheDeltaMethod) {
    struct Case {
        double n, b, cnn, cbb, cnb, k, t;
    } cases[] = {
        {100, 50, 4, 1, 0, 13.54055, 2.0},
        {20, 40, 1, 4, 0.5, 13.54055, 2.0},
        {370, 25, 90, 2, 5, 112.837917, 1.96},
    };
    for (const Case& c : cases) {
        ReportStatistics s;
        s.StratumMeans[0][NumberOfTrees] = c.n;
        s.StratumMeans[0][BasalArea] = c.b;
        s.StratumMeanCovariance[0][NumberOfTrees][NumberOfTrees] = c.cnn;
        s.StratumMeanCovariance[0][BasalArea][BasalArea] = c.cbb;
        s.StratumMeanCovariance[0][NumberOfTrees][BasalArea] = c.cnb;
        const DiameterStatistics d = ComputeDiameterStatistics(s, 0, c.k, c.t);

        const double r = c.b / c.n;
        const double varR = r * r * (c.cbb / (c.b * c.b) + c.cnn / (c.n * c.n) - 2 * c.cnb / (c.n * c.b));
        const double eps = r * 1e-6;
        const double dQdr = (c.k * std::sqrt(r + eps) - c.k * std::sqrt(r - eps)) / (2 * eps);
        const double se = dQdr * std::sqrt(varR);
        EXPECT_NEAR(d.Quadratic, c.k * std::sqrt(r), 1e-12);
        EXPECT_NEAR(d.QuadraticSe, se, se * 1e-6);
        EXPECT_NEAR(d.QuadraticLower, d.Quadratic - c.t * se, 1e-6);
        EXPECT_NEAR(d.QuadraticUpper, d.Quadratic + c.t * se, 1e-6);
        EXPECT_NEAR(d.QuadraticErrorPercent, 100 * c.t * se / d.Quadratic, 1e-6);
    }
}

// 100 trees and 50 square feet per acre, C[N][N] = 4, C[B][B] = 1, t = 2:
// Q = 13.54055 sqrt(0.5) = 9.574615; var r = 0.25 (1/2500 + 4/10000) =
// 0.0002, SE = 13.54055 / (2 sqrt 0.5) x sqrt(0.0002) = 0.135406, limits
// 9.303804 and 9.845426, sampling error 2.828427 percent. (Dividing by
// sqrt(Q) instead would give 0.4190 and 8.75 percent.) Dbh sums 950, 400,
// 20: A = 9.5, SE 0.195192; spread sqrt(Q^2 - A^2) = 1.192999, cv 12.557887
// percent. Figures from tests/fixtures/reports/hand_figures.py.
TEST(DiameterStatistics, HandWorkedColumn) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    const DiameterStatistics d = ComputeDiameterStatistics(*fx.stats, 0, 13.54055, 2.0);
    EXPECT_NEAR(d.Quadratic, 9.574615, 1e-6);
    EXPECT_NEAR(d.QuadraticSe, 0.135406, 1e-6);
    EXPECT_NEAR(d.QuadraticLower, 9.303804, 1e-6);
    EXPECT_NEAR(d.QuadraticUpper, 9.845426, 1e-6);
    EXPECT_NEAR(d.QuadraticErrorPercent, 2.828427, 1e-6);
    EXPECT_NEAR(d.Arithmetic, 9.5, 1e-12);
    EXPECT_NEAR(d.ArithmeticSe, 0.195192, 1e-6);
    EXPECT_NEAR(d.ArithmeticErrorPercent, 4.109310, 1e-6);
    EXPECT_NEAR(d.DiameterSd, 1.192999, 1e-6);
    EXPECT_NEAR(d.DiameterCvPercent, 12.557887, 1e-6);
}

TEST(DiameterStatistics, ColumnsWithoutTreesOrDbhSumStayZero) {
    ReportStatistics s;
    s.StratumMeans[1][NumberOfTrees] = 10;  // no basal area
    const DiameterStatistics none = ComputeDiameterStatistics(s, 1, 13.54055, 2.0);
    EXPECT_EQ(none.Quadratic, 0.0);
    EXPECT_EQ(none.QuadraticUpper, 0.0);
    s.StratumMeans[1][BasalArea] = 5;
    const DiameterStatistics noDbh = ComputeDiameterStatistics(s, 1, 13.54055, 2.0);
    EXPECT_GT(noDbh.Quadratic, 0.0);
    EXPECT_EQ(noDbh.Arithmetic, 0.0);
    EXPECT_EQ(noDbh.DiameterCvPercent, 0.0);
    EXPECT_TRUE(std::isfinite(noDbh.DiameterSd));
}

// Every table group, value appraisal on, point cruise: mean, tract, sampling
// error, both confidence tables, coefficients and deviations numbered on
// from 1, then the samples table.
TEST(ExecutiveSummary, AllTableGroups) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.CruiseMethod = 1;
    const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 1, 1, 0); });
    ExpectSameLines(text, "executive_summary.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 8);
}

TEST(ExecutiveSummary, OnePageAndNoValueAppraisal) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.ValueAppraisal = 0;
    const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 0, 0, 0, 1); });
    const std::vector<std::string> lines = SplitLines(text);
    // Mean table: title, six heading lines, 20 rows up to "18", no blank
    // line; then the line feed of one page and the tract table.
    ASSERT_GT(lines.size(), 29u);
    EXPECT_EQ(lines[26].substr(0, 19), " 18 Total(Cords)..:");
    EXPECT_EQ(lines[27], "");
    EXPECT_EQ(lines[28], "Table   2. Total tract volume executive summary.");
    EXPECT_EQ(lines.back(), "\f");
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 19), " 17 Total(Cords)..:");
    EXPECT_EQ(CountOccurrences(text, "\f\n"), 1);
    EXPECT_EQ(fx.ctx.TableCounter, 2);
}

TEST(ExecutiveSummary, MaskBitsForDiameterRowsAndTrees) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.VolumeSuppressionMask = 1u << 2;
    std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 0, 1, 0); });
    EXPECT_EQ(text.find("Quadratic.dbh.:"), std::string::npos);
    EXPECT_EQ(text.find("Arithmetic dbh:"), std::string::npos);
    fx.ctx.VolumeSuppressionMask = 1u << 0;
    text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 0, 1, 0); });
    EXPECT_EQ(text.find("NumberOfTrees"), std::string::npos);
    // The diameters still come from the number of trees.
    EXPECT_NE(text.find("  3 Quadratic.dbh.:       9.57       0.00       0.00      19.15      11.73\n"),
              std::string::npos);
    // Five tables show the two diameter rows; the tract tables never do.
    EXPECT_EQ(CountOccurrences(text, "Arithmetic dbh:"), 5);
}

TEST(ExecutiveSummary, LimitsAndTractRounding) {
    ReportFixture fx;
    ReportStatistics& s = *fx.stats;
    fx.ctx.LandArea = 40.0;
    fx.ctx.VolumeSuppressionMask = ~((1u << 3) | (1u << 4) | (1u << 5));
    s.StratumMeans[4][PulpwoodCvob] = 1000.0;  // 12.5 percent: 875 to 1125
    s.StratumErrorPercent[4][PulpwoodCvob] = 12.5;
    s.StratumMeans[4][PulpwoodCvib] = 50.0;  // above 100 percent: lower limit 0
    s.StratumErrorPercent[4][PulpwoodCvib] = 130.0;
    s.StratumMeans[4][PulpwoodTons] = 0.0625;  // 40 x 0.0625 = 2.5 rounds to 3
    s.StratumMeans[3][PulpwoodTons] = -0.0625;  // -2.5 rounds to -2
    const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 0, 0, 0); });
    EXPECT_NE(text.find("  4 PulpWood(CVob):        0.0        0.0        0.0        0.0      875.0\n"
                        "                  :        0.0        0.0        0.0        0.0     1125.0\n"),
              std::string::npos);
    EXPECT_NE(text.find("  5 PulpWood(CVib):        0.0        0.0        0.0        0.0        0.0\n"
                        "                  :        0.0        0.0        0.0        0.0      115.0\n"),
              std::string::npos);
    EXPECT_NE(text.find("  3 PulpWood(CVob):          0          0          0          0      35000\n"
                        "                  :          0          0          0          0      45000\n"),
              std::string::npos);
    EXPECT_NE(text.find("  5 PulpWood(Tons):          0          0          0         -2          3\n"),
              std::string::npos);
}

TEST(ExecutiveSummary, GrowthRunTitleWords) {
    struct Case {
        int backwards;
        std::vector<std::string> titles;
    } cases[] = {
        {0,
         {"Table   1. Future per unit land area volume", "Table   2. Future total tract volume",
          "Table   3. Future percent sampling error", "Table   4. Future per unit land area confidence",
          "Table   5. Future total confidence", "Table   6. Future coefficients of variation",
          "Table   7. Future standard deviations"}},
        {1,
         {"Table   1. Past per unit land area volume", "Table   2. Past total tract volume",
          "Table   3. Past percent sampling error", "Table   4. Past per unit land area confidence",
          "Table   5. Past total confidence", "Table   6. Past coefficients of variation",
          "Table   7. Past standard deviations"}},
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        qvtest::FillSampleGroup(fx);
        fx.ctx.GrowthProjectionRun = 1;
        fx.ctx.GrowBackwards = c.backwards;
        const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 0, 1, 0); });
        std::size_t at = 0;
        for (const std::string& title : c.titles) {
            const std::size_t found = text.find(title, at);
            EXPECT_NE(found, std::string::npos) << title;
            if (found != std::string::npos) at = found;
        }
    }
}

TEST(ExecutiveSummary, SampleSizeTablesByMethodAndTractRuns) {
    struct Case {
        int method;
        std::uint8_t tractRun;
        int eachStratum;
        int samples, volumePoints, countPoints, coefficients;
    } cases[] = {
        {0, 0, 0, 1, 0, 0, 1}, {3, 0, 0, 1, 0, 0, 1}, {2, 0, 0, 0, 1, 1, 1},
        {1, 1, 0, 0, 0, 0, 0},  // a stratum of a tract run without its own tables
        {1, 1, 1, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        qvtest::FillSampleGroup(fx);
        fx.ctx.CruiseMethod = c.method;
        fx.ctx.TractRunStratum = c.tractRun;
        fx.ctx.PrintEachStratum = c.eachStratum;
        const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 1, 1, 0); });
        EXPECT_EQ(CountOccurrences(text, "Estimated number of samples"), c.samples) << c.method;
        EXPECT_EQ(CountOccurrences(text, "Estimated number of volume points"), c.volumePoints) << c.method;
        EXPECT_EQ(CountOccurrences(text, "Estimated number of count points"), c.countPoints) << c.method;
        EXPECT_EQ(CountOccurrences(text, "of variation (cv)."), c.coefficients) << c.method;
        EXPECT_EQ(CountOccurrences(text, "sampling error at 95 percent"), 1) << c.method;
    }
}

TEST(ExecutiveSummary, CalledTablesComeAfterTheTractTable) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintReproductionReport = 1;
    fx.ctx.PrintCullTreeTables = 1;
    const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 0, 0, 0); });
    const std::size_t tract = text.find("Table   2. Total tract volume");
    const std::size_t repro = text.find("Table   3. By dbh class reproduction");
    const std::size_t cull = text.find("Table   4. By dbh class cull tree");
    const std::size_t error = text.find("Table   5. Percent sampling error");
    EXPECT_LT(tract, repro);
    EXPECT_LT(repro, cull);
    EXPECT_LT(cull, error);
    EXPECT_NE(error, std::string::npos);
}

TEST(GradeVolumeSummary, AllProductsFirstThenClassesWithGradeVolume) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.PrintUnitAreaGradeReport = 1;
    std::string text = fx.Render([&] { WriteGradeVolumeSummary(fx.ctx, 0, 0, 0, 1); });
    EXPECT_EQ(CountOccurrences(text, "grade volume executive summary"), 1);
    fx.ctx.PrintGradeVolumeByProduct = 1;
    fx.ctx.TableCounter = 0;
    text = fx.Render([&] { WriteGradeVolumeSummary(fx.ctx, 0, 0, 0, 1); });
    const std::size_t all = text.find("Table   1. Per unit land area grade volume executive summary.\n");
    const std::size_t saw = text.find("Table   2. Per unit land area grade volume executive summary.\n");
    const std::size_t pulp = text.find("Table   3. Per unit land area grade volume executive summary.\n");
    ASSERT_NE(pulp, std::string::npos);
    EXPECT_LT(all, saw);
    EXPECT_LT(saw, pulp);
    EXPECT_NE(text.find("Tree product.: All products", all), std::string::npos);
    EXPECT_LT(text.find("Tree product.: Sawlog    \n", saw), pulp);
    EXPECT_EQ(CountOccurrences(text, "grade volume executive summary"), 3);
}

}  // namespace
