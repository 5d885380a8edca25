#include "engine/GroupPass.h"

#include <cmath>

#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"

void SetupGroupPass(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int* tracker)
{
    if (g < 0 || g >= CCruiseCalc::kGroups)
        return;
    const std::size_t i = static_cast<std::size_t>(g);
    calc.TreeGroup = g;

    // Product order of the document's tables: pulpwood, chip-and-saw or tie,
    // peeler, sawlog (categories 1 to 4).
    const float threshold[4] = {doc.PulpwoodThresholdDbh[i], doc.CsOrTieThresholdDbh[i], doc.PeelerThresholdDbh[i],
                                doc.SawlogThresholdDbh[i]};
    const float minTop[4] = {doc.PulpwoodMinTopDiameter[i], doc.CsOrTieMinTopDiameter[i],
                             doc.PeelerMinTopDiameter[i], doc.SawlogMinTopDiameter[i]};
    const float maxEnd[4] = {doc.PulpwoodMaxEndDiameter[i], doc.CsOrTieMaxEndDiameter[i],
                             doc.PeelerMaxEndDiameter[i], doc.SawlogMaxEndDiameter[i]};
    const float length[4] = {doc.PulpwoodBoltLength[i], doc.CsOrTieLogLength[i], doc.PeelerLogLength[i],
                             doc.SawlogLogLength[i]};
    const int enabled[4] = {doc.CalculatePulpwood[i], doc.CalculateCsOrTie[i], doc.CalculatePeeler[i],
                            doc.CalculateSawlog[i]};
    for (int c = 0; c < 4; ++c) {
        const int largeFirst = 3 - c;
        calc.ProductEnabled[c] = enabled[c];
        calc.ProductThresholdDbh[c] = threshold[c];
        calc.ProductTopDiameter[largeFirst] = minTop[c];
        calc.ProductMaxEndDiameter[largeFirst] = maxEnd[c];
        calc.ProductNominalLogLength[largeFirst] = length[c];
        calc.ProductPulpwoodTop[c] = doc.ProductTopLimits[c][i];
        calc.ProductStumpHeights[c] = doc.ProductStumpHeight[c][i];
        calc.ProductWeightPerCubicUnit[c] = doc.ProductWeightPerCubicUnit[c][i];
        calc.ProductWeightPerCord[c] = doc.ProductWeightPerCord[c][i];
        // Sawlog tops also as whole inches.
        calc.RoundedProductTop[c] = static_cast<unsigned short>(std::floor(minTop[c] + 0.49f));
        calc.DefaultFormClass[c + 1] = static_cast<unsigned short>(doc.ProductGirardFormClass[c][i]);
    }
    // Lengths and heights by product as the group record stores them: maximum
    // merchantable length, minimum merchantable length, minimum usable
    // measurement height and the length multiple.
    const float maxLength[4] = {doc.GroupLengthLimits1[i], doc.GroupLengthLimits2[i], doc.GroupLengthLimits3[i],
                                doc.GroupLengthLimits4[i]};
    const float minLength[4] = {doc.GroupLengths1[i], doc.GroupLengths2[i], doc.GroupLengths3[i],
                                doc.GroupLengths4[i]};
    const float minHeight[4] = {doc.GroupFloats1[i], doc.GroupFloats2[i], doc.GroupFloats3[i], doc.GroupFloats4[i]};
    const unsigned char multiple[4] = {doc.GroupBytes1[i], doc.GroupBytes2[i], doc.GroupBytes3[i],
                                       doc.GroupBytes4[i]};
    for (int c = 0; c < 4; ++c) {
        calc.ProductMaxMerchLength[c] = maxLength[c];
        calc.ProductMinLogLength[c] = minLength[c];
        calc.ProductMinUsableMerchHeight[c] = minHeight[c];
        calc.ProductLengthStepCode[c] = multiple[c];
    }
    // Pulpwood in tops: the group's own options when its word says so
    // (bit 7), else the document's defaults.
    const auto word = static_cast<std::uint16_t>(doc.GroupWord[i]);
    if (word & 0x80u) {
        const int bits[5] = {3, 2, 1, 0, 6};
        for (int k = 0; k < 5; ++k)
            calc.PulpwoodInTopsOptions[k] = static_cast<unsigned short>((word >> bits[k]) & 1u);
        calc.MinTopPulpwoodPiece = doc.GroupLength[i];
    } else {
        for (int k = 0; k < 5; ++k)
            calc.PulpwoodInTopsOptions[k] = doc.DefaultPulpwoodInTopsOptions[static_cast<std::size_t>(k)];
        calc.MinTopPulpwoodPiece = doc.LengthSetting;
    }
    // Per-product flags packed in one word, pulpwood in bit 3 down to
    // sawlog in bit 0: the weight factors apply inside bark (GroupVolumeFlags),
    // and the carbon dry weight applies to the inside-bark stem (GroupCodes7).
    const auto weightFlags = static_cast<std::uint16_t>(doc.GroupVolumeFlags[i]);
    const auto carbonFlags = static_cast<std::uint16_t>(doc.GroupCodes7[i]);
    for (int c = 0; c < 4; ++c) {
        calc.ProductWeightIsInsideBark[c] = static_cast<unsigned char>((weightFlags >> (3 - c)) & 1u);
        calc.WeightPerCubicIsInsideBark[c] = static_cast<unsigned char>((carbonFlags >> (3 - c)) & 1u);
    }
    // Biomass: the group keeps its system codes and carbon parameters as
    // tables of four in the order sawlog, peeler, chip-and-saw, pulpwood
    // (product 4 first): systems in GroupCodes1-4 (low byte), then the dry
    // weight per cubic foot (GroupTenths1-4), the root, stump and branch
    // percents (GroupSmallValues1-12) and the foliage and stem bark percents
    // (GroupValues1-8). GroupCodes5 and 6 are carried by the document only.
    const std::int16_t systems[4] = {doc.GroupCodes1[i], doc.GroupCodes2[i], doc.GroupCodes3[i],
                                     doc.GroupCodes4[i]};
    const float dryWeight[4] = {doc.GroupTenths1[i], doc.GroupTenths2[i], doc.GroupTenths3[i],
                                doc.GroupTenths4[i]};
    const float root[4] = {doc.GroupSmallValues1[i], doc.GroupSmallValues2[i], doc.GroupSmallValues3[i],
                           doc.GroupSmallValues4[i]};
    const float stump[4] = {doc.GroupSmallValues5[i], doc.GroupSmallValues6[i], doc.GroupSmallValues7[i],
                            doc.GroupSmallValues8[i]};
    const float branches[4] = {doc.GroupSmallValues9[i], doc.GroupSmallValues10[i], doc.GroupSmallValues11[i],
                               doc.GroupSmallValues12[i]};
    const float foliage[4] = {doc.GroupValues1[i], doc.GroupValues2[i], doc.GroupValues3[i], doc.GroupValues4[i]};
    const float bark[4] = {doc.GroupValues5[i], doc.GroupValues6[i], doc.GroupValues7[i], doc.GroupValues8[i]};
    for (int c = 0; c < 4; ++c) {
        const int sawlogFirst = 3 - c;
        calc.WeightSystem[c] = static_cast<unsigned char>(static_cast<std::uint16_t>(systems[sawlogFirst]) & 0xFFu);
        calc.WeightPerCubicFoot[c] = dryWeight[sawlogFirst];
        calc.RootPercent[c] = root[sawlogFirst];
        calc.StumpPercent[c] = stump[sawlogFirst];
        calc.BranchPercent[c] = branches[sawlogFirst];
        calc.FoliagePercent[c] = foliage[sawlogFirst];
        calc.StemBarkPercent[c] = bark[sawlogFirst];
    }
    // The group's two height procedures: missing measurement heights are
    // predicted (1) or estimated from the product heights (0); merchantable
    // heights are cut back to the top diameter limit (0) or not (1).
    calc.PredictMissingMerchHeight = doc.GroupMissingHeightProcedure[i];
    calc.MerchHeightAdjustment = doc.GroupMerchHeightAdjustment[i];
    calc.DefaultFormClass[0] = static_cast<unsigned short>(doc.GroupGirardFormClass[i]);
    calc.TopsWeightPerCubicUnit = doc.WeightPerCubicUnit[i];
    calc.TopsWeightPerCord = doc.WeightPerCord[i];
    calc.WeightPerCubicUnit = doc.WeightPerCubicUnit[i];
    calc.WeightPerCord = doc.WeightPerCord[i];
    calc.ProductStumpHeight = doc.StumpHeight[i];
    calc.HeightRecordTop = doc.HeightRecordTopDiameter[i];
    calc.MerchTop = doc.HeightRecordTopDiameter[i];
    calc.PulpwoodHeightsUsable = doc.PulpwoodHeightUsable[i];
    calc.SawlogHeightsUsable = doc.SawlogHeightUsable[i];
    calc.SawlogProductRedirector[0] = doc.CsOrTieSubCode[i];
    calc.SawlogProductRedirector[1] = doc.PeelerSubCode[i];
    calc.SawlogProductRedirector[2] = doc.SawlogSubCode[i];

    if (tracker && *tracker != kNoGroupChangeTracker && *tracker != g) {
        // The group change goes to the export module, which this build does
        // not bind; the tracker still follows the group.
        *tracker = g;
    }
}

