// The workbook reader: sheets in order, shared and inline strings, numbers
// as stored, absent cells marked missing, and clear refusals of files that
// are not workbooks.
#include "platform/XlsxReader.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "tests/support/RunCost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipForgery.h"

#include <zip.h>

#include <cstring>
#include <random>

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
    ASSERT_EQ(t.rowCount, 3u);
    ASSERT_EQ(t.width, 3u);
    EXPECT_EQ(t.Texts(0, 3), (std::vector<std::string>{"FILENO", "TRACT", "LANDAREA"}));
    EXPECT_EQ(t.Texts(1, 3)[1], "North, ridge");
    EXPECT_DOUBLE_EQ(std::stod(t.Texts(1, 3)[2]), 24.71053815);
    std::vector<std::uint8_t> missing;
    const std::vector<std::string> third = t.Texts(2, 3, &missing);
    EXPECT_EQ(third, (std::vector<std::string>{"2", "", "1"}));
    EXPECT_EQ(missing, (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(t.Row(3), nullptr);
    const XlsxSheetRows& p = sheets[1];
    EXPECT_EQ(p.rowCount, 1u);
    EXPECT_EQ(p.width, 28u);
    ASSERT_NE(p.Row(0), nullptr);
    ASSERT_EQ(p.Row(0)->cells.size(), 1u);  // only the cell with a value is kept
    EXPECT_EQ(p.Text(p.Row(0)->cells[0]), "AB");
    EXPECT_EQ(p.Texts(0, 28, &missing)[27], "AB");
    EXPECT_EQ(missing[0], 1);
}

namespace {

// A workbook of hand-made parts, each stored or deflated as asked, with the
// sizes libzip writes for them (a forged size is patched in afterwards).
std::string HandMadeBook(const std::filesystem::path& dir, const std::string& name, const std::string& sheetXml,
                         const std::string& sharedXml = "", bool stored = false) {
    const std::string path = (dir / name).string();
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    auto add = [&](const char* member, const std::string& text) {
        zip_source_t* source = zip_source_buffer(zip, strdup(text.c_str()), text.size(), 1);
        const zip_int64_t index = zip_file_add(zip, member, source, ZIP_FL_OVERWRITE);
        if (stored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    };
    add("xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Trees\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    add("xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetXml + "</sheetData></worksheet>");
    if (!sharedXml.empty()) add("xl/sharedStrings.xml", "<sst>" + sharedXml + "</sst>");
    zip_close(zip);
    return path;
}

using qvtest::ForgeMemberSize;

}  // namespace

// Hostile workbooks of a few hundred bytes: each is read or refused in a
// moment and in little memory. Once a cell at XFD1048576 built a grid of
// 1,048,576 x 16,384 cells (2 GB in 43 s), a forged size in the zip
// directory was allocated as declared (4.2 GB for 600 bytes), and one
// shared string shown in many cells was copied into each.
TEST(XlsxReader, HostileWorkbooksAreBoundedOrRefused) {
    const auto dir = qvtest::MakeTempDir("xlsxhostile");
    std::string manyCells;
    for (int r = 1; r <= 20000; ++r) manyCells += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    // Letters at random, so that the shared strings do not pack tighter than a workbook part may.
    std::string big(4 << 20, 'x');
    std::mt19937 random(3);
    for (char& c : big) c = static_cast<char>('a' + random() % 26);
    const std::string forged = HandMadeBook(dir, "forged.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    ForgeMemberSize(forged, "xl/worksheets/sheet1.xml", 0xF0000000u);
    struct Case {
        const char* what;
        std::string path;
        const char* refusal;  // null: read
    };
    const Case cases[] = {
        {"one cell at XFD1048576",
         HandMadeBook(dir, "far.xlsx", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row>"), nullptr},
        {"a forged member size", forged, "more than a workbook part may hold"},
        {"a reference past the last column",
         HandMadeBook(dir, "column.xlsx", "<row r=\"1\"><c r=\"ZZZZZZZZZZZZZZ1\"><v>1</v></c></row>"),
         "bad cell reference"},
        {"a part packed a thousand to one",
         HandMadeBook(dir, "packed.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                      "<si><t>" + std::string(4 << 20, 'x') + "</t></si>"),
         "more than a workbook part may hold"},
        {"a 4 MB shared string in 20,000 cells", HandMadeBook(dir, "shared.xlsx", manyCells, "<si><t>" + big + "</t></si>"),
         nullptr},
    };
    for (const Case& c : cases) {
        const qvtest::RunCost cost = qvtest::MeasureInChild([&] {
            std::vector<XlsxSheetRows> sheets;
            std::string error;
            const bool read = ReadXlsxSheets(c.path, sheets, &error);
            if (c.refusal != nullptr) return !read && error.find(c.refusal) != std::string::npos ? 0 : 1;
            if (!read || sheets.size() != 1) return 2;
            const XlsxSheetRows& s = sheets[0];
            if (c.what[0] == 'o')
                return s.rowCount == 1048576 && s.width == 16384 && s.rows.size() == 1 &&
                               s.Text(s.rows[0].cells[0]) == "7"
                           ? 0
                           : 3;
            return s.rows.size() == 20000 && s.Text(s.rows[19999].cells[0]).size() == big.size() ? 0 : 4;
        });
        ASSERT_TRUE(cost.finished) << c.what;
        EXPECT_EQ(cost.result, 0) << c.what;
        RecordProperty(c.what, std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
        EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(0.5)) << c.what;
        EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0)) << c.what;
    }
}

// A sheet is parsed a piece of about 1 MB at a time: rows on either side of
// the cuts read whole, texts with their entities, a declaration and a
// comment before the root; markup damaged in a later piece is refused.
TEST(XlsxReader, LargeSheetsAreReadAPieceAtATime) {
    const auto dir = qvtest::MakeTempDir("xlsxpieces");
    std::string rows;
    for (int r = 1; r <= 60000; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"C" + n +
                "\" t=\"inlineStr\"><is><r><t>a&amp;</t></r><r><t>b" + n + "</t></r></is></c></row>";
    }
    const std::string path = HandMadeBook(dir, "pieces.xlsx", rows);
    const qvtest::RunCost cost = qvtest::MeasureInChild([&] {
        std::vector<XlsxSheetRows> sheets;
        std::string error;
        if (!ReadXlsxSheets(path, sheets, &error) || sheets.size() != 1) return 1;
        const XlsxSheetRows& s = sheets[0];
        if (s.rows.size() != 60000 || s.rowCount != 60000 || s.width != 3) return 2;
        for (int r : {0, 1, 17000, 17001, 35000, 59999}) {
            const std::vector<std::string> t = s.Texts(static_cast<std::size_t>(r), 3);
            if (t[0] != std::to_string(r + 1) || t[1] != "" || t[2] != "a&b" + std::to_string(r + 1)) return 3;
        }
        return 0;
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.result, 0);
    RecordProperty("60,000 rows in pieces", std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
    EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0));

    struct Case {
        const char* what;
        std::string sheet;
        int rows;  // -1: refused as damaged
    };
    const Case cases[] = {
        {"damaged in a later piece", rows + "<row r=\"60001\"><c r=\"A60001\"><v>1</v></row>", -1},
        {"no rows", "", 0},
    };
    for (const Case& c : cases) {
        std::vector<XlsxSheetRows> sheets;
        std::string error;
        const bool read = ReadXlsxSheets(HandMadeBook(dir, "case.xlsx", c.sheet), sheets, &error);
        EXPECT_EQ(read, c.rows >= 0) << c.what << ": " << error;
        if (c.rows < 0) EXPECT_NE(error.find("missing or damaged"), std::string::npos) << c.what << ": " << error;
        else EXPECT_EQ(sheets.at(0).rows.size(), static_cast<std::size_t>(c.rows)) << c.what;
    }
}

// With too little memory for a workbook the read is refused, not ended by
// an uncaught exception (a child with its address space bounded).
TEST(XlsxReader, TooLittleMemoryIsARefusal) {
    if (qvtest::kAddressSanitizer) GTEST_SKIP() << "a failed allocation ends an AddressSanitizer process";
    const auto dir = qvtest::MakeTempDir("xlsxmemory");
    const std::string path = (dir / "big.xlsx").string();
    // The workbook is made in a child of its own, so that the memory its
    // texts took is not left free for the reader in this process; its
    // shared strings (stored, not packed) are larger than the allocator
    // ever serves from memory it holds already.
    qvtest::MeasureInChild([&] {
        HandMadeBook(dir, "big.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                     "<si><t>" + std::string(48 << 20, 'x') + "</t></si>", true);
        return 0;
    });
    ASSERT_TRUE(std::filesystem::exists(path));
    const qvtest::RunCost cost = qvtest::MeasureInChild([&] {
        if (!qvtest::BoundAddressSpace(std::size_t{4} << 20)) return 10;
        std::vector<XlsxSheetRows> sheets;
        std::string error;
        // Where the memory runs out decides the cause (libzip answers with
        // a failure of its own): either way a refusal naming the file.
        if (ReadXlsxSheets(path, sheets, &error)) return 1;
        return error.rfind(path + ": ", 0) == 0 ? 0 : 2;
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.result, 0);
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
    // The last column is XFD; a longer reference once overflowed the column number.
    const std::pair<const char*, int> cases[] = {{"A1", 0},       {"Z9", 25},      {"AA12", 26},
                                                 {"AB1", 27},     {"1A", -1},      {"", -1},
                                                 {"XFD1", 16383}, {"XFE1", -1},    {"AAAA1", -1},
                                                 {"ZZZZZZZZZZZZZZZZZZZZ1", -1}};
    for (const auto& [reference, column] : cases) EXPECT_EQ(XlsxColumnOfReference(reference), column) << reference;
}
