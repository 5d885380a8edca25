// The plot header grid offscreen on a document of a few plots: what each
// cruise type shows, the from/to rule, the angle texts, the checks and the
// records written by OK, the export, and the stratum view.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "core/BitFields.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/grids/GridDataOutput.h"

namespace {

using qvguitest::Later;

TEST(PlotGridAngles, ParsesTheTextsUsersType) {
    struct Case {
        const char* text;
        int latitude;
        int ok;
        double angle;
    };
    const Case cases[] = {
        {"45 30 10", 1, 1, 45.502777778}, {"-45:30", 1, 1, -45.5},     {"S45:30", 1, 1, -45.5},
        {"E45", 1, 0, 0},                 {"45:30.5:10", 1, 1, 45.511111111}, {"45.5:30.5", 1, 0, 0},
        {"91", 1, 0, 0},                  {"W 180", 0, 1, -180.0},     {"4a:30", 1, 0, 0},
        {"N 45:30:10.00", 1, 1, 45.502777778}, {"N45", 0, 0, 0},       {"5", 1, 0, 0},
    };
    for (const Case& c : cases) {
        double d = 0, m = 0, s = 0, angle = 0;
        EXPECT_EQ(CPlotInfoSSDlg::ParseAngleText(d, m, s, angle, c.text, c.latitude), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(angle, c.angle, 1e-8) << c.text;
        }
    }
}

TEST(PlotGridFromTo, ComparesWithTheFromValueOnTheLeft) {
    struct Case {
        const char* what;
        FromToRule rule;
        const char* cell;
        bool match;
        const char* written;
    };
    auto decimal = [](int op, double from, double to, int decimals) {
        FromToRule r;
        r.kind = 1, r.op = op, r.fromNumber = from, r.toNumber = to, r.decimals = decimals;
        return r;
    };
    auto whole = [](int op, long long from) {
        FromToRule r;
        r.kind = 2, r.op = op, r.fromWhole = from, r.toWhole = 7;
        return r;
    };
    FromToRule text;
    text.fromText = "A1", text.toText = "B1";
    const Case cases[] = {
        {"10 < 12", decimal(1, 10, 1, 1), "12", true, "1.0"},
        {"10 < 10 within 1e-8", decimal(1, 10, 1, 1), "10", true, "1.0"},
        {"10 < 9.5 fails", decimal(1, 10, 1, 1), "9.5", false, ""},
        {"10 > 9.5", decimal(3, 10, 1, 1), "9.5", true, "1.0"},
        {"10 > 12 fails", decimal(3, 10, 1, 1), "12", false, ""},
        {"2.5 = 2.50, no operator", decimal(-1, 2.5, 7.26, 1), "2.50", true, "7.3"},
        {"2.5 = 2.51 fails", decimal(0, 2.5, 1, 1), "2.51", false, ""},
        {"whole 3 = 3", whole(0, 3), "3", true, "7"},
        {"whole 0 = 3 fails", whole(0, 0), "3", false, ""},
        {"negative minimum compares signed", whole(1, -5), "2", true, "7"},
        {"text between blanks", text, " A1 ", true, "B1"},
        {"text is case-sensitive", text, "a1", false, ""},
    };
    for (const Case& c : cases) {
        std::string written;
        EXPECT_EQ(ApplyFromToRule(c.rule, c.cell, written), c.match) << c.what;
        if (c.match) {
            EXPECT_EQ(written, c.written) << c.what;
        }
    }
}

struct PlotGrid : qvtest::DocumentDialogTest {

