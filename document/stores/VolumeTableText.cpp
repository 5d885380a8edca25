#include "document/stores/VolumeTableText.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Parsing.h"
#include "core/TextFields.h"
#include "platform/NumericLocale.h"

namespace {

const char* const kColumnKeywords[kVolumeTableColumns] = {"PWCVOB", "PWCVIB", "PWGWOB", "SLCVOB", "SLCVIB",
                                                          "SLGWOB", "INT-1/8", "DOYLE", "SCRIBNER"};
const char* const kLineEnd = "\r\n";
// A line is read with at most this many characters; a longer one goes on as the next line.
constexpr std::size_t kMaxLineChars = 1023;

int ColumnOfKeyword(const std::string& upper) {
    for (int i = 0; i < kVolumeTableColumns; ++i)
        if (upper == kColumnKeywords[i]) return i;
    return -1;
}

__attribute__((format(printf, 2, 3))) void AppendFormat(std::string& out, const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
}

// A value in its column's export format (" %8.2f" and the like).
void AppendValue(std::string& out, const VolumeTableShape& shape, int column, double value) {
    AppendFormat(out, " %8.*f", shape.DisplayDecimals(column), value);
}

double CellValue(const IVolumeTableCells& cells, int column, std::int64_t cell) {
    return VolumeCellTextValue(cells.CellText(kVolumeTableFirstValueColumn + column, cell + 1));
}

// Splits the text into lines as a reader of at most 1023 characters a line
// sees them, and each line into its fields (blanks removed).
class LineReader {
public:
    explicit LineReader(const std::string& text) : text_(text) {}

    // The next line that has a field; false at the end of the text.
    bool Next(std::vector<std::string>& fields) {
        while (pos_ < text_.size()) {
            std::size_t end = pos_;
            while (end < text_.size() && end - pos_ < kMaxLineChars && text_[end] != '\n') ++end;
            std::string line = text_.substr(pos_, end - pos_);
            pos_ = (end < text_.size() && text_[end] == '\n') ? end + 1 : end;
            // Tabs separate like blanks; a carriage return (any other control
            // character) ends the line's text.
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '\t') line[i] = ' ';
                if (static_cast<signed char>(line[i]) < 32) {
                    line.resize(i);
                    break;
                }
            }
            Split(line, fields);
            if (!fields.empty()) return true;
        }
        return false;
    }

private:
    static void Split(const std::string& line, std::vector<std::string>& fields) {
        fields.clear();
        const int length = int(line.size());
        std::vector<int> table(line.size() + 2, 0);
        char delimiter = ' ';
        const int count = DetectFieldDelimiter(line.c_str(), length, &delimiter)
                              ? FindDelimitedFieldStarts(table.data(), line.c_str(), length, delimiter)
                              : FindBlankSeparatedFieldStarts(table.data(), line.c_str(), length);
        std::vector<char> buffer(line.size() + 1), trimmed(line.size() + 1);
        for (int k = 1; k <= count; ++k) {
            const int first = table[k - 1];
            const int last = table[k] - 2;
            // Without its blanks, and without the control characters at its ends.
            const char* field = CopyFieldWithoutBlanks(buffer.data(), line.c_str(), first, last);
            fields.emplace_back(TrimCopyText(trimmed.data(), trimmed.size(), field));
        }
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

int FieldInt(const std::string& field) { return int(std::strtol(field.c_str(), nullptr, 10)); }

// A value field: false when it reads as a number that is not finite.
bool FieldValue(const std::string& field, double* value) {
    *value = StrtodC(field.c_str(), nullptr);
    return std::isfinite(*value);
}

void PutValue(const VolumeTableShape& shape, IVolumeTableCells& cells, int column, std::int64_t cell, double v) {
    cells.SetCellText(kVolumeTableFirstValueColumn + column, cell + 1, FormatVolumeCellText(shape, column, v));
}

}  // namespace

std::string ExportStatisticalTable(const VolumeTableShape& shape, const IVolumeTableCells& cells) {
    CNumericLocaleScope c;
    std::string out;
    switch (shape.geometry.layout) {
    case 0: out += "COLUMNS DBH HM FC"; break;
    case 1: out += "COLUMNS DBH HM"; break;
    case 2: out += "COLUMNS DBH FC"; break;
    default: out += "COLUMNS DBH"; break;
    }
    for (int i = 0; i < kVolumeTableColumns; ++i)
        if (shape.ColumnValid(i)) AppendFormat(out, " %s", kColumnKeywords[i]);
    out += kLineEnd;
    out += kLineEnd;
    for (std::int64_t cell = 0; cell < shape.geometry.cellCount; ++cell) {
        int d, h, f;
        shape.CellIndices(cell, &d, &h, &f);
        switch (shape.geometry.layout) {
        case 0: AppendFormat(out, "%3d %3d %3d", shape.DbhClass(d), shape.HeightClass(h), shape.FormClass(f)); break;
        case 1: AppendFormat(out, "%3d %3d", shape.DbhClass(d), shape.HeightClass(h)); break;
        case 2: AppendFormat(out, "%3d %3d", shape.DbhClass(d), shape.FormClass(f)); break;
        default: AppendFormat(out, "%3d", shape.DbhClass(d)); break;
        }
        for (int i = 0; i < kVolumeTableColumns; ++i)
            if (shape.ColumnValid(i)) AppendValue(out, shape, i, CellValue(cells, i, cell));
        out += kLineEnd;
    }
    return out;
}

