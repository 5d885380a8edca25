#include "io/rewrite/CruiseTextCodec.h"

#include <cstdio>

#include "document/model/DocumentTextOutput.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/CruiseFileAppend.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "platform/UserFile.h"

int WriteCruiseTextToPath(CQuorvelDoc& doc, const std::string& path, const CruiseTextSelection& s) {
    const UserFileResult written = WriteThroughTextFile(UserFileWriter::CruiseText, doc, path, [&] {
        return WriteCruiseTextFile(doc, s.format, s.selector, s.categoryACount, s.categoryA, s.categoryBCount,
                                   s.categoryB, s.keepZeroDbhCurrent, s.keepZeroDbhPrevious, s.stripMeasurementIds,
                                   s.copyPreviousDbh) == 0;
    });
    if (written.Ok()) return kTextDone;
    return written.Refused() ? kTextFileFailed : kTextContentFailed;
}

int ReadCruiseTextFromPath(CQuorvelDoc& doc, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return kTextFileFailed;
    std::FILE* previous = doc.InputFile;
    doc.InputFile = file;
    std::int32_t errors = 0;
    const int result = ReadCruiseTextFile(doc, nullptr, &errors, 0) == 0 ? kTextDone : kTextContentFailed;
    doc.InputFile = previous;
    std::fclose(file);
    return result;
}

void InstallCruiseTextCodec() {
    CruiseTextCodec codec = GetCruiseTextCodec();
    codec.write = WriteCruiseTextToPath;
    codec.read = ReadCruiseTextFromPath;
    codec.append = [](CQuorvelDoc& doc, const std::vector<std::string>& paths) {
        return AppendCruiseTextFiles(doc, paths, 0);
    };
    SetCruiseTextCodec(codec);
}
