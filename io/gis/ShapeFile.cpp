#include "io/gis/ShapeFile.h"

#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "the shape records are written as held in memory");

template <typename T>
void PutLittle(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

template <typename T>
T GetLittle(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The headers' integers are big-endian: their bytes reversed from memory order.
void PutBig(unsigned char* p, std::int32_t v) { PutLittle(p, SwapInt32(v)); }

std::int32_t GetBig(const unsigned char* p) { return SwapInt32(GetLittle<std::int32_t>(p)); }

}  // namespace

std::int32_t SwapInt32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}

int CShpMainHeader::Write(CFile& file) const {
    unsigned char b[kShapeMainHeaderBytes];
    PutBig(b, fileCode);
    for (int i = 0; i < 5; ++i) PutBig(b + 4 + 4 * i, unused[i]);
    PutBig(b + 24, fileLength);
    PutLittle(b + 28, version);
    PutLittle(b + 32, shapeType);
    const double d[8] = {xMin, yMin, xMax, yMax, zMin, zMax, mMin, mMax};
    for (int i = 0; i < 8; ++i) PutLittle(b + 36 + 8 * i, d[i]);
    return file.Write(b, sizeof b) ? 1 : 0;
}

int CShpMainHeader::Read(CFile& file) {
    unsigned char b[kShapeMainHeaderBytes];
    if (!file.ReadExact(b, sizeof b)) return 0;
    fileCode = GetBig(b);
    for (int i = 0; i < 5; ++i) unused[i] = GetBig(b + 4 + 4 * i);
    fileLength = GetBig(b + 24);
    version = GetLittle<std::int32_t>(b + 28);
    shapeType = GetLittle<std::int32_t>(b + 32);
    double* d[8] = {&xMin, &yMin, &xMax, &yMax, &zMin, &zMax, &mMin, &mMax};
    for (int i = 0; i < 8; ++i) *d[i] = GetLittle<double>(b + 36 + 8 * i);
    return kShapeMainHeaderBytes;
}

int CShpRecordHeader::Write(CFile& file) const {
    unsigned char b[kShapeRecordHeaderBytes];
    PutBig(b, first);
    PutBig(b + 4, contentLength);
    return file.Write(b, sizeof b) ? 1 : 0;
}

int CShpRecordHeader::Read(CFile& file) {
    unsigned char b[kShapeRecordHeaderBytes];
    if (!file.ReadExact(b, sizeof b)) return 0;
    first = GetBig(b);
    contentLength = GetBig(b + 4);
    return kShapeRecordHeaderBytes;
}

int CShpPoint::Write(CFile& file) const {
    unsigned char b[kShapePointBytes];
    PutLittle(b, shapeType);
    PutLittle(b + 4, x);
    PutLittle(b + 12, y);
    return file.Write(b, sizeof b) ? 1 : 0;
}

int CShpPoint::Read(CFile& file) {
    unsigned char b[kShapePointBytes];
    if (!file.ReadExact(b, sizeof b)) return 0;
    shapeType = GetLittle<std::int32_t>(b);
    x = GetLittle<double>(b + 4);
    y = GetLittle<double>(b + 12);
    return kShapePointBytes;
}

int CShpPolygon::Read(CFile& file) {
    FreeArrays();
    unsigned char b[44];
    if (!file.ReadExact(b, sizeof b)) return 0;
    shapeType = GetLittle<std::int32_t>(b);
    xMin = GetLittle<double>(b + 4);
    yMin = GetLittle<double>(b + 12);
    xMax = GetLittle<double>(b + 20);
    yMax = GetLittle<double>(b + 28);
    partCount = GetLittle<std::int32_t>(b + 36);
    pointCount = GetLittle<std::int32_t>(b + 40);
    // Counts come from the file: check them against what is left of it
    // before anything is allocated.
    const std::uint64_t position = file.GetPosition();
    const std::uint64_t length = file.GetLength();
    const std::uint64_t left = length > position ? length - position : 0;
    if (partCount < 0 || pointCount < 0 ||
        4ull * static_cast<std::uint64_t>(partCount) + 16ull * static_cast<std::uint64_t>(pointCount) > left) {
        partCount = pointCount = 0;
        return 0;
    }
    std::vector<unsigned char> data(4u * static_cast<std::size_t>(partCount) +
                                    16u * static_cast<std::size_t>(pointCount));
    if (!data.empty() && !file.ReadExact(data.data(), data.size())) {
        partCount = pointCount = 0;
        return 0;
    }
    partStarts.resize(static_cast<std::size_t>(partCount));
    for (std::size_t i = 0; i < partStarts.size(); ++i) {
        partStarts[i] = GetLittle<std::int32_t>(data.data() + 4 * i);
        const std::int32_t previous = i == 0 ? 0 : partStarts[i - 1];
        if (partStarts[i] < previous || partStarts[i] > pointCount) {
            FreeArrays();
            partCount = pointCount = 0;
            return 0;
        }
    }
    pointXY.resize(2u * static_cast<std::size_t>(pointCount));
    const unsigned char* points = data.data() + 4u * static_cast<std::size_t>(partCount);
    for (std::size_t i = 0; i < pointXY.size(); ++i) pointXY[i] = GetLittle<double>(points + 8 * i);
    return static_cast<int>(44 + data.size());
}

int CShpPolygon::GetPart(int part, int* vertexCount, std::vector<double>* x, std::vector<double>* y) const {
    x->clear();
    y->clear();
    *vertexCount = 0;
    if (part < 0 || part >= partCount || static_cast<std::size_t>(part) >= partStarts.size()) return 0;
    const std::int32_t start = partStarts[static_cast<std::size_t>(part)];
    const std::int32_t end = part + 1 < partCount ? partStarts[static_cast<std::size_t>(part) + 1] : pointCount;
    for (std::int32_t i = start; i < end; ++i) {
        x->push_back(pointXY[2 * static_cast<std::size_t>(i)]);
        y->push_back(pointXY[2 * static_cast<std::size_t>(i) + 1]);
    }
    *vertexCount = end - start - 1;
    return *vertexCount > 2 ? 1 : 0;
}

void CShpPolygon::FreeArrays() {
    partStarts.clear();
    pointXY.clear();
}
