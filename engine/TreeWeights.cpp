#include "engine/TreeWeights.h"

#include <algorithm>
#include <cmath>

#include "engine/CruiseCalc.h"

namespace {

constexpr double kPoundsPerKilogram = 2.204622622;

// Jenkins, Chojnacky, Heath and Birdsey (2003), National-scale biomass
// estimators for United States tree species, Forest Science 49(1): the
// total above-ground parameters of the ten species groups...
struct GroupParameters {
    double b0, b1;
};
constexpr GroupParameters kJenkinsGroups[10] = {
    {-2.2094, 2.3867},  // aspen/alder/cottonwood/willow
    {-1.9123, 2.3651},  // soft maple/birch
    {-2.4800, 2.4835},  // mixed hardwood
    {-2.0127, 2.4342},  // hard maple/oak/hickory/beech
    {-2.0336, 2.2592},  // cedar/larch
    {-2.2304, 2.4435},  // Douglas-fir
    {-2.5384, 2.4814},  // true fir/hemlock
    {-2.5356, 2.4349},  // pine
    {-2.0773, 2.3323},  // spruce
    {-0.7152, 1.7029},  // woodland juniper/oak/mesquite
};
// ... and the component ratios (c0, c1) of hardwoods and softwoods: foliage,
// coarse roots, stem bark, stem wood.
constexpr double kHardwoodRatios[4][2] = {{-4.0813, 5.8816}, {-1.6911, 0.8160}, {-2.0129, -1.6805}, {-0.3065, -5.4240}};
constexpr double kSoftwoodRatios[4][2] = {{-2.9584, 4.4766}, {-1.5619, 0.6614}, {-2.0980, -1.1432}, {-0.3737, -1.8055}};

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// a D^b H^c
struct PowerEquation {
    double a, b, c;
    double operator()(double D, double H) const { return a * std::pow(D, b) * std::pow(H, c); }
};

struct PineSet {
    PowerEquation Gso, Gsi, Dsi;
    int gsiRule;  // 0 own equation, 1 the 0.85 rule
    double Mb, Mc, Mf;
};

constexpr PineSet kPineSets[5] = {
    {{0.0740959, 1.829983, 1.247669}, {0, 0, 0}, {0.0106276, 1.8882913, 1.478766}, 1, 76, 82, 101},
    {{0.141534, 1.917146, 1.038452}, {0, 0, 0}, {0.0290299, 2.0173, 1.157743}, 1, 76, 82, 101},
    {{0.110069, 1.935455, 1.080621}, {0.120931, 2.323008, 0.823979}, {0.0360196, 1.742939, 1.232462}, 0, 76, 82, 101},
    {{0.060132, 1.868148, 1.290705}, {0.052448, 1.911549, 1.283176}, {0.025909, 1.879303, 1.286569}, 0, 76, 82, 101},
    {{0.079853, 1.816699, 1.255593}, {0.065306, 1.8578, 1.253557}, {0.026738, 1.898673, 1.277228}, 0, 94, 65, 112},
};
// Whole-tree equations of codes 14 and 15: Gto, Gti, Dti, Gtf.
constexpr PowerEquation kWholeTree14[4] = {
    {0.16342, 2.106849, 0.946895}, {0.124659, 2.16563, 0.960704}, {0.060286, 2.12686, 0.9705}, {0.281257, 2.096304, 0.831283}};
constexpr PowerEquation kWholeTree15[4] = {
    {0.156208, 2.033507, 1.011965}, {0.113526, 2.094366, 1.023721}, {0.045237, 2.179459, 1.02738}, {0.324671, 2.108976, 0.813285}};

// The all-hardwood set: p0 (D^2 H)^p1 up to 11 inches, p2 D^(2 p3) H^p4 above.
struct HardwoodEquation {
    double p0, p1, p2, p3, p4;
    double operator()(double D, double H) const
    {
        return D <= 11.0 ? p0 * std::pow(D * D * H, p1) : p2 * std::pow(D, 2.0 * p3) * std::pow(H, p4);
    }
};
constexpr HardwoodEquation kHwDso{0.14637, 0.92508, 0.08674, 1.0342, 0.92508};
constexpr HardwoodEquation kHwDsi{0.1181, 0.93352, 0.07592, 1.02566, 0.93352};
constexpr HardwoodEquation kHwGto{0.32369, 0.92257, 0.0855, 1.20016, 0.92257};
constexpr HardwoodEquation kHwGtf{0.3608, 0.91403, 0.09108, 1.20108, 0.91403};
constexpr HardwoodEquation kHwDto{0.18743, 0.91488, 0.05327, 1.17721, 0.91488};
constexpr HardwoodEquation kHwDtf{0.20334, 0.9085, 0.056, 1.1774, 0.9085};

}  // namespace