void SetupGroupPrices(CQuorvelDoc& doc, CCruiseCalc& calc, int g)
{
    if (g < 0 || g >= CCruiseCalc::kGroups)
        return;
    const std::size_t i = static_cast<std::size_t>(g);
    calc.PulpwoodPrice = doc.PulpwoodPrice[i];
    calc.PulpwoodPriceUnit = doc.PulpwoodPriceUnit[i];
    // Wood in tops and in graded trees has its own price, kept once per
    // product (the price editors write the same value into all four); the
    // pulpwood product's entry stands for them.
    calc.TopPulpwoodPrice = doc.ProductPrices2[0][i];
    calc.TopPulpwoodPriceUnit = doc.ProductPriceUnits2[0][i];
    calc.SawlogPrice[0] = doc.CsOrTiePrice[i];
    calc.SawlogPrice[1] = doc.PeelerPrice[i];
    calc.SawlogPrice[2] = doc.SawlogPrice[i];
    calc.SawlogPriceUnit[0] = doc.CsOrTiePriceUnit[i];
    calc.SawlogPriceUnit[1] = doc.PeelerPriceUnit[i];
    calc.SawlogPriceUnit[2] = doc.SawlogPriceUnit[i];
    // "Keep separate log grade prices by tree product": the price editors
    // offer the product tables only for the value 1, so only 1 reads them.
    calc.GradePricesByProduct = doc.OutputOption3 == 1 ? 1 : 0;
    // Four grade price tables of ten grades: the common one, then one each
    // for chip-and-saw or tie, peeler and sawlog. The document keeps them
    // as two tables of twenty entries, two grade tables in each.
    for (std::size_t r = 0; r < 10; ++r) {
        calc.GradePrice[r] = doc.PriceTableA[r][i];
        calc.GradePriceUnit[r] = doc.PriceTableAUnits[r][i];
        calc.ProductGradePrice[0][r] = doc.PriceTableA[r + 10][i];
        calc.ProductGradePriceUnit[0][r] = doc.PriceTableAUnits[r + 10][i];
        calc.ProductGradePrice[1][r] = doc.PriceTableB[r][i];
        calc.ProductGradePriceUnit[1][r] = doc.PriceTableBUnits[r][i];
        calc.ProductGradePrice[2][r] = doc.PriceTableB[r + 10][i];
        calc.ProductGradePriceUnit[2][r] = doc.PriceTableBUnits[r + 10][i];
    }
}

