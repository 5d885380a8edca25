// The tables that describe the cruise: cruise information, merchantability
// standards, reproduction, sub-merchantable and cull trees, height
// regressions and the stratified tract identification.
#include "core/ProgramGlobals.h"
#include "reports/CruiseInformationTables.h"
#include "tests/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

using qvtest::CountOccurrences;
using qvtest::ExpectSameLines;
using qvtest::ReportFixture;
using qvtest::SplitLines;

namespace {

CruiseInformation PointCruise() {
    CruiseInformation info;
    info.CruiseDate = "06/14/2023";
    info.PlotSize = 10.0;
    info.ExpansionPlotArea = 10.0;
    info.SeparatePulpwoodPlot = true;
    info.PulpwoodPlotType = 0;
    info.PulpwoodPlotSize = 0.1;
    info.ReproPlotSize = 0.01f;
    info.ReproPlotCount = 4;
    info.PlotsRead = 12;
    info.Cruisers = "J. Ortega, L. Baines";
    info.TractLocation = "Sec 14 T3N R5W";
    info.TractOwners = "Miller Family Trust";
    info.OtherTractInfo = "Thinning cruise";
    info.CustomFieldsInUse = true;
    info.CustomFields.resize(75);
    info.CustomFields[0] = {"Compartment", true, 1, 0, 0.0, "North 7", 0};
    info.CustomFields[1] = {"Hidden", false, 1, 0, 0.0, "never shown", 0};
    info.CustomFields[2] = {"", true, 1, 0, 0.0, "no name", 0};
    info.CustomFields[3] = {"Elevation", true, 8, 1, 1234.5, "1234.5", 0};
    info.PrintSiteIndexReport = true;
    info.SiteIndex = {1, "LP", "Loblolly pine", 50, 2.95, 31.4, 58.5, 67.8};
    return info;
}

TEST(CruiseInformationTable, PointCruiseWithPulpwoodPlotCustomFieldsAndSiteIndex) {
    ReportFixture fx;
    fx.ctx.CruiseMethod = 1;
    fx.ctx.LandArea = 160.0;
    fx.ctx.TableCounter = 0;
    const std::string text = fx.Render([&] { WriteCruiseInformation(fx.ctx, PointCruise()); });
    ExpectSameLines(text, "cruise_information_point.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 1);
}

// A drop-down custom field of the tract is printed as the user chose it,
// blanks and all.
TEST(CruiseInformationTable, DropDownCustomFieldKeepsItsBlanks) {
    ReportFixture fx;
    fx.ctx.CruiseMethod = 1;
    fx.ctx.LandArea = 160.0;
    CruiseInformation info = PointCruise();
    info.CustomFields[4] = {"Stand type", true, 3, 0, 0.0, "Mixed pine hardwood", 0};
    const std::string text = fx.Render([&] { WriteCruiseInformation(fx.ctx, info); });
    EXPECT_EQ(CountOccurrences(text, "Stand type.............: Mixed pine hardwood\n"), 1) << text;
}

// The plot size and radius lines: an English 0.2 acre plot and the same in
// a metric run (hectares and decimetres); the radius line only for plots
// that expand to at most one acre.
TEST(CruiseInformationTable, PlotSizeAndRadiusByMethodAndUnits) {
    struct Case {
        int method;
        int metric;
        double size;
        double expansion;
        std::vector<std::string> lines;
        std::vector<double> mixed = {};  // the distinct sizes of a cruise of mixed sizes
        bool range = false;              // more than four: their range
    } cases[] = {
        {0, 0, 0.2, 0.2,
         {"Cruise method .........: Plot sampling", "Plot size .............: 0.2000      ",
          "Plot radius ...........: 52.66       "}},
        {0, 1, 0.2, 0.2,
         {"Cruise method .........: Plot sampling", "Plot size .............: 0.0809      ",
          "Plot radius ...........: 160.51      "}},
        {3, 0, 0.2, 2.0,  // a cumulative tally of ten plots expands over 2 acres: no radius
         {"Cruise method .........: Stump plot sampling", "Plot size .............: 0.2000      ",
          "Reproduction plot size.: 0.000000    "}},
        {1, 0, 10.0, 10.0,
         {"Cruise method .........: Point sampling", "BAF ...................: 10.000    ",
          "Plot radius factor(PRF): 2.750     "}},
        {2, 0, 10.0, 10.0,
         {"Cruise method .........: Double point sampling", "BAF ...................: 10.000    ",
          "Plot radius factor(PRF): 2.750     "}},
        // Mixed factors and plot sizes: every one the plots used, or the range.
        {1, 0, 20.0, 20.0,
         {"Cruise method .........: Point sampling", "BAF ...................: 10.000 / 20.000",
          "Plot radius factor(PRF): 2.750 / 1.945"},
         {10.0, 20.0}},
        {1, 1, 20.0, 20.0,
         {"Cruise method .........: Point sampling", "BAF ...................: 2.300 / 4.590",
          "Plot radius factor(PRF): 3.300 / 2.333"},
         {10.0, 20.0}},
        {0, 0, 0.1, 0.1,
         {"Cruise method .........: Plot sampling", "Plot size .............: 0.0500 / 0.1000 / 0.2000",
          "Plot radius ...........: 26.33 / 37.24 / 52.66"},
         {0.05, 0.1, 0.2}},
        {1, 0, 40.0, 40.0,
         {"Cruise method .........: Point sampling", "BAF ...................: 5.000 to 40.000",
          "Plot radius factor(PRF): 3.889 to 1.375"},
         {5.0, 40.0}, true},
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        MeasurementSystem = c.metric;
        fx.ctx.CruiseMethod = c.method;
        CruiseInformation info;
        info.PlotSize = c.size;
        info.ExpansionPlotArea = c.expansion;
        info.MixedPlotSizes = c.mixed;
        info.MixedPlotSizeRange = c.range;
        const std::vector<std::string> lines = SplitLines(fx.Render([&] { WriteCruiseInformation(fx.ctx, info); }));
        ASSERT_GT(lines.size(), 8u);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[6 + i], c.lines[i]) << "method " << c.method << " metric " << c.metric;
    }
}

TEST(CruiseInformationTable, SampleCountsByDataEntryForm) {
    ReportFixture fx;
    fx.ctx.CruiseMethod = 2;
    CruiseInformation info;
    info.PlotSize = 10.0;
    info.PlotsRead = 30;
    info.VolumePointsRead = 10;
    info.CountPointsRead = 20;
    std::string text = fx.Render([&] { WriteCruiseInformation(fx.ctx, info); });
    EXPECT_NE(text.find("Number of sample points: 30   \nNumber of volume points: 10   \n"
                        "Number of count points.: 20   \nConfidence interval % .: 95   \n"),
              std::string::npos);
    // The one-plot form takes the stratum's number of plots, at least 1.
    info.CumulativeDataEntry = true;
    info.StratumPlotCount = 0;
    fx.ctx.CruiseMethod = 0;
    text = fx.Render([&] { WriteCruiseInformation(fx.ctx, info); });
    EXPECT_NE(text.find("Number of sample plots.: 1    \nConfidence"), std::string::npos);
}

TEST(CruiseInformationTable, SiteIndexThatCannotBeEstimatedAndTractRunWithoutStrata) {
    ReportFixture fx;
    CruiseInformation info = PointCruise();
    info.SiteIndex.Status = 2;
    std::string text = fx.Render([&] { WriteCruiseInformation(fx.ctx, info); });
    EXPECT_NE(text.find("Site index estimate....: Unable to calculate estimate\n\f\n"), std::string::npos);
    fx.ctx.TractRunStratum = 1;
    fx.ctx.PrintEachStratum = 0;
    text = fx.Render([&] { WriteCruiseInformation(fx.ctx, info); });
    EXPECT_EQ(text.find("Site index"), std::string::npos);
}

MerchandisingSpecs PulpAndSawlogSpecs() {
    MerchandisingSpecs m;
    m.Enabled[0] = 1;
    m.Enabled[3] = 1;
    m.MinimumDbh[0] = 5.0f;
    m.MinimumDbh[3] = 9.6f;
    m.MeasurementTopDiameter = 4.0f;
    m.TopDiameter[0] = 3.6f;
    m.TopDiameter[3] = 7.5f;
    m.LogLength[0] = 8.0f;
    m.LogLength[3] = 16.0f;
    m.MaxEndDiameter[0] = 24.0f;
    m.MaxEndDiameter[3] = 36.0f;
    m.ValueUnitName[0] = "Green tons";
    m.ValueUnitName[3] = "MBF Scribner log rule, long name cut here at 34 chars";
    m.StumpagePrice[0] = 9.5f;
    m.PriceUnitCode[0] = 3;
    m.StumpagePrice[3] = 285.0f;
    m.PriceUnitCode[3] = 2;
    return m;
}

TEST(MerchandisingSpecsTable, ExcludedClassesInEveryBlock) {
    ReportFixture fx;
    fx.ctx.ValueAppraisal = 1;
    fx.ctx.TableCounter = 4;
    const std::string text = fx.Render([&] { WriteMerchandisingSpecs(fx.ctx, PulpAndSawlogSpecs()); });
    ExpectSameLines(text, "merchandising_specs.txt");
    EXPECT_EQ(CountOccurrences(text, "          ChipNSaw....Excluded\n"), 5);
}

TEST(MerchandisingSpecsTable, OnlyPulpwoodUsedAndNoValueAppraisal) {
    ReportFixture fx;
    MerchandisingSpecs m = PulpAndSawlogSpecs();
    m.Enabled[3] = 0;
    const std::string text = fx.Render([&] { WriteMerchandisingSpecs(fx.ctx, m); });
    EXPECT_EQ(CountOccurrences(text, "Excluded\n"), 12);  // classes 2-4 in four blocks
    EXPECT_EQ(text.find("Stumpage"), std::string::npos);
}

TEST(DbhClassCountTables, ReproductionSubMerchantableAndCull) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.TableCounter = 2;
    const std::string text = fx.Render([&] {
        WriteReproductionByDbhTable(fx.ctx);
        WriteSubMerchantableByDbhTable(fx.ctx);
        WriteCullTreesByDbhTable(fx.ctx);
    });
    ExpectSameLines(text, "repro_submerch_cull.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 5);
}

TEST(DbhClassCountTables, EmptyGroupPrintsHeadingsAndZeroTotals) {
    ReportFixture fx;
    const std::string text = fx.Render([&] {
        WriteReproductionByDbhTable(fx.ctx);
        WriteCullTreesByDbhTable(fx.ctx);
    });
    EXPECT_EQ(text,
              "\n\nTable   1. By dbh class reproduction per unit area count summary.\n\n"
              "                 Dbh   Number\n                 ---   --------\n"
              "                 ---   --------\n                 All       0.00\n\f\n"
              "\n\nTable   2. By dbh class cull tree per unit land area count summary.\n\n"
              "            Dbh   Number     Basal Area\n            ---   --------   --------\n"
              "            ---   --------   --------\n            All       0.00      0.000\n\f\n");
}

// Sub-merchantable classes without trees print on the class width: every
// class in an English run, even classes (odd with odd midpoints) in metric.
TEST(DbhClassCountTables, SubMerchantableEmptyClassesFollowTheClassWidth) {
    struct Case {
        int metric;
        int odd;
        const char* rows;
    } cases[] = {
        {0, 0, "  2,  3,  4,"},
        {1, 0, "  2,  4,"},
        {1, 1, "  2,  3,  4,"},
    };
    for (const Case& c : cases) {
        ReportFixture fx;
        qvtest::FillSampleGroup(fx);
        fx.ctx.Metric = c.metric == 1;
        fx.ctx.OddDbhClasses = static_cast<std::uint16_t>(c.odd);
        std::string rows;
        for (const std::string& line : SplitLines(fx.Render([&] { WriteSubMerchantableByDbhTable(fx.ctx); })))
            if (line.size() == 37 && line.compare(0, 12, std::string(12, ' ')) == 0 && line[14] != '-' &&
                line[12] != 'A' && line[12] != 'D')
                rows += line.substr(12, 3) + ",";
        EXPECT_EQ(rows, c.rows) << "metric " << c.metric << " odd " << c.odd;
    }
}

TEST(DbhClassCountTables, CumulativeFormWithoutPlotsLogsAndWritesNothing) {
    ReportFixture fx;
    qvtest::FillSampleGroup(fx);
    fx.ctx.CumulativeDataEntry = true;
    const std::string text = fx.Render([&] {
        WriteReproductionByDbhTable(fx.ctx);
        WriteSubMerchantableByDbhTable(fx.ctx);
    });
    EXPECT_EQ(text, "");
    EXPECT_EQ(fx.ctx.TableCounter, 0);
    ASSERT_EQ(fx.errors.size(), 2u);
    EXPECT_EQ(fx.errors[0], "For repro, complete the No. repro plots field in the cruise params dialog.");
    EXPECT_EQ(fx.errors[1], "For submerch, complete the No. submerch plots field in the cruise params dialog.");
}

std::vector<HeightRegressionRow> RegressionRows(int count) {
    std::vector<HeightRegressionRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        HeightRegressionRow& r = rows[static_cast<std::size_t>(i)];
        r.GroupName = "Group " + std::to_string(i + 1) + " with a long name";
        r.Fitted[0] = true;
        r.A[0] = 12.5 + i;
        r.B[0] = -0.1234;
        r.Fitted[2] = i % 2 == 0;
        r.A[2] = 3.25;
        r.B[2] = 1.5;
    }
    return rows;
}

