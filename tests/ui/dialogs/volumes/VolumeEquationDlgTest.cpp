// The volume equation editor offscreen on the Work copy of the store:
// entries shown in their units, what Apply Edits, Reset, a change of title
// and OK write, and the records it reports as written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/File.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/volumes/VolumeEquationDlg.h"

namespace {

using qvguitest::Later;
using E = CVolumeEquationEdit;

struct VolumeEquationDlgTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        MeasurementSystem = 0;
        SuppressEnglishVUs = 0;
        ASSERT_EQ(OpenVolumeEquationStore(*doc, 1, 0), 1);
    }
    void TearDown() override { CloseVolumeStoreFiles(*doc); }

    VolumeEquationRecord Record(int k) {
        VolumeEquationRecord r;
        EXPECT_TRUE(ReadVolumeEquationRecord(doc->VolumeEquationFile, k, r));
        return r;
    }
    void Put(int k, const VolumeEquationRecord& r) {
        ASSERT_TRUE(WriteVolumeEquationRecord(doc->VolumeEquationFile, k, r));
    }
    static std::string Cell(E& dlg, int col, int row) {
        dlg.Grid().SetCol(col);
        dlg.Grid().SetRow(row);
        return dlg.Grid().GetText();
    }
    static bool RowHidden(E& dlg, int row) {
        return static_cast<QTableView*>(dlg.GetDlgItem(E::kGridId))->isRowHidden(row - 1);
    }
    static void Type(E& dlg, int id, const std::string& text) {
        static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
    }
    // Runs the editor with `script` while it is open (closing it with Cancel after).
    int Run(E& dlg, std::function<void()> script) {
        dlg.storeFile = &doc->VolumeEquationFile;
        Later([&dlg, script] {
            script();
            if (dlg.isVisible()) dlg.OnCommand(2);
        });
        return dlg.DoModal();
    }
};

TEST_F(VolumeEquationDlgTest, AnEmptyEntryTakesTheProgramsUnitsAndHidesBoardFeetWhenSuppressed) {
    MeasurementSystem = 1;
    SuppressEnglishVUs = 1;
    VolumeEquationRecord withBoardFeet = Record(1);
    withBoardFeet.equations[7].validity = 1;
    Put(1, withBoardFeet);
    E dlg;
    Run(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle().toStdString(),
                  "Edit volume equation coefficients - Coefficients are in METRIC units.");
        EXPECT_EQ(dlg.GetCheck(E::kMetricId), 1);
        EXPECT_TRUE(RowHidden(dlg, 8));
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeEquationEdit.png")));
        // An entry with board-foot data shows those rows and keeps its English flag.
        presenter.QueueAnswer(static_cast<int>(IDNO));
        dlg.OnTitleChange(1);
        EXPECT_FALSE(RowHidden(dlg, 8));
        EXPECT_EQ(dlg.metricFlag, 0);
    });
    EXPECT_TRUE(dlg.writtenRecords.empty());
}

