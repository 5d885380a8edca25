#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/TariffStore.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "engine/TreeHandOffs.h"
#include "engine/compilation/StandTallies.h"
#include "engine/profiles/VolumeFunctions.h"
#include "platform/ModuleLoader.h"
#include "platform/StringTable.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/engine/StemTestSupport.h"

namespace {

// A merchantable tree on a 0.2-acre plot of a plot cruise, measured on a
// straight-tapered stem (dib 14 - 0.2 h, dob one inch more).
class TreeCompute : public ::testing::Test {
protected:
    std::unique_ptr<CCruiseCalc> owner = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *owner;
    qvtest::LinearTaperStem stem{14.0f, 0.2f, 1.0f};

    void SetUp() override
    {
        MeasurementSystem = 0;
        FvsBuildMode = 0;
        c.SetDefaultGroupModels();
        c.StemOverride = &stem;
        c.AssignedEquationNumber = c.ProfileEquationNumber = 0;
        c.Dbh = 14.1f;
        c.TotalHeight = 75.0f;
        c.TreeCount = 1;
        c.PlotSize = 0.2;
        c.HeightRecordTop = 4.0f;
        c.MerchHeight = c.RecordedMerchHeight = 40.0f;
        c.FormClass = c.RecordedFormClass = 80.0f;
        for (int k = 0; k < 4; ++k) {
            c.ProductEnabled[k] = 1;
            c.ProductPulpwoodTop[k] = 4.0f;
            c.ProductMaxMerchLength[k] = 9999.0f;
            c.ProductMaxEndDiameter[k] = 9999.9f;
            c.ProductStumpHeights[k] = 1.0f;
            c.ProductMinLogLength[k] = 8.0f;
            c.WeightPerCubicFoot[k] = 30.0f;
        }
        const float thresholds[4] = {5, 9, 11, 13};
        std::copy(thresholds, thresholds + 4, c.ProductThresholdDbh);
        const float tops[4] = {12, 8, 6, 4};  // large, medium, small, pulpwood
        std::copy(tops, tops + 4, c.ProductTopDiameter);
        const float nominal[4] = {16, 16, 16, 8};
        std::copy(nominal, nominal + 4, c.ProductNominalLogLength);
    }
    void TearDown() override
    {
        MeasurementSystem = 0;
        FvsBuildMode = 0;
    }
};

TEST_F(TreeCompute, StandardBuckingIsTalliedWithTheTreesFactorAndWeights)
{
    c.ComputeTree();
    ASSERT_EQ(c.TallyCount, 1);
    EXPECT_EQ(c.LastTallyCategory, 4);  // 14.1 in with a 13-inch large-sawlog threshold
    EXPECT_EQ(c.LastTallyGraded, 0);
    EXPECT_EQ(c.LastTallyPattern, -1);
    EXPECT_EQ(c.ErrorEntryCount, 0) << c.LastErrorText;
    EXPECT_FALSE(c.TreeLogs.empty());
    EXPECT_GT(c.TreeSawCubicOb, 0.0);
    EXPECT_EQ(c.StumpHeightUsed, 1.0f);
    // One tree on 0.2 acre stands for 5 per acre. The tally leaves the
    // tree's volume members per acre, for the tree export that follows.
    EXPECT_DOUBLE_EQ(c.TalliedTrees, 5.0);
    ASSERT_DOUBLE_EQ(c.ExpansionFactor, 5.0);
    const double dbh = 14.1f;
    EXPECT_NEAR(c.TalliedBasalArea, 0.005454154 * dbh * dbh * 5.0, 1e-9);
    EXPECT_NEAR(c.TalliedCubicOb, c.TreePulpCubicOb + c.TreeSawCubicOb, 1e-9);
    // Bole weight by percentages: 30 lb per cubic foot of stem, in tons per acre.
    EXPECT_NEAR(c.TreeWeightValues[5], 30.0 * c.TreeTotalCubicOb * 5.0 / 2000.0, 1e-9);
    EXPECT_EQ(c.ComputedTreeCount, 1);
    EXPECT_EQ(c.ProductTreeCount[3], 1);

    // The driver hands bucking what bucking alone would see for this tree.
    auto direct = std::make_unique<CCruiseCalc>();
    CCruiseCalc& d = *direct;
    d.StemOverride = &stem;
    d.Dbh = 14.1f;
    d.TotalHeight = c.TotalHeight;
    d.ProfileHeight = c.ProfileHeight;
    d.MerchHeight = 40.0f;
    d.MerchTop = 4.0f;
    std::copy(std::begin(c.ProductEnabled), std::end(c.ProductEnabled), d.ProductEnabled);
    std::copy(std::begin(c.ProductPulpwoodTop), std::end(c.ProductPulpwoodTop), d.ProductPulpwoodTop);
    std::copy(std::begin(c.ProductTopDiameter), std::end(c.ProductTopDiameter), d.ProductTopDiameter);
    std::copy(std::begin(c.ProductNominalLogLength), std::end(c.ProductNominalLogLength), d.ProductNominalLogLength);
    std::copy(std::begin(c.ProductMaxEndDiameter), std::end(c.ProductMaxEndDiameter), d.ProductMaxEndDiameter);
    d.ProductCategory = 4;
    d.StumpHeightUsed = 1.0f;
    d.SetProductLimits(4, 6, 8, 12);
    d.MaxMerchLength = 9999.0f;
    d.MinLogLength = 8.0f;
    d.HeightRecordTop = 4.0f;
    d.BuckStandard(0);
    EXPECT_GT(d.TreeSawCubicOb, 0.0);
    EXPECT_DOUBLE_EQ(c.TreeSawCubicOb, 5.0 * d.TreeSawCubicOb);
    EXPECT_DOUBLE_EQ(c.TreeInternational, 5.0 * d.TreeInternational);
    EXPECT_NEAR(c.TalliedCubicOb, 5.0 * (d.TreePulpCubicOb + d.TreeSawCubicOb), 1e-9);
    EXPECT_EQ(c.TreeLogs.size(), d.TreeLogs.size());
}

TEST_F(TreeCompute, ReproductionIsTalliedByClassOrExported)
{
    c.IsReproduction = 1;
    c.MerchHeight = 0;
    c.Dbh = 3.6f;
    c.ReproPlotSize = 0.01f;
    c.TreeCount = 2;
    c.ComputeTree();
    EXPECT_NEAR(c.ReproClassTally[4], 200.0, 1e-3);  // floor(3.6 + 0.49)
    EXPECT_EQ(c.ExportCount, 1);
    EXPECT_EQ(c.LastExportClass, 4);
    EXPECT_EQ(c.TallyCount, 0);

    // Metric: 9.144 cm, class 9 (limit 25).
    c.Settings.MeasurementSystem = 1;
    c.ReproClassLimit = 25;
    c.ComputeTree();
    EXPECT_NEAR(c.ReproClassTally[9], 200.0, 1e-3);
    // Limited to the last class.
    c.ReproClassLimit = 5;
    c.ComputeTree();
    EXPECT_NEAR(c.ReproClassTally[4], 400.0, 1e-3);

    // An off-plot reproduction row with a height is exported with factor 0 only.
    c.Settings.MeasurementSystem = 0;
    c.IsOffPlot = 1;
    c.RadialGrowth = 0.2f;
    c.ComputeTree();
    EXPECT_EQ(c.LastExportFactor, 0.0);
    EXPECT_EQ(c.IsReproduction, 0);
    EXPECT_EQ(c.TallyCount, 0);
}

TEST_F(TreeCompute, CountPointRowsAreTalliedByCountOnly)
{
    c.PlotKind = 3;
    c.PlotSize = 10.0;  // basal-area factor
    c.Dbh = 10.0f;
    c.DoubleSampleTotalBa = 1;
    c.TreeCount = 0;
    c.ComputeTree();
    EXPECT_EQ(c.TallyCount, 0);
    c.TreeCount = 2;
    c.ProductCategory = 4;
    c.ComputeTree();
    EXPECT_EQ(c.TallyCount, 1);
    EXPECT_EQ(c.LastTallyCategory, 2);
    EXPECT_NEAR(c.TalliedTrees, 2 * 10.0 * 183.346494 / 100.0, 1e-6);
    EXPECT_TRUE(c.TreeLogs.empty());
}

TEST_F(TreeCompute, StumpPlotTreeGetsItsDbhFromTheStump)
{
    c.CruiseType = 3;
    c.Dbh = 0.0f;
    c.StumpDiameter = 1.0f;
    c.ComputeTree();
    EXPECT_EQ(c.MeasuredDbh, 2.0f);  // 0.875 raised to the minimum of 2
    c.StumpDiameter = 16.0f;
    c.Dbh = 0.0f;
    c.ComputeTree();
    EXPECT_FLOAT_EQ(c.MeasuredDbh, 14.0f);
}

TEST_F(TreeCompute, SubMerchantableTreeOnItsOwnPlot)
{
    c.Dbh = 4.0f;  // below every threshold
    c.MerchHeight = 0.0f;
    c.SubMerchPlotSize = 0.1;
    c.ComputeTree();
    EXPECT_NEAR(c.SubMerchClassTally[4][0], 10.0, 1e-9);
    EXPECT_NEAR(c.SubMerchClassTally[4][1], 0.0054541 * 10.0 * 16.0, 1e-9);
    EXPECT_EQ(c.TreeIsSubMerch, 1);
    EXPECT_GE(c.MerchHeight, 10.0f);
    EXPECT_EQ(c.TallyCount, 0);
    EXPECT_EQ(c.ExportCount, 1);
    EXPECT_EQ(c.LastExportFactor, 10.0);
    EXPECT_GT(c.TreeWeightValues[11], 0.0);  // stem volume to the estimated height
    EXPECT_EQ(c.ProfileEquationNumber, 0);  // restored after the volume
}

float g_projected = 13.0f;
int FakeGrowthModule(int mode, int, void*, void* reply)
{
    auto* r = static_cast<unsigned char*>(reply);
    const double dbh = g_projected;
    r[1] = 1;
    std::memcpy(r + 8, &dbh, 8);
    return mode == 1 ? 1 : 0;
}

TEST_F(TreeCompute, ProjectionSpreadsATreeOverTwoClasses)
{
    c.ProjectionRun = 1;
    c.ProjectionClassSpread = 1002;
    c.GrowthModelState[0] = 2;
    c.GrowthProcedureEntry = &FakeGrowthModule;
    c.Dbh = 10.0f;
    c.ComputeTree();
    ASSERT_EQ(c.PassCount, 2);
    EXPECT_FLOAT_EQ(c.PassDbh[0], 12.0f);
    EXPECT_FLOAT_EQ(c.PassDbh[1], 14.0f);
    EXPECT_DOUBLE_EQ(c.PassWeight[0], 0.5);
    EXPECT_DOUBLE_EQ(c.PassWeight[1], 0.5);
    EXPECT_EQ(c.TallyCount, 2);
    EXPECT_EQ(c.MeasuredDbh, 10.0f);
    // Both passes keep the recorded dbh's expansion on a point.
    EXPECT_EQ(c.ComputedTreeCount, 1);

    // A projection that does not grow the tree keeps one pass at the recorded dbh.
    g_projected = 9.0f;
    c.Dbh = 10.0f;
    c.ComputeTree();
    EXPECT_EQ(c.PassCount, 1);
    EXPECT_EQ(c.PassDbh[0], 10.0f);
}

TEST_F(TreeCompute, GradedTreeOnAVolumeFunctionIsBuckedOnTheFallbackProfile)
{
    c.AssignedEquationNumber = c.ProfileEquationNumber = 2005;
    std::string segment(200, '\0');
    segment[0] = 1;
    c.CurrentSegmentString = segment;
    c.ComputeTree();
    EXPECT_EQ(c.ProfileEquationNumber, 3);
    ASSERT_GE(c.ErrorEntryCount, 1);
    EXPECT_EQ(c.TallyCount, 1);
    EXPECT_EQ(c.LastTallyGraded, 1);
}

TEST_F(TreeCompute, ShortVolumeFunctionTreeIsCull)
{
    c.AssignedEquationNumber = c.ProfileEquationNumber = 2005;
    c.MerchHeight = 4.4f;
    c.ProductStumpHeights[3] = 0.3f;
    c.ComputeTree();
    EXPECT_EQ(c.TreeStatusCode, 5);
    EXPECT_EQ(c.TreeIsCull, 1);
    EXPECT_EQ(c.LastTallyCategory, 5);
    EXPECT_EQ(c.LastTallyPattern, -1);
}

TEST_F(TreeCompute, PlugInVolumeFunctionBeyondThePlugInFallsBackToEquation2000)
{
    PlugInVolumeCount = 5;
    c.AssignedEquationNumber = c.ProfileEquationNumber = 3010;
    c.ComputeTree();
    EXPECT_EQ(c.ProfileEquationNumber, 2000);
    EXPECT_NE(c.LastErrorText.find("2000"), std::string::npos);  // no store in this run
    PlugInVolumeCount = 0;
}

// Special convention 1 keeps only the program's own form-class functions:
// a plug-in function is replaced by 97 or 96 even when the plug-in calls it
// a form-class one.
TEST_F(TreeCompute, ConventionOneReplacesPlugInFunctionsWhateverTheirKind)
{
    const unsigned char keptKind = ProfileCatalogue.ProfileKind[250];
    ProfileCatalogue.ProfileKind[250] = 4;
    const struct {
        const char* code;
        int assigned;
        int expected;
    } cases[] = {
        {"150", 250, 97},
        {"350", 250, 96},
        {"150", 95, 95},  // a form-class function of the program's own stays
    };
    for (const auto& k : cases) {
        c.SpecialConvention = 1;
        std::memset(c.TreeSpeciesCode, 0, sizeof c.TreeSpeciesCode);
        std::memcpy(c.TreeSpeciesCode, k.code, std::strlen(k.code));
        c.AssignedEquationNumber = c.ProfileEquationNumber = k.assigned;
        c.MerchHeight = 0.0f;
        c.SawlogHeight = 30.0f;
        c.PulpwoodHeight = 0.0f;
        c.ProductCategory = 0;
        c.ComputeTree();
        EXPECT_EQ(c.AssignedEquationNumber, k.expected) << k.code << " " << k.assigned;
    }
    ProfileCatalogue.ProfileKind[250] = keptKind;
}

// A tree on one of the plug-in's volume functions gets the volumes the
// plug-in answers, after a tree record naming the function went out; a
// negative value counts as 0.
TEST_F(TreeCompute, PlugInVolumeFunctionAnswersFromItsTreeRecord)
{
    ASSERT_TRUE(BindStemProfilePlugIn("QvTestStemProfile.dll"));
    auto sends = reinterpret_cast<int (*)()>(GetModuleEntry(StemProfilePlugIn.Module, "QvTestTreeDataSends"));
    auto treeData = reinterpret_cast<void (*)(int, unsigned char*)>(
        GetModuleEntry(StemProfilePlugIn.Module, "QvTestTreeData"));
    c.StemOverride = nullptr;
    c.AssignedEquationNumber = c.ProfileEquationNumber = 3001;  // the plug-in's second volume function
    const int before = sends();
    c.ComputeTree();
    EXPECT_EQ(c.ProfileEquationNumber, 3001);
    EXPECT_EQ(c.LastErrorText, "");
    ASSERT_EQ(sends() - before, 1);
    unsigned char record[sizeof(ProfileTreeData)];
    treeData(before % 2, record);
    std::int32_t words[2];
    std::memcpy(words, record, sizeof words);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 1);
    float dbh = 0.0f;
    std::memcpy(&dbh, record + 8, sizeof dbh);
    EXPECT_EQ(dbh, c.Dbh);
    // Per acre after the tally (5 trees): slot 0 is 40 + 1 + 10, the
    // negative sawlog slot 0, so nothing comes off the merchantable cubic.
    EXPECT_EQ(c.TallyCount, 1);
    EXPECT_DOUBLE_EQ(c.TreeSawCubicOb, 0.0);
    EXPECT_DOUBLE_EQ(c.TreePulpCubicOb + c.TreeSawCubicOb, 5.0 * 51.0);
    EXPECT_TRUE(c.TreeLogs.empty());
    UnbindStemProfilePlugIn();
}

