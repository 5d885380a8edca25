// The tree data listing: every tree with data of the listed plots, with the
// plot columns first; saved as a workbook read back by openpyxl, as tab
// delimited text, printed to PDF and read back by pdftotext; a double click
// names the tree to open.
#include <QApplication>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "core/FileDialogs.h"
#include "io/imports/AsciiCruiseReader.h"
#include "core/gui/GridPrinting.h"
#include "platform/grid/SpreadGrid.h"
#include "reports/SampleCruise.h"
#include "tests/document/WindowRecorder.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/ui/grids/TreeFormTestSupport.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/StumpHtInFeetInput.h"
#include "ui/grids/TreeDataListing.h"

namespace {

using qvtreeform::Segment;

// The column whose header reads header, 0 when none does.
int ColumnHeaded(HSPREAD h, const std::string& header) {
    for (int c = 1; c <= SSGetMaxCols(h); ++c)
        if (qvtest::Data(h, c, 0) == header) return c;
    return 0;
}

void ExpectNoHiddenColumn(HSPREAD h) {
    for (int c = 1; c <= SSGetMaxCols(h); ++c) EXPECT_FALSE(SSIsColHidden(h, c)) << c;
}

class SaveTo : public FileDialogProvider {
public:
    std::string path;
    int asked = 0;
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        ++asked;
        title = request.title;
        if (path.empty()) return false;
        *chosen = path;
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
    std::string title;
};

struct Listing : qvtreeform::TreeFormFixture {
    SaveTo files;
    int fileType = 2;
    void SetUp() override {
        TreeFormFixture::SetUp();
        SetFileDialogProvider(&files);
        SetGridFileTypePrompt([this](int& type) {
            type = fileType;
            return fileType >= 0 ? 1 : 0;
        });
        // Two plots of one page: plot 1 holds two trees, plot 2 one.
        for (std::uint32_t p = 0; p < 2; ++p) {
            doc->CurrentPlot = static_cast<std::int32_t>(p);
            doc->InitNewPlotHeader(0);
            doc->PlotId = p == 0 ? "P1" : "P2";
            doc->StratumId = "S";
            doc->ResetTreeRows(doc->RowsPerPage, 0, 0, "");
            const int trees = p == 0 ? 2 : 1;
            for (int r = 0; r < trees; ++r) {
                doc->TreeSpecies[static_cast<std::size_t>(r)] = r == 0 ? "DF" : "WH";
                doc->TreeCount[static_cast<std::size_t>(r)] = 1;
                doc->TreeDbh[static_cast<std::size_t>(r)] = 10.0f + static_cast<float>(p * 10 + r);
            }
            doc->TreeSegments[0] = Segment(1, 6, 16.0f);
            const std::uint32_t page = doc->NextPageNumber++;
            ASSERT_EQ(doc->WriteTreePage(page), 1);
            doc->PageList.fill(0xFFFFFFFFu);
            doc->PageList[0] = page;
            doc->PagesInUse = 1;
            ASSERT_EQ(doc->WritePlotHeader(p), 1);
        }
        doc->PlotCount = 2;
        doc->CurrentPlot = 0;
        doc->ReadPlotHeader(0);
        doc->SetModifiedFlag(false);
    }
    // The grid's print dialog answers OK and prints into the PDF file pdf.
    static void PrintTo(const std::filesystem::path& pdf) {
        SetGridPrintDialogHook([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            return 1;
        });
    }
    void TearDown() override {
        SetGridPrintDialogHook({});
        SetGridFileTypePrompt({});
        SetFileDialogProvider(nullptr);
        TreeFormFixture::TearDown();
    }
};

TEST_F(Listing, ListsEveryTreeWithPlotColumnsFirstAndGrades) {
    auto form = CreateTreeDataListing(*doc, {0, 1}, true);
    HSPREAD h = form->TreeGrid().GridWindow();
    EXPECT_EQ(qvtest::Data(h, 1, 0), "PlotID");
    EXPECT_EQ(qvtest::Data(h, 7, 0), "Tree");
    EXPECT_EQ(qvtest::Data(h, 8, 0), "SpC") << "the tree columns follow the plot columns";
    // The columns the layout hides are gone; the grade columns follow the shown ones.
    ExpectNoHiddenColumn(h);
    EXPECT_FALSE(form->listingRemovedColumns.empty()) << "the default layout hides columns";
    const int dbh = ColumnHeaded(h, "Dbh"), product = ColumnHeaded(h, "Tree Product"), sl1 = ColumnHeaded(h, "SL1");
    ASSERT_GT(dbh, 0);
    ASSERT_GT(product, 0);
    ASSERT_GT(sl1, 0);
    EXPECT_EQ(qvtest::Data(h, sl1 - 1, 0), "SHt");
    EXPECT_EQ(qvtest::Data(h, sl1 + 1, 0), "SG1");
    EXPECT_EQ(SSGetMaxRows(h), 3) << "as many rows as trees";
    EXPECT_EQ(qvtest::Data(h, 1, 1), "P1");
    EXPECT_EQ(qvtest::Data(h, 8, 2), "WH");
    EXPECT_EQ(qvtest::Data(h, 1, 3), "P2");
    EXPECT_EQ(qvtest::Data(h, 5, 3), "2");
    EXPECT_EQ(qvtest::Data(h, 7, 3), "1");
    EXPECT_EQ(qvtest::Data(h, dbh, 3), "20.0");
    EXPECT_EQ(qvtest::Data(h, 8, 4), "") << "three trees, three rows";
    EXPECT_EQ(qvtest::Data(h, sl1 + 1, 1), "G2");
    EXPECT_EQ(qvtest::Data(h, product, 1), "G-Auto") << "the product by name";
    EXPECT_EQ(qvtest::Data(h, product, 2), "Auto");
    EXPECT_TRUE(SSGetLock(h, dbh, 1)) << "every cell of the listing is locked";
    EXPECT_FALSE(form->IsItemVisible(CHtInFeetInput::kOk));
    EXPECT_EQ(form->GetItemText(CHtInFeetInput::kCancel), "Quit");
    EXPECT_EQ(form->windowTitle().toStdString(), "Plot Tree Data") << "its own title, not the entry form's";
    form->grab().save(QString::fromStdString(qvguitest::RenderPath("tree_data_listing.png")));
    EXPECT_FALSE(doc->IsModified()) << "listing changes nothing";
    EXPECT_EQ(doc->PlotId, "P1") << "the current plot is read back";

    std::vector<int> opened;
    form->listingOpen = [&](int plot, int page, int tree) { opened = {plot, page, tree}; };
    form->HandleCellDoubleClick(10, 3);
    EXPECT_EQ(opened, (std::vector<int>{2, 1, 1}));
    opened.clear();
    form->HandleCellDoubleClick(10, 9);
    EXPECT_TRUE(opened.empty()) << "an empty row does nothing";
}

TEST_F(Listing, ARefillPutsEveryValueUnderItsHeaderAgain) {
    auto form = CreateTreeDataListing(*doc, {0, 1}, true);
    HSPREAD h = form->TreeGrid().GridWindow();
    const int columns = SSGetMaxCols(h);
    const int dbh = ColumnHeaded(h, "Dbh"), sl1 = ColumnHeaded(h, "SL1");
    ASSERT_FALSE(form->listingRemovedColumns.empty());
    // The entry form changed plot 2's tree and added a second one.
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    doc->TreeDbh[0] = 33.0f;
    doc->TreeSpecies[1] = "WH";
    doc->TreeCount[1] = 1;
    doc->TreeDbh[1] = 9.0f;
    ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);