void AdjustConvention10Heights(CQuorvelDoc& doc, CCruiseCalc& calc)
{
    if (doc.SpecialConvention != 10)
        return;
    const float stump = calc.ProductStumpHeight;
    float& hs = calc.SawlogHeight;
    float& hp = calc.PulpwoodHeight;
    const float hm = calc.MerchHeight;
    if (hs > 0.0f)
        hs = hs + (stump + 0.01875f * hs);
    if (hp > 0.0f) {
        hp = hp + stump;
        if (hs > hp)
            hs = hp;
    }
    if (hm > 0.0f) {
        if (hs > hm)
            hs = hm;
        if (hp > hm)
            hp = hm;
    }
}

int FindTractGroupSlot(const CQuorvelDoc& doc, int g, const std::string* names, int count, int allGroupsRun)
{
    if (allGroupsRun)
        return 0;
    if (g < 0 || g >= CCruiseCalc::kGroups)
        return -1;
    const std::string& name = doc.GroupNames[static_cast<std::size_t>(g)];
    for (int k = 0; k < count; ++k)
        if (names[k] == name)
            return k;
    return -1;
}

int IsMaskBitSet(unsigned n, const std::vector<std::uint32_t>& mask)
{
    const std::size_t word = n / 32u;
    if (word >= mask.size())
        return 0;
    return static_cast<int>((mask[word] >> (n % 32u)) & 1u);
}

