// The output view on small run files: which file a run shows, paging, the
// view-file commands, error-line clicks, printing to PDF and a screenshot.
#include "app/QuorvelView.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QProcess>

#include <filesystem>
#include <memory>

#include "document/model/MainFrameLink.h"
#include "platform/StringTable.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kErrorText =
    "Error @ Plot 12, Page 2, Record 7\n      : Dbh is missing.\n"
    "Error @ Plot 3, Page 1, Record 4\n      : Height is missing.\n"
    "Error @\n      : No plots.\n\f";

class OutputViewTest : public ::testing::Test {
protected:
    qvguitest::AppGuard app;
    fs::path dir = qvtest::MakeTempDir("view");
    std::string errorPath = (dir / "error.tab").string();
    std::string reportPath = (dir / "tables.xxx").string();
    std::unique_ptr<CQuorvelView> view = std::make_unique<CQuorvelView>();
    std::string status;

    void SetUp() override {
        view->resize(900, 700);
        view->Hooks().errorFilePath = [this] { return errorPath; };
        view->Hooks().reportFilePath = [this] { return reportPath; };
        view->OnStatusText = [this](const std::string& text) { status = text; };
        qvtest::WriteFileBytes(reportPath, "REPORT PAGE ONE\nline two\n\fREPORT PAGE TWO\nmore\n\fREPORT PAGE THREE\n");
    }

    // Draws the view as the screen would.
    QImage Draw() { return view->grab().toImage(); }
};

TEST_F(OutputViewTest, FiveByteErrorFileShowsTheReport) {
    qvtest::RecordingPresenter presenter;
    qvtest::WriteFileBytes(errorPath, "abcd\f");
    int errors = 0;
    EXPECT_FALSE(view->ShowRunFiles(errorPath, reportPath, errors));
    EXPECT_EQ(view->OutputFilePath(), reportPath);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(presenter.Count(), 0u);
    Draw();
    EXPECT_EQ(status, "Page 1 of 3");
}

TEST_F(OutputViewTest, SixByteErrorFileShowsTheErrorsAndTheirMessage) {
    qvtest::RecordingPresenter presenter;
    qvtest::WriteFileBytes(errorPath, "abcde\f");
    int errors = 0;
    EXPECT_TRUE(view->ShowRunFiles(errorPath, reportPath, errors));
    EXPECT_EQ(view->OutputFilePath(), errorPath);
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), LoadStringResource(33067));
    // Now View Output is offered and View Errors is not; each command swaps them.
    EXPECT_TRUE(view->UpdateViewCommand(ID_VIEW_OUTPUT).enabled);
    EXPECT_FALSE(view->UpdateViewCommand(ID_VIEW_ERRORS).enabled);
    view->OnViewCommand(ID_VIEW_OUTPUT);
    EXPECT_EQ(view->OutputFilePath(), reportPath);
    EXPECT_TRUE(view->UpdateViewCommand(ID_VIEW_ERRORS).enabled);
    EXPECT_FALSE(view->UpdateViewCommand(ID_VIEW_OUTPUT).enabled);
    view->OnViewCommand(ID_VIEW_ERRORS);
    EXPECT_EQ(view->OutputFilePath(), errorPath);
    EXPECT_TRUE(view->UpdateViewCommand(ID_VIEW_OUTPUT).enabled);
}

TEST_F(OutputViewTest, SaveOutputAsAsciiIsOfferedWithNothingShownAndSaysSo) {
    qvtest::RecordingPresenter presenter;
    ASSERT_TRUE(view->OutputFilePath().empty());
    EXPECT_TRUE(view->UpdateViewCommand(ID_SAVE_OUTPUT_ASCII).enabled);
    EXPECT_TRUE(view->OnViewCommand(ID_SAVE_OUTPUT_ASCII));
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Could not open Quorvel program table file.");
}

TEST_F(OutputViewTest, NextAndPrevStopAtTheEnds) {
    view->LoadOutputFile(reportPath);
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_FALSE(view->UpdateViewCommand(ID_PREV_TABLE).enabled);
    EXPECT_TRUE(view->UpdateViewCommand(ID_NEXT_TABLE).enabled);
    view->OnViewCommand(ID_NEXT_TABLE);
    qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->CurrentPage(), 3);
    EXPECT_FALSE(view->UpdateViewCommand(ID_NEXT_TABLE).enabled);
    view->OnNextTable();
    EXPECT_EQ(view->CurrentPage(), 3);
    Draw();
    EXPECT_EQ(status, "Page 3 of 3");
    EXPECT_EQ(view->CurrentPageLines().lines.front(), "REPORT PAGE THREE");
    qvguitest::PressKey(view.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(view->CurrentPage(), 2);
}

