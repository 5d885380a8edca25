#include "engine/compilation/TractStatistics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/TextFields.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ExportClient.h"
#include "engine/compilation/SamplingStatistics.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/TractRecordLayout.h"

namespace {

// The ten names of a tab-separated grade name text (missing ones empty).
std::vector<std::string> TenGradeNames(const std::string& joined)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = joined.find('\t', start);
        names.push_back(joined.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    names.resize(10);
    return names;
}

std::string JoinTen(const std::vector<std::string>& names)
{
    std::string joined;
    for (std::size_t i = 0; i < 10 && i < names.size(); ++i) {
        if (i)
            joined += '\t';
        joined += names[i];
    }
    return joined;
}

// The run's own names: the document's product class names 1 to 4 and its
// ten default grade names (what a combined run's one group is labelled with).
void TakeRunNames(const CQuorvelDoc& doc, TractGroupEntry& e)
{
    for (std::size_t c = 0; c < 4; ++c)
        e.ProductNames[c] = c + 1 < doc.ProductNames.size() ? doc.ProductNames[c + 1] : std::string();
    std::vector<std::string> grades(doc.GradeNames.begin(), doc.GradeNames.end());
    e.GradeNames = JoinTen(grades);
}

// Group g's own names in the document: its product class names 1 to 4 and
// its ten grade names (empty: the default).
void TakeGroupNames(const CQuorvelDoc& doc, std::size_t g, TractGroupEntry& e)
{
    const std::string* products[4] = {&doc.GroupTexts1[g], &doc.GroupTexts2[g], &doc.GroupTexts3[g],
                                      &doc.GroupTexts4[g]};
    for (std::size_t c = 0; c < 4; ++c)
        e.ProductNames[c] = *products[c];
    e.GradeNames = JoinTen(TenGradeNames(doc.GroupTexts6[g]));
}

// A later stratum's names of the group fill in the entry: each name the
// stratum gives replaces the entry's.
void MergeGroupNames(const CQuorvelDoc& doc, std::size_t g, TractGroupEntry& e)
{
    const std::string* products[4] = {&doc.GroupTexts1[g], &doc.GroupTexts2[g], &doc.GroupTexts3[g],
                                      &doc.GroupTexts4[g]};
    for (std::size_t c = 0; c < 4; ++c)
        if (!products[c]->empty())
            e.ProductNames[c] = *products[c];
    std::vector<std::string> names = TenGradeNames(e.GradeNames);
    const std::vector<std::string> given = TenGradeNames(doc.GroupTexts6[g]);
    for (std::size_t i = 0; i < 10; ++i)
        if (!given[i].empty())
            names[i] = given[i];
    e.GradeNames = JoinTen(names);
}

using namespace tract_record;
constexpr long kFirstPart = static_cast<long>(kFirstPartSize);

bool ReadAt(std::FILE* f, long offset, void* into, std::size_t size)
{
    return f && std::fseek(f, offset, SEEK_SET) == 0 && std::fread(into, 1, size, f) == size;
}

double At(const std::vector<unsigned char>& b, std::size_t offset)
{
    double v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

}  // namespace

// The figures each stratum hands to the tract, and their sum.
StratumFigures StratumFiguresOf(const CCruiseCalc& calc)
{
    StratumFigures f;
    f.StratumName = calc.StratumName;
    f.StratumArea = calc.LandArea;
    f.SamplingMethod = calc.CruiseType;
    f.DataEntryFormIndex = calc.DataEntryFormIndex;
    f.CumulativeFormIndex = calc.CumulativeFormIndex;
    f.DbhClassCount = calc.DbhClassCount;
    f.PlotCount = calc.TractPlotCount;
    f.SmallestSampleCount = calc.SmallestStratumSampleCount;
    for (int c = 0; c < 4; ++c)
        f.ProductClassGroups[c] = calc.EnabledProductClassCounts[CCruiseCalc::kStratumProductCounts][c];
    return f;
}

void TractFigures::AddSampling(const StratumFigures& stratum, int k)
{
    if (k == 0) {
        TractArea = stratum.StratumArea;
        SamplingMethod = stratum.SamplingMethod;
        MixedCruiseMethods = 0;
        DataEntryFormIndex = stratum.DataEntryFormIndex;
        return;
    }
    TractArea += stratum.StratumArea;
    if (stratum.SamplingMethod != SamplingMethod)
        MixedCruiseMethods = 1;
    if (stratum.SamplingMethod > SamplingMethod)
        SamplingMethod = std::min(stratum.SamplingMethod, 2);
    if (stratum.DataEntryFormIndex == stratum.CumulativeFormIndex)
        DataEntryFormIndex = stratum.CumulativeFormIndex;
}

void TractFigures::Add(const StratumFigures& stratum, int k)
{
    AddSampling(stratum, k);
    PlotCount += stratum.PlotCount;
    SmallestSampleCount = std::min(SmallestSampleCount, stratum.SmallestSampleCount);
    for (int c = 0; c < 4; ++c)
        ProductClassGroups[c] += stratum.ProductClassGroups[c];
}

TractFigures TractFiguresOf(const CCruiseCalc& calc)
{
    TractFigures t;
    t.TractArea = calc.TractArea;
    t.SamplingMethod = calc.TractSamplingMethod;
    t.MixedCruiseMethods = calc.MixedCruiseMethods;
    t.DataEntryFormIndex = calc.TractDataEntryFormIndex;
    t.PlotCount = calc.TractPlotCount;
    t.SmallestSampleCount = calc.SmallestStratumSampleCount;
    for (int c = 0; c < 4; ++c)
        t.ProductClassGroups[c] = calc.EnabledProductClassCounts[CCruiseCalc::kLifeProductCounts][c];
    return t;
}

void GiveTractFigures(const TractFigures& tract, CCruiseCalc& calc)
{
    calc.TractArea = tract.TractArea;
    calc.TractSamplingMethod = tract.SamplingMethod;
    calc.MixedCruiseMethods = tract.MixedCruiseMethods;
    calc.TractDataEntryFormIndex = tract.DataEntryFormIndex;
    calc.TractPlotCount = tract.PlotCount;
    calc.SmallestStratumSampleCount = tract.SmallestSampleCount;
    for (int c = 0; c < 4; ++c)
        calc.EnabledProductClassCounts[CCruiseCalc::kLifeProductCounts][c] = tract.ProductClassGroups[c];
}

// ---------------------------------------------------------------------------
// Tract group lists
// ---------------------------------------------------------------------------

void TractGroupLists::Merge(const CQuorvelDoc& doc, int k)
{
    if (k == 0) {
        Groups.clear();
        AccumulationRecordCount = StratumSummaryRecordCount = 0;
        LandAreaSum = doc.TractArea;
        NamesDiffer = false;
    } else {
        LandAreaSum += doc.TractArea;
    }
    if (Combined) {
        // One group for the whole tract, whatever each stratum holds.
        if (Groups.empty()) {
            TractGroupEntry e;
            e.Name = e.DisplayName = "Combined";
            TakeRunNames(doc, e);
            Groups.push_back(std::move(e));
        }
        Groups[0].StratumRecords.resize(static_cast<std::size_t>(k) + 1, -1);
        return;
    }
    const std::size_t groups = std::min<std::size_t>(
        {doc.GroupNames.size(), static_cast<std::size_t>(CCruiseCalc::kGroups), doc.GroupTexts1.size(),
         doc.GroupTexts6.size()});
    for (std::size_t g = 0; g < groups; ++g) {
        const std::string& name = doc.GroupNames[g];
        const int slot = Find(name);
        if (slot >= 0) {
            MergeGroupNames(doc, g, Groups[static_cast<std::size_t>(slot)]);
            continue;
        }
        if (k > 0)
            NamesDiffer = true;
        TractGroupEntry e;
        e.Name = name;
        e.DisplayName = TrimCopyString(name);
        TakeGroupNames(doc, g, e);
        e.StratumRecords.assign(static_cast<std::size_t>(k), -1);
        Groups.push_back(std::move(e));
    }
    // The slot of stratum k, filled by the compilation for groups with trees.
    for (TractGroupEntry& e : Groups)
        e.StratumRecords.resize(static_cast<std::size_t>(k) + 1, -1);
}

int TractGroupLists::Find(const std::string& name) const
{
    if (Combined)
        return Groups.empty() ? -1 : 0;
    for (std::size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

void TractGroupLists::AssignRecords(int slot, int k, int& accumulationRecord, int& summaryRecord, bool& newRecord)
{
    TractGroupEntry& e = Groups[static_cast<std::size_t>(slot)];
    newRecord = e.AccumulationRecord < 0;
    if (newRecord)
        e.AccumulationRecord = AccumulationRecordCount++;
    if (e.StratumRecords.size() <= static_cast<std::size_t>(k))
        e.StratumRecords.resize(static_cast<std::size_t>(k) + 1, -1);
    e.StratumRecords[static_cast<std::size_t>(k)] = StratumSummaryRecordCount++;
    accumulationRecord = e.AccumulationRecord;
    summaryRecord = e.StratumRecords[static_cast<std::size_t>(k)];
}

// ---------------------------------------------------------------------------
// Optimum allocation
// ---------------------------------------------------------------------------

AllocationResult AllocateOptimumSampleSize(const std::vector<StratumAllocation>& strata, double mean, double t,
                                           double allowablePercent, double populationSize)
{
    AllocationResult r;
    r.PerStratum.assign(strata.size(), 0);
    double s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (const StratumAllocation& h : strata) {
        const double rootCost = std::sqrt(h.Cost);
        s1 += h.Weight * rootCost * h.Sd;
        s2 += h.Weight * h.Sd / rootCost;
        s3 += h.Weight * h.Sd * h.Sd;
    }
    if (!(mean > 0.0) || !(t > 0.0))
        return r;
    double v = allowablePercent * mean / (100.0 * t);
    v *= v;
    if (populationSize > 0.0)
        v += s3 / populationSize;
    r.Total = v > 0.0 ? s1 * s2 / v : 0.0;
    if (s2 > 0.0)
        for (std::size_t h = 0; h < strata.size(); ++h)
            r.PerStratum[h] = static_cast<int>(
                std::ceil(strata[h].Weight * strata[h].Sd / std::sqrt(strata[h].Cost) * r.Total / s2));
    return r;
}

DoublePointAllocation AllocateDoublePointSampleSize(const std::vector<StratumAllocation>& strata, double mean,
                                                    double t, double allowablePercent)
{
    DoublePointAllocation r;
    r.VolumePoints.assign(strata.size(), 0);
    r.CountPoints.assign(strata.size(), 0);
    double s1 = 0.0, s2 = 0.0;
    for (const StratumAllocation& h : strata) {
        const double residual = std::sqrt(std::max(0.0, 1.0 - h.R2)), explained = std::sqrt(std::max(0.0, h.R2));
        s1 += h.Weight * h.Sd * (residual * std::sqrt(h.Cost) + explained * std::sqrt(h.CountCost));
        s2 += h.Weight * h.Sd * residual / std::sqrt(h.Cost);
    }
    if (!(mean > 0.0) || !(t > 0.0))
        return r;
    double v = allowablePercent * mean / (100.0 * t);
    v *= v;
    r.Total = v > 0.0 ? s1 * s2 / v : 0.0;
    if (!(s2 > 0.0))
        return r;
    for (std::size_t i = 0; i < strata.size(); ++i) {
        const StratumAllocation& h = strata[i];
        const double ws = r.Total * h.Weight * h.Sd / s2;
        r.VolumePoints[i] = static_cast<int>(std::ceil(ws * std::sqrt(std::max(0.0, 1.0 - h.R2)) / std::sqrt(h.Cost)));
        r.CountPoints[i] =
            static_cast<int>(std::ceil(ws * std::sqrt(std::max(0.0, h.R2)) / std::sqrt(h.CountCost))) -
            r.VolumePoints[i];
    }
    return r;
}

// ---------------------------------------------------------------------------
// Combining the strata
// ---------------------------------------------------------------------------

double CCruiseCalc::TractTValue() const
{
    return StudentTQuantile(200.0, 1.0 - ConfidencePercent / 100.0);
}

void CCruiseCalc::RestoreTractSamplingSettings()
{
    DataEntryFormIndex = TractDataEntryFormIndex;
    LandArea = TractArea;
    CruiseType = TractSamplingMethod;
}

bool CCruiseCalc::ReadStratumSummaryRecord(int record)
{
    std::vector<unsigned char> s(static_cast<std::size_t>(StratumSummaryRecordSize()));
    if (record < 0 || !ReadAt(StratumSummaryFile, static_cast<long>(record) * StratumSummaryRecordSize(), s.data(),
                              s.size()))
        return false;
    auto get = [&](std::size_t at, void* v, std::size_t n) { std::memcpy(v, s.data() + at, n); };
    StratumName.assign(reinterpret_cast<const char*>(s.data()), strnlen(reinterpret_cast<const char*>(s.data()), kStratumNameBytes));
    std::int32_t method = 0, plots = 0, cumulative = 0;
    get(kSamplingMethod, &method, 4);
    get(kDataEntryForm, &DataEntryFormIndex, 2);
    get(kPlotCount, &plots, 4);
    get(kCumulativePlots, &cumulative, 4);
    get(kVolumePointTotal, &VolumePointTotal, 2);
    get(kCountPointTotal, &CountPointTotal, 2);
    CruiseType = method;
    NumberOfPlots = plots;
    CumulativeTallyPlotCount = cumulative;
    double* values[7] = {&PlotCount, &PlotSize, &LandArea, &PopulationSize, &SeFactor, &VolumePointCost,
                         &CountPointCost};
    for (std::size_t i = 0; i < kSamplingValueCount; ++i)
        get(kSamplingValues + i * kDouble, values[i], 8);
    get(kStratumSd, Tally->StratumSd, sizeof Tally->StratumSd);
    get(kDoublePointR2, Tally->DoublePointR2, sizeof Tally->DoublePointR2);
    return true;
}

std::vector<StratumSampling> ReadGroupStrata(CCruiseCalc& calc, const TractGroupEntry& group, int strata)
{
    std::vector<StratumSampling> present;
    const StandTallyTables& t = *calc.Tally;
    for (int h = 0; h < strata && h < static_cast<int>(group.StratumRecords.size()); ++h) {
        const int record = group.StratumRecords[static_cast<std::size_t>(h)];
        if (record < 0 || !calc.ReadStratumSummaryRecord(record))
            continue;
        StratumSampling& s = present.emplace_back();
        s.Stratum = h;
        s.StratumName = calc.StratumName;
        s.StratumArea = calc.LandArea;
        s.SamplingMethod = calc.CruiseType;
        s.PopulationSize = calc.PopulationSize;
        s.VolumePointCost = calc.VolumePointCost;
        s.CountPointCost = calc.CountPointCost;
        std::memcpy(s.Sd, t.StratumSd, sizeof s.Sd);
        std::memcpy(s.DoublePointR2, t.DoublePointR2, sizeof s.DoublePointR2);
    }
    calc.RestoreTractSamplingSettings();
    return present;
}

bool CCruiseCalc::ReadTractAccumulation(std::uint64_t offset, void* into, std::size_t size) const
{
    if (TractAccumulation)
        return TractAccumulation->Read(offset, into, size);
    return ReadAt(GroupAccumulationFile, static_cast<long>(offset), into, size);
}

void CCruiseCalc::CombineStrataForGroup()
{
    StandTallyTables& t = *Tally;
    const double A = TractArea, A2 = A * A, nAll = TractPlotCount;
    const long base = static_cast<long>(AccumulationRecordNumber) * GroupAccumulationRecordSize();
    std::vector<unsigned char> first(static_cast<std::size_t>(kFirstPart));
    if (AccumulationRecordNumber < 0 || !ReadTractAccumulation(static_cast<std::uint64_t>(base), first.data(), first.size()) ||
        !(A > 0.0)) {
        LogRunError("The tract accumulation record of species group " + SpeciesGroupName + " could not be read.", 0);
        return;
    }
    std::int32_t range[2];
    std::memcpy(range, first.data() + kDbhClassRange, sizeof range);
    MinDbhClassSeen = range[0];
    MaxDbhClassSeen = range[0] > range[1] ? -1 : range[1];

    // The variance of the tract mean. Without post-stratification the
    // record holds sum A_h^2 SE_h^2. Post-stratified, the weights are
    // estimated from the n' sample units, which adds (1/n') sum W_h
    // (y_h - y_st)^2 (double sampling for stratification), from the record's
    // sums of A y and A y^2; it is 0 when the strata means are equal.
    auto variance = [&](double s1, double s2, double s4) {
        if (!PostStratification)
            return s2 / A2;
        double between = s2 / A - (s1 / A) * (s1 / A);
        if (between < 0.0)
            between = 0.0;
        return s4 / A2 + (nAll > 0.0 ? between / nAll : 0.0);
    };
    const double tValue = TractTValue();
    ::TValue = tValue;
    TValue = tValue;
    const bool cumulative = DataEntryFormIndex == CumulativeFormIndex;
    auto percent = [&](double mean, double v) {
        if (cumulative || !(v > 0.0) || !(mean > 0.0))
            return 0.0;
        return 100.0 * tValue * std::sqrt(v) / mean;
    };
    for (int p = 0; p < kProductRows; ++p)
        for (int a = 0; a < kCruiseVariables; ++a) {
            const std::size_t cell = static_cast<std::size_t>(p * kCruiseVariables + a) * 8;
            const double s1 = At(first, kProductMeanSums + cell), s2 = At(first, kProductSecondSums + cell),
                         s4 = At(first, kProductErrorSums + cell);
            t.StratumMeans[p][a] = s1 / A;
            t.StratumErrorPercent[p][a] = percent(t.StratumMeans[p][a], variance(s1, s2, s4));
            for (int b = 0; b < kCruiseVariables; ++b) {
                const std::size_t cov = static_cast<std::size_t>((p * kCruiseVariables + a) * kCruiseVariables + b) * 8;
                t.StratumCovariance[p][a][b] = At(first, kCovarianceSums + cov) / A2;
                t.StratumMeanCovariance[p][a][b] = At(first, kMeanCovarianceSums + cov) / A2;
            }
        }
    for (int p = 0; p < kProductRows; ++p) {
        const std::size_t dbh = static_cast<std::size_t>(p * 5) * 8;
        t.StratumDbhSums[p][0] = At(first, kDbhSums + dbh) / A;
        for (int i = 1; i < 5; ++i)
            t.StratumDbhSums[p][i] = At(first, kDbhSums + dbh + static_cast<std::size_t>(i) * 8) / A2;
    }
    for (int g = 0; g < kGradeRows; ++g)
        for (int v = 0; v < kGradeVariables; ++v)
            for (int p = 0; p < kProductRows; ++p) {
                const std::size_t cell = static_cast<std::size_t>((g * kGradeVariables + v) * kProductRows + p) * 8;
                const double s1 = At(first, kGradeMeanSums + cell), s2 = At(first, kGradeSecondSums + cell),
                             s4 = At(first, kGradeErrorSums + cell);
                t.StratumGradeMeans[g][v][p] = s1 / A;
                t.StratumGradeErrorPercent[g][v][p] = percent(t.StratumGradeMeans[g][v][p], variance(s1, s2, s4));
            }

    // The class tables: area-weighted sums to per unit area of the tract;
    // heights and lengths to means weighted by area and trees.
    // The room is kept from group to group: its pages are made once.
    std::vector<unsigned char>& second =
        TractRecordRoom.Sized(static_cast<std::size_t>(GroupAccumulationRecordSize() - kFirstPart));
    if (!ReadTractAccumulation(static_cast<std::uint64_t>(base + kFirstPart), second.data(), second.size())) {
        LogRunError("The tract accumulation record of species group " + SpeciesGroupName + " could not be read.", 0);
        return;
    }
    auto at = [](std::size_t offset) { return offset - kFirstPartSize; };
    for (int k = 0; k < kDbhClasses; ++k)
        for (int p = 0; p < kProductRows; ++p) {
            for (int v = 0; v < kCruiseVariables; ++v)
                t.DbhClassTally[k][p][v] =
                    At(second, at(kDbhClassTally) + static_cast<std::size_t>((k * kProductRows + p) * kCruiseVariables + v) * 8) / A;
            const double trees = t.DbhClassTally[k][p][NumberOfTrees];
            for (int h = 0; h < 3; ++h) {
                const double sum = At(second, at(kDbhClassHeights) + static_cast<std::size_t>((k * kProductRows + p) * 3 + h) * 8);
                t.DbhClassHeights[k][p][h] = trees > 0.0 ? sum / (A * trees) : 0.0;
            }
            for (int l = 0; l < kTreeLengthClasses; ++l) {
                double* cell = t.DbhLengthTally[k][p][l];
                const std::size_t row = at(kDbhLengthTally) +
                    static_cast<std::size_t>(((k * kProductRows + p) * kTreeLengthClasses + l) * kTreeLengthCells) * 8;
                for (int c = 0; c < kTreeLengthCells; ++c)
                    cell[c] = At(second, row + static_cast<std::size_t>(c) * 8);
                cell[0] /= A;
                for (int c = 1; c < kCruiseVariables; ++c)
                    cell[c] /= A;
                for (int c = kCruiseVariables; c < kTreeLengthCells; ++c)
                    cell[c] = cell[0] > 0.0 ? cell[c] / (A * cell[0]) : 0.0;
            }
            for (int i = 0; i < 2; ++i)
                ClassProductCounts[k][p][i] =
                    At(second, at(kClassProductCounts) + static_cast<std::size_t>((k * kProductRows + p) * 2 + i) * 8);
        }
    for (std::size_t k = 0; k < kSubMerchClasses; ++k)
        for (std::size_t i = 0; i < 2; ++i)
            SubMerchClassTally[k][i] = At(second, at(kSubMerchTally) + static_cast<std::size_t>(k * 2 + i) * 8) / A;
    for (int k = 0; k < kCullClasses; ++k)
        for (int i = 0; i < 2; ++i)
            t.CullTally[k][i] = At(second, at(kCullTally) + static_cast<std::size_t>(k * 2 + i) * 8) / A;
    for (std::size_t k = 0; k < kReproClasses; ++k)
        ReproClassTally[k] = At(second, at(kReproTally) + static_cast<std::size_t>(k) * 8) / A;
    std::size_t next = kBaseSize;
    if (LogTally) {
        double* cells = &LogTally[0][0][0][0][0];
        for (std::size_t i = 0; i < static_cast<std::size_t>(kLogTallyBytes / 8); ++i)
            cells[i] = At(second, at(next) + i * 8) / A;
        next += kLogTallyBytes;
    }
    if (KeepDbhGradeTallyForTract) {
        double* cells = &t.DbhGradeTally[0][0][0][0];
        const std::size_t perClass = static_cast<std::size_t>(kGradeRows * kGradeVariables * kProductRows);
        for (std::size_t i = 0; i < perClass * static_cast<std::size_t>(DbhClassCount); ++i)
            cells[i] = At(second, at(next) + i * 8) / A;
    }

    if (SharedTempFile && !(SpeciesGroupName.size() > 0 && SpeciesGroupName[0] == '~'))
        WriteCompositeStandRecord();
    SendExportEndStratumGroup(*this, 0.0, 0.0, 0.0, static_cast<double>(ConfidencePercent), tValue);
}
