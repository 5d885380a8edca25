#include "io/devices/DeviceFiles.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "platform/File.h"
#include "platform/UserFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

bool ReplaceFileWithBytes(const std::string& path, const std::string& bytes) {
    return WriteUserFileBytes(UserFileWriter::DevicePackage, path, bytes).Ok();
}

std::string MakePrivateFolder(const std::string& parent, const std::string& hint) {
    CreateDirectoryPath(parent);
    std::string pattern = parent + "/" + InstanceFilePrefix + hint + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return std::string(buffer.data());
}

void RemoveFolderTree(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

namespace {

namespace fs = std::filesystem;

// The entries below a folder in walking order (a folder before what it
// holds), as paths relative to it; false when part of it could not be read.
bool EntriesBelow(const std::string& folder, std::vector<fs::path>& entries) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        entries.push_back(it->path().lexically_relative(folder));
    return !ec;
}

enum class EntryKind { Missing, Folder, File, Other };

EntryKind KindOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISREG(st.st_mode) && st.st_nlink == 1) return EntryKind::File;
    return EntryKind::Other;
}

}  // namespace

FolderTreeCensus CountFolderTree(const std::string& folder) {
    FolderTreeCensus census;
    std::vector<fs::path> entries;
    census.complete = EntriesBelow(folder, entries);
    census.entries = entries.size();
    for (const fs::path& rel : entries) {
        struct stat st {};
        if (::lstat((fs::path(folder) / rel).c_str(), &st) != 0) {
            census.complete = false;
        } else if (S_ISLNK(st.st_mode)) {
            census.links = true;
        } else if (S_ISREG(st.st_mode)) {
            census.fileBytes += static_cast<std::uint64_t>(st.st_size);
            if (st.st_nlink != 1) census.specials = true;
        } else if (!S_ISDIR(st.st_mode)) {
            census.specials = true;
        }
    }
    return census;
}

bool NamesAlreadyBelow(const std::string& from, const std::string& to, std::vector<std::string>& existing) {
    existing.clear();
    const EntryKind top = KindOf(to);
    if (top != EntryKind::Missing && top != EntryKind::Folder) return false;
    std::vector<fs::path> entries;
    if (!EntriesBelow(from, entries)) return false;
    for (const fs::path& rel : entries) {
        const EntryKind source = KindOf(fs::path(from) / rel);
        const EntryKind there = KindOf(fs::path(to) / rel);
        if (source != EntryKind::Folder && source != EntryKind::File) return false;
        if (there == EntryKind::Missing) continue;
        if (there != source) return false;
        if (there == EntryKind::File) existing.push_back(rel.string());
    }
    return true;
}

bool MoveTreeInto(const std::string& from, const std::string& to, std::string* why) {
    std::vector<fs::path> entries;
    if (!EntriesBelow(from, entries)) return false;
    std::error_code ec;
    fs::create_directory(to, ec);
    if (KindOf(to) != EntryKind::Folder) return false;
    for (const fs::path& rel : entries) {
        const fs::path source = fs::path(from) / rel, target = fs::path(to) / rel;
        const EntryKind kind = KindOf(source);
        if (kind == EntryKind::Folder) {
            // Made anew rather than renamed, so the folder gets the user's usual mode.
            fs::create_directory(target, ec);
            if (KindOf(target) != EntryKind::Folder) return false;
        } else if (kind != EntryKind::File) {
            return false;
        } else {
            // The user's file of the same name is replaced by the one
            // writer's rule: a link or a read-only file there is refused.
            const UserFileResult put = CopyToUserFile(UserFileWriter::DevicePackage, source.string(), target.string());
            if (!put.Ok()) {
                if (why != nullptr) *why = put.Why();
                return false;
            }
            fs::remove(source, ec);
        }
    }
    return true;
}