TEST(HeightRegressionTable, RowsAndUnfittedRegressionsAsBlanks) {
    ReportFixture fx;
    fx.ctx.TableCounter = 7;
    const std::string text = fx.Render([&] { WriteHeightRegressionTable(fx.ctx, RegressionRows(2)); });
    ExpectSameLines(text, "height_regression.txt");
}

TEST(HeightRegressionTable, SixtyGroupsContinueOnASecondPageWithTheSameNumber) {
    ReportFixture fx;
    const std::string text = fx.Render([&] { WriteHeightRegressionTable(fx.ctx, RegressionRows(60)); });
    const std::vector<std::string> lines = SplitLines(text);
    // Title block of 7 lines, 55 rows, then the form feed and the title again.
    ASSERT_GT(lines.size(), 64u);
    EXPECT_EQ(lines[61].substr(0, 15), "Group 55 with a");
    EXPECT_EQ(lines[62], "\f");
    EXPECT_EQ(lines[63], "");
    EXPECT_EQ(lines[64], "Table   1. Height regression coefficients.");
    EXPECT_EQ(CountOccurrences(text, "Table   1. Height regression coefficients.\n"), 2);
    EXPECT_EQ(lines.back(), "\f");
    // Exactly 55 rows: the repeated title stands alone before the closing.
    const std::string full = fx.Render([&] { WriteHeightRegressionTable(fx.ctx, RegressionRows(55)); });
    EXPECT_EQ(CountOccurrences(full, "Height regression coefficients.\n"), 2);
    EXPECT_EQ(full.substr(full.size() - 102),
              "---------------  ------------  ------------  ------------  ------------  ------------  ------------\n\f\n");
}

