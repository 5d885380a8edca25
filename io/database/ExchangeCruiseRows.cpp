#include "io/database/ExchangeCruiseRows.h"
#include "core/BasalArea.h"

#include <cstdio>

#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/QuorvelDoc.h"
#include "io/writers/WriterHelpers.h"
#include "platform/NumericLocale.h"

namespace {

std::string Fixed(double value, int decimals) {
    CNumericLocaleScope numbers;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// An identifier without blanks, or the unknown-code word when nothing is left.
std::string Identifier(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out.empty() ? kUnknownWord : out;
}

double AsFactor(double value) { return ConvertUnitsIfMetric(value, 4, UnitBasalAreaPerAcre, ToMetric); }
double AsArea(double value, int decimals) { return ConvertUnitsIfMetric(value, decimals, UnitAcreHectare, ToMetric); }

// Small-tree and reproduction plots: a size up to a third of an acre is an area.
double SmallPlot(double value) {
    return value <= kPlotAreaLimit ? AsArea(value, 6)
                                  : ConvertUnitsIfMetric(value, 6, UnitBasalAreaPerAcre, ToMetric);
}

// One value per defined field of a level while its switch is on.
void AppendCustomValues(std::vector<std::string>& fields, int levelSwitch, const qvwrite::CustomSet& set,
                        const double* values, const std::string* texts, const std::uint8_t* lists, bool pknFormat);

}  // namespace

std::string ReduceCustomValueForPkn(const std::string& entry, int type) {
    std::string text = entry;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string::npos) return text;
    std::string value;
    for (char c : text.substr(blank + 1))
        if (c != '*') value += c;
    if (type == 2 && value.size() > 3) value = value.substr(3);
    return value;
}

std::vector<std::string> PlotsRowFields(const CQuorvelDoc& doc, int fileNo, int plotNo, bool pknFormat) {
    const int cruiseType = doc.CruiseType;
    int mainType = doc.PlotKind;
    int pwType = doc.PwPlotKind;
    if (cruiseType == 3) {
        mainType = 0;
        pwType = 2;
    }
    auto mainValue = [&](int type) {
        return (cruiseType == 2 || type == 1) ? AsFactor(doc.PlotSize) : AsArea(doc.PlotSize, 5);
    };
    const double mainSize = mainValue(mainType);
    int pwRowType = pwType;
    double pwSize = 0.0;
    if (pwType != 2) {
        pwSize = pwType == 1 ? AsFactor(doc.PwPlotSize) : AsArea(doc.PwPlotSize, 5);
    } else {
        pwRowType = mainType;
        pwSize = mainType == 1 ? AsFactor(doc.PlotSize) : AsArea(doc.PlotSize, 5);
    }
    if (cruiseType == 2) pwRowType = mainType;
    const int precision = doc.DbhMeasurementPrecision >= 1000 ? doc.DbhMeasurementPrecision - 1000
                                                               : doc.DbhMeasurementPrecision;

    std::vector<std::string> fields = {
        std::to_string(fileNo),
        std::to_string(plotNo),
        Identifier(doc.PlotId),
        Identifier(doc.StratumId),
        Identifier(doc.CruiserId),
        Fixed(doc.Latitude, 10),
        Fixed(doc.Longitude, 10),
        Fixed(doc.LocationValue, 2),
        Fixed(mainSize, 5),
        std::to_string(mainType),
        Fixed(pwSize, 5),
        std::to_string(pwRowType),
        Fixed(SmallPlot(doc.SubmerchPlotSize), 6),
        Fixed(SmallPlot(doc.ReproPlotSize), 6),
        doc.PlotStatus == 0 ? "1" : "0",
        (doc.GpsVisitType & 0x40) ? "0" : "1",
        CQuorvelDoc::IsVisitNotVisited(doc.GpsVisitType) ? "0" : "1",
        "0",
        std::to_string(doc.PlotSpecialConvention),
        std::to_string(doc.FormClassOption),
        std::to_string(doc.GrowthInterval),
        std::to_string(precision),
        std::to_string(doc.HeightsAreAboveStump),
        std::to_string(doc.UseHmForHtIfAgeNotZero),
    };
    AppendCustomValues(fields, doc.CustomPlotFieldsDefined, qvwrite::PlotSet(doc), doc.CustomPlotValues.data(),
                       doc.CustomPlotTexts.data(), doc.CustomPlotBytes.data(), pknFormat);
    return fields;
}

std::vector<std::string> TractRowFields(const CQuorvelDoc& doc, int fileNo, double landArea, bool pknFormat) {
    // The document's alternate-measurement word: 0 original, 1 either way a
    // remeasurement, beyond that an audit.
    const int alternate = doc.AlternateMeasurement;
    const int measureType = alternate == 0 ? 0 : (alternate == 1 || alternate == -1 ? 1 : 2);
    std::vector<std::string> fields = {
        std::to_string(fileNo),
        MeasurementSystem == 1 ? "METRIC" : "ENGLISH",
        doc.TractId,
        doc.TractLocation,
        doc.TractOwners,
        doc.Cruisers,
        doc.OtherTractInfo,
        doc.CruiseDate,
        std::to_string(doc.CruiseType),
        Fixed(ConvertUnitsIfMetric(landArea, -1, UnitAcreHectare, ToMetric), 2),
        std::to_string(doc.PlotIdCase),
        std::to_string(doc.StratumIdCase),
        std::to_string(measureType),
        "0",
    };
    AppendCustomValues(fields, doc.CustomTractFieldsDefined, qvwrite::TractSet(doc), doc.CustomTractValues.data(),
                       doc.CustomTractTexts.data(), doc.CustomTractBytes.data(), pknFormat);
    return fields;
}

namespace {

void AppendCustomValues(std::vector<std::string>& fields, int levelSwitch, const qvwrite::CustomSet& set,
                        const double* values, const std::string* texts, const std::uint8_t* lists, bool pknFormat) {
    if (levelSwitch == 0) return;
    const std::vector<std::string> entries = qvwrite::Entries(set, values, texts, lists);
    std::size_t e = 0;
    for (std::size_t i = 0; i < set.count && e < entries.size(); ++i) {
        if (set.inUse[i] == 0) continue;
        const std::string& entry = entries[e++];
        fields.push_back(pknFormat ? ReduceCustomValueForPkn(entry, set.types[i] & 0xFF) : entry);
    }
}

}  // namespace
