#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/CruiseCalc.h"
#include "engine/MissingHeights.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "platform/StringTable.h"

namespace {

class MissingHeights : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->SetDefaultGroupModels();
        calc->TreeGroup = 4;
        calc->TreeSpeciesIndex = 9;
        calc->ProfileEquationNumber = 3;
        calc->Dbh = 12.0f;
        calc->ProductCategory = 2;
    }
    void TearDown() override { StemProfilePlugIn.QVProfileHm = nullptr; }
    float Predict(int* notFitted = nullptr, float* topOut = nullptr)
    {
        float out = 0.0f;
        int nf = -1;
        const float h = calc->PredictTreeHeight(5.0f, out, nf);
        if (notFitted) *notFitted = nf;
        if (topOut) *topOut = out;
        return h;
    }
    std::unique_ptr<CCruiseCalc> calc;
    CCruiseCalc::LocalModelRow species[248]{};
    CCruiseCalc::LocalModelRow groups[200]{};
};

TEST_F(MissingHeights, HeightFromFittedDefaultLocalAndSpeciesModels)
{
    CCruiseCalc& c = *calc;
    int nf = -1;
    float top = 0.0f;
    EXPECT_NEAR(Predict(&nf, &top), 100.0 * std::exp(-4.0 / 12.0), 1e-4);  // 71.7, no fit
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(top, 5.0f);

    c.HeightModel[4][0] = 80.0f;
    c.HeightModel[4][1] = -6.0f;
    c.HeightModelState[4] = 3;
    EXPECT_NEAR(Predict(&nf), 80.0 * std::exp(-0.5), 1e-4);  // 48.5
    EXPECT_EQ(nf, 0);

    // The group's sawlog model for a sawlog tree when the group predicts by product.
    c.GroupUsesProductHeights[4] = 1;
    c.SawlogHeightModel[4][0] = 60.0f;
    c.SawlogHeightModel[4][1] = -3.0f;
    c.SawlogHeightModelState[4] = 3;
    EXPECT_NEAR(Predict(&nf), 60.0 * std::exp(-0.25), 1e-4);
    c.ProductCategory = 1;  // pulpwood model not fitted: the group model
    EXPECT_NEAR(Predict(&nf), 80.0 * std::exp(-0.5), 1e-4);

    // Without a fit: the species code's model (a, b, power) ...
    c.HeightModelState[4] = 0;
    c.SawlogHeightModelState[4] = 0;
    c.SpeciesHeightModel[0] = 90.0;
    c.SpeciesHeightModel[1] = 20.0;
    c.SpeciesHeightModel[2] = 1.5;
    EXPECT_NEAR(Predict(&nf), 90.0 * std::exp(-20.0 / std::pow(12.0, 1.5)), 1e-4);
    EXPECT_EQ(nf, 1);
    // ... unless a local table row is present and switched on; its top goes out.
    c.LocalModelOverrides = 1;
    c.LocalHeightModelTables = {species, 248, groups, 200};
    groups[4] = {1, -10.0, 5.0, 0.1, 1, 7.0f};
    c.Dbh = 20.0f;
    EXPECT_NEAR(Predict(&nf, &top), 130.0, 1e-4);
    EXPECT_EQ(top, 7.0f);
    c.Dbh = 60.0f;
    EXPECT_NEAR(Predict(), 255.0, 1e-4);
}

TEST_F(MissingHeights, HeightIsNeverBelowSixAndAHalfNorNaN)
{
    CCruiseCalc& c = *calc;
    for (float dbh : {0.0f, -3.0f, 0.5f}) {
        c.Dbh = dbh;
        EXPECT_EQ(Predict(), 6.5f) << dbh;
    }
    c.Dbh = std::nanf("");
    EXPECT_EQ(Predict(), 6.5f);
}

