// The required standard fields and the plot security report offscreen,
// through the document's commands: labels and the required mask after OK and
// Cancel, the lock password, the report's rows, its workbook read back and
// its printout.
#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>

#include "core/FileDialogs.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/dialogs/CustomDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "platform/Secrets.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/custom/StandardFieldDlgs.h"

namespace {

using qvguitest::Later;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

template <typename T>
T* Active() {
    return dynamic_cast<T*>(QApplication::activeModalWidget());
}
std::string Cell(SpreadOCX_To_DLL& grid, int col, int row) {
    std::string text;
    GridWndGetValue(grid.AttachedControl(), col, row, text);
    return text;
}

struct StandardFieldsTest : qvtest::DocumentDialogTest {
    void SetUp() override { InstallStandardFieldDialogs(true); }
    void TearDown() override { InstallStandardFieldDialogs(false); }
};

TEST_F(StandardFieldsTest, RequiredMarksAndTrimmedLabelsAfterOkNothingAfterCancel) {
    doc->TractFieldLabels = {"Name.....", "Cruiser....", "Location", "Owner....", "OtherInfo"};
    doc->PlotFieldLabels = {"Stratum....", "Plot ID.....", "Cruiser.....", "Lat", "Lng"};
    doc->RequiredInputFields = 0x401;  // bit 10 is no field's: it stays
    Later([&] {
        auto* dlg = Active<CSetRequiredFields>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Cell(dlg->Grid(), 4, 1), "1");
        EXPECT_EQ(Cell(dlg->Grid(), 2, 7), "Plot ID.....");
        GridWndSetValue(dlg->Grid().AttachedControl(), 3, 1, "Changed");
        dlg->OnCommand(IDCANCEL);
    });
    ASSERT_EQ(doc->EditRequiredFields(), kCancel);
    EXPECT_EQ(doc->TractFieldLabels[0], "Name.....");
    EXPECT_EQ(doc->RequiredInputFields, 0x401);
    EXPECT_FALSE(doc->IsModified());

