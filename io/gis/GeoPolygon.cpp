#include "io/gis/GeoPolygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Per axis, the edges whose extent along that axis overlaps each band, kept in
// edge order. A scan line then meets only the edges of its band, and the
// crossings come out in the same order as from a walk over every edge.
struct GeoPolygon::EdgeBands {
    struct Axis {
        double low = 0.0;
        double width = 0.0;
        int count = 1;
        std::vector<int> first;  // count + 1 offsets into edges
        std::vector<int> edges;

        int BandOf(double v) const {
            if (!(width > 0.0)) return 0;
            const double t = std::floor((v - low) / width);
            if (!(t >= 0.0)) return 0;  // below, or not a number
            if (t >= static_cast<double>(count - 1)) return count - 1;
            return static_cast<int>(t);
        }

        void Build(const std::vector<double>& c, int n, double lo, double hi) {
            low = lo;
            count = std::clamp(n / 2, 1, 4096);
            width = (hi - lo) / count;
            if (!(width > 0.0) || !std::isfinite(width)) {
                count = 1;
                width = 0.0;
            }
            std::vector<int> sizes(static_cast<std::size_t>(count), 0);
            auto range = [&](int i) {
                const double a = std::min(c[i], c[i + 1]);
                const double b = std::max(c[i], c[i + 1]);
                int ka = BandOf(a), kb = BandOf(b);
                if (!std::isfinite(a) || !std::isfinite(b)) {
                    ka = 0;
                    kb = count - 1;
                }
                return std::pair<int, int>(ka, kb);
            };
            for (int i = 0; i < n; ++i) {
                const auto [ka, kb] = range(i);
                for (int k = ka; k <= kb; ++k) ++sizes[k];
            }
            first.assign(static_cast<std::size_t>(count) + 1, 0);
            for (int k = 0; k < count; ++k) first[k + 1] = first[k] + sizes[k];
            edges.assign(static_cast<std::size_t>(first[count]), 0);
            std::vector<int> fill(first.begin(), first.end() - 1);
            for (int i = 0; i < n; ++i) {
                const auto [ka, kb] = range(i);
                for (int k = ka; k <= kb; ++k) edges[fill[k]++] = i;
            }
        }
    };
    Axis alongX;  // edges by their x extent: the vertical scan
    Axis alongY;  // edges by their y extent: the horizontal scan
};

namespace {

// Passes over adjacent pairs; equal values are exchanged too without counting
// as a change, so the order of equal values follows the pass count.
void SortCrossingsByPasses(GeoCrossingList& list, bool descending) {
    const std::size_t count = list.size();
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t j = 0; j + 1 < count; ++j) {
            const double a = list[j].value, b = list[j + 1].value;
            const bool out = descending ? a < b : a > b;
            if (out) {
                std::swap(list[j], list[j + 1]);
                changed = true;
            } else if (a == b) {
                std::swap(list[j], list[j + 1]);
            }
        }
    }
}

// Distinct values have one sorted order, which a quick sort finds; only
// equal values (or a value that is not a number) need the passes, whose
// order of equal values the scans' answers depend on.
void SortCrossings(GeoCrossingList& list, bool descending) {
    if (list.size() < 2) return;
    for (const auto& c : list)
        if (std::isnan(c.value)) return SortCrossingsByPasses(list, descending);
    thread_local GeoCrossingList sorted;
    sorted.assign(list.begin(), list.end());
    if (descending)
        std::sort(sorted.begin(), sorted.end(), [](const GeoCrossing& a, const GeoCrossing& b) { return a.value > b.value; });
    else
        std::sort(sorted.begin(), sorted.end(), [](const GeoCrossing& a, const GeoCrossing& b) { return a.value < b.value; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].value == sorted[i - 1].value) {
            SortCrossingsByPasses(list, descending);
            return;
        }
    }
    list.assign(sorted.begin(), sorted.end());
}

