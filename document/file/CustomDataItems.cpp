#include "document/file/CustomDataItems.h"

#include <limits>

#include "document/model/QuorvelDoc.h"

namespace {

bool WriteItem(CFile& file, std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    const std::uint8_t length[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                    static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
    return file.IsOpen() && file.Seek(offset, CFile::begin) && file.Write(length, 4) &&
           (bytes.empty() || file.Write(bytes.data(), bytes.size())) && file.Flush();
}

}  // namespace

bool ReadCustomDataItem(CQuorvelDoc& doc, std::uint32_t offset, std::size_t maxLength,
                        std::vector<std::uint8_t>& bytes) {
    CFile& file = doc.CustomDataFile2;
    std::uint8_t length[4];
    if (!file.IsOpen() || !file.Seek(offset, CFile::begin) || !file.ReadExact(length, 4)) return false;
    const std::uint32_t n = length[0] | (length[1] << 8) | (length[2] << 16) | (static_cast<std::uint32_t>(length[3]) << 24);
    if (n > maxLength) return false;
    bytes.resize(n);
    return n == 0 || file.ReadExact(bytes.data(), n);
}

std::int64_t AppendCustomDataItem(CQuorvelDoc& doc, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > kMaxCustomDataItem || doc.CustomDataWritePos < 0) return -1;
    const std::uint64_t end = static_cast<std::uint64_t>(doc.CustomDataWritePos) + 4 + bytes.size();
    if (end > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    const auto at = static_cast<std::uint32_t>(doc.CustomDataWritePos);
    if (!WriteItem(doc.CustomDataFile2, at, bytes)) return -1;
    doc.CustomDataWritePos = static_cast<std::int32_t>(end);
    return at;
}

bool OverwriteCustomDataItem(CQuorvelDoc& doc, std::uint32_t offset, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > kMaxCustomDataItem) return false;
    return WriteItem(doc.CustomDataFile2, offset, bytes);
}
