// The once-per-document exchange rows on the three database targets: the
// Meta row, the custom-field blocks with the custom columns they add, and
// the tree column map; read back with Debian's python3 modules.
#include "io/database/ExchangeWriters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/model/QuorvelDoc.h"
#include "io/database/ExchangeCsv.h"
#include "tests/support/OdbcDrivers.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs a python script with Debian's python3 and returns its output.
class ExchangeWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.ResetDocumentDefaults(0);
        doc.TemplatePath = "C:/Templates/it's.qvt";
        // Tract field 1: a text with an apostrophe, a quote and a comma in its label.
        doc.CustomTractFieldInUse[0] = 1;
        doc.CustomTractFieldNames[0] = "Owner's \"name\", full";
        doc.CustomTractFieldTypes[0] = 1;
        doc.CustomTractDefaultTexts[0] = "none, yet";
        // Plot fields 1 and 5: numbers with 2 and 0 decimals, with the gap between them.
        doc.CustomPlotFieldInUse[0] = 1;
        doc.CustomPlotFieldNames[0] = "DIAM";
        doc.CustomPlotFieldDecimals[0] = 2;
        doc.CustomPlotNumbers2[0] = 100.0;
        doc.CustomPlotFieldInUse[4] = 1;
        doc.CustomPlotFieldNames[4] = "Count";
        doc.CustomPlotFieldDecimals[4] = 0;
        // Tree field 1: a drop list.
        doc.CustomTreeFieldInUse[0] = 1;
        doc.CustomTreeFieldNames[0] = "Colour";
        doc.CustomTreeFieldTypes[0] = 2;
        doc.CustomTreeTexts2[0] = "RED\tGREEN\tBLUE";
        doc.CustomTractFieldsDefined = doc.CustomPlotFieldsDefined = doc.CustomTreeFieldsDefined = 1;
        doc.StandardColumnNames[2] = "dbh\t  Diameter  ";
        doc.StumpColumnNames[14] = "a\tAuto";
    }

    // Writes everything once-per-document into the output.
    void WriteAll(ExchangeOutput& out, bool sqlite) {
        ASSERT_TRUE(CreateFixedExchangeTables(out, sqlite, sqlite)) << out.error;
        ASSERT_TRUE(WriteMetaRow(out, 2, "/cruises/it's here.qvd", doc)) << out.error;
        if (sqlite) {
            ASSERT_TRUE(WriteTreeColumnMap(doc, out)) << out.error;
        }
        ASSERT_TRUE(WriteExchangeCustomFieldTables(doc, out, {&tract, &plots, &trees, &strata})) << out.error;
    }

    CQuorvelDoc doc;
    ExchangeColumnList tract = ExchangeColumns(ExchangeTable::Tract);
    ExchangeColumnList plots = ExchangeColumns(ExchangeTable::Plots);
    ExchangeColumnList trees = ExchangeColumns(ExchangeTable::Trees);
    ExchangeColumnList strata = ExchangeColumns(ExchangeTable::Strata);
};

