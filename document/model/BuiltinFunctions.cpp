#include "document/model/BuiltinFunctions.h"

#include <algorithm>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/DefaultDefectTable.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/Vocabulary.h"

float QuickGradeLogLengthFeet = 16.0f;
float QuickGradeLogLengthDecimetres = 50.0f;

// The names are shown to users and written to files as they are, misspellings
// and the missing parenthesis of entry 238 included.
const std::array<const char*, BuiltinFunctionCount> BuiltinFunctionNames = {
    "Natural Slash Pine (1)",
    "Cutover Loblolly Pine (2)",
    "Cherry Bark Oak (3)",
    "Sweetgum (4)",
    "Natural Longleaf Pine (5)",
    "Natural Slash Pine (6)",
    "Natural Loblolly Pine (7)",
    "Natural Shortleaf Pine (8)",
    "Natural Spruce Pine (9)",
    "Cutover Slash Pine (10)",
    "Cutover Loblolly Pine (11)",
    "Upland Red Oak (12)",
    "Upland Hickory (13)",
    "Upland White Oak (14)",
    "Upland Cheastnut Oak (15)",
    "Upland Post Oak (16)",
    "Upland Black Oak (17)",
    "Upalnd Poplars (18)",
    "Upland White Oaks (19)",
    "Upland Red+Black Oak (20)",
    "Upland Post+Chestnut Oak(21)",
    "Upland Hickory (22)",
    "Upland Cove Yellow-Poplar(23)",
    "Upland Ash+Gum+Misc. (24)",
    "Upland Mixed Harwoods (25)",
    "Upland Composite Oak (26)",
    "Upland Hickory+Misc. (27)",
    "All pines combined (28)-FC",
    "Shortleaf pine (29)-FC",
    "Slash pine (30)-FC",
    "Longleaf pine (31)-FC",
    "Loblolly pine (32)-FC",
    "All major pines combined (33)-FC",
    "Sand pine (34)-FC",
    "Spruce pine(35)-FC",
    "Table mountain pine (36)-FC",
    "Pitch pine (37)-FC",
    "Pond pine (38)-FC",
    "White pine (39)-FC",
    "Virginia pine (40)-FC",
    "All other pines combined (41)-FC",
    "All cypress combined (42)-FC",
    "Bald cypress (43)-FC",
    "Pond cypress (44)-FC",
    "Hemlock (45) -FC",
    "All soft hardwoods (46)-FC",
    "Cherry (47)-FC",
    "Red maple (48)-FC",
    "Buckeye (49)-FC",
    "Hackberry (50)-FC",
    "Sweetgum (51)-FC",
    "Yellow-poplar (52)-FC",
    "Sweetbay (53)-FC",
    "Water tupelo (54)-FC",
    "Blackgum - upland (55)-FC",
    "Blackgum - lowland (56)-FC",
    "Sycamore (57)-FC",
    "Magnolia (58)-FC",
    "Basswood (59)-FC",
    "Elm (60)-FC",
    "All hardwoods combined (61)-FC",
    "Beech (62)-FC",
    "Birch (63)-FC",
    "Hickory (64)-FC",
    "Pecan (65)-FC",
    "White ash (66)-FC",
    "Green ash (67)-FC",
    "White oak (68)-FC",
    "Overcup oak (69)-FC",
    "Chestnut oak (70)-FC",
    "Post oak (71)-FC",
    "All white oaks combined (72)-FC",
    "Scarlet oak (73)-FC",
    "Southern red oak (74)-FC",
    "Cherrybark oak (75)-FC",
    "Laurel oak (76)-FC",
    "Water oak (77)-FC",
    "Nuttall oak (78)-FC",
    "Willow oak (79)-FC",
    "Northern red oak (80)-FC",
    "Black oak (81)-FC",
    "All red oaks combined (82)-FC",
    "All oaks combined (83)-FC",
    "Black locust (84)-FC",
    "All hardwoods combined (85)-FC",
    "Old field loblolly pine (86)",
    "Natural shortleaf pine (87)",
    "Natural longleaf pine (88)",
    "Natural loblolly pine (89)",
    "Cutover planted longleaf (90)",
    "Old field slash pine (91)",
    "Cutover loblolly pine (92)",
    "Unthinned cutover loblolly (93)",
    "Thinned cutover loblolly (94)",
    "Mesavage FN 2.5% dbt (95)-FC",
    "Mesavage FN 5.0% dbt (96)-FC",
    "Mesavage FN 7.5% dbt (97)-FC",
    "Mesavage FN 10.0% dbt (98)-FC",
    "Mesavage FN 12.5% dbt (99)-FC",
    "Mesavage FN 15.0% dbt (100)-FC",
    "Mesavage TAB 2.5% dbt (101)-FC",
    "Mesavage TAB 5.0% dbt (102)-FC",
    "Mesavage TAB 7.5% dbt (103)-FC",
    "Mesavage TAB 10.0% dbt (104)-FC",
    "Mesavage TAB 12.5% dbt (105)-FC",
    "Mesavage TAB 15.0% dbt (106)-FC",
    "Behre 32 ft 2.5% dbt (107)-FC",
    "Behre 32 ft 5.0% dbt (108)-FC",
    "Behre 32 ft 7.5% dbt (109)-FC",
    "Behre 32 ft 10.0% dbt (110)-FC",
    "Behre 32 ft 12.5% dbt (111)-FC",
    "Behre 32 ft 15.0% dbt (112)-FC",
    "Behre 16 ft 2.5% dbt (113)-FC",
    "Behre 16 ft 5.0% dbt (114)-FC",
    "Behre 16 ft 7.5% dbt (115)-FC",
    "Behre 16 ft 10.0% dbt (116)-FC",
    "Behre 16 ft 12.5% dbt (117)-FC",
    "Behre 16 ft 15.0% dbt (118)-FC",
    "Mesavage FN NN.nn% dbt (119)-FC",
    "Mesavage TAB NN.nn% dbt (120)-FC",
    "Behre 32 ft NN.nn% dbt (121)-FC",
    "Behre 16 ft NN.nn% dbt (122)-FC",
    "Doughlas-fir (123)",
    "Western larch (124)",
    "Lodge pole pine (125)",
    "Sub-alpine fir (126)",
    "Western white pine (127)",
    "Grand fir (128)",
    "Western hemlock (129)",
    "Western red cedar (130)",
    "Engelmann spruce (131)",
    "Ponderosa pine (132)",
    "Mountain hemlock (133)",
    "Pl.Lob.Coble.SJAF_2006 (134)",
    "LCPlainLob-PMRC (135)",
    "UCPlainLob-PMRC (136)",
    "PiedmontLob-PMRC (137)",
    "TexasLob-PMRC (138)",
    "SandPine-PMRC (139)",
    "PlantedLLf-PMRC (140)",
    "PlantedSlhMP-PMRC (141)",
    "Pl.Lob.Coble.SJAF_2006 Dbh_Clbr(142)",
    "Pl.Lob.Coble.SJAF_2006 Dbh&FC(143)-FC",
    "Pl.Lob.Cao.SJAF_2009 (144)",
    "Pl.Lob.Cao.SJAF_2009 Dbh(145)",
    "Pl.Lob.Cao.SJAF_2009 Dbh&FC(146)-FC",
    "American  beech(147)-FC",
    "Quaking  aspen(148)-FC",
    "Black  cherry(149)-FC",
    "Basswood(150)-FC",
    "Red maple(151)-FC",
    "Northern red oak(152)-FC",
    "Sugar maple(153)-FC",
    "White ash(154)-FC",
    "Paper birch(155)-FC",
    "White oak(156)-FC",
    "White pine(157)-FC",
    "Yellow  birch(158)-FC",
    "Li-Balsam fir-Natural(159)",
    "Li-Black spruce-Natural(160)",
    "Li-White spruce-Natural(161)",
    "Li-Red spruce-Natural(162)",
    "Li-Jack pine-Natural(163)",
    "Li-Red pine-Natural(164)",
    "Li-White pine-Natural(165)",
    "Li-Norway spruce-Natural(166)",
    "Li-Eastern hemlock-Natural(167)",
    "Li-Northern white cedar-Natural(168)",
    "Li-Tamarack-Natural(169)",
    "Li-Balsam fir-Planted(170)",
    "Li-Black spruce-Planted(171)",
    "Li-White spruce-Planted(172)",
    "Li-Red spruce-Planted(173)",
    "Li-Jack pine-Planted(174)",
    "Li-Red pine-Planted(175)",
    "Li-White pine-Planted(176)",
    "Li-Norway spruce-Planted(177)",
    "Li-Eastern hemlock-Planted(178)",
    "Li-Northern white cedar-Planted(179)",
    "Li-Tamarack-Planted(180)",
    "Li-American beech(181)",
    "Li-Black cherry(182)",
    "Li-Balsam poplar(183)",
    "Li-Bigtooth aspen(184)",
    "Li-Green ash(185)",
    "Li-Gray birch(186)",
    "Li-Paper birch(187)",
    "Li-Quaking aspen(188)",
    "Li-Red maple(189)",
    "Li-Red oak(190)",
    "Li-Sweet birch(191)",
    "Li-Sugar maple(192)",
    "Li-White ash(193)",
    "Li-Yellow birch(194)",
    "R9-Balsam fir(195)-FC",
    "R9-Spruce spp.(196)-FC",
    "R9-Jack pine(197)-FC",
    "R9-Shortleaf pine(198)-FC",
    "R9-Red pine(199)-FC",
    "R9-Eastern white pine(200)-FC",
    "R9-Northern white-cedar(201)-FC",
    "R9-Red maple(202)-FC",
    "R9-Sugar maple(203)-FC",
    "R9-Yellow birch(204)-FC",
    "R9-Paper birch(205)-FC",
    "R9-Hickory spp.(206)-FC",
    "R9-American beech(207)-FC",
    "R9-White ash(208)-FC",
    "R9-Black ash(209)-FC",
    "R9-Yellow-poplar(210)-FC",
    "R9-Balsam poplar(211)-FC",
    "R9-Quaking aspen(212)-FC",
    "R9-Black cottonwood(213)-FC",
    "R9-Black cherry(214)-FC",
    "R9-White oak(215)-FC",
    "R9-Scarlet oak(216)-FC",
    "R9-Chestnut oak(217)-FC",
    "R9-Northern red oak(218)-FC",
    "R9-Post oak(219)-FC",
    "R9-Black oak(220)-FC",
    "R9-American basswood(221)-FC",
    "Li:FIA-Other softwoods(222)",
    "Li:FIA-Other hardwoods(223)",
    "Li:FIA-Balsam fir-Natural(224)",
    "Li:FIA-Black spruce-Natural(225)",
    "Li:FIA-White spruce-Natural(226)",
    "Li:FIA-Red spruce-Natural(227)",
    "Li:FIA-Jack pine-Natural(228)",
    "Li:FIA-Red pine-Natural(229)",
    "Li:FIA-White pine-Natural(230)",
    "Li:FIA-Norway spruce-Natural(231)",
    "Li:FIA-Eastern hemlock-Natural(232)",
    "Li:FIA-Northern white cedar-Natural(233)",
    "Li:FIA-Tamarack-Natural(234)",
    "Li:FIA-Balsam fir-Planted(235)",
    "Li:FIA-Black spruce-Planted(236)",
    "Li:FIA-White spruce-Planted(237)",
    "Li:FIA-Red spruce-Planted(238)",
    "Li:FIA-Jack pine-Planted(239",
    "Li:FIA-Red pine-Planted(240)",
    "Li:FIA-White pine-Planted(241)",
    "Li:FIA-Norway spruce-Planted(242)",
    "Li:FIA-Eastern hemlock-Planted(243)",
    "Li:FIA-Northern white cedar-Planted(244)",
    "Li:FIA-Tamarack-Planted(245)",
    "Special Convention Mesavage(246)",
    "Special Convention Profile(247)",
    "Special Convention FC Profile(248)",
};

