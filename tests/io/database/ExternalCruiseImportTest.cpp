// The external cruise import: one cruise written through the export side to
// a CSV set, a SQLite database, the ODBC route and a workbook comes back the
// same; broken sources are refused with their codes and leave the document
// as it was.
#include "io/database/ExternalCruiseImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "io/database/CruiseRowSource.h"
#include "io/database/ExchangeCruiseRows.h"
#include "io/database/ExchangeCsv.h"
#include "io/database/ExchangeCsvLoad.h"
#include "io/database/ExchangeDatabase.h"
#include "io/devices/DevicePackage.h"
#include "document/stores/SideStoreFiles.h"
#include "tests/io/CruiseFixture.h"
#include "tests/support/HostileSqlite.h"
#include "tests/support/OdbcDrivers.h"
#include "core/SqliteBinding.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipForgery.h"

namespace {

namespace fs = std::filesystem;

// One table of a source: its column names and rows as CSV fields.
struct Table {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;
};
using Cruise = std::map<std::string, Table>;  // by table name

// The Trees columns: the standard list and two custom ones.
std::vector<std::string> TreeNames() {
    std::vector<std::string> names = ExchangeColumns(ExchangeTable::Trees).names;
    names.push_back(CustomColumnName(1, "Crown"));
    names.push_back(CustomColumnName(3, "Note"));
    return names;
}

// A tree row of the given column names from name=value pairs (others "0").
std::vector<std::string> TreeRow(const std::vector<std::string>& names, const std::map<std::string, std::string>& values) {
    std::vector<std::string> row;
    for (const std::string& n : names) {
        const auto found = values.find(n);
        row.push_back(found == values.end() ? (n == "SPC" ? "" : "0") : found->second);
    }
    return row;
}

void WriteCsvSet(const fs::path& dir, const Cruise& cruise) {
    for (const auto& [table, t] : cruise) {
        std::ofstream out(dir / ("Stand_" + table + "-1.csv"), std::ios::binary);
        out << CsvLine(t.names) << "\r\n";
        for (const auto& row : t.rows) out << CsvLine(row) << "\r\n";
    }
}

// Writes the cruise through one of the export's database targets; allText
// declares every column TEXT, as a program that keeps numbers as texts does.
void WriteDatabase(ExchangeDatabase& db, const Cruise& cruise, bool allText = false) {
    for (const auto& [table, t] : cruise) {
        ExchangeColumnList columns;
        columns.table = table;
        columns.names = t.names;
        const ExchangeColumnList* standard = nullptr;
        for (ExchangeTable k : {ExchangeTable::Meta, ExchangeTable::Tract, ExchangeTable::Strata, ExchangeTable::Plots,
                                ExchangeTable::Trees})
            if (ExchangeColumns(k).table == table) standard = &ExchangeColumns(k);
        for (const std::string& n : t.names) {
            std::string type = "TEXT";
            if (standard && !allText)
                for (std::size_t i = 0; i < standard->names.size(); ++i)
                    if (standard->names[i] == n) type = standard->types[i];
            columns.types.push_back(type);
        }
        columns.standardCount = columns.names.size();
        ASSERT_TRUE(db.CreateTable(columns)) << db.Error();
        for (const auto& row : t.rows) {
            std::vector<SqlValue> values;
            for (std::size_t i = 0; i < row.size(); ++i) values.push_back(ExchangeFieldValue(row[i], columns.types[i]));
            ASSERT_TRUE(db.Insert(columns, values)) << db.Error();
        }
    }
    ASSERT_TRUE(db.Commit()) << db.Error();
}

class ExternalCruiseImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        doc.SetModifiedFlag(false);
        dir = qvtest::MakeTempDir("extimport");
    }
    void TearDown() override { MeasurementSystem = savedSystem_; }

    // The fixture cruise: the Tract and Plots rows from the export's own row
    // builders on the document, Strata and Trees rows as the schema lists them.
    Cruise MakeCruise(bool metric) {
        MeasurementSystem = metric ? 1 : 0;
        Cruise c;
        c["Meta"] = {ExchangeColumns(ExchangeTable::Meta).names, {{"1", kExchangeFormatId, "", "", ""}}};
        doc.TractId = "North, ridge";
        doc.TractLocation = "Sec 12";
        doc.TractOwners = "Ostrand";
        doc.Cruisers = "JD";
        doc.CruiseDate = "05/06/2024";
        doc.CustomTractValues[0] = 1234.5;
        doc.CustomTractTexts[1] = "Kim";
        Table tract{ExchangeColumns(ExchangeTable::Tract).names, {TractRowFields(doc, 1, 24.71053815, true)}};
        tract.names.push_back(CustomColumnName(1, "SalePrice"));
        tract.names.push_back(CustomColumnName(2, "Forester"));
        c["Tract"] = tract;
        c["Strata"] = {ExchangeColumns(ExchangeTable::Strata).names,
                       {{"1", "PINE", metric ? "4.047" : "10", "99", "0"}, {"1", "OAK", metric ? "2.0235" : "5", "99", "0"}}};

        Table plots{ExchangeColumns(ExchangeTable::Plots).names, {}};
        plots.names.push_back(CustomColumnName(1, "Aspect"));
        plots.names.push_back(CustomColumnName(2, "Slope"));
        const struct {
            const char* id;
            const char* stratum;
            double lat, size;
            std::uint8_t visit;
            double slope;
        } plotData[] = {{"A1", "PINE", 45.1234567891, 0.2, 0x40, 12.5}, {"A2", "OAK", 45.5, 0.1, 0x80, 3.0}};
        int plotNo = 1;
        for (const auto& p : plotData) {
            doc.InitNewPlotHeader(2);
            doc.PlotId = p.id;
            doc.StratumId = p.stratum;
            doc.CruiserId = "JD";
            doc.Latitude = p.lat;
            doc.Longitude = -84.25;
            doc.LocationValue = 820.5;
            doc.PlotKind = 0;
            doc.PlotSize = p.size;
            doc.PwPlotKind = 2;
            doc.SubmerchPlotSize = 0.05;
            doc.ReproPlotSize = 0.01f;
            doc.PlotStatus = 1;
            doc.GpsVisitType = p.visit;
            doc.DbhMeasurementPrecision = 1002;
            doc.CustomPlotValues[1] = p.slope;
            plots.rows.push_back(PlotsRowFields(doc, 1, plotNo++, true));
        }
        c["Plots"] = plots;

        Table trees{TreeNames(), {}};
        const auto& n = trees.names;
        const std::string dbh = metric ? "25.4" : "10";
        const std::string hm = metric ? "100" : "32";
        // Trees of plot 2 first and out of order: SQL sources order them by TREENO.
        trees.rows.push_back(TreeRow(n, {{"FILENO", "1"}, {"PLOTNO", "2"}, {"TREENO", "2"}, {"SPC", "WO"}, {"COUNT", "1"},
                                         {"DBH", dbh}, {"HM", hm}}));
        trees.rows.push_back(TreeRow(n, {{"FILENO", "1"}, {"PLOTNO", "2"}, {"TREENO", "1"}, {"SPC", "RO"}, {"COUNT", "2"},
                                         {"DBH", dbh}, {"HM", hm}}));
        trees.rows.push_back(TreeRow(n, {{"FILENO", "1"}, {"PLOTNO", "1"}, {"TREENO", "1"}, {"SPC", "LP"}, {"COUNT", "1"},
                                         {"DBH", dbh}, {"HM", hm}, {"PN", "4"}, {"PNORI", "4"}, {"GSHT", metric ? "5" : "1.5"},
                                         {"GSTOPTOP", "1"}, {"GRD01", "2"}, {"GDT01", "1"}, {"GLN01", metric ? "50" : "16"},
                                         {"GST01", "1"}, {"GDF01", "10"}, {"GLN02", metric ? "25" : "8"}, {"GSTATUS", "1"},
                                         {CustomColumnName(1, "Crown"), "3"}, {CustomColumnName(3, "Note"), "ok"}}));
        c["Trees"] = trees;
        MeasurementSystem = 0;
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        doc.SetModifiedFlag(false);
        return c;
    }

    // The path the user picks for each source kind, after writing it there.
    std::string WriteSource(const std::string& kind, const Cruise& cruise) {
        if (kind == "csv") {
            WriteCsvSet(dir, cruise);
            return (dir / "Stand_Plots-1.csv").string();
        }
        if (kind == "sqlite" || kind == "sqlite-text") {
            const std::string path = (dir / "cruise.db").string();
            SqliteExchangeDatabase db;
            EXPECT_TRUE(db.Open(path)) << db.Error();
            WriteDatabase(db, cruise, kind == "sqlite-text");
            return path;
        }
        if (kind == "odbc") {
            qvtest::UsePrivateOdbcDrivers();
            const std::string path = (dir / "cruise.accdb").string();
            OdbcExchangeDatabase db;
            EXPECT_TRUE(db.Open("Driver=SQLite3;Database=" + path)) << db.Error();
            WriteDatabase(db, cruise);
            return path;
        }
        const std::string path = (dir / "cruise.xlsx").string();
        XlsxExchangeDatabase db(path);
        WriteDatabase(db, cruise);
        return path;
    }

    // Plot p's header and its first tree page read back.
    void ReadPlot(std::uint32_t p) {
        ASSERT_EQ(doc.ReadPlotHeader(p), 1);
        ASSERT_NE(doc.PageList[0], 0xFFFFFFFFu);
        ASSERT_EQ(doc.ReadTreePage(doc.PageList[0]), 1);
    }

    CQuorvelDoc doc;
    fs::path dir;
    qvtest::RecordingPresenter presenter;
    std::int32_t savedSystem_ = 0;
};

