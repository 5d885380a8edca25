// A stand-in report module that records the batch sequence byte of every
// initialisation it receives, and takes every other call without a word.
#include <vector>

#include "core/ExportInterface.h"

#define QX extern "C" __attribute__((visibility("default")))

namespace {
std::vector<int> sequences;
}  // namespace

QX std::vector<int>* RecordedSequences() { return &sequences; }

QX int QVExportInitialize(ExportInitBlock* init, ExportSamplingBlock*, ExportReportLevelBlock*) {
    sequences.push_back(init->BatchSequence);
    return 1;
}
QX int QVExportTerminate(ExportTerminateRecord*) { return 1; }