float g_plugInAnswer = 0.0f;
unsigned char g_request[360];
float FakeHm(int, float, float, float, float, float, float, void* request)
{
    std::memcpy(g_request, request, sizeof g_request);
    return g_plugInAnswer;
}
float FakeCustomHt(int id, int, void*) { return id == -1 ? 40.0f : 0.0f; }

TEST_F(MissingHeights, PlugInAndCustomModuleAnswerWhenNoModelIsChosen)
{
    CCruiseCalc& c = *calc;
    c.HeightModelState[4] = 0;
    StemProfilePlugIn.QVProfileHm = &FakeHm;
    c.CustomProcedureHTEntry = &FakeCustomHt;
    g_plugInAnswer = 6.0f;  // not above 6.5: passed over
    EXPECT_EQ(Predict(), 40.0f);
    g_plugInAnswer = 55.0f;
    EXPECT_EQ(Predict(), 55.0f);

    double dbh = 0;
    std::int32_t group = 0, first = 0, five[5];
    std::memcpy(&dbh, g_request, 8);
    std::memcpy(&group, g_request + 296, 4);
    std::memcpy(&first, g_request + 312, 4);
    EXPECT_EQ(dbh, 12.0);
    EXPECT_EQ(group, 4);
    EXPECT_EQ(first, 248);
    // A fitted model is used without asking anyone.
    c.HeightModelState[4] = 3;
    EXPECT_NEAR(Predict(), 100.0 * std::exp(-4.0 / 12.0), 1e-4);

    ProfileHeightRequest cleared;
    PrepareProfileHeightRequest(cleared);
    std::memcpy(five, cleared.Bytes + 296, sizeof five);
    for (std::int32_t v : five)
        EXPECT_EQ(v, -1);
    EXPECT_EQ(cleared.Bytes[295], 0);
    EXPECT_EQ(cleared.Bytes[316], 0);
}

// The height request names the stand in 32-bit fields under convention 10
// (the id's low half, zero-extended) and leaves them 0 otherwise.
TEST_F(MissingHeights, ConventionTenStandIdsInTheHeightRequest)
{
    CCruiseCalc& c = *calc;
    c.HeightModelState[4] = 0;
    StemProfilePlugIn.QVProfileHm = &FakeHm;
    g_plugInAnswer = 50.0f;
    c.Convention10StandId = -2;
    c.Convention10Code = 7;
    const struct {
        unsigned char convention;
        std::int32_t code;
        std::uint32_t id;
    } cases[] = {{10, 7, 0xFFFEu}, {9, 0, 0u}};
    for (const auto& k : cases) {
        c.SpecialConvention = k.convention;
        std::memset(g_request, 0xCD, sizeof g_request);
        EXPECT_EQ(Predict(), 50.0f);
        std::int32_t code = 0;
        std::uint32_t id = 0;
        std::memcpy(&code, g_request + 328, 4);
        std::memcpy(&id, g_request + 332, 4);
        EXPECT_EQ(code, k.code) << int(k.convention);
        EXPECT_EQ(id, k.id) << int(k.convention);
    }
}

