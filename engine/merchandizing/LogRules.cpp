#include "engine/merchandizing/LogRules.h"

#include <cmath>

#include "core/BasalArea.h"
#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"

namespace {

// Scribner board feet by small-end diameter (rows 5..36 in) and length
// (columns 10..40 ft in 2-ft steps). Zero cells are real values.
constexpr float kScribnerTable[32][16] = {
    {0, 0, 0, 20, 20, 20, 20, 30, 30, 30, 30, 30, 40, 40, 40, 40},
    {0, 0, 0, 20, 20, 20, 30, 30, 30, 30, 40, 50, 50, 60, 60, 60},
    {0, 0, 0, 30, 30, 30, 40, 40, 40, 50, 50, 50, 60, 60, 70, 70},
    {0, 0, 0, 30, 30, 40, 40, 40, 50, 50, 60, 70, 70, 80, 80, 90},
    {0, 0, 0, 40, 40, 50, 50, 60, 60, 70, 70, 90, 100, 100, 110, 120},
    {30, 40, 50, 60, 60, 70, 80, 90, 90, 100, 110, 120, 130, 140, 140, 150},
    {40, 40, 55, 70, 80, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180},
    {50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200},
    {60, 70, 85, 100, 110, 120, 130, 150, 160, 170, 180, 190, 210, 220, 230, 240},
    {70, 90, 100, 110, 130, 140, 160, 170, 190, 200, 210, 230, 240, 260, 270, 290},
    {90, 110, 125, 140, 160, 180, 200, 210, 230, 250, 270, 280, 300, 320, 340, 360},
    {100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340, 360, 380, 400},
    {120, 140, 160, 180, 210, 230, 250, 280, 300, 320, 350, 370, 390, 420, 440, 460},
    {130, 160, 185, 210, 240, 270, 290, 320, 350, 370, 400, 430, 450, 480, 510, 530},
    {150, 180, 210, 240, 270, 300, 330, 360, 390, 420, 450, 480, 510, 540, 570, 600},
    {170, 210, 245, 280, 310, 350, 380, 420, 450, 490, 520, 560, 590, 630, 660, 700},
    {190, 230, 265, 300, 340, 380, 420, 460, 490, 530, 570, 610, 650, 680, 720, 760},
    {210, 250, 290, 330, 380, 420, 460, 500, 540, 580, 630, 670, 710, 750, 790, 840},
    {240, 280, 330, 380, 410, 470, 520, 560, 610, 660, 710, 750, 800, 850, 890, 940},
    {250, 300, 350, 400, 450, 500, 550, 610, 660, 710, 760, 810, 860, 910, 960, 1010},
    {290, 340, 400, 460, 520, 570, 630, 690, 750, 800, 860, 920, 960, 1030, 1090, 1150},
    {310, 370, 435, 500, 560, 620, 690, 750, 810, 870, 940, 1000, 1060, 1120, 1190, 1250},
    // 38 ft at 27 in lies between its neighbours 1230 and 1370; 1300 keeps
    // the row's steps of about 70 board feet per 2 ft.
    {340, 410, 480, 550, 620, 680, 750, 820, 890, 960, 1030, 1100, 1160, 1230, 1300, 1370},
    {360, 440, 510, 580, 650, 730, 800, 870, 950, 1020, 1090, 1160, 1240, 1310, 1380, 1460},
    {380, 460, 535, 610, 680, 760, 840, 910, 990, 1070, 1140, 1220, 1290, 1370, 1450, 1520},
    {410, 490, 575, 660, 740, 820, 900, 990, 1070, 1150, 1230, 1310, 1400, 1480, 1560, 1640},
    {0, 0, 0, 710, 800, 890, 980, 1070, 1150, 1240, 1330, 1420, 1510, 1600, 1690, 1780},
    {0, 0, 0, 740, 830, 920, 1010, 1100, 1200, 1290, 1380, 1470, 1560, 1660, 1750, 1840},
    {0, 0, 0, 780, 880, 980, 1080, 1180, 1270, 1370, 1470, 1570, 1670, 1760, 1860, 1960},
    {0, 0, 0, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000},
    {0, 0, 0, 880, 980, 1090, 1200, 1310, 1420, 1530, 1640, 1750, 1860, 1970, 2080, 2190},
    {0, 0, 0, 920, 1040, 1150, 1270, 1380, 1500, 1610, 1730, 1850, 1960, 2080, 2190, 2310},
};

// Adds one section to both results; the diameters have the deduction taken
// off already.
inline void AddSection(int rule, float length, float ob1, float ob2, float obm, float ib1, float ib2,
                       float ibm, double& outsideBark, double& insideBark) {
    outsideBark += CubicSectionVolume(rule, ob1, ob2, obm, length);
    insideBark += CubicSectionVolume(rule, ib1, ib2, ibm, length);
}

inline bool RuleNeedsMid(int rule) {
    return rule == CubicRuleNewton || rule == CubicRuleNeiloid || rule == CubicRuleHuber;
}

}  // namespace

