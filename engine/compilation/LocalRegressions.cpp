#include "engine/compilation/LocalRegressions.h"

#include <cmath>
#include <cstring>

#include "core/CruiseCodes.h"
#include "core/Parsing.h"
#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "core/BasalArea.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"

namespace {

using Sums = CCruiseCalc::RegressionSums;

const Sums* GroupSums(const std::vector<Sums>& sums, int g)
{
    return g >= 0 && static_cast<std::size_t>(g) < sums.size() ? &sums[static_cast<std::size_t>(g)] : nullptr;
}

struct LineResult {
    LineFit kind = LineFit::TooFewSamples;
    float slope = 0.0f;
    double intercept = 0.0;
    double n = 0.0;
};

LineResult Fit(const Sums* s)
{
    LineResult r;
    if (!s)
        return r;
    r.n = s->N;
    r.kind = FitLeastSquaresLine(s->N, s->SumX, s->SumY, s->SumXX, s->SumXY, r.slope, r.intercept);
    return r;
}

double MeanY(const Sums* s)
{
    return s && s->N > 0.0 ? s->SumY / s->N : 0.0;
}

// The mean of the measured (untransformed) values, the fallback when all
// sample trees have the same x.
double MeanRaw(const Sums* s)
{
    return s && s->N > 0.0 ? s->SumRaw / s->N : 0.0;
}

// "<what> for species group <name>", the run error of a group's model.
std::string GroupMessage(const char* what, const std::string& name)
{
    return std::string(what) + " for species group " + name;
}

}  // namespace

LineFit FitLeastSquaresLine(double n, double sumX, double sumY, double sumX2, double sumXY, float& slope,
                            double& intercept)
{
    slope = 0.0f;
    intercept = 0.0;
    if (!(n > 3.0))
        return LineFit::TooFewSamples;
    const double sxx = sumX2 - sumX * sumX / n;
    const double sxy = sumXY - sumX * sumY / n;
    // A spread lost to rounding counts as none.
    if (!(sxx > 1e-12 * (sumX2 > 0.0 ? sumX2 : 1.0)))
        return LineFit::AllXEqual;
    slope = static_cast<float>(sxy / sxx);
    intercept = (sumY - static_cast<double>(slope) * sumX) / n;
    return LineFit::Fitted;
}

SiteIndexRequest* ClearSiteIndexRequest(SiteIndexRequest* request)
{
    std::memset(request, 0, sizeof *request);
    return request;
}

void CCruiseCalc::ClearGrowthYieldRecords()
{
    std::memset(GrowthYieldDescriptor, 0, sizeof GrowthYieldDescriptor);
    std::memset(GrowthYieldReply, 0, sizeof GrowthYieldReply);
    // The descriptor: address of the first group summary, then the count.
    const GroupSummaryRecord* first = GroupSummaries.get();
    const std::int32_t count = kGroups;
    std::memcpy(GrowthYieldDescriptor, &first, sizeof first);
    std::memcpy(GrowthYieldDescriptor + 8, &count, sizeof count);
}

// ---------------------------------------------------------------------------
// Fits, once per stratum when the first compute pass begins
// ---------------------------------------------------------------------------