TEST_F(ExternalCruiseImportTest, RoundTripThroughEverySourceKindInBothSystems) {
    for (bool metric : {false, true}) {
        for (const char* kind : {"csv", "sqlite", "odbc", "workbook"}) {
            SCOPED_TRACE(std::string(kind) + (metric ? " metric" : " english"));
            if (std::string(kind) == "odbc" && qvtest::SqliteOdbcDriver().empty()) continue;
            dir = qvtest::MakeTempDir("extimport");
            const std::string path = WriteSource(kind, MakeCruise(metric));
            presenter.Clear();
            ASSERT_EQ(ImportExternalCruiseFromPath(doc, path), 0) << presenter.LastText();
            EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
            EXPECT_TRUE(doc.IsModified());

            // The export writes acres with two decimals, hectares likewise.
            EXPECT_NEAR(doc.TractArea, metric ? 24.71053815 : 24.71, 1e-6);
            EXPECT_EQ(doc.TractId, "North, ridge");
            EXPECT_EQ(doc.CruiseDate, "05/06/2024");
            EXPECT_DOUBLE_EQ(doc.CustomTractValues[0], 1234.5);
            EXPECT_EQ(doc.CustomTractTexts[1], "Kim");
            ASSERT_GE(doc.StratumNames.size(), 2u);
            const auto pine = std::find(doc.StratumNames.begin(), doc.StratumNames.end(), "PINE");
            ASSERT_NE(pine, doc.StratumNames.end());
            EXPECT_NEAR(doc.StratumAreas[static_cast<std::size_t>(pine - doc.StratumNames.begin())], 10.0, 1e-3);

            ASSERT_EQ(doc.PlotCount, 2u);
            ReadPlot(0);
            EXPECT_EQ(doc.PlotId, "A1");
            EXPECT_EQ(doc.StratumId, "PINE");
            EXPECT_NEAR(doc.Latitude, 45.1234567891, 1e-9);
            EXPECT_NEAR(doc.PlotSize, 0.2, 1e-4);
            EXPECT_EQ(doc.PlotKind, 0);
            EXPECT_EQ(doc.GpsVisitType & 0xC0, 0x40);  // inactive, visited
            EXPECT_EQ(doc.DbhMeasurementPrecision, 1002);
            EXPECT_DOUBLE_EQ(doc.CustomPlotValues[1], 12.5);
            EXPECT_EQ(doc.TreeSpecies[0], "LP");
            EXPECT_NEAR(doc.TreeDbh[0], 10.0f, 1e-3);
            EXPECT_NEAR(doc.TreeMerchHeight[0], metric ? 32.8084f : 32.0f, 1e-3);
            EXPECT_EQ(doc.TreeProduct[0], 4);
            EXPECT_DOUBLE_EQ(doc.CustomTreeValues[0][0], 3.0);
            EXPECT_EQ(doc.CustomTreeTexts[2][0], "ok");
            const std::string& s = doc.TreeSegments[0];
            ASSERT_EQ(s.size(), kSegmentStringLength);
            EXPECT_EQ(s[0], 1);
            EXPECT_EQ(s[1], 1);
            EXPECT_EQ(static_cast<unsigned char>(s[kSegmentStart]), 2 | (1 << 5));
            float length = 0, stump = 0;
            UnpackFloatFromString(static_cast<int>(kSegmentStart + 1), &length, s);
            UnpackFloatFromString(10, &stump, s);
            EXPECT_EQ(static_cast<int>(length) & 0x3FF, metric ? 16 : 16);
            EXPECT_EQ(static_cast<int>(length) >> 10, 1);
            // 5 decimetres, given the precision of feet that an English program keeps.
            EXPECT_NEAR(stump, metric ? 1.6f : 1.5f, 1e-5f);
            EXPECT_EQ(s[kSegmentStart + 5], 10);

            ReadPlot(1);
            EXPECT_EQ(doc.PlotId, "A2");
            EXPECT_EQ(doc.GpsVisitType & 0xC0, 0x80);  // active, not visited
            // Trees of a SQL source come by TREENO; the CSV set keeps its file order.
            const bool sql = std::string(kind) != "csv";
            EXPECT_EQ(doc.TreeSpecies[0], sql ? "RO" : "WO");
            EXPECT_EQ(doc.TreeSpecies[1], sql ? "WO" : "RO");

            MeasurementSystem = 0;
            doc.ResetDocumentDefaults(1);
            qvtest::DefineFixtureCustomFields(doc);
        }
    }
}

