#include "io/writers/RecordInitialisers.h"

#include <cstring>


namespace {

void* ClearRanges(void* record, std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
    auto* bytes = static_cast<std::uint8_t*>(record);
    for (const auto& [first, last] : ranges) std::memset(bytes + first, 0, last - first + 1);
    return record;
}

}  // namespace

void* InitGroupMerchSpecsRecord(void* record) { return ClearRanges(record, {{522, 777}}); }
void* InitRawExportAuxRecord(void* record) { return ClearRanges(record, {{16, 79}, {104, 231}}); }
void* InitPluginGroupRecord(void* record) { return ClearRanges(record, {{16, 143}, {240, 367}}); }
void* InitRawPlotRecord(void* record) { return ClearRanges(record, {{312, 473}, {616, 727}}); }
void* InitRawTreeRecord(void* record) { return ClearRanges(record, {{224, 351}, {592, 719}}); }

void* InitPluginCapacities(void* record) {
    static constexpr std::int32_t kCapacities[25] = {200, 200, 11, 5,  130, 25, 11, 64, 75, 24, 75, 50, 22,
                                                     20,  20,  50, 10, 25,  30, 24, 130, 25, 64, 75, 24};
    auto* bytes = static_cast<std::uint8_t*>(record);
    std::memcpy(bytes, kCapacities, sizeof kCapacities);
    const std::int32_t zero = 0;
    std::memcpy(bytes + 100, &zero, sizeof zero);
    return ClearRanges(record, {{124, 251}});
}

PointerPair* ClearPointerPair(PointerPair* pair) {
    pair->first = nullptr;
    pair->second = nullptr;
    return pair;
}

FvsPlotExportState* FvsPlotExportState::Reset() {
    flag = 0;
    list.clear();
    for (auto& t : texts) t.clear();
    for (auto& t : moreTexts) t.clear();
    number = 0;
    word1 = word2 = 0;
    byte = 0;
    return this;
}
