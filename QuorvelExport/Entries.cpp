// The entry points of the report-workbook module: the twelve every module
// has and the program's optional QVExportKeptTrees. Each returns 1 on
// every path but the run end, which returns the run's export status;
// nothing thrown inside one leaves it: a failure breaks the run instead
// (nothing saved, status 3).
#include "QuorvelExport/Forwarding.h"
#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/PlotCalls.h"
#include "QuorvelExport/RunStartEnd.h"
#include "QuorvelExport/StratumMasks.h"
#include "QuorvelExport/TreeAccumulation.h"
#include "QuorvelExport/TreeAccumulationLane.h"
#include "platform/VectorRegisters.h"

#include <exception>

#define QX_EXPORT extern "C" __attribute__((visibility("default")))


namespace {

using qx::ModuleState;

// Runs the entry's work; an exception out of it disables the run. The
// program's compilation goes on on the calling thread: the vector registers
// the work's library calls (settings, texts, the workbook's deflater) leave
// half in use are cleared before it does.
template <class Work>
int Guarded(Work work, bool settlesLane = true) {
    ModuleState& s = qx::State();
    try {
        // The tree and plot calls handed to the lane are done before any
        // other call reads the tables; a failure among them breaks the run.
        qx::SettleLane(s, settlesLane);
        work(s);
    } catch (const std::exception& e) {
        qx::BreakRun(s, e.what());
    } catch (...) {
        qx::BreakRun(s, "an unexpected failure.");
    }
    platform::ClearUpperVectorHalves();
    return 1;
}

// The disabled state: every call but the initialisation and the tract-level
// termination only releases the pivot buffer.
bool Disabled(ModuleState& s) {
    if (s.RunDisabled == 0) return false;
    qx::FreePivotBuffer(s);
    return true;
}

template <class Entry, class Record>
int ForwardOnly(Entry ExportEntryTable::*entry, bool required, Record* record, bool settlesLane = true) {
    return Guarded([&](ModuleState& s) {
        if (!Disabled(s)) qx::Forward(s, entry, required, record);
    }, settlesLane);
}

}  // namespace

QX_EXPORT int QVExportInitialize(ExportInitBlock* init, ExportSamplingBlock* sampling,
                                 ExportReportLevelBlock* level) {
    return Guarded([&](ModuleState& s) {
        if (init == nullptr || sampling == nullptr || level == nullptr) return;
        // The system may keep the module loaded after the host let it go at
        // the end of an earlier run: a run's first document starts from the
        // state a fresh load gives.
        if (init->FileIndex == 0 && s.RunBegun) qx::ResetModuleState();
        s.RunBegun = true;
        qx::StartDocument(s, *init, *sampling, *level);
    });
}

QX_EXPORT int QVExportStartGroup(ExportGroupRecord* record) {
    return ForwardOnly(&ExportEntryTable::StartGroup, true, record);
}

QX_EXPORT int QVExportPlotInfo(ExportPlotRecord* record) {
    return Guarded([&](ModuleState& s) {
        if (Disabled(s) || record == nullptr) return;
        const bool reports = s.SelectedReportCount != 0;
        qx::MaskedNames kept;
        if (reports) {
            qx::ApplyStratumMasks(s, const_cast<char*>(record->StratumId), kept, 0);
            qx::ApplyStratumMasks(s, const_cast<char*>(record->StratumIdAlt), kept, 1);
            if (qx::LaneTakesCalls(s))
                qx::LanePlot(*record);
            else
                qx::RecordPlot(s, *record);
        }
        qx::Forward(s, &ExportEntryTable::PlotInfo, false, record);
        if (reports) qx::RevertStratumMasks(kept);
    }, false);
}