TEST_F(TreeCompute, TariffTreesReadTheirRecordOnce)
{
    qvtest::InstanceFolders folders("Z_tree_");
    auto doc = std::make_unique<CQuorvelDoc>();
    ASSERT_EQ(OpenVolumeTariffStore(*doc, 0, 0), 1);
    VolumeTariffRecord t;
    t.name = "T";
    t.definedFlag = 1;
    t.pulpTariffs[0] = 30;
    t.pulpTops[0] = 4;
    ASSERT_TRUE(WriteVolumeTariffRecord(doc->VolumeTariffFile, 5, t));
    CloseVolumeStoreFiles(*doc);
    auto stores = std::make_unique<VolumeFunctionStores>();
    stores->OpenFrom(*doc);
    c.VolumeStores = stores.get();
    c.AssignedEquationNumber = c.ProfileEquationNumber = 6005;
    c.Dbh = 20.0f;
    c.ProductThresholdDbh[1] = c.ProductThresholdDbh[2] = c.ProductThresholdDbh[3] = 99.0f;  // pulpwood
    c.ComputeTree();
    // Tariff 30 to a 4-inch top; the tally leaves the volume per acre (5 trees).
    ASSERT_DOUBLE_EQ(c.ExpansionFactor, 5.0);
    EXPECT_NEAR(c.TreePulpCubicOb / c.ExpansionFactor, 68.84, 5e-3);
    EXPECT_NEAR(c.TalliedCubicOb, 5.0 * 68.84, 0.05);
    // The next tree on the same tariff does not read the store again.
    c.VolumeStores = nullptr;
    c.Dbh = 20.0f;
    c.ProductCategory = 0;
    c.ComputeTree();
    EXPECT_NEAR(c.TreePulpCubicOb / c.ExpansionFactor, 68.84, 5e-3);
    EXPECT_NEAR(c.TalliedCubicOb, 2 * 5.0 * 68.84, 0.1);
    EXPECT_EQ(c.ErrorEntryCount, 0) << c.LastErrorText;
}

