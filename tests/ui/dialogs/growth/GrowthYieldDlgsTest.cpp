// The growth and yield dialogs, the thin levels, the growth options, the
// height calculation options and the volume calculation settings offscreen:
// their ranges in both unit systems, what OK writes and Cancel leaves.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <QApplication>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/gui/GridWindowHelpers.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadSheet.h"
#include "document/commands/dialogs/GrowthDialogs.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/volumes/DefectTableDlg.h"
#include "ui/dialogs/growth/GrowthYieldDlgs.h"
#include "ui/dialogs/volumes/VolumeCalcSettingsDlg.h"

namespace {

using qvguitest::Later;
using qvtest::Cell;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct GrowthYieldTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
    GrowthYieldTest() {
        MeasurementSystem = 0;
        SuppressEnglishVUs = 0;
    }
};

void Type(CDialog& d, int id, const std::string& text) {
    static_cast<QLineEdit*>(d.GetDlgItem(id))->setText(QString::fromStdString(text));
}

// Runs `d`, lets `script` act, presses OK (unless the script closed it) and
// cancels when it stays open. The dialog's result.
int RunOk(CDialog& d, std::function<void()> script = {}) {
    Later([&d, script] {
        if (script) script();
        if (d.isVisible()) d.OnCommand(1);
        if (d.isVisible()) d.OnCommand(2);
    });
    return d.DoModal();
}

TEST_F(GrowthYieldTest, RegimeLinesFollowTheKindsFormats) {
    GyMgtRegime fresh;
    EXPECT_EQ(FormatRegimeLine(fresh), "Disabled, Age:  NA, Row% Removal:   0.0  , HW Removal..:No");
    GyMgtRegime selective;
    selective.apply = 1;
    selective.age = 25;
    selective.kind = 1;
    selective.residualBasalArea = 70;
    EXPECT_EQ(FormatRegimeLine(selective), "Enabled., Age: 25, Residual BA.:  70.0 , HW Removal..:No");
    GyMgtRegime both = selective;
    both.kind = 5;
    both.diameterLimit = 12;
    both.hardwoodRemoval = 1;
    EXPECT_EQ(FormatRegimeLine(both),
              "Enabled., Age: 25, Residual BA.:  70.0, Dbh limit...:  12.0, HW Removal..:Yes");
}

TEST_F(GrowthYieldTest, ThinLevelsTakeTheirRangesInTheProgramsUnits) {
    struct Case {
        const char* what;
        int metric;
        std::function<std::unique_ptr<CDialog>()> make;
        int id;
        const char* value;
        bool accepted;
    };
    auto rowDiameter = [] {
        auto d = std::make_unique<CRdthnDlg>();
        d->rowRemoval = 20;
        return std::unique_ptr<CDialog>(std::move(d));
    };
    auto rowSelective = [] {
        auto d = std::make_unique<CRsthnDlg>();
        d->rowRemoval = 20;
        return std::unique_ptr<CDialog>(std::move(d));
    };
    auto selective = [] { return std::unique_ptr<CDialog>(std::make_unique<CSlthnDlg>()); };
    auto row = [] { return std::unique_ptr<CDialog>(std::make_unique<CRwthnDlg>()); };
    const Case cases[] = {
        {"row-diameter limit 25", 0, rowDiameter, 1022, "25", true},
        {"row-diameter limit 26", 0, rowDiameter, 1022, "26", false},
        {"diameter limit 25", 0, [] { return std::unique_ptr<CDialog>(std::make_unique<CDcthnDlg>()); }, 1022, "25",
         false},
        {"row-selective BA 30", 0, rowSelective, 1021, "30", true},
        {"selective BA 30", 0, selective, 1021, "30", false},
        {"row removal 66.7", 0, row, 1020, "66.7", true},
        {"row removal 66.8", 0, row, 1020, "66.8", false},
        {"metric selective BA 20 m2/ha", 1, selective, 1021, "20", true},
        {"metric selective BA 40 m2/ha", 1, selective, 1021, "40", false},
        {"metric row-diameter limit 60 cm", 1, rowDiameter, 1022, "60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.metric;
        presenter.Clear();
        std::unique_ptr<CDialog> d = c.make();
        EXPECT_EQ(RunOk(*d, [&] { Type(*d, c.id, c.value); }), c.accepted ? kOk : kCancel);
        EXPECT_EQ(presenter.Count() == 0, c.accepted);
    }
}

TEST_F(GrowthYieldTest, AnOperationOpensItsKindsLevelDialogOnlyWithAValidAge) {
    CMgtDlg d;
    d.treesPerAcre = 300;
    d.rowRemoval = 25;
    std::vector<std::string> opened;
    d.runLevel = [&](CDialog& level) {
        opened.push_back(level.windowTitle().toStdString());
        if (auto* rd = dynamic_cast<CRdthnDlg*>(&level)) {
            EXPECT_EQ(rd->rowRemoval, 25.0f);
            rd->diameterLimit = 20;
            return kOk;
        }
        return kCancel;
    };
    const int result = RunOk(d, [&] {
        d.OnSetLevel();  // no age yet: refused, no level dialog
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(presenter.Boxes().empty());
        Type(d, CMgtDlg::kAgeId, "20");
        static_cast<QComboBox*>(d.GetDlgItem(CMgtDlg::kKindId))->setCurrentIndex(4);
        static_cast<QComboBox*>(d.GetDlgItem(CMgtDlg::kKindId))->setCurrentIndex(1);  // cancelled
    });
    EXPECT_EQ(result, kOk);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "Row - Diameter Limit Thin Levels");
    EXPECT_EQ(opened[1], "Selective  Thin Level");
    EXPECT_EQ(d.diameterLimit, 20.0f);
    EXPECT_EQ(d.residualBasalArea, 0.0f);
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.treesPerAcre, 300.0f);
}

