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

PluginFileInfo& InitPluginFileInfo(PluginFileInfo& record) {
    ZeroRange(record, 224, 128);
    ZeroRange(record, 992, 112);
    const void* none = nullptr;
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + 408, &none, sizeof none);
    return record;
}

PluginCruiseParams& InitPluginCruiseParams(PluginCruiseParams& record) {
    ZeroRange(record, 280, 120);
    return record;
}

PluginRunOptions& InitPluginRunOptions(PluginRunOptions& record) {
    ZeroRange(record, 32, 120);
    return record;
}
