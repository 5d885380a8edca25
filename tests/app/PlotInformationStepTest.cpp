// The tree form's plot-information step: the plot information dialog opened
// over the document's current plot, what comes back on OK and Cancel, and
// the plot parameters a new plot takes from the cruise's saved defaults.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/TreeEntryWiring.h"
#include "core/PlotEntryFlags.h"
#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/grids/TreeFormEditors.h"

namespace {

using qvguitest::Later;

struct PlotInformationStepTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    MainFrameDocumentSettings frame;
    CQuorvelDoc doc;

    void SetUp() override {
        MainFrameSettings = &frame;
        ResetPlotInfoCarryFlags();
        doc.StratumNames = {"North", "South"};
        doc.CruiseType = 0;
        // The current plot.
        doc.NestedSizeCount = 0;
        doc.PlotKind = 0;
        doc.PlotSize = 0.1;
        doc.PwPlotKind = 2;
        doc.PlotDefaultSpecies = "WO";
        doc.PlotDefaultProduct = 4;
        doc.PlotFrequency = 1;
        // The cruise's saved defaults, which a new plot takes.
        SettingsCopyBlock& saved = doc.DocumentSettingsCopy;
        saved.CruiseType = 0;
        saved.PlotSize = 0.2;
        saved.PwPlotSize = 0.05;
        saved.UseSeparatePwPlot = 1;
        saved.PwPlotKind = 0;
        saved.Species = "LP";
        saved.Product = 1;
        saved.TreeCount = 3;
    }
    void TearDown() override {
        MainFrameSettings = nullptr;
        MeasurementSystem = 0;
        PlotInfoMatchingTarget = -1;
        ResetPlotInfoCarryFlags();
    }
    PlotInfoRequest Request(int firstRun) {
        PlotInfoRequest r;
        r.document = &doc;
        r.firstRun = firstRun;
        r.plotId = "P1";
        r.stratumId = "North";
        r.cruiserId = "";
        r.latitude = 45.5;
        r.longitude = -122.25;
        r.plotSize = doc.PlotSize;
        r.pwPlotSize = 0.0;
        r.pwPlotTypeIndex = doc.PwPlotKind;
        return r;
    }
    static CPlotInfo* Active() { return dynamic_cast<CPlotInfo*>(QApplication::activeModalWidget()); }
    static void Type(CDialog& dlg, int id, const std::string& text) {
        QWidget* w = dlg.GetDlgItem(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(text));
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString::fromStdString(text));
    }
};

