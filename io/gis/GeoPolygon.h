#pragma once
// The program's plane geometry: points, boxes, scan-line crossings and the
// polygon ring that the stand-boundary overlay tests plot positions against.
// Coordinates are plain doubles in the caller's unit; x grows to the right and
// y upwards, so a counter-clockwise ring turns left.
//
// Every operation reports through its result (status integers or doubles) and
// none throws. A polygon is built once from arrays and must be cleared before
// it is built again.
#include <cstdint>
#include <vector>

struct GeoPoint {
    double x = 0.0;
    double y = 0.0;
    GeoPoint() = default;
    GeoPoint(double px, double py) : x(px), y(py) {}
    GeoPoint(std::int32_t px, std::int32_t py) : x(static_cast<double>(px)), y(static_cast<double>(py)) {}
};

// An integer point of the integer-point builders, the region and the
// self-intersection test.
struct GeoIntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Four values in this order. As an extent box y1/x1 are the least y/x and
// y2/x2 the greatest; a strip rectangle holds its upper y in y1, its left x in
// x1, its lower y in y2 and its right x in x2.
struct GeoBox {
    double y1 = 0.0, x1 = 0.0, y2 = 0.0, x2 = 0.0;
    GeoBox() = default;
    GeoBox(GeoPoint first, GeoPoint second) : y1(first.y), x1(first.x), y2(second.y), x2(second.x) {}
};

// One meeting of an edge with a scan line: value is the y on a vertical line
// or the x on a horizontal one; kind 1 is a single point, kind 0 one end of an
// edge that lies on the line.
struct GeoCrossing {
    double value = 0.0;
    std::int32_t kind = 0;
};

using GeoPointList = std::vector<GeoPoint>;
using GeoIntPointList = std::vector<GeoIntPoint>;
using GeoCrossingList = std::vector<GeoCrossing>;

class GeoPolygon {
public:
    GeoPolygon();
    ~GeoPolygon();
    GeoPolygon(const GeoPolygon&) = delete;
    GeoPolygon& operator=(const GeoPolygon&) = delete;