TEST(StratifiedTractIdTable, TitleRowsAndClosing) {
    ReportFixture fx;
    fx.ctx.TableCounter = 9;
    fx.ctx.TractArea = 400.0;
    StratumIdentification a{"/home/forester/cruises/miller_creek_north.qvd", "Miller Creek 14 north", "06/14/2023",
                            160.0};
    StratumIdentification b{"/home/forester/cruises/miller_creek_south.qvd", std::string(60, 'S'), "06/15/2023", 240.0};
    const std::string text = fx.Render([&] {
        WriteStratifiedTractIdTable(fx.ctx, -1, nullptr);
        WriteStratifiedTractIdTable(fx.ctx, 0, &a);
        WriteStratifiedTractIdTable(fx.ctx, 1, &b);
        WriteStratifiedTractIdTable(fx.ctx, -2, nullptr);
    });
    ExpectSameLines(text, "stratified_tract_id.txt");
    EXPECT_EQ(fx.ctx.TableCounter, 1);
}

TEST(StratifiedTractIdTable, FormFeedAfterEvery55thStratumUnlessEachStratumPrints) {
    ReportFixture fx;
    StratumIdentification s{"a.qvd", "A", "01/01/2024", 1.0};
    std::string text = fx.Render([&] {
        for (int i = 0; i < 56; ++i) WriteStratifiedTractIdTable(fx.ctx, i, &s);
    });
    EXPECT_EQ(CountOccurrences(text, "\f\n"), 1);
    EXPECT_EQ(text.find("\f\n"), 55 * (82 + 48 + 1 + 22 + 1 + 10 + 1));
    fx.ctx.PrintEachStratum = 1;
    text = fx.Render([&] {
        for (int i = 0; i < 56; ++i) WriteStratifiedTractIdTable(fx.ctx, i, &s);
    });
    EXPECT_EQ(CountOccurrences(text, "\f\n"), 0);
}

}  // namespace
