// The ASCII cruise file as written: record layouts byte by byte, the
// measurement selector and filter rules, and failure reporting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "io/writers/TextOutput.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/writers/WriterTestSupport.h"
#include "tests/support/CommaLocale.h"

using qvtest::FixturePlot;
using qvtest::FixtureTree;
using qvtest::OnePointPlot;
using qvtest::WriterTest;

namespace {

// A tree with every column set, for the tree-line checks.
FixtureTree FullTree() {
    FixtureTree t;
    t.species = "LP";
    t.count = 1;
    t.dbh = 12.3f;
    t.sawHeight = 32.0f;
    t.pulpHeight = 40.0f;
    t.formClass = 78.0f;
    t.product = 2;
    t.age = 35;
    t.totalHeight = 60.0f;
    t.radialGrowth = 0.8f;
    t.barkThickness = 0.45f;
    t.op = 1;
    t.defect = 10;
    t.categoryA = 1;
    return t;
}

}  // namespace

TEST_F(WriterTest, NewDocumentWritesEveryHeaderRecordInOrder) {
    const auto lines = Lines(Write());
    const std::vector<std::string> expected = {
        "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise",
        "/| 00| FileID             | PlotPointDoublePointQuorvelCruise",
        "/| 01| CruiseDate         | ",
        "/| 02| TractID            | ",
        "/| 03| Cruisers           | ",
        "/| 04| CruiseType         | 0 ",
        "/| 05| TractArea          | 1.00            ",
        "/| 06| MainPlotSz-BAF     | 0.20000         ",
        "/| 07| ReproductionPlotSz | 0.010000         ",
        "/| 08| PulpwoodPlotType   | 0",
        "/| 09| PulpwoodPlotSz-BAF | 0.10000         ",
        "/| 10| TractLocation      | ",
        "/| 11| TractOwners        | ",
        "/| 12| OtherTractInfo     | ",
        "/| 13| UseSeparatePwPlot  | 0",
        "/| 14| SubMerchPlotSz     | 0.050000         ",
        "/| 15| UseHmForHtIfTop0   | 1",
        "/| 16| FormClassIsOB      | 0",
        "/| 17| UseTotBAForDblSmp  | 0",
        "/| 18| DbhMeasPrecision   | 999",
        "/| 19| SpecialConvention  | 0",
        "/| 20| GrowthInterval     | 10",
        "/| 21| PlotIDCase         | 0",
        "/| 22| StratumIDCase      | 0",
        "/| 34| UniqueTemplateID   | GENERIC",
        "",
        "/| 50| TreeProductCodes   | AA  PW  CT  PL  SL  ",
        "/| 51| ExtStandID         | DataBlock",
        "Login, , , ",
        "Password, , , ",
        "Owner, , , ",
        "Property, , , ",
        "Forest, , , ",
        "Compartment, , , ",
        "Tract, , , ",
        "Stand, , , ",
        "TemplateID, , , ",
        "Directives, , , ",
        "Actions, , , ",
        "DataFormat, , , ",
        "",
        "/| 52| ExtStandPolygon    | VariableDataBlock",
        "EndDataBlock",
        "",
        "",
        "",
        "",
        "",
        "",
    };
    // No plots, and no stratum but the "Unknown" every document holds: the
    // file ends with the blank lines around the stratum directives.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(doc->LargestPlotTreeRecordCount, 0u);
}

// The "Unknown" stratum every document holds, and its plot-size record, are
// written when a plot stands in it or when its area or record, as the text
// shows them, differ from a new document's: otherwise a cruise read back
// would gain a stratum. A metric document holds its areas and sizes only as
// near as its units give them, and that is no difference.
TEST_F(WriterTest, TheUnknownStratumIsWrittenWhenItHoldsAPlotOrDiffersFromANewDocuments) {
    const auto hectares = [](double value) { return ConvertUnits(value, -1, UnitAcreHectare, ToEnglish); };
    const struct {
        const char* what;
        int system;
        std::function<void(CQuorvelDoc&)> change;
        bool written;
    } cases[] = {
        {"a new document", 0, [](CQuorvelDoc&) {}, false},
        {"a new metric document", 1, [](CQuorvelDoc&) {}, false},
        {"a metric area of 0.40 ha", 1, [&](CQuorvelDoc& d) { d.StratumAreas[0] = hectares(0.40); }, false},
        {"a metric plot size to the text's last decimal", 1,
         [](CQuorvelDoc& d) { d.StratumPlotSizeList[0].mainSlotSize[0] *= 1.0 + 1e-12; }, false},
        {"an area given", 0, [](CQuorvelDoc& d) { d.StratumAreas[0] = 5.0; }, true},
        {"a metric area given", 1, [&](CQuorvelDoc& d) { d.StratumAreas[0] = hectares(2.0); }, true},
        {"a plot size given", 0, [](CQuorvelDoc& d) { d.StratumPlotSizeList[0].mainSlotSize[0] = 0.25; }, true},
        {"a default species given", 1, [](CQuorvelDoc& d) { d.StratumPlotSizeList[0].defaultSpecies = "WP"; }, true},
        {"a plot in it", 0,
         [](CQuorvelDoc& d) {
             FixturePlot unknown = OnePointPlot({});
             unknown.stratum = "Unknown";
             qvtest::AddFixturePlot(d, 1, unknown);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.system;
        doc->ResetDocumentDefaults(0);
        doc->StratumNames.push_back("PINE");
        doc->StratumAreas.push_back(112.5);
        doc->StratumPlotSizeList.push_back(doc->StratumPlotSizeList[0]);
        doc->StratumPlotSizeList[1].stratumName = "PINE";
        qvtest::AddFixturePlot(*doc, 0, OnePointPlot({}));
        c.change(*doc);

        std::vector<std::string> strata, records;
        const auto lines = Lines(Write());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("@ STRATUM ", 0) == 0) strata.push_back(lines[i].substr(10, lines[i].find(' ', 10) - 10));
            if (lines[i] == "@@ StratumPS" && i + 2 < lines.size()) records.push_back(lines[i + 2]);
        }
        const std::vector<std::string> expected =
            c.written ? std::vector<std::string>{"Unknown", "PINE"} : std::vector<std::string>{"PINE"};
        EXPECT_EQ(strata, expected);
        EXPECT_EQ(records, expected);
    }
}

