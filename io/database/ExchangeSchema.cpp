#include "io/database/ExchangeSchema.h"

#include <cstdio>
#include <map>

#include "io/database/ExchangeCsv.h"

namespace {

struct Column {
    const char* name;
    const char* type;
};

ExchangeColumnList Make(const char* table, std::vector<Column> columns, std::size_t customCapacity = 0) {
    ExchangeColumnList list;
    list.table = table;
    for (const Column& c : columns) {
        list.names.emplace_back(c.name);
        list.types.emplace_back(c.type);
    }
    list.standardCount = list.names.size();
    list.customCapacity = customCapacity;
    return list;
}

std::vector<Column> CustomFieldColumns() {
    return {{"COLUMN_INDEX", "INT"},  {"DEFINED", "INT"},         {"LABEL", "TEXT"},
            {"TYPE", "INT"},          {"COMBOBOX_DATA", "TEXT"},  {"STRING_DEF_VALUE", "TEXT"},
            {"DOUBLE_DEF_VALUE", "FLOAT"}, {"BYTE_DEF_VALUE", "INT"}, {"DOUBLE_MIN_VALUE", "FLOAT"},
            {"DOUBLE_MAX_VALUE", "FLOAT"}, {"DOUBLE_PRECISION", "INT"}, {"CHAR_LENGTH", "INT"},
            {"INFO_FLAGS", "INT"},    {"COLUMN_WIDTH", "INT"},    {"COMBOBOX_INDEX", "INT"}};
}

std::vector<Column> TreeColumns() {
    std::vector<Column> columns = {
        {"FILENO", "INT"}, {"PLOTNO", "INT"}, {"TREENO", "INT"}, {"SPC", "TEXT"}, {"COUNT", "INT"},
        {"DBH", "FLOAT"}, {"HM", "FLOAT"}, {"HS", "FLOAT"}, {"HP", "FLOAT"}, {"TM", "FLOAT"}, {"FC", "FLOAT"},
        {"PN", "INT"}, {"PNORI", "INT"}, {"AGE", "INT"}, {"HT", "FLOAT"}, {"RG", "FLOAT"}, {"SBT", "FLOAT"},
        {"RP", "INT"}, {"OP", "INT"}, {"PO", "INT"}, {"TCA", "INT"}, {"TCB", "INT"}, {"DEF", "FLOAT"},
        {"SHT", "FLOAT"}, {"SDM", "FLOAT"}, {"RECTYPE", "INT"}, {"STTOP", "FLOAT"}, {"PWTOP", "FLOAT"},
        {"GSHT", "FLOAT"}, {"GSTOPTOP", "INT"}, {"GBRKTOP", "INT"}};
    // The names must outlive the list: keep them in a static store.
    static std::vector<std::string> segmentNames;
    if (segmentNames.empty()) {
        for (const char* series : {"GRD", "GDT", "GLN", "GST", "GDF"})
            for (int k = 1; k <= 20; ++k) {
                char name[8];
                std::snprintf(name, sizeof name, "%s%02d", series, k);
                segmentNames.emplace_back(name);
            }
    }
    for (const std::string& name : segmentNames) columns.push_back({name.c_str(), "INT"});
    columns.push_back({"GSTATUS", "INT"});
    return columns;
}

std::map<ExchangeTable, ExchangeColumnList> BuildLists() {
    using T = ExchangeTable;
    std::map<T, ExchangeColumnList> m;
    m[T::Meta] = Make("Meta", {{"FILENO", "INT"}, {"GUID", "TEXT"}, {"DOCPATH", "TEXT"}, {"TEMPLATEPATH", "TEXT"},
                               {"TEMPLATEID", "TEXT"}});
    m[T::Qvt] = Make("QVT", {{"FILENO", "INT"}, {"QVT", "BLOB"}});
    m[T::Reports] = Make("Reports", {{"FILENO", "INT"}, {"STRATUMID", "TEXT"}, {"REPORT_TYPE", "TEXT"},
                                     {"REPORT_DATA", "BLOB"}});
    m[T::Reports].fixedSqliteSql =
        "CREATE TABLE Reports (FILENO INT NULL, STRATUMID TEXT NULL, REPORT_TYPE TEXT NULL, REPORT_DATA BLOB NULL);";
    m[T::TractCust] = Make("Tract_Cust", CustomFieldColumns());
    m[T::PlotCust] = Make("Plot_Cust", CustomFieldColumns());
    m[T::TreeCust] = Make("Tree_Cust", CustomFieldColumns());
    m[T::StratumCust] = Make("Stratum_Cust", CustomFieldColumns());
    m[T::Species] = Make("Species", {{"SPECIES_INDEX", "INT"}, {"SPECIES_CODE", "TEXT"}, {"SPECIES_NAME", "TEXT"},
                                     {"GROUP_INDEX", "INT"}});
    m[T::Groups] = Make("Groups", {{"GROUP_INDEX", "INT"}, {"GROUP_NAME", "TEXT"}, {"GROUP_A_INDEX", "INT"},
                                   {"GROUP_B_INDEX", "INT"}, {"GROUP_C_INDEX", "INT"}, {"PW_DBH", "FLOAT"},
                                   {"CSTI_DBH", "FLOAT"}, {"PLY_DBH", "FLOAT"}, {"ST_DBH", "FLOAT"},
                                   {"CALC_PW", "FLOAT"}, {"CALC_CSTI", "FLOAT"}, {"CALC_PLY", "FLOAT"},
                                   {"CALC_ST", "FLOAT"}, {"PRODUCT_LIST", "TEXT"}, {"GRADE_LIST", "TEXT"}});
    m[T::DataModel] = Make("DataModel",
                           {{"Layer", "TEXT"}, {"LayerType", "TEXT"}, {"FieldName", "TEXT"}, {"Alias", "TEXT"},
                            {"DataType", "TEXT"}, {"MaxLength", "INT"}, {"Precision", "INT"},
                            {"AllowNullValues", "TEXT"}, {"DefaultValue", "TEXT"}, {"DomainName", "TEXT"},
                            {"DbTable", "TEXT"}, {"Notes", "TEXT"}, {"ReadOnly", "TEXT"}, {"Hidden", "TEXT"},
                            {"Required", "TEXT"}});
    m[T::Domain] = Make("Domain", {{"DomainName", "TEXT"}, {"FieldType", "TEXT"}, {"DomainType", "TEXT"},
                                   {"Code", "TEXT"}, {"CodeIndex", "INT"}, {"Description", "TEXT"},
                                   {"Min", "DOUBLE"}, {"Max", "DOUBLE"}, {"Lookup1", "TEXT"}, {"Lookup2", "TEXT"},
                                   {"CharSet", "TEXT"}});
    m[T::GradeList] = Make("GradeList", {{"GROUP_INDEX", "INT"}, {"GROUP_NAME", "TEXT"}, {"GRADE_INDEX", "INT"},
                                         {"GRADE_CODE", "TEXT"}, {"GRADE_NAME", "TEXT"}});
    m[T::ProductList] = Make("ProductList", {{"GROUP_INDEX", "INT"}, {"GROUP_NAME", "TEXT"},
                                             {"PRODUCT_INDEX", "INT"}, {"PRODUCT_CODE", "TEXT"},
                                             {"PRODUCT_NAME", "TEXT"}});
    m[T::TreeColMap] = Make("TreeColMap", {{"DbCol", "TEXT"}, {"Std", "TEXT"}, {"StdAlias", "TEXT"},
                                           {"Trespass", "TEXT"}, {"TrespassAlias", "TEXT"}});
    for (auto [t, name] : {std::pair{T::GroupsA, "Groups_A"}, {T::GroupsB, "Groups_B"}, {T::GroupsC, "Groups_C"}})
        m[t] = Make(name, {{"GROUP_INDEX", "INT"}, {"GROUP_NAME", "TEXT"}});
    m[T::GroupingNames] = Make("Grouping_Names", {{"GROUP_NAME", "TEXT"}, {"GROUP_NAME_A", "TEXT"},
                                                  {"GROUP_NAME_B", "TEXT"}, {"GROUP_NAME_C", "TEXT"}});
    m[T::TreeCats] = Make("Tree_Cats", {{"CAT_INDEX", "INT"}, {"LIST_A", "TEXT"}, {"LIST_B", "TEXT"}});
    m[T::Volumes] = Make("Volumes",
                         {{"FILENO", "INT"}, {"STRATUMID", "TEXT"}, {"GROUPIDX", "INT"}, {"GROUPNAME", "TEXT"},
                          {"PN", "INT"}, {"TPA", "FLOAT"}, {"BA", "FLOAT"}, {"PW_CFOB", "FLOAT"},
                          {"PW_CFIB", "FLOAT"}, {"PW_TONS", "FLOAT"}, {"PW_CORDS", "FLOAT"}, {"ST_CFOB", "FLOAT"},
                          {"ST_CFIB", "FLOAT"}, {"ST_TONS", "FLOAT"}, {"ST_CORDS", "FLOAT"}, {"INT_1Q", "FLOAT"},
                          {"DOYLE", "FLOAT"}, {"SCRIBNER", "FLOAT"}, {"PW_DOLLARS", "FLOAT"},
                          {"ST_DOLLARS", "FLOAT"}});
    m[T::Tract] = Make("Tract",
                       {{"FILENO", "INT"}, {"MEASURESYS", "TEXT"}, {"TRACT", "TEXT"}, {"LOCATION", "TEXT"},
                        {"OWNER", "TEXT"}, {"CRUISER", "TEXT"}, {"OTHERINFO", "TEXT"}, {"CRUISEDATE", "TEXT"},
                        {"CRUISETYPE", "TEXT"}, {"LANDAREA", "FLOAT"}, {"CASESENPIDS", "INT"},
                        {"CASESENSIDS", "INT"}, {"MEASURETYPE", "INT"}, {"RECTYPE", "INT"}},
                       75);
    m[T::Strata] = Make("Strata", {{"FILENO", "INT"}, {"STRATUM", "TEXT"}, {"ACRES", "FLOAT"}, {"STATUS", "INT"},
                                   {"CACRES", "FLOAT"}},
                        50);
    m[T::Plots] = Make("Plots",
                       {{"FILENO", "INT"}, {"PLOTNO", "INT"}, {"PLOTID", "TEXT"}, {"STRATUMID", "TEXT"},
                        {"CRUISER", "TEXT"}, {"LATITUDE", "FLOAT"}, {"LONGITUDE", "FLOAT"}, {"ELEVATION", "FLOAT"},
                        {"STPLOTSZ", "FLOAT"}, {"STPLOTTYPE", "INT"}, {"PWPLOTSZ", "FLOAT"}, {"PWPLOTTYPE", "INT"},
                        {"SMPLOTSZ", "FLOAT"}, {"RPPLOTSZ", "FLOAT"}, {"DELETED", "INT"}, {"ACTIVE", "INT"},
                        {"VISITED", "INT"}, {"RECTYPE", "INT"}, {"SCONV", "INT"}, {"FCOPT", "INT"},
                        {"ICYRS", "INT"}, {"DPREC", "INT"}, {"HTBASE", "INT"}, {"HM2HT", "INT"}},
                       50);
    m[T::Trees] = Make("Trees", TreeColumns(), 22);
    return m;
}

// The names a statement brackets in the Access dialect, which knows them as words of its own.
bool IsAccessReservedName(const std::string& name) {
    return name == "GUID" || name == "DEFINED" || name == "LABEL" || name == "TYPE" || name == "COUNT";
}

}  // namespace

