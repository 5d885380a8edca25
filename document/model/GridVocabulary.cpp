#include "document/model/GridVocabulary.h"

#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"

#include <algorithm>
#include <cstdio>

namespace {

// The entry forms' fixed column titles followed by "U1" to "U22".
template <std::size_t N, std::size_t Fixed>
std::array<std::string, N> WithCustomTreeColumns(const std::array<const char*, Fixed>& fixed) {
    static_assert(N == Fixed + 22);
    std::array<std::string, N> titles;
    std::copy(fixed.begin(), fixed.end(), titles.begin());
    for (std::size_t k = 1; k <= 22; ++k) titles[Fixed + k - 1] = "U" + std::to_string(k);
    return titles;
}

ProductAggregationTable PresetAggregationNames() {
    const std::array<const char*, kPresetAggregationCount> preset = {
        "PulpWood (PW)",
        "C&S or Tie (CT)",
        "Peeler (PL)",
        "Sawlog (SL)",
        "PW + CT + PL + SL",
        "CT + PL + SL",
        "Cull(CL)",
        "Submerch(SM)",
        "Reproduction(RP)",
        "PW + CT + PL + SL + CL",
        "PW + CT + PL + SL + SM",
        "PW + CT + PL + SL + CL + SM",
        "PW + SM",
        "CT + PL + SL + CL",
        "PW + CT",
        "CT + PL",
        "PL + SL",
        "SPW",
        "Speciality Prd 1",
        "Speciality Prd 2",
        "Speciality Prd 3",
        "Speciality Prd 4",
        "Site Index Age",
        "Site Index HtDoms",
        "Site Index",
        "Site Index Base Age",
        "Site Index Species Code",
        "Site Index Species Name",
        "Cruise Date",
        "Tract Cruiser",
        "Tract Name",
        "Tract Location",
        "Tract Other Info",
        "Tract Owner",
        "Tract Template Id",
        "Tract Area"};
    ProductAggregationTable names;
    std::copy(preset.begin(), preset.end(), names.begin());
    return names;
}

}  // namespace

const std::array<std::string, 43> HtInFeetInputGridTitles = WithCustomTreeColumns<43>(std::array{
    "SpC", "Num", "Dbh", "Hm", "Hs", "Hp", "Tm", "FC", "PN", "Tree Product", "Age", "Ht", "RdG", "SgB", "Rp",
    "Op", "Po", "TCatA", "Def", "TCatB", "SHt"});
const std::array<std::string, 39> StumpHtInFeetInputGridTitles = WithCustomTreeColumns<39>(
    std::array{"SpC", "Num", "Sdm", "Sht", "PN", "Tree Product", "Dbh", "Hm", "FC", "Age", "Ht", "RdG", "SgB",
               "TCatA", "TCatB", "AutoOnP", "R4"});
const std::array<std::string, 11> ColumnNamesGridTitles = {
    "Use",       "PC default name", "PC new name", "HH def nm", "HH new nm", "Min value",
    "Max value", "Default value",   "Read only",   "Decimals",  "Units"};
const std::array<std::string, 2> CustomTractPlotInfoGridTitles = {"Data item", "Data value"};
const std::array<std::string, 1> PaperTallyGridTitles = {"Dbh"};

const std::array<std::string, 17> PlotInfoGridTitles = {
    "Plot ID",     "Status",        "Stratum ID",   "Cruiser",   "Plot type",
    "Plot size",   "PW plot type",  "PW plot size", "Repro plot sz",
    "Sub. plot sz", "Latitude",     "Longitude",    "FC Option", "Special convention",
    "Grow Interval", "Dbh Precision", "Plot size assignment"};
const std::array<std::string, 4> ReassignStratumNamesGridTitles = {"Plot #", "Plot id", "Current stratum",
                                                                   "Reassign stratum"};
const std::array<std::string, 1> DefectTableGridTitles = {"Volume units"};

const std::array<std::string, 8> SpcCodeGridTitles = {
    "Sp code",       "Species name", "Primary profile/volume function", "PN", "Species group",
    "Secondary profile/volume function", "PN", "%Bark"};
const std::array<std::string, 3> GroupCodeGridTitles = {"Group name", "Group merchandising specs",
                                                        "Group prices"};
const std::array<std::string, 1> GroupNamesGridTitles = {"Group name"};
const std::array<std::string, 7> GradeNamesCodesGridTitles = {
    "Group name", "Default grade name", "New grade name", "Default code", "New code", "Default type", "New type"};
const std::array<std::string, 3> GradeSegmentGridTitles = {"Len", "Grade", "Def"};
const std::array<std::string, 9> PrdNamesByGrpNamesGridTitles = {
    "Group name", "Rw/pw name", "Rw code", "Sm st name", "Sm st code",
    "Md st name", "Md st code", "Lg st name", "Lg st code"};
const std::array<std::string, 2> DupMerSpecsGridTitles = {"Copy from group", "Copy to groups"};
const std::array<std::string, 1> TreeCatCodesAGridTitles = {"A list code"};
const std::array<std::string, 1> TreeCatCodesBGridTitles = {"B list code"};
const std::array<std::string, 1> TreeCatSelectAGridTitles = {"Tree category A"};
const std::array<std::string, 1> TreeCatSelectBGridTitles = {"Tree category B"};

