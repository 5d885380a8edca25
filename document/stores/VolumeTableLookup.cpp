// The lookup of a tree's volumes in a user volume table: class location with
// clamping, the cell read, and the interpolation between classes.
#include <cmath>
#include <cstring>

#include "document/stores/VolumeTableStore.h"
#include "platform/File.h"

// Per thread: a compilation on a thread of its own reads through its own
// handles and keeps its own cached header.
thread_local CFile* ActiveVolumeTableHeaderFile = nullptr;
thread_local CFile* ActiveVolumeTableDataFile = nullptr;
thread_local std::int32_t CachedVolumeTableNumber = -1;

namespace {

struct CachedTable {
    VolumeTableHeaderRecord header;
    VolumeTableGeometry geometry;
    bool sound = false;  // the header was read and its axes are in bounds
};
thread_local CachedTable Cached;

struct Axis {
    std::int32_t first, last, width;
};

// Class of value v on an axis: first + truncate(floor((v - (first - w/2 + shift)) / w) * w)
// in single precision. below is set when the class lies under the first;
// the class is clamped to the last (and, with clampLow, to the first).
std::int32_t LocateClass(float v, const Axis& a, float shift, bool& below) {
    const float fw = static_cast<float>(a.width);
    const float q = std::floor((v - (static_cast<float>(a.first) - fw / 2.0f + shift)) / fw);
    below = !(q >= 0.0f);  // NaN counts as below
    if (below) return a.first;
    const float offset = q * fw;
    if (offset > static_cast<float>(a.last - a.first)) return a.last;
    const std::int32_t c = a.first + static_cast<std::int32_t>(offset);
    return c > a.last ? a.last : c;
}

// Reads the nearest cell of values in the table's units (steps of class
// location, cell number and the cell read); 1, 0 or -1 as LookupVolumeTable.
int ReadNearestCell(const CachedTable& t, float dbh, float height, float formClass, double out[9],
                    std::int32_t* dbhClass = nullptr, std::int32_t* heightClass = nullptr,
                    std::int32_t* formClassClass = nullptr) {
    const auto& h = t.header;
    const auto& g = t.geometry;
    bool below = false;
    const std::int32_t dc = LocateClass(dbh, {h.firstDbh, h.lastDbh, h.dbhWidth}, 0.05f, below);
    if (below) return 0;
    bool ignored = false;
    std::int32_t hc = h.firstHeight, fc = h.firstFormClass;
    if (h.heightAxis == 1) hc = LocateClass(height, {h.firstHeight, h.lastHeight, h.heightWidth}, 0.5f, ignored);
    if (h.formClassAxis == 1)
        fc = LocateClass(formClass, {h.firstFormClass, h.lastFormClass, h.formClassWidth}, 0.5f, ignored);
    if (dbhClass) *dbhClass = dc;
    if (heightClass) *heightClass = hc;
    if (formClassClass) *formClassClass = fc;

    const std::int64_t d = (dc - h.firstDbh) / h.dbhWidth;
    const std::int64_t hi = h.heightAxis == 1 ? (hc - h.firstHeight) / h.heightWidth : 0;
    const std::int64_t fi = h.formClassAxis == 1 ? (fc - h.firstFormClass) / h.formClassWidth : 0;
    std::int64_t cell = 0;
    switch (g.layout) {
        case 0: cell = (d * g.nH + hi) * g.nF + fi; break;
        case 1: cell = d * g.nH + hi; break;
        case 2: cell = d * g.nF + fi; break;
        default: cell = d; break;
    }
    const std::int64_t page = cell / kVolumeTableCellsPerPage;
    const std::int64_t slot = cell % kVolumeTableCellsPerPage;
    if (page < 0 || page >= kVolumeTablePages || slot < 0) return -1;
    const std::int32_t block = h.pageTable[static_cast<std::size_t>(page)];
    if (block <= 0) return 0;

    unsigned char bytes[kVolumeTableCellBytes];
    CFile* data = ActiveVolumeTableDataFile;
    if (!data || !data->IsOpen() ||
        !data->Seek(std::int64_t(block) * VolumeTableDataRecordSize() + slot * kVolumeTableCellBytes) ||
        !data->ReadExact(bytes, sizeof bytes))
        return 0;
    for (int i = 0; i < kVolumeTableColumns; ++i) out[i] = StoreGetF32(bytes + 4 * i);
    return 1;
}

// The two classes around v: (c - w, c) when c is not below v, else (c, c + w);
// an end beyond the axis puts both ends on that edge (no interpolation).
struct Bracket {
    float low, high;
    bool interior;
};
Bracket BracketAround(float v, std::int32_t c, const Axis& a) {
    std::int32_t lo = c, hi = c + a.width;
    if (static_cast<float>(c) >= v) {
        lo = c - a.width;
        hi = c;
    }
    if (lo < a.first) return {float(a.first), float(a.first), false};
    if (hi > a.last) return {float(a.last), float(a.last), false};
    return {float(lo), float(hi), true};
}

}  // namespace