// A report page may hold two tables: PgDn reaches the second (scrolled to
// the top of the view) before it turns the page, also on the last page, and
// PgUp comes back the same way, table by table.
TEST_F(OutputViewTest, PagingGoesTableByTableAlsoOnTheLastPage) {
    std::string text = "\nTable   1. First.\nrow\n\fTable   2. Second.\n";
    for (int i = 0; i < 60; ++i) text += "row " + std::to_string(i) + "\n";
    text += "\nTable   3. Third, on the same page.\n";
    for (int i = 0; i < 60; ++i) text += "row " + std::to_string(i) + "\n";
    const std::string report = (dir / "tables.txt").string();
    qvtest::WriteFileBytes(report, text);
    view->resize(600, 300);
    view->LoadOutputFile(report);
    ASSERT_EQ(view->PageCount(), 2);
    EXPECT_TRUE(view->PageIndex().Page(1)->laterTables.empty());
    EXPECT_EQ(view->PageIndex().Page(2)->laterTables, (std::vector<std::int32_t>{62}));
    Draw();
    QScrollBar* v = view->verticalScrollBar();
    // The line of the view's top, as drawn.
    const auto topLine = [&] {
        return static_cast<int>(v->value() / (view->LineHeightTwips() * view->PixelsPerTwipY()) + 0.5);
    };
    qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    Draw();
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(v->value(), 0);
    EXPECT_TRUE(view->UpdateViewCommand(ID_NEXT_TABLE).enabled) << "the third table is still ahead";
    qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    Draw();
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(topLine(), 62);
    EXPECT_EQ(view->CurrentPageLines().lines[62], "Table   3. Third, on the same page.");
    EXPECT_FALSE(view->UpdateViewCommand(ID_NEXT_TABLE).enabled);
    qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(topLine(), 62) << "nothing further";

    qvguitest::PressKey(view.get(), Qt::Key_PageUp);
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(v->value(), 0);
    qvguitest::PressKey(view.get(), Qt::Key_PageUp);
    EXPECT_EQ(view->CurrentPage(), 1);
    qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    Draw();
    EXPECT_EQ(topLine(), 62);
    // Back from the next page, the page before opens at its last table.
    const std::string more = (dir / "more.txt").string();
    qvtest::WriteFileBytes(more, text + "\fTable   4. Fourth.\n");
    view->LoadOutputFile(more);
    Draw();
    for (int i = 0; i < 3; ++i) qvguitest::PressKey(view.get(), Qt::Key_PageDown);
    Draw();
    ASSERT_EQ(view->CurrentPage(), 3);
    qvguitest::PressKey(view.get(), Qt::Key_PageUp);
    Draw();
    EXPECT_EQ(view->CurrentPage(), 2);
    EXPECT_EQ(topLine(), 62);
}

// An arrow key moves a tenth of the page's whole size in twips (12960 wide,
// LineHeight x (lines + 5) high), stopping at either end.
TEST_F(OutputViewTest, ArrowKeysScrollATenthOfTheWholePage) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
    const std::string longPage = (dir / "long.txt").string();
    qvtest::WriteFileBytes(longPage, text);
    view->resize(400, 300);
    view->LoadOutputFile(longPage);
    Draw();
    ASSERT_GT(view->LineHeightTwips(), 0);
    const int tenthX = static_cast<int>(12960 * view->PixelsPerTwipX()) / 10;
    const int tenthY = static_cast<int>(view->LineHeightTwips() * (200 + 5) * view->PixelsPerTwipY()) / 10;
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    ASSERT_GT(h->maximum(), tenthX);
    ASSERT_GT(v->maximum(), 2 * tenthY);

    qvguitest::PressKey(view.get(), Qt::Key_Down);
    EXPECT_EQ(v->value(), tenthY);
    qvguitest::PressKey(view.get(), Qt::Key_Down);
    EXPECT_EQ(v->value(), 2 * tenthY);
    qvguitest::PressKey(view.get(), Qt::Key_Up);
    EXPECT_EQ(v->value(), tenthY);
    qvguitest::PressKey(view.get(), Qt::Key_Right);
    EXPECT_EQ(h->value(), tenthX);
    qvguitest::PressKey(view.get(), Qt::Key_Left);
    qvguitest::PressKey(view.get(), Qt::Key_Left);
    EXPECT_EQ(h->value(), 0);
    for (int i = 0; i < 12; ++i) qvguitest::PressKey(view.get(), Qt::Key_Down);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST_F(OutputViewTest, LoadStoppedAtTheLimitShowsAPageThatExists) {
    qvtest::RecordingPresenter presenter;
    view->LoadOutputFile(reportPath);
    view->OnNextTable();
    view->OnNextTable();
    std::string lines;
    for (int i = 0; i < 32000; ++i) lines += "l\n";
    const std::string big = (dir / "big.txt").string();
    qvtest::WriteFileBytes(big, lines);
    view->LoadOutputFile(big);
    EXPECT_EQ(presenter.LastText(), kOutputLimitMessage);
    EXPECT_EQ(view->PageCount(), 1);
    EXPECT_EQ(view->CurrentPage(), 1);
    Draw();
    EXPECT_EQ(status, "Page 1 of 1");
}

TEST_F(OutputViewTest, ScreenFontFollowsTheCharactersPerInchSetting) {
    MainFrameDocumentSettings settings;
    settings.DispCharPerInch = 12;
    MainFrameSettings = &settings;
    EXPECT_EQ(view->ScreenFontHeightTwips(), -183);
    MainFrameSettings = nullptr;
    EXPECT_EQ(view->ScreenFontHeightTwips(), -220);
}

