// The one text rule at every boundary. Texts with characters of both halves
// of Windows-1252 go through every writer and each file is read back by the
// reader its users have (Python's csv, sqlite3, openpyxl and ElementTree,
// xmllint, ogrinfo, psql); the files come back through the imports as the
// texts they were; and a character the document cannot hold is refused with
// its place.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/OdbcConnectString.h"
#include "core/SqliteBinding.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/BatchExport.h"
#include "io/database/CruiseRowSource.h"
#include "io/database/ExternalCruiseImport.h"
#include "io/gis/PointShapeFile.h"
#include "io/gis/WaypointFiles.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "io/writers/XmlCruiseWriter.h"
#include "platform/Odbc.h"
#include "platform/TextEncoding.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/database/ScriptedExportHost.h"
#include "tests/io/gis/GisTestSupport.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestPostgres.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The texts as the document holds them (Windows-1252) and as a UTF-8 reader shows them.
const std::string kMill = "M\xFChle & <Creek> \"S\xFC" "d\" \x96 \xBD, O'Neil";
const std::string kMillUtf8 = "M\xC3\xBChle & <Creek> \"S\xC3\xBC" "d\" \xE2\x80\x93 \xC2\xBD, O'Neil";
const std::string kCafe = "Caf\xE9-2";
const std::string kCafeUtf8 = "Caf\xC3\xA9-2";
const std::string kSud = "S\xFC" "d";
const std::string kSudUtf8 = "S\xC3\xBC" "d";
// A workbook reader shows this as typed, not as "Lot A".
const std::string kEscape = "Lot _x0041_";
// Ends in two characters from 128 on (an ellipsis and e acute).
const std::string kTrailing = "Thinning \x85\xE9";
const std::string kTrailingUtf8 = "Thinning \xE2\x80\xA6\xC3\xA9";

// Runs a Python script that reports with out(...), which writes UTF-8 whatever the locale.
std::string Read(const std::string& body, const fs::path& file) {
    return qvtest::RunPython(
        "import sys\n"
        "def out(*v): sys.stdout.buffer.write(('|'.join(str(x) for x in v) + '\\n').encode('utf-8'))\n" +
            body,
        file);
}

using qvtest::RunTool;

class TextBoundaries : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::UsePrivateOdbcDrivers();
        cruise = (root / "cruise.qvd").string();
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        qvtest::BuildSmallCruise(doc);
        doc.TractId = kMill;
        doc.TractLocation = kEscape;
        doc.OtherTractInfo = kTrailing;
        // The hardwood stratum becomes "Café-2", in its list, its record and its plots.
        doc.StratumNames[1] = kCafe;
        doc.StratumPlotSizeList[1].stratumName = kCafe;
        qvtest::AddFixtureStratumRecord(doc, 1, kCafe, 47.5, 0, "open", 64.25);
        for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
            ASSERT_EQ(doc.ReadPlotHeader(p), 1);
            if (doc.StratumId == "HDWD") doc.StratumId = kCafe;
            ASSERT_EQ(doc.WritePlotHeader(p), 1);
        }
        FvsGySettings& fvs = doc.FvsSettings;
        fvs.variant = "ne";
        fvs.fvsKeywords = kMill;
        for (std::size_t i = 0; i < 4; ++i) fvs.groupTexts[i] = doc.SpeciesCodes[i];
        ASSERT_EQ(doc.WriteDocumentToPath(cruise), 1);
    }

    // The batch export of the cruise to one target, into a folder of its own.
    fs::path Export(int target) {
        qvtest::ScriptedExportHost host;
        host.folder = (root / ("Export" + std::to_string(target))).string();
        host.options.target = target;
        host.options.volumeTable = false;
        host.options.package = 0;
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        presenter.QueueAnswer(IDYES);
        std::string failure;
        EXPECT_EQ(BatchExportExternalData(doc, {cruise}, host, &failure), 1) << failure << presenter.LastText();
        return host.folder;
    }

    qvtest::InstanceFolders folders;
    qvtest::ExportRunState state{"text"};
    const fs::path& root = state.root;
    qvtest::RecordingPresenter presenter;
    std::string cruise;
};

