#pragma once
// A small reader of .xlsx and .xlsm workbooks: the sheets of the workbook in
// their order, each as rows of cell texts. A number keeps the text the
// workbook stores, a shared or inline string its text (UTF-8 as stored, its
// escape codes such as _x000D_ read as the characters they stand for), a
// boolean "0" or "1"; a cell that is not there is empty and marked missing.
// Nothing else (formats, formulas' expressions, macros) is read.
#include <string>
#include <vector>

struct XlsxSheetRows {
    std::string name;
    // rows[r][c] is the cell of row r + 1 and column c + 1; every row is as
    // long as the widest row of the sheet.
    std::vector<std::vector<std::string>> rows;
    // 1 where the cell was absent or had no value.
    std::vector<std::vector<unsigned char>> missing;
};

// Reads every sheet. False with *error naming the cause when the file is not
// a readable workbook (not a zip archive, no workbook part, bad XML).
bool ReadXlsxSheets(const std::string& path, std::vector<XlsxSheetRows>& sheets, std::string* error);

// The 0-based column of a cell reference such as "B7" or "AA12"; -1 when the
// reference does not start with a letter.
int XlsxColumnOfReference(const std::string& reference);
