// The report workbook's spreadsheet layer: addresses, template copies, cell
// writes, and a saved file read back by openpyxl.
#include "platform/XlsxWorkbook.h"
#include "platform/XlsxReader.h"

#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace qvtest;

TEST(ParseCellAddress, Cases) {
    struct Case {
        const char* text;
        int result, row, column;
    };
    const Case cases[] = {
        {"AB12", 1, 11, 27}, {"a1", 1, 0, 0},   {" B 7", 1, 6, 1},  {"ZZ1", 1, 0, 701}, {"AAA1", 1, 0, 702},
        {"A12X", 1, 11, 0},  {"A", 1, 0, 0},    {"", 1, 0, 0},      {"12", 0, -1, -1},  {"AB", 0, -1, -1},
        {"A0", 0, -1, -1},   {"$A$1", 0, -1, -1},
    };
    for (const Case& c : cases) {
        int row = -5, column = -5;
        EXPECT_EQ(xlsx::ParseCellAddress(c.text, row, column), c.result) << c.text;
        if (c.result == 1) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
        }
    }
}

// A session on a three-sheet layout whose sheet 3 holds a template block
// A2:C4 with row heights 20, 30 and 40.
class Layer : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir("xlsx");
        layout = (dir / "master.json").string();
        std::ofstream(layout) << R"({"formats":[{},{"bold":true},{"numberFormat":"0.00"}],
          "sheets":[{"name":"First","cells":[{"at":"A1","text":"Title","format":1}]},
                    {"name":"Second"},
                    {"name":"Templates","hidden":1,"heights":{"2":20,"3":30,"4":40},
                     "cells":[{"at":"A2","text":"Cords","format":1},{"at":"B3","number":2.5,"format":2},
                              {"at":"C4","text":"end"}]}]})";
        ASSERT_EQ(ExcelConnect(), 1);
        ASSERT_EQ(ExcelOpenWorkbook(layout), 1);
    }
    void TearDown() override { ExcelQuit(); }
    static xlsx::CellRef CellAt(int sheet, int row, int column) {
        return ExcelWorkbook().SheetAt(sheet).Find(row, column);
    }
    // Saves the session's workbook on each number of threads (stem<n>.xlsx);
    // the file listing the saved paths, one a line, for a script.
    std::filesystem::path SaveOnThreads(const std::string& stem, std::initializer_list<int> counts) {
        const std::filesystem::path list = dir / (stem + ".txt");
        std::ofstream paths(list);
        for (int threads : counts) {
            const std::string path = (dir / (stem + std::to_string(threads) + ".xlsx")).string();
            std::string error;
            EXPECT_TRUE(ExcelWorkbook().SaveAs(path, &error, threads)) << error;
            paths << path << "\n";
        }
        return list;
    }
    std::filesystem::path dir;
    std::string layout;
};

TEST_F(Layer, CopyBlockReplacesWholeCellsAndCopiesHeightsUpToTheLastDestinationRow) {
    ExcelActivateWorksheet(2);
    ExcelSetCellValue("B11", "old");   // overwritten by the template's number
    ExcelSetCellValue("A12", 7.0);     // replaced by the template's empty cell
    ExcelCopyTemplateBlock("A10", "C11", "A2", "C4", 2, 3);
    const xlsx::CellRef a10 = CellAt(2, 9, 0);
    ASSERT_TRUE(a10);
    EXPECT_EQ(a10->text, "Cords");
    EXPECT_TRUE(ExcelWorkbook().Format(a10->format).bold);
    const xlsx::CellRef b11 = CellAt(2, 10, 1);
    ASSERT_TRUE(b11);
    EXPECT_EQ(b11->kind, xlsx::Cell::Number);
    EXPECT_EQ(b11->number, 2.5);
    EXPECT_EQ(ExcelWorkbook().Format(b11->format).numberFormat, "0.00");
    EXPECT_EQ(CellAt(2, 11, 0), nullptr);
    ASSERT_TRUE(CellAt(2, 11, 2));
    EXPECT_EQ(CellAt(2, 11, 2)->text, "end");
    // Destination rows 10 and 11 take heights 20 and 30; row 12 lies past dstLast.
    EXPECT_EQ(ExcelGetRowHeight(10, 2), 20.0);
    EXPECT_EQ(ExcelGetRowHeight(11, 2), 30.0);
    EXPECT_EQ(ExcelWorkbook().SheetAt(2).RowHeight(11), -1.0);
    // The active sheet did not change.
    EXPECT_EQ(ExcelWorkbook().ActiveSheet(), 2);

    ExcelCopyTemplateBlock("A50", "A50", "A2", "A2", 1, 3);
    EXPECT_EQ(CellAt(1, 49, 0)->text, "Cords");
    EXPECT_EQ(ExcelGetRowHeight(50, 1), 20.0);
    EXPECT_EQ(CellAt(1, 49, 1), nullptr);
}

TEST_F(Layer, WritesReplacesAndRefusals) {
    ExcelActivateWorksheet(1);
    ExcelSetCellValue("B2", "Cords");
    ExcelSetCellValue("B3", "Cords/Tree");
    ExcelSetCellValue("B4", std::numeric_limits<double>::quiet_NaN());
    ExcelSetCellValue("B5", std::numeric_limits<double>::infinity());
    ExcelReplaceInRange("A1", "C10", "cords", "Tons");
    EXPECT_EQ(CellAt(1, 1, 1)->text, "Tons");
    EXPECT_EQ(CellAt(1, 2, 1)->text, "Cords/Tree");
    EXPECT_EQ(CellAt(1, 3, 1)->kind, xlsx::Cell::Empty);
    EXPECT_EQ(CellAt(1, 4, 1)->kind, xlsx::Cell::Empty);

    ExcelSetRowHeights(5, 4, 99.0);  // last < first changes nothing
    EXPECT_EQ(ExcelWorkbook().SheetAt(1).RowHeight(3), -1.0);
    ExcelClearRange("A1", "B2");
    EXPECT_EQ(CellAt(1, 0, 0), nullptr);
    EXPECT_EQ(CellAt(1, 1, 1), nullptr);

    for (const char* bad : {"12", "A0", "", "$A$1"})
        EXPECT_THROW(ExcelSetCellValue(bad, 1.0), xlsx::LayerError) << bad;
    EXPECT_THROW(ExcelActivateWorksheet(4), xlsx::LayerError);
    EXPECT_THROW(ExcelSaveWorkbookAs((dir / "file" / "below.xlsx").string()), xlsx::LayerError);
}

