#pragma once
// The export and plug-in records that the document embeds. The document only
// clears them at construction; the computation fills them for the report
// workbook module and the plug-ins. Until that work defines their fields they
// are byte blocks of their exact wire sizes, cleared where the clearers say.
#include <array>
#include <cstddef>
#include <cstdint>

// First argument of the export module's initialise call.
struct ExportInitBlock {
    static constexpr std::size_t kSize = 1416;
    std::array<std::uint8_t, kSize> Bytes{};
};

// Third argument of the export module's initialise call.
struct ExportReportLevelBlock {
    static constexpr std::size_t kSize = 416;
    std::array<std::uint8_t, kSize> Bytes{};
};

// Cruise-parameter record handed to plug-ins (the export module's sampling
// record has the same layout).
struct PluginCruiseParams {
    static constexpr std::size_t kSize = 464;
    std::array<std::uint8_t, kSize> Bytes{};
};

// Zero bytes 224-343 and 880-1007 and the 64-bit word at 448.
void ClearExportInitBlock(ExportInitBlock& block);
// Zero bytes 48-167 and 288-415.
void ClearExportReportLevelBlock(ExportReportLevelBlock& block);
// Zero the 120-byte text area, bytes 280-399.
void InitPluginCruiseParams(PluginCruiseParams& record);
