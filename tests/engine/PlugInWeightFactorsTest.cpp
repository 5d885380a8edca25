// The tally's weight step asks a stem-profile plug-in function for its
// weights through the optional QVProfileWtFactors entry.
#include "engine/profiles/ProfilePlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"
#include "platform/ModuleLoader.h"

namespace {

const std::string kModules = QV_ENGINE_TEST_MODULES;

template <typename T>
T PlugInEntry(const char* name)
{
    return reinterpret_cast<T>(GetModuleEntry(StemProfilePlugIn.Module, name));
}

template <typename T>
T At(const unsigned char* bytes, std::size_t offset)
{
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

class PlugInWeightFactors : public ::testing::Test {
protected:
    void SetUp() override
    {
        UnbindStemProfilePlugIn();
        calc = std::make_unique<CCruiseCalc>();
        CCruiseCalc& c = *calc;
        c.CruiseType = 0;
        c.PlotKind = 0;
        c.PlotSize = 0.1;  // 10 trees per acre
        c.LandArea = 30.0;
        c.TopsWeightPerCubicUnit = 50.0f;
        c.TopsWeightPerCord = 5000.0f;
        c.ClearGroupTallies();
        c.ClearPlotTallies();
    }
    void TearDown() override { UnbindStemProfilePlugIn(); }

    void Bind(const std::string& module = "QvTestStemProfile.dll")
    {
        ASSERT_TRUE(BindStemProfilePlugIn(module));
    }
    void Answer(int result, double a, double b, double cc, double d, int insideBark = -1)
    {
        const double out[4] = {a, b, cc, d};
        PlugInEntry<void (*)(int, const double*, int)>("QvTestSetWeightAnswer")(result, out, insideBark);
    }
    int Calls() { return PlugInEntry<int (*)()>("QvTestWeightCalls")(); }

    // 5 ft3 pulpwood and 20 ft3 sawlog per tree, outside bark; inside bark 0.8 of it.
    void Tally(int category, int function, double pulpCubic = 5.0, double sawCubic = 20.0)
    {
        CCruiseCalc& c = *calc;
        c.ProfileEquationNumber = function;
        c.ProductCategory = category;
        c.Dbh = 14.0f;
        c.TreeCount = 1;
        c.TreePulpCubicOb = pulpCubic;
        c.TreePulpCubicIb = pulpCubic * 0.8;
        c.TreeSawCubicOb = sawCubic;
        c.TreeSawCubicIb = sawCubic * 0.8;
        c.TreeInternational = c.TreeDoyle = c.TreeScribner = 0.0;
        c.TreePulpWeight = c.TreeSawWeight = 0.0;
        c.TreeLogs.clear();
        c.TallyStandTables(1.0, 0.0, 0.0, 0, 0, -1);
    }
    const double* Values() const { return calc->Tally->TreeCruiseValues; }

    std::unique_ptr<CCruiseCalc> calc;
};

TEST_F(PlugInWeightFactors, RequestRecordCarriesTheTreeAtItsOffsets)
{
    Bind();
    Answer(1, 40.0, 62.0, 4000.0, 6200.0);
    CCruiseCalc& c = *calc;
    c.TotalHeight = 85.0f;
    c.RecordedMerchHeight = 48.0f;
    c.RecordedSawlogHeight = 32.0f;
    c.RecordedPulpwoodHeight = 44.0f;
    c.PulpwoodTop = 4.0f;
    c.SawlogTop = 8.0f;
    c.MerchTop = 5.0f;
    c.MeasurementTop = 6.0f;
    c.FormClass = 78.0f;
    c.StumpHeightUsed = 0.7f;
    c.NominalLogLength = 16.0f;
    c.PulpwoodProductWholeTree = 1;
    c.ProductWeightPerCubicUnit[3] = 61.0f;
    c.ProductWeightPerCord[3] = 5600.0f;
    c.SpecialConvention = 10;
    c.Convention10Code = 'X';
    c.Convention10StandId = 417;
    const int marker = 0;
    c.ExportGroupMerSpecsRecord = &marker;
    Tally(4, 250);
    ASSERT_EQ(Calls(), 1);

    unsigned char r[sizeof(WeightFactorRequest)];
    double inputs[4];
    PlugInEntry<void (*)(unsigned char*, double*)>("QvTestLastWeightRequest")(r, inputs);
    EXPECT_EQ(At<std::int32_t>(r, 0), 2);
    EXPECT_EQ(At<std::int32_t>(r, 4), 0);
    EXPECT_FLOAT_EQ(At<float>(r, 8), 14.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 12), 85.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 16), 48.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 20), 32.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 24), 44.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 28), 4.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 32), 8.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 36), 5.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 40), 6.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 44), 78.0f);
    EXPECT_EQ(At<std::int32_t>(r, 48), 0);
    EXPECT_EQ(At<std::int32_t>(r, 52), 4);
    EXPECT_FLOAT_EQ(At<float>(r, 56), 0.7f);
    EXPECT_EQ(r[71], 0);
    EXPECT_FLOAT_EQ(At<float>(r, 84), 16.0f);
    EXPECT_EQ(r[111], 1);  // the fourth group setting byte
    EXPECT_FLOAT_EQ(At<float>(r, 116), 61.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 120), 5600.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 124), 50.0f);
    EXPECT_FLOAT_EQ(At<float>(r, 128), 5000.0f);
    EXPECT_EQ(At<const void*>(r, 136), &marker);
    EXPECT_EQ(At<std::int32_t>(r, 144), 250);
    EXPECT_EQ(At<std::uint16_t>(r, 148), 'X');
    EXPECT_EQ(At<std::uint16_t>(r, 150), 417);
    for (std::size_t i = 152; i < sizeof r; ++i)
        EXPECT_EQ(r[i], 0) << "byte " << i;
    for (double w : inputs)
        EXPECT_EQ(w, 0.0);  // the entry starts from zero weights
}

