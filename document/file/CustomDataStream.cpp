// The custom data stream: the tail of a document file, the custom data
// scratch file copied byte for byte after the last plot, with no length and
// no marker (it runs to the end of the file).
#include <array>
#include <string>

#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"

namespace {

constexpr std::size_t kChunk = 2048;

void Report(const CQuorvelDoc& doc, int number, const char* action) {
    if (doc.SuppressMessages != 0) return;
    QuietMessageBox("An unrecoverable error (" + std::to_string(number) + ") was encountered while " + action +
                    " the document custom data");
}

}  // namespace

bool CQuorvelDoc::StoreCustomDataStream(CArchive& ar) {
    std::array<unsigned char, kChunk> buffer{};
    if (!CustomDataFile.IsOpen() || !CustomDataFile.SeekToBegin()) {
        Report(*this, 1, "storing");
        return false;
    }
    try {
        for (;;) {
            const std::size_t n = CustomDataFile.Read(buffer.data(), buffer.size());
            if (n < 1) break;
            ar.Write(buffer.data(), n);
        }
    } catch (const CArchiveException&) {
        Report(*this, 2, "storing");
        return false;
    }
    if (CustomDataFile.HasError()) {
        Report(*this, 1, "storing");
        return false;
    }
    return true;
}

// The stored copy is read to the end but not written back: while the plots,
// strata and tract were read, every block that a custom value refers to was
// appended to the scratch file again and its reference rewritten to the new
// place. Copying the stored bytes over the scratch file from offset 0 would
// leave those references pointing at other blocks' bytes.
bool CQuorvelDoc::LoadCustomDataStream(CArchive& ar) {
    std::array<unsigned char, kChunk> buffer{};
    try {
        for (;;) {
            const std::uint64_t left = ar.RemainingBytes();
            const std::size_t n = left < kChunk ? static_cast<std::size_t>(left) : kChunk;
            if (n < 1) break;
            ar.Read(buffer.data(), n);
        }
    } catch (const CArchiveException&) {
        Report(*this, 4, "restoring");
        return false;
    }
    // Bytes beyond the blocks of this document belong to an earlier one.
    const std::uint64_t end = CustomDataWritePos > 0 ? static_cast<std::uint64_t>(CustomDataWritePos) : 0;
    if (!CustomDataFile.IsOpen() || !CustomDataFile.Flush() || !CustomDataFile.SetLength(end)) {
        Report(*this, 3, "restoring");
        return false;
    }
    return true;
}
