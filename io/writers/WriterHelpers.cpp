#include "io/writers/WriterHelpers.h"
#include "core/BasalArea.h"

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/AsciiCruiseWriter.h"

namespace qvwrite {

double Area(double acres, int decimals) { return ConvertUnitsIfMetric(acres, decimals, UnitAcreHectare, ToMetric); }
double Baf(double factor, int decimals) {
    return ConvertUnitsIfMetric(factor, decimals, UnitBasalAreaPerAcre, ToMetric);
}
double ThresholdSize(double size, int decimals) {
    // The readers take a size without a plot type as an area when the number
    // in the file is at most the limit of the file's units, else as a
    // basal-area factor: a size goes out in the form that reads back as
    // itself. A metric factor above a third and up to one has no such form
    // and goes out as a factor.
    const double area = Area(size, decimals);
    const double limit = MeasurementSystem == 1 ? kMetricPlotAreaLimit : kPlotAreaLimit;
    return area <= limit ? area : Baf(size, decimals);
}
double Diameter(float inches, int decimals) {
    return ConvertUnitsFloatIfMetric(inches, decimals, UnitInchCentimetre, ToMetric);
}
double Height(float feet, int decimals) {
    return ConvertUnitsFloatIfMetric(feet, decimals, UnitFootDecimetre, ToMetric);
}

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string Identifier(const std::string& text) {
    std::string out = WithoutBlanks(text);
    return out.empty() ? std::string(kUnknown) : out;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

const char* GradeName(unsigned grade) { return grade < 14 ? kGradeNames[grade] : ""; }

PlotWords PlotWordsOf(const CQuorvelDoc& doc) {
    const unsigned mainType = doc.PlotKind & 0xFF;
    PlotWords w{};
    // A plot is named by its own kind, so that a stratum sampled otherwise
    // than the cruise (fixed plots in a point cruise, the volume and count
    // points of a double-point stratum) reads back as it was. A stump cruise's
    // plots are fixed plots; a kind without a word takes the method's word.
    static constexpr const char* kKindWords[4] = {"Plot", "Point", "Volume", "Count"};
    if (doc.CruiseType != CruiseTypeStumpPlot && mainType < 4)
        w.word = kKindWords[mainType];
    else if (doc.CruiseType == CruiseTypeDoublePoint)
        w.word = "Count";
    else
        w.word = "Plot";
    w.mainSize = std::string(w.word) == "Plot" ? Area(doc.PlotSize, 5) : Baf(doc.PlotSize, 4);
    w.pwWord = doc.PwPlotKind == 2 ? "Main" : doc.PwPlotKind != 0 ? "Point" : "Plot";
    return w;
}

double PulpwoodPlotSize(const CQuorvelDoc& doc, double mainSize) {
    if (doc.PwPlotKind == 2) return mainSize;
    return doc.PwPlotKind != 0 ? Baf(doc.PwPlotSize, 4) : Area(doc.PwPlotSize, 5);
}

GroupProductSpecs ProductSpecsOf(const CQuorvelDoc& d, std::size_t g) {
    return {{d.PulpwoodThresholdDbh[g], d.CsOrTieThresholdDbh[g], d.PeelerThresholdDbh[g], d.SawlogThresholdDbh[g]},
            {d.PulpwoodMinTopDiameter[g], d.CsOrTieMinTopDiameter[g], d.PeelerMinTopDiameter[g],
             d.SawlogMinTopDiameter[g]},
            {d.PulpwoodMaxEndDiameter[g], d.CsOrTieMaxEndDiameter[g], d.PeelerMaxEndDiameter[g],
             d.SawlogMaxEndDiameter[g]},
            {d.PulpwoodBoltLength[g], d.CsOrTieLogLength[g], d.PeelerLogLength[g], d.SawlogLogLength[g]},
            {d.PulpwoodPrice[g], d.CsOrTiePrice[g], d.PeelerPrice[g], d.SawlogPrice[g]},
            {d.PulpwoodPriceUnit[g], d.CsOrTiePriceUnit[g], d.PeelerPriceUnit[g], d.SawlogPriceUnit[g]},
            {d.CalculatePulpwood[g], d.CalculateCsOrTie[g], d.CalculatePeeler[g], d.CalculateSawlog[g]}};
}

bool CustomDefinitionTextsOf(const CQuorvelDoc& doc, int level, CustomDefinitionTexts& texts) {
    struct Level {
        const char* typesName;
        const char* definesName;
        const std::int16_t* types;
        const std::uint8_t* defined;
        std::size_t count;
    };
    const Level levels[4] = {
        {"TractInfoTypes", "TractInfoDefines", doc.CustomTractFieldTypes.data(), doc.CustomTractFieldInUse.data(),
         kCustomTractFieldCapacity},
        {"PlotInfoTypes", "PlotInfoDefines", doc.CustomPlotFieldTypes.data(), doc.CustomPlotFieldInUse.data(),
         kCustomPlotFieldCapacity},
        {"TreeInfoTypes", "TreeInfoDefines", doc.CustomTreeFieldTypes.data(), doc.CustomTreeFieldInUse.data(),
         kCustomTreeFieldCapacity},
        {"StratumInfoTypes", "StratumInfoDefines", doc.CustomStratumFieldTypes.data(),
         doc.CustomStratumFieldInUse.data(), kCustomStratumFieldCapacity},
    };
    if (level < 0 || level > 3) return false;
    const Level& l = levels[level];
    texts.typesName = l.typesName;
    texts.definesName = l.definesName;
    texts.types.clear();
    texts.defines.clear();
    for (std::size_t i = 0; i < l.count; ++i) {
        texts.types.push_back(static_cast<char>((l.types[i] & 0xFF) + '0'));
        texts.defines.push_back(l.defined[i] != 0 ? '1' : '0');
    }
    return true;
}

CustomSet TractSet(const CQuorvelDoc& d) {
    return {d.CustomTractFieldTypes.data(), d.CustomTractFieldInUse.data(), d.CustomTractDecimals.data(),
            kCustomTractFieldCapacity};
}
CustomSet PlotSet(const CQuorvelDoc& d) {
    return {d.CustomPlotFieldTypes.data(), d.CustomPlotFieldInUse.data(), d.CustomPlotFieldDecimals.data(),
            kCustomPlotFieldCapacity};
}
CustomSet StratumSet(const CQuorvelDoc& d) {
    return {d.CustomStratumFieldTypes.data(), d.CustomStratumFieldInUse.data(), d.CustomStratumDecimals.data(),
            kCustomStratumFieldCapacity};
}

std::vector<std::string> Entries(const CustomSet& set, const double* values, const std::string* texts,
                                 const std::uint8_t* lists) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < set.count; ++i)
        if (set.inUse[i] != 0)
            entries.push_back(FormatCustomValueEntry(set.types[i] & 0xFF, static_cast<int>(i), set.decimals[i],
                                                     values[i], texts[i], lists[i], 1));
    return entries;
}

}  // namespace qvwrite