std::string ExportPublishedTables(const VolumeTableShape& shape, const IVolumeTableCells& cells) {
    CNumericLocaleScope c;
    const VolumeTableGeometry& g = shape.geometry;
    std::string out;
    auto block = [&](int column, int formIndex) {
        // formIndex >= 0: one block of a three-way table at that form class.
        if (formIndex >= 0)
            AppendFormat(out, "%s %s FC%d", "BEGINTABLE", kColumnKeywords[column], shape.FormClass(formIndex));
        else
            AppendFormat(out, "%s %s", "BEGINTABLE", kColumnKeywords[column]);
        out += kLineEnd;
        out += kLineEnd;
        const bool byHeight = g.layout == 0 || g.layout == 1;
        if (byHeight) {
            out += "D/H";
            for (int h = 0; h < g.nH; ++h) AppendFormat(out, " %7d", shape.HeightClass(h));
        } else if (g.layout == 2) {
            out += "D/F";
            for (int f = 0; f < g.nF; ++f) AppendFormat(out, " %7d", shape.FormClass(f));
        } else {
            AppendFormat(out, "%s   %7d", "D", 99);
        }
        out += kLineEnd;
        for (int d = 0; d < g.nD; ++d) {
            AppendFormat(out, "%3d", shape.DbhClass(d));
            const int across = byHeight ? g.nH : g.layout == 2 ? g.nF : 1;
            for (int j = 0; j < across; ++j) {
                const std::int64_t cell = g.layout == 0   ? shape.CellNumber(d, j, formIndex)
                                          : g.layout == 1 ? shape.CellNumber(d, j, 0)
                                          : g.layout == 2 ? shape.CellNumber(d, 0, j)
                                                          : shape.CellNumber(d, 0, 0);
                AppendValue(out, shape, column, CellValue(cells, column, cell));
            }
            out += kLineEnd;
        }
        out += kLineEnd;
        out += "ENDTABLE";
        out += kLineEnd;
        out += kLineEnd;
    };
    for (int i = 0; i < kVolumeTableColumns; ++i) {
        if (!shape.ColumnValid(i)) continue;
        if (g.layout == 0)
            for (int f = 0; f < g.nF; ++f) block(i, f);
        else
            block(i, -1);
    }
    return out;
}

std::string ExportVolumeTableText(VolumeTableTextFormat format, const VolumeTableShape& shape,
                                  const IVolumeTableCells& cells) {
    return format == VolumeTableTextFormat::Statistical ? ExportStatisticalTable(shape, cells)
                                                        : ExportPublishedTables(shape, cells);
}

int ImportStatisticalTable(const std::string& text, const VolumeTableShape& shape, IVolumeTableCells& cells) {
    LineReader reader(text);
    std::vector<std::string> fields;
    if (!reader.Next(fields)) return 1;
    if (fields.size() > 13 || Upper(fields[0]) != "COLUMNS") return 0;
    const std::size_t dataFields = fields.size() - 1;
    int dbhAt = -1, heightAt = -1, formAt = -1;
    std::vector<int> columnAt(kVolumeTableColumns, -1);
    bool anyColumn = false;
    for (std::size_t k = 1; k < fields.size(); ++k) {
        const std::string key = Upper(fields[k]);
        const int at = int(k) - 1;
        if (key == "DBH") {
            dbhAt = at;
        } else if (key == "HM") {
            heightAt = at;
        } else if (key == "FC") {
            formAt = at;
        } else {
            const int column = ColumnOfKeyword(key);
            if (column < 0) return 0;
            columnAt[column] = at;
            anyColumn = true;
        }
    }
    if (!anyColumn) return 0;
    const int layout = shape.geometry.layout;
    const bool suits = dbhAt >= 0 && (layout == 0   ? heightAt >= 0 && formAt >= 0
                                      : layout == 1 ? heightAt >= 0 && formAt < 0
                                      : layout == 2 ? formAt >= 0 && heightAt < 0
                                                    : heightAt < 0 && formAt < 0);
    if (!suits) return 1;

    CNumericLocaleScope c;
    std::vector<double> values(kVolumeTableColumns, 0.0);
    while (reader.Next(fields)) {
        if (fields.size() != dataFields) return -1;
        for (int i = 0; i < kVolumeTableColumns; ++i)
            if (columnAt[i] >= 0 && !FieldValue(fields[std::size_t(columnAt[i])], &values[std::size_t(i)]))
                return -1;
        int d = 0, h = 0, f = 0;
        if (!shape.DbhIndex(FieldInt(fields[std::size_t(dbhAt)]), &d)) continue;
        if (heightAt >= 0 && !shape.HeightIndex(FieldInt(fields[std::size_t(heightAt)]), &h)) continue;
        if (formAt >= 0 && !shape.FormClassIndex(FieldInt(fields[std::size_t(formAt)]), &f)) continue;
        const std::int64_t cell = shape.CellNumber(d, h, f);
        for (int i = 0; i < kVolumeTableColumns; ++i)
            if (columnAt[i] >= 0) PutValue(shape, cells, i, cell, values[std::size_t(i)]);
    }
    return 1;
}

