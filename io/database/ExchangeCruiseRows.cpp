#include "io/database/ExchangeCruiseRows.h"
#include "core/BasalArea.h"
#include "core/BitFields.h"

#include <algorithm>
#include <cstdio>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "document/model/TreeSegmentString.h"
#include "engine/compilation/GroupPass.h"
#include "engine/compilation/StratumCompilation.h"
#include <cstring>
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/AsciiCruiseWriter.h"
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
    if (cruiseType == CruiseTypeStumpPlot) {
        mainType = 0;
        pwType = 2;
    }
    auto mainValue = [&](int type) {
        return (cruiseType == CruiseTypeDoublePoint || type == 1) ? AsFactor(doc.PlotSize) : AsArea(doc.PlotSize, 5);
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
    if (cruiseType == CruiseTypeDoublePoint) pwRowType = mainType;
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

namespace {

double Converted(double value, int decimals, int kind) { return ConvertUnitsIfMetric(value, decimals, kind, ToMetric); }

std::string Int(long long value) { return std::to_string(value); }

}  // namespace

std::vector<std::vector<std::string>> StrataRowsFields(CQuorvelDoc& doc, int fileNo, bool pknFormat) {
    std::vector<std::vector<std::string>> rows;
    const qvwrite::CustomSet set = qvwrite::StratumSet(doc);
    auto normalized = [&doc](std::string name) {
        NormalizeCodeCase(doc.StratumIdCase, name, 1);
        return name;
    };
    auto listArea = [&](const std::string& stratum) {
        for (std::size_t i = 0; i < doc.StratumNames.size(); ++i)
            if (normalized(doc.StratumNames[i]) == stratum) return i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
        return 1.0;
    };
    auto area = [](double acres) { return Fixed(ConvertUnitsIfMetric(acres, 2, UnitAcreHectare, ToMetric), 2); };
    std::vector<std::string> written;
    if (doc.CustomStratumFieldsDefined != 0) {
        for (std::uint32_t i = 0; i < doc.StratumRecordCount; ++i) {
            if (doc.ReadStratumRecord(i, 0) != 1) break;
            if (doc.StratumId.empty()) continue;
            NormalizeCodeCase(doc.StratumIdCase, doc.StratumId, 1);
            std::vector<std::string> row = {Int(fileNo), doc.StratumId, area(listArea(doc.StratumId)),
                                            Int(static_cast<std::uint16_t>(doc.StratumStatus)), area(doc.StratumAcres)};
            AppendCustomValues(row, doc.CustomStratumFieldsDefined, set, doc.CustomStratumValues.data(),
                               doc.CustomStratumTexts.data(), doc.CustomStratumBytes.data(), pknFormat);
            written.push_back(doc.StratumId);
            rows.push_back(std::move(row));
        }
    }
    bool reset = false;
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) {
        const std::string name = normalized(doc.StratumNames[i]);
        if (std::find(written.begin(), written.end(), name) != written.end()) continue;
        if (!reset && doc.CustomStratumFieldsDefined != 0) {
            doc.ResetStratumRecord();
            reset = true;
        }
        std::vector<std::string> row = {Int(fileNo), name,
                                        area(i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0), "99",
                                        area(1.0)};
        AppendCustomValues(row, doc.CustomStratumFieldsDefined, set, doc.CustomStratumValues.data(),
                           doc.CustomStratumTexts.data(), doc.CustomStratumBytes.data(), pknFormat);
        rows.push_back(std::move(row));
    }
    return rows;
}

ProductTops ProductTopsOf(const CQuorvelDoc& doc, int group, int productClass) {
    ProductTops tops;
    if (productClass < 1 || productClass > 4) return tops;
    // The group record of the text writers: pulpwood tops of the four
    // products at byte 80, sawtimber tops of products 2 to 4 at byte 96,
    // already in the program's units.
    std::vector<std::uint8_t> record(1096, 0);
    GetGroupMerchSpecs(doc, record.data(), group);
    const auto at = [&record](std::size_t offset) {
        float value = 0.0f;
        std::memcpy(&value, record.data() + offset, sizeof value);
        return static_cast<double>(value);
    };
    const std::size_t c = static_cast<std::size_t>(productClass - 1);
    tops.pulpwood = at(80 + 4 * c);
    if (c > 0) tops.sawtimber = at(96 + 4 * (c - 1));
    return tops;
}