TEST_F(TreeCompute, CategoryAboveDefaultAndTopAboveDbhAreLogged)
{
    c.Dbh = 10.0f;  // default category 2
    c.ProductCategory = 4;
    c.MeasurementTop = 12.0f;
    c.MerchHeight = 30.0f;
    std::FILE* f = std::tmpfile();
    c.ErrorFile = f;
    c.ComputeTree();
    std::rewind(f);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f))
        text += buffer;
    std::fclose(f);
    EXPECT_NE(text.find(LoadStringResource(33062)), std::string::npos);
    EXPECT_NE(text.find(LoadStringResource(33076)), std::string::npos);
}

TEST_F(TreeCompute, TreeWithoutUsableNumbersIsLoggedAndNotTallied)
{
    c.Dbh = std::nanf("");
    c.ComputeTree();
    EXPECT_EQ(c.TallyCount, 0);
    EXPECT_EQ(c.ErrorEntryCount, 1);
    c.Dbh = 14.1f;
    c.MerchHeight = std::numeric_limits<float>::infinity();
    c.ComputeTree();
    EXPECT_EQ(c.TallyCount, 0);
    EXPECT_EQ(c.ErrorEntryCount, 2);
    EXPECT_EQ(c.TalliedTrees, 0.0);
}

TEST_F(TreeCompute, GrowthSimulatorModeWritesTheTreeInsteadOfTallying)
{
    FvsBuildMode = 1;
    c.PulpwoodInTopsOptions[0] = 0;
    const int before = FvsTreeInitCount;
    c.ComputeTree();
    EXPECT_EQ(FvsTreeInitCount, before + 1);
    EXPECT_EQ(c.TallyCount, 0);
    EXPECT_EQ(c.ProductEnabled[0], 1);
    EXPECT_EQ(c.PulpwoodInTopsOptions[0], 0);  // restored after bucking
}

