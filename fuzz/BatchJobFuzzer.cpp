// Feeds arbitrary text to the batch import as a batch job file: each line is
// read, told apart (blank, comment, job, malformed) and a job line checked,
// as the batch run does before it carries a job out; no job is run. The
// reading and the checks must end with each line accepted or its errors
// written, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/imports/BatchImport.h"
#include "io/imports/TextLineFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQuorvelDoc& doc = QuietFuzzDocument("Z_qvbfuzz_");
    static const std::string path = FuzzWorkPath("Z_qvbfuzz.qvb");
    static std::FILE* const errors = std::fopen("/dev/null", "wb");
    if (!WriteFuzzFile(path, data, size)) return 0;
    CFileExt batch;
    if (!batch.Open(path, CFile::modeRead)) return 0;
    BatchErrorLog log(errors);
    std::string line;
    std::vector<std::string> fields;
    while (CFileExt::ReadTextLine(batch, line, 1) == 1) {
        ++log.line;
        if (ClassifyBatchLine(line, fields) == BatchLineKind::Job) {
            BatchJobLine job;
            CheckBatchJobLine(doc, fields, job, log);
        }
    }
    batch.Abort();
    return 0;
}
