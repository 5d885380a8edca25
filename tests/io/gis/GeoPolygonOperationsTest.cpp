// The polygon operations beyond the overlay: circles, boxes, order, offsets
// at awkward vertices, winding and region tests, centroid and the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "io/gis/GeoPolygon.h"

namespace {

int BuildSquare(GeoPolygon& g, double side = 1.0) {
    const double x[] = {0, side, side, 0};
    const double y[] = {0, 0, side, side};
    return g.BuildFromArraysDefault(x, y, 4, 0, 1);
}

TEST(GeoPolygonCircle, FormAndPlacement) {
    GeoPolygon c;
    c.BuildCircle(4, 1, 0, 0);
    ASSERT_EQ(c.vertexCount, 4);
    const double ex[] = {1, 0, -1, 0}, ey[] = {0, 1, 0, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c.x[i], ex[i], 1e-15);
        EXPECT_NEAR(c.y[i], ey[i], 1e-15);
    }
    c.PlaceCircle(2, 10, 20);
    EXPECT_NEAR(c.x[1], 10.0, 1e-14);
    EXPECT_NEAR(c.y[1], 22.0, 1e-14);
    EXPECT_EQ(c.maxX, 12.0);
    EXPECT_EQ(c.radius, 0.0);  // the circle parameters are separate

    GeoPolygon square;
    ASSERT_EQ(BuildSquare(square), 1);
    square.PlaceCircle(5, 5, 5);
    EXPECT_EQ(square.x[1], 1.0);

    square.SetCircle(2, 3, 4);
    double r = 0, cx = 0, cy = 0;
    square.GetCircle(r, cx, cy);
    EXPECT_EQ(r, 2.0);
    EXPECT_EQ(cx, 3.0);
    EXPECT_EQ(cy, 4.0);
    EXPECT_EQ(square.CircleContains(3, 6), 1);
    EXPECT_EQ(square.CircleContains(3, 6.1), 0);
    EXPECT_DOUBLE_EQ(square.CircleArea(), 4 * 3.141592653589793);
    GeoPolygon zero;
    EXPECT_EQ(zero.CircleContains(0, 0), 0);
}

TEST(GeoPolygonOrder, BoxesReverseAndRotation) {
    GeoPolygon g;
    g.SetBox(5, 1, 7, 2);
    EXPECT_EQ(g.minX, 1.0);
    EXPECT_EQ(g.maxX, 5.0);
    EXPECT_EQ(g.minY, 2.0);
    EXPECT_EQ(g.maxY, 7.0);
    double l, t, r, b;
    EXPECT_EQ(g.GetBox(l, t, r, b), 0);  // no ring

    GeoPolygon s;
    ASSERT_EQ(BuildSquare(s), 1);
    int tags[] = {10, 11, 12, 13};
    ASSERT_EQ(s.Reverse(tags), 1);
    EXPECT_EQ(std::vector<double>(s.x.begin(), s.x.end()), (std::vector<double>{0, 0, 1, 1, 0}));
    EXPECT_EQ(std::vector<double>(s.y.begin(), s.y.end()), (std::vector<double>{0, 1, 1, 0, 0}));
    EXPECT_EQ(tags[1], 13);
    EXPECT_EQ(s.MakeClockwise(), 1);
    EXPECT_EQ(s.IsCounterClockwise(), 0);
    EXPECT_EQ(s.MakeClockwise(), 1);
    EXPECT_EQ(s.x[1], 0.0);  // still clockwise: reversed only once
    ASSERT_EQ(s.MakeCounterClockwise(), 1);
    EXPECT_EQ(s.IsCounterClockwise(), 1);

    ASSERT_EQ(s.Rotate(3.141592653589793 / 2, 1), 1);
    EXPECT_NEAR(s.x[1], 0.0, 1e-15);
    EXPECT_NEAR(s.y[1], 1.0, 1e-15);
    s.RestoreBaseCoordinates();
    EXPECT_EQ(s.x[1], 1.0);
    s.RotateBase(3.141592653589793 / 2);  // clockwise about the origin
    EXPECT_NEAR(s.y[1], -1.0, 1e-15);
    ASSERT_EQ(s.GetBox(l, t, r, b), 1);
    EXPECT_NEAR(b, -1.0, 1e-15);

    double a[] = {3, 1, 2, 3}, bb[] = {0, 1, 2, 0};
    s.StartAtLeastY(3, a, bb);
    EXPECT_EQ(a[0], 3.0);  // least y already first
    double c[] = {3, 1, 2, 3}, d[] = {5, 1, 2, 5};
    s.StartAtLeastY(3, c, d);
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[2], 3.0);
    EXPECT_EQ(c[3], 1.0);
}