// Shapes of a cruise the format allows beside the export's own: columns in
// another order or case, optional standard columns missing, no Strata
// table, an unknown Meta column, CSV lines ended by LF, CR or LF CR, with
// leading blanks or a byte-order mark, a measurement system in lower case or
// empty (a metric cruise), Plots, Strata or Trees tables without rows, numbers kept as texts
// in the database, and custom columns of the highest field numbers. Each
// imports, with the fields that are there.
TEST_F(ExternalCruiseImportTest, EveryAllowedShapeOfASourceImports) {
    using Change = std::function<void(Cruise&)>;
    const auto dropColumn = [](Table& t, const std::string& name) {
        const auto at = std::find(t.names.begin(), t.names.end(), name);
        ASSERT_NE(at, t.names.end()) << name;
        const std::size_t i = static_cast<std::size_t>(at - t.names.begin());
        t.names.erase(at);
        for (auto& row : t.rows) row.erase(row.begin() + static_cast<std::ptrdiff_t>(i));
    };
    const auto setCell = [](Table& t, const std::string& column, const std::string& value) {
        for (std::size_t i = 0; i < t.names.size(); ++i)
            if (t.names[i] == column)
                for (auto& row : t.rows) row[i] = value;
    };
    const auto renameColumn = [](Table& t, const std::string& from, const std::string& to) {
        const auto at = std::find(t.names.begin(), t.names.end(), from);
        ASSERT_NE(at, t.names.end()) << from;
        *at = to;
    };
    // What a row imports, in place of the standard check of the first plot.
    using Check = std::function<void(CQuorvelDoc&)>;
    struct Case {
        const char* what;
        const char* kind;
        Change change;
        std::string lineEnd;
        bool leadingBlanks;
        bool byteOrderMark = false;
        Check check = {};
    };
    const Check metricCruise = [this](CQuorvelDoc& d) {
        // 24.71 ha, 10 cm and 32 dm (heights of a metric cruise are decimetres), in English units.
        EXPECT_NEAR(d.TractArea, 24.71 * 2.4710538, 1e-3);
        ASSERT_EQ(d.PlotCount, 2u);
        ReadPlot(0);
        EXPECT_EQ(d.TreeSpecies[0], "LP");
        EXPECT_NEAR(d.TreeDbh[0], 10.0f / 2.54f, 1e-3);
        EXPECT_NEAR(d.TreeMerchHeight[0], 3.2f / 0.3048f, 1e-3);
    };
    const Case cases[] = {
        {"columns reversed", "sqlite",
         [](Cruise& c) {
             for (auto& [name, t] : c) {
                 std::reverse(t.names.begin(), t.names.end());
                 for (auto& row : t.rows) std::reverse(row.begin(), row.end());
             }
         },
         "\r\n", false},
        {"column names in lower case", "csv",
         [](Cruise& c) {
             for (auto& [name, t] : c)
                 for (std::string& n : t.names)
                     if (n.rfind("CUST", 0) != 0)  // the standard names, matched without case
                         for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
         },
         "\r\n", false},
        {"optional columns missing", "sqlite",
         [&](Cruise& c) {
             dropColumn(c["Tract"], "CRUISEDATE");
             dropColumn(c["Trees"], "HM");
             dropColumn(c["Plots"], "LATITUDE");
         },
         "\r\n", false},
        {"no Strata table", "csv", [](Cruise& c) { c.erase("Strata"); }, "\r\n", false},
        {"an unknown Meta column", "csv",
         [](Cruise& c) {
             c["Meta"].names.push_back("COMMENT");
             c["Meta"].rows[0].push_back("made by hand");
         },
         "\r\n", false},
        {"LF line ends", "csv", {}, "\n", false},
        {"CR line ends and leading blanks", "csv", {}, "\r", true},
        {"LF CR line ends", "csv", {}, "\n\r", false},
        {"a UTF-8 byte-order mark", "csv", {}, "\r\n", false, true},
        {"the measurement system in lower case", "csv",
         [&](Cruise& c) { setCell(c["Tract"], "MEASURESYS", "english"); }, "\r\n", false},
        {"an empty measurement system", "csv", [&](Cruise& c) { setCell(c["Tract"], "MEASURESYS", ""); }, "\r\n",
         false, false, metricCruise},
        {"another word for the measurement system", "sqlite",
         [&](Cruise& c) { setCell(c["Tract"], "MEASURESYS", "Metric"); }, "\r\n", false, false, metricCruise},
        {"a Plots table without rows", "csv",
         [](Cruise& c) {
             c["Plots"].rows.clear();
             c["Trees"].rows.clear();
         },
         "\r\n", false, false,
         [](CQuorvelDoc& d) {
             EXPECT_EQ(d.PlotCount, 0u);
             EXPECT_EQ(d.TractId, "North, ridge");
             EXPECT_NE(std::find(d.StratumNames.begin(), d.StratumNames.end(), "OAK"), d.StratumNames.end());
         }},
        {"a Strata table without rows", "csv", [](Cruise& c) { c["Strata"].rows.clear(); }, "\r\n", false},
        {"a Trees table without rows", "sqlite", [](Cruise& c) { c["Trees"].rows.clear(); }, "\r\n", false, false,
         [](CQuorvelDoc& d) {
             ASSERT_EQ(d.PlotCount, 2u);
             ASSERT_EQ(d.ReadPlotHeader(1), 1);
             EXPECT_EQ(d.PlotId, "A2");
             EXPECT_EQ(d.PageList[0], 0xFFFFFFFFu);  // a plot without trees has no page
         }},
        {"every column declared TEXT", "sqlite-text", {}, "\r\n", false},
        {"custom columns of the highest field numbers", "sqlite",
         [&](Cruise& c) {
             renameColumn(c["Tract"], CustomColumnName(2, "Forester"), CustomColumnName(75, "Forester"));
             renameColumn(c["Plots"], CustomColumnName(2, "Slope"), CustomColumnName(50, "Slope"));
             renameColumn(c["Trees"], CustomColumnName(3, "Note"), CustomColumnName(50, "Note"));
         },
         "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir = qvtest::MakeTempDir("extshapes");
        Cruise cruise = MakeCruise(false);
        if (c.change) c.change(cruise);
        std::string path;
        if (std::string(c.kind) == "csv") {
            for (const auto& [table, t] : cruise) {
                std::ofstream out(dir / ("Stand_" + table + "-1.csv"), std::ios::binary);
                if (c.byteOrderMark) out << "\xEF\xBB\xBF";
                out << (c.leadingBlanks ? "  " : "") << CsvLine(t.names) << c.lineEnd;
                for (const auto& row : t.rows) out << (c.leadingBlanks ? " " : "") << CsvLine(row) << c.lineEnd;
            }
            path = (dir / "Stand_Plots-1.csv").string();
        } else {
            path = WriteSource(c.kind, cruise);
        }
        presenter.Clear();
        ASSERT_EQ(ImportExternalCruiseFromPath(doc, path), 0) << presenter.LastText();
        if (c.check) {
            c.check(doc);
            doc.ResetDocumentDefaults(1);
            qvtest::DefineFixtureCustomFields(doc);
            doc.SetModifiedFlag(false);
            continue;
        }
        EXPECT_EQ(doc.TractId, "North, ridge");
        ASSERT_EQ(doc.PlotCount, 2u);
        ReadPlot(0);
        EXPECT_EQ(doc.PlotId, "A1");
        EXPECT_EQ(doc.StratumId, "PINE");
        EXPECT_EQ(doc.TreeSpecies[0], "LP");
        EXPECT_NEAR(doc.TreeDbh[0], 10.0f, 1e-3);
        const std::string what = c.what;
        if (what == "optional columns missing") {
            EXPECT_NE(doc.CruiseDate, "05/06/2024");
            EXPECT_FLOAT_EQ(doc.TreeMerchHeight[0], 0.0f);
            EXPECT_DOUBLE_EQ(doc.Latitude, 0.0);
        } else {
            EXPECT_EQ(doc.CruiseDate, "05/06/2024");
            EXPECT_NEAR(doc.TreeMerchHeight[0], 32.0f, 1e-3);
            EXPECT_NEAR(doc.Latitude, 45.1234567891, 1e-9);
        }
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        doc.SetModifiedFlag(false);
    }
}

// A cruise changed in one place, and the code it is refused with; a table
// or column that is not there is named after the code.
TEST_F(ExternalCruiseImportTest, BrokenSourcesAreRefusedWithTheirCodesAndChangeNothing) {
    using Change = std::function<void(Cruise&)>;
    struct Case {
        const char* what;
        const char* kind;
        Change change;
        int code;
        const char* reason = "";  // after the code, "<path>: " and this
    };
    auto setCell = [](const char* table, std::size_t row, const char* column, const char* value) {
        return [=](Cruise& c) {
            Table& t = c[table];
            for (std::size_t i = 0; i < t.names.size(); ++i)
                if (t.names[i] == column) t.rows[row][i] = value;
        };
    };
    const Case cases[] = {
        {"no Meta file", "csv", [](Cruise& c) { c.erase("Meta"); }, 6},
        {"no Meta table", "sqlite", [](Cruise& c) { c.erase("Meta"); }, 104,
         "the source has no table Meta with a header row"},
        {"no Meta sheet", "workbook", [](Cruise& c) { c.erase("Meta"); }, 104,
         "the source has no table Meta with a header row"},
        {"Meta sheet short of a column", "workbook", [](Cruise& c) { c["Meta"].names[4] = "OTHER"; }, 107,
         "the table Meta needs each of the columns FILENO, GUID, DOCPATH, TEMPLATEPATH and TEMPLATEID once; its "
         "columns are FILENO, GUID, DOCPATH, TEMPLATEPATH, OTHER"},
        {"Tract sheet without FILENO", "workbook", [](Cruise& c) {
             Table& t = c["Tract"];
             t.names.erase(t.names.begin());
             for (auto& row : t.rows) row.erase(row.begin());
         },
         107,
         "the table Tract needs one FILENO column; it has 0"},
        {"no Tract sheet", "workbook", [](Cruise& c) { c.erase("Tract"); }, 104,
         "the source has no table Tract with a header row"},
        {"no Plots sheet", "workbook", [](Cruise& c) { c.erase("Plots"); }, 119,
         "the source has no table Plots with a header row"},
        {"no Trees sheet", "workbook", [](Cruise& c) { c.erase("Trees"); }, 120,
         "the source has no table Trees with a header row"},
        {"lower-case GUID accepted", "csv",
         [](Cruise& c) { c["Meta"].rows[0][1] = "{b5d2072a-1fbc-4224-839c-870ab83b3555}"; }, 0},
        {"foreign GUID, CSV", "csv", [](Cruise& c) { c["Meta"].rows[0][1] = "{0}"; }, 98},
        {"foreign GUID, SQLite", "sqlite", [](Cruise& c) { c["Meta"].rows[0][1] = "{0}"; }, 106},
        {"Meta short of a name", "csv", [](Cruise& c) { c["Meta"].names[4] = "OTHER"; }, 10},
        {"bare CUST name in Tract", "csv", [](Cruise& c) { c["Tract"].names.back() = "CUST002"; }, 18},
        {"bare CUST name in Tract, SQLite", "sqlite", [](Cruise& c) { c["Tract"].names.back() = "CUST002"; }, 114},
        {"bad Plots name", "csv", [](Cruise& c) { c["Plots"].names.back() = "SLOPE"; }, 30},
        {"Plots custom field past the 50", "csv", [](Cruise& c) { c["Plots"].names.back() = "CUST051_Slope"; }, 30},
        {"Tract custom field past the 75", "csv", [](Cruise& c) { c["Tract"].names.back() = "CUST076_Forester"; }, 18},
        {"Strata without FILENO", "csv", [](Cruise& c) { c["Strata"].names[0] = "CUST001_File"; }, 133},
        {"bad Trees name", "workbook", [](Cruise& c) { c["Trees"].names.back() = "NOTE"; }, 35},
        {"Tract FILENO mismatch", "csv", setCell("Tract", 0, "FILENO", "2"), 22},
        {"Tract FILENO mismatch, SQLite", "sqlite", setCell("Tract", 0, "FILENO", "2"), 112},
        {"plot of another file", "csv", setCell("Plots", 1, "FILENO", "2"), 38},
        {"tree of another file", "csv", setCell("Trees", 2, "FILENO", "2"), 43},
        {"another plot's tree skipped", "csv", setCell("Trees", 0, "PLOTNO", "9"), 0},
        {"only STPLOTSZ", "csv",
         [](Cruise& c) { c["Plots"].names[9] = "CUST040_X"; }, 39},
        {"Strata FILENO mismatch", "csv", setCell("Strata", 0, "FILENO", "3"), 134},
        {"point cruise with a plot of another file", "csv",
         [&](Cruise& c) {
             setCell("Tract", 0, "CRUISETYPE", "1")(c);
             setCell("Plots", 1, "FILENO", "2")(c);
         },
         38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir = qvtest::MakeTempDir("broken");
        Cruise cruise = MakeCruise(false);
        c.change(cruise);
        const std::string path = WriteSource(c.kind, cruise);
        presenter.Clear();
        EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), c.code);
        if (c.code == 0) {
            EXPECT_EQ(doc.PlotCount, 2u);
        } else {
            EXPECT_EQ(doc.PlotCount, 0u);
            EXPECT_TRUE(doc.TractId.empty());
            EXPECT_EQ(doc.CruiseType, 0);  // a set's cruise type comes only with its rows
            EXPECT_FALSE(doc.IsModified());
            char text[128];
            std::snprintf(text, sizeof text, kImportFailedMessageFormat, c.code);
            EXPECT_EQ(presenter.LastText(), *c.reason ? std::string(text) + "\n" + path + ": " + c.reason : text);
        }
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        doc.SetModifiedFlag(false);
    }
}