// A stratum list read from a code file may hold a name with blanks, commas or
// bars until the document is saved; the text names it as the document stores
// it and as its plots carry it, so the directive keeps its four fields and the
// stratum its plots and plot-size record.
TEST_F(WriterTest, AStratumNameWithBlanksIsWrittenAsItsPlotsCarryIt) {
    doc->StratumNames.push_back("Oak Flat, N|1");
    doc->StratumAreas.push_back(12.5);
    doc->StratumPlotSizeList.push_back(doc->StratumPlotSizeList[0]);
    doc->StratumPlotSizeList[1].stratumName = "Oak Flat, N|1";
    FixturePlot plot = OnePointPlot({});
    plot.stratum = "Oak Flat, N|1";
    qvtest::AddFixturePlot(*doc, 0, plot);

    std::vector<std::string> named;
    const auto lines = Lines(Write());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("@ STRATUM ", 0) == 0) named.push_back(lines[i]);
        if (lines[i] == "@@ StratumPS" && i + 2 < lines.size()) named.push_back("record " + lines[i + 2]);
        if (lines[i].rfind("*  ", 0) == 0) named.push_back("plot " + lines[i].substr(3, lines[i].find(' ', 3) - 3));
    }
    EXPECT_EQ(named, (std::vector<std::string>{"@ STRATUM OakFlatN1 12.50", "record OakFlatN1", "plot OakFlatN1"}));
}

TEST_F(WriterTest, TractTextsAreTrimmedAndLoseBarsInTheDocumentToo) {
    doc->TractId = "  Miller|Creek  ";
    doc->AuditorName = "A|B";
    const auto lines = Lines(Write());
    EXPECT_EQ(lines[3], "/| 02| TractID            | Miller Creek");
    EXPECT_EQ(doc->TractId, "  Miller Creek  ");
    EXPECT_EQ(doc->AuditorName, "A B");
}

TEST_F(WriterTest, MetricFileMarksItselfAndConvertsTractValues) {
    MeasurementSystem = 1;
    doc->TractArea = 10.0;
    doc->DefaultPlotSize = 0.2;
    const auto lines = Lines(Write());
    EXPECT_EQ(lines[0], "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise-Metric");
    EXPECT_EQ(lines[6], "/| 05| TractArea          | 4.05            ");
    EXPECT_EQ(lines[7], "/| 06| MainPlotSz-BAF     | 0.08094         ");
}

TEST_F(WriterTest, StandDescriptorKeepsValuesButNeverThePassword) {
    doc->DescriptorHeader = "Login\tPassword\tOwner\t";
    doc->DescriptorRows = {"jo\ts3cret\tMiller\t", "\tother\t\t", "a\tb\tc\t"};
    const auto lines = Lines(Write());
    const auto at = std::find(lines.begin(), lines.end(), "/| 51| ExtStandID         | DataBlock");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "Login, jo, , a");
    EXPECT_EQ(*(at + 2), "Password, , , ");
    EXPECT_EQ(*(at + 3), "Owner, Miller, , c");
    EXPECT_EQ(*(at + 4), "");
    const std::string text = Write();
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find("other"), std::string::npos);
}

TEST_F(WriterTest, PolygonWritesRingsAndHolesWithPointsOnly) {
    PolygonRingOrHoleQV ring, empty, hole;
    ring.kind = 0;
    ring.pointCount = 2;
    ring.x = {-92.5, -92.25};
    ring.y = {31.125, 31.5};
    empty.pointCount = 0;
    hole.kind = 1;
    hole.pointCount = 1;
    hole.x = {-92.375};
    hole.y = {31.25};
    doc->TractPolygon = {ring, empty, hole};
    const auto lines = Lines(Write());
    const auto at = std::find(lines.begin(), lines.end(), "/| 52| ExtStandPolygon    | VariableDataBlock");
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> expected = {
        "BEGIN_POLYGON_RING, 2, 0", " -92.50000000000,   31.12500000000", " -92.25000000000,   31.50000000000",
        "END_POLYGON_RING, 2",      "BEGIN_POLYGON_HOLE, 1, 1",         " -92.37500000000,   31.25000000000",
        "END_POLYGON_HOLE, 1",      "EndDataBlock",                     "",
        ""};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(*(at + 1 + static_cast<long>(i)), expected[i]);
}

