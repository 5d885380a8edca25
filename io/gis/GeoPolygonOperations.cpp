// The polygon operations beyond the overlay's needs: circles, box helpers,
// further builders, offset outlines, rotation, convex parts, the integer
// region, strip overlap, winding tests, centroid and lists of polygons.
#include <algorithm>
#include <cmath>

#include "core/RandomNumbers.h"
#include "io/gis/GeoPolygon.h"

namespace {

constexpr double kRadToDeg = 57.2957795130824;
constexpr double kDegToRad = 0.01745329251994328;

double Cross(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Direction of a vector in degrees from +x, in [0, 360).
double DegreesOf(double dx, double dy) {
    if (dx == 0.0) return dy >= 0.0 ? 90.0 : 270.0;
    double a = std::atan2(dy, dx) * kRadToDeg;
    if (a < 0.0) a += 360.0;
    return a;
}

}  // namespace

// ---- circle form ----

void GeoPolygon::SetCircle(double r, double cx, double cy) {
    radius = r;
    radiusSquared = r * r;
    centreX = cx;
    centreY = cy;
}

void GeoPolygon::GetCircle(double& r, double& cx, double& cy) const {
    r = radius;
    cx = centreX;
    cy = centreY;
}

double GeoPolygon::CircleArea() const { return 3.141592653589793 * radiusSquared; }

double GeoPolygon::CircleCircumference() const { return 6.283185307179586 * radius; }

int GeoPolygon::CircleContains(double px, double py) const {
    const double dx = px - centreX, dy = py - centreY;
    return (radius > 0.0 && radiusSquared >= dx * dx + dy * dy) ? 1 : 0;
}

void GeoPolygon::BuildCircle(int n, double r, double cx, double cy) {
    if (n < 3) return;
    Clear();
    vertexCount = n;
    const auto size = static_cast<std::size_t>(n) + 1;
    x.assign(size, 0.0);
    y.assign(size, 0.0);
    unitCos.assign(size, 0.0);
    unitSin.assign(size, 0.0);
    double angle = 0.0;
    for (int i = 0; i < n; ++i) {
        unitCos[i] = std::cos(angle);
        unitSin[i] = std::sin(angle);
        x[i] = cx + r * unitCos[i];
        y[i] = cy + r * unitSin[i];
        angle += 6.283185307179586 / n;
    }
    x[n] = x[0];
    y[n] = y[0];
    unitCos[n] = unitCos[0];
    unitSin[n] = unitSin[0];
    baseX = x;
    baseY = y;
    UpdateBox();
}

void GeoPolygon::PlaceCircle(double r, double cx, double cy) {
    if (unitCos.empty() || !HasCoordinates()) return;
    const int n = vertexCount;
    for (int i = 0; i < n; ++i) {
        x[i] = cx + r * unitCos[i];
        y[i] = cy + r * unitSin[i];
    }
    x[n] = x[0];
    y[n] = y[0];
    baseX = x;
    baseY = y;
    UpdateBox();
}

// ---- box helpers ----

void GeoPolygon::SetBox(double xA, double xB, double yA, double yB) {
    minX = xA;
    maxX = xB;
    minY = yA;
    maxY = yB;
    if (minX > maxX) std::swap(minX, maxX);
    if (minY > maxY) std::swap(minY, maxY);
    DropBands();
}

int GeoPolygon::GetBox(double& left, double& top, double& right, double& bottom) const {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    left = minX;
    top = maxY;
    right = maxX;
    bottom = minY;
    return 1;
}

int GeoPolygon::BoxContains(double px, double py) const {
    return (minX <= px && px <= maxX && minY <= py && py <= maxY) ? 1 : 0;
}

void GeoPolygon::ExpandBox(double margin) {
    outerMinX = minX - margin;
    outerMinY = minY - margin;
    outerMaxX = maxX + margin;
    outerMaxY = maxY + margin;
}

int GeoPolygon::OuterBoxContains(double px, double py) const {
    return (outerMinX <= px && px <= outerMaxX && outerMinY <= py && py <= outerMaxY) ? 1 : 0;
}

// ---- further builders ----

int GeoPolygon::BuildFromArraysDefault(const double* xs, const double* ys, int n, int strips_, int keep) {
    return BuildFromArrays(xs, ys, n, strips_, keep, 0.0, 0.0, 0);
}

int GeoPolygon::BuildFromPairArray(const std::vector<GeoPoint>& pairs, int strips_, int keep, double minEdge,
                                   double slope, int relative) {
    if (pairs.size() < 3) return 0;
    std::vector<double> xs, ys;
    for (const auto& p : pairs) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    return BuildFromArrays(xs.data(), ys.data(), static_cast<int>(xs.size()), strips_, keep, minEdge, slope,
                           relative);
}

namespace {
template <class List>
int BuildScaled(GeoPolygon& g, const List* list, int strips_, double sx, double sy, int keep, double minEdge,
                double slope, int relative) {
    if (g.HasCoordinates() || g.hasStrips || (strips_ == 0 && keep == 0)) return 0;
    if (list != nullptr) {
        if (list->size() < 3) return 0;
        std::vector<double> xs, ys;
        for (const auto& p : *list) {
            xs.push_back(sx * p.x);
            ys.push_back(sy * p.y);
        }
        return g.BuildFromArrays(xs.data(), ys.data(), static_cast<int>(xs.size()), strips_, keep, minEdge, slope,
                                 relative);
    }
    if (strips_ < 1) return 1;
    g.UpdateBox();
    g.BuildStrips(strips_, g.vertexCount);
    if (keep == 0) {
        g.x.clear();
        g.y.clear();
        g.baseX.clear();
        g.baseY.clear();
        g.vertexCount = 0;
    }
    return 1;
}
}  // namespace

int GeoPolygon::BuildFromIntPoints(const GeoIntPointList* list, int strips_, double sx, double sy, int keep,
                                   double minEdge, double slope, int relative) {
    return BuildScaled(*this, list, strips_, sx, sy, keep, minEdge, slope, relative);
}

int GeoPolygon::BuildFromPoints(const GeoPointList* list, int strips_, double sx, double sy, int keep,
                                double minEdge, double slope, int relative) {
    return BuildScaled(*this, list, strips_, sx, sy, keep, minEdge, slope, relative);
}

int GeoPolygon::BuildSegmentRectangle(double x1, double y1, double x2, double y2, double w) {
    Clear();
    double cx[4], cy[4];
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx != 0.0 && dy != 0.0) {
        const double m = dy / dx;
        const double ex = w / std::sqrt(1.0 + m * m);
        const double ey = ex * std::fabs(m);
        // Move the ends apart along the segment, then off to both sides.
        const double sx = dx > 0.0 ? 1.0 : -1.0, sy = dy > 0.0 ? 1.0 : -1.0;
        const double ax = x1 - sx * ex, ay = y1 - sy * ey;
        const double bx = x2 + sx * ex, by = y2 + sy * ey;
        const double len = std::hypot(dx, dy);
        const double nx = -dy / len * w, ny = dx / len * w;
        cx[0] = ax + nx, cy[0] = ay + ny;
        cx[1] = bx + nx, cy[1] = by + ny;
        cx[2] = bx - nx, cy[2] = by - ny;
        cx[3] = ax - nx, cy[3] = ay - ny;
    } else {
        const double lx = std::min(x1, x2) - w, hx = std::max(x1, x2) + w;
        const double ly = std::min(y1, y2) - w, hy = std::max(y1, y2) + w;
        cx[0] = lx, cy[0] = ly;
        cx[1] = hx, cy[1] = ly;
        cx[2] = hx, cy[2] = hy;
        cx[3] = lx, cy[3] = hy;
    }
    return BuildFromArrays(cx, cy, 4, 0, 1, 0.0, 0.0, 0);
}