    Later([&] {
        auto* dlg = Active<CSetRequiredFields>();
        ASSERT_NE(dlg, nullptr);
        QWidget* grid = dlg->Grid().AttachedControl();
        for (int row = 1; row <= 10; ++row) GridWndSetValue(grid, 4, row, row == 2 || row == 7 ? "1" : "0");
        GridWndSetValue(grid, 3, 1, "  Tract name ");
        GridWndSetValue(grid, 3, 9, "   ");
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SetRequiredFields.png")));
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(doc->EditRequiredFields(), kOk);
    EXPECT_EQ(doc->RequiredInputFields, 0x442);
    EXPECT_EQ(doc->TractFieldLabels[0], "Tract name");
    EXPECT_EQ(doc->PlotFieldLabels[3], "");
    EXPECT_EQ(doc->PlotFieldLabels[4], "Lng");
    EXPECT_TRUE(doc->IsModified());
}

struct SecurityReportTest : StandardFieldsTest {
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* savedFrame = MainFrameSettings;
    std::string savedRoot = DocumentRoot;
    std::filesystem::path dir;

    void SetUp() override {
        StandardFieldsTest::SetUp();
        MainFrameSettings = &frame;
        frame.LockPW = HashPassword("Pine");
        dir = folders.appData.parent_path() / "security";
        std::filesystem::create_directories(dir / "Spreadsheets");
        DocumentRoot = dir.string();
        struct Plot {
            const char* id;
            std::int32_t status;
            std::int16_t time;
            std::uint8_t method;
            const char* cruiser;
        };
        const Plot plots[] = {{"P1", 1, 125, 4, "Jo"}, {"Unknown", 0, 0, 200, "Unknown"}, {"P3", 1, 7, 12, "unknown"}};
        doc->PlotCount = 3;
        for (std::uint32_t i = 0; i < 3; ++i) {
            doc->PlotId = plots[i].id;
            doc->PlotStatus = plots[i].status;
            doc->TimeOnPlot = plots[i].time;
            doc->GpsVisitType = plots[i].method;
            doc->CruiserId = plots[i].cruiser;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
        doc->SetModifiedFlag(false);
    }
    void TearDown() override {
        SetGridPrintDialogHook({});
        SetFileDialogProvider(nullptr);
        MainFrameSettings = savedFrame;
        DocumentRoot = savedRoot;
        StandardFieldsTest::TearDown();
    }
};

struct SaveAs : FileDialogProvider {
    std::string path;
    FileDialogRequest seen;
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        seen = request;
        *chosen = path;
        return !path.empty();
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
};

TEST_F(SecurityReportTest, AWrongPasswordEndsSilently) {
    struct Case {
        int answer;
        const char* typed;
        int reportOpened;
    };
    const Case cases[] = {{kOk, "pine", 0}, {kCancel, "Pine", 0}, {kOk, "Pine", 1}};
    for (const Case& c : cases) {
        qvtest::ScriptedFactory<ILockPasswordPrompt> lock(OptionDialogs().CLockUnlock, [&](ILockPasswordPrompt& d) {
            d.password = c.typed;
            return c.answer;
        });
        qvtest::ScriptedFactory<ISecurityReportDlg> report(CustomDialogs().CSecurityReportDlg,
                                                           [](ISecurityReportDlg& d) {
                                                               EXPECT_EQ(d.plotCount, 3);
                                                               return 1;
                                                           });
        doc->ShowSecurityReport();
        EXPECT_EQ(report.opened, c.reportOpened) << c.typed;
    }
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(SecurityReportTest, RowsPerPlotWorkbookAndPrintout) {
    qvtest::ScriptedFactory<ILockPasswordPrompt> lock(OptionDialogs().CLockUnlock, [](ILockPasswordPrompt& d) {
        d.password = "Pine";
        return kOk;
    });
    SaveAs files;
    SetFileDialogProvider(&files);
    const std::string book = (dir / "report.xlsx").string();
    const std::string pdf = (dir / "report.pdf").string();
    SetGridPrintDialogHook([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return 1;
    });
    Later([&] {
        auto* dlg = Active<CSecurityReportDlg>();
        ASSERT_NE(dlg, nullptr);
        SpreadOCX_To_DLL& g = dlg->Grid();
        EXPECT_EQ(g.GetMaxRows(), 4);
        EXPECT_EQ(Cell(g, 1, 1), "") << "row 1 stays empty";
        const char* const expected[3][7] = {
            {"1", "P1", "Keep", "12.5", "Navigated GPS on Quorvel Desktop", "4", "Jo"},
            {"2", "", "Deleted", "0.0", "Unkown and the Time is Invalid", "0", ""},
            {"3", "P3", "Keep", "0.7", "Field QVWinCE GPS Source Unkown", "12", "unknown"},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c) EXPECT_EQ(Cell(g, c + 1, r + 2), expected[r][c]) << r << "," << c;
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SecurityReport.png")));
        files.path.clear();
        dlg->OnCommand(CSecurityReportDlg::kSaveId);  // cancelled: nothing written
        EXPECT_EQ(files.seen.initialFileName, "SecurityRpt.xlsx");
        files.path = book;
        dlg->OnCommand(CSecurityReportDlg::kSaveId);
        dlg->OnCommand(CSecurityReportDlg::kPrintId);
        dlg->OnCommand(CSecurityReportDlg::kQuitId);
    });
    EXPECT_EQ(doc->ShowSecurityReport(), 1);
    EXPECT_EQ(doc->PlotId, "P3") << "the current plot is the last one read";

    const std::string cells = qvtest::RunCommand(
        "/usr/bin/python3 -c \"import openpyxl; ws = openpyxl.load_workbook('" + book +
        "')['SReport']; print('|'.join(str(ws.cell(r, c).value) for r in (1, 3, 4) for c in (2, 3, 5, 7)))\"");
    EXPECT_EQ(cells, "Plot ID|Status|Plot creation method (PCM)|Cruiser|P1|Keep|Navigated GPS on Quorvel Desktop|Jo|"
                     "None|Deleted|Unkown and the Time is Invalid|None\n");
    const std::string pages = qvtest::RunCommand("pdfinfo " + pdf + " | grep Pages");
    EXPECT_NE(pages.find("Pages:"), std::string::npos) << pages;
    EXPECT_NE(pages.find(" 1\n"), std::string::npos) << pages;
    const std::string text = qvtest::RunCommand("pdftotext -layout " + pdf + " -");
    EXPECT_NE(text.find("Navigated GPS on Quorvel Desktop"), std::string::npos) << text;
}

TEST_F(SecurityReportTest, TheCommandNeedsPlots) {
    const DocumentCommand* command = FindDocumentCommand(40004);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->rule, UpdateRule::Plots);
    EXPECT_EQ(FindDocumentCommand(40008)->rule, UpdateRule::Lock);
}

}  // namespace
