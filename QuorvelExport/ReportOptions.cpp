#include "QuorvelExport/ReportOptions.h"

#include "platform/NumericLocale.h"
#include "platform/SettingsStore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace qx {

namespace {

constexpr const char* kInts = "QVReports";
constexpr const char* kParams = "QVReportsParams";
constexpr const char* kModulePath = "QVReportsExpDll";
constexpr std::size_t kReadLimit = 260;  // bytes a stored value may hold

// The value as read into a 260-byte buffer: absent when missing or longer.
bool ReadStored(const CSettingsStore& store, const char* name, std::string& out) {
    const std::vector<std::string> names = store.ValueNames("");
    bool present = false;
    for (const std::string& n : names)
        if (n.size() == std::string(name).size() &&
            std::equal(n.begin(), n.end(), name, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            present = true;
    if (!present) return false;
    out = store.GetString("", name);
    return out.size() < kReadLimit;
}

// Leading white space, an optional sign and digits; no digits give 0.
int TwoCharacterValue(const std::string& text, std::size_t at) {
    const std::string field = text.substr(at, 2);
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

}  // namespace

int SelectedReportFlagSum(const ReportOptions& o) {
    return o.ReportStandLister + o.ReportTreeSum + o.ReportPivotTableData + o.ReportInfoAndStats +
           o.ReportTractLogDistribution + o.ReportStandLogDistribution + o.ReportStandStats + o.ReportTractStats +
           o.ReportStandGroupProdDbh + o.ReportTractGroupProdDbh + o.ReportStandGrade + o.ReportTractGrade +
           o.ReportTractGroupProdValue + o.ReportStandGroupProdValue + o.ReportTractGradeValue +
           o.ReportStandGradeValue + o.ReportStandClassGroupProdDbh + o.ReportTractClassGroupProdDbh +
           o.ReportStandClassGroupProdValue + o.ReportTractClassGroupProdValue + o.ReportStandClassGroupProd +
           o.ReportTractClassGroupProd + o.ReportStandRowGrade + o.ReportTractRowGrade + o.ReportBiomass;
}

int& ReportOptionSlot(ReportOptions& o, int k) {
    int* const flags[22] = {&o.ReportStandLister,
                            &o.ReportTreeSum,
                            &o.ReportPivotTableData,
                            &o.ReportInfoAndStats,
                            &o.ReportTractLogDistribution,
                            &o.ReportStandLogDistribution,
                            &o.ReportStandStats,
                            &o.ReportTractStats,
                            &o.ReportStandGroupProdDbh,
                            &o.ReportTractGroupProdDbh,
                            &o.ReportStandGrade,
                            &o.ReportTractGrade,
                            &o.ReportTractGroupProdValue,
                            &o.ReportStandGroupProdValue,
                            &o.ReportTractGradeValue,
                            &o.ReportStandGradeValue,
                            &o.ReportStandClassGroupProdDbh,
                            &o.ReportTractClassGroupProdDbh,
                            &o.ReportStandClassGroupProdValue,
                            &o.ReportTractClassGroupProdValue,
                            &o.ReportStandClassGroupProd,
                            &o.ReportTractClassGroupProd};
    if (k < 22) return *flags[k];
    if (k <= 25 || (k >= 28 && k <= 49)) return o.SpareShared1;
    if (k >= 65 && k <= 79) return o.SpareShared2;
    if (k >= 80 && k <= 89) return o.StratumMaskChange[k - 80];
    if (k >= 90) return o.StratumMaskTo[k - 90];
    switch (k) {
    case 26: return o.ReportStandRowGrade;
    case 27: return o.ReportTractRowGrade;
    case 50: return o.DatabaseExportMode;
    case 51: return o.Spare51;
    case 52: return o.Spare52;
    case 53: return o.PrimaryReportGroup;
    case 54: return o.StatisticsTargetUnit;
    case 55: return o.AppendToFixedDatabase;
    case 56: return o.BoardFootRule;
    case 57: return o.CubicUnit;
    case 58: return o.WeightUnit;
    case 59: return o.StandListerByGroup;
    case 60: return o.DualReportGroup;
    case 61: return o.GradeTableCubicLine;
    case 62: return o.GradeTableTonsCordsLines;
    case 63: return o.GradeTableValueLine;
    default: return o.ReportBiomass;  // 64
    }
}

std::string FormatReportOptionInts(const ReportOptions& options) {
    ReportOptions o = options;
    std::string text;
    char field[16];
    for (int k = 0; k < 100; ++k) {
        std::snprintf(field, sizeof field, "%02d", ReportOptionSlot(o, k));
        text += field;
    }
    return text;
}

std::string FormatReportOptionParams(const ReportOptions& o) {
    CNumericLocaleScope cLocale;
    const double fields[7] = {o.ConfidencePercent, o.MaximumErrorPercent, o.ReservedParams[0], o.ReservedParams[1],
                              o.ReservedParams[2], o.ReservedParams[3], o.ReservedParams[4]};
    std::string text;
    char field[400];
    for (double f : fields) {
        std::snprintf(field, sizeof field, "%012.2lf", f);
        text += field;
    }
    return text;
}

void ReadReportOptionInts(ReportOptions& o, const CSettingsStore& store) {
    std::string text = FormatReportOptionInts(o);
    std::string stored;
    if (ReadStored(store, kInts, stored) && stored.size() == text.size() && stored.size() % 2 == 0) text = stored;
    for (int k = 0; k < 100; ++k) ReportOptionSlot(o, k) = TwoCharacterValue(text, 2 * static_cast<std::size_t>(k));
}

void ReadReportOptionParams(ReportOptions& o, const CSettingsStore& store) {
    std::string text = FormatReportOptionParams(o);
    std::string stored;
    if (ReadStored(store, kParams, stored) && stored.size() == text.size() && stored.size() % 12 == 0) text = stored;
    double* const fields[7] = {&o.ConfidencePercent, &o.MaximumErrorPercent, &o.ReservedParams[0],
                               &o.ReservedParams[1], &o.ReservedParams[2], &o.ReservedParams[3],
                               &o.ReservedParams[4]};
    for (int f = 0; f < 7; ++f) *fields[f] = StrtodC(text.substr(12 * static_cast<std::size_t>(f), 12).c_str(), nullptr);
}

void ReadCustomExportModulePath(ReportOptions& o, const CSettingsStore& store) {
    std::string stored;
    if (ReadStored(store, kModulePath, stored)) o.CustomExportModulePath = stored;
}

void WriteReportOptionInts(const ReportOptions& o, CSettingsStore& store) {
    store.WriteString("", kInts, FormatReportOptionInts(o));
}

void WriteReportOptionParams(const ReportOptions& o, CSettingsStore& store) {
    store.WriteString("", kParams, FormatReportOptionParams(o));
}

void WriteCustomExportModulePath(const ReportOptions& o, CSettingsStore& store) {
    store.WriteString("", kModulePath, o.CustomExportModulePath);
}

}  // namespace qx
