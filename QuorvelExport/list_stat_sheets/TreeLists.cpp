// The tree lists: Tree Sum (a CSV file per run, read into worksheet 15 at the
// run's end) and Tree Biomass (worksheet 40, written directly), one line per
// tree and per plot without trees, in plot and tree order.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/InOrderPool.h"
#include "platform/XlsxWorkbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <thread>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace qx {

namespace {

using namespace ls;

constexpr int kTreeSum = 15;
constexpr int kTreeBiomass = 40;
constexpr int kColumns = 77;

// One column of a tree line: a text, or a number with the decimals the file
// shows it with (-1: as an integer) and the kind of cell a sheet gets.
struct Field {
    enum Kind { Text, Int, Float, Double, Blank } kind = Text;
    std::string text;
    double number = 0.0;
    int decimals = -1;
};

// The 77 fields of a line, reused from line to line so that a long list
// allocates its texts once.
class Line {
public:
    void clear() { count_ = 0; }
    void text(const std::string& t) { Next(Field::Text).text.assign(t); }
    void blank() { Next(Field::Blank).text.clear(); }
    void integer(long long v) { Number(Field::Int, static_cast<double>(v), -1); }
    // A 32-bit float cell ("%.2f", "%.3f", "%.5f").
    void real(float v, int decimals) { Number(Field::Float, static_cast<double>(v), decimals); }
    // A 64-bit float cell ("%.2lf", "%.7lf", "%.10lf").
    void precise(double v, int decimals) { Number(Field::Double, v, decimals); }
    // A literal zero of the line.
    void zero() { Number(Field::Float, 0.0, -1); }
    const Field* begin() const { return fields_.data(); }
    const Field* end() const { return fields_.data() + count_; }

private:
    Field& Next(Field::Kind kind) {
        if (count_ >= fields_.size()) throw std::logic_error("A tree line has more than its columns.");
        Field& f = fields_[count_++];
        f.kind = kind;
        return f;
    }
    void Number(Field::Kind kind, double v, int decimals) {
        Field& f = Next(kind);
        f.number = v;
        f.decimals = decimals;
    }
    std::array<Field, kColumns> fields_;
    std::size_t count_ = 0;
};

const char* const kClassWords[11] = {"Repro", "SubMerch", "StdPw", "OnlyPw", "SuperPw", "SmSt",
                                     "MedSt", "LgSt",     "Cull",  "Dead",   "OffPlot"};

std::string InitText(const ModuleState& s, QvStringArray ExportInitBlock::*list, int i, int size) {
    const ExportInitBlock* init = s.InitBlockForSheets;
    if (!init || !(init->*list) || i < 0 || i >= size) return {};
    const char* t = (init->*list)[i].Text;
    return t ? t : "";
}

std::string Fixed(const char* text, std::size_t width) { return std::string(text, strnlen(text, width)); }

// The name of a row's reporting group and the index it shows (group + 1).
std::string GroupNameOf(const ModuleState& s, int mapEntry, int& group) {
    group = mapEntry < 0 ? 0 : mapEntry;
    const int p = FirstSpecies(s, group);
    return mapEntry < 0 ? InitText(s, &ExportInitBlock::GroupNames, p, 201) : GroupName(s, group);
}

// The 77 columns of a row; sheet: the worksheet 40 form (stand name in C,
// the frequency as a float, no off-plot pulpwood class).
void BuildLine(const ModuleState& s, const StandDetail& row, bool sheet, Line& l) {
    l.clear();
    const bool plotOnly = row.TreeNumber == 0;
    l.integer(s.FileIndex + 1);
    l.text(s.StandHeader.TractName);
    l.text(sheet ? std::string(s.StandHeader.StandName) : Fixed(row.StratumName, 24));
    l.precise(s.StandArea, 2);
    l.integer(static_cast<int>(s.StandPlotCount));
    l.text(s.StandHeader.CruiseDate);
    l.text(s.StandHeader.Cruisers);
    l.text(s.StandHeader.CruiseMethodName);
    l.precise(s.SamplingValue, 7);
    l.text(Fixed(row.PlotId, 24));
    l.integer(row.PlotNumber);
    const int sizeOf[4] = {0, 1, 3, 2};  // kind words 1, 2, 3, 4 go with sizes 1, 2, 4, 3
    for (int k = 0; k < 4; ++k) {
        l.text(Fixed(row.SampleNames[k], 5));
        l.precise(row.SampleValues[sizeOf[k]], 7);
    }
    l.precise(row.PlotCoordinate2, 10);
    l.precise(row.PlotCoordinate1, 10);
    l.integer(row.TreeNumber);
    if (sheet)
        l.real(row.TreeCodeValue, 3);
    else
        l.integer(static_cast<int>(row.TreeCodeValue));
    // The reporting group: the file follows the module's current group, the sheet the row's own map entry.
    const int speciesGroup = std::clamp<int>(row.SpeciesGroup, 0, 199);
    const int mapEntry = s.PrimaryGroupMap[speciesGroup];
    int group = 0;
    std::string groupName;
    if (sheet) {
        groupName = GroupNameOf(s, mapEntry, group);
    } else {
        GroupNameOf(s, mapEntry, group);
        groupName = s.CurrentPrimaryGroup < 0 ? InitText(s, &ExportInitBlock::GroupNames, FirstSpecies(s, group), 201)
                                              : GroupName(s, group);
    }
    if (plotOnly) {
        l.blank();
        l.blank();
        l.blank();
        l.integer(0);
    } else {
        // The species lists hold 200 entries: an index past them has no texts.
        l.text(InitText(s, &ExportInitBlock::SpeciesNames, row.TreeCode, 200));
        l.text(InitText(s, &ExportInitBlock::SpeciesCodes, row.TreeCode, 200));
        l.text(groupName);
        l.integer(group + 1);
    }
    l.real(row.Dbh, 2);
    l.integer(static_cast<int>(std::floor(row.Dbh + 0.49)));
    l.integer(2 * static_cast<int>(std::floor(row.Dbh * 0.5 + 0.49)));
    const int category = row.TreeClass, treeClass = row.ProductClass;
    if (plotOnly) {
        l.integer(0);
        l.blank();
        l.blank();
        l.integer(0);
        l.blank();
        for (int i = 0; i < 4; ++i) {
            l.integer(0);
            l.blank();
        }
    } else {
        l.integer(treeClass + 1);
        if (category >= 1 && category <= 4) {
            const ProductNamesCodes& names = vv::ProductNamesOf(s, FirstSpecies(s, group));
            l.text(names.Names[category - 1]);
            l.text(names.Codes[category - 1]);
        } else {
            const std::string word = treeClass <= 10 ? kClassWords[treeClass] : "";
            l.text(word);
            l.text(word);
        }
        l.integer(-1);
        l.text("UG");
        int pulpCode = 0;
        const char* pulpWord = "NotPw";
        if (category == 1) {
            pulpCode = treeClass == 3 ? 2 : treeClass == 4 ? 3 : 1;
            pulpWord = treeClass == 3 ? "OnlyPw" : treeClass == 4 ? "SuperPw" : "StdPw";
        } else if (category == 8 && !sheet) {
            pulpCode = 8;
            pulpWord = "OffPlot";
        }
        l.integer(pulpCode);
        l.text(pulpWord);
        l.integer(row.CodeByte1Plus1);
        l.text(Fixed(row.CodeName1, 15));
        l.integer(row.CodeByte2Plus1);
        l.text(Fixed(row.CodeName2, 15));
        l.integer(row.OptionBytePlus1);
        l.text("Primary");
    }
    for (float h : {row.HeightsRecorded[0], row.HeightsRecorded[3], row.HeightsRecorded[2], row.FirstHeight,
                    row.SecondHeight, row.ThirdHeight, row.DiameterValue, row.TreeValue})
        l.real(h, 3);
    l.integer(row.OptionBytes[0]);
    l.integer(row.TreeCountValue);
    l.real(row.HeightValue, 3);
    l.real(row.DiameterValue2 * 2.0f, 5);
    l.real(row.DoubledDiameter, 5);
    l.integer(row.PlotBytes[0]);
    l.blank();
    l.real(row.Expansion, 3);
    l.real(row.ExpandedBasalArea, 3);
    const float* m = row.MerchValues;
    if (category == 1) {
        for (float v : {m[1], m[2], m[0], m[3], m[4]}) l.real(v, 5);
        for (int i = 0; i < 8; ++i) l.zero();
    } else if (category >= 2 && category <= 4) {
        const float* t = row.TopwoodValues;
        for (float v : {t[1], t[2], t[0], t[3], t[4], m[1], m[2], m[0], m[3], row.BoardFeet[2], row.BoardFeet[0],
                        row.BoardFeet[1], m[4]})
            l.real(v, 5);
    } else {
        for (int i = 0; i < 13; ++i) l.zero();
    }
    l.real(row.HeightValue2, 3);
    l.integer(row.PlotBytes[2]);
    l.integer(row.PlotBytes[1]);
    l.integer(row.PlotBytes[3]);
}

// A field's text as the file holds it before any quoting: a number with its
// decimals (in the C locale's form whatever the process locale), a text as
// it is. digits holds a number's text.
std::string_view FieldText(const Field& f, char (&digits)[400]) {
    if (f.kind == Field::Text || f.kind == Field::Blank) return f.text;
    const auto r = f.decimals < 0 ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(f.number))
                                  : std::to_chars(digits, digits + sizeof digits, f.number, std::chars_format::fixed,
                                                  f.decimals);
    return {digits, static_cast<std::size_t>(r.ptr - digits)};
}

