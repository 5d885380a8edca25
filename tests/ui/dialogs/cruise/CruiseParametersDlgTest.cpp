// The active cruise parameters dialog offscreen: method changes of a cruise
// with plots (through the combo's handler and straight through OK), the
// one-plot layout against double point, the BAF range, metric sizes that
// come back exactly as stored, and the command around it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"

namespace {

using qvguitest::Later;
using C = CCruisDlg;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

void Type(CDialog& dlg, int id, const std::string& text) {
    static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
}
void Choose(CDialog& dlg, int id, int index) { static_cast<QComboBox*>(dlg.GetDlgItem(id))->setCurrentIndex(index); }
int Chosen(CDialog& dlg, int id) { return static_cast<QComboBox*>(dlg.GetDlgItem(id))->currentIndex(); }
std::string ChosenText(CDialog& dlg, int id) {
    return static_cast<QComboBox*>(dlg.GetDlgItem(id))->currentText().toStdString();
}
void SetCell(SpreadOCX_To_DLL& grid, const std::string& text) {
    grid.SetCol(1);
    grid.SetRow(1);
    grid.SetText(text);
}

struct CruiseDlgTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;

    // A point cruise that passes every check of OK.
    static void Fill(C& dlg) {
        dlg.m_method = 1;
        dlg.m_plotSize = 10.0;
        dlg.m_pulpPlotType = 1;
        dlg.m_pulpPlotSize = 10.0;
        dlg.m_volumePointCost = 2.0f;
        dlg.m_countPointCost = 1.0f;
        dlg.m_growthInterval = 10;
        dlg.m_confidence = 90;
        dlg.m_productNames = {"AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog"};
        dlg.m_reproPlotSize = 0.001f;
        dlg.m_submerchPlotSize = 0.01f;
    }
    bool Shown(const std::string& text) const {
        for (const auto& box : presenter.Boxes())
            if (box.text == text) return true;
        return false;
    }
};

struct MethodChange {
    int from, to;
    const char* refusal;  // nullptr: allowed
};

const std::vector<MethodChange> kMethodChanges = {
    {0, 1, nullptr},
    {1, 0, nullptr},
    {0, 2, "You cannot change an active cruise to double point."},
    {1, 2, "You cannot change an active cruise to double point."},
    {0, 3, "An active cruise cannot changed to a stump cruise."},
    {1, 3, "An active cruise cannot changed to a stump cruise."},
    {2, 0, "An active double point cruise cannot change to another cruise method."},
    {2, 1, "An active double point cruise cannot change to another cruise method."},
    {2, 3, "An active double point cruise cannot change to another cruise method."},
    {3, 0, "An active stump cruise cannot change to another cruise method."},
    {3, 1, "An active stump cruise cannot change to another cruise method."},
    {3, 2, "An active stump cruise cannot change to another cruise method."},
};

TEST_F(CruiseDlgTest, AnActiveCruiseRefusesEveryMethodChangeButPlotAndPointThroughTheComboAndThroughOk) {
    for (const bool throughHandler : {true, false}) {
        for (const MethodChange& c : kMethodChanges) {
            SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + (throughHandler ? " combo" : " OK"));
            presenter.Clear();
            C dlg;
            Fill(dlg);
            dlg.m_method = c.from;
            dlg.m_pulpPlotType = c.from == 3 ? 0 : 1;  // stump cruises take a pulpwood plot
            dlg.m_activeCruise = 12;
            int methodAfterRefusal = -1;
            Later([&] {
                Choose(dlg, C::kMethodId, c.to);
                if (throughHandler) dlg.OnMethodSelected();
                dlg.OnCommand(IDOK);
                if (dlg.isVisible()) {
                    methodAfterRefusal = Chosen(dlg, C::kMethodId);
                    dlg.OnCommand(IDCANCEL);
                }
            });
            const int result = dlg.DoModal();
            if (c.refusal == nullptr) {
                EXPECT_EQ(result, kOk);
                EXPECT_EQ(dlg.m_method, c.to);
            } else if (throughHandler) {
                // The combo put the old method back, so OK then keeps it.
                EXPECT_EQ(result, kOk);
                EXPECT_TRUE(Shown(c.refusal));
                EXPECT_EQ(dlg.m_method, c.from);
            } else {
                EXPECT_EQ(result, kCancel);
                EXPECT_TRUE(Shown(c.refusal));
                EXPECT_EQ(methodAfterRefusal, c.from);
            }
        }
    }
}