// Two edges meeting at a vertex on the line give one crossing.
void DropRepeatedCrossings(GeoCrossingList& list) {
    for (std::size_t i = list.size(); i-- > 1;) {
        if (list[i].kind == 1 && list[i - 1].kind == 1 && list[i].value == list[i - 1].value)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AppendCrossing(GeoCrossingList& list, int result, double first, double second) {
    if (result == 1) {
        list.push_back({first, 1});
    } else if (result == 2) {
        list.push_back({first, 0});
        list.push_back({second, 0});
    }
}

// The pairing walk shared by both scans and the strip builder's test.
int ScanResult(const GeoCrossingList& list, double point) {
    const int count = static_cast<int>(list.size());
    int result = 0;
    if (count >= 2) {
        int s = GeoPolygon::NextCrossingOfKind(1, 0, count, list);
        if (s != count) {
            for (;;) {
                if (s + 1 == count) break;
                if (list[s].value < point && point < list[s + 1].value) {
                    result = 1;
                    break;
                }
                s = GeoPolygon::NextCrossingOfKind(1, s + 2, count, list);
                if (s == count) break;
            }
        }
    }
    for (const auto& c : list) {
        if (c.value == point) {
            result = 2;
            break;
        }
    }
    return result;
}

GeoCrossingList& ScratchCrossings() {
    thread_local GeoCrossingList scratch;
    scratch.clear();
    return scratch;
}

}  // namespace

GeoPolygon::GeoPolygon() = default;

GeoPolygon::~GeoPolygon() {
    Clear();
    partConvex.clear();
}

void GeoPolygon::DropBands() const {
    delete bands_;
    bands_ = nullptr;
}

void GeoPolygon::FreeCoordinates() {
    x.clear();
    y.clear();
    baseX.clear();
    baseY.clear();
    x.shrink_to_fit();
    y.shrink_to_fit();
    baseX.shrink_to_fit();
    baseY.shrink_to_fit();
    DropBands();
}

void GeoPolygon::Clear() {
    ClearParts();
    hasRegion = false;
    region.clear();
    hasStrips = false;
    strips.clear();
    stripCount = 0;
    stripArea = 0.0;
    FreeCoordinates();
    unitCos.clear();
    unitSin.clear();
    minX = minY = maxX = maxY = 0.0;
    outerMinX = outerMinY = outerMaxX = outerMaxY = 0.0;
    radius = radiusSquared = centreX = centreY = 0.0;
    vertexCount = 0;
}

void GeoPolygon::ClearParts() {
    parts.clear();
    partCount = 0;
    partConvex.clear();
}

int GeoPolygon::BuildFromArrays(const double* xs, const double* ys, int n, int stripCountWanted,
                                int keepCoordinates, double minEdgeLength, double slopeTolerance,
                                int relativeEdgeLength) {
    if (n < 3 || xs == nullptr || ys == nullptr || HasCoordinates() || hasStrips) return 0;

    std::vector<double> kx, ky;
    kx.reserve(static_cast<std::size_t>(n) + 1);
    ky.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        if (!kx.empty() && xs[i] == kx.back() && ys[i] == ky.back()) continue;
        kx.push_back(xs[i]);
        ky.push_back(ys[i]);
    }
    if (kx.size() > 1 && kx.back() == kx.front() && ky.back() == ky.front()) {
        kx.pop_back();
        ky.pop_back();
    }
    auto fail = [&] {
        Clear();
        return 0;
    };
    if (kx.size() < 3) return fail();

    const double e = std::fabs(minEdgeLength);
    if (e > 0.0) {
        double p = 1.0;
        if (relativeEdgeLength == 1) {
            p = RingPerimeter(kx.data(), ky.data(), static_cast<int>(kx.size()));
            if (!(p > 0.0)) return fail();
        }
        auto dist = [&](std::size_t a, std::size_t b) {
            const double d = std::hypot(kx[a] - kx[b], ky[a] - ky[b]);
            return relativeEdgeLength == 1 ? d / p : d;
        };
        std::size_t kept = 1;
        for (std::size_t i = 1; i < kx.size(); ++i) {
            if (dist(i, kept - 1) <= e) continue;
            kx[kept] = kx[i];
            ky[kept] = ky[i];
            ++kept;
        }
        kx.resize(kept);
        ky.resize(kept);
        if (kx.size() > 1 && dist(kx.size() - 1, 0) <= e) {
            kx.pop_back();
            ky.pop_back();
        }
        if (kx.size() < 3) return fail();
    }

    // Collinear vertices, judged on the neighbours as they stand before any
    // removal; vertex 0 always stays.
    const double t = std::fabs(slopeTolerance);
    const int m = static_cast<int>(kx.size());
    auto sameLine = [&](int a, int b, int c) {
        const double dx1 = kx[b] - kx[a], dy1 = ky[b] - ky[a];
        const double dx2 = kx[c] - kx[b], dy2 = ky[c] - ky[b];
        const bool v1 = dx1 == 0.0, v2 = dx2 == 0.0;
        if (v1 && v2) return true;
        if (v1 || v2) return false;
        return std::fabs(dy1 / dx1 - dy2 / dx2) <= t;
    };
    std::vector<char> marked(static_cast<std::size_t>(m), 0);
    int unmarked = m;
    for (int k = 1; k < m; ++k) {
        const int next = (k == m - 1) ? 0 : k + 1;
        if (sameLine(k - 1, k, next)) {
            marked[k] = 1;
            --unmarked;
        }
    }
    if (unmarked < 3) return fail();

    x.clear();
    y.clear();
    for (int k = 0; k < m; ++k) {
        if (marked[k]) continue;
        x.push_back(kx[k]);
        y.push_back(ky[k]);
    }
    vertexCount = static_cast<std::int32_t>(x.size());
    x.push_back(x[0]);
    y.push_back(y[0]);
    baseX = x;
    baseY = y;
    UpdateBox();

    if (stripCountWanted >= 1) BuildStrips(stripCountWanted, vertexCount);
    if (keepCoordinates == 0) {
        FreeCoordinates();
        vertexCount = 0;
    }
    return 1;
}

