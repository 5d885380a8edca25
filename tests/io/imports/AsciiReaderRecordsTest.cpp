// What the reader makes of each kind of record: values, conversions, limits,
// the document fields they reach, and the faults mended on the way.
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/BitFields.h"
#include "document/model/TreeSegmentString.h"
#include "tests/io/imports/ImportTestSupport.h"
#include "tests/support/CommaLocale.h"

namespace {

using qvtest::ImportTest;
using qvtest::kHeader;
using qvtest::TreeLine;

constexpr const char* kPlot = "Plot0 0.1 0.01\r\n";

// ------------------------------------------------------- realistic cruise

TEST_F(ImportTest, SmallCruiseFixtureReadsWhole) {
    qvtest::NameFixtureCategories(*doc);
    const auto run = ImportFixture("small_cruise.qvr");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_EQ(doc->TractId, "Miller Creek Tract");
    EXPECT_EQ(doc->Cruisers, "A. Hale, B. Ortiz");
    EXPECT_DOUBLE_EQ(doc->TractArea, 120.5);
    EXPECT_EQ(doc->DbhPrecision, 1001);
    ASSERT_EQ(doc->StratumNames.size(), doc->StratumAreas.size());
    for (const auto& [name, area] : {std::pair{"UPLAND", 80.25}, std::pair{"BOTTOM", 40.25}}) {
        const auto it = std::find(doc->StratumNames.begin(), doc->StratumNames.end(), name);
        ASSERT_NE(it, doc->StratumNames.end()) << name;
        EXPECT_DOUBLE_EQ(doc->StratumAreas[std::size_t(it - doc->StratumNames.begin())], area) << name;
    }
    int trees = 0, graded = 0;
    for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
        Plot(p);
        EXPECT_EQ(doc->StratumId, p < 6 ? "UPLAND" : "BOTTOM");
        char plotId[16];
        std::snprintf(plotId, sizeof plotId, "P%03u", p + 1);
        EXPECT_EQ(doc->PlotId, plotId);
        Page(0);
        for (int r = 0; r < 3; ++r) {
            EXPECT_FALSE(doc->TreeSpecies[r].empty());
            ++trees;
            if (doc->TreeSegments[r].size() == kSegmentStringLength && doc->TreeSegments[r][0] != 0) ++graded;
        }
        EXPECT_TRUE(doc->TreeSpecies[3].empty() || doc->TreeCount[3] == doc->PlotFrequency);
    }
    EXPECT_EQ(trees, 36);
    EXPECT_EQ(graded, 2);
    Plot(0);
    EXPECT_EQ(doc->BeginTime, 1710403800);  // 03/14/2024 08:10:00 UTC
    EXPECT_NEAR(doc->LocationValue, 251.0, 1e-9);
    EXPECT_EQ(doc->CruiserId, "AHALE");
}

