#include "core/PathHelpers.h"

#include "core/FileDialogs.h"
#include "core/StringTokenizer.h"
#include "platform/Folders.h"
#include "platform/ModuleLoader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string::size_type LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

std::string Trimmed(const std::string& text) {
    const char* ws = " \t\r\n\v\f";
    auto first = text.find_first_not_of(ws);
    if (first == std::string::npos) return std::string();
    auto last = text.find_last_not_of(ws);
    return text.substr(first, last - first + 1);
}

std::string UpperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

char FoldForCompare(char c) {
    if (c == '\\') return '/';
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string WithForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The resolved name of an existing file or folder; empty when it cannot be
// resolved.
std::string ResolvedName(const std::string& path) {
    if (path.empty()) return std::string();
    std::string native = WithForwardSlashes(path);
    char buffer[PATH_MAX];
    if (!::realpath(native.c_str(), buffer)) return std::string();
    return buffer;
}

bool IsBareDriveName(const std::string& prefix) {
    return prefix.size() == 2 && prefix[1] == ':' && std::isalpha(static_cast<unsigned char>(prefix[0]));
}

bool MatchMaskFrom(const char* name, const char* mask) {
    // Iterative glob match with single-star backtracking.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*mask == '*') {
            starMask = mask++;
            starName = name;
        } else if (*mask == '?' ||
                   std::toupper(static_cast<unsigned char>(*mask)) ==
                       std::toupper(static_cast<unsigned char>(*name))) {
            ++mask;
            ++name;
        } else if (starMask) {
            mask = starMask + 1;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*mask == '*') ++mask;
    return *mask == '\0';
}

}  // namespace

std::string GetFolderPart(const std::string& path) {
    auto pos = LastSeparator(path);
    if (pos == std::string::npos) return std::string();
    return path.substr(0, pos);
}

std::string GetFileNamePart(const std::string& path) {
    auto pos = LastSeparator(path);
    if (pos == std::string::npos) return std::string();
    return path.substr(pos + 1);
}

std::string GetExtensionPart(const std::string& path) {
    auto pos = path.rfind('.');
    if (pos == std::string::npos) return std::string();
    return path.substr(pos);
}

void SplitPathParts(const std::string& path, std::string* drive, std::string* folder,
                    std::string* fileName, std::string* extension) {
    std::string text = Trimmed(path);
    std::string driveText;
    std::string rest;
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        // UNC: the two leading separators stand for a drive and its root.
        driveText = std::string(1, text[0]);
        rest = std::string(1, text[0]) + text.substr(2);
    } else if (text.size() >= 2 && text[1] == ':') {
        driveText = text.substr(0, 2);
        rest = text.substr(2);
    } else {
        rest = text;
    }
    std::string folderText;
    std::string name = rest;
    auto sep = LastSeparator(rest);
    if (sep != std::string::npos) {
        folderText = rest.substr(0, sep + 1);
        name = rest.substr(sep + 1);
    }
    std::string ext;
    auto dot = name.rfind('.');
    if (dot != std::string::npos) {
        ext = name.substr(dot);
        name.resize(dot);
    }
    if (drive) *drive = driveText;
    if (folder) *folder = folderText;
    if (fileName) *fileName = name;
    if (extension) *extension = ext;
}

int IsSamePathName(std::string& first, std::string& second) {
    std::string firstText = Trimmed(first);
    std::string secondText = Trimmed(second);
    first = ResolvedName(firstText);
    second = ResolvedName(secondText);
    if (first.size() != second.size()) return 0;
    if (firstText.size() != secondText.size()) return 0;
    for (std::size_t i = 0; i < firstText.size(); ++i)
        if (FoldForCompare(firstText[i]) != FoldForCompare(secondText[i])) return 0;
    return 1;
}

void CreateDirectoryPath(const std::string& path) {
    std::string native = WithForwardSlashes(path);
    for (std::size_t i = 0; i < native.size(); ++i) {
        if (native[i] != '/') continue;
        std::string prefix = native.substr(0, i);
        // An empty prefix (a root or UNC start) or a drive name has nothing to create.
        if (prefix.empty() || IsBareDriveName(prefix) || prefix.back() == '/') continue;
        ::mkdir(prefix.c_str(), 0777);
    }
    if (!native.empty() && !IsBareDriveName(native)) ::mkdir(native.c_str(), 0777);
}

bool MatchesFileMask(const std::string& name, const std::string& mask) {
    if (mask == "*.*" || mask == "*") return true;
    if (MatchMaskFrom(name.c_str(), mask.c_str())) return true;
    // "name.*" also finds "name" without an extension, as the Windows search does.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return MatchMaskFrom(name.c_str(), mask.substr(0, mask.size() - 2).c_str());
    return false;
}

