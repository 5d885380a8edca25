// The tree data-entry form offscreen on a real document: rows filled and
// saved in English and metric units, titles and button states, page moves,
// Cancel, the plot information step and the plot sizes.
#include <QApplication>
#include <QComboBox>
#include <QPixmap>

#include <cmath>

#include "core/UnitConversion.h"
#include "document/commands/PlotEntryDrivers.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/ui/grids/TreeFormTestSupport.h"

namespace {

using qvguitest::Later;
using qvtreeform::Segment;
using qvtreeform::TreeFormFixture;

struct UnitCase {
    const char* name;
    int system;
    int meterOrDM;
    const char* dbh = nullptr;
    const char* hm = nullptr;
    const char* sht = nullptr;
    const char* typedHm = nullptr;   // 160 decimetres, or 49 feet
    const char* typedSht = nullptr;  // 3.1 decimetres, or 1.25 feet
};

class TreeRowRoundTrip : public TreeFormFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(TreeRowRoundTrip, RowShowsDisplayUnitsAndSavesBackStoredUnits) {
    const UnitCase& u = GetParam();
    MeasurementSystem = u.system;
    MeterOrDM = u.meterOrDM;
    doc->TreeSpecies[0] = "W H,";
    doc->TreeCount[0] = 3;
    doc->TreeDbh[0] = 12.3f;
    doc->TreeMerchHeight[0] = 50.0f;
    doc->TreeExtraFloat1[0] = 1.0f;
    doc->TreeAge[0] = 45;
    doc->TreeDefect[0] = 12;
    doc->TreeCategoryA[0] = 1;
    doc->TreeCategoryB[0] = 1;  // one name only: shows no selection
    doc->TreeProduct[0] = 2;
    doc->TreeSegments[0] = Segment(1);
    auto form = Open();
    EXPECT_EQ(doc->TreeSpecies[0], "WH") << "commas and blanks leave the tree table when the row is shown";
    EXPECT_EQ(Cell(*form, kColSpC, 1), "WH");
    EXPECT_EQ(Cell(*form, kColNum, 1), "3");
    EXPECT_EQ(Cell(*form, kColDbh, 1), u.dbh);
    EXPECT_EQ(Cell(*form, kColHm, 1), u.hm);
    EXPECT_EQ(Cell(*form, kColSHt, 1), u.sht);
    EXPECT_EQ(Cell(*form, kColHt, 1), "") << "a zero height stays empty";
    EXPECT_EQ(Cell(*form, kColPN, 1), "7") << "grades in force show the graded product";
    EXPECT_EQ(form->CellIndex(form->ColumnOf(kColTreeProduct), 1), 7);
    EXPECT_EQ(Cell(*form, kColTreeProduct, 1), "G-Chipsaw") << "WH's group names its product 2";
    EXPECT_EQ(form->CellIndex(form->ColumnOf(kColTCatA), 1), 1);
    EXPECT_EQ(form->CellIndex(form->ColumnOf(kColTCatB), 1), -1);

