#pragma once
// The three tables of the FVS input database (FVS_StandInit, FVS_PlotInit,
// FVS_TreeInit) in their published column order, each with the Stand_CN and
// StandPlot_CN key columns the row writers add; the blank SQLite database
// made from them; and the recordsets that probe a target's tables before a
// build writes rows.
#include <string>
#include <vector>

#include "platform/Odbc.h"

class UserFile;

struct FvsColumn {
    const char* name;
    char type;  // 'T' text, 'L' long, 'I' int, 'D' double
};

struct FvsTableLayout {
    const char* table;
    std::vector<FvsColumn> columns;
    int boundFields;  // the columns of the published layout (without the key columns)
};

const FvsTableLayout& FvsStandInitLayout();
const FvsTableLayout& FvsPlotInitLayout();
const FvsTableLayout& FvsTreeInitLayout();
// The three in the order the conversions copy them: stand, tree, plot.
std::vector<const FvsTableLayout*> FvsCopyOrder();

// The CREATE TABLE statement of a layout (SQLite types TEXT, INTEGER, REAL).
std::string FvsCreateTableSql(const FvsTableLayout& layout);

// A connection string to a SQLite file through the SQLite driver
// (kSqliteOdbcDriverName, platform/Odbc.h).
std::string SqliteOdbcConnectString(const std::string& path);

// The installed blank databases: ProgramFolder + "/FVS/Database/BlankDatabase" + extension.
std::string FvsTemplatePath(const std::string& extension);

// Fills an open user file (UserFile.h; a whole file, made anew) with a
// blank FVS input database: a copy of the installed SQLite template when
// there is one, otherwise built from the layouts above. The caller fills it
// further at its working file and commits it. False with *error when it
// cannot be made or does not hold the three tables afterwards.
bool MakeBlankFvsDatabase(UserFile& target, std::string* error);
// The same as a file of its own: target becomes a fresh blank FVS input
// database by the one writer (a link or a file the user may not write is
// refused), replacing what was there only once it is complete.
bool MakeBlankFvsDatabase(const std::string& target, std::string* error);

// A recordset bound to one FVS input table; it only probes: it opens the
// query that selects no rows and keeps the table's column descriptions.
class CFvsInputRecordset {
public:
    CFvsInputRecordset(CDatabase* db, const FvsTableLayout& layout);
    virtual ~CFvsInputRecordset() = default;

    std::string GetDefaultSQL() const { return std::string("[") + layout_.table + "]"; }
    const FvsTableLayout& Layout() const { return layout_; }
    int m_nFields = 0;  // the bound fields of the published layout

    // Opens "SELECT * FROM <table> WHERE Stand_ID ='';" forward-only, reads
    // the number and descriptions of the columns and closes. False when the
    // open fails (a CDBException is caught).
    bool Probe();
    std::vector<CODBCFieldInfo> m_columns;

private:
    CDatabase* db_;
    const FvsTableLayout& layout_;
};

class CFVS_StandInit : public CFvsInputRecordset {
public:
    explicit CFVS_StandInit(CDatabase* db) : CFvsInputRecordset(db, FvsStandInitLayout()) {}
};
class CFVS_PlotInit : public CFvsInputRecordset {
public:
    explicit CFVS_PlotInit(CDatabase* db) : CFvsInputRecordset(db, FvsPlotInitLayout()) {}
};
class CFVS_TreeInit : public CFvsInputRecordset {
public:
    explicit CFVS_TreeInit(CDatabase* db) : CFvsInputRecordset(db, FvsTreeInitLayout()) {}
};
