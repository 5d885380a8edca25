// Built-in outside-bark profile families: arctangent, top-anchored polynomial,
// three-segment form-class, piecewise quadratic, cone correction, power,
// logarithmic and form-exponent profiles.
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

// D / K x atan(tan(K) x L / L0); scale is the diameter the profile passes
// through at breast height.
double ArctangentShape(double scale, double a, double b, double c, double H, double h)
{
    const double K = a * std::pow(H, b);
    if (h <= 0.0)
        return scale / K * kHalfPi;
    const double L0 = std::log(1.0 - std::pow(1.0 - 4.5 / H, c));
    const double L = std::log(1.0 - std::pow(1.0 - h / H, c));
    return scale / K * std::atan(std::tan(K) * L / L0);
}

}  // namespace

namespace profile_shapes {

namespace {

double ThreeSegmentSquared(const ThreeSegmentShape& s, double D, double F, double butt, double H, double h)
{
    if (h < 4.5) {
        const double r45 = std::pow(1.0 - 4.5 / H, s.r);
        return D * D * (1.0 + butt * (std::pow(1.0 - h / H, s.r) - r45) / (1.0 - r45));
    }
    if (h <= 17.3) {
        const double p45 = std::pow(1.0 - 4.5 / H, s.p);
        const double p173 = std::pow(1.0 - 17.3 / H, s.p);
        return D * D - (D * D - F * F) * (p45 - std::pow(1.0 - h / H, s.p)) / (p45 - p173);
    }
    const double x = (h - 17.3) / (H - 17.3);
    const double I = h < 17.3 + s.a * (H - 17.3) ? 1.0 : 0.0;
    return F * F * (s.b * (x - 1.0) * (x - 1.0) + I * (1.0 - s.b) / (s.a * s.a) * (s.a - x) * (s.a - x));
}

}  // namespace

double ThreeSegmentDiameter(const ThreeSegmentShape& s, double D, double F, double butt, double H, double h)
{
    if (H <= 17.3)
        return F + (D - F) * (H - h) / 12.8;
    const double d2 = ThreeSegmentSquared(s, D, F, butt, H, h);
    return d2 > 0.0 ? std::sqrt(d2) : 0.0;
}

double PiecewiseQuadraticDiameter(const PiecewiseQuadraticShape& q, double D, double H, double h)
{
    const double A = q.numerator / (D * D * H);
    const double z = h / H;
    const int k = z <= q.join1 ? 0 : (z <= q.join2 ? 1 : 2);
    const double f = q.a[k] + A - (q.b[k] + A - q.c[k] * z) * z;
    return f > 0.0 ? D * std::sqrt(f) : 0.0;
}

}  // namespace profile_shapes

float CCruiseCalc::ArctangentDob(int row, float h)
{
    if (row < 0 || row >= kArctangentRows)
        return RefuseProfileFunction("arctangent", row);
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const ArctangentRow& r = ArctangentObTable[row];
    if (h <= 0.0f)
        return Finite0(ArctangentShape(Dbh, r.a, r.b, r.c, TotalHeight, h));
    return Finite0(ArctangentAtHeight(ArctangentObConstants(row, false), r.c, TotalHeight, h));
}

float CCruiseCalc::ArctangentPowerBarkDob(int row, float h)
{
    if (row < 0 || row >= kArctangentPowerBarkRows)
        return RefuseProfileFunction("arctangent with power bark", row);
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const ArctangentRow& r = ArctangentPowerBarkObTable[row];
    if (h <= 0.0f)
        return Finite0(ArctangentShape(Dbh, r.a, r.b, r.c, TotalHeight, h));
    return Finite0(ArctangentAtHeight(ArctangentObConstants(row, true), r.c, TotalHeight, h));
}

// The tree's height-free constants of an arctangent row outside bark, kept
// while the row, dbh and total height stay.
const profile_math::ArctangentTreeConstants& CCruiseCalc::ArctangentObConstants(int row, bool powerBark)
{
    const ArctangentRow& r = powerBark ? ArctangentPowerBarkObTable[row] : ArctangentObTable[row];
    const double D = Dbh, H = TotalHeight;
    return ArctangentOb_.For(&r, D, H, [&] { return MakeArctangentConstants(D, r.a, r.b, r.c, H); });
}

