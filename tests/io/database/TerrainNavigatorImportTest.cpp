// The Terrain Navigator import on small four-file sets, one per rule: the
// marker line, the measurement system, plot sizes, pages, short rows, quotes,
// stand matching and the land area.
#include "io/database/TerrainNavigatorImport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/ExternalCruiseImport.h"
#include "tests/io/devices/DeviceTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CommaLocale.h"

namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line;
}

// A stand row: name, area, sawtimber kind and size, pulpwood kind and size, third kind, small and repro values.
std::string StandRow(const std::string& name, const std::string& area, const std::string& kind = "PLOT",
                     const std::string& size = "0.2", const std::string& small = "0.05") {
    std::vector<std::string> f(17, "");
    f[2] = name;
    f[7] = area;
    f[9] = kind;
    f[10] = size;
    f[11] = "PLOT";
    f[12] = "0.1";
    f[13] = "PLOT";
    f[14] = small;
    f[16] = "0.01";
    return Join(f);
}

std::string PlotRow(const std::string& id, const std::string& stand, const std::string& active = "Yes") {
    std::vector<std::string> f(13, "");
    f[0] = id;
    f[1] = "-84.5";
    f[2] = "45.25";
    f[3] = "100";
    f[7] = stand;
    f[9] = "JDOE";
    f[11] = active;
    f[12] = "No";
    return Join(f);
}

std::string TreeRow(const std::string& stand, const std::string& plot, const std::string& species = "WO",
                    const std::string& dbh = "10") {
    std::vector<std::string> f(24, "0");
    f[0] = stand;
    f[1] = plot;
    f[3] = species;
    f[4] = "1";
    f[5] = dbh;
    f[6] = "10";
    return Join(f);
}

struct Set {
    std::vector<std::string> main = {std::string(14, ',') + "h", "english,North,Loc,Own,JD,Other,05/06/2024" + std::string(8, ',')};
    std::vector<std::string> stands = {StandRow("PINE", "40")};
    std::vector<std::string> plots = {PlotRow("P1", "PINE")};
    std::vector<std::string> trees = {TreeRow("PINE", "P1")};
    std::string lineEnd = "\r\n";
};

void WriteLines(const fs::path& path, const std::vector<std::string>& lines, const std::string& lineEnd = "\r\n") {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << lineEnd;
}

class TerrainNavigatorImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.ResetDocumentDefaults(1);
        dir = qvtest::MakeTempDir("tnav");
    }
    // Writes the set with headers of the minimum widths and imports it.
    int Import(const Set& s, const std::string& name = "cruise.csv") {
        const fs::path main = dir / name;
        WriteLines(main, s.main, s.lineEnd);
        const TerrainNavigatorFiles files = TerrainNavigatorFileNames(main.string());
        auto withHeader = [](std::size_t width, std::vector<std::string> rows) {
            rows.insert(rows.begin(), std::string(width - 1, ',') + "h");
            return rows;
        };
        WriteLines(files.stands, withHeader(17, s.stands), s.lineEnd);
        WriteLines(files.plots, withHeader(13, s.plots), s.lineEnd);
        WriteLines(files.trees, withHeader(24, s.trees), s.lineEnd);
        error.clear();
        return ImportTerrainNavigatorFromPath(doc, main.string(), &error);
    }
    CQuorvelDoc doc;
    fs::path dir;
    std::string error;
    qvtest::RecordingPresenter presenter;
};

TEST_F(TerrainNavigatorImportTest, FileNamesDropOnlyTheLastExtension) {
    const TerrainNavigatorFiles f = TerrainNavigatorFileNames("/d/my.csv.data.csv");
    EXPECT_EQ(f.stands, "/d/my.csv.data_stands.csv");
    EXPECT_EQ(f.plots, "/d/my.csv.data_plots.csv");
    EXPECT_EQ(f.trees, "/d/my.csv.data_trees.csv");
}