    EXPECT_EQ(FillTreeDataListing(*doc, *form, {0, 1}, true), 4);
    EXPECT_EQ(SSGetMaxCols(h), columns);
    EXPECT_EQ(SSGetMaxRows(h), 4);
    ExpectNoHiddenColumn(h);
    EXPECT_EQ(ColumnHeaded(h, "Dbh"), dbh);
    EXPECT_EQ(ColumnHeaded(h, "SL1"), sl1);
    EXPECT_EQ(qvtest::Data(h, dbh, 3), "33.0");
    EXPECT_EQ(qvtest::Data(h, dbh, 4), "9.0");
    EXPECT_EQ(qvtest::Data(h, 8, 4), "WH");
    EXPECT_EQ(qvtest::Data(h, sl1 + 1, 1), "G2");
}

// Plot positions are packed degrees, minutes and seconds with three decimals
// of a second (about 3 cm), in the listing and in its workbook: 46.123456 is
// 46 07' 24.44", -92.1015 is 92 06' 05.40" with the sign ahead.
TEST_F(Listing, CoordinatesKeepTheirPrecision) {
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    doc->Latitude = 46.123456;
    doc->Longitude = -92.1015;
    ASSERT_EQ(doc->WritePlotHeader(1), 1);
    auto form = CreateTreeDataListing(*doc, {0, 1}, false);
    HSPREAD h = form->TreeGrid().GridWindow();
    EXPECT_EQ(std::stod(qvtest::Data(h, 3, 3)), 460724.44);
    EXPECT_EQ(std::stod(qvtest::Data(h, 4, 3)), -920605.4);
    fileType = 0;
    files.path = (qvtest::MakeTempDir("listing") / "trees.xlsx").string();
    presenter.QueueAnswer(IDYES);
    ASSERT_EQ(SaveGridDataAs(form->TreeGrid(), "/cruises/tract.qvd"), files.path);
    EXPECT_EQ(qvtest::RunPython("import openpyxl,sys\n"
                                "ws=openpyxl.load_workbook(sys.argv[1])['RawData']\n"
                                "print(ws.cell(1,4).value, ws.cell(4,3).value, ws.cell(4,4).value)\n",
                                files.path),
              "Longitude 460724.44 -920605.4\n");

    // Packed degrees, minutes and seconds show three decimals of a second.
    for (int c = 1; c <= form->TreeGrid().GetMaxCols(); ++c) SSShowCol(h, c, c == 3 || c == 4);
    fileType = 2;
    files.path = (qvtest::MakeTempDir("listing") / "trees.txt").string();
    presenter.QueueAnswer(IDNO);
    ASSERT_EQ(SaveGridDataAs(form->TreeGrid(), "/cruises/tract.qvd"), files.path);
    const std::string text = qvtest::ReadFileBytes(files.path);
    EXPECT_NE(text.find("\r\n460724.440\t-920605.400\r\n"), std::string::npos) << text;
}