TEST(LayerSession, QuitWithoutConnectionDoesNothingAndCellsNeedAWorkbook) {
    ExcelQuit();
    ExcelQuit();
    EXPECT_FALSE(ExcelConnected());
    EXPECT_THROW(ExcelSetCellValue("A1", 1.0), xlsx::LayerError);
    ASSERT_EQ(ExcelConnect(), 1);
    EXPECT_EQ(ExcelOpenWorkbook("/nonexistent/master.json"), 0);
    ExcelQuit();
}

TEST_F(Layer, CellWritesKeepFormatsAndWholeRowsMergeWithTheirCells) {
    ExcelActivateWorksheet(3);
    // A write replaces the value and keeps the cell's format, whatever the kind before.
    ExcelSetCellValue("B3", "text now");
    ASSERT_TRUE(CellAt(3, 2, 1));
    EXPECT_EQ(CellAt(3, 2, 1)->kind, xlsx::Cell::Text);
    EXPECT_EQ(CellAt(3, 2, 1)->text, "text now");
    EXPECT_EQ(ExcelWorkbook().Format(CellAt(3, 2, 1)->format).numberFormat, "0.00");
    ExcelSetCellValue("A2", 4.0);
    EXPECT_EQ(CellAt(3, 1, 0)->kind, xlsx::Cell::Number);
    EXPECT_TRUE(ExcelWorkbook().Format(CellAt(3, 1, 0)->format).bold);
    ExcelSetCellValue("A2", "");
    EXPECT_EQ(CellAt(3, 1, 0)->kind, xlsx::Cell::Text);
    EXPECT_EQ(CellAt(3, 1, 0)->text, "");

    // Texts written out of column order, rewritten, and copied from the sheet's own store.
    xlsx::Sheet& sheet = ExcelWorkbook().SheetAt(3);
    sheet.SetText(9, 5, "F");
    sheet.SetText(9, 1, "B");
    sheet.SetText(9, 3, "D");
    sheet.SetText(9, 3, "D again");
    for (int c = 6; c < 200; ++c) sheet.SetText(9, c, sheet.TextOf(sheet.At(9, 5)));
    EXPECT_EQ(CellAt(3, 9, 1)->text, "B");
    EXPECT_EQ(CellAt(3, 9, 3)->text, "D again");
    EXPECT_EQ(CellAt(3, 9, 199)->text, "F");
    EXPECT_EQ(CellAt(3, 9, 2), nullptr);

    // A whole row put over cells already there replaces the columns it holds only.
    std::vector<xlsx::StoredCell> row = {xlsx::Sheet::MakeNumber(0, 1.5), sheet.MakeText(3, "new D"),
                                         xlsx::Sheet::MakeNumber(4, std::numeric_limits<double>::infinity())};
    sheet.PutRow(9, row);
    EXPECT_EQ(CellAt(3, 9, 0)->number, 1.5);
    EXPECT_EQ(CellAt(3, 9, 1)->text, "B");
    EXPECT_EQ(CellAt(3, 9, 3)->text, "new D");
    EXPECT_EQ(CellAt(3, 9, 4)->kind, xlsx::Cell::Empty);
    EXPECT_EQ(CellAt(3, 9, 5)->text, "F");
    EXPECT_THROW(sheet.At(0, 16384), xlsx::LayerError);
    EXPECT_THROW(sheet.PutRow(1048576, row), xlsx::LayerError);
}