// What the tree export sees of the plug-in's own blocks: the record's
// plug-in cruise values (at 568) and its second grade table.
double exportedPlugInValue = -1.0, exportedSecondGrade = -1.0;
void KeepExportedPlugInBlocks(CCruiseCalc& calc, double, double, int, int)
{
    exportedPlugInValue = calc.Tally->PlugInCruiseValues[10];
    exportedSecondGrade = calc.TreeGradeVolumes[3][4];
}

TEST_F(TreeCompute, PlugInMerchandizesItsOwnProfileTrees)
{
    ASSERT_TRUE(BindStemProfilePlugIn("QvTestStemProfile.dll"));
    c.StemOverride = nullptr;
    c.TreeExportHook = KeepExportedPlugInBlocks;
    c.AssignedEquationNumber = c.ProfileEquationNumber = 249;  // the plug-in's second function
    exportedPlugInValue = exportedSecondGrade = -1.0;
    c.ComputeTree();
    EXPECT_EQ(c.ProfileEquationNumber, 249);
    EXPECT_EQ(c.TallyCount, 1);
    // The blocks the plug-in wrote through its request reach the tree's export.
    EXPECT_EQ(exportedPlugInValue, 1234.5);
    EXPECT_EQ(exportedSecondGrade, 67.0);
    // Written by the plug-in, not by bucking; per acre after the tally (5 trees).
    EXPECT_DOUBLE_EQ(c.TreeSawCubicOb, 5.0 * 123.0);
    EXPECT_DOUBLE_EQ(c.TalliedCubicOb, c.TreePulpCubicOb + c.TreeSawCubicOb);
    EXPECT_EQ(c.MerchHeight, 33.0f);
    EXPECT_TRUE(c.TreeLogs.empty());
    UnbindStemProfilePlugIn();

    // The next tree starts without them.
    c.AssignedEquationNumber = c.ProfileEquationNumber = 0;
    c.StemOverride = &stem;
    c.MerchHeight = 40.0f;
    c.ComputeTree();
    EXPECT_EQ(c.TallyCount, 2);
    EXPECT_EQ(exportedPlugInValue, 0.0);
    EXPECT_EQ(exportedSecondGrade, 0.0);
}