RegionalWeights RegionalWeightEquations(int selector, double D, double H)
{
    RegionalWeights w;
    if (!(H >= 4.5) || !(D > 0.0) || !std::isfinite(D) || !std::isfinite(H))
        return w;
    if (selector >= 0 && selector <= 4) {
        const PineSet& set = kPineSets[selector];
        const PineSet& s14 = kPineSets[3];
        const double Gso = set.Gso(D, H);
        const double Dsi = set.Dsi(D, H);
        double Gsi = 0.0;
        double Gto = 0.0, Gti = 0.0, Dti = 0.0, Gtf = 0.0;
        if (selector == 4) {
            Gsi = set.Gsi(D, H);
            Gto = kWholeTree15[0](D, H);
            Gti = kWholeTree15[1](D, H);
            Dti = kWholeTree15[2](D, H);
            Gtf = kWholeTree15[3](D, H);
        } else {
            const double Gso14 = s14.Gso(D, H), Gsi14 = s14.Gsi(D, H), Dsi14 = s14.Dsi(D, H);
            Gsi = set.gsiRule == 1 ? 0.85 * Dsi * Gsi14 / Dsi14 : set.Gsi(D, H);
            Gto = kWholeTree14[0](D, H);
            Gti = kWholeTree14[1](D, H);
            Dti = kWholeTree14[2](D, H);
            Gtf = kWholeTree14[3](D, H);
            if (selector != 3) {
                Gto *= Gso / Gso14;
                Gtf *= Gso / Gso14;
                Gti *= Gsi / Gsi14;
                Dti *= Dsi / Dsi14;
            }
        }
        w.Bole = std::max(0.0, Gso - Gsi) / (1.0 + set.Mb / 100.0) + Dsi;
        w.StemWood = Dsi;
        w.Crown = std::max(0.0, std::max(0.0, Gto - Gso) - std::max(0.0, Gti - Gsi)) / (1.0 + set.Mc / 100.0) +
                  std::max(0.0, Dti - Dsi);
        w.Foliage = Gtf < Gto ? 0.0 : (Gtf - Gto) / (1.0 + set.Mf / 100.0);
    } else {
        const double Dso = kHwDso(D, H), Dto = kHwDto(D, H);
        w.Bole = Dso;
        w.StemWood = kHwDsi(D, H);
        w.Crown = Dto - Dso;
        w.Foliage = kHwGtf(D, H) < kHwGto(D, H) ? 0.0 : kHwDtf(D, H) - Dto;
    }
    w.Bole = Finite(w.Bole);
    w.StemWood = Finite(w.StemWood);
    w.Crown = std::max(0.0, Finite(w.Crown));
    w.Foliage = Finite(w.Foliage);
    return w;
}

NationalScaleWeights NationalScaleTreeWeights(int code, double dbhInches)
{
    NationalScaleWeights w;
    const double d = 2.54 * dbhInches;
    if (code < 1 || code > 10 || !(d > 0.0) || !std::isfinite(d))
        return w;
    const GroupParameters& p = kJenkinsGroups[code - 1];
    const auto& ratios = code <= 4 ? kHardwoodRatios : kSoftwoodRatios;
    w.Total = Finite(kPoundsPerKilogram * std::exp(p.b0 + p.b1 * std::log(d)));
    auto part = [&](int k) { return Finite(w.Total * std::exp(ratios[k][0] + ratios[k][1] / d)); };
    w.Foliage = part(0);
    w.CoarseRoots = part(1);
    w.StemBark = part(2);
    w.StemWood = part(3);
    return w;
}

void CCruiseCalc::ComputeTreeWeights(int mode)
{
    const int c = mode > 0 ? 1 : ProductCategory;
    if (c < 1 || c > 4)
        return;
    const int k = c - 1;
    const int code = WeightSystem[k];
    double* v = TreeWeightValues;
    if (code == 0) {
        const double s = WeightPerCubicFoot[k] * (WeightPerCubicIsInsideBark[k] ? v[12] : v[11]);
        const double foliage = FoliagePercent[k] * s / 100.0;
        const double bark = StemBarkPercent[k] * s / 100.0;
        const double branches = BranchPercent[k] * s / 100.0;
        const double stump = StumpPercent[k] * s / 100.0;
        v[2] = foliage;
        v[3] = branches;
        v[5] = s;
        v[6] = s - bark;
        v[7] = stump;
        v[9] = RootPercent[k] * (s + branches + stump + foliage) / 100.0;
    } else if (code <= 10) {
        const NationalScaleWeights n = NationalScaleTreeWeights(code, Dbh);
        v[2] = n.Foliage;
        v[3] = n.Total - n.Foliage - n.StemBark - n.StemWood;
        v[5] = n.StemWood + n.StemBark;
        v[6] = n.StemWood;
        v[9] = n.CoarseRoots;
    } else {
        const RegionalWeights r = RegionalWeightEquations(code - 11, Dbh, TotalHeight);
        v[2] = r.Foliage;
        v[3] = r.Crown;
        v[5] = r.Bole;
        v[6] = r.StemWood;
        v[9] = (r.Bole + r.Crown + r.Foliage) * RootPercent[k] / 100.0;
    }
    // A weight that cannot be computed counts as none rather than spoiling the sums.
    for (int i = 0; i < 22; ++i)
        v[i] = Finite(v[i]);
    for (int i = 1; i < 22; ++i) {
        v[i] *= v[0];
        if (i != 1 && i != 11 && i != 12)
            v[i] /= 2000.0;
    }
}
