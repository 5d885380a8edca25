#include "engine/GroupPass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

struct GroupDoc : ::testing::Test {
    void SetUp() override
    {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        calc = std::make_unique<CCruiseCalc>();
    }
    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    std::unique_ptr<CCruiseCalc> calc;
};

TEST_F(GroupDoc, ProductsLoadInTheEnginesOrderWithWholeInchTopsAndFormClasses)
{
    doc->SawlogMinTopDiameter[7] = 4.50f;
    doc->PeelerMinTopDiameter[7] = 4.51f;
    doc->SawlogLogLength[7] = 16.0f;
    doc->PulpwoodBoltLength[7] = 5.0f;
    doc->PulpwoodThresholdDbh[7] = 5.0f;
    doc->SawlogThresholdDbh[7] = 13.0f;
    doc->ProductGirardFormClass[1][7] = 78.9f;
    int tracker = -1;
    SetupGroupPass(*doc, *calc, 7, &tracker);
    EXPECT_EQ(calc->TreeGroup, 7);
    EXPECT_EQ(tracker, 7);
    EXPECT_EQ(calc->ProductTopDiameter[0], 4.50f);   // large (sawlog) first
    EXPECT_EQ(calc->RoundedProductTop[3], 4);        // 4.50 -> 4
    EXPECT_EQ(calc->RoundedProductTop[2], 5);        // 4.51 -> 5
    EXPECT_EQ(calc->ProductNominalLogLength[0], 16.0f);
    EXPECT_EQ(calc->ProductNominalLogLength[3], 5.0f);
    EXPECT_EQ(calc->ProductThresholdDbh[0], 5.0f);   // pulpwood first
    EXPECT_EQ(calc->ProductThresholdDbh[3], 13.0f);
    EXPECT_EQ(calc->DefaultFormClass[2], 78);

    // The same group again sends no change; -999 never does.
    tracker = kNoGroupChangeTracker;
    SetupGroupPass(*doc, *calc, 8, &tracker);
    EXPECT_EQ(tracker, kNoGroupChangeTracker);
}

TEST_F(GroupDoc, PulpwoodInTopsOptionsFollowTheGroupOnlyWithItsOverrideBit)
{
    doc->DefaultPulpwoodInTopsOptions = {0, 1, 1, 0, 0};
    doc->LengthSetting = 4.0f;
    doc->GroupLength[2] = 6.0f;
    doc->GroupWord[2] = 0x4F;  // bits 6 and 3-0 set, bit 7 clear: the document's defaults
    SetupGroupPass(*doc, *calc, 2, nullptr);
    const unsigned short defaults[5] = {0, 1, 1, 0, 0};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(calc->PulpwoodInTopsOptions[k], defaults[k]) << k;
    EXPECT_EQ(calc->MinTopPulpwoodPiece, 4.0f);

    doc->GroupWord[2] = 0x80 | 0x08 | 0x40;  // override: bit 3 and bit 6
    SetupGroupPass(*doc, *calc, 2, nullptr);
    const unsigned short own[5] = {1, 0, 0, 0, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(calc->PulpwoodInTopsOptions[k], own[k]) << k;
    EXPECT_EQ(calc->MinTopPulpwoodPiece, 6.0f);

    // The next group without an override goes back to the defaults rather
    // than keeping the previous group's options.
    SetupGroupPass(*doc, *calc, 3, nullptr);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(calc->PulpwoodInTopsOptions[k], defaults[k]) << k;
    EXPECT_EQ(calc->MinTopPulpwoodPiece, 4.0f);
}

TEST_F(GroupDoc, InsideBarkFlagWordsSplitPulpwoodFromBitThreeToSawlogInBitZero)
{
    struct Case {
        std::uint16_t word;
        unsigned char flags[4];  // products 1 (pulpwood) to 4 (sawlog)
    };
    const Case cases[] = {
        {0x0008, {1, 0, 0, 0}},
        {0x0001, {0, 0, 0, 1}},
        {0x0006, {0, 1, 1, 0}},
        {0xFFF0, {0, 0, 0, 0}},  // bits above 3 belong to no product
    };
    for (const Case& t : cases) {
        doc->GroupVolumeFlags[11] = t.word;
        doc->GroupCodes7[11] = static_cast<std::int16_t>(t.word ^ 0x000F);  // the carbon word, inverted
        SetupGroupPass(*doc, *calc, 11, nullptr);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(calc->ProductWeightIsInsideBark[c], t.flags[c]) << t.word << ' ' << c;
            EXPECT_EQ(calc->WeightPerCubicIsInsideBark[c], 1 - t.flags[c]) << t.word << ' ' << c;
        }
    }
}