const std::array<DefaultSpeciesSlot, DefaultSpeciesSlotCount> DefaultSpeciesSlots = {{
    {"1", 6, 0},
    {"2", 0, 0},
    {"3", 4, 0},
    {"4", 7, 0},
    {"5", 13, 1},
    {"6", 11, 1},
    {"7", 12, 2},
    {"8", 3, 3},
    {"9", 0, 4},
    {"10", 24, 5},
}};

const std::array<ProductMerchDefaults, MerchProductCount> DefaultProductMerch = {{
    {15.6f, 8.0f, 99.0f, 16.0f, 39.6f, 20.0f, 255.0f, 50.0f, 1},  // sawlog
    {8.6f, 6.0f, 99.0f, 16.0f, 22.6f, 15.0f, 255.0f, 50.0f, 0},   // peeler
    {7.6f, 5.0f, 99.0f, 16.0f, 19.6f, 13.0f, 255.0f, 50.0f, 1},   // CS or tie
    {4.6f, 3.0f, 99.0f, 5.25f, 11.6f, 8.0f, 255.0f, 16.0f, 1},    // pulpwood
}};

const std::array<EquationTriple, LocalEquationKindCount> DefaultLocalEquations = {{
    {110.0, 3.5, 1.0},
    {0.0, 0.015, 1.0},
    {0.0, 0.875, 1.0},
    {1.0, 2.5, 1.0},
    {1.0, 2.0, 1.0},
    {95.0, 1.75, 1.0},
}};

