#include "document/stores/TariffStore.h"

#include <cstring>

#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreInternal.h"
#include "platform/File.h"

int VolumeTariffRecordSize() { return kVolumeTariffRecordSize; }

namespace {

constexpr std::size_t kSawTopsOffset = 74;
constexpr std::size_t kPulpTopsOffset = 106;
constexpr std::size_t kSawTariffsOffset = 138;
constexpr std::size_t kPulpTariffsOffset = 338;
constexpr std::size_t kReservedTailOffset = 538;

void WriteTariffHeader(unsigned char* block) {
    StorePutU16(block, kVolumeTariffStoreVersion);
    StorePutU32(block + 2, kVolumeTariffRecordSize);
    StorePutU16(block + 6, kSideStoreEntries);
    StorePutU16(block + 8, kTariffNumbersPerList);
    StorePutU16(block + 10, kTariffTopsPerList);
}

void FillNewTariffRecord(unsigned char*) {}

int CheckTariffHeader(const unsigned char* head, std::uint64_t length) {
    return StoreGetU16(head) == kVolumeTariffStoreVersion && StoreGetU32(head + 2) == kVolumeTariffRecordSize &&
                   StoreGetU16(head + 6) == kSideStoreEntries &&
                   StoreGetU16(head + 8) == kTariffNumbersPerList &&
                   StoreGetU16(head + 10) == kTariffTopsPerList &&
                   length >= std::uint64_t(kVolumeTariffRecordSize) * (kSideStoreEntries + 1)
               ? 0
               : -1;
}

bool TariffRecordInUse(const unsigned char* record) { return StoreGetU16(record + 64) != 0; }

const SingleFileStoreSpec kTariffSpec{kVolumeTariffStore, kVolumeTariffRecordSize,
                                      &VolumeTariffNames, &VolumeTariffCount,
                                      WriteTariffHeader, FillNewTariffRecord,
                                      CheckTariffHeader, nullptr,
                                      TariffRecordInUse};

}  // namespace

void DecodeVolumeTariffRecord(const unsigned char* bytes, VolumeTariffRecord& record) {
    record.name = StoreGetName(bytes);
    record.definedFlag = StoreGetU16(bytes + 64);
    record.metricFlag = StoreGetU16(bytes + 66);
    for (int i = 0; i < 3; ++i) record.reservedWords[i] = StoreGetU16(bytes + 68 + 2 * i);
    for (int i = 0; i < kTariffTopsPerList; ++i) {
        record.sawTops[i] = StoreGetF64(bytes + kSawTopsOffset + 8 * i);
        record.pulpTops[i] = StoreGetF64(bytes + kPulpTopsOffset + 8 * i);
    }
    for (int i = 0; i < kTariffNumbersPerList; ++i) {
        record.sawTariffs[i] = StoreGetF64(bytes + kSawTariffsOffset + 8 * i);
        record.pulpTariffs[i] = StoreGetF64(bytes + kPulpTariffsOffset + 8 * i);
    }
    std::memcpy(record.reservedTail.data(), bytes + kReservedTailOffset, record.reservedTail.size());
}

void EncodeVolumeTariffRecord(const VolumeTariffRecord& record, unsigned char* bytes) {
    std::memset(bytes, 0, kVolumeTariffRecordSize);
    StorePutName(bytes, record.name);
    StorePutU16(bytes + 64, record.definedFlag);
    StorePutU16(bytes + 66, record.metricFlag);
    for (int i = 0; i < 3; ++i) StorePutU16(bytes + 68 + 2 * i, record.reservedWords[i]);
    for (int i = 0; i < kTariffTopsPerList; ++i) {
        StorePutF64(bytes + kSawTopsOffset + 8 * i, record.sawTops[i]);
        StorePutF64(bytes + kPulpTopsOffset + 8 * i, record.pulpTops[i]);
    }
    for (int i = 0; i < kTariffNumbersPerList; ++i) {
        StorePutF64(bytes + kSawTariffsOffset + 8 * i, record.sawTariffs[i]);
        StorePutF64(bytes + kPulpTariffsOffset + 8 * i, record.pulpTariffs[i]);
    }
    std::memcpy(bytes + kReservedTailOffset, record.reservedTail.data(), record.reservedTail.size());
}

bool ReadVolumeTariffRecord(CFile& file, int index, VolumeTariffRecord& record) {
    if (index < 0 || index >= kSideStoreEntries) return false;
    unsigned char bytes[kVolumeTariffRecordSize];
    if (!ReadStoreBlock(file, index + 1, kVolumeTariffRecordSize, bytes)) return false;
    DecodeVolumeTariffRecord(bytes, record);
    return true;
}

bool WriteVolumeTariffRecord(CFile& file, int index, const VolumeTariffRecord& record) {
    if (index < 0 || index >= kSideStoreEntries) return false;
    unsigned char bytes[kVolumeTariffRecordSize];
    EncodeVolumeTariffRecord(record, bytes);
    return WriteStoreBlock(file, index + 1, kVolumeTariffRecordSize, bytes);
}

int TariffRowConversionKind(int row) {
    if (row < 0 || row >= kTariffRowsUsed) return UnitNone;
    if (row < 3) return row == 2 ? UnitPoundKilogram : UnitFootMetre2;
    switch ((row - 3) % 6) {
        case 0: case 1: return UnitFootMetre2;
        case 2: return UnitPoundKilogram;
        default: return UnitPerSquareFoot;
    }
}

double ConvertTariffValue(double value, int row, int decimals, int direction) {
    const int kind = TariffRowConversionKind(row);
    if (kind != UnitPoundKilogram) return ConvertUnits(value, decimals, kind, direction);
    // A weight tariff is pounds per square foot of basal area: the weight
    // converts, then the area it is taken over (4.88243 kg/m2 per lb/ft2).
    return ConvertUnits(ConvertUnits(value, -1, UnitPoundKilogram, direction), decimals, UnitPerSquareFoot,
                        direction);
}

void ConvertVolumeTariffUnits(VolumeTariffRecord& record, int tariffDecimals, int topDecimals,
                              int direction) {
    for (int row = 0; row < kTariffRowsUsed; ++row) {
        record.sawTariffs[row] = ConvertTariffValue(record.sawTariffs[row], row, tariffDecimals, direction);
        record.pulpTariffs[row] = ConvertTariffValue(record.pulpTariffs[row], row, tariffDecimals, direction);
    }
    for (int c = 0; c < kTariffTopsPerList; ++c) {
        record.pulpTops[c] = ConvertUnits(record.pulpTops[c], topDecimals, UnitInchCentimetre, direction);
        if (c > 0)
            record.sawTops[c] = ConvertUnits(record.sawTops[c], topDecimals, UnitInchCentimetre, direction);
    }
}

int OpenVolumeTariffStore(CQuorvelDoc& doc, int scan, int shared) {
    return OpenSingleFileStore(doc, kTariffSpec, scan, shared, doc.VolumeTariffFile);
}

int ScanVolumeTariffNames(CQuorvelDoc& doc) {
    return ScanSingleFileStore(doc, kTariffSpec, doc.VolumeTariffFile);
}
