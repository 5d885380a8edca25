#include "io/database/ExchangeWriters.h"

#include <cstdint>
#include <cstdio>

#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/ExchangeCsv.h"
#include "platform/NumericLocale.h"

namespace {

std::string Number(double value) {
    CNumericLocaleScope numbers;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lf", value);
    return buffer;
}

bool Store(ExchangeOutput& out, const ExchangeColumnList& table, const std::vector<SqlValue>& row) {
    if (!out.database || out.database->Insert(table, row)) return true;
    out.error = out.database->Error();
    return false;
}

bool Create(ExchangeOutput& out, const ExchangeColumnList& table) {
    if (!out.database || out.database->CreateTable(table)) return true;
    out.error = out.database->Error();
    return false;
}

template <std::size_t N, class Label, class Decimals>
std::vector<ExchangeFieldDefinition> Collect(const std::array<std::string, N>& labels,
                                           const std::array<std::int16_t, N>& types,
                                           const std::array<std::string, N>& combo,
                                           const std::array<std::string, N>& stringDefaults,
                                           const std::array<std::uint8_t, N>& byteDefaults,
                                           const std::array<double, N>& minimums, const std::array<double, N>& maximums,
                                           const std::array<double, N>& doubleDefaults, const Decimals& decimals,
                                           const std::array<std::uint8_t, N>& charLengths,
                                           const std::array<std::uint8_t, N>& inUse,
                                           const std::array<std::int16_t, N>& flags,
                                           const std::array<std::int16_t, N>& widths,
                                           const std::array<std::uint8_t, N>& comboIndexes, Label) {
    std::vector<ExchangeFieldDefinition> list(N);
    for (std::size_t i = 0; i < N; ++i) {
        ExchangeFieldDefinition& d = list[i];
        d.defined = inUse[i];
        d.label = labels[i];
        d.type = types[i];
        d.comboData = combo[i];
        d.stringDefault = stringDefaults[i];
        d.byteDefault = byteDefaults[i];
        d.minimum = minimums[i];
        d.maximum = maximums[i];
        d.doubleDefault = doubleDefaults[i];
        d.precision = decimals[i];
        d.charLength = charLengths[i];
        d.infoFlags = static_cast<std::uint16_t>(flags[i]);
        d.columnWidth = static_cast<std::uint16_t>(widths[i]);
        d.comboIndex = comboIndexes[i];
    }
    return list;
}

struct Level {
    const char* block;
    ExchangeTable definitions;
};
constexpr Level kLevels[4] = {{"TRACT_CUST", ExchangeTable::TractCust},
                              {"PLOT_CUST", ExchangeTable::PlotCust},
                              {"TREE_CUST", ExchangeTable::TreeCust},
                              {"STRATUM_CUST", ExchangeTable::StratumCust}};

std::string Caption(const std::string& reassigned, const char* abbreviation) {
    const std::string text = reassigned.empty() ? std::string(abbreviation) + '\t' + abbreviation : reassigned;
    std::string label, caption;
    std::uint8_t unusedFirst = 0, unusedSecond = 0;
    SplitTabbedPair(text, 0, label, caption, unusedFirst, unusedSecond);
    return caption;
}

int LevelSwitch(const CQuorvelDoc& d, int level) {
    switch (level) {
    case 0: return d.CustomTractFieldsDefined;
    case 1: return d.CustomPlotFieldsDefined;
    case 2: return d.CustomTreeFieldsDefined;
    default: return d.CustomStratumFieldsDefined;
    }
}

}  // namespace

std::vector<ExchangeFieldDefinition> CustomFieldDefinitions(const CQuorvelDoc& d, int level) {
    struct Tag {};
    switch (level) {
    case 0:
        return Collect(d.CustomTractFieldNames, d.CustomTractFieldTypes, d.CustomTractTexts2, d.CustomTractDefaultTexts,
                       d.CustomTractFlags1, d.CustomTractNumbers1, d.CustomTractNumbers2, d.CustomTractDefaultValues,
                       d.CustomTractDecimals, d.CustomTractFlags2, d.CustomTractFieldInUse, d.CustomTractWords1,
                       d.CustomTractWords2, d.CustomTractDefaultBytes, Tag{});
    case 1:
        return Collect(d.CustomPlotFieldNames, d.CustomPlotFieldTypes, d.CustomPlotTexts2, d.CustomPlotDefaultTexts,
                       d.CustomPlotFlags1, d.CustomPlotNumbers1, d.CustomPlotNumbers2, d.CustomPlotDefaultValues,
                       d.CustomPlotFieldDecimals, d.CustomPlotFlags2, d.CustomPlotFieldInUse, d.CustomPlotWords1,
                       d.CustomPlotWords2, d.CustomPlotDefaultBytes, Tag{});
    case 2:
        return Collect(d.CustomTreeFieldNames, d.CustomTreeFieldTypes, d.CustomTreeTexts2, d.CustomTreeDefaultTexts,
                       d.CustomTreeFlags1, d.CustomTreeNumbers1, d.CustomTreeNumbers2, d.CustomTreeDefaultValues,
                       d.CustomTreeDecimals, d.CustomTreeFlags2, d.CustomTreeFieldInUse, d.CustomTreeWords1,
                       d.CustomTreeWords2, d.CustomTreeDefaultBytes, Tag{});
    default:
        return Collect(d.CustomStratumLabels, d.CustomStratumFieldTypes, d.CustomStratumTexts2,
                       d.CustomStratumDefaultTexts, d.CustomStratumFlags1, d.CustomStratumNumbers1,
                       d.CustomStratumNumbers2, d.CustomStratumDefaultValues, d.CustomStratumDecimals,
                       d.CustomStratumFlags2, d.CustomStratumFieldInUse, d.CustomStratumWords1, d.CustomStratumWords2,
                       d.CustomStratumDefaultBytes, Tag{});
    }
}