TEST_F(WriterTest, CustomDefinitionsAndTractValues) {
    qvtest::DefineFixtureCustomFields(*doc);
    doc->CustomTractValues[0] = 1250.5;
    doc->CustomTractTexts[1] = "Ana Ruiz";
    const auto lines = Lines(Write());
    const auto types = LinesStarting(lines, "/| 70|");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], "/| 70| TractInfoTypes     | 01" + std::string(73, '0'));
    EXPECT_EQ(LinesStarting(lines, "/| 71|")[0], "/| 71| TractInfoDefines   | 11" + std::string(73, '0'));
    EXPECT_EQ(LinesStarting(lines, "/| 90|")[0], "/| 90| TreeInfoTypes      | 031" + std::string(19, '0'));
    EXPECT_EQ(LinesStarting(lines, "/| 100|")[0], "/| 100| StratumInfoTypes   | 10" + std::string(48, '0'));
    EXPECT_EQ(LinesStarting(lines, "/| 101|")[0], "/| 101| StratumInfoDefines | 11" + std::string(48, '0'));
    const auto values = LinesStarting(lines, "/| 60|");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], "/| 60| TractCustomData    | 0 0 1250.50");
    EXPECT_EQ(values[1], "/| 60| TractCustomData    | 1 1 Ana^Ruiz");
    EXPECT_TRUE(LinesStarting(lines, "~|").empty());
}

TEST_F(WriterTest, StratumBlocksPutFiveValuesOnALine) {
    qvtest::DefineFixtureCustomFields(*doc);
    for (std::size_t i = 2; i < 6; ++i) {
        doc->CustomStratumFieldInUse[i] = 1;
        doc->CustomStratumFieldTypes[i] = 0;
        doc->CustomStratumDecimals[i] = 0;
    }
    qvtest::AddFixtureStratumRecord(*doc, 0, "PINE", 112.5, 0, "closed canopy", 78.0);
    qvtest::AddFixtureStratumRecord(*doc, 1, "", 3.0, 0, "", 0.0);  // unnamed: left out
    doc->StratumNames = {"PINE", "HDWD"};
    doc->StratumAreas = {112.5, 47.5};
    const auto lines = Lines(Write());
    const auto at = std::find(lines.begin(), lines.end(), "??[ 0 PINE 112.50");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "?? 0 1 closed^canopy 1 0 78.00 2 0 0 3 0 0 4 0 0");
    EXPECT_EQ(*(at + 2), "?? 5 0 0");
    EXPECT_EQ(*(at + 3), "??]");
    EXPECT_EQ(LinesStarting(lines, "??[").size(), 1u);
    EXPECT_EQ(*(at + 4), "");
    EXPECT_EQ(*(at + 5), "");
    EXPECT_EQ(*(at + 6), "@ STRATUM PINE 112.50");
    EXPECT_EQ(*(at + 7), "@ STRATUM HDWD 47.50");
}

TEST_F(WriterTest, PlotRecordsOfAPointPlot) {
    qvtest::DefineFixtureCustomFields(*doc);
    doc->CruiseType = 1;
    FixturePlot p = OnePointPlot({FullTree()});
    p.customTexts = {"South East", ""};
    p.customLists = {3, 0};
    p.customNumbers = {0.0, 12.5};
    qvtest::AddFixturePlot(*doc, 0, p);
    const auto lines = Lines(Write());
    const auto at = std::find(lines.begin(), lines.end(), "Point0 10.00000  0.010000 0.050000 Main 10.00000 Keep      1");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at - 1), "");
    // Times in UTC: 1700000000 is 2023-11-14 22:13:20 UTC.
    const std::string ext = *(at + 1);
    EXPECT_EQ(ext.rfind("#   0 10 0 1 0 999 0 0 0 0 0 0 1 0 0 0 0 0 11/14/2023-22:13:20 11/14/2023-22:28:20 "
                        "11/14/2023-22:13:20 11/14/2023-22:28:20 0 0 0 0 0 0 0 0 0 ",
                        0),
              0u)
        << ext;
    EXPECT_EQ(*(at + 2), "*  PINE 101 -92.100000000000  31.400000000000 JO        180.00");
    EXPECT_EQ(*(at + 3), "** 0 4 003SouthEast 1 0 12.5");
    EXPECT_EQ(doc->LargestPlotTreeRecordCount, 1u);
}