// The writer's small cruise reads without errors into a document that
// defines its custom fields and names its tree categories as it does; into
// one that does not, one line says how many of its custom values (its tract
// custom value "Ana Ruiz", its strata's "closed canopy", its trees' remarks)
// the document could not keep, and one line each, at the first tree that
// has it, names a tree category the document names otherwise.
TEST_F(ImportTest, WritersSmallCruiseFixtureReadsWithoutErrors) {
    auto run = ImportFile(std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 4) << run.errorText;
    EXPECT_NE(run.errorText.find("Error @ Import file record 500\n      : 90 custom values of the file were not kept: "
                                 "the document does not define their custom fields (tract fields 1, 2; stratum "
                                 "fields 1, 2; plot fields 1, 2; tree fields 1, 2, 3)."),
              std::string::npos)
        << run.errorText;
    for (const char* renamed :
         {"Error @ Import file record 324\n      : Tree category A 0 is \"Live\" in the file and \"Leav\" in the "
          "document: its trees keep the number under the document's name.\n",
          "Error @ Import file record 324\n      : Tree category B 0 is \"None\" in the file and \"TBA\" in the "
          "document: its trees keep the number under the document's name.\n",
          "Error @ Import file record 369\n      : Tree category A 1 is \"Cull\" in the file and \"Cut\" in the "
          "document: its trees keep the number under the document's name.\n"})
        EXPECT_NE(run.errorText.find(renamed), std::string::npos) << renamed << run.errorText;
    EXPECT_EQ(doc->PlotCount, 12u);

    doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    qvtest::NameFixtureCategories(*doc);
    doc->CustomTractFieldsDefined = doc->CustomStratumFieldsDefined = doc->CustomPlotFieldsDefined = 1;
    doc->CustomTreeFieldsDefined = 1;
    for (std::size_t f = 0; f < 2; ++f)
        doc->CustomTractFieldInUse[f] = doc->CustomStratumFieldInUse[f] = doc->CustomPlotFieldInUse[f] = 1;
    for (std::size_t f = 0; f < 3; ++f) doc->CustomTreeFieldInUse[f] = 1;
    run = ImportFile(std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
    EXPECT_EQ(doc->PlotCount, 12u);
}

// Stratum parameter blocks: a stratum's record (no plot identity) joins the
// stratum list by name, a way point's record the way-point list.
TEST_F(ImportTest, StratumParameterBlocksAreFiledByKind) {
    const auto block = [](int version, const std::string& stratum, const std::string& plot) {
        std::string text = "@@ StratumPS\r\n" + std::to_string(version) + "\r\n" + stratum + "\r\n";
        const int lines = version == 0 ? 72 : version == 1 ? 83 : version == 2 ? 123 : 124;
        for (int line = 4; line <= lines + 1; ++line) text += (line == 74 ? plot : std::string("0")) + "\r\n";
        return text;
    };
    doc->StratumPlotSizeList.clear();
    doc->WaypointPlotSizeList.clear();
    const auto run = Import(std::string(kHeader) + "@ STRATUM PINE 10\r\n" + block(3, "PINE", "") +
                            block(1, "NOWHERE", "") + block(3, "PINE", "P7") + block(3, "PINE", "") + kPlot);
    ASSERT_EQ(run.result, 0) << run.errorText;
    ASSERT_EQ(doc->StratumPlotSizeList.size(), 1u);
    EXPECT_EQ(doc->StratumPlotSizeList[0].stratumName, "PINE");
    ASSERT_EQ(doc->WaypointPlotSizeList.size(), 1u);
    EXPECT_EQ(doc->WaypointPlotSizeList[0].plotId, "P7");
    EXPECT_EQ(doc->PlotCount, 1u);
}

TEST_F(ImportTest, HeaderMeasurementKindAndUnits) {
    struct Case {
        const char* header;
        int metric, kind;
    } cases[] = {
        {"QuorvelStandardAsciiPlotPointDataImportFile", 0, 0},
        {"QuorvelStandardAsciiPlotPointDataImportFileStandardCruise-Metric", 1, 0},
        {"QuorvelStandardAsciiPlotPointDataImportFileRemeasurementCruise", 0, 1},
        {"  QuorvelStandardAsciiPlotPointDataImportFileAuditCruise-Metric-x", 1, 2},
        {"QuorvelStandardAsciiPlotPointDataImportFileStandardCruise-metric", 0, 0},
    };
    for (const Case& c : cases) {
        doc->AlternateMeasurement = 0;
        const auto run = Import(std::string("\r\n\r\n") + c.header + "\r\n");
        EXPECT_EQ(run.result, 0) << c.header;
        EXPECT_EQ(run.info.fileMetric, c.metric) << c.header;
        EXPECT_EQ(doc->AlternateMeasurement, c.kind) << c.header;
        EXPECT_EQ(run.info.linesRead, 3u);
    }
}

// Special convention 21 gives the one stratum of the file the tract area.
TEST_F(ImportTest, ConventionTwentyOneSetsTheStratumArea) {
    const auto run = Import(std::string(kHeader) + "/| 05| TractArea | 75\r\n/| 19| SpecialConvention | 21\r\n" +
                            "@ STRATUM Ridge\r\n" + kPlot + "@ STRATUM Ridge\r\n" + kPlot);
    ASSERT_EQ(run.result, 0) << run.errorText;
    const auto it = std::find(doc->StratumNames.begin(), doc->StratumNames.end(), "Ridge");
    ASSERT_NE(it, doc->StratumNames.end());
    EXPECT_DOUBLE_EQ(doc->StratumAreas[std::size_t(it - doc->StratumNames.begin())], 75.0);
}

// ------------------------------------------------------------------ plots

TEST_F(ImportTest, PlotKindWordsAndDisplayGrid) {
    struct Case {
        const char* word;
        int kind, grid;
    } cases[] = {{"POINT1", 1, 1}, {"PLOT", 0, 0}, {"PLOT12", 99, 2}, {"Count0", 3, 0}, {"2", 2, 0}};
    std::string text = std::string(kHeader) + "/| 04| CruiseType | 1\r\n";
    for (const Case& c : cases) text += std::string(c.word) + " 10 0.01\r\n";
    ASSERT_EQ(Import(text).result, 0);
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        Plot(i);
        EXPECT_EQ(doc->PlotKind, cases[i].kind) << cases[i].word;
        EXPECT_EQ(doc->PlotDisplayGrid, cases[i].grid) << cases[i].word;
    }
}

TEST_F(ImportTest, KeepWordAndTallies) {
    const auto run = Import(std::string(kHeader) + "Plot0 0.1 0.01 Deleted\r\nPlot1 0.1 0.01 Keep\r\nPlot0 0.1 0.01 0\r\n");
    ASSERT_EQ(run.result, 0);
    Plot(0);
    EXPECT_EQ(doc->PlotStatus, 0);
    Plot(1);
    EXPECT_EQ(doc->PlotStatus, 1);
    EXPECT_EQ(doc->PlotTallies[0], 1);  // active
    EXPECT_EQ(doc->PlotTallies[4], 1);  // active, grid 1
    EXPECT_EQ(doc->PlotTallies[5], 2);  // inactive
    EXPECT_EQ(doc->PlotTallies[7], 2);  // inactive measured
}

