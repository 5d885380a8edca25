// The grid library's row and column moves, scrolling queries, printing and
// exports.
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "platform/UserFile.h"
#include "platform/XlsxWorkbook.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadGridModel.h"
#include "platform/grid/SpreadSheet.h"

using qvgrid::SpreadGridModel;

namespace {

// Hidden flags of a view move with the rows or columns they belong to.
std::vector<bool> Hidden(HSPREAD h, bool columns) {
    const int n = columns ? h->Sheet()->MaxCols() : h->Sheet()->MaxRows();
    std::vector<bool> flags(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) flags[static_cast<std::size_t>(i)] = columns ? h->isColumnHidden(i) : h->isRowHidden(i);
    return flags;
}

void ApplyHidden(HSPREAD h, bool columns, const std::vector<bool>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (columns)
            h->SetColHiddenAt(index, flags[i]);
        else
            h->SetRowHiddenAt(index, flags[i]);
    }
}

void MoveHidden(HSPREAD h, bool columns, int first, int count) {
    std::vector<bool> flags = Hidden(h, columns);
    const auto at = static_cast<long>(first - 1);
    if (at < 0 || at >= static_cast<long>(flags.size())) return;
    if (count > 0) {
        flags.insert(flags.begin() + at, static_cast<std::size_t>(count), false);
        flags.resize(flags.size() - static_cast<std::size_t>(count));
    } else {
        const long n = std::min<long>(-count, static_cast<long>(flags.size()) - at);
        flags.erase(flags.begin() + at, flags.begin() + at + n);
        flags.resize(flags.size() + static_cast<std::size_t>(n), false);
    }
    ApplyHidden(h, columns, flags);
}

std::vector<int> ExportColumns(HSPREAD h) {
    std::vector<int> cols;
    for (int c = 1; c <= h->Sheet()->MaxCols(); ++c)
        if (!h->isColumnHidden(c - 1)) cols.push_back(c);
    return cols;
}

// The export's log: lines added to the end of a file the caller names, by
// the one writer (a log planted as a link is never followed).
void WriteLog(const char* logFile, const std::string& line) {
    if (!logFile || !*logFile) return;
    UserFile log(UserFileWriter::GridExport, logFile, UserFile::Append);
    if (!log.Open()) return;
    const std::string text = line + "\r\n";
    std::FILE* out = log.Stream();
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) log.Fail();
    log.Commit();
}

// A CSV field: wrapped in the cell delimiter when there is one, else quoted
// only when it holds the column delimiter, a quote or a line break.
void AppendField(std::string& out, const std::string& text, const std::string& cellDelimiter,
                 const std::string& colDelimiter) {
    if (!cellDelimiter.empty()) {
        out += cellDelimiter;
        out += text;
        out += cellDelimiter;
        return;
    }
    const bool quote = text.find_first_of("\"\r\n") != std::string::npos ||
                       (!colDelimiter.empty() && text.find(colDelimiter) != std::string::npos);
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

}  // namespace

SSBOOL SSInsertRows(HSPREAD h, int row, int count) {
    if (!h || row < 1 || count <= 0) return 0;
    h->Sheet()->InsertRows(row, count);
    MoveHidden(h, false, row, count);
    return 1;
}

SSBOOL SSDeleteRows(HSPREAD h, int row, int count) {
    if (!h || row < 1 || count <= 0) return 0;
    h->Sheet()->DeleteRows(row, count);
    MoveHidden(h, false, row, -count);
    return 1;
}

SSBOOL SSInsertCols(HSPREAD h, int col, int count) {
    if (!h || col < 1 || count <= 0) return 0;
    h->Sheet()->InsertCols(col, count);
    MoveHidden(h, true, col, count);
    return 1;
}

SSBOOL SSDeleteCols(HSPREAD h, int col, int count) {
    if (!h || col < 1 || count <= 0) return 0;
    h->Sheet()->DeleteCols(col, count);
    MoveHidden(h, true, col, -count);
    return 1;
}

SSBOOL SSCopyCols(HSPREAD h, int col, int col2, int destCol) {
    if (!h || col < 1 || col2 < col || destCol < 1) return 0;
    h->Sheet()->CopyCols(col, col2, destCol);
    return 1;
}

SSBOOL SSGetTopLeftCell(HSPREAD h, int* col, int* row) {
    if (!h || !col || !row) return 0;
    h->TopLeftCell(col, row);
    return 1;
}

SSBOOL SSGetTopLeftPrev(HSPREAD h, int* col, int* row) {
    if (!h || !col || !row) return 0;
    h->TopLeftPrev(col, row);
    return 1;
}

