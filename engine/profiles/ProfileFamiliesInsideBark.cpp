// Inside-bark twins of the built-in outside-bark families and their
// inside-bark dbh.
#include <cmath>

#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfileFamilyMath.h"
#include "engine/profiles/ProfileTables.h"
#include "engine/profiles/ProfileTablesBuiltIn.h"

using profile_math::ArctangentAtHeight;
using profile_math::Finite0;
using profile_math::IsDegenerateTree;
using profile_math::MakeArctangentConstants;
using profile_math::NonNegative;

namespace {

constexpr double kHalfPi = 1.5707964;

// The inside-bark dbh of a three-segment row, a1 + b1 D. On an inside-bark
// fit a line that gives the dbh or more, or nothing, gives D - 0.1 (at least
// 0.1), as the fit's own library does.
double ThreeSegmentDbhib(const ThreeSegmentIbRow& t, double D)
{
    const double Di = t.dbhLine.intercept + static_cast<double>(t.dbhLine.slope) * D;
    if (t.fit == ThreeSegmentFit::InsideBarkTotalHeight && (Di >= D || !(Di > 0.0)))
        return D - 0.1 > 0.1 ? D - 0.1 : 0.1;
    return Di;
}

}  // namespace

// ---- Arctangent, numbers 0-8 ----

float CCruiseCalc::ArctangentDbhib(int row)
{
    if (row < 0 || row >= kArctangentRows)
        return RefuseProfileFunction("arctangent", row);
    const ArctangentIbRow& r = ArctangentIbTable[row];
    return NonNegative(r.dbhA + static_cast<double>(r.dbhB) * Dbh);
}

float CCruiseCalc::ArctangentDib(int row, float h)
{
    if (row < 0 || row >= kArctangentRows)
        return RefuseProfileFunction("arctangent", row);
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const ArctangentIbRow& r = ArctangentIbTable[row];
    const double H = TotalHeight;
    if (h <= 0.0f) {
        const double Di = ArctangentDbhib(row);
        return Finite0(Di / (r.a * std::pow(H, r.b)) * kHalfPi);
    }
    return Finite0(ArctangentAtHeight(ArctangentIbConstants(row, false), r.c, H, h));
}

// The tree's height-free constants of an arctangent row inside bark, kept
// while the row, dbh and total height stay.
const profile_math::ArctangentTreeConstants& CCruiseCalc::ArctangentIbConstants(int row, bool powerBark)
{
    const double D = Dbh, H = TotalHeight;
    if (powerBark) {
        const ArctangentPowerBarkIbRow& r = ArctangentPowerBarkIbTable[row];
        return ArctangentIb_.For(&r, D, H, [&] {
            const double scale = r.q[5] * std::pow(D, r.q[6]);
            return MakeArctangentConstants(scale, r.q[0], r.q[1], r.q[2], H);
        });
    }
    const ArctangentIbRow& r = ArctangentIbTable[row];
    return ArctangentIb_.For(&r, D, H, [&] {
        const double Di = ArctangentDbhib(row);
        return MakeArctangentConstants(Di, r.a, r.b, r.c, H);
    });
}

// ---- Arctangent with a power-law bark scale, numbers 9 and 10 ----

float CCruiseCalc::ArctangentPowerBarkDbhib(int row)
{
    if (row < 0 || row >= kArctangentPowerBarkRows)
        return RefuseProfileFunction("arctangent with power bark", row);
    if (!(Dbh > 0.0f))
        return 0.0f;
    // The inside-bark profile passes through k x D^m at breast height.
    const ArctangentPowerBarkIbRow& r = ArctangentPowerBarkIbTable[row];
    return NonNegative(r.q[5] * std::pow(static_cast<double>(Dbh), r.q[6]));
}

float CCruiseCalc::ArctangentPowerBarkDib(int row, float h)
{
    if (row < 0 || row >= kArctangentPowerBarkRows)
        return RefuseProfileFunction("arctangent with power bark", row);
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const ArctangentPowerBarkIbRow& r = ArctangentPowerBarkIbTable[row];
    const double H = TotalHeight;
    if (h <= 0.0f) {
        const double scale = r.q[5] * std::pow(static_cast<double>(Dbh), r.q[6]);
        return Finite0(scale / (r.q[3] * std::pow(H, r.q[4])) * kHalfPi);
    }
    return Finite0(ArctangentAtHeight(ArctangentIbConstants(row, true), r.q[2], H, h));
}

// ---- Top-anchored polynomial, numbers 11-26 ----

float CCruiseCalc::TopAnchoredDbhib(int row)
{
    if (row < 0 || row >= kTopAnchoredRows)
        return RefuseProfileFunction("top-anchored", row);
    const TopAnchoredRow& p = TopAnchoredTable[row];
    return Finite0(p.p[5] + static_cast<double>(p.p[6]) * Dbh);
}

float CCruiseCalc::TopAnchoredDib(int row, float h)
{
    if (row < 0 || row >= kTopAnchoredRows)
        return RefuseProfileFunction("top-anchored", row);
    if (!(Dbh > 0.0f) || !std::isfinite(Dbh))
        return 0.0f;
    const TopAnchoredRow& p = TopAnchoredTable[row];
    const double D = Dbh;
    const double X1 = p.p[5] + p.p[6] * D;
    if (h < 4.5f) {
        const double X3 = p.p[9] + p.p[10] * D;
        return NonNegative(X1 - (X1 - X3) * (4.5 - h) / 4.0);
    }
    const double d = TopAnchoredDob(row, h);
    double u = 1.0 - d / D;
    if (u < 0.0)
        u = 0.0;
    return NonNegative(d * (X1 / D) * std::exp(-p.p[3] * std::pow(u, p.p[4])));
}

