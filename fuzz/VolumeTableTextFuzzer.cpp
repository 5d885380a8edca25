// Feeds arbitrary text to the volume-table text readers (".vtb"), in both
// formats, into a table of each layout. A read must end read, stopped or
// malformed, never crash or write a cell outside the table. The first byte
// picks the format, the layout and the unit system.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/stores/VolumeTableText.h"

namespace {

VolumeTableShape ShapeOfLayout(int layout, int metric) {
    VolumeTableHeaderRecord r = NewVolumeTableHeaderRecord(0, metric, 0);
    r.firstDbh = 5, r.lastDbh = 9, r.dbhWidth = 2;
    r.heightAxis = layout == 0 || layout == 1;
    r.firstHeight = 30, r.lastHeight = 50, r.heightWidth = 10;
    r.formClassAxis = layout == 0 || layout == 2;
    r.firstFormClass = 60, r.lastFormClass = 70, r.formClassWidth = 5;
    for (int i = 0; i < 12; ++i) r.columnFlags[i] = i < 9 && i != 4 ? 1 : 0;
    VolumeTableShape s;
    s.Set(r);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const VolumeTableShape shapes[8] = {ShapeOfLayout(0, 0), ShapeOfLayout(1, 0), ShapeOfLayout(2, 0),
                                               ShapeOfLayout(3, 0), ShapeOfLayout(0, 1), ShapeOfLayout(1, 1),
                                               ShapeOfLayout(2, 1), ShapeOfLayout(3, 1)};
    const VolumeTableShape& shape = shapes[(data[0] >> 1) & 7];
    const auto format = (data[0] & 1) != 0 ? VolumeTableTextFormat::Published : VolumeTableTextFormat::Statistical;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    VolumeTableCellBuffer cells(shape.geometry.cellCount);
    if (ImportVolumeTableText(format, text, shape, cells) == 1) ExportVolumeTableText(format, shape, cells);
    return 0;
}