TEST_F(GroupDoc, BiomassSystemsAndCarbonParametersTurnFromSawlogFirstToProductOrder)
{
    const std::size_t g = 12;
    // Sawlog-first tables: entry k (0 sawlog .. 3 pulpwood) holds 10 n + k
    // for parameter n; the system codes carry a high byte that is not used.
    doc->GroupCodes1[g] = 0x0111;
    doc->GroupCodes2[g] = 0x0212;
    doc->GroupCodes3[g] = 0x0313;
    doc->GroupCodes4[g] = 0x0414;
    float* tables[6][4] = {
        {&doc->GroupTenths1[g], &doc->GroupTenths2[g], &doc->GroupTenths3[g], &doc->GroupTenths4[g]},
        {&doc->GroupSmallValues1[g], &doc->GroupSmallValues2[g], &doc->GroupSmallValues3[g],
         &doc->GroupSmallValues4[g]},
        {&doc->GroupSmallValues5[g], &doc->GroupSmallValues6[g], &doc->GroupSmallValues7[g],
         &doc->GroupSmallValues8[g]},
        {&doc->GroupSmallValues9[g], &doc->GroupSmallValues10[g], &doc->GroupSmallValues11[g],
         &doc->GroupSmallValues12[g]},
        {&doc->GroupValues1[g], &doc->GroupValues2[g], &doc->GroupValues3[g], &doc->GroupValues4[g]},
        {&doc->GroupValues5[g], &doc->GroupValues6[g], &doc->GroupValues7[g], &doc->GroupValues8[g]},
    };
    for (int n = 0; n < 6; ++n)
        for (int k = 0; k < 4; ++k)
            *tables[n][k] = 10.0f * (n + 1) + k;
    // The green weight per cubic foot must not stand in for the dry weight.
    for (auto& weights : doc->ProductWeightPerCubicUnit)
        weights[g] = 58.5f;
    SetupGroupPass(*doc, *calc, static_cast<int>(g), nullptr);

    const float* engine[6] = {calc->WeightPerCubicFoot, calc->RootPercent,    calc->StumpPercent,
                              calc->BranchPercent,      calc->FoliagePercent, calc->StemBarkPercent};
    for (int c = 0; c < 4; ++c) {
        const int k = 3 - c;  // product 1 (pulpwood) is the last entry
        EXPECT_EQ(calc->WeightSystem[c], 0x11 + k) << c;
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(engine[n][c], 10.0f * (n + 1) + k) << n << ' ' << c;
        EXPECT_EQ(calc->ProductWeightPerCubicUnit[c], 58.5f);
    }
}

TEST_F(GroupDoc, ResetDocumentGivesTheDefaultBiomassPercentages)
{
    // A freshly reset document: dry weight 28, then 17 % roots, 5 % stump,
    // 33 % branches, 3 % foliage and 15 % stem bark for every product.
    SetupGroupPass(*doc, *calc, 0, nullptr);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(calc->WeightSystem[c], 0);
        EXPECT_EQ(calc->WeightPerCubicFoot[c], 28.0f);
        EXPECT_EQ(calc->RootPercent[c], 17.0f);
        EXPECT_EQ(calc->StumpPercent[c], 5.0f);
        EXPECT_EQ(calc->BranchPercent[c], 33.0f);
        EXPECT_EQ(calc->FoliagePercent[c], 3.0f);
        EXPECT_EQ(calc->StemBarkPercent[c], 15.0f);
    }
}

TEST_F(GroupDoc, HeightProceduresComeFromTheGroup)
{
    doc->MissingHeightProcedure = 0;
    doc->MerchHeightAdjustment = 0;
    doc->GroupMissingHeightProcedure[4] = 1;
    doc->GroupMerchHeightAdjustment[5] = 1;
    SetupGroupPass(*doc, *calc, 4, nullptr);
    EXPECT_EQ(calc->PredictMissingMerchHeight, 1);
    EXPECT_EQ(calc->MerchHeightAdjustment, 0);
    SetupGroupPass(*doc, *calc, 5, nullptr);
    EXPECT_EQ(calc->PredictMissingMerchHeight, 0);
    EXPECT_EQ(calc->MerchHeightAdjustment, 1);
}

