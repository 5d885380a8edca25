// The two stumpage price dialogs offscreen: unit lists (full, pulpwood,
// reduced), metric prices checked against the NIST SP 811 factors
// (1 ft3 = 0.0283168 m3, 1 short ton = 0.9071847 t), the price ranges and the
// labels built from the group's product and grade names.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/products/StumpagePriceDlgs.h"

namespace {

using qvguitest::Later;

constexpr double kCubicMetresPerCubicFoot = 0.0283168;  // NIST SP 811
constexpr double kTonnesPerShortTon = 0.9071847;          // NIST SP 811

QComboBox* Combo(CDialog& d, int id) { return static_cast<QComboBox*>(d.GetDlgItem(id)); }
std::string Text(CDialog& d, int id) { return d.GetItemText(id); }
void Type(CDialog& d, int id, const std::string& text) {
    static_cast<QLineEdit*>(d.GetDlgItem(id))->setText(QString::fromStdString(text));
}

struct PriceDlgTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        MeasurementSystem = 0;
        SuppressEnglishVUs = 0;
        doc->GroupNames[4] = "Oaks";
    }
    // Every unit a cunit (in both lists) unless a case says otherwise.
    static StumpagePrices Cunits() {
        StumpagePrices p;
        p.averageUnit = {5, 5, 5};
        p.pulpwoodStandingUnit = 2;
        p.pulpwoodTopsUnit = 2;
        p.gradedUnit.fill(5);
        for (auto& row : p.gradedByProductUnit) row.fill(5);
        return p;
    }
};