const std::array<std::string, 3> HeightCalcOptionsGridTitles = {
    "Group", "Missing measurement height estimation",
    "Merchantable height adjustment  top daimeter limit adjustment method"};
const std::array<std::string, 7> LocalStumpDiaToDbhGridTitles = {"Species name", "Easy edit", "Model", "a coeff",
                                                                 "b coeff",      "c coeff",   "U"};
const std::array<std::string, 8> LocalStumpFormClassGridTitles = {
    "Species name", "Easy edit", "Model", "a coeff", "b coeff", "c coeff", "O", "U"};
const std::array<std::string, 8> LocalStumpGrowthHeightGridTitles = {
    "Species name", "Easy edit", "Model", "a coeff", "b coeff", "c coeff", "Years", "U"};
const std::array<std::string, 7> LocalStumpSd2ShtGridTitles = {"Species name", "Easy edit", "Model", "a coeff",
                                                               "b coeff",      "c coeff",   "U"};
const std::array<std::string, 3> VolumeDefectEditMgrGridTitles = {"Species Group", "Edit or Create Table Action",
                                                                  "Delete Table Action"};
const std::array<std::string, 8> VolumeEquationEditGridTitles = {
    "Volume equation", "a Coe", "b Coe", "c Coe", "d Coe", "e Coe", "Model", "Validity"};
const std::array<std::string, 9> VolumeRatioEquationBaseGridTitles = {
    "Volume equation", "a Coe", "b Coe", "c Coe", "d Coe", "e Coe", "Model", "Height", "Validity"};
const std::array<std::string, 9> VolumeRatioEquationRatioGridTitles = {
    "Ratio equation", "a Coe", "b Coe", "c Coe", "d Coe", "e Coe", "Model", "Ratio type", "Validity"};
const std::array<std::string, 12> VolumeTableGridTitles = {"Dbh",     "Hm",      "FC",      "Pw Cvob",
                                                           "Pw Cvib", "Pw Gwob", "Sl Cvob", "Sl Cvib",
                                                           "Sl Gwob", "Int-1/8", "Doyle",   "Scribner"};
const std::array<std::string, 3> VolumeTariffTopDiameterGridTitles = {"Product", "Sawtimber top diameter",
                                                                      "Pulpwood top diameter"};
const std::array<std::string, 4> VolumeTariffNumberGridTitles = {"Product", "Volume unit",
                                                                 "Tariif# for sawtimber top",
                                                                 "Tariff# for pulpwood top"};

const std::array<std::string, 5> SelectPlotSubsetGridTitles = {"Plot No.", "Plot ID", "Stratum ID",
                                                               "Plot status", "S"};
const std::array<std::string, 9> LogAverageGridTitles = {
    "Species",   "Dbh",       "Standing Tree PW", "Chip&Saw PW", "Chip&Saw SW",
    "Peeler PW", "Peeler SW", "Sawlog PW",        "Sawlog SW"};

const std::array<std::string, 17> CustomInfoDesignerGridTitles = {
    "Use",       "Field  label",   "Data type",   "Min value", "Max value", "Default value",
    "Decimals",  "View list",      "Default string", "Max str len", "Col width", "0",
    "1",         "2",              "Scratch",     "Req",       "NS"};
const std::array<std::string, 1> CustomListEditGridTitles = {"List item"};
const std::array<std::string, 1> CustomMultiSelectGridTitles = {"Group name"};
const std::array<std::string, 22> CustomReportDesignGridTitles = {
    "Summary Line Title", "Group Name",     "Multi-group select", "EzMGS",          "Volume Variable",
    "Aggregation",        "d",              "Database",           "EzDb",           "Table",
    "Data Col",           "Text OID_1 Col", "Text OID_2 Col",     "Int OID_1 Col",  "Int OID_2 Col",
    "Dbh Column",         "Dbh Table",      "Dbh Data Col",       "Text OID_1 Key", "Text OID_2 Key",
    "Int OID_1 Key",      "Int OID_2 Key"};
const std::array<std::string, 7> SecurityReportGridTitles = {
    "Plot", "Plot ID", "Status", "Time", "Plot creation method (PCM)", "PCM index", "Cruiser"};
const std::array<std::string, 4> SetRequiredFieldsGridTitles = {"Dialog", "Default Label", "Current Label",
                                                                "***Make Required"};
const std::array<std::string, 4> StratumAcresGridTitles = {"Stratum name", "Stratum land area", "Action",
                                                           "Used?"};
const std::array<std::string, 1> VolumesToPrintGridTitles = {"Volumes to Print"};

const std::array<std::string, kReportVariableCount> ReportVariableNames = {
    "NumberOfTrees",  "BasalArea",      "Mean tree dbh",  "PulpWood(CVob)", "PulpWood(CVib)", "PulpWood(Tons)",
    "PulpWood(Cord)", "SawWood(CVob)",  "SawWood(CVib)",  "SawWood(Tons)",  "SawWood(Cord)",  "International",
    "Doyle",          "Scribner",       "Total(CVob)",    "Total(CVib)",    "Total(Tons)",    "Total(Cord)",
    "Pulpwood($)",    "Solidwood($)",   "Total($)"};
