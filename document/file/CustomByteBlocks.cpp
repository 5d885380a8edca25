#include "document/file/CustomByteBlocks.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"

void StoreCustomBlobField(CQuorvelDoc& doc, int fieldType, double value, CArchive& ar) {
    if (fieldType != kCustomBlobFieldType) return;
    std::uint16_t count = 0;
    std::uint32_t offset = 0;
    std::uint8_t flag = 0;
    DecodeCustomDataRef(value, &count, &offset, &flag);
    if (flag != 0 || count == 0) return;

    CFile& file = doc.CustomDataFile2;
    std::vector<std::uint8_t> bytes(count);
    std::uint8_t lengthBytes[4];
    if (!file.IsOpen() || !file.Seek(offset, CFile::begin) || !file.ReadExact(lengthBytes, 4) ||
        !file.ReadExact(bytes.data(), count))
        throw CArchiveException(CArchiveException::genericException, "custom data block unreadable");
    ar << std::uint16_t{0} << count;
    ar.Write(bytes.data(), count);
}

void LoadCustomBlobField(CQuorvelDoc& doc, int fieldType, double& value, CArchive& ar) {
    if (fieldType != kCustomBlobFieldType) return;
    std::uint16_t count = 0;
    std::uint32_t offset = 0;
    std::uint8_t flag = 0;
    DecodeCustomDataRef(value, &count, &offset, &flag);
    if (flag != 0 || count == 0) {
        value = 0.0;
        return;
    }

    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    ar >> tag >> length;
    // Our writer always repeats the reference's length; any other value means
    // the reference and its block do not belong together.
    if (length != count) throw CArchiveException(CArchiveException::badSchema, "custom block length");
    if (ar.RemainingBytes() < count) throw CArchiveException(CArchiveException::endOfFile);
    std::vector<std::uint8_t> bytes(count);
    ar.Read(bytes.data(), count);

    if (doc.CustomDataWritePos < 0 ||
        static_cast<std::uint64_t>(doc.CustomDataWritePos) + 4 + count >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        throw CArchiveException(CArchiveException::badSchema, "custom data store full");
    const auto at = static_cast<std::uint32_t>(doc.CustomDataWritePos);
    const std::uint32_t n = count;
    const std::uint8_t lengthBytes[4] = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                         0, 0};
    CFile& file = doc.CustomDataFile2;
    if (!file.IsOpen() || !file.Seek(at, CFile::begin) || !file.Write(lengthBytes, 4) ||
        !file.Write(bytes.data(), count) || !file.Flush())
        throw CArchiveException(CArchiveException::genericException, "custom data block unwritable");
    // The end moves only once the entry is in place.
    doc.CustomDataWritePos += static_cast<std::int32_t>(count) + 4;
    EncodeCustomDataRef(&value, count, at, 0);
}