// The listing the print command makes: with header lines, a line with the
// plot's identity and position (four decimals of a second, page and tree 0)
// ahead of its trees; a deleted plot's lines carry its number negated, and
// neither opens anything on a double click; the grade question comes once,
// at the first tree with a segment string, and a refill keeps its answer.
TEST_F(Listing, HeaderLinesDeletedPlotsAndTheGradeQuestion) {
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    doc->PlotStatus = 0;
    doc->Latitude = -33.5125;
    doc->Longitude = 18.25;
    ASSERT_EQ(doc->WritePlotHeader(1), 1);
    presenter.QueueAnswer(IDYES);
    TreeListingChoices choices;
    choices.headerLines = true;
    auto form = CreateTreeDataListing(*doc, {0, 1}, choices);
    HSPREAD h = form->TreeGrid().GridWindow();

    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Print tree grade data?");
    EXPECT_GT(ColumnHeaded(h, "SL1"), 0) << "yes adds the grade columns";
    EXPECT_EQ(SSGetMaxRows(h), 5) << "two header lines and three trees";
    struct Line {
        int row;
        const char* plotId;
        const char* plot;
        const char* page;
        const char* tree;
    };
    for (const Line& l : {Line{1, "P1", "1", "0", "0"}, Line{2, "P1", "1", "1", "1"}, Line{3, "P1", "1", "1", "2"},
                          Line{4, "P2", "-2", "0", "0"}, Line{5, "P2", "-2", "1", "1"}}) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(qvtest::Data(h, 1, l.row), l.plotId);
        EXPECT_EQ(qvtest::Data(h, 5, l.row), l.plot);
        EXPECT_EQ(qvtest::Data(h, 6, l.row), l.page);
        EXPECT_EQ(qvtest::Data(h, 7, l.row), l.tree);
    }
    EXPECT_EQ(qvtest::Data(h, 8, 1), "") << "a header line holds no tree";
    EXPECT_EQ(qvtest::Data(h, 8, 2), "DF");
    // 33.5125 S is 33 30' 45.00", 18.25 E is 018 15' 00.00".
    EXPECT_EQ(std::stod(qvtest::Data(h, 3, 4)), -333045.0);
    EXPECT_EQ(std::stod(qvtest::Data(h, 4, 4)), 181500.0);
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(form->grab().save(QString::fromStdString(qvguitest::RenderPath("tree_data_listing_header_lines.png"))));

    std::vector<int> opened;
    form->listingOpen = [&](int plot, int page, int tree) { opened = {plot, page, tree}; };
    for (int row : {1, 4, 5}) form->HandleCellDoubleClick(10, row);
    EXPECT_TRUE(opened.empty()) << "header lines and deleted plots open nothing";
    form->HandleCellDoubleClick(10, 3);
    EXPECT_EQ(opened, (std::vector<int>{1, 1, 2}));

    presenter.Clear();
    TreeListingChoices answered = choices;
    answered.grades = 1;
    EXPECT_EQ(FillTreeDataListing(*doc, *form, {0, 1}, answered), 5);
    EXPECT_EQ(presenter.Count(), 0u) << "answered once, not asked again";

    // No: no grade columns, and still only one question.
    presenter.Clear();
    presenter.QueueAnswer(IDNO);
    auto plain = CreateTreeDataListing(*doc, {0, 1}, TreeListingChoices{});
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(ColumnHeaded(plain->TreeGrid().GridWindow(), "SL1"), 0);
    EXPECT_EQ(SSGetMaxRows(plain->TreeGrid().GridWindow()), 3) << "no header lines unless chosen";
}

