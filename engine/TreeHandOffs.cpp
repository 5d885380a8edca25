#include "engine/TreeHandOffs.h"

#include <cmath>

#include "engine/CruiseCalc.h"
#include "engine/ExpansionFactors.h"

unsigned char FvsDatabaseMode = 0;
unsigned char FvsCreatePlotInit = 0;
void (*FvsTreeInitWriter)(CCruiseCalc& calc) = nullptr;
int FvsTreeInitCount = 0;

void WriteFvsTreeInit(CCruiseCalc& calc)
{
    ++FvsTreeInitCount;
    if (FvsTreeInitWriter)
        FvsTreeInitWriter(calc);
}

const CCruiseCalc::LocalModelRow* CCruiseCalc::LocalModelTable::Find(int species, int group) const
{
    if (BySpecies && species >= 0 && species < SpeciesRows && BySpecies[species].Present)
        return &BySpecies[species];
    if (ByGroup && group >= 0 && group < GroupRows && ByGroup[group].Present)
        return &ByGroup[group];
    return nullptr;
}

void CCruiseCalc::SetDefaultGroupModels()
{
    for (int g = 0; g < kGroups; ++g) {
        HeightModel[g][0] = PulpwoodHeightModel[g][0] = SawlogHeightModel[g][0] = 100.0f;
        HeightModel[g][1] = PulpwoodHeightModel[g][1] = SawlogHeightModel[g][1] = -4.0f;
        StumpDbhModel[g][0] = 0.0f;
        StumpDbhModel[g][1] = 0.875f;
        GrowthModel[g][0] = 0.0f;
        GrowthModel[g][1] = 0.0125f * GrowthPeriod;
        BarkModel[g][0] = 0.0f;
        BarkModel[g][1] = 1.0f;
        BarkModel[g][2] = 0.0f;
        BarkModel[g][3] = 1.0f;
    }
}

// ---- Regression sums of the check pass ----

void CCruiseCalc::RegressionSums::Add(double x, double y, double raw)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(raw))
        return;
    N += 1.0;
    SumX += x;
    SumY += y;
    SumXX += x * x;
    SumXY += x * y;
    SumYY += y * y;
    SumRaw += raw;
}

namespace {

CCruiseCalc::RegressionSums* GroupSums(std::vector<CCruiseCalc::RegressionSums>& sums, int group)
{
    if (group < 0 || group >= CCruiseCalc::kGroups)
        return nullptr;
    if (sums.empty())
        sums.resize(CCruiseCalc::kGroups);
    return &sums[static_cast<std::size_t>(group)];
}

}  // namespace

void CCruiseCalc::AddHeightRegressionSums()
{
    if (!(Dbh > 0.0f) || !(MerchHeight > 0.0f))
        return;
    const double x = 1.0 / Dbh, y = std::log(static_cast<double>(MerchHeight)), raw = MerchHeight;
    if (auto* s = GroupSums(HeightSums, TreeGroup))
        s->Add(x, y, raw);
    const int k = ProductCategory;
    if (k == 1) {
        if (auto* s = GroupSums(PulpwoodHeightSums, TreeGroup))
            s->Add(x, y, raw);
    } else if (k >= 2 && k <= 4) {
        if (auto* s = GroupSums(SawlogHeightSums, TreeGroup))
            s->Add(x, y, raw);
    }
}

void CCruiseCalc::AddFormClassRegressionSums()
{
    if (!(Dbh > 0.0f) || !(FormClass > 0.0f))
        return;
    auto& sums = FormClassModelBasis == 1 ? FormClassSumsIb : FormClassSumsOb;
    if (auto* s = GroupSums(sums, TreeGroup))
        s->Add(1.0 / Dbh, std::log(static_cast<double>(FormClass)), FormClass);
}

void CCruiseCalc::AddDiameterGrowthSums()
{
    if (!(Dbh > 0.0f) || !(RadialGrowth > 0.0f) || GrowthPeriod == 0)
        return;
    const double pastDbhib = Dbh - 2.0 * BarkThickness - 2.0 * RadialGrowth;
    if (auto* s = GroupSums(GrowthSums, TreeGroup))
        s->Add(pastDbhib, 2.0 * RadialGrowth / GrowthPeriod);
}