// The plug-in's tree record and its volume call both carry the group record
// of the computation object, never a null record; a tree of a built-in
// function, for which no tree record goes out, is offered with it too.
TEST_F(TreeCompute, PlugInReceivesTheGroupsMerSpecsRecord)
{
    ASSERT_TRUE(BindStemProfilePlugIn("QvTestStemProfile.dll"));
    c.StemOverride = nullptr;
    auto sends = reinterpret_cast<int (*)()>(GetModuleEntry(StemProfilePlugIn.Module, "QvTestTreeDataSends"));
    auto treeData = reinterpret_cast<void (*)(int, unsigned char*)>(
        GetModuleEntry(StemProfilePlugIn.Module, "QvTestTreeData"));
    auto lastMerSpecs = reinterpret_cast<const void* (*)()>(GetModuleEntry(StemProfilePlugIn.Module, "QvTestLastMerSpecs"));
    auto requestMerSpecs =
        reinterpret_cast<const void* (*)()>(GetModuleEntry(StemProfilePlugIn.Module, "QvTestLastRequestMerSpecs"));
    const void* record = c.GroupMerSpecs.Bytes.data();
    c.AssignedEquationNumber = c.ProfileEquationNumber = 3;
    c.ComputeTree();
    EXPECT_EQ(lastMerSpecs(), record);
    EXPECT_EQ(requestMerSpecs(), record);
    c.AssignedEquationNumber = c.ProfileEquationNumber = 249;
    c.ComputeTree();
    EXPECT_EQ(lastMerSpecs(), record);
    EXPECT_EQ(requestMerSpecs(), record);
    unsigned char last[sizeof(ProfileTreeData)];
    treeData((sends() - 1) % 2, last);
    const void* sent = nullptr;
    std::memcpy(&sent, last + 152, sizeof sent);
    EXPECT_EQ(sent, record);
    UnbindStemProfilePlugIn();
}

