// A forester's day as one test, in the main window as a user works it: a
// new cruise from the template, its tract and cruise parameters, two plots
// typed in the tree form with the keyboard (Tab, Enter, Escape), their plot
// information edited, saved, opened again, run, stratified, run as a
// stratified tract, exported and closed by New. After each step the
// document holds what the steps put there and nothing else, and the reports
// are those of the same cruise given as a cruise text (what the steps typed,
// written down independently of the forms) read onto the same template.
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "core/RunFiles.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "io/writers/TextExports.h"
#include "platform/SettingsStore.h"
#include "reports/SampleCruise.h"
#include "run/RunDriver.h"
#include "run/StratifiedTractRun.h"
#include "tests/app/CruiseTextLines.h"
#include "tests/app/ScriptedWindowTest.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"
#include "ui/dialogs/cruise/StrataListDlg.h"
#include "ui/dialogs/cruise/TractDlg.h"
#include "ui/dialogs/options/BackupAndSampleDlgs.h"
#include "ui/dialogs/options/StratifyOptionsDlgs.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"
#include "ui/dialogs/plots/StratumAcresDlg.h"
#include "ui/grids/HtInFeetInput.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

constexpr int kTractInformationCommand = 32805;
constexpr int kCruiseParametersCommand = 32806;
constexpr int kCreateNewPlotCommand = 32807;
constexpr int kEditPlotInfoCommand = 44921;
constexpr int kSelectStrataCommand = 32771;
constexpr int kEditStratumLandAreaCommand = 32864;

// The day's cruise as a cruise text: what the steps below type, and
// nothing else.
const char* const kDayCruise =
    "QuorvelStandardAsciiPlotPointDataImportFileStandardCruise\r\n"
    "/| 01| CruiseDate | 2023-09-21\r\n"
    "/| 02| TractID | Beaver Run\r\n"
    "/| 05| TractArea | 60.00\r\n"
    "/| 06| MainPlotSz-BAF | 20.00000\r\n"
    "/| 09| PulpwoodPlotSz-BAF | 20.00000\r\n"
    "@ STRATUMACRES NORTH 40.00\r\n"
    "@ STRATUMACRES SOUTH 20.00\r\n"
    "Point0 20 0.01 0.05 Main 20 Keep 1\r\n"
    "*  NORTH N1 0 0 Unknown 0\r\n"
    "LP 1 12.4 0 32 40 0 0 AA 0 0 0 0 No No No 0 0\r\n"
    "SG 1 9.6 0 16 32 0 0 AA 0 0 0 0 No No No 0 0\r\n"
    "WO 1 15.0 0 0 0 0 0 AA 0 0 0 0 No No No 0 0\r\n"
    "Point0 20 0.01 0.05 Main 20 Keep 2\r\n"
    "*  SOUTH S1 0 0 Unknown 0\r\n"
    "LP 1 14.2 0 32 40 0 0 AA 0 0 0 0 No No No 0 0\r\n"
    "RM 2 8.0 0 0 24 0 0 AA 0 0 0 0 No No No 0 0\r\n";

// Every plot as its header and pages hold it.
std::string PlotContents(CQuorvelDoc& doc) {
    std::string out;
    char line[256];
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) {
            out += "plot unreadable\n";
            continue;
        }
        std::snprintf(line, sizeof line, "plot %u %s/%s kind %u size %.4f pw %d %.4f status %d\n", p + 1,
                      doc.StratumId.c_str(), doc.PlotId.c_str(), doc.PlotKind, doc.PlotSize, doc.PwPlotKind,
                      doc.PwPlotSize, doc.PlotStatus);
        out += line;
        for (std::size_t slot = 0; slot < doc.PageList.size() && slot < doc.PageListCapacity; ++slot) {
            if (doc.PageList[slot] == 0xFFFFFFFFu) continue;
            if (doc.ReadTreePage(doc.PageList[slot]) != 1) {
                out += "  page unreadable\n";
                continue;
            }
            for (int r = 0; r < doc.RowsPerPage; ++r) {
                if (doc.TreeRecordHasData(r, 0, 0) == 0) continue;
                const auto i = static_cast<std::size_t>(r);
                std::snprintf(line, sizeof line, "  %s n%d dbh %.1f hm %.1f hs %.1f hp %.1f tm %.0f pn %u\n",
                              doc.TreeSpecies[i].c_str(), static_cast<int>(doc.TreeCount[i]),
                              static_cast<double>(doc.TreeDbh[i]), static_cast<double>(doc.TreeMerchHeight[i]),
                              static_cast<double>(doc.TreeSawHeight[i]), static_cast<double>(doc.TreePulpHeight[i]),
                              static_cast<double>(doc.TreeTm[i]), static_cast<unsigned>(doc.TreeProduct[i]));
                out += line;
            }
        }
    }
    return out;
}