// Rows handed over in batches (built away from the sheet, a row moving to
// the batch's next block when it does not fit) hold what the same rows put
// one at a time hold, cell for cell and in the saved file; a batch row over
// a row already there merges with it, and the rows taken over change, shrink
// and grow like any other. Many batches handed over at once (their texts'
// places moved on threads) hold the same.
TEST_F(Layer, RowsHandedOverInBatchesMatchRowsPutOneAtATime) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    wb.AddSheet("Batched");
    wb.AddSheet("InParts");
    xlsx::Sheet& one = wb.SheetAt(2);
    xlsx::Sheet& batched = wb.SheetAt(4);
    xlsx::Sheet& inParts = wb.SheetAt(5);
    constexpr int kRows = 7000, kColumns = 70;  // the first batch holds more cells than a block
    for (xlsx::Sheet* sheet : {&one, &batched, &inParts}) {
        sheet->SetText(10, 3, "before");
        sheet->SetText(10, 200, "far");
    }
    auto value = [](int r, int c, auto text, auto number) {
        if ((r + c) % 7 == 0) return;
        if (c % 5 == 0)
            text(c, "w" + std::to_string((r * c) % 13) + (r % 2 ? "\xE9" : ""));
        else
            number(c, c == 69 && r % 100 == 0 ? std::nan("") : r + c / 100.0);
    };
    std::vector<xlsx::StoredCell> cells;
    for (int r = 0; r < kRows; ++r) {
        cells.clear();
        for (int c = 0; c < kColumns; ++c)
            value(r, c, [&](int col, const std::string& t) { cells.push_back(one.MakeText(col, t)); },
                  [&](int col, double v) { cells.push_back(xlsx::Sheet::MakeNumber(col, v)); });
        one.PutRow(r, cells);
    }
    for (int first : {0, 6500}) {
        xlsx::RowBatch batch;
        for (int r = first; r < (first == 0 ? 6500 : kRows); ++r) {
            for (int c = 0; c < kColumns; ++c)
                value(r, c, [&](int col, const std::string& t) { batch.Text(col, t); },
                      [&](int col, double v) { batch.Number(col, v); });
            batch.EndRow();
        }
        batched.PutRows(first, std::move(batch));
    }
    std::vector<xlsx::RowBatch> parts(7);
    for (int r = 0; r < kRows; ++r) {
        xlsx::RowBatch& part = parts[static_cast<std::size_t>(r / 1000)];
        for (int c = 0; c < kColumns; ++c)
            value(r, c, [&](int col, const std::string& t) { part.Text(col, t); },
                  [&](int col, double v) { part.Number(col, v); });
        part.EndRow();
    }
    inParts.PutRows(0, std::move(parts), 3);
    EXPECT_TRUE(parts.empty());
    for (xlsx::Sheet* sheet : {&one, &batched, &inParts}) {
        sheet->SetText(20, 100, "grown");
        sheet->SetText(20, 35, "changed");
        sheet->Erase(21, 5);
        sheet->SetNumber(22, 69, 7.0);
    }
    auto same = [&](const xlsx::Sheet& batched) {
        if (one.rows.size() != batched.rows.size()) return false;
        for (const auto& [r, row] : one.rows) {
            const xlsx::CellList& a = row.cells;
            const xlsx::CellList& b = batched.rows.at(r).cells;
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                const xlsx::Cell x = one.Decode(a.begin()[i]), y = batched.Decode(b.begin()[i]);
                if (a.begin()[i].Column() != b.begin()[i].Column() || x.kind != y.kind || x.text != y.text ||
                    x.format != y.format || (x.kind == xlsx::Cell::Number && x.number != y.number))
                    return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(same(batched));
    EXPECT_TRUE(same(inParts));
    EXPECT_EQ(batched.Find(10, 3)->number, 10.03);
    EXPECT_EQ(batched.Find(10, 200)->text, "far");
    EXPECT_EQ(batched.Find(20, 100)->text, "grown");
    EXPECT_EQ(batched.Find(5999, 68)->number, 5999.68);
    const std::string path = (dir / "batched.xlsx").string();
    ExcelSaveWorkbookAs(path);
    EXPECT_EQ(RunPython(R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(z.read("xl/worksheets/sheet2.xml") == z.read("xl/worksheets/sheet4.xml") == z.read("xl/worksheets/sheet5.xml"))
)", path), "True\n");
}

// A long list kept out of memory saves as the same rows held in memory
// would: the same markup, cut into the same pieces (the entries' deflated
// bytes are equal), among rows held in memory before and after it, over more
// pieces than are read back at once.
TEST_F(Layer, RowsKeptOutOfMemorySaveAsTheSameRowsHeldInMemory) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    wb.AddSheet("Held");
    wb.AddSheet("Kept");
    xlsx::Sheet& held = wb.SheetAt(4);
    xlsx::Sheet& kept = wb.SheetAt(5);
    constexpr int kFirst = 2, kRows = 24000, kColumns = 90;
    auto fill = [&](xlsx::RowBatch& batch, int r) {
        if (r % 1000 == 3) {  // a row without cells
            batch.EndRow();
            return;
        }
        for (int c = 0; c < kColumns; ++c) {
            if ((r + c) % 11 == 0) continue;
            if (c % 9 == 0)
                batch.Text(c, "P" + std::to_string(r / 20) + (r % 7 == 0 ? " Caf\xE9" : "") + (c == 9 && r % 5 == 0 ? "" : "x"));
            else
                batch.Number(c, c == 89 && r % 50 == 0 ? std::nan("") : r * 0.5 + c / 8.0);
        }
        batch.EndRow();
    };
    for (xlsx::Sheet* sheet : {&held, &kept}) {
        sheet->SetCell(0, 0, xlsx::Cell{xlsx::Cell::Text, 0, "Plot", 1});
        sheet->SetText(0, 1, "Caf\xE9");
        sheet->rows[0].height = 30;
        sheet->SetText(1, 4, "P7x");
        sheet->SetText(kFirst + kRows + 5, 2, "footer");
        sheet->rows[kFirst + kRows + 5].pageBreak = true;
    }
    std::vector<xlsx::RowBatch> whole(1);
    for (int r = 0; r < kRows; ++r) fill(whole[0], r);
    held.PutRows(kFirst, std::move(whole));
    // Kept: in calls of uneven sizes.
    int row = kFirst;
    for (int size : {1, 4999, 12000, 7000}) {
        xlsx::RowBatch batch;
        for (int r = row - kFirst; r < row - kFirst + size; ++r) fill(batch, r);
        kept.StreamRows(row, std::move(batch));
        row += size;
    }
    EXPECT_EQ(kept.StreamedRows(), kRows);
    EXPECT_EQ(kept.StreamFailure(), "");
    // The rows read back where they were put.
    EXPECT_EQ(kept.Find(kFirst + 5000, 1)->number, 5000 * 0.5 + 1 / 8.0);
    EXPECT_EQ(kept.Find(kFirst + 7, 9)->text, "P0 Caf\xE9x");
    EXPECT_FALSE(kept.Find(kFirst + 3, 0));
    EXPECT_EQ(kept.Find(0, 0)->format, 1);
    const xlsx::Sheet loaded = kept.Loaded();
    EXPECT_EQ(loaded.rows.size(), held.rows.size());
    EXPECT_EQ(loaded.Find(kFirst + kRows - 1, 88)->number, held.Find(kFirst + kRows - 1, 88)->number);
    const std::string path = (dir / "kept.xlsx").string();
    ExcelSaveWorkbookAs(path);
    EXPECT_EQ(RunPython(R"(
import sys, zipfile, struct
z = zipfile.ZipFile(sys.argv[1])
raw = open(sys.argv[1], "rb").read()
def deflated(name):
    i = z.getinfo(name)
    n, e = struct.unpack("<HH", raw[i.header_offset + 26:i.header_offset + 30])
    start = i.header_offset + 30 + n + e
    return i.CRC, raw[start:start + i.compress_size]
held, kept = z.read("xl/worksheets/sheet4.xml"), z.read("xl/worksheets/sheet5.xml")
print(held == kept, deflated("xl/worksheets/sheet4.xml") == deflated("xl/worksheets/sheet5.xml"), len(held) > 10000000)
)", path), "True True True\n");
}

// A batch used again for each part of a list (its blocks kept, see
// RowBatch::Clear), and batches written to the file side by side on threads
// and put in order afterwards, keep the same rows as a fresh batch for each
// part: parts of uneven sizes, rows past a block's end moved to the next
// block with their texts, rows without cells, and a part with no cells.
TEST_F(Layer, BatchesUsedAgainOrWrittenOnThreadsKeepTheSameRowsAsFreshBatches) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    wb.AddSheet("Fresh");
    wb.AddSheet("Reused");
    wb.AddSheet("Written");
    xlsx::Sheet& fresh = wb.SheetAt(4);
    xlsx::Sheet& reused = wb.SheetAt(5);
    xlsx::Sheet& written = wb.SheetAt(6);
    auto fill = [](xlsx::RowBatch& batch, int r) {
        if (r % 97 == 5 || (r >= 4000 && r < 4003)) {
            batch.EndRow();
            return;
        }
        for (int c = 0; c < 70; ++c) {
            if (c % 6 == 0)
                batch.Text(c, "r" + std::to_string(r) + "c" + std::to_string(c));
            else
                batch.Number(c, r + c / 100.0);
        }
        batch.EndRow();
    };
    const std::vector<int> sizes = {3000, 1, 1000, 3, 5200};
    std::vector<int> firsts;
    xlsx::RowBatch kept;
    int row = 0;
    for (int size : sizes) {
        xlsx::RowBatch batch;
        for (int r = row; r < row + size; ++r) {
            fill(batch, r);
            fill(kept, r);
        }
        fresh.StreamRows(row, std::move(batch));
        reused.StreamRowsAndClear(row, kept);
        EXPECT_EQ(kept.Rows(), 0u);
        firsts.push_back(row);
        row += size;
    }
    // The parts written in reverse order of their rows, side by side.
    written.PrepareStream();
    std::vector<xlsx::WrittenRows> parts(sizes.size());
    std::vector<std::thread> threads;
    for (std::size_t k = sizes.size(); k-- > 0;)
        threads.emplace_back([&, k] {
            xlsx::RowBatch batch;
            for (int r = firsts[k]; r < firsts[k] + sizes[k]; ++r) fill(batch, r);
            parts[k] = written.WriteStreamRows(batch);
        });
    for (std::thread& t : threads) t.join();
    for (std::size_t k = 0; k < sizes.size(); ++k) written.StreamRows(firsts[k], std::move(parts[k]));
    for (const xlsx::Sheet* sheet : {&reused, &written}) {
        EXPECT_EQ(sheet->StreamedRows(), row);
        EXPECT_EQ(sheet->Find(2999, 66)->text, "r2999c66");
        EXPECT_FALSE(sheet->Find(4001, 0));
        EXPECT_EQ(sheet->Find(row - 1, 69)->number, row - 1 + 0.69);
    }
    const std::string path = (dir / "reused.xlsx").string();
    ExcelSaveWorkbookAs(path);
    EXPECT_EQ(RunPython(R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
a, b, c = (z.read("xl/worksheets/sheet%d.xml" % k) for k in (4, 5, 6))
print(a == b, a == c, a.count(b"<row "))
)", path), "True True 9106\n");  // 9,204 rows, 98 of them without cells
}

// A list kept out of memory past the sheet's row limit goes on in further
// sheets right after it, each beginning with the heading rows; what the
// sheet holds in memory stays on the first. The active sheet is still the one
// chosen.
TEST_F(Layer, AListPastTheRowLimitGoesOnInFurtherSheets) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    xlsx::Sheet& list = wb.SheetAt(2);
    list.SetCell(0, 0, xlsx::Cell{xlsx::Cell::Text, 0, "Plot", 1});
    list.SetText(0, 1, "Tree");
    list.rows[0].height = 30;
    list.columnWidths[1] = 20;
    list.headerRows = 1;
    list.rowLimit = 100;
    constexpr int kRows = 250;
    for (int first = 1; first <= kRows; first += 125) {
        xlsx::RowBatch batch;
        for (int r = first; r < first + 125; ++r) {
            batch.Number(0, r);
            batch.Text(1, "t" + std::to_string(r));
            batch.EndRow();
        }
        list.StreamRows(first, std::move(batch));
    }
    wb.SetActiveSheet(3);
    const std::string path = (dir / "further.xlsx").string();
    ExcelSaveWorkbookAs(path);
    EXPECT_EQ(RunPython(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames, wb.active.title)
values = []
for ws in wb.worksheets[1:4]:
    print(ws.title, ws.max_row, ws["A1"].value, ws["A1"].font.b, ws["B1"].value, ws.row_dimensions[1].height,
          round(ws.column_dimensions["B"].width), ws["B2"].value, ws.cell(ws.max_row, 2).value)
    values += [ws.cell(r, 1).value for r in range(2, ws.max_row + 1)]
print(values == list(range(1, 251)))
)", path),
              "['First', 'Second', 'Second (2)', 'Second (3)', 'Templates'] Templates\n"
              "Second 100 Plot True Tree 30.0 21 t1 t99\n"
              "Second (2) 100 Plot True Tree 30.0 21 t100 t198\n"
              "Second (3) 53 Plot True Tree 30.0 21 t199 t250\n"
              "True\n");
}

