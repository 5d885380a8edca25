#pragma once
// The stratified tract: the species group lists that match the groups of
// different strata by name, and the optimum allocation of sample units
// among the strata. The combination of the strata's scratch records into
// tract estimates is a member of CCruiseCalc (CombineStrataForGroup).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/compilation/StandTallies.h"

class CCruiseCalc;
class CQuorvelDoc;

// What a compiled stratum of a tract hands to the tract.
struct StratumFigures {
    std::string StratumName;
    double StratumArea = 0.0;  // acres, or hectares in a metric run
    int SamplingMethod = 0;    // 0 plot, 1 point, 2 double point, 3 stump plot
    unsigned short DataEntryFormIndex = 0;
    unsigned short CumulativeFormIndex = 5;
    int DbhClassCount = 50;
    int PlotCount = 0;            // plots the stratum compiled
    int SmallestSampleCount = 5;  // fewest samples of any of its groups, at most 5
    std::int32_t ProductClassGroups[4] = {};  // its computed groups that make product classes 1 to 4
};

// The figures of the stratum a computation compiled.
StratumFigures StratumFiguresOf(const CCruiseCalc& calc);

// The tract's figures, its strata added in stratum order.
struct TractFigures {
    double TractArea = 0.0;
    int SamplingMethod = 0;
    int MixedCruiseMethods = 0;  // 1: the strata were cruised by more than one method
    unsigned short DataEntryFormIndex = 0;
    int PlotCount = 0;
    int SmallestSampleCount = 5;
    std::int32_t ProductClassGroups[4] = {};  // summed over the strata

    // Adds stratum k's area and sampling; stratum 0 starts the tract.
    void AddSampling(const StratumFigures& stratum, int k);
    // Adds stratum k whole: its sampling, its plots, its fewest samples and
    // the groups that make each product class.
    void Add(const StratumFigures& stratum, int k);
};

// The tract's figures a computation holds, and the figures given to one
// (the computation the tract's statistics go on with).
TractFigures TractFiguresOf(const CCruiseCalc& calc);
void GiveTractFigures(const TractFigures& tract, CCruiseCalc& calc);

// One entry per species group of the tract, in the order the strata first
// brought them.
struct TractGroupEntry {
    std::string Name;         // as the strata spell it: the key, compared exactly
    std::string DisplayName;  // without blanks around it, for headings
    int AccumulationRecord = -1;          // -1 until the group is first compiled
    std::vector<int> StratumRecords;      // per stratum; -1 where it had no trees
    std::string ProductNames[4];          // empty: the default names
    std::string GradeNames;               // ten names joined with tabs
};

struct TractGroupLists {
    std::vector<TractGroupEntry> Groups;
    int AccumulationRecordCount = 0;
    int StratumSummaryRecordCount = 0;
    double LandAreaSum = 0.0;  // the stratum documents' land areas (acres)
    bool NamesDiffer = false;
    bool Combined = false;
    std::vector<std::string> StratumNames;  // in run order, for the sample size tables

    // Adds stratum document k (0 starts the lists) of a run by groups, or
    // of a combined run (one entry, "Combined").
    void Merge(const CQuorvelDoc& doc, int k);
    // The entry of a group name; -1 when the tract has none. A combined run
    // has its one entry.
    int Find(const std::string& name) const;
    // Hands out the records of group `slot` compiled in stratum k: its
    // accumulation record when it has none yet (newRecord tells), and the
    // next stratum summary record.
    void AssignRecords(int slot, int k, int& accumulationRecord, int& summaryRecord, bool& newRecord);
};

// The tract's group accumulation records where a tract run keeps them in
// memory rather than in its scratch file.
class TractAccumulationRecords {
public:
    // Fills size bytes from offset of the records as the file would hold
    // them; false when they hold no such bytes.
    virtual bool Read(std::uint64_t offset, void* into, std::size_t size) const = 0;

protected:
    ~TractAccumulationRecords() = default;
};

// A stratum's group accumulation records kept in memory rather than in a
// file: the computation clears, reads and writes them here as it would in
// the file, which reads back what was last written and zeros where nothing
// was, up to the end of the last write.
class GroupAccumulationStore {
public:
    // Fills size bytes from offset; false when the records end before them.
    virtual bool Read(std::uint64_t offset, void* into, std::size_t size) const = 0;
    // Writes size bytes at offset; null writes zeros.
    virtual void Write(std::uint64_t offset, const void* from, std::size_t size) = 0;

protected:
    ~GroupAccumulationStore() = default;
};

// One stratum in which a tract group occurred, as the group's stratum
// summary record holds it: what the group's sample size tables read.
struct StratumSampling {
    int Stratum = 0;  // its place in the tract
    std::string StratumName;
    double StratumArea = 0.0;
    int SamplingMethod = 0;
    double PopulationSize = 0.0;
    double VolumePointCost = 1.0;
    double CountPointCost = 1.0;
    double Sd[kProductRows][kCruiseVariables] = {};  // per sample unit
    double DoublePointR2[kProductRows][kCruiseVariables] = {};
};

// The strata among the first `strata` in which the group occurred, in
// stratum order, their summary records read through calc; calc then holds
// the tract's sampling settings again (RestoreTractSamplingSettings).
std::vector<StratumSampling> ReadGroupStrata(CCruiseCalc& calc, const TractGroupEntry& group, int strata);

// What the optimum allocation needs of one stratum in which the group occurred.
struct StratumAllocation {
    double Weight = 0.0;    // stratum area / tract area
    double Sd = 0.0;        // standard deviation per sample unit
    double Cost = 1.0;      // cost of a (volume) sample unit
    double CountCost = 1.0; // double point: cost of a count point
    double R2 = 0.0;        // double point: R squared with point basal area
};

// Cochran's cost-optimum allocation for an allowable error of
// allowablePercent of `mean` at t: n = (sum W s sqrt c)(sum W s / sqrt c) /
// (V + sum W s^2 / N) with V = (E mean / 100 t)^2, the finite population
// term only when populationSize > 0; n_h = ceil(n W_h s_h / sqrt c_h /
// sum W s / sqrt c). The total is 0 when the mean is not positive.
struct AllocationResult {
    double Total = 0.0;
    std::vector<int> PerStratum;
};
AllocationResult AllocateOptimumSampleSize(const std::vector<StratumAllocation>& strata, double mean, double t,
                                           double allowablePercent, double populationSize);
// Double point sampling: volume points and count points of each stratum
// from one allocation (count points are those beyond the volume points).
struct DoublePointAllocation {
    double Total = 0.0;
    std::vector<int> VolumePoints, CountPoints;
};
DoublePointAllocation AllocateDoublePointSampleSize(const std::vector<StratumAllocation>& strata, double mean,
                                                    double t, double allowablePercent);