TEST_F(WriterTest, PlotExtensionCarriesEveryToken) {
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({}));
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->NestedSizeCount = 2;
    doc->NestedSizeIsBaf = {0, 1, 0, 0, 0, 0, 0, 0};
    doc->NestedSizes = {0.05, 10.0, 0, 0, 0, 0, 0, 0.2};
    doc->NestedSizeLimits = {0, 4.6f, 0, 0, 0, 0, 0, 15.6f};
    doc->PlotDefaultProduct = 2;
    doc->PlotDefaultSpecies = "LP";
    doc->LogsToFeetFactor = 160;
    doc->GrowthInterval = 5;
    doc->FormClassOption = 1;
    doc->UseHmForHtIfAgeNotZero = 0;
    doc->PlotSpecialConvention = 3;
    doc->DbhMeasurementPrecision = 1002;
    doc->MaxLogs = 8;
    doc->TimeOnPlot = 12;
    doc->TimeOnPlotAlt = 14;
    doc->GpsVisitType = 0x40;
    doc->GpsVisitTypeAlt = 1;
    doc->AltTractInt = 1;  // second-measurement flag: bit 0x80 on the previous visit
    doc->HeightsAreAboveStump = 1;
    doc->PlotFrequency = 0;
    doc->SetCountToOneIfDbhGTZero = 1;
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    const auto lines = Lines(Write());
    const auto ext = LinesStarting(lines, "# ");
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_EQ(ext[0],
              "# 160 5 1 0 3 1002 8 12 14 64 129 1 0 1 0 0 0 0 11/14/2023-22:13:20 11/14/2023-22:28:20 "
              "11/14/2023-22:13:20 11/14/2023-22:28:20 2 0 1 0 0 0 0 0 0 "
              "0.0500000000 10.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 0.0000000000 "
              "0.2000000000 0.00000 4.60000 0.00000 0.00000 0.00000 0.00000 0.00000 15.60000 2 LP");
}

TEST_F(WriterTest, PlotTimesAreUtcWhateverTheLocalZone) {
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({}));
    const char* saved = std::getenv("TZ");
    const std::string savedTz = saved ? saved : "";
    std::string first;
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        setenv("TZ", zone, 1);
        tzset();
        const std::string text = Write();
        if (first.empty()) first = text;
        EXPECT_EQ(text, first) << zone;
        EXPECT_NE(text.find(" 11/14/2023-22:13:20 "), std::string::npos) << zone;
    }
    if (saved) setenv("TZ", savedTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(WriterTest, UnsetPlotTimesBecomeTheCurrentTime) {
    FixturePlot p = OnePointPlot({});
    p.beginTime = -1;
    qvtest::AddFixturePlot(*doc, 0, p);
    const std::time_t before = std::time(nullptr);
    Write();
    EXPECT_GE(doc->BeginTime, before);
    EXPECT_LE(doc->BeginTime, std::time(nullptr));
}

TEST_F(WriterTest, LocationLineIsLeftOutOnlyWhileItHoldsTheDefaults) {
    struct Case {
        const char* name;
        std::string stratum, plot, cruiser;
        double lon, lat, elev;
        const char* line;  // nullptr: no "*" line
    };
    const Case cases[] = {
        {"all defaults", "Unknown", "Unknown", "Unknown", 0, 0, 0, nullptr},
        {"unset position", "Unknown", "Unknown", "Unknown", -1, -1, 55, nullptr},
        {"empty ids", "", "", "", 0, 0, 0,
         "*  Unknown Unknown   0.000000000000   0.000000000000 Unknown          0.00"},
        {"an elevation", "Unknown", "Unknown", "Unknown", 0, 0, 12,
         "*  Unknown Unknown   0.000000000000   0.000000000000 Unknown         12.00"},
        {"blanks in ids", "Unknown", "P 7", "Unknown", 0, 0, 0,
         "*  Unknown P7   0.000000000000   0.000000000000 Unknown          0.00"},
    };
    for (const Case& c : cases) {
        qvtest::AddFixturePlot(*doc, 0, OnePointPlot({}));
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        doc->StratumId = c.stratum;
        doc->PlotId = c.plot;
        doc->CruiserId = c.cruiser;
        doc->Longitude = c.lon;
        doc->Latitude = c.lat;
        doc->LocationValue = c.elev;
        // The scratch record keeps identifiers without blanks; write the
        // members as they stand by skipping the header read.
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        const auto star = LinesStarting(Lines(Write()), "*  ");
        if (c.line == nullptr) {
            EXPECT_TRUE(star.empty()) << c.name << ": " << (star.empty() ? "" : star[0]);
        } else {
            ASSERT_EQ(star.size(), 1u) << c.name;
            EXPECT_EQ(star[0], c.line) << c.name;
        }
    }
}

TEST_F(WriterTest, TreeLinesInEnglishAndMetric) {
    FixtureTree t = FullTree();
    t.stumpHeight = 0.5f;
    doc->TreeCategoryANames[0] = "Live";
    doc->TreeCategoryANames[1] = "Cull Tree";
    doc->TreeCategoryBNames[0] = "None";
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({t}));

    const auto english = Lines(Write());
    const auto at = std::find_if(english.begin(), english.end(), [](const std::string& l) { return l.rfind("LP ", 0) == 0; });
    ASSERT_NE(at, english.end());
    EXPECT_EQ(*at, std::string("LP    ") + "    1  " + " 12.3 " + "  0.0 " + " 32.0 " + " 40.0 " + "   0  " +
                       "  78  " + "CT  " + "  35 " + " 60.0 " + "  0.80 " + " 0.45  " + "No  " + "Yes " + "No  " +
                       "0 10");
    EXPECT_EQ(*(at + 1), "& 001CullT 000None    0.50 0");

    MeasurementSystem = 1;
    const auto metric = Lines(Write());
    const auto m = std::find_if(metric.begin(), metric.end(), [](const std::string& l) { return l.rfind("LP ", 0) == 0; });
    ASSERT_NE(m, metric.end());
    // 12.3 in = 31.242 cm; 32 ft = 97.5 dm and 40 ft = 121.9 dm as whole
    // numbers; 60 ft = 182.9 dm; 0.8 in = 2.032 cm; 0.45 in = 1.143 cm.
    EXPECT_EQ(*m, std::string("LP    ") + "    1  " + " 31.2 " + "  0.0 " + " 98.0 " + "122.0 " + "   0  " +
                      "  78  " + "CT  " + "  35 " + "183.0 " + "  2.03 " + " 1.14  " + "No  " + "Yes " + "No  " +
                      "0 10");
    // 0.5 ft = 1.524 dm.
    EXPECT_EQ(*(m + 1), "& 001CullT 000None    1.52 0");
}