TEST_F(GrowthYieldTest, TheRegimeListWritesBackOnlyOnOk) {
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        std::vector<GyMgtRegime> regimes(12);
        regimes[1].treesPerAcre = 150;
        CGrowthAndYieldManagement list;
        list.regimes = &regimes;
        list.runOperation = [](CMgtDlg& op) {
            op.apply = 1;
            op.age = 25;
            op.kind = 1;
            op.residualBasalArea = 70;
            return kOk;
        };
        Later([&] {
            list.EditRegime(1, 2);
            EXPECT_EQ(Cell(list.Grid(), 2, 2), "Enabled., Age: 25, Residual BA.:  70.0 , HW Removal..:No");
            EXPECT_EQ(Cell(list.Grid(), 2, 3), FormatRegimeLine(GyMgtRegime{}));
            if (answer == kOk) list.grab().save(QString::fromStdString(qvguitest::RenderPath("GrowthAndYieldManagement.png")));
            list.OnCommand(answer);
        });
        EXPECT_EQ(list.DoModal(), answer);
        EXPECT_EQ(regimes[1].apply, answer == kOk ? 1 : 0);
        EXPECT_EQ(regimes[1].treesPerAcre, 150.0f);
    }
}

TEST_F(GrowthYieldTest, TheRegimeListShowsItsLockedLinesWithoutScrollBars) {
    std::vector<GyMgtRegime> regimes(12);
    CGrowthAndYieldManagement list;
    list.regimes = &regimes;
    Later([&] {
        HSPREAD h = list.Grid().GridWindow();
        SSCOLORREF back = 0, fore = 0;
        SSGetLockColor(h, &back, &fore);
        EXPECT_EQ(back, static_cast<SSCOLORREF>(0xC0FFFF));
        EXPECT_EQ(SSGetBool(h, SSB_HORZSCROLLBAR), 0);
        EXPECT_EQ(SSGetBool(h, SSB_VERTSCROLLBAR), 0);
        EXPECT_EQ(SSGetBool(h, SSB_PROTECT), 1);
        int cols = 0, rows = 0;
        SSGetFreeze(h, &cols, &rows);
        EXPECT_EQ(cols, 1);
        EXPECT_EQ(SSGetBackColorStyle(h), 1);
        for (int row = 1; row <= 12; ++row) EXPECT_EQ(SSGetLock(h, 2, row), 1) << row;
        list.OnCommand(kCancel);
    });
    EXPECT_EQ(list.DoModal(), kCancel);
}

