#include "io/growth/FvsInputTables.h"

#include <filesystem>
#include <system_error>

#include "core/OdbcConnectString.h"
#include "core/ProgramGlobals.h"
#include "core/ReadOnlySqlite.h"
#include "core/SqliteBinding.h"
#include "core/SqliteUserFile.h"
#include "platform/File.h"
#include "platform/UserFile.h"

namespace {

// The stand columns from Variant on; the plot table repeats them.
const std::vector<FvsColumn>& StandColumnsFromVariant() {
    static const std::vector<FvsColumn> columns = {
        {"Variant", 'T'},       {"Inv_Year", 'L'},      {"Groups", 'T'},        {"AddFiles", 'T'},
        {"FVSKeywords", 'T'},   {"Latitude", 'D'},      {"Longitude", 'D'},     {"Region", 'L'},
        {"Forest", 'L'},        {"District", 'L'},      {"Compartment", 'L'},   {"Location", 'L'},
        {"Ecoregion", 'T'},     {"PV_Code", 'T'},       {"PV_Ref_Code", 'L'},   {"Age", 'L'},
        {"Aspect", 'D'},        {"Slope", 'D'},         {"Elevation", 'D'},     {"ElevFt", 'D'},
        {"Basal_Area_Factor", 'D'}, {"Inv_Plot_Size", 'D'}, {"Brk_DBH", 'D'},   {"Num_Plots", 'L'},
        {"NonStk_Plots", 'L'},  {"Sam_Wt", 'D'},        {"Stk_Pcnt", 'D'},      {"DG_Trans", 'L'},
        {"DG_Measure", 'L'},    {"HTG_Trans", 'L'},     {"HTG_Measure", 'L'},   {"Mort_Measure", 'L'},
        {"Max_BA", 'D'},        {"Max_SDI", 'D'},       {"Site_Species", 'T'},  {"Site_Index", 'D'},
        {"Model_Type", 'L'},    {"Physio_Region", 'L'}, {"Forest_Type", 'L'},   {"State", 'L'},
        {"County", 'L'},        {"Fuel_Model", 'L'},    {"Fuel_0_25_H", 'D'},   {"Fuel_25_1_H", 'D'},
        {"Fuel_1_3_H", 'D'},    {"Fuel_3_6_H", 'D'},    {"Fuel_6_12_H", 'D'},   {"Fuel_12_20_H", 'D'},
        {"Fuel_20_35_H", 'D'},  {"Fuel_35_50_H", 'D'},  {"Fuel_gt_50_H", 'D'},  {"Fuel_0_25_S", 'D'},
        {"Fuel_25_1_S", 'D'},   {"Fuel_1_3_S", 'D'},    {"Fuel_3_6_S", 'D'},    {"Fuel_6_12_S", 'D'},
        {"Fuel_12_20_S", 'D'},  {"Fuel_20_35_S", 'D'},  {"Fuel_35_50_S", 'D'},  {"Fuel_gt_50_S", 'D'},
        {"Fuel_Litter", 'D'},   {"Fuel_Duff", 'D'},     {"Photo_Ref", 'L'},     {"Photo_code", 'T'}};
    return columns;
}

FvsTableLayout MakeStandLayout() {
    FvsTableLayout t{"FVS_StandInit", {{"Stand_ID", 'T'}}, 65};
    for (const FvsColumn& c : StandColumnsFromVariant()) t.columns.push_back(c);
    t.columns.push_back({"Stand_CN", 'T'});
    return t;
}

FvsTableLayout MakePlotLayout() {
    FvsTableLayout t{"FVS_PlotInit", {{"Stand_ID", 'T'}, {"Plot_ID", 'D'}, {"StandPlot_ID", 'T'}}, 67};
    for (const FvsColumn& c : StandColumnsFromVariant()) t.columns.push_back(c);
    t.columns.push_back({"Stand_CN", 'T'});
    t.columns.push_back({"StandPlot_CN", 'T'});
    return t;
}

FvsTableLayout MakeTreeLayout() {
    return {"FVS_TreeInit",
            {{"Stand_ID", 'T'},   {"StandPlot_ID", 'T'}, {"Plot_ID", 'I'},     {"Tree_ID", 'I'},
             {"Tree_Count", 'D'}, {"History", 'I'},      {"Species", 'T'},     {"DBH", 'D'},
             {"DG", 'D'},         {"Ht", 'D'},           {"HTG", 'D'},         {"HtTopK", 'D'},
             {"CrRatio", 'I'},    {"Damage1", 'I'},      {"Severity1", 'I'},   {"Damage2", 'I'},
             {"Severity2", 'I'},  {"Damage3", 'I'},      {"Severity3", 'I'},   {"TreeValue", 'I'},
             {"Prescription", 'I'}, {"Age", 'I'},        {"Slope", 'I'},       {"Aspect", 'I'},
             {"PV_Code", 'I'},    {"TopoCode", 'I'},     {"SitePrep", 'I'},    {"Stand_CN", 'T'},
             {"StandPlot_CN", 'T'}},
            27};
}

bool ExecAll(sqlite3* db, const std::vector<std::string>& statements, std::string* error) {
    for (const std::string& sql : statements) {
        char* message = nullptr;
        if (pSqlite3Exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            if (error) *error = message ? message : "statement failed";
            return false;
        }
    }
    return true;
}

// True when the file opens as SQLite and holds the three tables as plain
// tables with their key column.
bool HoldsFvsTables(const std::string& path) {
    ReadOnlySqlite db;
    if (!db.Open(path)) return false;
    for (const FvsTableLayout* t : FvsCopyOrder()) {
        if (db.KindOf(t->table) != ReadOnlySqlite::TableKind::Plain) return false;
        sqlite3_stmt* st = db.Prepare(std::string("SELECT Stand_ID FROM ") + t->table + " WHERE 0;");
        if (st == nullptr) return false;
        pSqlite3Finalize(st);
    }
    return true;
}

}  // namespace

