// Grid extras of the entry forms: row and column moves, type read-backs and
// setters, printing through the dialog hook, and exports read back by
// Python's openpyxl and csv modules and by poppler.
#include "core/gui/GridPrinting.h"
#include "core/gui/SpreadWrapper.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using qvtest::Data;

namespace {

using qvtest::RunCommand;
using qvtest::RunPython;

struct GridExtras : ::testing::Test {
    std::unique_ptr<CSpreadGrid> grid = qvtest::MakeGrid(4, 10);
    SpreadOCX_To_DLL w;
    void SetUp() override { w.AttachControl(grid.get()); }
    void TearDown() override { SetGridPrintDialogHook({}); }
    void At(int col, int row) {
        w.SetCol(col);
        w.SetRow(row);
    }
    void FillListing() {
        SS_CELLTYPE number;
        SSSetTypeNumber(grid.get(), &number, 0, 1, 0, 999, 0);
        SSSetCellTypeRange(grid.get(), 3, 1, 3, -1, &number);
        const char* headers[] = {"Plot", "Date", "Dbh", "Note"};
        for (int c = 1; c <= 4; ++c) SSSetData(grid.get(), c, 0, headers[c - 1]);
        SSSetData(grid.get(), 1, 1, "P1");
        SSSetData(grid.get(), 2, 1, "Dec 14, 2026");
        SSSetData(grid.get(), 3, 1, "12.5");
        SSSetData(grid.get(), 4, 1, "say \"hi\"");
        SSSetData(grid.get(), 1, 2, "P2");
        SSSetData(grid.get(), 3, 2, "8");
    }
};

TEST_F(GridExtras, RowAndColumnMovesActOnExactlyTheirCount) {
    for (int r = 1; r <= 4; ++r) SSSetData(grid.get(), 1, r, std::to_string(r).c_str());
    EXPECT_EQ(w.InsertRows(2, 1), 1);
    EXPECT_EQ(Data(grid.get(), 1, 1), "1");
    EXPECT_EQ(Data(grid.get(), 1, 2), "");
    EXPECT_EQ(Data(grid.get(), 1, 3), "2");
    EXPECT_EQ(w.DeleteRows(1, 2), 1);
    EXPECT_EQ(Data(grid.get(), 1, 1), "2");
    EXPECT_EQ(Data(grid.get(), 1, 3), "4");
    EXPECT_EQ(w.GetMaxRows(), 10);

    SSSetData(grid.get(), 2, 0, "B");
    SSSetData(grid.get(), 2, 1, "b1");
    SSShowCol(grid.get(), 3, 0);
    EXPECT_EQ(w.InsertCols(2, 1), 1);
    EXPECT_EQ(Data(grid.get(), 3, 0), "B");
    EXPECT_EQ(Data(grid.get(), 3, 1), "b1");
    EXPECT_TRUE(SSIsColHidden(grid.get(), 4)) << "the hidden column moved along";
    EXPECT_EQ(w.CopyCols(3, 3, 1), 1);
    EXPECT_EQ(Data(grid.get(), 1, 1), "b1");
    EXPECT_EQ(w.DeleteCols(1, 1), 1);
    EXPECT_EQ(Data(grid.get(), 2, 1), "b1");
    EXPECT_TRUE(SSIsColHidden(grid.get(), 3));
}

TEST_F(GridExtras, CellTypeReadBacksAndSettersKeepToTheirKinds) {
    At(1, 1);
    w.SetEditCell(20);
    EXPECT_EQ(w.SetTypeComboBoxMaxDrop(4), 0) << "an edit cell has no drop-down";
    EXPECT_EQ(w.SetTypeCheckAlign(0x200000), 0);
    w.SetTypeMaxEditLen(7);
    SS_CELLTYPE ct;
    SSGetCellType(grid.get(), 1, 1, &ct);
    EXPECT_EQ(ct.EditLength, 7);
    EXPECT_EQ(w.GetTypeHAlign(), 0x100000);

    At(2, 1);
    w.SetComboCell("a\tb");
    EXPECT_EQ(w.GetTypeComboBoxEditable(), 0);
    w.SetTypeMaxEditLen(9);
    w.SetTypeComboBoxMaxDrop(3);
    SSGetCellType(grid.get(), 2, 1, &ct);
    EXPECT_EQ(ct.MaxLength, 9);
    EXPECT_EQ(ct.ListRows, 3);
    EXPECT_EQ(ct.EditLength, 0) << "a list cell's edit length is its list's";

    At(3, 1);
    w.SetCheckBoxCell("x");
    EXPECT_EQ(w.SetTypeCheckAlign(0x123), 0);
    EXPECT_EQ(w.SetTypeCheckAlign(0x400000), 1);
    EXPECT_EQ(w.GetTypeHAlign(), 0x400000);

    At(4, 1);
    w.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, 50.0, -2.0, 3);
    EXPECT_EQ(w.GetTypeNumberMax(), 50.0);
    EXPECT_EQ(w.GetTypeNumberMin(), -2.0);
    EXPECT_EQ(w.GetTypeNumberDecPlaces(), 3);
}

