// Every shape of record the cruise text allows, as a hand-held program or an
// older writer may give it (not only as our writer writes it): plot records
// of 3 to 8 fields, the plot extension at each of its field-count steps,
// plot locations of 5 to 7 fields, tree extensions and custom values, grade
// records of 7 to 20 segments, the three delimiters and both line ends;
// each field of a plot and a tree record at its bounds, in every cruise
// method and both layouts of a tree; empty values of a delimited line.
#include "tests/io/imports/ImportTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using qvtest::ImportTest;
using qvtest::kHeader;
using qvtest::TreeLine;

// Plot records of 3 to 8 fields in a plot cruise: which token is which.
TEST_F(ImportTest, PlotRecordsOfThreeToEightFields) {
    const struct {
        const char* line;
        double main, submerch, pulpwood;
        int pulpwoodKind, keep;
    } cases[] = {
        {"PLOT 0.2 0.01", 0.2, -1, -1, -1, 1},
        {"PLOT 0.2 0.01 DELETED", 0.2, -1, -1, -1, 0},
        {"PLOT 0.2 0.01 PLOT 0.1", 0.2, -1, 0.1, 0, 1},
        {"PLOT 0.2 0.01 PLOT 0.1 delete", 0.2, -1, 0.1, 0, 0},
        {"PLOT 0.2 0.01 PLOT 0.1 KEEP 17", 0.2, -1, 0.1, 0, 1},
        {"PLOT 0.2 0.01 0.05 PLOT 0.1 0 17", 0.2, 0.05, 0.1, 0, 0},
        {"PLOT 0.2 0.01 0.05 MAIN 0.1 KEEP 17", 0.2, 0.05, 0.1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const double submerchBefore = doc->DefaultSubmerchPlotSize;
        const auto run = Import(std::string(kHeader) + "/| 13| UseSeparatePwPlot | 1\r\n" + c.line + "\r\n" + TreeLine());
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, 0) << run.errorText;
        Plot(0);
        EXPECT_NEAR(doc->PlotSize, c.main, 1e-9);
        EXPECT_NEAR(doc->ReproPlotSize, 0.01, 1e-7);
        EXPECT_NEAR(doc->SubmerchPlotSize, c.submerch < 0 ? submerchBefore : c.submerch, 1e-7);
        if (c.pulpwoodKind >= 0) {
            EXPECT_EQ(doc->PwPlotKind, c.pulpwoodKind);
            EXPECT_NEAR(doc->PwPlotSize, c.pulpwood, 1e-9);
        }
        EXPECT_EQ(doc->PlotStatus, c.keep);
    }
}

// The plot extension reads its tokens by the record's field count: 7 fields
// stop after the precision, 8 add the maximum logs, 12 the times on plot
// and visit types, 13 the heights-above-stump switch, frequency and count
// switch; a growth interval of 0 leaves every token after it unread.
TEST_F(ImportTest, PlotExtensionReadsByItsFieldCount) {
    const std::string plot = "Plot0 0.1 0.01\r\n";
    const struct {
        const char* what;
        const char* line;
        int logs, growth, maxLogs, timeOnPlot, frequency;
    } cases[] = {
        {"7 fields", "# 160 5 1 0 0 1001", 160, 5, -1, -1, -1},
        {"8 fields", "# 165 5 1 0 0 1001 12", 165, 5, 12, -1, -1},
        {"12 fields", "# 160 5 1 0 0 1001 12 30 0 0 0", 160, 5, 12, 30, -1},
        {"13 fields", "# 160 5 1 0 0 1001 12 30 0 0 0 1 4", 160, 5, 12, 30, 4},
        {"no growth interval", "# 160 0 1 0 0 1001 12 30 0 0 0 1 4", 160, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->InitNewPlotHeader(2);
        const auto before = std::make_tuple(doc->GrowthInterval, doc->MaxLogs, doc->TimeOnPlot, doc->PlotFrequency);
        const auto run = Import(std::string(kHeader) + plot + c.line + "\r\n");
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, 0) << run.errorText;
        Plot(0);
        EXPECT_EQ(doc->LogsToFeetFactor, c.logs);
        EXPECT_EQ(doc->GrowthInterval, c.growth < 0 ? std::get<0>(before) : c.growth);
        EXPECT_EQ(doc->MaxLogs, c.maxLogs < 0 ? std::get<1>(before) : c.maxLogs);
        EXPECT_EQ(doc->TimeOnPlot, c.timeOnPlot < 0 ? std::get<2>(before) : c.timeOnPlot);
        EXPECT_EQ(doc->PlotFrequency, c.frequency < 0 ? std::get<3>(before) : c.frequency);
    }
}

