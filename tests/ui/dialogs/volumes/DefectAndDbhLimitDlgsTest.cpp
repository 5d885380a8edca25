// The defect table editor, the thin-level dialogs and the dbh-limit plot
// sizes offscreen, with the grid layouts of the program's resources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "platform/grid/SpreadSheet.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/cruise/DbhLimitPlotSizesDlg.h"
#include "ui/dialogs/plots/PlotEditorCommands.h"
#include "ui/dialogs/volumes/DefectTableDlg.h"

namespace {

using qvguitest::Later;

std::string CellText(SpreadOCX_To_DLL& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}
void SetCellText(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}

DefectColumns EvenColumns() {
    DefectColumns c{};
    for (int n = 1; n <= 7; ++n)
        for (int j = 0; j < n; ++j) c[n - 1][j] = 100.0 / n;
    return c;
}

TEST(DefectColumnsCheck, SumsWithinHalfAHundredthAndRangesFirst) {
    struct Case {
        const char* what;
        int logs;
        std::vector<double> values;
        const char* message;
    };
    const Case cases[] = {
        {"60/40", 2, {60, 40}, ""},
        {"33.3 trio", 3, {33.3, 33.3, 33.4}, ""},
        {"six 14.3 and a 14.2", 7, {14.3, 14.3, 14.3, 14.3, 14.3, 14.3, 14.2}, ""},
        {"short of 100", 2, {60, 39.9}, "The sum of the percent defects must sum to 100 for merchantable heights."},
        {"negative before the sum", 2, {-10, 110}, "Percentage defect must range from 0 to 100"},
    };
    for (const Case& c : cases) {
        DefectColumns columns = EvenColumns();
        columns[3][0] = 25;  // thirds and sevenths of the defaults are inexact on purpose
        for (int j = 0; j < c.logs; ++j) columns[c.logs - 1][j] = c.values[j];
        // The defaults 100/3 and 100/7 themselves sum within the tolerance.
        EXPECT_EQ(CheckDefectColumns(columns), c.message) << c.what;
    }
    DefectColumns columns = EvenColumns();
    columns[2] = {33.3, 33.3, 33.4};
    std::vector<std::uint16_t> table;
    StoreDefectColumns(columns, table);
    EXPECT_EQ(table[DefectDistributionWord(3)], 3330) << "33.3 is stored rounded, not truncated to 3329";
    EXPECT_EQ(table[DefectDistributionWord(3) + 2], 3340);
}

struct DefectTableDlgTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
};

