#pragma once
// What the document knows of the user volume stores (document/stores/): how
// many entries a store has, the function codes where each store's entries
// begin, and the program-wide name lists and used-entry counts the stores
// keep up to date.
#include <array>
#include <cstdint>
#include <string>

constexpr int kSideStoreEntries = 100;

// Function-code bases of the stores.
constexpr int kVolumeEquationBase = 2000;
constexpr int kVolumeTableBase = 4000;
constexpr int kVolumeRatioEquationBase = 5000;
constexpr int kVolumeTariffBase = 6000;

// Program-wide name lists (entry i is record i of the store) and used-entry
// counts (1 + the last entry in use, raised to the assigned entries).
extern std::array<std::string, kSideStoreEntries> VolumeEquationNames;
extern std::array<std::string, kSideStoreEntries> VolumeTableNames;
extern std::array<std::string, kSideStoreEntries> VolumeRatioEquationNames;
extern std::array<std::string, kSideStoreEntries> VolumeTariffNames;
extern std::int32_t VolumeEquationCount;
extern std::int32_t VolumeTableCount;
extern std::int32_t VolumeRatioEquationCount;
extern std::int32_t VolumeTariffCount;