TEST_F(ExternalCruiseImportTest, TreesBeyondThePagesOfAPlotStopBeforeAnyPlot) {
    Cruise cruise = MakeCruise(false);
    Table& trees = cruise["Trees"];
    const std::size_t limit = std::min<std::size_t>(doc.RowsPerPage, kTreeRowCapacity) *
                              std::min<std::size_t>(doc.PagesPerPlot, kPageListCapacity);
    for (std::size_t t = 0; t <= limit; ++t)
        trees.rows.push_back(TreeRow(trees.names, {{"FILENO", "1"}, {"PLOTNO", "2"}, {"TREENO", std::to_string(t + 3)},
                                                   {"SPC", "WO"}, {"DBH", "8"}}));
    const std::string path = WriteSource("sqlite", cruise);
    EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), 99);
    EXPECT_EQ(doc.PlotCount, 0u);
}

// The Meta row's document and template paths are offered for loading only
// when they name a file this program reads as a document; any other file
// there is passed over without a question.
TEST_F(ExternalCruiseImportTest, MetaPathsAreOfferedOnlyWhenTheyNameADocument) {
    const std::string text = (dir / "notes.qvd").string();
    qvtest::WriteFileBytes(text, "not a cruise document\r\n");
    const std::string templ = (dir / "stand.qvt").string();
    const std::string elsewhere = (qvtest::MakeTempDir("QuorvelInfo") / "Tract12.qvd").string();
    {
        CQuorvelDoc other;
        other.ResetDocumentDefaults(1);
        ASSERT_EQ(other.WriteDocumentToPath(templ), 1);
        ASSERT_EQ(other.WriteDocumentToPath(elsewhere), 1);
    }
    const struct {
        const char* what;
        std::string docPath, templatePath;
        std::size_t questions;
    } cases[] = {
        {"a text file as the document path", text, "", 0},
        {"a text file as the template path", "", text, 0},
        {"a template document", "", templ, 1},
        {"a text file beside a template document", text, templ, 1},
        {"a template document in another folder", "", elsewhere, 0},
        {"the same reached through its folder's parent", "", (dir / ".." / dir.filename() / "stand.qvt").string(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cruise cruise = MakeCruise(false);
        cruise["Meta"].rows[0][2] = c.docPath;
        cruise["Meta"].rows[0][3] = c.templatePath;
        const std::string path = WriteSource("csv", cruise);
        presenter.Clear();
        presenter.QueueAnswer(IDNO);
        EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), 0) << presenter.LastText();
        ASSERT_EQ(presenter.Count(), c.questions);
        if (c.questions == 1) EXPECT_EQ(presenter.LastText(), kLoadEmbeddedTemplateQuestion);
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
    }
}

