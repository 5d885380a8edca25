#include "io/devices/TabletBundles.h"

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "io/devices/DeviceFiles.h"
#include "io/devices/DevicePackage.h"
#include "io/devices/SevenZip.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <vector>

const std::array<const char*, 6> kTabletSubFolders = {"Qvp", "BoundaryShps", "LineShps",
                                                      "PointShps", "ImageTFW", "WayPoints"};

namespace {

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

std::string ChooseExchangeFolder(const char* title) {
    const std::string root = TabletExchangeRoot();
    CreateDirectoryPath(root);
    return BrowseForFolder(root, nullptr, title);
}

const char* const kExtractFailedMessage = "Could not extract the requested zip file";

std::string RefusalMessage(ZipExtractResult result, const std::string& reason) {
    const std::string refused = "The zip file was not extracted: ";
    switch (result) {
    case ZipExtractResult::Unsafe: return refused + "it holds files that would land outside its folder.";
    case ZipExtractResult::Special: return refused + "it holds devices, pipes or other special files.";
    case ZipExtractResult::TooLarge: return refused + reason;
    default: return kExtractFailedMessage;
    }
}

// Moves what was unpacked into the destination folder. Files already there
// are replaced only when the user says so (No by default; an unattended run
// never replaces); a link or anything else in the way refuses the whole zip.
bool MoveUnpackedInto(const std::string& unpacked, const std::string& destination) {
    std::vector<std::string> existing;
    if (!NamesAlreadyBelow(unpacked, destination, existing)) {
        AfxMessageBox("The zip file was not extracted: " + destination +
                      " holds links, or files or folders in the way of its own.");
        return false;
    }
    if (!existing.empty()) {
        std::string names;
        for (std::size_t i = 0; i < existing.size() && i < 5; ++i) names += "\n" + existing[i];
        if (existing.size() > 5) names += "\n(and " + std::to_string(existing.size() - 5) + " more)";
        const int answer = QuietMessageBox("These files of the zip are already in " + destination + ":" + names +
                                               "\n\nReplace them?",
                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO);
        if (answer != IDYES) {
            AfxMessageBox("The zip file was not extracted: files of the same names are already in " + destination +
                          ".");
            return false;
        }
    }
    std::string why;
    if (!MoveTreeInto(unpacked, destination, &why)) {
        AfxMessageBox(why.empty() ? std::string(kExtractFailedMessage) : std::string(kExtractFailedMessage) + ": " + why);
        return false;
    }
    return true;
}

// The package a package zip brought: the one of the zip's own name, else its
// only package; empty when neither.
std::string PackageAmong(const std::vector<ZipEntry>& entries, const std::string& folder, const std::string& base) {
    std::vector<std::string> packages;
    for (const ZipEntry& e : entries) {
        if (e.folder || e.path.size() < 4 || !EqualsNoCase(e.path.substr(e.path.size() - 4), ".qvp")) continue;
        if (e.path == base + ".qvp") return folder + "/" + e.path;
        packages.push_back(e.path);
    }
    return packages.size() == 1 ? folder + "/" + packages[0] : std::string();
}

}  // namespace

std::string TabletExchangeRoot() { return MapWindowsPath("C:\\QuorvelInfo\\AndroidIOS_Exchange"); }

bool IsProtectedDriveRoot(const std::string& folder) {
    const std::string f = WithoutTrailingSeparators(folder);
    if (f.empty() || f == "/" || f == "\\") return true;
    if (EqualsNoCase(f, "C:") || EqualsNoCase(f, "C:\\")) return true;
    return f == WithoutTrailingSeparators(MapWindowsPath("C:\\"));
}

void CreateTabletFolders() {
    const std::string folder = ChooseExchangeFolder("Create Android/IOS cruise bundle upload folder structure");
    if (folder.empty()) return;
    for (const char* sub : kTabletSubFolders) CreateDirectoryPath(folder + "/" + sub);
}

void CreateTabletBundle() {
    const std::string chosen = ChooseExchangeFolder("Folder containing Android/IOS cruise bundle upload");
    if (chosen.empty()) return;
    const std::string name = GetFileNamePart(chosen);
    const std::string parent = GetFolderPart(chosen);
    if (name.empty()) {
        AfxMessageBox("The cannot reside in C:\\.");
        return;
    }
    if (IsProtectedDriveRoot(parent)) {
        AfxMessageBox("Cannot create zip archive in C:\\. No access allowed.");
        return;
    }
    const std::string bundle = parent + "/" + name + ".zip";
    if (ZipWithSevenZip(bundle, {chosen + "/*"}, true) != 1) {
        AfxMessageBox(kZipBundleFailedMessage);
        return;
    }
    AfxMessageBox("The path of the zip bundle is \"" + bundle + "\".");
}

void ExtractUploadedZip(int packageFlag) {
    const std::string zip = PromptForFileName("", "Extract Zip File Upload from Android, or IOS",
                                              "Package(*.zip)\0*.zip\0\0", 1, ".zip", 1);
    if (zip.empty()) return;
    const std::string target = GetFolderPart(zip);
    const std::string base = PackageBaseName(zip);
    if (IsProtectedDriveRoot(target)) {
        AfxMessageBox("Cannot extract zip archive in C:\\. No access allowed.");
        return;
    }
    if (base.empty() || base == "." || base == "..") {
        AfxMessageBox(kExtractFailedMessage);
        return;
    }
    // The files go into a folder of the zip's name, never beside the user's own files.
    const std::string destination = target + "/" + base;
    std::string unpacked, reason;
    std::vector<ZipEntry> entries;
    ZipUnpackLimits limits = SevenZipUnpackLimits;
    limits.maxBytes = std::min(limits.maxBytes, kTabletUploadMaxBytes);
    const ZipExtractResult result = UnpackZipPrivately(zip, target, limits, unpacked, &entries, &reason);
    if (result != ZipExtractResult::Done) {
        AfxMessageBox(RefusalMessage(result, reason));
        return;
    }
    const bool moved = MoveUnpackedInto(unpacked, destination);
    RemoveFolderTree(unpacked);
    if (!moved) return;
    const std::string package = packageFlag != 0 ? PackageAmong(entries, destination, base) : std::string();
    if (!package.empty())
        AfxMessageBox("The pathname of the extracted file is " + package + ".");
    else
        AfxMessageBox("The directory containing the extracted files is " + destination + ".");
}

void OpenTabletSetupDownload() {
    const std::string address =
        TrimWhiteSpace(CSettingsStore::ForRunMode(RunMode).GetString("Options", kTabletSetupAddressValue));
    const std::string lower = [&] {
        std::string l = address;
        for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return l;
    }();
    if (lower.rfind("https://", 0) != 0 && lower.rfind("http://", 0) != 0) {
        AfxMessageBox("No web address of the tablet setup program is set (Options, TabletSetupAddress).");
        return;
    }
    OpenWithShell(address, 0);
}