// A BAF's range (1.5 to 65) is checked on the value as the file gives it: a
// metric file's 16 m2/ha is a fair factor, its 1.0 m2/ha is not. A
// substituted pending value is not converted a second time. The pulpwood
// factor of a plot is checked the same way.
TEST_F(ImportTest, MetricBafIsCheckedAsTheFileGivesIt) {
    MeasurementSystem = 1;
    const std::string text = std::string("QuorvelStandardAsciiPlotPointDataImportFileStandardCruise-Metric\r\n") +
                             "/| 04| CruiseType | 1\r\n/| 06| MainPlotSz-BAF | 2.0\r\n"
                             "/| 08| PulpwoodPlotType | 1\r\n/| 09| PulpwoodPlotSz-BAF | 3.0\r\n"
                             "Point1 1.0 0.01\r\nPoint1 16 0.01\r\nPoint1 0 0.01\r\n"
                             "Point1 16 0.01 Point 20\r\nPoint1 16 0.01 Point 1.0\r\n";
    const auto run = Import(text);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.errors, 2) << run.errorText;  // the main 1.0 m2/ha and the pulpwood 1.0 m2/ha
    EXPECT_NE(run.errorText.find("Import file record 6\n"), std::string::npos) << run.errorText;
    EXPECT_NE(run.errorText.find("Import file record 10\n"), std::string::npos) << run.errorText;
    const double factor = 4.355999999538659;  // m2/ha to ft2/ac
    const struct {
        double main, pulpwood;
    } plots[] = {{2.0, 3.0}, {16.0, 3.0}, {2.0, 3.0}, {16.0, 20.0}, {16.0, 3.0}};
    for (std::uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Plot(i);
        EXPECT_NEAR(doc->PlotSize, plots[i].main * factor, 1e-9);
        if (i >= 3) EXPECT_NEAR(doc->PwPlotSize, plots[i].pulpwood * factor, 1e-9);
    }
}

// A metric cruise text holds centimetres, decimetres and hectares; an English
// program reads it into the same inches, feet and acres as a metric one.
class MetricTextInEitherProgram : public ImportTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Programs, MetricTextInEitherProgram, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "Metric" : "English");
                         });

TEST_P(MetricTextInEitherProgram, TreesAndPlotsComeInEnglishUnits) {
    MeasurementSystem = GetParam();
    const double cm = 1 / 2.54, dm = 1 / 3.048, ha = 1 / 0.40468564224;  // an inch is 2.54 cm, a foot 0.3048 m
    const auto run = Import(std::string("QuorvelStandardAsciiPlotPointDataImportFileStandardCruise-Metric\r\n") +
                            "Plot0 0.1 0.01\r\n" + "WO 1 45.7 98 98 0 20 78 SL 0 183 0.5 1.2 No No No 0 0\r\n");
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.errors, 0) << run.errorText;
    Plot(0);
    EXPECT_NEAR(doc->PlotSize, 0.1 * ha, 1e-6);
    EXPECT_NEAR(doc->ReproPlotSize, 0.01 * ha, 1e-6);
    Page(0);
    EXPECT_NEAR(doc->TreeDbh[0], 45.7 * cm, 1e-4);  // 17.99 in, not 45.7
    EXPECT_NEAR(doc->TreeMerchHeight[0], 98 * dm, 1e-4);
    EXPECT_NEAR(doc->TreeSawHeight[0], 98 * dm, 1e-4);
    EXPECT_NEAR(doc->TreeHeight[0], 183 * dm, 1e-4);
    EXPECT_EQ(doc->TreeTm[0], 8.0f);  // 7.87 in, whole
    EXPECT_NEAR(doc->TreeRadialGrowth[0], 0.5 * cm, 1e-5);
    EXPECT_NEAR(doc->TreeBarkThickness[0], 1.2 * cm, 1e-5);
}

TEST_F(ImportTest, ReproductionSizeThresholdChoosesAreaOrFactor) {
    MeasurementSystem = 1;
    // English file in a metric program: rounded in metric, back unrounded.
    ASSERT_EQ(Import(std::string(kHeader) + "Plot0 0.1 0.25\r\nPlot0 0.1 0.5\r\n").result, 0);
    Plot(0);
    EXPECT_NEAR(doc->ReproPlotSize, std::round(0.25 * 0.40468564218622655 * 1e6) / 1e6 * 2.471053815, 1e-6);
    Plot(1);
    EXPECT_NEAR(doc->ReproPlotSize, std::round(0.5 * 0.22956841141090667 * 1e6) / 1e6 * 4.355999999538659, 1e-6);
}

// The parameter record's size is a float before its limit test: 0.33333334,
// the float nearest one third, lies above 0.33333333333 and converts as a
// factor, which a plot without a size of its own then takes.
TEST_F(ImportTest, ReproductionParameterNearOneThirdIsAFactor) {
    MeasurementSystem = 1;
    ASSERT_EQ(Import(std::string(kHeader) + "/| 07| ReproductionPlotSz | 0.33333334\r\nPlot0 0.1 0\r\n").result, 0);
    Plot(0);
    const double third = static_cast<float>(0.33333334);
    EXPECT_NEAR(doc->ReproPlotSize, std::round(third * 0.22956841141090667 * 1e6) / 1e6 * 4.355999999538659, 3e-7);
}

// ------------------------------------------------------------ plot times

class PlotTimes : public ImportTest, public ::testing::WithParamInterface<const char*> {};

std::string ExtensionWithBeginTime(const std::string& begin) {
    return std::string("# 0 10 0 1 0 1000 8 0 0 0 0 0 1 0 0 0 0 0 ") + begin +
           " 03/14/2024-08:40:00 03/14/2024-08:10:00 03/14/2024-08:40:00\r\n";
}

TEST_P(PlotTimes, ReadAsUtcWhateverTheTimeZone) {
    const char* saved = std::getenv("TZ");
    const std::string keep = saved ? saved : "";
    setenv("TZ", GetParam(), 1);
    tzset();
    const auto run = Import(std::string(kHeader) + kPlot + ExtensionWithBeginTime("03/14/2024-08:10:00") + kPlot +
                            ExtensionWithBeginTime("02/29/2024-23:59:59"));
    if (saved) setenv("TZ", keep.c_str(), 1); else unsetenv("TZ");
    tzset();
    ASSERT_EQ(run.result, 0) << run.errorText;
    Plot(0);
    EXPECT_EQ(doc->BeginTime, 1710403800);
    EXPECT_EQ(doc->EndTime, 1710405600);
    Plot(1);
    EXPECT_EQ(doc->BeginTime, 1709251199);
}

