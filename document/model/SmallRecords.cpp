#include "document/model/SmallRecords.h"

#include "platform/Archive.h"

#include <algorithm>
#include <cstring>

void PolygonRingOrHoleQV::Clear() {
    x.clear();
    x.shrink_to_fit();
    y.clear();
    y.shrink_to_fit();
    kind = 0;
    pointCount = 0;
}

void PolygonRingOrHoleQV::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Both arrays hold pointCount values whenever pointCount is above 0;
        // a record that breaks that is written with the vertices it has.
        const std::size_t held = std::min(x.size(), y.size());
        const std::int32_t count =
            pointCount > 0 ? static_cast<std::int32_t>(std::min<std::size_t>(pointCount, held)) : 0;
        ar << count << kind;
        for (std::int32_t i = 0; i < count; ++i) ar << x[i] << y[i];
        return;
    }
    std::int32_t count = 0;
    std::uint8_t k = 0;
    ar >> count >> k;
    std::vector<double> xs;
    std::vector<double> ys;
    // Grow vertex by vertex: a damaged count meets the end of the stream
    // before it can ask for a huge allocation.
    for (std::int32_t i = 0; i < count; ++i) {
        double a = 0.0;
        double b = 0.0;
        ar >> a >> b;
        xs.push_back(a);
        ys.push_back(b);
    }
    x = std::move(xs);
    y = std::move(ys);
    kind = k;
    pointCount = count > 0 ? count : 0;
}

void TreeExtraBytes::Clear() {
    bytes.clear();
    bytes.shrink_to_fit();
    length = 0;
}

void TreeExtraBytes::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const std::uint8_t n =
            static_cast<std::uint8_t>(std::min<std::size_t>(length, bytes.size()));
        ar << present << n;
        if (n > 0) ar.Write(bytes.data(), n);
        return;
    }
    Clear();
    std::uint8_t storedPresent = 0;
    ar >> storedPresent;
    if (storedPresent != 0) {
        std::uint8_t n = 0;
        ar >> n;
        if (n > 0) {
            std::vector<std::uint8_t> block(n);
            ar.Read(block.data(), n);
            bytes = std::move(block);
            length = n;
        }
    }
    present = 1;
}

void EncodeCustomDataRef(double* cell, std::uint16_t byteCount, std::uint32_t storeOffset,
                         std::uint8_t refFlag) {
    unsigned char raw[8];
    std::memcpy(raw, cell, sizeof raw);
    raw[0] = static_cast<unsigned char>(byteCount & 0xFF);
    raw[1] = static_cast<unsigned char>(byteCount >> 8);
    for (int i = 0; i < 4; ++i) raw[2 + i] = static_cast<unsigned char>((storeOffset >> (8 * i)) & 0xFF);
    raw[6] = refFlag;
    std::memcpy(cell, raw, sizeof raw);
}

void DecodeCustomDataRef(double cell, std::uint16_t* byteCount, std::uint32_t* storeOffset,
                         std::uint8_t* refFlag) {
    unsigned char raw[8];
    std::memcpy(raw, &cell, sizeof raw);
    *byteCount = static_cast<std::uint16_t>(raw[0] | (raw[1] << 8));
    std::uint32_t offset = 0;
    for (int i = 0; i < 4; ++i) offset |= static_cast<std::uint32_t>(raw[2 + i]) << (8 * i);
    *storeOffset = offset;
    *refFlag = raw[6];
}
