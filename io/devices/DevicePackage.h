#pragma once
// Device packages: one file that carries a cruise document to a tablet or a
// phone with the six shared volume and profile stores and the program's
// settings, and brings it back.
//
// Layout (little-endian): the 38-character signature, the member count 8,
// then eight members of index (int32), size (uint32), name length (int32),
// name (at most 255 bytes) and the data. Member i is always the file
// kPackageMemberNames[i]: the names a package carries are not used as paths.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CQuorvelDoc;
class CFile;

inline constexpr const char* kPackageSignature = "{F58B6EA0-30F6-4f26-A3F6-B49352B0FFE1}";
constexpr std::size_t kPackageSignatureBytes = 38;
constexpr int kPackageMemberCount = 8;
constexpr std::size_t kPackageMaxNameBytes = 255;
extern const std::array<const char*, kPackageMemberCount> kPackageMemberNames;

// The messages of making and importing packages.
extern const char* const kPackageCreateFailedMessage;  // "Could not create the package file."
extern const char* const kZipBundleFailedMessage;      // "Could not create the requested zip bundle file"

// Names: the document's name with its extension replaced by extension (every
// occurrence in the name; appended when it has none); the zip of a package
// (".qvp" replaced by ".zip" in the file name); the base name of an imported
// package (its name with every occurrence of its extension removed).
std::string PackagePathForDocument(const std::string& documentPath, const std::string& extension);
std::string ZipPathForPackage(const std::string& packagePath);
std::string PackageBaseName(const std::string& packagePath);

// Writes one member from a source file. 0 when a non-empty source cannot be
// read or is 4 GiB or larger (no room in the size field); else 1.
int WritePackageMember(CFile& package, const std::string& source, const std::string& name, int index);

// Writes a package at packagePath from the eight member files folder/name.
// The package is written to a temporary file and renamed over packagePath,
// so a failure leaves an older package as it was. 1 written, 0 failed.
int WritePackageBundle(const std::string& packagePath, const std::string& folder);

// The most a package's settings member (member 0, a settings text) may hold.
constexpr std::uint32_t kPackageMaxSettingsBytes = 1 << 20;
// Reads a package into folder (member i as folder/kPackageMemberNames[i],
// member 0 also giving the registry script "Quorvel.Reg"). A damaged package
// (signature, count, an index out of range or repeated, a name over 255
// bytes, a member cut short or larger than the rest of the file, a settings
// member over kPackageMaxSettingsBytes) gives 0, *reason (when given) says
// why, and the files it had written are removed again. 1 when all eight were read.
int ReadPackageBundle(const std::string& packagePath, const std::string& folder, std::string* reason = nullptr);

// What the package commands ask of the application; each may be empty.
struct PackageCommandHooks {
    // The view's check that the document is saved under a name (1 go on, 0 stop).
    std::function<int(CQuorvelDoc&)> requireSavedDocument;
    // Dialog 380: fills the three options; false when cancelled.
    std::function<bool(int& restoreSettings, int& restoreStores, int& removeFolder)> extractOptions;
};
void SetPackageCommandHooks(PackageCommandHooks hooks);
PackageCommandHooks& GetPackageCommandHooks();

// Makes a package. Empty documentPath: the open document, interactively (it
// must be saved; messages shown; zip honoured). A given documentPath is
// packaged as it is, quietly, without zip; a given packagePath is where the
// package goes. 1 written (and, with zip, zipped), 0 otherwise.
int CreatePackageFile(CQuorvelDoc* doc, int zip, const std::string& documentPath, const std::string& packagePath);

// The import command: options, package choice, unpacking into a new private
// folder, then the document copy, the settings restore and the store restore
// as chosen.
void ImportPackageFile(CQuorvelDoc& doc);

// Copies the six store members of sourceFolder into programFolder's
// VolumeEquationAndTableStore under the store lock, each replaced atomically;
// with removeSource 1 the plain files of sourceFolder are deleted afterwards.
void InstallPackageStores(const std::string& sourceFolder, const std::string& programFolder, int removeSource);
