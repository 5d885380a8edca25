// The merchandising specifications and product carbon dialogs offscreen:
// the order checks on leaving a field and again on OK or Enter, metric
// display that gives untouched values back exactly, list positions the
// lists cannot show, and the carbon transfer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <string>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/GroupMerchDataSet.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/products/MerchSpecsDlg.h"
#include "ui/dialogs/products/ProductCarbonDlg.h"

namespace {

using qvguitest::Later;
using P = CProdDlg;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

void Type(CDialog& dlg, int id, const std::string& text) {
    static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
}
void Choose(CDialog& dlg, int id, int index) { static_cast<QComboBox*>(dlg.GetDlgItem(id))->setCurrentIndex(index); }
std::string ChosenText(CDialog& dlg, int id) {
    return static_cast<QComboBox*>(dlg.GetDlgItem(id))->currentText().toStdString();
}

// Group 3 of a table set holding a consistent pulpwood-to-sawlog ladder.
constexpr int kGroup = 3;
std::unique_ptr<GroupMerchDataSet> MakeTables() {
    auto t = std::make_unique<GroupMerchDataSet>();
    const std::size_t g = kGroup;
    t->CalculatePulpwood[g] = t->CalculateCsOrTie[g] = t->CalculatePeeler[g] = t->CalculateSawlog[g] = 1;
    t->PulpwoodThresholdDbh[g] = 5;
    t->CsOrTieThresholdDbh[g] = 8;
    t->PeelerThresholdDbh[g] = 10;
    t->SawlogThresholdDbh[g] = 12;
    t->PulpwoodMinTopDiameter[g] = 4;
    t->CsOrTieMinTopDiameter[g] = 6;
    t->PeelerMinTopDiameter[g] = 7;
    t->SawlogMinTopDiameter[g] = 8;
    t->PulpwoodMaxEndDiameter[g] = 20;
    t->CsOrTieMaxEndDiameter[g] = 24;
    t->PeelerMaxEndDiameter[g] = 30;
    t->SawlogMaxEndDiameter[g] = 40;
    t->PulpwoodBoltLength[g] = 8;
    t->CsOrTieLogLength[g] = t->PeelerLogLength[g] = t->SawlogLogLength[g] = 16;
    for (std::size_t p = 0; p < 4; ++p) {
        t->ProductTopLimits[p][g] = 4;
        t->ProductStumpHeight[p][g] = 0.5f;
        t->ProductWeightPerCubicUnit[p][g] = 60;
        t->ProductWeightPerCord[p][g] = 5000;
        t->ProductGirardFormClass[p][g] = 78.9f;
    }
    t->GroupFloats1[g] = t->GroupFloats2[g] = t->GroupFloats3[g] = t->GroupFloats4[g] = 10;
    t->GroupLengthLimits1[g] = t->GroupLengthLimits2[g] = t->GroupLengthLimits3[g] = t->GroupLengthLimits4[g] = 40;
    t->GroupLengths1[g] = t->GroupLengths2[g] = t->GroupLengths3[g] = t->GroupLengths4[g] = 8;
    t->GroupBytes1[g] = 1;
    t->GroupBytes2[g] = 30;  // no such multiple factor
    t->CsOrTieSubCode[g] = 2;
    t->PeelerSubCode[g] = 5;
    t->SawlogSubCode[g] = 20;  // no such grade
    t->HeightRecordTopDiameter[g] = 3;
    t->WeightPerCubicUnit[g] = 60;
    t->WeightPerCord[g] = 5000;
    t->GroupLength[g] = 8;
    t->StumpHeight[g] = 0.5f;
    t->GroupGirardFormClass[g] = 78;
    t->GroupWord[g] = 0x0100;  // a bit the dialog does not show
    t->GroupCodes7[g] = 0b1001;
    t->GroupTenths1[g] = 30;
    return t;
}

// Every array of the set equal.
bool SameTables(const GroupMerchDataSet& a, const GroupMerchDataSet& b) {
    bool same = true;
#define QV_COMPARE_ARRAY(name) same = same && a.name == b.name;
    QV_GROUP_MERCH_SHARED_ARRAYS(QV_COMPARE_ARRAY)
    QV_GROUP_MERCH_EDITOR_ONLY_ARRAYS(QV_COMPARE_ARRAY)
#undef QV_COMPARE_ARRAY
    return same;
}

struct MerchSpecsTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<GroupMerchDataSet> tables = MakeTables();
};