// The question whether to load the template the Meta row names is answered
// No when nobody can answer: a server run loads nothing the file names.
TEST_F(ExternalCruiseImportTest, NobodyToAnswerLoadsNoTemplateTheFileNames) {
    const std::string templ = (dir / "stand.qvt").string();
    {
        CQuorvelDoc other;
        other.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(other);
        other.SpeciesCodes[7] = "ZZ";
        ASSERT_EQ(other.WriteDocumentToPath(templ), 1);
    }
    Cruise cruise = MakeCruise(false);
    cruise["Meta"].rows[0][3] = templ;
    const std::string path = WriteSource("csv", cruise);
    const int savedRunMode = RunMode;
    for (const int runMode : {1, 0}) {
        SCOPED_TRACE(runMode);
        RunMode = runMode;
        presenter.Clear();
        presenter.QueueAnswer(IDYES);
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), 0) << presenter.LastText();
        EXPECT_EQ(doc.SpeciesCodes[7] == "ZZ", runMode == 0);
    }
    RunMode = savedRunMode;
}

// Runs SQL on a database file through the program's SQLite binding.
void ExecuteOn(const std::string& path, const std::string& sql) {
    ASSERT_EQ(LoadSqliteLibrary(), 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(pSqlite3Open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(pSqlite3Exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    if (message) pSqlite3Free(message);
    pSqlite3Close(db);
}

// Sources made to hurt: each is refused (code 161, with its cause) in a
// moment and in little memory, the document and the file as they were. A
// Trees that was a recursive view once grew until memory ran out.
TEST_F(ExternalCruiseImportTest, HostileSourcesAreRefusedQuicklyAndLeaveTheFileAlone) {
    const std::string endless =
        "DROP TABLE Trees; CREATE VIEW Trees AS WITH RECURSIVE r(FILENO, PLOTNO, TREENO, SPC) AS "
        "(SELECT 1, 1, 1, 'LP' UNION ALL SELECT FILENO, PLOTNO, TREENO + 1, SPC || SPC FROM r) SELECT * FROM r;";
    // A Trees sheet of 1,000 columns whose 4,000 rows hold one value each.
    const auto emptySheet = [](Cruise& c) {
        Table& trees = c["Trees"];
        trees.names.resize(1000, "FILENO");
        trees.rows.assign(4000, std::vector<std::string>(1000, ""));
        for (auto& row : trees.rows) row[0] = "1";
    };
    struct Case {
        const char* what;
        const char* kind;
        std::string sql;  // run on the SQLite source after it is written
        const char* cause;
        bool cancel;
        std::function<void(Cruise&)> change = nullptr;
    };
    const Case cases[] = {
        {"Trees a recursive view", "sqlite", endless, "not a plain table", false},
        {"Trees a virtual table", "sqlite",
         "DROP TABLE Trees; CREATE VIRTUAL TABLE Trees USING fts4(FILENO, PLOTNO, TREENO);", "not a plain table", false},
        {"a long read cancelled", "sqlite",
         "INSERT INTO Trees (FILENO, PLOTNO, TREENO, SPC) WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 "
         "FROM n WHERE i < 30000) SELECT 1, 1, i, 'LP' FROM n;",
         "cancelled", true},
        {"16 MB of commas in the Trees file", "csv", "", "longer than 65536 bytes", false},
        {"a workbook sheet of empty cells", "workbook", "", "nearly all empty cells", false, emptySheet},
        {"a table of 2,000 columns", "sqlite", "DROP TABLE Trees; CREATE TABLE Trees (c0" + [] {
             std::string more;
             for (int i = 1; i < 2000; ++i) more += ", c" + std::to_string(i);
             return more;
         }() + ");", "more than the import can hold (1024)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir = qvtest::MakeTempDir("hostile");
        Cruise cruise = MakeCruise(false);
        if (c.change) c.change(cruise);
        const std::string path = WriteSource(c.kind, cruise);
        if (!c.sql.empty()) ExecuteOn(path, c.sql);
        if (std::string(c.kind) == "csv") {
            std::ofstream trees(dir / "Stand_Trees-1.csv", std::ios::binary | std::ios::app);
            trees << std::string(16 << 20, ',') << "\r\n";
        }
        const std::string before = qvtest::ReadFileBytes(path);
        SetCruiseImportCancel([&] { return c.cancel; });
        const qvtest::RunCost cost = qvtest::MeasureInChild([&] { return ImportExternalCruiseFromPath(doc, path); });
        ASSERT_TRUE(cost.finished);
        EXPECT_EQ(cost.result, kCruiseSourceRefusedCode);
        RecordProperty(c.what, std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
        EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(0.5));
        EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0));

        presenter.Clear();
        EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), kCruiseSourceRefusedCode);
        SetCruiseImportCancel(nullptr);
        EXPECT_EQ(presenter.LastText().rfind(kCruiseSourceRefusedMessage, 0), 0u) << presenter.LastText();
        EXPECT_NE(presenter.LastText().find(c.cause), std::string::npos) << presenter.LastText();
        EXPECT_EQ(doc.PlotCount, 0u);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(qvtest::ReadFileBytes(path), before);
    }
}

