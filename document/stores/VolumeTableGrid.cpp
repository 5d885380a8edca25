#include "document/stores/VolumeTableGrid.h"

#include <cmath>
#include <cstdio>

#include "core/KeptValues.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/File.h"
#include "platform/NumericLocale.h"

VolumeTableCellBuffer::VolumeTableCellBuffer(std::int64_t rows) : rows_(rows) {
    for (auto& column : columns_) column.resize(std::size_t(rows));
}

std::string VolumeTableCellBuffer::CellText(int column, std::int64_t row) const {
    if (column < 1 || column > kVolumeTableGridColumns || row < 1 || row > rows_) return std::string();
    return columns_[column - 1][std::size_t(row - 1)];
}

void VolumeTableCellBuffer::SetCellText(int column, std::int64_t row, const std::string& text) {
    if (column < 1 || column > kVolumeTableGridColumns || row < 1 || row > rows_) return;
    columns_[column - 1][std::size_t(row - 1)] = text;
}

bool VolumeTableShape::Set(const VolumeTableHeaderRecord& header) {
    record = header;
    return ComputeVolumeTableGeometry(record, geometry);
}

bool VolumeTableShape::GridColumnShown(int gridColumn) const {
    if (gridColumn == 1) return true;
    if (gridColumn == 2) return record.heightAxis == 1;
    if (gridColumn == 3) return record.formClassAxis == 1;
    if (gridColumn >= kVolumeTableFirstValueColumn && gridColumn <= kVolumeTableGridColumns)
        return ColumnValid(gridColumn - kVolumeTableFirstValueColumn);
    return false;
}

namespace {

bool AxisIndex(int value, int first, int last, int width, int* index) {
    if (width <= 0 || value < first || value > last || (value - first) % width != 0) return false;
    if (index) *index = (value - first) / width;
    return true;
}

bool IsCubic(int column) { return column == 0 || column == 1 || column == 3 || column == 4; }
bool IsWeight(int column) { return column == 2 || column == 5; }

}  // namespace

bool VolumeTableShape::DbhIndex(int dbhClass, int* index) const {
    return AxisIndex(dbhClass, record.firstDbh, record.lastDbh, record.dbhWidth, index);
}
bool VolumeTableShape::HeightIndex(int heightClass, int* index) const {
    return AxisIndex(heightClass, record.firstHeight, record.lastHeight, record.heightWidth, index);
}
bool VolumeTableShape::FormClassIndex(int formClass, int* index) const {
    return AxisIndex(formClass, record.firstFormClass, record.lastFormClass, record.formClassWidth, index);
}

std::int64_t VolumeTableShape::CellNumber(int d, int h, int f) const {
    const VolumeTableGeometry& g = geometry;
    switch (g.layout) {
    case 0: return (std::int64_t(d) * g.nH + h) * g.nF + f;
    case 1: return std::int64_t(d) * g.nH + h;
    case 2: return std::int64_t(d) * g.nF + f;
    default: return d;
    }
}

void VolumeTableShape::CellIndices(std::int64_t cell, int* d, int* h, int* f) const {
    const VolumeTableGeometry& g = geometry;
    *d = *h = *f = 0;
    switch (g.layout) {
    case 0:
        *f = int(cell % g.nF);
        *h = int((cell / g.nF) % g.nH);
        *d = int(cell / (std::int64_t(g.nF) * g.nH));
        break;
    case 1:
        *h = int(cell % g.nH);
        *d = int(cell / g.nH);
        break;
    case 2:
        *f = int(cell % g.nF);
        *d = int(cell / g.nF);
        break;
    default: *d = int(cell); break;
    }
}

int VolumeTableShape::DisplayDecimals(int column) const {
    if (IsCubic(column)) return Metric() ? 3 : 2;
    if (IsWeight(column)) return Metric() ? 2 : 1;
    return 1;
}

float ConvertVolumeColumnUnits(float value, int column, int metric, int direction) {
    if (metric != 1 || column < 0 || column > 5) return value;
    if (IsCubic(column)) return direction == 0 ? value * 0.028316846f : value * 35.314667f;
    return direction == 0 ? value * 0.45359236f : value * 2.2046225f;
}

std::string FormatVolumeCellText(const VolumeTableShape& shape, int column, double value) {
    if (value == 0.0) return std::string();
    char text[64];
    // Board feet carry a leading blank in the grid (" %.1f").
    std::snprintf(text, sizeof text, column >= 6 ? " %.*f" : "%.*f", shape.DisplayDecimals(column), value);
    return text;
}

