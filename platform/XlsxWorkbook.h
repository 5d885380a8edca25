#pragma once
// A small writer of .xlsx workbooks (over libxlsxwriter): sheets of texts
// and numbers, written when the workbook is closed. Texts are UTF-8.
#include <string>

class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const std::string& path);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Adds a sheet and makes it the one written to; false when the name is
    // refused (too long, duplicate, bad characters) or the workbook failed.
    bool AddSheet(const std::string& name);
    // Row and column from 0. Ignored without a sheet.
    void WriteNumber(int row, int col, double value);
    void WriteText(int row, int col, const std::string& utf8);
    // Writes the file; false (with Error()) when it could not be written.
    // Closing twice does nothing the second time.
    bool Close();
    const std::string& Error() const { return error_; }

private:
    struct Impl;
    Impl* impl_;
    std::string error_;
};