// Rows kept out of memory are packed in their file (a cell that follows its
// row's cell before it without its column, a whole number in the bytes it
// needs, a text as its length): each cell reads back as the very cell put,
// bit for bit, whatever it holds. Rows of columns with gaps, whole numbers
// at the edges of each packed size and just past them, -0 (whose sign a
// whole-number form would lose), texts of every length form, empty texts and
// cells that are empty, read back from any row on (a saved piece begins
// wherever its cells run out), across the blocks the batch fills.
TEST(RowStreamPacking, EveryCellReadsBackAsPut) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 127.0, 128.0, -128.0, -129.0, 2147483647.0, 2147483648.0,
                             -2147483648.0, -2147483649.0, 0.5, -0.01, 1e300, 5e-324, 4503599627370496.5,
                             std::numeric_limits<double>::infinity(), std::nan("")};
    const std::string texts[] = {"", "x", std::string(254, 'a'), std::string(255, 'b'), std::string(300, 'c'), "Caf\xE9"};
    auto fill = [&](xlsx::RowBatch& batch, int r) {
        if (r % 50 == 7) {  // a row without cells
            batch.EndRow();
            return;
        }
        int column = r % 3;  // the first cell not always in column A
        for (int k = 0; k < 40; ++k) {
            if ((r + k) % 5 == 0)
                batch.Text(column, texts[static_cast<std::size_t>(r + k) % std::size(texts)]);
            else
                batch.Number(column, values[static_cast<std::size_t>(r * 7 + k) % std::size(values)]);
            column += (r + k) % 4 == 0 ? 3 : 1;  // a gap now and then
        }
        batch.EndRow();
    };
    constexpr int kRows = 9000;  // past one block of cells
    xlsx::Sheet held, kept;
    xlsx::RowBatch inMemory, streamed;
    for (int r = 0; r < kRows; ++r) {
        fill(inMemory, r);
        fill(streamed, r);
    }
    held.PutRows(0, std::move(inMemory));
    kept.StreamRows(0, std::move(streamed));
    ASSERT_EQ(kept.StreamFailure(), "");
    const xlsx::Sheet loaded = kept.Loaded();
    ASSERT_EQ(loaded.rows.size(), held.rows.size());
    std::size_t compared = 0;
    for (const auto& [r, row] : held.rows) {
        const xlsx::CellList& back = loaded.rows.at(r).cells;
        ASSERT_EQ(back.size(), row.cells.size()) << r;
        for (std::size_t k = 0; k < row.cells.size(); ++k) {
            const xlsx::StoredCell &a = row.cells.begin()[k], &b = back.begin()[k];
            ASSERT_EQ(b.Column(), a.Column()) << r;
            ASSERT_EQ(b.Kind(), a.Kind()) << r << " " << a.Column();
            ASSERT_EQ(b.Format(), a.Format());
            if (a.Kind() == xlsx::Cell::Text) {
                ASSERT_EQ(loaded.TextOf(b), held.TextOf(a)) << r << " " << a.Column();
            } else {
                const double x = a.Number(), y = b.Number();
                ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0) << r << " " << a.Column() << " " << x << " " << y;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, std::size_t{300000});
    // Rows read from any row on: the last cell of rows here and there, one at a time.
    for (int r : {0, 1, 49, 58, 4000, 4369, 4370, 8999}) {
        const xlsx::StoredCell& last = held.rows.at(r).cells.back();
        const xlsx::CellRef found = kept.Find(r, last.Column());
        ASSERT_TRUE(found) << r;
        if (last.Kind() == xlsx::Cell::Text) {
            EXPECT_EQ(found->text, held.TextOf(last)) << r;
        } else if (last.Kind() == xlsx::Cell::Number) {
            EXPECT_EQ(std::signbit(found->number), std::signbit(last.Number())) << r;
        }
    }
}