// Grades show only where they are in force: a culled tree keeps its grades
// in its segment string (first byte 2) but lists none.
TEST_F(Listing, GradesOnlyOfTreesWhoseGradesAreInForce) {
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    doc->TreeSegments[0] = Segment(2, 6, 16.0f);
    ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);

    auto form = CreateTreeDataListing(*doc, {0, 1}, true);
    HSPREAD h = form->TreeGrid().GridWindow();
    const int sl1 = ColumnHeaded(h, "SL1");
    ASSERT_GT(sl1, 0);
    EXPECT_EQ(qvtest::Data(h, sl1 + 1, 1), "G2") << "plot 1's first tree has its grades in force";
    EXPECT_EQ(qvtest::Data(h, 1, 3), "P2");
    EXPECT_EQ(qvtest::Data(h, sl1, 3), "") << "the culled tree lists no log length";
    EXPECT_EQ(qvtest::Data(h, sl1 + 1, 3), "") << "nor a grade";
}

// Building the listing shows the wait cursor, lifted while the grade
// question waits and ended when the listing is built; a refill shows it too.
TEST_F(Listing, TheWaitCursorCoversTheBuildButNotTheGradeQuestion) {
    qvtest::WindowRecorder window(presenter);
    presenter.QueueAnswer(IDYES);
    auto form = CreateTreeDataListing(*doc, {0, 1}, TreeListingChoices{});
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Print tree grade data?");
    ASSERT_GE(window.cursor.size(), 4u);
    EXPECT_TRUE(window.cursor.front());
    EXPECT_FALSE(window.cursor.back()) << "the cursor ends with the build";
    EXPECT_EQ(std::count(window.cursor.begin(), window.cursor.end(), true),
              std::count(window.cursor.begin(), window.cursor.end(), false));
    EXPECT_EQ(window.boxesUnderCursor, 0u) << "the question is asked without the wait cursor";

    window.cursor.clear();
    TreeListingChoices answered;
    answered.grades = 1;
    EXPECT_EQ(FillTreeDataListing(*doc, *form, {0, 1}, answered), 3);
    EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
}

// The column sets of the listing follow every plot of the cruise: a list of
// plot 1 alone still shows the columns of plot 2's layout.
TEST_F(Listing, ColumnSetsComeFromEveryPlotNotOnlyTheListedOnes) {
    constexpr std::uint32_t kDbhBit = 1u << 2;
    frame.QVColumns = 0xFFFFu & ~kDbhBit;
    frame.QVColumnsSMPCYL = kDbhBit;
    frame.QVColumnsDBLCYL = 0;
    {
        auto form = CreateTreeDataListing(*doc, {0}, false);
        EXPECT_EQ(ColumnHeaded(form->TreeGrid().GridWindow(), "Dbh"), 0) << "no plot shows the Dbh layout yet";
    }
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    doc->PlotDisplayGrid = 1;
    ASSERT_EQ(doc->WritePlotHeader(1), 1);
    auto form = CreateTreeDataListing(*doc, {0}, false);
    HSPREAD h = form->TreeGrid().GridWindow();
    const int dbh = ColumnHeaded(h, "Dbh");
    ASSERT_GT(dbh, 0) << "plot 2, not listed, shows the Dbh column of its layout";
    EXPECT_EQ(qvtest::Data(h, dbh, 1), "10.0");
    EXPECT_EQ(SSGetMaxRows(h), 2) << "still only the listed plot's trees";
}