TEST_F(TerrainNavigatorImportTest, MarkerLineAndMeasurementSystem) {
    struct Case {
        const char* what;
        std::vector<std::string> main;
        const char* dbh;
        float expectedDbh;
        const char* tract;
    };
    const std::string header = std::string(14, ',') + "h";
    const Case cases[] = {
        {"marker, english", {std::string("  ") + kTerrainNavigatorMarker, "skip", "skip", header,
                             "english,Marked" + std::string(13, ',')}, "10", 10.0f, "Marked"},
        {"no marker, metric by an empty system", {header, ",Plain" + std::string(13, ',')}, "25.4", 10.0f, "Plain"},
        {"metric by any other word", {header, "METRIC,Other" + std::string(13, ',')}, "2.54", 1.0f, "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ResetDocumentDefaults(1);
        Set s;
        s.main = c.main;
        s.trees = {TreeRow("PINE", "P1", "WO", c.dbh)};
        ASSERT_EQ(Import(s), 1) << error;
        EXPECT_EQ(doc.TractId, c.tract);
        ASSERT_EQ(doc.ReadPlotHeader(0), 1);
        ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
        EXPECT_NEAR(doc.TreeDbh[0], c.expectedDbh, 1e-4);
        EXPECT_TRUE(doc.IsModified());
    }
}

// Row shapes the format allows beside the minimum: rows wider than their
// least width (the extra fields unread), a second main data row (unread),
// stand and plot names matched in another case, fields padded with blanks
// or tabs, lines ended by LF, CR or LF CR, and texts longer than the fields
// that keep them (cut, and matched as cut).
TEST_F(TerrainNavigatorImportTest, RowShapesBesideTheLeastWidths) {
    const std::string longStand = "StandNameOfTwentyFiveChr";  // 24 characters, 20 kept
    const std::string longPlot = "PlotNameOfTwentyFiveChrs";
    const struct {
        const char* what;
        std::function<void(Set&)> change;
        std::function<void(CQuorvelDoc&)> check = {};
    } cases[] = {
        {"the least widths", {}},
        {"wider rows",
         [](Set& s) {
             s.main[1] += ",x,y";
             s.stands[0] += ",9,9,9";
             s.plots[0] += ",extra";
             s.trees[0] += ",1,2,3,4";
         }},
        {"a second main data row", [](Set& s) { s.main.push_back("metric,Second" + std::string(13, ',')); }},
        {"names in another case", [](Set& s) {
             s.plots = {PlotRow("p1", "pine")};
             s.trees = {TreeRow("Pine", "P1")};
         }},
        {"padded fields", [](Set& s) { s.trees = {" PINE , P1 ,0, WO ,1, 10 ,10" + std::string(17, ',')}; }},
        {"tab-padded fields", [](Set& s) { s.trees = {"\tPINE\t,P1\t,0,\tWO,1,10\t,10" + std::string(17, ',')}; }},
        {"LF line ends", [](Set& s) { s.lineEnd = "\n"; }},
        {"CR line ends", [](Set& s) { s.lineEnd = "\r"; }},
        {"LF CR line ends", [](Set& s) { s.lineEnd = "\n\r"; }},
        {"texts past their widths",
         [&](Set& s) {
             s.main[1] = "english," + std::string(85, 'N') + ",Loc,Own,JD,Other,05/06/2024-10:00" + std::string(8, ',');
             s.stands = {StandRow(longStand, "40")};
             // The names agree in their first 20 characters only.
             s.plots = {PlotRow(longPlot, longStand.substr(0, 20) + "xyz")};
             s.trees = {TreeRow(longStand.substr(0, 20) + "abc", longPlot, "WOAKXY")};
         },
         [&](CQuorvelDoc& d) {
             EXPECT_EQ(d.TractId, std::string(80, 'N'));
             EXPECT_EQ(d.CruiseDate, "05/06/2024");
             ASSERT_EQ(d.PlotCount, 1u);
             ASSERT_EQ(d.ReadPlotHeader(0), 1);
             EXPECT_EQ(d.PlotId, longPlot.substr(0, 20));
             EXPECT_EQ(d.StratumId, longStand.substr(0, 20));
             EXPECT_EQ(d.CruiserId, "JDO");
             ASSERT_EQ(d.ReadTreePage(d.PageList[0]), 1);
             EXPECT_EQ(d.TreeSpecies[0], "WOAKX");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ResetDocumentDefaults(1);
        Set s;
        if (c.change) c.change(s);
        ASSERT_EQ(Import(s), 1) << error;
        if (c.check) {
            c.check(doc);
            continue;
        }
        EXPECT_EQ(doc.TractId, "North");
        ASSERT_EQ(doc.PlotCount, 1u);
        ASSERT_EQ(doc.ReadPlotHeader(0), 1);
        ASSERT_NE(doc.PageList[0], 0xFFFFFFFFu);
        ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
        EXPECT_EQ(doc.TreeSpecies[0], "WO");
        EXPECT_NEAR(doc.TreeDbh[0], 10.0f, 1e-4);
        EXPECT_NEAR(doc.Latitude, 45.25, 1e-9);
    }
}

TEST_F(TerrainNavigatorImportTest, MetricPlotSizesByKindAndThreshold) {
    Set s;
    s.main[1] = "metric,T" + std::string(13, ',');
    s.stands = {StandRow("PINE", "10", "PLOT", "0.1", "0.2"), StandRow("OAK", "10", "POINT", "5", "2")};
    s.plots = {PlotRow("P1", "PINE"), PlotRow("P2", "oak")};
    s.trees = {TreeRow("PINE", "P1"), TreeRow("OAK", "p2")};
    ASSERT_EQ(Import(s), 1) << error;
    ASSERT_EQ(doc.PlotCount, 2u);
    ASSERT_EQ(doc.ReadPlotHeader(0), 1);
    EXPECT_EQ(doc.PlotKind, 0);
    EXPECT_NEAR(doc.PlotSize, 0.247105, 1e-5);           // hectares to acres
    EXPECT_NEAR(doc.SubmerchPlotSize, 0.494210763, 1e-6);  // 0.2 is an area
    EXPECT_NEAR(doc.LocationValue, 328.084, 1e-3);        // metres to feet
    ASSERT_EQ(doc.ReadPlotHeader(1), 1);
    EXPECT_EQ(doc.PlotKind, 1);
    EXPECT_NEAR(doc.PlotSize, 21.78, 1e-2);               // a basal-area factor
    EXPECT_NEAR(doc.SubmerchPlotSize, 8.712, 1e-3);       // 2 is a factor
    EXPECT_EQ(doc.StratumId, "oak");                      // the plot's own case
    ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);       // a tree matched ignoring case
    EXPECT_EQ(doc.TreeSpecies[0], "WO");
}

TEST_F(TerrainNavigatorImportTest, PagesOfTwentyAndTwentyOneTrees) {
    for (int trees : {20, 21}) {
        doc.ResetDocumentDefaults(1);
        ASSERT_EQ(doc.RowsPerPage, 20);
        Set s;
        s.trees.clear();
        for (int t = 0; t < trees; ++t) s.trees.push_back(TreeRow("PINE", "P1", "S" + std::to_string(t)));
        ASSERT_EQ(Import(s), 1) << error;
        ASSERT_EQ(doc.ReadPlotHeader(0), 1);
        const int pages = trees == 20 ? 1 : 2;
        for (int p = 0; p < 3; ++p) EXPECT_EQ(doc.PageList[p] != 0xFFFFFFFFu, p < pages) << trees << " page " << p;
        ASSERT_EQ(doc.ReadTreePage(doc.PageList[pages - 1]), 1);
        EXPECT_EQ(doc.TreeSpecies[0], trees == 20 ? "S0" : "S20");
    }
}

TEST_F(TerrainNavigatorImportTest, DefectsBeyondAWholeNumberAreRefusedWithTheirLine) {
    // The defect is cut to a whole number: a value no long holds, infinity or
    // NaN refuses the set at its line, whichever plot the row belongs to.
    for (const char* defect : {"1e308", "-9.3e18", "inf", "nan"}) {
        SCOPED_TRACE(defect);
        Set s;
        std::string row = TreeRow("OTHER", "P9");
        row.replace(row.rfind(",0,0,0,0"), 8, std::string(",") + defect + ",0,0,0");  // field 20
        s.trees.push_back(row);
        EXPECT_EQ(Import(s), 0);
        EXPECT_NE(error.find("cruise_trees.csv, line 3"), std::string::npos) << error;
        EXPECT_NE(error.find(defect), std::string::npos) << error;
        EXPECT_EQ(doc.PlotCount, 0u);
        EXPECT_FALSE(doc.IsModified());
    }
    Set s;
    std::string row = TreeRow("PINE", "P1");
    row.replace(row.rfind(",0,0,0,0"), 8, ",-258.9,0,0,0");  // low 8 bits of -258
    s.trees = {row};
    ASSERT_EQ(Import(s), 1) << error;
    ASSERT_EQ(doc.ReadPlotHeader(0), 1);
    ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
    EXPECT_EQ(doc.TreeDefect[0], 0xFE);
}

TEST_F(TerrainNavigatorImportTest, ShortRowsAreNamedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Set&)> change;
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"a 23-field tree row of another plot", [](Set& s) { s.trees.push_back(Join(std::vector<std::string>(23, "x"))); },
         "cruise_trees.csv", "line 3"},
        {"a short stand row", [](Set& s) { s.stands.push_back("a,b,c"); }, "cruise_stands.csv", "line 3"},
        {"a short main data row", [](Set& s) { s.main[1] = "english,T"; }, "cruise.csv", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set s;
        c.change(s);
        EXPECT_EQ(Import(s), 0);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_EQ(presenter.LastText(), error);
        EXPECT_EQ(doc.PlotCount, 0u);
        EXPECT_TRUE(doc.TractId.empty());
        EXPECT_FALSE(doc.IsModified());
    }
    WriteLines(dir / "cruise.csv", Set().main);
    fs::remove(dir / "cruise_plots.csv");
    EXPECT_EQ(ImportTerrainNavigatorFromPath(doc, (dir / "cruise.csv").string(), &error), 0);
    EXPECT_NE(error.find("At least one required file could not be opened."), std::string::npos);
    EXPECT_NE(error.find("cruise_plots.csv"), std::string::npos);
}

