// The local equation grids and their coefficient dialogs offscreen: what a
// row shows at each level and in each unit system, the checks of OK, the
// row button's round trip, and the document's editor through the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "tests/core/gui/DialogLayoutCheck.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/volumes/LocalEquationDlgs.h"
#include "ui/dialogs/volumes/VolumeModelDialogs.h"

namespace {

using qvguitest::Later;
using qvtest::Cell;
using qvtest::SetCell;
using G = CLocalEquationGridDlg;
using K = LocalEquationKind;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct LocalEquationTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;

    LocalEquationTest() {
        MeasurementSystem = 0;
        SuppressEnglishVUs = 0;
    }
    // Rows that pass every grid check of their kind.
    static void FillValid(G& g) {
        for (int i = 0; i < G::kRows; ++i) {
            g.names[i] = "R" + std::to_string(i + 1);
            switch (g.Kind()) {
            case K::FormClass: g.a[i] = 80, g.b[i] = 1, g.c[i] = 1; break;
            case K::Growth: g.a[i] = 0, g.b[i] = 0.5, g.c[i] = 2, g.further[i] = 10; break;
            case K::Height: g.a[i] = 100, g.b[i] = 1, g.c[i] = 1, g.topDiameter[i] = 4.6f; break;
            case K::StumpToStumpHeight: g.a[i] = 1, g.b[i] = 1, g.c[i] = 1; break;
            case K::StumpToDbh: g.a[i] = 0.5, g.b[i] = 1, g.c[i] = 1; break;
            }
        }
    }
    // Runs `g` with `script`; closes it with Cancel when still open.
    static int Run(G& g, std::function<void()> script) {
        Later([&g, script] {
            script();
            if (g.isVisible()) g.OnCommand(G::kCancelId);
        });
        return g.DoModal();
    }
};

TEST_F(LocalEquationTest, TheLevelNamesTheHeaderTheRowButtonsAndTheCoefficientDialogsCaption) {
    for (const int level : {1, 0}) {
        SCOPED_TRACE(level);
        CLocalStumpGrowthSSDlg g;
        FillValid(g);
        g.level = level;
        g.names[2] = "Pines";
        std::string rowCaption;
        g.runCoefficients = [&](CLocalCoefficientDlg& d) {
            rowCaption = d.rowCaption;
            d.a = 1.5;
            d.further = 5;
            d.use = 1;
            return kOk;
        };
        const std::string word = level == 1 ? "Group" : "Species";
        Run(g, [&] {
            EXPECT_EQ(g.Grid().GetCellTextAt(1, 0), word + " name");
            g.Grid().GetCellTypeKind(0, 2, 3);
            EXPECT_EQ(std::string(g.Grid().CellTypeRecord().Text), word + "   3 coe.");
            g.OnRowButton(3);
            EXPECT_EQ(rowCaption, word + ": Pines");
            EXPECT_EQ(std::stod(Cell(g.Grid(), 4, 3)), 1.5);
            EXPECT_EQ(Cell(g.Grid(), 7, 3), "5");
            EXPECT_EQ(Cell(g.Grid(), 8, 3), "1");
            if (level == 1) g.grab().save(QString::fromStdString(qvguitest::RenderPath("LocalStumpGrowthSSDlg.png")));
            g.OnOkButton();
        });
        EXPECT_EQ(g.a[2], 1.5);
        EXPECT_EQ(g.further[2], 5);
    }
}

