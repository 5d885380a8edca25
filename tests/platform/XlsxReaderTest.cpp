// The workbook reader: sheets in order, shared and inline strings, numbers
// as stored, absent cells marked missing, and clear refusals of files that
// are not workbooks.
#include "platform/XlsxReader.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "tests/support/TestSupport.h"

namespace {

std::string WriteBook() {
    const std::string path = (qvtest::MakeTempDir("xlsxread") / "book.xlsx").string();
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* tract = workbook_add_worksheet(book, "Tract");
    worksheet_write_string(tract, 0, 0, "FILENO", nullptr);
    worksheet_write_string(tract, 0, 1, "TRACT", nullptr);
    worksheet_write_string(tract, 0, 2, "LANDAREA", nullptr);
    worksheet_write_number(tract, 1, 0, 1, nullptr);
    worksheet_write_string(tract, 1, 1, "North, ridge", nullptr);
    worksheet_write_number(tract, 1, 2, 24.71053815, nullptr);
    // Row 3 leaves its middle cell out.
    worksheet_write_number(tract, 2, 0, 2, nullptr);
    worksheet_write_boolean(tract, 2, 2, 1, nullptr);
    lxw_worksheet* plots = workbook_add_worksheet(book, "Plots");
    worksheet_write_string(plots, 0, 27, "AB", nullptr);  // a cell far to the right
    workbook_close(book);
    return path;
}

}  // namespace

TEST(XlsxReader, SheetsCellsAndMissingMarks) {
    std::vector<XlsxSheetRows> sheets;
    std::string error;
    ASSERT_TRUE(ReadXlsxSheets(WriteBook(), sheets, &error)) << error;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "Tract");
    EXPECT_EQ(sheets[1].name, "Plots");
    const XlsxSheetRows& t = sheets[0];
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0], (std::vector<std::string>{"FILENO", "TRACT", "LANDAREA"}));
    EXPECT_EQ(t.rows[1][1], "North, ridge");
    EXPECT_DOUBLE_EQ(std::stod(t.rows[1][2]), 24.71053815);
    EXPECT_EQ(t.rows[2][0], "2");
    EXPECT_EQ(t.rows[2][1], "");
    EXPECT_EQ(t.missing[2][1], 1);
    EXPECT_EQ(t.missing[2][0], 0);
    EXPECT_EQ(t.rows[2][2], "1");
    ASSERT_EQ(sheets[1].rows.size(), 1u);
    ASSERT_EQ(sheets[1].rows[0].size(), 28u);
    EXPECT_EQ(sheets[1].rows[0][27], "AB");
    EXPECT_EQ(sheets[1].missing[0][0], 1);
}

TEST(XlsxReader, RefusesWhatIsNotAWorkbook) {
    const auto dir = qvtest::MakeTempDir("xlsxbad");
    qvtest::WriteFileBytes(dir / "text.xlsx", "FILENO,TRACT\n1,A\n");
    struct Case {
        std::string path;
        const char* cause;
    };
    const Case cases[] = {
        {(dir / "text.xlsx").string(), "zip archive"},
        {(dir / "missing.xlsx").string(), "zip archive"},
    };
    for (const Case& c : cases) {
        std::vector<XlsxSheetRows> sheets;
        std::string error;
        EXPECT_FALSE(ReadXlsxSheets(c.path, sheets, &error)) << c.path;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST(XlsxReader, ColumnOfReference) {
    const std::pair<const char*, int> cases[] = {{"A1", 0}, {"Z9", 25}, {"AA12", 26}, {"AB1", 27}, {"1A", -1}, {"", -1}};
    for (const auto& [reference, column] : cases) EXPECT_EQ(XlsxColumnOfReference(reference), column) << reference;
}
