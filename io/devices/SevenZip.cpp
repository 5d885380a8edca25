#include "io/devices/SevenZip.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "io/devices/DeviceFiles.h"
#include "platform/ChildProcess.h"
#include "platform/File.h"
#include "platform/UserFile.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

int SevenZipTimeoutMs = 10 * 60 * 1000;
ZipUnpackLimits SevenZipUnpackLimits;

namespace {

// A byte count as the refusals write it: "N MB" from one mebibyte up, else "N bytes".
std::string ZipAmountText(std::uint64_t bytes) {
    return bytes >= (std::uint64_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

// How often what an unpacking has written is measured.
constexpr int kUnpackWatchMs = 50;

// A size from the listing; false when the text is not a whole number.
bool ParseSize(const std::string& text, std::uint64_t& size) {
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    size = value;
    return true;
}

// The parts of a path in an archive, without empty and "." parts, so that
// names written differently compare equal.
std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return parts;
}

}  // namespace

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
    // it: the new archive is made in a new private folder, and put in place
    // by the one writer's rule.
    std::error_code ec;
    const std::string folder = MakePrivateFolder(std::filesystem::temp_directory_path(ec).string(), ".zip-");
    if (folder.empty()) return 0;
    const std::string temp = folder + "/new.zip";
    std::vector<std::string> args = {"a", "-tzip", "-y", "-bd"};
    if (recurse) args.push_back("-r");
    args.push_back("--");
    args.push_back(temp);
    for (const std::string& s : sources) args.push_back(s);
    const ChildProcessResult run = RunChildProcess(program, args, SevenZipTimeoutMs);
    const bool ok = run.Succeeded() && CFile::Exists(temp) &&
                    CopyToUserFile(UserFileWriter::DevicePackage, temp, zipPath).Ok();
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
    return ParseZipListing(run.output, entries);
}

bool ParseZipListing(const std::string& listing, std::vector<ZipEntry>& entries) {
    entries.clear();
    // The entries follow the line of dashes, one block of "Key = value" lines each.
    std::istringstream in(listing);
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
            entries.push_back({});
            current = &entries.back();
            current->path = line.substr(7);
        } else if (current && line.rfind("Folder = ", 0) == 0) {
            current->folder = line.substr(9) == "+";
        } else if (current && line.rfind("Size = ", 0) == 0) {
            current->sized = ParseSize(line.substr(7), current->size);
        } else if (current && line.rfind("Packed Size = ", 0) == 0) {
            ParseSize(line.substr(14), current->packedSize);
        } else if (current && line.rfind("Attributes = ", 0) == 0) {
            // The Unix mode, where the archive keeps one, as ls shows it.
            std::istringstream words(line.substr(13));
            std::string word;
            while (words >> word) {
                if (word.size() != 10) continue;
                if (word[0] == 'l') current->link = true;
                if (word[0] == 'c' || word[0] == 'b' || word[0] == 'p' || word[0] == 's') current->special = true;
            }
        }
    }
    return inEntries;
}

bool IsSafeZipEntry(const ZipEntry& entry) {
    const std::string& p = entry.path;
    if (entry.link || p.empty()) return false;
    if (p[0] == '/' || p[0] == '\\') return false;
    if (p.size() >= 2 && p[1] == ':') return false;  // a drive letter
    for (const std::string& part : PathParts(p))
        if (part == "..") return false;
    return true;
}

std::uint64_t ZipUnpackTotalBound(const ZipUnpackLimits& limits, std::uint64_t archiveBytes) {
    const std::uint64_t ratio = limits.maxRatio == 0 ? 1 : limits.maxRatio;
    // Saturating: a bound past what 64 bits hold is no bound below maxBytes.
    if (archiveBytes > (UINT64_MAX - limits.archiveSlack) / ratio) return limits.maxBytes;
    return std::min(limits.maxBytes, archiveBytes * ratio + limits.archiveSlack);
}

