// Every column a user types into, in the four grids of data entry (the tree
// form with its two plot-size cells, the stump form, the paper tally and the
// plot level grid), takes the widest, the most precise and the largest value
// its field holds, and refuses one past each where it is typed, with a
// message that names the column and its range or width; nothing typed is
// dropped, cut or clamped without a word. The limits are those of the
// columns' factory settings and the fields that hold them (five characters
// of a species code, a 16-bit tally count, twenty characters of a plot ID, a
// byte of growth interval). A key past a width, the decimals or the range's
// digits is refused at the key; a number with the range's digits but past
// its end is refused when the cell is left (Enter), its editor keeping it.
// Columns a user chooses in (products, categories, statuses) and the
// product number, whose digit keys choose the product, take no typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/PaperTallySettings.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/ui/grids/TreeFormTestSupport.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/dialogs/plots/PlotInfoGridDlg.h"
#include "ui/grids/PaperTallyInput.h"
#include "ui/grids/StumpHtInFeetInput.h"

namespace {

using qvtest::PressKey;
using qvtreeform::TreeFormFixture;

enum Outcome { Takes, RefusedAtKey, RefusedOnLeave };

struct Limit {
    const char* column;  // the caption the message names (empty: the column's header)
    int id;              // the form's column id, or the grid column
    const char* typed;
    Outcome outcome;
    const char* rule;    // what the message says the column takes
};

// The limits of the standard tree form (English units).
const char* const kDbh = "a number from 0 to 99.9 with at most 1 decimal";
const char* const kHeight = "a number from 0 to 999 with at most 1 decimal";
const std::vector<Limit> kTreeForm = {
    {"SpC", kColSpC, "QRSTU", Takes, ""},
    {"SpC", kColSpC, "QRSTUV", RefusedAtKey, "at most 5 characters"},
    {"Num", kColNum, "999", Takes, ""},
    {"Num", kColNum, "1000", RefusedAtKey, "a whole number from 0 to 999"},
    {"Dbh", kColDbh, "99.9", Takes, ""},
    {"Dbh", kColDbh, "155", RefusedAtKey, kDbh},
    {"Dbh", kColDbh, "2.55", RefusedAtKey, kDbh},
    {"Hm", kColHm, "999", Takes, ""},
    {"Hm", kColHm, "999.1", RefusedOnLeave, kHeight},
    {"Hm", kColHm, "45.55", RefusedAtKey, kHeight},
    {"Hs", kColHs, "999", Takes, ""},
    {"Hs", kColHs, "1000", RefusedAtKey, kHeight},
    {"Hp", kColHp, "999", Takes, ""},
    {"Hp", kColHp, "1000", RefusedAtKey, kHeight},
    {"Tm", kColTm, "99", Takes, ""},
    {"Tm", kColTm, "100", RefusedAtKey, "a whole number from 0 to 99"},
    {"Tm", kColTm, "8.", RefusedAtKey, "a whole number from 0 to 99"},
    {"FC", kColFC, "99", Takes, ""},
    {"FC", kColFC, "100", RefusedAtKey, "a whole number from 0 to 99"},
    {"Age", kColAge, "999", Takes, ""},
    {"Age", kColAge, "1000", RefusedAtKey, "a whole number from 0 to 999"},
    {"Ht", kColHt, "999", Takes, ""},
    {"Ht", kColHt, "1000", RefusedAtKey, kHeight},
    {"RdG", kColRdG, "99.99", Takes, ""},
    {"RdG", kColRdG, "100", RefusedAtKey, "a number from 0 to 99.99 with at most 2 decimals"},
    {"RdG", kColRdG, "0.125", RefusedAtKey, "a number from 0 to 99.99 with at most 2 decimals"},
    {"SgB", kColSgB, "9.99", Takes, ""},
    {"SgB", kColSgB, "10", RefusedAtKey, "a number from 0 to 9.99 with at most 2 decimals"},
    {"Rp", kColRp, "1", Takes, ""},
    {"Rp", kColRp, "2", RefusedOnLeave, "a whole number from 0 to 1"},
    {"Op", kColOp, "10", RefusedAtKey, "a whole number from 0 to 1"},
    {"Po", kColPo, "2", RefusedOnLeave, "a whole number from 0 to 1"},
    {"Def", kColDef, "99", Takes, ""},
    {"Def", kColDef, "100", RefusedAtKey, "a whole number from 0 to 99"},
    {"SHt", kColSHt, "99.99", Takes, ""},
    {"SHt", kColSHt, "0.125", RefusedAtKey, "a number from 0 to 99.99 with at most 2 decimals"},
    {"Vol", kColCustom0, "-99999999999999", Takes, ""},
    {"Vol", kColCustom0, "12.345", RefusedAtKey,
     "a number from -99999999999999 to 99999999999999 with at most 2 decimals"},
    {"Note", kColCustom0 + 1, "ABCDEFGH", Takes, ""},
    {"Note", kColCustom0 + 1, "ABCDEFGHI", RefusedAtKey, "at most 8 characters"},
};

// The tree form in a metric program (decimetres): diameters to 254 cm.
const std::vector<Limit> kTreeFormMetric = {
    {"Dbh", kColDbh, "254", Takes, ""},
    {"Dbh", kColDbh, "254.1", RefusedOnLeave, "a number from 0 to 254 with at most 1 decimal"},
    {"Dbh", kColDbh, "1000", RefusedAtKey, "a number from 0 to 254 with at most 1 decimal"},
    {"Hm", kColHm, "3048", Takes, ""},
    {"Hm", kColHm, "3049", RefusedOnLeave, "a number from 0 to 3048 with at most 1 decimal"},
};

// The two plot-size cells beside the tree grid (acres or factors, six decimals).
const std::vector<Limit> kPlotSizeCells = {
    {"", 1, "99999999999999", Takes, ""},
    {"", 1, "999999999999999", RefusedAtKey, "a number from 0 to 99999999999999 with at most 6 decimals"},
    {"", 1, "0.123456", Takes, ""},
    {"", 1, "0.1234567", RefusedAtKey, "a number from 0 to 99999999999999 with at most 6 decimals"},
};

const char* const kSdm = "a number from 0 to 99.9 with at most 1 decimal";
const std::vector<Limit> kStumpForm = {
    {"SpC", kScSpC, "QRSTU", Takes, ""},
    {"SpC", kScSpC, "QRSTUV", RefusedAtKey, "at most 5 characters"},
    {"Num", kScNum, "999", Takes, ""},
    {"Num", kScNum, "1000", RefusedAtKey, "a whole number from 0 to 999"},
    {"Sdm", kScSdm, "99.9", Takes, ""},
    {"Sdm", kScSdm, "123", RefusedAtKey, kSdm},
    {"Sdm", kScSdm, "12.25", RefusedAtKey, kSdm},
    {"Sht", kScSht, "9.9", Takes, ""},
    {"Sht", kScSht, "10", RefusedAtKey, "a number from 0 to 9.9 with at most 1 decimal"},
    {"Sht", kScSht, "0.55", RefusedAtKey, "a number from 0 to 9.9 with at most 1 decimal"},
    {"Dbh", kScDbh, "99.9", Takes, ""},
    {"Dbh", kScDbh, "100", RefusedAtKey, kSdm},
    {"Hm", kScHm, "999", Takes, ""},
    {"Hm", kScHm, "999.5", RefusedOnLeave, kHeight},
    {"FC", kScFC, "99", Takes, ""},
    {"FC", kScFC, "100", RefusedAtKey, "a whole number from 0 to 99"},
    {"Age", kScAge, "999", Takes, ""},
    {"Age", kScAge, "1000", RefusedAtKey, "a whole number from 0 to 999"},
    {"Ht", kScHt, "999", Takes, ""},
    {"Ht", kScHt, "1000", RefusedAtKey, kHeight},
    {"RdG", kScRdG, "99.99", Takes, ""},
    {"RdG", kScRdG, "0.125", RefusedAtKey, "a number from 0 to 99.99 with at most 2 decimals"},
    {"SgB", kScSgB, "9.99", Takes, ""},
    {"SgB", kScSgB, "10", RefusedAtKey, "a number from 0 to 9.99 with at most 2 decimals"},
};

// Every count column of the paper tally holds a 16-bit count.
const char* const kCount = "a whole number from 0 to 32767";
const std::vector<Limit> kTallyCounts = {
    {"", 0, "32767", Takes, ""},
    {"", 0, "32768", RefusedOnLeave, kCount},
    {"", 0, "123456", RefusedAtKey, kCount},
    {"", 0, "2.", RefusedAtKey, kCount},
};

const char* const kSize = "a number from 0 to 10000000 with at most 5 decimals";
const char* const kSmallSize = "a number from 0 to 100 with at most 6 decimals";
const std::vector<Limit> kPlotLevelGrid = {
    {"Plot ID", 1, "ABCDEFGHIJKLMNOPQRST", Takes, ""},
    {"Plot ID", 1, "ABCDEFGHIJKLMNOPQRSTU", RefusedAtKey, "at most 20 characters"},
    {"Stratum ID", 3, "ABCDEFGHIJKLMNOPQRST", Takes, ""},
    {"Stratum ID", 3, "ABCDEFGHIJKLMNOPQRSTU", RefusedAtKey, "at most 20 characters"},
    {"Cruiser", 4, "ABCDEFGHIJKLMNOPQRST", Takes, ""},
    {"Cruiser", 4, "ABCDEFGHIJKLMNOPQRSTU", RefusedAtKey, "at most 20 characters"},
    {"Plot size", 6, "10000000", Takes, ""},
    {"Plot size", 6, "10000000.00001", RefusedOnLeave, kSize},
    {"Plot size", 6, "100000000", RefusedAtKey, kSize},
    {"Plot size", 6, "0.12345", Takes, ""},
    {"Plot size", 6, "0.123456", RefusedAtKey, kSize},
    {"PW plot size", 8, "10000000", Takes, ""},
    {"PW plot size", 8, "100000000", RefusedAtKey, kSize},
    {"Repro plot sz", 9, "100", Takes, ""},
    {"Repro plot sz", 9, "100.000001", RefusedOnLeave, kSmallSize},
    {"Repro plot sz", 9, "0.1234567", RefusedAtKey, kSmallSize},
    {"Sub. plot sz", 10, "0.123456", Takes, ""},
    {"Sub. plot sz", 10, "1000", RefusedAtKey, kSmallSize},
    {"Latitude", 11, "N 45:30:10.00", Takes, ""},
    {"Latitude", 11, "N 45:30:10.000000000000000000000000000001", RefusedAtKey, "at most 40 characters"},
    {"Longitude", 12, "W 120:15:00.00", Takes, ""},
    {"Grow Interval", 15, "255", Takes, ""},
    {"Grow Interval", 15, "256", RefusedOnLeave, "a whole number from 0 to 255"},
    {"Grow Interval", 15, "1000", RefusedAtKey, "a whole number from 0 to 255"},
};

struct GridCellLimits : TreeFormFixture {
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static QString EditorText() {
        if (auto* line = qobject_cast<QLineEdit*>(Focus())) return line->text();
        if (auto* combo = qobject_cast<QComboBox*>(Focus())) return combo->currentText();
        return QStringLiteral("<no editor>");
    }
    static std::string Data(CSpreadGrid* grid, int col, int row) { return qvtest::Data(grid, col, row); }