// ---- Three-segment form class, numbers 27-84, 146-157, 194-220 ----

float CCruiseCalc::FormClassSegmentedDbhib(int row)
{
    if (row < 0 || row >= kThreeSegmentRows || !ThreeSegmentIbTable[row].dbhLine.present)
        return RefuseProfileFunction("three-segment form class", row);
    return Finite0(ThreeSegmentDbhib(ThreeSegmentIbTable[row], Dbh));
}

float CCruiseCalc::FormClassSegmentedDib(int row, float h)
{
    if (row < 0 || row >= kThreeSegmentRows)
        return RefuseProfileFunction("three-segment form class", row);
    const ThreeSegmentIbRow& t = ThreeSegmentIbTable[row];
    if (!t.shape.present || !t.dbhLine.present || !t.formClassLine.present)
        return RefuseProfileFunction("three-segment form class", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    const double D = Dbh, H = TotalHeight;
    const double Di = ThreeSegmentDbhib(t, D);
    double Fi = 0.0, butt = 0.0;
    if (t.fit == ThreeSegmentFit::InsideBarkTotalHeight) {
        // The inside-bark diameter at 17.3 ft from total height; no form class.
        const double q = 17.3 / H;
        Fi = Di * (t.formClassLine.intercept + t.formClassLine.slope * q * q);
        butt = t.shape.c + t.shape.e / (Di * Di * Di);
    } else {
        Fi = row <= 57 ? t.formClassLine.intercept + t.formClassLine.slope * (FormClass * D / 100.0)
                       : D * (t.formClassLine.intercept + t.formClassLine.slope * FormClass) / 100.0;
        butt = t.shape.c + t.shape.e / (Di * Di * D);
    }
    if (Fi <= 1.0 || Di < 1.0)
        return 0.0f;
    return Finite0(profile_shapes::ThreeSegmentDiameter(t.shape, Di, Fi, butt, H, h));
}

// ---- Piecewise quadratic, number 85 ----

float CCruiseCalc::PiecewiseQuadraticDib(float h)
{
    static constexpr profile_shapes::PiecewiseQuadraticShape kInsideBark{
        17.74244, 0.10094, 0.78095, {1.1703, 0.7323, 2.14973}, {9.34524, 0.66662, 4.29663}, {42.8118, -0.1772, 2.1469}};
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    return Finite0(profile_shapes::PiecewiseQuadraticDiameter(kInsideBark, Dbh, TotalHeight, h));
}

float CCruiseCalc::PiecewiseQuadraticDbhib()
{
    return PiecewiseQuadraticDib(4.5f);
}

// ---- Cone correction, numbers 86-90 ----

float CCruiseCalc::ConeCorrectionDbhib(int row)
{
    if (row < 0 || row >= kConeCorrectionRows)
        return RefuseProfileFunction("cone correction", row);
    return Finite0(ConeCorrectionIbDbhLine[row][0] + static_cast<double>(ConeCorrectionIbDbhLine[row][1]) * Dbh);
}

float CCruiseCalc::ConeCorrectionDib(int row, float h)
{
    if (row < 0 || row >= kConeCorrectionRows)
        return RefuseProfileFunction("cone correction", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    const double Di = ConeCorrectionIbDbhLine[row][0] + static_cast<double>(ConeCorrectionIbDbhLine[row][1]) * Dbh;
    return Finite0(profile_shapes::ConeCorrection(ConeCorrectionIbTable[row], Di, TotalHeight, h));
}

// ---- Power profile, number 91 ----

float CCruiseCalc::PowerProfileDib(float h)
{
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const double hh = h > 0.5f ? h : 0.5;
    return Finite0(0.80968 * std::pow(Dbh, 1.00263) * std::pow(TotalHeight, -0.62601) *
                   std::pow(TotalHeight - hh, 0.65955));
}

float CCruiseCalc::PowerProfileDbhib()
{
    return PowerProfileDib(4.5f);
}

// ---- Logarithmic, numbers 92 and 93 ----

float CCruiseCalc::LogarithmicDib(int row, float h)
{
    if (row < 0 || row >= kLogarithmicRows)
        return RefuseProfileFunction("logarithmic", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    const LogarithmicRow& r = LogarithmicIbTable[row];
    return Finite0(std::fabs(Dbh * (r.b1 + r.b2 * std::log(1.0 - r.c * std::pow(h / TotalHeight, 0.3333333)))));
}

float CCruiseCalc::LogarithmicDbhib(int row)
{
    return LogarithmicDib(row, 4.5f);
}

// ---- Form exponent, numbers 134-140 ----

float CCruiseCalc::FormExponentDib(int row, float h)
{
    return static_cast<float>(0.9 * FormExponentDob(row, h));
}

float CCruiseCalc::FormExponentDbhib(int row)
{
    if (row < 0 || row >= kFormExponentRows)
        return RefuseProfileFunction("form exponent", row);
    return NonNegative(0.9 * Dbh);
}

// ---- Aliases of the special conventions, numbers 246 and 247 ----

float CCruiseCalc::SpecialProfileDib(int, float h)
{
    return ArctangentDib(3, h);
}

float CCruiseCalc::SpecialProfileDbhib(int)
{
    return ArctangentDbhib(3);
}

float CCruiseCalc::SpecialFormClassProfileDib(int, float h)
{
    return FormClassSegmentedDib(23, h);
}

float CCruiseCalc::SpecialFormClassProfileDbhib(int)
{
    return FormClassSegmentedDbhib(23);
}