// A cruise database unpacked from an upload beside a rollback journal whose
// last bytes name one of the user's documents: the journal is never replayed
// (replaying it deletes the file it names), the import is refused with the
// reason, and the document, the database, its journal and the named file stay.
TEST_F(ExternalCruiseImportTest, ADatabaseWithAJournalStillToApplyIsRefusedAndDeletesNothing) {
    const std::string path = WriteSource("sqlite", MakeCruise(false));
    const fs::path victim = qvtest::MakeTempDir("QuorvelInfo") / "Tract12.qvd";
    qvtest::WriteFileBytes(victim, "the user's cruise");
    qvtest::WriteHotJournal(path, victim);
    const std::string database = qvtest::ReadFileBytes(path);
    const std::string journal = qvtest::ReadFileBytes(path + "-journal");
    presenter.Clear();
    EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), 103);
    EXPECT_EQ(qvtest::ReadFileBytes(victim), "the user's cruise");
    EXPECT_EQ(qvtest::ReadFileBytes(path), database);
    EXPECT_EQ(qvtest::ReadFileBytes(path + "-journal"), journal);
    EXPECT_EQ(doc.PlotCount, 0u);
    EXPECT_FALSE(doc.IsModified());
    char text[128];
    std::snprintf(text, sizeof text, kImportFailedMessageFormat, 103);
    EXPECT_EQ(presenter.LastText(),
              std::string(text) + "\n" + path + ": the database was not closed cleanly: open it in the program that wrote it");
}

