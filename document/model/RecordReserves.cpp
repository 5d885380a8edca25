// Clears the reserve areas of the export and plug-in records that the
// document embeds; nothing else of them is filled here.
#include "document/model/RecordReserves.h"

#include <cstring>

namespace {
template <class Record>
void ZeroRange(Record& record, std::size_t first, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(reinterpret_cast<unsigned char*>(&record) + first, 0, count);
}
}  // namespace

void ClearExportInitBlock(ExportInitBlock& block) {
    ZeroRange(block, 224, 120);
    ZeroRange(block, 448, 8);
    ZeroRange(block, 880, 128);
}

void ClearExportReportLevelBlock(ExportReportLevelBlock& block) {
    ZeroRange(block, 48, 120);
    ZeroRange(block, 288, 128);
}

void InitPluginCruiseParams(PluginCruiseParams& record) {
    ZeroRange(record, 280, 120);
}