void GeoPolygon::UpdateBox() {
    DropBands();
    if (vertexCount < 1 || !HasCoordinates()) return;
    minX = maxX = x[0];
    minY = maxY = y[0];
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, x[i]);
        maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]);
        maxY = std::max(maxY, y[i]);
    }
    outerMinX = minX;
    outerMinY = minY;
    outerMaxX = maxX;
    outerMaxY = maxY;
}

void GeoPolygon::MergeBoxInto(GeoBox& box, int replace) const {
    if (vertexCount < 3) return;
    if (replace != 0) {
        box.y1 = minY;
        box.x1 = minX;
        box.y2 = maxY;
        box.x2 = maxX;
        return;
    }
    box.y1 = std::min(box.y1, minY);
    box.x1 = std::min(box.x1, minX);
    box.y2 = std::max(box.y2, maxY);
    box.x2 = std::max(box.x2, maxX);
}

double GeoPolygon::RingArea(const double* xs, const double* ys, int n) {
    if (n < 3 || xs == nullptr || ys == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n - 1; ++i) sum += (xs[i] + xs[i + 1]) * (ys[i] - ys[i + 1]);
    sum += (xs[n - 1] + xs[0]) * (ys[n - 1] - ys[0]);
    return std::fabs(sum / 2.0);
}

double GeoPolygon::RingPerimeter(const double* xs, const double* ys, int n) {
    if (n < 2 || xs == nullptr || ys == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n - 1; ++i) sum += std::hypot(xs[i + 1] - xs[i], ys[i + 1] - ys[i]);
    return sum + std::hypot(xs[0] - xs[n - 1], ys[0] - ys[n - 1]);
}

double GeoPolygon::DirectionAngle(double dx, double dy) {
    const double r = std::sqrt(dx * dx + dy * dy);
    const double t = 57.29577951 * std::acos(std::fabs(dx) / r);
    if (dx >= 0.0) return dy <= 0.0 ? 360.0 - t : t;
    return dy >= 0.0 ? 180.0 - t : 180.0 + t;
}

int GeoPolygon::TurnDirection(GeoPoint a, GeoPoint b, GeoPoint c) {
    const double p = DirectionAngle(b.x - a.x, b.y - a.y);
    const double q = DirectionAngle(c.x - b.x, c.y - b.y);
    if (p <= 180.0) return (p <= q && q <= p + 180.0) ? -1 : 1;
    return (p - 180.0 <= q && q <= p) ? 1 : -1;
}

int GeoPolygon::WrapIndex(int i, int n) {
    if (n <= 0) return i;
    if (i < n) {
        while (i < 0) i += n;
    } else {
        while (i >= n) i -= n;
    }
    return i;
}

int GeoPolygon::IsCounterClockwise() const {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    const int n = vertexCount;
    int a = 0;
    for (int i = 1; i < n; ++i)
        if (y[i] < y[a]) a = i;
    const int p = WrapIndex(a - 1, n), q = WrapIndex(a + 1, n);
    return TurnDirection({x[p], y[p]}, {x[a], y[a]}, {x[q], y[q]}) == 1 ? 0 : 1;
}