void CCruiseCalc::AddInsideBarkDbhSums()
{
    if (!(Dbh > 0.0f))
        return;
    if (auto* s = GroupSums(InsideBarkDbhSums, TreeGroup))
        s->Add(Dbh - 2.0 * BarkThickness, Dbh);
}

void CCruiseCalc::AddStumpDbhRegressionSums()
{
    if (!(Dbh > 0.0f) || !(StumpDiameter > 0.0f))
        return;
    if (auto* s = GroupSums(StumpDbhSums, TreeGroup))
        s->Add(StumpDiameter, Dbh);
}

void CCruiseCalc::AddStumpHeightRegressionSums()
{
    if (!(StumpDiameter > 0.0f) || !(StumpHeight > 0.0f))
        return;
    if (auto* s = GroupSums(StumpHeightSums, TreeGroup))
        s->Add(1.0 / StumpDiameter, std::log(static_cast<double>(StumpHeight)), StumpHeight);
}

void CCruiseCalc::AddStandDensitySums()
{
    if (IsOffPlot != 0 || IsReproduction != 0 || !(Dbh > 0.0f) || CruiseType == 3 || PlotKind == 3)
        return;
    const int k = ProductCategory < 1 ? 0 : 1;
    const double f = TreeExpansionFactor(ProductCategory, 0);
    if (!std::isfinite(f))
        return;
    DensityTrees[k] += f;
    DensityBasalArea[k] += 0.005454154 * Dbh * Dbh * f;
    DensityDbhSum[k] += f * Dbh;
}

// ---- Tally and export ----

void CCruiseCalc::TallyTree(double weight, double volumeCubicOb, double volumeCubicIb, int graded, int ingrowth,
                            int patternResult)
{
    (void)volumeCubicIb;
    const int k = ProductCategory;
    if (k < 1 || k > 5)
        return;
    const double factor = weight * TreeExpansionFactor(k, ingrowth);
    if (!std::isfinite(factor)) {
        LogTreeErrorText("Tree without usable data: not tallied.", 0);
        return;
    }
    for (double& v : TreeWeightValues)
        v = 0.0;
    TreeWeightValues[0] = factor;
    TreeWeightValues[1] = 0.0054541 * Dbh * Dbh;
    TreeWeightValues[11] = TreeTotalCubicOb;
    TreeWeightValues[12] = TreeTotalCubicIb;
    if (k == 5) {
        if (Dbh >= 1.0f)
            ComputeTreeWeights(5);
    } else {
        ComputeTreeWeights(0);
    }
    ++TallyCount;
    LastTallyWeight = weight;
    LastTallyGraded = graded;
    LastTallyPattern = patternResult;
    LastTallyCategory = k;
    const double cubic = volumeCubicOb > 0.0 ? volumeCubicOb : TreePulpCubicOb + TreeSawCubicOb;
    const double add[4] = {factor, 0.005454154 * Dbh * Dbh * factor, cubic * factor, TreeInternational * factor};
    for (double v : add) {
        if (!std::isfinite(v)) {
            LogTreeErrorText("Tree without usable data: not tallied.", 0);
            return;
        }
    }
    TalliedTrees += add[0];
    TalliedBasalArea += add[1];
    TalliedCubicOb += add[2];
    TalliedBoardFeet += add[3];
    if (std::isfinite(TreeWeightValues[5]))
        TalliedBoleTons += TreeWeightValues[5];
    ExportTreeVolume(factor, weight, 0, DbhClass(-1), 0);
}

void CCruiseCalc::ExportTreeVolume(double expansionFactor, double weight, int graded, int dbhClass, int noVolume)
{
    (void)graded;
    ++ExportCount;
    LastExportFactor = expansionFactor;
    LastExportWeight = weight;
    LastExportClass = dbhClass;
    LastExportNoVolume = noVolume;
    if (TreeExportHook)
        TreeExportHook(*this, expansionFactor, weight, dbhClass, noVolume);
}