// A workbook that cannot be read says why after its code: which part and the
// bound it passed, not only the code to report.
TEST_F(ExternalCruiseImportTest, AnUnreadableWorkbookShowsTheReadersReason) {
    const std::string path = WriteSource("workbook", MakeCruise(false));
    qvtest::ForgeMemberSize(path, "xl/worksheets/sheet1.xml", 0xF0000000u);
    presenter.Clear();
    EXPECT_EQ(ImportExternalCruiseFromPath(doc, path), 103);
    char text[128];
    std::snprintf(text, sizeof text, kImportFailedMessageFormat, 103);
    EXPECT_EQ(presenter.LastText().rfind(std::string(text) + "\n" + path + ": the part xl/worksheets/sheet1.xml declares "
                                                                          "4026531840 bytes",
                                         0),
              0u)
        << presenter.LastText();
    EXPECT_NE(presenter.LastText().find("more than a workbook part may hold (67108864 bytes)"), std::string::npos)
        << presenter.LastText();
    EXPECT_EQ(doc.PlotCount, 0u);
}

TEST_F(ExternalCruiseImportTest, CsvSetNamesAndSourceKinds) {
    struct Case {
        const char* chosen;
        bool ok;
        int code;
        const char* metaName;
    };
    const Case cases[] = {
        {"/d/Stand_Plots-3.csv", true, 0, "/d/Stand_Meta-3.csv"},
        {"/d/_Trees-3.csv", true, 0, "/d/_Meta-3.csv"},
        {"/d/Plots-3.csv", false, 5, ""},
        {"/d/Stand_Plots.csv", false, 4, ""},
        {"/d/A_TREES_PLOTS-1.csv", true, 0, "/d/A_TREES_Meta-1.csv"},
    };
    for (const Case& c : cases) {
        CsvSetNames names;
        int code = -1;
        EXPECT_EQ(SplitCsvSetName(c.chosen, names, code), c.ok) << c.chosen;
        EXPECT_EQ(code, c.code) << c.chosen;
        if (c.ok) { EXPECT_EQ(names.PathOf("Meta"), c.metaName); }
    }
    const std::pair<const char*, int> kinds[] = {{"a.CSV", 0}, {"a.db", 1},    {"a.accdb", 2}, {"a.MDB", 2},
                                                 {"a.xlsm", 3}, {"a.xlsx", 3}, {"a.txt", -1},  {"a", -1}};
    for (const auto& [path, kind] : kinds) EXPECT_EQ(CruiseSourceKindOfPath(path), kind) << path;
    EXPECT_EQ(ImportExternalCruiseFromPath(doc, (dir / "x.txt").string()), 101);
    EXPECT_EQ(presenter.Boxes().front().text, kIllegalCruiseFileTypeMessage);
}

TEST_F(ExternalCruiseImportTest, AnAccessNameOnAFileMdbtoolsCannotReadIsAnOpenFailure) {
    qvtest::UsePrivateOdbcDrivers();
    if (qvtest::OdbcDriverLibrary("libmdbodbc.so").empty()) GTEST_SKIP() << "odbc-mdbtools is not installed";
    const fs::path file = dir / "not-access.mdb";
    qvtest::WriteFileBytes(file, "this is not an Access database");
    auto source = MakeOdbcRowSource("Driver=Microsoft Access Driver (*.mdb);DBQ=" + file.string() +
                                    ";Database=" + file.string());
    EXPECT_FALSE(source->Open());
    EXPECT_FALSE(source->Error().empty());
}

TEST_F(ExternalCruiseImportTest, DispatchRunsOnlyKindsZeroAndOne) {
    SetPackageStoreFolder("/somewhere");
    EXPECT_EQ(DispatchCruiseImport(doc, 7), 7);
    EXPECT_EQ(PackageStoreFolder(), "/somewhere");
    // Kind 1 without a file dialog is cancelled, quietly, and empties the folder.
    const std::size_t boxes = presenter.Count();
    EXPECT_EQ(DispatchCruiseImport(doc, 1), 1);
    EXPECT_EQ(PackageStoreFolder(), "");
    EXPECT_EQ(presenter.Count(), boxes) << presenter.LastText();
    EXPECT_TRUE(IsCruiseImportCommand(40129));
    EXPECT_TRUE(IsCruiseImportCommand(40133));
    EXPECT_TRUE(IsCruiseImportCommand(40158));
    EXPECT_FALSE(IsCruiseImportCommand(40130));
}