void CopyCombinedRunSettings(const CQuorvelDoc& doc, CCruiseCalc& calc)
{
    calc.CombineGroupsRun = doc.CombineGroupsRun;
    calc.CombineSelectedGroups = doc.CombineSelectedGroups;
    calc.CombineSelectedSpecies = doc.CombineSelectedSpecies;
    calc.CombinedRunIndex = doc.CombinedRunIndex;
}

int CompilePassCount(const CCruiseCalc& calc)
{
    return calc.CombineGroupsRun ? 1 : CCruiseCalc::kGroups;
}

namespace {

// The chosen selection's mask, or null when the number names none.
const std::vector<std::uint32_t>* ChosenMask(
    const std::array<std::vector<std::uint32_t>, kNamedRunCapacity>& selections, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= selections.size())
        return nullptr;
    return &selections[static_cast<std::size_t>(index)];
}

}  // namespace

bool CombinedRunTakesTree(const CQuorvelDoc& doc, const CCruiseCalc& calc, int group, int species)
{
    if (calc.CombineSelectedGroups) {
        const auto* mask = ChosenMask(doc.GroupRunSelections, calc.CombinedRunIndex);
        if (!mask || group < 0 || !IsMaskBitSet(static_cast<unsigned>(group), *mask))
            return false;
    }
    if (calc.CombineSelectedSpecies) {
        const auto* mask = ChosenMask(doc.SpeciesRunSelections, calc.CombinedRunIndex);
        if (!mask || species < 0 || !IsMaskBitSet(static_cast<unsigned>(species), *mask))
            return false;
    }
    return true;
}

std::string CombinedRunGroupName(const CQuorvelDoc& doc, const CCruiseCalc& calc)
{
    std::string name = "Combined";
    const int k = calc.CombinedRunIndex;
    const bool named = k >= 0 && static_cast<std::size_t>(k) < kNamedRunCapacity;
    if (named && calc.CombineSelectedGroups)
        name = doc.GroupRunNames[static_cast<std::size_t>(k)];
    if (named && calc.CombineSelectedSpecies)
        name = doc.SpeciesRunNames[static_cast<std::size_t>(k)];
    return name;
}

bool LoadCombinedRunTree(CQuorvelDoc& doc, CCruiseCalc& calc, int group, int species, int* tracker)
{
    if (group < 0 || group >= CCruiseCalc::kGroups || !CombinedRunTakesTree(doc, calc, group, species))
        return false;
    SetupGroupPass(doc, calc, group, tracker);
    SetupGroupPrices(doc, calc, group);
    return true;
}