// ---- offset, rotation and order ----

int GeoPolygon::IntersectLines(double c1, double m1, double c2, double m2, double& xOut, double& yOut) {
    if (m1 == m2) {
        xOut = yOut = 0.0;
        return 0;
    }
    xOut = (c2 - c1) / (m1 - m2);
    yOut = c1 + m1 * xOut;
    return 1;
}

void GeoPolygon::OffsetJoin(std::vector<GeoPoint>& outline, const GeoPoint& v, const GeoPoint& f1,
                            const GeoPoint& f2, double d, double join) const {
    outline.push_back(f1);
    double a1 = DegreesOf(f1.x - v.x, f1.y - v.y);
    double a2 = DegreesOf(f2.x - v.x, f2.y - v.y);
    if (std::fabs(a1 - a2) > 180.0) {
        if (a1 > a2)
            a1 -= 360.0;
        else
            a2 -= 360.0;
    }
    const double diff = a2 - a1;
    // One step per `join` degrees; a turn that is not a number (a vertex
    // that is not) takes the fewest, and no turn takes more than a step a
    // hundredth of a degree would.
    const double steps = std::ceil(std::fabs(diff) / join);
    const int k = steps >= 0.0 ? std::max(4, static_cast<int>(std::min(steps, 36000.0)) + 1) : 4;
    for (int j = 1; j < k; ++j) {
        const double a = (a1 + j * diff / k) * kDegToRad;
        outline.emplace_back(v.x + d * std::cos(a), v.y + d * std::sin(a));
    }
    outline.push_back(f2);
}