// A SQLite cruise whose QVT table holds the given blob.
std::string WithTemplateBlob(const fs::path& dir, const Cruise& cruise, const std::string& blob) {
    const std::string path = (dir / "cruise.db").string();
    SqliteExchangeDatabase db;
    EXPECT_TRUE(db.Open(path)) << db.Error();
    ExchangeColumnList qvt = ExchangeColumns(ExchangeTable::Qvt);
    EXPECT_TRUE(db.CreateTable(qvt));
    EXPECT_TRUE(db.Insert(qvt, {SqlValue::Int(1), SqlValue::Bytes(blob)}));
    WriteDatabase(db, cruise);
    return path;
}

TEST_F(ExternalCruiseImportTest, TemplatesKeptInTheDatabaseAsDocumentOrPackage) {
    const Cruise cruise = MakeCruise(false);
    // The template: this document with a species code of its own.
    doc.SpeciesCodes[7] = "ZZ";
    const fs::path qvd = dir / "template.qvd";
    ASSERT_EQ(doc.WriteDocumentToPath(qvd.string()), 1);
    const std::string document = qvtest::ReadFileBytes(qvd);
    // The same document in a package, beside an empty volume store.
    const fs::path members = qvtest::MakeTempDir("members");
    for (const char* name : kPackageMemberNames) qvtest::WriteFileBytes(members / name, "");
    qvtest::WriteFileBytes(members / "Package.qvd", document);
    const fs::path package = dir / "t.qvp";
    ASSERT_EQ(WritePackageBundle(package.string(), members.string()), 1);
    const std::string packed = qvtest::ReadFileBytes(package);

    for (const std::string* blob : {&document, &packed}) {
        SCOPED_TRACE(blob == &document ? "document" : "package");
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        doc.SetPathName("");
        doc.TemplatePath.clear();
        ASSERT_NE(doc.SpeciesCodes[7], "ZZ");
        const fs::path where = qvtest::MakeTempDir("qvt");
        presenter.Clear();
        ASSERT_EQ(ImportExternalCruiseFromPath(doc, WithTemplateBlob(where, cruise, *blob)), 0) << presenter.LastText();
        EXPECT_EQ(presenter.Count(), 0u);  // no local template: no question
        EXPECT_EQ(doc.SpeciesCodes[7], "ZZ");
        EXPECT_EQ(doc.PlotCount, 2u);
        EXPECT_EQ(PackageStoreFolder(), "");
        // Nothing of the unpacked template is left in the Work folder.
        for (const auto& entry : fs::directory_iterator(AppDataProgramFolder + "/Work"))
            EXPECT_NE(entry.path().filename().string().rfind("Z_", 0), 0u) << entry.path();
    }

    // A document that has its own template is asked first; Yes keeps it.
    doc.ResetDocumentDefaults(1);
    qvtest::DefineFixtureCustomFields(doc);
    doc.TemplatePath = "/t/own.qvt";
    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    ASSERT_EQ(ImportExternalCruiseFromPath(doc, WithTemplateBlob(qvtest::MakeTempDir("qvt"), cruise, document)), 0);
    ASSERT_GE(presenter.Count(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].text, kUseLocalTemplateQuestion);
    EXPECT_NE(doc.SpeciesCodes[7], "ZZ");
}

}  // namespace

namespace {

// The user's file choice: the source the import should read.
class ChosenSource : public FileDialogProvider {
public:
    explicit ChosenSource(std::string path) : path_(std::move(path)), previous_(GetFileDialogProvider()) {
        SetFileDialogProvider(this);
    }
    ~ChosenSource() override { SetFileDialogProvider(previous_); }
    ChosenSource(const ChosenSource&) = delete;
    ChosenSource& operator=(const ChosenSource&) = delete;
    bool ChooseFile(const FileDialogRequest&, std::string* chosen) override {
        *chosen = path_;
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }

private:
    std::string path_;
    FileDialogProvider* previous_;
};

// The import ends with Save As: saved, the document is read back from the
// file and holds the import; cancelled, the import stays in the open
// document, marked changed, and the earlier file stays as it was.
TEST_F(ExternalCruiseImportTest, ACancelledSaveAsKeepsTheImportInTheOpenDocument) {
    const std::string source = WriteSource("csv", MakeCruise(false));
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "Save As cancelled");
        doc.ResetDocumentDefaults(1);
        qvtest::DefineFixtureCustomFields(doc);
        const std::string path = (dir / (saved ? "saved.qvd" : "cancelled.qvd")).string();
        ASSERT_EQ(doc.OnSaveDocument(path), 1);
        doc.SetPathName(path);
        doc.SetModifiedFlag(false);
        const std::string before = qvtest::ReadFileBytes(path);
        int asked = 0;
        SetCruiseImportHooks({{}, {}, [&](CQuorvelDoc& d) {
                                  ++asked;
                                  if (!saved) return;
                                  ASSERT_EQ(d.OnSaveDocument(path), 1);
                                  d.SetModifiedFlag(false);
                              }, {}});
        ChosenSource chosen(source);
        EXPECT_EQ(ImportExternalCruiseFile(doc, 0), 0) << presenter.LastText();
        SetCruiseImportHooks({});
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(doc.PlotCount, 2u);
        EXPECT_EQ(doc.GetPathName(), path);
        EXPECT_EQ(doc.IsModified(), !saved);
        if (!saved) EXPECT_EQ(qvtest::ReadFileBytes(path), before) << "the earlier file was written";
    }
}

}  // namespace