// A plot header holds as many page slots as the document has pages per
// plot; a slot past them is whatever an earlier plot left in memory and
// names none of this plot's pages, so its trees are not written again.
TEST_F(WriterTest, OnlyThePlotsOwnPageSlotsAreRead) {
    doc->PagesPerPlot = 2;
    doc->ComputeRecordSizes();
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({FullTree()}));
    doc->PageList[7] = doc->PageList[0];
    const auto lines = Lines(Write());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("LP ", 0) == 0; }), 1);
}

TEST_F(WriterTest, StumpCruiseTreeLine) {
    doc->CruiseType = 3;
    doc->UseSeparatePwPlot = 1;
    FixtureTree t = FullTree();
    t.pulpHeight = 14.0f;  // stump diameter
    t.sawHeight = 1.0f;    // stump height
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({t}));
    const auto lines = Lines(Write());
    EXPECT_EQ(LinesStarting(lines, "/| 13|")[0], "/| 13| UseSeparatePwPlot  | 0");
    EXPECT_EQ(doc->UseSeparatePwPlot, 0);
    // A stump cruise writes its plots as fixed plots with the main plot for pulpwood.
    EXPECT_EQ(LinesStarting(lines, "Plot0 ")[0], "Plot0 10.00000  0.010000 0.050000 Main 10.00000 Keep      1");
    const auto tree = LinesStarting(lines, "LP ");
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0], std::string("LP    ") + "    1  " + "  14.0 " + "  1.0 " + " CT  " + "  12.3 " + "  0.0 " +
                           "  78 " + "   35 " + " 60.0 " + "  0.80 " + "  0.45 " + " 0 1  0");
}

TEST_F(WriterTest, GradeRecordsOfAManualMerchandisingString) {
    FixtureTree graded = FullTree();
    graded.segments = qvtest::MakeGradeString(1, 9.0f, 0.5f, {{4, 0, 16, 0, 0}, {5, 1, 16, 2, 5}, {20, 0, 8, 0, 0}});
    FixtureTree notGraded = FullTree();
    notGraded.species = "SG";
    notGraded.segments = qvtest::MakeGradeString(1, 9.0f, 0.5f, {});
    notGraded.segments[0] = 0;  // status 0: no grade records
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({graded, notGraded}));
    const auto lines = Lines(Write());
    const auto grades = LinesStarting(lines, "+ ");
    ASSERT_EQ(grades.size(), 3u);
    std::string empty17;
    for (int i = 0; i < 17; ++i) empty17 += "^00SW   ";
    EXPECT_EQ(grades[0], "+ 01 ^00LG_1 ^01LG_2 ^00     " + empty17 + "  0.5   9 SW 1");
    std::string zero17;
    for (int i = 0; i < 17; ++i) zero17 += "^000000 ";
    EXPECT_EQ(grades[1], "+ 02 ^000016 ^020016 ^000008 " + zero17);
    std::string defects17;
    for (int i = 0; i < 17; ++i) defects17 += "   0 ";
    EXPECT_EQ(grades[2], "+ 03    0    5    0 " + defects17);
}

