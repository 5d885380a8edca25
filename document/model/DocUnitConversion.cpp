// Record sizes of the scratch files and the unit round trips that a load
// applies to values kept in the other measurement system.
#include <algorithm>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"

void CQuorvelDoc::ComputeRecordSizes() {
    const bool alternate = AlternateMeasurement > 0;
    // The page list is written with the pages per plot; reserve at least that
    // many entries even when a loaded capacity is smaller, so that records
    // never overlap.
    const std::size_t slots = std::max<std::size_t>(
        PageListCapacity, std::min<std::size_t>(PagesPerPlot, PageList.size()));
    PlotRecordSize = static_cast<std::uint16_t>(PlotHeaderRecord::RecordSize(slots, alternate));
    StratumRecordSize = static_cast<std::uint16_t>(StratumRecord::RecordSize(alternate));
    TreePageSize = static_cast<std::int32_t>(TreePage::PageSize(RowsPerPage));
    PlotRecordConstant = 243;
}

void CQuorvelDoc::ConvertFieldUnits(double* value, int kind, int decimals, int metricDecimals) {
    RoundTripUnitPrecision(MeasurementSystem, SourceUnitSystem, value, kind, decimals, metricDecimals);
}

void CQuorvelDoc::ConvertFloatFieldUnits(float* value, int kind, int decimals, int metricDecimals) {
    RoundTripUnitPrecisionFloat(MeasurementSystem, SourceUnitSystem, value, kind, decimals,
                                metricDecimals);
}

void CQuorvelDoc::ConvertModelCoefficientUnits(double* first, double* second, double* third,
                                               int modelType, int quadratic, int decimals) {
    if (MeasurementSystem == 1 && SourceUnitSystem == 0) {
        ModelCoefficientConverter convert = nullptr;
        switch (modelType) {
            case 0: convert = quadratic ? ConvertQuadraticDbhModel : ConvertFeetTermAndDbhPower; break;
            case 1: convert = ConvertDbhPowerCoefficient; break;
            case 2: convert = ConvertInchPowerModel; break;
            case 3: convert = ConvertInchPowerCoefficient; break;
            case 4: convert = ConvertDbhPowerCoefficient2; break;
            default: return;
        }
        convert(first, second, third, decimals, ToMetric);
        convert(first, second, third, -1, ToEnglish);
    } else if (MeasurementSystem != 1 && SourceUnitSystem == 1) {
        for (double* v : {first, second, third}) *v = ConvertUnits(*v, decimals, UnitNone, ToMetric);
    }
}

void CQuorvelDoc::ConvertProductPriceUnits(float* price, int unitSet, int unitCode) {
    if (MeasurementSystem == 1 && SourceUnitSystem == 0) {
        ConvertProductUnitValue(price, unitSet, unitCode, ToMetric, -1);
        ConvertProductUnitValue(price, unitSet, unitCode, ToEnglish, -1);
    } else if (MeasurementSystem != 1 && SourceUnitSystem == 1) {
        *price = ConvertUnitsFloat(*price, 2, UnitNone, ToMetric);
    }
}
