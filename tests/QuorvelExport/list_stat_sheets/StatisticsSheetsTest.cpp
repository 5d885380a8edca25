// Worksheets 2 and 41 (cruise information and biomass statistics) and 13
// and 14 (statistics by group): layouts, counters, figures against hand
// computation and the placeholders that are no figures.
#include "QuorvelExport/PlotCalls.h"
#include "QuorvelExport/Statistics.h"
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"
#include "platform/XlsxWorkbook.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vvtest {
namespace {

using namespace qx;

class StatisticsSheetsTest : public SheetTest {
protected:
    // A stand of plots whose all-groups and group 0 all-products values are given.
    void StandOfPlots(std::initializer_list<double> values) {
        std::vector<PlotMeans> plots;
        for (double v : values) {
            PlotMeans p;
            for (int g : {0, kAllGroups}) p.At(g, 15, 0) = p.At(g, 15, 1) = v;
            plots.push_back(p);
        }
        StandTractInventorySummaryGeneral& st = *s().StandInventorySummary;
        st.SampleUnitCount = static_cast<double>(plots.size());
        st.ConfidencePercent = 95.0;
        ComputeStandStatistics(st, plots, 10.0);
        s().StandPlotCount = static_cast<double>(plots.size());
    }
};

TEST_F(StatisticsSheetsTest, AOneStandRunFillsHeaderStandLineTractLineAndFootnotes) {
    s().StatisticsTargetName = "Doyle";
    StandOfPlots({10, 20, 30, 40, 50, 60});
    std::snprintf(s().StandHeader.StandName, sizeof s().StandHeader.StandName, "%s", "North40.qvd");
    for (int sheet : {2, 41}) {
        SCOPED_TRACE(sheet);
        const bool biomass = sheet == 41;
        int r = biomass ? WriteBiomassStatsHeader(s(), 0) : WriteCruiseInfoHeader(s(), 0);
        EXPECT_EQ(r, 12);
        EXPECT_EQ(Number(sheet, "H6"), 0.0);
        EXPECT_EQ(Text(sheet, "H7"), "Doyle");
        EXPECT_EQ(Text(sheet, "J11"), "Doyle");
        r = biomass ? WriteStandBiomassStatsBlock(s(), r, 0) : WriteStandCruiseInfoBlock(s(), r, 0);
        EXPECT_EQ(r, 13);
        EXPECT_EQ(Text(sheet, "B12"), "North40");
        ExpectCells(sheet, 12, {{"C", 10}, {"F", 6}, {"J", 35}});
        ASSERT_TRUE(Number(sheet, "O12").has_value());
        EXPECT_GE(*Number(sheet, "O12"), 8);
        AddStandStatsToTract(*s().TractInventorySummary, *s().StandInventorySummary);
        FinishTractStats(*s().TractInventorySummary);
        biomass ? WriteTractBiomassStatsStandCount(s()) : WriteTractInfoAndStatsStandCount(s());
        EXPECT_EQ(Number(sheet, "H6"), 1.0);
        r = biomass ? WriteTractBiomassStatsSummary(s(), r) : WriteTractInfoAndStatsSummary(s(), r);
        EXPECT_EQ(r, 16);
        EXPECT_EQ(Text(sheet, "B13"), "All stands");
        ExpectCells(sheet, 13, {{"C", 10}, {"F", 6}, {"J", 35}});
        EXPECT_EQ(Text(sheet, "B14"), "*Samples required for 5/10/20 percent allowable errors.");
        EXPECT_EQ(Text(sheet, "B15"), " Topwood is included in the total volume/value.");
        *s().TractInventorySummary = StandTractInventorySummaryGeneral{};
    }
}

// A document of two strata, points of BAF 10 in PINE and 20 in HDWD, is one
// stand: its tract, whose line names it and both factors. A document of one
// stratum keeps that stratum's name and its one factor.
TEST_F(StatisticsSheetsTest, AStandOfMixedStrataAndFactorsIsTheTractWithEachFactor) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> plots;  // stratum, BAF
        const char* stand;
        const char* samplingText;
        const char* factors;  // column E as text, or empty for a number
    } cases[] = {
        {"two strata", {{"PINE", 10.0}, {"PINE", 10.0}, {"HDWD", 20.0}}, "Miller Creek 14", "BAF = 10.0 / 20.0",
         "10.0 / 20.0"},
        {"one stratum", {{"PINE", 10.0}, {"PINE", 10.0}}, "PINE", "BAF = 10.0", ""},
        {"six factors", {{"A", 5.0}, {"A", 10.0}, {"A", 15.0}, {"A", 20.0}, {"A", 30.0}, {"A", 40.0}}, "A",
         "BAF = 5.0 to 40.0", "5.0 to 40.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStandRecords(s(), 160.0);
        s().TractName = "Miller Creek 14";
        s().SelectedReportCount = 1;
        StandOfPlots({10, 20, 30, 40, 50, 60});
        for (int pass : {0, 1})
            for (const auto& [stratum, baf] : c.plots) {
                ExportPlotRecord plot{};
                plot.StratumId = stratum;
                plot.PlotKind = 1;
                plot.MainPlotSize = baf;
                plot.PassNumber = pass;
                RecordPlot(s(), plot);
            }
        EXPECT_STREQ(s().StandHeader.StandName, c.stand);
        EXPECT_EQ(s().SamplingText, c.samplingText);
        WriteCruiseInfoHeader(s(), 0);
        WriteStandCruiseInfoBlock(s(), 12, 0);
        EXPECT_EQ(Text(2, "B12"), c.stand);
        if (*c.factors != '\0')
            EXPECT_EQ(Text(2, "E12"), c.factors);
        else
            EXPECT_EQ(Number(2, "E12"), 10.0);
    }
}

