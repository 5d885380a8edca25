// The self-description of a SQLite exchange database: the fixed DataModel
// and Domain rows, and those of the custom fields by kind.
#include "io/database/DataModelDescription.h"

#include <gtest/gtest.h>

#include "document/model/QuorvelDoc.h"
#include "tests/io/database/SqliteQuery.h"
#include "tests/support/TestSupport.h"

namespace {

using qvtest::QueryRows;

class DataModelDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.ResetDocumentDefaults(0);
        ASSERT_TRUE(db.Open((qvtest::MakeTempDir("model") / "m.db").string()));
        ASSERT_TRUE(db.CreateTable(ExchangeColumns(ExchangeTable::DataModel)));
        ASSERT_TRUE(db.CreateTable(ExchangeColumns(ExchangeTable::Domain)));
        out.database = &db;
    }
    std::string Query(const std::string& sql) { return QueryRows(db.Handle(), sql); }

    CQuorvelDoc doc;
    SqliteExchangeDatabase db;
    ExchangeOutput out;
};

TEST_F(DataModelDescriptionTest, DocumentWithoutCustomFieldsGivesTheFixedRows) {
    ASSERT_TRUE(WriteDataModelDescription(doc, out)) << out.error;
    EXPECT_EQ(Query("SELECT count(*) FROM DataModel"), "174\n");
    EXPECT_EQ(Query("SELECT count(*) FROM Domain"), "86\n");
    EXPECT_EQ(Query("SELECT DbTable, FieldName, Alias, LayerType FROM DataModel WHERE FieldName IN ('COUNT','SPC','GDT07')"),
              "Trees|SPC|SPC|Lookup\nTrees|COUNT|NUM|Table\nTrees|GDT07|GDT07|Lookup\n");
    EXPECT_EQ(Query("SELECT Code, CodeIndex, Description FROM Domain WHERE DomainName = 'CharacterCase'"),
              "0|0|Lower\n1|1|Upper\n3|2|Any\n");
    EXPECT_EQ(Query("SELECT count(*), min(Code), max(CodeIndex) FROM Domain WHERE DomainName = 'SpecialConvention'"),
              "27|0|26\n");
    EXPECT_EQ(Query("SELECT Lookup1, CharSet, Min, Max FROM Domain WHERE DomainName = 'SPC'"),
              "Species|A-z,0-9,-_|0.0|99.0\n");
}

TEST_F(DataModelDescriptionTest, CustomFieldsAreDescribedByKind) {
    doc.CustomTractFieldInUse[0] = 1;
    doc.CustomTractFieldNames[0] = "Owner's share";
    doc.CustomTractFieldTypes[0] = 0;
    doc.CustomTractDecimals[0] = 2;
    doc.CustomTractDefaultValues[0] = 1.5;
    doc.CustomTractNumbers1[0] = 0.0;
    doc.CustomTractNumbers2[0] = 100.0;
    doc.CustomTractWords1[0] = 3;  // read-only and required
    doc.CustomPlotFieldInUse[2] = 1;
    doc.CustomPlotFieldNames[2] = "Soil";
    doc.CustomPlotFieldTypes[2] = 2;
    doc.CustomPlotTexts2[2] = "a\t\tb\t";
    doc.CustomTreeFieldInUse[0] = 1;
    doc.CustomTreeFieldNames[0] = "Note";
    doc.CustomTreeFieldTypes[0] = 1;
    doc.CustomTreeDefaultTexts[0] = "none";
    doc.CustomTreeDefaultBytes[0] = 255;
    doc.CustomTreeFlags2[0] = 12;
    doc.CustomStratumFieldInUse[0] = 1;  // strata are not described
    ASSERT_TRUE(WriteDataModelDescription(doc, out)) << out.error;
    EXPECT_EQ(Query("SELECT count(*) FROM DataModel"), "177\n");
    EXPECT_EQ(Query("SELECT Layer, DataType, Precision, DefaultValue, DomainName, DbTable, ReadOnly, Required "
                    "FROM DataModel WHERE FieldName LIKE 'CUST%' ORDER BY rowid"),
              "Stands|DOUBLE|2|1.50|CUST001_Owner's share|Tract_Cust|Yes|Yes\n"
              "Plots|TEXT|0||CUST003_Soil|Plot_Cust|No|No\n"
              "Trees|TEXT|0||CUST001_Note|Tree_cust|No|No\n");
    EXPECT_EQ(Query("SELECT DomainType, Code, CodeIndex, Min, Max FROM Domain WHERE DomainName LIKE 'CUST%' ORDER BY rowid"),
              "Range||0|0.0|100.0\nCoded|a|0|0.0|0.0\nCoded||1|0.0|0.0\nCoded|b|2|0.0|0.0\nText||0|0.0|0.0\n");
    EXPECT_EQ(Query("SELECT MaxLength FROM DataModel WHERE FieldName = 'CUST001_Note'"), "12\n");
}

TEST_F(DataModelDescriptionTest, FirstFailingRowEndsTheDescriptionWithItsCause) {
    SqliteExchangeDatabase empty;
    ASSERT_TRUE(empty.Open((qvtest::MakeTempDir("model") / "e.db").string()));
    out.database = &empty;  // no DataModel table
    EXPECT_FALSE(WriteDataModelDescription(doc, out));
    EXPECT_NE(out.error.find("DataModel"), std::string::npos) << out.error;
}

}  // namespace