TEST_F(VolumeEquationDlgTest, ApplyEditsWritesOnlyWhenTheValuesPass) {
    struct Case {
        const char* ratio;
        bool written;
    };
    const Case cases[] = {{"1.5", false}, {"1.1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        presenter.Clear();
        E dlg;
        Run(dlg, [&] {
            Type(dlg, E::kTitleId, "  Spruce  ");
            Type(dlg, E::kRatioId, c.ratio);
            dlg.Grid().SetCellTextAt(2, 4, "3.25");
            dlg.Grid().SetCellTextAt(8, 4, "1");
            dlg.OnApplyEdits();
        });
        const VolumeEquationRecord r = Record(0);
        EXPECT_EQ(dlg.writtenRecords.count(0), c.written ? 1u : 0u);
        EXPECT_EQ(r.name, c.written ? "Spruce" : "ZeroVolume001");
        EXPECT_DOUBLE_EQ(r.equations[3].coefficients[0], c.written ? 3.25 : 0.0);
        EXPECT_EQ(r.equations[3].validity, c.written ? 1 : 0);
        if (!c.written) {
            EXPECT_EQ(presenter.LastText(), "Please enter a number between 1.025 and 1.25.");
        }
    }
    EXPECT_EQ(VolumeEquationNames[0], "Spruce");
}

// A Validity cell takes what is typed into it: "1" makes the equation valid
// (so the entry is offered in the species function list), "0" takes it back.
TEST_F(VolumeEquationDlgTest, TheValidityCellTakesATypedOneOrZero) {
    const auto typeInto = [](E& dlg, int col, int row, Qt::Key key, const char* text) {
        auto* grid = static_cast<QTableView*>(dlg.GetDlgItem(E::kGridId));
        dlg.Grid().SetActiveCell(col, row);
        grid->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(grid, &press);
        QApplication::processEvents();
        // Tab ends the cell's edit and moves on, as a person leaves a cell.
        QWidget* editor = QApplication::focusWidget();
        qvguitest::PressKey(editor != nullptr ? editor : grid, Qt::Key_Return);
        QApplication::processEvents();
    };
    E dlg;
    ASSERT_EQ(Run(dlg, [&] {
                  dlg.Grid().SetCellTextAt(2, 2, "0.5");
                  typeInto(dlg, 8, 2, Qt::Key_1, "1");
                  EXPECT_EQ(Cell(dlg, 8, 2), "1");
                  typeInto(dlg, 8, 5, Qt::Key_1, "1");
                  typeInto(dlg, 8, 5, Qt::Key_0, "0");
                  EXPECT_EQ(Cell(dlg, 8, 5), "0");
                  // The last cell is still being typed in when OK is pressed.
                  auto* grid = static_cast<QTableView*>(dlg.GetDlgItem(E::kGridId));
                  dlg.Grid().SetActiveCell(8, 7);
                  grid->setFocus();
                  QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
                  QApplication::sendEvent(grid, &press);
                  QApplication::processEvents();
                  dlg.OnCommand(E::kOkId);
              }),
              static_cast<int>(IDOK));
    const VolumeEquationRecord r = Record(0);
    EXPECT_EQ(r.equations[1].validity, 1);
    EXPECT_EQ(r.equations[4].validity, 0);
    EXPECT_EQ(r.equations[6].validity, 1);
    EXPECT_TRUE(VolumeEquationRecordInUse(r));
}

TEST_F(VolumeEquationDlgTest, MetricCoefficientsAreStoredInEnglishUnitsAndShownInMetricAgain) {
    MeasurementSystem = 1;
    E dlg;
    Run(dlg, [&] {
        dlg.Grid().SetCellTextAt(2, 1, "0.5");   // a: m3
        dlg.Grid().SetCellTextAt(3, 1, "0.0001");
        dlg.Grid().SetCellTextAt(4, 1, "2");
        dlg.Grid().SetCellTextAt(8, 1, "1");
        dlg.OnCommand(E::kOkId);
    });
    const VolumeEquationRecord r = Record(0);
    EXPECT_EQ(r.metricFlag, 1);
    EXPECT_NEAR(r.equations[0].coefficients[0], 0.5 * 35.31466672, 1e-6);
    double a = 0.5, b = 0.0001, c = 2, d = 0;
    ChangeVolumeEquationCoefficientUnits(&a, &b, &c, &d, -1, ToEnglish, 0, 0);
    EXPECT_NEAR(r.equations[0].coefficients[1], b, 1e-12);
    E again;
    Run(again, [&] {
        EXPECT_DOUBLE_EQ(std::stod(Cell(again, 2, 1)), 0.5);
        EXPECT_NEAR(std::stod(Cell(again, 3, 1)), 0.0001, 1e-10);
    });
}

TEST_F(VolumeEquationDlgTest, AHonerModelNarrowsItsRowsCoefficientLimits) {
    E dlg;
    Run(dlg, [&] {
        dlg.Grid().SetCellTextAt(7, 4, "Honer");
        dlg.OnModelChanged(4);
        struct Limit {
            int col;
            double min, max;
        };
        for (const Limit& l : {Limit{2, 0, 9999}, Limit{3, 0, 2500000}, Limit{4, 0, 0}, Limit{6, 0, 0}}) {
            dlg.Grid().SetCol(l.col);
            dlg.Grid().SetRow(4);
            EXPECT_EQ(dlg.Grid().GetTypeNumberMin(), l.min) << l.col;
            EXPECT_EQ(dlg.Grid().GetTypeNumberMax(), l.max) << l.col;
        }
        dlg.Grid().SetCol(3);
        dlg.Grid().SetRow(3);
        EXPECT_EQ(dlg.Grid().GetTypeNumberMax(), 1.0);  // other rows keep the power limits
    });
}

TEST_F(VolumeEquationDlgTest, ResetKeepsTheTitleAndWritesNineEmptyPowerEquations) {
    VolumeEquationRecord r = Record(0);
    r.name = "Kept";
    r.formClassRatio = 1.2;
    for (auto& q : r.equations) {
        q.validity = 1;
        q.model = 1;
        q.coefficients = {1, 2, 0, 0, 0};
    }
    Put(0, r);
    E dlg;
    presenter.QueueAnswer(static_cast<int>(IDYES));
    Run(dlg, [&] { dlg.OnResetEquations(); });
    EXPECT_EQ(presenter.Boxes().at(0).text, "Are you sure you want to clear the equation coefficients?");
    const VolumeEquationRecord after = Record(0);
    EXPECT_EQ(after.name, "Kept");
    EXPECT_DOUBLE_EQ(after.formClassRatio, 1.075);
    for (const auto& q : after.equations) {
        EXPECT_EQ(q.validity, 0);
        EXPECT_EQ(q.model, 0);
        for (double c : q.coefficients) EXPECT_EQ(c, 0.0);
    }
    EXPECT_EQ(dlg.writtenRecords, std::set<int>{0});
}

TEST_F(VolumeEquationDlgTest, AChangeOfTitleWritesThePreviousEntryOnlyWhenAsked) {
    for (const int answer : {static_cast<int>(IDYES), static_cast<int>(IDNO)}) {
        SCOPED_TRACE(answer);
        presenter.Clear();
        presenter.QueueAnswer(answer);
        E dlg;
        Run(dlg, [&] {
            Type(dlg, E::kTitleId, "Edited");
            dlg.OnTitleChange(4);
            EXPECT_EQ(dlg.selectedIndex, 4);
            EXPECT_EQ(dlg.GetItemText(E::kTitleId), "ZeroVolume005");
        });
        EXPECT_EQ(presenter.Boxes().at(0).text, "Apply edits?");
        EXPECT_EQ(dlg.writtenRecords.count(0), answer == static_cast<int>(IDYES) ? 1u : 0u);
    }
}

}  // namespace
