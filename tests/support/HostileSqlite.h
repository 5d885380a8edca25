#pragma once
// A rollback journal as a stranger could leave it beside a SQLite database:
// a valid header (no pages to put back) whose last bytes name a
// super-journal. SQLite, opening the database for writing, rolls the journal
// back and then deletes the file named there when no journal of its list still
// points at it; `superJournal` stands for a user's file such a journal would
// take with it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace qvtest {

inline void AppendBigEndian32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Writes database + "-journal"; the database must already be there.
inline void WriteHotJournal(const std::filesystem::path& database, const std::filesystem::path& superJournal) {
    static const char kMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    const std::string image = ReadFileBytes(database);
    // The page size as the database header gives it (1 stands for 65536).
    std::uint32_t pageSize = image.size() >= 18 ? (static_cast<unsigned char>(image[16]) << 8) |
                                                      static_cast<unsigned char>(image[17])
                                                : 4096;
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512) pageSize = 4096;
    std::string journal(kMagic, 8);
    AppendBigEndian32(journal, 0);  // no page records
    AppendBigEndian32(journal, 0x5EED);  // checksum nonce
    AppendBigEndian32(journal, static_cast<std::uint32_t>(image.size() / pageSize));
    AppendBigEndian32(journal, 4096);  // sector size
    AppendBigEndian32(journal, pageSize);
    journal.resize(4096, '\0');
    const std::string name = std::filesystem::absolute(superJournal).string();
    std::uint32_t sum = 0;
    for (const char c : name) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    AppendBigEndian32(journal, 0x40000000u / pageSize + 1);  // the lock-byte page
    journal += name;
    AppendBigEndian32(journal, static_cast<std::uint32_t>(name.size()));
    AppendBigEndian32(journal, sum);
    journal.append(kMagic, 8);
    WriteFileBytes(database.string() + "-journal", journal);
}

}  // namespace qvtest