// Plot locations of 5, 6 and 7 fields: a missing cruiser reads "Unknown",
// a missing elevation leaves the plot's as it was, empty ids read
// "Unknown", and ids are cut to 20 characters.
TEST_F(ImportTest, PlotLocationsOfFiveToSevenFields) {
    const struct {
        const char* line;
        const char *stratum, *plot, *cruiser;
        double longitude, latitude, elevation;
    } cases[] = {
        {"* NORTH 12 -84.5 45.25", "NORTH", "12", "Unknown", -84.5, 45.25, 0.0},
        {"* NORTH 12 -84.5 45.25 JS", "NORTH", "12", "JS", -84.5, 45.25, 0.0},
        {"* NORTH 12 -84.5 45.25 JS 612.5", "NORTH", "12", "JS", -84.5, 45.25, 612.5},
        {"*|ABCDEFGHIJKLMNOPQRSTUVWXY|12|-84.5|45.25|JS", "ABCDEFGHIJKLMNOPQRST", "12", "JS", -84.5, 45.25, 0.0},
        {"*||| -84.5| 45.25|", "Unknown", "Unknown", "Unknown", -84.5, 45.25, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(kHeader) + "Plot0 0.1 0.01\r\n" + c.line + "\r\n");
        ASSERT_EQ(run.result, 0) << run.errorText;
        Plot(0);
        EXPECT_EQ(doc->StratumId, c.stratum);
        EXPECT_EQ(doc->PlotId, c.plot);
        EXPECT_EQ(doc->CruiserId, c.cruiser);
        EXPECT_DOUBLE_EQ(doc->Longitude, c.longitude);
        EXPECT_DOUBLE_EQ(doc->Latitude, c.latitude);
        EXPECT_DOUBLE_EQ(doc->LocationValue, c.elevation);
    }
}

// A line's fields are split at bars, else at commas, else at blanks; lines
// may end in CR LF or LF alone. Each shape gives the same plot and tree.
TEST_F(ImportTest, DelimitersAndLineEnds) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"blanks, CR LF",
         "Plot0 0.1 0.01\r\n* N P1 -84 45\r\nWO 2 12.5 32 32 0 8 78 SL 0 60 0 0 No No No 0 5\r\n"},
        {"blanks, LF", "Plot0 0.1 0.01\n* N P1 -84 45\nWO 2 12.5 32 32 0 8 78 SL 0 60 0 0 No No No 0 5\n"},
        {"bars", "Plot0|0.1|0.01\r\n*|N|P1|-84|45\r\nWO|2|12.5|32|32|0|8|78|SL|0|60|0|0|No|No|No|0|5\r\n"},
        {"commas", "Plot0,0.1,0.01\r\n*,N,P1,-84,45\r\nWO,2,12.5,32,32,0,8,78,SL,0,60,0,0,No,No,No,0,5\r\n"},
        {"runs of blanks", "Plot0   0.1  0.01\r\n*  N   P1 -84  45\r\nWO  2 12.5 32 32 0 8 78 SL 0 60 0 0 No No No 0 5\r\n"},
        {"trailing blanks", "Plot0 0.1 0.01   \r\n* N P1 -84 45  \r\nWO 2 12.5 32 32 0 8 78 SL 0 60 0 0 No No No 0 5 \r\n"},
        {"blanks around bars",
         "Plot0 | 0.1 | 0.01\r\n* | N | P1 | -84 | 45\r\nWO | 2 | 12.5 | 32 | 32 | 0 | 8 | 78 | SL | 0 | 60 | 0 | 0 | No | "
         "No | No | 0 | 5 \r\n"},
        // A control character ends a line split at bars or commas.
        {"a tab after the last bar field",
         "Plot0|0.1|0.01\r\n*|N|P1|-84|45\r\nWO|2|12.5|32|32|0|8|78|SL|0|60|0|0|No|No|No|0|5\tchecked|twice\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string("QuorvelStandardAsciiPlotPointDataImportFileStandardCruise\n") + c.text);
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, 0) << run.errorText;
        Plot(0);
        EXPECT_EQ(doc->PlotId, "P1");
        EXPECT_DOUBLE_EQ(doc->Latitude, 45.0);
        Page(0);
        EXPECT_EQ(doc->TreeSpecies[0], "WO");
        EXPECT_EQ(doc->TreeCount[0], 2);
        EXPECT_FLOAT_EQ(doc->TreeDbh[0], 12.5f);
        EXPECT_EQ(doc->TreeDefect[0], 5);
    }
}