TEST(GeoPolygonOffset, ZeroDistanceAndParallelEdges) {
    GeoPolygon s;
    ASSERT_EQ(BuildSquare(s), 1);
    s.Offset(0.0, 0.0);
    s.Offset(-0.0, 5.0);
    EXPECT_EQ(s.vertexCount, 4);

    // Vertex 0 sits inside the bottom edge, between two parallel edges.
    const double x[] = {1, 2, 2, 0, 0}, y[] = {0, 0, 2, 2, 0};
    GeoPolygon g;
    ASSERT_EQ(g.BuildFromArraysDefault(x, y, 5, 0, 1), 1);
    ASSERT_EQ(g.vertexCount, 5);
    g.Offset(-0.5, 0.0);  // mitred: F1, B, F2 at every vertex
    ASSERT_EQ(g.vertexCount, 15);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(g.x[i], 1.0, 1e-15) << i;
        EXPECT_NEAR(g.y[i], -0.5, 1e-15) << i;
    }
    // At (2, 0) the point at the distance towards the mitre point.
    EXPECT_NEAR(g.x[4], 2.0 + 0.5 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(g.y[4], -0.5 / std::sqrt(2.0), 1e-12);
    EXPECT_EQ(g.maxX, 2.0);  // the box stays as it was
    g.UpdateBox();
    EXPECT_NEAR(g.maxX, 2.5, 1e-12);  // F2 of (2, 0)

    GeoPolygon squared;
    ASSERT_EQ(squared.BuildFromArraysDefault(x, y, 5, 0, 1), 1);
    squared.Offset(0.5, -1.0);
    for (int i = 0; i < squared.vertexCount; ++i) EXPECT_FALSE(squared.x[i] == 0.0 && squared.y[i] == 0.0);
    squared.UpdateBox();
    EXPECT_NEAR(squared.minY, -0.5, 1e-12);
}