// The rows of a list kept out of memory cannot be changed, the list cannot
// take rows held in memory or leave a gap, and without heading rows it
// stops at the row limit. A file that cannot be made loses the list alone:
// the sheet says why, drops later rows, and is written without them.
TEST_F(Layer, RowsKeptOutOfMemoryRefusalsAndAFileThatCannotBeMade) {
    xlsx::Sheet& list = ExcelWorkbook().SheetAt(2);
    list.SetText(9, 0, "held");
    auto rows = [](int count) {
        xlsx::RowBatch batch;
        for (int r = 0; r < count; ++r) {
            batch.Number(0, r);
            batch.EndRow();
        }
        return batch;
    };
    list.StreamRows(1, rows(5));
    EXPECT_THROW(list.StreamRows(6, rows(4)), xlsx::LayerError);  // row 9 is held in memory
    EXPECT_THROW(list.StreamRows(7, rows(1)), xlsx::LayerError);  // a gap
    list.StreamRows(6, rows(3));
    EXPECT_EQ(list.StreamedRows(), 8);
    EXPECT_THROW(list.SetText(3, 0, "x"), xlsx::LayerError);
    EXPECT_THROW(list.Erase(8, 0), xlsx::LayerError);
    EXPECT_THROW(list.PutRows(7, rows(3)), xlsx::LayerError);
    ExcelActivateWorksheet(2);
    EXPECT_THROW(ExcelClearRange("A1", "A2"), xlsx::LayerError);
    EXPECT_THROW(ExcelSetRowHeight(4, 20.0, 2), xlsx::LayerError);
    EXPECT_THROW(ExcelInsertPageBreak(9), xlsx::LayerError);
    ExcelClearRange("A1", "A1");
    ExcelSetCellValue("A10", "changed");
    EXPECT_EQ(list.Find(8, 0)->number, 2.0);
    xlsx::Sheet& other = ExcelWorkbook().SheetAt(1);
    other.rowLimit = 10;
    EXPECT_THROW(other.StreamRows(5, rows(6)), xlsx::LayerError);
    other.StreamRows(5, rows(5));
    list.DropStream();
    EXPECT_EQ(list.StreamedRows(), 0);
    list.SetText(3, 0, "free again");

    // A temporary folder where no file can be made: the immutable flag stops
    // the super-user too; mode bits stop anyone else.
    const std::filesystem::path closed = dir / "closed";
    std::filesystem::create_directories(closed);
    if (!qvtest::SetImmutable(closed, true) && (::geteuid() == 0 || ::chmod(closed.c_str(), 0555) != 0))
        GTEST_SKIP() << "no folder here refuses new files to this user";
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", closed.c_str(), 1);
    xlsx::Sheet& lost = ExcelWorkbook().AddSheet("Lost");
    lost.SetText(0, 0, "Heading");
    lost.StreamRows(1, rows(5));
    if (before) setenv("TMPDIR", kept.c_str(), 1); else unsetenv("TMPDIR");
    qvtest::SetImmutable(closed, false);
    ::chmod(closed.c_str(), 0755);
    EXPECT_NE(lost.StreamFailure().find(closed.string()), std::string::npos) << lost.StreamFailure();
    EXPECT_EQ(lost.StreamedRows(), 0);
    lost.StreamRows(6, rows(2));
    EXPECT_EQ(lost.StreamedRows(), 0);
    EXPECT_FALSE(lost.Find(1, 0));
    const std::string path = (dir / "lost.xlsx").string();
    ExcelSaveWorkbookAs(path);
    std::vector<XlsxSheetRows> sheets;
    std::string error;
    ASSERT_TRUE(ReadXlsxSheets(path, sheets, &error)) << error;
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[3].rows.size(), 1u);
    lost.DropStream();
    EXPECT_EQ(lost.StreamFailure(), "");
    lost.SetText(1, 0, "The list was left out");
}

// A closed workbook is given back on a thread of its own while the next one
// is opened, filled and saved: each session sees only its own cells.
TEST_F(Layer, WorkbooksClosedOneAfterAnotherLeaveNothingBehind) {
    for (int round = 0; round < 4; ++round) {
        std::vector<xlsx::RowBatch> batches(3);
        for (int b = 0; b < 3; ++b)
            for (int r = 0; r < 2000; ++r) {
                batches[static_cast<std::size_t>(b)].Number(0, round * 10000 + b * 2000 + r);
                batches[static_cast<std::size_t>(b)].Text(1, "row " + std::to_string(r));
                batches[static_cast<std::size_t>(b)].EndRow();
            }
        ExcelWorkbook().SheetAt(2).PutRows(1, std::move(batches));
        EXPECT_EQ(ExcelWorkbook().SheetAt(2).rows.size(), 6000u) << round;
        const xlsx::CellRef first = CellAt(2, 1, 0);
        ASSERT_TRUE(first) << round;
        EXPECT_EQ(first->number, round * 10000.0);
        ExcelSaveWorkbookAs((dir / "round.xlsx").string());
        ExcelCloseWorkbook(0);
        ASSERT_EQ(ExcelOpenWorkbook(layout), 1);
        EXPECT_TRUE(ExcelWorkbook().SheetAt(2).rows.empty()) << round;
    }
}

TEST_F(Layer, SaveFailureKeepsAnEarlierFile) {
    const std::string path = (dir / "kept.xlsx").string();
    WriteFileBytes(path, "earlier");
    WriteFileBytes(dir / "file", "x");
    EXPECT_THROW(ExcelSaveWorkbookAs((dir / "file" / "x.xlsx").string()), xlsx::LayerError);
    EXPECT_EQ(ReadFileBytes(path), "earlier");
    ExcelSaveWorkbookAs(path);
    EXPECT_NE(ReadFileBytes(path), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);  // no temporary file left
}

TEST_F(Layer, SavedFileReadsBackInOpenpyxl) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    ExcelActivateWorksheet(2);
    ExcelSetCellValue("A1", "Stand");
    ExcelSetCellValue("B1", 12.5);
    ExcelSetCellValue("C1", 7);
    ExcelSetRangeBold("A1", "A1");
    ExcelSetRowHeights(3, 3, 33.0);
    ExcelInsertPageBreak(20);
    ExcelActivateCell("C1");
    ExcelHideWorksheet(1);
    const std::string path = (dir / "out.xlsx").string();
    ExcelSaveWorkbookAs(path);

    const std::string script = (dir / "check.py").string();
    std::ofstream(script) << R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = []
