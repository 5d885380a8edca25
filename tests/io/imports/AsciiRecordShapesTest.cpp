// Every shape of record the cruise text allows, as a hand-held program or an
// older writer may give it (not only as our writer writes it): plot records
// of 3 to 8 fields, the plot extension at each of its field-count steps,
// plot locations of 5 to 7 fields, tree extensions and custom values, grade
// records of 7 to 20 segments, the three delimiters and both line ends.
#include "tests/io/imports/ImportTestSupport.h"

#include <cmath>
#include <tuple>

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

}  // namespace