void CCruiseCalc::FitHeightRegressions()
{
    double allPoints = 0.0, volumePoints = 0.0;
    SetSampleCounts(allPoints, volumePoints, 0);
    const double n = PlotCount, ns = SubMerchTallyDivisor;

    // Stand density per unit area.
    double merch[3] = {DensityTrees[1], DensityBasalArea[1], DensityDbhSum[1]};
    double sub[3] = {DensityTrees[0], DensityBasalArea[0], DensityDbhSum[0]};
    for (int i = 0; i < 3; ++i) {
        if (n > 0.0)
            merch[i] /= n;
        if (ns > 0.0)
            sub[i] /= ns;
    }
    StandMerchTrees = merch[0];
    StandMerchBasalArea = merch[1];
    StandMerchQmd = StandMerchMeanDbh = 0.0;
    if (merch[0] > 0.0) {
        StandMerchQmd = kQuadraticMeanDbhFactor * std::sqrt(merch[1] / merch[0]);
        StandMerchMeanDbh = merch[2] / merch[0];
    }
    SubTrees = sub[0];
    SubBasalArea = sub[1];
    SubQuadraticMeanDbh = SubMeanDbh = 0.0;
    if (sub[0] > 0.0) {
        SubQuadraticMeanDbh = kQuadraticMeanDbhFactor * std::sqrt(sub[1] / sub[0]);
        SubMeanDbh = sub[2] / sub[0];
    }
    StandAllTrees = StandMerchTrees + SubTrees;
    StandAllBasalArea = StandMerchBasalArea + SubBasalArea;
    StandAllQmd = StandAllMeanDbh = 0.0;
    if (StandAllTrees > 0.0) {
        StandAllQmd = kQuadraticMeanDbhFactor * std::sqrt(StandAllBasalArea / StandAllTrees);
        StandAllMeanDbh = (StandMerchTrees * StandMerchMeanDbh + SubTrees * SubMeanDbh) / StandAllTrees;
    }

    auto siteValues = [&](GroupSummaryRecord& r) {
        r.GrowBackwards = static_cast<std::uint8_t>(ProjectBackward != 0);
        r.SiteIndexStatus = SiteIndexStatus;
        r.IncrementCoreInterval = GrowthPeriod;
        r.ProjectionInterval = ProjectionYears;
        r.SiteIndexBaseAge = SiteIndexBaseAge;
        r.MeanSiteTreeAge = SiteTreeAgeSum;
        r.SiteIndex = SiteIndex;
        r.MeanSiteTreeHeight = SiteTreeHeightSum;
    };
    GroupSummaryRecord& stratum = GroupSummaries[kGroups];
    siteValues(stratum);
    stratum.MerchTrees = StandMerchTrees;
    stratum.MerchBasalArea = StandMerchBasalArea;
    stratum.MerchMeanDbh = StandMerchMeanDbh;
    stratum.SubTrees = SubTrees;
    stratum.SubBasalArea = SubBasalArea;
    stratum.SubMeanDbh = SubMeanDbh;
    stratum.TotalTrees = StandAllTrees;
    stratum.TotalBasalArea = StandAllBasalArea;
    stratum.TotalMeanDbh = StandAllMeanDbh;

    static const char* const kMessages[3] = {"Not enough sample heights",
                                             "Not enough PW sample heights",
                                             "Not enough ST sample heights"};
    for (int g = 0; g < kGroups; ++g) {
        float(*models[3])[2] = {HeightModel, PulpwoodHeightModel, SawlogHeightModel};
        unsigned char* states[3] = {HeightModelState, PulpwoodHeightModelState, SawlogHeightModelState};
        const std::vector<Sums>* sums[3] = {&HeightSums, &PulpwoodHeightSums, &SawlogHeightSums};
        for (int kind = 0; kind < 3; ++kind) {
            float* model = models[kind][g];
            model[0] = 100.0f;
            model[1] = -4.0f;
            const Sums* s = GroupSums(*sums[kind], g);
            const LineResult fit = Fit(s);
            if (fit.kind == LineFit::TooFewSamples) {
                const bool productKind = kind > 0;
                if (states[kind][g] != 0 && GroupHasDbhTrees[g] && SpecialConvention != SpecialConvention1 &&
                    (!productKind || GroupUsesProductHeights[g]))
                    LogRunError(GroupMessage(kMessages[kind], GroupNames[g]), 0);
                states[kind][g] = 2;
                continue;
            }
            if (fit.kind == LineFit::Fitted) {
                model[0] = static_cast<float>(std::exp(fit.intercept));
                model[1] = fit.slope;
            } else {
                model[0] = static_cast<float>(MeanRaw(s));
                model[1] = 0.0f;
            }
            states[kind][g] = 3;
        }

        // The group's density per unit area.
        GroupSummaryRecord& r = GroupSummaries[g];
        double gm[3], gs[3];
        for (int i = 0; i < 3; ++i) {
            gm[i] = GroupDensitySums[g][1][i] / (n > 0.0 ? n : 1.0);
            gs[i] = GroupDensitySums[g][0][i] / (ns > 0.0 ? ns : 1.0);
        }
        r.MerchTrees = gm[0];
        r.MerchBasalArea = gm[1];
        r.MerchMeanDbh = gm[0] > 0.0 ? gm[2] / gm[0] : 0.0;
        r.SubTrees = gs[0];
        r.SubBasalArea = gs[1];
        r.SubMeanDbh = gs[0] > 0.0 ? gs[2] / gs[0] : 0.0;
        r.TotalTrees = gm[0] + gs[0];
        r.TotalBasalArea = gm[1] + gs[1];
        r.TotalMeanDbh =
            r.TotalTrees > 0.0 ? (r.MerchTrees * r.MerchMeanDbh + r.SubTrees * r.SubMeanDbh) / r.TotalTrees : 0.0;
        siteValues(r);
        r.HeightStatus = static_cast<std::int8_t>(HeightModelState[g]);
        r.HeightA = HeightModel[g][0];
        r.HeightB = HeightModel[g][1];
    }
    if (CruiseType == CruiseTypeStumpPlot) {
        for (int g = 0; g < kGroups; ++g)
            PulpwoodHeightModelState[g] = SawlogHeightModelState[g] = 2;
    }
}