TEST_F(GroupDoc, ConventionTenHeights)
{
    doc->SpecialConvention = 10;
    calc->ProductStumpHeight = 1.0f;
    calc->SawlogHeight = 32.0f;
    calc->PulpwoodHeight = 40.0f;
    calc->MerchHeight = 0.0f;
    AdjustConvention10Heights(*doc, *calc);
    EXPECT_NEAR(calc->SawlogHeight, 33.6f, 1e-5);
    EXPECT_NEAR(calc->PulpwoodHeight, 41.0f, 1e-5);
    calc->SawlogHeight = 32.0f;
    calc->PulpwoodHeight = 40.0f;
    calc->MerchHeight = 35.0f;
    AdjustConvention10Heights(*doc, *calc);
    EXPECT_NEAR(calc->SawlogHeight, 33.6f, 1e-5);
    EXPECT_EQ(calc->PulpwoodHeight, 35.0f);
    doc->SpecialConvention = 9;
    AdjustConvention10Heights(*doc, *calc);
    EXPECT_EQ(calc->PulpwoodHeight, 35.0f);
}

TEST_F(GroupDoc, TractGroupSlotByName)
{
    doc->GroupNames[4] = "Oaks";
    const std::string names[3] = {"Pines", "Oaks", "Oaks"};
    EXPECT_EQ(FindTractGroupSlot(*doc, 4, names, 3, 0), 1);
    EXPECT_EQ(FindTractGroupSlot(*doc, 5, names, 3, 0), -1);
    EXPECT_EQ(FindTractGroupSlot(*doc, 5, names, 3, 1), 0);
}

TEST_F(GroupDoc, PricesLoadTheCommonAndTheThreeProductGradeTables)
{
    const std::size_t g = 9;
    doc->PulpwoodPrice[g] = 7.0f;
    doc->PulpwoodPriceUnit[g] = 3;
    for (auto& prices : doc->ProductPrices2)
        prices[g] = 4.5f;  // wood in tops or graded trees
    for (auto& units : doc->ProductPriceUnits2)
        units[g] = 7;
    doc->CsOrTiePrice[g] = 20.0f;
    doc->PeelerPrice[g] = 30.0f;
    doc->SawlogPrice[g] = 40.0f;
    doc->SawlogPriceUnit[g] = 2;
    // Table t (1-4), grade r (0-9): price 100 t + r, unit t.
    for (std::size_t r = 0; r < 10; ++r) {
        doc->PriceTableA[r][g] = 100.0f + r;
        doc->PriceTableAUnits[r][g] = 1;
        doc->PriceTableA[r + 10][g] = 200.0f + r;
        doc->PriceTableAUnits[r + 10][g] = 2;
        doc->PriceTableB[r][g] = 300.0f + r;
        doc->PriceTableBUnits[r][g] = 3;
        doc->PriceTableB[r + 10][g] = 400.0f + r;
        doc->PriceTableBUnits[r + 10][g] = 4;
    }
    SetupGroupPrices(*doc, *calc, static_cast<int>(g));
    EXPECT_EQ(calc->GradePricesByProduct, 0);
    EXPECT_EQ(calc->PulpwoodPrice, 7.0f);
    EXPECT_EQ(calc->PulpwoodPriceUnit, 3);
    EXPECT_EQ(calc->TopPulpwoodPrice, 4.5f);
    EXPECT_EQ(calc->TopPulpwoodPriceUnit, 7);
    EXPECT_EQ(calc->SawlogPrice[0], 20.0f);  // chip-and-saw or tie
    EXPECT_EQ(calc->SawlogPrice[2], 40.0f);  // sawlog
    EXPECT_EQ(calc->SawlogPriceUnit[2], 2);
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(calc->GradePrice[r], 100.0f + r) << r;
        EXPECT_EQ(calc->GradePriceUnit[r], 1) << r;
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(calc->ProductGradePrice[p][r], 100.0f * (p + 2) + r) << p << ' ' << r;
            EXPECT_EQ(calc->ProductGradePriceUnit[p][r], p + 2) << p << ' ' << r;
        }
    }
}