double DoyleBoardFeet(float smallEndDib, float length, bool southernDoyle) {
    const double d = smallEndDib;
    const double l = length;
    if (southernDoyle && d <= 7.5) return l;
    return (d - 4.0) * (d - 4.0) * l / 16.0;
}

double ScribnerFormulaBoardFeet(float smallEndDib, float length, int formula) {
    const double d = smallEndDib;
    const double l = length;
    double v;
    if (formula == 0)
        v = (0.79 * d * d - 2.0 * d - 4.0) * l / 16.0;
    else
        v = (0.8 * (d - 1.0) * (d - 1.0) - d / 2.0) * l / 16.0;
    return v < 0.0 ? 0.0 : v;
}

double ScribnerTableBoardFeet(float smallEndDib, float length, int formula) {
    double v = ScribnerFormulaBoardFeet(smallEndDib, length, formula);
    // Range-check before converting: a wild diameter or length (or NaN) must
    // not reach the integer conversion, it simply uses the formula.
    if (smallEndDib >= 5.0f && smallEndDib < 37.0f && length >= 10.0f && length < 42.0f) {
        const int row = static_cast<int>(smallEndDib) - 5;
        const int column = (static_cast<int>(length) - 10) / 2;
        v = kScribnerTable[row][column];
    }
    return 10.0 * std::floor(v / 10.0 + 0.5);
}

// The current tree's stem through its profile (or the override a test
// installs).
float CurrentTreeStem::Dob(float h) { return calc_.StemDob(h); }

float CurrentTreeStem::Dib(float h) { return calc_.StemDibAtSectionEnd(h); }

void CurrentTreeStem::Both(float h, float& dob, float& dib) { calc_.StemBoth(h, dob, dib); }

namespace {

// The rules' walks along a stem, written once for any stem type: the current
// tree's stem is passed as itself, so that its lookups are direct calls.
template <class Stem>
double InternationalWalk(Stem& stem, float bottom, float top, float deduction, float* lastTopDib) {
    double sum = 0.0;
    float h = bottom + 4.0f;
    // Far up a (wildly tall) stem h + 4 rounds back to h; the walk stops
    // there rather than looping for ever, and takes no remainder.
    bool stalled = false;
    while (top >= h) {
        const float raw = stem.Dib(h);
        if (lastTopDib) *lastTopDib = raw;
        const double d = raw - deduction;
        sum += (0.22 * d - 0.71) * d;
        const float next = h + 4.0f;
        if (!(next > h)) {
            stalled = true;
            break;
        }
        h = next;
    }
    const float r = 4.0f - (h - top);
    if (!stalled && r > 0.0f) {
        const float raw = stem.Dib(top);
        if (lastTopDib) *lastTopDib = raw;
        const double d = raw - deduction;
        sum += (0.22 * d - 0.71) * d * r / 4.0;
    }
    sum *= 0.905;
    return sum < 0.0 ? 0.0 : sum;
}

template <class Stem>
void CubicWalk(Stem& stem, const CubicRuleSettings& settings, float bottom, float top, double& outsideBark,
               double& insideBark, float barkFactor, float deduction) {
    outsideBark = 0.0;
    insideBark = 0.0;
    float s = settings.sectionLength;
    float half = settings.halfSection;
    if (!(s > 0.0f)) {  // a zero section length would never advance
        s = 4.0f;
        half = 2.0f;
    }
    const int rule = settings.rule;
    const bool needMid = RuleNeedsMid(rule);

    // Both diameters at x (the outside-bark value is needed raw for the bark
    // factor, so it is read once).
    auto both = [&](float x, float& ob, float& ib) {
        if (barkFactor != 0.0f) {
            const float raw = stem.Dob(x);
            ob = raw - deduction;
            ib = barkFactor * raw - deduction;
            return;
        }
        float rawOb, rawIb;
        stem.Both(x, rawOb, rawIb);
        ob = rawOb - deduction;
        ib = rawIb - deduction;
    };

    float ob1, ib1;
    both(bottom, ob1, ib1);
    float h = bottom + s;
    bool stalled = false;
    while (top >= h) {
        float ob2, ib2;
        both(h, ob2, ib2);
        float obm = 0.0f, ibm = 0.0f;
        if (needMid) both(settings.midAboveSection ? h + half : h - half, obm, ibm);
        AddSection(rule, s, ob1, ob2, obm, ib1, ib2, ibm, outsideBark, insideBark);
        ob1 = ob2;
        ib1 = ib2;
        const float next = h + s;
        if (!(next > h)) {  // the section length vanished in float precision
            stalled = true;
            break;
        }
        h = next;
    }
    const float r = s - (h - top);
    if (!stalled && r > 0.0f) {
        float ob2, ib2;
        both(top, ob2, ib2);
        float obm = 0.0f, ibm = 0.0f;
        if (needMid) both(settings.midAboveSection ? h + r / 2.0f : top - r / 2.0f, obm, ibm);
        AddSection(rule, r, ob1, ob2, obm, ib1, ib2, ibm, outsideBark, insideBark);
    }
}

}  // namespace