// Sets in UTF-8 (with or without the byte-order mark) and in the
// Windows-1252 of earlier programs come in as the document's text; a
// character the document cannot hold is refused with its file, line and
// column.
TEST_F(TerrainNavigatorImportTest, TextsInEitherEncodingAndRefusedCharacters) {
    const std::string utf8Stand = "Caf\xC3\xA9-2", ansiStand = "Caf\xE9-2";
    struct Case {
        const char* what;
        std::string stand, bom, species;
        int result;
        std::string error;
    };
    const Case cases[] = {
        {"UTF-8 with a mark", utf8Stand, "\xEF\xBB\xBF", "WO", 1, ""},
        {"UTF-8", utf8Stand, "", "WO", 1, ""},
        {"Windows-1252", ansiStand, "", "WO", 1, ""},
        {"a character beyond Windows-1252", utf8Stand, "", "\xC5\x81O", 0,
         "cruise_trees.csv, line 2, column 13: the character U+0141 has no Windows-1252 form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ResetDocumentDefaults(1);
        Set s;
        s.main[0] = c.bom + s.main[0];
        s.stands = {StandRow(c.stand, "40")};
        s.plots = {PlotRow("P1", c.stand)};
        s.trees = {TreeRow(c.stand, "P1", c.species)};
        ASSERT_EQ(Import(s), c.result) << error;
        if (c.result == 0) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(doc.PlotCount, 0u);
            continue;
        }
        ASSERT_EQ(doc.ReadPlotHeader(0), 1);
        EXPECT_EQ(doc.StratumId, ansiStand);
        EXPECT_EQ(doc.TractId, "North");
    }
}