void WriteMetaLine(ExchangeOutput& out, const std::string& line) {
    if (!out.meta) return;
    std::fputs(line.c_str(), out.meta);
    std::fputs("\r\n", out.meta);
}

bool CreateFixedExchangeTables(ExchangeOutput& out, bool sqlite, bool extendedMeta) {
    using T = ExchangeTable;
    std::vector<T> tables = {T::Meta};
    if (sqlite) tables.push_back(T::Reports);
    for (T t : {T::TractCust, T::PlotCust, T::TreeCust, T::StratumCust, T::Species, T::Groups}) tables.push_back(t);
    if (sqlite && extendedMeta)
        for (T t : {T::DataModel, T::Domain, T::GradeList, T::ProductList, T::TreeColMap}) tables.push_back(t);
    for (T t : {T::GroupsA, T::GroupsB, T::GroupsC, T::GroupingNames, T::TreeCats, T::Volumes}) tables.push_back(t);
    for (T t : tables)
        if (!Create(out, ExchangeColumns(t))) return false;
    return true;
}

bool WriteMetaRow(ExchangeOutput& out, int fileNo, const std::string& documentPath, const CQuorvelDoc& doc) {
    const ExchangeColumnList& meta = ExchangeColumns(ExchangeTable::Meta);
    WriteMetaLine(out, meta.CsvHeader());
    WriteMetaLine(out, CsvLine({std::to_string(fileNo), kExchangeFormatId, documentPath, doc.TemplatePath,
                                doc.DescriptorDataFormat}));
    WriteMetaLine(out, "END_TABLE,TEMPLATE,The TEMPLATE should not have a BEGIN_TABLE or contain blank lines.");
    return Store(out, meta, {SqlValue::Int(fileNo), SqlValue::Str(kExchangeFormatId), SqlValue::Str(documentPath),
                             SqlValue::Str(doc.TemplatePath), SqlValue::Str(doc.DescriptorDataFormat)});
}

bool WriteExchangeCustomFieldTables(const CQuorvelDoc& doc, ExchangeOutput& out,
                                    const std::array<ExchangeColumnList*, 4>& dataTables) {
    for (int level = 0; level < 4; ++level) {
        const ExchangeColumnList& definitions = ExchangeColumns(kLevels[level].definitions);
        ExchangeColumnList& data = *dataTables[static_cast<std::size_t>(level)];
        data.ResetCustom();
        WriteMetaLine(out, std::string("BEGIN_TABLE,") + kLevels[level].block);
        WriteMetaLine(out, definitions.CsvHeader());
        const std::vector<ExchangeFieldDefinition> fields = CustomFieldDefinitions(doc, level);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const ExchangeFieldDefinition& f = fields[i];
            if (f.defined == 0) continue;
            std::string combo = f.comboData;
            for (char& c : combo)
                if (c == '\t') c = '^';
            const int index = static_cast<int>(i);
            WriteMetaLine(out, CsvLine({std::to_string(index), std::to_string(f.defined), f.label,
                                        std::to_string(f.type), combo, f.stringDefault, Number(f.doubleDefault),
                                        std::to_string(f.byteDefault), Number(f.minimum), Number(f.maximum),
                                        std::to_string(f.precision), std::to_string(f.charLength),
                                        std::to_string(f.infoFlags), std::to_string(f.columnWidth),
                                        std::to_string(f.comboIndex)}));
            if (!Store(out, definitions,
                       {SqlValue::Int(index), SqlValue::Int(f.defined), SqlValue::Str(f.label), SqlValue::Int(f.type),
                        SqlValue::Str(combo), SqlValue::Str(f.stringDefault), SqlValue::Double(f.doubleDefault),
                        SqlValue::Int(f.byteDefault), SqlValue::Double(f.minimum), SqlValue::Double(f.maximum),
                        SqlValue::Int(f.precision), SqlValue::Int(f.charLength), SqlValue::Int(f.infoFlags),
                        SqlValue::Int(f.columnWidth), SqlValue::Int(f.comboIndex)}))
                return false;
            // Rows carry custom values only while the level's switch is on, so
            // only then does the data table get their columns.
            if (LevelSwitch(doc, level) != 0)
                data.AddCustom(CustomColumnName(index + 1, f.label),
                               CustomColumnType(f.type, f.precision, out.pknFormat));
        }
        if (!Create(out, data)) return false;
        WriteMetaLine(out, std::string("END_TABLE,") + kLevels[level].block);
    }
    return true;
}

