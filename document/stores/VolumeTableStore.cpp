#include "document/stores/VolumeTableStore.h"

#include <cstring>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreInternal.h"
#include "platform/File.h"

int VolumeTableHeaderRecordSize() { return kVolumeTableHeaderRecordSize; }
int VolumeTableFixedHeaderSize() { return kVolumeTableFixedHeaderSize; }
int VolumeTableDataRecordSize() { return kVolumeTableDataRecordSize; }
int VolumeTableCellsPerPage() { return kVolumeTableCellsPerPage; }

void DecodeVolumeTableStoreHeader(const unsigned char* b, VolumeTableStoreHeader& h) {
    h.nextFreePage = std::int32_t(StoreGetU32(b));
    h.formatWord = std::int16_t(StoreGetU16(b + 4));
    h.headerRecordSize = std::int32_t(StoreGetU32(b + 6));
    h.pageRecordSize = std::int32_t(StoreGetU32(b + 10));
    h.tableCount = StoreGetU16(b + 14);
    h.constant12 = std::int16_t(StoreGetU16(b + 16));
}

void EncodeVolumeTableStoreHeader(const VolumeTableStoreHeader& h, unsigned char* b) {
    StorePutU32(b, std::uint32_t(h.nextFreePage));
    StorePutU16(b + 4, std::uint16_t(h.formatWord));
    StorePutU32(b + 6, std::uint32_t(h.headerRecordSize));
    StorePutU32(b + 10, std::uint32_t(h.pageRecordSize));
    StorePutU16(b + 14, h.tableCount);
    StorePutU16(b + 16, std::uint16_t(h.constant12));
}

void DecodeVolumeTableHeaderRecord(const unsigned char* b, VolumeTableHeaderRecord& r) {
    auto i32 = [b](int o) { return std::int32_t(StoreGetU32(b + o)); };
    r.name = StoreGetName(b);
    r.definedFlag = i32(64);
    r.definedCopy = std::int16_t(StoreGetU16(b + 68));
    r.metricFlag = i32(70);
    r.heightAxis = i32(74);
    r.formClassAxis = i32(78);
    r.shortTreeFlag = i32(82);
    r.interpolate = std::int16_t(StoreGetU16(b + 86));
    r.formClassMeasure = i32(88);
    r.formClassRatio = StoreGetF64(b + 92);
    r.firstDbh = i32(100);
    r.firstHeight = i32(104);
    r.firstFormClass = i32(108);
    r.lastDbh = i32(112);
    r.lastHeight = i32(116);
    r.lastFormClass = i32(120);
    r.dbhWidth = i32(124);
    r.heightWidth = i32(128);
    r.formClassWidth = i32(132);
    std::memcpy(r.columnFlags.data(), b + 136, r.columnFlags.size());
    std::memcpy(r.reserved.data(), b + 148, r.reserved.size());
    for (int p = 0; p < kVolumeTablePages; ++p) r.pageTable[p] = i32(kVolumeTableFixedHeaderSize + 4 * p);
}

void EncodeVolumeTableHeaderRecord(const VolumeTableHeaderRecord& r, unsigned char* b) {
    std::memset(b, 0, kVolumeTableHeaderRecordSize);
    auto put = [b](int o, std::int32_t v) { StorePutU32(b + o, std::uint32_t(v)); };
    StorePutName(b, r.name);
    put(64, r.definedFlag);
    StorePutU16(b + 68, std::uint16_t(r.definedCopy));
    put(70, r.metricFlag);
    put(74, r.heightAxis);
    put(78, r.formClassAxis);
    put(82, r.shortTreeFlag);
    StorePutU16(b + 86, std::uint16_t(r.interpolate));
    put(88, r.formClassMeasure);
    StorePutF64(b + 92, r.formClassRatio);
    put(100, r.firstDbh);
    put(104, r.firstHeight);
    put(108, r.firstFormClass);
    put(112, r.lastDbh);
    put(116, r.lastHeight);
    put(120, r.lastFormClass);
    put(124, r.dbhWidth);
    put(128, r.heightWidth);
    put(132, r.formClassWidth);
    std::memcpy(b + 136, r.columnFlags.data(), r.columnFlags.size());
    std::memcpy(b + 148, r.reserved.data(), r.reserved.size());
    for (int p = 0; p < kVolumeTablePages; ++p) put(kVolumeTableFixedHeaderSize + 4 * p, r.pageTable[p]);
}

