#include "document/stores/VolumeEquationStore.h"

#include <cstring>
#include <vector>

#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreInternal.h"
#include "platform/File.h"

int VolumeEquationRecordSize() { return kVolumeEquationRecordSize; }
int VolumeRatioEquationRecordSize() { return kVolumeRatioEquationRecordSize; }

namespace {

constexpr std::size_t kEquationEntryBytes = 50;
constexpr std::size_t kEquationsOffset = 74;
constexpr std::size_t kRatioEntryBytes = 124;
constexpr std::size_t kRatioEquationsOffset = 82;

void DecodeEquationEntry(const unsigned char* p, VolumeEquationEntry& e) {
    e.model = StoreGetU16(p);
    e.formClassType = StoreGetU16(p + 2);
    e.validity = StoreGetU16(p + 4);
    e.reserved1 = StoreGetU16(p + 6);
    e.reserved2 = StoreGetU16(p + 8);
    for (int c = 0; c < kVolumeEquationCoefficients; ++c) e.coefficients[c] = StoreGetF64(p + 10 + 8 * c);
}

void EncodeEquationEntry(const VolumeEquationEntry& e, unsigned char* p) {
    StorePutU16(p, e.model);
    StorePutU16(p + 2, e.formClassType);
    StorePutU16(p + 4, e.validity);
    StorePutU16(p + 6, e.reserved1);
    StorePutU16(p + 8, e.reserved2);
    for (int c = 0; c < kVolumeEquationCoefficients; ++c) StorePutF64(p + 10 + 8 * c, e.coefficients[c]);
}

// ---- store descriptions ----

void WriteEquationHeader(unsigned char* block) {
    StorePutU16(block, kVolumeEquationStoreVersion);
    StorePutU32(block + 2, kVolumeEquationRecordSize);
    StorePutU16(block + 6, kSideStoreEntries);
    StorePutU16(block + 8, kVolumeEquationsPerRecord);
    StorePutU16(block + 10, kVolumeEquationCoefficients);
}

void FillNewEquationRecord(unsigned char* record) { StorePutF64(record + 66, 1.075); }

int CheckEquationHeader(const unsigned char* head, std::uint64_t length) {
    const std::uint16_t version = StoreGetU16(head);
    const std::uint32_t size = StoreGetU32(head + 2);
    if (version == 1) {
        // The older layout: 100 records of 424 bytes with 7 equations each.
        // Its version alone names it; the rest of its header is not relied
        // on, only that the 100 records are there to convert.
        return length >= std::uint64_t(kVolumeEquationRecordSizeV1) * (kSideStoreEntries + 1) ? 1 : -1;
    }
    return version == kVolumeEquationStoreVersion && size == kVolumeEquationRecordSize &&
                   StoreGetU16(head + 6) == kSideStoreEntries &&
                   StoreGetU16(head + 8) == kVolumeEquationsPerRecord &&
                   StoreGetU16(head + 10) == kVolumeEquationCoefficients &&
                   length >= std::uint64_t(kVolumeEquationRecordSize) * (kSideStoreEntries + 1)
               ? 0
               : -1;
}

// Old equations 0-6 become equations 0, 1, 3, 4, 6, 7, 8; the green-weight
// equations 2 and 5 are new and empty.
bool ConvertEquationStoreV1(CFile& from, CFile& to) {
    constexpr int kNewPlace[kVolumeEquationsPerRecordV1] = {0, 1, 3, 4, 6, 7, 8};
    std::vector<unsigned char> image(std::size_t(kVolumeEquationRecordSize) * (kSideStoreEntries + 1), 0);
    std::vector<unsigned char> old(kVolumeEquationRecordSizeV1);
    for (int i = 0; i < kSideStoreEntries; ++i) {
        if (!ReadStoreBlock(from, i + 1, kVolumeEquationRecordSizeV1, old.data())) return false;
        unsigned char* record = image.data() + std::size_t(i + 1) * kVolumeEquationRecordSize;
        std::memcpy(record, old.data(), kEquationsOffset);  // name, metric flag, ratio
        for (int e = 0; e < kVolumeEquationsPerRecordV1; ++e)
            std::memcpy(record + kEquationsOffset + kNewPlace[e] * kEquationEntryBytes,
                        old.data() + kEquationsOffset + e * kEquationEntryBytes, kEquationEntryBytes);
    }
    WriteEquationHeader(image.data());
    return to.Write(image.data(), image.size());
}

bool EquationRecordInUse(const unsigned char* record) {
    std::uint16_t sum = 0;
    for (int e = 0; e < kVolumeEquationsPerRecord; ++e)
        sum = std::uint16_t(sum + StoreGetU16(record + kEquationsOffset + e * kEquationEntryBytes + 4));
    return sum != 0;
}

void WriteRatioHeader(unsigned char* block) {
    StorePutU16(block, kVolumeRatioEquationStoreVersion);
    StorePutU32(block + 2, kVolumeRatioEquationRecordSize);
    StorePutU16(block + 6, 3);
    StorePutU16(block + 8, 3);
    StorePutU16(block + 10, kRatioEquationCoefficients);
    StorePutU16(block + 12, kRatioEquationCoefficients);
}

void FillNewRatioRecord(unsigned char* record) { StorePutF64(record + 66, 1.075); }

int CheckRatioHeader(const unsigned char* head, std::uint64_t length) {
    return StoreGetU16(head) == kVolumeRatioEquationStoreVersion &&
                   StoreGetU32(head + 2) == kVolumeRatioEquationRecordSize && StoreGetU16(head + 6) == 3 &&
                   StoreGetU16(head + 8) == 3 && StoreGetU16(head + 10) == kRatioEquationCoefficients &&
                   StoreGetU16(head + 12) == kRatioEquationCoefficients &&
                   length >= std::uint64_t(kVolumeRatioEquationRecordSize) * (kSideStoreEntries + 1)
               ? 0
               : -1;
}

bool RatioRecordInUse(const unsigned char* record) {
    std::uint16_t sum = 0;
    for (int e = 0; e < kRatioEquationsUsed; ++e)
        sum = std::uint16_t(sum + StoreGetU16(record + kRatioEquationsOffset + e * kRatioEntryBytes + 6));
    return sum != 0;
}

const SingleFileStoreSpec kEquationSpec{kVolumeEquationStore, kVolumeEquationRecordSize,
                                        &VolumeEquationNames, &VolumeEquationCount,
                                        WriteEquationHeader, FillNewEquationRecord,
                                        CheckEquationHeader, ConvertEquationStoreV1,
                                        EquationRecordInUse};
const SingleFileStoreSpec kRatioSpec{kVolumeRatioEquationStore, kVolumeRatioEquationRecordSize,
                                     &VolumeRatioEquationNames, &VolumeRatioEquationCount,
                                     WriteRatioHeader, FillNewRatioRecord,
                                     CheckRatioHeader, nullptr,
                                     RatioRecordInUse};

}  // namespace

