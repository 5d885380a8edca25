#pragma once
// A small reader of .xlsx and .xlsm workbooks: the sheets of the workbook in
// their order, each as the cells that hold a value. A number keeps the text
// the workbook stores, a shared or inline string its text (UTF-8 as stored,
// its escape codes such as _x000D_ read as the characters they stand for), a
// boolean "0" or "1"; a cell that is not there is empty and marked missing.
// Nothing else (formats, formulas' expressions, macros) is read.
//
// A workbook is a stranger's file: cells are kept sparse (a cell far out
// costs what a near one does), every part read is bounded (kXlsxMaxPartBytes,
// and kXlsxMaxPartRatio times its compressed size), and so are the cells of
// the whole workbook (kXlsxMaxCells) and their texts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint64_t kXlsxMaxPartBytes = 64ull << 20;
inline constexpr std::uint64_t kXlsxMaxPartRatio = 200;
inline constexpr std::size_t kXlsxMaxCells = std::size_t{8} << 20;
inline constexpr std::size_t kXlsxMaxTextBytes = std::size_t{256} << 20;

// A cell with a value; its text lies in the workbook's text store.
struct XlsxCell {
    std::int32_t column = 0;  // from 0
    std::uint32_t length = 0;
    std::uint64_t offset = 0;
};

struct XlsxRow {
    std::int32_t number = 0;     // from 0
    std::vector<XlsxCell> cells;  // ascending columns
};

struct XlsxSheetRows {
    std::string name;
    // The rows that hold a cell with a value, ascending.
    std::vector<XlsxRow> rows;
    // Rows up to the last row the sheet lists (with or without values), and
    // 1 + the last column of a cell with a value.
    std::size_t rowCount = 0;
    std::size_t width = 0;

    // The row of that number (from 0), or null when it holds no value.
    const XlsxRow* Row(std::size_t number) const;
    std::string_view Text(const XlsxCell& cell) const {
        return {texts->data() + cell.offset, cell.length};
    }
    // The texts of columns 0 to width - 1 of row `number` (a cell without a
    // value empty) and, when asked, their missing marks (1 for no value).
    std::vector<std::string> Texts(std::size_t number, std::size_t width,
                                   std::vector<std::uint8_t>* missing = nullptr) const;

    // The workbook's texts, shared by its sheets.
    std::shared_ptr<const std::string> texts;
};

// Reads every sheet. False with *error naming the cause when the file is not
// a readable workbook (not a zip archive, no workbook part, bad XML) or holds
// more than the bounds above.
bool ReadXlsxSheets(const std::string& path, std::vector<XlsxSheetRows>& sheets, std::string* error);

// The 0-based column of a cell reference such as "B7" or "AA12"; -1 when the
// reference does not start with a letter or names a column beyond the last
// a sheet can have (XFD).
int XlsxColumnOfReference(const std::string& reference);