TEST_F(Listing, SavedAsTabTextWorkbookAndPrinted) {
    auto form = CreateTreeDataListing(*doc, {0, 1}, false);
    SpreadOCX_To_DLL& grid = form->TreeGrid();
    // Keep three columns: PlotID, Tree and SpC.
    for (int c = 1; c <= grid.GetMaxCols(); ++c)
        SSShowCol(grid.GridWindow(), c, c == 1 || c == 7 || c == 8);
    const auto dir = qvtest::MakeTempDir("listing");
    // The second plot's id is accented (Windows-1252 in the document).
    grid.SetCol(1);
    grid.SetRow(3);
    grid.SetText("Caf\xE9-2");

    // Text goes out as every CSV file does: UTF-8 after a byte-order mark.
    files.path = (dir / "trees.txt").string();
    presenter.QueueAnswer(IDYES);
    ASSERT_EQ(SaveGridDataAs(grid, "/cruises/tract.qvd"), files.path);
    EXPECT_EQ(files.title, "Data Save As");
    EXPECT_EQ(qvtest::ReadFileBytes(files.path),
              "\xEF\xBB\xBFPlotID\tTree\tSpC\r\nP1\t1\tDF\r\nP1\t2\tWH\r\nCaf\xC3\xA9-2\t1\tDF\r\n");
    presenter.QueueAnswer(IDNO);
    fileType = 1;
    ASSERT_EQ(SaveGridDataAs(grid, "/cruises/tract.qvd"), files.path);
    EXPECT_EQ(qvtest::ReadFileBytes(files.path), "\xEF\xBB\xBFP1,1,DF\r\nP1,2,WH\r\nCaf\xC3\xA9-2,1,DF\r\n")
        << "No leaves the headers out";
    EXPECT_EQ(qvtest::RunPython("import csv,sys\n"
                                "print(list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))[2][0])\n",
                                files.path),
              "Caf\xC3\xA9-2\n");

    fileType = 0;
    files.path = (dir / "trees.xlsx").string();
    presenter.QueueAnswer(IDYES);
    ASSERT_EQ(SaveGridDataAs(grid, "/cruises/tract.qvd"), files.path);
    // A reader that streams the sheet (openpyxl's read-only mode, as pandas
    // opens it) sizes it by the range the sheet states.
    const std::string out = qvtest::RunPython(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1])['RawData']\n"
        "print(ws.cell(1,1).value, ws.cell(1,3).value, ws.cell(4,1).value, ws.cell(3,2).value, ws.cell(3,3).value, ws.max_row)\n"
        "ro=openpyxl.load_workbook(sys.argv[1],read_only=True)['RawData']\n"
        "print(ro.calculate_dimension(), ro.max_row, ro.max_column)\n",
        files.path);
    EXPECT_EQ(out, "PlotID SpC Caf\xC3\xA9-2 2 WH 4\nA1:C4 4 3\n");

    fileType = -1;
    const int asked = files.asked;
    EXPECT_EQ(SaveGridDataAs(grid, "/cruises/tract.qvd"), "") << "a cancelled type writes nothing";
    EXPECT_EQ(files.asked, asked);

    const auto pdf = dir / "trees.pdf";
    PrintTo(pdf);
    presenter.QueueAnswer(IDYES);
    form->OnCommand(CHtInFeetInput::kPrintPage);
    const std::string text = qvtest::RunCommand("pdftotext -layout " + pdf.string() + " -");
    EXPECT_NE(text.find("PlotID"), std::string::npos) << text;
    EXPECT_NE(text.find("Caf\xC3\xA9-2"), std::string::npos) << text;
    EXPECT_NE(text.find("WH"), std::string::npos) << text;
}