TEST_F(PlotInformationStepTest, CancelTakesNothingBack) {
    PlotInfoRequest r = Request(1);
    Later([] {
        CPlotInfo* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(RunPlotInformationDialog(r), 0);
    EXPECT_EQ(r.plotId, "P1");
    EXPECT_EQ(r.parametersChanged, 0);
    EXPECT_EQ(doc.PlotDefaultSpecies, "WO");
    EXPECT_EQ(doc.PlotFrequency, 1);
    EXPECT_EQ(PlotInfoMatchingTarget, -1);
}

TEST_F(PlotInformationStepTest, AnExistingPlotKeepsItsParametersAndTakesItsHeader) {
    PlotInfoRequest r = Request(0);
    Later([this] {
        CPlotInfo* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetItemText(CPlotInfo::kStratumLabelId), doc.PlotFieldLabels[0].empty()
                                                                     ? std::string("Stratum....")
                                                                     : doc.PlotFieldLabels[0]);
        Type(*dlg, CPlotInfo::kPlotIdId, "P 2");
        Type(*dlg, CPlotInfo::kCruiserId, "Jo");
        dlg->OnCommand(CPlotInfo::kOkId);
    });
    ASSERT_EQ(RunPlotInformationDialog(r), 1);
    EXPECT_EQ(r.plotId, "P2");
    EXPECT_EQ(r.cruiserId, "Jo");
    EXPECT_DOUBLE_EQ(r.latitude, 45.5);
    EXPECT_DOUBLE_EQ(r.longitude, -122.25);
    EXPECT_EQ(r.parametersChanged, 0);
    EXPECT_DOUBLE_EQ(r.plotSize, 0.1);
    EXPECT_EQ(doc.PlotDefaultSpecies, "WO");
}

TEST_F(PlotInformationStepTest, ANewPlotTakesTheSavedCruiseDefaults) {
    PlotInfoRequest r = Request(1);
    Later([] {
        CPlotInfo* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("PlotInformationStep.png")));
        dlg->OnCommand(CPlotInfo::kOkId);
    });
    ASSERT_EQ(RunPlotInformationDialog(r), 1);
    ASSERT_EQ(r.parametersChanged, 1);
    EXPECT_DOUBLE_EQ(r.plotSize, 0.2);
    EXPECT_DOUBLE_EQ(r.pwPlotSize, 0.05);
    EXPECT_EQ(r.plotTypeIndex, 0);
    EXPECT_EQ(r.pwPlotTypeIndex, 0) << "a separate pulpwood plot of a plot cruise is a plot";
    EXPECT_EQ(doc.PlotDefaultSpecies, "LP");
    EXPECT_EQ(doc.PlotDefaultProduct, 1);
    EXPECT_EQ(doc.PlotFrequency, 3);
    EXPECT_EQ(doc.NestedSizeCount, 0);
}

TEST_F(PlotInformationStepTest, MetricDisplayReturnsEnglishSizes) {
    MeasurementSystem = 1;
    PlotInfoRequest r = Request(1);
    Later([] {
        CPlotInfo* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        dlg->OnCommand(CPlotInfo::kOkId);
    });
    ASSERT_EQ(RunPlotInformationDialog(r), 1);
    ASSERT_EQ(r.parametersChanged, 1);
    // 0.2 acres shows as 0.0809 ha; left untouched it comes back exactly as
    // stored, not as 0.0809 x 2.471053815 acres.
    EXPECT_EQ(r.plotSize, 0.2);
    EXPECT_EQ(r.pwPlotSize, 0.05);
}

}  // namespace

namespace {

TEST_F(PlotInformationStepTest, UserDefinedPlotDataOpensOnThePlotsCustomFields) {
    frame.AutoCIDlgs = 0;
    doc.CustomPlotFieldInUse[0] = 1;
    doc.CustomPlotFieldNames[0] = "Aspect";
    doc.CustomPlotFieldTypes[0] = 1;
    doc.CustomPlotTexts[0] = "NE";
    for (int defined : {0, 1}) {
        SCOPED_TRACE(defined);
        doc.CustomPlotFieldsDefined = static_cast<std::int16_t>(defined);
        PlotInfoRequest r = Request(0);
        int editorFields = -1;
        const std::string* editorTexts = nullptr;
        Later([&] {
            CPlotInfo* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->GetDlgItem(CPlotInfo::kCustomId)->isEnabled(), defined == 1);
            if (defined == 1) {
                Later([&] {
                    auto* editor = dynamic_cast<CGetCustomTractPlotInfo*>(QApplication::activeModalWidget());
                    ASSERT_NE(editor, nullptr) << "the plot's custom information form opens";
                    editorFields = editor->FieldCount;
                    editorTexts = editor->FieldStrings;
                    editor->OnCommand(IDCANCEL);
                });
                dlg->OnCommand(CPlotInfo::kCustomId);
            }
            dlg->OnCommand(IDCANCEL);
        });
        RunPlotInformationDialog(r);
        if (defined == 1) {
            EXPECT_EQ(editorFields, static_cast<int>(kCustomPlotFieldCapacity)) << "the plot-level definitions";
            EXPECT_EQ(editorTexts, doc.CustomPlotTexts.data()) << "edited in the plot's own values";
        }
    }
}

}  // namespace