TEST_F(GroupDoc, GradePricesAreByProductOnlyWhenTheDocumentKeepsThemSo)
{
    // Only the value 1 opens the by-product price editors, so only 1 may
    // make the tally read the product tables.
    const struct {
        std::int16_t option;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (const auto& t : cases) {
        doc->OutputOption3 = t.option;
        SetupGroupPrices(*doc, *calc, 0);
        EXPECT_EQ(calc->GradePricesByProduct, t.expected) << t.option;
    }
}

TEST_F(GroupDoc, SelectionMaskBits)
{
    std::vector<std::uint32_t> mask(16, 0u);
    mask[1] = 0x20u;  // item 37
    EXPECT_EQ(IsMaskBitSet(37, mask), 1);
    EXPECT_EQ(IsMaskBitSet(36, mask), 0);
    EXPECT_EQ(IsMaskBitSet(5, mask), 0);
    EXPECT_EQ(IsMaskBitSet(600, mask), 0);  // beyond the mask
    EXPECT_EQ(IsMaskBitSet(0, {}), 0);
}

TEST_F(GroupDoc, CombinedRunsTakeTheChosenSelectionsTreesUnderItsName)
{
    // No combined run: one pass per group, each tree in its group's pass.
    CopyCombinedRunSettings(*doc, *calc);
    EXPECT_EQ(CompilePassCount(*calc), 200);

    doc->CombineGroupsRun = 1;
    doc->CombinedRunIndex = 2;
    doc->GroupRunNames[2] = "Hardwoods";
    doc->SpeciesRunNames[2] = "Oaks only";
    doc->GroupRunSelections[2].assign(16, 0u);
    doc->GroupRunSelections[2][0] = 1u << 4;  // group 4
    doc->SpeciesRunSelections[2].assign(16, 0u);
    doc->SpeciesRunSelections[2][1] = 1u << 2;  // species 34
    CopyCombinedRunSettings(*doc, *calc);
    EXPECT_EQ(CompilePassCount(*calc), 1);
    // All groups and species: every tree, under "Combined".
    EXPECT_TRUE(CombinedRunTakesTree(*doc, *calc, 7, 3));
    EXPECT_EQ(CombinedRunGroupName(*doc, *calc), "Combined");

    doc->CombineSelectedGroups = 1;
    CopyCombinedRunSettings(*doc, *calc);
    EXPECT_TRUE(CombinedRunTakesTree(*doc, *calc, 4, 3));
    EXPECT_FALSE(CombinedRunTakesTree(*doc, *calc, 5, 3));
    EXPECT_EQ(CombinedRunGroupName(*doc, *calc), "Hardwoods");

    doc->CombineSelectedGroups = 0;
    doc->CombineSelectedSpecies = 1;
    CopyCombinedRunSettings(*doc, *calc);
    EXPECT_TRUE(CombinedRunTakesTree(*doc, *calc, 5, 34));
    EXPECT_FALSE(CombinedRunTakesTree(*doc, *calc, 4, 3));
    EXPECT_EQ(CombinedRunGroupName(*doc, *calc), "Oaks only");

    // A selection number the document does not hold selects nothing.
    calc->CombinedRunIndex = 20;
    EXPECT_FALSE(CombinedRunTakesTree(*doc, *calc, 5, 34));
    EXPECT_EQ(CombinedRunGroupName(*doc, *calc), "Combined");
}

TEST_F(GroupDoc, CombinedRunTreeLoadsItsOwnGroupWithoutAGroupChange)
{
    doc->CombineGroupsRun = doc->CombineSelectedGroups = 1;
    doc->GroupRunSelections[0].assign(16, 0u);
    doc->GroupRunSelections[0][0] = 1u << 6;
    doc->SawlogThresholdDbh[6] = 17.0f;
    doc->SawlogPrice[6] = 250.0f;
    CopyCombinedRunSettings(*doc, *calc);
    int tracker = kNoGroupChangeTracker;
    EXPECT_FALSE(LoadCombinedRunTree(*doc, *calc, 5, 0, &tracker));
    EXPECT_NE(calc->TreeGroup, 5);
    ASSERT_TRUE(LoadCombinedRunTree(*doc, *calc, 6, 0, &tracker));
    EXPECT_EQ(calc->TreeGroup, 6);
    EXPECT_EQ(calc->ProductThresholdDbh[3], 17.0f);
    EXPECT_EQ(calc->SawlogPrice[2], 250.0f);
    EXPECT_EQ(tracker, kNoGroupChangeTracker);
    EXPECT_FALSE(LoadCombinedRunTree(*doc, *calc, 200, 0, &tracker));  // the all-groups index
}

}  // namespace