// Tree values at their bounds, in an English and a metric file: the bound
// itself is kept, a value past it is held to it with its message.
TEST_F(ImportTest, TreeValuesAtTheirBoundsInEitherSystem) {
    const struct {
        const char* what;
        const char* header;
        const char* dbh;
        const char* height;
        float dbhInches, heightFeet;
        int errors;
    } cases[] = {
        {"English, at the bounds", "StandardCruise", "99.9", "999", 99.9f, 999.0f, 0},
        {"English, past them", "StandardCruise", "100", "1000", 99.9f, 999.0f, 2},
        {"metric, the largest dbh the document holds", "StandardCruise-Metric", "253.7", "3044", 99.9f, 999.0f, 0},
        {"metric, past it", "StandardCruise-Metric", "254", "3050", 99.9f, 999.0f, 2},
        {"English, zero", "StandardCruise", "0", "0", 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const std::string tree = std::string("WO 1 ") + c.dbh + " 32 32 0 8 78 SL 0 " + c.height + " 0 0 No No\r\n";
        const auto run = Import(std::string(qvtest::kSignature) + c.header + "\r\nPlot0 0.1 0.01\r\n" + tree);
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, c.errors) << run.errorText;
        Plot(0);
        Page(0);
        EXPECT_NEAR(doc->TreeDbh[0], c.dbhInches, 0.06f);
        EXPECT_NEAR(doc->TreeHeight[0], c.heightFeet, 0.5f);
    }
}

// The tree extension: a category of four or more characters gives the
// number of its first three; a shorter one is the number itself; 19 is the
// largest; the stump height converts from a metric file.
TEST_F(ImportTest, TreeExtensionShapes) {
    const struct {
        const char* header;
        const char* line;
        int a, b;
        float stump;
        int result;
    } cases[] = {
        {"StandardCruise", "& 003Live 002None 0.50 0", 3, 2, 0.5f, 0},
        {"StandardCruise", "& 7 19 1.0 0", 7, 19, 1.0f, 0},
        {"StandardCruise", "& 019Dead 0 0 0", 19, 0, 0.0f, 0},
        {"StandardCruise-Metric", "& 1 1 3.048 0", 1, 1, 1.0f, 0},
        {"StandardCruise", "& 20 0 0 0", 0, 0, 0.0f, 1},
        {"StandardCruise", "& 020Late 0 0 0", 0, 0, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(qvtest::kSignature) + c.header + "\r\nPlot0 0.1 0.01\r\n" + TreeLine() +
                                c.line + "\r\n");
        ASSERT_EQ(run.result, c.result) << run.errorText;
        if (c.result != 0) {
            EXPECT_NE(run.errorText.find("Fatal error. Illegal tree category."), std::string::npos) << run.errorText;
            continue;
        }
        Plot(0);
        Page(0);
        EXPECT_EQ(doc->TreeCategoryA[0], c.a);
        EXPECT_EQ(doc->TreeCategoryB[0], c.b);
        EXPECT_NEAR(doc->TreeExtraFloat1[0], c.stump, 1e-4f);
    }
}

// Grade records of 7 and of 20 segments (first lines of 13 and 26 fields),
// with blank lines between the three lines, and in a metric file with its
// own limits.
TEST_F(ImportTest, GradeRecordsOfSevenToTwentySegments) {
    const auto grades = [](int n, const char* stump, const char* top, const char* length) {
        std::string first = "+ 01", second = "+ 02", third = "+ 03";
        for (int k = 0; k < n; ++k) {
            first += " SW";
            second += std::string(" ") + length;
            third += " 0";
        }
        return first + " " + stump + " " + top + " SW 1\r\n\r\n" + second + "\r\n\r\n" + third + "\r\n";
    };
    const struct {
        const char* what;
        const char* header;
        int segments;
        std::string lines;
        int errors;
    } cases[] = {
        {"7 segments", "StandardCruise", 7, grades(7, "1.0", "8", "16"), 0},
        {"20 segments", "StandardCruise", 20, grades(20, "1.0", "8", "16"), 0},
        // The stump height, the top value and each of the seven lengths.
        {"English limits", "StandardCruise", 7, grades(7, "30", "120", "150"), 9},
        {"metric limits", "StandardCruise-Metric", 7, grades(7, "30", "120", "150"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(qvtest::kSignature) + c.header + "\r\nPlot0 0.1 0.01\r\n" + TreeLine() +
                                c.lines + TreeLine("HI"));
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, c.errors) << run.errorText;
        Plot(0);
        Page(0);
        EXPECT_EQ(doc->TreeSpecies[1], "HI");  // the line after the grades is the next tree
        const std::string& s = doc->TreeSegments[0];
        ASSERT_GE(s.size(), 14u + 6u * static_cast<std::size_t>(c.segments));
        EXPECT_EQ(static_cast<unsigned char>(s[14 + 6 * (c.segments - 1)]), 0);  // SW
        EXPECT_EQ(static_cast<unsigned char>(s[0]), 1);                          // the status
    }
}

