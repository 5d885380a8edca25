// Tree volumes from the user volume functions: the tariff formula, volume
// equations in English and metric units, the slot rules, ratio equations,
// tariffs, tables, and failed reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/UnitConversion.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "document/stores/VolumeTableStore.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StratumCompilation.h"
#include "engine/profiles/UserProfiles.h"
#include "engine/profiles/VolumeFunctions.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/engine/OnePlotDocument.h"

namespace {

constexpr double kCubicMetresPerCubicFoot = 0.028316846592;  // exact: 0.3048^3

TEST(TariffVolume, PublishedTariffSystemAndTheFormulasLimits) {
    struct Case {
        double dbh, top, tariff, volume;
    };
    const Case cases[] = {
        // Tariff access table: a tariff-30 tree of 20 inches has 68.84 ft3 to a 4-inch top.
        {20, 4, 30, 68.84},
        {12, 4, 30, 22.9457},
        {10, 10, 30, 0.0},    // top not below the dbh
        {20, 12.8, 30, 0.0},  // top at 12.8 inches, where 1 - BA(top) runs out
        {20, 4, 0, 0.0},
        {20, 4, -5, 0.0},
        {20, 0, 30, 30 * 0.005454 * 400},  // no top: tariff x BA
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dbh << " " << c.top << " " << c.tariff);
        EXPECT_NEAR(ComputeTariffVolume(c.dbh, c.top, c.tariff), c.volume, 5e-3);
    }
}

// Evaluates equation slot s of a record at dbh d and height h (form class 1)
// as the computation does: D in inches and H in feet for English
// coefficients, D in centimetres and H in decimetres for metric ones.
double Evaluate(const VolumeEquationEntry& q, double d, double h) {
    const auto& c = q.coefficients;
    if (q.model == 1) return d * d / (c[0] + c[1] / h);
    return c[0] + c[1] * std::pow(d, c[2]) * std::pow(h, c[3]);
}

TEST(VolumeEquationUnits, HonerAndPowerGiveTheSameVolumeInBothSystems) {
    VolumeEquationRecord english;
    english.equations[0] = {1, 0, 1, 0, 0, {2.5, 300.0, 0, 0, 0}};       // Honer, cubic
    english.equations[3] = {0, 0, 1, 0, 0, {0.5, 0.0025, 2.0, 1.0, 0}};  // power, cubic
    english.equations[4] = {0, 0, 1, 0, 0, {0.0, 0.0021, 1.9, 1.05, 0}};
    VolumeEquationRecord metric = english;
    ConvertVolumeEquationUnits(metric, -1, ToMetric);
    for (int s : {0, 3, 4}) {
        for (double d : {8.0, 14.5, 27.0}) {
            const double h = 52.0;
            const double ft3 = Evaluate(english.equations[s], d, h);
            const double m3 = Evaluate(metric.equations[s], d * 2.54, h * 3.048);
            EXPECT_NEAR(m3, ft3 * kCubicMetresPerCubicFoot, ft3 * kCubicMetresPerCubicFoot * 1e-6)
                << "slot " << s << " dbh " << d;
        }
    }
    // And back: the English coefficients return.
    ConvertVolumeEquationUnits(metric, -1, ToEnglish);
    for (int s : {0, 3, 4})
        for (int c = 0; c < 5; ++c)
            EXPECT_NEAR(metric.equations[s].coefficients[c], english.equations[s].coefficients[c],
                        1e-7 * (1 + std::abs(english.equations[s].coefficients[c])));
}

class TreeFixture : public ::testing::Test {
protected:
    CCruiseCalc calc;
    double merchOb = -1, merchIb = -1;

