// Feeds arbitrary text to the parse of 7-Zip's technical listing of an
// uploaded zip and to the checks that refuse a zip on its listing (names that
// leave the folder, links and special files, sizes and packing ratios past
// the bounds). The parse and the checks must end with a judgement, never
// crash, hang or read out of bounds; 7-Zip itself is not run. The first byte
// picks lowered bounds and a small archive size, so that the size and ratio
// checks meet their edges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/devices/SevenZip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string listing(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<ZipEntry> entries;
    if (!ParseZipListing(listing, entries)) return 0;
    for (const ZipEntry& entry : entries) IsSafeZipEntry(entry);
    ZipUnpackLimits limits;
    if (data[0] & 1) {
        limits.maxBytes = 1000;
        limits.maxRatio = 1 + (data[0] >> 4);
        limits.ratioSlack = (data[0] >> 1) & 7;
        limits.maxEntries = 8;
    }
    std::string reason;
    // The archive's size: the input's, or a small one with lowered bounds.
    CheckZipListing(entries, limits, (data[0] & 1) ? data[0] >> 2 : size, &reason);
    return 0;
}