TEST_F(PlugInWeightFactors, VolumeEquationSendsItsIndexAndRecordedHeightAndNoConventionIds)
{
    Bind();
    Answer(1, 40.0, 62.0, 4000.0, 6200.0);
    CCruiseCalc& c = *calc;
    c.TotalHeight = 85.0f;
    c.RecordedMerchHeight = 48.0f;
    c.FormClassMeasurement = 1;
    c.SpecialConvention = 11;
    c.Convention10Code = 'X';
    c.Convention10StandId = 417;
    Tally(1, 3001);
    ASSERT_EQ(Calls(), 1);
    unsigned char r[sizeof(WeightFactorRequest)];
    double inputs[4];
    PlugInEntry<void (*)(unsigned char*, double*)>("QvTestLastWeightRequest")(r, inputs);
    EXPECT_EQ(At<std::int32_t>(r, 0), 1);
    EXPECT_EQ(At<std::int32_t>(r, 4), 1);
    EXPECT_FLOAT_EQ(At<float>(r, 12), 48.0f);
    EXPECT_EQ(At<std::int32_t>(r, 48), 1);
    EXPECT_FLOAT_EQ(At<float>(r, 32), 9999.9f);  // product 1 has no sawlog top
    EXPECT_EQ(At<std::uint32_t>(r, 148), 0u);
}

TEST_F(PlugInWeightFactors, OnlyThePlugInsOwnFunctionsAskForWeights)
{
    Bind();  // three profile functions (248-250), two volume equations (3000-3001)
    Answer(1, 40.0, 62.0, 4000.0, 6200.0);
    const struct {
        int function;
        int calls;
    } cases[] = {{3, 0}, {247, 0}, {248, 1}, {250, 1}, {251, 0}, {1000, 0}, {2500, 0}, {3000, 1}, {3001, 1}, {3002, 0}};
    int expected = 0;
    for (const auto& k : cases) {
        Tally(4, k.function);
        expected += k.calls;
        EXPECT_EQ(Calls(), expected) << k.function;
    }
}