TEST_F(GridExtras, TextExportQuotesFieldsThatWouldShiftColumns) {
    FillListing();
    const auto path = qvtest::MakeTempDir("csv") / "listing.csv";
    ASSERT_EQ(w.ExportToTextFile(path.string(), "", ",", "\r\n", 9, ""), 1);
    const std::string script =
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
        "print(len(rows)); print('|'.join(rows[1])); print('|'.join(rows[2]))\n";
    const std::string out = RunPython(script, path);
    EXPECT_EQ(out, "3\nP1|Dec 14, 2026|12.5|say \"hi\"\nP2||8.0|\n");
    // A path below a regular file cannot be written.
    EXPECT_EQ(w.ExportToTextFile((path / "x.csv").string(), "", ",", "\r\n", 9, ""), 0);
}

TEST_F(GridExtras, ExcelExportKeepsNumbersNumeric) {
    FillListing();
    const auto path = qvtest::MakeTempDir("xlsx") / "listing.xlsx";
    ASSERT_EQ(w.ExportToExcel(path.string(), "RawData", ""), 1);
    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1])['RawData']\n"
        "print(ws.cell(1,3).value, type(ws.cell(2,3).value).__name__, ws.cell(2,3).value, ws.cell(2,2).value, ws.max_row)\n";
    const std::string out = RunPython(script, path);
    EXPECT_EQ(out, "Dbh float 12.5 Dec 14, 2026 3\n");
    EXPECT_EQ(w.ExportToExcel((path / "x.xlsx").string(), "RawData", ""), 0);
}

TEST_F(GridExtras, PrintingGoesThroughTheDialogAndReportsFailure) {
    FillListing();
    SpreadOCX_To_DLL detached;
    int dialogs = 0;
    SetGridPrintDialogHook([&](QPrinter&, QWidget*) { return ++dialogs, 0; });
    EXPECT_EQ(PrintGridWithDialog(detached, nullptr, "", 1140, 1140), 1);
    EXPECT_EQ(dialogs, 0) << "no dialog without a grid";
    EXPECT_EQ(PrintGridWithDialog(w, nullptr, "", 1140, 1140), 1) << "cancelled";
    EXPECT_EQ(dialogs, 1);

    const auto dir = qvtest::MakeTempDir("print");
    const auto pdf = dir / "grid.pdf";
    SetGridPrintDialogHook([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return 1;
    });
    ASSERT_EQ(PrintGridWithDialog(w, nullptr, "", 1140, 1140), 0);
    const std::string info = RunCommand("pdfinfo " + pdf.string());
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(info[info.find_first_not_of(' ', pages + 6)], '1') << info;
    const std::string text = RunCommand("pdftotext -layout " + pdf.string() + " -");
    EXPECT_NE(text.find("Dec 14, 2026"), std::string::npos) << text;
    EXPECT_NE(text.find("12.5"), std::string::npos) << text;

    std::ofstream(dir / "plain") << "x";
    SetGridPrintDialogHook([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir / "plain" / "grid.pdf").string()));
        return 1;
    });
    EXPECT_EQ(PrintGridWithDialog(w, nullptr, "", 1140, 1140), 1) << "a printer that does not open printed nothing";
}

}  // namespace
