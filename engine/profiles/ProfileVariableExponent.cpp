// Variable-exponent taper families: Kozak (1988) with inflection ratio 0.2
// (numbers 122-125), the variant with an arcsine term (126-132), and the
// metric taper of Kozak (2004) (158-193, 221-244), which under special
// convention 22 is computed by the growth-simulator merchandizer module.
#include "engine/CruiseCalc.h"
#include "core/CruiseCodes.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/profiles/MetricTaperTables.h"

#include <algorithm>
#include <cmath>

namespace {

struct VariableExponentRow {
    double k, a0, a1, a2, b1, b2, b3, b4, b5;
};
constexpr VariableExponentRow kVariableExponentRows[] = {
    {0.8787, 0.927262, 0.944338, 0.997966, 1.254204, -0.2325, 1.366164, -0.774808, 1.233576},
    {0.8435, 0.803962, 1.000036, 0.995491, 1.159842, -0.209573, 1.231326, -0.711735, 1.365436},
    {0.9575, 0.913298, 1.011034, 0.993264, 0.95587, -0.190119, 1.288555, -0.672609, 1.412056},
    {0.944, 1.08216, 0.866728, 1.005441, 0.94809, -0.2049, 1.470537, -0.71591, 1.453386},
};
constexpr int kVariableExponentRowCount = 4;

struct ArcsineRow {
    double k, a0, a1, a2, b0, b1, b2, b3, b4, b5, b6;
};
constexpr ArcsineRow kArcsineRows[] = {
    {0.9494, 1.246796, 0.958394, 0.999083, -15.2754, 41.55859, -48.2494, 22.54777, 10.44511, 0.005881, 0.000597},
    {0.9187, 1.310095, 0.95358, 0.998217, -24.586, 67.07348, -78.9257, 37.29096, 17.52629, -0.12601, -0.000697},
    {0.9187, 0.909537, 1.058472, 0.997639, 10.88804, 16.02492, -41.0926, 15.08978, -6.23475, -0.08477, 7.3e-05},
    {0.939, 1.641144, 0.891393, 1.001323, -31.911, 96.30536, -110.465, 46.94288, 21.49283, -0.204109, 0.000547},
    {0.9338, 0.769509, 1.224279, 0.984845, -8.24877, 41.49521, -56.1929, 23.80533, 6.131329, -0.063628, -0.000763},
    {0.8687, 0.976024, 1.072554, 0.992465, -3.02689, 18.19576, -27.2416, 12.56149, 2.268716, 0.184492, -0.000227},
    {0.8857, 1.063198, 0.986257, 1.000325, 75.25536, -193.267, 177.7864, -58.8265, -38.7632, -0.195235, -0.000265},
};
constexpr int kArcsineRowCount = 7;

float Finite(double d) { return std::isfinite(d) ? static_cast<float>(d) : 0.0f; }

// The relative height of a stem position for the two English families, or a
// negative value when the tree or height has no stem there: above the tip the
// base of the power goes negative, so there is no diameter; below the ground
// the butt value is used.
double RelativeHeight(float D, float H, float h) {
    if (!(D > 0.0f) || !(H > 0.0f)) return -1.0;
    const double z = std::max(0.0, double(h) / H);
    return z > 1.0 ? -1.0 : z;
}

double KozakPower(double a0, double a1, double a2, double D, double X, double C) {
    if (X <= 0.0) return 0.0;  // the tip
    return std::fabs(a0 * std::pow(D, a1) * std::pow(a2, D) * std::pow(X, C));
}

}  // namespace

// ---- Kozak (1988), inflection ratio 0.2 ----

