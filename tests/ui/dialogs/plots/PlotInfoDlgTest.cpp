// The plot information dialog offscreen: required fields and coordinate
// limits, identifier cleaning, the carried plot ID and stratum of a new
// plot, and metric display that leaves untouched values as stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "core/PlotEntryFlags.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/MainFrameLink.h"
#include "platform/SettingsStore.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"

namespace {

using qvguitest::Later;

struct PlotInfoTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    MainFrameDocumentSettings frame;
    std::vector<std::string> strata{"North", "South"};

    void SetUp() override {
        MainFrameSettings = &frame;
        ResetPlotInfoCarryFlags();
    }
    void TearDown() override {
        MainFrameSettings = nullptr;
        MeasurementSystem = 0;
        ResetPlotInfoCarryFlags();
    }
    void Prepare(CPlotInfo& dlg) {
        dlg.stratumNames = &strata;
        dlg.plotId = "P1";
        dlg.stratum = "North";
        dlg.cruiser = "Jo";
    }
    static void Type(CDialog& dlg, int id, const std::string& text) {
        QWidget* w = dlg.GetDlgItem(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(text));
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString::fromStdString(text));
    }
};

TEST_F(PlotInfoTest, RequiredFieldsAndCoordinateLimitsKeepTheDialogOpen) {
    CPlotInfo dlg;
    Prepare(dlg);
    dlg.requiredMask = 1u << 8;  // latitude
    dlg.longitude = 0.0;
    Later([&] {
        qvguitest::ShowActive(&dlg);
        EXPECT_EQ(dlg.GetItemText(CPlotInfo::kLatLabelId), "*Lat");
        EXPECT_EQ(static_cast<QComboBox*>(dlg.GetDlgItem(CPlotInfo::kLngHemId))->currentText(), "W")
            << "a longitude of exactly 0 shows W";
        dlg.OnCommand(CPlotInfo::kOkId);
        EXPECT_EQ(presenter.LastText(), "Please complete all required fields.");
        EXPECT_EQ(dlg.FocusedItem(), CPlotInfo::kLatDegId);
        Type(dlg, CPlotInfo::kLatDegId, "45");
        Type(dlg, CPlotInfo::kLngDegId, "180");
        Type(dlg, CPlotInfo::kLngMinId, "30");
        dlg.OnCommand(CPlotInfo::kOkId);
        EXPECT_EQ(presenter.LastText(), "Longitude exceeds 180 degrees.");
        ASSERT_TRUE(dlg.isVisible());
        Type(dlg, CPlotInfo::kLngDegId, "0");
        Type(dlg, CPlotInfo::kLngMinId, "0");
        Type(dlg, CPlotInfo::kStratumId, "North Ridge, A|1");
        Type(dlg, CPlotInfo::kPlotIdId, "");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("PlotInfo.png")));
        dlg.OnCommand(CPlotInfo::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.stratum, "NorthRidgeA1");
    EXPECT_EQ(dlg.plotId, "Unknown");
    EXPECT_EQ(dlg.latitude, 45.0);
    EXPECT_EQ(dlg.longitude, 0.0);
}

TEST_F(PlotInfoTest, ANewPlotCarriesTheRememberedStratumAndNextPlotId) {
    struct Case {
        const char* lastPlot;
        const char* lastStratum;
        const char* plot;
        const char* stratum;
    };
    const Case cases[] = {{"P09", "South", "P10", "South"}, {"A", "Unknown", "A", "North"}};
    for (const Case& c : cases) {
        frame.LastPlotIDFill = frame.LastStrataFill = 1;
        frame.LastPlotIDName = c.lastPlot;
        frame.LastStrataName = c.lastStratum;
        CPlotInfo dlg;
        Prepare(dlg);
        dlg.newPlot = 1;
        Later([&] {
            EXPECT_EQ(dlg.GetItemText(CPlotInfo::kPlotIdId), c.plot);
            EXPECT_EQ(dlg.GetItemText(CPlotInfo::kStratumId), c.stratum);
            dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    }
}

// The remembered stratum and plot ID go where the main window loads its
// settings from: the machine's settings in server mode, the user's otherwise.
TEST_F(PlotInfoTest, ANewPlotsStratumAndPlotIdAreRememberedByRunMode) {
    const auto savedRunMode = RunMode;
    struct Case {
        int runMode;
        const char* plot;
        const char* stratum;
    };
    const Case cases[] = {{0, "U7", "South"}, {1, "M8", "North"}};
    for (const Case& c : cases) {
        RunMode = c.runMode;
        const SettingsScope other = c.runMode == 0 ? SettingsScope::Machine : SettingsScope::User;
        CSettingsStore(other).WriteString("Options", "LastPlotIDName", "Untouched");
        CPlotInfo dlg;
        Prepare(dlg);
        dlg.newPlot = 1;
        Later([&] {
            Type(dlg, CPlotInfo::kPlotIdId, c.plot);
            Type(dlg, CPlotInfo::kStratumId, c.stratum);
            dlg.OnCommand(CPlotInfo::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK)) << "run mode " << c.runMode;
        EXPECT_EQ(frame.LastPlotIDName, c.plot);
        EXPECT_EQ(frame.LastStrataName, c.stratum);
        const CSettingsStore store = CSettingsStore::ForRunMode(c.runMode);
        EXPECT_EQ(store.GetString("Options", "LastPlotIDName", ""), c.plot) << "run mode " << c.runMode;
        EXPECT_EQ(store.GetString("Options", "LastStrataName", ""), c.stratum) << "run mode " << c.runMode;
        EXPECT_EQ(CSettingsStore(other).GetString("Options", "LastPlotIDName", ""), "Untouched")
            << "run mode " << c.runMode;
    }
    RunMode = savedRunMode;
}

TEST_F(PlotInfoTest, MetricDisplayGivesUntouchedValuesBackAsStored) {
    MeasurementSystem = 1;
    CPlotInfo dlg;
    Prepare(dlg);
    dlg.newPlot = 1;
    dlg.defaults.cruiseType = 0;
    dlg.defaults.mainSize = 0.2;
    dlg.defaults.pwSize = 0.1;
    dlg.defaults.usePwPlot = 1;
    dlg.defaults.submerchSize = 0.01;
    dlg.defaults.reproSize = 0.001;
    dlg.defaults.classes.sizes.fill(0.1);
    dlg.defaults.classes.dbhLimits.fill(4.6f);
    Later([&] {
        EXPECT_NEAR(dlg.plot.mainSize, 0.0809, 1e-12) << "shown in hectares, 4 decimals";
        dlg.OnCommand(CPlotInfo::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.parametersChanged, 1);
    EXPECT_EQ(dlg.plot.mainSize, 0.2);
    EXPECT_EQ(dlg.plot.pwSize, 0.1);
    EXPECT_EQ(dlg.plot.classes.sizes[3], 0.1);
    EXPECT_EQ(dlg.plot.classes.dbhLimits[0], 4.6f);
    EXPECT_EQ(dlg.plot.pwType, 0);
}

}  // namespace
