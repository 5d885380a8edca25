#include "engine/merchandizing/HeightSolvers.h"

#include <cmath>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/StemProfile.h"

float TotalHeightScanCeiling(float m) {
    if (!(m > 0.0f) || !std::isfinite(m) || 600.0f / m > 100000.0f) return 0.0f;
    return m * static_cast<float>(static_cast<int>(600.0f / m + 0.5f));
}

namespace {

using HeightField = float CCruiseCalc::*;

// Halves [lo, hi] until its half-width is at most `tolerance`. `taller`
// sets the field to the trial height and tells whether the sought value
// lies above it.
template <typename Taller>
float Bisect(float lo, float hi, float tolerance, Taller taller) {
    float w = hi - lo;
    float mid = (lo + hi) / 2.0f;
    for (;;) {
        w /= 2.0f;
        if (!(w > tolerance)) break;  // also ends on NaN
        if (taller(mid))
            lo = mid;
        else
            hi = mid;
        mid = (lo + hi) / 2.0f;
    }
    return mid;
}

}  // namespace

// Bisects for the height where the stem is d thick outside bark. Where the
// profile can be solved for that height, trial heights clearly below it are
// taken as thicker and those clearly above as thinner without evaluating
// the stem; trials near it are evaluated, so every step (and the result) is
// the plain bisection's.
float CCruiseCalc::BisectForDob(float d, float a, float b, float tolerance) {
    double x = 0.0;
    if (!(a > 0.0f && b > 0.0f) || !ClosedFormHeightOfDob(d, x))
        return Bisect(a, b, tolerance, [&](float mid) { return StemDob(mid) >= d; });
    // Far wider than the rounding of a diameter, taken as a height.
    constexpr double kMargin = 0.05;
    return Bisect(a, b, tolerance, [&](float mid) {
        if (mid < x - kMargin)
            return true;
        if (mid > x + kMargin)
            return false;
        return StemDob(mid) >= d;
    });
}

float CCruiseCalc::BisectHeightToDiameter(float d, float a, float b) { return BisectForDob(d, a, b, 0.5f); }

float CCruiseCalc::FindHeightOfDiameterByBisection(float d, float a, float b) { return BisectForDob(d, a, b, 0.1f); }

float CCruiseCalc::HeightToTopDiameter(float d, float a, float b) {
    const int n = ProfileEquationNumber;
    if (n >= 0 && n < kFirstUserProfile && n < kProfileCatalogueSize && ProfileCatalogue.ProfileKind[n] == 3)
        return FindHeightOfDiameterByBisection(d, a, b);
    return BisectHeightToDiameter(d, a, b);
}

// Total (or profile) height at which the stem is t thick at height m.
static float SolveHeightForTop(CCruiseCalc& c, HeightField field, float t, float m) {
    const float saved = c.*field;
    if (c.MerchHeightsAboveStump) m += c.StumpHeightUsed;
    const float ceiling = TotalHeightScanCeiling(m);
    float found = 0.0f;
    bool success = false;
    if (ceiling > 0.0f) {
        for (int scans = 0; scans < 50 && t > -0.5f; ++scans) {
            // Trial heights are stepped by repeated addition of m, the
            // solver's own stepping, so the heights tried (and the figures)
            // are those it always gave. The loop ends: the ceiling allows at
            // most 100000 steps of m, and at these heights every addition of
            // m moves h.
            for (float h = m + m; h < ceiling; h += m) {
                c.*field = h;
                if (c.TrialStemDob(m) >= t) {
                    found = h;
                    success = true;
                    break;
                }
            }
            if (success) break;
            t -= 0.5f;
            if (t < -0.5f) t = 0.0f;
        }
    }
    if (!success) {
        c.*field = saved;
        c.LogTreeErrorText("Could not calculate a total ht. Check Dbh, Hm, Hs, Hp, and Tm for logic", 0);
        return 0.0f;
    }
    const float result = Bisect(m, found, 0.5f, [&](float mid) {
        c.*field = mid;
        return t >= c.TrialStemDob(m);
    });
    c.*field = saved;
    return result;
}

