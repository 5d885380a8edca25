#pragma once
// Small records of the document with archive formats of their own: a ring or
// hole of the tract boundary, the opaque extra byte block of a tree row, and
// the custom-data reference packed into a numeric custom-field cell.
#include <cstdint>
#include <vector>

class CArchive;

// One ring (kind 0) or hole (any other kind) of the tract boundary polygon.
class PolygonRingOrHoleQV {
public:
    // Releases both coordinate arrays; kind and point count become 0.
    void Clear();
    void Serialize(CArchive& ar);

    std::uint8_t kind = 0;
    std::int32_t pointCount = 0;
    std::vector<double> x;  // pointCount values, or empty
    std::vector<double> y;  // pointCount values, or empty
};

// The opaque byte block that a tree row may carry in a document file; kept
// with its row and written back unchanged.
class TreeExtraBytes {
public:
    static constexpr int MaxLength = 255;

    // Releases the block; present stays as it is.
    void Clear();
    void Serialize(CArchive& ar);

    std::uint8_t present = 1;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> bytes;  // length bytes, or empty
};

// A custom-data reference: bytes 0-1 byte count, 2-5 store offset, 6 flag
// (little-endian) inside the eight bytes of a double cell; byte 7 is left as
// it was. The cell is a bit container here, not a number.
void EncodeCustomDataRef(double* cell, std::uint16_t byteCount, std::uint32_t storeOffset,
                         std::uint8_t refFlag);
void DecodeCustomDataRef(double cell, std::uint16_t* byteCount, std::uint32_t* storeOffset,
                         std::uint8_t* refFlag);
