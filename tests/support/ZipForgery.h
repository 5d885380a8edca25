#pragma once
// Zip archives that lie about their members, as a hostile file would.
#include <cstdint>
#include <string>

#include "tests/support/TestSupport.h"

namespace qvtest {

// Patches the uncompressed size of every entry named member (local header
// and central directory) to size.
inline void ForgeMemberSize(const std::string& path, const std::string& member, std::uint32_t size) {
    std::string bytes = ReadFileBytes(path);
    const auto put = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    for (std::size_t at = bytes.find(member); at != std::string::npos; at = bytes.find(member, at + 1)) {
        if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0) put(at - 46 + 24);
        else if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0) put(at - 30 + 22);
    }
    WriteFileBytes(path, bytes);
}

}  // namespace qvtest
