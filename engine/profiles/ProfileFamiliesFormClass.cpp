// Mesavage and Behre form-class profile functions (numbers 94-121 and 245).
// The Mesavage families work inside bark and add bark for outside bark; the
// Behre families work outside bark and remove it for inside bark.
#include <algorithm>
#include <cmath>

#include "engine/CruiseCalc.h"
#include "core/CruiseCodes.h"
#include "engine/profiles/ProfileFamilyMath.h"
#include "engine/profiles/ProfileTablesBuiltIn.h"
#include "engine/profiles/StemProfile.h"

using profile_math::NonNegative;

namespace {

// floor/trunc of v held within lo..hi; a value that is not a number takes lo.
int HeldIndex(double v, int lo, int hi)
{
    if (!(v > lo))
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int>(v);
}

bool NoStem(float dbh, float totalHeight)
{
    return profile_math::IsDegenerateTree(dbh, totalHeight);
}

}  // namespace

float CCruiseCalc::BarkRatioDbhib(int row)
{
    if (row < 0 || row >= kBarkRatioRows)
        return RefuseProfileFunction("bark ratio", row);
    if (row == kSpeciesBarkRatioRow)
        RefreshBarkRatioRow100();
    return NonNegative(Dbh / (1.0 + BarkRatios[row]));
}

// ---- Mesavage function, numbers 94-99 and 118 ----

float CCruiseCalc::MesavageFunctionDib(int row, float h)
{
    if (row < 0 || row >= kBarkRatioRows)
        return RefuseProfileFunction("Mesavage function", row);
    const double Di = BarkRatioDbhib(row);
    if (NoStem(Dbh, TotalHeight))
        return 0.0f;
    const double FC = FormClass;
    if (h > 17.0f) {
        const double x = h - 0.5;
        double T = TotalHeight - 0.5;
        if (x > T)
            T = x;
        return NonNegative(Di * FC / 100.0 + 0.5656225 - 0.068778 * Dbh + 0.00027 * T * T - 0.00154 * x * x);
    }
    return NonNegative(Di * (FC + (100.0 - FC) * (17.0 - h) / 12.5) / 100.0);
}

float CCruiseCalc::MesavageFunctionDob(int row, float h)
{
    if (row < 0 || row >= kBarkRatioRows)
        return RefuseProfileFunction("Mesavage function", row);
    const double Di = BarkRatioDbhib(row);
    if (NoStem(Dbh, TotalHeight))
        return 0.0f;
    const double r = BarkRatios[row];
    const double FC = FormClass;
    double v;
    if (h > 17.0f) {
        const double x = h - 0.5;
        double T = TotalHeight - 0.5;
        if (h > T)
            T = h;
        v = Di * FC / 100.0 + 0.5656225 - 0.068778 * Dbh + 0.00027 * T * T - 0.00154 * x * x;
    } else {
        v = Di * (FC + (100.0 - FC) * (17.0 - h) / 12.5) / 100.0;
    }
    return NonNegative(static_cast<double>(NonNegative(v)) * (1.0 + r));
}

// ---- Mesavage upper-log taper table, numbers 100-105 and 119 ----