    form->SaveGridPage();
    EXPECT_EQ(doc->TreeProduct[0], 2) << "G- names store the product";
    EXPECT_EQ(doc->TreeCategoryB[0], 1) << "no selection keeps the category";
    EXPECT_EQ(doc->TreeCount[0], 3);
    EXPECT_EQ(doc->TreeAge[0], 45);
    EXPECT_EQ(doc->TreeDefect[0], 12);
    // Left as shown, a dbh and stump height keep their stored value: their
    // rounded (and, in metric, converted) text read back would move them.
    EXPECT_EQ(doc->TreeDbh[0], 12.3f);
    EXPECT_EQ(doc->TreeMerchHeight[0], 50.0f);
    EXPECT_EQ(doc->TreeExtraFloat1[0], 1.0f);
    // A typed dbh, height and stump height are stored in inches and feet.
    const bool metric = u.system == 1;
    form->SetCellText(form->ColumnOf(kColDbh), 1, "30.0");
    form->SetCellText(form->ColumnOf(kColHm), 1, u.typedHm);
    form->SetCellText(form->ColumnOf(kColSHt), 1, u.typedSht);
    form->SaveGridPage();
    EXPECT_NEAR(doc->TreeDbh[0], metric ? ConvertUnits(30.0, -1, UnitInchCentimetre, ToEnglish) : 30.0, 1e-4);
    const double hm = metric ? ConvertUnits(160.0, -1, UnitFootDecimetre, ToEnglish) : 49.0;
    EXPECT_NEAR(doc->TreeMerchHeight[0], hm, 1e-4);
    const double sht = metric ? ConvertUnits(3.1, -1, UnitFootDecimetre, ToEnglish) : 1.25;
    EXPECT_NEAR(doc->TreeExtraFloat1[0], sht, 1e-4);
    form->close();
}

INSTANTIATE_TEST_SUITE_P(Units, TreeRowRoundTrip,
                         ::testing::Values(UnitCase{"English", 0, 1, "12.3", "50.0", "1.00", "49", "1.25"},
                                           UnitCase{"Decimetres", 1, 1, "31.2", "152.0", "3.05", "160", "3.1"},
                                           UnitCase{"Metres", 1, 0, "31.2", "15.2", "0.30", "16.0", "0.31"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every measurement of a row left as shown keeps its stored bits on a save,
// in each unit system: the values below all move when their shown text is
// read back (whole feet in English, decimetres or metres in metric, six
// decimals for a custom number).
class TreeRowKept : public TreeFormFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(TreeRowKept, EveryMeasurementLeftAsShownKeepsItsStoredValue) {
    MeasurementSystem = GetParam().system;
    MeterOrDM = GetParam().meterOrDM;
    frame.QVColumns = frame.QVColumns2 = 0xFFFFFFFFu;
    doc->CustomTreeFieldsDefined = 1;
    doc->CustomTreeFieldInUse[0] = 1;
    doc->CustomTreeFieldTypes[0] = 0;
    doc->CustomTreeFieldNames[0] = "Crown";
    struct Field {
        int column;
        std::array<float, kTreeRowCapacity> CQuorvelDoc::*values;
        float stored;
    };
    const Field fields[] = {
        {kColDbh, &CQuorvelDoc::TreeDbh, 12.34f},
        {kColHm, &CQuorvelDoc::TreeMerchHeight, 50.4f},
        {kColHs, &CQuorvelDoc::TreeSawHeight, 33.3f},
        {kColHp, &CQuorvelDoc::TreePulpHeight, 20.7f},
        {kColTm, &CQuorvelDoc::TreeTm, 6.3f},
        {kColTm, &CQuorvelDoc::TreeExtraDiameter, 6.7f},
        {kColFC, &CQuorvelDoc::TreeFormClass, 78.4f},
        {kColHt, &CQuorvelDoc::TreeHeight, 100.4f},
        {kColRdG, &CQuorvelDoc::TreeRadialGrowth, 0.123f},
        {kColSgB, &CQuorvelDoc::TreeBarkThickness, 0.456f},
        {kColSHt, &CQuorvelDoc::TreeExtraFloat1, 1.07f},
    };
    doc->TreeSpecies[0] = "DF";
    doc->TreeCount[0] = 1;
    for (const Field& f : fields) ((*doc).*f.values)[0] = f.stored;
    doc->CustomTreeValues[0][0] = 1.23456789;
    auto form = Open();
    ASSERT_NE(form->ColumnOf(kColCustom0), 0);
    for (const Field& f : fields) ASSERT_NE(Cell(*form, f.column, 1), "") << f.column;
    form->SaveGridPage();
    form->SaveGridPage();
    for (const Field& f : fields) EXPECT_EQ(((*doc).*f.values)[0], f.stored) << "column " << f.column;
    EXPECT_EQ(doc->CustomTreeValues[0][0], 1.23456789);

    // A typed value is read as typed.
    for (const Field& f : fields) Type(*form, f.column, 1, "");
    form->SetCellText(form->ColumnOf(kColCustom0), 1, "2.5");
    form->SaveGridPage();
    for (const Field& f : fields) EXPECT_EQ(((*doc).*f.values)[0], 0.0f) << "column " << f.column;
    EXPECT_EQ(doc->CustomTreeValues[0][0], 2.5);
    form->close();
}

INSTANTIATE_TEST_SUITE_P(Units, TreeRowKept,
                         ::testing::Values(UnitCase{"English", 0, 1}, UnitCase{"Decimetres", 1, 1},
                                           UnitCase{"Metres", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using TreeForm = TreeFormFixture;

// A plot entered in an English program and opened again in a metric one:
// OK with nothing typed leaves the saved document as it was, byte for byte.
TEST_F(TreeForm, UnchangedOkOnAPlotOpenedInMetricKeepsTheSavedDocument) {
    doc->PlotCount = 0;
    doc->EntryFormLayout = 0;
    doc->OnePlotFormLayout = 5;
    doc->RowsPerPage = 20;
    doc->SaveDocumentSettings(0);
    std::vector<CHtInFeetInput*> forms;
    PlotEntryDrivers drivers(*doc, [&](bool) -> std::unique_ptr<PlotEntryForm> {
        auto form = std::make_unique<CHtInFeetInput>(static_cast<int>(CHtInFeetInput::IDD), nullptr);
        form->document = doc.get();
        forms.push_back(form.get());
        return form;
    });
    const std::pair<int, const char*> typed[] = {{kColSpC, "DF"}, {kColNum, "1"},   {kColDbh, "12.3"},
                                                 {kColHm, "50"},  {kColHs, "33"},   {kColHt, "101"},
                                                 {kColTm, "6"},   {kColRdG, "0.12"}, {kColSgB, "0.45"},
                                                 {kColSHt, "1.1"}};
    Later([&] {
        ASSERT_FALSE(forms.empty());
        for (const auto& [column, text] : typed) Type(*forms.back(), column, 1, text);
        forms.back()->OnCommand(IDOK);
    });
    drivers.AddNewPlots();
    ASSERT_EQ(doc->PlotCount, 1u);

    MeasurementSystem = 1;
    const std::filesystem::path path = qvtest::MakeTempDir("metric_plot") / "plot.qvd";
    ASSERT_EQ(doc->OnSaveDocument(path.string()), 1) << presenter.LastText();
    const std::string before = qvtest::ReadFileBytes(path);
    for (int meterOrDM : {1, 0}) {
        MeterOrDM = meterOrDM;
        forms.clear();
        Later([&] {
            ASSERT_FALSE(forms.empty());
            EXPECT_EQ(Cell(*forms.back(), kColHm, 1), meterOrDM == 1 ? "152.0" : "15.2");
            forms.back()->OnCommand(IDOK);
        });
        drivers.EditExistingPlot(0, 1, 0, 0);
        ASSERT_EQ(forms.size(), 1u);
        ASSERT_EQ(doc->OnSaveDocument(path.string()), 1) << presenter.LastText();
        EXPECT_TRUE(qvtest::ReadFileBytes(path) == before) << "metres " << (meterOrDM == 0);
    }
    ASSERT_EQ(doc->ReadTreePage(doc->PageList[0]), 1);
    EXPECT_EQ(doc->TreeMerchHeight[0], 50.0f);
    EXPECT_EQ(doc->TreeSawHeight[0], 33.0f);
    EXPECT_EQ(doc->TreeHeight[0], 101.0f);
}

TEST_F(TreeForm, ProductIndexesShownAndStored) {
    struct Case {
        int stored;
        std::string segment;
        int shown;
    };
    const Case cases[] = {{2, Segment(1), 7}, {2, Segment(2), 2}, {2, "short", 2}, {5, Segment(1), 10}, {12, "", 10},
                          {7, Segment(1), 7}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        doc->TreeSpecies[i] = "DF";
        doc->TreeProduct[i] = static_cast<std::uint16_t>(cases[i].stored);
        doc->TreeSegments[i] = cases[i].segment;
    }
    auto form = Open();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Cell(*form, kColPN, static_cast<int>(i) + 1), std::to_string(cases[i].shown)) << "case " << i;

    const int tp = form->ColumnOf(kColTreeProduct);
    SSSetValue(form->TreeGrid().GridWindow(), tp, 1, "10");
    SSSetValue(form->TreeGrid().GridWindow(), tp, 2, "-1");
    doc->TreeProduct[1] = 3;
    form->SaveGridPage();
    EXPECT_EQ(doc->TreeProduct[0], 5) << "Cull";
    EXPECT_EQ(doc->TreeProduct[1], 3) << "a product cell without a selection keeps the stored product";
    EXPECT_EQ(doc->TreeProduct[4], 5) << "a stored 12 shown as Cull goes back as Cull";
}

TEST_F(TreeForm, SavedValuesAreCleanedAndKeptInTheirFields) {
    auto form = Open();
    Type(*form, kColSpC, 1, " ab c,DEFG ");
    Type(*form, kColNum, 1, "70000");
    Type(*form, kColAge, 1, "40000");
    Type(*form, kColDef, 1, "300");
    Type(*form, kColHt, 1, "45.4");
    Type(*form, kColRp, 1, "1");
    Type(*form, kColNum, 2, "abc");
    form->SaveGridPage();
    EXPECT_EQ(doc->TreeSpecies[0], "abcDE") << "blanks and commas removed, cut to 5";
    EXPECT_EQ(doc->TreeCount[0], 32767) << "a count past the field does not wrap";
    EXPECT_EQ(doc->TreeAge[0], 32767);
    EXPECT_EQ(doc->TreeDefect[0], 255);
    EXPECT_EQ(doc->TreeHeight[0], 45.0f) << "English heights are whole feet";
    EXPECT_EQ(doc->TreeRp[0], 1);
    EXPECT_EQ(doc->TreeCount[1], 0) << "text that is not a number reads as 0";
}

TEST_F(TreeForm, MetricHeightsRoundByTheirUnit) {
    MeasurementSystem = 1;
    MeterOrDM = 0;
    auto form = Open();
    Type(*form, kColHm, 1, "15.25");
    form->SaveGridPage();
    EXPECT_NEAR(doc->TreeMerchHeight[0], ConvertUnits(153.0, -1, UnitFootDecimetre, ToEnglish), 1e-4);
    MeterOrDM = 1;
    Type(*form, kColHm, 1, "152.6");
    form->SaveGridPage();
    EXPECT_NEAR(doc->TreeMerchHeight[0], ConvertUnits(153.0, -1, UnitFootDecimetre, ToEnglish), 1e-4);
}

TEST_F(TreeForm, TitleStatesAndButtonsOfMultipleAndSinglePlotCruises) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Multiple Plot Cruise Data Entry Form. Plot 2, Page 1 of 50. Plot states: Kept, Active.");
    EXPECT_TRUE(form->IsItemEnabled(CHtInFeetInput::kEditNext));
    EXPECT_TRUE(form->IsItemEnabled(CHtInFeetInput::kEditPrev));
    form->close();

    auto last = std::make_unique<CHtInFeetInput>(157, nullptr);
    Prepare(*last);
    last->fields.currentPlot = 2;
    last->fields.plotStatus = 0;
    last->fields.gpsVisitType = 0xC0;
    last->Create();
    EXPECT_EQ(last->windowTitle().toStdString(),
              "Multiple Plot Cruise Data Entry Form. Plot 3, Page 1 of 50. Plot states: Deleted, Unvisited.");
    EXPECT_FALSE(last->IsItemEnabled(CHtInFeetInput::kEditNext)) << "the last plot";
    last->close();

    auto single = std::make_unique<CHtInFeetInput>(157, nullptr);
    Prepare(*single);
    single->fields.entryType = 2;
    single->fields.entryFormLayout = 5;
    single->Create();
    EXPECT_EQ(single->windowTitle().toStdString(), "Single Plot Cruise Data Entry Form. Page 1 of 50.");
    for (int id : {CHtInFeetInput::kNewPlot, CHtInFeetInput::kEditNext, CHtInFeetInput::kEditPrev,
                   CHtInFeetInput::kPlotSizeEdit, CHtInFeetInput::kPlotTypeCombo})
        EXPECT_FALSE(single->IsItemEnabled(id)) << id;
    single->close();
}

TEST_F(TreeForm, PageLimitsKeepThePageOpen) {
    CHtInFeetInput form(157, nullptr);
    Prepare(form);
    form.fields.currentPageSlot = 49;
    Later([&] {
        form.OnCommand(CHtInFeetInput::kNextPage);
        EXPECT_EQ(presenter.LastText(), "A maximum of 50 pages is allowed.");
        EXPECT_TRUE(form.isVisible());
        form.OnCommand(CHtInFeetInput::kPrevPage);
        EXPECT_EQ(form.fields.actionResult, -1);
    });
    EXPECT_EQ(form.DoModal(), 1);

    CHtInFeetInput first(157, nullptr);
    Prepare(first);
    Later([&] {
        first.OnCommand(CHtInFeetInput::kPrevPage);
        EXPECT_EQ(presenter.LastText(), "Page 1 is already visible.");
        first.OnCommand(CHtInFeetInput::kNextPage);
    });
    EXPECT_EQ(first.DoModal(), 1);
    EXPECT_EQ(first.fields.actionResult, -2);
}

TEST_F(TreeForm, RefusedPlotSizeStopsPageMovesAndKeepsTheTypedValue) {
    CHtInFeetInput form(157, nullptr);
    Prepare(form);
    doc->TreeDbh[0] = 10.0f;
    Later([&] {
        form.SetItemText(CHtInFeetInput::kPlotSizeEdit, "0");
        Type(form, kColDbh, 1, "20");
        form.OnCommand(CHtInFeetInput::kNextPage);
        EXPECT_TRUE(form.isVisible()) << "the form stays open on the field";
        EXPECT_EQ(form.GetItemText(CHtInFeetInput::kPlotSizeEdit), "0");
        EXPECT_EQ(doc->TreeDbh[0], 10.0f) << "nothing saved";
        EXPECT_EQ(form.fields.actionResult, 0);
        form.SetItemText(CHtInFeetInput::kPlotSizeEdit, "0.2");
        form.OnCommand(CHtInFeetInput::kEditNext);
    });
    EXPECT_EQ(form.DoModal(), 1);
    EXPECT_EQ(form.fields.nextPlot, 1);
    EXPECT_EQ(doc->TreeDbh[0], 20.0f);
    EXPECT_DOUBLE_EQ(form.fields.plotSize, 0.2);
}

TEST_F(TreeForm, CancelLeavesTheTreeTableUnchanged) {
    doc->TreeDbh[0] = 10.0f;
    doc->TreeSegments[0] = Segment(1);
    CHtInFeetInput form(157, nullptr);
    Prepare(form);
    Later([&] {
        Type(form, kColDbh, 1, "20");
        Type(form, kColPN, 1, "C");
        form.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(form.DoModal(), 2);
    EXPECT_EQ(doc->TreeDbh[0], 10.0f);
    EXPECT_EQ(doc->TreeSegments[0], Segment(1));
}

TEST_F(TreeForm, PlotInformationOnlyModeEndsWithTheDialogsResult) {
    MeasurementSystem = 1;  // the sizes go back exactly as they came
    PlotInfoRequest seen;
    int answer = 2;
    editors.plotInfo = [&](PlotInfoRequest& r) {
        seen = r;
        r.plotId = " P 1,|7 ";
        r.stratumId = "";
        return answer;
    };
    for (int result : {2, 1}) {
        answer = result;
        CHtInFeetInput form(157, nullptr);
        Prepare(form);
        form.fields.mode = 1;
        form.fields.stratumId = "Unknown";
        form.fields.plotId = "A";
        EXPECT_EQ(form.DoModal(), result) << "closes with the dialog's answer";
        EXPECT_EQ(seen.stratumId, "") << "\"Unknown\" is handed over empty";
        EXPECT_EQ(form.PlotInfoResult(), result);
        EXPECT_DOUBLE_EQ(form.fields.plotSize, 0.1);
        if (result == 1) {
            EXPECT_EQ(form.fields.plotId, "P17") << "blanks, commas and bars removed";
            EXPECT_EQ(form.fields.stratumId, "Unknown");
        } else {
            EXPECT_EQ(form.fields.plotId, "A") << "Cancel changes nothing";
        }
    }
}

TEST_F(TreeForm, MetricPlotSizesShowRoundedAndGoBackAsStoredWhenUnchanged) {
    MeasurementSystem = 1;
    CHtInFeetInput form(157, nullptr);
    Prepare(form);
    form.fields.plotSize = 0.1;
    form.fields.pwPlotKind = 2;
    form.fields.reproPlotSize = 0.5f;   // a basal area factor
    form.fields.submerchPlotSize = 0.01;
    Later([&] {
        EXPECT_EQ(form.GetItemText(CHtInFeetInput::kPlotSizeEdit), "0.0405");
        EXPECT_NEAR(form.ReproPlotSize(), 0.115, 1e-9) << "BAF 0.5 shown in m2/ha";
        EXPECT_NEAR(form.SubmerchPlotSize(), 0.004047, 1e-9);
        form.OnCommand(IDOK);
    });
    EXPECT_EQ(form.DoModal(), 1);
    EXPECT_DOUBLE_EQ(form.fields.plotSize, 0.1) << "no drift from the rounded display";
    EXPECT_DOUBLE_EQ(form.fields.pwPlotSize, 0.1);
    EXPECT_FLOAT_EQ(form.fields.reproPlotSize, 0.5f) << "a factor stays a factor";
    EXPECT_DOUBLE_EQ(form.fields.submerchPlotSize, 0.01);

    CHtInFeetInput changed(157, nullptr);
    Prepare(changed);
    changed.fields.reproPlotSize = 0.5f;
    Later([&] {
        changed.SetItemText(CHtInFeetInput::kPlotSizeEdit, "0.2");
        auto* grid = static_cast<QWidget*>(changed.GetDlgItem(CHtInFeetInput::kReproGrid));
        SSSetData(static_cast<CSpreadGrid*>(grid), 1, 1, "0.25");
        changed.OnCommand(IDOK);
    });
    EXPECT_EQ(changed.DoModal(), 1);
    EXPECT_NEAR(changed.fields.plotSize, ConvertUnits(0.2, -1, UnitAcreHectare, ToEnglish), 1e-12);
    EXPECT_NEAR(changed.fields.reproPlotSize, ConvertUnits(0.25, -1, UnitBasalAreaPerAcre, ToEnglish), 1e-6)
        << "converted back by the class it was shown in";
}

// A double point cruise shows its plot type as "Volume" or "Count" and does
// not let the form change it; the pulpwood plot is the main one.
TEST_F(TreeForm, DoublePointPlotTypeIsShownLockedAndThePulpwoodPlotIsMain) {
    auto form = std::make_unique<CHtInFeetInput>(157, nullptr);
    Prepare(*form);
    form->fields.cruiseType = 2;
    form->fields.plotTypeIndex = 1;
    form->fields.pwPlotKind = 0;
    form->fields.plotSize = 20.0;
    form->fields.pwPlotSize = 10.0;
    form->Create();
    auto* type = qobject_cast<QComboBox*>(form->GetDlgItem(CHtInFeetInput::kPlotTypeCombo));
    auto* pulp = qobject_cast<QComboBox*>(form->GetDlgItem(CHtInFeetInput::kPwTypeCombo));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(pulp, nullptr);
    ASSERT_EQ(type->count(), 2);
    EXPECT_EQ(type->itemText(0).toStdString(), "Volume");
    EXPECT_EQ(type->itemText(1).toStdString(), "Count");
    EXPECT_EQ(type->currentIndex(), 1);
    EXPECT_FALSE(form->IsItemEnabled(CHtInFeetInput::kPlotTypeCombo));
    EXPECT_EQ(pulp->currentIndex(), 2) << "Main";
    EXPECT_EQ(form->GetItemText(CHtInFeetInput::kPwSizeEdit), "20");
    EXPECT_EQ(form->GetItemText(CHtInFeetInput::kPlotSizeLabel), "Point BAF:");
    form->show();
    QApplication::processEvents();
    form->grab().save(QString::fromStdString(qvguitest::RenderPath("tree_entry_form_double_point.png")));
    form->close();
}

// The reproduction and submerchantable sizes look like the plot size field
// beside them: the same font, the whole value within the field, and shown
// selected only while they have the keyboard.
TEST_F(TreeForm, SmallPlotSizesLookLikeTheFieldsBesideThem) {
    auto form = std::make_unique<CHtInFeetInput>(static_cast<int>(CHtInFeetInput::IDD), nullptr);
    Prepare(*form);
    form->fields.reproPlotSize = 14.8f;
    form->fields.submerchPlotSize = 12345.123456;
    form->Create();
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    const QFont fieldFont = form->GetDlgItem(CHtInFeetInput::kPlotSizeEdit)->font();
    for (int id : {CHtInFeetInput::kReproGrid, CHtInFeetInput::kSubmerchGrid}) {
        SCOPED_TRACE(id);
        auto* grid = static_cast<CSpreadGrid*>(static_cast<QWidget*>(form->GetDlgItem(id)));
        EXPECT_EQ(grid->font(), fieldFont);
        SS_LOGFONT font;
        ASSERT_TRUE(SSGetFontDescription(SSGetFont(grid, 1, 1), &font));
        EXPECT_EQ(font.lfHeight, SS_LOGFONT{}.lfHeight) << "no larger font of its own";
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        EXPECT_GE(cell.width() + 1, grid->viewport()->width()) << "the cell fills the field (but its grid line)";
        const QString shown = grid->model()->index(0, 0).data().toString();
        EXPECT_LT(QFontMetrics(grid->font()).horizontalAdvance(shown), cell.width()) << "the whole value shows";
        EXPECT_EQ(qvguitest::HighlightPixels(grid), 0) << "no selection shown without the keyboard";
        grid->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(grid->hasFocus());
        EXPECT_GT(qvguitest::HighlightPixels(grid), 0) << "selected while it has the keyboard";
    }
    form->GetDlgItem(CHtInFeetInput::kPlotSizeEdit)->setFocus();
    QApplication::processEvents();
    form->grab().save(QString::fromStdString(qvguitest::RenderPath("tree_entry_form_plot_sizes.png")));
    form->close();
}

// In a metric cruise a typed reproduction or submerchantable size is an area
// up to 0.22956841 (hectares) and a basal area factor above it, whatever the
// size it replaces was.
TEST_F(TreeForm, TypedSmallPlotSizesAreClassedByTheTypedValue) {
    MeasurementSystem = 1;
    CHtInFeetInput form(157, nullptr);
    Prepare(form);
    form.fields.reproPlotSize = 0.01f;     // an area of 0.01 acre
    form.fields.submerchPlotSize = 0.5;    // a factor of 0.5 square feet per acre
    Later([&] {
        auto grid = [&](int id) { return static_cast<CSpreadGrid*>(static_cast<QWidget*>(form.GetDlgItem(id))); };
        SSSetData(grid(CHtInFeetInput::kReproGrid), 1, 1, "0.25");
        SSSetData(grid(CHtInFeetInput::kSubmerchGrid), 1, 1, "0.2");
        form.OnCommand(IDOK);
    });
    EXPECT_EQ(form.DoModal(), 1);
    EXPECT_NEAR(form.fields.reproPlotSize, ConvertUnits(0.25, -1, UnitBasalAreaPerAcre, ToEnglish), 1e-6);
    EXPECT_NEAR(form.fields.submerchPlotSize, ConvertUnits(0.2, -1, UnitAcreHectare, ToEnglish), 1e-9);
}

// A remeasurement colours each whole row, first column to last, by its
// tree's state and draws a border round it; an audit locks its state 2 rows.
// A cruise without a second measurement leaves its rows plain.
TEST_F(TreeForm, RowsTakeTheirStatesColourAndBorderFromFirstToLastColumn) {
    struct Case {
        const char* name;
        std::int16_t pairing;
        SSCOLORREF state0, state1, state2;
        bool locked;
    };
    const Case cases[] = {
        {"no second measurement", 0, SS_COLOR_DEFAULT, SS_COLOR_DEFAULT, SS_COLOR_DEFAULT, false},
        {"remeasurement", 1, 0x82EB91u, SS_COLOR_DEFAULT, 0x80FFFFu, false},
        {"audit", 2, 0x82EB91u, SS_COLOR_DEFAULT, 0x80FFFFu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->AlternateMeasurement = c.pairing;
        qvtreeform::GiveFirstTreesStatesZeroToTwo(*doc);
        auto form = Open();
        HSPREAD h = form->TreeGrid().GridWindow();
        ASSERT_GE(SSGetMaxCols(h), kTreeGridColumns);
        const SSCOLORREF expected[3] = {c.state0, c.state1, c.state2};
        for (int row = 1; row <= 3; ++row) {
            qvtreeform::ExpectRowLook(h, row, {1, kTreeGridColumns / 2, kTreeGridColumns}, expected[row - 1],
                                      c.pairing != 0);
            EXPECT_EQ(SSGetLock(h, form->ColumnOf(kColDbh), row) != 0, c.locked && row == 3) << "row " << row;
        }
        form->close();
    }
}

TEST_F(TreeForm, RendersFilledPage) {
    for (std::size_t i = 0; i < 12; ++i) {
        doc->TreeSpecies[i] = i % 2 ? "WH" : "DF";
        doc->TreeCount[i] = 1;
        doc->TreeDbh[i] = 8.0f + static_cast<float>(i);
        doc->TreeMerchHeight[i] = 40.0f + 4.0f * static_cast<float>(i);
    }
    auto form = Open();
    form->show();
    QApplication::processEvents();
    const std::string path = qvguitest::RenderPath("tree_entry_form.png");
    ASSERT_TRUE(form->grab().save(QString::fromStdString(path)));
    form->close();
}

}  // namespace