// "No" to "Insert headers?" leaves the captions out of the printed listing
// and the workbook too, and the next output has them again.
TEST_F(Listing, NoToTheHeaderQuestionLeavesCaptionsOutOfPrintAndWorkbook) {
    auto form = CreateTreeDataListing(*doc, {0, 1}, false);
    SpreadOCX_To_DLL& grid = form->TreeGrid();
    for (int c = 1; c <= grid.GetMaxCols(); ++c)
        SSShowCol(grid.GridWindow(), c, c == 1 || c == 7 || c == 8);
    const auto dir = qvtest::MakeTempDir("listing_no_headers");
    fileType = 0;
    const auto pdf = dir / "trees.pdf";
    PrintTo(pdf);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        const bool captions = answer == IDYES;
        files.path = (dir / (std::to_string(answer) + ".xlsx")).string();
        presenter.QueueAnswer(answer);
        ASSERT_EQ(SaveGridDataAs(grid, "/cruises/tract.qvd"), files.path);
        EXPECT_EQ(qvtest::RunPython("import openpyxl,sys\n"
                                    "ws=openpyxl.load_workbook(sys.argv[1])['RawData']\n"
                                    "print(ws.cell(1,1).value, ws.cell(1,3).value, ws.max_row)\n",
                                    files.path),
                  captions ? "PlotID SpC 4\n" : "P1 DF 3\n");

        presenter.QueueAnswer(answer);
        form->OnCommand(CHtInFeetInput::kPrintPage);
        EXPECT_EQ(presenter.LastText(), "Insert headers?");
        const std::string text = qvtest::RunCommand("pdftotext -layout " + pdf.string() + " -");
        EXPECT_EQ(text.find("PlotID") != std::string::npos, captions) << text;
        EXPECT_NE(text.find("WH"), std::string::npos) << text;
    }
}

// The printed listing: every column as wide as its widest text, so no
// value runs into its neighbour or loses its end; a listing wider than the
// page turns to landscape and goes on across pages. Read back from the PDF
// with the place of each word; the first page is left as a PNG.
TEST_F(Listing, PrintedColumnsHoldTheirWholeText) {
    auto form = CreateTreeDataListing(*doc, {0, 1}, true);
    SpreadOCX_To_DLL& grid = form->TreeGrid();
    grid.SetCol(1);
    grid.SetRow(3);
    grid.SetText("M\xFChle-2");
    std::vector<std::string> captions;
    for (int c = 1; c <= grid.GetMaxCols(); ++c) {
        grid.SetCol(c);
        grid.SetRow(0);
        captions.push_back(grid.GetText());
    }
    ASSERT_GT(captions.size(), 60u);
    const auto dir = qvtest::MakeTempDir("listing_print");
    const auto pdf = dir / "listing.pdf";
    PrintTo(pdf);
    presenter.QueueAnswer(IDYES);
    form->OnCommand(CHtInFeetInput::kPrintPage);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    qvtest::RunCommand("pdftotext -bbox " + pdf.string() + " " + (dir / "words.html").string());
    std::string expectedWords;
    for (const std::string& caption : captions) expectedWords += caption + "\n";
    qvtest::WriteFileBytes(dir / "captions.txt", expectedWords);
    const std::string out = qvtest::RunPython(R"py(
import sys, re, collections
html = open(sys.argv[1] + '/words.html', encoding='utf-8').read()
pages = html.split('<page ')[1:]
words, overlaps = collections.Counter(), []
landscape = all(float(re.search(r'width="([\d.]+)"', p)[1]) > float(re.search(r'height="([\d.]+)"', p)[1]) for p in pages)
for n, page in enumerate(pages, 1):
    lines = collections.defaultdict(list)
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', page):
        lines[round(float(m[2]))].append((float(m[1]), float(m[3]), m[5]))
        words[m[5]] += 1
    for y, line in lines.items():
        line.sort()
        overlaps += [(n, a[2], b[2]) for a, b in zip(line, line[1:]) if a[1] > b[0] + 0.2]
missing = [w for c in open(sys.argv[1] + '/captions.txt', encoding='cp1252').read().split('\n') for w in c.split() if not words[w.replace('&', '&amp;')]]
print('pages', len(pages) > 1, 'landscape', landscape)
print('overlaps', overlaps[:6])
print('missing', missing[:6])
print('whole', words['M\u00fchle-2'])
)py",
                                              dir);
    EXPECT_EQ(out, "pages True landscape True\noverlaps []\nmissing []\nwhole 1\n");
    qvtest::RunCommand("pdftoppm -png -r 60 -f 1 -l 1 " + pdf.string() + " " +
                       qvguitest::RenderPath("tree_listing_print"));
}