int GeoPolygon::IsSelfIntersecting(const GeoIntPointList* list) const {
    std::vector<double> lx, ly;
    const double* xs = nullptr;
    const double* ys = nullptr;
    int n = 0;
    if (list != nullptr) {
        n = static_cast<int>(list->size());
        if (n < 4) return 0;
        for (const auto& p : *list) {
            lx.push_back(p.x);
            ly.push_back(p.y);
        }
        lx.push_back(lx[0]);
        ly.push_back(ly[0]);
        xs = lx.data();
        ys = ly.data();
    } else {
        if (!HasCoordinates()) return 0;
        n = vertexCount;
        xs = x.data();
        ys = y.data();
    }
    if (n < 4) return 0;
    for (int i = 0; i < n; ++i) {
        const int last = (i == 0) ? n - 2 : n - 1;
        for (int k = i + 2; k <= last; ++k) {
            if (SegmentsIntersect(xs[i], ys[i], xs[i + 1], ys[i + 1], xs[k], ys[k], xs[k + 1], ys[k + 1]))
                return 1;
        }
    }
    return 0;
}

bool GeoPolygon::SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                   double y4) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x3 > x4) {
        std::swap(x3, x4);
        std::swap(y3, y4);
    }
    auto between = [](double v, double a, double b) { return (a <= v && v <= b) || (b <= v && v <= a); };
    if (x1 != x2) {
        const double mA = (y2 - y1) / (x2 - x1);
        const double cA = y1 - mA * x1;
        if (x3 != x4) {
            const double mB = (y4 - y3) / (x4 - x3);
            const double cB = y3 - mB * x3;
            if (mA == mB) return false;
            const double xi = (cB - cA) / (mA - mB);
            return x1 <= xi && xi <= x2 && x3 <= xi && xi <= x4;
        }
        const double yi = cA + mA * x3;
        return between(yi, y3, y4) && x1 <= x3 && x3 <= x2;
    }
    if (x3 == x4) return false;
    const double mB = (y4 - y3) / (x4 - x3);
    const double cB = y3 - mB * x3;
    const double yi = cB + mB * x1;
    return between(yi, y1, y2) && x3 <= x1 && x1 <= x4;
}

int GeoPolygon::CrossVertical(double line, double x1, double y1, double x2, double y2, double& first,
                              double& second) {
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (line < x1 || line > x2) return 0;
    if (x1 != x2) {
        const double s = (y2 - y1) / (x2 - x1);
        first = second = y1 + (line - x1) * s;
        return 1;
    }
    first = y1;
    second = y2;
    return 2;
}

int GeoPolygon::CrossHorizontal(double line, double x1, double y1, double x2, double y2, double& first,
                                double& second) {
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (line < y1 || line > y2) return 0;
    if (y1 != y2) {
        const double s = (x2 - x1) / (y2 - y1);
        first = second = x1 + (line - y1) * s;
        return 1;
    }
    first = x1;
    second = x2;
    return 2;
}

namespace {
using CrossFunction = int (*)(double, double, double, double, double, double&, double&);

GeoCrossingList CrossingsOnLine(CrossFunction cross, int edgeCount, int descending, double line, const double* xs,
                                const double* ys) {
    GeoCrossingList list;
    for (int i = 0; i < edgeCount; ++i) {
        double a = 0.0, b = 0.0;
        const int result = cross(line, xs[i], ys[i], xs[i + 1], ys[i + 1], a, b);
        AppendCrossing(list, result, a, b);
    }
    SortCrossings(list, descending != 0);
    DropRepeatedCrossings(list);
    return list;
}
}  // namespace

GeoCrossingList GeoPolygon::CrossingsOnVertical(int edgeCount, int descending, double line, const double* xs,
                                                const double* ys) {
    return CrossingsOnLine(&GeoPolygon::CrossVertical, edgeCount, descending, line, xs, ys);
}

GeoCrossingList GeoPolygon::CrossingsOnHorizontal(int edgeCount, int descending, double line, const double* xs,
                                                  const double* ys) {
    return CrossingsOnLine(&GeoPolygon::CrossHorizontal, edgeCount, descending, line, xs, ys);
}

int GeoPolygon::NextCrossingOfKind(int kind, int from, int count, const GeoCrossingList& list) {
    if (kind == 2) return from;
    for (int i = std::max(from, 0); i < count && i < static_cast<int>(list.size()); ++i)
        if (list[i].kind == kind) return i;
    return count;
}

