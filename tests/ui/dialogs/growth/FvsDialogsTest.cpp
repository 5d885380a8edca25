// The growth-simulator dialogs offscreen: the stand parameters store acres,
// limits and fuel values as the record keeps them, refuse values outside
// their ranges, keep a stored variant without a selected row; the species
// map shows every code at its own row; the build choices read back.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstdint>
#include <limits>
#include <string>

#include "core/QuietMessageBox.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/growth/FvsDialogs.h"

namespace {

using qvguitest::Later;

struct FvsDialogs : qvtest::DocumentDialogTest {
    FvsGySettings record;
};

TEST_F(FvsDialogs, StandParametersStoreTenthsAndTheFuelText) {
    record.variantIndex = 0;
    record.variant = "ak";
    record.samWt = 250;
    record.fuelData = "4\t2\tP1\t1.0\t2.0\t0.0\t0.0\t0.0\t0.0\t7.5\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0";
    CFVS_Input dlg;
    dlg.m_record = &record;
    Later([&] {
        auto* variants = static_cast<QComboBox*>(dlg.GetDlgItem(CFVS_Input::IDC_VARIANT));
        ASSERT_EQ(variants->count(), 22);
        EXPECT_EQ(variants->itemText(0).toStdString(), "ak - FVSak - SE AK & Coastal BC");
        EXPECT_EQ(variants->itemText(9).toStdString(), "nc - FVSnc - Klamath Mountains");
        EXPECT_EQ(variants->itemText(10).toStdString(), "kt - FVSkt - KooKanTL");
        EXPECT_EQ(dlg.GetItemText(CFVS_Input::IDC_ACRES), "25");
        EXPECT_EQ(dlg.GetItemText(2079), "4");
        EXPECT_EQ(dlg.GetItemText(CFVS_Input::kHardFuelIds[4]), "7.5");
        EXPECT_EQ(dlg.GetItemText(CFVS_Input::IDC_STAND_ID), "Quorvel assigned");
        // The one-stratum warning stands in the dialog whatever the document holds.
        ASSERT_NE(dlg.GetDlgItem(-43), nullptr);
        EXPECT_TRUE(dlg.GetDlgItem(-43)->isVisible());
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("FvsStandParameters.png")));
        variants->setCurrentIndex(12);
        dlg.SetItemText(1978, "2024");
        dlg.SetItemText(CFVS_Input::IDC_ACRES, "12.37");
        dlg.SetItemText(2086, "9.99");
        dlg.SetItemText(CFVS_Input::IDC_FUEL_LITTER, "2.26");
        dlg.SetItemText(CFVS_Input::IDC_PHOTO_CODE, "AB");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(record.variant, "ne");
    EXPECT_EQ(record.variantIndex, 12);
    EXPECT_EQ(record.invYear, 2024);
    EXPECT_EQ(record.samWt, 123);  // 12.37 acres, kept in tenths cut
    EXPECT_EQ(record.brkDbh, 99);
    EXPECT_EQ(record.fuelData,
              "4\t2\tAB\t2.3\t2.0\t0.0\t0.0\t0.0\t0.0\t7.5\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0");
}

// The variant list opens on the stand's variant, also one stored by its
// code alone; with none chosen it asks for one instead of standing blank.
TEST_F(FvsDialogs, TheVariantListOpensOnTheStandsVariantOrAsksForOne) {
    struct Case {
        int index;
        const char* code;
        int shown;
    };
    for (const Case& c : {Case{12, "ne", 12}, Case{-1, "FVSsn", 16}, Case{-1, "", -1}}) {
        SCOPED_TRACE(c.code);
        record.variantIndex = c.index;
        record.variant = c.code;
        CFVS_Input dlg;
        dlg.m_record = &record;
        Later([&] {
            auto* variants = static_cast<QComboBox*>(dlg.GetDlgItem(CFVS_Input::IDC_VARIANT));
            EXPECT_EQ(variants->currentIndex(), c.shown);
            if (c.shown < 0) {
                EXPECT_FALSE(variants->placeholderText().isEmpty());
                dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("FvsStandParametersNoVariant.png")));
            }
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
    }
}

TEST_F(FvsDialogs, ValuesOutsideTheirRangesKeepTheDialogOpen) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {{1978, "999"},  {2021, "90.5"}, {2043, "-181"}, {2044, "30001"}, {2020, "501"},  {2022, "251"},
                 {2072, "51"},   {2086, "2.9"},  {2026, "501"},  {2047, "101"},   {2048, "361"},  {2076, "10000"},
                 {2082, "400.1"}, {CFVS_Input::kSoftFuelIds[8], "-1"}};
    for (const Case& c : cases) {
        record = FvsGySettings();
        record.invYear = 2020;
        CFVS_Input dlg;
        dlg.m_record = &record;
        bool stayedOpen = false;
        Later([&] {
            dlg.SetItemText(c.id, c.text);
            presenter.Clear();
            dlg.OnCommand(IDOK);
            stayedOpen = dlg.isVisible() && presenter.Count() == 1;
            dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL)) << c.id;
        EXPECT_TRUE(stayedOpen) << c.id << " " << c.text;
        EXPECT_EQ(record.invYear, 2020) << c.id;
    }
}