// Custom tree values come in triples; one line may hold several.
TEST_F(ImportTest, CustomTreeValuesInOneOrSeveralTriples) {
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[0] = doc->CustomTreeFieldInUse[1] = 1;
    doc->CustomTreeFieldTypes[0] = 3;
    doc->CustomTreeFieldTypes[1] = 0;
    const auto run = Import(std::string(kHeader) + "Plot0 0.1 0.01\r\n" + TreeLine() + "% 0 3 Fork\r\n" +
                            TreeLine("HI") + "% 0 3 Lean 1 0 4.5\r\n");
    ASSERT_EQ(run.result, 0) << run.errorText;
    EXPECT_EQ(run.errors, 0) << run.errorText;
    Plot(0);
    Page(0);
    EXPECT_EQ(doc->CustomTreeTexts[0][0], "Fork");
    EXPECT_EQ(doc->CustomTreeTexts[0][1], "Lean");
    EXPECT_DOUBLE_EQ(doc->CustomTreeValues[1][1], 4.5);
}

// A plot record in each cruise method: a factor is held to 1.5 to 65 as the
// file gives it, a size of 0 or less takes the parameter's, and the
// pulpwood plot follows the method (a double point cruise's pulpwood plot is
// a point or the main plot, a stump cruise's always the main plot).
TEST_F(ImportTest, PlotRecordsOfEachCruiseMethod) {
    const struct {
        int method;
        const char* pendingMain;
        const char* line;
        double main;
        int pulpwoodKind;
        double pulpwood;
        const char* message;
        int result = 0;
    } cases[] = {
        {1, "10", "POINT 1.5 0.01", 1.5, 1, 5.0, ""},
        {1, "10", "POINT 65 0.01", 65.0, 1, 5.0, ""},
        {1, "10", "POINT 65.5 0.01", 10.0, 1, 5.0, "BAF is out of range."},
        {1, "10", "POINT 1.4 0.01", 10.0, 1, 5.0, "BAF is out of range."},
        {1, "10", "POINT 0 0.01", 10.0, 1, 5.0, ""},
        {1, "10", "POINT 20 0.01 MAIN 0", 20.0, 2, 20.0, ""},
        {1, "10", "POINT 20 0.01 POINT 80", 20.0, 1, 5.0, "BAF is out of range."},
        {1, "10", "POINT 20 0.01 POINT 0", 20.0, 1, 5.0, ""},
        {1, "10", "POINT 20 0.01 PLOT 0.1", 20.0, 0, 0.1, ""},
        {1, "10", "POINT 20 0.01 BOGUS 1", 0, 0, 0, "Fatal error. Unknown pulpwood plot type.", 1},
        {2, "10", "VOLUME 20 0.01", 20.0, 1, 5.0, ""},
        {2, "10", "VOLUME 20 0.01 POINT 8", 20.0, 1, 8.0, ""},
        {2, "10", "COUNT 20 0.01 PLOT 0.1", 20.0, 2, 20.0,
         "Pulpwood plot type must be Point or Main for a double point sample cruise."},
        {3, "0.2", "PLOT 0.1 0.01", 0.1, 2, 0.1, ""},
        {3, "0.2", "PLOT 0.1 0.01 POINT 10", 0.1, 2, 0.1, "Pulpwood plot type must be Main for a stump cruise."},
        {3, "0.2", "PLOT 0.1 0.01 MAIN 0.3", 0.1, 2, 0.3, ""},
        {0, "0.2", "PLOT 80 0.01", 80.0, 1, 5.0, ""},
        {0, "0.2", "PLOT -1 0.01", 0.2, 1, 5.0, ""},
        {0, "0.2", "PLOT 0.2 2000", 0.2, 1, 5.0, "Reproduction plot size is out of range."},
        {0, "0.2", "PLOT 0.2 0.01 2000 POINT 0 KEEP 1", 0.2, 1, 5.0, "Sub-merch plot size is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(kHeader) + "/| 04| CruiseType | " + std::to_string(c.method) + "\r\n" +
                                "/| 06| MainPlotSz-BAF | " + c.pendingMain + "\r\n/| 08| PulpwoodPlotType | 1\r\n" +
                                "/| 09| PulpwoodPlotSz-BAF | 5\r\n/| 13| UseSeparatePwPlot | 1\r\n" + c.line + "\r\n");
        ASSERT_EQ(run.result, c.result) << run.errorText;
        if (*c.message) {
            EXPECT_EQ(run.errors, 1) << run.errorText;
            EXPECT_NE(run.errorText.find(std::string("      : ") + c.message + "\n"), std::string::npos) << run.errorText;
        } else {
            EXPECT_EQ(run.errors, 0) << run.errorText;
        }
        if (c.result != 0) continue;
        Plot(0);
        EXPECT_NEAR(doc->PlotSize, c.main, 1e-9);
        EXPECT_EQ(doc->PwPlotKind, c.pulpwoodKind);
        EXPECT_NEAR(doc->PwPlotSize, c.pulpwood, 1e-9);
    }
}