// The tract texts and the strata of the plots, as each reader prints them.
const std::string kExchangeTexts = kMillUtf8 + "|" + kEscape + "|" + kTrailingUtf8 + "\n" + kCafeUtf8 + "|PINE\n";

TEST_F(TextBoundaries, ExchangeFilesReadBackByTheirReadersAndThroughTheImport) {
    const std::string sqliteScript = R"(
import sqlite3
db = sqlite3.connect(sys.argv[1])
out(*db.execute('select TRACT, LOCATION, OTHERINFO from Tract').fetchone())
out(*[r[0] for r in db.execute('select distinct STRATUMID from Plots order by STRATUMID')])
)";
    struct Case {
        const char* what;
        int target;
        const char* file;  // the file a user opens, then imports
        std::string script;
    };
    const Case cases[] = {
        {"CSV set", 0, "cruise_Plots-1.csv", R"(
import csv, os
folder = os.path.dirname(sys.argv[1])
raw = open(os.path.join(folder, 'cruise_Tract-1.csv'), 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf'), 'no byte-order mark'
with open(os.path.join(folder, 'cruise_Tract-1.csv'), encoding='utf-8-sig', newline='') as f:
    tract = list(csv.DictReader(f))[0]
out(tract['TRACT'], tract['LOCATION'], tract['OTHERINFO'])
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    out(*sorted(set(r['STRATUMID'] for r in csv.DictReader(f))))
)"},
        {"SQLite database", 1, "cruise_SqlLite-1.db", sqliteScript},
        {"Access route on the SQLite ODBC driver", 3, "cruise-1.db", sqliteScript},
        {"workbook", 5, "cruise-1.xlsx", R"(
import openpyxl, zipfile, xml.etree.ElementTree as ET
from openpyxl.utils.escape import unescape
wb = openpyxl.load_workbook(sys.argv[1])
def rows(name):
    values = list(wb[name].values)
    return [dict(zip(values[0], r)) for r in values[1:]]
tract = rows('Tract')[0]
# Excel reads the escape codes of the stored texts (openpyxl's unescape has its rule).
t = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}t'
excel = [unescape(i.text) for i in ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml')).iter(t)]
out(tract['TRACT'], tract['LOCATION'] if tract['LOCATION'] in excel else 'not as typed', tract['OTHERINFO'])
out(*sorted(set(r['STRATUMID'] for r in rows('Plots'))))
)"},
    };
    if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    std::vector<fs::path> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.push_back(Export(c.target) / c.file);
        EXPECT_EQ(Read(c.script, files.back()), kExchangeTexts);
    }
    // Without the cruise the import asks for no template: the texts come from the files alone.
    fs::remove(cruise);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        presenter.Clear();
        ASSERT_EQ(ImportExternalCruiseFromPath(doc, files[i].string()), 0) << presenter.LastText();
        EXPECT_EQ(doc.TractId, kMill);
        EXPECT_EQ(doc.TractLocation, kEscape);
        EXPECT_EQ(doc.OtherTractInfo, kTrailing);
        EXPECT_NE(std::find(doc.StratumNames.begin(), doc.StratumNames.end(), kCafe), doc.StratumNames.end());
    }
}