    // ---- the ring and its box ----
    void Clear();
    void ClearParts();
    // Builds the ring from n vertices: exact repeats and a closing repeat are
    // dropped, then (optionally) short edges and collinear vertices. 1 built,
    // 0 refused (the polygon untouched when it already holds a ring or strips,
    // else left empty).
    int BuildFromArrays(const double* xs, const double* ys, int n, int stripCount, int keepCoordinates,
                        double minEdgeLength, double slopeTolerance, int relativeEdgeLength);
    void UpdateBox();
    // Copies the box into `box` (replace != 0) or widens `box` to cover it.
    void MergeBoxInto(GeoBox& box, int replace) const;
    static double RingArea(const double* xs, const double* ys, int n);
    static double RingPerimeter(const double* xs, const double* ys, int n);
    int IsCounterClockwise() const;
    static int TurnDirection(GeoPoint a, GeoPoint b, GeoPoint c);
    static double DirectionAngle(double dx, double dy);
    static int WrapIndex(int i, int n);
    // With a list the list's points are tested, else the polygon's own ring.
    int IsSelfIntersecting(const GeoIntPointList* list = nullptr) const;
    static bool SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4);
    // 1 inside or on the boundary as the two scans decide, 0 outside.
    int ContainsPoint(double px, double py) const;
    // 0 outside, 1 inside, 2 on a crossing.
    int ScanVertical(double px, double py) const;
    int ScanHorizontal(double px, double py) const;
    static GeoCrossingList CrossingsOnVertical(int edgeCount, int descending, double line, const double* xs,
                                               const double* ys);
    static GeoCrossingList CrossingsOnHorizontal(int edgeCount, int descending, double line, const double* xs,
                                                 const double* ys);
    // 0 no crossing, 1 one crossing, 2 the edge lies on the line.
    static int CrossVertical(double line, double x1, double y1, double x2, double y2, double& first,
                             double& second);
    static int CrossHorizontal(double line, double x1, double y1, double x2, double y2, double& first,
                               double& second);
    static int NextCrossingOfKind(int kind, int from, int count, const GeoCrossingList& list);
    void RestoreBaseCoordinates();
    void BuildStrips(int stripCount, int edgeCount);
    void BuildHorizontalStrips(int stripCount, int edgeCount);

    // ---- circle form ----
    void SetCircle(double r, double cx, double cy);
    void GetCircle(double& r, double& cx, double& cy) const;
    double CircleArea() const;
    double CircleCircumference() const;
    int CircleContains(double px, double py) const;
    void BuildCircle(int n, double r, double cx, double cy);
    void PlaceCircle(double r, double cx, double cy);

    // ---- box helpers ----
    void SetBox(double xA, double xB, double yA, double yB);
    int GetBox(double& left, double& top, double& right, double& bottom) const;
    int BoxContains(double px, double py) const;
    void ExpandBox(double margin);
    int OuterBoxContains(double px, double py) const;
    double GetStripArea() const { return stripArea; }

    // ---- further builders ----
    int BuildFromArraysDefault(const double* xs, const double* ys, int n, int stripCount, int keepCoordinates);
    int BuildFromPairArray(const std::vector<GeoPoint>& pairs, int stripCount, int keepCoordinates,
                           double minEdgeLength, double slopeTolerance, int relativeEdgeLength);
    int BuildFromIntPoints(const GeoIntPointList* list, int stripCount, double scaleX, double scaleY,
                           int keepCoordinates, double minEdgeLength, double slopeTolerance,
                           int relativeEdgeLength);
    int BuildFromPoints(const GeoPointList* list, int stripCount, double scaleX, double scaleY,
                        int keepCoordinates, double minEdgeLength, double slopeTolerance, int relativeEdgeLength);
    int BuildSegmentRectangle(double x1, double y1, double x2, double y2, double width);

    // ---- offset, rotation and order ----
    // Replaces the ring by its outline at |distance|: join < 0 squared,
    // 0 mitred through the offset point, > 0 round with arc steps of `join` degrees.
    void Offset(double distance, double join);
    static int IntersectLines(double c1, double m1, double c2, double m2, double& xOut, double& yOut);
    void RotateBaseBy(double c, double s);
    void RotateBase(double angle);
    int Rotate(double angle, int direction);
    void StartAtLeastX(int count, double* a, double* b) const;
    void StartAtLeastY(int count, double* a, double* b) const;
    int Reverse(int* tags = nullptr);
    int MakeCounterClockwise(int* tags = nullptr);
    int MakeClockwise(int* tags = nullptr);

    // ---- parts, region and strips ----
    int BuildPartsFromIntPoints(const GeoIntPointList& list);
    int BuildPartsFromArrays(int count, const double* xs, const double* ys);
    // Cuts one convex fan off `part` into a new part: 0 after a cut, 1 when
    // nothing was cut.
    int SplitConvex(int part, int orientation);
    int SplitPartStep(int part);
    static int ListOrientation(const GeoPointList& list);
    static int ListTurn(int i, const GeoPointList& list);
    static int ListTurnTo(int i, const GeoPointList& list, const GeoPoint& p);
    int PartsContain(double px, double py) const;
    int PartsContainIntPoint(std::int32_t px, std::int32_t py) const;
    static void FreePointList(GeoPointList*& list);
    // The region is the integer ring under the even-odd rule.
    int CreateRegion(const GeoIntPointList& list);
    int RegionContains(std::int32_t px, std::int32_t py) const;
    int StripsContain(double px, double py) const;
    int StripsContainIntPoint(std::int32_t px, std::int32_t py) const;
    static bool IntersectBoxes(const GeoBox& a, const GeoBox& b, GeoBox& out);
    // A new polygon holding the overlap of the two strip decompositions (the
    // caller owns it), or nullptr when either has no strips.
    GeoPolygon* StripOverlap(GeoPolygon& a, GeoPolygon& b);

    // ---- tests, measures, lists of polygons ----
    int ContainsIntPoint(std::int32_t px, std::int32_t py) const;
    static int WindingContains(const double* xs, const double* ys, int n, double px, double py);
    static int WindingContainsList(const std::vector<GeoPoint>& records, int n, GeoPoint p);
    int WindingContainsPoint(double px, double py) const;
    int WindingContainsIntPoint(std::int32_t px, std::int32_t py) const;
    // 0 done, 1 fewer than 3 vertices, 2 zero area; area is signed.
    static int Centroid(const double* xs, const double* ys, int n, double& cx, double& cy, double& area);
    static void SortByArea(const std::vector<GeoPolygon*>& list, std::vector<GeoPolygon*>& out,
                           std::vector<double>& areas, std::vector<int>& ids);
    static int FindContaining(const std::vector<GeoPolygon*>& list, const std::vector<int>& ids, double px,
                              double py, int& index, int& id);
    static int PolygonsIntersect(const GeoPolygon& a, const GeoPolygon& b, int contain);
    static int ArraysIntersect(int n, const double* xA, const double* yA, const double* xB, const double* yB,
                               int contain);
    int IntersectsArrays(int count, const double* xs, const double* ys, int contain) const;
    int NearPolyline(double px, double py, int count, double width, const double* xs, const double* ys);

    // ---- vector helpers ----
    static GeoPoint AddPoints(const GeoPoint& a, const GeoPoint& b) { return {a.x + b.x, a.y + b.y}; }
    static GeoPoint SubtractPoints(const GeoPoint& a, const GeoPoint& b) { return {a.x - b.x, a.y - b.y}; }
    static void CopyPoint(GeoPoint& to, const GeoPoint& from) {
        if (&to != &from) to = from;
    }
    static void Normalize(GeoPoint& p);
    static double Dot(const GeoPoint& a, const GeoPoint& b) { return a.x * b.x + a.y * b.y; }
    static double Length(const GeoPoint& p);
    static double DirectionAngle(const GeoPoint& v) { return DirectionAngle(v.x, v.y); }
    static double SegmentAngle(const GeoPoint& p, const GeoPoint& q);
    static double NextRandom(std::uint32_t& state);

    // ---- fields, open to the geometry's users ----
    std::int32_t partCount = 0;
    std::vector<GeoPointList> parts;
    std::vector<std::uint8_t> partConvex;
    bool hasRegion = false;
    GeoIntPointList region;
    bool hasStrips = false;
    std::vector<GeoBox> strips;
    std::int32_t stripCount = 0;
    double stripArea = 0.0;
    std::uint8_t overlapFlag = 0;
    double overlapPercent = 0.0;
    GeoPolygon* overlapPartner = nullptr;
    std::int32_t vertexCount = 0;
    // Empty when the polygon holds no ring; else at least n + 1 entries, entry n
    // repeating entry 0.
    std::vector<double> x, y, baseX, baseY;
    std::vector<double> unitCos, unitSin;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    double outerMinX = 0.0, outerMinY = 0.0, outerMaxX = 0.0, outerMaxY = 0.0;
    double radius = 0.0, radiusSquared = 0.0, centreX = 0.0, centreY = 0.0;

    bool HasCoordinates() const { return !x.empty(); }

private:
    struct EdgeBands;
    // Scans one line with only the edges that can meet it (in edge order), so
    // the answers equal a scan over every edge.
    int ScanLine(bool vertical, double px, double py) const;
    const EdgeBands& Bands() const;
    void DropBands() const;
    void FreeCoordinates();
    void BuildStripsAlong(bool vertical, int stripCount, int edgeCount);
    void OffsetJoin(std::vector<GeoPoint>& outline, const GeoPoint& v, const GeoPoint& f1, const GeoPoint& f2,
                    double d, double join) const;

    mutable EdgeBands* bands_ = nullptr;
};
