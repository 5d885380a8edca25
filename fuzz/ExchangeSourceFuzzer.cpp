// Feeds arbitrary bytes to the external cruise import as one exchange source
// file: a SQLite database (.db), the route that also unpacks the template or
// package the database may carry in its QVT table, or with QV_FUZZ_WORKBOOK a
// workbook (.xlsx) whose sheets are the tables. An import must end imported
// or refused with its code, never crash, hang, read out of bounds or take
// memory out of all proportion to the input. A database input is a set of
// three files cut at the separator lines: the database, the -journal and the
// -wal beside it (an empty part: no such file). A rollback journal is never
// to be replayed, since replaying one deletes the super-journal its last bytes
// name: every super-journal record a journal ends with is pointed at a canary
// file of the process's own, and a canary gone after an input stops the run
// like a crash (and keeps a mutated name from reaching any other file). The
// first byte picks the
// program's unit system; the document is put back after every input, and a
// template taken from a database is given up for a new document so that the
// next input starts from the same one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/database/ExternalCruiseImport.h"

#ifdef QV_FUZZ_WORKBOOK
constexpr const char* kSourceName = "Z_exfuzz.xlsx";
#else
constexpr const char* kSourceName = "Z_exfuzz.db";
#endif

#ifndef QV_FUZZ_WORKBOOK
namespace {

constexpr char kJournalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void PutBigEndian32(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// The journal with the super-journal record it ends with (page number, name,
// length, checksum, magic) naming the canary in place of its own name.
std::string PointSuperJournalAt(std::string journal, const std::string& canary) {
    if (journal.size() < 20 || journal.compare(journal.size() - 8, 8, kJournalMagic, 8) != 0) return journal;
    const std::uint32_t length = BigEndian32(journal, journal.size() - 16);
    if (length == 0 || length > journal.size() - 20) return journal;
    const std::size_t start = journal.size() - 16 - length;
    const std::uint32_t page = BigEndian32(journal, start - 4);
    journal.resize(start - 4);
    PutBigEndian32(journal, page);
    journal += canary;
    std::uint32_t sum = 0;
    for (const char c : canary) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    PutBigEndian32(journal, static_cast<std::uint32_t>(canary.size()));
    PutBigEndian32(journal, sum);
    journal.append(kJournalMagic, 8);
    return journal;
}

// Writes a part of the set as the file, or removes the file for an empty part.
bool WriteSetPart(const std::string& path, const std::string& bytes) {
    if (!bytes.empty()) return WriteFuzzFile(path, bytes);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return true;
}

}  // namespace
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = QuietFuzzDocument("Z_exfuzz_");
    MeasurementSystem = data[0] & 1;
    static const std::string path = FuzzWorkPath(kSourceName);
#ifdef QV_FUZZ_WORKBOOK
    if (!WriteFuzzFile(path, data + 1, size - 1)) return 0;
#else
    static const std::string canary = FuzzWorkPath("Z_exfuzz_canary.qvd");
    const std::vector<std::string> parts = SplitFuzzParts(data + 1, size - 1, 3);
    if (!WriteFuzzFile(canary, std::string("a user's cruise")) || !WriteSetPart(path, parts[0]) ||
        !WriteSetPart(path + "-journal", PointSuperJournalAt(parts[1], canary)) ||
        !WriteSetPart(path + "-wal", parts[2]))
        return 0;
#endif
    {
        ImportRollback rollback(doc);
        ImportExternalCruiseFromPath(doc, path);
        rollback.Restore();
    }
    if (!doc.TemplatePath.empty() || !doc.GetPathName().empty()) doc.OnNewDocument();
    MeasurementSystem = 0;
#ifndef QV_FUZZ_WORKBOOK
    if (!std::filesystem::exists(canary)) {
        std::fprintf(stderr, "The journal's super-journal was deleted: a rollback journal was replayed.\n");
        std::abort();
    }
#endif
    return 0;
}