    void SetUp() override {
        calc.Dbh = 10.0f;
        calc.MerchHeight = 50.0f;
        calc.PulpwoodHeight = 50.0f;
        calc.SawlogHeight = 32.0f;
        calc.FormClass = 78.0f;
        calc.ProductCategory = 2;
        calc.PulpwoodTop = 4.0f;
        calc.SawlogTop = 8.0f;
        calc.DefectPercent = 0;
    }
    // Marks the number loaded, as if its record had been read.
    void Use(int number) {
        calc.ProfileEquationNumber = number;
        if (number >= 5000 && number < 6000)
            calc.LoadedRatioEquation = number;
        else if (number >= 6000 && number < 7000)
            calc.LoadedTariff = number;
        else
            calc.LoadedVolumeFunction = number;
    }
    void Equation(int slot, unsigned short form, std::initializer_list<double> c) {
        calc.VolumeEquationEnabled[slot] = 1;
        calc.VolumeEquationForm[slot] = form;
        std::copy(c.begin(), c.end(), calc.VolumeEquationCoefficients[slot]);
    }
};

TEST_F(TreeFixture, EquationValuesOfBothForms) {
    const double power[5] = {0, 0.002, 2, 1, 0};
    EXPECT_NEAR(calc.UserVolumeEquationValue(50, power, 0), 10.0, 1e-12);  // 0.002 x 100 x 50
    const double honer[5] = {2.0, 100.0, 0, 0, 0};
    EXPECT_NEAR(calc.UserVolumeEquationValue(50, honer, 1), 100.0 / (2.0 + 2.0), 1e-6);
    EXPECT_EQ(calc.UserVolumeEquationValue(0, honer, 1), 0.0);  // H = 0 with b > 0
    const double negative[5] = {-50, 0.001, 2, 1, 0};
    EXPECT_EQ(calc.UserVolumeEquationValue(50, negative, 0), 0.0);
    // The power form takes a missing form class as 1 and leaves it so.
    calc.FormClass = 0.0f;
    const double withFc[5] = {0, 0.002, 2, 1, 1};
    EXPECT_NEAR(calc.UserVolumeEquationValue(50, withFc, 0), 10.0, 1e-12);
    EXPECT_EQ(calc.FormClass, 1.0f);
}

TEST_F(TreeFixture, SlotRulesOfAVolumeEquation) {
    Use(2000);
    Equation(0, 0, {0, 0.002, 2, 1, 0});    // 10 ft3 at Hp 50
    Equation(3, 0, {0, 0.002, 2, 1, 0});    // 6.4 ft3 at Hs 32
    Equation(6, 0, {0, 0.05, 2, 1, 0});     // 160 bd ft -> 144.8 International 1/4
    calc.TreeLogs.resize(2);
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_NEAR(calc.TreeSawCubicOb, 6.4, 1e-9);
    EXPECT_NEAR(calc.TreePulpCubicOb, 3.6, 1e-9);   // the top-wood above the sawlog
    EXPECT_NEAR(calc.TreeInternational, 0.905 * 160, 1e-9);
    EXPECT_EQ(merchOb, 0.0);
    EXPECT_TRUE(calc.TreeLogs.empty());
    EXPECT_EQ(calc.BuckedPulpwoodHeight, 50.0f);

    // Sawlog larger than merchantable: the top-wood is 0, never negative.
    calc.SawlogHeight = 80.0f;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_EQ(calc.TreePulpCubicOb, 0.0);

    // Without a sawlog slot the merchantable volume is handed back.
    calc.VolumeEquationEnabled[3] = 0;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_NEAR(merchOb, 10.0, 1e-9);
    EXPECT_EQ(calc.TreePulpCubicOb, 0.0);
    EXPECT_EQ(merchIb, 0.0);

    // A pulpwood tree ignores the sawlog and board-foot slots.
    calc.VolumeEquationEnabled[3] = 1;
    calc.ProductCategory = 1;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_NEAR(calc.TreePulpCubicOb, 10.0, 1e-9);
    EXPECT_EQ(calc.TreeSawCubicOb, 0.0);
    EXPECT_EQ(calc.TreeInternational, 0.0);
    EXPECT_EQ(merchOb, 0.0);
}