void GeoPolygon::Offset(double distance, double join) {
    const double d = std::fabs(distance);
    if (d == 0.0 || !HasCoordinates() || vertexCount < 3) return;
    const int n = vertexCount;
    auto at = [&](int i) { return GeoPoint(x[WrapIndex(i, n)], y[WrapIndex(i, n)]); };
    const double s = TurnDirection(at(0), at(1), at(2)) == 1 ? -d : d;
    // The unit normal on the right of travel, scaled by s (left for negative s).
    auto shift = [&](const GeoPoint& a, const GeoPoint& b) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return GeoPoint(s * (b.y - a.y) / len, -s * (b.x - a.x) / len);
    };
    std::vector<GeoPoint> outline;
    for (int i = 0; i < n; ++i) {
        const GeoPoint p = at(i - 1), v = at(i), q = at(i + 1);
        const GeoPoint n1 = shift(p, v), n2 = shift(v, q);
        const GeoPoint f1(v.x + n1.x, v.y + n1.y), f2(v.x + n2.x, v.y + n2.y);
        // The mitre point where the two offset lines meet; on parallel edges
        // they do not, and the offset point on the edge normal stands in.
        const GeoPoint u1(v.x - p.x, v.y - p.y), u2(q.x - v.x, q.y - v.y);
        const double den = u1.x * u2.y - u1.y * u2.x;
        GeoPoint b = f2;
        GeoPoint dirB(n2.x / d, n2.y / d);
        if (den != 0.0) {
            const double t = ((f2.x - f1.x) * u2.y - (f2.y - f1.y) * u2.x) / den;
            const GeoPoint m(f1.x + t * u1.x, f1.y + t * u1.y);
            const double len = std::hypot(m.x - v.x, m.y - v.y);
            if (len > 0.0) {
                dirB = GeoPoint((m.x - v.x) / len, (m.y - v.y) / len);
                b = GeoPoint(v.x + d * dirB.x, v.y + d * dirB.y);
            }
        }
        if (join < 0.0) {
            // The line through b across vb, met with each offset line.
            auto meet = [&](const GeoPoint& f, const GeoPoint& u) {
                const double dd = u.x * dirB.x + u.y * dirB.y;
                if (dd == 0.0) return b;
                const double t = ((b.x - f.x) * dirB.x + (b.y - f.y) * dirB.y) / dd;
                return GeoPoint(f.x + t * u.x, f.y + t * u.y);
            };
            if (den == 0.0) {
                outline.push_back(b);
            } else {
                outline.push_back(meet(f1, u1));
                outline.push_back(meet(f2, u2));
            }
        } else if (join == 0.0) {
            outline.push_back(f1);
            outline.push_back(b);
            outline.push_back(f2);
        } else {
            OffsetJoin(outline, v, f1, f2, d, join);
        }
    }
    const double keepMinX = minX, keepMinY = minY, keepMaxX = maxX, keepMaxY = maxY;
    x.clear();
    y.clear();
    for (const auto& p : outline) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    x.push_back(x[0]);
    y.push_back(y[0]);
    baseX = x;
    baseY = y;
    vertexCount = static_cast<std::int32_t>(outline.size());
    DropBands();
    // The box stays as it was; the outline's own box is one UpdateBox away.
    minX = keepMinX, minY = keepMinY, maxX = keepMaxX, maxY = keepMaxY;
}