TEST_F(TerrainNavigatorImportTest, QuotedCommaShiftsTheFields) {
    Set s;
    s.trees = {"PINE,P1,0,\"A,B\",3,10" + std::string(19, ',')};
    ASSERT_EQ(Import(s), 1) << error;
    ASSERT_EQ(doc.ReadPlotHeader(0), 1);
    ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
    EXPECT_EQ(doc.TreeSpecies[0], "\"A");
    EXPECT_EQ(doc.TreeCount[0], 0);  // B" reads as 0
    EXPECT_FLOAT_EQ(doc.TreeDbh[0], 3.0f);
}

TEST_F(TerrainNavigatorImportTest, LandAreaIsEveryStandsAndPlotsMatchTheirStands) {
    Set s;
    s.stands = {StandRow("PINE", "40"), StandRow("OAK", "25"), StandRow("EMPTY", "5")};
    s.plots = {PlotRow("P1", "pine"), PlotRow("P2", "OAK", "No"), PlotRow("P1", "PINE"), PlotRow("X", "NOWHERE")};
    s.trees = {TreeRow("PINE", "P1"), TreeRow("OAK", "P2"), TreeRow("PINE", "p1")};
    const std::uint32_t before = doc.PlotCount;
    ASSERT_EQ(Import(s), 1) << error;
    EXPECT_DOUBLE_EQ(doc.TractArea, 70.0);  // the stand without plots counts too
    EXPECT_EQ(doc.PlotCount, before + 3);   // P1 twice under PINE, P2; X has no stand
    ASSERT_EQ(doc.ReadPlotHeader(before + 2), 1);
    EXPECT_EQ(doc.PlotId, "P2");
    EXPECT_EQ(doc.GpsVisitType & 0x40, 0x40);
    ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
    EXPECT_EQ(doc.TreeSpecies[0], "WO");
    bool empty = false;
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i)
        if (doc.StratumNames[i] == "EMPTY") empty = doc.StratumAreas[i] == 5.0;
    EXPECT_TRUE(empty);
}

