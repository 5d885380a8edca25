// Feeds arbitrary bytes to the external cruise import as one exchange source
// file: a SQLite database (.db), the route that also unpacks the template or
// package the database may carry in its QVT table, or with QV_FUZZ_WORKBOOK a
// workbook (.xlsx) whose sheets are the tables. An import must end imported
// or refused with its code, never crash, hang, read out of bounds or take
// memory out of all proportion to the input. The first byte picks the
// program's unit system; the document is put back after every input, and a
// template taken from a database is given up for a new document so that the
// next input starts from the same one.
#include <cstddef>
#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = QuietFuzzDocument("Z_exfuzz_");
    MeasurementSystem = data[0] & 1;
    static const std::string path = FuzzWorkPath(kSourceName);
    if (!WriteFuzzFile(path, data + 1, size - 1)) return 0;
    {
        ImportRollback rollback(doc);
        ImportExternalCruiseFromPath(doc, path);
        rollback.Restore();
    }
    if (!doc.TemplatePath.empty() || !doc.GetPathName().empty()) doc.OnNewDocument();
    MeasurementSystem = 0;
    return 0;
}