TEST_F(CruiseDlgTest, TheOnePlotLayoutAndDoublePointExcludeEachOther) {
    {
        C dlg;
        Fill(dlg);
        dlg.m_method = 2;
        Later([&] {
            Choose(dlg, C::kLayoutId, 5);
            dlg.OnLayoutFocusLost();
            EXPECT_EQ(Chosen(dlg, C::kLayoutId), 0);
            EXPECT_EQ(presenter.LastText(), "The one plot data form cannot be used with double point sampling.");
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
    {
        presenter.Clear();
        C dlg;
        Fill(dlg);
        dlg.m_layout = 5;
        dlg.m_sampleUnits = 40;
        Later([&] {
            Choose(dlg, C::kMethodId, 2);
            dlg.OnMethodFocusLost();
            EXPECT_EQ(Chosen(dlg, C::kMethodId), 1);
            EXPECT_EQ(presenter.LastText(), "Double point sampling cannot be used with the one plot data form.");
            EXPECT_EQ(dlg.GetItemText(C::kUnitsLabelId), "Number of points");
            EXPECT_TRUE(dlg.IsItemEnabled(C::kSampleUnitsId));
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
    {
        // Both chosen without leaving either combo: OK still refuses them.
        presenter.Clear();
        C dlg;
        Fill(dlg);
        dlg.m_sampleUnits = 40;
        Later([&] {
            Choose(dlg, C::kMethodId, 2);
            Choose(dlg, C::kLayoutId, 5);
            dlg.OnCommand(IDOK);
            EXPECT_TRUE(dlg.isVisible());
            dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), kCancel);
        EXPECT_TRUE(Shown("The one plot data form cannot be used with double point sampling."));
    }
}

TEST_F(CruiseDlgTest, PointBafRangeAndSampleCounts) {
    struct Case {
        int system;
        const char* typed;
        bool accepted;
        const char* refusal;
    };
    const Case cases[] = {
        {0, "0.3", true, nullptr},
        {0, "60", true, nullptr},
        {0, "61", false, "BAF is out of range. Enter a BAF between 0.5 and 50."},
        {0, "0", false, "BAF is out of range. Enter a BAF between 0.5 and 50."},
        {1, "30", true, nullptr},
        {1, "31", false, "BAF is out of range. Enter a BAF between 0.5 and 30."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.system == 1 ? " metric" : " English"));
        MeasurementSystem = c.system;
        presenter.Clear();
        C dlg;
        Fill(dlg);
        std::string before, after;
        Later([&] {
            before = dlg.GetItemText(C::kPlotSizeId);
            Type(dlg, C::kPlotSizeId, c.typed);
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) {
                after = dlg.GetItemText(C::kPlotSizeId);
                dlg.OnCommand(IDCANCEL);
            }
        });
        const int result = dlg.DoModal();
        EXPECT_EQ(result, c.accepted ? kOk : kCancel);
        if (c.accepted) {
            EXPECT_FALSE(Shown("BAF is out of range. Enter a BAF between 0.5 and 50."));
        } else {
            EXPECT_EQ(presenter.Boxes().front().text, c.refusal);
            EXPECT_EQ(after, before);
        }
    }
    MeasurementSystem = 0;
    // One-plot point layout: no points refuses, few points warns.
    for (unsigned points : {0u, 10u}) {
        presenter.Clear();
        C dlg;
        Fill(dlg);
        dlg.m_layout = 5;
        dlg.m_sampleUnits = points;
        Later([&] {
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), points == 0 ? kCancel : kOk);
        EXPECT_TRUE(Shown(points == 0 ? "Sampled land area is smaller than expected."
                                      : "Number of points is smaller than expected."));
    }
    // The cost ratio must lie in 1 to 25.
    presenter.Clear();
    C dlg;
    Fill(dlg);
    dlg.m_volumePointCost = 30.0f;
    Later([&] {
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "The ratio of volmume to count only cost must be between 1 and 25.");
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), kCancel);
}

// Factors from NIST SP 811: 1 ft2/acre = 0.229568 m2/ha, 1 (survey) acre = 0.4046873 ha.
constexpr double kSqFtPerAcreInSqMPerHa = 0.229568;
constexpr double kAcreInHectares = 0.4046873;

TEST_F(CruiseDlgTest, MetricSizesLeftAsShownComeBackExactlyAndTypedOnesAreClassedByTheMetricRule) {
    MeasurementSystem = 1;
    {
        // An English BAF of 0.5 in the repro cell used to come back as 0.28 acre.
        C dlg;
        Fill(dlg);
        dlg.m_method = 0;
        dlg.m_plotSize = 0.1;
        dlg.m_pulpPlotType = 0;
        dlg.m_pulpPlotSize = 1.0 / 30.0;
        dlg.m_reproPlotSize = 0.5f;
        dlg.m_submerchPlotSize = 0.0123f;
        Later([&] { dlg.OnCommand(IDOK); });
        ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
        EXPECT_EQ(dlg.m_reproPlotSize, 0.5f);
        EXPECT_EQ(dlg.m_submerchPlotSize, 0.0123f);
        EXPECT_EQ(dlg.m_plotSize, 0.1);
        EXPECT_EQ(dlg.m_pulpPlotSize, 1.0 / 30.0);
    }
    {
        C dlg;
        Fill(dlg);
        dlg.m_method = 0;
        dlg.m_plotSize = 0.1;
        dlg.m_pulpPlotType = 0;
        dlg.m_pulpPlotSize = 0.05;
        Later([&] {
            SetCell(dlg.ReproGrid(), "0.3");     // above 0.22956841: m2/ha
            SetCell(dlg.SubmerchGrid(), "0.2");  // hectares
            Type(dlg, C::kPlotSizeId, "0.08");
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
        EXPECT_NEAR(dlg.m_reproPlotSize, 0.3 / kSqFtPerAcreInSqMPerHa, 1e-4);
        EXPECT_NEAR(dlg.m_submerchPlotSize, 0.2 / kAcreInHectares, 1e-5);
        EXPECT_NEAR(dlg.m_plotSize, 0.08 / kAcreInHectares, 1e-5);
    }
    MeasurementSystem = 0;
    {
        // English: sizes left as shown keep every digit, even past the six shown.
        C dlg;
        Fill(dlg);
        dlg.m_reproPlotSize = 1.0f / 30.0f;
        dlg.m_plotSize = 10.0 / 3.0;
        Later([&] { dlg.OnCommand(IDOK); });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_reproPlotSize, 1.0f / 30.0f);
        EXPECT_EQ(dlg.m_plotSize, 10.0 / 3.0);
    }
}

// Pulpwood plot type 2 (no pulpwood plot of its own) holds a size of the
// main plot's kind: a point cruise shows it as a BAF, a plot cruise as an
// area; left as shown it comes back as stored.
TEST_F(CruiseDlgTest, AMainPlotPulpwoodSizeIsShownInTheMainPlotsUnit) {
    MeasurementSystem = 1;
    for (const int method : {1, 0}) {
        SCOPED_TRACE(method);
        C dlg;
        Fill(dlg);
        dlg.m_method = method;
        dlg.m_plotSize = method == 1 ? 10.0 : 0.1;
        dlg.m_pulpPlotType = 2;
        dlg.m_pulpPlotSize = method == 1 ? 10.0 : 0.1;
        Later([&] {
            const std::string shown = dlg.GetItemText(C::kPulpSizeId);
            EXPECT_EQ(shown, dlg.GetItemText(C::kPlotSizeId)) << "shown as the main plot is";
            EXPECT_EQ(dlg.GetItemText(C::kPulpSizeLabelId), method == 1 ? "BAF............" : "Plot size........");
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
        EXPECT_EQ(dlg.m_pulpPlotSize, method == 1 ? 10.0 : 0.1);
        EXPECT_EQ(dlg.m_pulpPlotType, 2);
    }
    MeasurementSystem = 0;
}

// An unset dbh precision (stored 999 or less) is not a value to keep: the
// list shows "0.1" and OK takes it. A set precision left as shown keeps its
// stored index, one the English list cannot show included; one the user
// picks is taken.
TEST_F(CruiseDlgTest, AnUnsetDbhPrecisionShowsTheFirstAndASetOneLeftAloneKeepsItsIndex) {
    struct Case {
        int metric, stored;
        const char* shown;
        int pick;  // -1: left as shown
        int after;
    };
    const std::vector<Case> cases = {
        {0, -1, "0.1", -1, 0},    {1, -1, "0.1", -1, 0},     {0, -1000, "0.1", -1, 0}, {1, -1000, "0.1", -1, 0},
        {0, 2, "Two", -1, 2},     {1, 5, "Five", -1, 5},     {0, 3, "One", -1, 3},     {0, 4, "Two", -1, 4},
        {0, 4, "Two", 1, 1},      {0, -1, "0.1", 2, 2},      {1, -1, "0.1", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metric) + " stored " + std::to_string(c.stored) + " pick " +
                     std::to_string(c.pick));
        MeasurementSystem = c.metric;
        C dlg;
        Fill(dlg);
        dlg.m_dbhPrecision = c.stored;
        Later([&] {
            EXPECT_EQ(ChosenText(dlg, C::kDbhPrecisionId), c.shown);
            if (c.pick >= 0) Choose(dlg, C::kDbhPrecisionId, c.pick);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
        EXPECT_EQ(dlg.m_dbhPrecision, c.after);
    }
    MeasurementSystem = 0;
}

TEST_F(CruiseDlgTest, ListIndexesTheCombosCannotShow) {
    MeasurementSystem = 0;
    C dlg;
    Fill(dlg);
    dlg.m_dbhPrecision = 4;  // "Four" has no English entry
    dlg.m_defaultProduct = 7;
    dlg.m_siteForm = 9;
    dlg.m_expandedForm = -1;
    dlg.m_baseAge = 3;
    Later([&] {
        EXPECT_EQ(ChosenText(dlg, C::kDbhPrecisionId), "Two");
        EXPECT_EQ(ChosenText(dlg, C::kProductId), "AutoAssign");
        EXPECT_EQ(ChosenText(dlg, C::kBaseAgeId), "60");
        EXPECT_EQ(Chosen(dlg, C::kSiteFormId), -1);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("CruisDlg.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_dbhPrecision, 4);
    EXPECT_EQ(dlg.m_defaultProduct, 0);
    EXPECT_EQ(dlg.m_siteForm, 9);
    EXPECT_EQ(dlg.m_expandedForm, -1);
    EXPECT_EQ(dlg.m_baseAge, 3);
}

// The reproduction and submerchantable sizes look like the edit fields
// around them: their font, the whole value shown, and selected only while
// they have the keyboard.
TEST_F(CruiseDlgTest, SmallPlotSizesLookLikeTheFieldsBesideThem) {
    MeasurementSystem = 0;
    C dlg;
    Fill(dlg);
    dlg.m_reproPlotSize = 14.8f;
    dlg.m_submerchPlotSize = 1234.5f;
    Later([&] {
        dlg.activateWindow();
        QApplication::processEvents();
        const QFont fieldFont = dlg.GetDlgItem(C::kPlotSizeId)->font();
        for (int id : {C::kReproGridId, C::kSubmerchGridId}) {
            SCOPED_TRACE(id);
            auto* grid = static_cast<CSpreadGrid*>(static_cast<QWidget*>(dlg.GetDlgItem(id)));
            EXPECT_EQ(grid->font(), fieldFont);
            const QRect cell = grid->visualRect(grid->model()->index(0, 0));
            EXPECT_GE(cell.width() + 1, grid->viewport()->width()) << "the cell fills the field (but its grid line)";
            const QString shown = grid->model()->index(0, 0).data().toString();
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_LT(QFontMetrics(grid->font()).horizontalAdvance(shown), cell.width()) << "the whole value shows";
            EXPECT_EQ(qvguitest::HighlightPixels(grid), 0) << "no selection shown without the keyboard";
            grid->setFocus();
            QApplication::processEvents();
            EXPECT_GT(qvguitest::HighlightPixels(grid), 0) << "selected while it has the keyboard";
        }
        dlg.GetDlgItem(C::kPlotSizeId)->setFocus();
        QApplication::processEvents();
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("CruisDlg_plot_sizes.png")));
        dlg.OnCommand(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(CruiseDlgTest, LockedSettingsDisableTheEditorsAndTheReminderIsAskedOnce) {
    {
        C dlg;
        Fill(dlg);
        dlg.m_locked = 1;
        Later([&] {
            for (int id : std::initializer_list<int>{C::kBaseAgeId, C::kMethodId, C::kReproGridId, C::kSubmerchGridId, C::kLayoutId,
                           C::kFormClassIbId, C::kExpandedCoef1Id + 5, C::kSampleUnitsId})
                EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;
            EXPECT_TRUE(dlg.IsItemEnabled(C::kSpeciesId));
            dlg.OnCommand(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), kOk);
    }
    presenter.Clear();
    C dlg;
    Fill(dlg);
    presenter.QueueAnswer(IDYES);
    Later([&] {
        qvguitest::ShowActive(&dlg);
        dlg.OnCommand(IDOK);
        ASSERT_TRUE(dlg.isVisible());  // Yes: check the form-class basis first
        EXPECT_EQ(dlg.FocusedItem(), C::kFormClassObId);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].type & MB_TYPEMASK, MB_YESNO);
}

struct CruiseCommandTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        InstallCruiseParametersDialog();
    }
    void TearDown() override { CruiseDialogs().CCruisDlg = nullptr; }
    // Both saves go to one path: the file records the name it was saved under.
    const std::string path = (qvtest::MakeTempDir("cruisdlg") / "cruise.qvd").string();
    std::string Saved() {
        EXPECT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        return qvtest::ReadFileBytes(path);
    }
};

TEST_F(CruiseCommandTest, CancelLeavesTheSavedDocumentByteIdenticalAndOkStoresTheEdits) {
    MeasurementSystem = 1;
    Saved();  // the first save of a new document settles what saving records
    const std::string before = Saved();
    Later([] {
        auto* dlg = dynamic_cast<CCruisDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Type(*dlg, C::kSpeciesId, "ZZ");
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(doc->EditActiveCruiseParameters(), kCancel);
    EXPECT_TRUE(Saved() == before);

    const double plotSize = doc->DefaultPlotSize;
    const float repro = doc->DefaultReproPlotSize;
    Later([] {
        auto* dlg = dynamic_cast<CCruisDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Type(*dlg, C::kSpeciesId, "W O");
        dlg->OnCommand(IDOK);
        if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
    });
    ASSERT_EQ(doc->EditActiveCruiseParameters(), kOk) << presenter.LastText();
    EXPECT_EQ(doc->DefaultSpecies, "WO");
    EXPECT_EQ(doc->DefaultPlotSize, plotSize);
    EXPECT_EQ(doc->DefaultReproPlotSize, repro);
}

}  // namespace