TEST_F(TreeFixture, MerchantableRatios) {
    const double zeroA[3] = {0, 1, 1};
    EXPECT_EQ(calc.MerchantableRatio(4, zeroA, 1, 0), 1.0);  // exp(0)
    calc.MerchHeight = 4.5f;
    const double c[3] = {0.5, 2, 2};
    EXPECT_EQ(calc.MerchantableRatio(4, c, 2, 0), 0.0);     // height model at 4.5 ft
    calc.MerchHeight = 50.0f;
    EXPECT_NEAR(calc.MerchantableRatio(4, c, 3, 0), 1 - 0.5 * 16 / 100, 1e-12);
    // Bark conversion 1 divides the top, 2 the top and the dbh.
    calc.RatioBarkRatio = 1.25;
    EXPECT_NEAR(calc.MerchantableRatio(5, c, 3, 1), 1 - 0.5 * 16 / 100, 1e-12);
    EXPECT_NEAR(calc.MerchantableRatio(5, c, 3, 2), 1 - 0.5 * 16 / 64, 1e-12);
    const double big[3] = {50, 2, 2};
    EXPECT_EQ(calc.MerchantableRatio(9, big, 3, 0), 0.0);  // bounded to 0..1
    EXPECT_EQ(calc.MerchantableRatio(9, big, 2, 0), 1.0);
    calc.RatioBarkRatio = 0.0;  // a ratio of 0 divides nothing
    EXPECT_NEAR(calc.MerchantableRatio(4, c, 3, 2), 1 - 0.5 * 16 / 100, 1e-12);
}

TEST_F(TreeFixture, RatioEquationSplitsSawtimberAndPulpwood) {
    Use(5000);
    calc.RatioEnabled[0] = calc.RatioEnabled[3] = 1;
    const double base[5] = {0, 0.002, 2, 1, 0};  // 10 ft3 at Hm 50
    std::copy(base, base + 5, calc.RatioBaseCoefficients[0]);
    std::copy(base, base + 5, calc.RatioBaseCoefficients[3]);
    const double ratio[3] = {0.5, 2, 2};         // subtractive: 1 - 0.5 t^2 / 100
    std::copy(ratio, ratio + 3, calc.RatioCoefficients[0]);
    std::copy(ratio, ratio + 3, calc.RatioCoefficients[3]);
    calc.RatioModel[0] = calc.RatioModel[3] = 3;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_NEAR(calc.TreeSawCubicOb, 10 * (1 - 0.5 * 64 / 100), 1e-9);                       // 6.8
    EXPECT_NEAR(calc.TreePulpCubicOb, 10 * (1 - 0.5 * 16 / 100) - calc.TreeSawCubicOb, 1e-9);  // 2.4
    EXPECT_NEAR(calc.TreeInternational, 0.905 * 6.8, 1e-9);
    calc.ProductCategory = 1;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_NEAR(calc.TreePulpCubicOb, 9.2, 1e-9);
    EXPECT_EQ(calc.TreeInternational, 0.0);  // no board feet for a pulpwood tree
}

TEST_F(TreeFixture, TariffUsesTheCategorysRowsAndNeverCountsSawtimberTwice) {
    Use(6000);
    calc.TariffEnabled = 1;
    calc.ProductCategory = 3;
    calc.Dbh = 20.0f;
    for (int i = 0; i < 25; ++i) calc.TariffSawNumbers[i] = calc.TariffPulpNumbers[i] = 100 + i;
    calc.TariffSawNumbers[9] = 20;  // category 3 starts at row 9
    calc.TariffPulpNumbers[9] = 30;
    calc.TariffPulpNumbers[10] = 10;  // pulpwood tariff below the sawtimber one
    calc.TariffSawNumbers[10] = 40;
    calc.TariffSawTops[2] = 8;
    calc.TariffPulpTops[2] = 4;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    const double s = ComputeTariffVolume(20, 8, 20);
    EXPECT_NEAR(calc.TreeSawCubicOb, s, 1e-9);
    EXPECT_NEAR(calc.TreePulpCubicOb, 68.837 - s, 1e-2);
    EXPECT_EQ(calc.TreePulpCubicIb, 0.0);  // max(P - S, 0), not P
    EXPECT_NEAR(calc.TreeInternational, 0.905 * ComputeTariffVolume(20, 8, 112), 1e-9);
    EXPECT_NEAR(calc.TreeScribner, ComputeTariffVolume(20, 8, 114), 1e-9);

    calc.TariffEnabled = 0;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_EQ(calc.TreeSawCubicOb, 0.0);
    EXPECT_EQ(calc.TreePulpCubicOb, 0.0);
}