void CCruiseCalc::PrepareArctangentStem(int row, bool powerBark)
{
    TreeArctangent_.on = true;
    TreeArctangent_.row = row;
    TreeArctangent_.powerBark = powerBark;
    TreeArctangent_.ready[0] = TreeArctangent_.ready[1] = false;
}

void CCruiseCalc::PrepareArctangentSide(int side)
{
    const int row = TreeArctangent_.row;
    const bool powerBark = TreeArctangent_.powerBark;
    if (side == 0) {
        TreeArctangent_.constants[0] = ArctangentObConstants(row, powerBark);
        TreeArctangent_.exponent[0] = powerBark ? ArctangentPowerBarkObTable[row].c : ArctangentObTable[row].c;
    } else {
        TreeArctangent_.constants[1] = ArctangentIbConstants(row, powerBark);
        TreeArctangent_.exponent[1] = powerBark ? ArctangentPowerBarkIbTable[row].q[2] : ArctangentIbTable[row].c;
    }
    TreeArctangent_.ready[side] = true;
}

// The arctangent stem solved for the height: d = D/K x atan(tan(K) x L / L0)
// gives L, and L = ln(1 - (1 - h/H)^c) the height. Only where the stem
// thins all the way up (positive D/K, tan(K) and c), so that the height
// places every other height above or below the diameter.
bool CCruiseCalc::ArctangentHeightOfDob(int row, bool powerBark, float d, double& height)
{
    if (row < 0 || row >= kArctangentRows || IsDegenerateTree(Dbh, TotalHeight) || !(d > 0.0f))
        return false;
    const ArctangentRow& r = powerBark ? ArctangentPowerBarkObTable[row] : ArctangentObTable[row];
    const double H = TotalHeight;
    const auto& k = ArctangentObConstants(row, powerBark);
    if (!(k.scaleOverK > 0.0 && k.tanK > 0.0 && k.L0 < 0.0 && r.c > 0.0) || !(d < k.scaleOverK * kHalfPi))
        return false;
    const double L = std::tan(d / k.scaleOverK) * k.L0 / k.tanK;
    const double u = 1.0 - std::exp(L);
    if (!(u > 0.0 && u < 1.0))
        return false;
    height = H * (1.0 - std::pow(u, 1.0 / r.c));
    return std::isfinite(height);
}

float CCruiseCalc::TopAnchoredDob(int row, float h)
{
    if (row < 0 || row >= kTopAnchoredRows)
        return RefuseProfileFunction("top-anchored", row);
    if (!(Dbh > 0.0f) || !std::isfinite(Dbh))
        return 0.0f;
    const TopAnchoredRow& p = TopAnchoredTable[row];
    const double D = Dbh;
    if (h < 4.5f) {
        const double S = p.p[7] + p.p[8] * D;
        return NonNegative(D - (D - S) * (4.5 - h) / 4.0);
    }
    // The anchor at the profile height must lie above breast height.
    if (!(ProfileHeight > 4.5f) || !std::isfinite(ProfileHeight))
        return 0.0f;
    const double t = MerchTop < 1.0f ? 1.0 : static_cast<double>(MerchTop);
    const double Hp = ProfileHeight * std::pow(1.0 + t / D, p.p[2]);
    if (!std::isfinite(Hp))
        return 0.0f;
    TotalHeight = static_cast<float>(Hp);
    const double P = 4.5 / Hp, Z = h / Hp, M = ProfileHeight / Hp, T = t / D;
    const double K = p.p[0] + p.p[1] * t;
    const double v = D * (Z - 1.0) *
                     (1.0 / (P - 1.0) + (Z - P) * (T / (M - 1.0) - 1.0 / (P - 1.0)) / (M - P) +
                      K * ((Z * Z - P * P + Z - P) - (Z - P) * (M * M - P * P + M - P) / (M - P)));
    return NonNegative(v);
}