void GeoPolygon::RotateBaseBy(double c, double s) {
    if (vertexCount < 1 || !HasCoordinates()) return;
    const int n = vertexCount;
    for (int i = 0; i < n; ++i) {
        x[i] = baseX[i] * c + baseY[i] * s;
        y[i] = -baseX[i] * s + baseY[i] * c;
    }
    x[n] = x[0];
    y[n] = y[0];
    UpdateBox();
}

void GeoPolygon::RotateBase(double angle) { RotateBaseBy(std::cos(angle), std::sin(angle)); }

int GeoPolygon::Rotate(double angle, int direction) {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    const double c = std::cos(angle), s = std::sin(angle);
    const int n = vertexCount;
    for (int i = 0; i < n; ++i) {
        const double px = x[i], py = y[i];
        if (direction == 1) {
            x[i] = px * c - py * s;
            y[i] = px * s + py * c;
        } else {
            x[i] = px * c + py * s;
            y[i] = -px * s + py * c;
        }
    }
    x[n] = x[0];
    y[n] = y[0];
    UpdateBox();
    return 1;
}

void GeoPolygon::StartAtLeastX(int count, double* a, double* b) const {
    if (count < 1 || a == nullptr || b == nullptr) return;
    const int i = static_cast<int>(std::min_element(a, a + count + 1) - a);
    if (i > 0 && i < count) {
        std::rotate(a, a + i, a + count);
        std::rotate(b, b + i, b + count);
        a[count] = HasCoordinates() ? x[0] : a[0];
        b[count] = HasCoordinates() ? y[0] : b[0];
    }
}

void GeoPolygon::StartAtLeastY(int count, double* a, double* b) const {
    if (count < 1 || a == nullptr || b == nullptr) return;
    const int i = static_cast<int>(std::min_element(b, b + count + 1) - b);
    if (i > 0 && i < count) {
        std::rotate(a, a + i, a + count);
        std::rotate(b, b + i, b + count);
        a[count] = a[0];
        b[count] = b[0];
    }
}

int GeoPolygon::Reverse(int* tags) {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    const int n = vertexCount;
    std::reverse(x.begin() + 1, x.begin() + n);
    std::reverse(y.begin() + 1, y.begin() + n);
    if (tags != nullptr) std::reverse(tags + 1, tags + n);
    x[n] = x[0];
    y[n] = y[0];
    UpdateBox();
    return 1;
}

int GeoPolygon::MakeCounterClockwise(int* tags) {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    return IsCounterClockwise() == 1 ? 1 : Reverse(tags);
}

int GeoPolygon::MakeClockwise(int* tags) {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    return IsCounterClockwise() == 1 ? Reverse(tags) : 1;
}

// ---- parts ----

int GeoPolygon::ListOrientation(const GeoPointList& list) {
    const int n = static_cast<int>(list.size());
    if (n < 3) return -1;
    int a = 0;
    for (int i = 1; i < n; ++i)
        if (list[i].y < list[a].y) a = i;
    return TurnDirection(list[WrapIndex(a - 1, n)], list[a], list[WrapIndex(a + 1, n)]) != 1 ? 1 : 0;
}

