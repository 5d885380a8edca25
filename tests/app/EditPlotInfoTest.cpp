// Edit Plot Info on the bundled sample as a user runs it from the main
// window: the plot number, then the plot information dialog's OK with
// nothing changed. The plot keeps its own trees and sizes, no other plot
// changes, the document is not marked changed, and the run reports the
// same figures as before.
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/SampleJob.h"
#include "core/BitFields.h"
#include "document/model/QuorvelDoc.h"
#include "run/RunDriver.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/dialogs/plots/PlotNumberPrompts.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

constexpr int kEditPlotInfoCommand = 44921;

// Every plot as its header and pages hold it: ids, sizes and each tree row
// that carries data.
std::string PlotContents(CQuorvelDoc& doc) {
    std::string out;
    char line[256];
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) {
            out += "plot " + std::to_string(p + 1) + " unreadable\n";
            continue;
        }
        std::snprintf(line, sizeof line, "plot %u %s/%s kind %u size %.4f pw %d %.4f sm %.4f rp %.4f status %d\n",
                      p + 1, doc.StratumId.c_str(), doc.PlotId.c_str(), doc.PlotKind, doc.PlotSize, doc.PwPlotKind,
                      doc.PwPlotSize, doc.SubmerchPlotSize, static_cast<double>(doc.ReproPlotSize), doc.PlotStatus);
        out += line;
        const auto pages = doc.PageList;
        for (std::size_t slot = 0; slot < pages.size() && slot < doc.PageListCapacity; ++slot) {
            if (pages[slot] == 0xFFFFFFFFu) continue;
            if (doc.ReadTreePage(pages[slot]) != 1) {
                out += "  page unreadable\n";
                continue;
            }
            for (int r = 0; r < doc.RowsPerPage; ++r) {
                if (doc.TreeRecordHasData(r, 0, 0) == 0) continue;
                const auto i = static_cast<std::size_t>(r);
                std::snprintf(line, sizeof line, "  %zu.%d %s n%u dbh %.1f hm %.1f ht %.1f pn %d\n", slot + 1, r + 1,
                              doc.TreeSpecies[i].c_str(), static_cast<unsigned>(doc.TreeCount[i]),
                              static_cast<double>(doc.TreeDbh[i]), static_cast<double>(doc.TreeMerchHeight[i]),
                              static_cast<double>(doc.TreeHeight[i]), static_cast<int>(doc.TreeProduct[i]));
                out += line;
            }
        }
    }
    return out;
}

class EditPlotInfoOnSample : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        // The sample as `make run` leaves it: read onto its template and saved.
        CQuorvelDoc made;
        ASSERT_EQ(ImportSampleCruise(made, std::string(QV_SOURCE_DIR) + "/" + kSampleCruiseName), "");
        path_ = (root_ / kSampleDocumentName).string();
        ASSERT_EQ(made.OnSaveDocument(path_), 1);
    }

    std::string Report(CMainFrame& frame) {
        const RunOutcome run = frame.RunDriver().RunCruise(1);
        EXPECT_TRUE(run.Succeeded);
        return ReadRunFile(run.ReportPath);
    }

    // Plots > Edit Plot Info for one plot, answering its dialogs: the plot
    // number, OK on the plot information as it is shown, and OK on the
    // plot's custom values that it opens (the sample defines plot fields).
    void EditPlotInfo(CMainFrame& frame, int plot, const std::string& png) {
        bool numberAsked = false, infoShown = false, customShown = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* number = dynamic_cast<CEditDlg*>(modal)) {
                numberAsked = true;
                number->SetItemText(CPlotNumberPrompt::kNumberId, std::to_string(plot));
                number->OnCommand(IDOK);
            } else if (auto* info = dynamic_cast<CPlotInfo*>(modal)) {
                infoShown = true;
                if (!png.empty()) info->grab().save(QString::fromStdString(qvguitest::RenderPath(png)));
                // Pressed from the event loop, so that this timer answers
                // the custom values' dialog that OK opens.
                QMetaObject::invokeMethod(info, [info] { info->OnCommand(CPlotInfo::kOkId); }, Qt::QueuedConnection);
            } else if (auto* custom = dynamic_cast<CGetCustomTractPlotInfo*>(modal)) {
                customShown = true;
                custom->OnCommand(IDOK);
            } else if (modal != nullptr) {
                ADD_FAILURE() << "unexpected dialog " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        answer.start(10);
        frame.OnCommand(kEditPlotInfoCommand);
        answer.stop();
        EXPECT_TRUE(numberAsked);
        EXPECT_TRUE(infoShown);
        EXPECT_TRUE(customShown);
    }

    std::string path_;
};