void CCruiseCalc::FitStumpHeightRegressions()
{
    for (int g = 0; g < kGroups; ++g) {
        StumpHeightModel[g][0] = 1.0f;
        StumpHeightModel[g][1] = -4.0f;
        if (StumpHeightModelState[g] == 0 || CruiseType != CruiseTypeStumpPlot)
            continue;
        const Sums* s = GroupSums(StumpHeightSums, g);
        const LineResult fit = Fit(s);
        if (fit.kind == LineFit::TooFewSamples) {
            StumpHeightModelState[g] = 2;
        } else if (fit.kind == LineFit::Fitted) {
            StumpHeightModel[g][0] = static_cast<float>(std::exp(fit.intercept));
            StumpHeightModel[g][1] = fit.slope;
        } else {
            StumpHeightModel[g][0] = static_cast<float>(MeanRaw(s));
            StumpHeightModel[g][1] = 0.0f;
        }
    }
}

void CCruiseCalc::FitStumpToDbhRegressions()
{
    for (int g = 0; g < kGroups; ++g) {
        StumpDbhModel[g][0] = 0.0f;
        StumpDbhModel[g][1] = 0.875f;
        if (StumpDbhModelState[g] == 0 || CruiseType != CruiseTypeStumpPlot)
            continue;
        const Sums* s = GroupSums(StumpDbhSums, g);
        const LineResult fit = Fit(s);
        if (fit.kind == LineFit::TooFewSamples) {
            if (GroupHasDbhTrees[g])
                LogRunError(GroupMessage("Not enough sample stump diameter to dbh trees",
                                         GroupNames[g]),
                            0);
            StumpDbhModelState[g] = 2;
        } else if (fit.kind == LineFit::Fitted) {
            StumpDbhModel[g][0] = static_cast<float>(fit.intercept);
            StumpDbhModel[g][1] = fit.slope;
        } else if (s->SumX > 0.0) {
            StumpDbhModel[g][1] = static_cast<float>(s->SumY / s->SumX);
        } else {
            StumpDbhModel[g][0] = static_cast<float>(MeanY(s));
            StumpDbhModel[g][1] = 0.0f;
        }
    }
}

void CCruiseCalc::FitDiameterGrowthRegressions()
{
    const double I = GrowthPeriod, P = ProjectionYears;
    // Without an increment core interval the growth cannot be rescaled.
    const double scale = I > 0.0 ? P / I : 1.0;
    for (int g = 0; g < kGroups; ++g) {
        GrowthModel[g][0] = 0.0f;
        GrowthModel[g][1] = static_cast<float>(0.0125 * I);
        if (ProjectionRun) {
            const Sums* s = GroupSums(GrowthSums, g);
            const LineResult fit = Fit(s);
            if (fit.kind == LineFit::TooFewSamples) {
                if (GroupHasDbhTrees[g])
                    LogRunError(GroupMessage("Not enough sample growth trees", GroupNames[g]), 0);
                GrowthModelState[g] = 2;
            } else if (fit.kind == LineFit::Fitted) {
                GrowthModel[g][0] = static_cast<float>(fit.intercept * scale);
                GrowthModel[g][1] = static_cast<float>(fit.slope * scale);
            } else {
                GrowthModel[g][0] = static_cast<float>(MeanY(s) * scale);
                GrowthModel[g][1] = 0.0f;
            }
        }
        GroupSummaryRecord& r = GroupSummaries[g];
        r.GrowthStatus = static_cast<std::int8_t>(GrowthModelState[g]);
        r.GrowthA = GrowthModel[g][0];
        r.GrowthB = GrowthModel[g][1];
    }
}