TEST_F(DefectTableDlgTest, ShowsTheTableAndStoresItOnlyWhenEveryColumnPasses) {
    std::vector<std::uint16_t> table(125, 0);
    table[1] = 0x01;
    for (int n = 1; n <= 7; ++n)
        for (int j = 0; j < n; ++j) table[DefectDistributionWord(n) + j] = j == 0 ? 10000 : 0;
    for (int n = 2; n <= 7; ++n) {
        table[DefectDistributionWord(n)] = 5000;
        table[DefectDistributionWord(n) + 1] = 5000;
    }
    CDefectTable dlg;
    dlg.tableName = "Pine";
    dlg.table = &table;
    Later([&] {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Defect table editor- Editing Pine defect table");
        EXPECT_EQ(CellText(dlg.PercentGrid(), 3, 1), "50.0");
        EXPECT_EQ(CellText(dlg.PercentGrid(), 3, 3), "") << "a zero word shows empty";
        SetCellText(dlg.PercentGrid(), 3, 1, "60");
        dlg.OnCommand(CDefectTable::kOkId);
        EXPECT_EQ(presenter.LastText(), "The sum of the percent defects must sum to 100 for merchantable heights.");
        EXPECT_EQ(table[DefectDistributionWord(2)], 5000) << "nothing stored before every column passed";
        SetCellText(dlg.PercentGrid(), 3, 2, "40");
        SetCellText(dlg.UnitsGrid(), 1, 2, "1");
        qvguitest::PressKey(&dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible()) << "Enter does not close the editor";
        dlg.OnCommand(CDefectTable::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(table[DefectDistributionWord(2)], 6000);
    EXPECT_EQ(table[DefectDistributionWord(2) + 1], 4000);
    EXPECT_EQ(table[1], 0x03);
    dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("DefectTable.png")));
}

TEST_F(DefectTableDlgTest, BoardFootUnitsHideOnlyWhenSuppressedAndUnusedAndAnEmptyMaskIsStored) {
    struct Case {
        int suppress;
        std::uint16_t mask;
        bool hidden;
    };
    const Case cases[] = {
        {1, 0x01, true},   // only cubic units in use: the three board-foot rows go
        {1, 0x08, false},  // a Doyle table shows all five
        {1, 0x10, false},  // so does a Scribner one
        {0, 0x01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.suppress << " " << c.mask);
        SuppressEnglishVUs = c.suppress;
        std::vector<std::uint16_t> table(125, 0);
        table[1] = c.mask;
        for (int n = 1; n <= 7; ++n) table[DefectDistributionWord(n)] = 10000;
        CDefectTable dlg;
        dlg.tableName = "Default";
        dlg.table = &table;
        Later([&] {
            for (int row = 1; row <= 5; ++row)
                EXPECT_EQ(SSIsRowHidden(dlg.UnitsGrid().GridWindow(), row) != 0, row >= 3 && c.hidden) << row;
            for (int row = 1; row <= 5; ++row) SetCellText(dlg.UnitsGrid(), 1, row, "0");
            dlg.OnCommand(CDefectTable::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(table[1], 0) << "no unit ticked still stores the table";
    }
    SuppressEnglishVUs = 0;
}

TEST_F(DefectTableDlgTest, ThinLevelsRefuseValuesOutsideTheirRanges) {
    CDsthnDlg dlg;
    dlg.diameterLimit = 8;
    dlg.residualBasalArea = 60;
    Later([&] {
        static_cast<QLineEdit*>(dlg.GetDlgItem(1021))->setText("30");
        dlg.OnCommand(IDOK);
        EXPECT_NE(presenter.LastText().find("between 40"), std::string::npos) << presenter.LastText();
        static_cast<QLineEdit*>(dlg.GetDlgItem(1021))->setText("80");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.residualBasalArea, 80.0f);
}

TEST_F(DefectTableDlgTest, MetricThinLevelsAreCheckedAgainstTheLimitsInMetricUnits) {
    struct Case {
        int metric;
        const char* diameter;
        const char* basalArea;
        bool accepted;
    };
    const Case cases[] = {
        {1, "30", "20", true},    // 30 cm and 20 m2/ha: refused by the English numbers before
        {1, "10", "9", true},     // 4 in = 10.16 cm, 40 ft2/ac = 9.18 m2/ha, widened down
        {1, "41", "29", true},
        {1, "9", "20", false},
        {1, "30", "30", false},
        {0, "30", "20", false},   // English: 30 in is out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.metric << " " << c.diameter << " " << c.basalArea);
        MeasurementSystem = c.metric;
        CDsthnDlg dlg;
        Later([&] {
            static_cast<QLineEdit*>(dlg.GetDlgItem(1022))->setText(c.diameter);
            static_cast<QLineEdit*>(dlg.GetDlgItem(1021))->setText(c.basalArea);
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(c.accepted ? IDOK : IDCANCEL));
    }
    const ThinLevelBounds metric = ThinLevelBoundsFor(1);
    EXPECT_EQ(metric.diameterMin, 10.0f);
    EXPECT_EQ(metric.diameterMax, 41.0f);
    EXPECT_EQ(metric.basalAreaMin, 9.0f);
    EXPECT_EQ(metric.basalAreaMax, 29.0f);
}

struct DbhLimitTest : DefectTableDlgTest {
    void Fill(CDbhLimitPlotSizes& dlg) {
        for (int i = 0; i < 8; ++i) {
            dlg.kinds[i] = i % 2;
            dlg.sizes[i] = i % 2 == 0 ? 0.2 : 10.0;
            dlg.dbhLimits[i] = static_cast<float>(4 * (i + 1));
        }
    }
};

TEST_F(DbhLimitTest, LimitsAscendAndSizesArePositive) {
    struct Case {
        const char* what;
        std::vector<const char*> limits;  // rows 1 ..
        const char* sizeRow3;
        const char* message;
    };
    const Case cases[] = {
        {"equal limits pass", {"4", "8", "8", "12", "16", "20", "24", "28"}, "0.2", ""},
        {"a falling limit", {"4", "8", "6"}, "0.2", "Dbh limits must be in ascending order."},
        {"a zero size", {"4", "8", "12"}, "0", "Plotsize must be greater than 0"},
    };
    for (const Case& c : cases) {
        presenter.Clear();
        CDbhLimitPlotSizes dlg;
        Fill(dlg);
        int result = 0;
        Later([&] {
            for (std::size_t r = 0; r < c.limits.size(); ++r)
                SetCellText(dlg.Grid(), 4, static_cast<int>(r) + 1, c.limits[r]);
            SetCellText(dlg.Grid(), 2, 3, c.sizeRow3);
            SetCellText(dlg.Grid(), 3, 2, "plot");
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        result = dlg.DoModal();
        EXPECT_EQ(presenter.LastText(), c.message) << c.what;
        EXPECT_EQ(result, *c.message ? static_cast<int>(IDCANCEL) : static_cast<int>(IDOK)) << c.what;
        if (!*c.message) {
            EXPECT_EQ(dlg.kinds[1], 1) << "only \"Plot\" exactly is a plot";
        }
    }
}

TEST_F(DbhLimitTest, EnhancedViewChecksItsHiddenRowAndMetricConvertsOnlyEnglishValues) {
    {
        CDbhLimitPlotSizes dlg;
        Fill(dlg);
        dlg.view = 1;
        dlg.sizes[7] = 0;
        Later([&] {
            EXPECT_EQ(CellText(dlg.Grid(), 1, 1), "Reproduction");
            dlg.OnCommand(IDOK);
            EXPECT_EQ(presenter.LastText(), "Plotsize must be greater than 0");
            dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    }
    MeasurementSystem = 1;
    for (int display : {0, 1}) {
        CDbhLimitPlotSizes dlg;
        Fill(dlg);
        dlg.dbhLimits[0] = 4.6f;
        dlg.valuesInDisplayUnits = display;
        Later([&] {
            if (display == 0) {
                EXPECT_EQ(CellText(dlg.Grid(), 2, 1), "0.08093713");
                EXPECT_EQ(CellText(dlg.Grid(), 4, 1), "11.68");
            } else {
                EXPECT_EQ(CellText(dlg.Grid(), 2, 1), "0.20000000") << "values handed in metric are shown as they are";
            }
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        if (display == 1) EXPECT_EQ(dlg.sizes[0], 0.2);
        else EXPECT_NEAR(dlg.sizes[0], 0.2, 1e-7);
        if (display == 0) dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("DbhLimitPlotSizes.png")));
    }
}

TEST_F(DbhLimitTest, AMissingLayoutCancelsAtOnceAndDoubleCruisesGetTheirWarning) {
    ProgramFolder = "/nonexistent";
    CDbhLimitPlotSizes dlg;
    dlg.cruiseType = 2;
    dlg.implement = 1;
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    ASSERT_EQ(presenter.Count(), 1u) << "the missing layout adds no message of its own";
    EXPECT_EQ(presenter.LastText(),
              "Dbh limit plot size switching cannot be used with double point or timber trespass cruises.");
    EXPECT_EQ(dlg.implement, 0);
}

TEST_F(DbhLimitTest, ADoublePointCruiseInTheDbhLimitViewWarnsOnceAndKeepsTheBoxClearedAndDisabled) {
    struct Case {
        int view;
        bool warned;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.view);
        presenter.Clear();
        CDbhLimitPlotSizes dlg;
        Fill(dlg);
        dlg.cruiseType = 2;
        dlg.view = c.view;
        dlg.implement = 1;
        Later([&] {
            auto* box = static_cast<QCheckBox*>(dlg.GetDlgItem(CDbhLimitPlotSizes::kImplementId));
            EXPECT_EQ(box->isEnabled(), !c.warned);
            EXPECT_EQ(box->isChecked(), !c.warned);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(presenter.Count(), c.warned ? 1u : 0u);
        EXPECT_EQ(dlg.implement, c.warned ? 0 : 1);
    }
}

struct DbhLimitCommandTest : qvtest::DocumentDialogTest {};

TEST_F(DbhLimitCommandTest, EachCommandSwitchesOnlyItsOwnModeAndCopiesTheChangedClasses) {
    struct Case {
        const char* what;
        int command, modeBefore;
        bool tick;
        int modeAfter;
    } cases[] = {
        {"enhanced left unticked keeps dbh-limit switching", kEnhancedSizeChangeCommand, 1, false, 1},
        {"enhanced ticked takes over", kEnhancedSizeChangeCommand, 1, true, 2},
        {"dbh limit unticked turns its own mode off", kDbhLimitSizeChangeCommand, 1, false, 0},
        {"dbh limit unticked leaves enhanced switching", kDbhLimitSizeChangeCommand, 2, false, 2},
        {"dbh limit ticked takes over", kDbhLimitSizeChangeCommand, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool dbhView = c.command == kDbhLimitSizeChangeCommand;
        StratumPlotSizes& record = dbhView ? doc->DbhLimitPlotSizes : doc->EnhancedProductPlotSizes;
        for (std::size_t i = 0; i < 8; ++i) {
            record.nestedSlotKind[i] = 1;
            record.nestedSlotSize[i] = 10.0 + static_cast<double>(i);
            record.nestedDbhLimit[i] = 4.0f * static_cast<float>(i + 1);
        }
        doc->DefaultNestedSizeCount = static_cast<std::uint8_t>(c.modeBefore);
        const auto kindsBefore = doc->DefaultNestedSizeIsBaf;
        const auto sizesBefore = doc->DefaultNestedSizes;
        const auto limitsBefore = doc->DefaultNestedSizeLimits;
        Later([&] {
            auto* dlg = static_cast<CDbhLimitPlotSizes*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            auto* box = static_cast<QCheckBox*>(dlg->GetDlgItem(CDbhLimitPlotSizes::kImplementId));
            EXPECT_TRUE(box->isEnabled());
            EXPECT_EQ(box->isChecked(), c.modeBefore == (dbhView ? 1 : 2));
            box->setChecked(c.tick);
            SetCellText(dlg->Grid(), 2, 1, "0.25");
            SetCellText(dlg->Grid(), 3, 1, "Plot");
            SetCellText(dlg->Grid(), 4, 1, "3.5");
            dlg->OnCommand(IDOK);
        });
        ASSERT_TRUE(RunPlotEditorCommand(*doc, c.command));
        EXPECT_EQ(doc->DefaultNestedSizeCount, c.modeAfter);
        EXPECT_EQ(record.nestedSlotKind[0], 0);
        EXPECT_EQ(record.nestedSlotSize[0], 0.25);
        EXPECT_EQ(record.nestedDbhLimit[0], dbhView ? 3.5f : 4.0f) << "the enhanced view reads no limits";
        // The document's current classes take the class the user changed
        // (the first) and keep the others as they held them.
        auto expected = [](auto before, auto changed, bool takes) {
            if (takes) before[0] = changed;
            return before;
        };
        EXPECT_EQ(doc->DefaultNestedSizeIsBaf, expected(kindsBefore, std::uint8_t{0}, true));
        EXPECT_EQ(doc->DefaultNestedSizes, expected(sizesBefore, 0.25, true));
        EXPECT_EQ(doc->DefaultNestedSizeLimits, expected(limitsBefore, 3.5f, dbhView));
        for (const SettingsCopyBlock* copy : {&doc->DocumentSettingsCopy, &doc->SessionSettingsCopy}) {
            EXPECT_EQ(copy->NestedSizes, doc->DefaultNestedSizes);
            EXPECT_EQ(copy->NestedSizeCount, c.modeAfter);
        }
    }
}

}  // namespace