// Under special convention 10 both sends of the tree record and the volume
// request name the stand; under another convention they carry zeros.
TEST_F(TreeCompute, ConventionTenStandIdsReachThePlugInsTreeAndVolumeRecords)
{
    ASSERT_TRUE(BindStemProfilePlugIn("QvTestStemProfile.dll"));
    auto sends = reinterpret_cast<int (*)()>(GetModuleEntry(StemProfilePlugIn.Module, "QvTestTreeDataSends"));
    auto treeData = reinterpret_cast<void (*)(int, unsigned char*)>(
        GetModuleEntry(StemProfilePlugIn.Module, "QvTestTreeData"));
    auto volumeIds = reinterpret_cast<void (*)(std::uint16_t*)>(
        GetModuleEntry(StemProfilePlugIn.Module, "QvTestLastVolumeIds"));
    c.StemOverride = nullptr;
    c.Convention10StandId = 70005;  // only its low half travels: 4469
    c.Convention10Code = 'B';
    const struct {
        unsigned char convention;
        std::uint16_t code, id;
    } cases[] = {{10, 'B', 4469}, {0, 0, 0}};
    for (const auto& k : cases) {
        c.SpecialConvention = k.convention;
        c.AssignedEquationNumber = c.ProfileEquationNumber = 249;
        const int before = sends();
        c.ComputeTree();
        ASSERT_EQ(sends() - before, 2);
        for (int send = 0; send < 2; ++send) {
            unsigned char record[sizeof(ProfileTreeData)];
            treeData((before + send) % 2, record);
            std::uint16_t words[2];
            std::memcpy(words, record + 170, sizeof words);
            EXPECT_EQ(words[0], k.code) << int(k.convention) << " send " << send;
            EXPECT_EQ(words[1], k.id) << int(k.convention) << " send " << send;
        }
        std::uint16_t ids[2];
        volumeIds(ids);
        EXPECT_EQ(ids[0], k.code) << int(k.convention);
        EXPECT_EQ(ids[1], k.id) << int(k.convention);
    }
    UnbindStemProfilePlugIn();
}