void ExchangeColumnList::ResetCustom() {
    names.resize(standardCount);
    types.resize(standardCount);
}

void ExchangeColumnList::AddCustom(const std::string& name, const std::string& type) {
    names.push_back(name);
    types.push_back(type);
}

std::string ExchangeColumnList::CsvHeader() const { return CsvLine(names); }

std::string ExchangeColumnList::CreateTableSql(SqlDialect dialect) const {
    if (dialect == SqlDialect::Sqlite && fixedSqliteSql != nullptr) return fixedSqliteSql;
    std::vector<std::string> quoted = names;
    std::vector<std::string> columnTypes = types;
    for (std::size_t i = 0; i < quoted.size(); ++i)
        if (IsCustom(i) || (dialect == SqlDialect::Access && IsAccessReservedName(quoted[i])))
            quoted[i] = QuoteSqlIdentifier(quoted[i], dialect);
    if (dialect == SqlDialect::Access) ConvertSqlTypesForAccess(columnTypes);
    std::string sql = BuildCreateTableSql(table, quoted, columnTypes, quoted.size());
    FinishCreateTableSql(sql, 0);
    return sql;
}

const ExchangeColumnList& ExchangeColumns(ExchangeTable table) {
    static const std::map<ExchangeTable, ExchangeColumnList> lists = BuildLists();
    return lists.at(table);
}

std::string CustomColumnName(int fieldNumber, const std::string& label) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "CUST%03d_", fieldNumber);
    return prefix + label;
}

std::string CustomColumnType(int fieldKind, int decimals, bool pknFormat) {
    if (!pknFormat || fieldKind != 0) return "TEXT";
    return decimals != 0 ? "FLOAT" : "INT";
}
