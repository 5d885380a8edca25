#include "io/devices/DevicePackage.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "io/devices/DeviceFiles.h"
#include "io/devices/PCRegSettings.h"
#include "io/devices/PackageSettings.h"
#include "io/devices/SevenZip.h"
#include "platform/File.h"
#include "platform/UserFile.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

const std::array<const char*, kPackageMemberCount> kPackageMemberNames = {
    kPCRegFileName,           kVolumeTableHeaderStore, kVolumeTableDataStore, kVolumeRatioEquationStore,
    kVolumeEquationStore,     kVolumeTariffStore,      kProfileImportStore,   "Package.qvd"};

const char* const kPackageCreateFailedMessage = "Could not create the package file.";
const char* const kZipBundleFailedMessage = "Could not create the requested zip bundle file";

namespace {

constexpr std::size_t kCopyBlock = 2048;
PackageCommandHooks g_hooks;

void PutI32(CFile& f, std::uint32_t v, bool& ok) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    ok = ok && f.Write(b, 4);
}

bool GetU32(CFile& f, std::uint32_t& v) {
    unsigned char b[4];
    if (!f.ReadExact(b, 4)) return false;
    v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
    return text;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string WorkFolder() { return UserDocsFolder + "/Work"; }

std::string DocumentSubFolder(const char* sub) {
    return DocumentRoot + (InforceSubDirs != 0 ? std::string(sub) : std::string());
}

// Writes the package by the one writer: it replaces packagePath only when
// every member was written.
bool WritePackageFromSources(const std::string& packagePath, const std::array<std::string, kPackageMemberCount>& sources,
                             UserFileResult* result = nullptr) {
    UserFile package(UserFileWriter::DevicePackage, packagePath);
    CFile out;
    if (!package.Open() || !out.Attach(package)) {
        if (result != nullptr) *result = package.Result();
        return false;
    }
    bool ok = out.Write(kPackageSignature, kPackageSignatureBytes);
    PutI32(out, kPackageMemberCount, ok);
    for (int i = 0; ok && i < kPackageMemberCount; ++i)
        ok = WritePackageMember(out, sources[i], kPackageMemberNames[i], i) == 1;
    ok = out.Close() && ok;
    if (!ok) package.Fail();
    const bool written = package.Commit();
    if (result != nullptr) *result = package.Result();
    return written;
}

std::array<std::string, kPackageMemberCount> StoreSources(const std::string& settingsFile, const std::string& document) {
    std::array<std::string, kPackageMemberCount> sources;
    sources[0] = settingsFile;
    for (int i = 1; i < kPackageMemberCount - 1; ++i) sources[i] = SharedSideStorePath(kPackageMemberNames[i]);
    sources[kPackageMemberCount - 1] = document;
    return sources;
}

bool ReadOneMember(CFile& in, std::uint64_t fileLength, const std::string& folder, std::array<bool, kPackageMemberCount>& seen,
                   std::vector<std::string>& written, std::string& reason) {
    std::uint32_t index = 0, size = 0, nameLength = 0;
    if (!GetU32(in, index) || !GetU32(in, size) || !GetU32(in, nameLength)) return false;
    if (index >= kPackageMemberCount || seen[index] || nameLength > kPackageMaxNameBytes) return false;
    seen[index] = true;
    char name[kPackageMaxNameBytes];
    if (!in.ReadExact(name, nameLength)) return false;
    if (size > fileLength - in.GetPosition()) return false;
    // The settings member is read whole into memory afterwards: a settings
    // text never comes near the bound.
    if (index == 0 && size > kPackageMaxSettingsBytes) {
        reason = "its settings member holds " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(kPackageMaxSettingsBytes) + " a settings text may hold.";
        return false;
    }
    if (size == 0) return true;
    const std::string target = JoinFolder(folder, kPackageMemberNames[index]);
    UserFile out(UserFileWriter::DevicePackage, target);
    std::FILE* stream = out.Open() ? out.Stream() : nullptr;
    if (stream == nullptr) {
        reason = out.Result().Why();
        return false;
    }
    char block[kCopyBlock];
    for (std::uint32_t left = size; left > 0;) {
        const std::size_t want = left < kCopyBlock ? left : kCopyBlock;
        if (!in.ReadExact(block, want)) return false;  // the unfinished member is dropped
        if (std::fwrite(block, 1, want, stream) != want) break;
        left -= static_cast<std::uint32_t>(want);
    }
    if (!out.Commit()) {
        reason = out.Result().Why();
        return false;
    }
    written.push_back(target);
    if (index == 0) {
        std::string text;
        if (ReadWholeFile(target, text)) {
            const std::string script = JoinFolder(folder, kRegistryScriptFileName);
            if (ReplaceFileWithBytes(script, RegistryScriptFromPCReg(text))) written.push_back(script);
        }
    }
    return true;
}

void CopyStoresUnderLock(const std::string& sourceFolder, const std::string& storeFolder) {
    CreateDirectoryPath(storeFolder);
    SideStoreLock lock;
    if (!lock.Wait()) return;
    for (int i = 1; i < kPackageMemberCount - 1; ++i) {
        const std::string from = JoinFolder(sourceFolder, kPackageMemberNames[i]);
        if (CFile::Exists(from)) CopyStoreFileAtomically(from, JoinFolder(storeFolder, kPackageMemberNames[i]));
    }
}

}  // namespace

