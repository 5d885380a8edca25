#include "document/stores/SideStoreFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreInternal.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "platform/File.h"
#include "platform/UserFile.h"
#include "platform/NamedMutex.h"

const char* const kSideStoreFolderName = "VolumeEquationAndTableStore";
const char* const kVolumeTableHeaderStore = "VolumeTableHeader.bin";
const char* const kVolumeTableDataStore = "VolumeTableData.bin";
const char* const kVolumeRatioEquationStore = "VolumeRatioEquation.bin";
const char* const kVolumeEquationStore = "VolumeEquation.bin";
const char* const kVolumeTariffStore = "VolumeTariff.bin";
const char* const kProfileImportStore = "PrflImp.bin";
const char* const kSideStoreMutexName = "QVDT_Mutex_Sync";
const char* const kStoreLockedMessage =
    "Another Quorvel process has the resource locked, and your changes could not be implemented.";

unsigned SideStoreMutexWaitMs = kSideStoreMutexWaitMs;
std::string StoreFolderOverride;

// ---------------------------------------------------------------------------
// Paths, lock, copies

std::string SharedSideStorePath(const std::string& name) {
    return SharedProgramFolder + "/" + kSideStoreFolderName + "/" + name;
}

std::string OverrideSideStorePath(const std::string& name) {
    if (StoreFolderOverride.empty()) return {};
    std::string folder = StoreFolderOverride;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder + "/" + name;
}

SideStoreLock::SideStoreLock() : mutex_(new CNamedMutex(kSideStoreMutexName)) {}

SideStoreLock::~SideStoreLock() { delete mutex_; }

bool SideStoreLock::Wait() {
    if (mutex_->Lock(SideStoreMutexWaitMs)) return true;
    // A lock file that exists means the wait timed out: go ahead without the
    // lock. Without one the lock could not be made at all.
    return CFile::Exists(mutex_->LockFilePath());
}

bool SideStoreLock::Held() const { return mutex_->IsLocked(); }

void SideStoreLock::Release() {
    while (mutex_->IsLocked()) mutex_->Unlock();
}

// Store files are written by the one writer: the shared store folder is open
// to every instance and user of the program, so a link planted there is
// refused, and a read-only store keeps its content.
namespace {

UserFileResult WriteStoreFile(const std::string& path, const unsigned char* bytes, std::size_t size) {
    return WriteUserFileBytes(UserFileWriter::SideStore, path, std::string(reinterpret_cast<const char*>(bytes), size));
}

UserFileResult CopyStoreFile(const std::string& from, const std::string& to) {
    return CopyToUserFile(UserFileWriter::SideStore, from, to);
}

// The store's message for changes that could not be made; a store that is a
// link is named in the rule's words.
void SayStoreNotWritten(const UserFileResult& written) {
    if (!written.target.empty() && !written.Ok())
        ShowWriteFailure(written, kStoreLockedMessage, kStoreLockedMessage);
    else
        QuietMessageBox(kStoreLockedMessage, MB_OK);
}

}  // namespace

bool WriteStoreFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size) {
    return WriteStoreFile(path, bytes, size).Ok();
}

bool CopyStoreFileAtomically(const std::string& from, const std::string& to) { return CopyStoreFile(from, to).Ok(); }

// ---------------------------------------------------------------------------
// Fields

std::uint16_t StoreGetU16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t StoreGetU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

