#pragma once
// The store of tariff tables (VolumeTariff.bin, entries 6000-6099): record
// format, reads and writes, and the unit conversion of a record for metric
// entry. The tariff volume itself is computed by the engine.
#include <array>
#include <cstdint>
#include <string>

#include "document/stores/SideStoreFiles.h"

class CFile;

constexpr std::uint16_t kVolumeTariffStoreVersion = 1;
constexpr std::uint32_t kVolumeTariffRecordSize = 738;
constexpr int kTariffNumbersPerList = 25;  // rows 0-20 used
constexpr int kTariffRowsUsed = 21;
constexpr int kTariffTopsPerList = 4;      // product categories 1-4

int VolumeTariffRecordSize();  // 738

// Tariff rows (index = editor row - 1): 0-2 category 1 (cubic ob, cubic ib,
// green weight; pulpwood tariffs); 3-8, 9-14 and 15-20 categories 2, 3 and 4
// (cubic ob, cubic ib, green weight, International 1/8, Doyle, Scribner).
struct VolumeTariffRecord {
    std::string name;
    std::uint16_t definedFlag = 0;  // the table is used; the in-use marker
    std::uint16_t metricFlag = 0;
    std::array<std::uint16_t, 3> reservedWords{};
    std::array<double, kTariffTopsPerList> sawTops{};   // inches, by category 1-4
    std::array<double, kTariffTopsPerList> pulpTops{};
    std::array<double, kTariffNumbersPerList> sawTariffs{};   // volume per square foot of basal area
    std::array<double, kTariffNumbersPerList> pulpTariffs{};
    std::array<unsigned char, 200> reservedTail{};      // kept as read
};

void DecodeVolumeTariffRecord(const unsigned char* bytes, VolumeTariffRecord& record);
void EncodeVolumeTariffRecord(const VolumeTariffRecord& record, unsigned char* bytes);
bool ReadVolumeTariffRecord(CFile& file, int index, VolumeTariffRecord& record);
bool WriteVolumeTariffRecord(CFile& file, int index, const VolumeTariffRecord& record);

// ConvertUnits kind of tariff row 0-20: 10 (ft to m) for cubic rows, 6
// (lb to kg) for weight rows, which then also take 11 (per ft2 to per m2),
// and 11 alone for board feet.
int TariffRowConversionKind(int row);
// One tariff of a row converted by its kinds, rounded to decimals (-1 none).
double ConvertTariffValue(double value, int row, int decimals, int direction);
// Converts both tariff lists (rows 0-20, by their kinds) and the tops
// (inches and centimetres) of the record; direction 1 metric to English.
void ConvertVolumeTariffUnits(VolumeTariffRecord& record, int tariffDecimals, int topDecimals,
                              int direction);