std::string DefaultGradeName(int index) {
    return std::string(GradeWord[0]) + " " + std::to_string(index + 1);
}

std::string DefaultGradeCode(int index) {
    // Two-digit grade numbers follow the prefix without the underscore.
    std::string code = GradeCodePrefix[0];
    if (index <= 8) code += "_";
    return code + std::to_string(index + 1);
}

std::string DefaultGroupName(int index) {
    return std::string(::GroupWord[0]) + " " + std::to_string(index + 1);
}

// ---------------------------------------------------------------------------
// The document's default tables.

namespace {

constexpr const char* kUnknownWord = "Unknown";
constexpr std::uint32_t kRunSelectionWords = 16;
constexpr int kDefectTableLogs = 7;

float MetricToEnglish(float metricValue, int kind) {
    return ConvertUnitsFloat(metricValue, -1, kind, ToEnglish);
}

// Gives a default model triple the precision of its metric display: to metric
// rounded to two decimals, then back to English unrounded.
void RoundTripModel(ModelCoefficientConverter convert, double* a, double* b, double* c) {
    convert(a, b, c, 2, ToMetric);
    convert(a, b, c, -1, ToEnglish);
}

// Converters of the six local equation kinds, in the order of DefaultLocalEquations.
const std::array<ModelCoefficientConverter, LocalEquationKindCount> kLocalEquationConverters = {
    ConvertFeetTermAndDbhPower, ConvertInchPowerModel, ConvertInchPowerModel,
    ConvertFeetTermAndDbhPower, ConvertFeetTermAndDbhPower, ConvertDbhPowerCoefficient};

// The flag bytes of the dbh growth and form class equations are 1, all others 0.
constexpr std::array<std::uint8_t, LocalEquationKindCount> kLocalEquationSecondFlag = {0, 1, 0,
                                                                                       0, 0, 1};

// Converters of the five triples of the local model table.
const std::array<ModelCoefficientConverter, kLocalModelTypeCount> kLocalModelConverters = {
    ConvertInchPowerModel, ConvertDbhPowerCoefficient, ConvertDbhPowerCoefficient2,
    ConvertInchPowerModel, ConvertFeetTermAndDbhPower};

std::array<ModelSlot, kModelSlotsPerEntry> DefaultModels(bool metric) {
    static_assert(kModelSlotsPerEntry == LocalEquationKindCount, "each model slot holds one local equation");
    std::array<ModelSlot, kModelSlotsPerEntry> slots{};
    for (std::size_t k = 0; k < LocalEquationKindCount; ++k) {
        ModelSlot& m = slots[k];
        m = ModelSlot{};
        m.A = DefaultLocalEquations[k].first;
        m.B = DefaultLocalEquations[k].second;
        m.C = DefaultLocalEquations[k].third;
        m.SlotByte1 = kLocalEquationSecondFlag[k];
        if (metric) RoundTripModel(kLocalEquationConverters[k], &m.A, &m.B, &m.C);
    }
    return slots;
}

template <std::size_t N>
void FillTexts(std::array<std::string, N>& table, const std::string& text) {
    table.fill(text);
}

}  // namespace