INSTANTIATE_TEST_SUITE_P(Zones, PlotTimes, ::testing::Values("UTC0", "CST6CDT,M3.2.0,M11.1.0", "NZST-12NZDT"));

TEST_F(ImportTest, ImpossibleTimesAreFatal) {
    for (const char* t : {"02/29/2023-10:00:00", "13/01/2024-10:00:00", "00/10/2024-10:00:00",
                          "03/14/2024-24:00:00", "03/14/2024-10:60:00", "03/14/1899-10:00:00",
                          "03/14/2024-1O:00:00", "3/14/2024-10:00:00"}) {
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(kHeader) + kPlot + ExtensionWithBeginTime(t));
        EXPECT_EQ(run.result, 1) << t;
        EXPECT_NE(run.errorText.find("Fatal error. Bad date/time string."), std::string::npos) << t;
    }
}

TEST_F(ImportTest, ExtensionWithoutGrowthIntervalReadsNoMore) {
    const auto run = Import(std::string(kHeader) + kPlot + "# 160 0 1 1 1 1003 9 44 0 0 0 0 1\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    Plot(0);
    EXPECT_EQ(doc->LogsToFeetFactor, 160);
    EXPECT_NE(doc->MaxLogs, 9);
    EXPECT_NE(doc->DbhMeasurementPrecision, 1003);
}

// ------------------------------------------------------------------ trees

TEST_F(ImportTest, TreeValuesAndTheirLimits) {
    const auto run = Import(std::string(kHeader) + kPlot + TreeLine("xxxxx", "12.5") + TreeLine("RO", "1", "8.0", "3 99") +
                            TreeLine("RO", "1", "8.0", "16 300") + TreeLine("RO", "1", "8.0", "0 -1") +
                            "HI 1 9 10 10 0 7.6 120 cull 12.4 55 25 1 Yes y\r\n");
    ASSERT_EQ(run.result, 0);
    Plot(0);
    Page(0);
    EXPECT_EQ(doc->TreeSpecies[0], "");
    EXPECT_EQ(doc->TreeCount[0], 13);
    EXPECT_EQ(doc->TreeRecordType[1], 3);
    EXPECT_EQ(doc->TreeDefect[1], 99);
    // A byte is checked as the whole number: 300 is an error, not its low byte 44.
    EXPECT_EQ(doc->TreeRecordType[2], 0);
    EXPECT_EQ(doc->TreeDefect[2], 0);
    EXPECT_EQ(doc->TreeDefect[3], 0);
    EXPECT_EQ(run.errors, 5) << run.errorText;  // tree type, two defects, FC, RadG
    EXPECT_NE(run.errorText.find("Illegal tree type"), std::string::npos);
    EXPECT_NE(run.errorText.find("Percent defect is out of range."), std::string::npos);
    EXPECT_EQ(doc->TreeProduct[4], 5);
    EXPECT_FLOAT_EQ(doc->TreeTm[4], 8.0f);
    EXPECT_FLOAT_EQ(doc->TreeExtraDiameter[4], 8.0f);
    EXPECT_FLOAT_EQ(doc->TreeFormClass[4], 99.0f);
    EXPECT_EQ(doc->TreeAge[4], 12);
    EXPECT_FLOAT_EQ(doc->TreeRadialGrowth[4], 19.99f);
    EXPECT_EQ(doc->TreeRp[4], 1);
    EXPECT_EQ(doc->TreeOp[4], 1);
    EXPECT_EQ(doc->RecordTypesInUse, 1);
}

TEST_F(ImportTest, StumpLayout) {
    const auto run = Import(std::string(kHeader) + "/| 04| CruiseType | 3\r\n" + kPlot +
                            "WO 1 14 0.5 SL 12 32 78 5 60 25 0.2 0 1 0\r\n");
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.errors, 1);  // RadG
    Plot(0);
    Page(0);
    EXPECT_FLOAT_EQ(doc->TreePulpHeight[0], 14.0f);
    EXPECT_FLOAT_EQ(doc->TreeSawHeight[0], 0.5f);
    EXPECT_EQ(doc->TreeProduct[0], 4);
    EXPECT_FLOAT_EQ(doc->TreeDbh[0], 12.0f);
    EXPECT_FLOAT_EQ(doc->TreeRadialGrowth[0], 9.99f);
    EXPECT_EQ(doc->TreeOp[0], 1);
}

// The reader's product codes start from the defaults for every file.
TEST_F(ImportTest, ProductCodeTableIsResetForEachFile) {
    const auto first = Import(std::string(kHeader) + "/| 50| TreeProductCodes | XA XB XC XD XE\r\n" + kPlot +
                              "WO 1 12 32 32 0 8 78 XB 0 60 0 0 No No\r\n");
    ASSERT_EQ(first.result, 0);
    EXPECT_EQ(first.errors, 0);
    Plot(0);
    Page(0);
    EXPECT_EQ(doc->TreeProduct[0], 1);
    doc->ResetDocumentDefaults(0);
    const auto second = Import(std::string(kHeader) + kPlot + "WO 1 12 32 32 0 8 78 XB 0 60 0 0 No No\r\n");
    EXPECT_EQ(second.errors, 1);
    EXPECT_NE(second.errorText.find("Illegal product field code."), std::string::npos);
}