TEST_F(ExchangeWritersTest, SqliteTargetHoldsMetaCustomTablesColumnsAndTheColumnMap) {
    const fs::path dir = qvtest::MakeTempDir("writers");
    const std::string dbPath = (dir / "x.db").string();
    const std::string metaPath = (dir / "meta.csv").string();
    SqliteExchangeDatabase db;
    ASSERT_TRUE(db.Open(dbPath)) << db.Error();
    ExchangeOutput out;
    out.database = &db;
    out.meta = std::fopen(metaPath.c_str(), "wb");
    WriteAll(out, true);
    std::fclose(out.meta);
    ASSERT_TRUE(db.Commit()) << db.Error();

    EXPECT_EQ(plots.Count(), 26u);
    EXPECT_EQ(plots.names[24], "CUST001_DIAM");
    EXPECT_EQ(plots.types[24], "FLOAT");
    EXPECT_EQ(plots.names[25], "CUST005_Count");
    EXPECT_EQ(plots.types[25], "INT");
    EXPECT_EQ(strata.Count(), 5u);
    EXPECT_EQ(trees.Count(), 133u);

    const std::string result = qvtest::RunPython(R"PY(
import sqlite3, csv
c = sqlite3.connect(')PY" + dbPath + R"PY(')
print(c.execute("select FILENO, GUID, DOCPATH, TEMPLATEPATH, TEMPLATEID from Meta").fetchall())
print([r[1] for r in c.execute("pragma table_info(Tract)")][-1])
print(len(c.execute("pragma table_info(Plots)").fetchall()), len(c.execute("pragma table_info(Trees)").fetchall()))
print(c.execute("select COLUMN_INDEX, LABEL, COMBOBOX_DATA from Tree_Cust").fetchall())
print(c.execute("select COLUMN_INDEX, DOUBLE_MAX_VALUE from Plot_Cust order by COLUMN_INDEX").fetchall())
print(c.execute("select * from TreeColMap where DbCol in ('DBH','OP','HS','TCB')").fetchall())
rows = list(csv.reader(open(')PY" + metaPath + R"PY(', newline='')))
print(rows[1])
print([r for r in rows if len(r) == 15 and r[0] == '0'][0][:7])
print(all(len(r) in (1, 2, 3, 5, 15) for r in rows))
)PY", {});
    EXPECT_NE(result.find("[(2, '{B5D2072A-1FBC-4224-839C-870AB83B3555}', \"/cruises/it's here.qvd\", "
                          "\"C:/Templates/it's.qvt\", 'GENERIC')]"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("CUST001_Owner's \"name\", full\n"), std::string::npos) << result;
    EXPECT_NE(result.find("26 133\n"), std::string::npos) << result;
    EXPECT_NE(result.find("[(0, 'Colour', 'RED^GREEN^BLUE')]"), std::string::npos) << result;
    EXPECT_NE(result.find("[(0, 100.0), (4, 99.0)]"), std::string::npos) << result;
    EXPECT_NE(result.find("('DBH', 'dbh', 'Diameter', 'dbh', 'dbh'), ('HS', 'hs', 'hs', '', ''), "
                          "('OP', 'o', 'o', 'a', 'Auto'), ('TCB', 'TCBnn', 'TCBnn', 'TCBnn', 'TCBnn')"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("['2', '{B5D2072A-1FBC-4224-839C-870AB83B3555}', \"/cruises/it's here.qvd\""),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("['0', '1', 'Owner\\'s \"name\", full', '1', '', 'none, yet', '0.000000']"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("True\n"), std::string::npos) << result;
}

TEST_F(ExchangeWritersTest, ALevelWhoseSwitchIsOffGetsNoCustomColumns) {
    doc.CustomPlotFieldsDefined = 0;
    ExchangeOutput out;
    ASSERT_TRUE(WriteExchangeCustomFieldTables(doc, out, {&tract, &plots, &trees, &strata}));
    EXPECT_EQ(plots.Count(), 24u);
    EXPECT_EQ(tract.Count(), 15u);
}

TEST_F(ExchangeWritersTest, CustomColumnsAreTextOutsideThePknFormat) {
    ExchangeOutput out;
    out.pknFormat = false;
    ASSERT_TRUE(WriteExchangeCustomFieldTables(doc, out, {&tract, &plots, &trees, &strata}));
    EXPECT_EQ(plots.types[24], "TEXT");
    EXPECT_EQ(plots.types[25], "TEXT");
}

TEST_F(ExchangeWritersTest, AccessRouteRunsOnTheSqliteOdbcDriver) {
    qvtest::UsePrivateOdbcDrivers();
    if (qvtest::SqliteOdbcDriver().empty()) GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const std::string dbPath = (qvtest::MakeTempDir("access") / "x-1.db").string();
    OdbcExchangeDatabase db;
    ASSERT_TRUE(db.Open("Driver=SQLite3;Database=" + dbPath)) << db.Error();
    ExchangeOutput out;
    out.database = &db;
    WriteAll(out, false);
    ASSERT_TRUE(db.Commit()) << db.Error();
    const std::string result = qvtest::RunPython(R"PY(
import sqlite3
c = sqlite3.connect(')PY" + dbPath + R"PY(')
print(c.execute("select sql from sqlite_master where name = 'Meta'").fetchone()[0])
print(c.execute("select sql from sqlite_master where name = 'Volumes'").fetchone()[0])
print(c.execute("select DOCPATH from Meta").fetchone()[0])
print(c.execute("select count(*) from sqlite_master where name in ('Reports','TreeColMap','DataModel')").fetchone()[0])
)PY", {});
    EXPECT_NE(result.find("CREATE TABLE Meta (FILENO long,[GUID] varchar(255),DOCPATH varchar(255)"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("INT_1Q double"), std::string::npos) << result;
    EXPECT_NE(result.find("/cruises/it's here.qvd\n0\n"), std::string::npos) << result;
}

// Outside programs read the exchange database by its table and column names
// and types: every table a SQLite target holds, as the format defines it.
TEST_F(ExchangeWritersTest, SqliteTargetCreatesEveryTableAsTheFormatDefinesIt) {
    doc.CustomTractFieldsDefined = doc.CustomPlotFieldsDefined = doc.CustomTreeFieldsDefined = 0;
    doc.CustomStratumFieldsDefined = 0;
    const std::string dbPath = (qvtest::MakeTempDir("schema") / "x.db").string();
    SqliteExchangeDatabase db;
    ASSERT_TRUE(db.Open(dbPath)) << db.Error();
    ExchangeOutput out;
    out.database = &db;
    ASSERT_TRUE(CreateFixedExchangeTables(out, true, true)) << out.error;
    ASSERT_TRUE(WriteExchangeCustomFieldTables(doc, out, {&tract, &plots, &trees, &strata})) << out.error;
    ASSERT_TRUE(db.Commit()) << db.Error();
    const std::string result = qvtest::RunPython(R"PY(
import sqlite3
c = sqlite3.connect(')PY" + dbPath + R"PY(')
for name, sql in c.execute("select name, sql from sqlite_master where type = 'table' order by rowid"):
    print(sql)
)PY", {});

    std::string trees = "FILENO INT,PLOTNO INT,TREENO INT,SPC TEXT,COUNT INT,DBH FLOAT,HM FLOAT,HS FLOAT,HP FLOAT,"
                        "TM FLOAT,FC FLOAT,PN INT,PNORI INT,AGE INT,HT FLOAT,RG FLOAT,SBT FLOAT,RP INT,OP INT,PO INT,"
                        "TCA INT,TCB INT,DEF FLOAT,SHT FLOAT,SDM FLOAT,RECTYPE INT,STTOP FLOAT,PWTOP FLOAT,GSHT FLOAT,"
                        "GSTOPTOP INT,GBRKTOP INT";
    for (const char* series : {"GRD", "GDT", "GLN", "GST", "GDF"})
        for (int k = 1; k <= 20; ++k) {
            char column[16];
            std::snprintf(column, sizeof column, ",%s%02d INT", series, k);
            trees += column;
        }
    trees += ",GSTATUS INT";
    const std::string custom =
        "(COLUMN_INDEX INT,DEFINED INT,LABEL TEXT,TYPE INT,COMBOBOX_DATA TEXT,STRING_DEF_VALUE TEXT,"
        "DOUBLE_DEF_VALUE FLOAT,BYTE_DEF_VALUE INT,DOUBLE_MIN_VALUE FLOAT,DOUBLE_MAX_VALUE FLOAT,"
        "DOUBLE_PRECISION INT,CHAR_LENGTH INT,INFO_FLAGS INT,COLUMN_WIDTH INT,COMBOBOX_INDEX INT)\n";
    const std::string expected =
        "CREATE TABLE Meta (FILENO INT,GUID TEXT,DOCPATH TEXT,TEMPLATEPATH TEXT,TEMPLATEID TEXT)\n"
        "CREATE TABLE Reports (FILENO INT NULL, STRATUMID TEXT NULL, REPORT_TYPE TEXT NULL, REPORT_DATA BLOB NULL)\n"
        "CREATE TABLE Tract_Cust " + custom + "CREATE TABLE Plot_Cust " + custom +
        "CREATE TABLE Tree_Cust " + custom + "CREATE TABLE Stratum_Cust " + custom +
        "CREATE TABLE Species (SPECIES_INDEX INT,SPECIES_CODE TEXT,SPECIES_NAME TEXT,GROUP_INDEX INT)\n"
        "CREATE TABLE Groups (GROUP_INDEX INT,GROUP_NAME TEXT,GROUP_A_INDEX INT,GROUP_B_INDEX INT,"
        "GROUP_C_INDEX INT,PW_DBH FLOAT,CSTI_DBH FLOAT,PLY_DBH FLOAT,ST_DBH FLOAT,CALC_PW FLOAT,CALC_CSTI FLOAT,"
        "CALC_PLY FLOAT,CALC_ST FLOAT,PRODUCT_LIST TEXT,GRADE_LIST TEXT)\n"
        "CREATE TABLE DataModel (Layer TEXT,LayerType TEXT,FieldName TEXT,Alias TEXT,DataType TEXT,MaxLength INT,"
        "Precision INT,AllowNullValues TEXT,DefaultValue TEXT,DomainName TEXT,DbTable TEXT,Notes TEXT,"
        "ReadOnly TEXT,Hidden TEXT,Required TEXT)\n"
        "CREATE TABLE Domain (DomainName TEXT,FieldType TEXT,DomainType TEXT,Code TEXT,CodeIndex INT,"
        "Description TEXT,Min DOUBLE,Max DOUBLE,Lookup1 TEXT,Lookup2 TEXT,CharSet TEXT)\n"
        "CREATE TABLE GradeList (GROUP_INDEX INT,GROUP_NAME TEXT,GRADE_INDEX INT,GRADE_CODE TEXT,GRADE_NAME TEXT)\n"
        "CREATE TABLE ProductList (GROUP_INDEX INT,GROUP_NAME TEXT,PRODUCT_INDEX INT,PRODUCT_CODE TEXT,"
        "PRODUCT_NAME TEXT)\n"
        "CREATE TABLE TreeColMap (DbCol TEXT,Std TEXT,StdAlias TEXT,Trespass TEXT,TrespassAlias TEXT)\n"
        "CREATE TABLE Groups_A (GROUP_INDEX INT,GROUP_NAME TEXT)\n"
        "CREATE TABLE Groups_B (GROUP_INDEX INT,GROUP_NAME TEXT)\n"
        "CREATE TABLE Groups_C (GROUP_INDEX INT,GROUP_NAME TEXT)\n"
        "CREATE TABLE Grouping_Names (GROUP_NAME TEXT,GROUP_NAME_A TEXT,GROUP_NAME_B TEXT,GROUP_NAME_C TEXT)\n"
        "CREATE TABLE Tree_Cats (CAT_INDEX INT,LIST_A TEXT,LIST_B TEXT)\n"
        "CREATE TABLE Volumes (FILENO INT,STRATUMID TEXT,GROUPIDX INT,GROUPNAME TEXT,PN INT,TPA FLOAT,BA FLOAT,"
        "PW_CFOB FLOAT,PW_CFIB FLOAT,PW_TONS FLOAT,PW_CORDS FLOAT,ST_CFOB FLOAT,ST_CFIB FLOAT,ST_TONS FLOAT,"
        "ST_CORDS FLOAT,INT_1Q FLOAT,DOYLE FLOAT,SCRIBNER FLOAT,PW_DOLLARS FLOAT,ST_DOLLARS FLOAT)\n"
        "CREATE TABLE Tract (FILENO INT,MEASURESYS TEXT,TRACT TEXT,LOCATION TEXT,OWNER TEXT,CRUISER TEXT,"
        "OTHERINFO TEXT,CRUISEDATE TEXT,CRUISETYPE TEXT,LANDAREA FLOAT,CASESENPIDS INT,CASESENSIDS INT,"
        "MEASURETYPE INT,RECTYPE INT)\n"
        "CREATE TABLE Plots (FILENO INT,PLOTNO INT,PLOTID TEXT,STRATUMID TEXT,CRUISER TEXT,LATITUDE FLOAT,"
        "LONGITUDE FLOAT,ELEVATION FLOAT,STPLOTSZ FLOAT,STPLOTTYPE INT,PWPLOTSZ FLOAT,PWPLOTTYPE INT,"
        "SMPLOTSZ FLOAT,RPPLOTSZ FLOAT,DELETED INT,ACTIVE INT,VISITED INT,RECTYPE INT,SCONV INT,FCOPT INT,"
        "ICYRS INT,DPREC INT,HTBASE INT,HM2HT INT)\n"
        "CREATE TABLE Trees (" + trees + ")\n"
        "CREATE TABLE Strata (FILENO INT,STRATUM TEXT,ACRES FLOAT,STATUS INT,CACRES FLOAT)\n";
    EXPECT_EQ(result, expected);
}

TEST_F(ExchangeWritersTest, WorkbookTargetWritesTypedSheets) {
    const std::string path = (qvtest::MakeTempDir("xlsx") / "x-1.xlsx").string();
    XlsxExchangeDatabase book(path);
    ExchangeOutput out;
    out.database = &book;
    WriteAll(out, false);
    ASSERT_TRUE(book.Commit()) << book.Error();
    const std::string result = qvtest::RunPython(R"PY(
import openpyxl
wb = openpyxl.load_workbook(')PY" + path + R"PY(')
print(wb.sheetnames[:3], wb.sheetnames[-4:])
m = wb['Meta']
print([c.value for c in m[1]], [c.value for c in m[2]][:1])
print([c.value for c in wb['Plots'][1]][-2:])
)PY", {});
    EXPECT_NE(result.find("['Meta', 'Tract_Cust', 'Plot_Cust'] ['Tract', 'Plots', 'Trees', 'Strata']"),
              std::string::npos)
        << result;
    EXPECT_NE(result.find("['FILENO', 'GUID', 'DOCPATH', 'TEMPLATEPATH', 'TEMPLATEID'] [2]"), std::string::npos)
        << result;
    EXPECT_NE(result.find("['CUST001_DIAM', 'CUST005_Count']"), std::string::npos) << result;
}

}  // namespace