// A tree record with one field changed, read after the given parameter
// records and a plot: the tree's value and the one message expected.
class TreeFieldTest : public ImportTest {
protected:
    using Get = std::function<double(const CQuorvelDoc&)>;
    struct FieldCase {
        int field;  // 0: the value is added to the record's end
        const char* value;
        const Get& get;
        double expected;
        const char* message;
    };
    void ExpectFieldCases(const std::string& parameters, const std::vector<std::string>& record,
                          std::initializer_list<FieldCase> cases) {
        for (const FieldCase& c : cases) {
            std::vector<std::string> fields = record;
            if (c.field > 0) fields[static_cast<std::size_t>(c.field - 1)] = c.value;
            if (c.field == 0) fields.emplace_back(c.value);
            std::string line;
            for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
            SCOPED_TRACE(line);
            doc = std::make_unique<CQuorvelDoc>();
            doc->ResetDocumentDefaults(0);
            const auto run = Import(std::string(kHeader) + parameters + "Plot0 0.1 0.01\r\n" + line + "\r\n");
            ASSERT_EQ(run.result, 0) << run.errorText;
            EXPECT_EQ(run.errors, *c.message ? 1 : 0) << run.errorText;
            if (*c.message) {
                EXPECT_NE(run.errorText.find(std::string("      : ") + c.message + "\n"), std::string::npos)
                    << run.errorText;
            }
            Plot(0);
            Page(0);
            EXPECT_NEAR(c.get(*doc), c.expected, 1e-4);
            EXPECT_EQ(doc->TreeSpecies[0], "WO");
        }
    }
};

