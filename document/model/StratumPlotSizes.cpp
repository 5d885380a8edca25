#include "document/model/StratumPlotSizes.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "platform/Archive.h"

#include <cmath>

namespace {

constexpr std::array<double, StratumPlotSizes::MainSlotCount> kMainSizesAcres{0.2, 0.1, 0.05, 0.01};
constexpr std::array<double, StratumPlotSizes::MainSlotCount> kMainSizesHectares{0.075, 0.0375,
                                                                                0.01875, 0.00375};
constexpr std::array<double, StratumPlotSizes::SwitchedSlotCount> kNestedSizesAcres{
    0.01, 0.05, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2};
constexpr std::array<double, StratumPlotSizes::SwitchedSlotCount> kNestedSizesHectares{
    0.00375, 0.01875, 0.0375, 0.075, 0.075, 0.075, 0.075, 0.075};
constexpr std::array<double, StratumPlotSizes::SwitchedSlotCount> kDbhLimitsInches{
    0, 0, 4.6, 7.6, 8.6, 15.6, 15.6, 15.6};
constexpr std::array<double, StratumPlotSizes::SwitchedSlotCount> kDbhLimitsCm{
    0, 0, 11.6, 19.6, 22.6, 39.6, 39.6, 39.6};

// Kind byte 0 is a fixed-area plot (an area); every other kind makes the
// size a basal-area factor.
int SizeConversionKind(std::uint8_t slotKind) {
    return slotKind == 0 ? UnitAcreHectare : UnitBasalAreaPerAcre;
}

}  // namespace

StratumPlotSizes::StratumPlotSizes() { SetDefaults(); }

void StratumPlotSizes::SetDefaults() {
    version = CurrentVersion;
    unarchivedByte1 = unarchivedByte2 = 0;
    optionByte3 = 0;
    optionByte4 = 20;
    cruiseType = 0;
    plotType = 0;
    mainSlotKind.fill(0);
    useSeparatePwPlot = 0;
    nestedSlotKind.fill(0);
    dbhLimitSlotKind.fill(0);
    enhancedSlotKind.fill(0);
    assignmentType = 0;
    defaultProduct = 0;
    plotFrequency = 1;
    logsToFeet = -1.0;
    optionInts.fill(0);
    latitude = longitude = elevation = 0.0;
    optionFloatA = 4.0f;
    optionFloatB = 1.0f;
    stratumName.clear();
    plotId.clear();
    cruiserId.clear();
    icon.clear();
    plotIdSolo.clear();
    cruiserIdSolo.clear();
    stratumIdSolo.clear();
    defaultSpecies.clear();
    for (auto& t : auxTexts) t.clear();
    optionByte488 = 0;
    for (auto& t : codeTexts) t.clear();
    codeA = 65535;
    codeB = 4071;
    codeC = codeD = 0;
    codeE = codeF = 65535;
    codeG = codeH = 0;
    codeI = 65538;
    codeJ = 65540;
    codeK = codeL = codeM = codeN = 0;

    // Metric defaults are round metric numbers, kept in English units without
    // rounding so that they display exactly as entered.
    const bool metric = MeasurementSystem == 1;
    for (int i = 0; i < MainSlotCount; ++i)
        mainSlotSize[i] = metric ? ::ConvertUnits(kMainSizesHectares[i], -1, UnitAcreHectare, ToEnglish)
                                 : kMainSizesAcres[i];
    for (int i = 0; i < SwitchedSlotCount; ++i) {
        nestedSlotSize[i] = metric
                                ? ::ConvertUnits(kNestedSizesHectares[i], -1, UnitAcreHectare, ToEnglish)
                                : kNestedSizesAcres[i];
        nestedDbhLimit[i] = static_cast<float>(
            metric ? ::ConvertUnits(kDbhLimitsCm[i], -1, UnitInchCentimetre, ToEnglish)
                   : kDbhLimitsInches[i]);
    }
    dbhLimitSlotSize = nestedSlotSize;
    enhancedSlotSize = nestedSlotSize;
    dbhLimitSlotLimit = nestedDbhLimit;
}

