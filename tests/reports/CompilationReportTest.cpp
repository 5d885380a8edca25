// Plot tallies through the compilation's plot totals and stratum statistics
// into the executive summary. Expected figures: tests/fixtures/reports/
// compiled_plots.py (textbook formulas, Student's t from published tables).
#include "engine/CruiseCalc.h"
#include "engine/compilation/SamplingStatistics.h"
#include "engine/compilation/StandTallies.h"
#include "reports/CompilationReport.h"
#include "reports/ExecutiveSummary.h"
#include "tests/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using qvtest::ReportFixture;
using qvtest::SplitLines;

namespace {

// The five values of the row whose line starts with prefix, in the table
// whose title contains title.
std::vector<double> RowValues(const std::string& text, const std::string& title, const std::string& prefix) {
    const std::size_t table = text.find(title);
    if (table == std::string::npos) return {};
    const std::size_t line = text.find("\n" + prefix, table);
    if (line == std::string::npos) return {};
    double v[5];
    const std::string rest = text.substr(line + 1 + prefix.size(), 55);
    if (std::sscanf(rest.c_str(), "%lf%lf%lf%lf%lf", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) return {};
    return {v[0], v[1], v[2], v[3], v[4]};
}

void ExpectColumns(const std::vector<double>& got, double p0, double p3, double all, double tolerance,
                   const std::string& what) {
    ASSERT_EQ(got.size(), 5u) << what;
    EXPECT_NEAR(got[0], p0, tolerance) << what;
    EXPECT_NEAR(got[1], 0.0, tolerance) << what;
    EXPECT_NEAR(got[2], 0.0, tolerance) << what;
    EXPECT_NEAR(got[3], p3, tolerance) << what;
    EXPECT_NEAR(got[4], all, tolerance) << what;
}

TEST(CompilationReport, FivePlotsThroughTheStatisticsIntoTheExecutiveSummary) {
    ReportFixture fx;  // before the statistics: it resets the program-wide t value
    auto calc = std::make_unique<CCruiseCalc>();
    calc->CruiseType = 0;
    calc->NumberOfPlots = 5;
    calc->PlotSize = 0.2;
    calc->LandArea = 40.0;
    calc->ConfidencePercent = 95;
    calc->ClearGroupTallies();
    // Per-acre values of each plot: trees, basal area, total cubic feet and
    // dbh sum of the pulpwood and the sawlog class.
    const double plots[5][2][4] = {
        {{100, 50, 400, 950}, {20, 40, 680, 300}},   {{120, 62, 470, 1160}, {25, 48, 800, 380}},
        {{80, 38, 330, 740}, {15, 33, 560, 230}},    {{90, 45, 360, 850}, {20, 41, 700, 305}},
        {{110, 55, 440, 1050}, {20, 38, 640, 285}},
    };
    for (const auto& plot : plots) {
        calc->ClearPlotTallies();
        calc->PlotKind = 0;
        StandTallyTables& t = *calc->Tally;
        for (int j = 0; j < 2; ++j) {
            const int p = j == 0 ? 0 : 3;
            t.PlotTally[p][NumberOfTrees] = plot[j][0];
            t.PlotTally[p][BasalArea] = plot[j][1];
            t.PlotTally[p][TotalCvob] = plot[j][2];
            t.PlotDbhSum[p] = plot[j][3];
        }
        calc->AddPlotTotals();
    }
    calc->ComputeStratumStatistics();

    FillReportStatistics(*calc, *fx.stats);
    FillReportContext(*calc, fx.ctx);
    fx.ctx.VolumeSuppressionMask = ~((1u << 0) | (1u << 1) | (1u << 2) | (1u << 14));
    const std::string text = fx.Render([&] { WriteExecutiveSummary(fx.ctx, 1, 0, 1, 0); });

    const std::string mean = "unit land area volume", tract = "tract volume", error = "sampling error",
                      cv = "Coefficients of variation";
    ExpectColumns(RowValues(text, mean, "  1 NumberOfTrees.:"), 100, 20, 120, 1e-9, "mean trees");
    ExpectColumns(RowValues(text, mean, "  2 BasalArea.....:"), 50, 40, 90, 1e-9, "mean basal area");
    ExpectColumns(RowValues(text, mean, " 15 Total(CVob)...:"), 400, 676, 1076, 1e-9, "mean cubic");
    ExpectColumns(RowValues(text, mean, "  3 Quadratic.dbh.:"), 9.57, 19.15, 11.73, 1e-9, "quadratic dbh");
    ExpectColumns(RowValues(text, mean, "  . Arithmetic dbh:"), 9.50, 15.00, 10.42, 1e-9, "arithmetic dbh");
    ExpectColumns(RowValues(text, tract, "  1 NumberOfTrees.:"), 4000, 800, 4800, 0, "tract trees");
    ExpectColumns(RowValues(text, tract, " 14 Total(CVob)...:"), 16000, 27040, 43040, 0, "tract cubic");
    // One-decimal percents; the program's t for 4 degrees of freedom may
    // differ from the table value in the third decimal.
    ExpectColumns(RowValues(text, error, "  1 NumberOfTrees.:"), 19.6324, 21.9497, 19.7005, 0.06, "error trees");
    ExpectColumns(RowValues(text, error, "  2 BasalArea.....:"), 22.8277, 16.8599, 19.3394, 0.06, "error ba");
    ExpectColumns(RowValues(text, error, " 15 Total(CVob)...:"), 17.6964, 16.0967, 15.5378, 0.06, "error cubic");
    ExpectColumns(RowValues(text, error, "  3 Quadratic.dbh.:"), 1.7560, 3.2925, 2.0148, 0.006, "error Q");
    ExpectColumns(RowValues(text, error, "  . Arithmetic dbh:"), 1.9053, 3.5844, 2.0539, 0.006, "error A");
    ExpectColumns(RowValues(text, cv, "  1 NumberOfTrees.:"), 15.8114, 17.6777, 15.8662, 0.051, "cv trees");
    ExpectColumns(RowValues(text, cv, " 15 Total(CVob)...:"), 14.2522, 12.9638, 12.5137, 0.051, "cv cubic");
    EXPECT_NEAR(::TValue, 2.776445, 0.002);
}

}  // namespace
