#pragma once
// The standard column settings of the tree data-entry grids: reassigned
// names, limits and read-only flags of the 20 standard columns of the tree
// grid and the 15 of the stump grid, kept in the document; and the factory
// values each column starts from.
#include <array>
#include <cstdint>
#include <string>

class CQuorvelDoc;

inline constexpr int kStandardColumnSlots = 20;
inline constexpr int kStumpColumnSlots = 15;

// One set (0 standard, 1 stump) of the document's settings, by reference.
struct StandardColumnSet {
    std::array<std::string, 32>& names;
    std::array<double, 32>& minimum;
    std::array<double, 32>& cellMaximum;
    std::array<double, 32>& defaultValue;
    std::array<double, 32>& maximum;
    std::array<std::uint8_t, 32>& flags;
    std::array<std::uint8_t, 32>& decimals;
    std::array<std::uint8_t, 32>& width;
    std::array<std::uint8_t, 32>& readOnly;
    std::array<std::uint8_t, 32>& kind;
};
StandardColumnSet StandardColumnSettings(CQuorvelDoc& doc, int formKind);

// Factory values of one column (English, with the metric values that differ).
struct FactoryColumn {
    const char* desktopName;
    const char* handheldName;
    const char* units;
    int decimals, metricDecimals;
    int width, metricWidth;
    double cellMaximum, metricCellMaximum;
    double maximum, metricMaximum;
    double defaultValue;
    int kind;
    bool locked;          // minimum, maximum and default cells locked
    bool decimalsLocked;  // the decimals cell locked
    // Unit of the maximum: 0 none, 1 inches/centimetres, 2 feet/decimetres.
    int unitKind;
};
// 20 entries for form kind 0, 15 for kind 1.
const FactoryColumn* FactoryColumns(int formKind, int* count);
