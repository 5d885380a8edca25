// The column dialogs offscreen, driven by control id: displayed columns and
// order, the sample cycles with their "Columns" buttons, and the column names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/model/MainFrameLink.h"
#include "document/model/StandardColumns.h"
#include "platform/SettingsStore.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/entry/ColumnNamesDlg.h"
#include "ui/dialogs/entry/ColumnSampleCyclesDlg.h"
#include "ui/dialogs/entry/DisplayColumnsDlg.h"

namespace {

using qvguitest::Later;

struct ColumnDialogs : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
};

void SetOrder(CDialog& dlg, int column, int order) {
    dlg.SetItemText(CDisplayColumnsBase::OrderId(column), std::to_string(order));
}

TEST_F(ColumnDialogs, DisplayColumnsChecksOrdersAndWarnsOnDbh) {
    CDisplayColumns dlg;
    dlg.m_mask1 = 0xFFFF;
    dlg.m_mask2 = 0;
    dlg.m_order = IdentityColumnOrder();
    std::vector<std::string> messages;
    Later([&] {
        EXPECT_EQ(dlg.GetCheck(CDisplayColumnsBase::CheckId(15)), 1);
        EXPECT_EQ(dlg.GetCheck(CDisplayColumnsBase::CheckId(16)), 0);
        EXPECT_EQ(dlg.GetItemText(CDisplayColumnsBase::OrderId(11)), "12");
        SetOrder(dlg, 3, 5);
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Column orders must be unique.");
        SetOrder(dlg, 3, 43);
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Column order values must between 1 and 42");
        SetOrder(dlg, 3, 0);
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Column order values must between 1 and 42");
        // Swap two columns and hide dbh.
        SetOrder(dlg, 3, 5);
        SetOrder(dlg, 4, 4);
        dlg.SetCheck(CDisplayColumnsBase::CheckId(2), 0);
        presenter.Clear();
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Hiding dbh can result is some or all tree records being lost.");
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_mask1, 0xFFFFu & ~4u);
    EXPECT_EQ(dlg.m_order.substr(0, 6), std::string("01243") + "5");
    EXPECT_EQ(dlg.m_order.substr(42), IdentityColumnOrder().substr(42));
}

TEST_F(ColumnDialogs, ShortOrderTextKeepsIdentityPlaces) {
    CDisplayColumns dlg;
    dlg.m_mask1 = 0xFFFF;
    dlg.m_order = "10";  // columns 0 and 1 swapped, nothing for the rest
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(CDisplayColumnsBase::OrderId(0)), "2");
        EXPECT_EQ(dlg.GetItemText(CDisplayColumnsBase::OrderId(41)), "42");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_order, "10" + IdentityColumnOrder().substr(2, 40));
}

TEST_F(ColumnDialogs, StumpColumnsAlwaysShowSpeciesAndStumpDiameter) {
    CDisplayColumnsSC dlg;
    dlg.m_mask1 = 0;
    dlg.m_order = IdentityColumnOrder();
    Later([&] {
        EXPECT_FALSE(dlg.IsItemEnabled(CDisplayColumnsBase::CheckId(2)));
        EXPECT_FALSE(dlg.IsItemEnabled(CDisplayColumnsBase::OrderId(15)));
        SetOrder(dlg, 5, 39);
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Column order values must between 1 and 38.");
        SetOrder(dlg, 5, 6);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_mask1, 5u);
}

// The stump grid's fixed-column count is 0 to 3: a larger one is refused
// with the range message and the dialog stays open, not quietly cut to 3.
TEST_F(ColumnDialogs, FixedColumnCountOutsideZeroToThreeIsRefused) {
    CDisplayColumnsSC dlg;
    dlg.m_mask1 = 5;
    dlg.m_order = IdentityColumnOrder();
    dlg.m_fixedCols = 1;
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(CDisplayColumnsBase::kFixedColsId), "1");
        dlg.SetItemText(CDisplayColumnsBase::kFixedColsId, "4");
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Please enter an integer between 0 and 3.");
        EXPECT_TRUE(dlg.isVisible()) << "the refused count keeps the dialog open";
        dlg.SetItemText(CDisplayColumnsBase::kFixedColsId, "3");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_fixedCols, 3);
}