SSBOOL SSShowCell(HSPREAD h, int col, int row, short position) {
    if (!h) return 0;
    const QModelIndex index = h->Sheet()->index(row - 1, col - 1);
    if (!index.isValid()) return 0;
    QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible;
    if (position == 1) hint = QAbstractItemView::PositionAtTop;
    if (position == 2) hint = QAbstractItemView::PositionAtCenter;
    if (position == 3) hint = QAbstractItemView::PositionAtBottom;
    h->ShowCell(index, hint);
    return 1;
}

int SSGetAutoSizeVisibleRows(HSPREAD) { return 0; }

SSBOOL SSGetPrintOptions(HSPREAD h, SS_PRINTOPTIONS* options) {
    if (!h || !options) return 0;
    *options = SS_PRINTOPTIONS{};
    return 1;
}

SSBOOL SSPrint(HSPREAD h, const char* jobName, const SS_PRINTOPTIONS* options) {
    if (!h || !options || !options->printer) return 0;
    auto* printer = static_cast<QPrinter*>(options->printer);
    if (jobName && *jobName) printer->setDocName(QString::fromUtf8(jobName));
    // Margins are measured from the paper's edge.
    printer->setFullPage(true);

    SpreadGridModel* sheet = h->Sheet();
    const bool captions = h->Option(SSB_PRINTCOLHEADERS);
    const std::vector<int> cols = ExportColumns(h);
    std::vector<int> rows;
    for (int r = 1; r <= sheet->LastDataRow(); ++r)
        if (!h->isRowHidden(r - 1)) rows.push_back(r);
    const auto text = [&](std::size_t i, int row) {
        return qvgrid::ToQString(row == 0 ? sheet->Text(cols[i], 0) : sheet->DisplayText(cols[i], row));
    };

    QFont font = h->font();
    font.setPointSizeF(9.0);
    // Each column as wide as its widest text, caption included, with a
    // little room either side: a printed listing never cuts a value.
    std::vector<double> widths;
    double pad = 0.0;
    const auto measure = [&] {
        const QFontMetricsF fm(font, printer);
        pad = fm.averageCharWidth();
        widths.assign(cols.size(), 0.0);
        for (std::size_t i = 0; i < cols.size(); ++i) {
            double widest = captions ? fm.horizontalAdvance(text(i, 0)) : 0.0;
            for (int r : rows) widest = std::max(widest, fm.horizontalAdvance(text(i, r)));
            widths[i] = std::ceil(widest + 2.0 * pad);
        }
    };
    const auto printable = [&] {
        return printer->paperRect(QPrinter::DevicePixel).width() - 2.0 * options->marginLeft * printer->resolution();
    };
    measure();
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    // A listing wider than the page is printed across, then in bands of
    // columns page after page.
    if (total > printable() && printer->pageLayout().orientation() == QPageLayout::Portrait)
        printer->setPageOrientation(QPageLayout::Landscape);
    const double width = std::max(1.0, printable());
    // Only a single column wider than the whole page makes the print smaller.
    const double widest = widths.empty() ? 0.0 : *std::max_element(widths.begin(), widths.end());
    if (widest > width) {
        font.setPointSizeF(font.pointSizeF() * width / widest * 0.98);
        measure();
    }
    std::vector<std::size_t> bands;  // the first column of each band
    double used = 0.0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i == 0 || used + widths[i] > width) {
            bands.push_back(i);
            used = 0.0;
        }
        used += widths[i];
    }
    bands.push_back(widths.size());

    QPainter painter;
    if (!painter.begin(printer)) return 0;
    painter.setFont(font);
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const double dpi = printer->resolution();
    const double left = options->marginLeft * dpi;
    const double top = options->marginTop * dpi;
    const double lineHeight = QFontMetricsF(font, printer).height() * 1.3;
    const int rowsPerPage = std::max(1, static_cast<int>((paper.height() - 2.0 * top) / lineHeight) - 1);

    auto drawRow = [&](std::size_t first, std::size_t last, int row, double y) {
        double x = left;
        for (std::size_t i = first; i < last; ++i) {
            painter.drawText(QRectF(x + pad, y, widths[i] - 2.0 * pad, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text(i, row));
            x += widths[i];
        }
    };
    bool firstPage = true;
    for (std::size_t start = 0; firstPage || start < rows.size(); start += static_cast<std::size_t>(rowsPerPage)) {
        const std::size_t end = std::min(rows.size(), start + static_cast<std::size_t>(rowsPerPage));
        for (std::size_t b = 0; b + 1 < bands.size(); ++b) {
            if (!firstPage) printer->newPage();
            firstPage = false;
            double y = top;
            if (captions) {
                drawRow(bands[b], bands[b + 1], 0, y);
                y += lineHeight;
            }
            for (std::size_t r = start; r < end; ++r) {
                drawRow(bands[b], bands[b + 1], rows[r], y);
                y += lineHeight;
            }
        }
        if (bands.size() < 2) firstPage = false;
    }
    return painter.end() ? 1 : 0;
}