// The menu command: the refusals before the file prompt, the prompt itself,
// and the Save As offered after every import that got past them.
TEST_F(TerrainNavigatorImportTest, TheCommandPromptsAndOffersSaveAs) {
    Set good;
    Set shortRow;
    shortRow.trees.push_back("PINE,P1,x");
    Import(good);  // writes the set's files; the command reads them again
    const std::string mainPath = (dir / "cruise.csv").string();
    doc.ResetDocumentDefaults(1);
    struct Case {
        const char* what;
        int cruiseType;
        bool hasPlots;
        int savedAnswer;     // the view's saved-document check
        const char* chosen;  // null: cancelled
        const Set* set;
        bool prompted, savedAs;
        std::uint32_t plotsAdded;
        bool message;
    };
    const Case cases[] = {
        {"imported", CruiseTypePlot, false, 1, "main", &good, true, true, 1, false},
        {"a short tree row", CruiseTypePlot, false, 1, "main", &shortRow, true, true, 0, true},
        {"cancelled", CruiseTypePlot, false, 1, nullptr, &good, true, false, 0, false},
        {"plots and an unsaved document", CruiseTypePlot, true, 0, "main", &good, false, false, 0, false},
        {"plots and a saved document", CruiseTypePlot, true, 1, "main", &good, true, true, 1, false},
        {"a stump cruise", 3, false, 1, "main", &good, false, true, 0, true},
    };
    const std::string savedRoot = DocumentRoot;
    DocumentRoot = dir.string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Import(*c.set);  // rewrites the files for this case
        doc.ResetDocumentDefaults(1);
        doc.CruiseType = c.cruiseType;
        if (c.hasPlots) doc.PlotCount = 1;
        const std::uint32_t before = doc.PlotCount;
        int checks = 0, saveAs = 0;
        SetCruiseImportHooks({[&](CQuorvelDoc&) { return ++checks, c.savedAnswer; }, {},
                              [&](CQuorvelDoc&) { ++saveAs; }, {}});
        qvtest::QueuedChooser chooser;
        if (c.chosen) chooser.answers.push_back(mainPath);
        presenter.Clear();
        EXPECT_TRUE(RunCruiseImportCommand(doc, 40129));
        SetCruiseImportHooks({});
        EXPECT_EQ(checks, c.hasPlots && c.cruiseType <= 2 ? 1 : 0);
        ASSERT_EQ(chooser.seen.size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            EXPECT_EQ(chooser.seen[0].title, "Quorvel Terrain Navigator Cruise File Import");
            EXPECT_EQ(chooser.seen[0].initialFolder, dir.string() + "/Import/");
            EXPECT_EQ(chooser.seen[0].initialFileName, "_TreeData.csv");
            ASSERT_FALSE(chooser.seen[0].filters.empty());
            EXPECT_EQ(chooser.seen[0].filters[0].first, "CSV(*.csv)");
            EXPECT_EQ(chooser.seen[0].filters[0].second, "*.csv");
        }
        EXPECT_EQ(saveAs, c.savedAs ? 1 : 0);
        EXPECT_EQ(doc.PlotCount, before + c.plotsAdded);
        EXPECT_EQ(presenter.Count(), c.message ? 1u : 0u) << presenter.LastText();
    }
    DocumentRoot = savedRoot;
}