    void SetUp() override {
        doc->StratumNames = {"North", "Unknown"};
        doc->StratumAreas = {10.0, 1.0};
        doc->PlotCount = 3;
        for (std::uint32_t i = 0; i < 3; ++i) {
            doc->PlotId = i == 0 ? "Unknown" : "P" + std::to_string(i + 1);
            doc->StratumId = "North";
            doc->CruiserId = "Jo";
            doc->PlotStatus = 1;
            doc->GpsVisitType = 0;
            doc->PlotKind = 0;
            doc->PlotSize = 0.1;
            doc->PwPlotKind = 0;
            doc->PwPlotSize = 0.05;
            doc->ReproPlotSize = 0.001f;
            doc->SubmerchPlotSize = 0.01;
            doc->Latitude = i == 1 ? -33.5 : 45.0;
            doc->Longitude = 120.25;
            doc->GrowthInterval = 5;
            doc->DbhMeasurementPrecision = 1003;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
        doc->SetModifiedFlag(false);
    }
    void Open(CPlotInfoSSDlg& dlg, int cruiseType = 0) {
        dlg.document = doc.get();
        dlg.rowCount = static_cast<int>(doc->PlotCount);
        dlg.cruiseType = cruiseType;
    }
    static std::string Cell(CPlotInfoSSDlg& dlg, int col, int row) {
        dlg.Grid().SetCol(col);
        dlg.Grid().SetRow(row);
        return dlg.Grid().GetText();
    }
    static void Put(CPlotInfoSSDlg& dlg, int col, int row, const std::string& text) {
        dlg.Grid().SetCellTextAt(col, row, text);
    }
    static bool Hidden(CPlotInfoSSDlg& dlg, int col) {
        dlg.Grid().SetCol(col);
        return dlg.Grid().GetColHidden() != 0;
    }
};

TEST_F(PlotGrid, ShowsEachCruiseTypesListsAndValues) {
    {
        CPlotInfoSSDlg dlg;
        Open(dlg);
        Later([&] {
            EXPECT_EQ(Cell(dlg, 1, 1), "") << "a plot ID stored as Unknown shows empty";
            EXPECT_EQ(Cell(dlg, 1, 2), "P2");
            EXPECT_EQ(Cell(dlg, 2, 1), "Keep - Active - Visited");
            EXPECT_EQ(Cell(dlg, 11, 2), "S 33:30:0.00");
            EXPECT_EQ(Cell(dlg, 12, 1), "E 120:15:0.00");
            EXPECT_EQ(Cell(dlg, 16, 1), "3") << "dbh precision 1003 is list item 3";
            EXPECT_EQ(Cell(dlg, 14, 1), "None");
            dlg.Grid().SetCol(5);
            dlg.Grid().SetRow(1);
            EXPECT_EQ(dlg.Grid().GetComboListText(), "Plot\tPoint");
            dlg.Grid().SetCol(3);
            EXPECT_EQ(dlg.Grid().GetComboListText(), "North") << "Unknown is not offered";
            EXPECT_FALSE(Hidden(dlg, 7));
            EXPECT_EQ(dlg.Grid().GetMaxCols(), 17) << "no custom plot fields: the layout's columns only";
            dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("PlotInfoGrid.png")));
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
    {
        CPlotInfoSSDlg dlg;
        Open(dlg, 3);
        Later([&] {
            EXPECT_TRUE(Hidden(dlg, 7));
            EXPECT_TRUE(Hidden(dlg, 8));
            dlg.Grid().SetCol(5);
            dlg.Grid().SetRow(1);
            EXPECT_EQ(dlg.Grid().GetComboListText(), "Plot");
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
    MeasurementSystem = 1;
    {
        CPlotInfoSSDlg dlg;
        Open(dlg);
        Later([&] {
            EXPECT_NEAR(std::atof(Cell(dlg, 6, 1).c_str()), 0.04047, 1e-12);
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
}

TEST_F(PlotGrid, OkChecksEveryRowThenWritesEveryPlotAndMarksTheDocument) {
    MeasurementSystem = 1;
    CPlotInfoSSDlg dlg;
    Open(dlg);
    Later([&] {
        struct Refusal {
            int col;
            const char* text;
            const char* message;
        };
        const Refusal refusals[] = {
            {1, "A 12", "Illegal character in Plot ID."},
            {6, "1,5", "Illegal character in Plot size."},
            {11, "E45", "Illegal latitude."},
            {15, "256", "Illegal Growth interval."},
        };
        for (const Refusal& r : refusals) {
            const std::string before = Cell(dlg, r.col, 2);
            Put(dlg, r.col, 2, r.text);
            presenter.QueueAnswer(IDYES);
            dlg.OnCommand(IDOK);
            EXPECT_EQ(presenter.LastText(), r.message) << r.text;
            Put(dlg, r.col, 2, before);
        }
        presenter.QueueAnswer(IDNO);
        dlg.OnCommand(IDOK);
        ASSERT_TRUE(dlg.isVisible()) << "No to \"Save edits?\" keeps the dialog";
        Put(dlg, 1, 2, "A-12");
        Put(dlg, 2, 3, "");          // no status chosen: the stored status stays
        Put(dlg, 16, 3, "");         // no precision chosen: 1003 stays
        Put(dlg, 3, 2, "East");      // a new stratum joins the list
        Put(dlg, 3, 3, "");
        Put(dlg, 2, 1, "Keep - Inactive - Unvisited");
        Put(dlg, 10, 2, "0.5");      // an edited size is converted back
        presenter.QueueAnswer(IDYES);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PlotId, "Unknown");
    EXPECT_EQ(doc->GpsVisitType, 0xC0);
    EXPECT_EQ(doc->PlotSize, 0.1) << "an untouched metric value stays as stored";
    EXPECT_EQ(doc->PwPlotSize, 0.05);
    EXPECT_EQ(doc->ReproPlotSize, 0.001f);
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->PlotId, "A-12");
    EXPECT_EQ(doc->StratumId, "East");
    EXPECT_NEAR(doc->Latitude, -33.5, 1e-9);
    EXPECT_NEAR(doc->SubmerchPlotSize, 0.5 * 2.471053815, 1e-6);
    ASSERT_EQ(doc->ReadPlotHeader(2), 1);
    EXPECT_EQ(doc->PlotStatus, 1);
    EXPECT_EQ(doc->DbhMeasurementPrecision, 1003);
    EXPECT_EQ(doc->StratumId, "Unknown");
    ASSERT_EQ(doc->StratumNames.size(), 3u);
    EXPECT_EQ(doc->StratumNames[2], "East");
    EXPECT_EQ(doc->StratumAreas[2], 1.0);
}

// A plot header that can no longer be read when OK saves (its scratch
// record cut short) is named, nothing is written and the dialog stays open
// with its edits; before, the plot took the previous plot's fields.
TEST_F(PlotGrid, OkWithAHeaderThatCannotBeReadSavesNothing) {
    CPlotInfoSSDlg dlg;
    Open(dlg);
    Later([&] {
        Put(dlg, 1, 2, "X2");
        ASSERT_EQ(::ftruncate(::fileno(doc->PlotHeaderFile), static_cast<off_t>(2 * doc->PlotRecordSize + 8)), 0);
        presenter.QueueAnswer(IDYES);
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "The header of plot 3 could not be read. Nothing was saved.");
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Cell(dlg, 1, 2), "X2");
        if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->PlotId, "P2");
    EXPECT_EQ(doc->ReadPlotHeader(2), 0) << "the cut record is not rewritten";
}

TEST_F(PlotGrid, ApplyChangeFollowsTheCurrentColumnAndASelectedBlock) {
    CPlotInfoSSDlg dlg;
    Open(dlg);
    Later([&] {
        dlg.OnGridLeaveCell(1, 1, 4, 1);  // Cruiser: a text column
        EXPECT_EQ(dlg.ControlKind(), 0);
        EXPECT_EQ(dlg.GetItemText(CPlotInfoSSDlg::kChangeLabelId), "Change Cruiser from");
        dlg.SetItemText(CPlotInfoSSDlg::kFromTextId, "J o");
        dlg.SetItemText(CPlotInfoSSDlg::kToTextId, "Al");
        dlg.OnCommand(CPlotInfoSSDlg::kApplyId);
        EXPECT_EQ(presenter.LastText(), "Illegal from value.");
        dlg.SetItemText(CPlotInfoSSDlg::kFromTextId, "Jo");
        SSSetSelectBlock(static_cast<HSPREAD>(dlg.Grid().GridWindow()), 4, 2, 4, 3);
        dlg.OnCommand(CPlotInfoSSDlg::kApplyId);
        EXPECT_EQ(Cell(dlg, 4, 1), "Jo") << "outside the selected rows";
        EXPECT_EQ(Cell(dlg, 4, 2), "Al");
        EXPECT_EQ(Cell(dlg, 4, 3), "Al");
        dlg.OnCommand(IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->CruiserId, "Jo") << "Cancel writes nothing";
}

TEST_F(PlotGrid, ADateTimeChangeIsWrittenAtOnce) {
    doc->CustomPlotFieldsDefined = 1;
    doc->CustomPlotFieldInUse[0] = 1;
    doc->CustomPlotFieldNames[0] = "Visited";
    doc->CustomPlotFieldTypes[0] = 6;
    for (std::uint32_t i = 0; i < doc->PlotCount; ++i) {
        ASSERT_EQ(doc->ReadPlotHeader(i), 1);
        doc->CustomPlotTexts[0] = "";
        doc->CustomPlotValues[0] = 0.0;
        ASSERT_EQ(doc->WritePlotHeader(i), 1);
    }
    constexpr std::int64_t kChosen = 1700000000;
    CustomInfoEditors editors;
    editors.dateTime = [&](std::int64_t& value, bool& cleared, int, int, bool) {
        value = kChosen;
        cleared = false;
        return 1;
    };
    SetCustomInfoEditors(&editors);
    CPlotInfoSSDlg dlg;
    Open(dlg);
    Later([&] {
        dlg.OnGridLeaveCell(1, 1, CPlotInfoSSDlg::kStandardColumns + 1, 2);
        EXPECT_TRUE(dlg.IsItemVisible(CPlotInfoSSDlg::kToDateId));
        dlg.OnCommand(CPlotInfoSSDlg::kToDateId);
        presenter.QueueAnswer(IDNO);  // the current plot only
        dlg.OnCommand(CPlotInfoSSDlg::kApplyId);
        EXPECT_EQ(presenter.LastText(), "Apply change to all plots/stratum?");
        dlg.OnCommand(IDCANCEL);
    });
    dlg.DoModal();
    SetCustomInfoEditors(nullptr);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->CustomPlotTexts[0], "1");
    EXPECT_EQ(DoubleBitsToInt64(doc->CustomPlotValues[0]), kChosen);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->CustomPlotTexts[0], "");
}

// A custom field's column is as wide as the designer's width, or as its
// name needs; the rule bits beside the width play no part.
TEST_F(PlotGrid, CustomColumnsTakeTheDefinedWidth) {
    doc->CustomPlotFieldsDefined = 1;
    for (int f = 0; f < 3; ++f) {
        doc->CustomPlotFieldInUse[f] = 1;
        doc->CustomPlotFieldTypes[f] = 1;
        doc->CustomPlotFlags2[f] = 8;
    }
    doc->CustomPlotFieldNames[0] = "Crew";
    doc->CustomPlotWords1[0] = 4;
    doc->CustomPlotWords2[0] = 30;
    doc->CustomPlotFieldNames[1] = "Aspect";
    doc->CustomPlotWords1[1] = 0x17;
    doc->CustomPlotWords2[1] = 10;
    doc->CustomPlotFieldNames[2] = "RemarksFromTheFieldCrew";
    doc->CustomPlotWords1[2] = 0;
    doc->CustomPlotWords2[2] = 10;
    CPlotInfoSSDlg dlg;
    Open(dlg);
    Later([&] {
        constexpr int first = CPlotInfoSSDlg::kStandardColumns + 1;
        EXPECT_DOUBLE_EQ(dlg.Grid().GetColWidth(first), 30.0);
        EXPECT_DOUBLE_EQ(dlg.Grid().GetColWidth(first + 1), 10.0);
        EXPECT_NEAR(dlg.Grid().GetColWidth(first + 2), 1.1 * 23, 1e-9);
        dlg.OnCommand(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(PlotGrid, SaveToFileWritesAWorkbookAndTheStratumViewListsStrata) {
    const std::filesystem::path out = qvtest::MakeTempDir("plotgrid") / "plots.xlsx";
    {
        std::unique_ptr<CPlotInfoSSDlg> view = OpenPlotLevelView(*doc, false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->windowTitle().toStdString(), "Standard field plot level information editor");
        EXPECT_FALSE(view->IsItemVisible(CPlotInfoSSDlg::kApplyId));
        EXPECT_TRUE(view->IsItemVisible(CPlotInfoSSDlg::kSaveId));
        // "Save to file" asks for the file type, then the file, as every grid's "Data Save As" does.
        SetGridFileTypePrompt([](int& type) {
            type = 0;
            return 1;
        });
        qvtest::FixedFileChooser chooser;
        chooser.path = out.string();
        view->OnCommand(CPlotInfoSSDlg::kSaveId);
        SetGridFileTypePrompt(nullptr);
        ASSERT_EQ(chooser.requests.size(), 1u);
        EXPECT_EQ(chooser.requests[0].title, "Data Save As");
        ASSERT_TRUE(std::filesystem::exists(out));
    }
    const std::string script = "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1])['RawData']\n"
                               "print([c.value for c in ws['K']])\n";
    const std::string command =
        "/usr/bin/python3 -c \"" + script + "\" " + out.string() + " > " + out.string() + ".txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << qvtest::ReadFileBytes(out.string() + ".txt");
    const std::string read = qvtest::ReadFileBytes(out.string() + ".txt");
    EXPECT_NE(read.find("S 33:30:0.00"), std::string::npos) << read;

    // A drop-list stratum field shows its chosen item, as a plot's does.
    doc->CustomStratumFieldsDefined = 1;
    doc->CustomStratumFieldInUse[0] = 1;
    doc->CustomStratumLabels[0] = "Site";
    doc->CustomStratumFieldTypes[0] = 2;
    doc->CustomStratumTexts2[0] = "Low\tMid\tHigh";
    doc->CustomStratumFlags2[0] = 10;
    doc->ResetStratumRecord();
    doc->StratumId = "North";
    doc->CustomStratumBytes[0] = 1;
    ASSERT_EQ(doc->WriteStratumRecord(0, 0), 1);
    doc->StratumRecordCount = 1;
    std::unique_ptr<CPlotInfoSSDlg> strata = OpenPlotLevelView(*doc, true);
    ASSERT_NE(strata, nullptr);
    EXPECT_EQ(strata->windowTitle().toStdString(), "Stratum Level Data") << "not the plot editor's title";
    strata->grab().save(QString::fromStdString(qvguitest::RenderPath("stratum_level_data.png")));
    EXPECT_EQ(Cell(*strata, 1, 1), "North");
    EXPECT_EQ(Cell(*strata, 2, 1), "10.0");
    EXPECT_EQ(Cell(*strata, 3, 1), "Mid");
    doc->PlotCount = 0;
    EXPECT_EQ(OpenPlotLevelView(*doc, false), nullptr);
}

}  // namespace