TEST_F(OutputViewTest, ClickOnAnErrorOpensItsPlotAndMarksItVisited) {
    qvtest::WriteFileBytes(errorPath, kErrorText);
    std::vector<std::array<int, 5>> opened;
    view->Hooks().editPlotsInEntryForm = [&](int mode, int plot, int flag, int page, int record) {
        opened.push_back({mode, plot, flag, page, record});
    };
    view->OnViewErrors();
    Draw();
    ASSERT_GT(view->LineHeightTwips(), 0);
    const auto& blocks = view->ErrorBlocks();
    ASSERT_GE(blocks.size(), 3u);
    // The message line of the second error selects that error.
    const double lineY = 3.5 * view->LineHeightTwips() * view->PixelsPerTwipY();
    const QPoint point(100, static_cast<int>(lineY));
    view->SelectErrorLine(point);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::array<int, 5>{0, 3, 0, 1, 4}));
    std::string expected = kErrorText;
    expected.replace(58, 5, "-----");
    EXPECT_EQ(qvtest::ReadFileBytes(errorPath), expected);

    // The error without a plot opens nothing.
    view->SelectErrorLine(QPoint(100, static_cast<int>(4.5 * view->LineHeightTwips() * view->PixelsPerTwipY())));
    EXPECT_EQ(opened.size(), 1u);
    // With the report shown through View Output nothing is selected.
    view->OnViewOutput();
    Draw();
    EXPECT_TRUE(view->ErrorBlocks().empty());
    view->SelectErrorLine(point);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(OutputViewTest, ReportLineNamingAPlotIsNeverOverwritten) {
    // After a clean run the report is shown with its lines parsed: a line
    // naming a plot opens it, but report text is not marked.
    const std::string report = "Stand table\n  by plot\nTotals @ Plot 5, Page 1, Record 1\n";
    qvtest::WriteFileBytes(reportPath, report);
    qvtest::WriteFileBytes(errorPath, "\f");
    int errors = 0;
    view->ShowRunFiles(errorPath, reportPath, errors);
    int opened = 0;
    view->Hooks().editPlotsInEntryForm = [&](int, int plot, int, int, int) { opened = plot; };
    Draw();
    view->SelectErrorLine(QPoint(100, static_cast<int>(2.5 * view->LineHeightTwips() * view->PixelsPerTwipY())));
    EXPECT_EQ(opened, 5);
    EXPECT_EQ(qvtest::ReadFileBytes(reportPath), report);
}

TEST_F(OutputViewTest, PrintsOnePagePerSheetToPdf) {
    if (QProcess::execute("pdfinfo", {"-v"}) < 0) GTEST_SKIP() << "poppler-utils is not installed";
    view->LoadOutputFile(reportPath);
    const std::string pdf = (dir / "report.pdf").string();
    ASSERT_TRUE(view->PrintToPdf(pdf));

    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(infoText.contains(QRegularExpression("Pages:\\s+3\\b"))) << infoText.toStdString();

    QProcess text;
    text.start("pdftotext", {"-f", "2", "-l", "2", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString sheet2 = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(sheet2.contains("REPORT PAGE TWO")) << sheet2.toStdString();
    EXPECT_FALSE(sheet2.contains("REPORT PAGE ONE"));
}

TEST_F(OutputViewTest, ScreenshotOfAReportPage) {
    qvtest::WriteFileBytes(reportPath,
                           "                    QUORVEL CRUISE REPORT\n"
                           "  Species   Trees/Ac   BA/Ac   Bd Ft/Ac\n"
                           "  DF           42.0    120.5     8,210\n"
                           "  WH           18.3     44.1     2,905\n"
                           "  Total        60.3    164.6    11,115\n\fsecond page\n");
    view->LoadOutputFile(reportPath);
    const QImage image = Draw();
    EXPECT_EQ(status, "Page 1 of 2");
    const fs::path shots = fs::path(QV_BUILD_DIR) / "screenshots";
    fs::create_directories(shots);
    ASSERT_TRUE(image.save(QString::fromStdString((shots / "output_view.png").string())));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 200);  // the text is there
}

TEST_F(OutputViewTest, ClipboardCarriesThePlaceholderAndPasteModifiesNothingButTheFlag) {
    view->OnViewCommand(ID_EDIT_COPY);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), "0123456789\nABCDEFGHIJ\n");
    EXPECT_EQ(CQuorvelView::DragOverEffect(data, true), 1);
    EXPECT_EQ(CQuorvelView::DragOverEffect(data, false), 2);
    QMimeData empty;
    EXPECT_EQ(CQuorvelView::DragOverEffect(&empty, true), 0);
    EXPECT_EQ(view->OnViewMessage(kClosePrintWindowsMessage, 0, 0), 0);
    PlotInfoGridWindow = new QWidget;
    EXPECT_FALSE(view->UpdateViewCommand(ID_PRINT_PLOT_LEVEL).enabled);
    view->OnViewMessage(kClosePrintWindowsMessage, 0, 0);
    EXPECT_EQ(PlotInfoGridWindow, nullptr);
}

}  // namespace
