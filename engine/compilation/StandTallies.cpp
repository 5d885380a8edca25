#include "engine/compilation/StandTallies.h"

#include <cmath>
#include <cstring>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "engine/TreeRecord.h"

namespace {
constexpr int kFirstPlugInVolumeFunction = 3000;  // plug-in volume equations from 3000 on
constexpr double kCubicPerHectare = 0.06997245180288084;
constexpr double kTonsPerHectare = 2.241702312533015;
}  // namespace

const double CruiseVariableMetricFactor[kCruiseVariables] = {
    kTreesPerHectare, kBasalAreaPerHectare, kCubicPerHectare, kCubicPerHectare, kTonsPerHectare,
    kTreesPerHectare, kCubicPerHectare,     kCubicPerHectare, kTonsPerHectare,  kTreesPerHectare,
    kTreesPerHectare, kTreesPerHectare,     kTreesPerHectare, kCubicPerHectare, kCubicPerHectare,
    kTonsPerHectare,  kTreesPerHectare,     kTreesPerHectare, kTreesPerHectare, kTreesPerHectare,
};

const double GradeVariableMetricFactor[kGradeVariables] = {
    kCubicPerHectare, kCubicPerHectare, kTonsPerHectare, kTreesPerHectare, kTreesPerHectare, kTreesPerHectare,
    kTreesPerHectare, kTreesPerHectare, kFeetPerHectare, 6.276476696502006, kTreesPerHectare,
};

const char* const CruiseVariableLabel[kCruiseVariables] = {
    "NumberOfTrees.:", "BasalArea.....:", "PulpWood(CVob):", "PulpWood(CVib):", "PulpWood(Tons):",
    "PulpWood(Cord):", "SawWood(CVob).:", "SawWood(CVib).:", "SawWood(Tons).:", "SawWood(Cord).:",
    "International.:", "Doyle.........:", "Scribner......:", "Total(CVob)...:", "Total(CVib)...:",
    "Total(Tons)...:", "Total(Cords)..:", "Pulpwood..$$$.:", "SolidWood.$$$.:", "Total.....$$$.:",
};

#define QV_ZERO(member) std::memset(&(member), 0, sizeof(member))

namespace {

// Whether every value is zero (of either sign); NaN is not.
bool IsZeroRow(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (values[i] != 0.0)
            return false;
    return true;
}

}  // namespace

void CCruiseCalc::ClearPlotTallies()
{
    StandTallyTables& t = *Tally;
    QV_ZERO(t.PlotTally);
    QV_ZERO(t.PlotDbhSum);
    QV_ZERO(t.PlotGradeTally);
    t.PlotGradeRowsUsed = 0;
}

void CCruiseCalc::ClearGroupTallies()
{
    StandTallyTables& t = *Tally;
    QV_ZERO(t.StratumMeans);
    QV_ZERO(t.StratumErrorPercent);
    QV_ZERO(t.StratumCovariance);
    QV_ZERO(t.StratumMeanCovariance);
    QV_ZERO(t.StratumDbhSums);
    QV_ZERO(t.AllPointBaSum);
    QV_ZERO(t.AllPointBaSumSq);
    QV_ZERO(t.VolumePointBaSum);
    QV_ZERO(t.VolumePointBaSumSq);
    QV_ZERO(t.DoubleSampleRegression);
    QV_ZERO(t.StratumGradeMeans);
    QV_ZERO(t.StratumGradeErrorPercent);
    QV_ZERO(t.DbhClassTally);
    QV_ZERO(t.DbhClassHeights);
    QV_ZERO(t.DbhLengthTally);
    QV_ZERO(t.DbhGradeTally);
    QV_ZERO(t.CullTally);
    // The reproduction, sub-merchantable and sample-tree tallies are filled by
    // the tree engine into its own arrays.
    QV_ZERO(SubMerchClassTally);
    QV_ZERO(ReproClassTally);
    QV_ZERO(ClassProductCounts);
    if (LogTally)
        std::memset(LogTally, 0, sizeof(LogTallyBlock));
    CordWeightMissingReported = 0;
}