    // Types the limit's text key by key into (col, row), then Enter.
    void Check(QWidget* window, CSpreadGrid* grid, int col, int row, const Limit& c) {
        SCOPED_TRACE(std::string(c.column) + " column " + std::to_string(col) + ": " + c.typed);
        ASSERT_GT(col, 0);
        ASSERT_FALSE(SSIsColHidden(grid, col)) << "the column is shown";
        window->activateWindow();
        SSSetActiveCell(grid, col, row);
        grid->setFocus();
        QApplication::processEvents();
        const std::size_t before = presenter.Count();
        const std::string typed = c.typed;
        for (char ch : typed) PressKey(Focus(), 0, Qt::NoModifier, QString(QChar::fromLatin1(ch)));
        // A limit without a caption of its own names the column by its header.
        const std::string caption = *c.column ? std::string(c.column) : Data(grid, col, 0);
        const std::string rule = (caption.empty() ? std::string("This cell") : "Column " + caption) + " takes " + c.rule;
        switch (c.outcome) {
        case Takes:
            EXPECT_EQ(presenter.Count(), before) << presenter.LastText();
            PressKey(Focus(), Qt::Key_Return);
            EXPECT_EQ(presenter.Count(), before) << presenter.LastText();
            EXPECT_EQ(Data(grid, col, row), typed) << "the whole value is in the cell";
            break;
        case RefusedAtKey:
            ASSERT_EQ(presenter.Count(), before + 1) << "the key past the limit is refused with a word";
            EXPECT_EQ(presenter.LastText().rfind(rule, 0), 0u) << presenter.LastText();
            EXPECT_NE(presenter.LastText().find("\"" + typed + "\" is refused."), std::string::npos)
                << presenter.LastText();
            EXPECT_EQ(EditorText().toStdString(), typed.substr(0, typed.size() - 1));
            PressKey(Focus(), Qt::Key_Escape);
            break;
        case RefusedOnLeave:
            EXPECT_EQ(presenter.Count(), before) << presenter.LastText();
            PressKey(Focus(), Qt::Key_Return);
            ASSERT_EQ(presenter.Count(), before + 1) << "leaving the cell is refused with a word";
            EXPECT_EQ(presenter.LastText(), rule + ": \"" + typed + "\" is refused.");
            EXPECT_EQ(EditorText().toStdString(), typed) << "the editor keeps what was typed";
            PressKey(Focus(), Qt::Key_Escape);
            break;
        }
        QApplication::processEvents();
    }