std::int32_t StratumPlotSizes::WholeLogsToFeet() const {
    if (!(logsToFeet > -2147483648.0)) return -2147483647 - 1;
    return logsToFeet >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(std::lround(logsToFeet));
}

void StratumPlotSizes::Serialize(CArchive& ar) {
    // A loaded record keeps the version it was read with, and a stored record
    // writes exactly the fields of its own version.
    Transfer(ar, version);
    Transfer(ar, optionByte3);
    Transfer(ar, optionByte4);

    Transfer(ar, stratumName);
    Transfer(ar, defaultSpecies);
    Transfer(ar, auxTexts);

    if (version != 0) {
        Transfer(ar, plotId);
        Transfer(ar, cruiserId);
        Transfer(ar, icon);
        Transfer(ar, plotIdSolo);
        Transfer(ar, cruiserIdSolo);
        Transfer(ar, stratumIdSolo);
        Transfer(ar, latitude);
        Transfer(ar, longitude);
        Transfer(ar, elevation);
        // The document file holds whole feet.
        std::int32_t logs = WholeLogsToFeet();
        Transfer(ar, logs);
        if (ar.IsLoading()) logsToFeet = logs;
        Transfer(ar, codeB);
    }

    Transfer(ar, cruiseType);
    Transfer(ar, mainSlotKind);
    Transfer(ar, useSeparatePwPlot);
    Transfer(ar, nestedSlotKind);

    Transfer(ar, assignmentType);
    Transfer(ar, defaultProduct);
    Transfer(ar, plotFrequency);
    Transfer(ar, optionInts);

    Transfer(ar, mainSlotSize);
    Transfer(ar, nestedSlotSize);
    Transfer(ar, nestedDbhLimit);

    if (version > 1) {
        Transfer(ar, dbhLimitSlotKind);
        Transfer(ar, enhancedSlotKind);
        Transfer(ar, dbhLimitSlotSize);
        Transfer(ar, enhancedSlotSize);
        Transfer(ar, dbhLimitSlotLimit);
    }
    if (version > 2) Transfer(ar, plotType);

    Transfer(ar, optionFloatA);
    Transfer(ar, optionFloatB);
    Transfer(ar, optionByte488);
    for (std::int32_t* code : {&codeA, &codeE, &codeF, &codeI, &codeJ, &codeK, &codeL, &codeC,
                               &codeD, &codeG, &codeH, &codeM, &codeN})
        Transfer(ar, *code);

    Transfer(ar, codeTexts);
}

void StratumPlotSizes::ConvertUnits(int metricFlag, int roundFlag, int apply) {
    if (apply == 0) return;
    constexpr int sizeDecimals = 8;
    constexpr int limitDecimals = 1;
    constexpr int elevationDecimals = 3;
    for (int i = 0; i < MainSlotCount; ++i)
        RoundTripUnitPrecision(metricFlag, roundFlag, &mainSlotSize[i],
                               SizeConversionKind(mainSlotKind[i]), sizeDecimals, -1);
    for (int i = 0; i < SwitchedSlotCount; ++i) {
        RoundTripUnitPrecision(metricFlag, roundFlag, &nestedSlotSize[i],
                               SizeConversionKind(nestedSlotKind[i]), sizeDecimals, -1);
        RoundTripUnitPrecisionFloat(metricFlag, roundFlag, &nestedDbhLimit[i], UnitInchCentimetre,
                                    limitDecimals, -1);
    }
    RoundTripUnitPrecision(metricFlag, roundFlag, &elevation, UnitFootMetre, elevationDecimals, -1);
    for (int i = 0; i < SwitchedSlotCount; ++i) {
        RoundTripUnitPrecision(metricFlag, roundFlag, &dbhLimitSlotSize[i],
                               SizeConversionKind(dbhLimitSlotKind[i]), sizeDecimals, -1);
        RoundTripUnitPrecision(metricFlag, roundFlag, &enhancedSlotSize[i],
                               SizeConversionKind(enhancedSlotKind[i]), sizeDecimals, -1);
        RoundTripUnitPrecisionFloat(metricFlag, roundFlag, &dbhLimitSlotLimit[i], UnitInchCentimetre,
                                    limitDecimals, -1);
    }
}