// Every stand header and the stand lister show a stand of BAF 10 and 20
// points by both factors, as the cruise information line does, and a stand
// of one factor by that number.
TEST_F(StatisticsSheetsTest, EveryStandSheetShowsAMixedStandsFactorsAsTheCruiseLineDoes) {
    struct Sheet {
        const char* name;
        int (*write)(ModuleState&, int);
        int start, sheet;
        const char* cell;
    } const sheets[] = {
        {"group product value", WriteStandGroupProdValueHeader, 1, 7, "C4"},
        {"group product dbh", WriteStandGroupProdDbhHeader, 1, 5, "C4"},
        {"class group product dbh", WriteStandClassGroupProdDbhHeader, 1, 18, "C4"},
        {"class group product value", WriteStandClassGroupProdValueHeader, 1, 20, "C4"},
        {"class group product", WriteStandClassGroupProdHeader, 1, 22, "C4"},
        {"grade", WriteStandGradeHeader, 0, 9, "B4"},
        {"grade value", WriteStandGradeValueHeader, 0, 11, "B4"},
        {"row grade", WriteStandRowGradeHeader, 0, 27, "B5"},
        {"statistics", WriteStandStatsHeader, 0, 13, "C4"},
        {"log distribution", WriteStandLogDistributionSheet, 0, 3, "C4"},
        {"lister", WriteStandListerSheet, 1, 16, "E1"},
    };
    for (const bool mixed : {true, false}) {
        ResetStandRecords(s(), 160.0);
        s().SelectedReportCount = 1;
        for (int pass : {0, 1})
            for (double baf : mixed ? std::vector<double>{10.0, 20.0, 10.0} : std::vector<double>{10.0}) {
                ExportPlotRecord plot{};
                plot.StratumId = "PINE";
                plot.PlotKind = 1;
                plot.MainPlotSize = baf;
                plot.PassNumber = pass;
                RecordPlot(s(), plot);
            }
        for (const Sheet& sh : sheets) {
            SCOPED_TRACE(std::string(sh.name) + (mixed ? ", mixed" : ", one factor"));
            ExcelActivateWorksheet(static_cast<short>(sh.sheet));
            sh.write(s(), sh.start);
            if (mixed)
                EXPECT_EQ(Text(sh.sheet, sh.cell), "10.0 / 20.0");
            else
                EXPECT_EQ(Number(sh.sheet, sh.cell), 10.0);
        }
    }
}

TEST_F(StatisticsSheetsTest, TheFirstStandHasItsOwnTemplateRowAndBiomassShowsItsOwnFigures) {
    StandTractInventorySummaryGeneral& st = *s().StandInventorySummary;
    st.Mean = 3;
    st.BiomassMean = 7;
    EXPECT_EQ(WriteStandCruiseInfoBlock(s(), 12, 0), 13);
    EXPECT_EQ(WriteStandCruiseInfoBlock(s(), 13, 1), 14);
    EXPECT_TRUE(Bold(2, "B12"));
    EXPECT_FALSE(Bold(2, "B13"));
    WriteStandBiomassStatsBlock(s(), 12, 0);
    EXPECT_EQ(Number(2, "J12"), 3.0);
    EXPECT_EQ(Number(41, "J12"), 7.0);
}

TEST_F(StatisticsSheetsTest, SamplesThatAreNoCountShowNotAvailable) {
    struct Case {
        double samples;
        const char* text;
    };
    // -1: no spread among the plots; -2: a mean near zero; 0: fewer than five plots.
    for (const Case& c : {Case{-1, "n/a"}, {-2, "n/a"}, {0, "n/a"}, {14, ""}}) {
        SCOPED_TRACE(c.samples);
        s().StandInventorySummary->SamplesRequired[0] = c.samples;
        WriteStandCruiseInfoBlock(s(), 12, 0);
        EXPECT_EQ(Text(2, "O12"), c.text);
        if (c.samples > 0) {
            EXPECT_EQ(Number(2, "O12"), c.samples);
        }
    }
    struct Sums {
        double five, ten, twenty;
        const char* text;
    };
    for (const Sums& c : {Sums{12, 45, 180, "  12/  45/ 180*"}, {1000, 2500, 10000, "1000/2500/10000*"},
                          {0, 45, 180, " n/a/  45/ 180*"}}) {
        const double samples[3] = {c.five, c.ten, c.twenty};
        EXPECT_EQ(SamplesRequiredText(samples), c.text);
    }
}

