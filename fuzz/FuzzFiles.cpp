#include "fuzz/FuzzFiles.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/ProgramGlobals.h"
#include "fuzz/FuzzDocument.h"

std::string FuzzWorkPath(const std::string& name) {
    FuzzDocument("Z_fuzz_");
    return AppDataProgramFolder + "/Work/" + name;
}

bool WriteFuzzFile(const std::string& path, const void* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::vector<std::string> SplitFuzzParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string_view separator(kFuzzPartSeparator);
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (parts.size() + 1 < count) {
        const std::size_t next = all.find(separator, at);
        if (next == std::string_view::npos) break;
        parts.emplace_back(all.substr(at, next - at));
        at = next + separator.size();
    }
    parts.emplace_back(at <= all.size() ? all.substr(at) : std::string_view());
    parts.resize(count);
    return parts;
}

void AddDefaultFuzzFlags(int* argc, char*** argv, std::vector<std::string> defaults) {
    static std::vector<std::string> texts;
    static std::vector<char*> args;
    texts.clear();
    for (const std::string& flag : defaults) {
        const std::string name = flag.substr(0, flag.find('=') + 1);
        bool given = false;
        for (int i = 1; i < *argc; ++i) given = given || std::strncmp((*argv)[i], name.c_str(), name.size()) == 0;
        if (!given) texts.push_back(flag);
    }
    if (texts.empty()) return;
    args.assign(*argv, *argv + *argc);
    // Flags go before the corpus folders, right after the program's name.
    std::size_t at = 1;
    for (std::string& text : texts) args.insert(args.begin() + static_cast<std::ptrdiff_t>(at++), text.data());
    *argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    *argv = args.data();
}
