// Segmented polynomial profiles of the squared relative diameter for planted
// loblolly pine: the Max and Burkhart (1976) polynomial in the relative height
// z = h/H (numbers 133, 141, 142) and the same kind of polynomial in the
// relative distance from the tip y = 1 - h/H (numbers 143-145). The
// constrained variants re-solve the first (or first two) coefficients per
// tree so the profile passes through the dbh at 4.5 ft and, for the
// form-class variants, through FC x D / 100 at 17.3 ft.
#include "engine/CruiseCalc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBreastHeight = 4.5;
constexpr double kFormClassHeight = 17.3;

struct SegmentRow {
    double b1, b2, b3, b4, a1, a2;
};

// Row 0 outside bark, row 1 inside bark.
constexpr SegmentRow kRelativeHeightRows[2] = {
    {-3.7178, 1.7805, -1.4659, 74.1804, 0.7986, 0.0895},
    {-2.6676, 1.2357, -1.3667, 61.426, 0.7019, 0.0789},
};
constexpr SegmentRow kTipDistanceRows[2] = {
    {0.2415, 1.4095, -1.2261, 7.3182, 0.2566, 0.7963},
    {0.2033, 1.2456, -1.4223, 21.2897, 0.314, 0.8709},
};
// Each kind has one function row (0); its inside-bark twin is the row after it.
bool ValidRow(int row) { return row == 0; }

// The two join terms of the polynomial in z.
double RelativeHeightJoins(const SegmentRow& r, double z) {
    double v = 0.0;
    if (z <= r.a1) v += r.b3 * (r.a1 - z) * (r.a1 - z);
    if (z <= r.a2) v += r.b4 * (r.a2 - z) * (r.a2 - z);
    return v;
}
double RelativeHeightPolynomial(const SegmentRow& r, double B1, double B2, double z) {
    return B1 * (z - 1.0) + B2 * (z * z - 1.0) + RelativeHeightJoins(r, z);
}

double TipDistanceJoins(const SegmentRow& r, double y) {
    double v = 0.0;
    if (y > r.a1) v += r.b3 * (r.a1 - y) * (r.a1 - y);
    if (y > r.a2) v += r.b4 * (r.a2 - y) * (r.a2 - y);
    return v;
}
double TipDistancePolynomial(const SegmentRow& r, double B1, double B2, double y) {
    return B1 * y + B2 * y * y + TipDistanceJoins(r, y);
}

// D x sqrt(P), a negative P as 0; never a value that is not finite.
float ScaledRoot(double D, double P) {
    const double d = D * std::sqrt(P > 0.0 ? P : 0.0);
    return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
}

// Free profiles (the first coefficients as stored), ratio to D.
double FreeRelativeRatio(const SegmentRow& r, double H, double h) {
    const double P = RelativeHeightPolynomial(r, r.b1, r.b2, h / H);
    return std::sqrt(P > 0.0 ? P : 0.0);
}
double FreeTipRatio(const SegmentRow& r, double H, double h) {
    const double P = TipDistancePolynomial(r, r.b1, r.b2, 1.0 - h / H);
    return std::sqrt(P > 0.0 ? P : 0.0);
}

// A tree the polynomials can describe: a dbh and a total height.
bool HasStem(float D, float H) { return D > 0.0f && H > 0.0f && std::isfinite(D) && std::isfinite(H); }

}  // namespace

// ---- polynomial in the relative height ----

float CCruiseCalc::SegmentedPolynomialDob(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight)) return 0.0f;
    const SegmentRow& r = kRelativeHeightRows[row];
    return ScaledRoot(Dbh, RelativeHeightPolynomial(r, r.b1, r.b2, double(h) / TotalHeight));
}

float CCruiseCalc::SegmentedPolynomialDib(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight)) return 0.0f;
    const SegmentRow& r = kRelativeHeightRows[row + 1];
    // Near the tip the inside-bark row can pass the outside-bark one; bark
    // is never negative.
    const float ib = ScaledRoot(Dbh, RelativeHeightPolynomial(r, r.b1, r.b2, double(h) / TotalHeight));
    return std::min(ib, SegmentedPolynomialDob(row, h));
}