// A cruise text without what a typed plot holds apart from its trees and
// identity: its start and end times (the moment it was typed), and a
// stump height of a tree that has none (the tree form keeps 0 for it, a
// cruise text without one -1; the run reads both as none).
std::string Comparable(const std::string& text) {
    using qvapptest::LineEdit;
    return qvapptest::RewriteCruiseText(text, [](const std::string&, std::vector<std::string>& words) {
        if (!words.empty() && words[0] == "#" && words.size() > 22) {
            for (std::size_t k = 19; k <= 22; ++k) words[k] = "-";
            return LineEdit::Changed;
        }
        if (!words.empty() && words[0] == "&" && words.size() == 5 && std::atof(words[3].c_str()) <= 0.0) {
            words[3] = "none";
            return LineEdit::Changed;
        }
        return LineEdit::Keep;
    });
}

// Keys as the keyboard sends them, to whatever has the focus.
void Keys(const std::string& text) {
    for (char ch : text) {
        const int key = ch >= 'A' && ch <= 'Z' ? Qt::Key_A + (ch - 'A')
                        : ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0')
                        : ch == '.' ? Qt::Key_Period : 0;
        qvtest::PressKey(QApplication::focusWidget(), key, ch >= 'A' && ch <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier,
                         QString(QChar::fromLatin1(ch)));
    }
}
void Press(int key) {
    qvtest::PressKey(QApplication::focusWidget(), key);
    QApplication::processEvents();
}
// One tree row as typed: each cell's text, Tab between cells ("" skips a
// cell, Enter after the last); a cell written "~text" is typed and dropped
// with Escape.
void TypeTree(const std::vector<std::string>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!cells[k].empty() && cells[k][0] == '~') {
            Keys(cells[k].substr(1));
            Press(Qt::Key_Escape);
        } else {
            Keys(cells[k]);
        }
        Press(k + 1 < cells.size() ? Qt::Key_Tab : Qt::Key_Return);
    }
}

void SetText(CDialog& dialog, int id, const std::string& text) {
    QWidget* w = dialog.GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromStdString(text));
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setEditText(QString::fromStdString(text));
}

class ForestersDay : public qvapptest::ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        InstallCruiseParametersDialog();
        // The template: the sample's species and groups, a point cruise
        // with a basal-area factor of 10 and a chosen dbh precision; the
        // day's cruise keeps no custom values, so the sample's custom
        // fields are off.
        CQuorvelDoc& doc = Doc();
        doc.ResetDocumentDefaults(0);
        ApplySampleCruiseTemplate(doc);
        for (int level = 0; level < 4; ++level) CustomLevelImplementFlag(doc, level) = 0;
        doc.DbhPrecision = 1001;
        doc.SaveDocumentSettings(0);
        template_ = Path("template.qvd");
        ASSERT_EQ(doc.WriteDocumentToPath(template_), 1);
        ExpectedReports();
    }
    void TearDown() override {
        DialogFactories().CCruisDlg = nullptr;
        ScriptedWindowTest::TearDown();
    }

    // The reports of the day's cruise text read onto the template.
    void ExpectedReports() {
        CQuorvelDoc& doc = Doc();
        doc.ResetDocumentDefaults(0);
        ASSERT_EQ(doc.LoadDocumentChecked(template_, 0), 1);
        doc.TemplatePath = template_;
        const std::string text = Path("day.qvr");
        qvtest::WriteFileBytes(text, kDayCruise);
        doc.InputFile = std::fopen(text.c_str(), "rb");
        std::int32_t errors = 0;
        ASSERT_EQ(ReadCruiseTextFile(doc, nullptr, &errors, 0), 0);
        std::fclose(doc.InputFile);
        doc.InputFile = nullptr;
        EXPECT_EQ(errors, 0);
        const std::string expected = Path("expected.qvd");
        ASSERT_EQ(doc.OnSaveDocument(expected), 1);
        doc.SetPathName(expected);
        doc.SetModifiedFlag(false);
        expectedPlots_ = PlotContents(doc);
        expectedStrata_ = doc.StratumNames;
        expectedAreas_ = doc.StratumAreas;
        expectedReport_ = Report();
        expectedStratified_ = StratifiedReport();
        ASSERT_EQ(ExportCruiseTextFile(doc, Path("expected.qvr"), 2, 0), 0);
        doc.ResetDocumentDefaults(0);
        doc.SetPathName("");
    }

    // Create New Plot: the tree form typed, then its plot information.
    void TypePlot(const std::vector<std::vector<std::string>>& trees) {
        bool typed = false;
        WithWindows(kCreateNewPlotCommand, [&](QWidget* w) {
            auto* form = dynamic_cast<CHtInFeetInput*>(w);
            if (form == nullptr) return false;
            QTimer::singleShot(0, [&, form] {
                form->activateWindow();
                form->TreeGridControl()->setFocus();
                QApplication::processEvents();
                for (const auto& tree : trees) TypeTree(tree);
                form->grab().save(QString::fromStdString(qvguitest::RenderPath("ForestersDayTreeForm.png")));
                typed = true;
                form->OnCommand(CHtInFeetInput::kOk);
            });
            return true;
        });
        EXPECT_TRUE(typed);
    }
    // Plots > Edit Plot Info for a plot: its stratum and plot identifier.
    void EditPlotInfo(int plot, const std::string& stratum, const std::string& plotId) {
        bool edited = false;
        WithWindows(kEditPlotInfoCommand, [&](QWidget* w) {
            if (auto* number = dynamic_cast<CEditDlg*>(w)) {
                QTimer::singleShot(0, [number, plot] {
                    number->SetItemText(CPlotNumberPrompt::kNumberId, std::to_string(plot));
                    number->OnCommand(IDOK);
                });
                return true;
            }
            if (auto* info = dynamic_cast<CPlotInfo*>(w)) {
                QTimer::singleShot(0, [&, info] {
                    SetText(*info, CPlotInfo::kStratumId, stratum);
                    SetText(*info, CPlotInfo::kPlotIdId, plotId);
                    edited = true;
                    info->OnCommand(CPlotInfo::kOkId);
                });
                return true;
            }
            return false;
        });
        EXPECT_TRUE(edited);
    }

    std::string template_, expectedPlots_, expectedReport_, expectedStratified_;
    std::vector<std::string> expectedStrata_;
    std::vector<double> expectedAreas_;
};