// Each field of a standard tree record at its bound and past it: the bound
// is kept, a value past it is held to the bound (or 0) with the field's own
// message; words of any case; fractions rounded where the field is whole.
TEST_F(TreeFieldTest, StandardFieldsAtTheirBounds) {
    const Get count = [](const CQuorvelDoc& d) { return d.TreeCount[0]; };
    const Get dbh = [](const CQuorvelDoc& d) { return d.TreeDbh[0]; };
    const Get hm = [](const CQuorvelDoc& d) { return d.TreeMerchHeight[0]; };
    const Get hs = [](const CQuorvelDoc& d) { return d.TreeSawHeight[0]; };
    const Get hp = [](const CQuorvelDoc& d) { return d.TreePulpHeight[0]; };
    const Get tm = [](const CQuorvelDoc& d) { return d.TreeTm[0]; };
    const Get fc = [](const CQuorvelDoc& d) { return d.TreeFormClass[0]; };
    const Get product = [](const CQuorvelDoc& d) { return d.TreeProduct[0]; };
    const Get age = [](const CQuorvelDoc& d) { return d.TreeAge[0]; };
    const Get ht = [](const CQuorvelDoc& d) { return d.TreeHeight[0]; };
    const Get radg = [](const CQuorvelDoc& d) { return d.TreeRadialGrowth[0]; };
    const Get sgb = [](const CQuorvelDoc& d) { return d.TreeBarkThickness[0]; };
    const Get rp = [](const CQuorvelDoc& d) { return d.TreeRp[0]; };
    const Get op = [](const CQuorvelDoc& d) { return d.TreeOp[0]; };
    const Get po = [](const CQuorvelDoc& d) { return d.TreePo[0]; };
    const Get status = [](const CQuorvelDoc& d) { return d.TreeRecordType[0]; };
    const Get defect = [](const CQuorvelDoc& d) { return d.TreeDefect[0]; };
    ExpectFieldCases("", {"WO", "1", "12.0", "32", "32", "0", "8", "78", "SL", "0", "60", "0", "0", "No", "No", "No", "0", "5"},
                     {
                         {2, "9999", count, 9999, ""},
                         {2, "10000", count, 9999, "Frequency field value is out of range."},
                         {3, "-0.5", dbh, 0, "Dbh field value is out of range."},
                         {4, "999", hm, 999, ""},
                         {4, "1000", hm, 999, "Hm field value is out of range."},
                         {5, "1000", hs, 999, "Hs field value is out of range."},
                         {6, "1000", hp, 999, "Hp field value is out of range."},
                         {7, "98.6", tm, 99, ""},
                         {7, "7.5", tm, 8, ""},
                         {7, "100", tm, 99, "Tm field value is out of range."},
                         {8, "99", fc, 99, ""},
                         {9, "pulpwood", product, 1, ""},
                         {9, "(none)", product, 5, ""},
                         {9, "cull", product, 5, ""},
                         {9, "ZZ", product, 0, "Illegal product field code."},
                         {10, "999", age, 999, ""},
                         {10, "12.5", age, 13, ""},
                         {10, "1000", age, 999, "Age field value is out of range."},
                         {11, "1000", ht, 999, "Ht field value is out of range."},
                         {12, "19.99", radg, 19.99, ""},
                         {13, "9.9", sgb, 9.9, ""},
                         {13, "10", sgb, 9.9, "SgB field value is out of range."},
                         {14, "y", rp, 1, ""},
                         {14, "maybe", rp, 0, "Illegal Rp field code."},
                         {15, "1", op, 1, ""},
                         {15, "x", op, 0, "Illegal Op field code."},
                         {16, "YES", po, 1, ""},
                         {16, "Q", po, 0, "Illegal Pw only field code."},
                         {17, "15", status, 15, ""},
                         {17, "16", status, 0, "Illegal tree type"},
                         {18, "99", defect, 99, ""},
                         {18, "100", defect, 0, "Percent defect is out of range."},
                     });
}

// The stump cruise's tree record: stump diameter and height first, a
// product word (no file codes and no "CULL"), fields past the fourteenth
// not read.
TEST_F(TreeFieldTest, StumpFieldsAtTheirBounds) {
    const Get diameter = [](const CQuorvelDoc& d) { return d.TreePulpHeight[0]; };
    const Get height = [](const CQuorvelDoc& d) { return d.TreeSawHeight[0]; };
    const Get product = [](const CQuorvelDoc& d) { return d.TreeProduct[0]; };
    const Get radg = [](const CQuorvelDoc& d) { return d.TreeRadialGrowth[0]; };
    const Get op = [](const CQuorvelDoc& d) { return d.TreeOp[0]; };
    const Get statusAndDefect = [](const CQuorvelDoc& d) { return d.TreeRecordType[0] * 1000 + d.TreeDefect[0]; };
    ExpectFieldCases("/| 04| CruiseType | 3\r\n/| 50| TreeProductCodes | XA XB XC XD XE\r\n",
                     {"WO", "1", "14", "0.5", "SL", "12", "32", "78", "5", "60", "0.2", "0.2", "0", "0", "0"},
                     {
                         {3, "99.9", diameter, 99.9, ""},
                         {3, "100", diameter, 99.9, "Stump diameter field value is out of range."},
                         {4, "9.9", height, 9.9, ""},
                         {4, "10", height, 9.9, "Stump height field is ou of range."},
                         {5, "sawlog", product, 4, ""},
                         {5, "CL", product, 5, ""},
                         {5, "CULL", product, 0, "Illegal product field code."},
                         {5, "XA", product, 0, "Illegal product field code."},
                         {11, "9.99", radg, 9.99, ""},
                         {14, "5", op, 5, ""},
                         {0, "Yes 3 50", statusAndDefect, 0, ""},
                     });
}