TEST_F(GrowthYieldTest, SettingsShowMetricValuesAndKeepTheRegimesOnlyOnOk) {
    MeasurementSystem = 1;
    FvsGySettings settings;
    settings.defaultSiteIndex = 60;
    settings.defaultCurrentAge = 20;
    settings.ageOfLastThin = 15;
    settings.yearsAfterThinningAge = 5;
    settings.gyModel = 0;
    std::vector<GyMgtRegime> regimes(12);
    regimes[0].diameterLimit = 10;  // inches: 25.4 cm shown
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        CGrowthAndYieldParams d;
        d.settings = &settings;
        d.regimes = &regimes;
        d.runRegimes = [](CGrowthAndYieldManagement&) { return kOk; };
        Later([&] {
            EXPECT_EQ(d.GetItemText(1943), "18.29");
            EXPECT_FLOAT_EQ(d.ownRegimes[0].diameterLimit, 25.4f);
            d.OnRegimes();
            d.ownRegimes[0].age = 30;  // as the regime list would leave it
            if (answer == kOk) d.grab().save(QString::fromStdString(qvguitest::RenderPath("GrowthAndYieldParams.png")));
            d.OnCommand(answer);
        });
        EXPECT_EQ(d.DoModal(), answer);
    }
    // Left as shown (18.29 m), the site index keeps its stored 60 ft, not 18.29 m read back.
    EXPECT_EQ(settings.defaultSiteIndex, 60);
    EXPECT_EQ(settings.gyModel, -1);  // the model list is empty
    EXPECT_EQ(regimes[0].age, 30);
    EXPECT_NEAR(regimes[0].diameterLimit, 10.0f, 1e-4);
}

TEST_F(GrowthYieldTest, TheSpeciesMapShowsAndStoresModelSpeciesIndexes) {
    FvsGySettings settings;
    settings.groupCodes[4][5] = 3;
    std::array<std::string, 200> codes, groups;
    codes.fill("x");
    groups.fill("TBA");
    codes[4] = "WO";
    CSpeciesToGYSpecies d;
    d.settings = &settings;
    d.speciesCodes = codes.data();
    d.groupNames = groups.data();
    ASSERT_EQ(RunOk(d, [&] {
                  EXPECT_EQ(Cell(d.Grid(), 7, 5), "Hickory");
                  EXPECT_EQ(Cell(d.Grid(), 1, 5), "TBA/WO");
                  EXPECT_EQ(Cell(d.Grid(), 2, 5), "TBA/WO");
                  d.Grid().SetCellTextAt(3, 1, "Hardwood");
              }),
              kOk);
    EXPECT_EQ(settings.groupCodes[4][5], 3);
    EXPECT_EQ(settings.groupCodes[0][1], 1);
    EXPECT_EQ(settings.groupCodes[0][0], 0);  // column 0 is not the map's
}

// The map's 200 rows always get the vertical scroll bar, also from a layout
// file that switched it off.
TEST_F(GrowthYieldTest, TheSpeciesMapSwitchesTheVerticalScrollBarOn) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(QDir(program.path()).mkpath("FpSSFiles_x64"));
    QFile shipped(QString::fromStdString(GridLayoutFilePath("GrowthAndYieldModelSpeciesAsg.ss6")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray layout = shipped.readAll();
    ASSERT_TRUE(layout.contains("\"rowResize\": false"));
    layout.replace("\"rowResize\": false", "\"rowResize\": false, \"vScroll\": false");
    QFile copy(program.path() + "/FpSSFiles_x64/GrowthAndYieldModelSpeciesAsg.ss6");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(layout);
    copy.close();
    ProgramFolder = program.path().toStdString();

    FvsGySettings settings;
    CSpeciesToGYSpecies d;
    d.settings = &settings;
    ASSERT_EQ(RunOk(d, [&] { EXPECT_TRUE(static_cast<CSpreadGrid*>(d.GetDlgItem(CSpeciesToGYSpecies::kGridId))->Option(SSB_VERTSCROLLBAR)); }),
              kOk);
}

TEST_F(GrowthYieldTest, GrowthIntervalsLieBetweenOneAndAHundredYears) {
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {{"0", false}, {"1", true}, {"100", true}, {"101", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        presenter.Clear();
        CGrowthOptions d;
        d.incrementCoreInterval = 10;
        d.growthInterval = 10;
        EXPECT_EQ(RunOk(d, [&] { Type(d, 1030, c.value); }), c.accepted ? kOk : kCancel);
        if (c.accepted) {
            EXPECT_EQ(d.growthInterval, std::stoi(c.value));
        }
    }
}

// The run driver's growth dialog: the window shows the preset intervals and
// check box; only OK hands the typed values back.
TEST_F(GrowthYieldTest, GrowthOptionsCommandShowsItsPresetsAndReturnsEditsOnlyOnOk) {
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        std::unique_ptr<IGrowthOptions> command = MakeGrowthOptions();
        command->growthInterval = 15;
        command->incrementCoreInterval = 8;
        command->growBackwards = 0;
        Later([answer] {
            auto* d = static_cast<CGrowthOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetItemText(1030), "15");
            EXPECT_EQ(d->GetItemText(1186), "8");
            EXPECT_EQ(d->GetCheck(1605), 0);
            if (answer == kOk) d->grab().save(QString::fromStdString(qvguitest::RenderPath("GrowthOptions.png")));
            Type(*d, 1030, "25");
            Type(*d, 1186, "5");
            d->SetCheck(1605, 1);
            d->OnCommand(answer);
        });
        EXPECT_EQ(command->DoModal(), answer);
        EXPECT_EQ(command->growthInterval, answer == kOk ? 25 : 15);
        EXPECT_EQ(command->incrementCoreInterval, answer == kOk ? 5 : 8);
        EXPECT_EQ(command->growBackwards, answer == kOk ? 1 : 0);
    }
}

