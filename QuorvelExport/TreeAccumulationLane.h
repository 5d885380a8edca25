#pragma once
// The tree and plot calls' own work on threads of the module's: the calling
// thread keeps a copy of what the work reads of the call's record and
// returns at once, and the lane adds the calls into the report tables one
// after another in the order they came, so the tables and rows are those
// the calling thread would have made. The lane is two threads, one call
// after the other: the first takes each tree's first part (its row, plot
// lines, pivot cells and log tallies) and the plot calls, the second each
// tree's second part (the log distribution, grade and group tables). Every other call of the module waits
// for the lane to be empty before it reads the tables (SettleLane).
//
// The lane is used only while the module has reports to make, forwards to
// no custom or database module (their calls stay in their place among the
// calls the program makes) and may have a thread of its own beside the
// program's (QUORVEL_THREADS and the user's "Compilation threads").
#include <string>

#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/TreeAccumulation.h"

namespace qx {

// Whether the tree and plot calls go to the lane.
bool LaneTakesCalls(const ModuleState& s);

// Hand the call's work to the lane (copying what it reads of the record), or
// do it here when the system will start no thread for the lane.
// The plot record's names are those already masked.
void LaneTree(const ExportTreeRecord& record);
void LanePlot(const ExportPlotRecord& record);

// Whether the program keeps the tree records it sends, with all they point
// at, until it says otherwise (QVExportKeptTrees): the lane then reads them
// where they are, and copies only a plot record that is not the last plot
// call's. Saying they are no longer kept (0) waits until the lane is done
// with them (the caller settles the lane first). While they are kept, 2
// begins a new lot of kept records and waits only until the lane is done
// with the lots before the one it ends: the program may then reuse those.
void KeepTreeRecords(int kept);

// Before a call that reads or changes the module's tables: when all, waits
// for every call handed to the lane; otherwise only when the lane met a
// failure. A failure the lane met (the calls after it are dropped) breaks
// the run here, on the calling thread, as it would have broken it in the
// tree or plot call that met it.
void SettleLane(ModuleState& s, bool all);

// The lane's first part of a tree call: AccumulateTreeFirst, or (tests)
// another in its place; nullptr restores AccumulateTreeFirst.
using LaneTreeWork = void (*)(ModuleState& s, const ExportTreeRecord& r, const ExportPlotRecord* plot,
                              TreeSecondPart& second);
void SetLaneTreeWork(LaneTreeWork work);

// Ends the lane's thread once its calls are done (the run's end; the
// module's unloading ends it too).
void StopLane();

}  // namespace qx
