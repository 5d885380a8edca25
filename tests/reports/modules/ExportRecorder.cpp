// A stand-in export module that records the calls it receives, in order,
// with a few values of their records; built with and without the
// stratum-info entry.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/ExportInterface.h"
#include "engine/merchandizing/TreeLog.h"

#define QX extern "C" __attribute__((visibility("default")))

namespace {
std::vector<std::string> calls;
std::vector<double> treeBasalAreas;
std::vector<float> thresholds;
// The run mode byte and the four list records of the last initialisation.
int runMode = -1;
const void* listRecords[4] = {};
std::string productNames, productCodes;  // the eleven defaults, '|' after each
// Texts of the last initialisation ("name=value") and the first custom tree
// text of every tree, read through the second tree list record.
std::vector<std::string> initTexts, treeCustomTexts;
std::vector<int> batchSequences;  // of every initialisation

// Every plot, tree and plot-totals call with what it carries, the addresses
// left out: the values, the texts and the tables they point at.
std::vector<std::string> digests;
// Every plot and tree record as it arrived, and each tree's segment text
// (200 characters where the tree has a full string).
std::vector<ExportPlotRecord> plotRecords;
// Each plot record's custom data text and default species, copied while the
// call lasts: the run's texts are gone once the run has ended.
std::vector<std::pair<std::string, std::string>> plotTexts;
std::vector<ExportTreeRecord> treeRecords;
std::vector<std::string> segmentTexts;
// The sampling block of every initialisation, and every group's
// merchandising-specifications record, as they arrived.
std::vector<ExportSamplingBlock> samplingBlocks;
std::vector<ExportGroupMerSpecsBlock> merSpecs;
std::vector<ExportEndGroupRecord> endGroups;  // every group end as it arrived
// What the tree record's two diameter callbacks answered during each tree
// call: outside and inside bark at 4.5 and at 17.3 feet.
std::vector<std::array<float, 4>> stemDiameters;

template <class T>
void Bytes(std::string& out, const T* from, std::size_t count = 1) {
    if (from) out.append(reinterpret_cast<const char*>(from), sizeof(T) * count);
    out += '|';
}
void Span(std::string& out, const void* record, std::size_t begin, std::size_t end) {
    out.append(static_cast<const char*>(record) + begin, end - begin);
    out += '|';
}
void Text(std::string& out, const char* text) {
    out += text ? text : "<null>";
    out += '|';
}

std::string Item(const void* array, int i) {
    const auto* handles = static_cast<const QvString*>(array);
    return handles && handles[i].Text ? handles[i].Text : "<null>";
}
}  // namespace

QX std::vector<std::string>* RecordedCalls() { return &calls; }
QX std::vector<double>* RecordedTreeBasalAreas() { return &treeBasalAreas; }
QX std::vector<float>* RecordedThresholds() { return &thresholds; }
QX int RecordedRunMode() { return runMode; }
QX const std::string* RecordedProductNames() { return &productNames; }
QX const std::string* RecordedProductCodes() { return &productCodes; }
QX const void* const* RecordedListRecords() { return listRecords; }
QX std::vector<std::string>* RecordedInitTexts() { return &initTexts; }
QX std::vector<std::string>* RecordedTreeCustomTexts() { return &treeCustomTexts; }
QX std::vector<int>* RecordedBatchSequences() { return &batchSequences; }
QX std::vector<std::string>* RecordedDigests() { return &digests; }
QX std::vector<ExportPlotRecord>* RecordedPlotRecords() { return &plotRecords; }
QX std::vector<std::pair<std::string, std::string>>* RecordedPlotTexts() { return &plotTexts; }
QX std::vector<ExportTreeRecord>* RecordedTreeRecords() { return &treeRecords; }
QX std::vector<std::string>* RecordedSegmentTexts() { return &segmentTexts; }
QX std::vector<ExportSamplingBlock>* RecordedSamplingBlocks() { return &samplingBlocks; }
QX std::vector<ExportGroupMerSpecsBlock>* RecordedMerSpecs() { return &merSpecs; }
QX std::vector<ExportEndGroupRecord>* RecordedEndGroups() { return &endGroups; }
QX std::vector<std::array<float, 4>>* RecordedStemDiameters() { return &stemDiameters; }

