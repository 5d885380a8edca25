#include "document/ExportRecordsStub.h"

#include <algorithm>

namespace {
template <std::size_t N>
void ZeroRange(std::array<std::uint8_t, N>& bytes, std::size_t first, std::size_t count) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(first), count, std::uint8_t{0});
}
}  // namespace

void ClearExportInitBlock(ExportInitBlock& block) {
    ZeroRange(block.Bytes, 224, 120);
    ZeroRange(block.Bytes, 448, 8);
    ZeroRange(block.Bytes, 880, 128);
}

void ClearExportReportLevelBlock(ExportReportLevelBlock& block) {
    ZeroRange(block.Bytes, 48, 120);
    ZeroRange(block.Bytes, 288, 128);
}

void InitPluginCruiseParams(PluginCruiseParams& record) {
    ZeroRange(record.Bytes, 280, 120);
}