TEST_F(WriterTest, TreeCustomValuesFourToALineAndEmptySpeciesKeptAsXxxxx) {
    qvtest::DefineFixtureCustomFields(*doc);
    doc->CustomTreeFieldInUse[3] = 1;
    doc->CustomTreeFieldTypes[3] = 4;
    doc->CustomTreeFieldInUse[4] = 1;
    doc->CustomTreeFieldTypes[4] = 6;
    FixtureTree t = FullTree();
    t.species = "";
    t.customNumbers = {55.0};
    t.customTexts = {"", "fork top", "a note", "31.4,-92.1"};
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({t}));
    const auto lines = Lines(Write());
    ASSERT_EQ(LinesStarting(lines, "xxxxx ").size(), 1u);
    EXPECT_EQ(doc->TreeSpecies[0], "xxxxx");
    const auto custom = LinesStarting(lines, "% ");
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0], "% 0 0 55 1 3 forktop 2 1 a^note 3 5 31.4|-92.1");
    EXPECT_EQ(custom[1], "% 4 7 0");
}

TEST_F(WriterTest, RemeasurementPairsFromAStandardCruise) {
    doc->TractId = "Tract";
    doc->Cruisers = "Jo";
    doc->CruiseDate = "06/14/2023";
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({FullTree()}));
    doc->AlternateMeasurement = 1;  // the caller marks the cruise as a remeasurement
    const auto lines = Lines(Write(2, -1));
    EXPECT_EQ(lines[0], "QuorvelStandardAsciiPlotPointDataImportFileRemeasurementCruise");
    EXPECT_EQ(lines[2], "/| 01| CruiseDate         | ");
    EXPECT_EQ(lines[4], "/| 03| Cruisers           | Remeasurer");
    EXPECT_EQ(LinesStarting(lines, "~| 01|")[0], "~| 01| CruiseDate         | 06/14/2023");
    EXPECT_EQ(LinesStarting(lines, "~| 02|")[0], "~| 02| TractID            | Tract");
    EXPECT_EQ(LinesStarting(lines, "~| 03|")[0], "~| 03| Cruisers           | Jo");
    const auto trees = LinesStarting(lines, "LP ");
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0].substr(trees[0].size() - 4), "2 10");
    EXPECT_EQ(trees[0].substr(13, 6), " 12.3 ");
    EXPECT_EQ(trees[1].substr(trees[1].size() - 4), "1 10");
    EXPECT_EQ(trees[1].substr(13, 6), "  0.0 ");
    EXPECT_EQ(doc->TreeDbh[0], 12.3f);  // restored after the pair
    EXPECT_EQ(LinesStarting(lines, "*  ")[0], "*  PINE 101 -92.100000000000  31.400000000000 Remeasurer        180.00");
    EXPECT_EQ(LinesStarting(lines, "^  ")[0], "^  PINE 101 -92.100000000000  31.400000000000 JO        180.00");
    EXPECT_EQ(doc->LargestPlotTreeRecordCount, 2u);
}

TEST_F(WriterTest, MeasurementSelectorsPickTheirRecords) {
    // Rows: first measurement with dbh, first without dbh, second without dbh, ordinary.
    FixtureTree first = FullTree(), firstNoDbh = FullTree(), second = FullTree(), plain = FullTree();
    first.status = 2;
    first.dbh = 11.0f;
    firstNoDbh.status = 2;
    firstNoDbh.dbh = 0.0f;
    firstNoDbh.species = "SG";
    second.status = 1;
    second.dbh = 0.0f;
    plain.species = "WO";
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({first, second, firstNoDbh, plain}));

    auto species = [&](const std::string& text) {
        std::vector<std::string> out;
        for (const auto& l : Lines(text))
            if (l.size() > 60 && (l.rfind("LP ", 0) == 0 || l.rfind("SG ", 0) == 0 || l.rfind("WO ", 0) == 0))
                out.push_back(l.substr(0, 2) + l.substr(13, 6) + l.substr(l.size() - 4, 1));
        return out;
    };
    // Selector 1: the first-measurement records; keepZeroDbhFirst 0 drops the one without dbh; clearStatus 1.
    EXPECT_EQ(species(Write(2, 1)), (std::vector<std::string>{"LP 11.0 2", "SG  0.0 2"}));
    EXPECT_EQ(species(Write(2, 1, nullptr, 0, nullptr, 1, 0, 1)), (std::vector<std::string>{"LP 11.0 0"}));
    // Selector 2: second-measurement and ordinary rows; with carryDbh the
    // second measurement takes the dbh of the first measurement before it.
    EXPECT_EQ(species(Write(2, 2)), (std::vector<std::string>{"LP  0.0 1", "WO 12.3 0"}));
    EXPECT_EQ(species(Write(2, 2, nullptr, 0, nullptr, 1, 1, 0, 1)),
              (std::vector<std::string>{"LP 11.0 1", "WO 12.3 0"}));
    EXPECT_EQ(species(Write(2, 2, nullptr, 0, nullptr, 0, 1, 0, 0)), (std::vector<std::string>{"WO 12.3 0"}));
}