out.append(",".join(wb.sheetnames))
ws = wb["Second"]
out.append(repr((ws["A1"].value, ws["B1"].value, ws["C1"].value, ws["A1"].font.b, ws["B1"].font.b)))
out.append(repr(ws.row_dimensions[3].height))
out.append(repr([b.id for b in ws.row_breaks.brk]))
out.append(repr([s.sheet_state for s in wb.worksheets]))
out.append(wb.active.title + " " + ws.sheet_view.selection[0].activeCell)
out.append(repr(wb["First"]["A1"].value))
print("\n".join(out))
)";
    const std::string result = (dir / "result.txt").string();
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path + " > " + result + " 2>&1").c_str()), 0)
        << ReadFileBytes(result);
    EXPECT_EQ(ReadFileBytes(result),
              "First,Second,Templates\n"
              "('Stand', 12.5, 7, True, False)\n"
              "33.0\n"
              "[19]\n"
              "['veryHidden', 'visible', 'hidden']\n"
              "Second C1\n"
              "'Title'\n");
}

// What the package writer must get right beyond plain values: markup and
// control characters in texts, edge spaces, 8-bit texts, every format
// property, widths, the far corner of the sheet, non-finite numbers, and a
// zip that checks out.
TEST_F(Layer, SavedFileKeepsTextsFormatsAndWidths) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    xlsx::CellFormat fancy;
    fancy.italic = fancy.border = fancy.wrap = true;
    fancy.align = 3;
    fancy.fontSize = 14;
    fancy.fill = 0xC0FFEE;
    fancy.numberFormat = "#,##0.0\" ac\"";
    const int fancyIndex = wb.FormatIndex(fancy);
    xlsx::CellFormat centred;
    centred.align = 2;
    centred.numberFormat = "0.00";
    const int centredIndex = wb.FormatIndex(centred);
    xlsx::Sheet& sheet = wb.SheetAt(2);
    sheet.columnWidths[1] = 20.0;
    sheet.SetText(0, 0, "a < b & \"c\" > d");
    sheet.SetText(1, 0, "  edged  ");
    sheet.SetText(2, 0, std::string("Caf\xE9 \x96 ok"));  // Windows-1252 e-acute and en dash
    sheet.SetText(3, 0, std::string("tab\there\x01"));
    sheet.SetCell(4, 1, xlsx::Cell{xlsx::Cell::Number, 1234.5, "", fancyIndex});
    sheet.SetCell(5, 1, xlsx::Cell{xlsx::Cell::Number, 0.1 + 0.2, "", centredIndex});
    sheet.SetCell(6, 1, xlsx::Cell{xlsx::Cell::Empty, 0.0, "", fancyIndex});  // a formatted blank
    sheet.SetNumber(7, 1, std::nan(""));
    sheet.SetNumber(8, 26, -1e-300);
    sheet.SetNumber(1048575, 16383, 42);
    // The same texts again, on this sheet and another: stored once, read back everywhere.
    sheet.SetText(9, 2, "  edged  ");
    wb.SheetAt(1).SetText(1, 1, "a < b & \"c\" > d");
    const std::string path = (dir / "out.xlsx").string();
    ExcelSaveWorkbookAs(path);

    const std::string out = RunPython(R"(
import sys, zipfile, openpyxl
assert zipfile.ZipFile(sys.argv[1]).testzip() is None
ws = openpyxl.load_workbook(sys.argv[1])["Second"]
for r in range(1, 5): print(repr(ws.cell(r, 1).value))
b5 = ws["B5"]
print(b5.value, b5.font.i, b5.font.sz, b5.border.left.style, b5.fill.fgColor.rgb, b5.alignment.horizontal,
      b5.alignment.wrap_text, b5.number_format)
print(repr(ws["B6"].value), ws["B6"].number_format, ws["B6"].alignment.horizontal)
print(ws["B7"].value, ws["B7"].font.i, repr(ws["B8"].value), ws["AA9"].value, ws["XFD1048576"].value)
print(ws.column_dimensions["B"].width, ws.max_row, ws.max_column)
print(repr(ws["C10"].value), repr(ws.parent["First"]["B2"].value), ws.parent["First"]["A1"].value)
)", path);
    EXPECT_EQ(out,
              "'a < b & \"c\" > d'\n"
              "'  edged  '\n"
              "'Caf\xC3\xA9 \xE2\x80\x93 ok'\n"
              "'tab\\there_x0001_'\n"  // Excel's escape of a control character; openpyxl leaves it as it is
              "1234.5 True 14.0 thin FFC0FFEE right True #,##0.0\" ac\"\n"
              "0.30000000000000004 0.00 center\n"
              "None True None -1e-300 42\n"
              "20.7109375 1048576 16384\n"
              "'  edged  ' 'a < b & \"c\" > d' Title\n");
}

// A sheet long enough to be written in many pieces side by side: every cell
// reads back where it was put (texts numbered across pieces and sheets,
// converted texts, gaps, formats, heights and breaks), the joined pieces pass
// the zip's checksums, and the file is the same byte for byte whatever the
// number of threads.
TEST_F(Layer, ALongSheetWrittenInPiecesReadsBackTheSameOnAnyNumberOfThreads) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    xlsx::Sheet& sheet = wb.SheetAt(2);
    constexpr int kRows = 3000, kColumns = 20;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if ((r + c) % 13 == 0) continue;
            if ((r * 7 + c) % 5 == 0)
                sheet.SetText(r, c, "t" + std::to_string((r * c) % 97));
            else if ((r + c) % 11 == 0)
                sheet.SetText(r, c, "Caf\xE9 " + std::to_string(r % 3));
            else
                sheet.SetNumber(r, c, r * 0.01 + c);
        }
        if (r % 500 == 7) sheet.rows[r].height = 21.0;
        if (r % 1000 == 999) sheet.rows[r].pageBreak = true;
    }
    sheet.SetCell(5, 3, xlsx::Cell{xlsx::Cell::Number, 2.5, "", 2});
    wb.SheetAt(3).SetText(9, 9, "t5");  // a text of the long sheet again, on a later sheet
    const std::filesystem::path saved = SaveOnThreads("out", {1, 3, 8});
    const std::string out = RunPython(R"(
import sys, zipfile, openpyxl
paths = open(sys.argv[1]).read().split()
parts = []
for p in paths:
    z = zipfile.ZipFile(p)
    assert z.testzip() is None
    parts.append({n: z.read(n) for n in z.namelist()})
files = [open(p, "rb").read() for p in paths]
print(all(p == parts[0] for p in parts), all(f == files[0] for f in files),
      len(parts[0]["xl/worksheets/sheet2.xml"]) > 300000)
wb = openpyxl.load_workbook(paths[-1])
ws = wb["Second"]
bad = []
for r in range(3000):
    for c in range(20):
        v = ws.cell(r + 1, c + 1).value
        if (r + c) % 13 == 0: want = None
        elif (r * 7 + c) % 5 == 0: want = "t%d" % ((r * c) % 97)
        elif (r + c) % 11 == 0: want = "Caf\u00e9 %d" % (r % 3)
        else: want = r * 0.01 + c
        if (r, c) == (5, 3): want = 2.5
        if v != want: bad.append((r, c, v, want))
print(len(bad), bad[:3])
print(ws["D6"].value, ws["D6"].number_format, ws.row_dimensions[508].height, [b.id for b in ws.row_breaks.brk])
print(wb["Templates"]["J10"].value, ws.max_row, ws.max_column)
)", saved);
    EXPECT_EQ(out,
              "True True True\n"
              "0 []\n"
              "2.5 0.00 21.0 [999, 1999, 2999]\n"
              "t5 3000 20\n");
}