TEST(GeoPolygonTests, WindingRegionPartsAndCentroid) {
    const double sx[] = {0, 1, 1, 0}, sy[] = {0, 0, 1, 1};
    struct Case {
        double px, py;
        int in;
    } cases[] = {{0.5, 0.5, 1}, {0.0, 0.5, 0}, {0.5, 0.0, 0}, {1.0, 0.5, 1}, {0.5, 1.0, 1}, {2, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GeoPolygon::WindingContains(sx, sy, 4, c.px, c.py), c.in) << c.px << " " << c.py;
    const double twice[] = {0, 1, 1, 0, 0, 1, 1, 0}, twiceY[] = {0, 0, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(GeoPolygon::WindingContains(twice, twiceY, 8, 0.5, 0.5), 1);

    // A pentagram: the centre is covered twice, so even-odd leaves it out.
    GeoPolygon star;
    const GeoIntPointList points = {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}};
    ASSERT_EQ(star.CreateRegion(points), 1);
    EXPECT_EQ(star.CreateRegion(points), 0);
    EXPECT_EQ(star.RegionContains(0, 0), 0);
    EXPECT_EQ(star.RegionContains(0, 80), 1);
    EXPECT_EQ(star.RegionContains(200, 0), 0);
    GeoPolygon none;
    EXPECT_EQ(none.RegionContains(0, 80), 0);

    GeoPolygon l;
    const GeoIntPointList lShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    ASSERT_EQ(l.BuildPartsFromIntPoints(lShape), 1);
    EXPECT_EQ(l.partCount, 2);
    EXPECT_EQ(l.BuildPartsFromIntPoints(lShape), 0);
    EXPECT_EQ(l.PartsContain(3, 0.5), 1);
    EXPECT_EQ(l.PartsContain(0.5, 3), 1);
    EXPECT_EQ(l.PartsContain(3, 3), 0);

    double cx = 0, cy = 0, area = 0;
    EXPECT_EQ(GeoPolygon::Centroid(sx, sy, 4, cx, cy, area), 0);
    EXPECT_EQ(area, 1.0);
    EXPECT_EQ(cx, 0.5);
    EXPECT_EQ(cy, 0.5);
    const double rx[] = {0, 0, 1, 1}, ry[] = {0, 1, 1, 0};
    EXPECT_EQ(GeoPolygon::Centroid(rx, ry, 4, cx, cy, area), 0);
    EXPECT_EQ(area, -1.0);
    const double lx[] = {0, 1, 2}, ly[] = {0, 1, 2};
    EXPECT_EQ(GeoPolygon::Centroid(lx, ly, 3, cx, cy, area), 2);
}

TEST(GeoPolygonLists, SortFindIntersectAndNearLine) {
    GeoPolygon small, big;
    ASSERT_EQ(BuildSquare(small, 1.0), 1);
    ASSERT_EQ(BuildSquare(big, 3.0), 1);
    std::vector<GeoPolygon*> list = {&small, &big}, sorted;
    std::vector<double> areas;
    std::vector<int> ids;
    GeoPolygon::SortByArea(list, sorted, areas, ids);
    EXPECT_EQ(sorted[0], &big);
    EXPECT_EQ(ids, (std::vector<int>{1, 0}));
    EXPECT_EQ(areas, (std::vector<double>{9.0, 1.0}));
    int index = 0, id = 0;
    ASSERT_EQ(GeoPolygon::FindContaining(sorted, ids, 0.5, 0.5, index, id), 1);
    EXPECT_EQ(index, 1);  // searched from the last
    EXPECT_EQ(id, 0);
    EXPECT_EQ(GeoPolygon::FindContaining(sorted, ids, 5, 5, index, id), 0);
    EXPECT_EQ(index, -1);

    EXPECT_EQ(GeoPolygon::PolygonsIntersect(small, big, 0), 1);  // shared corner edges meet
    const double fx[] = {10, 11, 11, 10}, fy[] = {10, 10, 11, 11};
    EXPECT_EQ(big.IntersectsArrays(4, fx, fy, 1), 0);
    const double inner[] = {1, 2, 2, 1}, innerY[] = {1.2, 1.2, 2, 2};
    const double bx[] = {0, 3, 3, 0}, by[] = {0, 0, 3, 3};
    EXPECT_EQ(GeoPolygon::ArraysIntersect(4, bx, by, inner, innerY, 0), 0);
    EXPECT_EQ(GeoPolygon::ArraysIntersect(4, bx, by, inner, innerY, 1), 1);

    GeoPolygon probe;
    const double px[] = {0, 10, 10}, py[] = {0, 10, 20};
    EXPECT_EQ(probe.NearPolyline(5, 5.5, 3, 1.0, px, py), 1);
    EXPECT_EQ(probe.NearPolyline(10.5, 15, 3, 1.0, px, py), 1);
    EXPECT_EQ(probe.NearPolyline(0, 10, 3, 1.0, px, py), 0);
    ASSERT_EQ(probe.BuildSegmentRectangle(0, 0, 3, 4, 1.0), 1);
    EXPECT_NEAR(GeoPolygon::RingArea(probe.x.data(), probe.y.data(), 4), 7.0 * 2.0, 1e-12);
}

TEST(GeoPolygonVectors, HelpersAndGenerator) {
    GeoPoint p(3, 4);
    EXPECT_EQ(GeoPolygon::Length(p), 5.0);
    GeoPolygon::Normalize(p);
    EXPECT_DOUBLE_EQ(p.x, 0.6);
    EXPECT_EQ(GeoPolygon::Dot({1, 2}, {3, 4}), 11.0);
    EXPECT_EQ(GeoPolygon::AddPoints({1, 2}, {3, 4}).y, 6.0);
    EXPECT_EQ(GeoPolygon::SubtractPoints({1, 2}, {3, 4}).x, -2.0);
    EXPECT_NEAR(GeoPolygon::SegmentAngle({0, 0}, {1, 0}), 3.141592653589793 / 2, 1e-12);
    EXPECT_NEAR(GeoPolygon::SegmentAngle({0, 0}, {0, 1}), 3.141592653589793, 1e-12);

    for (std::uint32_t start : {0u, 1u}) {
        std::uint32_t state = start;
        EXPECT_EQ(GeoPolygon::NextRandom(state), 65539 * 2.3283064370807974e-10) << start;
        EXPECT_EQ(state, 65539u) << start;
    }
}

}  // namespace
