// Worksheets 2 (cruise information and statistics) and 41 (biomass
// statistics): one header, a line per stand and the tract line.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/XlsxWorkbook.h"

#include <cstdio>

namespace qx {

namespace {

using namespace ls;

constexpr int kCruiseInfo = 2;
constexpr int kBiomassStats = 41;

// The six figures and the samples of one summary of a statistics record.
struct SummaryFigures {
    double lower, mean, upper, sd, se, cv;
    const double* samples;  // at the maximum error, 5, 10 and 20 percent
};

SummaryFigures FiguresOf(const StandTractInventorySummaryGeneral& r, int sheet) {
    if (sheet == kBiomassStats)
        return {r.BiomassLowerLimit, r.BiomassMean, r.BiomassUpperLimit, r.BiomassStandardDeviation,
                r.BiomassStandardError, r.BiomassCoefficientOfVariation, r.BiomassSamplesRequired};
    return {r.LowerLimit, r.Mean, r.UpperLimit, r.StandardDeviation, r.StandardError, r.CoefficientOfVariation,
            r.SamplesRequired};
}

// F to N of a stand or tract line: the plot counts and the summary's figures.
void WriteCountsAndFigures(const StandTractInventorySummaryGeneral& r, const SummaryFigures& f, int row) {
    Num("F", row, r.SampleUnitCount);
    Num("G", row, r.SecondaryPlotCount);
    Num("H", row, r.ReproductionPlotCount);
    Num("I", row, f.lower);
    Num("J", row, f.mean);
    Num("K", row, f.upper);
    Num("L", row, f.sd);
    Num("M", row, f.se);
    Num("N", row, f.cv);
}

int Header(ModuleState& s, int sheet, int r) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    CopyRows(sheet, 1, 1, 1, "L");
    CopyRows(sheet, r + 2, 2, 9, "K");
    CopyRows(sheet, r + 10, 10, 11, "O");
    Num("C", 3, s.Options.ConfidencePercent);
    Txt("H", 3, s.Options.ReportTitle);
    Num("C", 4, s.Options.MaximumErrorPercent);
    Txt("H", 4, s.Options.ReportLocation);
    Txt("H", 5, s.RunDateText);
    Num("H", 6, 0.0);  // the number of stands, known at the run end
    Txt("H", 7, s.StatisticsTargetName);
    Txt("J", 11, s.StatisticsTargetName);
    ExcelSetRowHeights(r + 2, r + 13, 18.9);
    return r + 12;
}

int StandLine(ModuleState& s, int sheet, int r, int fileIndex) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    const int templateRow = fileIndex == 0 ? 12 : 13;
    CopyRows(sheet, r, templateRow, templateRow, "O");
    ExcelSetRowHeights(r, r + 10, 18.9);
    const StandTractInventorySummaryGeneral& st = *s.StandInventorySummary;
    Txt("B", r, StandBaseName(s));
    Num("C", r, s.StandArea);
    Txt("D", r, s.StandHeader.CruiseMethodName);
    vv::SetSamplingValue(s, "E", r);
    const SummaryFigures f = FiguresOf(st, sheet);
    WriteCountsAndFigures(st, f, r);
    // -1 and -2 (no spread, a mean near zero) and 0 (fewer than five plots) are no counts.
    if (f.samples[0] > 0.0)
        Num("O", r, f.samples[0]);
    else
        Txt("O", r, "n/a");
    return r + 1;
}

void StandCount(ModuleState& s, int sheet) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    Num("H", 6, s.TractInventorySummary->StandCount);
}

int TractLine(ModuleState& s, int sheet, int r) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    CopyRows(sheet, r, 27, 27, "O");
    CopyRows(sheet, r + 1, 29, 31, "O");
    ExcelSetRowHeights(r, r + 10, 18.9);
    const StandTractInventorySummaryGeneral& t = *s.TractInventorySummary;
    Txt("B", r, "All stands");
    Num("C", r, t.Area);
    const SummaryFigures f = FiguresOf(t, sheet);
    WriteCountsAndFigures(t, f, r);
    Txt("O", r, SamplesRequiredText(f.samples + 1));
    Txt("B", r + 1, "*Samples required for 5/10/20 percent allowable errors.");
    Txt("B", r + 2, " Topwood is included in the total volume/value.");
    return r + 3;
}

}  // namespace

std::string SamplesRequiredText(const double samples[3]) {
    std::string text;
    for (int i = 0; i < 3; ++i) {
        char field[64];
        if (samples[i] > 0.0)
            std::snprintf(field, sizeof field, "%4.0lf", samples[i]);
        else
            std::snprintf(field, sizeof field, "%4s", "n/a");
        text += field;
        text += i < 2 ? "/" : "*";
    }
    return text;
}

int WriteCruiseInfoHeader(ModuleState& s, int r) { return Header(s, kCruiseInfo, r); }
int WriteBiomassStatsHeader(ModuleState& s, int r) { return Header(s, kBiomassStats, r); }
int WriteStandCruiseInfoBlock(ModuleState& s, int r, int fileIndex) { return StandLine(s, kCruiseInfo, r, fileIndex); }
int WriteStandBiomassStatsBlock(ModuleState& s, int r, int fileIndex) {
    return StandLine(s, kBiomassStats, r, fileIndex);
}
void WriteTractInfoAndStatsStandCount(ModuleState& s) { StandCount(s, kCruiseInfo); }
void WriteTractBiomassStatsStandCount(ModuleState& s) { StandCount(s, kBiomassStats); }
int WriteTractInfoAndStatsSummary(ModuleState& s, int r) { return TractLine(s, kCruiseInfo, r); }
int WriteTractBiomassStatsSummary(ModuleState& s, int r) { return TractLine(s, kBiomassStats, r); }

}  // namespace qx
