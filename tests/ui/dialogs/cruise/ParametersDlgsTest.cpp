// The cruise parameters dialog and the stratum parameter editor offscreen:
// the BAF ranges, the stump and double-point rules, and the stratum record
// stored in the document.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <memory>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumRecordFields.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/ParametersDlgs.h"

namespace {

using qvguitest::Later;
using P = CParametersChangeDlg;

struct ParametersTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;

    static void Type(CDialog& dlg, int id, const std::string& text) {
        static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
    }
    static void Choose(CDialog& dlg, int id, int index) {
        static_cast<QComboBox*>(dlg.GetDlgItem(id))->setCurrentIndex(index);
    }
    static void Fill(P& dlg) {
        dlg.plotSize = 0.2;
        dlg.pwPlotSize = 0.1;
        dlg.reproPlotSize = 0.001f;
        dlg.submerchPlotSize = 0.01f;
    }
};

TEST_F(ParametersTest, ABafOutOfRangeRestoresTheOldValueAndSizesOnlyWarn) {
    P dlg;
    Fill(dlg);
    dlg.plotType = 1;
    dlg.plotSize = 10;
    Later([&] {
        Type(dlg, P::kPlotSizeId, "60");
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "BAF is out of range. Enter a BAF between 2.5 and 50.");
        EXPECT_EQ(dlg.GetItemText(P::kPlotSizeId), "10");
        ASSERT_TRUE(dlg.isVisible());
        Choose(dlg, P::kPlotTypeId, 0);
        Type(dlg, P::kPlotSizeId, "1.0");
        Type(dlg, P::kSpeciesId, "A, B");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ParametersChange.png")));
        presenter.Clear();
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Plot size is either smaller or larger than expected.");
    EXPECT_EQ(dlg.defaultSpecies, "AB");
}

TEST_F(ParametersTest, StumpAndDoublePointRules) {
    {
        P dlg;
        Fill(dlg);
        dlg.cruiseType = 3;
        dlg.pulpwoodRestricted = 0;
        dlg.stratumRecord = 1;
        dlg.pwPlotType = 1;
        Later([&] {
            dlg.OnCommand(IDOK);
            EXPECT_EQ(presenter.LastText(), "The pulpwood plot type must plot for a stump cruise.");
            Choose(dlg, P::kPwPlotTypeId, 0);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(dlg.pwPlotSize, dlg.plotSize);
        EXPECT_EQ(dlg.pwPlotType, 0);
    }
    for (int option : {1, 0}) {
        P dlg;
        Fill(dlg);
        dlg.cruiseType = 2;
        dlg.stratumRecord = 1;
        dlg.doublePointOption = static_cast<std::uint16_t>(option);
        dlg.defaultFrequency = 5;
        dlg.defaultProduct = 3;
        Later([&] {
            EXPECT_EQ(dlg.IsItemEnabled(P::kFrequencyId), option != 1);
            EXPECT_EQ(dlg.IsItemEnabled(P::kProductId), option == 1);
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(dlg.defaultFrequency, option == 1 ? 0 : 5);
        EXPECT_EQ(dlg.defaultProduct, option == 1 ? 3 : 0);
    }
}

struct StratumParametersTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->StratumIdCase = 1;
        doc->StratumNames = {"north", "South"};
        doc->StratumAreas = {1.0, 1.0};
        doc->DbhLimitPlotSizes.mainSlotSize = {0.1, 0.05, 0.01, 0.001};
        doc->SetModifiedFlag(false);
    }
};

TEST_F(StratumParametersTest, EditingAStratumWithoutARecordAddsOneThatPlotsApply) {
    MeasurementSystem = 1;
    CEditStratumParameters dlg;
    dlg.document = doc.get();
    const std::size_t before = doc->StratumPlotSizeList.size();
    int opened = 0;
    Later([&] {
        ParametersTest::Choose(dlg, CEditStratumParameters::kStratumId, 0);
        ParametersTest::Choose(dlg, CEditStratumParameters::kCopyFromId, 0);
        // The parameters dialog opens on top; answer it once it runs.
        Later([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = dynamic_cast<P*>(w); p && p->isVisible()) {
                    ++opened;
                    EXPECT_EQ(p->GetItemText(P::kPlotSizeId), "0.04047") << "a metric program shows metric";
                    ParametersTest::Type(*p, P::kSubmerchId, "0.5");
                    p->OnCommand(IDOK);
                }
        });
        dlg.OnCommand(CEditStratumParameters::kEditId);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("EditStratumParameters.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(doc->StratumPlotSizeList.size(), before + 1);
    const StratumPlotSizes& r = doc->StratumPlotSizeList.back();
    EXPECT_EQ(r.stratumName, "NORTH");
    EXPECT_EQ(HasParametersOf(r), 1);
    EXPECT_EQ(r.mainSlotSize[0], 0.1) << "untouched values stay as stored";
    EXPECT_NEAR(r.mainSlotSize[2], 0.5 * 2.471053815, 1e-6);
    EXPECT_TRUE(doc->IsModified());
}

// A stratum's own record through the editor: OK with nothing edited keeps
// it to the last bit (its small sizes are doubles the dialog holds as
// floats) and leaves the document unmarked; a typed size is stored.
TEST_F(StratumParametersTest, OkWithNothingEditedKeepsTheStratumsRecordAsStored) {
    struct Case {
        const char* typedRepro;  // nullptr: nothing typed
    };
    for (const Case c : {Case{nullptr}, Case{"0.002"}}) {
        SCOPED_TRACE(c.typedRepro ? c.typedRepro : "nothing typed");
        for (int metric : {0, 1}) {
            SCOPED_TRACE(metric ? "metric" : "English");
            MeasurementSystem = metric;
            StratumPlotSizes record = doc->DbhLimitPlotSizes;
            record.stratumName = "NORTH";
            record.mainSlotSize = {10.0, 10.0, 0.05, 0.01};
            HasParametersOf(record) = 0;
            doc->StratumPlotSizeList = {record};
            doc->SetModifiedFlag(false);
            CEditStratumParameters dlg;
            dlg.document = doc.get();
            Later([&] {
                ParametersTest::Choose(dlg, CEditStratumParameters::kStratumId, 0);
                Later([&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* p = dynamic_cast<P*>(w); p && p->isVisible()) {
                            if (c.typedRepro) ParametersTest::Type(*p, P::kReproId, c.typedRepro);
                            p->OnCommand(IDOK);
                        }
                });
                dlg.OnCommand(CEditStratumParameters::kEditId);
                dlg.OnCommand(IDOK);
            });
            ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
            ASSERT_EQ(doc->StratumPlotSizeList.size(), 1u);
            const StratumPlotSizes& r = doc->StratumPlotSizeList[0];
            EXPECT_EQ(r.mainSlotSize[0], 10.0);
            EXPECT_EQ(r.mainSlotSize[2], 0.05) << "the sub-merchantable size keeps its double";
            if (c.typedRepro == nullptr) {
                EXPECT_EQ(r.mainSlotSize[3], 0.01) << "the reproduction size keeps its double";
                EXPECT_EQ(HasParametersOf(r), 0);
                EXPECT_FALSE(doc->IsModified());
            } else {
                const double typed = std::atof(c.typedRepro) * (metric ? 2.471053815 : 1.0);
                EXPECT_NEAR(r.mainSlotSize[3], typed, 1e-6);
                EXPECT_EQ(HasParametersOf(r), 1);
                EXPECT_TRUE(doc->IsModified());
            }
        }
    }
}

}  // namespace
