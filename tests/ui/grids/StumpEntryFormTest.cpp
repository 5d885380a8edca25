// The stump-cruise entry form offscreen on a real document: rows filled and
// saved in English and metric units, products kept by their index, the cell
// events, captions and page moves, the plot information step, the column
// order, titles and display, and the listing's click.
#include <QApplication>
#include <QPixmap>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/UnitConversion.h"
#include "document/commands/PlotEntryDrivers.h"
#include "document/model/SmallRecords.h"
#include "engine/ModuleBindings.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/platform/grid/GridTestSupport.h"
#include "tests/ui/grids/TreeFormTestSupport.h"
#include "ui/grids/StumpHtInFeetInput.h"

namespace {

using qvguitest::Later;
using qvtreeform::TreeFormFixture;

struct StumpForm : TreeFormFixture {
    void SetUp() override {
        TreeFormFixture::SetUp();
        doc->CruiseType = 3;
        frame.QVSCColumns = 0xFFFFFFFFu;  // every standard column shown
    }
    std::unique_ptr<CStumpHtInFeetInput> OpenStump(int rows = 20) {
        auto form = std::make_unique<CStumpHtInFeetInput>(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
        Prepare(*form, rows);
        form->Create();
        return form;
    }
    static std::string Cell(CStumpHtInFeetInput& form, int id, int row) {
        return form.CellText(form.ColumnOf(id), row);
    }
    static void Type(CStumpHtInFeetInput& form, int id, int row, const std::string& text) {
        form.SetCellText(form.ColumnOf(id), row, text);
    }
    static int Index(CStumpHtInFeetInput& form, int id, int row) { return form.CellIndex(form.ColumnOf(id), row); }

    // The document before its first plot, with its settings saved as new
    // plots take them, and the entry step making a stump form for each pass.
    std::vector<CStumpHtInFeetInput*> forms;
    PlotEntryDrivers FirstPlotEntry() {
        doc->PlotCount = 0;
        doc->EntryFormLayout = 0;
        doc->OnePlotFormLayout = 5;
        doc->RowsPerPage = 20;
        doc->SaveDocumentSettings(0);
        return PlotEntryDrivers(*doc, [this](bool stump) -> std::unique_ptr<PlotEntryForm> {
            EXPECT_TRUE(stump) << "a stump cruise asks for the stump form";
            auto form = MakeStumpEntryForm(*doc);
            forms.push_back(dynamic_cast<CStumpHtInFeetInput*>(form.get()));
            return form;
        });
    }
};

// ---------------------------------------------------------------------------
// Rows

struct StumpUnitCase {
    const char* name;
    int system, meterOrDM;
    const char* sdm;
    const char* sht;
    const char* ht;
    // What the shown texts with a 1 typed after them are stored as, in
    // display units (decimetres for heights in a metric program).
    double savedSdm;
    double savedSht;
    double savedHt;
};

class StumpRowRoundTrip : public StumpForm, public ::testing::WithParamInterface<StumpUnitCase> {};

TEST_P(StumpRowRoundTrip, ShowsDisplayUnitsAndSavesBackStoredUnits) {
    const StumpUnitCase& u = GetParam();
    MeasurementSystem = u.system;
    MeterOrDM = u.meterOrDM;
    doc->TreeSpecies[0] = "DF";
    doc->TreeCount[0] = 2;
    doc->TreePulpHeight[0] = 12.24f;  // stump diameter
    doc->TreeSawHeight[0] = 1.5f;     // stump height
    doc->TreeHeight[0] = 100.0f;
    doc->TreeDbh[0] = 12.24f;
    doc->TreeOp[0] = 1;
    auto form = OpenStump();
    auto trimmed = [](std::string s) { return s.substr(s.find_first_not_of(' ')); };
    EXPECT_EQ(trimmed(Cell(*form, kScSdm, 1)), u.sdm);
    EXPECT_EQ(trimmed(Cell(*form, kScSht, 1)), u.sht);
    EXPECT_EQ(Cell(*form, kScHt, 1), u.ht);
    EXPECT_EQ(Cell(*form, kScNum, 1), "2");
    EXPECT_EQ(Cell(*form, kScHm, 1), "") << "a zero height stays empty";
    EXPECT_EQ(Index(*form, kScOnPlot, 1), 1);
    EXPECT_EQ(Cell(*form, kScOnPlot, 1), "IsOnPlot");

    // Left as shown, every value keeps its stored bits: the rounded (and in
    // metric converted) text read back would move it.
    form->SaveGridPage();
    EXPECT_EQ(doc->TreePulpHeight[0], 12.24f);
    EXPECT_EQ(doc->TreeDbh[0], 12.24f);
    EXPECT_EQ(doc->TreeSawHeight[0], 1.5f);
    EXPECT_EQ(doc->TreeHeight[0], 100.0f);
    EXPECT_EQ(doc->TreeOp[0], 1);
    EXPECT_EQ(doc->TreeCount[0], 2);

    // Typed values are read in display units and stored in inches and feet.
    Type(*form, kScSdm, 1, u.sdm + std::string("1"));
    Type(*form, kScDbh, 1, u.sdm + std::string("1"));
    Type(*form, kScSht, 1, u.sht + std::string("1"));
    Type(*form, kScHt, 1, u.ht + std::string("1"));
    form->SaveGridPage();
    const bool metric = u.system == 1;
    auto back = [&](double shown, int kind) { return metric ? ConvertUnits(shown, -1, kind, ToEnglish) : shown; };
    EXPECT_NEAR(doc->TreePulpHeight[0], back(u.savedSdm, UnitInchCentimetre), 1e-4);
    EXPECT_NEAR(doc->TreeDbh[0], back(u.savedSdm, UnitInchCentimetre), 1e-4);
    EXPECT_NEAR(doc->TreeSawHeight[0], back(u.savedSht, UnitFootDecimetre), 1e-4);
    EXPECT_NEAR(doc->TreeHeight[0], back(u.savedHt, UnitFootDecimetre), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Units, StumpRowRoundTrip,
    ::testing::Values(StumpUnitCase{"English", 0, 1, "12.2", "1.50", "100.0", 12.21, 1.501, 100.0},
                      StumpUnitCase{"Decimetres", 1, 1, "31.1", "4.60", "305.0", 31.11, 4.601, 305.0},
                      StumpUnitCase{"Metres", 1, 0, "31.1", "0.46", "30.5", 31.11, 4.6, 305.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every measurement left as shown keeps its stored bits over two saves, in
// each unit system; a cleared cell is read as typed.
class StumpRowKept : public StumpForm, public ::testing::WithParamInterface<StumpUnitCase> {};

TEST_P(StumpRowKept, EveryMeasurementLeftAsShownKeepsItsStoredValue) {
    MeasurementSystem = GetParam().system;
    MeterOrDM = GetParam().meterOrDM;
    struct Field {
        int column;
        std::array<float, kTreeRowCapacity> CQuorvelDoc::*values;
        float stored;
    };
    const Field fields[] = {
        {kScSdm, &CQuorvelDoc::TreePulpHeight, 14.27f},   {kScSht, &CQuorvelDoc::TreeSawHeight, 1.37f},
        {kScDbh, &CQuorvelDoc::TreeDbh, 12.34f},          {kScHm, &CQuorvelDoc::TreeMerchHeight, 50.4f},
        {kScFC, &CQuorvelDoc::TreeFormClass, 78.4f},       {kScHt, &CQuorvelDoc::TreeHeight, 100.4f},
        {kScRdG, &CQuorvelDoc::TreeRadialGrowth, 0.123f}, {kScSgB, &CQuorvelDoc::TreeBarkThickness, 0.456f},
    };
    doc->TreeSpecies[0] = "DF";
    doc->TreeCount[0] = 1;
    for (const Field& f : fields) ((*doc).*f.values)[0] = f.stored;
    auto form = OpenStump();
    for (const Field& f : fields) ASSERT_NE(Cell(*form, f.column, 1), "") << f.column;
    form->SaveGridPage();
    form->SaveGridPage();
    for (const Field& f : fields) EXPECT_EQ(((*doc).*f.values)[0], f.stored) << "column " << f.column;
    for (const Field& f : fields) Type(*form, f.column, 1, "");
    form->SaveGridPage();
    for (const Field& f : fields) EXPECT_EQ(((*doc).*f.values)[0], 0.0f) << "column " << f.column;
    form->close();
}

INSTANTIATE_TEST_SUITE_P(Units, StumpRowKept,
                         ::testing::Values(StumpUnitCase{"English", 0, 1}, StumpUnitCase{"Decimetres", 1, 1},
                                           StumpUnitCase{"Metres", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StumpForm, ProductsAreShownAndKeptByTheirIndex) {
    doc->TreeSpecies = {};
    doc->TreeSpecies[0] = "WH";  // group 1 renames product 2 "Chipsaw"
    doc->TreeProduct[0] = 2;
    doc->TreeSpecies[1] = "DF";
    doc->TreeProduct[1] = 7;
    doc->TreeSpecies[2] = "WH";
    doc->TreeProduct[2] = 4;
    doc->TreeSpecies[3] = "ab,c |";
    doc->TreeCategoryA[0] = 1;
    doc->TreeCategoryB[0] = 3;  // past the one B name
    auto form = OpenStump();
    EXPECT_EQ(Cell(*form, kScPN, 1), "2");
    EXPECT_EQ(Cell(*form, kScTreeProduct, 1), "Chipsaw");
    EXPECT_EQ(Cell(*form, kScPN, 2), "0") << "a code past the products shows 0";
    EXPECT_EQ(Cell(*form, kScTreeProduct, 2), "Auto");
    EXPECT_EQ(Cell(*form, kScTreeProduct, 3), "Sawlog");
    EXPECT_EQ(doc->TreeSpecies[3], "abc") << "the stored code is cleaned when its row is filled";
    EXPECT_EQ(Index(*form, kScTCatA, 1), 1);
    EXPECT_EQ(Index(*form, kScTCatB, 1), -1);

    SSSetValue(form->TreeGrid().GridWindow(), form->ColumnOf(kScTreeProduct), 3, "-1");
    form->SaveGridPage();
    EXPECT_EQ(doc->TreeProduct[0], 2) << "a renamed group product is not AutoAssign";
    EXPECT_EQ(doc->TreeProduct[1], 0);
    EXPECT_EQ(doc->TreeProduct[2], 4) << "no selection keeps the stored code";
    EXPECT_EQ(doc->TreeCategoryB[0], 3) << "no category chosen keeps the stored index";
}

TEST_F(StumpForm, TypedValuesAreCleanedAndKeptInTheirFields) {
    auto form = OpenStump();
    Type(*form, kScSpC, 1, " ab c,DE|FG ");
    Type(*form, kScNum, 1, "70000");
    Type(*form, kScAge, 1, "40000");
    Type(*form, kScHm, 1, "45.4");
    Type(*form, kScNum, 2, "x");
    form->SaveGridPage();
    EXPECT_EQ(doc->TreeSpecies[0], "abcDE");
    EXPECT_EQ(doc->TreeCount[0], 32767) << "a count past the field does not wrap";
    EXPECT_EQ(doc->TreeAge[0], 32767);
    EXPECT_EQ(doc->TreeMerchHeight[0], 45.0f) << "English heights are whole feet";
    EXPECT_EQ(doc->TreeCount[1], 0);
}

TEST_F(StumpForm, AuditRowsOfCheckedTreesAreLocked) {
    doc->AlternateMeasurement = 2;
    doc->RecordTypesInUse = 1;  // as loading trees with states sets it
    doc->TreeRecordType[0] = 2;
    doc->TreeRecordType[1] = 1;
    auto form = OpenStump();
    HSPREAD h = form->TreeGrid().GridWindow();
    EXPECT_NE(SSGetLock(h, form->ColumnOf(kScDbh), 1), 0);
    EXPECT_EQ(SSGetLock(h, form->ColumnOf(kScDbh), 2), 0);
    SSCOLORREF back = 0, fore = 0;
    SSGetColor(h, form->ColumnOf(kScDbh), 1, &back, &fore);
    EXPECT_EQ(back, 0x80FFFFu);
}

// Rows take their colours from the switch a document turns on when any of
// its trees carries a state, not from the kind of cruise.
struct StumpColourCase {
    const char* name;
    std::int16_t pairing;
    std::int32_t statesInUse;
    SSCOLORREF state0, state1, state2;
};

class StumpRowColours : public StumpForm, public ::testing::WithParamInterface<StumpColourCase> {};

TEST_P(StumpRowColours, FollowTheDocumentsStateSwitch) {
    const StumpColourCase& c = GetParam();
    doc->AlternateMeasurement = c.pairing;
    doc->RecordTypesInUse = c.statesInUse;
    qvtreeform::GiveFirstTreesStatesZeroToTwo(*doc);
    auto form = OpenStump();
    HSPREAD h = form->TreeGrid().GridWindow();
    const SSCOLORREF expected[3] = {c.state0, c.state1, c.state2};
    for (int row = 1; row <= 3; ++row) {
        // The border and colour run over the whole row.
        qvtreeform::ExpectRowLook(h, row, {form->ColumnOf(kScSpC), kStumpGridColumns}, expected[row - 1],
                                  c.statesInUse == 1);
        EXPECT_EQ(SSGetLock(h, form->ColumnOf(kScDbh), row), 0) << "only audits lock rows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, StumpRowColours,
    ::testing::Values(
        StumpColourCase{"StatesInAnOrdinaryCruise", 0, 1, 0x82EB91u, SS_COLOR_DEFAULT, 0x80FFFFu},
        StumpColourCase{"RemeasurementWithoutStates", 1, 0, SS_COLOR_DEFAULT, SS_COLOR_DEFAULT, SS_COLOR_DEFAULT},
        StumpColourCase{"RemeasurementWithStates", 1, 1, 0x82EB91u, SS_COLOR_DEFAULT, 0x80FFFFu}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Cell events

TEST_F(StumpForm, ProductNumberAndNameFollowEachOther) {
    auto form = OpenStump();
    const int pn = form->ColumnOf(kScPN), tp = form->ColumnOf(kScTreeProduct);
    SSSetActiveCell(form->TreeGrid().GridWindow(), pn, 1);
    form->HandleKey('7');
    EXPECT_EQ(Cell(*form, kScPN, 1), "4") << "digits above 4 write 4";
    EXPECT_EQ(Index(*form, kScTreeProduct, 1), 4);
    form->HandleKey(96 + 1);  // the keypad's 1
    EXPECT_EQ(Cell(*form, kScPN, 1), "1");

    SSSetValue(form->TreeGrid().GridWindow(), tp, 2, "2");
    form->HandleDataChange(tp, 2);
    EXPECT_EQ(Cell(*form, kScPN, 2), "2");
    SSSetValue(form->TreeGrid().GridWindow(), tp, 2, "-1");
    form->HandleDataChange(tp, 2);
    EXPECT_EQ(Cell(*form, kScPN, 2), "0") << "a cleared choice writes 0";

    // A new species code brings its group's names, keeping the choice.
    SSSetValue(form->TreeGrid().GridWindow(), tp, 3, "2");
    Type(*form, kScSpC, 3, "W H");
    form->HandleDataChange(form->ColumnOf(kScSpC), 3);
    EXPECT_EQ(Cell(*form, kScSpC, 3), "WH");
    EXPECT_EQ(Index(*form, kScTreeProduct, 3), 2);
    EXPECT_EQ(Cell(*form, kScTreeProduct, 3), "Chipsaw");
}

// Typed as a person types: the species cell's editor opens with the first
// key, Enter or Tab commits it. A code the species list lacks is kept as
// typed with the default product names; nothing is said at entry, the
// compilation's check reports it later. A sixth character, which the tree
// row would not keep, is refused where it is typed, with the width.
TEST_F(StumpForm, ASpeciesCodeNotInTheListIsKeptAsTyped) {
    doc->TreeSpecies[0] = "DF";
    auto form = OpenStump();
    form->activateWindow();
    CSpreadGrid* grid = form->TreeGridControl();
    grid->setFocus();
    QApplication::processEvents();
    const int spc = form->ColumnOf(kScSpC);
    auto active = [&] {
        int c = 0, r = 0;
        SSGetActiveCell(grid, &c, &r);
        return std::make_pair(c, r);
    };
    auto type = [](const std::string& text) {
        for (char ch : text)
            qvtest::PressKey(QApplication::focusWidget(), Qt::Key_A + (ch - 'A'), Qt::ShiftModifier,
                             QString(QChar::fromLatin1(ch)));
    };
    struct Case {
        int leaveKey;
        int row;
        const char* typed;
        const char* kept;
        std::pair<int, int> next;
    };
    const Case cases[] = {{Qt::Key_Return, 1, "SG", "SG", {1, 2}},
                          {Qt::Key_Tab, 3, "SGXYZW", "SGXYZ", {spc + 1, 3}},
                          {Qt::Key_Return, 4, "WH", "WH", {1, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        presenter.Clear();
        SSSetActiveCell(grid, spc, c.row);
        type(c.typed);
        qvtest::PressKey(QApplication::focusWidget(), c.leaveKey);
        QApplication::processEvents();
        if (std::string(c.typed) == c.kept)
            EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();
        else
            EXPECT_EQ(presenter.LastText(), "Column SpC takes at most 5 characters: \"SGXYZW\" is refused.");
        EXPECT_EQ(active(), c.next);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()))
            << "the keys stay in the grid";
    }
    // The unlisted code's row names its products by the default names, the
    // listed one by its group's.
    SSSetValue(form->TreeGrid().GridWindow(), form->ColumnOf(kScTreeProduct), 1, "2");
    SSSetValue(form->TreeGrid().GridWindow(), form->ColumnOf(kScTreeProduct), 4, "2");
    EXPECT_EQ(Cell(*form, kScTreeProduct, 1), "CNS");
    EXPECT_EQ(Cell(*form, kScTreeProduct, 4), "Chipsaw");
    form->SaveGridPage();
    EXPECT_EQ(doc->TreeSpecies[0], "SG");
    EXPECT_EQ(doc->TreeSpecies[2], "SGXYZ");
    EXPECT_EQ(doc->TreeSpecies[3], "WH");
    form->close();
}

TEST_F(StumpForm, HeightsTypedInLogsBecomeFeet) {
    struct Case {
        int id;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{kScHm, "3.2", "56.0"}, {kScHm, "40", "40.0"}, {kScHt, "3.2", "3.0"}, {kScHt, "45.6", "46.0"}};
    frame.MaxLogs = 8;
    auto form = std::make_unique<CStumpHtInFeetInput>(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
    Prepare(*form);
    form->fields.logsToFeet = 160;
    form->Create();
    ASSERT_TRUE(form->LogsToFeetOn());
    EXPECT_DOUBLE_EQ(form->LogLengthFeet(), 16.0);
    for (const Case& c : cases) {
        const int col = form->ColumnOf(c.id);
        Type(*form, c.id, 1, c.typed);
        EXPECT_FALSE(form->HandleLeaveCell(col, 1, col + 1, 1));
        EXPECT_EQ(Cell(*form, c.id, 1), c.shown) << c.typed;
    }
}

TEST_F(StumpForm, EditorColumnsOpenTheirEditorsOneAfterTheOther) {
    doc->CustomTreeFieldsDefined = 1;
    for (std::size_t k : {0u, 1u}) {
        doc->CustomTreeFieldInUse[k] = 1;
        doc->CustomTreeFieldTypes[k] = k == 0 ? 4 : 7;
        doc->CustomTreeFieldNames[k] = k == 0 ? "Pos" : "Tag";
        doc->CustomTreeWords2[k] = 8;
    }
    doc->CustomTreeTexts[1][0] = "AB 12";
    frame.QVSCColumns2 = 0xFFFFFFFFu;
    std::vector<std::string> opened;
    editors.latLng = [&](std::string& text, int, int, bool) {
        opened.push_back("ll");
        text = "45.000000000:-122.000000000:100.00";
        return 1;
    };
    editors.barcode = [&](std::string& text, int, int, bool) {
        opened.push_back("bc:" + text);
        text.clear();
        return 1;
    };
    auto form = OpenStump();
    const int pos = form->ColumnOf(kScCustom0), tag = form->ColumnOf(kScCustom0 + 1);
    ASSERT_EQ(tag, pos + 1);
    EXPECT_EQ(form->CellText(pos, 1), "-ll");
    EXPECT_EQ(form->CellText(tag, 1), "+bc");
    EXPECT_EQ(form->ColumnTitle(kScCustom0), "Pos");
    EXPECT_EQ(form->FindCustomColumn(tag).kind, 7);

    form->HandleClick(pos, 1);
    EXPECT_EQ(opened, (std::vector<std::string>{"ll", "bc:AB12"})) << "one click, both editors in turn";
    EXPECT_EQ(form->CellText(pos, 1), "+ll");
    EXPECT_EQ(form->CellText(tag, 1), "-bc");
    form->HandleClick(pos, 1);
    EXPECT_EQ(opened.size(), 2u) << "the click after a sequence is swallowed";
    form->SaveGridPage();
    EXPECT_EQ(doc->CustomTreeTexts[0][0], "45.000000000:-122.000000000:100.00");
    EXPECT_EQ(doc->CustomTreeTexts[1][0], "");

    // Leaving a cell for an editor column keeps the cursor and opens it.
    opened.clear();
    EXPECT_TRUE(form->HandleLeaveCell(1, 2, pos, 2));
    EXPECT_EQ(opened.front(), "ll");
    CustomCellDialogGuard = 0;
}

// A custom dialog module of our own with a 16-byte buffer: it writes five
// bytes and returns the length the test sets.
struct FiveByteModule {
    static inline std::int32_t returned = 0;
    static int Setup(void* record) {
        static_cast<CustomDialogSetupRecord*>(record)->capacity = 16;
        return 1;
    }
    static int Run(void* record, void* buffer) {
        auto* run = static_cast<CustomDialogRunRecord*>(record);
        std::memset(buffer, 'x', 5);
        run->dataLength = returned;
        run->result = 1;
        return 1;
    }
};

TEST_F(StumpForm, DialogFieldsKeepTheReturnedLengthAndRefuseOneBeyondTheBuffer) {
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[0] = 1;
    doc->CustomTreeFieldTypes[0] = 5;
    frame.QVSCColumns2 = 0xFFFFFFFFu;
    const auto saved = CustomDialogModule;
    CustomDialogModule.QVCustomDialogProcedureSetup = &FiveByteModule::Setup;
    CustomDialogModule.QVCustomDialogProcedureRun = &FiveByteModule::Run;
    auto form = OpenStump();
    const int col = form->ColumnOf(kScCustom0);
    FiveByteModule::returned = 70000;  // past the 16-byte buffer
    form->HandleClick(col, 1);
    CustomCellDialogGuard = 0;
    EXPECT_EQ(form->CellText(col, 1), "-cd");
    EXPECT_NE(presenter.LastText().find("more data than its buffer"), std::string::npos);
    FiveByteModule::returned = 5;
    form->HandleClick(col, 1);
    CustomCellDialogGuard = 0;
    EXPECT_EQ(form->CellText(col, 1), "+cd");
    form->SaveGridPage();
    std::uint16_t length = 0;
    std::uint32_t offset = 0;
    std::uint8_t flag = 0;
    DecodeCustomDataRef(doc->CustomTreeValues[0][0], &length, &offset, &flag);
    EXPECT_EQ(length, 5) << "the module's returned length, not the buffer size";
    CustomDialogModule = saved;
}

TEST_F(StumpForm, ListingClickOpensTheRowsPlot) {
    CStumpHtInFeetInput listing(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
    Prepare(listing);
    listing.CreateHidden();
    ASSERT_TRUE(listing.ListingMode());
    EXPECT_EQ(listing.GetItemText(CStumpHtInFeetInput::kCancel), "Quit");
    EXPECT_EQ(listing.GetItemText(CStumpHtInFeetInput::kDisplayColumns), "Save to file");
    EXPECT_EQ(listing.GetItemText(CStumpHtInFeetInput::kPrevPlotInfo), "Print data");
    EXPECT_FALSE(listing.IsItemVisible(CStumpHtInFeetInput::kOk));
    EXPECT_EQ(listing.TreeGrid().GetMaxRows(), 25000);
    std::vector<int> opened;
    listing.listingOpen = [&](int plot, int page, int tree) { opened = {plot, page, tree}; };
    for (int c = 5; c <= 7; ++c) listing.SetCellText(c, 3, std::to_string(c - 3));
    listing.SetCellText(5, 4, "-2");  // a deleted plot
    listing.SetCellText(6, 4, "1");
    listing.SetCellText(7, 4, "1");
    listing.HandleClick(1, 4);
    EXPECT_TRUE(opened.empty());
    listing.HandleClick(1, 3);
    EXPECT_EQ(opened, (std::vector<int>{2, 3, 4}));
    bool quit = false;
    listing.listingQuit = [&] { quit = true; };
    listing.OnCommand(IDCANCEL);
    EXPECT_TRUE(quit);
}

// ---------------------------------------------------------------------------
// Window, pages and plot information

TEST_F(StumpForm, CaptionsAndButtonsOfMultipleAndSinglePlotCruises) {
    auto form = OpenStump();
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Multiple Plot Cruise Data Entry Form. Plot 2, Page 1 of 50. Plot states: Kept, Active.");
    EXPECT_FALSE(form->IsItemEnabled(CStumpHtInFeetInput::kPrevPlotInfo));
    EXPECT_FALSE(form->IsItemEnabled(CStumpHtInFeetInput::kPlotTypeCombo));
    form->close();

    auto first = std::make_unique<CStumpHtInFeetInput>(182, nullptr);
    Prepare(*first);
    first->fields.currentPlot = 0;
    first->fields.plotStatus = 0;
    first->fields.gpsVisitType = 0x40;
    first->Create();
    EXPECT_EQ(first->windowTitle().toStdString(),
              "Multiple Plot Cruise Data Entry Form. Plot 1, Page 1 of 50. Plot states: Deleted, Inactive.");
    EXPECT_FALSE(first->IsItemEnabled(CStumpHtInFeetInput::kEditPrev)) << "the first plot";
    EXPECT_TRUE(first->IsItemEnabled(CStumpHtInFeetInput::kEditNext));
    first->close();

    auto single = std::make_unique<CStumpHtInFeetInput>(182, nullptr);
    Prepare(*single);
    single->fields.entryType = 2;
    single->fields.entryFormLayout = 5;
    single->Create();
    EXPECT_EQ(single->windowTitle().toStdString(), "Single Plot Cruise Data Entry Form. Page 1 of 50.");
    for (int id : {CStumpHtInFeetInput::kNewPlot, CStumpHtInFeetInput::kEditNext, CStumpHtInFeetInput::kEditPrev,
                   CStumpHtInFeetInput::kNextPage, CStumpHtInFeetInput::kPrevPage, CStumpHtInFeetInput::kPlotInfo,
                   CStumpHtInFeetInput::kPlotSizeEdit})
        EXPECT_FALSE(single->IsItemEnabled(id)) << id;
    for (int id : {CStumpHtInFeetInput::kOk, CStumpHtInFeetInput::kCancel, CStumpHtInFeetInput::kPrintPage,
                   CStumpHtInFeetInput::kDisplayColumns, CStumpHtInFeetInput::kFormClassCombo})
        EXPECT_TRUE(single->IsItemEnabled(id)) << id;
    single->close();
}

TEST_F(StumpForm, PageLimitsAndRefusedPlotSizesKeepThePageOpen) {
    doc->TreeDbh[0] = 10.0f;
    CStumpHtInFeetInput form(182, nullptr);
    Prepare(form);
    form.fields.currentPageSlot = 49;
    Later([&] {
        Type(form, kScDbh, 1, "20");
        form.OnCommand(CStumpHtInFeetInput::kNextPage);
        EXPECT_EQ(presenter.LastText(), "A maximum of 50 pages is allowed.");
        EXPECT_EQ(doc->TreeDbh[0], 10.0f) << "nothing saved";
        form.SetItemText(CStumpHtInFeetInput::kPlotSizeEdit, "0");
        form.OnCommand(CStumpHtInFeetInput::kNewPlot);
        EXPECT_TRUE(form.isVisible()) << "a refused plot size keeps the form on the field";
        EXPECT_EQ(form.fields.actionResult, 0);
        EXPECT_EQ(doc->TreeDbh[0], 10.0f);
        form.SetItemText(CStumpHtInFeetInput::kPlotSizeEdit, "0.2");
        form.OnCommand(CStumpHtInFeetInput::kPrevPage);
    });
    EXPECT_EQ(form.DoModal(), 1);
    EXPECT_EQ(form.fields.actionResult, -1);
    EXPECT_EQ(doc->TreeDbh[0], 20.0f);
    EXPECT_DOUBLE_EQ(form.fields.plotSize, 0.2);

    CStumpHtInFeetInput first(182, nullptr);
    Prepare(first);
    Later([&] {
        first.OnCommand(CStumpHtInFeetInput::kPrevPage);
        EXPECT_EQ(presenter.LastText(), "Page 1 is already visible.");
        EXPECT_TRUE(first.isVisible());
        first.OnCommand(CStumpHtInFeetInput::kEditNext);
    });
    EXPECT_EQ(first.DoModal(), 1);
    EXPECT_EQ(first.fields.nextPlot, 1);
    EXPECT_EQ(first.fields.actionResult, 0);
}

TEST_F(StumpForm, CancelStoresNothing) {
    doc->TreeDbh[0] = 10.0f;
    doc->TreeProduct[0] = 3;
    CStumpHtInFeetInput form(182, nullptr);
    Prepare(form);
    Later([&] {
        Type(form, kScDbh, 1, "20");
        SSSetValue(form.TreeGrid().GridWindow(), form.ColumnOf(kScTreeProduct), 1, "1");
        form.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(form.DoModal(), 2);
    EXPECT_EQ(doc->TreeDbh[0], 10.0f);
    EXPECT_EQ(doc->TreeProduct[0], 3);
}

// Escape on the grid leaves the form open; Cancel over a typed tree asks
// first and keeps it unless told to drop it.
TEST_F(StumpForm, EscapeKeepsTheFormAndCancelAsksBeforeDroppingTypedTrees) {
    auto form = OpenStump();
    form->activateWindow();
    CSpreadGrid* grid = form->TreeGridControl();
    grid->setFocus();
    SSSetActiveCell(grid, form->ColumnOf(kScDbh), 1);
    QApplication::processEvents();
    qvtest::PressKey(QApplication::focusWidget(), Qt::Key_2, Qt::NoModifier, "2");
    qvtest::PressKey(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(Cell(*form, kScDbh, 1), "2");
    qvtest::PressKey(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Escape closed the form";
    form->OnCommand(IDCANCEL);
    EXPECT_EQ(presenter.LastText(), "Discard the trees typed on this page?");
    EXPECT_TRUE(form->isVisible()) << "the default keeps the typed tree";
    presenter.QueueAnswer(IDYES);
    form->OnCommand(IDCANCEL);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), static_cast<int>(IDCANCEL));
}

TEST_F(StumpForm, MetricPlotSizeGoesBackAsStoredWhenUnchanged) {
    MeasurementSystem = 1;
    for (const char* typed : {"", "0.05"}) {
        CStumpHtInFeetInput form(182, nullptr);
        Prepare(form);
        form.fields.plotSize = 0.1;
        Later([&] {
            EXPECT_EQ(form.GetItemText(CStumpHtInFeetInput::kPlotSizeEdit), "0.0405");
            if (*typed) form.SetItemText(CStumpHtInFeetInput::kPlotSizeEdit, typed);
            form.OnCommand(IDOK);
        });
        EXPECT_EQ(form.DoModal(), 1);
        if (*typed)
            EXPECT_NEAR(form.fields.plotSize, ConvertUnits(0.05, -1, UnitAcreHectare, ToEnglish), 1e-12);
        else
            EXPECT_DOUBLE_EQ(form.fields.plotSize, 0.1) << "no drift from the rounded display";
        const double stored = form.fields.plotSize;
        form.SaveGridPage();
        EXPECT_DOUBLE_EQ(form.fields.plotSize, stored) << "a second save converts nothing again";
    }
}

TEST_F(StumpForm, PlotInformationTakesCleanedTextsAndNewSizesBack) {
    MeasurementSystem = 1;
    PlotInfoRequest seen;
    int answer = 1;
    editors.plotInfo = [&](PlotInfoRequest& r) {
        seen = r;
        r.plotId = "A 1,2|";
        r.stratumId = "";
        r.parametersChanged = 1;
        r.plotSize = 0.2;
        return answer;
    };
    CStumpHtInFeetInput form(182, nullptr);
    Prepare(form);
    form.fields.stratumId = "Unknown";
    form.fields.plotId = "P";
    Later([&] {
        form.OnCommand(CStumpHtInFeetInput::kPlotInfo);
        EXPECT_EQ(seen.stratumId, "") << "\"Unknown\" is handed over empty";
        EXPECT_EQ(seen.firstRun, 0) << "an existing plot";
        EXPECT_EQ(form.GetItemText(CStumpHtInFeetInput::kPlotSizeEdit), "0.0809") << "the new size at once, in hectares";
        form.OnCommand(IDOK);
    });
    EXPECT_EQ(form.DoModal(), 1);
    EXPECT_EQ(form.PlotInfoResult(), 1);
    EXPECT_EQ(form.fields.plotId, "A12");
    EXPECT_EQ(form.fields.stratumId, "Unknown");
    EXPECT_DOUBLE_EQ(doc->PlotSize, 0.2) << "the document keeps acres";
    EXPECT_DOUBLE_EQ(form.fields.plotSize, 0.2);

    // Plot information only: Cancel ends the form with Cancel, nothing taken.
    answer = 2;
    CStumpHtInFeetInput only(182, nullptr);
    Prepare(only);
    only.fields.mode = 1;
    only.fields.plotId = "P";
    EXPECT_EQ(only.DoModal(), 2);
    EXPECT_EQ(only.fields.plotId, "P");
    EXPECT_EQ(only.PromptPlotInfo(0), 2);
}

// ---------------------------------------------------------------------------
// Columns

TEST_F(StumpForm, ColumnOrderFollowsTheOrderText) {
    struct Case {
        const char* name;
        std::string order;
        std::vector<int> firstIds;
    };
    std::string dbhFirst = IdentityColumnOrder();
    dbhFirst[kScDbh] = '0';
    dbhFirst[kScSpC] = '1';
    dbhFirst[kScNum] = '2';
    const Case cases[] = {{"identity", IdentityColumnOrder(), {kScSpC, kScNum, kScSdm, kScSht, kScPN, kScTreeProduct, kScDbh}},
                          {"dbh first", dbhFirst, {kScDbh, kScSpC, kScNum, kScSdm}},
                          {"short text", "1023", {kScNum, kScSpC, kScSdm, kScSht, kScPN, kScTreeProduct, kScDbh, kScHm}}};
    // Each column keeps its own width from the layout file wherever it is placed.
    std::vector<double> widthOf(kScTreeProduct + 1, 0.0);
    auto widths = [](CStumpHtInFeetInput& form, int id) {
        return SSGetColWidth(form.TreeGrid().GridWindow(), form.ColumnOf(id));
    };
    for (const Case& c : cases) {
        frame.QVSCColumnOrder = c.order;
        auto form = OpenStump();
        for (std::size_t p = 0; p < c.firstIds.size(); ++p)
            EXPECT_EQ(form->ColumnOf(c.firstIds[p]), static_cast<int>(p) + 1) << c.name << " place " << p;
        EXPECT_EQ(form->ColumnOf(kScR4), form->ColumnOf(kScOnPlot) + 1) << c.name;
        for (int id : {kScSpC, kScNum, kScSdm, kScSht, kScPN, kScTreeProduct, kScDbh, kScHm}) {
            if (c.order == IdentityColumnOrder())
                widthOf[static_cast<std::size_t>(id)] = widths(*form, id);
            else
                EXPECT_EQ(widths(*form, id), widthOf[static_cast<std::size_t>(id)]) << c.name << " id " << id;
        }
        if (c.order == IdentityColumnOrder())
            ASSERT_NE(widthOf[kScNum], widthOf[kScDbh]) << "the layout gives these two columns widths of their own";
        form->close();
    }
}

TEST_F(StumpForm, RenamedColumnsAndTheirLimits) {
    doc->StumpColumnNames[4] = "Grade\tgr";
    doc->ColumnSettingBytes[5][4] = 1;
    doc->StumpColumnNames[5] = "DBH2\td";
    doc->ColumnSettingBytes[5][5] = 1;
    doc->ColumnSettingValues[4][5] = 2.0;
    doc->ColumnSettingValues[7][5] = 30.0;
    doc->StumpColumnNames[2] = "Off\to";  // not switched on
    auto form = OpenStump();
    EXPECT_EQ(form->ColumnTitle(kScPN), "GN");
    EXPECT_EQ(form->ColumnTitle(kScTreeProduct), "Grade");
    EXPECT_EQ(form->ColumnTitle(kScDbh), "DBH2");
    EXPECT_EQ(form->ColumnTitle(kScSdm), "Sdm");
    char header[32];
    SSGetData(form->TreeGrid().GridWindow(), form->ColumnOf(kScTreeProduct), 0, header, sizeof header);
    EXPECT_STREQ(header, "Grade");
    SpreadOCX_To_DLL& grid = form->TreeGrid();
    grid.SetCol(form->ColumnOf(kScDbh));
    grid.SetRow(1);
    EXPECT_DOUBLE_EQ(grid.GetTypeNumberMax(), 30.0);
    EXPECT_DOUBLE_EQ(grid.GetTypeNumberMin(), 2.0);
}

TEST_F(StumpForm, DisplayWordsHideColumnsAndChangeAtOnce) {
    frame.QVSCColumns = 4071;  // the program's default
    auto form = OpenStump();
    for (int id : {kScSpC, kScNum, kScSdm, kScDbh, kScHm, kScFC, kScAge, kScHt, kScRdG, kScSgB})
        EXPECT_FALSE(form->ColumnHidden(id)) << id;
    for (int id : {kScSht, kScPN, kScTreeProduct, kScTCatA, kScTCatB, kScOnPlot, kScR4, kScCustom0})
        EXPECT_TRUE(form->ColumnHidden(id)) << id;
    form->close();

    frame.QVSCColumns = 4071 & ~1u & ~(1u << kScPN);
    frame.QVSCColumns |= 1u << kScSht;
    StumpColumnsRequest seen;
    editors.stumpColumns = [&](StumpColumnsRequest& r) {
        seen = r;
        r.low = 0xFFFFu;
        r.order = "10";
        r.fixedColumns = 2;
        return 1;
    };
    int saved = 0;
    editors.columnCyclesSaved = [&] { ++saved; };
    const std::uint32_t before = frame.QVSCColumns;
    form = OpenStump();
    EXPECT_FALSE(form->ColumnHidden(kScSpC)) << "the species column is never hidden";
    EXPECT_TRUE(form->ColumnHidden(kScTreeProduct)) << "Tree Product follows PN";
    EXPECT_FALSE(form->ColumnHidden(kScSht));
    form->EditColumnDisplay(0);
    EXPECT_EQ(seen.low, before) << "the dialog starts from the program's settings";
    EXPECT_EQ(frame.QVSCColumns, 0xFFFFu);
    EXPECT_EQ(frame.QVSCColumnOrder, "10");
    EXPECT_EQ(frame.FxColsSC, 2u);
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(form->ColumnHidden(kScTreeProduct)) << "the display changes at once";
    EXPECT_FALSE(form->ColumnHidden(kScTCatA));
    EXPECT_EQ(form->ColumnOf(kScSpC), 1) << "the order waits for the next opening";
    EXPECT_EQ(presenter.LastText(), "For your column order changes to take effect, exit, and re-enter the edit grid.");
    form->close();

    form = OpenStump();
    EXPECT_EQ(form->ColumnOf(kScNum), 1) << "the new order on reopening";
    form->close();

    // Without a window the command edits the settings only.
    editors.stumpColumns = [&](StumpColumnsRequest& r) {
        r.low = 7;
        return 1;
    };
    CStumpHtInFeetInput settings(-1, nullptr);
    settings.EditColumnDisplay(1);
    EXPECT_EQ(frame.QVSCColumns, 7u);
}

TEST_F(StumpForm, EnteringAStumpCruisesNewPlotRunsTheFormAndStoresItsPage) {
    ASSERT_EQ(doc->ScratchFilesOpen, 1);
    doc->PlotSize = 0.1;
    PlotEntryDrivers drivers = FirstPlotEntry();
    Later([&] {
        ASSERT_FALSE(forms.empty());
        CStumpHtInFeetInput& form = *forms.back();
        EXPECT_TRUE(form.isVisible());
        Type(form, kScSpC, 1, "WH");
        Type(form, kScSdm, 1, "14.5");
        SSSetValue(form.TreeGrid().GridWindow(), form.ColumnOf(kScTreeProduct), 1, "2");
        form.OnCommand(IDOK);
    });
    EXPECT_EQ(drivers.AddNewPlots(), 0);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(doc->PlotCount, 1u);
    doc->TreeSpecies[0].clear();
    doc->TreePulpHeight[0] = 0.0f;
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    EXPECT_EQ(doc->TreeSpecies[0], "WH");
    EXPECT_FLOAT_EQ(doc->TreePulpHeight[0], 14.5f);
    EXPECT_EQ(doc->TreeProduct[0], 2);
}

// The plot information dialog's new pulpwood, sub-merchantable and
// reproduction sizes reach the stored plot header, not the main size alone.
TEST_F(StumpForm, PlotInformationSizesAreStoredWithThePlot) {
    doc->PlotSize = 0.1;
    doc->PwPlotKind = 2;
    doc->PwPlotSize = 0.1;
    doc->SubmerchPlotSize = 0.01;
    doc->ReproPlotSize = 0.001f;
    PlotEntryDrivers drivers = FirstPlotEntry();
    PlotInfoRequest seen;
    editors.plotInfo = [&](PlotInfoRequest& r) {
        seen = r;
        r.parametersChanged = 1;
        r.plotSize = 0.2;
        r.pwPlotTypeIndex = 0;
        r.pwPlotSize = 0.05;
        r.submerchPlotSize = 0.02;
        r.reproPlotSize = 0.004f;
        return 1;
    };
    Later([&] {
        ASSERT_FALSE(forms.empty());
        CStumpHtInFeetInput& form = *forms.back();
        form.OnCommand(CStumpHtInFeetInput::kPlotInfo);
        form.OnCommand(IDOK);
    });
    EXPECT_EQ(drivers.AddNewPlots(), 0);
    EXPECT_EQ(seen.pwPlotTypeIndex, 2) << "the dialog is handed the plot's own pulpwood plot type";
    doc->PlotSize = doc->PwPlotSize = doc->SubmerchPlotSize = 0.0;
    doc->ReproPlotSize = 0.0f;
    doc->PwPlotKind = 9;
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_DOUBLE_EQ(doc->PlotSize, 0.2);
    EXPECT_EQ(doc->PwPlotKind, 0);
    EXPECT_DOUBLE_EQ(doc->PwPlotSize, 0.05);
    EXPECT_DOUBLE_EQ(doc->SubmerchPlotSize, 0.02);
    EXPECT_FLOAT_EQ(doc->ReproPlotSize, 0.004f);
}

TEST_F(StumpForm, RendersFilledPage) {
    for (std::size_t i = 0; i < 12; ++i) {
        doc->TreeSpecies[i] = i % 2 ? "WH" : "DF";
        doc->TreeCount[i] = 1;
        doc->TreePulpHeight[i] = 10.0f + static_cast<float>(i);
        doc->TreeSawHeight[i] = 1.0f;
        doc->TreeDbh[i] = 8.0f + static_cast<float>(i);
        doc->TreeMerchHeight[i] = 40.0f + 4.0f * static_cast<float>(i);
        doc->TreeProduct[i] = static_cast<std::uint16_t>(i % 5);
    }
    auto form = OpenStump();
    form->show();
    QApplication::processEvents();
    const std::string path = qvguitest::RenderPath("stump_entry_form.png");
    ASSERT_TRUE(form->grab().save(QString::fromStdString(path)));
    form->close();
}

}  // namespace
