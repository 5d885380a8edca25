#include "io/devices/SevenZip.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "io/devices/DeviceFiles.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"

#include <sstream>

int SevenZipTimeoutMs = 10 * 60 * 1000;

std::string FindSevenZipProgram() {
    for (const char* name : {"7zz", "7z"}) {
        const std::string found = FindExecutableProgram(ProgramFolder + "/7-Zip/" + name);
        if (!found.empty()) return found;
    }
    for (const char* name : {"7zz", "7z"}) {
        const std::string found = FindExecutableProgram(name);
        if (!found.empty()) return found;
    }
    return {};
}

int ZipWithSevenZip(const std::string& zipPath, const std::vector<std::string>& sources, bool recurse) {
    const std::string program = FindSevenZipProgram();
    if (program.empty()) return 0;
    // 7-Zip adds to an archive that exists and opens its name as it finds
    // it: the new archive is made in a new private folder beside the target.
    const std::string folder = MakePrivateFolder(GetFolderPart(zipPath).empty() ? "." : GetFolderPart(zipPath), ".zip-");
    if (folder.empty()) return 0;
    const std::string temp = folder + "/new.zip";
    std::vector<std::string> args = {"a", "-tzip", "-y", "-bd"};
    if (recurse) args.push_back("-r");
    args.push_back("--");
    args.push_back(temp);
    for (const std::string& s : sources) args.push_back(s);
    const ChildProcessResult run = RunChildProcess(program, args, SevenZipTimeoutMs);
    const bool ok = run.Succeeded() && CFile::Exists(temp) && CFile::Rename(temp, zipPath);
    RemoveFolderTree(folder);
    return ok ? 1 : 0;
}

bool ListZipEntries(const std::string& zipPath, std::vector<ZipEntry>& entries) {
    entries.clear();
    const std::string program = FindSevenZipProgram();
    if (program.empty()) return false;
    const ChildProcessResult run = RunChildProcess(program, {"l", "-slt", "-tzip", "-bd", "--", zipPath},
                                                   SevenZipTimeoutMs);
    if (!run.Succeeded()) return false;
    // The entries follow the line of dashes, one block of "Key = value" lines each.
    std::istringstream in(run.output);
    std::string line;
    bool inEntries = false;
    ZipEntry* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inEntries) {
            inEntries = line.rfind("----------", 0) == 0;
            continue;
        }
        if (line.rfind("Path = ", 0) == 0) {
            entries.push_back({line.substr(7), false, false});
            current = &entries.back();
        } else if (current && line.rfind("Folder = ", 0) == 0) {
            current->folder = line.substr(9) == "+";
        } else if (current && line.rfind("Attributes = ", 0) == 0) {
            std::istringstream words(line.substr(13));
            std::string word;
            while (words >> word)
                if (word.size() == 10 && word[0] == 'l') current->link = true;
        }
    }
    return inEntries;
}

bool IsSafeZipEntry(const ZipEntry& entry) {
    const std::string& p = entry.path;
    if (entry.link || p.empty()) return false;
    if (p[0] == '/' || p[0] == '\\') return false;
    if (p.size() >= 2 && p[1] == ':') return false;  // a drive letter
    std::string part;
    for (std::size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/' || p[i] == '\\') {
            if (part == "..") return false;
            part.clear();
        } else {
            part += p[i];
        }
    }
    return true;
}

ZipExtractResult ExtractZipSafely(const std::string& zipPath, const std::string& targetFolder) {
    const std::string program = FindSevenZipProgram();
    if (program.empty()) return ZipExtractResult::NoProgram;
    std::vector<ZipEntry> entries;
    if (!ListZipEntries(zipPath, entries)) return ZipExtractResult::Failed;
    for (const ZipEntry& e : entries)
        if (!IsSafeZipEntry(e)) return ZipExtractResult::Unsafe;
    const ChildProcessResult run =
        RunChildProcess(program, {"x", "-tzip", "-y", "-bd", "-o" + targetFolder, "--", zipPath}, SevenZipTimeoutMs);
    return run.Succeeded() ? ZipExtractResult::Done : ZipExtractResult::Failed;
}
