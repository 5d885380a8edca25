#pragma once
// A table of trees bucked through the built-in stem profiles, and the text
// record of each bucked tree: every tree volume, board-foot total, bucked
// height and every piece's diameters, length and volumes, written as exact
// hexadecimal floating-point numbers. The records of the evaluation that
// went straight through the profile formulas are kept in
// tests/fixtures/engine/bucked_trees.txt; the table test compares the
// records of today's engine with them, figure by figure.
//
// The trees are bucked one after another on one computation object, as a
// compilation does, so that anything one tree leaves behind for the next
// would show.
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"

namespace bucked_trees {

struct Case {
    int number;       // profile function number
    float dbh;        // inches
    float merchHeight;
    float totalHeight;
    int category;     // 1 pulpwood .. 4 large sawlog
    int metric;       // measurement system of the run
    bool graded;      // bucked along a segment pattern
    float sawTop;     // the category's sawlog top (inches)
    float pulpTop;    // pulpwood top (inches)
    int convention;   // special convention
    int cubicRule;
    float bark;       // the species code's bark percent
};

// Every built-in family, English and metric runs, standard and graded
// bucking, odd tops and heights, and the section and log rules the
// conventions switch.
inline std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // One tree per family (its first number), large sawlog, English.
    const int familyNumbers[] = {0,   3,   9,   10,  11,  26,  30,  84,  85,  86,  90,  91,  92,  93,  94,
                                 99,  100, 105, 106, 111, 112, 117, 118, 119, 120, 121, 122, 125, 126, 132,
                                 133, 134, 140, 141, 142, 143, 144, 145, 146, 157, 158, 175, 193, 194, 220,
                                 221, 244, 245, 246, 247};
    for (const int n : familyNumbers) {
        cases.push_back({n, 17.3f, 57.0f, 88.4f, 4, 0, false, 10.0f, 4.0f, 0, 0, 9.5f});
        cases.push_back({n, 9.7f, 31.3f, 52.9f, 1, 0, false, 6.0f, 3.7f, 0, 0, 7.0f});
        cases.push_back({n, 14.2f, 46.5f, 73.1f, 3, 1, false, 8.3f, 4.4f, 0, 0, 11.25f});
        cases.push_back({n, 19.6f, 61.0f, 97.7f, 4, 0, true, 9.1f, 4.0f, 0, 0, 8.75f});
    }
    // Odd tops and heights on the arctangent and form-class stems.
    const int oddNumbers[] = {3, 7, 10, 30, 135, 160};
    for (const int n : oddNumbers) {
        cases.push_back({n, 25.9f, 83.7f, 118.6f, 4, 0, false, 11.7f, 2.9f, 0, 0, 8.75f});
        cases.push_back({n, 6.1f, 17.9f, 29.3f, 1, 0, false, 6.0f, 2.1f, 0, 0, 8.75f});
        cases.push_back({n, 12.4f, 12.0f, 19.7f, 2, 1, false, 7.7f, 5.3f, 0, 0, 8.75f});
        cases.push_back({n, 31.2f, 35.5f, 140.2f, 4, 0, true, 13.3f, 6.6f, 0, 0, 8.75f});
        cases.push_back({n, 11.8f, 79.0f, 80.1f, 3, 1, true, 5.1f, 3.2f, 0, 0, 8.75f});
    }
    // Section rules and the conventions that change the log rules.
    const int rules[] = {1, 2, 4, 5};
    for (const int rule : rules) {
        cases.push_back({3, 18.0f, 64.0f, 90.0f, 4, 0, false, 10.0f, 4.0f, 0, rule, 8.75f});
        cases.push_back({30, 16.2f, 52.0f, 83.0f, 3, 0, false, 8.0f, 4.0f, 7, rule, 8.75f});
    }
    cases.push_back({3, 22.4f, 70.0f, 99.0f, 4, 0, false, 10.0f, 4.0f, 28, 0, 8.75f});
    cases.push_back({30, 22.4f, 70.0f, 99.0f, 4, 0, true, 10.0f, 4.0f, 28, 0, 8.75f});
    cases.push_back({3, 15.0f, 50.0f, 80.0f, 3, 0, false, 8.0f, 4.0f, 3, 0, 8.75f});
    return cases;
}