void SetPackageCommandHooks(PackageCommandHooks hooks) { g_hooks = std::move(hooks); }
PackageCommandHooks& GetPackageCommandHooks() { return g_hooks; }

std::string PackagePathForDocument(const std::string& documentPath, const std::string& extension) {
    const std::string folder = GetFolderPart(documentPath);
    std::string name = GetFileNamePart(documentPath);
    if (name.empty()) name = documentPath;
    const std::string ext = GetExtensionPart(name);
    name = ext.empty() ? name + extension : ReplaceAll(name, ext, extension);
    return folder.empty() && GetFileNamePart(documentPath).empty() ? name : JoinFolder(folder, name);
}

std::string ZipPathForPackage(const std::string& packagePath) {
    std::string name = GetFileNamePart(packagePath);
    if (name.empty()) return ReplaceAll(packagePath, ".qvp", ".zip");
    return JoinFolder(GetFolderPart(packagePath), ReplaceAll(name, ".qvp", ".zip"));
}

std::string PackageBaseName(const std::string& packagePath) {
    std::string name = GetFileNamePart(packagePath);
    if (name.empty()) name = packagePath;
    const std::string ext = GetExtensionPart(name);
    return ReplaceAll(name, ext, "");
}

int WritePackageMember(CFile& package, const std::string& source, const std::string& name, int index) {
    std::error_code ec;
    std::uint64_t size = 0;
    if (std::filesystem::exists(source, ec)) {
        // A folder or device in place of a member file is an error, not an empty member.
        if (!std::filesystem::is_regular_file(source, ec)) return 0;
        size = std::filesystem::file_size(source, ec);
        if (ec) return 0;
    }
    if (size > 0xFFFFFFFFull || name.size() > kPackageMaxNameBytes) return 0;
    bool ok = true;
    PutI32(package, static_cast<std::uint32_t>(index), ok);
    PutI32(package, static_cast<std::uint32_t>(size), ok);
    PutI32(package, static_cast<std::uint32_t>(name.size()), ok);
    ok = ok && package.Write(name.data(), name.size());
    if (!ok) return 0;
    if (size == 0) return 1;
    CFile in;
    if (!in.Open(source, CFile::modeRead)) return 0;
    char block[kCopyBlock];
    std::uint64_t left = size;
    while (left > 0) {
        const std::size_t want = left < kCopyBlock ? static_cast<std::size_t>(left) : kCopyBlock;
        // A source that shrank since its size was taken would leave the member short.
        if (!in.ReadExact(block, want) || !package.Write(block, want)) return 0;
        left -= want;
    }
    return 1;
}

int WritePackageBundle(const std::string& packagePath, const std::string& folder) {
    std::array<std::string, kPackageMemberCount> sources;
    for (int i = 0; i < kPackageMemberCount; ++i) sources[i] = JoinFolder(folder, kPackageMemberNames[i]);
    return WritePackageFromSources(packagePath, sources) ? 1 : 0;
}

int ReadPackageBundle(const std::string& packagePath, const std::string& folder, std::string* reason) {
    std::string why = "it is damaged or not a package.";
    const auto fail = [&] {
        if (reason) *reason = why;
        return 0;
    };
    CFile in;
    if (!in.Open(packagePath, CFile::modeRead)) {
        why = "it cannot be opened.";
        return fail();
    }
    const std::uint64_t length = in.GetLength();
    char signature[kPackageSignatureBytes];
    std::uint32_t count = 0;
    if (!in.ReadExact(signature, sizeof signature) ||
        std::memcmp(signature, kPackageSignature, kPackageSignatureBytes) != 0 || !GetU32(in, count) ||
        count != kPackageMemberCount)
        return fail();
    std::array<bool, kPackageMemberCount> seen{};
    std::vector<std::string> written;
    for (int i = 0; i < kPackageMemberCount; ++i) {
        if (!ReadOneMember(in, length, folder, seen, written, why)) {
            for (const std::string& path : written) CFile::Remove(path);
            return fail();
        }
    }
    return 1;
}