double StoreGetF64(const unsigned char* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

float StoreGetF32(const unsigned char* p) {
    const std::uint32_t bits = StoreGetU32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void StorePutU16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void StorePutU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void StorePutF64(unsigned char* p, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void StorePutF32(unsigned char* p, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    StorePutU32(p, bits);
}

std::string StoreGetName(const unsigned char* p) {
    std::size_t n = 0;
    while (n < kSideStoreNameBytes && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

void StorePutName(unsigned char* p, const std::string& name) {
    std::memset(p, 0, kSideStoreNameBytes);
    std::memcpy(p, name.data(), std::min<std::size_t>(name.size(), kSideStoreNameBytes - 1));
}

std::string NewStoreEntryName(int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3d", index + 1);
    for (char* c = digits; *c; ++c)
        if (*c == ' ') *c = '0';
    return std::string("ZeroVolume") + digits;
}

bool ReadStoreBlock(CFile& file, std::int64_t index, std::uint32_t size, unsigned char* out) {
    return file.IsOpen() && file.Seek(index * std::int64_t(size)) && file.ReadExact(out, size);
}

bool WriteStoreBlock(CFile& file, std::int64_t index, std::uint32_t size, const unsigned char* in) {
    return file.IsOpen() && file.Seek(index * std::int64_t(size)) && file.Write(in, size) && file.Flush();
}

void ReadStoreBlocksInOrder(CFile& file, std::uint32_t size, int count,
                            const std::function<void(int, const unsigned char*)>& visit) {
    // One seek and one read for all the blocks: a seek per block dropped the
    // file's buffer and cost two system calls for every block of a scan.
    if (!file.IsOpen() || count <= 0 || !file.Seek(size)) return;
    // Every reset scans every store, so the buffer is kept from one scan to
    // the next rather than allocated and cleared each time.
    thread_local std::vector<unsigned char> blocks;
    blocks.resize(std::max(blocks.size(), std::size_t(size) * std::size_t(count)));
    const std::size_t whole = file.Read(blocks.data(), std::size_t(size) * std::size_t(count)) / size;
    for (std::size_t i = 0; i < whole; ++i) visit(static_cast<int>(i), blocks.data() + i * size);
}

// ---------------------------------------------------------------------------
// Assignments

int MaxAssignedFunctionEntry(const CQuorvelDoc& doc, int base, int limit) {
    int highest = 0;
    for (std::size_t s = 0; s < doc.SpeciesFunction.size() && s < 200; ++s) {
        const int code = doc.SpeciesFunction[s];
        if (code >= base && code < limit) highest = std::max(highest, code - base + 1);
        const int second = static_cast<std::uint16_t>(doc.SpeciesVolumeFunctions[s]);
        if (second != 0xFFFF && second >= base && second < limit)
            highest = std::max(highest, second - base + 1);
    }
    return highest;
}

void RaiseStoreCountsToAssignments(const CQuorvelDoc& doc) {
    struct Entry {
        int base, limit;
        std::int32_t* count;
    };
    const Entry stores[] = {{2000, 3000, &VolumeEquationCount},
                            {4000, 5000, &VolumeTableCount},
                            {5000, 6000, &VolumeRatioEquationCount},
                            {6000, 7000, &VolumeTariffCount}};
    for (const Entry& e : stores) {
        const int assigned = MaxAssignedFunctionEntry(doc, e.base, e.limit);
        if (assigned > *e.count && assigned < kSideStoreEntries) *e.count = assigned;
    }
}

// ---------------------------------------------------------------------------
// The single-file open

namespace {

bool CreateSingleFileStore(const std::string& path, const SingleFileStoreSpec& spec) {
    *spec.count = 0;
    std::vector<unsigned char> bytes(std::size_t(spec.recordSize) * (kSideStoreEntries + 1), 0);
    for (int i = 0; i < kSideStoreEntries; ++i) {
        unsigned char* record = bytes.data() + std::size_t(i + 1) * spec.recordSize;
        const std::string name = NewStoreEntryName(i);
        StorePutName(record, name);
        spec.fillNewRecord(record);
        (*spec.names)[i] = name;
    }
    spec.writeHeader(bytes.data());
    return WriteStoreFileAtomically(path, bytes.data(), bytes.size());
}

// Converts the older file at path to the current version: the new file is
// written beside it in full, the old content is kept as path + ".bak"
// (unless an earlier backup holds that name) and the new file is renamed
// over the old one, so that either the old or the new store is always there.
bool ConvertSingleFileStore(const std::string& path, const SingleFileStoreSpec& spec, CFile& file) {
    UserFile converted(UserFileWriter::SideStore, path, UserFile::Whole, UserFile::kReadBack);
    CFile out;
    bool ok = converted.Open() && out.Attach(converted) && spec.convert(file, out);
    ok = out.Close() && ok;
    file.Close();
    const std::string backup = path + ".bak";
    if (ok && !CFile::Exists(backup)) ok = CopyStoreFileAtomically(path, backup);
    if (ok) ok = converted.Commit();
    else converted.Abandon();
    return ok && file.Open(path, CFile::modeReadWrite);
}

void ScanOpenStore(CFile& file, const SingleFileStoreSpec& spec) {
    int last = 0;
    ReadStoreBlocksInOrder(file, spec.recordSize, kSideStoreEntries, [&](int i, const unsigned char* record) {
        (*spec.names)[i] = StoreGetName(record);
        if (spec.inUse(record)) last = i + 1;
    });
    *spec.count = last;
}

}  // namespace

int OpenSingleFileStore(CQuorvelDoc& doc, const SingleFileStoreSpec& spec, int scan, int shared,
                        CFile& field) {
    // A file still open from an earlier open is closed rather than lost.
    field.Close();
    const std::string sharedPath = SharedSideStorePath(spec.fileName);
    const std::string workPath = doc.WorkFilePath(spec.fileName);

    SideStoreLock lock;
    std::string path = workPath;
    if (shared == 1) {
        if (!lock.Wait()) return 0;
        path = sharedPath;
    }
    if (!StoreFolderOverride.empty()) path = OverrideSideStorePath(spec.fileName);

    auto fail = [&] {
        field.Close();
        return 0;
    };
    if (!CFile::Exists(path)) {
        if (!CreateSingleFileStore(path, spec)) return fail();
        if (!field.Open(path, CFile::modeReadWrite) || !field.Seek(spec.recordSize)) return fail();
    } else {
        if (!field.Open(path, CFile::modeReadWrite)) return fail();
        unsigned char head[16] = {};
        const std::uint64_t length = field.GetLength();
        if (!field.SeekToBegin() || !field.ReadExact(head, sizeof head)) return fail();
        const int state = spec.checkHeader(head, length);
        if (state < 0) return fail();  // damaged: refused, left as it is
        if (state == 1 && (!spec.convert || !ConvertSingleFileStore(path, spec, field))) return fail();
        if (scan == 1) ScanOpenStore(field, spec);
    }
    if (scan == 1) RaiseStoreCountsToAssignments(doc);

    if (shared == 1) {
        field.Close();
        if (!CopyStoreFileAtomically(path, workPath)) return fail();
    }
    return 1;
}

int ScanSingleFileStore(CQuorvelDoc& doc, const SingleFileStoreSpec& spec, CFile& field) {
    const int opened = OpenSingleFileStore(doc, spec, 1, 0, field);
    field.Close();
    return opened ? *spec.count : -1;
}

// ---------------------------------------------------------------------------
// Copies between the shared folder and the Work folder

void CloseVolumeStoreFiles(CQuorvelDoc& doc) {
    doc.VolumeEquationFile.Close();
    doc.VolumeRatioEquationFile.Close();
    doc.VolumeTariffFile.Close();
    doc.VolumeTableHeaderFile.Close();
    doc.VolumeTableDataFile.Close();
}

namespace {

const char* StoreConfirmation(VolumeStore store) {
    switch (store) {
        case VolumeStore::Equations:
            return "Your modified user defined volume fuctions have\nbeen placed at the end of the profile "
                   "function list\nin the Species Codes and Associations dialog, and\nare ready for use.";
        case VolumeStore::RatioEquations:
            return "Your modified user defined volume ratio fuctions have\nbeen placed at the end of the "
                   "profile function list\nin the Species Codes and Associations dialog, and\nare ready for "
                   "use.";
        case VolumeStore::Tariffs:
            return "Your modified user defined tariff number tables have\nbeen placed at the end of the "
                   "profile function list\nin the Species Codes and Associations dialog, and\nare ready for "
                   "use.";
        case VolumeStore::Tables:
            return "Your modified user defined volume tables have\nbeen placed at the end of the profile "
                   "function list\nin the Species Codes and Associations dialog, and\nare ready for use.";
    }
    return nullptr;
}

// The copy back of entries none of which is in use: saved, but not offered.
const char* NothingOffered(VolumeStore store) {
    switch (store) {
        case VolumeStore::Equations:
            return "Your user defined volume functions were saved, but none of those you changed is valid (a "
                   "Validity of 1 in one of its rows), so nothing was added to the profile function list in the "
                   "Species Codes and Associations dialog.";
        case VolumeStore::RatioEquations:
            return "Your user defined volume ratio functions were saved, but none of those you changed is valid "
                   "(a Validity of 1 in one of its first six rows), so nothing was added to the profile function "
                   "list in the Species Codes and Associations dialog.";
        case VolumeStore::Tariffs:
        case VolumeStore::Tables:
            return "Your user defined tables were saved, but none of those you changed is defined, so nothing was "
                   "added to the profile function list in the Species Codes and Associations dialog.";
    }
    return nullptr;
}

// Reads a whole store file; false when it cannot be read.
bool ReadStoreFile(const std::string& path, std::vector<unsigned char>& bytes) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    bytes.resize(std::size_t(file.GetLength()));
    return bytes.empty() || file.ReadExact(bytes.data(), bytes.size());
}

}  // namespace

int CopyVolumeStoreRecordsBack(CQuorvelDoc& doc, VolumeStore store, const std::set<int>& records, bool offered) {
    if (records.empty()) return 0;
    if (store == VolumeStore::Tables) return CopyVolumeStoreBack(doc, store);
    const char* name = store == VolumeStore::Equations        ? kVolumeEquationStore
                       : store == VolumeStore::RatioEquations ? kVolumeRatioEquationStore
                                                              : kVolumeTariffStore;
    const std::size_t size = std::size_t(store == VolumeStore::Equations        ? VolumeEquationRecordSize()
                                         : store == VolumeStore::RatioEquations ? VolumeRatioEquationRecordSize()
                                                                                : VolumeTariffRecordSize());
    SideStoreLock lock;
    if (!lock.Wait()) {
        QuietMessageBox(kStoreLockedMessage, MB_OK);
        return 0;
    }
    const std::string sharedPath = SharedSideStorePath(name);
    std::vector<unsigned char> work, shared;
    // A shared store that is gone holds no other instance's entries: the
    // whole copy of this instance takes its place.
    const bool wholeCopy = !CFile::Exists(sharedPath);
    UserFileResult written;
    if (wholeCopy) written = CopyStoreFile(doc.WorkFilePath(name), sharedPath);
    bool ok = wholeCopy ? written.Ok()
                        : ReadStoreFile(doc.WorkFilePath(name), work) && ReadStoreFile(sharedPath, shared);
    for (int r : wholeCopy ? std::set<int>{} : records) {
        const std::size_t at = std::size_t(r + 1) * size;
        if (!ok || r < 0 || r >= kSideStoreEntries || at + size > work.size() || at + size > shared.size()) {
            ok = false;
            break;
        }
        std::copy(work.begin() + std::ptrdiff_t(at), work.begin() + std::ptrdiff_t(at + size),
                  shared.begin() + std::ptrdiff_t(at));
    }
    if (ok && !wholeCopy) {
        // The patched store replaces the shared one only when complete.
        written = WriteStoreFile(sharedPath, shared.data(), shared.size());
        ok = written.Ok();
    }
    lock.Release();
    if (!ok) {
        SayStoreNotWritten(written);
        return 0;
    }
    QuietMessageBox(offered ? StoreConfirmation(store) : NothingOffered(store), MB_OK);
    return 1;
}

int CopyVolumeStoreBack(CQuorvelDoc& doc, VolumeStore store) {
    const char* confirmation = StoreConfirmation(store);
    std::vector<const char*> files;
    switch (store) {
        case VolumeStore::Equations: files = {kVolumeEquationStore}; break;
        case VolumeStore::RatioEquations: files = {kVolumeRatioEquationStore}; break;
        case VolumeStore::Tariffs: files = {kVolumeTariffStore}; break;
        case VolumeStore::Tables:
            // Data first: a header never names pages the shared data file lacks.
            files = {kVolumeTableDataStore, kVolumeTableHeaderStore};
            break;
    }
    SideStoreLock lock;
    if (!lock.Wait()) {
        QuietMessageBox(kStoreLockedMessage, MB_OK);
        return 0;
    }
    bool ok = true;
    UserFileResult written;
    for (const char* name : files) {
        if (!ok) break;
        written = CopyStoreFile(doc.WorkFilePath(name), SharedSideStorePath(name));
        ok = written.Ok();
    }
    lock.Release();
    if (!ok) {
        SayStoreNotWritten(written);
        return 0;
    }
    if (confirmation) QuietMessageBox(confirmation, MB_OK);
    return 1;
}

int CopySharedTablesToWork(CQuorvelDoc& doc) {
    static const char* const kNames[] = {kVolumeTableHeaderStore, kVolumeTableDataStore,
                                         kVolumeRatioEquationStore, kVolumeEquationStore,
                                         kVolumeTariffStore, kProfileImportStore};
    // Held so that no other instance replaces a store while it is copied;
    // after the time-out the copy goes ahead as the other store users do.
    SideStoreLock lock;
    lock.Wait();
    int copied = 0;
    for (const char* name : kNames) {
        const std::string from = SharedSideStorePath(name);
        if (!CFile::Exists(from)) continue;
        if (CopyStoreFileAtomically(from, doc.WorkFilePath(name))) ++copied;
    }
    return copied;
}
