#include "io/devices/DeviceFiles.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "platform/File.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <unistd.h>

std::string TemporaryPathBeside(const std::string& path) {
    return path + "." + InstanceFilePrefix + std::to_string(::getpid()) + ".tmp";
}

bool ReplaceFileWithBytes(const std::string& path, const std::string& bytes) {
    const std::string temp = TemporaryPathBeside(path);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            CFile::Remove(temp);
            return false;
        }
    }
    if (!CFile::Rename(temp, path)) {
        CFile::Remove(temp);
        return false;
    }
    return true;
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
