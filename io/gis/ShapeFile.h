#pragma once
// The byte records of ESRI shapefiles (.shp main file, .shx index): the
// 100-byte main header, the 8-byte record header / index entry, the point
// and the polygon content. File code, header words, file length and record
// header integers are big-endian; everything else little-endian. In memory
// every value is in the machine's order.
//
// Reads return the number of bytes read when the whole structure came (100,
// 8, 20, ...), else 0. Writes return 1 when every byte was written, else 0.
// Each command makes its own instances.
#include <cstdint>
#include <vector>

#include "platform/File.h"

// The four bytes of the value in reverse order; its own inverse.
std::int32_t SwapInt32(std::int32_t value);

inline constexpr std::int32_t kShapeFileCode = 9994;
inline constexpr std::int32_t kShapeVersion = 1000;
inline constexpr std::int32_t kShapeTypePoint = 1;
inline constexpr std::int32_t kShapeTypePolygon = 5;
inline constexpr int kShapeMainHeaderBytes = 100;
inline constexpr int kShapeRecordHeaderBytes = 8;
inline constexpr int kShapePointBytes = 20;

struct CShpMainHeader {
    std::int32_t fileCode = kShapeFileCode;
    std::int32_t unused[5] = {0, 0, 0, 0, 0};
    std::int32_t fileLength = 0;  // 16-bit words, header included
    std::int32_t version = kShapeVersion;
    std::int32_t shapeType = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double zMin = 0, zMax = 0, mMin = 0, mMax = 0;

    int Write(CFile& file) const;
    int Read(CFile& file);
};

// A .shp record header (record number from 1, content length in words) or a
// .shx index entry (offset in words, content length in words).
struct CShpRecordHeader {
    std::int32_t first = 0;
    std::int32_t contentLength = 0;

    int Write(CFile& file) const;
    int Read(CFile& file);
};

struct CShpPoint {
    std::int32_t shapeType = kShapeTypePoint;
    double x = 0.0;
    double y = 0.0;

    int Write(CFile& file) const;
    int Read(CFile& file);
};

struct CShpPolygon {
    std::int32_t shapeType = kShapeTypePolygon;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::int32_t partCount = 0;
    std::int32_t pointCount = 0;
    std::vector<std::int32_t> partStarts;
    std::vector<double> pointXY;  // X, Y of each point

    // Reads one polygon's content. Counts that are negative, that the rest
    // of the file cannot hold, or part starts that decrease or pass the point
    // count make the read fail (0) with no arrays kept.
    int Read(CFile& file);
    // Copies part p with its closing point into x and y; the vertex count
    // leaves the closing point out. 1 when the part has more than two
    // vertices; 0 otherwise (and with empty arrays when there is no part p).
    int GetPart(int part, int* vertexCount, std::vector<double>* x, std::vector<double>* y) const;
    void FreeArrays();
};
