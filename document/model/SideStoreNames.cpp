#include "document/model/SideStoreNames.h"

std::array<std::string, kSideStoreEntries> VolumeEquationNames;
std::array<std::string, kSideStoreEntries> VolumeTableNames;
std::array<std::string, kSideStoreEntries> VolumeRatioEquationNames;
std::array<std::string, kSideStoreEntries> VolumeTariffNames;
std::int32_t VolumeEquationCount = 0;
std::int32_t VolumeTableCount = 0;
std::int32_t VolumeRatioEquationCount = 0;
std::int32_t VolumeTariffCount = 0;