TEST_F(TextBoundaries, OtherWritersFilesReadBackByTheirReadersAndThroughTheImports) {
    std::vector<StratumPlotSizes> plots(2);
    for (StratumPlotSizes& p : plots) p.SetDefaults();
    plots[0].plotId = kCafe;
    plots[0].stratumName = kSud;
    plots[0].cruiserId = "O'Neil \xBD";
    plots[0].latitude = 46.5;
    plots[0].longitude = -92.1015;
    plots[1].plotId = "7";
    plots[1].stratumName = "PINE";
    plots[1].latitude = 46.25;
    plots[1].longitude = -92.5;
    const fs::path folder = qvtest::MakeTempDir("writers");

    struct Case {
        const char* what;
        std::function<fs::path()> write;
        std::string script;
        std::string expected;
        std::function<void(const fs::path&)> readBack;  // the import, where there is one
    };
    const Case cases[] = {
        {"XML cruise file",
         [&] {
             const fs::path path = folder / "cruise.xml";
             CQuorvelDoc doc;
             doc.ResetDocumentDefaults(1);
             EXPECT_EQ(doc.LoadDocumentChecked(cruise, 1), 1);
             std::FILE* file = std::fopen(path.c_str(), "wb");
             doc.TextFile = file;
             EXPECT_EQ(WriteCruiseXmlFile(doc), 0);
             doc.TextFile = nullptr;
             std::fclose(file);
             int status = -1;
             EXPECT_EQ(RunTool("xmllint --noout " + path.string(), &status), "");
             EXPECT_EQ(status, 0);
             return path;
         },
         R"(
import xml.etree.ElementTree as ET
texts = {e.tag.split('}')[-1]: e.text for e in ET.parse(sys.argv[1]).iter()}
out(texts['TractID'], texts['OtherTractInfo'])
)",
         kMillUtf8 + "|" + kTrailingUtf8 + "\n", nullptr},
        {"GPX way points",
         [&] {
             const fs::path path = folder / "plots.gpx";
             EXPECT_EQ(SaveWaypointFile(plots, path.string(), kGpxWaypointMode, 0, 0, 0), 1);
             return path;
         },
         R"(
import xml.etree.ElementTree as ET
ns = {'g': 'http://www.topografix.com/GPX/1/1', 'q': 'http://www.quorvel.com/gpx/extensions/qvext/1/0'}
w = ET.parse(sys.argv[1]).getroot().find('g:wpt', ns)
out(w.find('g:name', ns).text, w.find('g:desc', ns).text, w.find('g:extensions/q:customData/q:sid', ns).text)
)",
         kCafeUtf8 + "|" + kCafeUtf8 + "^" + kSudUtf8 + "|" + kSudUtf8 + "\n",
         [&](const fs::path& path) {
             CQuorvelDoc doc;
             doc.ResetDocumentDefaults(1);
             std::vector<StratumPlotSizes> work, target;
             ASSERT_EQ(ImportGpxWaypoints(doc, work, target, path.string(), 0), 7) << presenter.LastText();
             ASSERT_EQ(target.size(), 2u);
             EXPECT_EQ(target[0].plotId, kCafe);
             EXPECT_EQ(target[0].stratumName, kSud);
         }},
        {"point shapefile",
         [&] {
             const fs::path path = folder / "plots.shp";
             EXPECT_EQ(ExportPointShapeFile(plots, path.string()), 1);
             const std::string info = RunTool("ogrinfo -ro -al -q " + path.string());
             EXPECT_NE(info.find("PlotId (String) = " + kCafeUtf8), std::string::npos) << info;
             EXPECT_NE(info.find("StratumId (String) = " + kSudUtf8), std::string::npos) << info;
             return path;
         },
         R"(
import os
base = os.path.splitext(sys.argv[1])[0]
out(open(base + '.cpg').read(), open(base + '.dbf', 'rb').read()[29])
)",
         "1252|3\n",
         [&](const fs::path& path) {
             // Ours, and the same set as GIS programs write it today: UTF-8 with its code page file.
             const fs::path utf8 = folder / "utf8" / "plots.shp";
             fs::create_directories(utf8.parent_path());
             int status = -1;
             EXPECT_EQ(RunTool("ogr2ogr -lco ENCODING=UTF-8 " + utf8.string() + " " + path.string(), &status), "");
             EXPECT_EQ(qvtest::ReadFileBytes(folder / "utf8" / "plots.cpg"), "UTF-8");
             for (const fs::path& set : {path, utf8}) {
                 CQuorvelDoc doc;
                 doc.ResetDocumentDefaults(1);
                 std::vector<StratumPlotSizes> scratch, target;
                 ASSERT_EQ(ImportPointShapeFile(set.string(), -1, 0, doc, scratch, target), 1) << presenter.LastText();
                 ASSERT_EQ(target.size(), 2u);
                 EXPECT_EQ(target[0].plotId, kCafe);
                 EXPECT_EQ(target[0].stratumName, kSud);
             }
         }},
        {"FVS input database",
         [&] {
             FvsBuildRequest request;
             request.files = {cruise};
             request.target = (folder / "FVS_Submit.db").string();
             request.messageFile = (folder / "FVS_SubmitMsgs.txt").string();
             request.openMessageFile = false;
             CQuorvelDoc doc;
             doc.ResetDocumentDefaults(1);
             presenter.QueueAnswer(IDNO);  // the single-stratum documents are not kept
             const FvsBuildOutcome built = ExportStrataToFvsDatabase(doc, request);
             EXPECT_TRUE(built.reachedEnd) << built.stopped;
             EXPECT_EQ(built.refusedRows, 0);
             return fs::path(request.target);
         },
         R"(
import sqlite3
db = sqlite3.connect(sys.argv[1])
out(*[r[0] for r in db.execute('select Stand_ID from FVS_StandInit order by Stand_ID')])
out(db.execute('select distinct FVSKeywords from FVS_StandInit').fetchone()[0])
)",
         "0001-PINE|0002-" + kCafeUtf8 + "\n" + kMillUtf8 + "\n", nullptr},
    };
    if (qvtest::SqliteOdbcDriver().empty() || !LoadSqliteLibrary()) GTEST_SKIP() << "the SQLite ODBC driver is missing";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.write();
        EXPECT_EQ(Read(c.script, path), c.expected);
        if (c.readBack) c.readBack(path);
    }
}