TEST_F(ForestersDay, EachStepLeavesWhatItPutThereAndNothingElse) {
    CQuorvelDoc& doc = Doc();
    const std::string day = Path("day.qvd");

    // A new cruise from the template.
    files_.Answer("Ostrand Solutions Quorvel Document Template Open", template_);
    Frame().OnCommand(ID_FILE_NEW);
    ASSERT_EQ(doc.TemplatePath, template_);
    EXPECT_EQ(doc.PlotCount, 0u);
    EXPECT_EQ(doc.SpeciesCodes[0], "LP");
    EXPECT_FALSE(doc.IsModified());

    // The tract and the cruise parameters, typed in their dialogs.
    WithWindows(kTractInformationCommand, [](QWidget* w) {
        auto* tract = dynamic_cast<CTractDlg*>(w);
        if (tract == nullptr) return false;
        QTimer::singleShot(0, [tract] {
            SetText(*tract, CTractDlg::kNameId, "Beaver Run");
            SetText(*tract, CTractDlg::kDateId, "2023-09-21");  // year first, in any locale
            SetText(*tract, CTractDlg::kLandAreaId, "60");
            tract->OnCommand(IDOK);
        });
        return true;
    });
    EXPECT_EQ(doc.TractId, "Beaver Run");
    EXPECT_EQ(doc.CruiseDate, "2023-09-21");
    EXPECT_DOUBLE_EQ(doc.TractArea, 60.0);
    boxes_.Answer("The default form class is based on", IDOK);
    WithWindows(kCruiseParametersCommand, [](QWidget* w) {
        auto* parameters = dynamic_cast<CCruisDlg*>(w);
        if (parameters == nullptr) return false;
        QTimer::singleShot(0, [parameters] {
            SetText(*parameters, CCruisDlg::kPlotSizeId, "20");
            SetText(*parameters, CCruisDlg::kPulpSizeId, "20");
            parameters->OnCommand(IDOK);
        });
        return true;
    });
    EXPECT_EQ(doc.CruiseType, 1);
    EXPECT_DOUBLE_EQ(doc.DefaultPlotSize, 20.0);
    EXPECT_EQ(doc.PlotCount, 0u);

    // Two plots typed in the tree form: Tab from cell to cell, Enter to the
    // next tree, Escape dropping a figure typed by mistake. The first asks
    // where the new cruise is kept.
    files_.Answer("Ostrand Solutions Quorvel Document Save As", day);
    TypePlot({{"LP", "", "12.4", "", "32", "40"},
              {"SG", "", "9.6", "", "16", "32", "~77"},
              {"WO", "", "15"}});
    ASSERT_EQ(doc.GetPathName(), day);
    TypePlot({{"LP", "", "14.2", "", "32", "40"}, {"RM", "2", "8", "", "", "24"}});
    ASSERT_EQ(doc.PlotCount, 2u);
    EditPlotInfo(1, "NORTH", "N1");
    EditPlotInfo(2, "SOUTH", "S1");
    EXPECT_EQ(PlotContents(doc), expectedPlots_);

    // The land areas of the two strata, applied in their dialog, which
    // opens again until it is closed.
    bool reopened = false;
    WithWindows(kEditStratumLandAreaCommand, [&](QWidget* w) {
        auto* dialog = dynamic_cast<CStratumAcres*>(w);
        if (dialog == nullptr) return false;
        QTimer::singleShot(0, [&, dialog] {
            for (int row = 1; row <= CStratumAcres::kNewRows; ++row) {
                if (dialog->Cell(1, row) == "NORTH") dialog->SetCell(2, row, "40");
                if (dialog->Cell(1, row) == "SOUTH") dialog->SetCell(2, row, "20");
            }
            // Closed once it shows again.
            QTimer::singleShot(0, [&, dialog] {
                reopened = dialog->isVisible();
                dialog->OnCommand(IDCANCEL);
            });
            dialog->OnCommand(CStratumAcres::IDC_APPLY);
        });
        return true;
    });
    EXPECT_TRUE(reopened);
    EXPECT_EQ(doc.StratumNames, expectedStrata_);
    EXPECT_EQ(doc.StratumAreas, expectedAreas_);

    // Saved, and opened again after a new document.
    Frame().OnCommand(ID_FILE_SAVE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(PlotContents(doc), expectedPlots_);
    files_.Answer("Ostrand Solutions Quorvel Document Template Open", template_);
    Frame().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(doc.PlotCount, 0u);
    files_.Answer("Ostrand Solutions Quorvel Document Open", day);
    Frame().OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(doc.GetPathName(), day);
    EXPECT_EQ(PlotContents(doc), expectedPlots_);

    // Run, Auto Stratify, and the stratified tract run of the document
    // chosen with Select Strata.
    Frame().OnCommand(ID_RUN_BY_GROUPS);
    EXPECT_EQ(ReadRunFile(doc.WorkFilePath(run_files::kReport)), expectedReport_);
    EXPECT_EQ(StratifiedReport(), expectedStratified_);
    files_.Answer("Ostrand Solutions Quorvel Document Selector", day);
    WithWindows(kSelectStrataCommand, [](QWidget* w) {
        auto* list = dynamic_cast<CStrataList*>(w);
        if (list == nullptr) return false;
        QTimer::singleShot(0, [list] {
            list->OnCommand(CStrataList::IDC_BROWSE_FILES);
            list->OnCommand(IDOK);
        });
        return true;
    });
    ASSERT_EQ(StratumFileList, std::vector<std::string>{day});
    boxes_.Answer(kMsgRetainSplitFiles, IDNO);
    WithWindows(ID_PREPARE_CURRENT_STRATIFIED_REPORT, [](QWidget* w) {
        if (auto* options = dynamic_cast<CAutoStratify*>(w)) {
            QTimer::singleShot(0, [options] { options->OnCommand(IDOK); });
            return true;
        }
        return KeyGroups(w);
    });
    EXPECT_EQ(ReadRunFile(doc.WorkFilePath(run_files::kReport)), expectedStratified_);
    EXPECT_EQ(PlotContents(doc), expectedPlots_) << "the runs change no plot";
    EXPECT_FALSE(doc.IsModified());

    // Exported as a cruise text: the day's cruise as written down.
    const std::string exported = Path("exported.qvr");
    files_.Answer("Ostrand Solutions Cruise ASCII Save As", exported);
    Frame().OnCommand(kSaveDataAsciiCommand);
    EXPECT_EQ(Comparable(qvtest::ReadFileBytes(exported)), Comparable(qvtest::ReadFileBytes(Path("expected.qvr"))));

    // New: an empty cruise, and nothing of the day's report in the view.
    files_.Answer("Ostrand Solutions Quorvel Document Template Open", template_);
    Frame().OnCommand(ID_FILE_NEW);
    EXPECT_EQ(doc.PlotCount, 0u);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.TractId, "");
    files_.ExpectAllTaken();
    for (const std::string& box : boxes_.Texts()) std::printf("box: %s\n", box.c_str());
}

}  // namespace