void CCruiseCalc::FitBarkRegressions()
{
    for (int g = 0; g < kGroups; ++g) {
        float* m = BarkModel[g];
        m[0] = 0.0f;
        m[1] = 1.1f;
        m[2] = 0.0f;
        m[3] = 0.9091f;
        if (ProjectionRun) {
            const Sums* s = GroupSums(InsideBarkDbhSums, g);
            const LineResult fit = Fit(s);
            bool fitted = true;
            if (fit.kind == LineFit::TooFewSamples) {
                if (GrowthModelState[g] < 2 && GroupHasDbhTrees[g])
                    LogRunError(GroupMessage("Not enough sample growth trees", GroupNames[g]), 0);
                GrowthModelState[g] = 2;
                fitted = false;
            } else if (fit.kind == LineFit::Fitted) {
                m[0] = static_cast<float>(fit.intercept);
                m[1] = fit.slope;
            } else if (s->SumX > 0.0) {
                m[0] = 0.0f;
                m[1] = static_cast<float>(s->SumY / s->SumX);
            } else {
                m[0] = static_cast<float>(MeanY(s));
                m[1] = 0.0f;
            }
            if (fitted) {
                if (m[1] != 0.0f) {
                    m[3] = 1.0f / m[1];
                    m[2] = -m[0] * m[3];
                } else {
                    m[2] = -m[0];
                }
            }
        }
        GroupSummaryRecord& r = GroupSummaries[g];
        r.GrowthStatus = static_cast<std::int8_t>(GrowthModelState[g]);
        r.BarkA = m[0];
        r.BarkB = m[1];
        r.BarkInverseA = m[2];
        r.BarkInverseB = m[3];
    }
}