// PostgreSQL, a UTF8 server: psql takes the CSV set as UTF-8, and an ODBC
// connection stores and reads the texts as they are.
TEST_F(TextBoundaries, PostgreSqlTakesTheCsvSetAndTheOdbcTexts) {
    if (qvtest::OdbcDriverLibrary("psqlodbca.so").empty()) GTEST_SKIP() << "psqlODBC (odbc-postgresql) is not installed";
    qvtest::TestPostgres server;
    std::string why;
    if (!server.Start(why)) {
        if (why == "the PostgreSQL server binaries are not installed") GTEST_SKIP() << why;
        FAIL() << why;
    }
    const fs::path csv = Export(0) / "cruise_Tract-1.csv";
    const fs::path sql = root / "load.sql";
    // Each line of the file as one value: the server checks every byte as UTF-8.
    qvtest::WriteFileBytes(sql, "CREATE TABLE lines (line text);\n"
                                "\\copy lines FROM '" + csv.string() +
                                    "' WITH (FORMAT csv, DELIMITER E'\\x01', QUOTE E'\\x02', ENCODING 'UTF8')\n"
                                    "SELECT count(*) FROM lines WHERE line LIKE '%" + kMillUtf8.substr(0, 16) +
                                    "%';\n"
                                    "CREATE TABLE tract (id int, name text);\n"
                                    "INSERT INTO tract VALUES (1, '" + kCafeUtf8 + "');\n"
                                    "CREATE TABLE foreign_names (name text);\n"
                                    "INSERT INTO foreign_names VALUES ('x'), ('\xC5\x81\xC3\xB3" "d\xC5\xBA');\n");
    EXPECT_EQ(server.Psql(sql.string()), "1\n");

    const std::string connect = BuildOdbcConnectString(4, "postgres", "", qvtest::TestPostgres::kUser,
                                                       qvtest::TestPostgres::kPassword,
                                                       std::to_string(server.Port()), "127.0.0.1", 0, 0);
    {
        CDatabase db;
        ASSERT_TRUE(db.OpenEx(connect));
        OdbcParam id, name;
        id.kind = OdbcParam::Integer;
        id.integer = 2;
        name.kind = OdbcParam::Text;
        name.bytes = Windows1252ToUtf8(kMill);
        db.ExecuteSQL("INSERT INTO tract VALUES (?, ?)", {id, name});
    }
    qvtest::WriteFileBytes(sql, "SELECT name FROM tract ORDER BY id;\n");
    EXPECT_EQ(server.Psql(sql.string()), kCafeUtf8 + "\n" + kMillUtf8 + "\n");

    const auto source = MakeOdbcRowSource(connect);
    ASSERT_TRUE(source->Open()) << source->Error();
    CruiseTable table;
    ASSERT_EQ(source->ReadTable("tract", table), TableRead::Read) << source->Error();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][1], kCafe);
    EXPECT_EQ(table.rows[1][1], kMill);
    EXPECT_EQ(source->ReadTable("foreign_names", table), TableRead::BadText);
    EXPECT_EQ(source->Error(), "The table foreign_names, row 2, column name, character 1: the character U+0141 has no "
                               "Windows-1252 form.");
    source->Close();
}