void DeleteFilesByMask(const std::string& folder, const std::string& mask, int mode) {
    if (folder.empty() || mask.empty()) return;
    std::string dirPath = WithForwardSlashes(folder);
    if (dirPath.back() != '/') dirPath += '/';

    if (mode == 1 || mode == 2) {
        if (DIR* dir = ::opendir(dirPath.c_str())) {
            std::vector<std::string> doomed;
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                if (!MatchesFileMask(name, mask)) continue;
                struct stat info;
                if (::lstat((dirPath + name).c_str(), &info) != 0) continue;
                if (S_ISDIR(info.st_mode)) continue;
                doomed.push_back(dirPath + name);
            }
            ::closedir(dir);
            for (const auto& file : doomed) ::unlink(file.c_str());
        }
    }
    if (mode == 1) {
        dirPath.pop_back();
        if (!dirPath.empty()) ::rmdir(dirPath.c_str());  // fails, as wanted, when not empty
    }
}

std::string PromptForFileName(const std::string& path, const std::string& title, const char* filter,
                              int openFlag, const char* extension, int emptyOnCancel) {
    std::string result = emptyOnCancel == 1 ? std::string() : path;

    std::string drive, folder, name, ownExtension;
    SplitPathParts(path, &drive, &folder, &name, &ownExtension);

    FileDialogRequest request;
    request.title = title;
    request.filters = ParseFileDialogFilter(filter);
    request.initialFileName = name + (extension ? std::string(extension) : ownExtension);
    request.initialFolder = drive + folder;
    request.openDialog = openFlag == 1;
    request.fileMustExist = request.openDialog;
    request.overwritePrompt = !request.openDialog;

    FileDialogProvider* provider = GetFileDialogProvider();
    std::string chosen;
    if (provider && provider->ChooseFile(request, &chosen)) result = chosen;
    return result;
}

std::string BrowseForFolderWithHelper(const std::string& initialFolder, const char* title) {
    // The module's entry: (title, initial folder, 261-byte result buffer) -> 0 when cancelled.
    using BrowseEntry = int (*)(const char*, const char*, char*);

    std::string titleText = title ? title : "Select Folder";
    if (titleText.size() > 260) titleText.resize(260);
    std::string initial = initialFolder;
    char chosen[261] = {};

    void* module = LoadModuleByName("Pelvanex64.dll");
    if (!module) return std::string();
    std::string result;
    auto entry = reinterpret_cast<BrowseEntry>(GetModuleEntry(module, "BrowseForClrDirectory"));
    if (entry && entry(titleText.c_str(), initial.c_str(), chosen) != 0) {
        chosen[260] = '\0';
        result = chosen;
    }
    FreeModule(module);
    return result;
}

std::string BrowseForFolder(const std::string& initialFolder, void* parentWindow, const char* title) {
    constexpr unsigned kBrowseFlags = 0x40050;  // new dialog style, edit box and 0x40000
    FileDialogProvider* provider = GetFileDialogProvider();
    if (!provider) return std::string();
    std::string chosen;
    int outcome = provider->ChooseFolder(title ? title : "Select Folder", initialFolder, parentWindow,
                                         kBrowseFlags, &chosen);
    return outcome == kFolderChosen ? chosen : std::string();
}

int IsRunningFromProgramFilesX86() {
    std::string folder = GetProgramFolder();
    if (folder.size() > 260) folder.resize(260);
    return UpperCased(folder).find("PROGRAM FILES (X86)") != std::string::npos ? 1 : 0;
}

int ParseExchangeFileName(const std::string& path, std::string* firstPart, std::string* secondPart,
                          std::string* thirdPart, std::string* flag, std::string* extension, int* type) {
    std::string scratch[5];
    std::string* out[5] = {firstPart ? firstPart : &scratch[0], secondPart ? secondPart : &scratch[1],
                           thirdPart ? thirdPart : &scratch[2], flag ? flag : &scratch[3],
                           extension ? extension : &scratch[4]};
    int typeScratch = 0;
    int* typeOut = type ? type : &typeScratch;
    for (auto* text : out) text->clear();
    *typeOut = 0;

    std::string name = GetFileNamePart(path);
    if (name.empty()) name = path;
    std::string ext = GetExtensionPart(name);
    std::string lowered = ext;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    *out[4] = lowered;
    name.resize(name.size() - ext.size());  // the extension is the name's tail
    std::string bareExt = UpperCased(ext.empty() ? ext : ext.substr(1));

    if (bareExt == "QVE") {
        *typeOut = 1;
        *out[4] = ".qve";
    } else if (bareExt == "QVD") {
        *typeOut = 2;
        *out[4] = ".qvd";
    } else {
        return 0;
    }

    std::vector<std::string> fields;
    StringTokenizer tokenizer(name, '_', 0, 1);
    int count = tokenizer.SplitAll(fields);
    if (count != 3 && count != 4) return 0;
    *out[0] = fields[0];
    *out[1] = fields[1];
    *out[2] = fields[2];
    if (count == 4) {
        *out[3] = fields[3];
        if (fields[3] != "0" && fields[3] != "1") return 0;
    }
    if (fields[0].size() != 5 || fields[1].size() != 5 || fields[2].size() != 3) return 0;
    return count;
}
