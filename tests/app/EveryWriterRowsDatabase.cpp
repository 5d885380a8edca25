// The rows of the test over every writer for the database exchange (the batch
// export's error file, CSV set, databases and workbook), the growth
// simulator's databases, message file and workbook, the way-point and
// shape-file exports, the LIDAR import's error file, the geodatabase
// module's shapefile list and the report workbook module's files: each run
// from its menu command as a person runs it, or, where no menu reaches the
// writer, from the function the command calls.
#include "tests/app/EveryWriter.h"

#include <QWidget>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ProgramGlobals.h"
#include "io/database/LidarTreeImport.h"
#include "io/gis/PolygonOverlayCommand.h"
#include "io/gis/WaypointCommands.h"
#include "io/growth/FvsCommands.h"
#include "io/growth/FvsConversions.h"
#include "io/growth/FvsDatabaseBuild.h"
#include "io/growth/FvsInputTables.h"
#include "io/growth/FvsReportRuns.h"
#include "core/SqliteBinding.h"
#include "platform/ModuleLoader.h"
#include "platform/SettingsStore.h"
#include "run/StratifiedTractRun.h"
#include "tests/io/growth/FvsBuildFixture.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/OtherUser.h"
#include "ui/dialogs/options/ExportPathDlgs.h"

namespace everywriter {
namespace {

namespace fs = std::filesystem;

using Run = std::function<Said(World&, const std::string&)>;

// The sample's document name without its extension: the batch export and
// the report module name their files after it.
const std::string kBase = "small_cruise";

// "Batch Export CSV Files for External Consumers" (40134) of the open sample
// into the target's folder, the export options dialog answered with OK on
// the target type given (0 CSV, 1 SQLite, 3 Access, 5 Excel).
Run BatchExport(int type) {
    return [type](World& w, const std::string& target) {
        StratumFileList = {w.documentPath};
        w.choosers.queued.push_back(fs::path(target).parent_path().string());
        qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
        answer.script = [type](QWidget* widget) {
            auto* dialog = dynamic_cast<CExportStandardOptions*>(widget);
            if (dialog == nullptr) return false;
            dialog->m_fileTypes = type;
            dialog->UpdateData(false);
            qvapptest::DialogAnswerer::ClickOrCommand(dialog, IDOK);
            return true;
        };
        w.frame.OnCommand(40134);
        return Said{};
    };
}

std::vector<std::string> CsvSet(std::initializer_list<const char*> tables) {
    std::vector<std::string> names;
    for (const char* table : tables) names.push_back(kBase + "_" + table + "-1.csv");
    return names;
}

// A menu command that asks for its target in a save dialog (answered with
// path(target)), its dialogs and boxes answered with OK.
Run SaveCommand(int id, std::function<std::string(const std::string&)> path = {}) {
    return [id, path](World& w, const std::string& target) {
        w.choosers.queued.push_back(path ? path(target) : target);
        qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
        w.frame.OnCommand(id);
        return Said{};
    };
}

std::string WithExtension(const std::string& path, const char* extension) {
    return fs::path(path).replace_extension(extension).string();
}

// ---- the growth simulator ----

// The two-stratum FVS cruise, saved where the build reads it, and the SQLite
// ODBC driver the build writes through.
void PrepareFvsBuild(World& w) {
    qvtest::UsePrivateOdbcDrivers();
    const fs::path cruise = w.root / "fvs_cruise.qvd";
    {
        CQuorvelDoc doc;
        qvtest::BuildFvsCruise(doc, cruise);
    }
    ActiveDocument = &w.doc;
    FvsStratumFiles = {cruise.string()};
    fs::create_directories(FvsDatabasesFolder());
}

// "Create FVS Access Database" (40164): the file list and the build choices
// answered with OK, No to "Cancel FVS database creation?" and to keeping
// the single-stratum documents.
Said BuildFvsDatabase(World& w, const std::string&) {
    w.messages.script = [](const std::string& text, unsigned) {
        if (text == "Cancel FVS database creation?" || text == "Retain single stratum qvd files created?")
            return static_cast<int>(IDNO);
        return 0;
    };
    qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
    w.frame.OnCommand(ID_CREATE_FVS_ACCESS_DATABASE);
    return Said{};
}

// A blank FVS input database in a folder of its own.
fs::path BlankFvsDatabase(const char* hint) {
    const fs::path database = qvtest::MakeTempDir(hint) / "FVS_Submit.db";
    std::string why;
    EXPECT_TRUE(MakeBlankFvsDatabase(database.string(), &why)) << why;
    return database;
}

// The source of the conversion to a workbook beside it.
std::string FvsWorkbookTarget(World&) { return WithExtension(BlankFvsDatabase("fvs-convert").string(), ".xlsx"); }

// An FVS workbook (the blank database's, as the conversion writes it), the
// source of the SQLite database made beside it.
std::string FvsFromWorkbookTarget(World&) {
    const fs::path database = BlankFvsDatabase("fvs-import");
    EXPECT_TRUE(ConvertFvsDatabaseToXlsx(database.string()).done);
    fs::remove(database);
    return database.string();
}

// "Create FVS Access Database from Xlsx" (40171): the workbook chosen, and a
// database of its own (No to appending to the one there).
Said ImportFvsWorkbook(World& w, const std::string& target) {
    w.choosers.queued.push_back(WithExtension(target, ".xlsx"));
    w.messages.script = [](const std::string& text, unsigned) {
        return text == "Append to existing Sqlite database?" ? static_cast<int>(IDNO) : 0;
    };
    w.frame.OnCommand(ID_CREATE_FVS_ACCESS_FROM_XLSX);
    return Said{};
}

// The files the FVS runs leave in the report folder (the run's keyword and
// input files, the merged files of every kind) but the one named.
std::vector<std::string> FvsRunFolderFiles(const std::string& but) {
    std::vector<std::string> names = {"S1_FVSKeywords.txt", "S1_FvsStdin.txt"};
    for (const char* kind : {"TreeData", "MainOutput", "TreeList", "Summary", "Stats", "Screen", "Keywords"})
        names.push_back(std::string("Merged_Fvs") + kind + ".txt");
    std::erase(names, but);
    return names;
}

// An FVS input database of one stand, S1 of the NE variant, to run, and a
// stand-in for the variant's program (no run of it starts here: the test
// program starts no program).
void PrepareFvsRuns(World&) {
    const std::string database = FvsSubmitPath(".db");
    fs::create_directories(FvsDatabasesFolder());
    std::string why;
    ASSERT_TRUE(MakeBlankFvsDatabase(database, &why)) << why;
    sqlite3* db = nullptr;
    ASSERT_EQ(pSqlite3Open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(pSqlite3Exec(db, "INSERT INTO FVS_StandInit (Stand_ID, Variant, FVSKeywords) VALUES ('S1', 'NE', '');",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << (error != nullptr ? error : "");
    pSqlite3Close(db);
    fs::create_directories(FvsProgramFolder);
    for (const char* program : {"FVSne", "FVSNE"}) std::ofstream(fs::path(FvsProgramFolder) / program) << "#\n";
    fs::create_directories(FvsReportFolder());
}

// "Generate FVS Reports" (40175) by stand on that database, merging the
// files of the runs, and removing the single ones or not.
Run GenerateFvsReports(bool removeSingleFiles) {
    return [removeSingleFiles](World& w, const std::string&) {
        w.choosers.queued.push_back(FvsSubmitPath(".db"));
        w.messages.script = [removeSingleFiles](const std::string& text, unsigned) {
            if (text == "Prepare reports by plot instead of by stand?") return static_cast<int>(IDNO);
            if (text == "Remove single files?") return static_cast<int>(removeSingleFiles ? IDYES : IDNO);
            return 0;
        };
        w.frame.OnCommand(ID_GENERATE_FVS_REPORTS);
        return Said{};
    };
}

// ---- the LIDAR import ----

// A folder of its own holding a LIDAR tree list whose header names none of
// the columns the import needs: the import stops and says so in its error
// file beside the list.
std::string LidarErrorTarget(World&) {
    const fs::path folder = qvtest::MakeTempDir("lidar");
    std::ofstream(folder / "trees.csv", std::ios::binary) << "X,Y,Z\r\n1,2,3\r\n";
    return (folder / "trees_Errors.txt").string();
}

// ---- the geodatabase module ----

#ifdef QV_GEODATABASE_MODULE
// A file geodatabase of three stands written by ogr2ogr, once a process.
const std::string& StandsGeodatabase() {
    static const std::string gdb = [] {
        const fs::path dir = qvtest::MakeTempDir("stands-gdb");
        std::ofstream(dir / "stands.csv") << "StandId,Acres,WKT\n"
                                             "A,10.5,\"MULTIPOLYGON(((500000 3900000,500000 3900100,500100 3900100,"
                                             "500100 3900000,500000 3900000)))\"\n";
        const std::string path = (dir / "stands.gdb").string();
        const std::string command = "ogr2ogr -f OpenFileGDB '" + path + "' '" + (dir / "stands.csv").string() +
                                    "' -nln Stands -a_srs EPSG:32616 -nlt MULTIPOLYGON -oo GEOM_POSSIBLE_NAMES=WKT "
                                    "-oo KEEP_GEOM_COLUMNS=NO > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return std::string();
        // An ordinary user reads it too.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(path, ec))
            ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        ::chmod(path.c_str(), 0755);
        qvtest::OpenPathForNobody(path);
        return path;
    }();
    return gdb;
}

// The module's entry as the polygon overlay calls it, into the target's
// folder: its answer is all it says.
Said GeodatabaseShapes(World&, const std::string& target) {
    void* module = LoadModuleByName(QV_GEODATABASE_MODULE);
    auto entry = module != nullptr ? reinterpret_cast<GeodatabaseExportEntry>(GetModuleEntry(module, kGeodatabaseEntryName))
                                   : nullptr;
    if (entry == nullptr || StandsGeodatabase().empty()) return Said{{"the module or its geodatabase is missing"}};
    const std::string folder = fs::path(target).parent_path().string();
    const int made = entry("0,", StandsGeodatabase().c_str(), folder.c_str(), "Stands", "StandId", "Acres", "Acres",
                           "NO", "", "Shape", "POLYGON", "FILEGEODB");
    return Said{{"QVGetPolygonPointShape answered " + std::to_string(made)}};
}
#endif

// ---- the report workbook module ----

#ifdef QV_EXPORT_MODULE
std::string DocumentFolderFile(World& w, const char* extension) {
    return (fs::path(w.documentPath).parent_path() / (kBase + extension)).string();
}

// The report module bound for the runs, and a first run made, so that the
// module's stored options are written before the case (a case's run then
// leaves the settings as they were). That run is made in a child of its
// own: the module, once loaded, keeps threads that a forked case's child
// would not have. With databaseModule the options ask for a database export
// module, which is not there: the run says so, and without a screen its
// error file keeps that.
std::function<void(World&)> PrepareReportModule(bool databaseModule) {
    return [databaseModule](World& w) {
        w.frame.Settings().ExportDll = QV_EXPORT_MODULE;
        const pid_t child = ::fork();
        if (child == 0) {
            qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
            w.frame.OnCommand(32802);
            if (databaseModule) {
                CSettingsStore store = CSettingsStore::ForRunMode(0);
                std::string options = store.GetString("", "QVReports");
                // Slot 50 of the two-character slots: the database export mode.
                if (options.size() >= 102) options.replace(100, 2, " 2");
                store.WriteString("", "QVReports", options);
                w.frame.OnCommand(32802);
            }
            ::_exit(0);
        }
        EXPECT_EQ(qvtest::WaitChild(child), 0);
        std::error_code ec;
        fs::remove(DocumentFolderFile(w, ".xlsx"), ec);
        fs::remove(DocumentFolderFile(w, ".err"), ec);
    };
}

// "Run by Groups" with the report module; what the module said is in its
// error file, the run's record.
Said RunWithReportModule(World& w, const std::string&) {
    qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
    w.frame.OnCommand(32802);
    return Said{RecordLines(DocumentFolderFile(w, ".err"))};
}
#endif

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    rows.reserve(32);  // a row is finished before the next is added; the room keeps it in place meanwhile
    const auto add = [&rows](UserFileWriter writer, std::string command, std::string fileName, Run run,
                             std::string refusedMessage = {}) -> Row& {
        Row& row = rows.emplace_back();
        row.writer = writer;
        row.command = std::move(command);
        row.fileName = std::move(fileName);
        row.run = std::move(run);
        row.refusedMessage = std::move(refusedMessage);
        return row;
    };

    // The batch export: its error file, its CSV set, its databases and its workbook.
    add(UserFileWriter::BatchExport, "Batch Export CSV Files for External Consumers, SQLite database",
        "BatchExportError.txt", BatchExport(1))
        .companions = {kBase + "_SqlLite-1.db"};
    add(UserFileWriter::ExchangeDatabase, "Batch Export CSV Files for External Consumers, SQLite database",
        kBase + "_SqlLite-1.db", BatchExport(1))
        .records = {"BatchExportError.txt"};
    Row& access = add(UserFileWriter::ExchangeDatabase, "Batch Export CSV Files for External Consumers, Access database",
                      kBase + "-1.db", BatchExport(3));
    access.records = {"BatchExportError.txt"};
    access.prepare = [](World&) { qvtest::UsePrivateOdbcDrivers(); };
    Row& csv = add(UserFileWriter::ExchangeCsv, "Batch Export CSV Files for External Consumers, CSV files",
                   kBase + "_Trees-1.csv", BatchExport(0));
    csv.companions = CsvSet({"Meta", "Tract", "Plots", "Strata", "Volumes"});
    csv.records = {"BatchExportError.txt"};
    add(UserFileWriter::Workbook, "Batch Export CSV Files for External Consumers, Excel workbook",
        kBase + "-1.xlsx", BatchExport(5))
        .records = {"BatchExportError.txt"};

    // The growth simulator.
    Row& fvs = add(UserFileWriter::FvsDatabase, "Create FVS Access Database", "", BuildFvsDatabase,
                   "Could not find destination database");
    fvs.records = {"FVS_SubmitMsgs.txt"};
    fvs.fixedTarget = [](World&) { return FvsSubmitPath(".db"); };
    fvs.prepare = PrepareFvsBuild;
    Row& messages = add(UserFileWriter::FvsRunFiles, "Create FVS Access Database, its message file", "",
                        BuildFvsDatabase);
    messages.records = {"FVS_Submit.db"};
    messages.fixedTarget = [](World&) { return FvsDatabasesFolder() + "/FVS_SubmitMsgs.txt"; };
    messages.prepare = PrepareFvsBuild;
    add(UserFileWriter::FvsDatabase, "Create FVS Access Database from Xlsx", "", ImportFvsWorkbook,
        "Could not connect to Sqlite database.")
        .fixedTarget = FvsFromWorkbookTarget;
    Row& keywords = add(UserFileWriter::FvsRunFiles, "Generate FVS Reports, a run's keyword file", "",
                        GenerateFvsReports(false), "Could not open FVS report file.");
    keywords.records = FvsRunFolderFiles("S1_FVSKeywords.txt");
    keywords.fixedTarget = [](World&) { return FvsReportFolder() + "/S1_FVSKeywords.txt"; };
    keywords.prepare = PrepareFvsRuns;
    Row& merged = add(UserFileWriter::FvsRunFiles, "Generate FVS Reports, the merged keyword file", "",
                      GenerateFvsReports(true));
    merged.records = FvsRunFolderFiles("Merged_FvsKeywords.txt");
    merged.fixedTarget = [](World&) { return FvsReportFolder() + "/Merged_FvsKeywords.txt"; };
    merged.prepare = PrepareFvsRuns;
    add(UserFileWriter::Workbook, "Convert FVS Access to FVS Xlsx", "",
        SaveCommand(ID_CONVERT_FVS_ACCESS_TO_XLSX, [](const std::string& target) { return WithExtension(target, ".db"); }),
        "Could not open xlsx workbook.")
        .fixedTarget = FvsWorkbookTarget;

    // Way points and shape files.
    add(UserFileWriter::ShapeFile, "Export Visited Point Waypoint Shape file", "plots.shp",
        SaveCommand(ID_EXPORT_VISITED_SHAPE_WAYPOINTS),
        "The shape file could not be opened. The shape file was not created.")
        .companions = {"plots.shx", "plots.dbf", "plots.prj", "plots.cpg"};
    add(UserFileWriter::DbaseTable, "Export Visited Point Waypoint Shape file, its table", "plots.dbf",
        SaveCommand(ID_EXPORT_VISITED_SHAPE_WAYPOINTS, [](const std::string& target) { return WithExtension(target, ".shp"); }),
        "Error writting shape dbf file.")
        .companions = {"plots.shp", "plots.shx", "plots.prj", "plots.cpg"};
    add(UserFileWriter::WayPoints, "Export Visited GPX Xml way point file", "plots.gpx",
        SaveCommand(ID_EXPORT_VISITED_GPX_WAYPOINTS), "Could not open ASCII out file");
    add(UserFileWriter::WayPoints, "Export Visited SOLO way point file", "plots.way",
        SaveCommand(ID_EXPORT_VISITED_SOLO_WAYPOINTS), "Could not open ASCII out file");

    // The LIDAR import's error file; the command asks for an empty document,
    // so the row calls the import it runs.
    add(UserFileWriter::ImportRecord, "Lidar tree data, a list without the needed columns", "",
        [](World& w, const std::string& target) {
            ImportLidarTreesFromPath(w.doc, (fs::path(target).parent_path() / "trees.csv").string());
            return Said{};
        },
        kLidarErrorFileMessage)
        .fixedTarget = LidarErrorTarget;

    // The geodatabase module's shapefile and list.
#ifdef QV_GEODATABASE_MODULE
    Row& gis = add(UserFileWriter::GisLists, "Overlay a Polygon Shape File from a geodatabase, the module's list",
                   "ShapeFilePaths.txt", GeodatabaseShapes);
    gis.companions = {"Stands.shp", "Stands.shx", "Stands.dbf", "Stands.prj"};
    gis.prepare = [](World&) { StandsGeodatabase(); };  // made once, before any case's child
    gis.noOneToTell = "the module's only word is its answer, which names no file: it answers 0 and leaves the link "
                      "or the read-only list as it was";
#else
    Row& gis = add(UserFileWriter::GisLists, "Overlay a Polygon Shape File from a geodatabase, the module's list",
                   "ShapeFilePaths.txt", [](World&, const std::string&) { return Said{}; });
    gis.notApplicable = kAllCases;
    gis.why = "the geodatabase module is not built: GDAL is not installed";
#endif

    // The report workbook module.
#ifdef QV_EXPORT_MODULE
    Row& report = add(UserFileWriter::Workbook, "Run by Groups with the report workbook module", "", RunWithReportModule);
    report.records = {kBase + ".err"};
    report.fixedTarget = [](World& w) { return DocumentFolderFile(w, ".xlsx"); };
    report.prepare = PrepareReportModule(false);
    Row& moduleErrors = add(UserFileWriter::ExportModuleFiles,
                            "Run by Groups with the report workbook module, its error file", "", RunWithReportModule);
    moduleErrors.noOneToTell = "without a screen the module's only record is this file: refused, it is left as it "
                               "was and no one can be told";
    // The run's workbook is written whatever becomes of its error file.
    moduleErrors.records = {kBase + ".xlsx"};
    moduleErrors.fixedTarget = [](World& w) { return DocumentFolderFile(w, ".err"); };
    moduleErrors.prepare = PrepareReportModule(true);
#endif
    return rows;
}

const Rows kRows(AllRows());

}  // namespace
}  // namespace everywriter
