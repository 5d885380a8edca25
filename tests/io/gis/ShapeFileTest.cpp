#include "io/gis/ShapeFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

template <typename T>
std::string Written(const T& record) {
    const auto path = qvtest::MakeTempDir("shp") / "out.bin";
    CFile f;
    EXPECT_TRUE(f.Open(path.string(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(record.Write(f), 1);
    f.Close();
    return qvtest::ReadFileBytes(path);
}

CFile OpenBytes(const std::string& bytes) {
    const auto path = qvtest::MakeTempDir("shp") / "in.bin";
    qvtest::WriteFileBytes(path, bytes);
    CFile f;
    EXPECT_TRUE(f.Open(path.string(), CFile::modeRead));
    return f;
}

std::string Le32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string LeDouble(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }

// Polygon content: shape type, box, counts, part starts, points.
std::string PolygonContent(std::vector<std::int32_t> parts, int points, int declaredPoints = -1) {
    std::string s = Le32(5);
    for (int i = 0; i < 4; ++i) s += LeDouble(0.0);
    s += Le32(static_cast<std::int32_t>(parts.size()));
    s += Le32(declaredPoints < 0 ? points : declaredPoints);
    for (std::int32_t p : parts) s += Le32(p);
    for (int i = 0; i < points; ++i) s += LeDouble(i) + LeDouble(10.0 * i);
    return s;
}

}  // namespace

TEST(ShapeRecords, BytesAndByteOrderOfEveryRecord) {
    CShpMainHeader header;
    header.shapeType = kShapeTypePoint;
    header.fileLength = 50 + 14 * 3;
    header.xMin = -87.5;
    const std::string main = Written(header);
    ASSERT_EQ(main.size(), 100u);
    EXPECT_EQ(main.substr(0, 4), Bytes({0x00, 0x00, 0x27, 0x0A}));
    EXPECT_EQ(main.substr(24, 4), Bytes({0x00, 0x00, 0x00, 92}));
    EXPECT_EQ(main.substr(28, 4), Bytes({0xE8, 0x03, 0x00, 0x00}));
    EXPECT_EQ(main.substr(32, 4), Bytes({0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(main.substr(36, 8), LeDouble(-87.5));
    EXPECT_EQ(header.fileLength, 92);  // unchanged in memory

    CFile in = OpenBytes(main);
    CShpMainHeader back;
    EXPECT_EQ(back.Read(in), 100);
    EXPECT_EQ(back.fileCode, 9994);
    EXPECT_EQ(back.fileLength, 92);
    EXPECT_EQ(back.version, 1000);
    EXPECT_EQ(back.xMin, -87.5);

    EXPECT_EQ(Written(CShpRecordHeader{1, 10}), Bytes({0, 0, 0, 1, 0, 0, 0, 10}));
    CShpPoint point;
    point.x = 1.5;
    point.y = -2.25;
    EXPECT_EQ(Written(point), Le32(1) + LeDouble(1.5) + LeDouble(-2.25));
    EXPECT_EQ(SwapInt32(0x01020304), 0x04030201);
    EXPECT_EQ(SwapInt32(SwapInt32(-12345)), -12345);
}

TEST(ShapeRecords, ShortReadsGiveZero) {
    CFile header = OpenBytes(std::string(99, '\0'));
    EXPECT_EQ(CShpMainHeader().Read(header), 0);
    CFile entry = OpenBytes(std::string(7, '\0'));
    CShpRecordHeader h;
    EXPECT_EQ(h.Read(entry), 0);
    CFile point = OpenBytes(std::string(19, '\0'));
    CShpPoint p;
    EXPECT_EQ(p.Read(point), 0);
}

TEST(ShapePolygon, PartsAndCorruptCounts) {
    struct Case {
        const char* what;
        std::string content;
        int part, result, vertices;
        std::size_t arrayLength;
    };
    const Case cases[] = {
        {"ring of five points", PolygonContent({0}, 5), 0, 1, 4, 5},
        {"ring of three points", PolygonContent({0}, 3), 0, 0, 2, 3},
        {"no second part", PolygonContent({0}, 5), 1, 0, 0, 0},
        {"second of two parts", PolygonContent({0, 5}, 9), 1, 1, 3, 4},
    };
    for (const Case& c : cases) {
        CFile in = OpenBytes(c.content);
        CShpPolygon polygon;
        EXPECT_EQ(polygon.Read(in), static_cast<int>(c.content.size())) << c.what;
        int vertices = -1;
        std::vector<double> x, y;
        EXPECT_EQ(polygon.GetPart(c.part, &vertices, &x, &y), c.result) << c.what;
        EXPECT_EQ(vertices, c.vertices) << c.what;
        EXPECT_EQ(x.size(), c.arrayLength) << c.what;
        EXPECT_EQ(y.size(), c.arrayLength) << c.what;
    }

    const std::string corrupt[] = {
        PolygonContent({0}, 5).substr(0, 44 + 4 + 16 * 4),  // cut inside the points
        PolygonContent({0}, 5, 1000000),                    // more points than the file holds
        PolygonContent({0}, 5, -1 & 0x7FFFFFFF),
        PolygonContent({3, 1}, 5),                          // part starts decrease
        PolygonContent({0, 9}, 5),                          // a part start past the points
    };
    for (const std::string& bytes : corrupt) {
        CFile in = OpenBytes(bytes);
        CShpPolygon polygon;
        EXPECT_EQ(polygon.Read(in), 0);
        EXPECT_TRUE(polygon.pointXY.empty());
    }
}