void CCruiseCalc::AddPlotTotals()
{
    StandTallyTables& t = *Tally;
    for (int v = 0; v < kCruiseVariables; ++v) {
        t.PlotTally[kAllProducts][v] = 0.0;
        for (int p = 0; p < kAllProducts; ++p) {
            if (MetricRun)
                t.PlotTally[p][v] *= CruiseVariableMetricFactor[v];
            t.PlotTally[kAllProducts][v] += t.PlotTally[p][v];
        }
    }
    t.PlotDbhSum[kAllProducts] = 0.0;
    for (int p = 0; p < kAllProducts; ++p) {
        if (MetricRun)
            t.PlotDbhSum[p] *= kDbhSumPerHectare;
        t.PlotDbhSum[kAllProducts] += t.PlotDbhSum[p];
    }

    // Point basal area of a double-point cruise, by product or for all
    // products together.
    double pointBa[kProductRows] = {};
    for (int p = 0; p < kProductRows; ++p) {
        if (DoubleSampleTotalBa) {
            for (int q = 0; q < kAllProducts; ++q)
                pointBa[p] += t.PlotTally[q][BasalArea];
        } else {
            pointBa[p] = t.PlotTally[p][BasalArea];
        }
    }
    if (PlotKind == 2 || PlotKind == 3) {
        for (int p = 0; p < kProductRows; ++p) {
            t.AllPointBaSum[p] += pointBa[p];
            t.AllPointBaSumSq[p] += pointBa[p] * pointBa[p];
            if (PlotKind == 2) {
                t.VolumePointBaSum[p] += pointBa[p];
                t.VolumePointBaSumSq[p] += pointBa[p] * pointBa[p];
            }
        }
    }

    if (PlotKind <= 2) {
        for (int p = 0; p < kProductRows; ++p) {
            // A product the plot has none of adds only zeros to the sums
            // (which are never -0): it is passed over, unless a volume point
            // counts it in its regression.
            if (PlotKind != 2 && t.PlotDbhSum[p] == 0.0 && IsZeroRow(t.PlotTally[p], kCruiseVariables))
                continue;
            // The sums of products of two variables are kept below the
            // diagonal, where the statistics read them (and from where they
            // fill the entries above it), row by row.
            const double* const y = t.PlotTally[p];
            for (int b = 1; b < kCruiseVariables; ++b) {
                double* const row = t.StratumCovariance[p][b];
                const double yb = y[b];
                for (int a = 0; a < b; ++a)
                    row[a] += y[a] * yb;
            }
            for (int a = 0; a < kCruiseVariables; ++a) {
                const double ya = t.PlotTally[p][a];
                t.StratumMeans[p][a] += ya;
                t.StratumErrorPercent[p][a] += ya * ya;
                t.StratumCovariance[p][a][a] = t.StratumErrorPercent[p][a];
                if (a == 0 && !DoubleSampleTotalBa) {
                    t.StratumDbhSums[p][0] += t.PlotDbhSum[p];
                    t.StratumDbhSums[p][1] += t.PlotDbhSum[p] * t.PlotDbhSum[p];
                    t.StratumDbhSums[p][3] += t.PlotDbhSum[p] * t.PlotTally[p][NumberOfTrees];
                }
                if (PlotKind == 2 && pointBa[p] >= 0.0) {
                    const double x = pointBa[p];
                    t.DoubleSampleRegression[0][p][a] += 1.0;
                    t.DoubleSampleRegression[1][p][a] += x;
                    t.DoubleSampleRegression[2][p][a] += x * x;
                    t.DoubleSampleRegression[3][p][a] += ya;
                    t.DoubleSampleRegression[4][p][a] += ya * ya;
                    t.DoubleSampleRegression[5][p][a] += x * ya;
                }
            }
        }
    }

    // Only the grade rows a tree added to can hold anything but +0: the
    // others are passed over, since scaling +0 leaves it and adding it to a
    // sum that starts at +0 changes nothing.
    int usedRows[kGradeRows];
    int usedCount = 0;
    for (int row = 0; row < 15; ++row)
        if (t.PlotGradeRowsUsed & (1u << row))
            usedRows[usedCount++] = row;
    int sumCount = 0;  // the used rows up to row 11
    while (sumCount < usedCount && usedRows[sumCount] <= 11)
        ++sumCount;
    const bool metric = MetricRun != 0;
    for (int gv = 0; gv < kGradeVariables; ++gv) {
        const double factor = GradeVariableMetricFactor[gv];
        for (int p = 0; p < kProductRows; ++p) {
            double rowSum = 0.0;
            if (metric)
                for (int u = 0; u < usedCount; ++u)
                    t.PlotGradeTally[usedRows[u]][gv][p] *= factor;
            for (int u = 0; u < sumCount; ++u)
                rowSum += t.PlotGradeTally[usedRows[u]][gv][p];
            t.PlotGradeTally[15][gv][p] = rowSum;
            if (PlotKind <= 2) {
                for (int u = 0; u <= usedCount; ++u) {
                    const int row = u < usedCount ? usedRows[u] : 15;
                    const double y = t.PlotGradeTally[row][gv][p];
                    if (y == 0.0)
                        continue;
                    t.StratumGradeMeans[row][gv][p] += y;
                    t.StratumGradeErrorPercent[row][gv][p] += y * y;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Expanding and tallying one tree
// ---------------------------------------------------------------------------

#include <cmath>

#include "core/Parsing.h"
#include "engine/compilation/ExpansionFactors.h"
#include "engine/MissingHeights.h"
#include "engine/profiles/StemProfile.h"

namespace {

struct Quantities {
    double cvob, cvib, tons, cords, international, doyle, scribner;
};

double PriceQuantities(float price, short unit, int part, const Quantities& q)
{
    switch (unit) {
    case 0:
        return part == 1 ? price * q.international / 1000.0 : 0.0;
    case 1:
        return part == 1 ? price * q.doyle / 1000.0 : 0.0;
    case 2:
        return part == 1 ? price * q.scribner / 1000.0 : 0.0;
    case 3:
        return price * q.tons;
    case 4:
        return price * q.cords;
    case 5:
        return price / 100.0 * q.cvib;
    case 6:
        return price * q.cvib;
    case 7:
        return price * q.cvob;
    default:
        return 0.0;
    }
}

// Tons and cords of a cubic volume; a weight per cord of 0 gives no cords.
double Ratio(double numerator, double denominator)
{
    return denominator > 0.0 ? numerator / denominator : 0.0;
}

// The weights a stem-profile plug-in function supplies through its optional
// QVProfileWtFactors entry; false when the function is not the plug-in's,
// the entry is missing or it did not answer 1.
bool PlugInWeightFactors(CCruiseCalc& c, double wcf, double wcd, double twcf, double twcd, int& insideBark,
                         double weights[4])
{
    const int number = c.ProfileEquationNumber;
    const bool volumeEquation = number >= kFirstPlugInVolumeFunction;
    int index = -1;
    if (volumeEquation && number - kFirstPlugInVolumeFunction < PlugInVolumeCount)
        index = number - kFirstPlugInVolumeFunction;
    else if (number >= kFirstPlugInProfile && number < kFirstUserProfile && number - kFirstPlugInProfile < PlugInProfileCount)
        index = number - kFirstPlugInProfile;
    if (index < 0 || !StemProfilePlugIn.QVProfileWtFactors)
        return false;

    WeightFactorRequest r;
    std::memset(&r, 0, sizeof r);
    r.EquationIndex = index;
    r.IsVolumeEquation = volumeEquation ? 1 : 0;
    r.Dbh = c.Dbh;
    r.TotalHeight = volumeEquation ? c.RecordedMerchHeight : c.TotalHeight;
    r.RecordedMerchHeight = c.RecordedMerchHeight;
    r.RecordedSawlogHeight = c.RecordedSawlogHeight;
    r.RecordedPulpwoodHeight = c.RecordedPulpwoodHeight;
    r.GroupDiameter = c.PulpwoodTop;
    r.SawlogTop = c.ProductCategory == ProductPulpwood ? 9999.9f : c.SawlogTop;
    r.MerchTop = c.MerchTop;
    r.MeasurementTop = c.MeasurementTop;
    r.FormClass = c.FormClass;
    r.VolumeEquationSetting = volumeEquation ? c.FormClassMeasurement : 0;
    r.ProductCategory = c.ProductCategory;
    r.StumpHeightUsed = c.StumpHeightUsed;
    r.BarkPercent = c.BarkPercent;
    r.CubicSectionLength = c.CubicSectionLength;
    r.CubicRule = static_cast<std::uint8_t>(c.CubicRule);
    r.DefaultBoardFootRule = static_cast<std::uint8_t>(c.DefaultBoardFootRule);
    r.TrimDisposition = static_cast<std::uint8_t>(c.TrimDisposition);
    r.WeightIsInsideBark = static_cast<std::uint8_t>(insideBark);
    r.MerchHeightsAboveStump = c.MerchHeightsAboveStump;
    r.MinUsableMerchHeight = c.MinUsableMerchHeight;
    r.MaxMerchLength = c.MaxMerchLength;
    r.BuckingLength = c.NominalLogLength;
    r.MaxEndDiameter = c.MaxEndDiameter;
    r.MinLogLength = c.MinLogLength;
    r.GroupSettings[3] = c.PulpwoodProductWholeTree;
    r.WeightPerCubic = static_cast<float>(wcf);
    r.WeightPerCord = static_cast<float>(wcd);
    r.TopsWeightPerCubic = static_cast<float>(twcf);
    r.TopsWeightPerCord = static_cast<float>(twcd);
    r.GroupMerSpecs = c.ExportGroupMerSpecsRecord;
    r.ProfileEquationNumber = number;
    c.SetConvention10IdsForWeightRequest(&r);

    double out[4] = {};
    if (StemProfilePlugIn.QVProfileWtFactors(&r, &out[0], &out[1], &out[2], &out[3]) != 1)
        return false;
    for (int i = 0; i < 4; ++i)
        weights[i] = std::isfinite(out[i]) ? out[i] : 0.0;
    insideBark = r.WeightIsInsideBark ? 1 : 0;
    return true;
}

}  // namespace

double CCruiseCalc::PriceTreeUnits(float price, short unit, int /*productIndex*/, int part)
{
    const double* v = Tally->TreeCruiseValues;
    const Quantities q = part == 0 ? Quantities{v[PulpwoodCvob], v[PulpwoodCvib], v[PulpwoodTons], v[PulpwoodCords], 0, 0, 0}
                                   : Quantities{v[SawwoodCvob], v[SawwoodCvib], v[SawwoodTons], v[SawwoodCords],
                                                v[International], v[Doyle], v[Scribner]};
    return PriceQuantities(price, unit, part, q);
}

void CCruiseCalc::ComputeTreeValues(int productIndex, double& pulpwoodValue, double& solidwoodValue,
                                    double& totalValue)
{
    pulpwoodValue = solidwoodValue = 0.0;
    if (productIndex == 0) {
        pulpwoodValue = PriceTreeUnits(PulpwoodPrice, PulpwoodPriceUnit, productIndex, 0);
    } else if (productIndex >= 1 && productIndex <= 3) {
        pulpwoodValue = PriceTreeUnits(TopPulpwoodPrice, TopPulpwoodPriceUnit, productIndex, 0);
        solidwoodValue =
            PriceTreeUnits(SawlogPrice[productIndex - 1], SawlogPriceUnit[productIndex - 1], productIndex, 1);
    }
    totalValue = pulpwoodValue + solidwoodValue;
}

double CCruiseCalc::PriceLogUnits(float price, short unit, int /*productIndex*/, int part,
                                  TreeLogDataDistribution& log)
{
    const Quantities q = part == 0 ? Quantities{log.PulpCubicOb, log.PulpCubicIb, log.PulpTons, log.PulpCords, 0, 0, 0}
                                   : Quantities{log.SawCubicOb, log.SawCubicIb, log.SawTons, log.SawCords,
                                                log.International, log.Doyle, log.Scribner};
    return PriceQuantities(price, unit, part, q);
}

double CCruiseCalc::PriceGradedLogUnits(float price, short unit, int part, TreeLogDataDistribution& log)
{
    return PriceLogUnits(price, unit, 0, part, log);
}

void CCruiseCalc::ComputeLogValues(int productIndex, double& pulpwoodValue, double& sawlogValue, double& sum,
                                   TreeLogDataDistribution& log)
{
    pulpwoodValue = sawlogValue = 0.0;
    if (productIndex == 0) {
        pulpwoodValue = PriceLogUnits(PulpwoodPrice, PulpwoodPriceUnit, productIndex, 0, log);
    } else if (productIndex >= 1 && productIndex <= 3) {
        pulpwoodValue = PriceLogUnits(TopPulpwoodPrice, TopPulpwoodPriceUnit, productIndex, 0, log);
        sawlogValue =
            PriceLogUnits(SawlogPrice[productIndex - 1], SawlogPriceUnit[productIndex - 1], productIndex, 1, log);
    }
    log.PulpValue = pulpwoodValue;
    log.SawValue = sawlogValue;
    sum = pulpwoodValue + sawlogValue;
}

double CCruiseCalc::PriceGradeRow(float price, short unit, int part, int gradeRow)
{
    const double* r = Tally->TreeGradeTable[gradeRow];
    return PriceQuantities(price, unit, part, Quantities{r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
}

void CCruiseCalc::TallyStandTables(double treeShare, double totalCvobOverride, double totalCvibOverride, int graded,
                                   int subMerchantable, int patternKind)
{
    StandTallyTables& t = *Tally;
    if (SpecialConvention == SpecialConvention29 && ProductCategory >= ProductSmallSawlog && ProductCategory <= ProductLargeSawlog && TreeClassCode >= 1 &&
        TreeClassCode <= 3 && Dbh >= 10.0f && RecordedMerchHeight >= 50.0f)
        graded = 1;
    const int category = ProductCategory;
    const int p = category - 1;
    if (p < 0)
        return;
    const int k = std::min(std::max(DbhClass(-1), 0), kDbhClasses - 1);

    const bool pulpwoodPlot = category == 1 && PulpwoodPlotKind != 2;
    if (PlotKind > 2) {
        if (category == 5)
            return;
        const double count = static_cast<double>(TreeCount) * treeShare;
        ExpansionFactor = count;
        const double baf = pulpwoodPlot ? PulpwoodPlotSize : PlotSize;
        TallyAdd(t.PlotTally[p][NumberOfTrees], count);
        TallyAdd(t.PlotTally[p][BasalArea], count * baf);
        if (SpecialConvention == SpecialConvention28)
            ExportTreeVolume(count * baf, 1.0, 0, k, 0);
        return;
    }

    const double tpa = TreeExpansionFactor(category, subMerchantable) * treeShare;
    ExpansionFactor = std::isfinite(tpa) ? tpa : 0.0;
    const double TPA = ExpansionFactor;
    const double basalArea = TPA * kStandBasalAreaFactor * Dbh * Dbh;

    if (category == 5) {
        const int c = std::min(k, std::min(CullClassCount, kCullClasses) - 1);
        const double cull[2] = {TPA, basalArea};
        TallyAddRun(t.CullTally[c], cull, 2);
        float h = TotalHeight > 0.0f ? TotalHeight
                  : RecordedMerchHeight > 0.0f ? RecordedMerchHeight
                  : RecordedPulpwoodHeight > 0.0f ? RecordedPulpwoodHeight
                                                   : RecordedSawlogHeight;
        if (h < 10.0f && Dbh >= 1.0f)
            h = 115.0f * std::exp(-4.0f / Dbh);
        if (h < 10.0f)
            h = 10.0f;
        RecordedMerchHeight = h;
        std::fill(std::begin(TreeWeightValues), std::end(TreeWeightValues), 0.0);
        TreeWeightValues[0] = TPA;
        TreeWeightValues[1] = kTreeRecordBasalAreaFactor * Dbh * Dbh;
        if (Dbh >= 1.0f) {
            const int savedNumber = ProfileEquationNumber;
            const float savedHeight = TotalHeight;
            ProfileEquationNumber = kFallbackProfileNumber;
            TotalHeight = h;
            double ob = 0.0, ib = 0.0;
            CubicVolumeBetweenHeights(0.5f, h, ob, ib, 0.0f, 0.0f);
            ProfileEquationNumber = savedNumber;
            TotalHeight = savedHeight;
            TreeWeightValues[11] = ob;
            TreeWeightValues[12] = ib;
            ComputeTreeWeights(5);
        }
        ExportTreeVolume(TPA, 1.0, 0, k, 0);
        return;
    }
    if (category > 4)
        return;

    TallyAdd(t.PlotDbhSum[p], TPA * Dbh);

    // Sawlog wood counted as pulpwood.
    const int number = ProfileEquationNumber;
    const bool wholeTreePulpwood = category == 1 && PulpwoodProductWholeTree && !(graded && patternKind != 2);
    const bool pulpwoodProfile = number >= 0 && number < kFirstUserProfile && category == 1 &&
                                 ProfileKindOf(number) == 4;
    if (number < kFirstUserVolume && (wholeTreePulpwood || pulpwoodProfile)) {
        TreePulpCubicOb += TreeSawCubicOb;
        TreePulpCubicIb += TreeSawCubicIb;
        TreeSawCubicOb = TreeSawCubicIb = 0.0;
        TreeInternational = TreeDoyle = TreeScribner = 0.0;
        SawlogHeight = 0.0f;
    }

    for (double* v : {&TreePulpCubicOb, &TreePulpCubicIb, &TreeSawCubicOb, &TreeSawCubicIb, &TreeInternational,
                      &TreeDoyle, &TreeScribner, &TreePulpWeight, &TreeSawWeight, &TreePulpCubicObDefect,
                      &TreePulpCubicIbDefect, &TreeSawCubicObDefect, &TreeSawCubicIbDefect, &TreeInternationalDefect,
                      &TreeDoyleDefect, &TreeScribnerDefect, &TreePulpWeightDefect, &TreeSawWeightDefect})
        *v *= TPA;

    // Weight factors of the product, of pulpwood in tops.
    double wcf = ProductWeightPerCubicUnit[p], wcd = ProductWeightPerCord[p];
    double twcf = TopsWeightPerCubicUnit, twcd = TopsWeightPerCord;
    int insideBark = ProductWeightIsInsideBark[p] ? 1 : 0;
    if (category > 1 && (ProductWeightIsInsideBark[p] != 0) != (ProductWeightIsInsideBark[0] != 0)) {
        twcf = wcf;
        twcd = wcd;
    }
    const double pulpCubic = insideBark ? TreePulpCubicIb : TreePulpCubicOb;
    const double sawCubic = insideBark ? TreeSawCubicIb : TreeSawCubicOb;
    double kt = wcf / 2000.0, kc = Ratio(wcf, wcd), kpt = kt, kpc = kc;
    if (sawCubic > 0.0) {
        kpt = twcf / 2000.0;
        kpc = Ratio(twcf, twcd);
    }
    if (TreePulpWeight > 0.0 && pulpCubic > 0.0) {
        // The tree's own wood density stands for both weights per cubic foot.
        const double u = TreePulpWeight / pulpCubic;
        twcf = wcf = u;
        kpc = Ratio(u, category == 1 ? wcd : twcd);
        // Pulpwood tons come at this density on either bark basis, so that a
        // pulpwood tree's total tons are its pulpwood tons.
        kpt = u / 2000.0;
    }
    if (TreeSawWeight > 0.0 && sawCubic > 0.0) {
        const double w = TreeSawWeight / sawCubic;
        wcf = w;
        if (!(pulpCubic > 0.0))
            twcf = w;
        kc = Ratio(w, wcd);
        kt = w / 2000.0;
    }
    // A plug-in function may supply its own weights.
    double plugInWeights[4] = {};  // pulpwood part, product per cubic foot; pulpwood part, product per cord
    if (PlugInWeightFactors(*this, wcf, wcd, twcf, twcd, insideBark, plugInWeights)) {
        const bool tops = TreeSawCubicOb > 0.0;
        if (!(plugInWeights[0] > 0.0)) plugInWeights[0] = tops ? twcf : wcf;
        if (!(plugInWeights[2] > 0.0)) plugInWeights[2] = tops ? twcd : wcd;
        if (!(plugInWeights[1] > 0.0)) plugInWeights[1] = wcf;
        if (!(plugInWeights[3] > 0.0)) plugInWeights[3] = wcd;
        twcf = plugInWeights[0];
        twcd = plugInWeights[2];
        wcf = category == 1 ? plugInWeights[0] : plugInWeights[1];
        wcd = category == 1 ? plugInWeights[2] : plugInWeights[3];
        kc = Ratio(wcf, wcd);
        kt = wcf / 2000.0;
        kpc = Ratio(twcf, twcd);
        kpt = twcf / 2000.0;
    }
    if (!(wcd > 0.0) || !(twcd > 0.0)) {
        // A deferred tree leaves the message to the tree that is applied first.
        if (Deferred)
            DeferCellStep(static_cast<int>(TreeRecord::Op::CordWeight), this, 0, 0);
        else
            ReportCordWeightMissing();
    }

    double* cv = t.TreeCruiseValues;
    std::fill(cv, cv + kCruiseVariables, 0.0);
    // PlugInCruiseValues keeps what the stem-profile plug-in wrote for this
    // tree (the tree computation cleared it before the plug-in's call).
    std::fill(std::begin(TreeWeightValues), std::end(TreeWeightValues), 0.0);
    TreeWeightValues[0] = TPA;
    TreeWeightValues[1] = basalArea;
    TreeWeightValues[11] = TreeTotalCubicOb;
    TreeWeightValues[12] = TreeTotalCubicIb;
    ComputeTreeWeights(0);

    cv[NumberOfTrees] = TPA;
    cv[BasalArea] = basalArea;
    cv[PulpwoodCvob] = TreePulpCubicOb;
    cv[PulpwoodCvib] = TreePulpCubicIb;
    {
        double& v = insideBark ? TreePulpCubicIb : TreePulpCubicOb;
        const double kTons = category == 1 ? kt : kpt, kCords = category == 1 ? kc : kpc;
        if (v > 0.0 && !(TreePulpWeight > 0.0)) {
            cv[PulpwoodTons] = v * kTons;
            cv[PulpwoodCords] = v * kCords;
        } else {
            cv[PulpwoodTons] = TreePulpWeight / 2000.0;
            cv[PulpwoodCords] = Ratio(TreePulpWeight, category == 1 ? wcd : twcd);
            if (!(v > 0.0)) {
                v = Ratio(TreePulpWeight, category == 1 ? wcf : twcf);
                cv[insideBark ? PulpwoodCvib : PulpwoodCvob] = v;
            }
        }
    }
    {
        double& v = insideBark ? TreeSawCubicIb : TreeSawCubicOb;
        if (v > 0.0 && !(TreeSawWeight > 0.0)) {
            cv[SawwoodTons] = v * kt;
            cv[SawwoodCords] = v * kc;
        } else {
            cv[SawwoodTons] = TreeSawWeight / 2000.0;
            cv[SawwoodCords] = Ratio(TreeSawWeight, wcd);
            if (!(v > 0.0))
                v = Ratio(TreeSawWeight, wcf);
        }
    }
    cv[SawwoodCvob] = TreeSawCubicOb;
    cv[SawwoodCvib] = TreeSawCubicIb;
    cv[International] = TreeInternational;
    cv[Doyle] = TreeDoyle;
    cv[Scribner] = TreeScribner;
    cv[TotalCvob] = totalCvobOverride > 0.0 ? TPA * totalCvobOverride : TreePulpCubicOb + TreeSawCubicOb;
    cv[TotalCvib] = totalCvibOverride > 0.0 ? TPA * totalCvibOverride : TreePulpCubicIb + TreeSawCubicIb;
    const double totalOverride = insideBark ? totalCvibOverride : totalCvobOverride;
    if (totalOverride > 0.0) {
        cv[TotalTons] = TPA * totalOverride * kt;
        cv[TotalCords] = TPA * totalOverride * kc;
    } else {
        const double pc = insideBark ? TreePulpCubicIb : TreePulpCubicOb;
        const double sc = insideBark ? TreeSawCubicIb : TreeSawCubicOb;
        cv[TotalTons] = pc * kpt + sc * kt;
        cv[TotalCords] = pc * kpc + sc * kc;
    }

    // Logs: expansion, weights, counts for the grade table.
    double pulpLogs = 0.0, pulpLength = 0.0, pulpDiameter = 0.0;
    double sawLogs = 0.0, sawLength = 0.0, sawDiameter = 0.0;
    // Every piece of both log lists is expanded, its defect deductions with
    // it, and weighed on the tree's basis.
    for (std::vector<TreeLogDataDistribution>* list : {&TreeLogs, &TreeLogsUnscaled})
        for (TreeLogDataDistribution& log : *list) {
            for (double* v : {&log.Length, &log.Trim, &log.PulpCubicOb, &log.PulpCubicIb, &log.SawCubicOb,
                              &log.SawCubicIb, &log.International, &log.Doyle, &log.Scribner,
                              &log.PulpCubicObDefect, &log.PulpCubicIbDefect, &log.SawCubicObDefect,
                              &log.SawCubicIbDefect, &log.InternationalDefect, &log.DoyleDefect,
                              &log.ScribnerDefect})
                *v *= TPA;
            const double pc = insideBark ? log.PulpCubicIb : log.PulpCubicOb;
            const double sc = insideBark ? log.SawCubicIb : log.SawCubicOb;
            const double pd = insideBark ? log.PulpCubicIbDefect : log.PulpCubicObDefect;
            const double sd = insideBark ? log.SawCubicIbDefect : log.SawCubicObDefect;
            log.PulpTons = pc * kpt;
            log.PulpCords = pc * kpc;
            log.SawTons = sc * kt;
            log.SawCords = sc * kc;
            log.PulpTonsDefect = pd * kpt;
            log.PulpCordsDefect = pd * kpc;
            log.SawTonsDefect = sd * kt;
            log.SawCordsDefect = sd * kc;
        }
    // Pulpwood pieces count when the stratum counts pulpwood logs; a sawlog
    // tree's trim piece only when its disposition adds it to the pulpwood.
    const auto pulpwoodPieceCounted = [&](const TreeLogDataDistribution& log) {
        if (category >= 2 && log.PieceKind == 2 && TrimDisposition != 1 && TrimDisposition != 3)
            return false;
        return CountPulpwoodLogs == 1;
    };
    for (TreeLogDataDistribution& log : TreeLogs) {
        const int grade = log.GradeCode;
        const double smallEnd = log.TopDib;
        if (grade == 0) {
            if (category >= 2 && log.PieceKind == 2 && (TrimDisposition == 2 || TrimDisposition == 3))
                sawLength += log.Length + log.Trim;
            if (pulpwoodPieceCounted(log)) {
                pulpLogs += TPA;
                pulpLength += log.Length + log.Trim;
                pulpDiameter += TPA * smallEnd;
            }
        } else if (grade >= 1 && grade <= 11) {
            sawLogs += TPA;
            sawDiameter += TPA * smallEnd;
            sawLength += log.Length;
            if (TrimDisposition == 1 || TrimDisposition == 3)
                pulpLength += log.Trim;
            if (TrimDisposition == 2 || TrimDisposition == 3)
                sawLength += log.Trim;
        }
    }

    // Grade table and values. Without grading the table holds at most the
    // pulpwood row and the sawlog class's row; the rest stay zero.
    double (*g)[kGradeVariables] = t.TreeGradeTable;
    int filledRows[15];
    int filledCount = 0;
    if (graded) {
        for (int row = 0; row < 15; ++row)
            filledRows[filledCount++] = row;
        for (int row = 0; row < kGradeRows; ++row)
            for (int c = 0; c < kGradeVariables; ++c)
                g[row][c] = row < 15 ? TreeGradeVolumes[row][c] : 0.0;
        for (int row = 0; row < 15; ++row) {
            g[row][2] *= row == 0 ? kpt : kt;
            g[row][3] *= row == 0 ? kpc : kc;
            for (int c = 0; c < 10; ++c)
                g[row][c] *= TPA;
        }
        g[0][10] = PriceGradeRow(PulpwoodPrice, PulpwoodPriceUnit, 0, 0);
        if (category >= 2) {
            g[1][10] = PriceGradeRow(SawlogPrice[p - 1], SawlogPriceUnit[p - 1], 1, 1);
            const float* prices = GradePricesByProduct ? ProductGradePrice[p - 1] : GradePrice;
            const short* units = GradePricesByProduct ? ProductGradePriceUnit[p - 1] : GradePriceUnit;
            for (int row = 2; row <= 11; ++row)
                g[row][10] = PriceGradeRow(prices[row - 2], units[row - 2], 1, row);
            for (TreeLogDataDistribution& log : TreeLogs) {
                if (log.GradeCode < 0 || log.GradeCode > 11)
                    continue;
                log.PulpValue = PriceGradedLogUnits(PulpwoodPrice, PulpwoodPriceUnit, 0, log);
                if (log.GradeCode == 1)
                    log.SawValue = PriceGradedLogUnits(SawlogPrice[p - 1], SawlogPriceUnit[p - 1], 1, log);
                else if (log.GradeCode >= 2)
                    log.SawValue = PriceGradedLogUnits(prices[log.GradeCode - 2], units[log.GradeCode - 2], 1, log);
            }
        }
        double solid = 0.0;
        if (category >= 2)
            for (int row = 1; row <= 11; ++row)
                solid += g[row][10];
        cv[PulpwoodValue] = g[0][10];
        cv[SolidwoodValue] = solid;
        cv[TotalValue] = cv[PulpwoodValue] + solid;
    } else {
        ComputeTreeValues(p, cv[PulpwoodValue], cv[SolidwoodValue], cv[TotalValue]);
        std::memset(g, 0, sizeof t.TreeGradeTable);
        const double pulpRow[11] = {cv[PulpwoodCvob], cv[PulpwoodCvib], cv[PulpwoodTons], cv[PulpwoodCords], 0, 0, 0,
                                    pulpLogs, pulpLength, pulpDiameter, cv[PulpwoodValue]};
        std::copy(pulpRow, pulpRow + 11, g[0]);
        filledRows[filledCount++] = 0;
        if (category >= 2) {
            const int cls = std::min(std::max(SawlogProductClass(category, TreeGroup), 1), 6);
            filledRows[filledCount++] = cls;
            const double sawRow[11] = {cv[SawwoodCvob], cv[SawwoodCvib], cv[SawwoodTons], cv[SawwoodCords],
                                       cv[International], cv[Doyle], cv[Scribner], sawLogs, sawLength, sawDiameter,
                                       cv[SolidwoodValue]};
            std::copy(sawRow, sawRow + 11, g[cls]);
        }
        for (TreeLogDataDistribution& log : TreeLogs) {
            if (log.GradeCode < 0 || log.GradeCode > 11)
                continue;
            double pv = 0.0, sv = 0.0, sum = 0.0;
            ComputeLogValues(p, pv, sv, sum, log);
        }
    }

    // Log distribution.
    if (LogTally) {
        for (const TreeLogDataDistribution& log : TreeLogs) {
            const int grade = log.GradeCode;
            if (grade < 0 || grade > 14)
                continue;
            const bool sawlog = grade >= 1 && grade <= 11;
            if (!sawlog && !pulpwoodPieceCounted(log))
                continue;
            // The log's own length: its record holds it expanded by now.
            const double ownLength = TPA > 0.0 ? log.Length / TPA : 0.0;
            const int dc = std::min(ComputeClassIndex(Settings.Metric(), 0, LogDiameterClassCount, LogDiameterClassWidth, 0, log.TopDib),
                                    LogDiameterClassCount - 1);
            const int lc = std::min(ComputeClassIndex(Settings.Metric(), 0, LogLengthClassCount, LogLengthClassWidth, 1, ownLength),
                                    LogLengthClassCount - 1);
            double vec[11];
            if (sawlog) {
                const double s[11] = {log.SawCubicOb, log.SawCubicIb, log.SawTons, log.SawCords, log.International,
                                      log.Doyle, log.Scribner, TPA, log.Length, TPA * log.TopDib, 0.0};
                std::copy(s, s + 11, vec);
            } else {
                const double s[11] = {log.PulpCubicOb, log.PulpCubicIb, log.PulpTons, log.PulpCords, 0, 0, 0,
                                      TPA, log.Length, TPA * log.TopDib, 0.0};
                std::copy(s, s + 11, vec);
            }
            const int cells[4][2] = {{dc, lc}, {24, lc}, {dc, 32}, {24, 32}};
            for (const auto& cell : cells)
                for (int prod : {p, kAllProducts}) {
                    TallyAddRun(&LogTally[cell[0]][cell[1]][grade][0][prod], vec, kGradeVariables, kProductRows);
                    if (sawlog)
                        TallyAddRun(&LogTally[cell[0]][cell[1]][15][0][prod], vec, kGradeVariables, kProductRows);
                }
        }
    }

    // Tallies of the tree.
    const double heights[3] = {TPA * SawlogHeight, TPA * PulpwoodHeight, TPA * MerchHeight};
    TallyAddRun(t.DbhClassHeights[k][p], heights, 3);
    const float stump = StumpHeightUsed;
    const float length = (category == 1 ? PulpwoodHeight : SawlogHeight) - stump;
    const int l = CountSampleClasses(TreeLengthClassWidth, length, 16, TreeLengthClassRounding);
    TallyAddRun(t.PlotTally[p], cv, kCruiseVariables);
    TallyAddRun(t.DbhClassTally[k][p], cv, kCruiseVariables);
    if (l >= 0 && l < 16) {
        TallyAddRun(t.DbhLengthTally[k][p][l], cv, kCruiseVariables);
        const double lengths[3] = {TPA * (SawlogHeight - stump), TPA * (PulpwoodHeight - stump),
                                   TPA * (MerchHeight - stump)};
        TallyAddRun(&t.DbhLengthTally[k][p][l][20], lengths, 3);
    }
    // Most rows of a tree's grade table are empty. The tallies start at +0
    // and only ever add, so none of them is -0 and adding a zero changes
    // nothing: an empty row is passed over.
    for (int f = 0; f < filledCount; ++f) {
        const int row = filledRows[f];
        if (IsZeroRow(g[row], kGradeVariables))
            continue;
        TallyOr(t.PlotGradeRowsUsed, 1u << row);
        for (int prod : {p, kAllProducts}) {
            TallyAddRun(&t.PlotGradeTally[row][0][prod], g[row], kGradeVariables, kProductRows);
            TallyAddRun(&t.DbhGradeTally[k][row][0][prod], g[row], kGradeVariables, kProductRows);
            if (row >= 1 && row <= 11)
                TallyAddRun(&t.DbhGradeTally[k][15][0][prod], g[row], kGradeVariables, kProductRows);
        }
    }
    ExportTreeVolume(TPA, treeShare, graded, k, 0);
}

void CCruiseCalc::ReportCordWeightMissing()
{
    // Once per group: cords cannot be formed, and stay 0.
    if (CordWeightMissingReported)
        return;
    CordWeightMissingReported = 1;
    LogRunError("Weight per cord of species group " + SpeciesGroupName + " is 0: cords are not computed.", 0);
}

void CCruiseCalc::TallyTree(double treeShare, double totalCvobOverride, double totalCvibOverride, int graded,
                            int subMerchantable, int patternKind)
{
    const int category = ProductCategory;
    if (category < 1)
        return;
    TallyStandTables(treeShare, totalCvobOverride, totalCvibOverride, graded, subMerchantable, patternKind);
    // Running totals the tree driver's callers and tests read.
    if (category > 5 || (PlotKind > 2 && category == 5))
        return;
    TallyAdd(TallyCount, 1);
    TallySet(LastTallyWeight, treeShare);
    TallySet(LastTallyGraded, graded);
    TallySet(LastTallyPattern, patternKind);
    TallySet(LastTallyCategory, category);
    if (PlotKind > 2) {
        // What the counted trees stand for on the point.
        const double baf = category == 1 && PulpwoodPlotKind != 2 ? PulpwoodPlotSize : PlotSize;
        if (Dbh > 0.0f)
            TallyAdd(TalliedTrees, TreeCount * treeShare * baf * kBasalAreaDivisor / (Dbh * Dbh));
        return;
    }
    const double* cv = Tally->TreeCruiseValues;
    TallyAdd(TalliedTrees, category == 5 ? ExpansionFactor : cv[NumberOfTrees]);
    TallyAdd(TalliedBasalArea, category == 5 ? ExpansionFactor * kStandBasalAreaFactor * Dbh * Dbh : cv[BasalArea]);
    if (category < 5) {
        TallyAdd(TalliedCubicOb, cv[TotalCvob]);
        TallyAdd(TalliedBoardFeet, cv[International]);
    }
    if (std::isfinite(TreeWeightValues[5]))
        TallyAdd(TalliedBoleTons, TreeWeightValues[5]);
}