bool ReadVolumeTableHeaderRecord(CFile& file, int table, VolumeTableHeaderRecord& record) {
    if (table < 0 || table >= kSideStoreEntries) return false;
    unsigned char bytes[kVolumeTableHeaderRecordSize];
    if (!ReadStoreBlock(file, table + 1, VolumeTableHeaderRecordSize(), bytes)) return false;
    DecodeVolumeTableHeaderRecord(bytes, record);
    return true;
}

bool WriteVolumeTableHeaderRecord(CFile& file, int table, const VolumeTableHeaderRecord& record) {
    if (table < 0 || table >= kSideStoreEntries) return false;
    unsigned char bytes[kVolumeTableHeaderRecordSize];
    EncodeVolumeTableHeaderRecord(record, bytes);
    return WriteStoreBlock(file, table + 1, kVolumeTableHeaderRecordSize, bytes);
}

VolumeTableHeaderRecord NewVolumeTableHeaderRecord(int index, int metric, int suppressEnglishUnits) {
    VolumeTableHeaderRecord r;
    r.name = NewStoreEntryName(index);
    r.metricFlag = metric == 1 ? 1 : 0;
    if (r.metricFlag) {
        r.firstDbh = 12;
        r.firstHeight = 90;
        r.lastDbh = 100;
        r.lastHeight = 360;
        r.dbhWidth = 2;
        r.heightWidth = 30;
    }
    r.columnFlags.fill(1);
    if (r.metricFlag && suppressEnglishUnits == 1) r.columnFlags[6] = r.columnFlags[7] = r.columnFlags[8] = 0;
    return r;
}

bool ComputeVolumeTableGeometry(const VolumeTableHeaderRecord& r, VolumeTableGeometry& g) {
    // Each axis: a width above 0 and a last class not below the first; an
    // axis the table does not have counts one class.
    auto count = [](std::int32_t first, std::int32_t last, std::int32_t width, std::int32_t& n) {
        if (width <= 0 || last < first) return false;
        // The lookup steps a class by a width and takes classes from each
        // other in 32 bits: a table read from a file may not leave that room.
        if (width > kVolumeTableAxisBound || first < -kVolumeTableAxisBound || last > kVolumeTableAxisBound)
            return false;
        n = std::int32_t((std::int64_t(last) - first) / width + 1);
        return true;
    };
    g = VolumeTableGeometry{};
    if (!count(r.firstDbh, r.lastDbh, r.dbhWidth, g.nD)) return false;
    if (r.heightAxis == 1 && !count(r.firstHeight, r.lastHeight, r.heightWidth, g.nH)) return false;
    if (r.formClassAxis == 1 && !count(r.firstFormClass, r.lastFormClass, r.formClassWidth, g.nF)) return false;
    const bool h = r.heightAxis == 1, f = r.formClassAxis == 1;
    g.layout = h && f ? 0 : h ? 1 : f ? 2 : 3;
    g.cellCount = std::int64_t(g.nD) * (h ? g.nH : 1) * (f ? g.nF : 1);
    return g.cellCount <= std::int64_t(kVolumeTablePages) * kVolumeTableCellsPerPage;
}

// ---------------------------------------------------------------------------
// Open of the pair

