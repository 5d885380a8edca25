// The rows that carry whole files (a stratum's report workbook, the
// document's settings) and the CSV header lines of the data tables.
#include "io/database/ExchangeWriters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/io/database/SqliteQuery.h"
#include "tests/support/TestSupport.h"

namespace {

using qvtest::QueryRows;

TEST(ExchangeBlobRowsTest, ReportRowsStoreTheWorkbookAndSkipAMissingOne) {
    const auto dir = qvtest::MakeTempDir("blob");
    SqliteExchangeDatabase db;
    ASSERT_TRUE(db.Open((dir / "x.db").string()));
    ASSERT_TRUE(db.CreateTable(ExchangeColumns(ExchangeTable::Reports)));
    ExchangeOutput out;
    out.database = &db;
    const std::string bytes("PK\x03\x04\0binary\0", 13);
    qvtest::WriteFileBytes(dir / "s_1.xlsx", bytes);
    qvtest::WriteFileBytes(dir / "empty.xlsx", "");
    ASSERT_TRUE(WriteStandardReportRow(out, 3, " North 2 ", (dir / "s_1.xlsx").string())) << out.error;
    ASSERT_TRUE(WriteStandardReportRow(out, 3, "  ", (dir / "s_1.xlsx").string())) << out.error;
    EXPECT_TRUE(WriteStandardReportRow(out, 3, "B", (dir / "missing.xlsx").string()));
    EXPECT_TRUE(WriteStandardReportRow(out, 3, "B", (dir / "empty.xlsx").string()));
    // A folder cannot be read as a workbook.
    EXPECT_FALSE(WriteStandardReportRow(out, 3, "B", dir.string()));
    EXPECT_NE(out.error.find("could not be read"), std::string::npos);
    EXPECT_EQ(QueryRows(db.Handle(), "SELECT FILENO, STRATUMID, REPORT_TYPE, length(REPORT_DATA), hex(substr(REPORT_DATA, 5, 1)) FROM Reports"),
              "3|North2|Standard xlsx report|13|00\n3|Unknown|Standard xlsx report|13|00\n");

    qvtest::WriteFileBytes(dir / "run.qvtx", "settings");
    ASSERT_TRUE(WriteSettingsBlobRow(out, 3, (dir / "run.qvtx").string())) << out.error;
    EXPECT_EQ(QueryRows(db.Handle(), "SELECT FILENO, QVT FROM QVT"), "3|settings\n");
    EXPECT_FALSE(WriteSettingsBlobRow(out, 3, (dir / "gone.qvtx").string()));
}

TEST(ExchangeBlobRowsTest, HeaderLinesNameTheCustomColumnsAsCsvFields) {
    const auto dir = qvtest::MakeTempDir("headers");
    ExchangeColumnList tract = ExchangeColumns(ExchangeTable::Tract);
    ExchangeColumnList plots = ExchangeColumns(ExchangeTable::Plots);
    const ExchangeColumnList& trees = ExchangeColumns(ExchangeTable::Trees);
    const ExchangeColumnList& strata = ExchangeColumns(ExchangeTable::Strata);
    plots.AddCustom("CUST003_DIAM", "FLOAT");
    tract.AddCustom("CUST001_Owner, full", "TEXT");
    std::array<std::FILE*, 4> files{};
    const char* names[4] = {"t.csv", "p.csv", "r.csv", "s.csv"};
    for (int i = 0; i < 4; ++i) files[static_cast<std::size_t>(i)] = std::fopen((dir / names[i]).c_str(), "wb");
    EXPECT_TRUE(WriteExchangeCsvHeaders(files, {&tract, &plots, &trees, &strata}));
    for (std::FILE* f : files) std::fclose(f);
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "s.csv"), "FILENO,STRATUM,ACRES,STATUS,CACRES\r\n");
    const std::string p = qvtest::ReadFileBytes(dir / "p.csv");
    EXPECT_EQ(p.substr(p.size() - 21), ",HM2HT,CUST003_DIAM\r\n");
    const std::string t = qvtest::ReadFileBytes(dir / "t.csv");
    EXPECT_EQ(t.substr(t.size() - 31), "RECTYPE,\"CUST001_Owner, full\"\r\n");
}

}  // namespace
