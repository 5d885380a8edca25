#pragma once
// A volume table as the grid editor shows it: one row per cell of the table
// (row = cell number + 1, dbh outermost, form class innermost), column 1 the
// dbh class, 2 the height class, 3 the form class and 4 to 12 the nine
// volume columns in display units (cubic metres and kilograms for the cubic
// and weight columns of a metric table). The grid is reached through a cell
// interface, so the paging into the store and the text files work without
// widgets.
//
// VolumeTablePager moves a table between the grid and the Work copies of the
// store pair one 132,000-byte page at a time.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/stores/VolumeTableStore.h"

class CFile;

constexpr int kVolumeTableGridColumns = 12;
constexpr int kVolumeTableFirstValueColumn = 4;

// The cells of a grid, by column (1 .. 12) and row (1 .. cell count).
class IVolumeTableCells {
public:
    virtual ~IVolumeTableCells() = default;
    virtual std::string CellText(int column, std::int64_t row) const = 0;
    virtual void SetCellText(int column, std::int64_t row, const std::string& text) = 0;
};

// Cells held in memory (the tests' and the text files' stand-in for a grid).
class VolumeTableCellBuffer : public IVolumeTableCells {
public:
    explicit VolumeTableCellBuffer(std::int64_t rows = 0);
    std::string CellText(int column, std::int64_t row) const override;
    void SetCellText(int column, std::int64_t row, const std::string& text) override;
    std::int64_t Rows() const { return rows_; }

private:
    std::int64_t rows_;
    std::array<std::vector<std::string>, kVolumeTableGridColumns> columns_;
};

// A table's definition with what the grid derives from it.
struct VolumeTableShape {
    VolumeTableHeaderRecord record;
    VolumeTableGeometry geometry;

    // False when the record's axes are damaged (see ComputeVolumeTableGeometry).
    bool Set(const VolumeTableHeaderRecord& header);

    bool Metric() const { return record.metricFlag == 1; }
    bool HasHeight() const { return geometry.layout == 0 || geometry.layout == 1; }
    bool HasFormClass() const { return geometry.layout == 0 || geometry.layout == 2; }
    bool ColumnValid(int column) const { return record.columnFlags[column] != 0; }
    // Whether a grid column (1 .. 12) is shown.
    bool GridColumnShown(int gridColumn) const;

    // True when value is first + k * width within first .. last; the index k.
    bool DbhIndex(int dbhClass, int* index) const;
    bool HeightIndex(int heightClass, int* index) const;
    bool FormClassIndex(int formClass, int* index) const;
    int DbhClass(int index) const { return record.firstDbh + index * record.dbhWidth; }
    int HeightClass(int index) const { return record.firstHeight + index * record.heightWidth; }
    int FormClass(int index) const { return record.firstFormClass + index * record.formClassWidth; }
    // Cell number of axis indices (the indices the layout lacks are ignored),
    // and the indices of a cell number.
    std::int64_t CellNumber(int d, int h, int f) const;
    void CellIndices(std::int64_t cell, int* d, int* h, int* f) const;

    // Decimals of volume column 0 .. 8 in the grid and the text files: cubic
    // volumes 2 (metric 3), weights 1 (metric 2), board feet 1.
    int DisplayDecimals(int column) const;
};

// Store units (cubic feet, pounds) to the display of a metric table
// (direction 0) and back (direction 1); board feet and English tables pass
// unchanged. Single precision, as the store holds them.
float ConvertVolumeColumnUnits(float value, int column, int metric, int direction);
// The cell text of a display value: empty for 0, else the column's format.
// The caller holds a C-locale scope (platform/NumericLocale.h).
std::string FormatVolumeCellText(const VolumeTableShape& shape, int column, double value);
// A cell text read as a number (C locale); empty, non-numeric and non-finite texts give 0.
double VolumeCellTextValue(const std::string& text);

// Moves one table between the grid and the open Work copies of the pair.
// Only one page is in memory at a time; a page is written when it showed a
// value above zero when the grid was filled or received one when stored, so
// empty pages never take a block. Read and write failures are reported:
// the caller then stops without copying the Work copies back.
class VolumeTablePager {
public:
    VolumeTablePager(CFile& header, CFile& data, const VolumeTableShape& shape, int table);

    // Labels every row and shows the values above zero. False on a read failure.
    bool Fill(IVolumeTableCells& cells);
    // Stores every row's values page by page, with the page table and the
    // next free page record. False on a read or write failure.
    bool Store(const IVolumeTableCells& cells);

    std::int32_t NextFreePage() const { return nextFreePage_; }
    const std::array<std::int32_t, kVolumeTablePages>& PageTable() const { return pageTable_; }

private:
    // The cell text a stored value is shown as: empty unless above zero.
    std::string ShownVolumeCellText(int column, float stored) const;
    bool ReadPageTable();
    bool LoadPage(int page);
    bool WritePage(int page);

    CFile& header_;
    CFile& data_;
    const VolumeTableShape& shape_;
    int table_;
    std::int32_t nextFreePage_ = 1;
    std::array<std::int32_t, kVolumeTablePages> pageTable_{};
    std::array<int, kVolumeTablePages> touched_{};
    std::vector<unsigned char> page_;
};
