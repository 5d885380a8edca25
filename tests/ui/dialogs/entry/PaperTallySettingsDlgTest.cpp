// The paper tally settings dialogs offscreen: the advanced dialog loads and
// saves the profile text, refuses a bad edit with its message and stays open,
// and keeps metric widths in inches and feet; the general dialog shows and
// reads back the main window's switches and opens the advanced one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPixmap>

#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/PaperTallySettings.h"
#include "platform/SettingsStore.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/entry/PaperTallySettingsDlg.h"

namespace {

using qvguitest::Later;

std::string Unset(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "BF800000,";
    return text;
}

struct PaperTallySettingsDialogs : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    CSettingsStore store{SettingsScope::User};
    std::int32_t savedSystem = MeasurementSystem;

    void SetUp() override {
        ResetPaperTallySettings();
        store.DeleteValue("Options", "PTS");
    }
    void TearDown() override {
        MeasurementSystem = savedSystem;
        ResetPaperTallySettings();
    }
    static int Edit(int setting, int column) {
        return kPaperTallyEditIds[static_cast<std::size_t>(setting)][static_cast<std::size_t>(column)];
    }
};

TEST_F(PaperTallySettingsDialogs, AdvancedLoadsRefusesAndSaves) {
    // Pulpwood dbh width 2 (0x40000000) and the switch on, from the profile.
    store.WriteString("Options", "PTS", "BF800000,BF800000,BF800000,BF800000,BF800000,BF800000,40000000," +
                                            Unset(13) + "1");
    CPaperTallySettings dlg;
    bool refusedAndOpen = false;
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(Edit(0, 1)), "2");
        EXPECT_EQ(dlg.GetItemText(Edit(0, 0)), "");
        EXPECT_EQ(dlg.GetCheck(CPaperTallySettings::kAllowSubmerchId), 1);
        dlg.SetItemText(Edit(0, 2), "7");
        dlg.SetItemText(Edit(2, 0), "12");
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Leave cell empty, or enter a number between 1, and 5.");
        refusedAndOpen = dlg.isVisible();
        EXPECT_EQ(PaperTallyHeightSettings[1][0], -1.0f) << "nothing stored while an edit is refused";
        dlg.SetItemText(Edit(0, 2), " 3 ");
        dlg.SetCheck(CPaperTallySettings::kAllowSubmerchId, 0);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_TRUE(refusedAndOpen);
    EXPECT_EQ(PaperTallyDbhSettings[1][1], 2.0f);
    EXPECT_EQ(PaperTallyDbhSettings[1][2], 3.0f);
    EXPECT_EQ(PaperTallyHeightSettings[1][0], 12.0f);
    EXPECT_EQ(PaperTallyAllowSubmerch, 0);
    EXPECT_EQ(store.GetString("Options", "PTS"), PaperTallySettingsText);
    EXPECT_EQ(PaperTallySettingsText.substr(PaperTallySettingsText.size() - 2), ",0");
}

// Profile values outside the dialog's ranges: a dbh class width shows empty,
// the others show held at their limits; OK with nothing typed keeps the
// stored values to the bit, and a value typed over a shown one is stored.
TEST_F(PaperTallySettingsDialogs, ProfileValuesOutsideTheRangesShowAtTheirLimits) {
    // Auto assign: dbh offset 25, dbh width 7, height offset 12, height width
    // 2; pulpwood: height width 30 (English limits 20, 1 to 5, 10, 4 to 20).
    store.WriteString("Options", "PTS", "41C80000," + Unset(4) + "40E00000," + Unset(4) + "41400000," + Unset(4) +
                                            "40000000,41F00000," + Unset(3) + "0");
    CPaperTallySettings dlg;
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(Edit(0, 0)), "");
        EXPECT_EQ(dlg.GetItemText(Edit(1, 0)), "20");
        EXPECT_EQ(dlg.GetItemText(Edit(2, 0)), "4");
        EXPECT_EQ(dlg.GetItemText(Edit(3, 0)), "10");
        EXPECT_EQ(dlg.GetItemText(Edit(2, 1)), "20");
        EXPECT_TRUE(dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("paper_tally_settings.png"))));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(PaperTallyDbhSettings[1][0], 7.0f);
    EXPECT_EQ(PaperTallyDbhSettings[0][0], 25.0f);
    EXPECT_EQ(PaperTallyHeightSettings[1][0], 2.0f);
    EXPECT_EQ(PaperTallyHeightSettings[0][0], 12.0f);
    EXPECT_EQ(PaperTallyHeightSettings[1][1], 30.0f);

    CPaperTallySettings typed;
    Later([&] {
        typed.SetItemText(Edit(1, 0), "18");
        typed.OnCommand(IDOK);
    });
    ASSERT_EQ(typed.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(PaperTallyDbhSettings[0][0], 18.0f);
    EXPECT_EQ(PaperTallyHeightSettings[0][0], 12.0f);
}

TEST_F(PaperTallySettingsDialogs, AdvancedWritesTheProfileAtOnceAndCancelKeepsTheTables) {
    CPaperTallySettings dlg;
    Later([&] {
        EXPECT_EQ(store.GetString("Options", "PTS"), Unset(20) + "0");
        dlg.SetItemText(Edit(0, 0), "4");
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(PaperTallyDbhSettings[1][0], -1.0f);
}

TEST_F(PaperTallySettingsDialogs, MetricHeightWidthInDecimetres) {
    MeasurementSystem = 1;
    CPaperTallySettings dlg;
    Later([&] {
        dlg.SetItemText(Edit(2, 2), "10");
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Leave cell empty, or enter a number between 12, and 60.");
        dlg.SetItemText(Edit(2, 2), "30");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_FLOAT_EQ(PaperTallyHeightSettings[1][2], 30.0f * 0.328084f);

    CPaperTallySettings again;
    Later([&] {
        EXPECT_EQ(again.GetItemText(Edit(2, 2)), "30");
        again.OnCommand(IDCANCEL);
    });
    again.DoModal();
}

TEST_F(PaperTallySettingsDialogs, GeneralDialogExchangesTheSwitches) {
    CPaperTallySettingsAll dlg;
    dlg.m_plotEdit = 1;
    dlg.m_classWidthIndex = 2;
    int advancedRuns = 0;
    dlg.runAdvanced = [&] { ++advancedRuns; };
    Later([&] {
        auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(CPaperTallySettingsAll::kClassWidthId));
        ASSERT_EQ(combo->count(), 5);
        EXPECT_EQ(combo->itemText(4).toStdString(), "Five");
        EXPECT_EQ(combo->currentIndex(), 2);
        EXPECT_EQ(dlg.GetCheck(CPaperTallySettingsAll::kPlotEditId), 1);
        dlg.OnCommand(CPaperTallySettingsAll::kAdvancedId);
        dlg.SetCheck(CPaperTallySettingsAll::kNewPlotId, 1);
        dlg.SetCheck(CPaperTallySettingsAll::kPlotEditId, 0);
        combo->setCurrentIndex(1);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(advancedRuns, 1);
    EXPECT_EQ(dlg.m_plotEdit, 0);
    EXPECT_EQ(dlg.m_newPlot, 1);
    EXPECT_EQ(dlg.m_classWidthIndex, 1);
}

}  // namespace
