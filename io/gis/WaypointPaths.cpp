#include "io/gis/WaypointPaths.h"

#include "core/PathHelpers.h"
#include "core/StringHelpers.h"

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

std::string FindExistingFileAnyCase(const std::string& base, const std::string& extension) {
    namespace fs = std::filesystem;
    const fs::path wanted = base + extension;
    std::error_code ec;
    if (fs::is_regular_file(wanted, ec)) return wanted.string();
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    const std::string name = UpperAscii(wanted.filename().string());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && UpperAscii(it->path().filename().string()) == name)
            return it->path().string();
    }
    return std::string();
}

std::string FindFileAnyCase(const std::string& base, const std::string& extension) {
    std::string found = FindExistingFileAnyCase(base, extension);
    return found.empty() ? base + extension : found;
}