TEST_F(ColumnDialogs, SampleCycleFractionsAreChecked) {
    struct Case { const char* what; unsigned subN, subD, dblN, dblD; const char* message; };
    const Case cases[] = {
        {"double point 4 of 4", 1, 2, 4, 4, "Illegal double point sampling fraction."},
        {"sub-sample 3 of 2", 3, 2, 1, 4, "Illegal sub-sampling fraction."},
        {"out of range", 0, 2, 1, 4, "Please enter an integer between 1 and 10000."},
        {"sub-sample 2 of 2", 2, 2, 1, 4, nullptr},
    };
    for (const Case& c : cases) {
        presenter.Clear();
        CColumnSampleCyles dlg;
        int result = -1;
        Later([&] {
            dlg.SetItemText(1128, std::to_string(c.subN));
            dlg.SetItemText(1129, std::to_string(c.subD));
            dlg.SetItemText(1130, std::to_string(c.dblN));
            dlg.SetItemText(1131, std::to_string(c.dblD));
            dlg.OnCommand(IDOK);
            if (c.message) {
                EXPECT_EQ(presenter.LastText(), c.message) << c.what;
                dlg.OnCommand(IDCANCEL);
            }
        });
        result = dlg.DoModal();
        EXPECT_EQ(result, c.message ? static_cast<int>(IDCANCEL) : static_cast<int>(IDOK)) << c.what;
    }
}

