// The plane geometry of stand boundaries: the builder's clean-up, the ring
// measures and the point scans, with GEOS as the oracle on random rings.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

#include "io/gis/GeoPolygon.h"

namespace {

struct Ring {
    std::vector<double> x, y;
};

Ring MakeRing(std::initializer_list<std::pair<double, double>> points) {
    Ring r;
    for (const auto& [px, py] : points) {
        r.x.push_back(px);
        r.y.push_back(py);
    }
    return r;
}

int Build(GeoPolygon& g, const Ring& r) {
    return g.BuildFromArrays(r.x.data(), r.y.data(), static_cast<int>(r.x.size()), 0, 1, 0.0, 0.0, 0);
}

std::vector<std::pair<double, double>> Vertices(const GeoPolygon& g) {
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < g.vertexCount; ++i) v.emplace_back(g.x[i], g.y[i]);
    return v;
}

using Vs = std::vector<std::pair<double, double>>;

TEST(GeoPolygonBuild, CleansTheRing) {
    struct Case {
        const char* what;
        Ring ring;
        int result;
        Vs vertices;
    } cases[] = {
        {"closed ring", MakeRing({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"repeated vertex", MakeRing({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"three collinear", MakeRing({{0, 0}, {1, 1}, {2, 2}}), 0, {}},
        {"two equal, rest collinear", MakeRing({{0, 0}, {1, 0}, {1, 0}, {2, 0}}), 0, {}},
        {"mid-side vertex", MakeRing({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}), 1, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"mid-side vertex first", MakeRing({{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), 1,
         {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        {"spike out and back", MakeRing({{0, 0}, {2, 0}, {2, 2}, {3, 2}, {2, 2}, {0, 2}}), 1,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"vertical spike", MakeRing({{0, 0}, {2, 0}, {2, 2}, {2, 3}, {2, 2}, {0, 2}}), 1,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"too few", MakeRing({{0, 0}, {1, 0}}), 0, {}},
    };
    for (const auto& c : cases) {
        GeoPolygon g;
        EXPECT_EQ(Build(g, c.ring), c.result) << c.what;
        EXPECT_EQ(Vertices(g), c.vertices) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(g.x[g.vertexCount], g.x[0]) << c.what;
            EXPECT_EQ(g.baseY[g.vertexCount], g.y[0]) << c.what;
        } else {
            EXPECT_FALSE(g.HasCoordinates()) << c.what;
            EXPECT_EQ(g.maxX, 0.0) << c.what;
        }
    }
}

TEST(GeoPolygonBuild, ShortEdgesRebuildAndKeepCoordinates) {
    const Ring r = MakeRing({{0, 0}, {10, 0}, {10, 0.05}, {10, 10}, {0, 10}, {0.01, 0.0}});
    GeoPolygon g;
    ASSERT_EQ(g.BuildFromArrays(r.x.data(), r.y.data(), 6, 0, 1, 0.1, 0.0, 0), 1);
    EXPECT_EQ(Vertices(g), (Vs{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // Relative: 0.1 / perimeter 40.12 is below 0.01, 10 / 40.12 is not.
    GeoPolygon rel;
    ASSERT_EQ(rel.BuildFromArrays(r.x.data(), r.y.data(), 6, 0, 1, -0.01, 0.0, 1), 1);
    EXPECT_EQ(rel.vertexCount, 4);

    // A polygon is built once: a second build is refused and changes nothing.
    const Ring other = MakeRing({{5, 5}, {6, 5}, {6, 6}});
    EXPECT_EQ(Build(g, other), 0);
    EXPECT_EQ(g.vertexCount, 4);
    EXPECT_EQ(g.maxX, 10.0);

    // Without coordinates the box stays and the box merge does nothing.
    GeoPolygon boxOnly;
    ASSERT_EQ(boxOnly.BuildFromArrays(r.x.data(), r.y.data(), 6, 0, 0, 0.0, 0.0, 0), 1);
    EXPECT_FALSE(boxOnly.HasCoordinates());
    EXPECT_EQ(boxOnly.maxY, 10.0);
    GeoBox box(GeoPoint(1.0, 2.0), GeoPoint(3.0, 4.0));
    boxOnly.MergeBoxInto(box, 0);
    EXPECT_EQ(box.x2, 3.0);
    EXPECT_EQ(box.y2, 4.0);
    GeoBox extent(GeoPoint(1.7976931348623157e308, 1.7976931348623157e308),
                  GeoPoint(-1.7976931348623157e308, -1.7976931348623157e308));
    g.MergeBoxInto(extent, 0);
    GeoPolygon small;
    ASSERT_EQ(Build(small, MakeRing({{-1, 3}, {1, 3}, {1, 12}})), 1);
    small.MergeBoxInto(extent, 0);
    EXPECT_EQ(extent.x1, -1.0);
    EXPECT_EQ(extent.y1, 0.0);
    EXPECT_EQ(extent.x2, 10.0);
    EXPECT_EQ(extent.y2, 12.0);
}

TEST(GeoPolygonMeasures, AreaOrientationAndTurns) {
    const Ring ccw = MakeRing({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    const Ring cw = MakeRing({{0, 0}, {0, 3}, {4, 3}, {4, 0}});
    EXPECT_EQ(GeoPolygon::RingArea(ccw.x.data(), ccw.y.data(), 4), 12.0);
    EXPECT_EQ(GeoPolygon::RingArea(cw.x.data(), cw.y.data(), 4), 12.0);
    EXPECT_EQ(GeoPolygon::RingPerimeter(ccw.x.data(), ccw.y.data(), 4), 14.0);
    EXPECT_EQ(GeoPolygon::RingArea(ccw.x.data(), ccw.y.data(), 2), 0.0);

    struct Case {
        const char* what;
        Ring ring;
        int ccw;
    } cases[] = {
        {"unit square ccw", MakeRing({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1},
        {"unit square cw", MakeRing({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 0},
        {"lowest inside bottom edge towards +x", MakeRing({{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), 0},
        {"lowest inside bottom edge towards -x", MakeRing({{1, 0}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}), 1},
    };
    for (const auto& c : cases) {
        GeoPolygon g;
        ASSERT_EQ(Build(g, c.ring), 1) << c.what;
        EXPECT_EQ(g.IsCounterClockwise(), c.ccw) << c.what;
    }

    EXPECT_EQ(GeoPolygon::DirectionAngle(1, 0), 360.0);
    EXPECT_NEAR(GeoPolygon::DirectionAngle(0, 1), 90.0, 1e-6);
    EXPECT_EQ(GeoPolygon::DirectionAngle(-1, 0), 180.0);
    EXPECT_NEAR(GeoPolygon::DirectionAngle(0, -1), 270.0, 1e-6);
    EXPECT_TRUE(std::isnan(GeoPolygon::DirectionAngle(0, 0)));
    EXPECT_EQ(GeoPolygon::TurnDirection({0, 0}, {1, 0}, {1, 1}), -1);
    EXPECT_EQ(GeoPolygon::TurnDirection({0, 0}, {1, 0}, {1, -1}), 1);
    EXPECT_EQ(GeoPolygon::WrapIndex(-1, 5), 4);
    EXPECT_EQ(GeoPolygon::WrapIndex(11, 5), 1);
}

TEST(GeoPolygonMeasures, SelfIntersectionAndSegments) {
    GeoPolygon tri, bow;
    ASSERT_EQ(Build(tri, MakeRing({{0, 0}, {3, 0}, {0, 3}})), 1);
    EXPECT_EQ(tri.IsSelfIntersecting(), 0);
    ASSERT_EQ(Build(bow, MakeRing({{0, 0}, {2, 2}, {2, 0}, {0, 2}})), 1);
    EXPECT_EQ(bow.IsSelfIntersecting(), 1);
    const GeoIntPointList touching = {{0, 0}, {4, 0}, {4, 4}, {2, 0}};
    EXPECT_EQ(tri.IsSelfIntersecting(&touching), 1);
    const GeoIntPointList square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_EQ(tri.IsSelfIntersecting(&square), 0);

    struct Case {
        const char* what;
        double s[8];
        bool meet;
    } cases[] = {
        {"shared end", {0, 0, 1, 1, 1, 1, 2, 0}, true},
        {"overlap on one sloping line", {0, 0, 2, 2, 1, 1, 3, 3}, false},
        {"two verticals on one line", {0, 0, 0, 2, 0, 1, 0, 3}, false},
        {"crossing", {0, 0, 2, 2, 0, 2, 2, 0}, true},
        {"vertical across", {1, -1, 1, 1, 0, 0, 2, 0}, true},
        {"vertical short of", {3, -1, 3, 1, 0, 0, 2, 0}, false},
        {"apart", {0, 0, 1, 0, 0, 1, 1, 2}, false},
    };
    for (const auto& c : cases) {
        const double* s = c.s;
        EXPECT_EQ(GeoPolygon::SegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.meet) << c.what;
    }
}

TEST(GeoPolygonScan, PointsOnSmallWholeNumberPolygons) {
    GeoPolygon square;
    ASSERT_EQ(Build(square, MakeRing({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), 1);
    EXPECT_EQ(square.ContainsPoint(0.5, 0.5), 1);
    EXPECT_EQ(square.ContainsPoint(1.5, 0.5), 0);
    EXPECT_EQ(square.ContainsPoint(0.5, 0.0), 0);
    EXPECT_EQ(square.ScanVertical(0.5, 0.0), 2);
    EXPECT_EQ(square.ScanHorizontal(0.5, 0.0), 0);

    GeoPolygon kite;
    ASSERT_EQ(Build(kite, MakeRing({{0, 0}, {4, -2}, {6, 2}, {2, 6}})), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kite.ContainsPoint(kite.x[i], kite.y[i]), 1) << "vertex " << i;
    EXPECT_EQ(kite.ContainsPoint(2, -1), 1);  // on the sloping first edge
    EXPECT_EQ(kite.ContainsPoint(3, 2), 1);
    EXPECT_EQ(kite.ContainsPoint(7, 2), 0);
    EXPECT_EQ(kite.ContainsPoint(5, 5), 0);  // in the box, outside the ring
    GeoPolygon empty;
    EXPECT_EQ(empty.ContainsPoint(0, 0), 0);
}

// The literal scan over every edge, as the answers the indexed scan must keep.
int LiteralScan(bool vertical, const GeoPolygon& g, double px, double py) {
    const GeoCrossingList list = vertical ? GeoPolygon::CrossingsOnVertical(g.vertexCount, 0, px, g.x.data(), g.y.data())
                                          : GeoPolygon::CrossingsOnHorizontal(g.vertexCount, 0, py, g.x.data(), g.y.data());
    const double v = vertical ? py : px;
    const int count = static_cast<int>(list.size());
    int result = 0;
    if (count >= 2) {
        int s = GeoPolygon::NextCrossingOfKind(1, 0, count, list);
        while (s != count && s + 1 != count) {
            if (list[s].value < v && v < list[s + 1].value) {
                result = 1;
                break;
            }
            s = GeoPolygon::NextCrossingOfKind(1, s + 2, count, list);
        }
    }
    for (const auto& c : list)
        if (c.value == v) result = 2;
    return result;
}

TEST(GeoPolygonScan, IndexedScanKeepsTheLiteralAnswers) {
    // A jagged ring on a half-unit grid: many axis-parallel edges, vertices on
    // shared lines, and test points on vertices, on edges and between.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, 6);
    Ring r;
    const int teeth = 60;
    for (int i = 0; i < teeth; ++i) {
        r.x.push_back(i * 2.0);
        r.y.push_back(step(rng) * 0.5);
        r.x.push_back(i * 2.0 + 1.0);
        r.y.push_back(step(rng) * 0.5);
    }
    r.x.push_back(teeth * 2.0);
    r.y.push_back(-3.0);
    r.x.push_back(0.0);
    r.y.push_back(-3.0);
    GeoPolygon g;
    ASSERT_EQ(Build(g, r), 1);
    ASSERT_GT(g.vertexCount, 100);
    int inside = 0;
    for (double px = -0.5; px <= teeth * 2.0 + 0.5; px += 0.25) {
        for (double py = -3.5; py <= 3.5; py += 0.25) {
            for (bool vertical : {true, false}) {
                const int expected = LiteralScan(vertical, g, px, py);
                const int got = vertical ? g.ScanVertical(px, py) : g.ScanHorizontal(px, py);
                ASSERT_EQ(got, expected) << px << " " << py << " " << vertical;
            }
            const int both = (LiteralScan(true, g, px, py) > 0 && LiteralScan(false, g, px, py) > 0) ? 1 : 0;
            ASSERT_EQ(g.ContainsPoint(px, py), both) << px << " " << py;
            inside += both;
        }
    }
    EXPECT_GT(inside, 100);
}

TEST(GeoPolygonStrips, RectangleAndOverlap) {
    GeoPolygon rect;
    const Ring r = MakeRing({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    ASSERT_EQ(rect.BuildFromArrays(r.x.data(), r.y.data(), 4, 1, 1, 0, 0, 0), 1);
    ASSERT_EQ(rect.stripCount, 1);
    EXPECT_EQ(rect.strips[0].y1, 2.0);
    EXPECT_EQ(rect.strips[0].x1, 0.0);
    EXPECT_EQ(rect.strips[0].y2, 0.0);
    EXPECT_EQ(rect.strips[0].x2, 4.0);
    EXPECT_EQ(rect.GetStripArea(), 8.0);
    EXPECT_EQ(rect.StripsContain(1, 1), 1);
    EXPECT_EQ(rect.StripsContain(5, 1), 0);

    GeoPolygon tri;
    const Ring t = MakeRing({{0, 0}, {10, 0}, {0, 10}});
    ASSERT_EQ(tri.BuildFromArrays(t.x.data(), t.y.data(), 3, 20, 1, 0, 0, 0), 1);
    EXPECT_NEAR(tri.stripArea, 50.0, 0.5);
    GeoPolygon horizontal;
    ASSERT_EQ(horizontal.BuildFromArrays(t.x.data(), t.y.data(), 3, 0, 1, 0, 0, 0), 1);
    horizontal.BuildHorizontalStrips(20, 3);
    EXPECT_NEAR(horizontal.stripArea, 50.0, 0.5);

    GeoPolygon probe;
    GeoPolygon* self = probe.StripOverlap(tri, tri);
    ASSERT_NE(self, nullptr);
    EXPECT_DOUBLE_EQ(self->overlapPercent, 100.0);
    EXPECT_EQ(self->overlapFlag, 1);
    EXPECT_EQ(self->overlapPartner, &tri);
    delete self;
    GeoPolygon* none = probe.StripOverlap(tri, probe);
    EXPECT_EQ(none, nullptr);

    GeoBox a(GeoPoint(0, 2), GeoPoint(2, 0)), b(GeoPoint(2, 2), GeoPoint(4, 0)), c(GeoPoint(1, 3), GeoPoint(3, 1)), out;
    EXPECT_FALSE(GeoPolygon::IntersectBoxes(a, b, out));
    ASSERT_TRUE(GeoPolygon::IntersectBoxes(a, c, out));
    EXPECT_EQ(out.x1, 1.0);
    EXPECT_EQ(out.x2, 2.0);
    EXPECT_EQ(out.y1, 2.0);
    EXPECT_EQ(out.y2, 1.0);
}

// ---- against GEOS on random rings ----

class Geos : public ::testing::Test {
protected:
    void SetUp() override { h = GEOS_init_r(); }
    void TearDown() override { GEOS_finish_r(h); }

    GEOSGeometry* LinearRing(const Ring& r) {
        const unsigned n = static_cast<unsigned>(r.x.size());
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, n + 1, 2);
        for (unsigned i = 0; i <= n; ++i) GEOSCoordSeq_setXY_r(h, s, i, r.x[i % n], r.y[i % n]);
        return GEOSGeom_createLinearRing_r(h, s);
    }
    GEOSGeometry* Polygon(const Ring& outer, const Ring* hole) {
        GEOSGeometry* holes[1] = {hole ? LinearRing(*hole) : nullptr};
        return GEOSGeom_createPolygon_r(h, LinearRing(outer), hole ? holes : nullptr, hole ? 1 : 0);
    }
    double Area(const GEOSGeometry* g) {
        double a = 0;
        GEOSArea_r(h, g, &a);
        return a;
    }

    GEOSContextHandle_t h = nullptr;
};

// A star-shaped ring about (cx, cy) with radii in [r0, r1], counter-clockwise
// or clockwise.
Ring StarRing(std::mt19937& rng, int n, double cx, double cy, double r0, double r1, bool ccw) {
    std::uniform_real_distribution<double> radius(r0, r1), jitter(-0.3, 0.3);
    Ring r;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5 + jitter(rng)) * 6.283185307179586 / n * (ccw ? 1 : -1);
        const double rr = radius(rng);
        r.x.push_back(cx + rr * std::cos(a));
        r.y.push_back(cy + rr * std::sin(a));
    }
    return r;
}

TEST_F(Geos, AreasCentroidsAndPointsOfRingsWithHoles) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> where(-150.0, 150.0);
    for (int trial = 0; trial < 40; ++trial) {
        const double cx = 500000 + where(rng) * 100, cy = 4000000 + where(rng) * 100;
        const Ring outer = StarRing(rng, 8 + trial, cx, cy, 600.0, 1000.0, false);
        const Ring hole = StarRing(rng, 5 + trial % 7, cx, cy, 100.0, 450.0, true);
        GeoPolygon o, k;
        ASSERT_EQ(Build(o, outer), 1);
        ASSERT_EQ(Build(k, hole), 1);
        EXPECT_EQ(o.IsCounterClockwise(), 0);
        EXPECT_EQ(k.IsCounterClockwise(), 1);
        EXPECT_EQ(o.IsSelfIntersecting(), 0);

        GEOSGeometry* poly = Polygon(outer, &hole);
        const double net = GeoPolygon::RingArea(o.x.data(), o.y.data(), o.vertexCount) -
                           GeoPolygon::RingArea(k.x.data(), k.y.data(), k.vertexCount);
        EXPECT_NEAR(net, Area(poly), 1e-9 * Area(poly));

        GEOSGeometry* shell = Polygon(outer, nullptr);
        GEOSGeometry* centre = GEOSGetCentroid_r(h, shell);
        double gx = 0, gy = 0, ccx = 0, ccy = 0, area = 0;
        GEOSGeomGetX_r(h, centre, &gx);
        GEOSGeomGetY_r(h, centre, &gy);
        ASSERT_EQ(GeoPolygon::Centroid(o.x.data(), o.y.data(), o.vertexCount, ccx, ccy, area), 0);
        EXPECT_NEAR(ccx, gx, 1e-3);  // the shoelace sums lose digits at map coordinates
        EXPECT_NEAR(ccy, gy, 1e-3);
        EXPECT_LT(area, 0.0);  // clockwise
        GEOSGeom_destroy_r(h, centre);
        GEOSGeom_destroy_r(h, shell);

        GEOSGeometry* boundary = GEOSBoundary_r(h, poly);
        std::uniform_real_distribution<double> dx(-1100.0, 1100.0);
        for (int i = 0; i < 300; ++i) {
            const double px = cx + dx(rng), py = cy + dx(rng);
            GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, px, py);
            double distance = 0;
            GEOSDistance_r(h, pt, boundary, &distance);
            if (distance > 1e-6) {
                const int ours = (o.ContainsPoint(px, py) == 1 && k.ContainsPoint(px, py) == 0) ? 1 : 0;
                EXPECT_EQ(ours, GEOSContains_r(h, poly, pt) == 1 ? 1 : 0) << px << " " << py;
                EXPECT_EQ(o.WindingContainsPoint(px, py), o.ContainsPoint(px, py));
            }
            GEOSGeom_destroy_r(h, pt);
        }
        GEOSGeom_destroy_r(h, boundary);
        GEOSGeom_destroy_r(h, poly);
    }
}

TEST_F(Geos, ConvexPartsCoverTheRing) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 60; ++trial) {
        const bool ccw = trial % 2 == 0;
        const Ring r = StarRing(rng, 6 + trial % 25, 0.0, 0.0, 20.0, 100.0, ccw);
        GeoPolygon g;
        ASSERT_EQ(g.BuildPartsFromArrays(static_cast<int>(r.x.size()), r.x.data(), r.y.data()), 1);
        ASSERT_EQ(g.partCount, static_cast<int>(g.parts.size()));
        double sum = 0.0;
        for (const auto& part : g.parts) {
            ASSERT_GE(part.size(), 3u);
            std::vector<double> px, py;
            for (const auto& p : part) {
                px.push_back(p.x);
                py.push_back(p.y);
            }
            const int n = static_cast<int>(part.size());
            for (int i = 0; i < n; ++i) {
                const GeoPoint& a = part[i];
                const GeoPoint& b = part[(i + 1) % n];
                const GeoPoint& c = part[(i + 2) % n];
                const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                EXPECT_GT(ccw ? cross : -cross, 0.0) << "trial " << trial;
            }
            sum += GeoPolygon::RingArea(px.data(), py.data(), n);
        }
        const double whole = GeoPolygon::RingArea(r.x.data(), r.y.data(), static_cast<int>(r.x.size()));
        EXPECT_NEAR(sum, whole, 1e-9 * whole) << "trial " << trial;
        // Inside the ring is inside some part, away from the cuts.
        GEOSGeometry* poly = Polygon(r, nullptr);
        for (int i = 0; i < 50; ++i) {
            std::uniform_real_distribution<double> d(-100.0, 100.0);
            const double px = d(rng), py = d(rng);
            GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, px, py);
            if (GEOSContains_r(h, poly, pt) != 1) {
                EXPECT_EQ(g.PartsContain(px, py), 0);
            }
            GEOSGeom_destroy_r(h, pt);
        }
        GEOSGeom_destroy_r(h, poly);
    }
}

TEST_F(Geos, RoundOffsetMatchesTheBuffer) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> d(-500.0, 500.0);
    for (int trial = 0; trial < 10; ++trial) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, 40, 2);
        for (unsigned i = 0; i < 40; ++i) GEOSCoordSeq_setXY_r(h, s, i, d(rng), d(rng));
        GEOSGeometry* cloud = GEOSGeom_createLineString_r(h, s);
        GEOSGeometry* hull = GEOSConvexHull_r(h, cloud);
        const GEOSGeometry* shell = GEOSGetExteriorRing_r(h, hull);
        const GEOSCoordSequence* hs = GEOSGeom_getCoordSeq_r(h, shell);
        unsigned n = 0;
        GEOSCoordSeq_getSize_r(h, hs, &n);
        Ring r;
        for (unsigned i = 0; i + 1 < n; ++i) {
            double px = 0, py = 0;
            GEOSCoordSeq_getXY_r(h, hs, i, &px, &py);
            r.x.push_back(px);
            r.y.push_back(py);
        }
        GeoPolygon g;
        ASSERT_EQ(Build(g, r), 1);
        const double distance = 25.0 + trial * 10.0;
        g.Offset(trial % 2 ? -distance : distance, 1.0);
        GEOSGeometry* buffer = GEOSBuffer_r(h, hull, distance, 90);
        EXPECT_NEAR(GeoPolygon::RingArea(g.x.data(), g.y.data(), g.vertexCount), Area(buffer), 2e-4 * Area(buffer));
        GEOSGeom_destroy_r(h, buffer);
        GEOSGeom_destroy_r(h, hull);
        GEOSGeom_destroy_r(h, cloud);
    }
}

}  // namespace