int GeoPolygon::ListTurn(int i, const GeoPointList& list) {
    const int n = static_cast<int>(list.size());
    if (n < 1) return 0;
    return TurnDirection(list[WrapIndex(i, n)], list[WrapIndex(i + 1, n)], list[WrapIndex(i + 2, n)]);
}

int GeoPolygon::ListTurnTo(int i, const GeoPointList& list, const GeoPoint& p) {
    const int n = static_cast<int>(list.size());
    if (n < 1) return 0;
    return TurnDirection(list[WrapIndex(i, n)], list[WrapIndex(i + 1, n)], p);
}

namespace {
// Makes the points the one part and cuts convex pieces off it until it is
// flagged convex or nothing more can be cut.
int SplitIntoParts(GeoPolygon& g, GeoPointList part) {
    if (g.partCount != 0) return 0;
    g.parts.assign(1, std::move(part));
    g.partConvex.assign(1, 0);
    g.partCount = 1;
    const int orientation = GeoPolygon::ListOrientation(g.parts[0]);
    while (g.partConvex[0] == 0 && g.SplitConvex(0, orientation) == 0) {
    }
    return 1;
}
}  // namespace

int GeoPolygon::BuildPartsFromIntPoints(const GeoIntPointList& list) {
    GeoPointList part;
    for (const auto& p : list) part.emplace_back(p.x, p.y);
    return SplitIntoParts(*this, std::move(part));
}

int GeoPolygon::BuildPartsFromArrays(int count, const double* xs, const double* ys) {
    GeoPointList part;
    for (int i = 0; i < count; ++i) part.emplace_back(xs[i], ys[i]);
    return SplitIntoParts(*this, std::move(part));
}

// A fan starts at a reflex vertex r whose follower is convex and takes
// r, r+1, r+2, ... as long as the fan stays strictly convex and no other point
// of the part lies in it or on it; the old part keeps r and the fan's last
// point. When no reflex vertex starts a clean fan, a clean ear at any convex
// vertex is cut instead, so a simple ring always splits to the end.
int GeoPolygon::SplitConvex(int part, int orientation) {
    if (part < 0 || part >= partCount) return 1;
    GeoPointList& pts = parts[part];
    const int m = static_cast<int>(pts.size());
    if (m <= 3) return 1;
    const int w = orientation == 1 ? 1 : -1;
    const double sign = orientation == 1 ? 1.0 : -1.0;  // counter-clockwise cross products are positive
    auto P = [&](int i) -> const GeoPoint& { return pts[WrapIndex(i, m)]; };
    auto turnAt = [&](int i) { return ListTurn(i - 1, pts); };  // the turn at point i

    bool anyReflex = false;
    for (int i = 0; i < m; ++i)
        if (turnAt(i) == w) anyReflex = true;
    if (!anyReflex) {
        partConvex[part] = 1;
        return 1;
    }

    // Whether points start .. start+len-1 form a strictly convex fan with no
    // other point of the part inside or on it.
    auto cleanFan = [&](int start, int len) {
        for (int j = 0; j < len; ++j) {
            const GeoPoint& a = P(start + WrapIndex(j - 1, len));
            const GeoPoint& b = P(start + j);
            const GeoPoint& c = P(start + WrapIndex(j + 1, len));
            if (!(sign * Cross(a, b, c) > 0.0)) return false;
        }
        for (int k = len; k < m; ++k) {
            const GeoPoint& q = P(start + k);
            bool inside = true;
            for (int j = 0; j < len && inside; ++j) {
                const GeoPoint& a = P(start + j);
                const GeoPoint& b = P(start + WrapIndex(j + 1, len));
                if (sign * Cross(a, b, q) < 0.0) inside = false;
            }
            if (inside) return false;
        }
        return true;
    };
    auto cut = [&](int start, int len) {
        GeoPointList fan;
        for (int j = 0; j < len; ++j) fan.push_back(P(start + j));
        std::vector<char> drop(static_cast<std::size_t>(m), 0);
        for (int j = 1; j < len - 1; ++j) drop[WrapIndex(start + j, m)] = 1;
        GeoPointList rest;
        for (int i = 0; i < m; ++i)
            if (!drop[i]) rest.push_back(pts[i]);
        pts = std::move(rest);
        parts.push_back(std::move(fan));
        partConvex.push_back(1);
        ++partCount;
        return 0;
    };

    bool convexFollows = false;
    for (int r = 0; r < m; ++r) {
        if (turnAt(r) != w || turnAt(r + 1) != -w) continue;
        convexFollows = true;
        if (!cleanFan(r, 3)) continue;
        int len = 3;
        while (len < m - 1 && cleanFan(r, len + 1)) ++len;
        return cut(r, len);
    }
    if (!convexFollows) return 1;
    for (int c = 0; c < m; ++c)
        if (cleanFan(c - 1, 3)) return cut(c - 1, 3);
    return 1;
}