TEST_F(ImportTest, ProductCodesOfFourCharactersReadByColumns) {
    const auto run = Import(std::string(kHeader) + "/| 50| TreeProductCodes | AAAAPULPCHIPPEELSAWL\r\n" + kPlot +
                            "WO 1 12 32 32 0 8 78 peel 0 60 0 0 No No\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    Plot(0);
    Page(0);
    EXPECT_EQ(doc->TreeProduct[0], 3);
}

TEST_F(ImportTest, TreePagesFillAndFlush) {
    std::string text = std::string(kHeader) + kPlot;
    for (int i = 0; i < 45; ++i) text += TreeLine("WO", "1", std::to_string(5 + i % 20));
    text += kPlot + TreeLine("RO");
    ASSERT_EQ(Import(text).result, 0);
    Plot(0);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NE(doc->PageList[k], 0xFFFFFFFFu) << k;
    EXPECT_EQ(doc->PageList[3], 0xFFFFFFFFu);
    Page(2);
    EXPECT_FLOAT_EQ(doc->TreeDbh[4], 5.0f + 44 % 20);
    Plot(1);
    Page(0);
    EXPECT_EQ(doc->TreeSpecies[0], "RO");
}

TEST_F(ImportTest, TreeExtensionAndCustomValues) {
    doc->CustomTreeTexts2[3] = "Sound\tRotten\tHollow\t";
    const auto run = Import(std::string(kHeader) + kPlot + TreeLine() + "& 003Cull 001Live 0.75 0\r\n" +
                            "% 0 1 Oak,^red 1 4 012Oak 2 5 a|b 3 2 1\r\n% 4 7 5000000000 5 2 5 6 1 *\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    Plot(0);
    Page(0);
    EXPECT_EQ(doc->TreeCategoryA[0], 3);
    EXPECT_EQ(doc->TreeCategoryB[0], 1);
    EXPECT_FLOAT_EQ(doc->TreeExtraFloat1[0], 0.75f);
    // Lines the writer separates by blanks are split at blanks, so commas
    // inside values stay in the values; the bars of a Lat/Lng value are the
    // commas the writer put bars for.
    EXPECT_EQ(doc->CustomTreeTexts[0][0], "Oak, red");
    EXPECT_EQ(doc->CustomTreeBytes2[1][0], 12);
    EXPECT_EQ(doc->CustomTreeTexts[1][0], "Oak");
    EXPECT_EQ(doc->CustomTreeTexts[2][0], "a,b");
    EXPECT_EQ(doc->CustomTreeTexts[3][0], "Rotten");
    EXPECT_EQ(DoubleBitsToInt64(doc->CustomTreeValues[4][0]), 5000000000LL);
    EXPECT_EQ(doc->CustomTreeTexts[4][0], "1");
    EXPECT_EQ(doc->CustomTreeBytes2[5][0], 5);
    EXPECT_EQ(doc->CustomTreeTexts[5][0], "");
    EXPECT_EQ(doc->CustomTreeTexts[6][0], "");
    EXPECT_EQ(doc->CustomTreeBytes1[4][0], 7);
}

// ----------------------------------------------------------------- grades

TEST_F(ImportTest, GradeRecordsFillTheSegmentString) {
    const auto run = Import(std::string(kHeader) + kPlot + TreeLine() +
                            "+ 01 ^05LG_2 ^00SW ^00PW ^00XX ^00TIP ^00SW ^00SW 30 120 BR 5\r\n\r\n"
                            "+ 02 ^0312 150 0 0 0 0 0\r\n+ 03 101 100 0 0 0 0 0\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 4) << run.errorText;
    EXPECT_NE(run.errorText.find("Error @ Import file record 7\n      : Segment defect percent"), std::string::npos)
        << run.errorText;
    Plot(0);
    Page(0);
    const std::string& s = doc->TreeSegments[0];
    ASSERT_EQ(s.size(), kSegmentStringLength);
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 2);  // status 5 becomes 2
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 3);  // BR
    float top = 0, stump = -1, length = 0;
    UnpackFloatFromString(2, &top, s);
    UnpackFloatFromString(10, &stump, s);
    EXPECT_FLOAT_EQ(top, 100.0f);
    EXPECT_FLOAT_EQ(stump, 0.0f);
    EXPECT_EQ(static_cast<unsigned char>(s[kSegmentStart]), 165);
    EXPECT_EQ(static_cast<unsigned char>(s[kSegmentStart + 3 * kSegmentBytes]), 255);
    UnpackFloatFromString(kSegmentStart + 1, &length, s);
    EXPECT_FLOAT_EQ(length, static_cast<float>(12 | 3 << 10));
    UnpackFloatFromString(kSegmentStart + 1 + kSegmentBytes, &length, s);
    EXPECT_FLOAT_EQ(length, 99.0f);
    EXPECT_EQ(static_cast<unsigned char>(s[kSegmentStart + 5]), 0);
    EXPECT_EQ(static_cast<unsigned char>(s[kSegmentStart + 5 + kSegmentBytes]), 100);
}

// ------------------------------------------------------ parameter records

TEST_F(ImportTest, ParameterRecordsReachTheDocumentAtTheEnd) {
    const std::string longName(60, 'N');
    const auto run = Import(std::string(kHeader) + "/| 01| CruiseDate | March 14 2024 in the early morning\r\n" +
                            "/| 02| TractID | " + longName + "\r\n/| 02| TractID | Second, Last\r\n" +
                            "/| 04| CruiseType | double point\r\n/| 04| CruiseType | 02\r\n" +
                            "/| 05| TractArea | 0.005\r\n/| 18| DbhMeasPrecision | 5\r\n" +
                            "/| 21| PlotIDCase | 1\r\n/| 60| TractCustomData | 3 4 012Oak\r\n");
    ASSERT_EQ(run.result, 0);
    // The tract's custom value is one the document does not define: a third line says so.
    EXPECT_NE(run.errorText.find("1 custom value of the file was not kept"), std::string::npos) << run.errorText;
    EXPECT_EQ(run.errors, 3) << run.errorText;  // cruise type 02, tract area, the custom value
    EXPECT_EQ(doc->CruiseDate, std::string("March 14 2024 in the early morning").substr(0, 25));
    EXPECT_EQ(doc->TractId, "Second, Last");
    EXPECT_EQ(doc->CruiseType, 2);
    EXPECT_DOUBLE_EQ(doc->TractArea, 1.0);
    EXPECT_EQ(doc->DbhPrecision, 1000);
    EXPECT_EQ(doc->PlotIdCase, 1);
    EXPECT_EQ(doc->CustomTractBytes[3], 12);
    EXPECT_EQ(doc->CustomTractTexts[3], "Oak");
}

// The writer puts a bar for each comma of a Lat/Lng or barcode value, also in
// a tract custom record, whose fields are themselves separated by bars: the
// file reads back whole, with the commas.
TEST_F(ImportTest, LatLngAndBarcodeValuesComeBackWithTheirCommas) {
    doc->CustomTractFieldsDefined = doc->CustomPlotFieldsDefined = 1;
    doc->CustomTractFieldInUse[4] = doc->CustomTractFieldInUse[6] = 1;
    doc->CustomTractFieldTypes[4] = doc->CustomPlotFieldTypes[0] = 4;  // Lat/Lng
    doc->CustomTractFieldTypes[6] = doc->CustomPlotFieldTypes[1] = 7;  // barcode
    doc->CustomPlotFieldInUse[0] = doc->CustomPlotFieldInUse[1] = 1;
    const auto run = Import(std::string(kHeader) + "/| 60| TractCustomData    | 4 5 31.4|-92.1\r\n" +
                            "/| 60| TractCustomData    | 6 8 A|B|C\r\n~| 60| TractCustomData    | 4 5 30|-91\r\n" +
                            "/| 02| TractID | After\r\n" + kPlot + "** 0 5 45.5|-70.25 1 8 X|Y\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
    EXPECT_EQ(doc->CustomTractTexts[4], "31.4,-92.1");
    EXPECT_EQ(doc->CustomTractTexts[6], "A,B,C");
    EXPECT_EQ(doc->CustomTractTextsAlt[4], "30,-91");
    EXPECT_EQ(doc->TractId, "After");
    Plot(0);
    EXPECT_EQ(doc->CustomPlotTexts[0], "45.5,-70.25");
    EXPECT_EQ(doc->CustomPlotTexts[1], "X,Y");
}

// A parameter value the reader cannot use is reported with its own line and
// the document's value stands in; the import goes on.
TEST_F(ImportTest, RefusedParameterValuesKeepTheDocumentsValue) {
    struct Case {
        const char* record;
        const char* message;
    };
    const Case cases[] = {
        {"/| 04| CruiseType | 02", "Invalid cruise type/method."},
        {"/| 04| CruiseType | plotting", "Invalid cruise type/method."},
        {"/| 05| TractArea | 0.01", "Invalid tract land area."},
        {"~| 05| TractArea | 0.1", "Invalid land area."},
        {"/| 07| ReproductionPlotSz | 2000", "Reproduction plot size is out of range."},
        {"/| 14| SubMerchPlotSz | 2000", "Sub-merch plot size is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->CruiseType = 1;
        doc->TractArea = 42.0;
        doc->TractAreaAlt = 41.0;
        doc->DefaultReproPlotSize = 0.004f;
        doc->DefaultSubmerchPlotSize = 0.02;
        // The plot takes the reproduction and sub-merchantable sizes from the
        // parameters, as its own are 0.
        const auto run = Import(std::string(kHeader) + c.record + "\r\nPOINT 10 0 0 MAIN 0 KEEP 1\r\n");
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, 1) << run.errorText;
        EXPECT_NE(run.errorText.find(std::string("      : ") + c.message + "\n"), std::string::npos) << run.errorText;
        EXPECT_EQ(doc->CruiseType, 1);
        EXPECT_DOUBLE_EQ(doc->TractArea, 42.0);
        EXPECT_DOUBLE_EQ(doc->TractAreaAlt, 41.0);
        Plot(0);
        EXPECT_FLOAT_EQ(doc->ReproPlotSize, 0.004f);
        EXPECT_DOUBLE_EQ(doc->SubmerchPlotSize, 0.02);
    }
}

TEST_F(ImportTest, AppendKeepsTheDocumentsTractValues) {
    ASSERT_EQ(Import(std::string(kHeader) + "/| 02| TractID | First\r\n/| 05| TractArea | 50\r\n" + kPlot).result, 0);
    const auto run = Import(std::string(kHeader) + "/| 02| TractID | Second\r\n/| 05| TractArea | 70\r\n" +
                            "@ ADDACRES 10\r\n" + kPlot);
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(doc->PlotCount, 2u);
    EXPECT_EQ(doc->TractId, "First");
    EXPECT_DOUBLE_EQ(doc->TractArea, 60.0);
}

// ------------------------------------------------------------ directives

TEST_F(ImportTest, StratumDirectivesKeepTheirAreas) {
    const auto run = Import(std::string(kHeader) + "@ STRATUM Upland 80.25\r\n@ STRATUM Ridge\r\n" +
                            "@ STRATUMACRES Ridge 12.5\r\n@ STRATUM Upland 0\r\n@ SETACRESTO 200\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    const auto area = [&](const std::string& name) {
        const auto it = std::find(doc->StratumNames.begin(), doc->StratumNames.end(), name);
        return it == doc->StratumNames.end() ? -99.0 : doc->StratumAreas[std::size_t(it - doc->StratumNames.begin())];
    };
    EXPECT_DOUBLE_EQ(area("Upland"), 80.25);
    EXPECT_DOUBLE_EQ(area("Ridge"), 12.5);
    // In a new document the pending tract area (here the document's own) is
    // written over the directive's at the end of the file.
    EXPECT_DOUBLE_EQ(doc->TractArea, 1.0);
}

// A merge appends the other document's text: its stratum lines must not
// change the areas of the strata the document already has.
TEST_F(ImportTest, AppendedStratumDirectivesKeepTheDocumentsAreas) {
    ASSERT_EQ(Import(std::string(kHeader) + "@ STRATUM Upland 80.25\r\n" + kPlot).result, 0);
    const auto run = Import(std::string(kHeader) + "@ STRATUM Upland 30.00\r\n@ STRATUM Ridge 12.00\r\n" + kPlot);
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(doc->PlotCount, 2u);
    const auto area = [&](const std::string& name) {
        const auto it = std::find(doc->StratumNames.begin(), doc->StratumNames.end(), name);
        return it == doc->StratumNames.end() ? -99.0 : doc->StratumAreas[std::size_t(it - doc->StratumNames.begin())];
    };
    EXPECT_DOUBLE_EQ(area("Upland"), 80.25);
    EXPECT_DOUBLE_EQ(area("Ridge"), 12.0);
    // The explicit directive still sets an existing stratum's area.
    ASSERT_EQ(Import(std::string(kHeader) + "@ STRATUMACRES Upland 40\r\n" + kPlot).result, 0);
    EXPECT_DOUBLE_EQ(area("Upland"), 40.0);
}

// The writer puts custom texts on blank-separated lines, with their commas
// as they are and a Lat/Lng value's commas as bars; neither splits the line
// again, and the bars read back as the commas they stand for.
TEST_F(ImportTest, CustomTextsKeepTheirCommasAndBars) {
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[0] = doc->CustomTreeFieldInUse[1] = 1;
    const auto run = Import(std::string(kHeader) + kPlot + "WO 1 12 32 32 0 8 78 SL 0 60 0 0 No No\r\n" +
                            "% 0 3 Red,Oak 1 5 a|b|c\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
    Plot(0);
    Page(0);
    EXPECT_EQ(doc->CustomTreeTexts[0][0], "Red,Oak");
    EXPECT_EQ(doc->CustomTreeTexts[1][0], "a,b,c");  // a Lat/Lng value: its bars were commas
}

// The document keeps custom values only of the fields it defines: the
// import says once how many values of the file it could not keep, and of
// which fields. Empty values are not counted; with the fields defined
// nothing is said.
TEST_F(ImportTest, CustomValuesOfFieldsTheDocumentLacksAreCounted) {
    const std::string text = std::string(kHeader) + "/| 60| TractCustomData    | 1 1 Ana^Ruiz\r\n" + kPlot +
                             "** 0 4 000North 1 0 2.5\r\n" + TreeLine() + "% 0 0 40 1 3 * 2 1 crook\r\n";
    const char* const kNote = "custom values of the file were not kept";
    doc->CustomTractFieldsDefined = doc->CustomPlotFieldsDefined = doc->CustomStratumFieldsDefined = 0;
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[0] = 1;
    auto run = Import(text);
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 1) << run.errorText;
    EXPECT_NE(run.errorText.find(std::string("4 ") + kNote +
                                 ": the document does not define their custom fields (tract field 2; plot fields 1, 2; "
                                 "tree field 3)."),
              std::string::npos)
        << run.errorText;

    doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    doc->CustomTractFieldsDefined = doc->CustomPlotFieldsDefined = doc->CustomTreeFieldsDefined = 1;
    doc->CustomTractFieldInUse[1] = doc->CustomPlotFieldInUse[0] = doc->CustomPlotFieldInUse[1] = 1;
    doc->CustomTreeFieldInUse[0] = doc->CustomTreeFieldInUse[2] = 1;
    run = Import(text);
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errorText.find(kNote), std::string::npos) << run.errorText;
    EXPECT_EQ(doc->CustomTractTexts[1], "Ana Ruiz");
}

// ------------------------------------------- strata, locations, polygons

TEST_F(ImportTest, StratumBlocksCreateOrJoinStrata) {
    doc->CustomStratumTexts2[2] = "Pine\tHardwood\t";
    const auto run = Import(std::string(kHeader) + "/| 22| StratumIDCase | 1\r\n" + "??[ 0 Upland 80.25\r\n" +
                            "?? 0 1 Old^field 1 0 3.5 2 2 1\r\n??]\r\n??[ 0 upland 81\r\n??]\r\n??[ 1 Bottom 40\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(doc->StratumRecordCount, 2);
    ASSERT_EQ(doc->ReadStratumRecord(0, 0), 1);
    EXPECT_EQ(doc->StratumId, "UPLAND");
    EXPECT_DOUBLE_EQ(doc->StratumAcres, 81.0);
    EXPECT_EQ(doc->CustomStratumTexts[0], "Old field");
    EXPECT_DOUBLE_EQ(doc->CustomStratumValues[1], 3.5);
    EXPECT_EQ(doc->CustomStratumTexts[2], "Hardwood");
    ASSERT_EQ(doc->ReadStratumRecord(1, 1), 1);
    EXPECT_EQ(doc->StratumId, "BOTTOM");
    EXPECT_EQ(doc->StratumStatus, 1);
}

TEST_F(ImportTest, PlotLocationsAndCustomValues) {
    const auto run = Import(std::string(kHeader) + kPlot + "*  Upland  " + std::string(25, 'P') +
                            " -92.5 34.25 Ann 310.5\r\n" + "** 0 1 a,^b 1 0 2.5\r\n" + kPlot +
                            "*  '' '' 1 2\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    Plot(0);
    EXPECT_EQ(doc->StratumId, "Upland");
    EXPECT_EQ(doc->PlotId, std::string(20, 'P'));
    EXPECT_DOUBLE_EQ(doc->Longitude, -92.5);
    EXPECT_DOUBLE_EQ(doc->Latitude, 34.25);
    EXPECT_EQ(doc->CruiserId, "Ann");
    EXPECT_DOUBLE_EQ(doc->LocationValue, 310.5);
    EXPECT_EQ(doc->CustomPlotTexts[0], "a, b");
    EXPECT_DOUBLE_EQ(doc->CustomPlotValues[1], 2.5);
    Plot(1);
    EXPECT_EQ(doc->CruiserId, "Unknown");
}

TEST_F(ImportTest, PolygonAndDescriptorBlocks) {
    std::string text = std::string(kHeader) + "/| 51| ExtStandID | DataBlock\r\n";
    for (int i = 0; i < 12; ++i) text += "Key" + std::to_string(i) + ", v" + std::to_string(i) + ", , w\r\n";
    text += "/| 52| ExtStandPolygon | VariableDataBlock\r\n"
            "Begin_Polygon_Ring, 4, 0\r\n1, 2\r\n3, 4\r\n\r\n5, 6\r\n1, 2\r\nEnd_Polygon_Ring, 4\r\n"
            "begin-polygon-hole, 4, 1\r\n0, 0\r\n0, 1\r\n1, 1\r\n0, 0\r\nEndPolygonHole\r\nEndDataBlock\r\n";
    const auto run = Import(text);
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(doc->DescriptorHeader.substr(0, 10), "Key0\tKey1\t");
    EXPECT_EQ(doc->DescriptorRows[0].substr(0, 6), "v0\tv1\t");
    EXPECT_EQ(doc->DescriptorRows[1], std::string(12, '\t'));
    ASSERT_EQ(doc->TractPolygon.size(), 2u);
    EXPECT_EQ(doc->TractPolygon[0].kind, 0);
    EXPECT_EQ(doc->TractPolygon[1].kind, 1);
    EXPECT_DOUBLE_EQ(doc->TractPolygon[0].x[2], 5.0);
    EXPECT_DOUBLE_EQ(doc->TractPolygon[0].y[2], 6.0);

    // A block that holds only its end leaves the polygon as it was.
    ASSERT_EQ(Import(std::string(kHeader) + "/| 52| ExtStandPolygon | VariableDataBlock\r\nEndDataBlock\r\n").result, 0);
    EXPECT_EQ(doc->TractPolygon.size(), 2u);
}

TEST_F(ImportTest, PolygonPointCountIsBounded) {
    const auto run = Import(std::string(kHeader) +
                            "/| 52| ExtStandPolygon | VariableDataBlock\r\nBEGINPOLYGONRING, 999999999999, 0\r\n");
    EXPECT_EQ(run.result, 1);
    EXPECT_NE(run.errorText.find("Bad polygon data record."), std::string::npos);
}

// ---------------------------------------------------- line ends and locale

TEST_F(ImportTest, LineFeedOnlyAndCarriageReturnLineFeedReadAlike) {
    std::string crlf = qvtest::ReadFileBytes(qvtest::FixturePath("small_cruise.qvr"));
    std::string lf;
    for (char c : crlf)
        if (c != '\r') lf += c;
    ASSERT_EQ(Import(lf).result, 0);
    EXPECT_EQ(doc->PlotCount, 12u);
    Plot(11);
    const std::string plotId = doc->PlotId;
    Page(0);
    const float dbh = doc->TreeDbh[2];
    doc->ResetDocumentDefaults(0);
    ASSERT_EQ(Import(crlf).result, 0);
    Plot(11);
    EXPECT_EQ(doc->PlotId, plotId);
    Page(0);
    EXPECT_FLOAT_EQ(doc->TreeDbh[2], dbh);
}

TEST_F(ImportTest, NumbersIgnoreTheUsersLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    const auto run = Import(std::string(kHeader) + kPlot + TreeLine("WO", "1", "12.5"));
    ASSERT_EQ(run.result, 0);
    Plot(0);
    Page(0);
    EXPECT_FLOAT_EQ(doc->TreeDbh[0], 12.5f);
}

}  // namespace
