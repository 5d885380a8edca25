#pragma once
// The store of imported profile (taper) functions, PrflImp.bin in the shared
// store folder, and the user-profile table the stem-profile equations read:
// stored profile i is profile function number 1000 + i.
//
// PrflImp.bin: slots of 384 bytes; slot 0 holds the int32 count n at offset
// 0; slots 1 .. n hold the profiles (ImportedProfileRecord, 282 bytes used).
// Every operation opens the shared file itself under the store lock.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

constexpr int kProfileSlotBytes = 384;
constexpr int kProfileRecordBytes = 282;
constexpr int kImportedProfileCapacity = 100;
// The store takes a new profile only while fewer than this many are stored.
constexpr int kMaxImportedProfiles = 99;
constexpr int kImportedProfileCoefficients = 10;

struct ImportedProfileRecord {
    std::string name;            // up to 64 characters, stored blank-padded
    std::int32_t formNumber = 0; // negative: the form's square-root variant
    std::uint32_t options = 0;   // bits 0-4 count, 5-19 form-class height /100 ft, 20-21, 22, 23 dbh flag
    std::array<double, kImportedProfileCoefficients> outsideBark{};
    std::array<double, kImportedProfileCoefficients> insideBark{};
    std::array<double, 2> dbhPair{};        // inside-bark dbh = a + b dbh
    std::array<double, 2> secondPair{};     // kept, not used
    std::array<double, 2> formClassPair{};
};

// The records of the last load, in store order (profile i is function
// 1000 + i), with their trimmed names. Entries at and beyond the loaded count
// keep what an earlier load put there.
extern std::array<ImportedProfileRecord, kImportedProfileCapacity> ImportedProfiles;
extern std::array<std::string, kImportedProfileCapacity> ImportedProfileNames;
// Number of profiles the last load found.
extern std::int32_t ImportedProfileCount;
// Called after every load that changed the records: the stem-profile
// equations copy them into their user-profile table (installed by the engine).
extern void (*ProfileStoreLoadedHook)();

// Slot image (kProfileSlotBytes) of a record, and back.
void EncodeImportedProfileRecord(const ImportedProfileRecord& record, unsigned char* slot);
void DecodeImportedProfileRecord(const unsigned char* slot, ImportedProfileRecord& record);

// Parses a profile text file's content: the name line, then the form number,
// the coefficient count (negative: an options group follows: form-class
// height, option code, option bit, dbh flag), the outside- and inside-bark
// coefficients and three pairs. 0 on success; 1 when a value is missing or
// not a number, or the count or an option is out of its range.
int ParseProfileText(const std::string& text, ImportedProfileRecord& record);

// Appends the profile text file at path to the store under the lock and
// reloads the table. 0 stored; 1 on failure (the file cannot be opened or
// parsed, the store is full, damaged or cannot be written), the store left
// as it was and the user told of an unreadable file.
int ImportProfileFile(CQuorvelDoc& doc, const std::string& path);
// Reads and parses a profile text file: 0 read; 1 when it cannot be opened
// or parsed (the user is told).
int ReadProfileTextFile(const std::string& path, ImportedProfileRecord& record);
// Asks for a profile text file (the file chooser); false when cancelled.
// Marks the document modified once a file was chosen.
bool ChooseProfileTextFile(CQuorvelDoc& doc, const std::string& title, std::string* path);
// Asks for a profile text file (the file chooser) and imports it: -1 when the
// chooser is cancelled, else as ImportProfileFile. Marks the document modified
// once a file was chosen.
int ReadProfileFunctionFile(CQuorvelDoc& doc, const std::string& title);

// Loads the store into ImportedProfiles, ImportedProfileNames and
// ImportedProfileCount, then calls ProfileStoreLoadedHook. Returns the count loaded; 0 when the store is missing;
// -1 when it is damaged (a count outside 0-100, or fewer slots than the
// count; the profiles read before the damage stay loaded) or the lock cannot
// be made (nothing changes).
int LoadProfileStore(CQuorvelDoc& doc);
// The manager's store operations, each under the lock. The names of the
// stored profiles (trimmed), false when the store cannot be read.
bool ReadStoredProfileNames(std::vector<std::string>& names);
// Removes profile index, moving the later ones down one slot. false when
// there is no such profile or the store cannot be written.
bool DeleteStoredProfile(int index);
// Puts the record in place of profile index (its number stays).
bool ReplaceStoredProfile(int index, const ImportedProfileRecord& record);