int GeoPolygon::SplitPartStep(int part) { return SplitConvex(part, 1) == 0 ? part + 1 : part; }

int GeoPolygon::PartsContain(double px, double py) const {
    const GeoPoint p(px, py);
    for (const auto& part : parts) {
        if (part.empty()) continue;
        const int t = ListTurn(0, part);
        bool in = true;
        for (int j = 0; j < static_cast<int>(part.size()) && in; ++j)
            if (ListTurnTo(j, part, p) != t) in = false;
        if (in) return 1;
    }
    return 0;
}

int GeoPolygon::PartsContainIntPoint(std::int32_t px, std::int32_t py) const {
    return PartsContain(static_cast<double>(px), static_cast<double>(py));
}

void GeoPolygon::FreePointList(GeoPointList*& list) {
    delete list;
    list = nullptr;
}

// ---- region and strips ----

int GeoPolygon::CreateRegion(const GeoIntPointList& list) {
    if (hasRegion) return 0;
    hasRegion = true;
    if (list.size() < 3) {
        region.clear();
        return 0;
    }
    region = list;
    return 1;
}

// Even-odd rule on the integer ring; a point on a left or lower edge is in,
// on a right or upper edge out, so neighbouring regions never share a point.
int GeoPolygon::RegionContains(std::int32_t px, std::int32_t py) const {
    if (!hasRegion || region.size() < 3) return 0;
    const double qx = px, qy = py;
    bool in = false;
    const std::size_t n = region.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = region[i].x, yi = region[i].y, xj = region[j].x, yj = region[j].y;
        if ((yi > qy) != (yj > qy)) {
            const double cx = xj + (qy - yj) * (xi - xj) / (yi - yj);
            if (qx < cx) in = !in;
        }
    }
    return in ? 1 : 0;
}

int GeoPolygon::StripsContain(double px, double py) const {
    for (const auto& s : strips)
        if (s.x1 <= px && px <= s.x2 && s.y2 <= py && py <= s.y1) return 1;
    return 0;
}

int GeoPolygon::StripsContainIntPoint(std::int32_t px, std::int32_t py) const {
    return StripsContain(static_cast<double>(px), static_cast<double>(py));
}

bool GeoPolygon::IntersectBoxes(const GeoBox& a, const GeoBox& b, GeoBox& out) {
    const GeoBox& lo = (b.x2 < a.x2) ? b : a;
    const GeoBox& hi = (b.x2 < a.x2) ? a : b;
    if (!(lo.x2 > hi.x1)) return false;
    const GeoBox& p = (b.y1 < a.y1) ? b : a;
    const GeoBox& q = (b.y1 < a.y1) ? a : b;
    if (!(p.y1 > q.y2)) return false;
    out.x1 = std::max(a.x1, b.x1);
    out.x2 = lo.x2;
    out.y1 = p.y1;
    out.y2 = std::max(a.y2, b.y2);
    return true;
}

