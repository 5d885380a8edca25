// The LIDAR tree import: separators and column names, units, the plot layout,
// stopper heights and products, the species limit, the error file line by
// line, and the refusals that must leave the document as it was.
#include "io/database/LidarTreeImport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CommaLocale.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ErrorLines(const std::string& input) {
    const std::string bytes = qvtest::ReadFileBytes(LidarErrorFilePath(input));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, at - start));
        start = at + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

class LidarTreeImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc.ResetDocumentDefaults(1);
        doc.TractArea = 100.0;
        dir = qvtest::MakeTempDir("lidar");
    }
    void TearDown() override { MeasurementSystem = saved_; }
    std::string Input(const std::string& text, const std::string& name = "trees.csv") {
        const fs::path p = dir / name;
        qvtest::WriteFileBytes(p, text);
        return p.string();
    }
    // Tree row r of the first page of plot p.
    void ReadTrees(std::uint32_t plot, std::size_t page = 0) {
        ASSERT_EQ(doc.ReadPlotHeader(plot), 1);
        ASSERT_EQ(doc.ReadTreePage(doc.PageList[page]), 1);
    }
    CQuorvelDoc doc;
    fs::path dir;
    qvtest::RecordingPresenter presenter;
    std::int32_t saved_ = 0;
};

TEST_F(LidarTreeImportTest, SeparatorsAndColumnChoice) {
    struct Case {
        const char* what;
        std::string text;
        float dbh;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"trailing comma needs four fields", "SPC,DBH,HT,\r\nWO,10,50,\r\nWO,11,50\r\n", 10.0f,
         {"Number of columns in input line 3 does not equal number of header columns."}},
        {"blanks and tabs", "spc \t dbh   ht\n  WO\t12  60\n", 12.0f, {}},
        {"DBH_CM after DBH_IN", "SPC,DBH_IN,DBH_CM,HT\nWO,10,25.4,50\n", 10.0f, {}},
        {"DBH_IN after DBH_CM", "SPC,DBH_CM,DBH_IN,HT\nWO,25.4,9,50\n", 9.0f, {}},
        {"rejected lines carry nothing", "SPC,DBH,HT\n,10,50\nWO,-1,50\nWO,0,50\nRO,7,40\n", 7.0f,
         {"Bad SPC, DBH < 0 or HT < 0 at line 2.", "Bad SPC, DBH < 0 or HT < 0 at line 3.",
          "Bad SPC, DBH < 0 or HT < 0 at line 4."}},
        // A UTF-8 file with its mark: the species is the document's "\xC9O" (E acute, O).
        {"UTF-8", "\xEF\xBB\xBFSPC,DBH,HT\n\xC3\x89O,13,60\n", 13.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ResetDocumentDefaults(1);
        doc.TractArea = 100.0;
        doc.SpeciesCodes[0] = "WO";
        doc.SpeciesCodes[1] = "RO";
        doc.SpeciesCodes[2] = "\xC9O";
        const std::string input = Input(c.text);
        ASSERT_EQ(ImportLidarTreesFromPath(doc, input), 100) << presenter.LastText();
        EXPECT_EQ(ErrorLines(input), c.errors);
        ReadTrees(0);
        EXPECT_NEAR(doc.TreeDbh[0], c.dbh, 1e-3);
        if (c.dbh == 13.0f) {
            EXPECT_EQ(doc.TreeSpecies[0], "\xC9O");
        }
        EXPECT_TRUE(doc.IsModified());
    }
}