float CCruiseCalc::FormClassSegmentedDob(int row, float h)
{
    // An inside-bark fit has no outside-bark shape: its inside-bark diameter
    // is scaled by the tree's ratio of dbh to inside-bark dbh.
    if (row >= 0 && row < kThreeSegmentRows && ThreeSegmentIbTable[row].fit == ThreeSegmentFit::InsideBarkTotalHeight) {
        const double Di = FormClassSegmentedDbhib(row);
        if (!(Di > 0.0))
            return 0.0f;
        return Finite0(FormClassSegmentedDib(row, h) * static_cast<double>(Dbh) / Di);
    }
    if (row < 0 || row >= kThreeSegmentRows || !ThreeSegmentObTable[row].shape.present)
        return RefuseProfileFunction("three-segment form class", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    const ThreeSegmentShape& s = ThreeSegmentObTable[row].shape;
    const double D = Dbh, H = TotalHeight;
    const double F = FormClass * D / 100.0;
    const double butt = s.c + s.e / (D * D * D);
    return Finite0(profile_shapes::ThreeSegmentDiameter(s, D, F, butt, H, h));
}

float CCruiseCalc::PiecewiseQuadraticDob(float h)
{
    static constexpr profile_shapes::PiecewiseQuadraticShape kOutsideBark{
        90.79685, 0.12003, 0.8357, {1.58234, 0.93884, 2.7377}, {11.89585, 1.17357, 5.4786}, {44.8302, 0.1652, 2.7409}};
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    return Finite0(profile_shapes::PiecewiseQuadraticDiameter(kOutsideBark, Dbh, TotalHeight, h));
}

namespace profile_shapes {

double ConeCorrection(const ConeCorrectionRow& r, double D, double H, double h)
{
    if (h >= 4.5 && h < H) {
        return D * (H - h) / (H - 4.5) + (H - h) * (h - 4.5) / (H * H) * (r.b1 + r.b2 * D + r.b3 * D * D) +
               r.b4 * (H - h) * (h - 4.5) * (2.0 * H - h - 4.5) / (H * H * H);
    }
    if (h <= 4.5)
        return D * std::pow((h > 0.5 ? h : 0.5) / 4.5, r.s);
    return 0.0;
}

}  // namespace profile_shapes

float CCruiseCalc::ConeCorrectionDob(int row, float h)
{
    if (row < 0 || row >= kConeCorrectionRows)
        return RefuseProfileFunction("cone correction", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    return Finite0(profile_shapes::ConeCorrection(ConeCorrectionObTable[row], Dbh, TotalHeight, h));
}

float CCruiseCalc::PowerProfileDob(float h)
{
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const double hh = h > 0.5f ? h : 0.5;
    return Finite0(1.02873 * std::pow(Dbh, 0.94178) * std::pow(TotalHeight, -0.68312) *
                   std::pow(TotalHeight - hh, 0.71972));
}

float CCruiseCalc::LogarithmicDob(int row, float h)
{
    if (row < 0 || row >= kLogarithmicRows)
        return RefuseProfileFunction("logarithmic", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    const LogarithmicRow& r = LogarithmicObTable[row];
    return Finite0(std::fabs(Dbh * (r.b1 + r.b2 * std::log(1.0 - r.c * std::pow(h / TotalHeight, 0.3333333)))));
}

float CCruiseCalc::FormExponentDob(int row, float h)
{
    if (row < 0 || row >= kFormExponentRows)
        return RefuseProfileFunction("form exponent", row);
    if (IsDegenerateTree(Dbh, TotalHeight) || h >= TotalHeight)
        return 0.0f;
    const double c = FormExponentTable[row];
    const double D = Dbh > 0.55f ? Dbh : 0.55;
    const double H = TotalHeight > 17.55f ? TotalHeight : 17.55;
    const double q = 1.0 / (c - 2.0);
    if (h < 4.5f)
        return Finite0(D + 1.5 * D * (1.0 - std::pow((H - 16.5) / (H - 4.5), q)) / 12.0 * (4.5 - h));
    return Finite0(D * std::pow((H - h) / (H - 4.5), q));
}

float CCruiseCalc::SpecialProfileDob(int, float h)
{
    return ArctangentDob(3, h);
}

float CCruiseCalc::SpecialFormClassProfileDob(int, float h)
{
    return FormClassSegmentedDob(23, h);
}

float CCruiseCalc::PredictFormClassDiameter(int row)
{
    if (row < 0 || row >= kFormClassDiameterRows || !FormClassDiameterTable[row].present)
        return RefuseProfileFunction("form-class diameter prediction", row);
    if (IsDegenerateTree(Dbh, TotalHeight))
        return 0.0f;
    const FormClassDiameterRow& r = FormClassDiameterTable[row];
    const double q = 17.3 / TotalHeight;
    return NonNegative(Dbh * (r.c + r.b * q * q));
}