// A line split at bars or commas may leave a value empty: an empty number
// is 0, an empty flag is no, an empty product is none given. The tree is
// read, nothing is said, and no other field moves.
TEST_F(ImportTest, EmptyValuesOfADelimitedTreeLine) {
    const struct {
        const char* line;
        float hm, hs, hp, age, radg;
        int product, flags, status, defect;
    } cases[] = {
        {"WO|1|12.0|32|||8|78|SL|0|60|0|0|No|No|No|0|5", 32, 0, 0, 0, 0, 4, 0, 0, 5},
        {"WO|1|12.0|32|32|0|8|78||7|60|0|0|No|No|No|0|5", 32, 32, 0, 7, 0, 0, 0, 0, 5},
        {"WO|1|12.0|32|32|0|8|78|SL|0|60|0|0|||", 32, 32, 0, 0, 0, 4, 0, 0, 0},
        {"WO,1,12.0,32,32,0,8,78,SL,,60,,,Yes,No,No,,", 32, 32, 0, 0, 0, 4, 1, 0, 0},
        {"WO|1|12.0|   |32|0|8|78|SL|0|60|0.25|0|No|No|No|2|", 0, 32, 0, 0, 0.25f, 4, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(kHeader) + "Plot0|0.1|0.01\r\n" + c.line + "\r\nHI|2|9.0|32|32|0|8|78|SL|0|60|0|0|No|No|No|0|1\r\n");
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, 0) << run.errorText;
        Plot(0);
        Page(0);
        EXPECT_EQ(doc->TreeSpecies[0], "WO");
        EXPECT_EQ(doc->TreeCount[0], 1);
        EXPECT_FLOAT_EQ(doc->TreeDbh[0], 12.0f);
        EXPECT_FLOAT_EQ(doc->TreeMerchHeight[0], c.hm);
        EXPECT_FLOAT_EQ(doc->TreeSawHeight[0], c.hs);
        EXPECT_FLOAT_EQ(doc->TreePulpHeight[0], c.hp);
        EXPECT_EQ(doc->TreeAge[0], c.age);
        EXPECT_FLOAT_EQ(doc->TreeRadialGrowth[0], c.radg);
        EXPECT_FLOAT_EQ(doc->TreeHeight[0], 60.0f);
        EXPECT_EQ(doc->TreeProduct[0], c.product);
        EXPECT_EQ(doc->TreeRp[0], c.flags);
        EXPECT_EQ(doc->TreeRecordType[0], c.status);
        EXPECT_EQ(doc->TreeDefect[0], c.defect);
        EXPECT_EQ(doc->TreeSpecies[1], "HI");
        EXPECT_EQ(doc->TreeDefect[1], 1);
    }
}