TEST_F(MerchSpecsTest, LeavingAFieldChecksItsRangeAndOrderAndPutsTheLastAcceptedValueBack) {
    struct Case {
        int id;
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* shownAfter;
    };
    const Case cases[] = {
        {P::kThresholdId + 2, "5", "Threshold dbhs must be in ascending order from pulpwood to sawlog.", "10"},
        {P::kThresholdId + 3, "45", "Please enter a number between   3.6 and  30.5.", "12"},
        {P::kMaxEndId + 3, "11", "Maximum large end diameter must be greater than or equal to threshold dbh.", "40"},
        {P::kPulpTopId + 1, "7", "Pulpwood top must be less than or equal to the sawlog top.", "4"},
        {P::kPulpTopId + 2, "2", "Height record top must be <= to all pulpwood Min top diam.(ob).", "4"},
        {P::kSawTopId + 1, "9", "The top diameter limit must be less than or equal to threshold dbh.", "6"},
        {P::kHeightTopId, "5", "Height record top must be <= to all pulpwood Min top diam.(ob).", "3"},
        {P::kHeightTopId, "25", "Please enter a number between 0 and 20.", "3"},
        {P::kHeightTopId, "4", nullptr, "4"},
        {P::kThresholdId + 1, "9", nullptr, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        presenter.Clear();
        P dlg;
        dlg.LoadGroup(*tables, kGroup);
        bool passed = false;
        std::string shown;
        Later([&] {
            Type(dlg, c.id, c.typed);
            passed = dlg.CheckField(c.id);
            shown = dlg.GetItemText(c.id);
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(passed, c.message == nullptr);
        EXPECT_EQ(presenter.LastText(), c.message ? c.message : "");
        EXPECT_EQ(shown, c.shownAfter);
    }
    // The pulpwood column has no sawlog-top check, and its sawlog top follows.
    P dlg;
    dlg.LoadGroup(*tables, kGroup);
    presenter.Clear();
    Later([&] {
        Type(dlg, P::kPulpTopId, "4.5");
        EXPECT_TRUE(dlg.CheckField(P::kPulpTopId));
        EXPECT_EQ(dlg.GetItemText(P::kSawTopId), "4.5");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
    EXPECT_EQ(dlg.m_sawTop[0], 4.5f);
}

TEST_F(MerchSpecsTest, EnterOrOkRunsTheCheckOfTheFocusedFieldFirst) {
    P dlg;
    dlg.LoadGroup(*tables, kGroup);
    std::string shown;
    bool stayed = false;
    Later([&] {
        qvguitest::ShowActive(&dlg);
        dlg.FocusItem(P::kThresholdId + 2);
        Type(dlg, P::kThresholdId + 2, "5");
        qvguitest::PressKey(dlg.GetDlgItem(P::kThresholdId + 2), Qt::Key_Return);
        stayed = dlg.isVisible();
        shown = dlg.GetItemText(P::kThresholdId + 2);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(presenter.Boxes().front().text, "Threshold dbhs must be in ascending order from pulpwood to sawlog.");
    EXPECT_EQ(shown, "10");
    EXPECT_EQ(dlg.m_threshold[2], 10.0f);
}

TEST_F(MerchSpecsTest, OkChecksMerchantableLengthsAndStoresListsAndWholeNumbers) {
    {
        tables->GroupFloats3[kGroup] = 40;  // peeler: minimum usable height = maximum length
        P dlg;
        dlg.LoadGroup(*tables, kGroup);
        Later([&] {
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), kCancel);
        EXPECT_EQ(presenter.LastText(),
                  "Maximum medium sawlog merch length must greater then medium small sawlog height.");
        tables->GroupFloats3[kGroup] = 10;
    }
    const auto before = MakeTables();
    P dlg;
    dlg.LoadGroup(*tables, kGroup);
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(P::kFormClassId), "78");
        EXPECT_EQ(ChosenText(dlg, P::kRedirectorId + 1), "SW");
        EXPECT_EQ(ChosenText(dlg, P::kMultipleId + 1), "");
        Choose(dlg, P::kRedirectorId + 2, 3);  // the third grade code
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ProdDlg.png")));
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
    dlg.StoreGroup(*tables);
    const std::size_t g = kGroup;
    EXPECT_EQ(tables->ProductGirardFormClass[0][g], 78.0f);
    EXPECT_EQ(tables->CsOrTieSubCode[g], 0);
    EXPECT_EQ(tables->PeelerSubCode[g], 6);
    EXPECT_EQ(tables->SawlogSubCode[g], 20);  // unpicked: kept
    EXPECT_EQ(tables->GroupBytes2[g], 30);
    EXPECT_EQ(tables->GroupWord[g], 0x0100);
    EXPECT_EQ(tables->PulpwoodThresholdDbh[g], before->PulpwoodThresholdDbh[g]);
}

TEST_F(MerchSpecsTest, MetricDisplayGivesUntouchedValuesBackExactlyAndTakesStoredHeights) {
    MeasurementSystem = 1;
    tables->GroupFloats2[kGroup] = 33;  // 100.58 dm, shown as 101
    tables->GroupLengthLimits2[kGroup] = 60;
    tables->ProductGirardFormClass = {};
    for (auto& fc : tables->ProductGirardFormClass) fc[kGroup] = 80;
    tables->PulpwoodThresholdDbh[kGroup] = 5.3f;
    tables->CsOrTieSubCode[kGroup] = 0;  // a stored 2 would come back as "SW", 0
    const auto before = std::make_unique<GroupMerchDataSet>(*tables);
    P dlg;
    dlg.LoadGroup(*tables, kGroup);
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(P::kMinUsableId + 1), "101");
        EXPECT_EQ(dlg.GetItemText(P::kThresholdId + 1), "20.3");  // 8 in
        dlg.OnCommand(IDOK);
        if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), kOk) << presenter.LastText();
    dlg.StoreGroup(*tables);
    EXPECT_TRUE(SameTables(*tables, *before));
}

TEST_F(MerchSpecsTest, TheLastComputeVolumesBoxCannotBeCleared) {
    tables->CalculatePulpwood[kGroup] = tables->CalculateCsOrTie[kGroup] = tables->CalculatePeeler[kGroup] = 0;
    P dlg;
    dlg.LoadGroup(*tables, kGroup);
    Later([&] {
        dlg.SetCheck(P::kComputeId + 3, 0);
        dlg.OnCommand(P::kComputeId + 3);
        EXPECT_EQ(dlg.GetCheck(P::kComputeId + 3), 1);
        dlg.OnCommand(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(presenter.LastText(), "At least one product group must be checked.");
}

TEST_F(MerchSpecsTest, CancelLeavesTheTablesAndCarbonForAllProductsSetsEveryProduct) {
    const auto before = std::make_unique<GroupMerchDataSet>(*tables);
    Later([] {
        auto* dlg = dynamic_cast<P*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Type(*dlg, P::kLengthId, "20");
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(RunGroupSpecsDialog(nullptr, *tables, kGroup), kCancel);
    EXPECT_TRUE(SameTables(*tables, *before));

    for (const int system : {0, 1}) {
        MeasurementSystem = system;
        float defaultShown = 0.0f;
        Later([&] {
            auto* dlg = dynamic_cast<P*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Later([&] {
                auto* carbon = dynamic_cast<CProductCarbon*>(QApplication::activeModalWidget());
                ASSERT_NE(carbon, nullptr);
                defaultShown = carbon->m_dryWeight;
                EXPECT_EQ(carbon->GetCheck(CProductCarbon::kInsideBarkId), 1);  // the pulpwood bit
                carbon->SetCheck(CProductCarbon::kInsideBarkId, 0);
                carbon->OnCommand(IDOK);
            });
            dlg->OnCommand(P::kCarbonAllId);
            dlg->OnCommand(IDOK);
        });
        ASSERT_EQ(RunGroupSpecsDialog(nullptr, *tables, kGroup), kOk) << presenter.LastText();
        EXPECT_EQ(defaultShown, system == 1 ? 448.52f : 28.0f);
        EXPECT_NEAR(tables->GroupTenths2[kGroup], 28.0f, 1e-3f);
        EXPECT_EQ(tables->GroupSmallValues12[kGroup], 33.0f);
        EXPECT_EQ(tables->GroupCodes7[kGroup] & 0xF, 0);
        tables->GroupCodes7[kGroup] = 0b1001;
    }
}

// The group's grade codes are its tab-separated grade-code list, the one
// the grade names and codes grid writes; the grade kinds beside it are no codes.
struct MerchSpecsOnADocumentTest : qvtest::DocumentDialogTest {};

TEST_F(MerchSpecsOnADocumentTest, RedirectorListsOfferTheGroupsGradeCodes) {
    doc->ResetDocumentDefaults(0);
    const std::size_t g = kGroup;
    doc->GroupTexts7[g] = "B1\tB2\t\tB4\tB5\tB6\tB7\tB8\tB9\tB10\t" + std::string(8, '\t');
    doc->GroupTexts8[g] = "0101010101" + std::string(8, '0');
    doc->GradeCodes[2] = "D3";
    auto tables = MakeTables();
    Later([&] {
        auto* dlg = dynamic_cast<P*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* sawlog = static_cast<QComboBox*>(dlg->GetDlgItem(P::kRedirectorId + 3));
        ASSERT_EQ(sawlog->count(), 11);
        EXPECT_EQ(sawlog->itemText(0).toStdString(), "SW");
        EXPECT_EQ(sawlog->itemText(1).toStdString(), "B1");
        EXPECT_EQ(sawlog->itemText(3).toStdString(), "D3") << "an empty code takes the default";
        EXPECT_EQ(sawlog->itemText(10).toStdString(), "B10");
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(RunGroupSpecsDialog(doc.get(), *tables, kGroup), kCancel);
}

struct CarbonTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;
};

TEST_F(CarbonTest, DryWeightRangeCoversTheEnglishRangeInMetricAndTheBoxFollowsTheProductBit) {
    struct Case {
        int system;
        const char* typed;
        bool accepted;
    };
    // NIST SP 811: 1 lb/ft3 = 16.01846 kg/m3, so 15 to 100 lb/ft3 is 240.28 to 1601.85 kg/m3.
    const Case cases[] = {{0, "12", false}, {0, "15", true},     {1, "12", false},
                          {1, "240.28", true}, {1, "1601.85", true}, {1, "1603", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MeasurementSystem = c.system;
        CProductCarbon dlg;
        dlg.m_dryWeight = c.system == 1 ? 480.0f : 30.0f;
        Later([&] {
            Type(dlg, CProductCarbon::kDryWeightId, c.typed);
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.accepted ? kOk : kCancel);
    }
    MeasurementSystem = 0;
    struct Bit {
        int product;
        int expected;
    };
    for (const Bit& b : {Bit{3, 1}, Bit{2, 0}, Bit{1, 0}, Bit{0, 1}, Bit{99, 1}}) {
        CProductCarbon dlg;
        dlg.m_product = b.product;
        dlg.m_flags = 0b1001;
        dlg.m_dryWeight = 30.0f;
        dlg.m_biomassSystem = 60;  // not in the list: kept
        Later([&] {
            EXPECT_EQ(dlg.GetCheck(CProductCarbon::kInsideBarkId), b.expected) << b.product;
            if (b.product == 99) dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ProductCarbon.png")));
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_biomassSystem, 60);
    }
}

}  // namespace