// A field as the file writes it: its text, quoted when it holds a comma, a
// quote or a line end.
void AppendCsvField(std::string& out, const Field& f) {
    char digits[400];
    const std::string_view text = FieldText(f, digits);
    if (f.kind != Field::Text && f.kind != Field::Blank) {
        out.append(text);
        return;
    }
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A field of the file as worksheet 15 takes it: nothing when empty, a
// number when the whole text reads as a finite one, the text otherwise.
void PutSheetField(xlsx::RowBatch& row, int column, std::string_view text) {
    if (text.empty()) return;
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(v))
        row.Number(column, v);
    else
        row.Text(column, text);
}

// Runs f(part) for every part of a long list, on threads of their own but
// the first on the caller's; the first exception thrown is thrown again
// once all have stopped.
template <class F>
void OnThreads(std::size_t parts, F f) {
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failures(parts);
    auto run = [&](std::size_t k) {
        try {
            f(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    for (std::size_t k = 1; k < parts; ++k) threads.emplace_back(run, k);
    if (parts > 0) run(0);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

// How many parts a list of n rows is built in: one for a short list, one a
// thread for a long one.
constexpr std::size_t kRowsPerPart = 4096;

std::size_t PartsFor(std::size_t n) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    return std::clamp<std::size_t>(n / kRowsPerPart, 1, threads);
}

// The fields of one CSV record starting at pos into fields (their count the
// result); pos moves past its line end. An unquoted field is a view of data,
// a quoted one is unquoted into one of the scratch texts.
std::size_t ReadCsvRecord(std::string_view data, std::size_t& pos, std::vector<std::string_view>& fields,
                          std::deque<std::string>& scratch) {
    std::size_t count = 0, quotedCount = 0;
    const std::size_t size = data.size();
    while (true) {
        std::string_view value;
        if (pos < size && data[pos] == '"') {
            if (scratch.size() <= quotedCount) scratch.resize(quotedCount + 1);
            std::string& text = scratch[quotedCount++];
            text.clear();
            ++pos;
            while (pos < size) {
                const char c = data[pos++];
                if (c != '"') {
                    text += c;
                } else if (pos < size && data[pos] == '"') {
                    text += '"';
                    ++pos;
                } else {
                    break;
                }
            }
            // Anything between the closing quote and the separator belongs to the field.
            while (pos < size && data[pos] != ',' && data[pos] != '\r' && data[pos] != '\n') text += data[pos++];
            value = text;
        } else {
            const std::size_t start = pos;
            while (pos < size && data[pos] != ',' && data[pos] != '\r' && data[pos] != '\n') ++pos;
            value = data.substr(start, pos - start);
        }
        if (fields.size() <= count) fields.resize(count + 1);
        fields[count++] = value;
        if (pos < size && data[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < size && data[pos] == '\r') ++pos;
        if (pos < size && data[pos] == '\n') ++pos;
        return count;
    }
}

// Moves pos past the CSV record starting there, as ReadCsvRecord reads it.
void SkipCsvRecord(std::string_view data, std::size_t& pos) {
    const std::size_t size = data.size();
    auto toSeparator = [&] {
        while (pos < size && data[pos] != ',' && data[pos] != '\r' && data[pos] != '\n') ++pos;
    };
    while (true) {
        if (pos < size && data[pos] == '"') {
            ++pos;
            while (pos < size) {
                if (data[pos++] != '"') continue;
                if (pos < size && data[pos] == '"') {
                    ++pos;
                    continue;
                }
                break;
            }
        }
        toSeparator();
        if (pos < size && data[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < size && data[pos] == '\r') ++pos;
        if (pos < size && data[pos] == '\n') ++pos;
        return;
    }
}

void ReplaceHeadingWords(const ModuleState& s) {
    if (Cords(s)) ReplaceCordWords("A1", "BZ1");
}

}  // namespace

// The file is cut into runs of whole records that are read side by side.
void ReadTreeSumFile(const std::string& path, xlsx::Sheet& sheet) {
    std::unique_ptr<char[]> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    bool read = f != nullptr && std::fseek(f, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(f) : -1;
    if (read && size >= 0) {
        // One allocation of the file's size: the list can be tens of megabytes.
        bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size) + 1);
        std::rewind(f);
        read = std::fread(bytes.get(), 1, static_cast<std::size_t>(size), f) == static_cast<std::size_t>(size);
    }
    if (f) std::fclose(f);
    if (!read || size < 0) throw std::runtime_error("The tree list file " + path + " could not be read.");
    const std::string_view data(bytes.get(), static_cast<std::size_t>(size));

    // The runs: where each starts and the row of its first record.
    const std::size_t parts = PartsFor(data.size() / 512);
    std::vector<std::size_t> starts = {0};
    std::vector<int> firstRows = {1};
    int row = 1;
    for (std::size_t pos = 0; pos < data.size(); ++row) {
        if (pos >= starts.size() * data.size() / parts && pos > starts.back()) {
            starts.push_back(pos);
            firstRows.push_back(row);
        }
        SkipCsvRecord(data, pos);
    }
    starts.push_back(data.size());
    std::vector<xlsx::RowBatch> batches(firstRows.size());
    OnThreads(batches.size(), [&](std::size_t k) {
        const std::string_view run = data.substr(0, starts[k + 1]);
        std::size_t pos = starts[k];
        std::vector<std::string_view> fields;
        std::deque<std::string> scratch;  // stable texts the views of a record point into
        xlsx::RowBatch& batch = batches[k];
        while (pos < run.size()) {
            const std::size_t count = ReadCsvRecord(run, pos, fields, scratch);
            for (std::size_t c = 0; c < count; ++c) PutSheetField(batch, static_cast<int>(c), fields[c]);
            batch.EndRow();
        }
    });
    for (std::size_t k = 0; k < batches.size(); ++k) sheet.PutRows(firstRows[k], std::move(batches[k]));
}

namespace {

// Worksheet 15 at the run's end: the lines of the file, row 2 on.
void PutTreeSumSheet(ModuleState& s) {
    ExcelActivateWorksheet(kTreeSum);
    xlsx::Sheet& sheet = ExcelWorkbook().SheetAt(kTreeSum);
    int row = 1;
    for (xlsx::RowBatch& batch : s.TreeSumSheetRows) {
        const int rows = static_cast<int>(batch.Rows());
        sheet.PutRows(row, std::move(batch));
        row += rows;
    }
    s.TreeSumSheetRows.clear();
}

}  // namespace

void SortTreeRows(ModuleState& s) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, s.TreeRowCount));
    if (n < 2) return;
    TreeRowStore& rows = s.TreeRows;
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto pa = static_cast<std::uint32_t>(rows[a].PlotNumber), pb = static_cast<std::uint32_t>(rows[b].PlotNumber);
        if (pa != pb) return pa < pb;
        return static_cast<std::uint32_t>(rows[a].TreeNumber) < static_cast<std::uint32_t>(rows[b].TreeNumber);
    });
    bool sorted = true;
    for (std::size_t i = 0; i < n && sorted; ++i) sorted = order[i] == i;
    if (sorted) return;
    // Rows move into place along the cycles of the order, one row held aside
    // per cycle, so a long list is not copied whole.
    std::vector<bool> placed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (placed[i] || order[i] == i) continue;
        const StandDetail held = rows[i];
        std::size_t j = i;
        while (true) {
            placed[j] = true;
            const std::size_t k = order[j];
            if (k == i) {
                rows[j] = held;
                break;
            }
            rows[j] = rows[k];
            j = k;
        }
    }
}