TEST_F(MissingHeights, FormClassPrediction)
{
    CCruiseCalc& c = *calc;
    c.Dbh = 10.0f;
    c.FormClassModelOb[4][0] = 4.5f;
    c.FormClassModelOb[4][1] = -2.0f;
    EXPECT_NEAR(c.PredictFormClass(2), std::exp(4.5) * std::exp(-0.2), 1e-3);  // 73.7
    EXPECT_FLOAT_EQ(c.PredictedFormClass, c.PredictFormClass(2));
    // The inside-bark basis reads its own model.
    c.FormClassModelBasis = 1;
    c.FormClassModelIb[4][0] = 4.3f;
    EXPECT_NEAR(c.PredictFormClass(2), std::exp(4.3), 1e-3);

    // Too few sample trees: the default of the category, then species model.
    c.FormClassModelBasis = 0;
    c.FormClassModelStateOb[4] = 2;
    c.DefaultFormClass[0] = 70;
    c.DefaultFormClass[2] = 78;
    EXPECT_FLOAT_EQ(c.PredictFormClass(2), 78.0f);
    EXPECT_FLOAT_EQ(c.PredictFormClass(5), 70.0f);
    c.SpeciesFormClassModel[0] = 85.0;
    c.SpeciesFormClassModel[1] = 1.0;
    c.SpeciesFormClassModel[2] = 1.0;
    EXPECT_NEAR(c.PredictFormClass(2), 85.0 * std::exp(-0.1), 1e-3);
    // Bounds.
    c.SpeciesFormClassModel[0] = 200.0;
    EXPECT_FLOAT_EQ(c.PredictFormClass(2), 98.5f);
    c.SpeciesFormClassModel[0] = 0.0;
    c.DefaultFormClass[2] = 0;
    EXPECT_FLOAT_EQ(c.PredictFormClass(2), 33.33f);
}

struct OrderCase {
    float hm, hs, hp, tm;
    float hrt, pulpTop, sawTop;
    float expectHm, expectHs, expectHp;
};

TEST_F(MissingHeights, OrdinaryHeightOrder)
{
    const OrderCase cases[] = {
        {40, 0, 50, 0, 4, 4, 8, 40, 0, 40},     // Hp above Hm
        {40, 30, 20, 0, 4, 4, 8, 40, 20, 20},   // Hs lowered to Hp
        {40, 50, 0, 0, 4, 4, 8, 40, 40, 40},    // Hs above Hm
        {0, 0, 30, 0, 4, 4, 8, 30, 0, 30},      // Hm from Hp at the record top
        {0, 30, 0, 0, 8, 4, 8, 30, 30, 0},      // Hm from Hs at the record top
        {0, 0, 30, 6, 4, 4, 8, 0, 0, 30},       // another top recorded: nothing
        {0, 0, 30, 0, 6, 4, 8, 0, 0, 30},       // record top is no product top
    };
    for (const auto& k : cases) {
        CCruiseCalc& c = *calc;
        c.MerchHeight = k.hm;
        c.SawlogHeight = k.hs;
        c.PulpwoodHeight = k.hp;
        c.MeasurementTop = k.tm;
        c.HeightRecordTop = k.hrt;
        c.PulpwoodTop = k.pulpTop;
        c.SawlogTop = k.sawTop;
        c.ReconcileTreeHeights(1);
        EXPECT_EQ(c.MerchHeight, k.expectHm) << k.hm << "/" << k.hs << "/" << k.hp;
        EXPECT_EQ(c.SawlogHeight, k.expectHs) << k.hm << "/" << k.hs << "/" << k.hp;
        EXPECT_EQ(c.PulpwoodHeight, k.expectHp) << k.hm << "/" << k.hs << "/" << k.hp;
    }
    EXPECT_EQ(calc->ErrorEntryCount, 0);
}

