#pragma once
// Volume table text files (".vtb"): the statistical-analysis format (a
// header naming the axis and volume columns, then one line per cell) and the
// published-table format (per volume column a block of dbh rows by height or
// form-class columns between BEGINTABLE and ENDTABLE). Both move the grid's
// cell texts (display units) and never change the table's definition.
//
// Written lines end with CR LF; the readers take CR LF or LF, fields
// separated by a bar, else a comma, else runs of blanks, keywords in any case.
#include <string>

#include "document/stores/VolumeTableGrid.h"

enum class VolumeTableTextFormat { Statistical = 0, Published = 1 };

std::string ExportStatisticalTable(const VolumeTableShape& shape, const IVolumeTableCells& cells);
std::string ExportPublishedTables(const VolumeTableShape& shape, const IVolumeTableCells& cells);
std::string ExportVolumeTableText(VolumeTableTextFormat format, const VolumeTableShape& shape,
                                  const IVolumeTableCells& cells);

// Reading fills grid cells only. Results:
//   1  read to the end (or nothing to read: a statistical header that does
//      not suit the table's layout)
//   0  stopped: an unusable statistical header, a published row with the
//      wrong field count or a one-field line other than ENDTABLE; cells
//      filled so far stay
//  -1  malformed: a statistical data line with the wrong field count, a
//      published block that does not start with BEGINTABLE and a column
//      keyword, a third field not starting with FC, or a column header line
//      not starting with D/H, D/F or D; the grid is then cancelled
// A value that is not a finite number (nan, inf, 1e999) makes its line
// malformed the same way a wrong field count does (-1 statistical, 0 published).
int ImportStatisticalTable(const std::string& text, const VolumeTableShape& shape, IVolumeTableCells& cells);
int ImportPublishedTables(const std::string& text, const VolumeTableShape& shape, IVolumeTableCells& cells);
int ImportVolumeTableText(VolumeTableTextFormat format, const std::string& text, const VolumeTableShape& shape,
                          IVolumeTableCells& cells);