namespace {

void AppendTreeSumLine(const ModuleState& s, const StandDetail& row, Line& line, std::string& out) {
    BuildLine(s, row, false, line);
    bool first = true;
    for (const Field& f : line) {
        if (!first) out += ',';
        first = false;
        AppendCsvField(out, f);
    }
    out += "\r\n";
}

}  // namespace

std::string TreeSumLine(const ModuleState& s, const StandDetail& row) {
    Line line;
    std::string out;
    AppendTreeSumLine(s, row, line, out);
    return out;
}

void WriteTreeSumCsvPath(ModuleState&) { ExcelActivateWorksheet(kTreeSum); }

void WriteTreeBiomassCsvPath(ModuleState&) { ExcelActivateWorksheet(kTreeBiomass); }

int WriteTreeSumCsv(ModuleState& s, int counter, int final) {
    if (!s.TreeSumCsvFile) return counter;
    if (final == 1) {
        const bool closed = std::fclose(s.TreeSumCsvFile) == 0;
        s.TreeSumCsvFile = nullptr;
        if (!closed) throw std::runtime_error("The tree list file " + s.TreeSumCsvPath + " could not be written.");
        PutTreeSumSheet(s);
        ExcelActivateWorksheet(kTreeSum);
        ReplaceHeadingWords(s);
        return counter;
    }
    if (counter <= 2) ++counter;
    SortTreeRows(s);
    // The lines of a long list are made side by side, each part written as
    // soon as it and those before it are made.
    const auto n = static_cast<std::size_t>(std::max(0, s.TreeRowCount));
    const std::size_t parts = n < 2 * kRowsPerPart ? 1 : n / kRowsPerPart;
    std::vector<std::string> texts(parts);
    std::vector<xlsx::RowBatch> sheetRows(parts);
    const ModuleState& rows = s;
    bool written = true;
    platform::MakeInOrder(
        parts, std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8),
        [&](std::size_t k, std::size_t) {
            Line line;
            char digits[400];
            const std::size_t first = n * k / parts, end = n * (k + 1) / parts;
            for (std::size_t i = first; i < end; ++i) {
                AppendTreeSumLine(rows, rows.TreeRows[i], line, texts[k]);
                // Room for the part's lines at a little over the first one's
                // length, so the text is not copied as it grows.
                if (i == first) texts[k].reserve(texts[k].size() * (end - first) * 5 / 4);
                int c = 0;
                for (const Field& f : line) PutSheetField(sheetRows[k], c++, FieldText(f, digits));
                sheetRows[k].EndRow();
            }
        },
        [&](std::size_t k) {
            written = std::fwrite(texts[k].data(), 1, texts[k].size(), s.TreeSumCsvFile) == texts[k].size();
            texts[k] = std::string();
            return written;
        });
    counter += static_cast<int>(n);
    if (!written || std::fflush(s.TreeSumCsvFile) != 0)
        throw std::runtime_error("The tree list file " + s.TreeSumCsvPath + " could not be written.");
    for (xlsx::RowBatch& batch : sheetRows) s.TreeSumSheetRows.push_back(std::move(batch));
    return counter;
}

