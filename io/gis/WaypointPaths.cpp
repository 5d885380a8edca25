#include "io/gis/WaypointPaths.h"

#include "core/PathHelpers.h"
#include "core/StringHelpers.h"
#include "platform/File.h"

#include <filesystem>

namespace {

// Position of the dot of the file name's final extension, or npos.
std::size_t FinalDot(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
    return dot;
}

}  // namespace

std::string BasePathOf(const std::string& path) {
    const std::size_t dot = FinalDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string WithFormatExtension(const std::string& path, const std::string& extension) {
    const std::size_t dot = FinalDot(path);
    if (dot != std::string::npos && EqualsNoCase(path.substr(dot), extension)) return path;
    return BasePathOf(path) + extension;
}

std::string FindFileAnyCase(const std::string& base, const std::string& extension) {
    const std::string exact = base + extension;
    if (CFile::Exists(exact)) return exact;
    std::error_code ec;
    const std::filesystem::path basePath(base);
    const std::filesystem::path folder = basePath.has_parent_path() ? basePath.parent_path() : ".";
    const std::string wanted = basePath.filename().string() + extension;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == wanted.size() && name.compare(0, name.size() - extension.size(), wanted, 0,
                                                         wanted.size() - extension.size()) == 0 &&
            EqualsNoCase(name, wanted) && entry.is_regular_file(ec))
            return entry.path().string();
    }
    return exact;
}

FileSetWriter::FileSetWriter(std::vector<std::string> targets) : targets_(std::move(targets)) {
    for (const std::string& t : targets_) temps_.push_back(t + ".part");
}

FileSetWriter::~FileSetWriter() {
    if (!done_) Discard();
}

bool FileSetWriter::Commit() {
    done_ = true;
    bool ok = true;
    for (std::size_t i = 0; i < targets_.size(); ++i) ok = CFile::Rename(temps_[i], targets_[i]) && ok;
    if (!ok) Discard();
    return ok;
}

void FileSetWriter::Discard() {
    done_ = true;
    for (const std::string& t : temps_) CFile::Remove(t);
}