TEST_F(StatisticsSheetsTest, StatisticsOfThreePlotsMatchHandComputation) {
    StandOfPlots({10, 20, 30});
    s().SampleWord = "Plot";
    EXPECT_EQ(WriteStandStatsSheet(s(), 0), 8 + 5 + 5);
    const double t = StudentTQuantile(2, 0.05);
    // The quantile's series is good to about 1 percent at 2 degrees of freedom (4.303).
    EXPECT_NEAR(t, 4.303, 0.04);
    EXPECT_NEAR(*Number(13, "G7"), t, 1e-12);
    EXPECT_EQ(Number(13, "C5"), 3.0);
    const double se = 10.0 / std::sqrt(3.0);
    // Group 0's block: header rows 9 to 11, its one line in row 12; all groups 14 to 17.
    EXPECT_EQ(Text(13, "B9"), "SG0");
    EXPECT_EQ(Text(13, "C9"), "95.0%");
    EXPECT_EQ(Text(13, "J11"), "10.0%");
    for (int row : {12, 17}) {
        EXPECT_EQ(Text(13, "B" + std::to_string(row)), "Cl + Sm + Pw + St");
        ExpectCells(13, row, {{"C", 20 - t * se}, {"D", 20}, {"E", 20 + t * se}, {"F", t * 100 * se / 20},
                              {"G", 10}, {"H", se}, {"I", 50}});
        EXPECT_GE(*Number(13, "J" + std::to_string(row)), 8);
    }
    EXPECT_EQ(Text(13, "B14"), "All Groups");
}

TEST_F(StatisticsSheetsTest, OnePlotShowsNotAvailableForTAndSamples) {
    StandOfPlots({25});
    WriteStandStatsSheet(s(), 0);
    EXPECT_EQ(Text(13, "G7"), "n/a");
    EXPECT_EQ(Number(13, "D12"), 25.0);
    EXPECT_EQ(Text(13, "J12"), "n/a");
}

TEST_F(StatisticsSheetsTest, TheTargetChoosesTheReproductionAndSubmerchantableLines) {
    struct Case {
        int unit;
        const char* labels;
    };
    const Case cases[] = {
        {0, "5:Reproduction|6:Submerchantable|7:Standing Pulpwood|8:All Pulpwood|9:Cl + Sm + Pw + St"},
        {1, "5:Submerchantable|6:Standing Pulpwood|7:All Pulpwood|8:Cl + Sm + Pw + St"},
        {7, "5:Standing Pulpwood|6:All Pulpwood|7:Cl + Sm + Pw + St"},
    };
    StandTractInventorySummaryGeneral& st = *s().StandInventorySummary;
    st.SampleUnitCount = 4;
    for (int line : {0, 1, 11, 14, 15}) st.Means[2][line][0] = 1.0 + line;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        s().Options.StatisticsTargetUnit = c.unit;
        PrepareStandStatsSheet(s());
        ExcelClearRange("A1", "J40");
        const int end = WriteStandStatsGroupBlock(s(), "SG2", 2, 1, 2);
        EXPECT_EQ(LabelsOf(13, 5, 40), c.labels);
        EXPECT_EQ(end, 5 + static_cast<int>(std::count(c.labels, c.labels + std::strlen(c.labels), '|')) + 1);
    }
    // The tract sheet names line 14 by the bare product name and has no samples column.
    s().TractInventorySummary->SampleUnitCount = 4;
    s().TractInventorySummary->Means[2][14][0] = 3;
    PrepareTractStatsSheet(s());
    EXPECT_EQ(WriteTractStatsGroupBlock(s(), "SG2", 2, 1, 2), 6);
    EXPECT_EQ(Text(14, "B5"), "Pulpwood");
    EXPECT_FALSE(Number(14, "J5").has_value());
    EXPECT_EQ(Text(14, "J5"), "");
}

TEST_F(StatisticsSheetsTest, AStandWithoutTreesGetsItsHeaderAlone) {
    s().StandPlotCount = 3;
    EXPECT_EQ(WriteStandStatsSheet(s(), 20), 28);
    EXPECT_EQ(LabelsOf(13, 29, 40), "");
    EXPECT_EQ(WriteTractStatsSheet(s(), 0), 8);
}

}  // namespace
}  // namespace vvtest