TEST_F(PriceDlgTest, ReducedListsOnlyWhenEveryUnitHasAPlaceInThem) {
    SuppressEnglishVUs = 1;
    struct Case {
        const char* what;
        int sawlogUnit;
        int reduced;
        int shownIndex;
        int stored;
    } cases[] = {
        {"Scribner keeps the full lists and its unit", 2, 0, 2, 2},
        {"cords keep the full lists", 4, 0, 4, 4},
        {"tons show first in the reduced list", 3, 1, 0, 3},
        {"cubic outside bark shows last", 7, 1, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPrcDlg2 dlg;
        dlg.document = doc.get();
        dlg.group = 4;
        dlg.prices = Cunits();
        dlg.prices.average[2] = 120.5f;
        dlg.prices.averageUnit[2] = c.sawlogUnit;
        Later([&] {
            EXPECT_EQ(dlg.ReducedLists(), c.reduced);
            EXPECT_EQ(Combo(dlg, 1027)->count(), c.reduced ? 4 : 8);
            EXPECT_EQ(Combo(dlg, 1033)->count(), c.reduced ? 4 : 5);
            EXPECT_EQ(Combo(dlg, 1027)->currentIndex(), c.shownIndex);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(dlg.prices.averageUnit[2], c.stored);
        EXPECT_EQ(dlg.prices.average[2], 120.5f);
        EXPECT_EQ(dlg.prices.gradedUnit[9], 5);
        EXPECT_EQ(dlg.prices.pulpwoodStandingUnit, 2);
    }
}

TEST_F(PriceDlgTest, ReducedUnitChosenInTheListIsStoredAsItsFullPosition) {
    SuppressEnglishVUs = 1;
    CPriceByProduct dlg;
    dlg.document = doc.get();
    dlg.group = 4;
    dlg.prices = Cunits();
    Later([&] {
        ASSERT_EQ(dlg.ReducedLists(), 1);
        Combo(dlg, CPriceByProduct::kGradedUnitIds[1][9])->setCurrentIndex(2);  // cubic inside bark
        Combo(dlg, CPriceByProduct::kTopsUnitId)->setCurrentIndex(3);           // cubic outside bark
        Combo(dlg, 1032)->setCurrentIndex(0);                                    // tons
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.prices.gradedByProductUnit[1][9], 6);
    EXPECT_EQ(dlg.prices.pulpwoodTopsUnit, 4);
    EXPECT_EQ(dlg.prices.averageUnit[0], 3);
}

TEST_F(PriceDlgTest, MetricPricesAgainstNistFactors) {
    MeasurementSystem = 1;
    SuppressEnglishVUs = 1;
    CPrcDlg2 dlg;
    dlg.document = doc.get();
    dlg.group = 4;
    dlg.prices = Cunits();
    dlg.prices.pulpwoodStanding = 10.0f;
    dlg.prices.pulpwoodStandingUnit = 4;  // cubic outside bark
    dlg.prices.average[0] = 30.0f;
    dlg.prices.averageUnit[0] = 3;  // tons
    dlg.prices.graded[0] = 45.0f;
    dlg.prices.gradedUnit[0] = 1;  // Doyle: no metric unit
    dlg.prices.pulpwoodTops = 7.0f;
    dlg.prices.pulpwoodTopsUnit = 1;  // cords
    Later([&] {
        EXPECT_EQ(dlg.ReducedLists(), 0) << "a Doyle price keeps the full lists";
        EXPECT_EQ(Text(dlg, 1026), "353.15");
        EXPECT_NEAR(std::stod(Text(dlg, 1025)), 30.0 / kTonnesPerShortTon, 0.006);
        EXPECT_EQ(Text(dlg, 1028), "45");
        EXPECT_EQ(Text(dlg, 1041), "7");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_NEAR(dlg.prices.pulpwoodStanding, 353.15 * kCubicMetresPerCubicFoot, 1e-4);
    EXPECT_NEAR(dlg.prices.average[0], 30.0, 0.006);
    EXPECT_EQ(dlg.prices.graded[0], 45.0f);
    EXPECT_EQ(dlg.prices.pulpwoodTops, 7.0f);
    EXPECT_EQ(dlg.prices.gradedUnit[0], 1);
}

TEST_F(PriceDlgTest, PriceRangesOfBothDialogs) {
    struct Case {
        bool byProduct;
        int id;
        const char* text;
        bool accepted;
    } cases[] = {
        {false, 1024, "10000", true},     {false, 1024, "10001", false}, {false, 1023, "9999999", true},
        {false, 1051, "9999999", true},   {false, 1051, "-1", false},    {true, 1024, "10000", true},
        {true, 1024, "10001", false},     {true, 1023, "100000", true},  {true, 1626, "100001", false},
        {true, 1569, "100000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        std::unique_ptr<CStumpagePriceDlg> dlg;
        if (c.byProduct)
            dlg = std::make_unique<CPriceByProduct>();
        else
            dlg = std::make_unique<CPrcDlg2>();
        dlg->document = doc.get();
        dlg->prices = Cunits();
        presenter.Clear();
        Later([&] {
            Type(*dlg, c.id, c.text);
            dlg->OnCommand(IDOK);
            if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
        });
        const int result = dlg->DoModal();
        EXPECT_EQ(result, c.accepted ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL));
        EXPECT_EQ(presenter.Count(), c.accepted ? 0u : 1u);
    }
}

TEST_F(PriceDlgTest, LabelsTitleAndCancel) {
    doc->GroupTexts3[4] = "VeryLongPeelerNameX";  // 19 characters
    doc->GroupTexts1[4] = "";                        // falls back to the default
    doc->ProductNames[1] = "Pulp";
    doc->GroupTexts6[4] = "Select\t\tNo3\t";
    doc->GradeNames[1] = "Second";
    CPriceByProduct dlg;
    dlg.document = doc.get();
    dlg.group = 4;
    dlg.prices = Cunits();
    dlg.prices.average[1] = 55.0f;
    Later([&] {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Species Group Oaks Stumpage Prices by Product and Volume Unit");
        EXPECT_EQ(Text(dlg, 1541), "VeryLongPeelerN");
        EXPECT_EQ(Text(dlg, 1543), "Pulp...........");
        EXPECT_EQ(Text(dlg, 1628), "Select......");
        EXPECT_EQ(Text(dlg, 1629), "Second......");
        EXPECT_EQ(Text(dlg, 1630), "No3.........");
        Type(dlg, 1024, "99");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("PriceByProduct.png")));
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(dlg.prices.average[1], 55.0f);

    CPrcDlg2 common;
    common.document = doc.get();
    common.group = 4;
    common.prices = Cunits();
    Later([&] {
        EXPECT_EQ(Text(common, 1608), "Select.........");
        common.grab().save(QString::fromStdString(qvguitest::RenderPath("PrcDlg2.png")));
        common.OnCommand(IDCANCEL);
    });
    common.DoModal();
}

}  // namespace