double VolumeCellTextValue(const std::string& text) {
    const double v = StrtodC(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

VolumeTablePager::VolumeTablePager(CFile& header, CFile& data, const VolumeTableShape& shape, int table)
    : header_(header), data_(data), shape_(shape), table_(table) {}

bool VolumeTablePager::ReadPageTable() {
    unsigned char bytes[kVolumeTablePages * 4];
    const std::int64_t at = std::int64_t(table_ + 1) * kVolumeTableHeaderRecordSize + kVolumeTableFixedHeaderSize;
    if (!header_.Seek(at) || !header_.ReadExact(bytes, sizeof bytes)) return false;
    for (int p = 0; p < kVolumeTablePages; ++p) pageTable_[p] = std::int32_t(StoreGetU32(bytes + p * 4));
    return true;
}

bool VolumeTablePager::LoadPage(int page) {
    page_.assign(kVolumeTableDataRecordSize, 0);
    const std::int32_t entry = pageTable_[page];
    if (entry <= 0) return true;
    return ReadStoreBlock(data_, entry, kVolumeTableDataRecordSize, page_.data());
}

bool VolumeTablePager::WritePage(int page) {
    std::int32_t entry = pageTable_[page];
    const bool reused = entry < 0;
    if (reused) {
        entry = -entry;
    } else if (entry == 0) {
        entry = nextFreePage_++;
    }
    pageTable_[page] = entry;
    if (!reused) {
        unsigned char next[4];
        StorePutU32(next, std::uint32_t(nextFreePage_));
        if (!data_.Seek(0) || !data_.Write(next, 4) || !header_.Seek(0) || !header_.Write(next, 4)) return false;
    }
    unsigned char bytes[kVolumeTablePages * 4];
    for (int p = 0; p < kVolumeTablePages; ++p) StorePutU32(bytes + p * 4, std::uint32_t(pageTable_[p]));
    const std::int64_t at = std::int64_t(table_ + 1) * kVolumeTableHeaderRecordSize + kVolumeTableFixedHeaderSize;
    if (!header_.Seek(at) || !header_.Write(bytes, sizeof bytes)) return false;
    return WriteStoreBlock(data_, entry, kVolumeTableDataRecordSize, page_.data());
}

std::string VolumeTablePager::ShownVolumeCellText(int column, float stored) const {
    if (!(stored > 0.0f)) return std::string();
    return FormatVolumeCellText(shape_, column, ConvertVolumeColumnUnits(stored, column, shape_.record.metricFlag, 0));
}

bool VolumeTablePager::Fill(IVolumeTableCells& cells) {
    touched_.fill(0);
    if (!ReadPageTable()) return false;
    const std::int64_t count = shape_.geometry.cellCount;
    CNumericLocaleScope numbers;
    char label[16];
    int page = -1;
    for (std::int64_t c = 0; c < count; ++c) {
        const int p = int(c / kVolumeTableCellsPerPage);
        if (p != page) {
            page = p;
            if (!LoadPage(page)) return false;
        }
        const std::int64_t row = c + 1;
        int d, h, f;
        shape_.CellIndices(c, &d, &h, &f);
        std::snprintf(label, sizeof label, "%d", shape_.DbhClass(d));
        cells.SetCellText(1, row, label);
        if (shape_.HasHeight()) {
            std::snprintf(label, sizeof label, "%d", shape_.HeightClass(h));
            cells.SetCellText(2, row, label);
        }
        if (shape_.HasFormClass()) {
            std::snprintf(label, sizeof label, "%d", shape_.FormClass(f));
            cells.SetCellText(3, row, label);
        }
        const unsigned char* cell = page_.data() + (c % kVolumeTableCellsPerPage) * kVolumeTableCellBytes;
        for (int i = 0; i < kVolumeTableColumns; ++i) {
            const float v = StoreGetF32(cell + i * 4);
            if (!(v > 0.0f)) continue;
            cells.SetCellText(kVolumeTableFirstValueColumn + i, row, ShownVolumeCellText(i, v));
            ++touched_[page];
        }
    }
    page_.clear();
    page_.shrink_to_fit();
    return true;
}

bool VolumeTablePager::Store(const IVolumeTableCells& cells) {
    unsigned char head[4];
    if (!header_.Seek(0) || !header_.ReadExact(head, 4)) return false;
    nextFreePage_ = std::int32_t(StoreGetU32(head));
    if (nextFreePage_ < 1) return false;
    if (!ReadPageTable()) return false;
    const std::int64_t count = shape_.geometry.cellCount;
    CNumericLocaleScope numbers;
    int page = -1;
    for (std::int64_t c = 0; c < count; ++c) {
        const int p = int(c / kVolumeTableCellsPerPage);
        if (p != page) {
            if (page >= 0 && touched_[page] > 0 && !WritePage(page)) return false;
            page = p;
            if (!LoadPage(page)) return false;
        }
        unsigned char* cell = page_.data() + (c % kVolumeTableCellsPerPage) * kVolumeTableCellBytes;
        for (int i = 0; i < kVolumeTableColumns; ++i) {
            // A cell left as its stored value shows keeps the stored bits, not
            // its rounded (and, in a metric table, converted) text's.
            const float stored = StoreGetF32(cell + i * 4);
            const float v = KeptOrRead(cells.CellText(kVolumeTableFirstValueColumn + i, c + 1),
                                       ShownVolumeCellText(i, stored), stored, [&](const std::string& text) {
                                           const float typed = float(VolumeCellTextValue(text));
                                           if (!(typed > 0.0f)) return typed;
                                           return ConvertVolumeColumnUnits(typed, i, shape_.record.metricFlag, 1);
                                       });
            if (v > 0.0f) ++touched_[page];
            StorePutF32(cell + i * 4, v);
        }
    }
    if (page >= 0 && touched_[page] > 0 && !WritePage(page)) return false;
    page_.clear();
    page_.shrink_to_fit();
    return header_.Flush() && data_.Flush();
}
