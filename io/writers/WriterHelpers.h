#pragma once
// Small rules the cruise writers share: unit conversion on output, the
// identifier and one-line text rules, grade and top-kind words and the
// custom value entries of a level.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

namespace qvwrite {

inline constexpr const char* kUnknown = "Unknown";
inline constexpr const char* kTimePattern = "%m/%d/%Y-%H:%M:%S";
// Grade words by grade number 0 to 13, and top-kind words 0 to 3.
inline constexpr const char* kGradeNames[14] = {"SW",   "PW",   "CULL", "TIP",  "LG_1", "LG_2", "LG_3",
                                                "LG_4", "LG_5", "LG_6", "LG_7", "LG_8", "LG_9", "LG10"};
inline constexpr const char* kTopKindWords[4] = {"PW", "SW", "HM", "BR"};

// Conversions on output, only when the program runs metric.
double Area(double acres, int decimals);
double Baf(double factor, int decimals);
// A plot size stored without its type: small values are areas.
double ThresholdSize(double size, int decimals);
double Diameter(float inches, int decimals);
double Height(float feet, int decimals);

std::string WithoutBlanks(const std::string& text);
// Identifiers go out without blanks, and as "Unknown" when then empty.
std::string Identifier(const std::string& text);
// A value is one line of the file: line breaks inside it go out as blanks.
std::string OneLine(std::string text);
// The grade word of a grade number; empty beyond the table.
const char* GradeName(unsigned grade);

// The current plot's type word, by its own kind ("Plot", "Point", "Volume",
// "Count"; "Plot" in a stump cruise), its pulpwood plot word ("Main",
// "Point", "Plot") and its main size, a factor for every word but "Plot".
struct PlotWords {
    const char* word;
    const char* pwWord;
    double mainSize;
};
PlotWords PlotWordsOf(const CQuorvelDoc& doc);
// The pulpwood plot's size for "Point" and "Plot"; mainSize for "Main".
double PulpwoodPlotSize(const CQuorvelDoc& doc, double mainSize);

// The four product specifications of a species group, in the product
// table's order: pulpwood, chip-and-saw or tie, peeler, sawlog.
struct GroupProductSpecs {
    float threshold[4], minTop[4], maxEnd[4], length[4], price[4];
    int priceUnit[4], compute[4];
};
GroupProductSpecs ProductSpecsOf(const CQuorvelDoc& doc, std::size_t group);

// The two definition texts of custom-field level 0 tract, 1 plot, 2 tree or
// 3 stratum: one character per field, '0' plus the field's type, and '1' or
// '0' for its defined flag, with the names the formats give them. False for
// any other level.
struct CustomDefinitionTexts {
    const char* typesName;
    const char* definesName;
    std::string types;
    std::string defines;
};
bool CustomDefinitionTextsOf(const CQuorvelDoc& doc, int level, CustomDefinitionTexts& texts);

// One custom-field level's definitions as the writers read them.
struct CustomSet {
    const std::int16_t* types;
    const std::uint8_t* inUse;
    const std::uint8_t* decimals;
    std::size_t count;
};
CustomSet TractSet(const CQuorvelDoc& d);
CustomSet PlotSet(const CQuorvelDoc& d);
CustomSet StratumSet(const CQuorvelDoc& d);
// The custom value entries of the defined fields of a level, in field order.
std::vector<std::string> Entries(const CustomSet& set, const double* values, const std::string* texts,
                                 const std::uint8_t* lists);

}  // namespace qvwrite