TEST_F(MissingHeights, MesavageHeightRules)
{
    CCruiseCalc& c = *calc;
    c.ProfileEquationNumber = 94;  // a Mesavage-type function (kind 4)
    c.MerchHeight = 0;
    c.SawlogHeight = 0;
    c.PulpwoodHeight = 32;
    c.ReconcileTreeHeights(0);
    EXPECT_EQ(c.MerchHeight, 32.0f);
    EXPECT_EQ(c.SawlogHeight, 32.0f);
    EXPECT_EQ(c.ProductCategory, 1);

    // A recorded Hs becomes Hm and lifts Hp.
    c.ProductCategory = 2;
    c.MerchHeight = 40;
    c.SawlogHeight = 36;
    c.PulpwoodHeight = 30;
    c.ReconcileTreeHeights(1);
    EXPECT_EQ(c.MerchHeight, 36.0f);
    EXPECT_EQ(c.PulpwoodHeight, 36.0f);
    EXPECT_EQ(c.ErrorEntryCount, 0);

    // First pass: Hp below Hm is dropped with 44906.
    c.ProductCategory = 2;
    c.MerchHeight = 40;
    c.SawlogHeight = 0;
    c.PulpwoodHeight = 30;
    c.ReconcileTreeHeights(1);
    EXPECT_EQ(c.PulpwoodHeight, 0.0f);
    EXPECT_EQ(c.LastErrorText, LoadStringResource(44906));

    // Hm below 8: 44907 and Hm from the group model.
    c.MerchHeight = 6;
    c.SawlogHeight = 0;
    c.PulpwoodHeight = 0;
    c.ReconcileTreeHeights(1);
    EXPECT_EQ(c.LastErrorText, LoadStringResource(44907));
    EXPECT_NEAR(c.MerchHeight, 100.0 * std::exp(-4.0 / 12.0), 1e-3);
    // Not on a stump-plot cruise (the height is still predicted), nor in later passes.
    c.ErrorEntryCount = 0;
    c.CruiseType = 3;
    c.MerchHeight = 6;
    c.ReconcileTreeHeights(1);
    EXPECT_EQ(c.ErrorEntryCount, 0);
    EXPECT_GT(c.MerchHeight, 8.0f);
    c.MerchHeight = 6;
    c.ReconcileTreeHeights(0);
    EXPECT_EQ(c.MerchHeight, 6.0f);
    // Cull trees are left alone.
    c.ProductCategory = 5;
    c.MerchHeight = 6;
    c.ReconcileTreeHeights(1);
    EXPECT_EQ(c.MerchHeight, 6.0f);
}

TEST(ProfileKindOfTest, OnlyProfileNumbersReadTheCatalogue)
{
    EXPECT_EQ(ProfileKindOf(94), 4);
    EXPECT_EQ(ProfileKindOf(27), 2);
    EXPECT_EQ(ProfileKindOf(751), ProfileCatalogue.ProfileKind[751]);
    EXPECT_EQ(ProfileKindOf(752), ProfileCatalogue.ProfileKind[3]);
    EXPECT_EQ(ProfileKindOf(999), ProfileCatalogue.ProfileKind[3]);
    for (int n : {-1, 1000, 2000, 4000, 6999, 1 << 30})
        EXPECT_EQ(ProfileKindOf(n), -1) << n;
    EXPECT_TRUE(IsFormClassFunction(94));
    EXPECT_TRUE(IsFormClassFunction(27));
    EXPECT_FALSE(IsFormClassFunction(3));
    EXPECT_FALSE(IsFormClassFunction(5000));
    EXPECT_FALSE(IsFormClassFunction(1999 + 1000));
}

TEST_F(MissingHeights, FormClassFunctionSolvedFromATopNeedsEightFeet)
{
    CCruiseCalc& c = *calc;
    c.ProfileEquationNumber = 27;  // kind 2
    c.FormClass = 78.0f;
    c.TotalHeight = 60.0f;
    c.ProfileHeight = 60.0f;
    c.MerchHeight = 6.0f;
    c.HeightSolveTop = 8.0f;
    const float withEight = c.SolveTotalHeight(8.0f, 8.0f);
    c.ErrorEntryCount = 0;
    c.SolveHeightsFromTop();
    EXPECT_EQ(c.LastErrorText, LoadStringResource(33072));
    EXPECT_FLOAT_EQ(c.TotalHeight, withEight);
    // A volume function is not solved from its form class.
    c.ProfileEquationNumber = 2005;
    c.TotalHeight = 1.0f;
    c.SolveHeightsFromFormClass();
    EXPECT_EQ(c.TotalHeight, 1.0f);
}

}  // namespace

#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/engine/OnePlotDocument.h"