SSBOOL SSExportToExcel(HSPREAD h, const char* fileName, const char* sheetName, const char* logFile) {
    if (!h || !fileName || !*fileName) return 0;
    SpreadGridModel* sheet = h->Sheet();
    XlsxWorkbook book(fileName);
    if (!book.AddSheet(sheetName && *sheetName ? sheetName : "Sheet1")) {
        WriteLog(logFile, book.Error());
        return 0;
    }
    const std::vector<int> cols = ExportColumns(h);
    const int lastRow = sheet->LastDataRow();
    // Without the caption row the cells move up into the sheet's first row.
    const bool captions = h->Option(SSB_PRINTCOLHEADERS);
    if (captions)
        for (std::size_t i = 0; i < cols.size(); ++i)
            book.WriteText(0, static_cast<int>(i), qvgrid::ToQString(sheet->Text(cols[i], 0)).toStdString());
    for (int r = 1; r <= lastRow; ++r) {
        const int out = captions ? r : r - 1;
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const std::string& text = sheet->Text(c, r);
            if (text.empty()) continue;
            const SS_CELLTYPE& type = sheet->TypeAt(c, r);
            double number = 0.0;
            // Number cells, and plain cells holding nothing but a number, go
            // as numbers so the sheet can compute with them.
            if (type.Type != SS_TYPE_COMBOBOX && type.Type != SS_TYPE_CHECKBOX && qvgrid::ParseNumber(text, &number))
                book.WriteNumber(out, static_cast<int>(i), number);
            else
                book.WriteText(out, static_cast<int>(i), qvgrid::ToQString(sheet->DisplayText(c, r)).toStdString());
        }
    }
    if (!book.Close()) {
        WriteLog(logFile, book.Error());
        return 0;
    }
    WriteLog(logFile, "Exported " + std::to_string(lastRow) + " rows.");
    return 1;
}

SSBOOL SSExportToText(HSPREAD h, const char* cellDelimiter, const char* colDelimiter, const char* rowDelimiter,
                      long flags, std::string* text) {
    if (!h || !text) return 0;
    text->clear();
    const std::string cell = cellDelimiter ? cellDelimiter : "";
    const std::string column = colDelimiter ? colDelimiter : "";
    const std::string rowEnd = rowDelimiter ? rowDelimiter : "\r\n";
    SpreadGridModel* sheet = h->Sheet();
    const std::vector<int> cols = ExportColumns(h);
    const int lastRow = sheet->LastDataRow();
    const bool formatted = (flags & SS_EXPORT_FORMATTED) != 0;
    auto writeLine = [&](int row) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i > 0) *text += column;
            const std::string field =
                row == 0 ? sheet->Text(cols[i], 0) : (formatted ? sheet->DisplayText(cols[i], row) : sheet->Text(cols[i], row));
            AppendField(*text, field, cell, column);
        }
        *text += rowEnd;
    };
    if (flags & SS_EXPORT_HEADERS) writeLine(0);
    for (int r = 1; r <= lastRow; ++r) writeLine(r);
    return 1;
}

SSBOOL SSExportToTextFileAs(HSPREAD h, UserFileWriter writer, const char* fileName, const char* cellDelimiter,
                            const char* colDelimiter, const char* rowDelimiter, long flags, const char* logFile,
                            UserFileResult* result) {
    if (result) *result = UserFileResult{};
    if (!h || !fileName || !*fileName) return 0;
    std::string text;
    SSExportToText(h, cellDelimiter, colDelimiter, rowDelimiter, flags, &text);
    const UserFileResult written = WriteUserFileBytes(writer, fileName, text);
    if (result) *result = written;
    if (!written.Ok()) {
        WriteLog(logFile, written.Why());
        return 0;
    }
    WriteLog(logFile, "Exported " + std::to_string(h->Sheet()->LastDataRow()) + " rows.");
    return 1;
}

SSBOOL SSExportToTextFile(HSPREAD h, const char* fileName, const char* cellDelimiter, const char* colDelimiter,
                          const char* rowDelimiter, long flags, const char* logFile) {
    return SSExportToTextFileAs(h, UserFileWriter::GridExport, fileName, cellDelimiter, colDelimiter, rowDelimiter,
                                flags, logFile, nullptr);
}
