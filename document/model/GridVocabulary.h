#pragma once
// The program's fixed grid vocabulary: the column-title tables that every grid
// dialog writes into its header row after loading its layout file (entry k
// titles column k, counted from 1), and the report, settings and launcher
// word tables. All are filled once at start-up and never change; the custom
// report designer works on its own rewritten copy of the aggregation names.
// The texts are shown as they are, doubled spaces and misspellings included.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

class CQuorvelDoc;

// ---- Column titles of the grid dialogs ------------------------------------

// Data-entry grids: the tree and stump-cruise entry forms end in the titles
// "U1" to "U22" of their custom tree columns.
extern const std::array<std::string, 43> HtInFeetInputGridTitles;
extern const std::array<std::string, 39> StumpHtInFeetInputGridTitles;
extern const std::array<std::string, 11> ColumnNamesGridTitles;
extern const std::array<std::string, 2> CustomTractPlotInfoGridTitles;
extern const std::array<std::string, 1> PaperTallyGridTitles;

// Cruise and plot editing.
extern const std::array<std::string, 17> PlotInfoGridTitles;
extern const std::array<std::string, 4> ReassignStratumNamesGridTitles;
extern const std::array<std::string, 1> DefectTableGridTitles;

// Products, grades and species.
extern const std::array<std::string, 8> SpcCodeGridTitles;
extern const std::array<std::string, 3> GroupCodeGridTitles;
extern const std::array<std::string, 1> GroupNamesGridTitles;
extern const std::array<std::string, 7> GradeNamesCodesGridTitles;
extern const std::array<std::string, 3> GradeSegmentGridTitles;
extern const std::array<std::string, 9> PrdNamesByGrpNamesGridTitles;
extern const std::array<std::string, 2> DupMerSpecsGridTitles;
extern const std::array<std::string, 1> TreeCatCodesAGridTitles;
extern const std::array<std::string, 1> TreeCatCodesBGridTitles;
extern const std::array<std::string, 1> TreeCatSelectAGridTitles;
extern const std::array<std::string, 1> TreeCatSelectBGridTitles;

// Volume and growth model setup. The local growth and local height grids
// share one table.
extern const std::array<std::string, 3> HeightCalcOptionsGridTitles;
extern const std::array<std::string, 7> LocalStumpDiaToDbhGridTitles;
extern const std::array<std::string, 8> LocalStumpFormClassGridTitles;
extern const std::array<std::string, 8> LocalStumpGrowthHeightGridTitles;
extern const std::array<std::string, 7> LocalStumpSd2ShtGridTitles;
extern const std::array<std::string, 3> VolumeDefectEditMgrGridTitles;
extern const std::array<std::string, 8> VolumeEquationEditGridTitles;
extern const std::array<std::string, 9> VolumeRatioEquationBaseGridTitles;
extern const std::array<std::string, 9> VolumeRatioEquationRatioGridTitles;
extern const std::array<std::string, 12> VolumeTableGridTitles;
extern const std::array<std::string, 3> VolumeTariffTopDiameterGridTitles;
extern const std::array<std::string, 4> VolumeTariffNumberGridTitles;

// Cruise file persistence and the text report writer.
extern const std::array<std::string, 5> SelectPlotSubsetGridTitles;
extern const std::array<std::string, 9> LogAverageGridTitles;

// Option and report-setting dialogs.
extern const std::array<std::string, 17> CustomInfoDesignerGridTitles;
extern const std::array<std::string, 1> CustomListEditGridTitles;
extern const std::array<std::string, 1> CustomMultiSelectGridTitles;
extern const std::array<std::string, 22> CustomReportDesignGridTitles;
extern const std::array<std::string, 7> SecurityReportGridTitles;
extern const std::array<std::string, 4> SetRequiredFieldsGridTitles;
extern const std::array<std::string, 4> StratumAcresGridTitles;
extern const std::array<std::string, 1> VolumesToPrintGridTitles;

// ---- Report, settings and launcher words -----------------------------------

// The 21 report volume variables by number, with their six-character unit
// labels. Variables 6, 10, 11, 12, 13 and 17 (cords and board feet) are the
// ones left out while English volume units are suppressed.
inline constexpr std::size_t kReportVariableCount = 21;
extern const std::array<std::string, kReportVariableCount> ReportVariableNames;
extern const std::array<std::string, kReportVariableCount> ReportVariableUnitLabels;

// The custom report lines' aggregation choices: 36 preset entries, then 75
// empty ones standing for the custom tract fields until rewritten.
inline constexpr std::size_t kProductAggregationCount = 111;
inline constexpr std::size_t kPresetAggregationCount = 36;
using ProductAggregationTable = std::array<std::string, kProductAggregationCount>;
extern const ProductAggregationTable ProductAggregationNames;

// What the aggregation names are rewritten from: the names and codes of the
// four merchandised products (pulpwood, C&S or tie, peeler, sawlog) and the
// custom tract fields' labels and use.
struct AggregationSource {
    std::array<std::string, 4> productNames;
    std::array<std::string, 4> productCodes;
    std::array<std::string, 75> customLabels;
    std::array<bool, 75> customInUse{};
    bool customTractInfoOn = false;
};
AggregationSource AggregationSourceOf(const CQuorvelDoc& doc);
// The aggregation names with the product entries and sums renamed after the
// source's products and the custom tract entries labelled; the other preset
// entries are kept.
ProductAggregationTable RewriteProductAggregationNames(const AggregationSource& source);

// The three ready-made titles of a custom report line and the line kind a
// title gives: 1 for an empty title or "Non-print line", 2 blank, 3 dashed, 0
// an ordinary line printed with its title.
extern const std::array<std::string, 3> CustomReportLineKindNames;
int CustomReportLineKind(const std::string& title);

// The default column order of the tree entry forms: every column at its own
// position.
extern const std::string DefaultColumnOrder;

// The ways a plot can have been created, by the number the plot records. A
// number past the table is shown as method 0.
inline constexpr std::size_t kPlotCreationMethodCount = 13;
extern const std::array<std::string, kPlotCreationMethodCount> PlotCreationMethodNames;
int ShownPlotCreationMethod(int recorded);

// The 30 special convention names: 0 "None", 18 "Batch Interface".
const std::vector<std::string>& SpecialConventionNames();

// The outside-program launcher's placeholders, in the order it replaces them.
extern const std::array<std::string, 9> LaunchPathPlaceholders;

// The number of the first entry equal to the text (exact, case-sensitive), or
// 0 when none is: an unknown stored choice reads back as the first entry.
int VocabularyIndex(const std::string* entries, std::size_t count, const std::string& text);
template <std::size_t N>
int VocabularyIndex(const std::array<std::string, N>& table, const std::string& text) {
    return VocabularyIndex(table.data(), N, text);
}
