// A stand-in export module that records the calls it receives, in order,
// with a few values of their records; built with and without the
// stratum-info entry.
#include <string>
#include <vector>

#include "core/ExportInterface.h"

#define QX extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::string> calls;
std::vector<double> treeBasalAreas;
std::vector<float> thresholds;
}  // namespace

QX std::vector<std::string>* RecordedCalls() { return &calls; }
QX std::vector<double>* RecordedTreeBasalAreas() { return &treeBasalAreas; }
QX std::vector<float>* RecordedThresholds() { return &thresholds; }

QX int QVExportInitialize(ExportInitBlock*, ExportSamplingBlock*, ExportReportLevelBlock*) {
    calls.push_back("initialize");
    return 1;
}
QX int QVExportStartGroup(ExportGroupRecord*) { calls.push_back("start"); return 1; }
QX int QVExportPlotInfo(ExportPlotRecord* r) { calls.push_back(r->PassNumber == 0 ? "check plot" : "plot"); return 1; }
QX int QVExportTreeVolume(ExportTreeRecord* r) {
    calls.push_back("tree");
    treeBasalAreas.push_back(r->CruiseValues ? r->CruiseValues[1] : -1.0);
    return 1;
}
QX int QVExportPlotVolumes(ExportPlotTotalsRecord*) { calls.push_back("totals"); return 1; }
QX int QVExportEndGroup(ExportEndGroupRecord*) { calls.push_back("end"); return 1; }
QX int QVExportTerminate(ExportTerminateRecord*) { calls.push_back("terminate"); return 1; }
QX int QVExportGroupChange(ExportGroupChangeRecord*) { calls.push_back("change"); return 1; }
QX int QVExportEndStratumGroup(ExportEndStratumGroupRecord*) { calls.push_back("end stratum"); return 1; }
QX int QVExportGroupMerSpecs(ExportGroupMerSpecsBlock* r) {
    calls.push_back("merspecs");
    float threshold;
    __builtin_memcpy(&threshold, r->Bytes.data() + 76, sizeof threshold);
    thresholds.push_back(threshold);
    return 1;
}
#ifndef NO_STRATUM_INFO
QX int QVExportStratumInfo(StratumInfoRecord*) { calls.push_back("stratum"); return 1; }
#endif
QX int QVExportTerminateFL(ExportTerminateRecord*) { calls.push_back("file end"); return 1; }