// ---------------------------------------------------------------------------

void DecodeVolumeEquationRecord(const unsigned char* bytes, VolumeEquationRecord& record) {
    record.name = StoreGetName(bytes);
    record.metricFlag = StoreGetU16(bytes + 64);
    record.formClassRatio = StoreGetF64(bytes + 66);
    for (int e = 0; e < kVolumeEquationsPerRecord; ++e)
        DecodeEquationEntry(bytes + kEquationsOffset + e * kEquationEntryBytes, record.equations[e]);
}

void EncodeVolumeEquationRecord(const VolumeEquationRecord& record, unsigned char* bytes) {
    std::memset(bytes, 0, kVolumeEquationRecordSize);
    StorePutName(bytes, record.name);
    StorePutU16(bytes + 64, record.metricFlag);
    StorePutF64(bytes + 66, record.formClassRatio);
    for (int e = 0; e < kVolumeEquationsPerRecord; ++e)
        EncodeEquationEntry(record.equations[e], bytes + kEquationsOffset + e * kEquationEntryBytes);
}

bool ReadVolumeEquationRecord(CFile& file, int index, VolumeEquationRecord& record) {
    if (index < 0 || index >= kSideStoreEntries) return false;
    unsigned char bytes[kVolumeEquationRecordSize];
    if (!ReadStoreBlock(file, index + 1, kVolumeEquationRecordSize, bytes)) return false;
    DecodeVolumeEquationRecord(bytes, record);
    return true;
}

bool WriteVolumeEquationRecord(CFile& file, int index, const VolumeEquationRecord& record) {
    if (index < 0 || index >= kSideStoreEntries) return false;
    unsigned char bytes[kVolumeEquationRecordSize];
    EncodeVolumeEquationRecord(record, bytes);
    return WriteStoreBlock(file, index + 1, kVolumeEquationRecordSize, bytes);
}

bool VolumeEquationRecordInUse(const VolumeEquationRecord& record) {
    std::uint16_t sum = 0;
    for (const auto& e : record.equations) sum = std::uint16_t(sum + e.validity);
    return sum != 0;
}

int VolumeEquationUnitKind(int equation) {
    switch (equation) {
        case 0: case 1: case 3: case 4: return 0;
        case 2: case 5: return 1;
        default: return 2;
    }
}

void ConvertVolumeEquationUnits(VolumeEquationRecord& record, int decimals, int direction) {
    for (int e = 0; e < kVolumeEquationsPerRecord; ++e) {
        auto& q = record.equations[e];
        auto& c = q.coefficients;
        ChangeVolumeEquationCoefficientUnits(&c[0], &c[1], &c[2], &c[3], decimals, direction,
                                             VolumeEquationUnitKind(e),
                                             static_cast<std::int16_t>(q.model));
    }
}

// ---------------------------------------------------------------------------