float CCruiseCalc::SolveTotalHeight(float t, float m) { return SolveHeightForTop(*this, &CCruiseCalc::TotalHeight, t, m); }

float CCruiseCalc::SolveProfileHeight(float t, float m) {
    return SolveHeightForTop(*this, &CCruiseCalc::ProfileHeight, t, m);
}

// Total (or profile) height at which the form class (diameter at height f
// over dbh) reaches c percent; raises c while the stem is too thin at the
// tree's merchantable height. The field keeps the result.
static float SolveHeightForFormClass(CCruiseCalc& calc, HeightField field, float c, float f, float m, bool report) {
    if (calc.MerchHeightsAboveStump) m += calc.StumpHeightUsed;
    if (f + 4.0f > m) m = f + 4.0f;
    const float topLimit = calc.ProductCategory == ProductPulpwood ? calc.PulpwoodTop : calc.SawlogTop;
    const float ceiling = TotalHeightScanCeiling(m);
    const float limit = f > 17.3f ? calc.FormClass - 1.0f : 99.0f;
    float c0 = c;
    float h = m;
    for (;;) {
        const float r = c0 / 100.0f;
        bool success = false;
        if (ceiling > 0.0f) {
            // Stepped by addition as in the top-diameter scan above.
            for (h += m; h < ceiling; h += m) {
                calc.*field = h;
                if (calc.TrialStemDob(f) / calc.Dbh >= r) {
                    success = true;
                    break;
                }
            }
        }
        if (!success) {
            calc.*field = ceiling;
            if (report)
                calc.LogTreeErrorText("Could not calculate a total ht for the FC. Check Dbh, Hm, and FC for logic", 0);
            return ceiling;
        }
        const float result = Bisect(m, h, 0.5f, [&](float mid) {
            calc.*field = mid;
            return r >= calc.TrialStemDob(f) / calc.Dbh;
        });
        calc.*field = result;
        if (!(calc.StemDob(calc.MerchHeight) < topLimit)) return result;
        c0 += 0.5f;
        if (!(c0 <= limit)) return result;
        h = result;
    }
}

float CCruiseCalc::SolveTotalHeightFromFormClass(float c, float f, float m) {
    return SolveHeightForFormClass(*this, &CCruiseCalc::TotalHeight, c, f, m, true);
}

float CCruiseCalc::SolveProfileHeightFromFormClass(float c, float f, float m) {
    return SolveHeightForFormClass(*this, &CCruiseCalc::ProfileHeight, c, f, m, false);
}

float CCruiseCalc::SolveBoundedTotalHeight(float t, float h) {
    if (h <= 7.5f || h >= 112.0f) return h;
    if (StemDob(h) >= t) return h;
    const float saved = TotalHeight;
    TotalHeight = 112.0f;
    if (TrialStemDob(h) < t) {
        TotalHeight = saved;
        return 112.0f;
    }
    // Five steps of a fifth of the way to 112, each added to the last trial
    // as the solver always stepped (figures unchanged). The whole-number
    // count ends the scan where the sum would not: a height a few float
    // steps below 112 makes a fifth too small to move it.
    constexpr int kBoundedSteps = 5;
    const float step = (112.0f - h) / kBoundedSteps;
    float H = h;
    bool found = false;
    for (int k = 0; k < kBoundedSteps && !found; ++k) {
        H += step;
        if (H > 112.0f) break;
        TotalHeight = H;
        found = TrialStemDob(h) >= t;
    }
    if (!found) {
        TotalHeight = saved;
        return 112.0f;
    }
    const float result = Bisect(h, H, 0.5f, [&](float mid) {
        TotalHeight = mid;
        return t >= TrialStemDob(h);
    });
    TotalHeight = saved;
    return result;
}