double InternationalQuarterInchBoardFeet(StemDiameters& stem, float bottom, float top, float deduction,
                                         float* lastTopDib) {
    return InternationalWalk(stem, bottom, top, deduction, lastTopDib);
}

void CubicVolumeBetween(StemDiameters& stem, const CubicRuleSettings& settings, float bottom, float top,
                        double& outsideBark, double& insideBark, float barkFactor, float deduction) {
    CubicWalk(stem, settings, bottom, top, outsideBark, insideBark, barkFactor, deduction);
}

// ---------------------------------------------------------------------------
// The computation object's entries, on the current tree's stem.
// ---------------------------------------------------------------------------

namespace {

CubicRuleSettings RuleSettingsOf(const CCruiseCalc& calc) {
    CubicRuleSettings s;
    s.rule = calc.CubicRule;
    s.sectionLength = calc.CubicSectionLength;
    s.halfSection = calc.CubicHalfSection;
    s.midAboveSection = calc.SpecialConvention == SpecialConvention7;
    return s;
}

}  // namespace

float CCruiseCalc::OverriddenDob(float h) { return StemOverride->Dob(h); }

float CCruiseCalc::OverriddenDib(float h) { return StemOverride->Dib(h); }

double CCruiseCalc::InternationalQuarterInchVolume(float bottom, float top, float deduction) {
    CurrentTreeStem stem(*this);
    TreeInternational = InternationalWalk(stem, bottom, top, deduction, &LastTopDib);
    return TreeInternational;
}

double CCruiseCalc::ScribnerByTable(float smallEndDib, float length) {
    return ScribnerTableBoardFeet(smallEndDib, length, ScribnerFormula);
}

void CCruiseCalc::CubicVolumeBetweenHeights(float bottom, float top, double& outsideBark, double& insideBark,
                                            float barkFactor, float deduction) {
    CurrentTreeStem stem(*this);
    CubicWalk(stem, RuleSettingsOf(*this), bottom, top, outsideBark, insideBark, barkFactor, deduction);
}

void CCruiseCalc::ComputeSawlogCubic(float bottom, float top) {
    CubicVolumeBetweenHeights(bottom, top, TreeSawCubicOb, TreeSawCubicIb, 0.0f, 0.0f);
}

void CCruiseCalc::ComputeTopwoodCubic(float bottom, float top, float barkFactor) {
    CubicVolumeBetweenHeights(bottom, top, TreePulpCubicOb, TreePulpCubicIb, barkFactor, 0.0f);
}

void CCruiseCalc::ComputeSectionCubicForPlugIn(float bottom, float top) {
    CubicVolumeBetweenHeights(bottom, top, PlugInSectionCubicOb, PlugInSectionCubicIb, 0.0f, 0.0f);
}
