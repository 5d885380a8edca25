#pragma once
// Board-foot log rules and cubic volume by section rules.
//
// The rules that need the stem (International 1/4-inch, cubic volume between
// two heights) measure it through a StemDiameters source, so that the same
// code serves the computation object's current tree and plain test stems.
// Heights and lengths in feet, diameters in inches; volumes in double.
#include <cstdint>

#include "core/BasalArea.h"

// Outside- and inside-bark diameter of a stem at a height above ground.
class StemDiameters {
public:
    virtual ~StemDiameters() = default;
    virtual float Dob(float height) = 0;
    virtual float Dib(float height) = 0;
    // Both diameters at one height, outside bark asked first.
    virtual void Both(float height, float& dob, float& dib)
    {
        dob = Dob(height);
        dib = Dib(height);
    }
};

// The current tree of a computation object, through its stem (the profile,
// or the override a test installs).
class CurrentTreeStem final : public StemDiameters {
public:
    explicit CurrentTreeStem(class CCruiseCalc& calc) : calc_(calc) {}
    float Dob(float h) override;
    float Dib(float h) override;
    void Both(float h, float& dob, float& dib) override;

private:
    CCruiseCalc& calc_;
};

// Cubic section rule numbers (the document's cubic rule setting).
enum CubicRuleKind : std::uint16_t {
    CubicRuleSmalian = 0,
    CubicRuleNewton = 1,
    CubicRuleHuber = 2,
    CubicRuleParaboloid = 3,  // same formula as Smalian
    CubicRuleCone = 4,
    CubicRuleNeiloid = 5,     // same formula as Newton
};

// Doyle: (D - 4)^2 L / 16; with the southern convention a log of D <= 7.5
// gets one board foot per foot of length.
double DoyleBoardFeet(float smallEndDib, float length, bool southernDoyle);

// Scribner formulas: formula 0 (0.79 D^2 - 2 D - 4) L / 16, any other
// (0.8 (D - 1)^2 - D / 2) L / 16; bounded at 0, not rounded.
double ScribnerFormulaBoardFeet(float smallEndDib, float length, int formula);

// The fixed Scribner table (diameters 5-36 in, lengths 10-40 ft in 2-ft
// columns); outside it the formula of `formula`. Rounded to the nearest 10.
double ScribnerTableBoardFeet(float smallEndDib, float length, int formula);

// Volume (cubic feet) of one section by the rule: lower, upper and mid
// diameters in inches, length in feet. Inline: the section sums call it
// twice for every section of every piece.
inline double CubicSectionVolume(int rule, double d1, double d2, double dm, double length) {
    switch (rule) {
    case CubicRuleNewton:
    case CubicRuleNeiloid:
        return 0.000909026 * (d1 * d1 + 4.0 * dm * dm + d2 * d2) * length;
    case CubicRuleHuber:
        return kVolumeFormulaBasalAreaFactor * dm * dm * length;
    case CubicRuleCone:
        return 0.001818 * (d1 * d1 + d1 * d2 + d2 * d2) * length;
    default:
        return 0.002727 * (d1 * d1 + d2 * d2) * length;
    }
}

// How CubicVolumeBetween divides a piece.
struct CubicRuleSettings {
    std::uint16_t rule = CubicRuleSmalian;
    float sectionLength = 4.0f;
    float halfSection = 2.0f;
    // Special convention 7 measures the mid diameter half a section above
    // the section's top.
    bool midAboveSection = false;
};

// International 1/4-inch board feet of the piece from bottom to top, scaled
// in 4-ft sections on the inside-bark diameter at each section's top less
// the deduction; the total is bounded at 0. lastTopDib (when given) receives
// the raw inside-bark diameter at every height evaluated.
double InternationalQuarterInchBoardFeet(StemDiameters& stem, float bottom, float top, float deduction,
                                         float* lastTopDib);

// Cubic volume outside and inside bark between two heights by the section
// rule. barkFactor 0 takes the inside-bark diameter from the stem; any other
// value makes it barkFactor x the outside-bark diameter. The deduction is
// taken off every diameter before squaring. A non-positive section length
// is taken as 4 ft.
void CubicVolumeBetween(StemDiameters& stem, const CubicRuleSettings& settings, float bottom, float top,
                        double& outsideBark, double& insideBark, float barkFactor, float deduction);
