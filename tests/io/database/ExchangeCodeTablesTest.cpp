// The code tables: the Meta CSV blocks and the rows of Species, Groups,
// Groups_A to C, Grouping_Names, Tree_Cats and the product and grade lists.
#include "io/database/ExchangeCodeTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/ExchangeCsv.h"
#include "tests/io/database/SqliteQuery.h"
#include "tests/support/TestSupport.h"

namespace {

class ExchangeCodeTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc.ResetDocumentDefaults(0);
        doc.SpeciesCodes[5] = "BC";
        doc.SpeciesLongNames[5] = "black cherry, wild";
        doc.SpeciesGroup[5] = 250;
        doc.ComputeOptionWords[0] = 5;  // grouping A has five names
        doc.ComputeOptionWords[1] = 0;  // grouping B is empty
        doc.GroupingOfGroupA[0] = 7;
        doc.GroupingOfGroupA[1] = 2;
        doc.GroupingOfGroupA[2] = -3;
        doc.GroupNames[2] = "O'Brien's oaks";
        doc.GroupTexts5[1] = "";
        doc.GroupTexts5[2] = "A\tB \t\tD\tE\t";
        doc.GroupTexts1[2] = "Own pulp";
        doc.PulpwoodThresholdDbh[0] = 5.0f;
        doc.AllGroupsText = "All Groups\tSoft";
        dir = qvtest::MakeTempDir("codes");
        ASSERT_TRUE(db.Open((dir / "c.db").string())) << db.Error();
        for (ExchangeTable t : {ExchangeTable::Species, ExchangeTable::Groups, ExchangeTable::GroupsA,
                                ExchangeTable::GroupsB, ExchangeTable::GroupsC, ExchangeTable::GroupingNames,
                                ExchangeTable::TreeCats, ExchangeTable::ProductList, ExchangeTable::GradeList})
            ASSERT_TRUE(db.CreateTable(ExchangeColumns(t))) << db.Error();
    }
    void TearDown() override { MeasurementSystem = saved_; }

    // Writes the tables; the Meta CSV lines come back.
    std::vector<std::string> Write(bool lists) {
        const std::string path = (dir / "meta.csv").string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ExchangeOutput out;
        out.meta = f;
        out.database = &db;
        EXPECT_TRUE(WriteExchangeCodeTables(doc, out, lists)) << out.error;
        std::fclose(f);
        std::vector<std::string> lines;
        std::string line;
        for (char c : qvtest::ReadFileBytes(path)) {
            if (c == '\r') continue;
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    std::string Query(const std::string& sql) { return qvtest::QueryRows(db.Handle(), sql); }

    CQuorvelDoc doc;
    SqliteExchangeDatabase db;
    std::filesystem::path dir;
    std::int32_t saved_ = 0;
};

TEST_F(ExchangeCodeTablesTest, BlocksRowsAndTheirRules) {
    const std::vector<std::string> lines = Write(true);
    // 200 species lines, then the blocks in their order.
    ASSERT_GT(lines.size(), 200u);
    EXPECT_EQ(lines[5], "5,BC,\"black cherry, wild\",0");
    EXPECT_EQ(lines[200], "END_TABLE,SPECIES");
    EXPECT_EQ(lines[201], "BEGIN_TABLE,GROUPS");
    std::vector<std::string> markers;
    for (const std::string& l : lines)
        if (l.rfind("BEGIN_TABLE,", 0) == 0 || l.rfind("END_TABLE,", 0) == 0) markers.push_back(l);
    EXPECT_EQ(markers, (std::vector<std::string>{
                           "END_TABLE,SPECIES", "BEGIN_TABLE,GROUPS", "END_TABLE,GROUPS", "BEGIN_TABLE,GROUPS_A",
                           "END_TABLE,GROUPS_A", "BEGIN_TABLE,GROUPS_B", "END_TABLE,GROUPS_B", "BEGIN_TABLE,GROUPS_C",
                           "END_TABLE,GROUPS_C", "BEGIN_TABLE,GROUPING_NAMES", "END_TABLE,GROUPING_NAMES",
                           "BEGIN_TABLE,TREE_CATS", "END_TABLE,TREE_CATS"}));

    EXPECT_EQ(Query("select count(*) from Species"), "200\n");
    EXPECT_EQ(Query("select SPECIES_NAME, GROUP_INDEX from Species where SPECIES_INDEX=5"), "black cherry, wild|0\n");
    // Grouping indexes: 7 of 5 names and -3 become the last, 2 stays; an empty grouping gives -1.
    EXPECT_EQ(Query("select GROUP_A_INDEX, GROUP_B_INDEX from Groups where GROUP_INDEX<3 order by GROUP_INDEX"),
              "4|-1\n2|-1\n4|-1\n");
    EXPECT_EQ(Query("select count(*) from Groups_A"), "5\n");
    EXPECT_EQ(Query("select count(*) from Groups_B"), "0\n");
    // Group 2 keeps its own codes, an empty field takes the default; OP never in the list.
    const std::string codes = Query("select PRODUCT_LIST from Groups where GROUP_INDEX=2");
    EXPECT_EQ(codes.substr(0, 4), "A^B^");
    EXPECT_EQ(codes.substr(codes.size() - 13), "^E^CL^SM^RP^\n");
    EXPECT_EQ(Query("select PRODUCT_LIST = (select PRODUCT_LIST from Groups where GROUP_INDEX=3) from Groups "
                    "where GROUP_INDEX=1"),
              "1\n");
    const std::string grades = Query("select GRADE_LIST from Groups where GROUP_INDEX=0");
    EXPECT_EQ(grades.rfind("SW^PW^CULL^TIP^", 0), 0u);
    EXPECT_EQ(std::count(grades.begin(), grades.end(), '^'), 14);
    // Product 0 always carries the default name 0; the fixed products follow.
    EXPECT_EQ(Query("select PRODUCT_NAME from ProductList where GROUP_INDEX=2 and PRODUCT_INDEX=0"),
              doc.ProductNames[0] + "\n");
    EXPECT_EQ(Query("select PRODUCT_NAME from ProductList where GROUP_INDEX=2 and PRODUCT_INDEX=1"), "Own pulp\n");
    EXPECT_EQ(Query("select PRODUCT_CODE, PRODUCT_NAME from ProductList where GROUP_INDEX=0 and PRODUCT_INDEX=8"),
              "OP|Offplot\n");
    EXPECT_EQ(Query("select count(*) from ProductList"), "1800\n");
    EXPECT_EQ(Query("select GRADE_CODE, GRADE_NAME from GradeList where GROUP_INDEX=0 and GRADE_INDEX=2"),
              "CULL|CULL\n");
    EXPECT_EQ(Query("select count(*) from GradeList"), "2800\n");
    // The apostrophes of a name are data, not SQL.
    EXPECT_EQ(Query("select GROUP_NAME from Groups where GROUP_INDEX=2"), "O'Brien's oaks\n");
    // A grouping-names text of two names is padded to four.
    EXPECT_EQ(Query("select * from Grouping_Names"), "All Groups|Soft||\n");
    EXPECT_EQ(Query("select count(*) from Tree_Cats"), "20\n");
    EXPECT_EQ(Query("select PW_DBH from Groups where GROUP_INDEX=0"), "5.0\n");
}

TEST_F(ExchangeCodeTablesTest, MetricLimitsAndNoListsWithoutTheOption) {
    MeasurementSystem = 1;
    const std::vector<std::string> lines = Write(false);
    EXPECT_EQ(Query("select PW_DBH from Groups where GROUP_INDEX=0"), "12.7\n");
    EXPECT_NE(lines[203].find(",12.7,"), std::string::npos) << lines[203];
    EXPECT_EQ(Query("select count(*) from ProductList"), "0\n");
    EXPECT_EQ(Query("select count(*) from GradeList"), "0\n");
}

}  // namespace