namespace {

// The local equations a user types in for species codes and groups reach the
// compilation: a 10-inch tree of group 2 without a height takes its height
// from the equation whose use flag is set, the species code's before the
// group's; without a flagged equation the group's default model holds.
TEST(LocalEquations, FlaggedEquationsOfTheDocumentGiveAMissingHeight) {
    struct Equation {
        bool inUse;
        double a, b, c;
        std::uint8_t model;  // 0 reciprocal, 1 second-order polynomial
    };
    const struct {
        const char* name;
        Equation species, group;
        double height;
    } cases[] = {
        {"none flagged", {false, 40, 0, 1, 0}, {false, 50, 2, 1, 0}, 100.0 * std::exp(-0.4)},
        {"the group's", {false, 40, 0, 1, 0}, {true, 50, 2, 1, 0}, 50.0 * std::exp(-0.2)},
        {"the species code's first", {true, 40, 0, 1, 0}, {true, 50, 2, 1, 0}, 40.0},
        {"a polynomial", {false, 0, 0, 1, 0}, {true, 10, 2, 0.1, 1}, 10.0 + 2.0 * 10.0 + 0.1 * 100.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        qvtest::InstanceFolders folders("Z_local_");
        auto doc = std::make_unique<CQuorvelDoc>();
        ASSERT_TRUE(qvtest::OneTreeDocument(*doc, 158, 0, 10.0f, 0.0f, 80.0f));
        const auto put = [](ModelSlot& slot, const Equation& e) {
            slot.A = e.a;
            slot.B = e.b;
            slot.C = e.c;
            slot.ModelType = e.model;
            slot.SlotFloat = 6.0f;
            slot.SlotByte1 = e.inUse ? 1 : 0;  // the height equations' use flag
        };
        put(doc->SpeciesModels[0][0], k.species);
        put(doc->GroupModels[2][0], k.group);
        auto calc = std::make_unique<CCruiseCalc>();
        qvtest::CompileOnePlot(*doc, *calc);
        EXPECT_NEAR(calc->MerchHeight, k.height, 1e-3);
    }
}

// Each kind keeps its use flag in its own byte of its own model slot: the
// growth, stump diameter to dbh and form class equations in the second byte
// (the growth years in the first), the height equations in the first.
TEST(LocalEquations, EachKindIsReadFromItsOwnSlotAndFlag) {
    qvtest::InstanceFolders folders("Z_local_");
    auto doc = std::make_unique<CQuorvelDoc>();
    ASSERT_TRUE(qvtest::OneTreeDocument(*doc, 158, 0, 10.0f, 30.0f, 80.0f));
    const struct {
        std::size_t slot;
        const CCruiseCalc::LocalModelTable CCruiseCalc::*table;
    } kinds[] = {{0, &CCruiseCalc::LocalHeightModelTables},
                 {1, &CCruiseCalc::LocalGrowthModelTables},
                 {2, &CCruiseCalc::LocalStumpDbhModelTables},
                 {5, &CCruiseCalc::LocalFormClassModelTables}};
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        ModelSlot& slot = doc->GroupModels[7][kinds[k].slot];
        slot.A = 10.0 + static_cast<double>(k);
        slot.SlotByte1 = kinds[k].slot == 0 ? 1 : 5;
        slot.SlotByte2 = kinds[k].slot == 0 ? 0 : 1;
    }
    auto calc = std::make_unique<CCruiseCalc>();
    qvtest::CompileOnePlot(*doc, *calc);
    EXPECT_EQ(calc->LocalModelOverrides, 1);
    EXPECT_EQ(calc->StumpModelOverrides, 1);
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kinds[k].slot);
        const CCruiseCalc::LocalModelRow* row = ((*calc).*kinds[k].table).Find(199, 7);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->A, 10.0 + static_cast<double>(k));
        EXPECT_EQ(((*calc).*kinds[k].table).Find(199, 6), nullptr);
    }
    EXPECT_EQ(calc->LocalGrowthModelTables.Find(199, 7)->Period, 5);
}

}  // namespace