// The dialog takes up to 1e11 acres, more tenths than the 32-bit sample
// weight holds: the weight keeps its largest value instead of wrapping.
TEST_F(FvsDialogs, AnAcreageBeyondTheWeightsTenthsKeepsTheLargestWeight) {
    record.invYear = 2020;
    CFVS_Input dlg;
    dlg.m_record = &record;
    Later([&] {
        dlg.SetItemText(CFVS_Input::IDC_ACRES, "100000000000");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(record.samWt, std::numeric_limits<std::int32_t>::max());
}

TEST_F(FvsDialogs, ZeroLoadsKeepNoFuelTextAndATabInThePhotoCodeIsDropped) {
    struct Case {
        const char* litter;
        const char* photoCode;
        const char* fuel;
    } cases[] = {
        {"0", "P\t1", ""},
        {"1", "P\t1", "7\t0\tP1\t1.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0"},
    };
    for (const Case& c : cases) {
        record = FvsGySettings();
        record.invYear = 2020;
        CFVS_Input dlg;
        dlg.m_record = &record;
        Later([&] {
            dlg.SetItemText(2079, "7");
            dlg.SetItemText(CFVS_Input::IDC_FUEL_LITTER, c.litter);
            dlg.SetItemText(CFVS_Input::IDC_PHOTO_CODE, c.photoCode);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(record.fuelData, c.fuel) << c.litter;
    }
}

TEST_F(FvsDialogs, AStoredVariantOutsideTheTableStaysWithoutASelection) {
    record.invYear = 2020;
    record.variantIndex = 40;
    record.variant = "zz";
    CFVS_Input dlg;
    dlg.m_record = &record;
    Later([&] {
        EXPECT_EQ(static_cast<QComboBox*>(dlg.GetDlgItem(CFVS_Input::IDC_VARIANT))->currentIndex(), -1);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(record.variant, "zz");
    EXPECT_EQ(record.variantIndex, 40);
}

TEST_F(FvsDialogs, TheMapAndTheEditorsWriteIntoTheRecordEvenOnCancel) {
    record.invYear = 2020;
    CFVS_Input dlg;
    dlg.m_record = &record;
    dlg.runSpeciesMap = [](CFVS_Input& self) {
        self.m_fvsCodes[3] = "WH";
        return true;
    };
    dlg.runTextEditor = [](CFVS_Input&, int groupsMode, std::string& stand, std::string& plot) {
        stand = groupsMode ? "Stands_G" : "Stand_K";
        plot = groupsMode ? "Plots_G" : "Plot_K";
        return true;
    };
    std::vector<std::string> opened;
    dlg.openTarget = [&](const std::string& target) { opened.push_back(target); };
    Later([&] {
        dlg.OnCommand(CFVS_Input::IDC_SPECIES_MAP);
        dlg.OnCommand(CFVS_Input::IDC_EDIT_KEYWORDS);
        dlg.OnCommand(CFVS_Input::IDC_EDIT_GROUPS);
        presenter.Clear();
        dlg.OnCommand(CFVS_Input::IDC_VIEW_KEYWORD_REF);
        dlg.OnCommand(CFVS_Input::IDC_WEB_SITE);
        dlg.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(record.groupTexts[3], "WH");
    EXPECT_EQ(record.fvsKeywords, "Stand_K");
    EXPECT_EQ(record.plotKeywords, "Plot_K");
    EXPECT_EQ(record.standGroups, "Stands_G");
    EXPECT_EQ(record.plotGroups, "Plots_G");
    // The keyword reference is not installed here: named, not opened.
    EXPECT_EQ(presenter.LastText(),
              "The FVS reference document " + CFVS_Input::ReferencePath("keyword.pdf") + " is not installed.");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("fvs"), std::string::npos);
}

// A stand record never edited holds the inventory year 0: after the species
// map, the unchanged OK is refused with the range and the cursor in the year
// box (the message itself names no box), and the map is already stored.
TEST_F(FvsDialogs, AnUnsetInventoryYearIsRefusedWithTheCursorInItsBox) {
    ASSERT_EQ(record.invYear, 0);
    CFVS_Input dlg;
    dlg.m_record = &record;
    dlg.runSpeciesMap = [](CFVS_Input& self) {
        self.m_fvsCodes[0] = "LP";
        return true;
    };
    bool stayedOpen = false;
    QWidget* focused = nullptr;
    Later([&] {
        dlg.OnCommand(CFVS_Input::IDC_SPECIES_MAP);
        presenter.Clear();
        dlg.OnCommand(IDOK);
        stayedOpen = dlg.isVisible();
        focused = dlg.focusWidget();
        dlg.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Please enter an integer between 1000 and 100000.");
    EXPECT_EQ(focused, dlg.GetDlgItem(1978)) << "the cursor is in \"Inv Yr*\"";
    EXPECT_EQ(record.groupTexts[0], "LP");
}

TEST_F(FvsDialogs, SpeciesMapShowsEachCodeAtItsOwnRow) {
    std::vector<std::string> codes(200);
    codes[0] = "LP";
    codes[2] = "WO";
    std::array<std::string, FvsGySettings::GroupCount> fvs{};
    fvs[0] = "LO";
    fvs[2] = "WO";
    CFVS_SpeciesMap dlg;
    dlg.m_speciesCodes = &codes;
    dlg.m_fvsCodes = &fvs;
    Later([&] {
        EXPECT_EQ(dlg.m_rows, 3);
        EXPECT_EQ(qvtest::Cell(dlg.Grid(), 1, 1), "LP");
        EXPECT_EQ(qvtest::Cell(dlg.Grid(), 1, 2), "");
        EXPECT_EQ(qvtest::Cell(dlg.Grid(), 1, 3), "WO");
        EXPECT_EQ(qvtest::Cell(dlg.Grid(), 2, 1), "LO");
        qvtest::SetCell(dlg.Grid(), 2, 3, "WH");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("FvsSpeciesMap.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(fvs[0], "LO");
    EXPECT_EQ(fvs[2], "WH");
}

TEST_F(FvsDialogs, BuildChoicesReadBack) {
    CFVS_AppendPlot dlg;
    Later([&] {
        EXPECT_EQ(dlg.GetCheck(CFVS_AppendPlot::IDC_APPEND), 0);
        dlg.SetCheck(CFVS_AppendPlot::IDC_PLOT_TABLE, 1);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("FvsAppendPlot.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_append, 0);
    EXPECT_EQ(dlg.m_plotTable, 1);
}

}  // namespace