QX_EXPORT int QVExportTreeVolume(ExportTreeRecord* record) {
    return Guarded([&](ModuleState& s) {
        if (Disabled(s) || record == nullptr) return;
        if (!qx::Forward(s, &ExportEntryTable::TreeVolume, true, record)) return;
        if (s.SelectedReportCount == 0) return;
        if (qx::LaneTakesCalls(s))
            qx::LaneTree(*record);
        else
            qx::AccumulateTree(s, *record);
    }, false);
}

QX_EXPORT int QVExportPlotVolumes(ExportPlotTotalsRecord* record) {
    // Reads nothing of the tables.
    return ForwardOnly(&ExportEntryTable::PlotVolumes, false, record, false);
}

QX_EXPORT int QVExportEndGroup(ExportEndGroupRecord* record) {
    return Guarded([&](ModuleState& s) {
        if (Disabled(s) || record == nullptr) return;
        if (!qx::Forward(s, &ExportEntryTable::EndGroup, true, record)) return;
        if (s.SelectedReportCount != 0) qx::MakeGroupCurrent(s, record->GroupIndex);
    });
}

QX_EXPORT int QVExportTerminate(ExportTerminateRecord* record) {
    int status = 3;
    Guarded([&](ModuleState& s) { status = qx::EndRun(s, record); });
    // The module may be let go now: the lane's thread with it.
    qx::StopLane();
    return status;
}

QX_EXPORT int QVExportGroupChange(ExportGroupChangeRecord* record) {
    // Reads nothing of the tables: it comes between the trees of a plot,
    // and waiting for the lane there left the lane without calls.
    return ForwardOnly(&ExportEntryTable::GroupChange, true, record, false);
}

QX_EXPORT int QVExportEndStratumGroup(ExportEndStratumGroupRecord* record) {
    return Guarded([&](ModuleState& s) {
        if (Disabled(s) || record == nullptr) return;
        if (!qx::Forward(s, &ExportEntryTable::EndStratumGroup, true, record)) return;
        if (s.SelectedReportCount != 0 && s.Options.DatabaseExportMode != 1 && s.Options.DatabaseExportMode != 3)
            qx::MakeGroupCurrent(s, record->GroupIndex);
    });
}

QX_EXPORT int QVExportGroupMerSpecs(ExportGroupMerSpecsBlock* record) {
    return ForwardOnly(&ExportEntryTable::GroupMerSpecs, true, record);
}

QX_EXPORT int QVExportStratumInfo(StratumInfoRecord* record) {
    return Guarded([&](ModuleState& s) {
        if (Disabled(s) || record == nullptr) return;
        if (s.Custom.Entries.StratumInfo) s.Custom.Entries.StratumInfo(record);
        if (s.Options.DatabaseExportMode <= 0) return;
        qx::MaskedNames kept;
        std::string copies[2];
        qx::ApplyStratumMasks(s, const_cast<QvString*>(record->StratumName), kept, 0, copies[0]);
        qx::ApplyStratumMasks(s, const_cast<QvString*>(record->SecondStratumName), kept, 1, copies[1]);
        if (s.Database.Entries.StratumInfo) s.Database.Entries.StratumInfo(record);
        qx::RevertStratumMasks(kept);
    });
}

// Optional for the program: whether the tree records it sends from now on
// stay, with all they point at, until its next call of this entry (the plot
// record being that of the last plot call). With 0 or 1, returns once the
// module is done with the records sent before. With 2, while they are kept:
// the records sent from now on are a new lot, and it returns once the module
// is done with the records sent before the call of this entry before (those
// of the lots before the one it ends), which the program may then reuse.
QX_EXPORT int QVExportKeptTrees(int kept) {
    return Guarded([&](ModuleState&) { qx::KeepTreeRecords(kept == 2 ? 2 : kept != 0 ? 1 : 0); }, kept != 2);
}

QX_EXPORT int QVExportTerminateFL(ExportTerminateRecord* record) {
    return Guarded([&](ModuleState& s) {
        if (Disabled(s) || record == nullptr) return;
        qx::EndStand(s, *record);
    });
}
