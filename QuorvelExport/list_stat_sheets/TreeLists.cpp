// The tree lists: Tree Sum (a CSV file per run, read into worksheet 15 at the
// run's end) and Tree Biomass (worksheet 40, written directly), one line per
// tree and per plot without trees, in plot and tree order.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/NumericLocale.h"
#include "platform/XlsxWorkbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace qx {

namespace {

using namespace ls;

constexpr int kTreeSum = 15;
constexpr int kTreeBiomass = 40;
constexpr int kColumns = 77;

// One column of a tree line: its text in the file and its cell kind on a sheet.
struct Field {
    enum Kind { Text, Int, Float, Double, Blank } kind = Text;
    std::string text;
    double number = 0.0;
};

class Line {
public:
    void text(const std::string& t) { fields_.push_back({Field::Text, t, 0.0}); }
    void blank() { fields_.push_back({Field::Blank, std::string(), 0.0}); }
    void integer(long long v) { fields_.push_back({Field::Int, std::to_string(v), static_cast<double>(v)}); }
    // A 32-bit float cell ("%.2f", "%.3f", "%.5f").
    void real(float v, int decimals) { fields_.push_back({Field::Float, Format(v, decimals), static_cast<double>(v)}); }
    // A 64-bit float cell ("%.2lf", "%.7lf", "%.10lf").
    void precise(double v, int decimals) { fields_.push_back({Field::Double, Format(v, decimals), v}); }
    // A literal zero of the line.
    void zero() { fields_.push_back({Field::Float, "0", 0.0}); }
    std::vector<Field>& fields() { return fields_; }

private:
    static std::string Format(double v, int decimals) {
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        return text;
    }
    std::vector<Field> fields_;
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
Line BuildLine(const ModuleState& s, const StandDetail& row, bool sheet) {
    Line l;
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
    return l;
}

// A field as the file writes it: quoted when it holds a comma, a quote or a line end.
void AppendCsvField(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The column letters of a 0-based column index.
std::string ColumnName(int c) {
    std::string name;
    for (++c; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

void WriteCell(const std::string& cell, const Field& f) {
    switch (f.kind) {
    case Field::Text: ExcelSetCellValue(cell, f.text); break;
    case Field::Blank: ExcelSetCellValue(cell, std::string()); break;
    case Field::Int: ExcelSetCellValue(cell, static_cast<int>(f.number)); break;
    default: ExcelSetCellValue(cell, f.number); break;
    }
}

// The fields of one CSV record starting at pos; pos moves past its line end.
std::vector<std::string> ReadCsvRecord(const std::string& data, std::size_t& pos) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    while (pos < data.size()) {
        const char c = data[pos++];
        if (quoted) {
            if (c == '"' && pos < data.size() && data[pos] == '"') {
                fields.back() += '"';
                ++pos;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

void ReplaceHeadingWords(const ModuleState& s) {
    if (Cords(s)) ReplaceCordWords("A1", "BZ1");
}

// Worksheet 15 from the closed file: row 2 on, numbers as numbers.
void LoadTreeSumSheet(const ModuleState& s) {
    std::string data;
    if (std::FILE* f = std::fopen(s.TreeSumCsvPath.c_str(), "rb")) {
        char buffer[1 << 16];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
        std::fclose(f);
    } else {
        throw std::runtime_error("The tree list file " + s.TreeSumCsvPath + " could not be read.");
    }
    ExcelActivateWorksheet(kTreeSum);
    CNumericLocaleScope cLocale;
    std::vector<std::string> columns;
    for (int c = 0; c < kColumns; ++c) columns.push_back(ColumnName(c));
    std::size_t pos = 0;
    for (int row = 2; pos < data.size(); ++row) {
        const std::vector<std::string> fields = ReadCsvRecord(data, pos);
        const std::string n = std::to_string(row);
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const std::string& text = fields[c];
            if (text.empty()) continue;
            const std::string cell = (c < columns.size() ? columns[c] : ColumnName(static_cast<int>(c))) + n;
            char* end = nullptr;
            const double v = StrtodC(text.c_str(), &end);
            if (end && *end == '\0' && std::isfinite(v) && text.find_first_not_of("+-.0123456789eE") == std::string::npos)
                ExcelSetCellValue(cell, v);
            else
                ExcelSetCellValue(cell, text);
        }
    }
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
    std::vector<StandDetail> copy(n);
    for (std::size_t i = 0; i < n; ++i) copy[i] = rows[order[i]];
    for (std::size_t i = 0; i < n; ++i) rows[i] = copy[i];
}

std::string TreeSumLine(const ModuleState& s, const StandDetail& row) {
    CNumericLocaleScope cLocale;
    Line line = BuildLine(s, row, false);
    std::string out;
    bool first = true;
    for (const Field& f : line.fields()) {
        if (!first) out += ',';
        first = false;
        AppendCsvField(out, f.text);
    }
    out += "\r\n";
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
        LoadTreeSumSheet(s);
        ExcelActivateWorksheet(kTreeSum);
        ReplaceHeadingWords(s);
        return counter;
    }
    if (counter <= 2) ++counter;
    SortTreeRows(s);
    std::string block;
    for (int i = 0; i < s.TreeRowCount; ++i) {
        block += TreeSumLine(s, s.TreeRows[static_cast<std::size_t>(i)]);
        ++counter;
    }
    if (std::fwrite(block.data(), 1, block.size(), s.TreeSumCsvFile) != block.size() || std::fflush(s.TreeSumCsvFile) != 0)
        throw std::runtime_error("The tree list file " + s.TreeSumCsvPath + " could not be written.");
    return counter;
}

int WriteStandTreeBiomassRows(ModuleState& s, int r) {
    ExcelActivateWorksheet(kTreeBiomass);
    SortTreeRows(s);
    CNumericLocaleScope cLocale;
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (int c = 0; c < kColumns + 9; ++c) names.push_back(ColumnName(c));
        return names;
    }();
    for (int i = 0; i < s.TreeRowCount; ++i, ++r) {
        const StandDetail& row = s.TreeRows[static_cast<std::size_t>(i)];
        Line line = BuildLine(s, row, true);
        // The sheet's rows leave the module's current group at the row's own group.
        s.CurrentPrimaryGroup = s.PrimaryGroupMap[std::clamp<int>(row.SpeciesGroup, 0, 199)];
        const std::string n = std::to_string(r);
        int c = 0;
        for (const Field& f : line.fields()) {
            // A tree-less plot's texts stay unwritten.
            if (!(f.kind == Field::Blank && row.TreeNumber == 0 && c != 57)) WriteCell(kNames[c] + n, f);
            ++c;
        }
        const float* w = row.Weights;
        const double biomass[9] = {w[1], w[8], w[3], w[6], w[0], w[9], w[5], w[7], row.WeightSum};
        for (int k = 0; k < 9; ++k) ExcelSetCellValue(kNames[kColumns + k] + n, biomass[k]);
    }
    return r;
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