TEST_F(GrowthYieldTest, HeightOptionsSetAllOnlyOnOkAndACellWithoutChoiceKeepsItsValue) {
    std::array<std::uint8_t, 200> hm{}, adjust{};
    std::array<std::string, 200> names;
    hm[7] = 1;
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        CHeightCalcOptions d;
        d.hmProcedures = hm.data();
        d.adjustments = adjust.data();
        d.groupNames = names.data();
        d.defaultAdjustment = 1;
        Later([&] {
            d.OnSetAll(3);
            EXPECT_EQ(Cell(d.Grid(), 3, 10), "Do not adjust mh to the top diamter limit");
            d.Grid().SetCellTextAt(2, 8, "");  // no choice
            d.OnCommand(answer);
        });
        EXPECT_EQ(d.DoModal(), answer);
        EXPECT_EQ(adjust[9], answer == kOk ? 1 : 0);
        EXPECT_EQ(hm[7], 1);
    }
}

// A metric program shows 4 feet as 12.2 decimetres; an OK that leaves it
// so keeps the 4 feet exactly (12.2 taken back would be 4.0026 feet).
TEST_F(GrowthYieldTest, TheBoltLengthIsCheckedAndShownInTheProgramsUnits) {
    const struct {
        int metric;
        const char* typed;  // nullptr: unchanged
        bool accepted;
        float stored;
    } cases[] = {
        {0, "8.5", false, 4.0f}, {0, "0.5", true, 0.5f},      {0, "8.0", true, 8.0f},
        {1, nullptr, true, 4.0f}, {1, "12.2", true, 4.0f}, {1, "1.5", true, 1.5f * 0.32808399f},
        {1, "25.5", false, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.metric) + (c.typed ? c.typed : "-"));
        MeasurementSystem = c.metric;
        presenter.Clear();
        CVolumeCalcSettings d;
        d.boltLength = 4.0f;
        const int result = RunOk(d, [&] {
            if (c.metric == 1 && c.typed == nullptr) {
                EXPECT_EQ(d.GetItemText(CVolumeCalcSettings::kBoltLengthId), "12.2");
            }
            if (c.typed != nullptr) Type(d, CVolumeCalcSettings::kBoltLengthId, c.typed);
        });
        EXPECT_EQ(result, c.accepted ? kOk : kCancel);
        if (c.accepted && c.stored == 4.0f) {
            EXPECT_EQ(d.boltLength, 4.0f);
        } else if (c.accepted) {
            EXPECT_NEAR(d.boltLength, c.stored, 1e-5);
        }
    }
}

TEST_F(GrowthYieldTest, SuppressedEnglishUnitsHideTheBoardFootSettingsAndKeepTheirValues) {
    SuppressEnglishVUs = 1;
    CVolumeCalcSettings d;
    d.boardFootRule = 2;
    d.scribnerApproximation = 1;
    d.southernDoyle = 1;
    ASSERT_EQ(RunOk(d, [&] {
                  for (int id : {CVolumeCalcSettings::kBoardFootRuleId, CVolumeCalcSettings::kScribnerId,
                                 CVolumeCalcSettings::kBoardFootLabelId, CVolumeCalcSettings::kScribnerLabelId,
                                 CVolumeCalcSettings::kSouthernDoyleId})
                      EXPECT_FALSE(d.IsItemVisible(id)) << id;
                  EXPECT_TRUE(d.IsItemVisible(CVolumeCalcSettings::kBoltLengthId));
                  d.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeCalcSettings.png")));
              }),
              kOk);
    EXPECT_EQ(d.boardFootRule, 2);
    EXPECT_EQ(d.scribnerApproximation, 1);
    EXPECT_EQ(d.southernDoyle, 1);
}

}  // namespace
