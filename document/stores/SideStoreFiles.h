#pragma once
// What the user volume stores share: the shared store folder and the
// instance's Work copies, the store lock, the name lists and used-entry
// counts, the raising of the counts to the assigned entries, the atomic file
// copies between the shared folder and the Work folder, and the copy back
// after an edit.
//
// The four stores (record formats in their own headers):
//   VolumeEquation.bin                         entries 2000-2099 (VolumeEquationStore.h)
//   VolumeTableHeader.bin + VolumeTableData.bin entries 4000-4099 (VolumeTableStore.h)
//   VolumeRatioEquation.bin                    entries 5000-5099 (VolumeEquationStore.h)
//   VolumeTariff.bin                           entries 6000-6099 (TariffStore.h)
// and the imported profile store PrflImp.bin (ProfileStore.h).
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "document/model/SideStoreNames.h"

class CQuorvelDoc;
class CFile;
class CNamedMutex;

constexpr int kSideStoreNameBytes = 64;  // NUL-terminated name field of every record

// Names of the shared-store folder and files.
extern const char* const kSideStoreFolderName;          // "VolumeEquationAndTableStore"
extern const char* const kVolumeTableHeaderStore;       // "VolumeTableHeader.bin"
extern const char* const kVolumeTableDataStore;         // "VolumeTableData.bin"
extern const char* const kVolumeRatioEquationStore;     // "VolumeRatioEquation.bin"
extern const char* const kVolumeEquationStore;          // "VolumeEquation.bin"
extern const char* const kVolumeTariffStore;            // "VolumeTariff.bin"
extern const char* const kProfileImportStore;           // "PrflImp.bin"
// The named mutex that guards the shared store files between instances.
extern const char* const kSideStoreMutexName;           // "QVDT_Mutex_Sync"
constexpr unsigned kSideStoreMutexWaitMs = 60000;
// The wait every store operation uses (kSideStoreMutexWaitMs; tests shorten it).
extern unsigned SideStoreMutexWaitMs;

// A folder that replaces the shared folder and the Work copies in every open
// while it is not empty (an unpacked package being imported).
extern std::string StoreFolderOverride;

// Shared store path: SharedProgramFolder + "/VolumeEquationAndTableStore/" + name.
std::string SharedSideStorePath(const std::string& name);
// StoreFolderOverride + "/" + name (empty when no override is set).
std::string OverrideSideStorePath(const std::string& name);

// The store lock held for one operation. Wait() takes the lock, waiting at
// most SideStoreMutexWaitMs; after a time-out it gives true all the same (the
// caller goes ahead without it, as every store user does); it gives false
// only when the lock cannot be made at all. The destructor lets go.
class SideStoreLock {
public:
    SideStoreLock();
    ~SideStoreLock();
    SideStoreLock(const SideStoreLock&) = delete;
    SideStoreLock& operator=(const SideStoreLock&) = delete;
    bool Wait();
    bool Held() const;
    void Release();

private:
    CNamedMutex* mutex_;
};

// Copies from over to through a temporary file beside to and a rename, so a
// reader never sees a half-written file and a failed copy leaves to as it
// was. Returns false when the copy failed.
bool CopyStoreFileAtomically(const std::string& from, const std::string& to);

// Little-endian field access to a record buffer.
std::uint16_t StoreGetU16(const unsigned char* p);
std::uint32_t StoreGetU32(const unsigned char* p);
double StoreGetF64(const unsigned char* p);
float StoreGetF32(const unsigned char* p);
void StorePutU16(unsigned char* p, std::uint16_t v);
void StorePutU32(unsigned char* p, std::uint32_t v);
void StorePutF64(unsigned char* p, double v);
void StorePutF32(unsigned char* p, float v);
// The NUL-terminated name of a 64-byte field (all 64 bytes when none ends it),
// and the field filled from a name (cut to 63 characters, zero-padded).
std::string StoreGetName(const unsigned char* p);
void StorePutName(unsigned char* p, const std::string& name);
// "ZeroVolume001" .. "ZeroVolume100": the name of record i of a new store.
std::string NewStoreEntryName(int index);
// Reads or writes block index of size bytes at index * size.
bool ReadStoreBlock(CFile& file, std::int64_t index, std::uint32_t size, unsigned char* out);
bool WriteStoreBlock(CFile& file, std::int64_t index, std::uint32_t size, const unsigned char* in);
// Reads blocks 1..count of size bytes in file order, handing each to visit
// with its index from 0; stops at the first block that cannot be read.
// visit must not scan a store itself: the blocks are in a shared buffer.
void ReadStoreBlocksInOrder(CFile& file, std::uint32_t size, int count,
                            const std::function<void(int, const unsigned char*)>& visit);

// The stores of the species-function association.
enum class VolumeStore { Equations, Tables, RatioEquations, Tariffs };

// The highest entry (code - base + 1) over the 200 species codes whose
// function code, or second function code (when not none), lies in
// [base, limit); 0 when none does.
int MaxAssignedFunctionEntry(const CQuorvelDoc& doc, int base, int limit);
// Raises each store's used-entry count to its highest assigned entry when
// that is above the count and below 100.
void RaiseStoreCountsToAssignments(const CQuorvelDoc& doc);

// The open of each store (documented with the store). Scan flag 1 refreshes
// the name list and count; shared flag 1 works on the shared file under the
// lock and refreshes the Work copy, 0 opens the Work copy and leaves it open
// in the document. 1 on success, 0 on failure.
int OpenVolumeEquationStore(CQuorvelDoc& doc, int scan, int shared);
int OpenVolumeRatioEquationStore(CQuorvelDoc& doc, int scan, int shared);
int OpenVolumeTariffStore(CQuorvelDoc& doc, int scan, int shared);
int OpenVolumeTableStores(CQuorvelDoc& doc, int scan, int shared);

// Opens the Work copy with the scan, then closes it. Returns the used-entry
// count, or -1 when the copy could not be opened (the list and count then
// keep their values).
int ScanVolumeEquationNames(CQuorvelDoc& doc);
int ScanVolumeRatioEquationNames(CQuorvelDoc& doc);
int ScanVolumeTariffNames(CQuorvelDoc& doc);
int ScanVolumeTableNames(CQuorvelDoc& doc);

// Closes the document's five store files.
void CloseVolumeStoreFiles(CQuorvelDoc& doc);

// Copy back after an edit: copies the Work copy (both files for the tables)
// over the shared store under the lock and tells the user the outcome
// (the store's confirmation, or that another process holds the store).
// Returns 1 when the shared store was replaced.
int CopyVolumeStoreBack(CQuorvelDoc& doc, VolumeStore store);
// Copy back of only the records an editor wrote (indexes 0-99) of a
// single-file store: under the lock, each of them is read from the Work copy
// and put into the shared store, whose other records stay as another
// instance may have left them. Nothing written (an empty list) copies and
// says nothing and returns 0. The table pair is copied whole. Returns 1 when
// the shared store was updated. The confirmation says the entries are ready
// in the function list; with offered false (none of them is in use) it says
// that nothing was added there.
int CopyVolumeStoreRecordsBack(CQuorvelDoc& doc, VolumeStore store, const std::set<int>& records,
                               bool offered = true);
// The texts of the copy back.
extern const char* const kStoreLockedMessage;

// Copies the six shared stores that exist over the instance's Work copies
// under the store lock (a missing store is skipped). Returns the number copied.
int CopySharedTablesToWork(CQuorvelDoc& doc);

// The imported profile store is loaded with the side stores.
#include "document/stores/ProfileStore.h"