namespace {

// Lines up to and including the next line that holds ENDTABLE alone.
void SkipToEndTable(LineReader& reader) {
    std::vector<std::string> fields;
    while (reader.Next(fields))
        if (fields.size() == 1 && Upper(fields[0]) == "ENDTABLE") return;
}

// One block after its first line. 1 read (or skipped), 0 stopped, -1 malformed.
int ReadPublishedTableBlock(LineReader& reader, const VolumeTableShape& shape, IVolumeTableCells& cells,
                            int column, bool hasFormClass, int formClass) {
    const int layout = shape.geometry.layout;
    int f = 0;
    if (hasFormClass && !shape.FormClassIndex(formClass, &f)) {
        SkipToEndTable(reader);
        return 1;
    }
    const bool needsFormClass = layout == 0 || layout == 2;
    if (!shape.ColumnValid(column) || needsFormClass != hasFormClass) {
        SkipToEndTable(reader);
        return 1;
    }
    std::vector<std::string> fields;
    if (!reader.Next(fields)) return 1;
    const std::string first = Upper(fields[0]);
    if (first != "D/H" && first != "D/F" && first != "D") return -1;
    const bool byHeight = layout == 0 || layout == 1;
    if (byHeight ? (fields.size() < 2 || fields.size() > 101) : fields.size() > 2) {
        SkipToEndTable(reader);
        return 1;
    }
    // Height index of each value column (-1: not a class of the axis).
    std::vector<int> heightIndex;
    if (byHeight) {
        for (std::size_t j = 1; j < fields.size(); ++j) {
            int h = -1;
            if (!shape.HeightIndex(FieldInt(fields[j]), &h)) h = -1;
            heightIndex.push_back(h);
        }
    } else {
        heightIndex.push_back(0);
    }
    const std::size_t rowFields = heightIndex.size() + 1;

    CNumericLocaleScope c;
    std::vector<double> values(heightIndex.size(), 0.0);
    while (reader.Next(fields)) {
        if (fields.size() == 1) return Upper(fields[0]) == "ENDTABLE" ? 1 : 0;
        if (fields.size() != rowFields) return 0;
        for (std::size_t j = 0; j < values.size(); ++j)
            if (!FieldValue(fields[j + 1], &values[j])) return 0;
        int d = 0;
        if (!shape.DbhIndex(FieldInt(fields[0]), &d)) continue;
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (heightIndex[j] < 0) continue;
            PutValue(shape, cells, column, shape.CellNumber(d, heightIndex[j], f), values[j]);
        }
    }
    return 1;
}

}  // namespace

int ImportPublishedTables(const std::string& text, const VolumeTableShape& shape, IVolumeTableCells& cells) {
    LineReader reader(text);
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        if (Upper(fields[0]) != "BEGINTABLE" || fields.size() < 2) return -1;
        const int column = ColumnOfKeyword(Upper(fields[1]));
        if (column < 0) return -1;
        bool hasFormClass = false;
        int formClass = 0;
        if (fields.size() >= 3) {
            const std::string third = Upper(fields[2]);
            if (third.compare(0, 2, "FC") != 0) return -1;
            hasFormClass = true;
            formClass = FieldInt(third.substr(2));
        }
        const int result = ReadPublishedTableBlock(reader, shape, cells, column, hasFormClass, formClass);
        if (result != 1) return result;
    }
    return 1;
}

int ImportVolumeTableText(VolumeTableTextFormat format, const std::string& text, const VolumeTableShape& shape,
                          IVolumeTableCells& cells) {
    return format == VolumeTableTextFormat::Statistical ? ImportStatisticalTable(text, shape, cells)
                                                        : ImportPublishedTables(text, shape, cells);
}
