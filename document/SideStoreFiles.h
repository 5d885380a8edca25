#pragma once
// The instance's copies of the shared side stores of user volume functions
// (volume tables, volume equations, ratio equations, tariffs) and the shared
// imported-profile store.
//
// This is the least the document's construction and reset need: the stores
// are created with 100 empty entries in a small format of our own and their
// entry names are scanned into program-wide lists. The volume-store work
// completes these routines (entry contents, editing, copying back).
//
// Store file format: the 4 bytes "QVS1", a little-endian uint32 entry count,
// then that many entries of kSideStoreEntryBytes bytes: a used byte (0 free,
// 1 used) followed by the entry name, blank-padded to kSideStoreNameWidth.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

constexpr std::size_t kSideStoreEntries = 100;
constexpr std::size_t kSideStoreNameWidth = 63;
constexpr std::size_t kSideStoreEntryBytes = 1 + kSideStoreNameWidth;

// Names of the shared-store folder and files.
extern const char* const kSideStoreFolderName;          // "VolumeEquationAndTableStore"
extern const char* const kVolumeTableHeaderStore;       // "VolumeTableHeader.bin"
extern const char* const kVolumeTableDataStore;         // "VolumeTableData.bin"
extern const char* const kVolumeRatioEquationStore;     // "VolumeRatioEquation.bin"
extern const char* const kVolumeEquationStore;          // "VolumeEquation.bin"
extern const char* const kVolumeTariffStore;            // "VolumeTariff.bin"
extern const char* const kProfileImportStore;           // "PrflImp.bin"
// The named mutex every copy between the shared stores and a Work folder holds.
extern const char* const kSideStoreMutexName;           // "QVDT_Mutex_Sync"
constexpr unsigned kSideStoreMutexWaitMs = 60000;

// Program-wide lists of the used entry names, refreshed by the scans.
extern std::vector<std::string> VolumeEquationNames;
extern std::vector<std::string> VolumeTableNames;
extern std::vector<std::string> VolumeRatioEquationNames;
extern std::vector<std::string> VolumeTariffNames;
// Number of profiles the last LoadProfileStore found (0 when none).
extern std::int32_t ImportedProfileCount;

// Shared store path: SharedProgramFolder + "/VolumeEquationAndTableStore/" + name.
std::string SharedSideStorePath(const std::string& name);

// Open the instance's Work copy of a store, creating it with 100 empty
// entries when missing (the two extra arguments are kept for the callers;
// pass 0 and 1). Return 1 when the copy exists and is a valid store, else 0.
// OpenVolumeTableStores handles the header store and creates the data store
// empty when missing.
int OpenVolumeTableStores(CQuorvelDoc& doc, int, int);
int OpenVolumeEquationStore(CQuorvelDoc& doc, int, int);
int OpenVolumeRatioEquationStore(CQuorvelDoc& doc, int, int);
int OpenVolumeTariffStore(CQuorvelDoc& doc, int, int);

// Reread the Work copy and refresh the program-wide name list. Return the
// number of used entries, or -1 when the copy cannot be read (the list is
// then emptied).
int ScanVolumeEquationNames(CQuorvelDoc& doc);
int ScanVolumeTableNames(CQuorvelDoc& doc);
int ScanVolumeRatioEquationNames(CQuorvelDoc& doc);
int ScanVolumeTariffNames(CQuorvelDoc& doc);

// Reads the count of the shared imported-profile store under the store mutex
// (waiting at most 60 s, then going ahead). Returns the count, 0 when the
// store is missing, -1 when it cannot be read.
int LoadProfileStore(CQuorvelDoc& doc);

// Store-level helpers (also used by the tests): create a store of empty
// entries, and read its used names. Both report failure by their result.
bool CreateEmptySideStore(const std::string& path, std::size_t entries = kSideStoreEntries);
bool ReadSideStoreNames(const std::string& path, std::vector<std::string>& names);

// Copies the six shared stores that exist into the instance's Work folder
// (replacing older copies) while holding the store mutex, so that no other
// instance writes a store while it is being copied. A missing store is
// skipped. Returns the number of stores copied.
int CopySharedTablesToWork(CQuorvelDoc& doc);