TEST_F(TreeFixture, AFailedReadOrAnUnknownNumberGivesNoVolumeAndAnError) {
    // A volume equation is loaded for one tree ...
    calc.ProductCategory = 1;
    Use(2000);
    Equation(0, 0, {0, 0.002, 2, 1, 0});
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    ASSERT_GT(calc.TreePulpCubicOb, 0.0);
    // ... the next names another entry whose record cannot be read (no stores).
    calc.ProfileEquationNumber = 2001;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_EQ(calc.TreePulpCubicOb, 0.0);
    EXPECT_EQ(calc.VolumeEquationEnabled[0], 0);
    EXPECT_EQ(calc.ErrorEntryCount, 1);
    EXPECT_NE(calc.LastErrorText.find("2001"), std::string::npos);

    for (int number : {2100, 2999, 5100, 6100, 7000}) {
        SCOPED_TRACE(number);
        calc.ProfileEquationNumber = number;
        const int before = calc.ErrorEntryCount;
        calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
        EXPECT_EQ(calc.TreePulpCubicOb, 0.0);
        EXPECT_EQ(calc.ErrorEntryCount, before + 1);
    }
    // A plug-in volume function without a plug-in.
    calc.ProfileEquationNumber = 3004;
    calc.ComputeVolumeFunctionVolumes(merchOb, merchIb);
    EXPECT_NE(calc.LastErrorText.find("3004"), std::string::npos);
}

TEST(VolumeFunctionStoresTest, RecordsAreReadFromTheRunsStoresAndTablesLookedUp) {
    qvtest::InstanceFolders folders("Z_run_");
    auto doc = std::make_unique<CQuorvelDoc>();
    ASSERT_EQ(OpenVolumeTariffStore(*doc, 0, 0), 1);
    VolumeTariffRecord t;
    t.name = "T";
    t.definedFlag = 1;
    t.pulpTariffs[0] = 30;
    t.pulpTops[0] = 4;
    ASSERT_TRUE(WriteVolumeTariffRecord(doc->VolumeTariffFile, 5, t));
    ASSERT_EQ(OpenVolumeTableStores(*doc, 0, 0), 1);
    VolumeTableHeaderRecord h = NewVolumeTableHeaderRecord(0, 0, 0);
    h.heightAxis = 0;
    h.pageTable[0] = 1;
    std::vector<unsigned char> page(kVolumeTableDataRecordSize, 0);
    StorePutF32(page.data() + 5 * kVolumeTableCellBytes, 12.5f);  // dbh class 10, column 0
    ASSERT_TRUE(doc->VolumeTableDataFile.Seek(kVolumeTableDataRecordSize));
    ASSERT_TRUE(doc->VolumeTableDataFile.Write(page.data(), page.size()));
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 2, h));
    CloseVolumeStoreFiles(*doc);

    VolumeFunctionStores stores;
    ASSERT_EQ(stores.OpenFrom(*doc), 1);
    EXPECT_FALSE(doc->VolumeTariffFile.IsOpen());
    stores.MakeTablesActive();
    ClearVolumeTableCache();
    CCruiseCalc calc;
    calc.VolumeStores = &stores;
    calc.Dbh = 20.0f;
    calc.ProductCategory = 1;
    calc.ProfileEquationNumber = 6005;
    double ob = 0, ib = 0;
    calc.ComputeVolumeFunctionVolumes(ob, ib);
    EXPECT_NEAR(calc.TreePulpCubicOb, 68.84, 5e-3);

    calc.Dbh = 10.0f;
    calc.ProfileEquationNumber = 4002;
    calc.ComputeVolumeFunctionVolumes(ob, ib);
    EXPECT_NEAR(calc.TreePulpCubicOb, 12.5, 1e-6);
    EXPECT_EQ(calc.ErrorEntryCount, 0);

    // Each store keeps its own loaded record: a ratio equation that cannot
    // be read leaves the tariff loaded, and the tariff is not read again.
    EXPECT_EQ(calc.LoadedTariff, 6005);
    EXPECT_EQ(calc.LoadedRatioEquation, -1);
    calc.VolumeStores = nullptr;
    calc.ProfileEquationNumber = 5001;
    calc.ComputeVolumeFunctionVolumes(ob, ib);
    EXPECT_EQ(calc.LoadedRatioEquation, -1);
    const int errors = calc.ErrorEntryCount;
    calc.Dbh = 20.0f;
    calc.ProfileEquationNumber = 6005;
    calc.TreePulpCubicOb = 0.0;
    calc.ComputeVolumeFunctionVolumes(ob, ib);
    EXPECT_NEAR(calc.TreePulpCubicOb, 68.84, 5e-3);
    EXPECT_EQ(calc.ErrorEntryCount, errors);
}