std::vector<xlsx::RowBatch> MakeTreeBiomassRows(const ModuleState& state) {
    const auto n = static_cast<std::size_t>(std::max(0, state.TreeRowCount));
    if (n == 0) return {};
    // The rows of a long list are made side by side.
    const std::size_t parts = PartsFor(n);
    std::vector<xlsx::RowBatch> batches(parts);
    OnThreads(parts, [&](std::size_t k) {
        Line line;
        xlsx::RowBatch& cells = batches[k];
        for (std::size_t i = n * k / parts; i < n * (k + 1) / parts; ++i) {
            const StandDetail& row = state.TreeRows[i];
            BuildLine(state, row, true, line);
            int c = 0;
            for (const Field& f : line) {
                if (f.kind == Field::Text || (f.kind == Field::Blank && row.TreeNumber != 0) || c == 57)
                    cells.Text(c, f.text);  // a tree-less plot's texts stay unwritten
                else if (f.kind != Field::Blank)
                    cells.Number(c, f.kind == Field::Int ? static_cast<double>(static_cast<int>(f.number)) : f.number);
                ++c;
            }
            const float* w = row.Weights;
            const double biomass[9] = {w[1], w[8], w[3], w[6], w[0], w[9], w[5], w[7], row.WeightSum};
            for (int b = 0; b < 9; ++b) cells.Number(kColumns + b, biomass[b]);
            cells.EndRow();
        }
    });
    return batches;
}