// The sample cruise gives new rows a default count of 1, so each of its tree
// pages holds empty rows that carry only the default species and that count.
// The listing, and the workbook saved from it, hold its 36 trees and nothing
// else.
TEST_F(Listing, TheSampleListsItsTreesAndNoRowThatOnlyHoldsTheDefaultCount) {
    std::FILE* in = std::fopen(QV_SOURCE_DIR "/resources/samples/small_cruise.qvr", "rb");
    ASSERT_NE(in, nullptr);
    doc->ResetDocumentDefaults(0);
    ApplySampleCruiseTemplate(*doc);
    std::int32_t importErrors = 0;
    doc->InputFile = in;
    ASSERT_EQ(ReadCruiseTextFile(*doc, nullptr, &importErrors, 0), 0);
    doc->InputFile = nullptr;
    std::fclose(in);
    ASSERT_EQ(doc->PlotCount, 12u);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    ASSERT_EQ(doc->PlotFrequency, 1) << "the fixture must give new rows a default count";

    std::vector<int> plots(doc->PlotCount);
    std::iota(plots.begin(), plots.end(), 0);
    auto form = CreateTreeDataListing(*doc, plots, false);
    HSPREAD h = form->TreeGrid().GridWindow();
    EXPECT_EQ(SSGetMaxRows(h), 36);

    fileType = 0;
    files.path = (qvtest::MakeTempDir("listing") / "sample.xlsx").string();
    presenter.QueueAnswer(IDYES);
    ASSERT_EQ(SaveGridDataAs(form->TreeGrid(), "/cruises/sample.qvd"), files.path);
    // Rows below the header, rows without a dbh, and the trees by species.
    EXPECT_EQ(qvtest::RunPython("import openpyxl,sys,collections\n"
                                "ws=openpyxl.load_workbook(sys.argv[1])['RawData']\n"
                                "head=[c.value for c in ws[1]]\n"
                                "dbh,spc=head.index('Dbh'),head.index('SpC')\n"
                                "rows=list(ws.iter_rows(min_row=2,values_only=True))\n"
                                "print(len(rows),sum(1 for r in rows if not r[dbh]),\n"
                                "      sorted(collections.Counter(r[spc] for r in rows).items()))\n",
                                files.path),
              "36 0 [('LP', 14), ('RM', 5), ('SG', 7), ('WO', 10)]\n");
}

TEST(SpeciesCodeLookup, ExactNonEmptyMatchAndTheMessage) {
    qvtest::RecordingPresenter presenter;
    const std::string codes[4] = {"", "DF", "df", "WH"};
    EXPECT_EQ(FindSpeciesCode("df", 4, codes, 0), 2);
    EXPECT_EQ(FindSpeciesCode("WH", 4, codes, 1), 3);
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(FindSpeciesCode("", 4, codes, 1), -1) << "an empty code never matches";
    EXPECT_EQ(presenter.LastText(),
              "Default species code is not in the code list. Edit the params and correct before creating a plot.");
    EXPECT_EQ(FindSpeciesCode("RA", 4, codes, 0), -1);
    EXPECT_EQ(presenter.Count(), 1u);
}

}  // namespace

namespace {

TEST_F(Listing, StumpCruisesListTheirStumpsWithPlotColumnsFirst) {
    doc->CruiseType = 3;
    frame.QVSCColumns = 4071 | (1u << kScPN);
    auto form = CreateStumpDataListing(*doc, {0, 1});
    ASSERT_TRUE(form->ListingMode());
    HSPREAD h = form->TreeGrid().GridWindow();
    EXPECT_EQ(qvtest::Data(h, 7, 0), "Tree");
    EXPECT_EQ(qvtest::Data(h, 8, 0), "SpC");
    ExpectNoHiddenColumn(h);
    const int product = ColumnHeaded(h, "Tree Product");
    ASSERT_GT(product, 0);
    EXPECT_EQ(qvtest::Data(h, 8, 2), "WH");
    EXPECT_EQ(qvtest::Data(h, 5, 3), "2");
    EXPECT_EQ(qvtest::Data(h, product, 1), "Auto") << "the product by name";
    EXPECT_EQ(qvtest::Data(h, 8, 4), "") << "three stumps, three rows";
    EXPECT_TRUE(SSGetLock(h, product, 1)) << "every cell of the listing is locked";
    EXPECT_EQ(form->windowTitle().toStdString(), "Plot Tree Data");
    EXPECT_FALSE(doc->IsModified()) << "listing changes nothing";
    EXPECT_EQ(doc->PlotId, "P1");

    std::vector<int> opened;
    form->listingOpen = [&](int plot, int page, int tree) { opened = {plot, page, tree}; };
    form->HandleClick(10, 2);
    EXPECT_EQ(opened, (std::vector<int>{1, 1, 2}));
}

}  // namespace