// Shapes of a tree list beside the plain one: columns in any order with
// metric names, product words in any case, and lines ended by CR alone or
// by LF CR.
TEST_F(LidarTreeImportTest, ListShapesOfOtherPrograms) {
    const struct {
        const char* what;
        std::string text;
        float dbh, height;
        int product;
        int system = 0;  // the program's measurement system
    } cases[] = {
        {"metric columns in another order", "PRODUCT,HT_M,DBH_CM,SPC\nven,30.48,25.4,WO\n", 10.0f, 100.0f, 3},
        {"the longest names", "SPECIES DIAMETER_INCHES HEIGHT_FT PROD\nWO 10 100 c&s\n", 10.0f, 100.0f, 2},
        {"CR line ends", "SPC,DBH,HT,PRD\rWO,10,100,Cull\r", 10.0f, 100.0f, 5},
        {"LF CR line ends", "SPC,DBH,HT,PRD\n\rWO,10,100,DEAD\n\r", 10.0f, 100.0f, 99},
        {"CR LF line ends and leading blanks", "  SPC,DBH,HT,PRD\r\n   WO,10,100, Tie \r\n", 10.0f, 100.0f, 2},
        {"unsuffixed names in a metric program", "SPEC,DIAM,HEIGHT,PRODUCT\nWO,25.4,30.48,saw\n", 10.0f, 100.0f, 4, 1},
        {"suffixed English names in a metric program", "SPC,DBH_IN,HT_FT\nWO,10,100\n", 10.0f, 100.0f, 0, 1},
        {"metric names with their long suffixes", "SPC,DIAMETER_CM,HEIGHT_METERS\nWO,25.4,30.48\n", 10.0f, 100.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.system;
        doc.ResetDocumentDefaults(1);
        doc.TractArea = 100.0;
        doc.SpeciesCodes[0] = "WO";
        const std::string input = Input(c.text);
        ASSERT_EQ(ImportLidarTreesFromPath(doc, input), 100) << presenter.LastText();
        EXPECT_TRUE(ErrorLines(input).empty());
        ReadTrees(0);
        EXPECT_EQ(doc.TreeSpecies[0], "WO");
        EXPECT_NEAR(doc.TreeDbh[0], c.dbh, 1e-3);
        EXPECT_NEAR(doc.TreeMerchHeight[0], c.height, 1e-2);
        EXPECT_EQ(doc.TreeProduct[0], c.product);
        EXPECT_FLOAT_EQ(doc.TreeDbh[1], 0.0f);
    }
}

TEST_F(LidarTreeImportTest, PlotLayoutFromTheTreeCount) {
    struct Case {
        int trees;
        std::uint32_t plots;
        int lastPlotPages;
        double plotSize;
    };
    const Case cases[] = {{400, 1, 2, 100.0}, {20001, 3, 1, 100.0 / 3}};
    for (const Case& c : cases) {
        doc.ResetDocumentDefaults(1);
        doc.TractArea = 100.0;
        std::string text = "SPC,DBH,HT\n";
        for (int t = 0; t < c.trees; ++t) text += "WO,10,50\n";
        ASSERT_EQ(ImportLidarTreesFromPath(doc, Input(text)), 100);
        EXPECT_EQ(doc.PlotCount, c.plots);
        EXPECT_EQ(doc.RowsPerPage, 200);
        EXPECT_EQ(doc.EntryFormLayout, 7);
        EXPECT_NEAR(doc.DefaultPlotSize, c.plotSize, 1e-9);
        EXPECT_FLOAT_EQ(doc.DefaultReproPlotSize, static_cast<float>(c.plotSize));
        ASSERT_EQ(doc.ReadPlotHeader(c.plots - 1), 1);
        EXPECT_EQ(doc.PagesInUse, c.lastPlotPages);
        ASSERT_EQ(doc.ReadTreePage(doc.PageList[static_cast<std::size_t>(c.lastPlotPages - 1)]), 1);
        const int lastPageTrees = c.trees == 400 ? 200 : 1;
        EXPECT_FLOAT_EQ(doc.TreeDbh[static_cast<std::size_t>(lastPageTrees - 1)], 10.0f);
        if (lastPageTrees < 200) { EXPECT_FLOAT_EQ(doc.TreeDbh[static_cast<std::size_t>(lastPageTrees)], 0.0f); }
    }
}

TEST_F(LidarTreeImportTest, MetricStopperHeightsProductsAndTheErrorFile) {
    doc.SpeciesCodes[0] = "WO";
    doc.SpeciesGroup[0] = 3;
    doc.CalculatePulpwood[3] = 1;
    doc.PulpwoodThresholdDbh[3] = 5.0f;
    doc.CalculatePeeler[3] = 1;
    doc.PeelerThresholdDbh[3] = 9.0f;
    const std::string input = Input(
        "SPC,DBH_CM,HT_M,STOPHT_M,PROD\n"
        "WO,25.4,10,8,c&s\n"   // dbh 10 in: category 3, the stopper into Hs
        "WO,15.24,10,1.2,\n"   // 6 in: category 1, into Hp; below breast height; no product
        "WO,10.16,10,1.5,XX\n" // 4 in: category 0, into Hp
        "ab,10,10,0,PW\n"
        "AB,10,10,0,DEAD\n");
    ASSERT_EQ(ImportLidarTreesFromPath(doc, input), 100);
    EXPECT_EQ(ErrorLines(input),
              (std::vector<std::string>{
                  "Warning. The product code  at line 3 was not found and was imported as an auto assign product.",
                  "Warning. The stopper height at line 3 is not greater than breast height.",
                  "Warning. The product code XX at line 4 was not found and was imported as an auto assign product.",
                  "Species code ab at line 5 was not found in the loaded template.",
                  "Species code AB at line 6 was not found in the loaded template.",
              }));
    ReadTrees(0);
    EXPECT_NEAR(doc.TreeDbh[0], 10.0f, 1e-4);
    EXPECT_NEAR(doc.TreeMerchHeight[0], 32.8084f, 1e-3);
    EXPECT_NEAR(doc.TreeSawHeight[0], 26.2467f, 1e-3);
    EXPECT_EQ(doc.TreeProduct[0], 2);
    EXPECT_NEAR(doc.TreePulpHeight[1], 3.937f, 1e-3);
    EXPECT_EQ(doc.TreeProduct[1], 0);
    EXPECT_NEAR(doc.TreePulpHeight[2], 4.921f, 1e-3);
    EXPECT_EQ(doc.TreeProduct[4], 99);
}

TEST_F(LidarTreeImportTest, ProductCategoryByTheGroupsEnabledClasses) {
    doc.SpeciesCodes[5] = "SP";
    doc.SpeciesGroup[5] = 2;
    doc.CalculatePulpwood[2] = 1;
    doc.PulpwoodThresholdDbh[2] = 5.0f;
    doc.CalculatePeeler[2] = 1;
    doc.PeelerThresholdDbh[2] = 9.0f;
    const std::pair<double, int> cases[] = {{10.0, 3}, {6.0, 1}, {4.0, 0}};
    for (const auto& [dbh, category] : cases) EXPECT_EQ(DefaultProductCategoryForSpecies(doc, "SP", dbh), category) << dbh;
}

// A header line of 1 GiB (a sparse file) once took 5.9 GB before its first
// field was looked at: now it is refused at its first 64 KiB.
TEST_F(LidarTreeImportTest, AnEndlessHeaderLineIsRefusedAtOnce) {
    const std::string input = Input("SPC");
    fs::resize_file(input, std::uintmax_t{1} << 30);
    const qvtest::RunCost cost = qvtest::MeasureInChild([&] { return ImportLidarTreesFromPath(doc, input); });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.result, 2);
    RecordProperty("a header line of 1 GiB", std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
    EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(0.5));
    EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0));
    EXPECT_EQ(ImportLidarTreesFromPath(doc, input), 2);
    EXPECT_EQ(presenter.LastText(), "The input data file " + input + " cannot be imported, line 1 is longer than 65536 bytes.");
    EXPECT_EQ(doc.PlotCount, 0u);
}