// The model cell of every row lists the kind's models as the grid names
// them (the form-class grid spells "Recip dbh", its coefficient dialog
// "Recip. dbh"), and the grid scrolls only up and down.
TEST_F(LocalEquationTest, EveryRowListsTheGridsModelsAndTheGridScrollsOnlyVertically) {
    const struct {
        K kind;
        const char* list;
    } cases[] = {
        {K::StumpToDbh, "Power dia."},      {K::FormClass, "Recip dbh"},
        {K::Growth, "Power dbh"},           {K::Height, "Recip. dbh\t2nd ord. poly"},
        {K::StumpToStumpHeight, "Recip. dia."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        G g(c.kind, nullptr);
        FillValid(g);
        Run(g, [&] {
            for (const int row : {1, 200}) {
                EXPECT_EQ(g.Grid().GetCellTypeKind(0, 3, row), kCellComboBox);
                EXPECT_EQ(g.Grid().CellTypeRecord().Text, c.list);
            }
            EXPECT_EQ(SSGetBool(g.Grid().GridWindow(), SSB_HORZSCROLLBAR), 0);
            EXPECT_EQ(SSGetBool(g.Grid().GridWindow(), SSB_VERTSCROLLBAR), 1);
            // Without a sideways scroll bar every column fits the box.
            for (const std::string& fault : qvguitest::LayoutFaults(&g)) ADD_FAILURE() << fault;
        });
    }
    CFormClassCoeDlg coefficients;
    Later([&] {
        EXPECT_EQ(static_cast<QComboBox*>(coefficients.GetDlgItem(coefficients.ModelId()))->itemText(0),
                  QStringLiteral("Recip. dbh"));
        coefficients.OnCommand(2);
    });
    coefficients.DoModal();
}

TEST_F(LocalEquationTest, OkChecksTheFirstFailingValueOfTheKindsRows) {
    struct Case {
        const char* what;
        K kind;
        std::function<void(G&)> change;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {"height reciprocal a", K::Height, [](G& g) { SetCell(g.Grid(), 4, 5, "300"); },
         "The a coefficients for the reciprocal model must be between 25, and 250."},
        {"height polynomial a", K::Height,
         [](G& g) {
             g.Grid().SetCol(3);
             g.Grid().SetRow(5);
             g.Grid().SetValueInt(1);
             SetCell(g.Grid(), 4, 5, "300");
         },
         nullptr},
        {"height top on any model", K::Height,
         [](G& g) {
             g.Grid().SetCol(3);
             g.Grid().SetRow(5);
             g.Grid().SetValueInt(1);
             SetCell(g.Grid(), 7, 5, "16");
         },
         "The top height for the reciprocal model must be between 0, and 15."},
        {"growth c", K::Growth, [](G& g) { SetCell(g.Grid(), 6, 9, "0.5"); },
         "The c coefficients for the power model must be between 1.00, and 30.00."},
        {"growth years up to 255", K::Growth, [](G& g) { SetCell(g.Grid(), 7, 9, "200"); }, nullptr},
        {"stump to dbh a", K::StumpToDbh, [](G& g) { SetCell(g.Grid(), 4, 1, "7"); },
         "The a coefficients for the power model must be between -5, and 5."},
        {"stump to dbh without a model", K::StumpToDbh,
         [](G& g) {
             SetCell(g.Grid(), 3, 1, "");
             SetCell(g.Grid(), 4, 1, "7");
         },
         nullptr},
        {"form class b", K::FormClass, [](G& g) { SetCell(g.Grid(), 5, 200, "16"); },
         "The b coefficients for the reciprocal model must be between 0.0, and 15.0."},
        {"stump height a", K::StumpToStumpHeight, [](G& g) { SetCell(g.Grid(), 4, 2, "0.2"); },
         "The a coefficients for the reciprocal model must be between 0, and 15."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.Clear();
        G g(c.kind, nullptr);
        FillValid(g);
        const int result = Run(g, [&] {
            c.change(g);
            g.OnOkButton();
        });
        if (c.message == nullptr) {
            EXPECT_EQ(result, kOk);
            EXPECT_EQ(presenter.Count(), 0u);
        } else {
            EXPECT_EQ(result, kCancel);
            EXPECT_EQ(presenter.LastText(), c.message);
        }
    }
}

// The top diameter shows whole; a row left as shown comes back exactly as it
// came in (a 4.6 inch top stays 4.6, metric coefficients keep every digit),
// and only an edited row is read back from the grid (and out of metric).
TEST_F(LocalEquationTest, TheHeightTopDiameterShowsWholeAndOnlyEditedRowsComeBackFromTheGrid) {
    for (const int metric : {0, 1}) {
        SCOPED_TRACE(metric);
        MeasurementSystem = metric;
        CLocalStumpHeightSSDlg g;
        FillValid(g);
        g.a[1] = 97.123456789;
        g.b[1] = 1.0123456789;
        ASSERT_EQ(Run(g, [&] {
                      EXPECT_EQ(Cell(g.Grid(), 7, 1), metric == 1 ? "12" : "4");
                      // Row 3: a new top diameter and a new a coefficient.
                      SetCell(g.Grid(), 7, 3, metric == 1 ? "10" : "5");
                      SetCell(g.Grid(), 4, 3, metric == 1 ? "300" : "90");
                      g.OnOkButton();
                  }),
                  kOk);
        EXPECT_EQ(g.topDiameter[0], 4.6f);
        EXPECT_EQ(g.a[0], 100.0);
        EXPECT_EQ(g.a[1], 97.123456789);
        EXPECT_EQ(g.b[1], 1.0123456789);
        EXPECT_NEAR(g.topDiameter[2], metric == 1 ? 10 * 0.393700787 : 5.0, 1e-5);
        // Metric: the edited row's a comes back in English units (decimetres to feet).
        EXPECT_NEAR(g.a[2], metric == 1 ? 300 * 0.32808399 : 90.0, 1e-3);
    }
}

TEST_F(LocalEquationTest, CancelAndACancelledRowDialogKeepTheRows) {
    CLocalStumpFormClassSSDlg g;
    FillValid(g);
    g.further[0] = 1;  // outside bark
    int basisShown = -1;
    g.runCoefficients = [&](CLocalCoefficientDlg& d) {
        basisShown = d.further;
        d.a = 99;
        return kCancel;
    };
    EXPECT_EQ(Run(g, [&] {
                  g.OnRowButton(1);
                  EXPECT_EQ(std::stod(Cell(g.Grid(), 4, 1)), 80.0);
                  g.OnCommand(G::kCancelId);
              }),
              kCancel);
    EXPECT_EQ(basisShown, 0);  // "O.B Form Class"
    EXPECT_EQ(g.a[0], 80.0);
}

TEST_F(LocalEquationTest, CoefficientDialogsCheckTheirOwnBoundsByModelAndUnits) {
    struct Case {
        const char* what;
        int metric;
        K kind;
        int model;
        const char* a;
        const char* further;  // nullptr: the kind has none
        bool accepted;
    };
    const Case cases[] = {
        {"height polynomial takes any a", 0, K::Height, 1, "9999999", "4", true},
        {"height reciprocal refuses a 300", 0, K::Height, 0, "300", "4", false},
        {"height top 15", 0, K::Height, 0, "100", "15", true},
        {"height top 16", 0, K::Height, 0, "100", "16", false},
        {"metric height top 40", 1, K::Height, 0, "100", "40", true},
        {"growth years 0", 0, K::Growth, 0, "1", "0", false},
        {"growth years 31", 0, K::Growth, 0, "1", "31", false},
        {"growth years 30", 0, K::Growth, 0, "1", "30", true},
        {"a that is no number", 0, K::StumpToDbh, 0, "abc", nullptr, false},
        {"metric form class a", 1, K::FormClass, 0, "50", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.metric;
        presenter.Clear();
        CLocalCoefficientDlg d(c.kind, nullptr);
        d.model = c.model;
        d.b = 1;
        d.c = 1;
        d.further = 1;
        Later([&] {
            static_cast<QLineEdit*>(d.GetDlgItem(d.AId()))->setText(c.a);
            if (c.further != nullptr)
                static_cast<QLineEdit*>(d.GetDlgItem(d.FurtherId()))->setText(c.further);
            d.OnCommand(1);
            if (d.isVisible()) d.OnCommand(2);
        });
        EXPECT_EQ(d.DoModal(), c.accepted ? kOk : kCancel);
        EXPECT_EQ(presenter.Count() == 0, c.accepted);
    }
}

TEST_F(LocalEquationTest, OnlyTheHeightDialogLabelsItsModelList) {
    for (const K kind : {K::StumpToDbh, K::FormClass, K::Growth, K::Height, K::StumpToStumpHeight}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CLocalCoefficientDlg d(kind, nullptr);
        int labels = 0;
        for (const QLabel* label : d.findChildren<QLabel*>()) labels += label->text() == "Model" ? 1 : 0;
        EXPECT_EQ(labels, kind == K::Height ? 1 : 0);
    }
}

TEST_F(LocalEquationTest, TheFormClassBasisComesBackAsItsRadioIndex) {
    for (const int basis : {0, 1}) {
        CFormClassCoeDlg d;
        d.a = 50;
        d.further = basis;
        Later([&] {
            if (basis == 0) d.grab().save(QString::fromStdString(qvguitest::RenderPath("FormClassCoeDlg.png")));
            d.OnCommand(1);
        });
        ASSERT_EQ(d.DoModal(), kOk);
        EXPECT_EQ(d.further, basis);
    }
}

TEST_F(LocalEquationTest, TheDocumentsEditorTakesTheRowsBackOnlyOnOk) {
    std::unique_ptr<ILocalEquationEditor> editor = MakeLocalEquationEditor(K::Growth);
    for (std::size_t i = 0; i < ILocalEquationEditor::kRows; ++i) {
        editor->coefficients[0][i] = 0;
        editor->coefficients[1][i] = 0.5;
        editor->coefficients[2][i] = 2;
        editor->settings[1][i] = 10;
    }
    editor->settings[2][4] = 1;
    for (const int answer : {kCancel, kOk}) {
        Later([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* g = dynamic_cast<G*>(w);
                if (g == nullptr || !g->isVisible()) continue;
                SetCell(g->Grid(), 7, 5, "250");
                if (answer == kOk) g->OnOkButton();
                else g->OnCommand(G::kCancelId);
            }
        });
        EXPECT_EQ(editor->DoModal(), answer);
        EXPECT_EQ(editor->settings[1][4], answer == kOk ? 250 : 10);
        EXPECT_EQ(editor->settings[2][4], 1);
    }
}

// "Group Code Level" > "DBH Growth Equations" in the document: years typed
// past a byte are stored as their low byte, and the species level stays.
struct LocalEquationCommandTest : qvtest::DocumentDialogTest {
    LocalEquationCommandTest() {
        MeasurementSystem = 0;
        SuppressEnglishVUs = 0;
        InstallVolumeModelDialogs(true);
    }
    ~LocalEquationCommandTest() override { InstallVolumeModelDialogs(false); }
};

TEST_F(LocalEquationCommandTest, GrowthYearsPastAByteAreStoredAsTheirLowByte) {
    doc->ResetDocumentDefaults(0);
    doc->GroupModels[4][1].SlotByte1 = 9;
    const std::uint8_t speciesYears = doc->SpeciesModels[4][1].SlotByte1;
    Later([] {
        auto* g = dynamic_cast<G*>(QApplication::activeModalWidget());
        ASSERT_NE(g, nullptr);
        SetCell(g->Grid(), 7, 5, "257");
        SetCell(g->Grid(), 7, 6, "30");
        g->OnOkButton();
        if (g->isVisible()) g->OnCommand(G::kCancelId);
    });
    EXPECT_EQ(doc->EditLocalGrowthEquations(1, 1), kOk) << presenter.LastText();
    EXPECT_EQ(doc->GroupModels[4][1].SlotByte1, 1);
    EXPECT_EQ(doc->GroupModels[5][1].SlotByte1, 30);
    EXPECT_EQ(doc->SpeciesModels[4][1].SlotByte1, speciesYears);
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
