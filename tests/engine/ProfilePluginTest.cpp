#include "engine/profiles/ProfilePlugin.h"

#include "document/model/TreeSegmentString.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/StemProfile.h"
#include "platform/ModuleLoader.h"

#include <gtest/gtest.h>

#include "tests/document/ScratchTestSupport.h"
#include "tests/engine/OnePlotDocument.h"

#include <memory>
#include <thread>

#include <cstring>

namespace {

const std::string kModules = QV_ENGINE_TEST_MODULES;

template <typename T>
T PlugInEntry(const char* name) {
    return reinterpret_cast<T>(GetModuleEntry(StemProfilePlugIn.Module, name));
}

template <typename T>
T At(const unsigned char* bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

class ProfilePluginTest : public ::testing::Test {
protected:
    void SetUp() override { UnbindStemProfilePlugIn(); }
    void TearDown() override {
        ProfileCallbackTarget = nullptr;
        UnbindStemProfilePlugIn();
    }

    void BindFull() {
        ASSERT_TRUE(BindStemProfilePlugIn("QvTestStemProfile.dll"));
        PlugInEntry<void (*)(int)>("QvTestSetMode")(0);
    }

    // A pulpwood or sawlog tree of plug-in function 249 (index 1).
    void LoadTree(CCruiseCalc& calc, int category) {
        calc.ProfileEquationNumber = 249;
        calc.Dbh = 14.0f;
        calc.TotalHeight = 80.0f;
        calc.MerchHeight = 40.0f;
        calc.MerchTop = 6.0f;
        calc.HeightSolveTop = 5.5f;
        calc.HeightRecordTop = 4.0f;
        calc.TreeSpeciesIndex = 17;
        calc.TreeGroup = 3;
        calc.ProductCategory = category;
        calc.PlotSpecialConvention = 25;
        calc.ProductWeightPerCubicUnit[0] = 58.5f;
        calc.ProductWeightPerCord[0] = 5450.0f;
        calc.ProductWeightPerCubicUnit[2] = 60.0f;
        calc.ProductWeightPerCord[2] = 5600.0f;
        calc.ProductWeightIsInsideBark[2] = 1;
        calc.WeightPerCubicUnit = 50.0f;
        calc.WeightPerCord = 5000.0f;
        const unsigned short tops[5] = {10, 11, 12, 13, 14};
        for (int i = 0; i < 5; ++i) calc.PulpwoodInTopsOptions[i] = tops[i];
    }
};

TEST_F(ProfilePluginTest, BindingKeepsOnlyUsableModules) {
    struct Case {
        std::string module;
        bool bound;
        int profiles;
        int volumes;
    };
    const Case cases[] = {
        {"QvTestStemProfile.dll", true, 3, 2},  // by name, from the plug-in folder
        {kModules + "/plugin_no_diameter/QvTestStemProfile.dll", false, 0, 0},
        {kModules + "/plugin_no_dib/QvTestStemProfile.dll", false, 0, 0},  // P = 3 without QVProfileDibx
        {kModules + "/plugin_no_diameter_zero/QvTestStemProfile.dll", true, 0, 2},
        {kModules + "/plugin_no_volume/QvTestStemProfile.dll", false, 0, 0},
        {kModules + "/plugin_init_fails/QvTestStemProfile.dll", false, 0, 0},
        {kModules + "/plugin_big_count/QvTestStemProfile.dll", false, 0, 0},  // 501 functions: refused
        {kModules + "/nowhere/QvTestStemProfile.dll", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(BindStemProfilePlugIn(c.module), c.bound);
        EXPECT_EQ(StemProfilePlugIn.Module != nullptr, c.bound);
        EXPECT_EQ(PlugInProfileCount, c.profiles);
        EXPECT_EQ(PlugInVolumeCount, c.volumes);
        if (!c.bound) {
            EXPECT_EQ(StemProfilePlugIn.QVProfileDobx, nullptr);
            EXPECT_EQ(StemProfilePlugIn.QVProfileGetVolumes, nullptr);
            EXPECT_EQ(ProfileCatalogue.ProfileKind[248], 0);
        }
    }

    // Bound without diameter entries: a profile number never reaches them.
    ASSERT_TRUE(BindStemProfilePlugIn(kModules + "/plugin_no_diameter_zero/QvTestStemProfile.dll"));
    float d = -1.0f;
    EXPECT_FALSE(PlugInProfileDiameter(false, 0, 14.0f, 80.0f, 10.0f, d));
    EXPECT_EQ(d, -1.0f);

    ASSERT_TRUE(BindStemProfilePlugIn("QvTestStemProfile.dll"));
    EXPECT_EQ(StemProfilePlugIn.ProfileNames, (std::vector<std::string>{"Taper A", "Taper B", "Taper C"}));
    EXPECT_EQ(StemProfilePlugIn.VolumeNames, (std::vector<std::string>{"Volume A", "Volume B"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ProfileCatalogue.ProfileKind[248 + i], i + 1);
        EXPECT_EQ(ProfileCatalogue.ProfileClassByte[248 + i], i + 7);
    }
    EXPECT_EQ(ProfileCatalogue.ProfileKind[247], 2);  // built-in entries untouched
    UnbindStemProfilePlugIn();
    EXPECT_EQ(PlugInProfileCount, 0);
    EXPECT_EQ(ProfileCatalogue.ProfileKind[248], 0);
}

TEST_F(ProfilePluginTest, DiameterEntriesArgumentsAndBounds) {
    float d = -1.0f;
    EXPECT_FALSE(PlugInProfileDiameter(false, 0, 14.0f, 80.0f, 10.0f, d));  // nothing bound
    BindFull();
    ASSERT_TRUE(PlugInProfileDiameter(false, 2, 14.0f, 80.0f, 10.0f, d));
    EXPECT_FLOAT_EQ(d, 14.0f - 1.0f + 0.02f);
    float args[4];
    PlugInEntry<void (*)(float*)>("QvTestLastDiameterCall")(args);
    EXPECT_EQ(args[0], 2.0f);
    EXPECT_EQ(args[1], 14.0f);
    EXPECT_EQ(args[2], 80.0f);
    EXPECT_EQ(args[3], 10.0f);
    ASSERT_TRUE(PlugInProfileDiameter(true, 0, 14.0f, 80.0f, 10.0f, d));
    EXPECT_FLOAT_EQ(d, 0.9f * 13.0f);
    EXPECT_FALSE(PlugInProfileDiameter(false, 3, 14.0f, 80.0f, 10.0f, d));
    EXPECT_FALSE(PlugInProfileDiameter(true, -1, 14.0f, 80.0f, 10.0f, d));

    // Through the dispatch: number 249 is index 1; 251 is beyond the count.
    CCruiseCalc calc;
    calc.Dbh = 14.0f;
    calc.TotalHeight = 80.0f;
    calc.ProfileEquationNumber = 249;
    EXPECT_FLOAT_EQ(calc.ProfileDob(20.0f), 14.0f - 2.0f + 0.01f);
    EXPECT_EQ(calc.ProfileEquationNumber, 249);
    calc.ProfileEquationNumber = 251;
    calc.ProfileDob(20.0f);
    EXPECT_EQ(calc.ProfileEquationNumber, 3);
}

// A compiled tree on a plug-in function tells the plug-in how the document
// measures form class (byte 48 of the tree record).
TEST_F(ProfilePluginTest, TreeRecordCarriesTheDocumentsFormClassMeasurement) {
    BindFull();
    auto sends = PlugInEntry<int (*)()>("QvTestTreeDataSends");
    auto treeData = PlugInEntry<void (*)(int, unsigned char*)>("QvTestTreeData");
    for (const std::uint8_t insideBark : {1, 0}) {
        qvtest::InstanceFolders folders("Z_fcm_");
        auto doc = std::make_unique<CQuorvelDoc>();
        ASSERT_TRUE(qvtest::OneTreeDocument(*doc, 249, insideBark, 14.0f, 40.0f, 78.0f));
        const int before = sends();
        auto calc = std::make_unique<CCruiseCalc>();
        qvtest::CompileOnePlot(*doc, *calc);
        ASSERT_GT(sends(), before);
        unsigned char record[sizeof(ProfileTreeData)];
        treeData((sends() - 1) % 2, record);
        EXPECT_EQ(At<std::int32_t>(record, 48), insideBark);
    }
}

TEST_F(ProfilePluginTest, TreeRecordOfBothSends) {
    BindFull();
    CCruiseCalc calc;
    LoadTree(calc, 3);
    int merSpecs = 0;
    auto sends = PlugInEntry<int (*)()>("QvTestTreeDataSends");
    const int before = sends();
    ProfileTreeData record;
    calc.FillProfileTreeData(record, 1, &merSpecs);
    calc.SendProfileTreeData(record);

    // Heights settled: the second send rewrites only its own fields.
    calc.TotalHeight = 82.0f;
    calc.Dbh = 14.5f;
    calc.HeightRecordTop = 9.0f;  // not a field of the second send
    calc.FillProfileTreeData(record, 2, &merSpecs);
    calc.SendProfileTreeData(record);

    auto copy = PlugInEntry<void (*)(int, unsigned char*)>("QvTestTreeData");
    ASSERT_EQ(sends() - before, 2);
    unsigned char first[224], second[224];
    copy(before % 2, first);
    copy((before + 1) % 2, second);

    EXPECT_EQ(At<std::int32_t>(first, 0), 1);
    EXPECT_EQ(At<float>(first, 8), 14.0f);
    EXPECT_EQ(At<float>(first, 12), 0.0f);
    EXPECT_EQ(At<float>(first, 16), 40.0f);
    EXPECT_EQ(At<std::int32_t>(first, 52), 3);
    EXPECT_EQ(first[72], 1);  // weight basis of category 3
    EXPECT_EQ(first[75], 1);
    EXPECT_EQ(At<float>(first, 96), 6.0f);  // MerchTop in the first send
    EXPECT_EQ(At<float>(first, 104), 4.0f);
    EXPECT_EQ(At<std::uint16_t>(first, 112), 17);
    EXPECT_EQ(At<std::uint16_t>(first, 114), 3);
    EXPECT_EQ(first[119], 1);  // stump height mode of a new computation object
    const unsigned char tops[5] = {14, 10, 12, 11, 13};  // options [4], [0], [2], [1], [3]
    EXPECT_EQ(std::memcmp(first + 122, tops, 5), 0);
    EXPECT_EQ(At<float>(first, 136), 60.0f);
    EXPECT_EQ(At<float>(first, 140), 5600.0f);
    EXPECT_EQ(At<float>(first, 144), 50.0f);
    EXPECT_EQ(At<float>(first, 148), 5000.0f);
    EXPECT_EQ(At<const void*>(first, 152), &merSpecs);
    EXPECT_EQ(At<std::int32_t>(first, 160), 249);
    EXPECT_EQ(At<std::uint16_t>(first, 174), 25);
    for (std::size_t i = 176; i < 224; ++i) EXPECT_EQ(first[i], 0) << i;

    EXPECT_EQ(second[75], 2);
    EXPECT_EQ(At<float>(second, 8), 14.5f);
    EXPECT_EQ(At<float>(second, 12), 82.0f);
    EXPECT_EQ(At<float>(second, 96), 5.5f);  // HeightSolveTop in the second send
    EXPECT_EQ(At<float>(second, 104), 4.0f);  // kept from the first send
    EXPECT_EQ(At<std::uint16_t>(second, 112), 17);
}

TEST_F(ProfilePluginTest, PlugInMerchandizesThroughTheVolumeRequest) {
    BindFull();
    CCruiseCalc calc;
    LoadTree(calc, 3);
    int merSpecs = 0;
    calc.ExportGroupMerSpecsRecord = &merSpecs;
    ProfileTreeData record;
    calc.FillProfileTreeData(record, 1, &merSpecs);
    ProfileVolumeRequest request;
    void* blocks[4] = {&calc, nullptr, nullptr, &merSpecs};
    calc.FillProfileVolumeRequest(request, record, 1, blocks);

    EXPECT_EQ(request.ResultFlag, 0);
    EXPECT_EQ(request.PlugInProfileCount, 3);
    EXPECT_EQ(request.HeightPredictionFlag, 1);
    EXPECT_EQ(request.ProfileEquationNumber, 249);
    EXPECT_EQ(request.TotalHeight, &calc.TotalHeight);
    EXPECT_EQ(request.ProfileKind, ProfileCatalogue.ProfileKind);
    EXPECT_EQ(request.BarkRatioTable, calc.BarkRatios);
    EXPECT_EQ(request.ExportBlocks[3], &merSpecs);
    // A sawlog tree: the group's general factors first, the category's second.
    EXPECT_EQ(request.PulpOrGroupWeightPerCubic, 50.0);
    EXPECT_EQ(request.PulpOrGroupWeightPerCord, 5000.0);
    EXPECT_EQ(request.CategoryWeightPerCubicD, 60.0);
    EXPECT_EQ(request.CategoryWeightPerCordD, 5600.0);
    for (int i = 0; i < kProfileCallbackCount; ++i) EXPECT_NE(request.Callbacks[i], nullptr) << i;

    std::string segment = ExpandSegmentString(1.25f, 0, 0, 0.0f, 0);
    ASSERT_TRUE(calc.PlugInMerchandizeTree(record, segment, request));
    EXPECT_EQ(ProfileCallbackTarget, nullptr);
    EXPECT_EQ(calc.MerchHeight, 33.0f);
    EXPECT_EQ(calc.TreeSawCubicOb, 123.0);
    EXPECT_EQ(calc.TreeSawWeightDefect, 7.0);
    EXPECT_EQ(calc.TreeSawLength, 32.0);
    EXPECT_EQ(PlugInEntry<const void* (*)()>("QvTestLastMerSpecs")(), &merSpecs);

    // The callbacks reached this computation object.
    float results[4];
    PlugInEntry<void (*)(float*)>("QvTestCallbackResults")(results);
    EXPECT_FLOAT_EQ(results[0], 14.0f - 0.45f + 0.01f);
    EXPECT_FLOAT_EQ(results[1], 0.9f * (14.0f - 0.45f + 0.01f));
    EXPECT_EQ(results[2], 1.0f);
    EXPECT_EQ(results[3], 1.25f);  // the stump height packed at offset 10
}

TEST_F(ProfilePluginTest, MerchandizedOnlyWithResultOneAndTheFlagSet) {
    BindFull();
    CCruiseCalc calc;
    LoadTree(calc, 1);
    ProfileTreeData record;
    calc.FillProfileTreeData(record, 1, nullptr);
    ProfileVolumeRequest request;
    calc.FillProfileVolumeRequest(request, record, 0, nullptr);
    // A pulpwood tree carries its category's factors in both pairs.
    EXPECT_EQ(request.PulpOrGroupWeightPerCubic, 58.5);
    EXPECT_EQ(request.PulpOrGroupWeightPerCord, 5450.0);
    EXPECT_EQ(request.CategoryWeightPerCubicD, 58.5);

    auto setMode = PlugInEntry<void (*)(int)>("QvTestSetMode");
    setMode(1);  // returns 1, flag left 0
    EXPECT_FALSE(calc.PlugInMerchandizeTree(record, "", request));
    calc.FillProfileVolumeRequest(request, record, 0, nullptr);
    setMode(2);  // sets the flag but returns 0
    EXPECT_FALSE(calc.PlugInMerchandizeTree(record, "", request));

    UnbindStemProfilePlugIn();
    calc.FillProfileVolumeRequest(request, record, 0, nullptr);
    EXPECT_FALSE(calc.PlugInMerchandizeTree(record, "", request));
    calc.SendProfileTreeData(record);  // nothing bound: nothing happens
    EXPECT_EQ(request.PlugInProfileCount, 0);
}

}  // namespace

// Every slot reaches its own operation of the live computation object with
// the plug-in's arguments in order; the two volume slots add no deduction.
TEST_F(ProfilePluginTest, CallbackSlotsForwardToTheLiveComputation) {
    BindFull();
    CCruiseCalc calc;
    LoadTree(calc, 3);
    void* slots[kProfileCallbackCount] = {};
    FillProfileCallbackTable(slots);
    for (int i = 0; i < kProfileCallbackCount; ++i) EXPECT_NE(slots[i], nullptr) << i;
    const auto slot = [&](int i, auto type) { return reinterpret_cast<decltype(type)>(slots[i]); };

    ProfileCallbackTarget = &calc;
    // Slot 4 at breast height: the profile's own outside-bark dbh.
    EXPECT_FLOAT_EQ(slot(ProfileCallbackDob, ProfileDiameterCallback{})(4.5f), 14.0f - 0.45f + 0.01f);
    EXPECT_FLOAT_EQ(slot(ProfileCallbackDib, ProfileDiameterCallback{})(4.5f), calc.ProfileDib(4.5f));
    EXPECT_EQ(slot(ProfileCallbackSpeciesIndex, ProfileSpeciesIndexCallback{})(), calc.ProfileSpeciesIndex());
    EXPECT_EQ(slot(ProfileCallbackSawlogProductClass, ProfileSawlogProductClassCallback{})(0, 3),
              calc.SawlogProductClass(0, 3));

    struct Search {
        int slot;
        float (CCruiseCalc::*op)(float, float, float);
    };
    for (const Search& s : {Search{ProfileCallbackHeightToTopDiameter, &CCruiseCalc::HeightToTopDiameter},
                            Search{ProfileCallbackBisectHeight, &CCruiseCalc::BisectHeightToDiameter},
                            Search{ProfileCallbackFindHeightOfDiameter, &CCruiseCalc::FindHeightOfDiameterByBisection},
                            Search{ProfileCallbackSolveFormClassHeight, &CCruiseCalc::SolveTotalHeightFromFormClass},
                            Search{ProfileCallbackSolveFormClassProfileHeight,
                                   &CCruiseCalc::SolveProfileHeightFromFormClass}}) {
        SCOPED_TRACE(s.slot);
        const float viaSlot = slot(s.slot, ProfileHeightSearchCallback{})(8.0f, 4.5f, 70.0f);
        EXPECT_EQ(viaSlot, (calc.*s.op)(8.0f, 4.5f, 70.0f));
    }
    EXPECT_EQ(slot(ProfileCallbackSolveTotalHeight, ProfileSolveHeightCallback{})(6.0f, 40.0f),
              calc.SolveTotalHeight(6.0f, 40.0f));
    EXPECT_EQ(slot(ProfileCallbackSolveProfileHeight, ProfileSolveHeightCallback{})(6.0f, 40.0f),
              calc.SolveProfileHeight(6.0f, 40.0f));

    // Board feet and cubic feet between two heights, never with a deduction.
    const double international = slot(ProfileCallbackInternationalVolume, ProfileInternationalCallback{})(1.0f, 41.0f);
    EXPECT_EQ(international, calc.InternationalQuarterInchVolume(1.0f, 41.0f, 0.0f));
    EXPECT_GT(international, calc.InternationalQuarterInchVolume(1.0f, 41.0f, 1.0f));
    double ob = -1.0, ib = -1.0, directOb = 0.0, directIb = 0.0;
    slot(ProfileCallbackCubicVolume, ProfileCubicVolumeCallback{})(1.0f, 41.0f, &ob, &ib, 0.0f);
    calc.CubicVolumeBetweenHeights(1.0f, 41.0f, directOb, directIb, 0.0f, 0.0f);
    EXPECT_EQ(ob, directOb);
    EXPECT_EQ(ib, directIb);
    EXPECT_GT(ob, ib);
    EXPECT_GT(ib, 0.0);

    // Slot 1: the prediction's height, its top and its not-fitted flag as a
    // 32-bit int where the plug-in pointed.
    float top = 0.0f, flagWord = 0.0f, directTop = 0.0f;
    int directFlag = -1;
    const float predicted = slot(ProfileCallbackPredictHeight, ProfilePredictHeightCallback{})(6.0f, &top, &flagWord);
    EXPECT_EQ(predicted, calc.PredictTreeHeight(6.0f, directTop, directFlag));
    EXPECT_GE(predicted, 6.5f);
    EXPECT_EQ(top, directTop);
    std::int32_t flag = -1;
    std::memcpy(&flag, &flagWord, sizeof flag);
    EXPECT_EQ(flag, directFlag);
    EXPECT_EQ(flag, 1);  // no fitted group model

    // Slot 0: no pattern gives -1, a pattern without length -2.
    const auto pattern = slot(ProfileCallbackQuickGradePattern, ProfileQuickGradePatternCallback{});
    float merch = -5.0f, gradeTop = -5.0f;
    calc.CurrentSegmentString = ExpandSegmentString(1.0f, 0, 0, 0.0f, 0);
    EXPECT_EQ(pattern(&merch, &gradeTop), -1);
    calc.CurrentSegmentString[0] = 1;
    EXPECT_EQ(pattern(&merch, &gradeTop), -2);
    PackFloatIntoString(static_cast<int>(kSegmentStart) + 1, 16.0f, calc.CurrentSegmentString);
    const int kind = pattern(&merch, &gradeTop);
    float directMerch = 0.0f, directGradeTop = 0.0f, third = 0.0f;
    EXPECT_EQ(kind, calc.ReadQuickGradePattern(directMerch, directGradeTop, third));
    EXPECT_GE(kind, 0);
    EXPECT_EQ(merch, directMerch);
    EXPECT_EQ(gradeTop, directGradeTop);
    EXPECT_GT(merch, 16.0f);

    // Slots 8 and 9 answer the same with or without a computation object.
    std::string segment = ExpandSegmentString(1.25f, 0, 0, 0.0f, 0);
    const char* text = segment.data();
    const auto unpack = slot(ProfileCallbackUnpackFloat, ProfileUnpackFloatCallback{});
    const auto category = slot(ProfileCallbackIsGroupProductCategory, ProfileGroupCategoryCallback{});
    const int withObject = category(3, 2, -1);
    for (CCruiseCalc* target : {&calc, static_cast<CCruiseCalc*>(nullptr)}) {
        ProfileCallbackTarget = target;
        float stump = 0.0f;
        EXPECT_EQ(unpack(10, &stump, &text), 14);
        EXPECT_EQ(stump, 1.25f);
        EXPECT_EQ(unpack(198, &stump, &text), 202);  // past the string: 0
        EXPECT_EQ(stump, 0.0f);
        EXPECT_EQ(category(3, 2, -1), withObject);
    }
    // Without a computation object the tree's slots answer nothing.
    EXPECT_EQ(pattern(&merch, &gradeTop), -1);
    EXPECT_EQ(slot(ProfileCallbackDob, ProfileDiameterCallback{})(4.5f), 0.0f);
}

namespace {

// The callbacks reach the computation of the thread that called the plug-in:
// a target set on one thread is not another thread's.
TEST(ProfileCallbackTargetTest, EachThreadReachesItsOwnComputation) {
    auto mine = std::make_unique<CCruiseCalc>();
    auto theirs = std::make_unique<CCruiseCalc>();
    for (CCruiseCalc* c : {mine.get(), theirs.get()}) {
        c->ProfileEquationNumber = 3;
        c->TotalHeight = c->ProfileHeight = 80.0f;
    }
    mine->Dbh = 14.0f;
    theirs->Dbh = 22.0f;
    void* slots[kProfileCallbackCount] = {};
    FillProfileCallbackTable(slots);
    const auto dob = reinterpret_cast<ProfileDiameterCallback>(slots[ProfileCallbackDob]);
    ProfileCallbackTarget = mine.get();
    float seenBeforeSetting = -1.0f, theirsSeen = 0.0f;
    std::thread other([&] {
        seenBeforeSetting = dob(30.0f);
        ProfileCallbackTarget = theirs.get();
        theirsSeen = dob(30.0f);
    });
    other.join();
    EXPECT_EQ(seenBeforeSetting, 0.0f) << "no target on a thread that set none";
    EXPECT_EQ(theirsSeen, theirs->ProfileDob(30.0f));
    EXPECT_EQ(ProfileCallbackTarget, mine.get());
    EXPECT_EQ(dob(30.0f), mine->ProfileDob(30.0f));
    ProfileCallbackTarget = nullptr;
}

}  // namespace