void SetActiveVolumeTableFiles(CFile* header, CFile* data) {
    ActiveVolumeTableHeaderFile = header;
    ActiveVolumeTableDataFile = data;
}

void ForgetActiveVolumeTableFiles(const CFile* header, const CFile* data) {
    if (header && ActiveVolumeTableHeaderFile == header) ActiveVolumeTableHeaderFile = nullptr;
    if (data && ActiveVolumeTableDataFile == data) ActiveVolumeTableDataFile = nullptr;
}

void ClearVolumeTableCache() { CachedVolumeTableNumber = -1; }

void InterpolateVolumeColumns(int mode, float x, float x0, float x1, double low[9], double high[9]) {
    if (!(x0 < x1)) return;
    if (mode == 1) {
        x *= x;
        x0 *= x0;
        x1 *= x1;
    }
    const double dx = static_cast<float>(x - x0);
    const double span = static_cast<float>(x1 - x0);
    for (int i = 0; i < kVolumeTableColumns; ++i) {
        low[i] = low[i] + dx * ((high[i] - low[i]) / span);
        high[i] = low[i];
    }
}

int LookupVolumeTable(float dbh, float height, float formClass, int table, double values[9],
                      std::int16_t valid[9], std::int16_t formClassKind, int cornerOnly) {
    for (int i = 0; i < kVolumeTableColumns; ++i) {
        values[i] = 0.0;
        valid[i] = 0;
    }
    // Only tables 0-99 exist; nothing outside the store files is read.
    if (table < 0 || table >= kSideStoreEntries) return 0;
    if (table != CachedVolumeTableNumber) {
        Cached.sound = ActiveVolumeTableHeaderFile &&
                       ReadVolumeTableHeaderRecord(*ActiveVolumeTableHeaderFile, table, Cached.header) &&
                       ComputeVolumeTableGeometry(Cached.header, Cached.geometry);
        // A header that could not be read, or is damaged, is read again next time.
        CachedVolumeTableNumber = Cached.sound ? table : -1;
    }
    if (!Cached.sound) return 0;
    const auto& h = Cached.header;

    if (h.metricFlag == 1) {
        dbh = dbh * 2.54f;
        height = height * 3.048f;
    }
    bool anyColumn = false;
    for (int i = 0; i < kVolumeTableColumns; ++i) {
        valid[i] = h.columnFlags[i];
        anyColumn = anyColumn || h.columnFlags[i] != 0;
    }
    if (!anyColumn) return 0;
    if (formClassKind == 1 && h.formClassMeasure == 0)
        formClass = static_cast<float>(formClass * h.formClassRatio);
    else if (formClassKind != 1 && h.formClassMeasure == 1)
        formClass = static_cast<float>(formClass / h.formClassRatio);

    std::int32_t dc = 0, hc = 0, fc = 0;
    double nearest[9] = {};
    const int result = ReadNearestCell(Cached, dbh, height, formClass, nearest, &dc, &hc, &fc);
    if (result != 1) return result;
    std::memcpy(values, nearest, sizeof nearest);
    if (cornerOnly == 1 || h.interpolate == 0) return 1;

    // Brackets; an axis the layout lacks is read at the tree's value.
    const int layout = Cached.geometry.layout;
    const Bracket bd = BracketAround(dbh, dc, {h.firstDbh, h.lastDbh, h.dbhWidth});
    Bracket bh{height, height, false}, bf{formClass, formClass, false};
    if (layout == 0 || layout == 1) bh = BracketAround(height, hc, {h.firstHeight, h.lastHeight, h.heightWidth});
    if (layout == 0 || layout == 2)
        bf = BracketAround(formClass, fc, {h.firstFormClass, h.lastFormClass, h.formClassWidth});
    if (!bd.interior && !bh.interior && !bf.interior) return 1;

    // Values at one dbh end: form class, then height interpolated.
    auto atDbh = [&](float d, double out[9]) {
        double byHeight[2][9];
        const float heights[2] = {bh.low, bh.high};
        for (int k = 0; k < (bh.interior ? 2 : 1); ++k) {
            double lo[9], hi[9];
            if (ReadNearestCell(Cached, d, heights[k], bf.low, lo) != 1) return false;
            if (bf.interior) {
                if (ReadNearestCell(Cached, d, heights[k], bf.high, hi) != 1) return false;
                InterpolateVolumeColumns(0, formClass, bf.low, bf.high, lo, hi);
            }
            std::memcpy(byHeight[k], lo, sizeof lo);
        }
        if (bh.interior) InterpolateVolumeColumns(0, height, bh.low, bh.high, byHeight[0], byHeight[1]);
        std::memcpy(out, byHeight[0], sizeof byHeight[0]);
        return true;
    };
    double low[9], high[9];
    if (!atDbh(bd.low, low)) return 1;
    if (bd.interior) {
        if (!atDbh(bd.high, high)) return 1;
        InterpolateVolumeColumns(1, dbh, bd.low, bd.high, low, high);
    }
    std::memcpy(values, low, sizeof low);
    return 1;
}
