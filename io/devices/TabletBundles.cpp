#include "io/devices/TabletBundles.h"

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "io/devices/DevicePackage.h"
#include "io/devices/SevenZip.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"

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
    switch (ExtractZipSafely(zip, target)) {
    case ZipExtractResult::Done: break;
    case ZipExtractResult::Unsafe:
        AfxMessageBox("The zip file was not extracted: it holds files that would land outside its folder.");
        return;
    default: AfxMessageBox("Could not extract the requested zip file"); return;
    }
    if (packageFlag != 0)
        AfxMessageBox("The pathname of the extracted file is " + target + "/" + base + ".qvp.");
    else
        AfxMessageBox("The directory containing the extracted files is " + target + "/" + base + ".");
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