inline void Load(CCruiseCalc& c, const Case& t)
{
    MeasurementSystem = t.metric;
    // The records were written with no pulpwood taken from the tops.
    for (unsigned short& option : c.PulpwoodInTopsOptions)
        option = 0;
    c.SpecialConvention = static_cast<unsigned char>(t.convention);
    c.CubicRule = static_cast<std::uint16_t>(t.cubicRule);
    c.ProfileEquationNumber = c.AssignedEquationNumber = t.number;
    c.Dbh = t.dbh;
    c.TotalHeight = c.ProfileHeight = t.totalHeight;
    c.FormClass = 78.5f;
    c.BarkPercent = t.bark;
    c.StumpHeightUsed = t.metric ? 0.3f : 1.0f;
    c.DefectPercent = 0;
    for (int k = 0; k < 4; ++k) {
        c.ProductEnabled[k] = 1;
        c.ProductPulpwoodTop[k] = t.pulpTop;
        c.ProductMaxMerchLength[k] = 9999.0f;
        c.ProductMaxEndDiameter[k] = 9999.9f;
        c.ProductMinLogLength[k] = 8.0f;
    }
    const float thresholds[4] = {5, 9, 11, 13};
    const float tops[4] = {t.sawTop, t.sawTop - 1.5f, t.sawTop - 3.0f, t.pulpTop};
    const float nominal[4] = {16, 16, 12, 8};
    for (int k = 0; k < 4; ++k) {
        c.ProductThresholdDbh[k] = thresholds[k];
        c.ProductTopDiameter[k] = tops[k];
        c.ProductNominalLogLength[k] = nominal[k];
    }
    c.PulpwoodInTopsOptions[2] = 1;
    c.PulpwoodInTopsOptions[3] = 1;
    c.MinTopPulpwoodPiece = 8.0f;
    c.ProductCategory = t.category;
    c.SetProductLimits(tops[3], tops[2], tops[1], tops[0]);
    c.MaxMerchLength = 9999.0f;
    c.MinLogLength = 8.0f;
    c.MerchHeight = t.merchHeight;
    c.SawlogHeight = 0.0f;
    c.PulpwoodHeight = 0.0f;
    c.RefreshBarkRatioRow100();
}

// Grade 1, grade 2, a pulpwood segment and a cull segment over the butt.
inline std::string GradedPattern()
{
    std::string s(kSegmentStringLength, '\0');
    s[0] = 1;
    s[1] = 2;
    PackFloatIntoString(2, 0.0f, s);
    PackFloatIntoString(10, 1.0f, s);
    const int codes[4] = {4, 5, 1, 2};
    const float lengths[4] = {16.0f, 14.0f, 10.5f, 4.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = kSegmentStart + kSegmentBytes * i;
        s[at] = static_cast<char>(codes[i]);
        PackFloatIntoString(static_cast<int>(at) + 1, lengths[i], s);
    }
    return s;
}

inline void Put(std::string& out, double v)
{
    char text[40];
    std::snprintf(text, sizeof text, " %a", v);
    out += text;
}

// The record of the tree just bucked: one line of tree figures, then one
// line per piece.
inline std::string Record(const CCruiseCalc& c)
{
    std::string out = "tree";
    for (double v : {c.TreeTotalCubicOb, c.TreeTotalCubicIb, c.TreeSawCubicOb, c.TreeSawCubicIb, c.TreePulpCubicOb,
                     c.TreePulpCubicIb, c.TreeInternational, c.TreeDoyle, c.TreeScribner, c.TreePulpLength,
                     c.TreeSawLength})
        Put(out, v);
    for (float v : {c.BuckedMerchHeight, c.BuckedSawlogHeight, c.BuckedPulpwoodHeight, c.TotalHeight,
                    c.MerchHeight})
        Put(out, v);
    out += " pieces " + std::to_string(c.TreeLogs.size()) + "\n";
    for (const TreeLogDataDistribution& l : c.TreeLogs) {
        out += "piece";
        for (double v : {l.TopDib, l.TopDob, l.ButtDib, l.ButtDob, l.MidDib, l.MidDob, l.Length, l.Trim,
                         l.PulpCubicOb, l.PulpCubicIb, l.SawCubicOb, l.SawCubicIb, l.International, l.Doyle,
                         l.Scribner})
            Put(out, v);
        out += "\n";
    }
    return out;
}

// Bucks every case in turn and returns their records, each headed by its
// case line.
inline std::vector<std::string> BuckAll(CCruiseCalc& c)
{
    std::vector<std::string> records;
    const std::int32_t savedSystem = MeasurementSystem;
    int i = 0;
    for (const Case& t : Cases()) {
        Load(c, t);
        if (t.graded) {
            c.CurrentSegmentString = GradedPattern();
            c.BuckBySegmentPattern(1, 0);
        } else {
            c.BuckStandard(0);
        }
        char head[160];
        std::snprintf(head, sizeof head, "case %d function %d dbh %g merch %g total %g category %d metric %d %s\n", i++,
                      t.number, t.dbh, t.merchHeight, t.totalHeight, t.category, t.metric,
                      t.graded ? "graded" : "standard");
        records.push_back(head + Record(c));
    }
    MeasurementSystem = savedSystem;
    return records;
}

}  // namespace bucked_trees