QX int QVExportInitialize(ExportInitBlock* init, ExportSamplingBlock* sampling, ExportReportLevelBlock*) {
    calls.push_back("initialize");
    samplingBlocks.push_back(*sampling);
    runMode = init->RunMode;
    batchSequences.push_back(init->BatchSequence);
    initTexts = {"batch=" + std::to_string(init->BatchSequence),
                 "label=" + std::string(init->TemplateIdentification ? init->TemplateIdentification : "<null>"),
                 "groupings=" + std::string(init->GroupingNames ? init->GroupingNames : "<null>"),
                 "grades0=" + Item(init->DocumentTables[9], 0),
                 "groupingA0=" + Item(init->GroupingTables[0], 0)};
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
QX int QVExportPlotInfo(ExportPlotRecord* r) {
    calls.push_back(r->PassNumber == 0 ? "check plot" : "plot");
    plotRecords.push_back(*r);
    plotTexts.emplace_back(r->CustomDataString ? r->CustomDataString : "<null>",
                           r->DefaultSpecies ? r->DefaultSpecies : "<null>");
    std::string d = "plot|";
    Span(d, r, 0x000, 0x010);
    Span(d, r, 0x018, 0x068);
    for (QvText text : {r->StratumId, r->PlotId, r->CruiserId, r->StratumIdAlt, r->PlotIdAlt, r->CruiserIdAlt})
        Text(d, text);
    Span(d, r, 0x090, 0x0a0);
    Span(d, r, 0x0b8, 0x0d8);
    // The plot's custom values through the second plot list record.
    if (const auto* values = static_cast<const CustomFieldListRecord*>(r->SecondPlotList)) {
        Text(d, Item(values->Areas[0], 0).c_str());
        Bytes(d, static_cast<const double*>(values->Areas[1]), 2);
    }
    digests.push_back(std::move(d));
    return 1;
}
QX int QVExportTreeVolume(ExportTreeRecord* r) {
    calls.push_back("tree");
    treeRecords.push_back(*r);
    segmentTexts.push_back(r->SegmentText && r->SegmentText[0] != 0 ? std::string(r->SegmentText, 200) : std::string());
    treeBasalAreas.push_back(r->CruiseValues ? r->CruiseValues[1] : -1.0);
    const auto* secondTree = static_cast<const CustomFieldListRecord*>(r->ListRecords[5]);
    treeCustomTexts.push_back(secondTree ? Item(secondTree->Areas[1], 0) : "<no list>");
    std::array<float, 4> stem{-1.0f, -1.0f, -1.0f, -1.0f};
    if (r->ProfileDob && r->ProfileDib) stem = {r->ProfileDob(4.5f), r->ProfileDib(4.5f), r->ProfileDob(17.3f), r->ProfileDib(17.3f)};
    stemDiameters.push_back(stem);
    std::string d = "tree|";
    Bytes(d, stem.data(), stem.size());
    Span(d, r, 0x000, 0x028);
    Text(d, r->SpeciesCode);
    Span(d, r, 0x038, 0x040);
    Text(d, r->GroupName ? r->GroupName->Text : nullptr);
    Span(d, r, 0x048, 0x0d8);
    Text(d, r->SegmentText);
    Span(d, r, 0x0e0, 0x100);
    Span(d, r, 0x110, 0x1e8);
    Bytes(d, r->WeightInput, 22);
    Bytes(d, r->CruiseValues, 20);
    Bytes(d, r->PlugInCruiseValues, 20);
    Bytes(d, r->GradeTable, 16 * 11);
    Bytes(d, r->SecondGradeTable, 16 * 11);
    for (const QvLogList* logs : {r->LogList, r->SecondLogList})
        if (logs) Bytes(d, static_cast<const TreeLogDataDistribution*>(logs->Data), static_cast<std::size_t>(logs->Count));
    if (secondTree) Bytes(d, static_cast<const double*>(secondTree->Areas[0]), 22);
    digests.push_back(std::move(d));
    return 1;
}
QX int QVExportPlotVolumes(ExportPlotTotalsRecord* r) {
    calls.push_back("totals");
    std::string d = "totals|";
    Span(d, r, 0x000, 0x008);
    Span(d, r, 0x010, 0x018);
    Bytes(d, r->CategoryTreeCounts, 4);
    Span(d, r, 0x028, 0x02c);
    Bytes(d, r->PlotTally, 5 * 20);
    Bytes(d, r->PlotGradeTally, 16 * 11 * 5);
    digests.push_back(std::move(d));
    return 1;
}
QX int QVExportEndGroup(ExportEndGroupRecord* r) {
    calls.push_back("end");
    endGroups.push_back(*r);
    return 1;
}
QX int QVExportTerminate(ExportTerminateRecord*) { calls.push_back("terminate"); return 1; }
QX int QVExportGroupChange(ExportGroupChangeRecord*) { calls.push_back("change"); return 1; }
QX int QVExportEndStratumGroup(ExportEndStratumGroupRecord*) { calls.push_back("end stratum"); return 1; }
QX int QVExportGroupMerSpecs(ExportGroupMerSpecsBlock* r) {
    calls.push_back("merspecs");
    merSpecs.push_back(*r);
    float threshold;
    __builtin_memcpy(&threshold, r->Bytes.data() + 76, sizeof threshold);
    thresholds.push_back(threshold);
    return 1;
}
#ifndef NO_STRATUM_INFO
QX int QVExportStratumInfo(StratumInfoRecord*) { calls.push_back("stratum"); return 1; }
#endif
QX int QVExportTerminateFL(ExportTerminateRecord*) { calls.push_back("file end"); return 1; }