float CCruiseCalc::MesavageTableDib(int row, float h)
{
    if (row < 0 || row >= kBarkRatioRows)
        return RefuseProfileFunction("Mesavage taper table", row);
    const double Di = BarkRatioDbhib(row);
    if (NoStem(Dbh, TotalHeight) || !std::isfinite(h))
        return 0.0f;
    const double D = Dbh, FC = FormClass;
    if (h <= 17.3f) {
        if (SpecialConvention == SpecialConvention2 || SpecialConvention == SpecialConvention3)
            return NonNegative(D - (D - Di * FC / 100.0) * (h - 0.5) / 16.8);
        return NonNegative(Di * (FC + (100.0 - FC) * (17.3 - h) / 12.799999) / 100.0);
    }
    const int k = HeldIndex(std::floor(D / 2.0 + 0.5) - 2.0, 0, kMesavageTaperClasses - 1);
    const int L = HeldIndex(std::floor((TotalHeight - 17.3) / 16.0), 0, 4);
    const int base = L * (L + 1) / 2;
    const double logs = std::floor((h - 17.3) / 16.0);
    double d = Di * FC / 100.0;
    double top = 17.3;
    int i = 0;
    for (; i < L && i < logs && d > 0.0; ++i) {
        const int column = HeldIndex(base + i, 0, kMesavageTaperColumns - 1);
        d -= MesavageUpperLogTaper[k][column] / 10.0;
        top += 16.0;
    }
    // From the L-th log on every log takes the same taper, so the rest of the
    // walk is taken in one step: a wild diameter or form class must not make
    // it run (and count) for billions of logs.
    if (d > 0.0 && i < logs) {
        const int column = HeldIndex(base + L, 0, kMesavageTaperColumns - 1);
        const double perLog = MesavageUpperLogTaper[k][column] / 10.0;
        const double walked = std::min(logs - i, std::ceil(d / perLog));
        d -= walked * perLog;
        top += 16.0 * walked;
    }
    if (d > 0.0 && h > top) {
        const int column = HeldIndex(base + logs, 0, kMesavageTaperColumns - 1);
        d -= (h - top) * MesavageUpperLogTaper[k][column] / 10.0 / 16.0;
    }
    return NonNegative(d);
}

float CCruiseCalc::MesavageTableDob(int row, float h)
{
    const float dib = MesavageTableDib(row, h);
    if (row < 0 || row >= kBarkRatioRows)
        return dib;
    return NonNegative(dib * (1.0 + BarkRatios[row]));
}

// ---- Behre hyperbola, numbers 106-117, 120 and 121 ----

namespace {

struct BehreShape {
    double a, b, m;
};

}  // namespace

static float BehreDob(CCruiseCalc& c, float h, bool longVariant)
{
    if (!(c.Dbh > 0.0f) || !std::isfinite(c.Dbh))
        return 0.0f;
    const bool convention28 = c.SpecialConvention == SpecialConvention28;
    double E = longVariant ? (convention28 ? 32.0 : 33.0) : (convention28 ? 16.0 : 17.0);
    double Ht = c.MeasurementTopOut < 0.0f ? c.TotalHeight : c.MerchHeight;
    if (convention28 && c.RecordedPulpwoodHeight > 0.0f) {
        Ht = c.RecordedPulpwoodHeight;
        if (!longVariant)
            E = 17.0;
    }
    // A tree whose top is at or below breast height has no stem to shape.
    if (!(Ht > 4.5))
        return 0.0f;
    const double D = c.Dbh, FC = c.FormClass;
    if (h > E) {
        // A top at or below the form point leaves no stem above it.
        if (!(Ht > E))
            return 0.0f;
        BehreShape s = longVariant ? BehreShape{0.625, 1.875, 0.6} : BehreShape{0.9, 1.1, 0.5};
        if (c.BehreTopRatio >= 0.0f && c.BehreTopRatio < 1.0f && c.BehreA > 0.0f) {
            s.m = c.BehreTopRatio;
            s.a = c.BehreA;
            s.b = 1.0 / (1.0 - s.m) - s.a;
        }
        const double F = FC * D / 100.0;
        const double sr = (Ht - h) / (Ht - E);
        return NonNegative(F * (sr / (s.a * sr + s.b) + s.m));
    }
    return NonNegative(D * (FC + (100.0 - FC) * (E - h) / (E - 4.5)) / 100.0);
}

float CCruiseCalc::Behre32Dob(int row, float h)
{
    if (row < 0 || row >= kBarkRatioRows)
        return RefuseProfileFunction("Behre hyperbola", row);
    if (row == kSpeciesBarkRatioRow)
        RefreshBarkRatioRow100();
    return BehreDob(*this, h, true);
}

