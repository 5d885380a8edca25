#include "document/model/DocumentTextOutput.h"

#include <cstdio>

#include "document/model/QuorvelDoc.h"

UserFileResult WriteThroughTextFile(UserFileWriter writer, CQuorvelDoc& doc, const std::string& path,
                                    const std::function<bool()>& write) {
    return WriteUserFile(writer, path, [&](std::FILE* file) {
        std::FILE* previous = doc.TextFile;
        doc.TextFile = file;
        // Put back however the writer ends.
        struct Restore {
            CQuorvelDoc& doc;
            std::FILE* previous;
            ~Restore() { doc.TextFile = previous; }
        } restore{doc, previous};
        return write();
    });
}