TEST_F(TreeCompute, ConventionOneChoosesTheFunctionBySpeciesCode)
{
    c.SpecialConvention = 1;
    std::memcpy(c.TreeSpeciesCode, "150", 4);
    c.MerchHeight = 0.0f;
    c.SawlogHeight = 30.0f;
    c.ComputeTree();
    EXPECT_EQ(c.AssignedEquationNumber, 97);
    EXPECT_EQ(c.ProfileEquationNumber, 97);
    EXPECT_EQ(c.TallyCount, 1);

    // 200-599: function 96, unless the species code names a Mesavage-type function.
    std::memcpy(c.TreeSpeciesCode, "250", 4);
    c.AssignedEquationNumber = c.ProfileEquationNumber = 0;
    c.MerchHeight = 40.0f;
    c.SawlogHeight = 0.0f;
    c.ComputeTree();
    EXPECT_EQ(c.AssignedEquationNumber, 96);
    c.AssignedEquationNumber = c.ProfileEquationNumber = 94;
    c.ComputeTree();
    EXPECT_EQ(c.AssignedEquationNumber, 94);
    // Other codes are left alone.
    std::memcpy(c.TreeSpeciesCode, "600", 4);
    c.AssignedEquationNumber = c.ProfileEquationNumber = 0;
    c.ComputeTree();
    EXPECT_EQ(c.AssignedEquationNumber, 0);
}

}  // namespace