TEST_F(EditPlotInfoOnSample, OkWithNothingChangedLeavesEveryPlotAndTheReportAsTheyWere) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    ASSERT_EQ(doc.OnOpenDocument(path_), 1);
    doc.SetPathName(path_);
    doc.SetModifiedFlag(false);
    frame.SetDocument(&doc);

    // The run leaves the last plot's trees in the form's table, as a user's
    // earlier run or print does.
    const std::string report = Report(frame);
    const std::string plots = PlotContents(doc);
    ASSERT_NE(plots.find("dbh"), std::string::npos) << "the sample holds trees";
    for (int plot = 1; plot <= static_cast<int>(doc.PlotCount); ++plot) {
        SCOPED_TRACE("plot " + std::to_string(plot));
        Report(frame);
        EditPlotInfo(frame, plot, plot == 8 ? "EditPlotInfoSamplePlot8.png" : "");
        EXPECT_FALSE(doc.IsModified()) << "nothing was changed";
        EXPECT_EQ(PlotContents(doc), plots);
    }
    EXPECT_EQ(Report(frame), report);

    // Saved and opened again, every plot is still its own.
    const std::string saved = (root_ / "saved.qvd").string();
    ASSERT_EQ(doc.OnSaveDocument(saved), 1);
    CQuorvelDoc reopened;
    reopened.ResetDocumentDefaults(0);
    ASSERT_EQ(reopened.OnOpenDocument(saved), 1);
    EXPECT_EQ(PlotContents(reopened), plots);
    frame.SetDocument(nullptr);
}

// The stored header records of every plot, as they lie in the scratch file.
std::vector<std::vector<std::uint8_t>> HeaderRecords(CQuorvelDoc& doc) {
    std::vector<std::vector<std::uint8_t>> records(doc.PlotCount);
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) EXPECT_TRUE(doc.ReadPlotHeaderBytes(p, records[p]));
    return records;
}

// The plot header grid (Plots > Edit Plot Level Information) shows each
// plot's status and dbh precision from the lists of its layout, and saved
// with nothing changed stores every plot as it was, coordinates to the last
// bit.
TEST_F(EditPlotInfoOnSample, ThePlotGridSavedUnchangedStoresEveryPlotAsItWas) {
    CMainFrame frame(nullptr);
    CQuorvelDoc doc;
    doc.ResetDocumentDefaults(0);
    ASSERT_EQ(doc.OnOpenDocument(path_), 1);
    doc.SetPathName(path_);
    frame.SetDocument(&doc);
    Report(frame);
    const std::string plots = PlotContents(doc);
    const auto records = HeaderRecords(doc);
    bool shown = false;
    qvguitest::Later([&] {
        auto* grid = dynamic_cast<CPlotInfoSSDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(grid, nullptr);
        shown = true;
        for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
            SCOPED_TRACE("plot " + std::to_string(p + 1));
            ASSERT_EQ(doc.ReadPlotHeader(p), 1);
            const int row = static_cast<int>(p) + 1;
            EXPECT_EQ(grid->Grid().GetCellTextAt(2, row),
                      PlotStatusLabelText(FormatPlotStatusLabel(doc.PlotStatus, doc.GpsVisitType, nullptr)));
            const char* precisions[] = {"0.1", "1", "2", "3", "4", "5"};
            ASSERT_GE(doc.DbhMeasurementPrecision, 1000);
            ASSERT_LE(doc.DbhMeasurementPrecision, 1005);
            EXPECT_EQ(grid->Grid().GetCellTextAt(16, row), precisions[doc.DbhMeasurementPrecision - 1000]);
        }
        grid->grab().save(QString::fromStdString(qvguitest::RenderPath("PlotGridSampleUnchanged.png")));
        presenter_.QueueAnswer(IDYES);  // "Save edits?"
        grid->OnCommand(IDOK);
        if (grid->isVisible()) grid->OnCommand(IDCANCEL);
    });
    EditPlotLevelInformation(doc);
    EXPECT_TRUE(shown);
    EXPECT_EQ(PlotContents(doc), plots);
    const auto after = HeaderRecords(doc);
    for (std::size_t p = 0; p < records.size() && p < after.size(); ++p)
        EXPECT_TRUE(after[p] == records[p]) << "plot " << p + 1 << "'s header changed";
    frame.SetDocument(nullptr);
}

}  // namespace
