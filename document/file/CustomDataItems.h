#pragma once
// Items of the custom data scratch file that dialog-kind custom fields refer
// to: a 32-bit length, then the bytes. A reference holds a 16-bit length, so
// an item is at most 65535 bytes; every read and write is checked.
#include <cstdint>
#include <vector>

class CQuorvelDoc;

inline constexpr std::size_t kMaxCustomDataItem = 0xFFFF;

// Reads the item at offset; false when the file is not open, the stored
// length is above maxLength or the read falls short.
bool ReadCustomDataItem(CQuorvelDoc& doc, std::uint32_t offset, std::size_t maxLength,
                        std::vector<std::uint8_t>& bytes);
// Appends an item at the document's append offset and moves the offset on;
// -1 (nothing moved) when the item is too long, the file would pass 2 GB or
// a write fails.
std::int64_t AppendCustomDataItem(CQuorvelDoc& doc, const std::vector<std::uint8_t>& bytes);
// Overwrites the item at offset in place; false on a failed write or an item
// that is too long.
bool OverwriteCustomDataItem(CQuorvelDoc& doc, std::uint32_t offset, const std::vector<std::uint8_t>& bytes);
