#pragma once
// The tree call's own work: classifying a tree of ExportTreeRecord and adding
// it into the module's report tables (the group and dbh-class summaries, the
// log, grade and log-distribution tables, the tree row, the plot's
// statistics lines and the pivot data).
#include "QuorvelExport/ModuleState.h"

#include <vector>

namespace qx {

constexpr std::size_t kLogRecordSize = 312;

// What the call derives for one tree.
struct TreeValues {
    int TreeClass = 0;
    bool Pulpwood = false, OnlyPulpwood = false, SuperPulpwood = false, Sawtimber = false;
    int ClassProduct = 0;   // by the tree class
    int Product = 0;        // final: the submerchantable, reproduction and cull flags applied
    int OneInchClass = 0, TwoInchClass = 0, DbhClass = 0;
    double Height1 = 0.0, Height2 = 0.0, Height3 = 0.0;
    double Divisor = 1.0;   // P, never below 1
    bool Divided = true;
    double BasalArea = 0.0, Expansion = 0.0, PlotFactor = 1.0, PerAcreFactor = 1.0, StandFactor = 0.0;
    double TreesPerAcre = 0.0, BasalAreaPerAcre = 0.0, ExpandedBasalArea = 0.0, WeightSum = 0.0;
};

// The tree's plot record is plot (r.Plot unless given).
TreeValues DeriveTreeValues(const ModuleState& s, const ExportTreeRecord& r, const ExportPlotRecord* plot);
inline TreeValues DeriveTreeValues(const ModuleState& s, const ExportTreeRecord& r) {
    return DeriveTreeValues(s, r, r.Plot);
}

// What a tree's logs add up to.
struct LogPass {
    double Count = 0.0, Running = 0.0, SumE = 0.0, SumD = 0.0, Moment = 0.0, SawLength = 0.0, Quantity = 0.0;
};

// A tree's work in two parts, each adding into tables of its own, so that
// the second part of one tree may be done beside the first part of the
// next: the first takes the tree's row, its plot's lines and pivot cells and
// the log tallies, and hands the second (the log distribution, the grade
// and the group tables) what it found.
struct TreeSecondPart {
    bool Due = false;  // the tree reaches the second part
    TreeValues Values;
    int Group = 0, Dual = 0;
    LogPass Logs;
};
void AccumulateTreeFirst(ModuleState& s, const ExportTreeRecord& r, const ExportPlotRecord* plot,
                         TreeSecondPart& second);
void AccumulateTreeSecond(ModuleState& s, const ExportTreeRecord& r, const TreeSecondPart& second);

// Adds the tree (already forwarded) into the tables. A tree of an unknown
// class, group or species, or one whose reporting group falls outside the
// tables, changes nothing.
void AccumulateTree(ModuleState& s, const ExportTreeRecord& r, const ExportPlotRecord* plot);
inline void AccumulateTree(ModuleState& s, const ExportTreeRecord& r) { AccumulateTree(s, r, r.Plot); }

// A tree call's record with every table AccumulateTree reads kept in room
// of its own, so the work may be done after the call has returned. The
// room is reused from tree to tree.
struct KeptTree {
    ExportTreeRecord Record{};
    ExportPlotRecord Plot{};
    ExportSamplingBlock Sampling{};
    QvLogList Logs{};
    double CruiseValues[20]{};
    double Weights[22]{};
    double GradeTable[16][11]{};
    std::vector<unsigned char> LogBytes;
};
// Keeps what AccumulateTree reads of r: kept.Record points at kept's own
// tables (at none where r points at none, and at none of those the
// accumulation does not read).
void KeepTree(const ExportTreeRecord& r, KeptTree& kept);

// Grows the row array 1000 rows at a time, 25 rows ahead.
void EnsureRowSpace(ModuleState& s);
void WriteTreeRow(ModuleState& s, const ExportTreeRecord& r, const TreeValues& d, StandDetail& row);
void WritePlotRow(ModuleState& s, int plotIndex, StandDetail& row);

}  // namespace qx
