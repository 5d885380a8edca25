// Feeds arbitrary bytes to the dBASE table reader. Opening must end open or
// refused, and reading every record and field must stay inside the records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "io/gis/DbaseTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzWorkPath("Z_dbffuzz.dbf");
    static const std::string codePage = FuzzWorkPath("Z_dbffuzz.cpg");
    if (!WriteFuzzFile(path, data, size)) return 0;
    // An odd length reads the texts as UTF-8, as a code page file can ask.
    WriteFuzzFile(codePage, size % 2 == 1 ? std::string("UTF-8") : std::string("1252"));
    CDBaseFile table;
    if (table.Open(path, 1) != 1) return 0;
    for (int guard = 0; guard < 100000 && table.CurrentRecord() >= 0; ++guard) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            table.GetFieldValue(static_cast<unsigned>(c));
            const std::string name = table.Fields()[static_cast<std::size_t>(c)].Name();
            table.GetFieldText(name);
            table.GetFieldNumber(name);
        }
        if (table.ReadNextRecord() != 1) break;
    }
    table.ReadRecord(0);
    table.ReadRecord(-1);
    return 0;
}