const FvsTableLayout& FvsStandInitLayout() {
    static const FvsTableLayout t = MakeStandLayout();
    return t;
}
const FvsTableLayout& FvsPlotInitLayout() {
    static const FvsTableLayout t = MakePlotLayout();
    return t;
}
const FvsTableLayout& FvsTreeInitLayout() {
    static const FvsTableLayout t = MakeTreeLayout();
    return t;
}

std::vector<const FvsTableLayout*> FvsCopyOrder() {
    return {&FvsStandInitLayout(), &FvsTreeInitLayout(), &FvsPlotInitLayout()};
}

std::string FvsCreateTableSql(const FvsTableLayout& layout) {
    std::string sql = std::string("CREATE TABLE ") + layout.table + " (";
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const FvsColumn& c = layout.columns[i];
        sql += (i ? ", " : "") + std::string(c.name) + (c.type == 'T' ? " TEXT" : c.type == 'D' ? " REAL" : " INTEGER");
    }
    return sql + ");";
}

std::string SqliteOdbcConnectString(const std::string& path) {
    return std::string("DRIVER={") + kSqliteOdbcDriverName + "};Database=" + OdbcValue(path) + ";";
}

std::string FvsTemplatePath(const std::string& extension) {
    return ProgramFolder + "/FVS/Database/BlankDatabase" + extension;
}

bool MakeBlankFvsDatabase(UserFile& target, std::string* error) {
    const auto fail = [&](const std::string& cause) {
        if (error) *error = cause;
        return false;
    };
    if (!LoadSqliteLibrary()) return fail("the SQLite library cannot be loaded");
    if (!target.IsOpen()) return fail(target.Result().Why());
    const std::string installed = FvsTemplatePath(".db");
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed, ec)) {
        std::string bytes;
        if (!ReadWholeFile(installed, bytes)) return fail("the template " + installed + " cannot be read");
        std::FILE* out = target.Stream();
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
            std::fflush(out) != 0) {
            target.Fail();
            return fail("the copy of the template could not be written");
        }
    } else {
        sqlite3* db = OpenSqliteIn(target, error);
        if (db == nullptr) return false;
        std::vector<std::string> statements;
        for (const FvsTableLayout* t : {&FvsStandInitLayout(), &FvsPlotInitLayout(), &FvsTreeInitLayout()})
            statements.push_back(FvsCreateTableSql(*t));
        const bool made = ExecAll(db, statements, error);
        pSqlite3Close(db);
        if (!made) return false;
    }
    if (!HoldsFvsTables(target.WorkingPath())) return fail("the copy does not hold the FVS input tables");
    return true;
}

bool MakeBlankFvsDatabase(const std::string& target, std::string* error) {
    UserFile file(UserFileWriter::FvsDatabase, target);
    if (!file.Open()) {
        if (error) *error = file.Result().Why();
        return false;
    }
    if (!MakeBlankFvsDatabase(file, error)) return false;
    if (!file.Commit()) {
        if (error) *error = file.Result().Why();
        return false;
    }
    // A journal or -wal left by the file it replaced would be applied to it.
    RemoveSqliteSideFiles(target);
    return true;
}

CFvsInputRecordset::CFvsInputRecordset(CDatabase* db, const FvsTableLayout& layout)
    : m_nFields(layout.boundFields), db_(db), layout_(layout) {}

bool CFvsInputRecordset::Probe() {
    m_columns.clear();
    try {
        CRecordset rs(db_);
        if (!rs.Open(std::string("SELECT * FROM ") + layout_.table + " WHERE Stand_ID ='';")) return false;
        for (short i = 0; i < rs.GetODBCFieldCount(); ++i) {
            CODBCFieldInfo info;
            rs.GetODBCFieldInfo(i, info);
            m_columns.push_back(info);
        }
        rs.Close();
    } catch (const CDBException&) {
        return false;
    }
    return true;
}
