// Exchange CSV files: quoting only where needed, records read back whole
// (commas, quotes and line breaks inside fields, long lines), and the load
// of a file into its table with its field-count and column checks.
#include "io/database/ExchangeCsv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/SqliteBinding.h"
#include "io/database/ExchangeCsvLoad.h"
#include "io/database/ExchangeDatabase.h"
#include "tests/io/database/SqliteQuery.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ExchangeCsvTest, QuotesOnlyWhereNeededAndReadsEveryFieldBack) {
    const std::vector<std::string> fields = {
        "plain", "", "a,b", "say \"hi\"", "two\r\nlines", " lead", "trail ", "O'Brien", std::string(10000, 'x'),
    };
    const std::string line = CsvLine(fields);
    EXPECT_EQ(CsvLine({"plain", "", "O'Brien"}), "plain,,O'Brien");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");

    const auto path = qvtest::MakeTempDir("csv") / "t.csv";
    qvtest::WriteFileBytes(path, line + "\r\n" + CsvLine({"1", "2"}) + "\n" + "last");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    CsvReader reader(f);
    std::vector<std::string> back;
    ASSERT_TRUE(reader.Next(back));
    EXPECT_EQ(back, fields);
    ASSERT_TRUE(reader.Next(back));
    EXPECT_EQ(back, (std::vector<std::string>{"1", "2"}));
    ASSERT_TRUE(reader.Next(back));
    EXPECT_EQ(back, (std::vector<std::string>{"last"}));
    EXPECT_FALSE(reader.Next(back));
    EXPECT_FALSE(reader.Malformed());
    std::fclose(f);

    EXPECT_EQ(ParseCsvLine("\"open,quote"), (std::vector<std::string>{"open,quote"}));
}

// A record is bounded in bytes and fields: past a bound the read stops at
// that record, naming it and the line it began on, before it is read whole
// (64 MiB of commas once made 64 million empty fields).
TEST(ExchangeCsvTest, RecordsPastTheBoundsStopTheRead) {
    const std::string ok = "a,\"two\r\nlines\"\r\n";
    struct Case {
        const char* what;
        std::string record;
        const char* text;
    };
    const Case cases[] = {
        {"a record of 65537 bytes", std::string(kMaxCsvRecordBytes + 1, 'x') + "\r\n", "record 2 (line 3) is longer"},
        {"4097 fields", std::string(kMaxCsvFields, ',') + "\r\n", "record 2 (line 3)"},
        {"a quoted field past the bound", "\"" + std::string(kMaxCsvRecordBytes, 'y'), "record 2 (line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = ok + c.record + "after\r\n";
        std::FILE* f = fmemopen(text.data(), text.size(), "rb");
        ASSERT_NE(f, nullptr);
        CsvReader reader(f);
        std::vector<std::string> fields;
        ASSERT_TRUE(reader.Next(fields));
        EXPECT_EQ(fields, (std::vector<std::string>{"a", "two\r\nlines"}));
        EXPECT_FALSE(reader.Next(fields));
        EXPECT_TRUE(reader.Overlong());
        EXPECT_TRUE(fields.empty());
        EXPECT_NE(reader.OverlongText().find(c.text), std::string::npos) << reader.OverlongText();
        EXPECT_FALSE(reader.Next(fields));  // the read has ended
        std::fclose(f);
    }
    // Exactly the most fields and bytes still read.
    std::string most = std::string(kMaxCsvFields - 1, ',') + "\n";
    std::FILE* f = fmemopen(most.data(), most.size(), "rb");
    CsvReader reader(f);
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields.size(), kMaxCsvFields);
    std::fclose(f);
}

class ExchangeCsvLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = qvtest::MakeTempDir("load");
        ASSERT_TRUE(db.Open((dir / "x.db").string()));
        strata.AddCustom("CUST001_Site, class", "INT");
        ASSERT_TRUE(db.CreateTable(strata));
    }
    std::string Query(const std::string& sql) { return qvtest::QueryRows(db.Handle(), sql); }
    std::filesystem::path dir;
    SqliteExchangeDatabase db;
    ExchangeColumnList strata = ExchangeColumns(ExchangeTable::Strata);
};

TEST_F(ExchangeCsvLoadTest, LoadsTypedValuesWithCommasInTexts) {
    const auto csv = dir / "strata.csv";
    qvtest::WriteFileBytes(csv, strata.CsvHeader() + "\r\n" + CsvLine({"1", "North, upper", "12.50", "99", "1.00", "3"}) +
                                    "\r\n\r\n" + CsvLine({"1", "It's", "0.40", "0", "", ""}) + "\r\n");
    std::string error;
    ASSERT_TRUE(LoadExchangeCsvIntoTable(strata, csv.string(), db, &error)) << error;
    EXPECT_EQ(Query("SELECT FILENO, STRATUM, ACRES, typeof(STATUS), CACRES, \"CUST001_Site, class\" FROM Strata"),
              "1|North, upper|12.5|integer|1.0|3\n1|It's|0.4|integer|NULL|NULL\n");
}

TEST_F(ExchangeCsvLoadTest, RefusesWrongCountsMissingFilesAndForeignColumnsWithTheirCause) {
    struct Case {
        const char* what;
        std::string content;
        const char* cause;
    };
    const std::string header = strata.CsvHeader();
    const Case cases[] = {
        {"short header", "FILENO,STRATUM\r\n", "header"},
        {"empty file", "", "no header"},
        {"long record", header + "\r\n1,a,1,0,1,2\r\n1,b,1,0,1,2,extra\r\n", "Record 3"},
        {"open quote", header + "\r\n1,\"a,1,0,1,2\r\n", "quoted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto csv = dir / "bad.csv";
        qvtest::WriteFileBytes(csv, c.content);
        std::string error;
        EXPECT_FALSE(LoadExchangeCsvIntoTable(strata, csv.string(), db, &error));
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LoadExchangeCsvIntoTable(strata, (dir / "missing.csv").string(), db, &error));
    EXPECT_NE(error.find("could not be opened"), std::string::npos);

    ExchangeColumnList foreign = ExchangeColumns(ExchangeTable::Strata);
    foreign.AddCustom("NOTCUST", "TEXT");
    EXPECT_FALSE(LoadExchangeCsvIntoTable(foreign, (dir / "bad.csv").string(), db, &error));
    EXPECT_NE(error.find("not a custom column"), std::string::npos);
}

}  // namespace