GeoPolygon* GeoPolygon::StripOverlap(GeoPolygon& a, GeoPolygon& b) {
    overlapFlag = 0;
    overlapPartner = nullptr;
    if (!a.hasStrips || !b.hasStrips) return nullptr;
    auto* result = new GeoPolygon;
    result->hasStrips = true;
    GeoPolygon& outer = (b.stripCount < a.stripCount) ? b : a;
    GeoPolygon& inner = (&outer == &a) ? b : a;
    for (const auto& s : outer.strips) {
        for (const auto& t : inner.strips) {
            GeoBox o;
            if (!IntersectBoxes(s, t, o)) continue;
            result->strips.push_back(o);
            ++result->stripCount;
            result->stripArea += std::fabs((o.x2 - o.x1) * (o.y1 - o.y2));
        }
    }
    GeoPolygon& smaller = (inner.stripArea < outer.stripArea) ? inner : outer;
    const double e = smaller.stripArea;
    result->overlapPartner = &smaller;
    if (e > 0.0) {
        result->overlapPercent = std::fabs(100.0 * result->stripArea / e);
        if (result->overlapPercent >= 99.75)
            result->overlapFlag = 1;
        else
            result->overlapPartner = nullptr;
    }
    return result;
}

// ---- tests, measures, lists of polygons ----

int GeoPolygon::ContainsIntPoint(std::int32_t px, std::int32_t py) const {
    return ContainsPoint(static_cast<double>(px), static_cast<double>(py));
}

int GeoPolygon::WindingContains(const double* xs, const double* ys, int n, double px, double py) {
    if (n < 1 || xs == nullptr || ys == nullptr) return 0;
    int previous = n - 1;
    bool flag0 = py <= ys[previous];
    int sum = 0;
    for (int j = 0; j < n; ++j) {
        const bool flag1 = py <= ys[j];
        if (flag1 != flag0) {
            bool counted = false;
            if ((px <= xs[previous]) != (px <= xs[j]))
                counted = px <= xs[j] - (ys[j] - py) * (xs[previous] - xs[j]) / (ys[previous] - ys[j]);
            else
                counted = px <= xs[previous];
            if (counted) sum += flag0 ? -1 : 1;
        }
        flag0 = flag1;
        previous = j;
    }
    return sum != 0 ? 1 : 0;
}

int GeoPolygon::WindingContainsList(const std::vector<GeoPoint>& records, int n, GeoPoint p) {
    n = std::min(n, static_cast<int>(records.size()));
    std::vector<double> xs, ys;
    for (int i = 0; i < n; ++i) {
        xs.push_back(records[i].x);
        ys.push_back(records[i].y);
    }
    return WindingContains(xs.data(), ys.data(), n, p.x, p.y);
}

int GeoPolygon::WindingContainsPoint(double px, double py) const {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    return WindingContains(x.data(), y.data(), vertexCount, px, py);
}

int GeoPolygon::WindingContainsIntPoint(std::int32_t px, std::int32_t py) const {
    return WindingContainsPoint(static_cast<double>(px), static_cast<double>(py));
}

int GeoPolygon::Centroid(const double* xs, const double* ys, int n, double& cx, double& cy, double& area) {
    if (n < 3) return 1;
    double A = 0.0, Sx = 0.0, Sy = 0.0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double a = xs[j] * ys[i] - xs[i] * ys[j];
        A += a;
        Sx += (xs[i] + xs[j]) * a;
        Sy += (ys[i] + ys[j]) * a;
    }
    area = A / 2.0;
    if (A == 0.0) return 2;
    cx = Sx / (3.0 * A);
    cy = Sy / (3.0 * A);
    return 0;
}

void GeoPolygon::SortByArea(const std::vector<GeoPolygon*>& list, std::vector<GeoPolygon*>& out,
                            std::vector<double>& areas, std::vector<int>& ids) {
    out = list;
    areas.assign(list.size(), 0.0);
    ids.assign(list.size(), 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        ids[i] = static_cast<int>(i);
        const GeoPolygon* g = list[i];
        areas[i] = (g != nullptr && g->HasCoordinates()) ? RingArea(g->x.data(), g->y.data(), g->vertexCount) : 0.0;
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            if (areas[i] < areas[i + 1]) {
                std::swap(out[i], out[i + 1]);
                std::swap(areas[i], areas[i + 1]);
                std::swap(ids[i], ids[i + 1]);
                changed = true;
            }
        }
    }
}