// A list repeats a column's text down its rows, in runs that cross the
// pieces a long sheet is written in: every text cell reads back as its own
// text, from rows held in memory and rows kept in a file alike, and the
// shared table counts each use and each text once.
TEST_F(Layer, TextsRepeatedDownAColumnReadBackAsTheirOwnTexts) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    wb.AddSheet("Held");
    wb.AddSheet("Kept");
    constexpr int kRows = 4000;
    // By column: the length of its runs of one text (0: a number column);
    // columns 66 and 70 lie past the first columns.
    const std::vector<std::pair<int, int>> columns = {{0, 4000}, {1, 1},  {2, 2},   {3, 7},    {4, 0},
                                                      {5, 333},  {6, 1},  {7, 1500}, {66, 3},  {70, 1}};
    auto text = [](int r, int c, int run) {
        // Column 6 alternates two texts; column 3 turns a text to Windows-1252 every other run.
        if (c == 6) return std::string(r % 2 ? "odd" : "even");
        std::string t = "c" + std::to_string(c % 4) + "-" + std::to_string(r / run);
        if (c == 3 && (r / run) % 2) t += " Caf\xE9";
        return t;
    };
    xlsx::RowBatch batch;
    for (int r = 0; r < kRows; ++r) {
        for (const auto& [c, run] : columns) {
            if ((r + c) % 17 == 0) continue;  // a gap: the next text of the column is met two rows down
            if (run == 0) {
                wb.SheetAt(4).SetNumber(r, c, r);
                batch.Number(c, r);
            } else {
                wb.SheetAt(4).SetText(r, c, text(r, c, run));
                batch.Text(c, text(r, c, run));
            }
        }
        batch.EndRow();
    }
    wb.SheetAt(5).StreamRows(0, std::move(batch));
    const std::filesystem::path saved = SaveOnThreads("runs", {1, 8});
    std::ofstream expected(dir / "runs.expected");
    for (int r = 0; r < kRows; ++r)
        for (const auto& [c, run] : columns)
            if ((r + c) % 17 != 0 && run != 0) expected << r << "\t" << c << "\t" << text(r, c, run) << "\n";
    expected.close();
    const std::string out = RunPython(R"py(
import sys, zipfile, openpyxl, re
paths = open(sys.argv[1]).read().split()
print(open(paths[0], "rb").read() == open(paths[1], "rb").read())
want = {}
for line in open(sys.argv[1].replace(".txt", ".expected"), encoding="cp1252"):
    r, c, t = line.rstrip("\n").split("\t")
    want[(int(r), int(c))] = t
wb = openpyxl.load_workbook(paths[-1])
for name in ("Held", "Kept"):
    ws = wb[name]
    got = {(cell.row - 1, cell.column - 1): cell.value for row in ws.iter_rows() for cell in row
           if isinstance(cell.value, str)}
    bad = [(k, got.get(k), v) for k, v in want.items() if got.get(k) != v] + [k for k in got if k not in want]
    print(name, len(bad), bad[:3])
z = zipfile.ZipFile(paths[-1])
sst = z.read("xl/sharedStrings.xml").decode()
count, unique = map(int, re.search(r'count="(\d+)" uniqueCount="(\d+)"', sst).groups())
texts = re.findall(r"<si>(.*?)</si>", sst)
cells = sum(z.read(n).decode().count(' t="s"') for n in z.namelist() if n.startswith("xl/worksheets/"))
print(count == cells, unique == len(texts) == len(set(texts)))
)py", saved);
    EXPECT_EQ(out, "True\nHeld 0 []\nKept 0 []\nTrue True\n");
}

// Many short sheets and long ones between them: the sheets' pieces are
// written side by side across sheets, so an entry may begin in one window of
// pieces and end in the next. Every sheet reads back whole with its texts
// numbered in workbook order, and the file is the same byte for byte on 1, 2
// and 8 threads.
TEST_F(Layer, ManyShortSheetsBesideLongOnesReadBackTheSameOnAnyNumberOfThreads) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    xlsx::Workbook& wb = ExcelWorkbook();
    constexpr int kSheets = 45;
    for (int k = 0; k < kSheets; ++k) {
        xlsx::Sheet& sheet = wb.AddSheet("S" + std::to_string(k));
        const int rows = k % 15 == 7 ? 2500 : 3 + k % 4;  // every fifteenth long: many pieces
        for (int r = 0; r < rows; ++r) {
            sheet.SetText(r, 0, "k" + std::to_string((k + r) % 7));
            sheet.SetNumber(r, 1, k * 1000 + r);
            if (rows > 100)
                for (int c = 2; c < 12; ++c) sheet.SetNumber(r, c, r * 0.5 + c);
        }
    }
    const std::filesystem::path saved = SaveOnThreads("many", {1, 2, 8});
    const std::string out = RunPython(R"(
import sys, zipfile, openpyxl
paths = open(sys.argv[1]).read().split()
for p in paths:
    assert zipfile.ZipFile(p).testzip() is None
files = [open(p, "rb").read() for p in paths]
print(all(f == files[0] for f in files))
wb = openpyxl.load_workbook(paths[0])
bad = []
for k in range(45):
    ws = wb["S%d" % k]
    rows = 2500 if k % 15 == 7 else 3 + k % 4
    if ws.max_row != rows: bad.append((k, ws.max_row))
    for r in (0, rows - 1):
        if ws.cell(r + 1, 1).value != "k%d" % ((k + r) % 7) or ws.cell(r + 1, 2).value != k * 1000 + r:
            bad.append((k, r))
print(bad)
)", saved);
    EXPECT_EQ(out, "True\n[]\n");
}