float CCruiseCalc::Behre16Dob(int row, float h)
{
    if (row < 0 || row >= kBarkRatioRows)
        return RefuseProfileFunction("Behre hyperbola", row);
    if (row == kSpeciesBarkRatioRow)
        RefreshBarkRatioRow100();
    return BehreDob(*this, h, false);
}

float CCruiseCalc::Behre32Dib(int row, float h)
{
    const float dob = Behre32Dob(row, h);
    if (row < 0 || row >= kBarkRatioRows)
        return dob;
    return NonNegative(dob / (1.0 + BarkRatios[row]));
}

float CCruiseCalc::Behre16Dib(int row, float h)
{
    const float dob = Behre16Dob(row, h);
    if (row < 0 || row >= kBarkRatioRows)
        return dob;
    return NonNegative(dob / (1.0 + BarkRatios[row]));
}

// ---- Special Mesavage rule, number 245 ----

float ButtLogTaperIncrement(float dbh, float formClassOutsideBark, float height)
{
    double h = height;
    if (!(h >= 0.5))
        h = 0.5;
    if (h > 16.5)
        h = 16.5;
    const int j = HeldIndex(std::trunc(formClassOutsideBark + 0.5) - 78.0, 0, kButtLogFormClasses - 1);
    const int i = HeldIndex(std::trunc(dbh + 0.5) - 16.0, 0, kButtLogDbhColumns - 1);
    const float* w = ButtLogTaperTable[j * kButtLogDbhColumns + i].w;
    const int k = HeldIndex(std::floor((16.5 - h) / 2.0), 0, 8);
    double S = 0.0, g = w[3];
    switch (k) {
    case 0: S = 0.0; g = w[3]; break;
    case 1: S = w[3]; g = w[2]; break;
    case 2: S = w[3] + w[2]; g = w[1]; break;
    case 3: S = w[3] + w[2] + w[1]; g = w[0]; break;
    default: S = w[3] + w[2] + w[1] + (k - 3) * static_cast<double>(w[0]); g = w[0]; break;
    }
    return static_cast<float>(S + (16.5 - h - 2.0 * k) * g / 2.0);
}

float CCruiseCalc::SpecialMesavageDbhib(int)
{
    return BarkRatioDbhib(kSpeciesBarkRatioRow);
}

float CCruiseCalc::SpecialMesavageDib(int, float h)
{
    if (PlotSpecialConvention != SpecialConvention25)
        return MesavageFunctionDib(kSpeciesBarkRatioRow, h);
    const double Di = BarkRatioDbhib(kSpeciesBarkRatioRow);
    if (NoStem(Dbh, TotalHeight) || !std::isfinite(h))
        return 0.0f;
    const double FC = FormClass;
    const float FCo = FormClassToOutsideBarkBasis(FormClass);
    if (h > 16.5f) {
        const double logs = std::floor((h - 16.5) / 16.0);
        const double perLog = FCo <= 83.5f ? 1.56 : 1.6;
        double d = Di * FC / 100.0;
        double top = 16.5;
        for (int i = 0; i < logs && d > 0.0; ++i) {
            d -= perLog;
            top += 16.0;
        }
        if (d > 0.0 && h > top)
            d -= (h - top) * 1.25 / 16.0;
        return NonNegative(d);
    }
    return NonNegative(Di * FC / 100.0 + ButtLogTaperIncrement(Dbh, FCo, h));
}

float CCruiseCalc::SpecialMesavageDob(int row, float h)
{
    if (PlotSpecialConvention != SpecialConvention25)
        return MesavageFunctionDob(kSpeciesBarkRatioRow, h);
    const float dib = SpecialMesavageDib(row, h);
    return NonNegative(dib * (1.0 + BarkRatios[kSpeciesBarkRatioRow]));
}