// Hostile sizes: one stand of 10,000 plots and 10,000 trees of no plot once
// took 46 s (every plot went through every tree, twice); a line of 1 GiB
// (a sparse file: the reader must not read it whole) or of 5,000 fields is
// refused with its line at once.
TEST_F(TerrainNavigatorImportTest, HostileSizesAreNearLinearOrRefused) {
    struct Case {
        const char* what;
        std::function<void(Set&)> change;
        std::uintmax_t treesFileSize;  // 0: as written
        const char* refusal;           // null: imported
    };
    const Case cases[] = {
        {"10,000 plots and 10,000 unmatched trees",
         [](Set& s) {
             s.plots.clear();
             s.trees.clear();
             for (int i = 0; i < 10000; ++i) {
                 s.plots.push_back(PlotRow("P" + std::to_string(i), "PINE"));
                 s.trees.push_back(TreeRow("PINE", "T" + std::to_string(i)));
             }
         },
         0, nullptr},
        {"a trees line of 1 GiB", [](Set&) {}, std::uintmax_t{1} << 30, "cruise_trees.csv, line 3 is longer than 65536 bytes"},
        {"a trees line of 5,000 fields", [](Set& s) { s.trees.push_back(std::string(4999, ',')); }, 0,
         "cruise_trees.csv, line 3: more than 4096 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir = qvtest::MakeTempDir("tnavhostile");
        Set s;
        c.change(s);
        const qvtest::RunCost cost = qvtest::MeasureInChild([&] {
            if (c.treesFileSize == 0) return Import(s);
            // Import writes the set; the trees file then grows to its size
            // in the child's own copy of the set, written here.
            const fs::path main = dir / "cruise.csv";
            WriteLines(main, s.main);
            const TerrainNavigatorFiles files = TerrainNavigatorFileNames(main.string());
            WriteLines(files.stands, {std::string(16, ',') + "h", s.stands[0]});
            WriteLines(files.plots, {std::string(12, ',') + "h", s.plots[0]});
            WriteLines(files.trees, {std::string(23, ',') + "h", s.trees[0]});
            fs::resize_file(files.trees, c.treesFileSize);
            return ImportTerrainNavigatorFromPath(doc, main.string(), &error);
        });
        ASSERT_TRUE(cost.finished);
        EXPECT_EQ(cost.result, c.refusal ? 0 : 1);
        RecordProperty(c.what, std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
        EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(0.6));
        EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0));
        if (c.refusal == nullptr) continue;
        // The refusal and its line, in this process (the child's file stays).
        if (c.treesFileSize == 0) Import(s);
        else ImportTerrainNavigatorFromPath(doc, (dir / "cruise.csv").string(), &error);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_EQ(doc.PlotCount, 0u);
    }
}

// The cruise files' numbers carry a decimal point whatever the user's locale.
TEST_F(TerrainNavigatorImportTest, DecimalPointsReadUnderADecimalCommaLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    Set s;
    s.trees = {TreeRow("PINE", "P1", "WO", "12.5")};
    ASSERT_EQ(Import(s), 1) << error;
    ASSERT_EQ(doc.ReadPlotHeader(0), 1);
    ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
    EXPECT_FLOAT_EQ(doc.TreeDbh[0], 12.5f);
}

}  // namespace