TEST_F(WriterTest, CategoryFilterWritesSelectedCategoriesWithStatusZero) {
    FixtureTree a3 = FullTree(), a4 = FullTree(), a25 = FullTree();
    a3.categoryA = 3;
    a3.status = 1;
    a4.categoryA = 4;
    a4.species = "SG";
    a25.categoryA = 25;
    a25.species = "WO";
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({a3, a4, a25}));
    std::uint8_t selected[20] = {};
    selected[3] = 1;
    const auto lines = Lines(Write(2, 0, nullptr, 1, selected));
    const auto trees = LinesStarting(lines, "LP ");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].substr(trees[0].size() - 4), "0 10");
    EXPECT_TRUE(LinesStarting(lines, "SG ").empty());
    EXPECT_TRUE(LinesStarting(lines, "WO ").empty());
    EXPECT_EQ(doc->TreeRecordType[0], 1);  // the row keeps its status
}

TEST_F(WriterTest, SinglePlotConversionJoinsTheKeptPlots) {
    for (std::uint32_t i = 0; i < 4; ++i) {
        FixturePlot p = OnePointPlot({FullTree()});
        p.keep = i == 2 ? 0 : 1;
        p.trees[0].dbh = 10.0f + static_cast<float>(i);
        qvtest::AddFixturePlot(*doc, i, p);
    }
    const auto lines = Lines(Write(99));
    const auto plots = LinesStarting(lines, "Point");
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0], "Point0 10.00000  0.010000 0.050000 Main 10.00000 Keep      1");
    EXPECT_TRUE(LinesStarting(lines, "# ").empty());
    EXPECT_TRUE(LinesStarting(lines, "*  ").empty());
    const auto trees = LinesStarting(lines, "LP ");
    ASSERT_EQ(trees.size(), 3u);
    EXPECT_EQ(trees[0].substr(13, 6), " 10.0 ");
    EXPECT_EQ(trees[1].substr(13, 6), " 11.0 ");
    EXPECT_EQ(trees[2].substr(13, 6), " 13.0 ");
    EXPECT_EQ(doc->LargestPlotTreeRecordCount, 3u);
}

TEST_F(WriterTest, RowsWithoutDataAreNotWritten) {
    FixtureTree empty;
    empty.species = "LP";
    empty.count = 1;
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({FullTree(), empty}));
    // New rows of this plot get a default count, so a count alone is no data.
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->PlotFrequency = 1;
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    EXPECT_EQ(LinesStarting(Lines(Write()), "LP ").size(), 1u);
}

TEST_F(WriterTest, AFailedWriteIsReportedNeverSuccess) {
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({FullTree()}));
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    doc->TextFile = full;
    const int result = WriteCruiseTextFile(*doc, 2);
    doc->TextFile = nullptr;
    std::fclose(full);
    EXPECT_EQ(result, 1);

    doc->TextFile = nullptr;
    EXPECT_EQ(WriteCruiseTextFile(*doc, 2), 1);

    const auto missing = qvtest::MakeTempDir("qvr") / "no-such-folder" / "out.qvr";
    EXPECT_EQ(ExportCruiseTextFile(*doc, missing.string()), 1);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(WriterTest, ExportWritesAndClosesTheFile) {
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({FullTree()}));
    const auto path = qvtest::MakeTempDir("qvr") / "export.qvr";
    ASSERT_EQ(ExportCruiseTextFile(*doc, path.string()), 0);
    EXPECT_EQ(qvtest::ReadFileBytes(path), Write());
}

TEST_F(WriterTest, NumbersAreWrittenInTheCLocaleWhateverTheProgramLocale) {
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({FullTree()}));
    const std::string expected = Write();
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    EXPECT_EQ(Write(), expected);
}

// The project's small realistic cruise: written by this writer from the
// generator in CruiseFixture.h and kept under tests/fixtures. Set
// QV_WRITE_FIXTURES=1 to write the file anew after a deliberate change.
TEST_F(WriterTest, SmallCruiseFixtureIsWhatTheWriterWrites) {
    qvtest::BuildSmallCruise(*doc);
    const std::string text = Write();
    const std::filesystem::path fixture = std::filesystem::path(QV_FIXTURES_DIR) / "small_cruise.qvr";
    const char* rewrite = std::getenv("QV_WRITE_FIXTURES");
    if (rewrite != nullptr && std::string(rewrite) == "1") qvtest::WriteFileBytes(fixture, text);
    ASSERT_TRUE(std::filesystem::exists(fixture));
    EXPECT_EQ(qvtest::ReadFileBytes(fixture), text);

    const auto lines = Lines(text);
    EXPECT_EQ(LinesStarting(lines, "Point").size(), 12u);
    EXPECT_EQ(LinesStarting(lines, "+ 01 ").size(), 5u);
    EXPECT_EQ(LinesStarting(lines, "@@ StratumPS").size(), 2u);
    EXPECT_EQ(LinesStarting(lines, "??[").size(), 2u);
    EXPECT_EQ(doc->LargestPlotTreeRecordCount, 3u);
}