float CCruiseCalc::SegmentedPolynomialDbhib(int row) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    if (!(Dbh > 0.0f)) return 0.0f;
    // The inside-bark dbh comes from a stem of a fixed height by dbh class.
    const float savedDbh = Dbh, savedHeight = TotalHeight;
    TotalHeight = Dbh <= 5.5f ? 35.0f : (Dbh <= 10.5f ? 55.0f : 70.0f);
    const float ib = SegmentedPolynomialDib(row, 4.5f);
    const float ob = SegmentedPolynomialDob(row, 4.5f);
    Dbh = savedDbh;
    TotalHeight = savedHeight;
    if (!(ob > 0.0f)) return 0.0f;
    const float di = Dbh * ib / ob;
    return std::isfinite(di) ? di : 0.0f;
}

float CCruiseCalc::SegmentedPolynomialDbhDob(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    // No breast-height point to pass through on a stem no taller than 4.5 ft.
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    const SegmentRow& r = kRelativeHeightRows[row];
    const double H = TotalHeight;
    const double w = kBreastHeight / H - 1.0;
    const double v = FreeRelativeRatio(r, H, kBreastHeight);
    const double B1 = (1.0 - v * v + r.b1 * w) / w;
    return ScaledRoot(Dbh, RelativeHeightPolynomial(r, B1, r.b2, h / H));
}

float CCruiseCalc::SegmentedPolynomialDbhDib(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    const SegmentRow& r = kRelativeHeightRows[row + 1];
    const double H = TotalHeight, D = Dbh;
    const double g = SegmentedPolynomialDbhib(row) / D;
    const double w = kBreastHeight / H - 1.0;
    const double v = FreeRelativeRatio(r, H, kBreastHeight);
    const double B1 = (g * g - v * v + r.b1 * w) / w;
    // Near the tip the inside-bark row can pass the outside-bark one; bark
    // is never negative.
    const float ib = ScaledRoot(D, RelativeHeightPolynomial(r, B1, r.b2, h / H));
    return std::min(ib, SegmentedPolynomialDbhDob(row, h));
}

// On a stem no taller than the form-class height the form-class point lies
// at or above the tip; such trees take the profile through the dbh alone.
float CCruiseCalc::SegmentedPolynomialFormClassDob(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    if (TotalHeight <= kFormClassHeight) return SegmentedPolynomialDbhDob(row, h);
    const SegmentRow& r = kRelativeHeightRows[row];
    const double H = TotalHeight;
    const double p = kBreastHeight / H, w = p - 1.0;
    const double q = kFormClassHeight / H, u = q - 1.0;
    const double A = FormClass / 100.0;
    const double v = FreeRelativeRatio(r, H, kBreastHeight);
    const double t = FreeRelativeRatio(r, H, kFormClassHeight);
    const double B2 = (u * (1.0 - v * v + r.b2 * (p * p - 1.0)) + w * (t * t - A * A - r.b2 * (q * q - 1.0))) /
                      (w * u * (w - u));
    const double B1 = (1.0 + (p * p - 1.0) * (r.b2 - B2) - v * v + r.b1 * w) / w;
    return ScaledRoot(Dbh, RelativeHeightPolynomial(r, B1, B2, h / H));
}

float CCruiseCalc::SegmentedPolynomialFormClassDib(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    if (TotalHeight <= kFormClassHeight) return SegmentedPolynomialDbhDib(row, h);
    const SegmentRow& r = kRelativeHeightRows[row + 1];
    const double H = TotalHeight, D = Dbh;
    const double g = SegmentedPolynomialDbhib(row) / D;
    const double p = kBreastHeight / H, w = p - 1.0;
    const double q = kFormClassHeight / H, u = q - 1.0;
    const double A = FormClass / 100.0;
    const double v = FreeRelativeRatio(r, H, kBreastHeight);
    const double t = FreeRelativeRatio(r, H, kFormClassHeight);
    const double B2 =
        (u * (g * g - v * v + r.b2 * (p * p - 1.0)) + w * (t * t - (g * A) * (g * A) - r.b2 * (q * q - 1.0))) /
        (w * u * (w - u));
    const double B1 = (g * g + (p * p - 1.0) * (r.b2 - B2) - v * v + r.b1 * w) / w;
    // Near the tip the inside-bark row can pass the outside-bark one; bark
    // is never negative.
    const float ib = ScaledRoot(D, RelativeHeightPolynomial(r, B1, B2, h / H));
    return std::min(ib, SegmentedPolynomialFormClassDob(row, h));
}

// ---- polynomial in the distance from the tip ----