void DecodeVolumeRatioEquationRecord(const unsigned char* bytes, VolumeRatioEquationRecord& record) {
    record.name = StoreGetName(bytes);
    record.metricFlag = StoreGetU16(bytes + 64);
    record.barkRatio = StoreGetF64(bytes + 66);
    record.reserved = StoreGetF64(bytes + 74);
    for (int e = 0; e < kRatioEquationSlots; ++e) {
        const unsigned char* p = bytes + kRatioEquationsOffset + e * kRatioEntryBytes;
        auto& q = record.equations[e];
        q.baseModel = StoreGetU16(p);
        q.ratioModel = StoreGetU16(p + 2);
        q.formClassType = StoreGetU16(p + 4);
        q.validity = StoreGetU16(p + 6);
        q.heightSetting = StoreGetU16(p + 8);
        q.ratioType = StoreGetU16(p + 10);
        for (int c = 0; c < kRatioEquationCoefficients; ++c) {
            q.baseCoefficients[c] = StoreGetF64(p + 12 + 8 * c);
            q.ratioCoefficients[c] = StoreGetF64(p + 68 + 8 * c);
        }
    }
}

void EncodeVolumeRatioEquationRecord(const VolumeRatioEquationRecord& record, unsigned char* bytes) {
    std::memset(bytes, 0, kVolumeRatioEquationRecordSize);
    StorePutName(bytes, record.name);
    StorePutU16(bytes + 64, record.metricFlag);
    StorePutF64(bytes + 66, record.barkRatio);
    StorePutF64(bytes + 74, record.reserved);
    for (int e = 0; e < kRatioEquationSlots; ++e) {
        unsigned char* p = bytes + kRatioEquationsOffset + e * kRatioEntryBytes;
        const auto& q = record.equations[e];
        StorePutU16(p, q.baseModel);
        StorePutU16(p + 2, q.ratioModel);
        StorePutU16(p + 4, q.formClassType);
        StorePutU16(p + 6, q.validity);
        StorePutU16(p + 8, q.heightSetting);
        StorePutU16(p + 10, q.ratioType);
        for (int c = 0; c < kRatioEquationCoefficients; ++c) {
            StorePutF64(p + 12 + 8 * c, q.baseCoefficients[c]);
            StorePutF64(p + 68 + 8 * c, q.ratioCoefficients[c]);
        }
    }
}

bool ReadVolumeRatioEquationRecord(CFile& file, int index, VolumeRatioEquationRecord& record) {
    if (index < 0 || index >= kSideStoreEntries) return false;
    std::vector<unsigned char> bytes(kVolumeRatioEquationRecordSize);
    if (!ReadStoreBlock(file, index + 1, kVolumeRatioEquationRecordSize, bytes.data())) return false;
    DecodeVolumeRatioEquationRecord(bytes.data(), record);
    return true;
}

bool WriteVolumeRatioEquationRecord(CFile& file, int index, const VolumeRatioEquationRecord& record) {
    if (index < 0 || index >= kSideStoreEntries) return false;
    std::vector<unsigned char> bytes(kVolumeRatioEquationRecordSize);
    EncodeVolumeRatioEquationRecord(record, bytes.data());
    return WriteStoreBlock(file, index + 1, kVolumeRatioEquationRecordSize, bytes.data());
}

bool VolumeRatioEquationRecordInUse(const VolumeRatioEquationRecord& record) {
    std::uint16_t sum = 0;
    for (int e = 0; e < kRatioEquationsUsed; ++e) sum = std::uint16_t(sum + record.equations[e].validity);
    return sum != 0;
}

int RatioEquationUnitKind(int equation) { return equation <= 1 ? 0 : equation == 2 ? 1 : 2; }

void ConvertRatioEquationUnits(VolumeRatioEquationRecord& record, int decimals, int direction) {
    for (int e = 0; e < kRatioEquationsUsed; ++e) {
        auto& q = record.equations[e];
        auto& b = q.baseCoefficients;
        ChangeVolumeEquationCoefficientUnits(&b[0], &b[1], &b[2], &b[3], decimals, direction,
                                             RatioEquationUnitKind(e), 0);
        auto& r = q.ratioCoefficients;
        ConvertTwoPowerCoefficient(&r[0], &r[1], &r[2], decimals, direction);
    }
}

// ---------------------------------------------------------------------------

int OpenVolumeEquationStore(CQuorvelDoc& doc, int scan, int shared) {
    return OpenSingleFileStore(doc, kEquationSpec, scan, shared, doc.VolumeEquationFile);
}

int OpenVolumeRatioEquationStore(CQuorvelDoc& doc, int scan, int shared) {
    return OpenSingleFileStore(doc, kRatioSpec, scan, shared, doc.VolumeRatioEquationFile);
}

int ScanVolumeEquationNames(CQuorvelDoc& doc) {
    return ScanSingleFileStore(doc, kEquationSpec, doc.VolumeEquationFile);
}

int ScanVolumeRatioEquationNames(CQuorvelDoc& doc) {
    return ScanSingleFileStore(doc, kRatioSpec, doc.VolumeRatioEquationFile);
}