int CreatePackageFile(CQuorvelDoc* doc, int zip, const std::string& documentPath, const std::string& packagePath) {
    const bool interactive = documentPath.empty();
    std::string documentFile = documentPath;
    if (interactive) {
        if (doc == nullptr) return 0;
        const int saved = g_hooks.requireSavedDocument ? g_hooks.requireSavedDocument(*doc)
                                                       : (doc->GetPathName().empty() ? 0 : 1);
        if (saved == 0) return 0;
        if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->RequireDbhPrecision(*doc);
        documentFile = doc->GetPathName();
    } else {
        zip = 0;
    }
    std::string package = PackagePathForDocument(documentFile, interactive ? ".qvp" : ".qvpx");
    if (!packagePath.empty()) package = packagePath;

    // The settings file carries the instance prefix, so two instances making
    // packages at once do not write the same file.
    const std::string settingsName = InstanceFilePrefix + kPCRegFileName;
    const std::string settingsFile = JoinFolder(WorkFolder(), settingsName);
    bool ok = ExportRegistryToPCReg(WorkFolder(), settingsName) == 1;
    UserFileResult written;
    if (ok) {
        SideStoreLock lock;
        ok = lock.Wait() && WritePackageFromSources(package, StoreSources(settingsFile, documentFile), &written);
    }
    CFile::Remove(settingsFile);
    if (!ok) {
        // A package refused or failed says so in the writer's words (a link
        // is named in the rule's own).
        if (written.status == UserFileStatus::Link) ShowWriteFailure(written, {}, {});
        else QuietMessageBox(kPackageCreateFailedMessage, MB_OK);
        return 0;
    }
    if (zip != 0) {
        const std::string zipPath = ZipPathForPackage(package);
        if (ZipWithSevenZip(zipPath, {package}, false) != 1) {
            QuietMessageBox(kZipBundleFailedMessage, MB_OK);
            return 0;
        }
        QuietMessageBox("The package file and zip pathnames are " + package + " and " + zipPath, MB_OK);
        return 1;
    }
    if (interactive) QuietMessageBox("The package file path is " + package, MB_OK);
    return 1;
}

void ImportPackageFile(CQuorvelDoc& doc) {
    int restoreSettings = 0, restoreStores = 0, removeFolder = 1;
    if (g_hooks.extractOptions && !g_hooks.extractOptions(restoreSettings, restoreStores, removeFolder)) return;
    const int saved = g_hooks.requireSavedDocument ? g_hooks.requireSavedDocument(doc)
                                                   : (doc.GetPathName().empty() ? 0 : 1);
    if (saved == 0) return;

    const std::string initial = DocumentSubFolder("/Qvp_ParamExportImport") + "/";
    const std::string package = PromptForFileName(initial, "Import Quorvel package from Tablet, Android, or IOS",
                                                  "Package(*.qvp)\0*.qvp\0\0", 1, ".qvp", 1);
    if (package.empty()) return;

    // A new private folder: nothing beside the package is emptied, and a
    // damaged package leaves nothing behind.
    const std::string folder = MakePrivateFolder(WorkFolder(), "package-");
    std::string copiedTo, refused;
    if (!folder.empty() && ReadPackageBundle(package, folder, &refused) == 1) {
        const std::string suggested = DocumentSubFolder("/Qvd_Docs") + "/" + PackageBaseName(package) + ".qvd";
        const std::string target = PromptForFileName(suggested, "Save package qvd file", "Package(*.qvd)\0*.qvd\0\0",
                                                     0, ".qvd", 1);
        const std::string extracted = JoinFolder(folder, kPackageMemberNames[kPackageMemberCount - 1]);
        if (!target.empty() && CopyStoreFileAtomically(extracted, target)) copiedTo = target;
        if (restoreSettings == 1) {
            // Only the listed data-entry and computation values, after the
            // user has seen them; never the whole script.
            CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
            RestorePackageSettings(JoinFolder(folder, kRegistryScriptFileName), store);
        }
        if (restoreStores == 1) CopyStoresUnderLock(folder, GetFolderPart(SharedSideStorePath("x")));
    } else {
        removeFolder = 1;
    }
    if (removeFolder == 1) RemoveFolderTree(folder);
    // A package that was not read says why after the (empty) pathname.
    QuietMessageBox("The extracted .qvd pathname is " + copiedTo +
                        (refused.empty() ? std::string() : "\nThe package was not read: " + refused),
                    MB_OK);
}

void InstallPackageStores(const std::string& sourceFolder, const std::string& programFolder, int removeSource) {
    CopyStoresUnderLock(sourceFolder, JoinFolder(programFolder, kSideStoreFolderName));
    if (removeSource == 1) DeleteFilesByMask(sourceFolder, "*.*", 2);
}