float CCruiseCalc::ReverseSegmentedDob(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("reverse segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight)) return 0.0f;
    const SegmentRow& r = kTipDistanceRows[row];
    return ScaledRoot(Dbh, TipDistancePolynomial(r, r.b1, r.b2, 1.0 - double(h) / TotalHeight));
}

float CCruiseCalc::ReverseSegmentedDib(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("reverse segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight)) return 0.0f;
    const SegmentRow& r = kTipDistanceRows[row + 1];
    // Near the tip the inside-bark row can pass the outside-bark one; bark
    // is never negative.
    const float ib = ScaledRoot(Dbh, TipDistancePolynomial(r, r.b1, r.b2, 1.0 - double(h) / TotalHeight));
    return std::min(ib, ReverseSegmentedDob(row, h));
}

float CCruiseCalc::ReverseSegmentedFallbackDbhib() { return 0.02612f + 0.89287f * Dbh; }

float CCruiseCalc::ReverseSegmentedDbhib(int) {
    if (!(Dbh > 0.0f)) return 0.0f;
    float di = 0.90384f * Dbh - 0.37195f;
    if (di < 0.0f) di = ReverseSegmentedFallbackDbhib();
    return di > Dbh ? Dbh : di;
}

float CCruiseCalc::ReverseSegmentedDbhDob(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("reverse segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    const SegmentRow& r = kTipDistanceRows[row];
    const double H = TotalHeight;
    const double p = 1.0 - kBreastHeight / H;
    const double v = FreeTipRatio(r, H, kBreastHeight);
    const double B1 = (1.0 - v * v + r.b1 * p) / p;
    return ScaledRoot(Dbh, TipDistancePolynomial(r, B1, r.b2, 1.0 - h / H));
}

float CCruiseCalc::ReverseSegmentedDbhDib(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("reverse segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    const SegmentRow& r = kTipDistanceRows[row + 1];
    const double H = TotalHeight, D = Dbh;
    const double g = ReverseSegmentedDbhib(row) / D;
    const double p = 1.0 - kBreastHeight / H;
    const double v = FreeTipRatio(r, H, kBreastHeight);
    const double B1 = (g * g - v * v + r.b1 * p) / p;
    // Near the tip the inside-bark row can pass the outside-bark one; bark
    // is never negative.
    const float ib = ScaledRoot(D, TipDistancePolynomial(r, B1, r.b2, 1.0 - h / H));
    return std::min(ib, ReverseSegmentedDbhDob(row, h));
}

float CCruiseCalc::ReverseSegmentedFormClassDob(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("reverse segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    if (TotalHeight <= kFormClassHeight) return ReverseSegmentedDbhDob(row, h);
    const SegmentRow& r = kTipDistanceRows[row];
    const double H = TotalHeight;
    const double p = 1.0 - kBreastHeight / H, q = 1.0 - kFormClassHeight / H;
    const double A = FormClass / 100.0;
    const double v = FreeTipRatio(r, H, kBreastHeight);
    const double t = FreeTipRatio(r, H, kFormClassHeight);
    const double B2 = (q * (1.0 - v * v + r.b2 * p * p) + p * (t * t - A * A - r.b2 * q * q)) / (p * q * (p - q));
    const double B1 = (1.0 + p * p * (r.b2 - B2) - v * v + r.b1 * p) / p;
    return ScaledRoot(Dbh, TipDistancePolynomial(r, B1, B2, 1.0 - h / H));
}

float CCruiseCalc::ReverseSegmentedFormClassDib(int row, float h) {
    if (!ValidRow(row)) return RefuseProfileFunction("reverse segmented polynomial", row);
    if (!HasStem(Dbh, TotalHeight) || TotalHeight <= kBreastHeight) return 0.0f;
    if (TotalHeight <= kFormClassHeight) return ReverseSegmentedDbhDib(row, h);
    const SegmentRow& r = kTipDistanceRows[row + 1];
    const double H = TotalHeight, D = Dbh;
    const double g = ReverseSegmentedDbhib(row) / D;
    const double p = 1.0 - kBreastHeight / H, q = 1.0 - kFormClassHeight / H;
    const double A = FormClass / 100.0;
    const double v = FreeTipRatio(r, H, kBreastHeight);
    const double t = FreeTipRatio(r, H, kFormClassHeight);
    const double B2 = (q * (g * g - v * v + r.b2 * p * p) + p * (t * t - (g * A) * (g * A) - r.b2 * q * q)) /
                      (p * q * (p - q));
    const double B1 = (g * g + p * p * (r.b2 - B2) - v * v + r.b1 * p) / p;
    // Near the tip the inside-bark row can pass the outside-bark one; bark
    // is never negative.
    const float ib = ScaledRoot(D, TipDistancePolynomial(r, B1, B2, 1.0 - h / H));
    return std::min(ib, ReverseSegmentedFormClassDob(row, h));
}