TEST_F(PlugInWeightFactors, WeightsAreUsedOnlyOnResultOne)
{
    Bind();
    // Category 4: 50 ft3 pulpwood and 200 ft3 sawlog per acre.
    const struct {
        int result;
        double pulpTons, pulpCords, sawTons, sawCords;
    } cases[] = {
        {1, 50 * 40 / 2000.0, 50 * 40 / 4000.0, 200 * 62 / 2000.0, 200 * 62 / 6200.0},
        // Not used: the tops pair for the pulpwood part, the product's pair for the sawlogs.
        {0, 50 * 50 / 2000.0, 50 * 50 / 5000.0, 200 * 58.5 / 2000.0, 200 * 58.5 / 5450.0},
        {2, 50 * 50 / 2000.0, 50 * 50 / 5000.0, 200 * 58.5 / 2000.0, 200 * 58.5 / 5450.0},
        {-1, 50 * 50 / 2000.0, 50 * 50 / 5000.0, 200 * 58.5 / 2000.0, 200 * 58.5 / 5450.0},
    };
    for (const auto& k : cases) {
        Answer(k.result, 40.0, 62.0, 4000.0, 6200.0);
        Tally(4, 249);
        EXPECT_NEAR(Values()[PulpwoodTons], k.pulpTons, 1e-9) << k.result;
        EXPECT_NEAR(Values()[PulpwoodCords], k.pulpCords, 1e-9) << k.result;
        EXPECT_NEAR(Values()[SawwoodTons], k.sawTons, 1e-9) << k.result;
        EXPECT_NEAR(Values()[SawwoodCords], k.sawCords, 1e-9) << k.result;
    }
}

TEST_F(PlugInWeightFactors, MissingWeightsComeFromTheCurrentPairs)
{
    Bind();
    // Pulpwood part not given: with sawlog wood on the tree, the tops pair (50, 5000).
    Answer(1, 0.0, 62.0, -1.0, 6200.0);
    Tally(4, 249);
    EXPECT_NEAR(Values()[PulpwoodTons], 50 * 50 / 2000.0, 1e-9);
    EXPECT_NEAR(Values()[PulpwoodCords], 50 * 50 / 5000.0, 1e-9);
    EXPECT_NEAR(Values()[SawwoodCords], 200 * 62 / 6200.0, 1e-9);
    // Product pair not given: the product's own (58.5, 5450).
    Answer(1, 40.0, 0.0, 4000.0, 0.0);
    Tally(4, 249);
    EXPECT_NEAR(Values()[SawwoodTons], 200 * 58.5 / 2000.0, 1e-9);
    EXPECT_NEAR(Values()[SawwoodCords], 200 * 58.5 / 5450.0, 1e-9);
    EXPECT_NEAR(Values()[PulpwoodCords], 50 * 40 / 4000.0, 1e-9);
    // No sawlog wood: the pulpwood part falls back to the product's current pair.
    Answer(1, 0.0, 62.0, 0.0, 6200.0);
    Tally(4, 249, 5.0, 0.0);
    EXPECT_NEAR(Values()[PulpwoodTons], 50 * 58.5 / 2000.0, 1e-9);
    EXPECT_NEAR(Values()[PulpwoodCords], 50 * 58.5 / 5450.0, 1e-9);
}

TEST_F(PlugInWeightFactors, PulpwoodTreeTakesThePulpwoodPartWeightsAndThePlugInsBarkBasis)
{
    Bind();
    Answer(1, 40.0, 62.0, 4000.0, 6200.0);
    Tally(1, 249, 5.0, 0.0);
    EXPECT_NEAR(Values()[PulpwoodTons], 50 * 40 / 2000.0, 1e-9);
    EXPECT_NEAR(Values()[PulpwoodCords], 50 * 40 / 4000.0, 1e-9);
    // The plug-in turns the weights to inside bark: 40 ft3 per acre inside bark.
    Answer(1, 40.0, 62.0, 4000.0, 6200.0, 1);
    Tally(1, 249, 5.0, 0.0);
    EXPECT_NEAR(Values()[PulpwoodTons], 40 * 40 / 2000.0, 1e-9);
    EXPECT_NEAR(Values()[PulpwoodCords], 40 * 40 / 4000.0, 1e-9);
}

TEST_F(PlugInWeightFactors, MissingEntryIsNeverCalled)
{
    Bind(kModules + "/plugin_no_wt_factors/QvTestStemProfile.dll");
    EXPECT_EQ(StemProfilePlugIn.QVProfileWtFactors, nullptr);
    Answer(1, 40.0, 62.0, 4000.0, 6200.0);
    Tally(4, 249);
    EXPECT_EQ(Calls(), 0);
    EXPECT_NEAR(Values()[SawwoodTons], 200 * 58.5 / 2000.0, 1e-9);
    // And with no plug-in bound at all.
    UnbindStemProfilePlugIn();
    Tally(4, 249);
    EXPECT_NEAR(Values()[SawwoodTons], 200 * 58.5 / 2000.0, 1e-9);
}

}  // namespace