const std::array<std::string, kReportVariableCount> ReportVariableUnitLabels = {
    "TPUa  ", "Sq.Un.", "Dia Un", "CVOB  ", "CVIB  ", "Tons  ", "Cords ", "CVOB  ", "CVIB  ", "Tons  ", "Cords ",
    "Int1/4", "Doyle ", "Scrib ", "CVOB  ", "CVIB  ", "Tons  ", "Cords ", "$     ", "$     ", "$     "};

const ProductAggregationTable ProductAggregationNames = PresetAggregationNames();

const std::array<std::string, 3> CustomReportLineKindNames = {"Non-print line", "Blank line", "Dashed line"};

const std::string DefaultColumnOrder = IdentityColumnOrder();

// Methods 2, 3, 6 to 9, 11 and 12 are those of the hand-held edition,
// QVWinCE, in the field or in its emulator on a desktop computer. The names
// are shown as the programs have always written them, misspellings included.
const std::array<std::string, kPlotCreationMethodCount> PlotCreationMethodNames = {
    "Unkown and the Time is Invalid",
    "Quorvel Desktop",
    "Desktop QVWinCE Emulator",
    "Field QVWinCE",
    "Navigated GPS on Quorvel Desktop",
    "Manual GPS on Quorvel Desktop",
    "Navigated GPS on Desktop QVWinCE Emulator",
    "Manual GPS on Desktop QVWinCE Emulator",
    "Navigated GPS on Field QVWinCE",
    "Manual GPS on Field QVWinCE",
    "Quorvel Desktop GPS Source Unkown",
    "Desktop QVWinCE Emulator GPS Source Unkown",
    "Field QVWinCE GPS Source Unkown"};

const std::array<std::string, 9> LaunchPathPlaceholders = {"[DOCPATH]", "[MODDIR]",  "[WORKDIR]",
                                                           "[DATADIR]", "[DOCDIR]",  "[LSTMDB]",
                                                           "[USERDIR]", "[SHAREDDIR]", "[APPDIR]"};

int ShownPlotCreationMethod(int recorded) {
    return recorded >= 0 && recorded < static_cast<int>(kPlotCreationMethodCount) ? recorded : 0;
}

int CustomReportLineKind(const std::string& title) {
    if (title.empty()) return 1;
    for (std::size_t k = 0; k < CustomReportLineKindNames.size(); ++k)
        if (title == CustomReportLineKindNames[k]) return static_cast<int>(k) + 1;
    return 0;
}

int VocabularyIndex(const std::string* entries, std::size_t count, const std::string& text) {
    for (std::size_t k = 0; k < count; ++k)
        if (entries[k] == text) return static_cast<int>(k);
    return 0;
}

AggregationSource AggregationSourceOf(const CQuorvelDoc& doc) {
    AggregationSource source;
    for (std::size_t p = 0; p < 4; ++p) {
        source.productNames[p] = doc.ProductNames[p + 1];
        source.productCodes[p] = doc.ProductCodes[p + 1];
    }
    for (std::size_t k = 0; k < source.customLabels.size(); ++k) {
        source.customLabels[k] = doc.CustomTractFieldNames[k];
        source.customInUse[k] = doc.CustomTractFieldInUse[k] != 0;
    }
    source.customTractInfoOn = doc.CustomTractFieldsDefined != 0;
    return source;
}

ProductAggregationTable RewriteProductAggregationNames(const AggregationSource& source) {
    ProductAggregationTable names = ProductAggregationNames;
    const auto& a = source.productCodes;
    for (std::size_t p = 0; p < 4; ++p) names[p] = source.productNames[p] + " (" + a[p] + ")";
    names[5] = a[1] + " + " + a[2] + " + " + a[3];
    names[4] = a[0] + " + " + names[5];
    names[9] = names[4] + " + CL";
    names[10] = names[4] + " + SM";
    names[11] = names[9] + " + SM";
    names[12] = a[0] + " + SM";
    names[13] = names[5] + " + CL";
    names[14] = a[0] + " + " + a[1];
    names[15] = a[1] + " + " + a[2];
    names[16] = a[2] + " + " + a[3];
    for (std::size_t k = 1; k <= source.customLabels.size(); ++k) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", static_cast<int>(k));
        const bool enabled = source.customInUse[k - 1] && source.customTractInfoOn;
        names[kPresetAggregationCount - 1 + k] =
            source.customLabels[k - 1] + " (Cust" + number + ")" + (enabled ? "-Enabled" : "-Disabled");
    }
    return names;
}

const std::vector<std::string>& SpecialConventionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(30);
        n[0] = "None";
        n[18] = "Batch Interface";
        for (int i = 1; i < 30; ++i)
            if (n[static_cast<std::size_t>(i)].empty()) n[static_cast<std::size_t>(i)] = "Convention " + std::to_string(i);
        return n;
    }();
    return names;
}