// Each import refuses a character the document cannot hold, says where it
// is, and leaves the document as it was.
TEST_F(TextBoundaries, ImportsRefuseWhatTheDocumentCannotHold) {
    const std::string lodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";  // "Łódź" in UTF-8
    struct Case {
        const char* what;
        std::function<int(CQuorvelDoc&)> import;
        int result;
        std::string message;
    };
    const fs::path csvSet = Export(0);
    const fs::path trees = csvSet / "cruise_Trees-1.csv";
    std::size_t column = 0;
    {
        // The second record's species (its fourth field) becomes "Łódź".
        std::string text = qvtest::ReadFileBytes(trees);
        const std::size_t second = text.find("\r\n", text.find("\r\n") + 2) + 2;
        const std::size_t species = text.find(',', text.find(',', text.find(',', second) + 1) + 1) + 1;
        column = species - second + 1;
        text.replace(species, text.find(',', species) - species, lodz);
        qvtest::WriteFileBytes(trees, text);
    }
    const fs::path gpx = root / "bad.gpx";
    qvtest::WriteFileBytes(gpx, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"x\">\n"
                                "<wpt lat=\"1\" lon=\"2\"><desc>12^" + lodz + "</desc></wpt>\n</gpx>\n");
    const Case cases[] = {
        {"CSV set",
         [&](CQuorvelDoc& doc) { return ImportExternalCruiseFromPath(doc, (csvSet / "cruise_Plots-1.csv").string()); },
         kCruiseTextRefusedCode,
         std::string(kCruiseTextRefusedMessage) + "The file " + trees.string() + ", line 3, column " +
             std::to_string(column) + ": the character U+0141 has no Windows-1252 form."},
        {"GPX",
         [&](CQuorvelDoc& doc) {
             std::vector<StratumPlotSizes> work;
             return ImportGpxWaypoints(doc, work, doc.WaypointPlotSizeList, gpx.string(), 0);
         },
         0,
         "The gpx xml waypoint file could not be read: line 3, column 31: the character U+0141 has no Windows-1252 "
         "form. The cruise document cannot hold that character."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        doc.SetModifiedFlag(false);
        presenter.Clear();
        EXPECT_EQ(c.import(doc), c.result);
        EXPECT_EQ(presenter.LastText(), c.message);
        EXPECT_EQ(doc.PlotCount, 0u);
        EXPECT_TRUE(doc.WaypointPlotSizeList.empty());
        EXPECT_FALSE(doc.IsModified());
    }
}

}  // namespace