ZipExtractResult CheckZipListing(const std::vector<ZipEntry>& entries, const ZipUnpackLimits& limits,
                                 std::uint64_t archiveBytes, std::string* reason) {
    const auto tooLarge = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return ZipExtractResult::TooLarge;
    };
    if (entries.size() > limits.maxEntries)
        return tooLarge("it holds " + std::to_string(entries.size()) + " files and folders, more than the " +
                        std::to_string(limits.maxEntries) + " allowed.");
    // Names of files, to find an entry below one: 7-Zip could write it
    // through a link of that name. A name given twice could replace a link too.
    std::set<std::string> files, all;
    for (const ZipEntry& e : entries) {
        if (!IsSafeZipEntry(e)) return ZipExtractResult::Unsafe;
        std::string joined;
        for (const std::string& part : PathParts(e.path)) joined += (joined.empty() ? "" : "/") + part;
        if (!all.insert(joined).second) return ZipExtractResult::Unsafe;
        if (!e.folder) files.insert(joined);
    }
    for (const std::string& name : all)
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            if (files.count(name.substr(0, slash)) != 0) return ZipExtractResult::Unsafe;
    const std::uint64_t totalBound = ZipUnpackTotalBound(limits, archiveBytes);
    const std::string beyond = "it would unpack to more than " + ZipAmountText(limits.maxBytes) + ".";
    std::uint64_t total = 0;
    for (const ZipEntry& e : entries) {
        if (e.special) return ZipExtractResult::Special;
        if (e.folder) continue;
        if (!e.sized) return tooLarge("its listing gives no size for " + e.path + ".");
        if (e.size > limits.maxBytes) return tooLarge(beyond);
        total += e.size;
        if (total > limits.maxBytes) return tooLarge(beyond);
        // A file packed far more tightly than real files pack is a bomb, however small the archive.
        if (e.size > limits.ratioSlack && (e.size - limits.ratioSlack + limits.maxRatio - 1) / limits.maxRatio > e.packedSize)
            return tooLarge("its file " + e.path + " unpacks to " + ZipAmountText(e.size) + " from " +
                            ZipAmountText(e.packedSize) + ", more than " + std::to_string(limits.maxRatio) +
                            " times as much: real files do not pack that tightly.");
    }
    // So is an archive whose files together unpack to far more than it holds.
    if (total > totalBound)
        return tooLarge("it would unpack to " + ZipAmountText(total) + " from an archive of " +
                        ZipAmountText(archiveBytes) + ", more than " + std::to_string(limits.maxRatio) +
                        " times its size.");
    return ZipExtractResult::Done;
}

ZipExtractResult UnpackZipPrivately(const std::string& zipPath, const std::string& parentFolder,
                                    const ZipUnpackLimits& limits, std::string& unpacked,
                                    std::vector<ZipEntry>* entries, std::string* reason) {
    unpacked.clear();
    const std::string program = FindSevenZipProgram();
    if (program.empty()) return ZipExtractResult::NoProgram;
    std::vector<ZipEntry> listing;
    if (!ListZipEntries(zipPath, listing)) return ZipExtractResult::Failed;
    std::error_code sizeError;
    const std::uint64_t archiveBytes = std::filesystem::file_size(zipPath, sizeError);
    if (sizeError) return ZipExtractResult::Failed;
    const ZipExtractResult judged = CheckZipListing(listing, limits, archiveBytes, reason);
    if (judged != ZipExtractResult::Done) return judged;
    const std::uint64_t writtenBound = ZipUnpackTotalBound(limits, archiveBytes);

    // A new folder nobody else can reach: nothing in it is used or moved out
    // before all of it has been looked at.
    const std::string folder = MakePrivateFolder(parentFolder, ".unzip-");
    if (folder.empty()) return ZipExtractResult::Failed;
    const auto withinBounds = [&](const FolderTreeCensus& written) {
        return written.fileBytes <= writtenBound && written.entries <= limits.maxEntries;
    };
    const ChildProcessResult run =
        RunChildProcessWatched(program, {"x", "-tzip", "-y", "-bd", "-o" + folder, "--", zipPath}, SevenZipTimeoutMs,
                               kUnpackWatchMs, [&] { return withinBounds(CountFolderTree(folder)); });
    ZipExtractResult result = ZipExtractResult::Done;
    if (run.stopped) {
        result = ZipExtractResult::TooLarge;
    } else if (!run.Succeeded()) {
        result = ZipExtractResult::Failed;
    } else {
        const FolderTreeCensus written = CountFolderTree(folder);
        if (!written.complete) result = ZipExtractResult::Failed;
        else if (written.links) result = ZipExtractResult::Unsafe;
        else if (written.specials) result = ZipExtractResult::Special;
        else if (!withinBounds(written)) result = ZipExtractResult::TooLarge;
    }
    if (result != ZipExtractResult::Done) {
        if (result == ZipExtractResult::TooLarge && reason)
            *reason = "while it unpacked it wrote more than its listing declared, past the bound of " +
                      ZipAmountText(writtenBound) + " (or of " + std::to_string(limits.maxEntries) +
                      " files and folders).";
        RemoveFolderTree(folder);
        return result;
    }
    unpacked = folder;
    if (entries) *entries = std::move(listing);
    return result;
}