namespace {

// The whole file; false when it exists but cannot be read to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    missing = f == nullptr;
    if (!f) return true;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

}  // namespace

bool WriteExchangeCsvHeaders(const std::array<std::FILE*, 4>& files,
                             const std::array<const ExchangeColumnList*, 4>& tables) {
    bool ok = true;
    for (std::size_t i = 0; i < files.size(); ++i)
        ok = std::fputs((tables[i]->CsvHeader() + "\r\n").c_str(), files[i]) >= 0 && ok;
    return ok;
}

bool WriteStandardReportRow(ExchangeOutput& out, int fileNo, const std::string& stratumId,
                            const std::string& workbookPath) {
    std::string stratum;
    for (char c : stratumId)
        if (c != ' ') stratum += c;
    if (stratum.empty()) stratum = kUnknownWord;
    std::string bytes;
    bool missing = false;
    if (!ReadWholeFile(workbookPath, bytes, missing)) {
        out.error = "The report workbook " + workbookPath + " could not be read.";
        return false;
    }
    if (missing || bytes.empty()) return true;
    return Store(out, ExchangeColumns(ExchangeTable::Reports),
                 {SqlValue::Int(fileNo), SqlValue::Str(stratum), SqlValue::Str("Standard xlsx report"),
                  SqlValue::Bytes(std::move(bytes))});
}

bool WriteSettingsBlobRow(ExchangeOutput& out, int fileNo, const std::string& blobPath) {
    std::string bytes;
    bool missing = false;
    if (!ReadWholeFile(blobPath, bytes, missing) || missing) {
        out.error = "The settings file " + blobPath + " could not be read.";
        return false;
    }
    const ExchangeColumnList& qvt = ExchangeColumns(ExchangeTable::Qvt);
    return Create(out, qvt) && Store(out, qvt, {SqlValue::Int(fileNo), SqlValue::Bytes(std::move(bytes))});
}

bool WriteTreeColumnMap(const CQuorvelDoc& doc, ExchangeOutput& out) {
    static const char* const kColumns[21] = {"SPC", "COUNT", "DBH", "HM",  "HS",  "HP",  "TM",
                                             "FC",  "PNORI", "AGE", "HT",  "RG",  "SBT", "RP",
                                             "OP",  "PO",    "TCA", "TCB", "DEF", "SHT", "SDM"};
    static const char* const kStandard[21] = {"spcCd", "no.", "dbh", "hm", "hs", "hp",    "tm",
                                              "fc",    "prd ", "age", "ht", "radg", "sbt", "r",
                                              "o",     "p",   "TCAnn", "df", "TCBnn", "SHt", "sdm"};
    static const char* const kStump[21] = {"spcCd", "no.", "sdm", "sht", "prd ", "dbh", "hm", "fc", "age", "ht",
                                           "radg",  "sbt", "TCAnn", "TCBnn", "a", "", "", "", "", "", ""};
    static const int kStandardPosition[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17, 19, 20};
    static const int kStumpPosition[21] = {0, 1, 5, 6, -1, -1, -1, 7, 4, 8, 9, 10, 11, -1, 14, -1, 12, 13, -1, 3, 2};
    const ExchangeColumnList& map = ExchangeColumns(ExchangeTable::TreeColMap);
    for (int i = 0; i < 21; ++i) {
        const int s = kStandardPosition[i];
        const int t = kStumpPosition[i];
        const std::string trespass = t >= 0 ? kStump[t] : "";
        const std::string trespassAlias = t >= 0 ? Caption(doc.StumpColumnNames[static_cast<std::size_t>(t)], kStump[t]) : "";
        if (!Store(out, map,
                   {SqlValue::Str(kColumns[i]), SqlValue::Str(kStandard[s]),
                    SqlValue::Str(Caption(doc.StandardColumnNames[static_cast<std::size_t>(s)], kStandard[s])),
                    SqlValue::Str(trespass), SqlValue::Str(trespassAlias)}))
            return false;
    }
    return true;
}