    void DefineCustomTreeFields() {
        doc->CustomTreeFieldsDefined = 1;
        doc->CustomTreeFieldInUse[0] = doc->CustomTreeFieldInUse[1] = 1;
        doc->CustomTreeFieldNames[0] = "Vol";
        doc->CustomTreeFieldTypes[0] = 0;
        doc->CustomTreeDecimals[0] = 2;
        doc->CustomTreeFieldNames[1] = "Note";
        doc->CustomTreeFieldTypes[1] = 1;
        doc->CustomTreeFlags1[1] = 8;
        doc->CustomTreeWords2[0] = doc->CustomTreeWords2[1] = 8;
    }
};

TEST_F(GridCellLimits, TreeFormColumnsTakeTheirLimitsAndRefuseOnePastEach) {
    frame.QVColumns = 0xFFFFFFFFu;  // every column shown
    DefineCustomTreeFields();
    auto form = Open();
    int row = 1;
    for (const Limit& c : kTreeForm) Check(form.get(), form->TreeGridControl(), form->ColumnOf(c.id), row++ % 20 + 1, c);
    for (int id : {CHtInFeetInput::kReproGrid, CHtInFeetInput::kSubmerchGrid}) {
        auto* cell = dynamic_cast<CSpreadGrid*>(form->GetDlgItem(id));
        ASSERT_NE(cell, nullptr);
        for (const Limit& c : kPlotSizeCells) Check(form.get(), cell, 1, 1, c);
    }
    form->close();
}

TEST_F(GridCellLimits, MetricTreeFormColumnsTakeTheirMetricLimits) {
    MeasurementSystem = 1;
    MeterOrDM = 1;
    auto form = Open();
    int row = 1;
    for (const Limit& c : kTreeFormMetric)
        Check(form.get(), form->TreeGridControl(), form->ColumnOf(c.id), row++, c);
    form->close();
}

TEST_F(GridCellLimits, StumpFormColumnsTakeTheirLimitsAndRefuseOnePastEach) {
    doc->CruiseType = 3;
    frame.QVSCColumns = 0xFFFFFFFFu;
    auto form = std::make_unique<CStumpHtInFeetInput>(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
    Prepare(*form);
    form->Create();
    int row = 1;
    for (const Limit& c : kStumpForm) Check(form.get(), form->TreeGridControl(), form->ColumnOf(c.id), row++ % 20 + 1, c);
    // R4 is kept empty: it takes no typing at all.
    const int r4 = form->ColumnOf(kScR4);
    ASSERT_GT(r4, 0);
    EXPECT_EQ(SSGetLock(form->TreeGridControl(), r4, 1), 1);
    form->close();
}

TEST_F(GridCellLimits, EveryPaperTallyCountColumnHoldsA16BitCount) {
    MainFrameSettings = &frame;
    ResetPaperTallySettings();
    PaperTally tally;
    CPaperTallyInput dlg(*doc, tally, 0);
    dlg.Create();
    CSpreadGrid* grid = dlg.Grid().GridWindow();
    int shown = 0;
    for (int col = 2; col <= CPaperTallyInput::kMaxCols; ++col) {
        if (SSIsColHidden(grid, col)) continue;
        ++shown;
        for (const Limit& c : kTallyCounts) Check(&dlg, grid, col, 30, c);
    }
    EXPECT_EQ(shown, dlg.Classes().lastCol - 1) << "every height column the tally shows";
    dlg.close();
}

struct PlotLevelLimits : GridCellLimits {
    void SetUp() override {
        GridCellLimits::SetUp();
        doc->StratumNames = {"North"};
        doc->StratumAreas = {10.0};
        for (std::uint32_t i = 0; i < 2; ++i) {
            doc->CurrentPlot = static_cast<std::int32_t>(i);
            doc->InitNewPlotHeader(0);
            doc->PlotId = "P" + std::to_string(i + 1);
            doc->StratumId = "North";
            doc->CruiserId = "Jo";
            doc->PlotStatus = 1;
            doc->PlotSize = 0.1;
            doc->GrowthInterval = 5;
            doc->DbhMeasurementPrecision = 1001;
            ASSERT_EQ(doc->WritePlotHeader(i), 1);
        }
        doc->PlotCount = 2;
    }
    void Open(CPlotInfoSSDlg& dlg) {
        dlg.document = doc.get();
        dlg.rowCount = 2;
        dlg.Create();
    }
};

TEST_F(PlotLevelLimits, PlotLevelColumnsTakeTheirLimitsAndRefuseOnePastEach) {
    CPlotInfoSSDlg dlg;
    Open(dlg);
    for (const Limit& c : kPlotLevelGrid) Check(&dlg, dlg.Grid().GridWindow(), c.id, 2, c);
    dlg.close();
}

// The cell clipboard in each of the four grids: Ctrl+C copies a cell,
// Ctrl+V pastes it into another, and a pasted value the cell would refuse
// from the keyboard is refused whole, with the column's rule, the cell
// keeping what it held.
struct ClipboardCase {
    const char* grid;
    int col;
    int row;              // copied from this row to the next
    const char* value;    // a value the column takes
    const char* refused;  // one it refuses
};

TEST_F(PlotLevelLimits, EveryGridCopiesAndPastesCellsAndRefusesWhatACellCannotHold) {
    MainFrameSettings = &frame;
    ResetPaperTallySettings();
    const auto check = [&](QWidget* window, CSpreadGrid* grid, const ClipboardCase& c) {
        SCOPED_TRACE(c.grid);
        ASSERT_GT(c.col, 0);
        window->activateWindow();
        grid->setFocus();
        SSSetData(grid, c.col, c.row, c.value);
        SSSetActiveCell(grid, c.col, c.row);
        SSSetSelectBlock(grid, c.col, c.row, c.col, c.row);
        PressKey(grid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.value);
        SSSetActiveCell(grid, c.col, c.row + 1);
        SSSetSelectBlock(grid, c.col, c.row + 1, c.col, c.row + 1);
        const std::size_t before = presenter.Count();
        PressKey(grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(presenter.Count(), before) << presenter.LastText();
        EXPECT_EQ(Data(grid, c.col, c.row + 1), c.value);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.refused));
        PressKey(grid, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(presenter.Count(), before + 1) << "the paste is refused with a word";
        EXPECT_NE(presenter.LastText().find("\"" + std::string(c.refused) + "\" is refused. Nothing is pasted."),
                  std::string::npos)
            << presenter.LastText();
        EXPECT_EQ(Data(grid, c.col, c.row + 1), c.value) << "the cell keeps what it held";
    };
    {
        auto form = GridCellLimits::Open();
        check(form.get(), form->TreeGridControl(), {"tree form", form->ColumnOf(kColDbh), 2, "12.5", "155"});
        form->close();
    }
    {
        const auto cruiseType = doc->CruiseType;
        doc->CruiseType = 3;
        auto form = std::make_unique<CStumpHtInFeetInput>(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
        Prepare(*form);
        form->Create();
        check(form.get(), form->TreeGridControl(), {"stump form", form->ColumnOf(kScSdm), 2, "14.5", "123456"});
        form->close();
        doc->CruiseType = cruiseType;
    }
    {
        PaperTally tally;
        CPaperTallyInput dlg(*doc, tally, 0);
        dlg.Create();
        check(&dlg, dlg.Grid().GridWindow(), {"paper tally", 4, 13, "12", "40000"});
        dlg.close();
    }
    {
        CPlotInfoSSDlg dlg;
        Open(dlg);
        check(&dlg, dlg.Grid().GridWindow(), {"plot level grid", 1, 1, "P7", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"});
        dlg.close();
    }
}

// An emptied plot ID is stored as Unknown unless the plot ID is a required
// field: then OK refuses it as the plot information dialog does, with the
// cursor on the cell, and writes nothing.
TEST_F(PlotLevelLimits, AnEmptiedRequiredPlotIdIsRefusedAsThePlotDialogRefusesIt) {
    for (const bool required : {true, false}) {
        SCOPED_TRACE(required);
        doc->RequiredInputFields = required ? 1 << 6 : 0;
        CPlotInfoSSDlg dlg;
        Open(dlg);
        CSpreadGrid* grid = dlg.Grid().GridWindow();
        SSSetActiveCell(grid, 1, 2);
        grid->setFocus();
        PressKey(grid, Qt::Key_Delete);
        ASSERT_EQ(Data(grid, 1, 2), "");
        presenter.Clear();
        presenter.QueueAnswer(IDYES);
        dlg.OnCommand(IDOK);
        ASSERT_EQ(doc->ReadPlotHeader(1), 1);
        if (required) {
            EXPECT_EQ(presenter.LastText(), kMsgCompleteRequiredFields);
            EXPECT_TRUE(dlg.isVisible());
            int c = 0, r = 0;
            SSGetActiveCell(grid, &c, &r);
            EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 2));
            EXPECT_EQ(doc->PlotId, "P2") << "nothing is written";
            dlg.close();
        } else {
            EXPECT_EQ(presenter.LastText(), "Save edits?");
            EXPECT_EQ(doc->PlotId, "Unknown");
        }
    }
}

// The paper tally of the issue: 3 trees typed at one class and 40000 at
// another, then OK pressed with the mouse. The count the record cannot hold
// keeps its cell with a word instead of vanishing; mended, both counts reach
// the tally and become trees.
TEST_F(GridCellLimits, ATallyCountPastSixteenBitsIsNeverDroppedSilently) {
    MainFrameSettings = &frame;
    ResetPaperTallySettings();
    PaperTally tally;
    CPaperTallyInput dlg(*doc, tally, 0);
    dlg.Create();
    dlg.activateWindow();
    CSpreadGrid* grid = dlg.Grid().GridWindow();
    const auto type = [&](int col, int row, const char* text) {
        SSSetActiveCell(grid, col, row);
        grid->setFocus();
        QApplication::processEvents();
        ASSERT_NE(Focus(), nullptr);
        for (const char* p = text; *p; ++p) PressKey(Focus(), 0, Qt::NoModifier, QString(QChar::fromLatin1(*p)));
    };
    type(4, 13, "3");
    PressKey(Focus(), Qt::Key_Return);
    type(4, 15, "40000");
    auto* ok = dlg.GetDlgItem(CPaperTallyInput::kOkId);
    ASSERT_NE(ok, nullptr);
    const QPoint at = ok->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(ok->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ok, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(ok->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ok, &release);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isVisible()) << "OK does not close over a count the tally cannot hold";
    EXPECT_EQ(presenter.LastText(),
              "Column " + Data(grid, 4, 0) + " takes " + kCount + ": \"40000\" is refused.");
    EXPECT_EQ(EditorText(), QStringLiteral("40000"));
    // Mended to what a count holds, OK takes both.
    auto* editor = qobject_cast<QLineEdit*>(Focus());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("32000"));
    PressKey(editor, Qt::Key_Return);
    dlg.OnCommand(CPaperTallyInput::kOkId);
    const PaperTally::CountTable* block = tally.Table(dlg.SpeciesIndex(), dlg.Product());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((*block)[PaperTally::CellIndex(12, 2)], 3);
    EXPECT_EQ((*block)[PaperTally::CellIndex(14, 2)], 32000);
}

}  // namespace