// Parameter records of 4 or 6 fields, split at bars, commas or blanks; the
// record number with or without its leading zero; a number the record kind
// does not have is fatal, as is a record of 5 fields.
TEST_F(ImportTest, ParameterRecordShapes) {
    const struct {
        const char* header;
        const char* line;
        double area;
        const char* fatal;
    } cases[] = {
        {"StandardCruise", "/| 05| TractArea | 75", 75.0, ""},
        {"StandardCruise", "/| 5| TractArea | 75", 75.0, ""},
        {"StandardCruise", "/| 05| TractArea | 75 | spare | spare", 75.0, ""},
        {"StandardCruise", "/ 05 TractArea 75", 75.0, ""},
        {"StandardCruise", "/,05,TractArea,75", 75.0, ""},
        {"StandardCruise-Metric", "/| 05| TractArea | 10", 24.71, ""},
        {"StandardCruise", "/| 99| Comment | 75", 1.0, ""},
        {"StandardCruise", "/| 05| TractArea | 75 | spare", 0, "Fatal error. Cruise parameter record does not have 4 data fields."},
        {"StandardCruise", "/| 23| Unknown | 75", 0, "Fatal error. Illegal cruise parameter record type."},
        {"StandardCruise", "~| 04| CruiseType | 1", 0, "Fatal error. Illegal cruise parameter record type."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->TractArea = 1.0;
        const auto run = Import(std::string(qvtest::kSignature) + c.header + "\r\n" + c.line + "\r\nPlot0 0.1 0.01\r\n");
        ASSERT_EQ(run.result, *c.fatal ? 1 : 0) << run.errorText;
        if (*c.fatal) {
            EXPECT_NE(run.errorText.find(std::string("      : ") + c.fatal + "\n"), std::string::npos) << run.errorText;
            continue;
        }
        EXPECT_EQ(run.errors, 0) << run.errorText;
        EXPECT_NEAR(doc->TractArea, c.area, 0.01);
    }
}

// Directives by their field counts: each keyword takes its own count, any
// other is fatal; the keyword in any case; a stratum name cut to 20
// characters; a metric file's hectares.
TEST_F(ImportTest, DirectiveShapes) {
    const char* const kWrongCount = "Fatal error. Import directive statement does not have correct number of fields";
    const struct {
        const char* header;
        const char* line;
        const char* stratum;
        double area;
        const char* fatal;
    } cases[] = {
        {"StandardCruise", "@ stratumacres Ridge 12.5", "Ridge", 12.5, ""},
        {"StandardCruise-Metric", "@ STRATUMACRES Ridge 10", "Ridge", 24.71, ""},
        {"StandardCruise", "@ STRATUM ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST", 1.0, ""},
        {"StandardCruise", "@ STRATUM", "", 0, kWrongCount},
        {"StandardCruise", "@ STRATUM Ridge 5 more", "", 0, kWrongCount},
        {"StandardCruise", "@ STRATUMACRES Ridge", "", 0, kWrongCount},
        {"StandardCruise", "@ SETACRESTO", "", 0, kWrongCount},
        {"StandardCruise", "@ ADDACRES 1 2", "", 0, kWrongCount},
        {"StandardCruise", "@ RESET 1", "", 0, "Fatal error. Import directive is not recognized."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(qvtest::kSignature) + c.header + "\r\n" + c.line + "\r\n");
        ASSERT_EQ(run.result, *c.fatal ? 1 : 0) << run.errorText;
        if (*c.fatal) {
            EXPECT_NE(run.errorText.find(std::string("      : ") + c.fatal + "\n"), std::string::npos) << run.errorText;
            continue;
        }
        const auto it = std::find(doc->StratumNames.begin(), doc->StratumNames.end(), c.stratum);
        ASSERT_NE(it, doc->StratumNames.end());
        EXPECT_NEAR(doc->StratumAreas[static_cast<std::size_t>(it - doc->StratumNames.begin())], c.area, 0.01);
    }
}

// The plot extension in the writer's full form of 49 tokens (and without
// its last, which the writer leaves out for an empty default species): the
// dbh-limit plot sizes by their kinds and the dbh limits come from a metric
// file in acres, factors and inches.
TEST_F(ImportTest, PlotExtensionInItsFullForm) {
    const auto extension = [](const char* sizes, const char* limits, const char* tail) {
        return std::string("# 160 5 1 0 0 1001 12 30 0 0 0 1 4 1 0 0 0 0 03/14/2024-08:10:00 03/14/2024-08:40:00 "
                           "03/14/2024-08:10:00 03/14/2024-08:40:00 2 1 0 0 0 0 0 0 0 ") +
               sizes + " 0 0 0 0 0 0 " + limits + " 0 0 0 0 0 0 " + tail + "\r\n";
    };
    const struct {
        const char* header;
        std::string line;
        double factor, area;
        float limit;
        int product;
        const char* species;
    } cases[] = {
        {"StandardCruise", extension("10 0.05", "6 12", "3 RO"), 10.0, 0.05, 6.0f, 3, "RO"},
        {"StandardCruise-Metric", extension("2.3 0.02", "15.24 30.48", "3 RO"), 2.3 * 4.355999999538659,
         0.02 / 0.40468564224, 6.0f, 3, "RO"},
        {"StandardCruise", extension("10 0.05", "6 12", "4"), 10.0, 0.05, 6.0f, 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        const auto run = Import(std::string(qvtest::kSignature) + c.header + "\r\nPlot0 0.1 0.01\r\n" + c.line);
        ASSERT_EQ(run.result, 0) << run.errorText;
        EXPECT_EQ(run.errors, 0) << run.errorText;
        Plot(0);
        EXPECT_EQ(doc->NestedSizeCount, 2);
        EXPECT_EQ(doc->NestedSizeIsBaf[0], 1);
        EXPECT_EQ(doc->NestedSizeIsBaf[1], 0);
        EXPECT_NEAR(doc->NestedSizes[0], c.factor, 1e-6);
        EXPECT_NEAR(doc->NestedSizes[1], c.area, 1e-6);
        EXPECT_NEAR(doc->NestedSizeLimits[0], c.limit, 1e-4);
        EXPECT_NEAR(doc->NestedSizeLimits[1], 2 * c.limit, 1e-4);
        EXPECT_EQ(doc->PlotDefaultProduct, c.product);
        EXPECT_EQ(doc->PlotDefaultSpecies, c.species);
        EXPECT_EQ(doc->PlotFrequency, 4);
        EXPECT_EQ(doc->MaxLogs, 12);
    }
}

}  // namespace
