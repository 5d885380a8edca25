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

bool ReplaceFileWithBytes(const std::string& path, const std::string& bytes) {
    CFile out;
    if (!out.OpenNewBeside(path)) return false;
    const std::string temp = out.GetFilePath();
    bool ok = out.Write(bytes.data(), bytes.size());
    ok = out.Close() && ok;
    if (ok && CFile::Rename(temp, path)) return true;
    CFile::Remove(temp);
    return false;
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