float CCruiseCalc::VariableExponentDib(int row, float h) {
    if (row < 0 || row >= kVariableExponentRowCount) return RefuseProfileFunction("variable exponent", row);
    const double z = RelativeHeight(Dbh, TotalHeight, h);
    if (z < 0.0) return 0.0f;
    const VariableExponentRow& r = kVariableExponentRows[row];
    const double D = Dbh, H = TotalHeight;
    const double X = (1.0 - std::sqrt(z)) / (1.0 - std::sqrt(0.2));
    const double C = r.b1 * z * z + r.b2 * std::log(z + 0.001) + r.b3 * std::sqrt(z) + r.b4 * std::exp(z) + r.b5 * D / H;
    return Finite(KozakPower(r.a0, r.a1, r.a2, D, X, C));
}

float CCruiseCalc::VariableExponentDob(int row, float h) {
    if (row < 0 || row >= kVariableExponentRowCount) return RefuseProfileFunction("variable exponent", row);
    return Finite(std::fabs(VariableExponentDib(row, h) / kVariableExponentRows[row].k));
}

float CCruiseCalc::VariableExponentDbhib(int row) {
    if (row < 0 || row >= kVariableExponentRowCount) return RefuseProfileFunction("variable exponent", row);
    return Finite(std::fabs(kVariableExponentRows[row].k * Dbh));
}

// ---- variable exponent with an arcsine term ----

float CCruiseCalc::ArcsineExponentDib(int row, float h) {
    if (row < 0 || row >= kArcsineRowCount) return RefuseProfileFunction("arcsine exponent", row);
    const double z = RelativeHeight(Dbh, TotalHeight, h);
    if (z < 0.0) return 0.0f;
    const ArcsineRow& r = kArcsineRows[row];
    const double D = Dbh, H = TotalHeight;
    const double sz = std::sqrt(z);
    const double X = (1.0 - sz) / (1.0 - std::sqrt(0.01));
    const double C = r.b0 + r.b1 * std::pow(z, 0.25) + r.b2 * std::pow(z, 0.3333333333333) + r.b3 * sz +
                     r.b4 * std::asin(1.0 - sz) + r.b5 / (D / H + z) + r.b6 * H;
    return Finite(KozakPower(r.a0, r.a1, r.a2, D, X, C));
}

float CCruiseCalc::ArcsineExponentDob(int row, float h) {
    if (row < 0 || row >= kArcsineRowCount) return RefuseProfileFunction("arcsine exponent", row);
    return Finite(std::fabs(ArcsineExponentDib(row, h) / kArcsineRows[row].k));
}

float CCruiseCalc::ArcsineExponentDbhib(int row) {
    if (row < 0 || row >= kArcsineRowCount) return RefuseProfileFunction("arcsine exponent", row);
    return Finite(std::fabs(kArcsineRows[row].k * Dbh));
}

// ---- metric taper of Kozak (2004) ----

namespace {

// Diameter in inches of one coefficient row (a0, a1, a2, b0, b1..b6) for a
// tree of dbh D (inches) and total height H (feet) at height h (feet).
double MetricTaper(const float* c, double D, double H, double h) {
    const double Dm = std::max(kInchesToCentimetres * D, 0.1);
    const double Hm = std::max(kFeetToMetres * H, 0.5);
    const double hm = std::min(std::max(kFeetToMetres * h, 0.0), Hm);
    const double z = hm / Hm;
    const double cz = std::cbrt(z);
    double p = 1.3 / Hm;
    if (p >= 0.9999999) p = 0.0000001;  // no taller than breast height
    const double X = (1.0 - cz) / (1.0 - std::cbrt(p));
    if (X <= 0.0) return 0.0;  // the tip
    const double E = c[3] + c[4] * z * z * z * z + c[5] * std::exp(-Dm / Hm) + c[6] * std::pow(X, 0.1) +
                     c[7] / Dm + c[8] * std::pow(Hm, 1.0 - cz) + c[9] * X;
    return std::fabs(c[0] * std::pow(Dm, c[1]) * std::pow(Hm, c[2]) * kCentimetresToInches * std::pow(X, E));
}

bool MetricRow(int row) { return row >= 0 && row < kMetricTaperRowCount; }

double MetricInsideBark(int row, double D, double H, double h) {
    const double d = MetricTaper(kMetricTaperInsideBark[row], D, H, h);
    const float* t = kMetricTaperInsideBarkTransform[row];
    const double ib = t[0] + t[1] * std::pow(d, double(t[2]));
    // Power transforms with an exponent below 1 (tamarack) pass the outside
    // bark diameter on thin stem parts; bark is never negative.
    return std::min(ib, MetricTaper(kMetricTaperOutsideBark[row], D, H, h));
}

}  // namespace

