// Feeds arbitrary bytes to the workbook reader as an .xlsx file. A read must
// end with the sheets or a refusal, never crash, read out of bounds or take
// memory out of all proportion to the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "platform/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzWorkPath("Z_xlsxfuzz.xlsx");
    if (!WriteFuzzFile(path, data, size)) return 0;
    std::vector<XlsxSheetRows> sheets;
    std::string error;
    ReadXlsxSheets(path, sheets, &error);
    // The reference parser on its own, with the input's first line.
    std::string reference(reinterpret_cast<const char*>(data), size < 32 ? size : 32);
    XlsxColumnOfReference(reference);
    return 0;
}