// A save that the disk refuses part way through a long sheet, its pieces on
// threads: the save gives the reason and stops (none of its threads is left
// waiting), leaves no file of its own behind, keeps the earlier file as it
// was, and the next save writes the whole workbook.
TEST_F(Layer, ASaveRefusedPartWayStopsEveryThreadAndKeepsTheEarlierFile) {
    xlsx::Workbook& wb = ExcelWorkbook();
    xlsx::Sheet& sheet = wb.SheetAt(2);
    for (int r = 0; r < 20000; ++r)
        for (int c = 0; c < 12; ++c) sheet.SetNumber(r, c, std::sqrt(r * 13.0 + c));
    xlsx::Sheet& list = wb.AddSheet("Kept");
    xlsx::RowBatch batch;
    for (int r = 0; r < 20000; ++r) {
        batch.Number(0, std::cbrt(r + 0.5));
        batch.Text(1, "n" + std::to_string(r % 300));
        batch.EndRow();
    }
    list.StreamRows(0, std::move(batch));
    const std::string path = (dir / "refused.xlsx").string();
    { std::ofstream(path) << "earlier"; }
    // Files past 256 KB are refused (the signal the limit raises ignored).
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 256 * 1024;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<std::string> errors;
    for (int threads : {1, 2, 8}) {
        std::string error;
        EXPECT_FALSE(wb.SaveAs(path, &error, threads)) << threads;
        errors.push_back(error);
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("the disk refused the data"), std::string::npos) << error;
    }
    std::ifstream earlier(path);
    std::string text;
    earlier >> text;
    EXPECT_EQ(text, "earlier");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files += entry.path().filename().string().find("refused") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1u);
    std::string error;
    EXPECT_TRUE(wb.SaveAs(path, &error, 8)) << error;
    EXPECT_GT(std::filesystem::file_size(path), std::size_t{256 * 1024});
}

// The one-pass writer: rows as they come, a row's columns in any order (a
// column written twice keeps its last value), a row before the held one
// dropped; refused sheet names; a file that cannot be written keeps an
// earlier one.
// A typed text that looks like an escape code keeps its underscore escaped,
// so a reader that decodes the codes as Excel does (the stored texts read
// with openpyxl's unescape, which applies that rule) shows it as typed.
TEST(StreamingWorkbook, TypedEscapeCodesReadBackAsTyped) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::vector<std::string> texts = {"Lot _x0041_", "_x005F_", "a_x00e9_b_x0041_", "_x41_ _X0041_ _x004G_"};
    const std::string path = (MakeTempDir("xlsx_escape") / "escape.xlsx").string();
    {
        XlsxWorkbook book(path);
        ASSERT_TRUE(book.AddSheet("Texts"));
        for (std::size_t i = 0; i < texts.size(); ++i) book.WriteText(static_cast<int>(i), 0, texts[i]);
        ASSERT_TRUE(book.Close()) << book.Error();
    }
    std::string expected;
    for (const std::string& t : texts) expected += t + "\n";
    EXPECT_EQ(RunPython(R"(
import sys, zipfile, xml.etree.ElementTree as ET
from openpyxl.utils.escape import unescape
t = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}t'
for item in ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml')).iter(t): print(unescape(item.text))
)", path), expected);
}

// Each streamed sheet states the range its cells span before its rows, as
// readers that stream a sheet need: an empty sheet A1, a single cell alone,
// and empty texts not counted.
TEST(StreamingWorkbook, EachSheetStatesTheRangeItsCellsSpan) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::string path = (MakeTempDir("xlsx_dimension") / "ranges.xlsx").string();
    {
        XlsxWorkbook book(path);
        ASSERT_TRUE(book.AddSheet("Empty"));
        ASSERT_TRUE(book.AddSheet("One"));
        book.WriteText(2, 1, "B3");
        ASSERT_TRUE(book.AddSheet("Gaps"));
        book.WriteText(1, 2, "C2");
        book.WriteNumber(4, 0, 5.0);
        book.WriteText(4, 5, "");  // nothing written
        book.WriteNumber(6, 3, std::nan(""));  // nothing written
        ASSERT_TRUE(book.Close()) << book.Error();
    }
    EXPECT_EQ(RunPython(R"py(
import sys, re, zipfile, openpyxl
z = zipfile.ZipFile(sys.argv[1])
full = openpyxl.load_workbook(sys.argv[1])
ro = openpyxl.load_workbook(sys.argv[1], read_only=True)
for i, ws in enumerate(full.worksheets, 1):
    stated = re.search(rb'<dimension ref="([A-Z0-9:]+)"/><sheetViews', z.read('xl/worksheets/sheet%d.xml' % i)).group(1).decode()
    print(ws.title, stated, ro[ws.title].calculate_dimension(), ws.calculate_dimension())
)py", path),
              "Empty A1 A1:A1 A1:A1\nOne B3 B3:B3 B3:B3\nGaps A2:C5 A2:C5 A2:C5\n");
}

TEST(StreamingWorkbook, RowsNamesAndFailures) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::filesystem::path dir = MakeTempDir("xlsx_stream");
    const std::string path = (dir / "grid.xlsx").string();
    {
        XlsxWorkbook book(path);
        ASSERT_TRUE(book.AddSheet("Trees"));
        for (const char* refused : {"Trees", "TREES", "a/b", "'quoted'", "", "abcdefghijklmnopqrstuvwxyz012345"})
            EXPECT_FALSE(book.AddSheet(refused)) << refused;
        book.WriteText(0, 2, "Dbh");
        book.WriteText(0, 0, "Species & code");
        book.WriteNumber(0, 2, 14.25);  // replaces the text
        book.WriteNumber(2, 1, std::nan(""));
        book.WriteNumber(3, 0, 1e15);
        book.WriteText(1, 0, "too late");
        ASSERT_TRUE(book.AddSheet("Caf\xC3\xA9"));
        book.WriteText(0, 0, "Species & code");
        ASSERT_TRUE(book.Close()) << book.Error();
    }
    EXPECT_EQ(RunPython(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames, wb.active.title)
ws = wb["Trees"]
print([[c.value for c in r] for r in ws.iter_rows()])
print(wb.worksheets[1]["A1"].value)
)", path),
              "['Trees', 'Caf\xC3\xA9'] Trees\n"
              "[['Species & code', None, 14.25], [None, None, None], [None, None, None], [1000000000000000.0, None, None]]\n"
              "Species & code\n");

    WriteFileBytes(dir / "file", "x");
    XlsxWorkbook failing((dir / "file" / "x.xlsx").string());
    EXPECT_FALSE(failing.AddSheet("Trees") && failing.Close());
    EXPECT_FALSE(failing.Error().empty());
    const auto before = std::filesystem::file_size(path);
    {
        XlsxWorkbook again(path);
        ASSERT_TRUE(again.AddSheet("Trees"));
    }
    EXPECT_NE(std::filesystem::file_size(path), before);  // replaced whole at the close
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // no temporary file left
}

}  // namespace
