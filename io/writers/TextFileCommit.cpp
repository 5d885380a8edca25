#include "io/writers/TextFileCommit.h"

#include "platform/FileModes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TextFileCommit WriteInPlace(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return TextFileCommit::OpenFailed;
    bool ok = write(file);
    if (std::fflush(file) != 0 || std::ferror(file) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    return ok ? TextFileCommit::Written : TextFileCommit::WriteFailed;
}

}  // namespace

TextFileCommit CommitTextFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path.empty()) return TextFileCommit::OpenFailed;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_directory(status)) return TextFileCommit::OpenFailed;
        return WriteInPlace(path, write);
    }

    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) return TextFileCommit::OpenFailed;
    const std::string temporary(name.data());
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
        fs::remove(temporary, error);
        return TextFileCommit::OpenFailed;
    }
    bool ok = write(file);
    if (std::fflush(file) != 0 || std::ferror(file) != 0) ok = false;
    if (ok && ::fsync(::fileno(file)) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    if (ok) {
        // mkstemp makes the file private; a text file for the user gets what
        // a new file gets under the umask, or the permissions of the file it replaces.
        fs::perms perms = static_cast<fs::perms>(NewFileMode());
        if (fs::exists(status)) perms = status.permissions();
        fs::permissions(temporary, perms, error);
        fs::rename(temporary, target, error);
        if (!error) return TextFileCommit::Written;
    }
    fs::remove(temporary, error);
    return TextFileCommit::WriteFailed;
}