TEST_F(ColumnDialogs, ColumnSetStaysChangedWhenTheCycleDialogIsCancelled) {
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* saved = MainFrameSettings;
    MainFrameSettings = &frame;
    CColumnSampleCyles dlg;
    Later([&] {
        Later([&] {
            auto* inner = dynamic_cast<CDisplayColumns*>(QApplication::activeModalWidget());
            ASSERT_NE(inner, nullptr);
            inner->SetCheck(CDisplayColumnsBase::CheckId(20), 1);
            inner->OnCommand(IDOK);
        });
        dlg.EditColumnSet(1);
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(frame.QVColumnsSMPCYL, 0xFFFFu | (1u << 20));
    EXPECT_EQ(CSettingsStore::ForRunMode(RunMode).GetInt("Options", "QVColumnsSMPCYL", 0),
              static_cast<int>(0xFFFFu | (1u << 20)));
    EXPECT_EQ(presenter.LastText(), "Column changes will not take effect until you, exit, and restart the program.");
    MainFrameSettings = saved;
}

struct ColumnNames : ColumnDialogs {
    std::array<std::string, 32> names;
    std::array<double, 32> minimum{}, cellMaximum{}, defaultValue{}, maximum{};
    std::array<std::uint8_t, 32> flags{}, decimals{}, width{}, readOnly{}, kind{};
    StandardColumnSet Set() {
        return {names, minimum, cellMaximum, defaultValue, maximum, flags, decimals, width, readOnly, kind};
    }
    std::int32_t savedSystem = MeasurementSystem;
    void TearDown() override { MeasurementSystem = savedSystem; }
    static void Put(CColumumNames& dlg, int col, int row, const std::string& text) {
        dlg.Grid().SetCol(col);
        dlg.Grid().SetRow(row);
        dlg.Grid().SetText(text);
    }
    static std::string Get(CColumumNames& dlg, int col, int row) {
        dlg.Grid().SetCol(col);
        dlg.Grid().SetRow(row);
        return dlg.Grid().GetText();
    }
};

TEST_F(ColumnNames, MetricDbhMaximumIsStoredInInchesWithItsWidth) {
    MeasurementSystem = 1;
    CColumumNames dlg(Set(), 0);
    Later([&] {
        Put(dlg, CColumumNames::kUse, 3, "1");
        Put(dlg, CColumumNames::kMaximum, 3, "60");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_NEAR(maximum[2], 60 * 0.393700787, 1e-4);
    EXPECT_EQ(width[2], 4);
    EXPECT_DOUBLE_EQ(cellMaximum[2], 99.9);
    EXPECT_EQ(names[2], "Dbh\tdbh") << "empty new names take the default names";
    EXPECT_EQ(flags[2], 3);
    EXPECT_EQ(flags[3], 0);
    EXPECT_EQ(maximum[3], 0.0) << "an unused column keeps no numbers";
}

TEST_F(ColumnNames, ReadOnlyFlagShowsAndSurvivesOk) {
    flags[1] = 3;
    readOnly[1] = 1;
    maximum[1] = 500;
    names[1] = "Count\tcnt";
    CColumumNames dlg(Set(), 0);
    Later([&] {
        EXPECT_EQ(Get(dlg, CColumumNames::kReadOnly, 2), "1");
        EXPECT_EQ(Get(dlg, CColumumNames::kNewName, 2), "Count");
        EXPECT_TRUE(SSGetLock(dlg.Grid().GridWindow(), CColumumNames::kDefault, 2));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(readOnly[1], 1);
    EXPECT_EQ(maximum[1], 500.0);
    EXPECT_EQ(width[1], 3);
}

// A stored maximum opens with its decimals, so OK without an edit keeps it:
// written without decimals, 29.99 would come back as 30.
TEST_F(ColumnNames, AStoredMaximumWithDecimalsSurvivesOk) {
    flags[11] = 3;
    maximum[11] = 29.99;
    names[11] = "RdG\tradg";
    CColumumNames dlg(Set(), 0);
    Later([&] {
        EXPECT_EQ(Get(dlg, CColumumNames::kMaximum, 12), "29.99");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_DOUBLE_EQ(maximum[11], 29.99);
    EXPECT_EQ(width[11], 5);
    EXPECT_DOUBLE_EQ(cellMaximum[11], 99.99);
}

TEST_F(ColumnNames, BoundsMessagesAllShowAndKeepTheDialogOpen) {
    CColumumNames dlg(Set(), 0);
    Later([&] {
        Put(dlg, CColumumNames::kUse, 2, "1");
        Put(dlg, CColumumNames::kMinimum, 2, "10");
        Put(dlg, CColumumNames::kMaximum, 2, "5");
        Put(dlg, CColumumNames::kDefault, 2, "7");
        dlg.OnCommand(IDOK);
        ASSERT_EQ(presenter.Count(), 3u);
        EXPECT_EQ(presenter.Boxes()[0].text, "Minimum value is greater then the maximum value.");
        EXPECT_EQ(presenter.Boxes()[1].text, "Default value is less then the minimum value.");
        EXPECT_EQ(presenter.Boxes()[2].text, "Default value is greater then the maximum value.");
        int col = 0, row = 0;
        SSGetActiveCell(dlg.Grid().GridWindow(), &col, &row);
        EXPECT_EQ(col, CColumumNames::kDefault);
        EXPECT_EQ(row, 2);
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(flags[1], 0) << "Cancel stores nothing";
}

TEST(StandardColumnsFactory, StandingHeightMetricMaximumIsTheEnglishOneConverted) {
    int count = 0;
    const FactoryColumn* columns = FactoryColumns(0, &count);
    ASSERT_EQ(count, 20);
    EXPECT_STREQ(columns[19].desktopName, "SHt");
    EXPECT_DOUBLE_EQ(columns[19].metricMaximum, ConvertUnits(columns[19].maximum, 2, UnitFootDecimetre, ToMetric));
    const FactoryColumn* stump = FactoryColumns(1, &count);
    ASSERT_EQ(count, 15);
    EXPECT_NEAR(stump[3].metricMaximum, ConvertUnits(stump[3].maximum, 1, UnitFootDecimetre, ToMetric), 0.05);
}

}  // namespace