int GeoPolygon::FindContaining(const std::vector<GeoPolygon*>& list, const std::vector<int>& ids, double px,
                               double py, int& index, int& id) {
    index = id = -1;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (list[i] != nullptr && list[i]->ContainsPoint(px, py) == 1) {
            index = i;
            id = i < static_cast<int>(ids.size()) ? ids[i] : -1;
            return 1;
        }
    }
    return 0;
}

namespace {
// Each ring's last edge runs back to its first point, so an open array of n
// points (a caller's plain vertex list) is never read past its end.
bool EdgesMeet(const double* ax, const double* ay, int an, const double* bx, const double* by, int bn) {
    for (int i = 0; i < an; ++i) {
        const int i1 = (i + 1) % an;
        for (int j = 0; j < bn; ++j) {
            const int j1 = (j + 1) % bn;
            if (GeoPolygon::SegmentsIntersect(ax[i], ay[i], ax[i1], ay[i1], bx[j], by[j], bx[j1], by[j1]))
                return true;
        }
    }
    return false;
}
}  // namespace

int GeoPolygon::PolygonsIntersect(const GeoPolygon& a, const GeoPolygon& b, int contain) {
    if (!a.HasCoordinates() || !b.HasCoordinates()) return 0;
    if (EdgesMeet(a.x.data(), a.y.data(), a.vertexCount, b.x.data(), b.y.data(), b.vertexCount)) return 1;
    if (contain == 1 && (a.ContainsPoint(b.x[0], b.y[0]) == 1 || b.ContainsPoint(a.x[0], a.y[0]) == 1)) return 1;
    return 0;
}

int GeoPolygon::ArraysIntersect(int n, const double* xA, const double* yA, const double* xB, const double* yB,
                                int contain) {
    GeoPolygon a, b;
    if (a.BuildFromArraysDefault(xA, yA, n, 0, 1) == 0 || b.BuildFromArraysDefault(xB, yB, n, 0, 1) == 0) return 0;
    return PolygonsIntersect(a, b, contain);
}

int GeoPolygon::IntersectsArrays(int count, const double* xs, const double* ys, int contain) const {
    if (!HasCoordinates() || count < 1) return 0;
    if (EdgesMeet(x.data(), y.data(), vertexCount, xs, ys, count)) return 1;
    if (contain != 1) return 0;
    GeoPolygon other;
    if (other.BuildFromArraysDefault(xs, ys, count, 0, 1) == 0) return 0;
    return (ContainsPoint(other.x[0], other.y[0]) == 1 || other.ContainsPoint(x[0], y[0]) == 1) ? 1 : 0;
}

int GeoPolygon::NearPolyline(double px, double py, int count, double width, const double* xs, const double* ys) {
    for (int i = 0; i + 1 < count; ++i) {
        BuildSegmentRectangle(xs[i], ys[i], xs[i + 1], ys[i + 1], width);
        if (ContainsPoint(px, py) == 1) return 1;
    }
    return 0;
}

// ---- vector helpers ----

void GeoPolygon::Normalize(GeoPoint& p) {
    const double len = Length(p);
    p.x /= len;
    p.y /= len;
}

double GeoPolygon::Length(const GeoPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

double GeoPolygon::SegmentAngle(const GeoPoint& p, const GeoPoint& q) {
    double dx = q.x - p.x, dy = q.y - p.y;
    if (dx <= 0.0) {
        dx = -dx;
        dy = -dy;
    }
    const double len = std::sqrt(dx * dx + dy * dy);
    const double c = dy >= 0.0 ? std::acos(dx / len) : std::acos(-dx / len);
    return (kRadToDeg * c + 90.0) * kDegToRad;
}

double GeoPolygon::NextRandom(std::uint32_t& state) { return ::NextRandom(&state); }
