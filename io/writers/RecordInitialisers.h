#pragma once
// Records that other parts of the program fill and hand on: the records of
// the raw-data export module, the computation object's group-change record,
// the group merchandising-specification record, the growth-simulator export
// state and the custom procedure's argument pair (special convention 8's
// settings are ApplyConvention8Settings of the option commands). Sizes and
// byte ranges are part of the interface with the outside modules.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t kGroupMerchSpecsRecordSize = 1096;
inline constexpr std::size_t kPluginCapacitiesRecordSize = 252;  // the part these routines touch
inline constexpr std::size_t kRawExportAuxRecordSize = 232;
inline constexpr std::size_t kPluginGroupRecordSize = 368;
inline constexpr std::size_t kRawPlotRecordSize = 856;
inline constexpr std::size_t kRawTreeRecordSize = 720;

// Each clears its byte ranges (both ends included) and returns the record.
void* InitGroupMerchSpecsRecord(void* record);  // 522-777
void* InitRawExportAuxRecord(void* record);     // 16-79, 104-231
void* InitPluginGroupRecord(void* record);      // 16-143, 240-367
void* InitRawPlotRecord(void* record);          // 312-473, 616-727
void* InitRawTreeRecord(void* record);          // 224-351, 592-719
// The 25 capacities as 32-bit integers in bytes 0-99, a 0 in bytes 100-103,
// bytes 104-123 left as they are, bytes 124-251 cleared.
void* InitPluginCapacities(void* record);

struct PointerPair {
    void* first = nullptr;
    void* second = nullptr;
};
PointerPair* ClearPointerPair(PointerPair* pair);

// State of the growth-simulator plot export for one database build.
class FvsPlotExportState {
public:
    FvsPlotExportState() { Reset(); }
    FvsPlotExportState* Reset();

    std::uint8_t flag = 0;
    std::array<std::string, 4> texts;
    std::int32_t number = 0;
    std::uint16_t word1 = 0;
    std::uint16_t word2 = 0;
    std::uint8_t byte = 0;
    std::array<std::string, 2> moreTexts;
    std::vector<std::string> list;
};

// State of the growth-simulator tree export: 20 bytes, all zero when made.
// While the mode byte is 8 the tree-row writer writes its placeholder row.
struct FvsTreeExportState {
    static constexpr std::uint8_t PlaceholderMode = 8;
    std::array<std::uint8_t, 20> bytes{};
    std::uint8_t& Mode() { return bytes[0]; }
};