namespace {

bool StoreHeaderIsSound(CFile& file, std::uint64_t minimumLength) {
    unsigned char head[18];
    if (!file.SeekToBegin() || !file.ReadExact(head, sizeof head)) return false;
    VolumeTableStoreHeader h;
    DecodeVolumeTableStoreHeader(head, h);
    return h.formatWord == 1 && h.headerRecordSize == kVolumeTableHeaderRecordSize &&
           h.pageRecordSize == kVolumeTableDataRecordSize && h.tableCount == kSideStoreEntries &&
           h.nextFreePage >= 1 && file.GetLength() >= minimumLength;
}

bool CreateHeaderStore(const std::string& path, int suppressEnglishUnits) {
    VolumeTableCount = 0;
    std::vector<unsigned char> bytes(std::size_t(kVolumeTableHeaderRecordSize) * (kSideStoreEntries + 1), 0);
    for (int t = 0; t < kSideStoreEntries; ++t) {
        const VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(t, MeasurementSystem, suppressEnglishUnits);
        EncodeVolumeTableHeaderRecord(r, bytes.data() + std::size_t(t + 1) * kVolumeTableHeaderRecordSize);
        VolumeTableNames[t] = r.name;
    }
    EncodeVolumeTableStoreHeader(VolumeTableStoreHeader{}, bytes.data());
    return WriteStoreFileAtomically(path, bytes.data(), bytes.size());
}

bool CreateDataStore(const std::string& path) {
    std::vector<unsigned char> bytes(kVolumeTableDataRecordSize, 0);
    EncodeVolumeTableStoreHeader(VolumeTableStoreHeader{}, bytes.data());
    return WriteStoreFileAtomically(path, bytes.data(), bytes.size());
}

// The caller has checked that the file holds every header record.
void ScanTableNames(CFile& file) {
    int last = 0;
    ReadStoreBlocksInOrder(file, kVolumeTableHeaderRecordSize, kSideStoreEntries,
                           [&](int t, const unsigned char* head) {
        VolumeTableNames[t] = StoreGetName(head);
        const std::uint16_t sum = std::uint16_t(StoreGetU32(head + 64) + StoreGetU16(head + 68));
        if (sum != 0) last = t + 1;
    });
    VolumeTableCount = last;
}

}  // namespace

int OpenVolumeTableStores(CQuorvelDoc& doc, int scan, int shared) {
    doc.VolumeTableHeaderFile.Close();
    doc.VolumeTableDataFile.Close();
    SetActiveVolumeTableFiles(nullptr, nullptr);

    const std::string names[2] = {kVolumeTableHeaderStore, kVolumeTableDataStore};
    std::string paths[2], work[2];
    SideStoreLock lock;
    if (shared == 1 && !lock.Wait()) return 0;
    for (int i = 0; i < 2; ++i) {
        work[i] = doc.WorkFilePath(names[i]);
        paths[i] = shared == 1 ? SharedSideStorePath(names[i]) : work[i];
        if (!StoreFolderOverride.empty()) paths[i] = OverrideSideStorePath(names[i]);
    }
    CFile& header = doc.VolumeTableHeaderFile;
    CFile& data = doc.VolumeTableDataFile;
    auto fail = [&] {
        header.Close();
        data.Close();
        SetActiveVolumeTableFiles(nullptr, nullptr);
        return 0;
    };

    if (!CFile::Exists(paths[0])) {
        if (!CreateHeaderStore(paths[0], doc.SuppressEnglishVolumeUnits)) return fail();
        if (!header.Open(paths[0], CFile::modeReadWrite)) return fail();
    } else {
        if (!header.Open(paths[0], CFile::modeReadWrite)) return fail();
        if (!StoreHeaderIsSound(header, std::uint64_t(kVolumeTableHeaderRecordSize) * (kSideStoreEntries + 1)))
            return fail();
        if (scan == 1) ScanTableNames(header);
    }
    if (!CFile::Exists(paths[1]) && !CreateDataStore(paths[1])) return fail();
    if (!data.Open(paths[1], CFile::modeReadWrite) || !StoreHeaderIsSound(data, kVolumeTableDataRecordSize))
        return fail();
    if (scan == 1) RaiseStoreCountsToAssignments(doc);

    if (shared == 1) {
        header.Close();
        data.Close();
        // Data first, so that a Work header never names pages its data lacks.
        if (!CopyStoreFileAtomically(paths[1], work[1]) || !CopyStoreFileAtomically(paths[0], work[0]))
            return fail();
        return 1;
    }
    SetActiveVolumeTableFiles(&header, &data);
    return 1;
}

int ScanVolumeTableNames(CQuorvelDoc& doc) {
    const int opened = OpenVolumeTableStores(doc, 1, 0);
    doc.VolumeTableHeaderFile.Close();
    doc.VolumeTableDataFile.Close();
    SetActiveVolumeTableFiles(nullptr, nullptr);
    return opened ? VolumeTableCount : -1;
}