TEST_F(WriterTest, RemeasurementCarriesThePreviousCustomValuesAndStrata) {
    qvtest::DefineFixtureCustomFields(*doc);
    doc->AlternateMeasurement = 1;
    doc->ComputeRecordSizes();  // stratum and plot records now hold the previous measurement
    doc->CustomTractValues[0] = 10.0;
    doc->CustomTractValuesAlt[0] = 9.0;
    qvtest::AddFixtureStratumRecord(*doc, 0, "PINE", 112.5, 0, "closed", 78.0);
    FixturePlot p = OnePointPlot({FullTree()});
    p.customNumbers = {0.0, 12.5};
    qvtest::AddFixturePlot(*doc, 0, p);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->CustomPlotValuesAlt[1] = 11.0;
    doc->PlotIdAlt = "101";
    ASSERT_EQ(doc->WritePlotHeader(0), 1);

    const auto stored = Lines(Write());
    EXPECT_EQ(LinesStarting(stored, "~| 60|")[0], "~| 60| TractCustomData    | 0 0 9.00");
    EXPECT_EQ(LinesStarting(stored, "!![")[0], "!![ 0  0.00");
    EXPECT_EQ(LinesStarting(stored, "^^")[0], "^^ 0 4 000* 1 0 11.0");
    EXPECT_EQ(LinesStarting(stored, "^  ")[0], "^  Unknown 101   0.000000000000   0.000000000000 Unknown          0.00");

    // Selector -2 copies the current values over the previous ones first.
    const auto audit = Lines(Write(2, -2));
    EXPECT_EQ(LinesStarting(audit, "~| 60|")[0], "~| 60| TractCustomData    | 0 0 10.00");
    EXPECT_EQ(LinesStarting(audit, "!![")[0], "!![ 0 PINE 112.50");
    EXPECT_EQ(LinesStarting(audit, "^^")[0], "^^ 0 4 000* 1 0 12.5");
}

TEST_F(WriterTest, FirstMeasurementSelectorSwapsThePreviousMeasurementIn) {
    doc->AlternateMeasurement = -1;  // the caller swapped the previous measurement in
    doc->AltTractInt = 1;
    doc->TractId = "Now";
    doc->TractIdAlt = "Then";
    doc->TractAreaAlt = 80.0;
    qvtest::AddFixturePlot(*doc, 0, OnePointPlot({}));
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->PlotIdAlt = "OLD7";
    doc->GpsVisitType = 0;
    doc->GpsVisitTypeAlt = 0;
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    const auto lines = Lines(Write(2, 1));
    EXPECT_EQ(lines[3], "/| 02| TractID            | Then");
    EXPECT_EQ(lines[6], "/| 05| TractArea          | 80.00           ");
    // The second-measurement flag moves to the visit token, the previous visit is 0.
    EXPECT_NE(LinesStarting(lines, "# ")[0].find(" 0 0 128 0 0 1 0 0 0 0 0 "), std::string::npos)
        << LinesStarting(lines, "# ")[0];
    EXPECT_EQ(LinesStarting(lines, "*  ")[0].substr(0, 20), "*  Unknown OLD7   0.");
}

TEST_F(WriterTest, PlotsAreNamedByTheirKindAndPulpwoodOnTheMainPlotTakesItsUnits) {
    MeasurementSystem = 1;
    struct Case {
        std::uint16_t cruiseType, plotKind;
        double size;
        const char* line;
    };
    // 10 ft2/ac = 2.2957 m2/ha; 0.2 acres = 0.08094 ha.
    const Case cases[] = {
        {2, 2, 10.0, "Volume0 2.29570  0.004047 0.020234 Main 2.29570 Keep      1"},
        {2, 3, 10.0, "Count0 2.29570  0.004047 0.020234 Main 2.29570 Keep      1"},
        {1, 1, 10.0, "Point0 2.29570  0.004047 0.020234 Main 2.29570 Keep      1"},
        {0, 0, 0.2, "Plot0 0.08094  0.004047 0.020234 Main 0.08094 Keep      1"},
        // A plot named by its own kind where the stratum is sampled otherwise
        // than the cruise; a stump cruise's plots are fixed plots.
        {1, 0, 0.2, "Plot0 0.08094  0.004047 0.020234 Main 0.08094 Keep      1"},
        {1, 2, 10.0, "Volume0 2.29570  0.004047 0.020234 Main 2.29570 Keep      1"},
        {1, 3, 10.0, "Count0 2.29570  0.004047 0.020234 Main 2.29570 Keep      1"},
        {2, 1, 10.0, "Point0 2.29570  0.004047 0.020234 Main 2.29570 Keep      1"},
        {2, 0, 0.2, "Plot0 0.08094  0.004047 0.020234 Main 0.08094 Keep      1"},
        {3, 1, 0.2, "Plot0 0.08094  0.004047 0.020234 Main 0.08094 Keep      1"},
    };
    for (const Case& c : cases) {
        doc->CruiseType = c.cruiseType;
        FixturePlot p = OnePointPlot({});
        p.plotKind = c.plotKind;
        p.plotSize = c.size;
        qvtest::AddFixturePlot(*doc, 0, p);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        doc->PwPlotKind = 2;
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        const auto lines = Lines(Write());
        const auto at = std::find(lines.begin(), lines.end(), c.line);
        EXPECT_NE(at, lines.end()) << c.line;
    }
}
