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
// The run mode byte and the four list records of the last initialisation.
int runMode = -1;
const void* listRecords[4] = {};
std::string productNames, productCodes;  // the eleven defaults, '|' after each
}  // namespace

QX std::vector<std::string>* RecordedCalls() { return &calls; }
QX std::vector<double>* RecordedTreeBasalAreas() { return &treeBasalAreas; }
QX std::vector<float>* RecordedThresholds() { return &thresholds; }
QX int RecordedRunMode() { return runMode; }
QX const std::string* RecordedProductNames() { return &productNames; }
QX const std::string* RecordedProductCodes() { return &productCodes; }
QX const void* const* RecordedListRecords() { return listRecords; }

QX int QVExportInitialize(ExportInitBlock* init, ExportSamplingBlock*, ExportReportLevelBlock*) {
    calls.push_back("initialize");
    runMode = init->RunMode;
    for (int k = 0; k < 4; ++k) listRecords[k] = init->ListRecords[k];
    const auto* codes = static_cast<const QvString*>(init->DocumentTables[0]);
    productNames.clear();
    productCodes.clear();
    for (int i = 0; i < 11; ++i) {
        productNames += std::string(init->ProductClassTexts ? init->ProductClassTexts[i].Text : "?") + "|";
        productCodes += std::string(codes ? codes[i].Text : "?") + "|";
    }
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