// A plot of trees whose species reads a volume table, compiled with one tree
// thread and with several: the table's handles and cached header belong to
// the compilation's thread, so such a stratum keeps its trees there and every
// tree gets its table volume either way.
TEST(VolumeFunctionStoresTest, TableTreesGetTheirVolumesWhateverTheTreeThreads) {
    qvtest::InstanceFolders folders("Z_run_");
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    ASSERT_EQ(OpenVolumeTableStores(*doc, 0, 0), 1);
    VolumeTableHeaderRecord h = NewVolumeTableHeaderRecord(0, 0, 0);
    h.heightAxis = 0;
    h.pageTable[0] = 1;
    std::vector<unsigned char> page(kVolumeTableDataRecordSize, 0);
    StorePutF32(page.data() + 5 * kVolumeTableCellBytes, 12.5f);  // dbh class 10, pulpwood cubic ob
    ASSERT_TRUE(doc->VolumeTableDataFile.Seek(kVolumeTableDataRecordSize));
    ASSERT_TRUE(doc->VolumeTableDataFile.Write(page.data(), page.size()));
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 0, h));
    CloseVolumeStoreFiles(*doc);

    const std::size_t g = 5;
    doc->SpeciesCodes[0] = "LP";
    doc->SpeciesGroup[0] = static_cast<std::uint16_t>(g);
    doc->SpeciesFunction[0] = 4000;  // volume table 0
    doc->GroupNames[g] = "Pines";
    doc->CruiseType = 0;
    doc->TractArea = 10.0;
    doc->CalculatePulpwood[g] = 1;
    doc->PulpwoodThresholdDbh[g] = 5.0f;
    doc->CsOrTieThresholdDbh[g] = doc->PeelerThresholdDbh[g] = doc->SawlogThresholdDbh[g] = 99.0f;
    qvtest::BeginOnePlot(*doc, 0.2);
    const int trees = std::min(40, static_cast<int>(doc->RowsPerPage));
    for (int t = 0; t < trees; ++t) {
        doc->TreeSpecies[static_cast<std::size_t>(t)] = "LP";
        doc->TreeDbh[static_cast<std::size_t>(t)] = 10.0f;
        doc->TreeMerchHeight[static_cast<std::size_t>(t)] = 30.0f;
        doc->TreeCount[static_cast<std::size_t>(t)] = 1;
    }
    ASSERT_TRUE(qvtest::StoreOnePlot(*doc));

    auto compile = [&](int threads, int& used) {
        VolumeFunctionStores stores;
        EXPECT_EQ(stores.OpenFrom(*doc), 1);
        stores.MakeTablesActive();
        ClearVolumeTableCache();
        auto calc = std::make_unique<CCruiseCalc>();
        calc->VolumeStores = &stores;
        calc->TreeThreads = threads;
        calc->TreeBatchTrees = 3;
        int errors = 0;
        std::FILE* file = std::tmpfile();
        CompileStratum(*doc, *calc, file, &errors, 0);
        std::fclose(file);
        used = calc->TreeThreadsUsed;
        return calc->TalliedCubicOb;
    };
    int used = 0;
    const double one = compile(1, used);
    // 40 trees of 12.5 cubic feet on a 0.2-acre plot: 2500 cubic feet an acre.
    EXPECT_NEAR(one, trees * 12.5 * 5.0, 1e-6 * one + 1e-6);
    const double four = compile(4, used);
    EXPECT_EQ(used, 1);
    EXPECT_DOUBLE_EQ(four, one);
}