int PutTreeBiomassRows(ModuleState& s, int r, std::vector<xlsx::RowBatch> batches) {
    ExcelActivateWorksheet(kTreeBiomass);
    const auto n = static_cast<std::size_t>(std::max(0, s.TreeRowCount));
    if (n == 0) return r;
    xlsx::Sheet& sheet = ExcelWorkbook().SheetAt(kTreeBiomass);
    // The parts in order, each from the row of its first tree.
    int row = r - 1;
    for (xlsx::RowBatch& batch : batches) {
        const int rows = static_cast<int>(batch.Rows());
        sheet.PutRows(row, std::move(batch));
        row += rows;
    }
    // The sheet's rows leave the module's current group at the last row's own group.
    s.CurrentPrimaryGroup = s.PrimaryGroupMap[std::clamp<int>(s.TreeRows[n - 1].SpeciesGroup, 0, 199)];
    return r + static_cast<int>(n);
}

int WriteStandTreeBiomassRows(ModuleState& s, int r) {
    ExcelActivateWorksheet(kTreeBiomass);
    SortTreeRows(s);
    return PutTreeBiomassRows(s, r, MakeTreeBiomassRows(s));
}

int FinishTreeBiomassCsv(ModuleState& s, int r, int) {
    if (!s.BiomassCsvFile) return r;
    std::fclose(s.BiomassCsvFile);
    s.BiomassCsvFile = nullptr;
    ExcelActivateWorksheet(kTreeBiomass);
    ReplaceHeadingWords(s);
    return r;
}

}  // namespace qx
