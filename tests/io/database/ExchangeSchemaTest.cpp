// The exchange tables' columns and the custom columns a document adds.
#include "io/database/ExchangeSchema.h"

#include <gtest/gtest.h>

namespace {

TEST(ExchangeSchemaTest, StandardColumnCountsAndHeaders) {
    struct Case {
        ExchangeTable table;
        std::size_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {ExchangeTable::Meta, 5, "FILENO", "TEMPLATEID"},   {ExchangeTable::Tract, 14, "FILENO", "RECTYPE"},
        {ExchangeTable::Plots, 24, "FILENO", "HM2HT"},      {ExchangeTable::Trees, 132, "FILENO", "GSTATUS"},
        {ExchangeTable::Strata, 5, "FILENO", "CACRES"},     {ExchangeTable::Volumes, 20, "FILENO", "ST_DOLLARS"},
        {ExchangeTable::TractCust, 15, "COLUMN_INDEX", "COMBOBOX_INDEX"},
        {ExchangeTable::Groups, 15, "GROUP_INDEX", "GRADE_LIST"}, {ExchangeTable::DataModel, 15, "Layer", "Required"},
        {ExchangeTable::Domain, 11, "DomainName", "CharSet"},
    };
    for (const Case& c : cases) {
        const ExchangeColumnList& list = ExchangeColumns(c.table);
        SCOPED_TRACE(list.table);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.standardCount, c.count);
        EXPECT_EQ(list.names.front(), c.first);
        EXPECT_EQ(list.names.back(), c.last);
    }
    const ExchangeColumnList& trees = ExchangeColumns(ExchangeTable::Trees);
    EXPECT_EQ(trees.names[30], "GBRKTOP");
    EXPECT_EQ(trees.names[31], "GRD01");
    EXPECT_EQ(trees.names[51], "GDT01");
    EXPECT_EQ(trees.names[130], "GDF20");
    EXPECT_EQ(ExchangeColumns(ExchangeTable::Plots).CsvHeader(),
              "FILENO,PLOTNO,PLOTID,STRATUMID,CRUISER,LATITUDE,LONGITUDE,ELEVATION,STPLOTSZ,STPLOTTYPE,PWPLOTSZ,"
              "PWPLOTTYPE,SMPLOTSZ,RPPLOTSZ,DELETED,ACTIVE,VISITED,RECTYPE,SCONV,FCOPT,ICYRS,DPREC,HTBASE,HM2HT");
    EXPECT_EQ(ExchangeColumns(ExchangeTable::Tract).types[8], "TEXT");  // CRUISETYPE
}

TEST(ExchangeSchemaTest, CustomColumnsAreNamedTypedQuotedAndReset) {
    EXPECT_EQ(CustomColumnName(3, "DIAM"), "CUST003_DIAM");
    EXPECT_EQ(CustomColumnName(1, ""), "CUST001_");
    EXPECT_EQ(CustomColumnType(0, 2, true), "FLOAT");
    EXPECT_EQ(CustomColumnType(0, 0, true), "INT");
    EXPECT_EQ(CustomColumnType(2, 0, true), "TEXT");
    EXPECT_EQ(CustomColumnType(0, 2, false), "TEXT");

    ExchangeColumnList plots = ExchangeColumns(ExchangeTable::Plots);
    plots.AddCustom(CustomColumnName(1, "Owner's, \"name\""), "TEXT");
    EXPECT_EQ(plots.Count(), 25u);
    EXPECT_TRUE(plots.IsCustom(24));
    const std::string sql = plots.CreateTableSql(SqlDialect::Sqlite);
    EXPECT_NE(sql.find(",\"CUST001_Owner's, \"\"name\"\"\" TEXT);"), std::string::npos) << sql;
    plots.ResetCustom();
    EXPECT_EQ(plots.Count(), 24u);
    EXPECT_EQ(ExchangeColumns(ExchangeTable::Plots).Count(), 24u);  // the fixed list never changes
}

}  // namespace