std::vector<std::string> TreesRowFields(CQuorvelDoc& doc, int row, int fileNo, int plotNo, int treeNo,
                                        bool pknFormat, std::vector<std::array<ProductTops, 5>>* tops) {
    const std::size_t r = static_cast<std::size_t>(row);
    const bool trespass = doc.CruiseType >= CruiseTypeStumpPlot;
    std::string& species = doc.TreeSpecies[r];
    StripSpecialCharacters(species, 1, 1);
    if (species.empty()) species = "xxxxx";

    int pn = 0;
    double stTop = 999.0, pwTop = 999.0;
    if (!trespass) {
        int index = FindSpeciesIndex(doc, species);
        if (index < 0) index = 0;
        const int group = std::min<int>(doc.SpeciesGroup[static_cast<std::size_t>(index)], 199);
        if (doc.TreeOp[r] != 0) pn = 8;
        else if (doc.TreeRp[r] != 0) pn = 7;
        else if (doc.TreeProduct[r] >= 1 && doc.TreeProduct[r] <= 5) pn = doc.TreeProduct[r];
        else {
            pn = doc.PlotSizeClass(group, doc.TreeDbh[r]);
            if (pn < 1) pn = 6;
        }
        if (pn >= 1 && pn <= 4) {
            ProductTops t;
            if (tops) {
                if (tops->empty()) {
                    std::array<ProductTops, 5> unknown;
                    unknown.fill(ProductTops{-1.0, -1.0});
                    tops->assign(kGroupCapacity, unknown);
                }
                ProductTops& cached = (*tops)[static_cast<std::size_t>(group)][static_cast<std::size_t>(pn)];
                if (cached.pulpwood < 0.0) cached = ProductTopsOf(doc, group, pn);
                t = cached;
            } else {
                t = ProductTopsOf(doc, group, pn);
            }
            stTop = t.sawtimber;
            pwTop = t.pulpwood;
        }
    } else {
        stTop = pwTop = 999.0;
    }

    const float stump = doc.TreeExtraFloat1[r];
    std::vector<std::string> f;
    f.reserve(140);
    f.push_back(Int(fileNo));
    f.push_back(Int(plotNo));
    f.push_back(Int(treeNo));
    f.push_back(species);
    f.push_back(Int(doc.TreeCount[r]));
    f.push_back(Fixed(Converted(doc.TreeDbh[r], 1, UnitInchCentimetre), 1));
    f.push_back(Fixed(Converted(doc.TreeMerchHeight[r], 1, UnitFootDecimetre), 1));
    f.push_back(trespass ? "0.0" : Fixed(Converted(doc.TreeSawHeight[r], 1, UnitFootDecimetre), 1));
    f.push_back(trespass ? "0.0" : Fixed(Converted(doc.TreePulpHeight[r], 1, UnitFootDecimetre), 1));
    f.push_back(trespass ? "0" : Fixed(Converted(doc.TreeTm[r], 0, UnitInchCentimetre), 0));
    f.push_back(Fixed(doc.TreeFormClass[r], 0));
    f.push_back(Int(pn));
    f.push_back(Int(doc.TreeProduct[r]));
    f.push_back(Int(doc.TreeAge[r]));
    f.push_back(Fixed(Converted(doc.TreeHeight[r], 1, UnitFootDecimetre), 1));
    f.push_back(Fixed(Converted(doc.TreeRadialGrowth[r], 2, UnitInchCentimetre), 2));
    f.push_back(Fixed(Converted(doc.TreeBarkThickness[r], 2, UnitInchCentimetre), 2));
    f.push_back(trespass ? "0" : Int(doc.TreeRp[r]));
    f.push_back(Int(doc.TreeOp[r]));
    f.push_back(trespass ? "0" : Int(doc.TreePo[r]));
    f.push_back(Int(doc.TreeCategoryA[r]));
    f.push_back(Int(doc.TreeCategoryB[r]));
    f.push_back(Int(doc.TreeDefect[r]));
    if (trespass) {
        f.push_back(Fixed(Converted(doc.TreeSawHeight[r], 1, UnitFootDecimetre), 2));
        f.push_back(Fixed(Converted(doc.TreePulpHeight[r], 1, UnitInchCentimetre), 1));
    } else {
        // A stump height not yet recorded (a negative marker) converts like any
        // other, so a metric row stays negative and reads back as the same marker.
        f.push_back(Fixed(Converted(stump, 2, UnitFootDecimetre), 2));
        f.push_back("0.0");
    }
    f.push_back(Int(doc.TreeRecordType[r]));
    f.push_back(Fixed(stTop, 1));
    f.push_back(Fixed(pwTop, 1));

    doc.TreeSegments[r] = ConvertSegmentStringToCurrent(doc.TreeSegments[r]);
    const std::string& s = doc.TreeSegments[r];
    if (s.size() >= kSegmentStringLength && s[0] != '\0') {
        const auto byteAt = [&s](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(s[i])); };
        float breakTop = 0.0f, height = 0.0f;
        UnpackFloatFromString(2, &breakTop, s);
        UnpackFloatFromString(10, &height, s);
        f.push_back(Fixed(Converted(height, 1, UnitFootDecimetre), 2));
        f.push_back(Int(byteAt(1) > 3 ? 0 : byteAt(1)));
        f.push_back(Int(static_cast<long long>(Converted(breakTop, 0, UnitInchCentimetre))));
        unsigned grade[kSegmentCount], defectType[kSegmentCount], length[kSegmentCount], sort[kSegmentCount];
        for (int k = 0; k < kSegmentCount; ++k) {
            const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(k);
            std::uint16_t gradeSlot = static_cast<std::uint16_t>(byteAt(at));
            std::uint8_t code = 0;
            UnpackByteCode(&gradeSlot, &code);
            grade[k] = gradeSlot;
            defectType[k] = code;
            float packed = 0.0f;
            UnpackFloatFromString(static_cast<int>(at + 1), &packed, s);
            length[k] = sort[k] = 0;
            if (packed > 0.0f) {
                UnpackFloatCode(&packed, &code);
                length[k] = static_cast<unsigned>(packed);
                sort[k] = code;
            }
        }
        for (int k = 0; k < kSegmentCount; ++k) f.push_back(Int(grade[k]));
        for (int k = 0; k < kSegmentCount; ++k) f.push_back(Int(defectType[k]));
        for (int k = 0; k < kSegmentCount; ++k)
            f.push_back(Int(static_cast<long long>(Converted(static_cast<double>(length[k]), 0, UnitFootDecimetre))));
        for (int k = 0; k < kSegmentCount; ++k) f.push_back(Int(sort[k]));
        for (int k = 0; k < kSegmentCount; ++k)
            f.push_back(Int(byteAt(kSegmentStart + kSegmentBytes * static_cast<std::size_t>(k) + 5)));
        f.push_back(Int(byteAt(0)));
    } else {
        f.push_back("0.00");
        for (int k = 0; k < 103; ++k) f.push_back("0");
    }

    if (doc.CustomTreeFieldsDefined != 0) {
        for (std::size_t j = 0; j < kCustomTreeFieldCapacity; ++j) {
            if (doc.CustomTreeFieldInUse[j] == 0) continue;
            const int type = doc.CustomTreeFieldTypes[j] & 0xFF;
            const std::string entry =
                FormatCustomValueEntry(type, static_cast<int>(j), doc.CustomTreeDecimals[j], doc.CustomTreeValues[j][r],
                                       doc.CustomTreeTexts[j][r], doc.CustomTreeBytes2[j][r], 1);
            f.push_back(pknFormat ? ReduceCustomValueForPkn(entry, type) : entry);
        }
    }
    return f;
}