void CQuorvelDoc::InitDocumentTables() {
    const bool metric = MeasurementSystem == 1;

    // Growth simulator.
    FvsSettings.SetDefaults();
    FvsSettings.headerByte1 = 1;
    GyRegimeTemplate.Init();
    GyRegimes.assign(12, GyMgtRegime{});

    // The volumes-to-print suppression word.
    SuppressionWord = SuppressEnglishVUs == 1 ? 0x23C40u : 0u;

    // Field labels and tree categories.
    for (std::size_t i = 0; i < FieldVocabularyCount; ++i) {
        PlotFieldLabels[i] = PlotFieldVocabulary[i];
        TractFieldLabels[i] = TractFieldVocabulary[i];
    }
    FillTexts(TreeCategoryANames, "");
    FillTexts(TreeCategoryBNames, "");
    for (std::size_t i = 0; i < TreeCategoryBVocabularyCount; ++i)
        TreeCategoryBNames[i] = TreeCategoryBVocabulary[i];
    const auto& categoryA = CruiseType == CruiseTypeStumpPlot ? StumpTreeCategoryAVocabulary : TreeCategoryAVocabulary;
    for (std::size_t i = 0; i < TreeCategoryAVocabularyCount; ++i)
        TreeCategoryANames[i] = categoryA[i];

    // Equation table, custom field definitions with their current values,
    //    plot position and options, the current plot's identity, strata and
    //    database connections.
    FillTexts(StandardColumnNames, "");
    FillTexts(StumpColumnNames, "");
    for (auto& row : ColumnSettingValues) row.fill(0.0);
    for (auto& row : ColumnSettingBytes) row.fill(0);
    ExchangeMapByte1 = 0;
    ExchangeMapByte2 = 0;

    // Every definition: no name or texts, type 0, upper value 99, 3 decimals,
    // second word 10 (6 for tree fields).
    auto clearDefinitions = [](auto& names, auto& types, auto& texts2, auto& defaultTexts,
                               auto& flags1, auto& numbers1, auto& numbers2, auto& defaultValues,
                               auto& decimals, auto& flags2, auto& inUse, auto& words1,
                               auto& words2, auto& defaultBytes, std::int16_t secondWord) {
        FillTexts(names, "");
        types.fill(0);
        FillTexts(texts2, "");
        FillTexts(defaultTexts, "");
        flags1.fill(0);
        numbers1.fill(0.0);
        numbers2.fill(99.0);
        defaultValues.fill(0.0);
        decimals.fill(3);
        flags2.fill(0);
        inUse.fill(0);
        words1.fill(0);
        words2.fill(secondWord);
        defaultBytes.fill(0);
    };
    clearDefinitions(CustomStratumLabels, CustomStratumFieldTypes, CustomStratumTexts2,
                     CustomStratumDefaultTexts, CustomStratumFlags1, CustomStratumNumbers1,
                     CustomStratumNumbers2, CustomStratumDefaultValues, CustomStratumDecimals,
                     CustomStratumFlags2, CustomStratumFieldInUse, CustomStratumWords1,
                     CustomStratumWords2, CustomStratumDefaultBytes, 10);
    clearDefinitions(CustomTractFieldNames, CustomTractFieldTypes, CustomTractTexts2,
                     CustomTractDefaultTexts, CustomTractFlags1, CustomTractNumbers1,
                     CustomTractNumbers2, CustomTractDefaultValues, CustomTractDecimals,
                     CustomTractFlags2, CustomTractFieldInUse, CustomTractWords1,
                     CustomTractWords2, CustomTractDefaultBytes, 10);
    clearDefinitions(CustomPlotFieldNames, CustomPlotFieldTypes, CustomPlotTexts2,
                     CustomPlotDefaultTexts, CustomPlotFlags1, CustomPlotNumbers1,
                     CustomPlotNumbers2, CustomPlotDefaultValues, CustomPlotFieldDecimals,
                     CustomPlotFlags2, CustomPlotFieldInUse, CustomPlotWords1, CustomPlotWords2,
                     CustomPlotDefaultBytes, 10);
    clearDefinitions(CustomTreeFieldNames, CustomTreeFieldTypes, CustomTreeTexts2,
                     CustomTreeDefaultTexts, CustomTreeFlags1, CustomTreeNumbers1,
                     CustomTreeNumbers2, CustomTreeDefaultValues, CustomTreeDecimals,
                     CustomTreeFlags2, CustomTreeFieldInUse, CustomTreeWords1, CustomTreeWords2,
                     CustomTreeDefaultBytes, 6);
    auto clearValues = [](auto& texts, auto& values, auto& bytes) {
        FillTexts(texts, "");
        values.fill(0.0);
        bytes.fill(0);
    };
    clearValues(CustomStratumTexts, CustomStratumValues, CustomStratumBytes);
    clearValues(CustomStratumTextsAlt, CustomStratumValuesAlt, CustomStratumBytesAlt);
    clearValues(CustomTractTexts, CustomTractValues, CustomTractBytes);
    clearValues(CustomTractTextsAlt, CustomTractValuesAlt, CustomTractBytesAlt);
    clearValues(CustomPlotTexts, CustomPlotValues, CustomPlotBytes);
    clearValues(CustomPlotTextsAlt, CustomPlotValuesAlt, CustomPlotBytesAlt);

    DefaultPwPlotKind = 0;
    DefaultSubmerchPlotKind = 0;
    DefaultReproSizeIsBaf = 0;
    ReproSizeIsBaf = 0;
    UseSeparatePwPlot = 0;
    UseTotalBaForDoubleSampling = 0;
    StratumStatus = 0;
    PlotExtraWords.fill(0);
    DefaultSegmentGrade = 0;
    DefaultSegmentByte = 0;
    DefaultSegmentDiameter = 0.0f;
    DefaultSegmentFormat = 0;
    DefaultSegmentLength = 0.0f;
    DbhPrecision = 999;
    DoubleSamplingVolumePointCost = 5.0;
    DoubleSamplingCountPointCost = 1.0;
    FormClassIsInsideBark = 0;
    PrintReproductionReport = 0;
    PrintSubmerchReport = 0;
    PrintSiteIndexReport = 0;
    PrintUnitAreaGradeReport = 0;
    PrintTotalTractGradeReport = 0;
    OutputOption3 = 0;
    OutputOption4 = 0;
    VolumeWord1 = 0;
    VolumeWord2 = 0;
    PrintTable.fill(0);

    StratumId = kUnknownWord;
    PlotId = kUnknownWord;
    PlotExtraText1.clear();
    PlotExtraText2.clear();
    PlotExtraText3.clear();
    PlotExtraInt = 1;
    Latitude = 0.0;
    Longitude = 0.0;
    StratumNames.assign(1, kUnknownWord);
    StratumAreas.assign(1, 1.0);
    StratumValueList.assign(1, 0.0);

    ExportDbSettings = OdbcConnectionSettings{};
    ImportDbSettings = OdbcConnectionSettings{};
    ReportDbSettings = ReportOdbcConnectionSettings{};

    // Every species and group starts from the same models; the metric round
    // trip is worked out once rather than for each of them.
    const std::array<ModelSlot, kModelSlotsPerEntry> defaultModels = DefaultModels(metric);
    std::array<std::array<double, 3>, kLocalModelTypeCount> localModelDefaults{};
    for (std::size_t t = 0; t < kLocalModelTypeCount; ++t) {
        auto& [a, b, c] = localModelDefaults[t];
        a = 0.0, b = 0.0, c = 1.0;
        if (metric) RoundTripModel(kLocalModelConverters[t], &a, &b, &c);
    }

    // Species-code slots.
    for (std::size_t s = 0; s < kSpeciesCodeCapacity; ++s) {
        SpeciesLongNames[s] = "TBA";
        SpeciesCodes[s].clear();
        SpeciesTexts[s].clear();
        SpeciesGroup[s] = 0;
        SpeciesFunction[s] = DefaultUnusedSpeciesFunction;
        SpeciesVolumeFunctions[s] = static_cast<std::int16_t>(NoVolumeFunction);
        SpeciesExtraCodes[s] = 0;

        LocalModelValues[s] = 0.0f;
        for (std::size_t t = 0; t < kLocalModelTypeCount; ++t) {
            LocalModelTypes[t][s] = 0;
            for (std::size_t i = 0; i < 3; ++i) LocalModelCoefficients[3 * t + i][s] = localModelDefaults[t][i];
        }
        SpeciesModels[s] = defaultModels;
    }

    // The general defect table: distributions for two to seven logs.
    FillDefaultDefectTable(0, kDefectTableLogs, BySpeciesGroupList, 1);

    // Species groups. In metric the round metric numbers are set first and
    //    converted to English afterwards; the copies take the converted values.
    const auto& saw = DefaultProductMerch[MerchSawlog];
    const auto& peel = DefaultProductMerch[MerchPeeler];
    const auto& cs = DefaultProductMerch[MerchCsOrTie];
    const auto& pulp = DefaultProductMerch[MerchPulpwood];
    // Weight factor and percentages of the biomass components, per product.
    constexpr float kBiomassWeightFactor = 28.0f;
    const std::string groupTexts5(5, '\t');
    const std::string groupTexts6(18, '\t');
    const std::string groupTexts8(18, '0');
    const std::string groupTextsEnd(24, '\t');

    for (std::size_t g = 0; g < kGroupCapacity; ++g) {
        float weightFactor = kBiomassWeightFactor;
        float stumpage = 1.0f;
        if (metric) {
            SawlogThresholdDbh[g] = MetricToEnglish(saw.metricThresholdDbh, UnitInchCentimetre);
            SawlogMinTopDiameter[g] = MetricToEnglish(saw.metricMinTopDiameter, UnitInchCentimetre);
            SawlogMaxEndDiameter[g] = MetricToEnglish(saw.metricMaxEndDiameter, UnitInchCentimetre);
            SawlogLogLength[g] = MetricToEnglish(saw.metricLogLength, UnitFootDecimetre);
            PeelerThresholdDbh[g] = MetricToEnglish(peel.metricThresholdDbh, UnitInchCentimetre);
            PeelerMinTopDiameter[g] = MetricToEnglish(peel.metricMinTopDiameter, UnitInchCentimetre);
            PeelerMaxEndDiameter[g] = MetricToEnglish(peel.metricMaxEndDiameter, UnitInchCentimetre);
            PeelerLogLength[g] = MetricToEnglish(peel.metricLogLength, UnitFootDecimetre);
            CsOrTieThresholdDbh[g] = MetricToEnglish(cs.metricThresholdDbh, UnitInchCentimetre);
            CsOrTieMinTopDiameter[g] = MetricToEnglish(cs.metricMinTopDiameter, UnitInchCentimetre);
            CsOrTieMaxEndDiameter[g] = MetricToEnglish(cs.metricMaxEndDiameter, UnitInchCentimetre);
            CsOrTieLogLength[g] = MetricToEnglish(cs.metricLogLength, UnitFootDecimetre);
            PulpwoodThresholdDbh[g] = MetricToEnglish(pulp.metricThresholdDbh, UnitInchCentimetre);
            PulpwoodMinTopDiameter[g] = MetricToEnglish(pulp.metricMinTopDiameter, UnitInchCentimetre);
            PulpwoodMaxEndDiameter[g] = MetricToEnglish(pulp.metricMaxEndDiameter, UnitInchCentimetre);
            PulpwoodBoltLength[g] = MetricToEnglish(pulp.metricLogLength, UnitFootDecimetre);
            WeightPerCubicUnit[g] = MetricToEnglish(938.0f, UnitPoundPerCubicFoot);
            WeightPerCord[g] = MetricToEnglish(2474.0f, UnitPoundKilogram);
            StumpHeight[g] = MetricToEnglish(1.5f, UnitFootDecimetre);
            HeightRecordTopDiameter[g] = MetricToEnglish(8.0f, UnitInchCentimetre);
            GroupDiameters1[g] = MetricToEnglish(25.0f, UnitInchCentimetre);
            GroupDiameters2[g] = MetricToEnglish(20.0f, UnitInchCentimetre);
            GroupDiameters3[g] = MetricToEnglish(8.0f, UnitInchCentimetre);
            GroupDiameters4[g] = MetricToEnglish(12.0f, UnitInchCentimetre);
            GroupDiameters5[g] = MetricToEnglish(0.3175f, UnitInchCentimetre);
            const float sectionLimit = MetricToEnglish(30475.0f, UnitFootDecimetre);
            GroupLengthLimits1[g] = GroupLengthLimits2[g] = sectionLimit;
            GroupLengthLimits3[g] = GroupLengthLimits4[g] = sectionLimit;
            weightFactor = MetricToEnglish(kBiomassWeightFactor, UnitPoundPerCubicFoot);
            // A price per cubic metre inside bark, shown as a round metric price.
            ConvertProductUnitValue(&stumpage, 0, 6, ToEnglish, -1);
            SawlogPriceUnit[g] = PeelerPriceUnit[g] = CsOrTiePriceUnit[g] = PulpwoodPriceUnit[g] = 6;
            for (auto& units : ProductPriceUnits2) units[g] = 6;
        } else {
            SawlogThresholdDbh[g] = saw.thresholdDbh;
            SawlogMinTopDiameter[g] = saw.minTopDiameter;
            SawlogMaxEndDiameter[g] = saw.maxEndDiameter;
            SawlogLogLength[g] = saw.logLength;
            PeelerThresholdDbh[g] = peel.thresholdDbh;
            PeelerMinTopDiameter[g] = peel.minTopDiameter;
            PeelerMaxEndDiameter[g] = peel.maxEndDiameter;
            PeelerLogLength[g] = peel.logLength;
            CsOrTieThresholdDbh[g] = cs.thresholdDbh;
            CsOrTieMinTopDiameter[g] = cs.minTopDiameter;
            CsOrTieMaxEndDiameter[g] = cs.maxEndDiameter;
            CsOrTieLogLength[g] = cs.logLength;
            PulpwoodThresholdDbh[g] = pulp.thresholdDbh;
            PulpwoodMinTopDiameter[g] = pulp.minTopDiameter;
            PulpwoodMaxEndDiameter[g] = pulp.maxEndDiameter;
            PulpwoodBoltLength[g] = pulp.logLength;
            WeightPerCubicUnit[g] = 58.5f;
            WeightPerCord[g] = 5450.0f;
            StumpHeight[g] = 0.5f;
            HeightRecordTopDiameter[g] = 3.0f;
            GroupDiameters1[g] = 10.0f;
            GroupDiameters2[g] = 8.0f;
            GroupDiameters3[g] = 3.0f;
            GroupDiameters4[g] = 4.75f;
            GroupDiameters5[g] = 0.125f;
            GroupLengthLimits1[g] = GroupLengthLimits2[g] = 9999.0f;
            GroupLengthLimits3[g] = GroupLengthLimits4[g] = 9999.0f;
            SawlogPriceUnit[g] = PeelerPriceUnit[g] = CsOrTiePriceUnit[g] = 1;  // Mbf Doyle
            PulpwoodPriceUnit[g] = 4;                                           // weight cord
            for (auto& units : ProductPriceUnits2) units[g] = 4;
        }
        CalculateSawlog[g] = saw.computeVolume;
        CalculatePeeler[g] = peel.computeVolume;
        CalculateCsOrTie[g] = cs.computeVolume;
        CalculatePulpwood[g] = pulp.computeVolume;

        SawlogPrice[g] = PeelerPrice[g] = CsOrTiePrice[g] = PulpwoodPrice[g] = stumpage;
        for (auto& prices : ProductPrices2) prices[g] = stumpage;
        const std::uint8_t tableUnit = metric ? 6 : 1;
        for (std::size_t r = 0; r < kPriceTableRows; ++r) {
            PriceTableAUnits[r][g] = PriceTableBUnits[r][g] = tableUnit;
            PriceTableA[r][g] = PriceTableB[r][g] = stumpage;
        }

        GroupGirardFormClass[g] = 88.0f;
        for (std::size_t p = 0; p < kMerchProductCount; ++p) {
            ProductGirardFormClass[p][g] = 88.0f;
            ProductHeightRecordTopDiameter[p][g] = HeightRecordTopDiameter[g];
            ProductTopLimits[p][g] = PulpwoodMinTopDiameter[g];
            ProductWeightPerCord[p][g] = WeightPerCord[g];
            ProductWeightPerCubicUnit[p][g] = WeightPerCubicUnit[g];
            ProductStumpHeight[p][g] = StumpHeight[g];
            ProductIntegers1[p][g] = 1;
            ProductIntegers2[p][g] = 1;
        }

        // Biomass components when a group has no component equation: the
        // weight factor, then five percentages of the merchantable weight,
        // each as four product values.
        GroupTenths1[g] = GroupTenths2[g] = GroupTenths3[g] = GroupTenths4[g] = weightFactor;
        GroupSmallValues1[g] = GroupSmallValues2[g] = GroupSmallValues3[g] = GroupSmallValues4[g] = 17.0f;
        GroupSmallValues5[g] = GroupSmallValues6[g] = GroupSmallValues7[g] = GroupSmallValues8[g] = 5.0f;
        GroupSmallValues9[g] = GroupSmallValues10[g] = GroupSmallValues11[g] = GroupSmallValues12[g] = 33.0f;
        GroupValues1[g] = GroupValues2[g] = GroupValues3[g] = GroupValues4[g] = 3.0f;
        GroupValues5[g] = GroupValues6[g] = GroupValues7[g] = GroupValues8[g] = 15.0f;
        GroupCodes1[g] = GroupCodes2[g] = GroupCodes3[g] = GroupCodes4[g] = 0;
        GroupCodes5[g] = GroupCodes6[g] = GroupCodes7[g] = 0;

        GroupVolumeFlags[g] = 0;
        GroupWord[g] = 0;
        CsOrTieSubCode[g] = PeelerSubCode[g] = SawlogSubCode[g] = 0;
        PulpwoodHeightUsable[g] = SawlogHeightUsable[g] = 0;
        GroupBytes1[g] = GroupBytes2[g] = GroupBytes3[g] = GroupBytes4[g] = 0;
        GroupMissingHeightProcedure[g] = 0;
        GroupMerchHeightAdjustment[g] = 0;
        GroupByte[g] = 0;
        GroupFloats1[g] = GroupFloats2[g] = GroupFloats3[g] = GroupFloats4[g] = 0.0f;
        GroupLength[g] = 0.0f;
        GroupLengths1[g] = GroupLengths2[g] = GroupLengths3[g] = GroupLengths4[g] = 0.0f;

        GroupModels[g] = defaultModels;
        GroupWordLists[g].clear();  // the group's own defect table

        GroupNames[g] = DefaultGroupName(static_cast<int>(g));
        GroupTexts1[g].clear();
        GroupTexts2[g].clear();
        GroupTexts3[g].clear();
        GroupTexts4[g].clear();
        GroupTexts5[g] = groupTexts5;
        GroupTexts6[g] = groupTexts6;
        GroupTexts7[g] = groupTexts6;
        GroupTexts8[g] = groupTexts8;
        GroupTexts9[g] = GroupTexts10[g] = GroupTexts11[g] = GroupTexts12[g] = groupTextsEnd;
    }
    LengthSetting = 0.0f;

    // Named species and groups, the combined group and the groupings.
    for (std::size_t i = 0; i < SpeciesNameVocabularyCount; ++i)
        SpeciesLongNames[i] = SpeciesNameVocabulary[i];
    for (std::size_t i = 0; i < GroupNameVocabularyCount; ++i) GroupNames[i] = GroupNameVocabulary[i];
    GroupNames[kCombinedGroupIndex] = CombinedGroupVocabulary[0];
    AllGroupsText = "All Groups";
    for (char c = 'A'; c <= 'L'; ++c) AllGroupsText += std::string("\tGrouping ") + c;
    for (auto* grouping : {&GroupingOfGroupA, &GroupingOfGroupB, &GroupingOfGroupC,
                           &GroupingOfGroupD, &GroupingOfGroupE})
        grouping->fill(0);
    ComputeOptionWords = {2, 3, 4, 5, 6};
    for (auto* names :
         {&GroupingNamesA, &GroupingNamesB, &GroupingNamesC, &GroupingNamesD, &GroupingNamesE})
        for (std::size_t i = 0; i < names->size(); ++i) (*names)[i] = "TBA_" + std::to_string(i + 1);
    // The combined group's texts copy group 0's; text 4 stays empty throughout.
    for (auto* texts : {&GroupTexts1, &GroupTexts2, &GroupTexts3, &GroupTexts5, &GroupTexts6,
                        &GroupTexts7, &GroupTexts8, &GroupTexts9, &GroupTexts10, &GroupTexts11,
                        &GroupTexts12})
        (*texts)[kCombinedGroupIndex] = (*texts)[0];
    GroupTexts4[kCombinedGroupIndex].clear();
    for (std::size_t i = 0; i < DefaultSpeciesSlotCount; ++i) {
        SpeciesCodes[i] = DefaultSpeciesSlots[i].code;
        SpeciesFunction[i] = DefaultSpeciesSlots[i].functionCode;
        SpeciesGroup[i] = DefaultSpeciesSlots[i].group;
    }

    // The catalogue is always the program's own.
    for (std::size_t k = 0; k < kFunctionCapacity; ++k) FunctionNames[k] = BuiltinFunctionNames[k];

    // Products and price units.
    for (std::size_t i = 0; i < kProductCapacity; ++i) {
        ProductNames[i] = ProductNameVocabulary[i];
        ProductNamesSpaced[i] = ProductNameSpacedVocabulary[i];
        ProductSizeClassNames[i] = ProductSizeClassVocabulary[i];
        ProductSizeClassCodes[i] = ProductSizeClassCodeVocabulary[i];
        ProductCodes[i] = ProductCodeVocabulary[i];
    }
    for (std::size_t i = 0; i < kPriceUnitNameCount; ++i) PriceUnitNames[i] = PriceUnitVocabulary[i];
    for (std::size_t i = 0; i < kSiteIndexFunctionCapacity; ++i)
        SiteIndexFunctionNames[i] = SiteIndexFormVocabulary[i];
    for (auto& n : ExpandedSiteIndexFunctionNames) n.clear();
    SiteIndexFunctionCodes1.fill(0);
    SiteIndexFunctionCodes2.fill(0);
    for (auto& row : SiteIndexFunctionCoefficients) row.fill(0.0f);

    // The pair lists and the grade table.
    for (std::size_t i = 0; i < kPairListCapacity; ++i)
        PairListA1[i] = PairListA2[i] = PairListB1[i] = PairListB2[i] = std::to_string(i);
    for (std::size_t i = 0; i < kGradeCapacity; ++i) {
        const std::string name = DefaultGradeName(static_cast<int>(i));
        GradeTexts1[i] = GradeTexts2[i] = GradeTexts3[i] = GradeTexts4[i] = name;
        GradeTexts5[i].clear();
        GradeTexts6[i].clear();
        GradeFlags[i] = "0";
        GradeNames[i] = name;
        GradeCodes[i] = DefaultGradeCode(static_cast<int>(i));
    }

    // Custom report design and the named runs.
    const std::size_t definitions =
        std::min<std::size_t>(ReportDefinitionCapacity, kReportDefinitionCapacity);
    for (std::size_t i = 0; i < definitions; ++i) {
        ReportDefinitionNames[i].clear();
        ReportDefinitionLabels[i].clear();
        ReportDefinitionTextsA[i].clear();
        ReportDefinitionTextsB[i].clear();
        ReportDefinitionTextsC[i].clear();
        ReportDefinitionKinds[i] = 0;
        ReportDefinitionBytes1[i] = ReportDefinitionBytes2[i] = ReportDefinitionBytes3[i] = 0;
        ReportDefinitionWords[i] = 0;
    }
    FillTexts(CustomReportListA, "");
    FillTexts(CustomReportListB, "");
    for (auto& selection : GroupRunSelections) selection.assign(kRunSelectionWords, 0);
    for (auto& selection : SpeciesRunSelections) selection.assign(kRunSelectionWords, 0);
    for (auto& table : DefinitionStateTexts) table.fill(DefinedStateWord[0]);

    // The plot-size set for switching by dbh limit, from the default plot
    //     parameters, and the lists built from it.
    const std::uint8_t pointFlag = IsPointCruise() ? 1 : 0;
    const std::array<double, kNestedSizeCapacity> sizes = {
        static_cast<double>(DefaultReproPlotSize), DefaultSubmerchPlotSize, DefaultPwPlotSize,
        DefaultPlotSize, DefaultPlotSize, DefaultPlotSize, DefaultPlotSize, DefaultPlotSize};
    const std::array<std::uint8_t, kNestedSizeCapacity> kinds = {
        0, 0, pointFlag, pointFlag, pointFlag, pointFlag, pointFlag, pointFlag};
    std::array<float, kNestedSizeCapacity> limits{};
    for (std::size_t i = 0; i + 1 < kNestedSizeCapacity; ++i) limits[i] = DefaultNestedSizeLimits[i];
    limits[kNestedSizeCapacity - 1] = DefaultNestedSizeLimits[kNestedSizeCapacity - 2];

    StratumPlotSizes& set = DbhLimitPlotSizes;
    set.SetDefaults();
    set.stratumName = kUnknownWord;
    set.defaultSpecies = DefaultSpecies;
    set.defaultProduct = static_cast<std::uint8_t>(DefaultProduct & 0xFF);
    set.plotFrequency = DefaultTreeCount;
    set.cruiseType = static_cast<std::uint8_t>(CruiseType & 0xFF);
    set.mainSlotKind = {pointFlag, static_cast<std::uint8_t>(DefaultPwPlotKind & 0xFF), 0, 0};
    set.useSeparatePwPlot = static_cast<std::uint8_t>(UseSeparatePwPlot & 0xFF);
    set.mainSlotSize = {DefaultPlotSize, DefaultPwPlotSize, DefaultSubmerchPlotSize,
                        static_cast<double>(DefaultReproPlotSize)};
    set.nestedSlotSize = set.dbhLimitSlotSize = set.enhancedSlotSize = sizes;
    set.nestedSlotKind = set.dbhLimitSlotKind = set.enhancedSlotKind = kinds;
    set.nestedDbhLimit = set.dbhLimitSlotLimit = limits;
    DefaultNestedSizes = sizes;
    DefaultNestedSizeIsBaf = kinds;
    DefaultNestedSizeCount = 0;
    NestedSizeOption = 0;
    EnhancedProductPlotSizes = DbhLimitPlotSizes;
    StratumPlotSizeList.assign(1, DbhLimitPlotSizes);
    WaypointPlotSizeList.clear();

    // Both settings copies start from these defaults.
    SaveDocumentSettings(0);
    SaveSessionSettings(0);
}