float CCruiseCalc::MetricVariableExponentDob(int row, float h) {
    if (!MetricRow(row)) return RefuseProfileFunction("metric variable exponent", row);
    if (SpecialConvention == SpecialConvention22) return MerchandizerModuleDob(row, h);
    if (!std::isfinite(Dbh) || !std::isfinite(TotalHeight)) return 0.0f;
    return Finite(MetricTaper(kMetricTaperOutsideBark[row], Dbh, TotalHeight, h));
}

float CCruiseCalc::MetricVariableExponentDib(int row, float h) {
    if (!MetricRow(row)) return RefuseProfileFunction("metric variable exponent", row);
    if (SpecialConvention == SpecialConvention22) return MerchandizerModuleDib(row, h);
    if (!std::isfinite(Dbh) || !std::isfinite(TotalHeight)) return 0.0f;
    return Finite(MetricInsideBark(row, Dbh, TotalHeight, h));
}

float CCruiseCalc::MetricVariableExponentDbhib(int row) {
    if (!MetricRow(row)) return RefuseProfileFunction("metric variable exponent", row);
    if (!(Dbh > 0.0f)) return 0.0f;
    // The inside-bark dbh comes from a stem of a fixed height by dbh class.
    const float savedDbh = Dbh, savedHeight = TotalHeight;
    TotalHeight = Dbh <= 5.5f ? 35.0f : (Dbh <= 10.5f ? 55.0f : 70.0f);
    const float ib = MetricVariableExponentDib(row, 4.5f);
    const float ob = MetricVariableExponentDob(row, 4.5f);
    Dbh = savedDbh;
    TotalHeight = savedHeight;
    if (!(ob > 0.0f)) return 0.0f;
    return Finite(double(Dbh) * ib / ob);
}

// ---- the growth-simulator merchandizer module's profile ----

namespace {
float ModuleDiameter(FvsNeDiameterEntry entry, int row, float D, float H, float h) {
    double unused = 0.0;
    const double cm = entry(FvsNeSpeciesOfRow(row), -1, D * kInchesToCentimetres, H * kFeetToMetres, 0.0, 0.0,
                            h * kFeetToMetres, &unused);
    return Finite(cm * kCentimetresToInches);
}
}  // namespace

float CCruiseCalc::MerchandizerModuleDob(int row, float h) {
    if (!MetricRow(row)) return RefuseProfileFunction("metric variable exponent", row);
    if (GrowthSimMerchandizer.calcWeiskittelDOB)
        return ModuleDiameter(GrowthSimMerchandizer.calcWeiskittelDOB, row, Dbh, TotalHeight, h);
    if (!std::isfinite(Dbh) || !std::isfinite(TotalHeight)) return 0.0f;
    return Finite(MetricTaper(kMetricTaperOutsideBark[row], Dbh, TotalHeight, h));
}

float CCruiseCalc::MerchandizerModuleDib(int row, float h) {
    if (!MetricRow(row)) return RefuseProfileFunction("metric variable exponent", row);
    if (GrowthSimMerchandizer.calcWeiskittelDIB)
        return ModuleDiameter(GrowthSimMerchandizer.calcWeiskittelDIB, row, Dbh, TotalHeight, h);
    if (!std::isfinite(Dbh) || !std::isfinite(TotalHeight)) return 0.0f;
    return Finite(MetricInsideBark(row, Dbh, TotalHeight, h));
}