TEST_F(LidarTreeImportTest, RefusalsLeaveTheDocumentAsItWas) {
    std::string manySpecies = "SPC,DBH,HT\n";
    for (int s = 0; s < 201; ++s) manySpecies += "S" + std::to_string(s) + ",10,50\n";
    struct Case {
        const char* what;
        std::string text;
        double area;
        int result;
        std::string message;
    };
    const Case cases[] = {
        {"201 species", manySpecies, 100.0, 5, "Fatal error.The number of species codes exceeds the maximum of 200"},
        {"no trees", "SPC,DBH,HT\nWO,0,0\n", 100.0, 6, "Fatal error.No importable trees were found."},
        {"missing columns", "SPC,DIAMETERS,HT\nWO,1,1\n", 100.0, 4,
         "Could not find columns named SPC, DBH, and HT. Edit header to correspond to the naming requirements."},
        {"empty file", "", 100.0, 4, "Bad header at line 1."},
        {"no land area", "SPC,DBH,HT\nWO,10,50\n", 0.0, 7, kLidarZeroAreaMessage},
        {"a character beyond Windows-1252", "SPC,DBH,HT\nWO,10,50\n\xC5\x81O,12,60\n", 100.0, 2,
         "The input data file " + (dir / "trees.csv").string() +
             " cannot be imported, line 3, column 1: the character U+0141 has no Windows-1252 form. The cruise "
             "document cannot hold that character."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ResetDocumentDefaults(1);
        doc.TractArea = c.area;
        const std::uint16_t rows = doc.RowsPerPage;
        EXPECT_EQ(ImportLidarTreesFromPath(doc, Input(c.text)), c.result);
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(doc.PlotCount, 0u);
        EXPECT_EQ(doc.RowsPerPage, rows);
        EXPECT_FALSE(doc.IsModified());
    }
    // A cancelled first question stops before anything changes.
    presenter.QueueAnswer(IDCANCEL);
    doc.TractArea = 100.0;
    EXPECT_EQ(ImportLidarTreesFromPath(doc, Input("SPC,DBH,HT\nWO,10,50\n")), -102);
    EXPECT_EQ(doc.PlotCount, 0u);
}

TEST_F(LidarTreeImportTest, CommandChecksTheDocumentFirst) {
    EXPECT_EQ(ImportLidarTrees(doc), -1);
    doc.SetPathName((dir / "t.qvd").string());
    doc.PlotCount = 1;
    EXPECT_EQ(ImportLidarTrees(doc), -2);
    doc.PlotCount = 0;
    EXPECT_EQ(ImportLidarTrees(doc), 1);  // no file dialog here: no file chosen
    EXPECT_EQ(presenter.LastText(), "Invalid input file path.");
    EXPECT_EQ(LidarErrorFilePath("/d/trees.v2.csv"), "/d/trees.v2_Errors.txt");
}

// The error file is named from the input's name without any occurrence of
// its extension.
TEST_F(LidarTreeImportTest, ErrorFileNameDropsEveryOccurrenceOfTheExtension) {
    doc.SetPathName((dir / "t.qvd").string());
    EXPECT_EQ(ImportLidarTreesFromPath(doc, Input("", "plot.csv.csv")), 4);
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "plot_Errors.txt"), "Bad header at line 1.\r\n");
    EXPECT_FALSE(fs::exists(dir / "plot.csv_Errors.txt"));
}

// The tree file's numbers carry a decimal point whatever the user's locale.
TEST_F(LidarTreeImportTest, DecimalPointsReadUnderADecimalCommaLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    doc.SpeciesCodes[0] = "WO";
    const std::string input = Input("SPC,DBH,HT\nWO,12.5,60.5\n");
    ASSERT_EQ(ImportLidarTreesFromPath(doc, input), 100) << presenter.LastText();
    ReadTrees(0);
    EXPECT_FLOAT_EQ(doc.TreeDbh[0], 12.5f);
}

}  // namespace