// A user volume equation, and a ratio equation, takes the form class on its
// own basis: its record holds the outside- to inside-bark ratio and, in its
// rows, whether its form class is inside bark. A pulpwood tree of form class
// 70 on an equation V = FC (a ratio of 1), in a compiled plot of 0.2 acres.
TEST(VolumeFunctionStoresTest, AVolumeEquationTakesTheFormClassOnItsOwnBasis) {
    struct Case {
        int function;  // 2003 equation, 5003 ratio equation
        std::uint8_t measuredInsideBark;
        std::uint16_t equationInsideBark;
        double volume;
    } cases[] = {
        {2003, 1, 0, 70.0 * 1.1},  // measured inside, equation outside: times the ratio
        {2003, 0, 1, 70.0 / 1.1},  // measured outside, equation inside: divided
        {2003, 0, 0, 70.0},
        {2003, 1, 1, 70.0},
        {5003, 0, 1, 70.0 / 1.1},
        {5003, 0, 0, 70.0},
    };
    for (const Case& k : cases) {
        qvtest::InstanceFolders folders("Z_fcb_");
        auto doc = std::make_unique<CQuorvelDoc>();
        if (k.function == 2003) {
            ASSERT_EQ(OpenVolumeEquationStore(*doc, 0, 0), 1);
            VolumeEquationRecord e;
            e.name = "FC";
            e.formClassRatio = 1.1;
            for (auto& row : e.equations) row.formClassType = k.equationInsideBark;
            e.equations[0].validity = 1;
            e.equations[0].coefficients = {0.0, 1.0, 0.0, 0.0, 1.0};  // power: V = FC
            ASSERT_TRUE(WriteVolumeEquationRecord(doc->VolumeEquationFile, 3, e));
        } else {
            ASSERT_EQ(OpenVolumeRatioEquationStore(*doc, 0, 0), 1);
            VolumeRatioEquationRecord e;
            e.name = "FC";
            e.barkRatio = 1.1;
            for (auto& row : e.equations) row.formClassType = k.equationInsideBark;
            e.equations[0].validity = 1;
            e.equations[0].ratioModel = 1;                              // exp(-0) = 1
            e.equations[0].baseCoefficients = {0.0, 1.0, 0.0, 0.0, 1.0};  // power: V = FC
            ASSERT_TRUE(WriteVolumeRatioEquationRecord(doc->VolumeRatioEquationFile, 3, e));
        }
        CloseVolumeStoreFiles(*doc);
        ASSERT_TRUE(qvtest::OneTreeDocument(*doc, k.function, k.measuredInsideBark, 10.0f, 30.0f, 70.0f));

        VolumeFunctionStores stores;
        stores.OpenFrom(*doc);
        auto calc = std::make_unique<CCruiseCalc>();
        calc->VolumeStores = &stores;
        qvtest::CompileOnePlot(*doc, *calc);
        EXPECT_NEAR(calc->TalliedCubicOb, 5.0 * k.volume, 1e-3)
            << k.function << " " << int(k.measuredInsideBark) << k.equationInsideBark;
    }
}

TEST(ProfileHandOver, ALoadFillsTheUserProfileTable) {
    qvtest::InstanceFolders folders("Z_hand_");
    auto doc = std::make_unique<CQuorvelDoc>();
    const auto file = folders.appData / "p.lfq";
    qvtest::WriteFileBytes(file, "Hand made\n-21 -2\n20.5 0 0 1\n1.5 2.5\n0.5 0.25\n0.3 0.9 7 8 10 0.8\n");
    ASSERT_EQ(ImportProfileFile(*doc, file.string()), 0);
    const UserProfileRow& row = UserProfileTable[0];
    EXPECT_EQ(row.UserProfileFormNumber, -21);
    EXPECT_EQ(row.UserProfileOptionWord, std::int32_t(2 | 2050 << 5 | 1 << 23));
    EXPECT_EQ(row.UserOutsideBarkCoefficients[1], 2.5);
    EXPECT_EQ(row.UserInsideBarkCoefficients[0], 0.5);
    EXPECT_EQ(row.UserInsideBarkDbhLine[1], 0.9);
    EXPECT_EQ(row.UserFormClassLine[0], 10.0);  // the third pair, not the second
}

}  // namespace