const GeoPolygon::EdgeBands& GeoPolygon::Bands() const {
    if (bands_ == nullptr) {
        auto* b = new EdgeBands;
        b->alongX.Build(x, vertexCount, minX, maxX);
        b->alongY.Build(y, vertexCount, minY, maxY);
        bands_ = b;
    }
    return *bands_;
}

int GeoPolygon::ScanLine(bool vertical, double px, double py) const {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    const double line = vertical ? px : py;
    GeoCrossingList& list = ScratchCrossings();
    auto cross = [&](int i) {
        double a = 0.0, b = 0.0;
        const int r = vertical ? CrossVertical(line, x[i], y[i], x[i + 1], y[i + 1], a, b)
                               : CrossHorizontal(line, x[i], y[i], x[i + 1], y[i + 1], a, b);
        AppendCrossing(list, r, a, b);
    };
    // Small rings are walked whole; an index pays only on longer ones.
    if (vertexCount < 16) {
        for (int i = 0; i < vertexCount; ++i) cross(i);
    } else {
        const auto& axis = vertical ? Bands().alongX : Bands().alongY;
        const int band = axis.BandOf(line);
        for (int k = axis.first[band]; k < axis.first[band + 1]; ++k) cross(axis.edges[k]);
    }
    SortCrossings(list, false);
    DropRepeatedCrossings(list);
    return ScanResult(list, vertical ? py : px);
}

int GeoPolygon::ScanVertical(double px, double py) const { return ScanLine(true, px, py); }

int GeoPolygon::ScanHorizontal(double px, double py) const { return ScanLine(false, px, py); }

int GeoPolygon::ContainsPoint(double px, double py) const {
    if (!HasCoordinates() || vertexCount < 3) return 0;
    // Outside the box one of the two lines meets no edge, so that scan says 0.
    if (!(px >= minX && px <= maxX && py >= minY && py <= maxY)) return 0;
    return (ScanVertical(px, py) > 0 && ScanHorizontal(px, py) > 0) ? 1 : 0;
}

void GeoPolygon::RestoreBaseCoordinates() {
    if (HasCoordinates()) {
        const std::size_t count = std::min({x.size(), baseX.size(), static_cast<std::size_t>(vertexCount) + 1});
        std::copy_n(baseX.begin(), count, x.begin());
        std::copy_n(baseY.begin(), count, y.begin());
    }
    UpdateBox();
}

// Strips across vertical lines (x-scan) or horizontal lines: each pair of
// crossings whose midpoint lies inside gives one rectangle of the line's width.
void GeoPolygon::BuildStripsAlong(bool vertical, int k, int m) {
    hasStrips = true;
    strips.clear();
    stripCount = 0;
    stripArea = 0.0;
    if (k < 1 || m < 1 || !HasCoordinates()) return;
    const double low = vertical ? minX : minY, high = vertical ? maxX : maxY;
    const double w = (high - low) / k;
    const double h = w / 2.0;
    if (!(w > 0.0)) return;
    for (double line = low + h; line < high; line += w) {
        GeoCrossingList list = vertical ? CrossingsOnVertical(m, 0, line, x.data(), y.data())
                                        : CrossingsOnHorizontal(m, 0, line, x.data(), y.data());
        const int count = static_cast<int>(list.size());
        if (count < 2) continue;
        int s = NextCrossingOfKind(1, 0, count, list);
        while (s != count && s + 1 != count) {
            const double f = list[s].value, g = list[s + 1].value;
            const double mid = (f + g) / 2.0;
            if (f != g && (vertical ? ScanHorizontal(line, mid) : ScanVertical(mid, line)) > 0) {
                if (vertical)
                    strips.emplace_back(GeoPoint(line - h, g), GeoPoint(line + h, f));
                else
                    strips.emplace_back(GeoPoint(f, line + h), GeoPoint(g, line - h));
                stripArea += std::fabs(2.0 * h * (g - f));
                ++stripCount;
            }
            s = NextCrossingOfKind(1, s + 2, count, list);
        }
    }
}

void GeoPolygon::BuildStrips(int k, int m) { BuildStripsAlong(true, k, m); }

void GeoPolygon::BuildHorizontalStrips(int k, int m) { BuildStripsAlong(false, k, m); }