void CCruiseCalc::FitFormClassRegressions()
{
    struct Basis {
        float (*model)[2];
        unsigned char* state;
        const std::vector<Sums>* sums;
        float a, b;
    } bases[2] = {{FormClassModelOb, FormClassModelStateOb, &FormClassSumsOb, 95.0f, -1.75f},
                  {FormClassModelIb, FormClassModelStateIb, &FormClassSumsIb, 85.0f, -1.5f}};
    for (const Basis& basis : bases) {
        for (int g = 0; g < kGroups; ++g) {
            float* m = basis.model[g];
            m[0] = basis.a;
            m[1] = basis.b;
            if (basis.state[g] == 0)
                continue;
            const Sums* s = GroupSums(*basis.sums, g);
            const LineResult fit = Fit(s);
            if (fit.kind == LineFit::TooFewSamples) {
                basis.state[g] = 2;
            } else if (fit.kind == LineFit::Fitted) {
                m[0] = static_cast<float>(fit.intercept);
                m[1] = fit.slope;
            } else {
                const double mean = MeanRaw(s);
                m[0] = mean > 0.0 ? static_cast<float>(std::log(mean)) : basis.a;
                m[1] = 0.0f;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Site trees and site index
// ---------------------------------------------------------------------------

float CCruiseCalc::SummarizeSiteTrees()
{
    if (StandAgeCount > 0.0f)
        StandAgeSum /= StandAgeCount;
    if (StandTotalHeightCount > 0.0f) {
        StandTotalHeightSum /= StandTotalHeightCount;
        if (Settings.Metric())
            StandTotalHeightSum = static_cast<float>(ConvertUnits(StandTotalHeightSum, -1, 1, 0));
    }
    StandSiteIndex = SiteIndex;
    return SiteIndex;
}

float CCruiseCalc::EstimateSiteIndex()
{
    float result = 0.0f;
    if (SiteTreeCount < 10.0f)
        LogRunError("Ten or more site index trees are required to obtain a reliable estimate.", 0);
    if (!(SiteTreeCount > 0.0f)) {
        SiteIndexStatus = 2;
        SiteIndex = result;
        return result;
    }
    // A metric run estimates from the mean height in decimetres, the unit its
    // heights are reported in, as the stand's mean height is.
    float age = SiteTreeAgeSum / SiteTreeCount;
    const float heightSum =
        Settings.Metric() ? static_cast<float>(ConvertUnits(SiteTreeHeightSum, -1, 1, 0)) : SiteTreeHeightSum;
    const float height = heightSum / SiteTreeCount;
    if (SpecialConvention == SpecialConvention10) {
        int year = 0, month = 0, day = 0;
        if (ParseDateText(CruiseDateText, &year, &month, &day) && month >= 7)
            age += 1.0f;
    }
    SiteTreeAgeSum = age;
    SiteTreeHeightSum = height;
    if (age < 5.0f)
        LogRunError("Site index estiamtes are unreliable in stands less than 5 years old.", 0);
    if (age <= 2.0f || height <= 3.5f) {
        SiteIndexStatus = 2;
    } else {
        const int equation = UseChapmanRichards == 1 ? 1000 + ChapmanRichardsForm : SiteIndexEquation;
        result = SiteIndexFromHeightAndAge(equation, age, height, static_cast<float>(SiteIndexBaseAge));
        if (!std::isfinite(result) || result < 0.0f) {
            LogRunError("The site index equation gives no site index for the site trees.", 0);
            SiteIndexStatus = 2;
            result = 0.0f;
        }
    }
    SiteIndex = result;
    if (StemProfilePlugIn.QVProfileSI) {
        SiteIndexRequest request;
        ClearSiteIndexRequest(&request);
        request.FunctionCode = SiteIndexFunctionCode;
        request.SpeciesIndex = SiteIndexSpeciesIndex;
        request.BaseAge = static_cast<std::int16_t>(SiteIndexBaseAge);
        request.MeanAge = age;
        request.MeanHeight = height;
        request.PlugInFunctionCount = PlugInProfileCount;
        request.FirstPlugInFunction = kFirstPlugInProfile;
        request.SpeciesCode = SiteIndexSpeciesCode.c_str();
        request.SpeciesName = SiteIndexSpeciesName.c_str();
        SetConvention10IdsForSiteIndexRequest(&request);
        const auto entry = reinterpret_cast<QVProfileSIEntry>(StemProfilePlugIn.QVProfileSI);
        const float answer = entry(SiteIndexFunctionCode, age, height, &request);
        if (answer > 0.0f && std::isfinite(answer))
            result = answer;
        SiteIndex = result;
    }
    return result;
}

void CCruiseCalc::SetConvention10IdsForSiteIndexRequest(SiteIndexRequest* request)
{
    if (SpecialConvention != SpecialConvention10)
        return;
    request->Convention10Code = static_cast<std::int16_t>(Convention10Code);
    request->Convention10StandId = static_cast<std::int16_t>(Convention10StandId);
}

float CCruiseCalc::SiteIndexFromHeightAndAge(int equation, float A, float H, float BA)
{
    const float C1 = SiteIndexC1, C2 = SiteIndexC2;
    switch (equation) {
    case 0:
        return H * std::exp(C1 * (1.0f / A - 1.0f / BA));
    case 1:
        return H * std::exp(C1 * (1.0f / std::sqrt(A) - 1.0f / std::sqrt(BA)));
    case 2:
        return H * std::exp(C1 * (1.0f / std::pow(A, 1.5f) - 1.0f / std::pow(BA, 1.5f)));
    case 3:
        return H * std::exp(C1 * (1.0f / std::pow(A, C2) - 1.0f / std::pow(BA, C2)));
    case 4:
        return H * std::pow(1.0f - std::exp(-C1 * BA), C2) / std::pow(1.0f - std::exp(-C1 * A), C2);
    case 5:
        return H * std::exp(C1 * (1.0f / A - 1.0f / BA) + C2 * (1.0f / (A * A) - 1.0f / (BA * BA)));
    case 6:
        return C1 / (1.0f - (1.0f - C1 / H) * std::pow(A / BA, C2));
    case 1000:
        return ChapmanRichardsB1 * std::pow(H, ChapmanRichardsB2) *
               std::pow(1.0f - std::exp(ChapmanRichardsB3 * A), ChapmanRichardsB4 * std::pow(H, ChapmanRichardsB5));
    case 1001:
        return static_cast<float>(SolveSiteIndexByBisection(H, A, 20.0, 300.0, 0.5));
    default:
        return H * std::exp(6.3207f * (1.0f / std::sqrt(A) - 1.0f / std::sqrt(BA)));
    }
}

double CCruiseCalc::SiteHeightResidual(double height, double age, double siteIndex)
{
    const double b1 = ChapmanRichardsB1, b2 = ChapmanRichardsB2, b3 = ChapmanRichardsB3;
    const double b4 = ChapmanRichardsB4, b5 = ChapmanRichardsB5;
    return b1 * std::pow(siteIndex, b2) * std::pow(1.0 - std::exp(b3 * age), b4 * std::pow(siteIndex, b5)) - height;
}

double CCruiseCalc::SolveSiteIndexByBisection(double height, double age, double low, double high, double tolerance)
{
    double mid = (low + high) / 2.0, half = (high - low) / 2.0;
    while (half > tolerance) {
        if (SiteHeightResidual(height, age, mid) > 0.0)
            high = mid;
        else
            low = mid;
        mid = (low + high) / 2.0;
        half /= 2.0;
    }
    return mid;
}

// ---------------------------------------------------------------------------
// Start of a stratum: what the check pass accumulates
// ---------------------------------------------------------------------------

void CCruiseCalc::ResetRunCounters()
{
    VolumePointTotal = CountPointTotal = 0;
    TreeSequenceInPlot = 0;
}

void CCruiseCalc::ResetStratumAccumulators()
{
    SiteTreeHeightSum = SiteTreeAgeSum = SiteTreeCount = 0.0f;
    SiteTreesFound = 0;
    SiteIndex = 0.0f;
    SiteIndexStatus = 0;
    for (int i = 0; i < 2; ++i)
        DensityTrees[i] = DensityBasalArea[i] = DensityDbhSum[i] = 0.0;
    StandMerchMeanDbh = StandMerchQmd = StandMerchTrees = StandMerchBasalArea = 0.0;
    StandAllMeanDbh = StandAllQmd = StandAllTrees = StandAllBasalArea = 0.0;
    SubTrees = SubBasalArea = SubQuadraticMeanDbh = SubMeanDbh = 0.0;
    StandAgeSum = StandAgeCount = StandTotalHeightSum = StandTotalHeightCount = 0.0f;
    MeanAge = MeanAgeCount = MeanTotalHeight = MeanTotalHeightCount = 0.0;
    StandSiteIndex = 0.0;
    ReproTallyDivisor = SubMerchTallyDivisor = 0.0;

    std::memset(GroupSummaries.get(), 0, sizeof(GroupSummaryRecord) * (kGroups + 1));
    for (int g = 0; g <= kGroups; ++g)
        GroupSummaries[g].GroupIndex = g;
    ClearGrowthYieldRecords();

    const unsigned char status = CruiseType == CruiseTypeStumpPlot ? 1 : 0;
    unsigned char* statuses[8] = {HeightModelState,      PulpwoodHeightModelState, SawlogHeightModelState,
                                  GrowthModelState,      FormClassModelStateOb,    FormClassModelStateIb,
                                  StumpDbhModelState,    StumpHeightModelState};
    for (unsigned char* s : statuses)
        std::memset(s, status, kGroups);
    std::memset(GroupHasTrees, 0, sizeof GroupHasTrees);
    std::memset(GroupUsesProductHeights, 0, sizeof GroupUsesProductHeights);
    std::memset(GroupHasDbhTrees, 0, sizeof GroupHasDbhTrees);
    std::memset(GroupDensitySums, 0, sizeof GroupDensitySums);
    for (std::vector<RegressionSums>* sums : {&HeightSums, &PulpwoodHeightSums, &SawlogHeightSums, &FormClassSumsOb,
                                              &FormClassSumsIb, &GrowthSums, &InsideBarkDbhSums, &StumpDbhSums,
                                              &StumpHeightSums})
        sums->clear();
}

// ---------------------------------------------------------------------------
// Sums of the check pass, one sample tree at a time
// ---------------------------------------------------------------------------

void CCruiseCalc::RegressionSums::Add(double x, double y, double raw)
{
    // A sample that cannot be computed with would spoil every later fit.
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

CCruiseCalc::RegressionSums* GroupSumsFor(std::vector<CCruiseCalc::RegressionSums>& sums, int group)
{
    if (group < 0 || group >= CCruiseCalc::kGroups)
        return nullptr;
    if (sums.empty())
        sums.resize(CCruiseCalc::kGroups);
    return &sums[static_cast<std::size_t>(group)];
}

void AddSample(std::vector<CCruiseCalc::RegressionSums>& sums, int group, double x, double y, double raw)
{
    if (auto* s = GroupSumsFor(sums, group))
        s->Add(x, y, raw);
}

}  // namespace

void CCruiseCalc::AddHeightRegressionSums()
{
    if (!(Dbh > 0.0f) || !(MerchHeight > 0.0f))
        return;
    int category = ProductCategory;
    if (category == 0)
        category = AssignProductCategory(0, 1);
    const double x = 1.0 / Dbh, y = std::log(static_cast<double>(MerchHeight)), raw = MerchHeight;
    AddSample(HeightSums, TreeGroup, x, y, raw);
    if (CruiseType != CruiseTypeStumpPlot)
        AddSample(category == 1 ? PulpwoodHeightSums : SawlogHeightSums, TreeGroup, x, y, raw);
}

void CCruiseCalc::AddStumpHeightRegressionSums()
{
    if (!(StumpDiameter > 0.0f) || !(StumpHeight > 0.0f))
        return;
    AddSample(StumpHeightSums, TreeGroup, 1.0 / StumpDiameter, std::log(static_cast<double>(StumpHeight)),
              StumpHeight);
}

void CCruiseCalc::AddStumpDbhRegressionSums()
{
    AddSample(StumpDbhSums, TreeGroup, StumpDiameter, Dbh, Dbh);
}

void CCruiseCalc::AddDiameterGrowthSums()
{
    if (PlotGrowthInterval == 0)
        return;
    const double g = 2.0 * RadialGrowth * GrowthPeriod / PlotGrowthInterval;
    const double dib = Dbh - 2.0 * BarkThickness;
    AddSample(GrowthSums, TreeGroup, ProjectBackward == 0 ? dib - g : dib, g, g);
}

void CCruiseCalc::AddInsideBarkDbhSums()
{
    AddSample(InsideBarkDbhSums, TreeGroup, Dbh - 2.0 * BarkThickness, Dbh, Dbh);
}

void CCruiseCalc::AddFormClassRegressionSums()
{
    if (!(Dbh > 0.0f) || !(FormClass > 0.0f))
        return;
    AddSample(FormClassModelBasis != 0 ? FormClassSumsIb : FormClassSumsOb, TreeGroup, 1.0 / Dbh,
              std::log(static_cast<double>(FormClass)), FormClass);
}

void CCruiseCalc::AddStandDensitySums()
{
    if (IsOffPlot != 0 || IsReproduction != 0 || !(Dbh > 0.0f) || CruiseType == CruiseTypeStumpPlot)
        return;
    int category = ProductCategory;
    const int stored = category;
    if (category == 0)
        category = AssignProductCategory(0, 0);
    if (PlotKind > 2)
        return;
    // The sub-merchantable plot serves only trees that are sub-merchantable
    // by the category just settled, as in the tally of the same tree.
    const double t = TreeExpansionFactor(stored, category <= 0 ? 1 : 0);
    if (!std::isfinite(t))
        return;
    const int k = category > 0 ? 1 : 0;
    const double values[3] = {t, kStandBasalAreaFactor * t * Dbh * Dbh, t * Dbh};
    DensityTrees[k] += values[0];
    DensityBasalArea[k] += values[1];
    DensityDbhSum[k] += values[2];
    if (TreeGroup >= 0 && TreeGroup < kGroups)
        for (int i = 0; i < 3; ++i)
            GroupDensitySums[TreeGroup][k][i] += values[i];
}
