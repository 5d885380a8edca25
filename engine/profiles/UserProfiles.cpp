#include "engine/profiles/UserProfiles.h"

#include "engine/CruiseCalc.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

UserProfileRow UserProfileTable[kUserProfileRowCount];


const std::uint8_t UserFormClassFlags[48] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // 0-9
    1, 1, 0, 1, 1, 0, 0, 0, 1, 0,  // 10-19
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 20-29
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 30-39
    0, 0, 0, 1, 1, 1, 1, 1,        // 40-47
};

int UserFormClassFlag(int form) {
    if (form < 0) form = -form;
    return form < 48 ? UserFormClassFlags[form] : 0;
}

void DecodeUserProfileOptions(std::int32_t word, UserProfileSwitches& switches) {
    const auto bits = static_cast<std::uint32_t>(word);
    switches.FormClassHeight = static_cast<float>(((bits >> 5) & 0x7FFFU) / 100.0);
    switches.InsideBarkOnOutsideDbh = static_cast<int>((bits >> 23) & 1U);
}

bool IsUserProfileRow(int k) { return k >= 0 && k < kUserProfileRowCount; }

int SelectUserProfileRow(int k, UserProfileSwitches& switches) {
    if (!IsUserProfileRow(k)) return -1;
    const UserProfileRow& row = UserProfileTable[k];
    int form = row.UserProfileFormNumber;
    if (form < 0) {
        switches.SquareRoot = 1;
        // The most negative int has no absolute value; no form is that large.
        form = form == INT32_MIN ? INT32_MAX : -form;
    }
    DecodeUserProfileOptions(row.UserProfileOptionWord, switches);
    return form;
}

bool UserProfileFormHasEvaluator(int form) {
    return (form >= 1 && form <= 14) || (form >= 16 && form <= 32) || form == 51 || form == 52;
}

bool UserProfileFormHasDbhib(int form) { return form >= 1 && form <= 53; }

namespace {

constexpr double kBreastHeight = 4.5;
constexpr double kDefaultFormClassHeight = 17.3;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;

// What every form needs of the tree and the side evaluated.
struct Side {
    bool inside = false;
    const double* c = nullptr;  // the side's coefficient set
    double D = 0, H = 0, FC = 0, h = 0;
    double z = 0, A = 0;
    double Dib = 0;  // a + b D of the row
    double S = 0;    // D outside bark, Dib inside bark
    double Hf = 0, F = 0;
    double formClassLine[2] = {0, 0};
    bool root = false;
    bool onOutsideDbh = false;
};

double Finish(double v, bool root) {
    if (!(v >= 0.0)) v = 0.0;
    return root ? std::sqrt(v) : v;
}

double Square(double x) { return x * x; }

// ---- segmented polynomial joined at breast height (forms 1-12) ----

double Pk(int k, double x, double A) {
    const double Ak = std::pow(A, k);
    return (std::pow(x, k) - 1.0) - (Ak - 1.0) * (x - 1.0) / (A - 1.0);
}
double Qk(int k, double z, double A) {
    const double Ak = std::pow(A, k);
    return (z - A) * (k * std::pow(A, k - 1) - (Ak - 1.0) / (A - 1.0));
}
double Lk(int k, double z, double A) {
    return (std::pow(z, k) - std::pow(A, k)) - k * std::pow(A, k - 1) * (z - A);
}

struct PolyTerms {
    int lowerPowers[2];
    int lowerCount;
    int upperPowers[4];
    int upperCount;
};

double BreastHeightPolynomial(const Side& s, const PolyTerms& t) {
    const double* c = s.c;
    int ci = 0;
    double v = 0.0;
    if (s.z > s.A) {
        ci = t.lowerCount;
        v = (s.z - 1.0) / (s.A - 1.0);
        for (int i = 0; i < t.upperCount; ++i) v += c[ci++] * Pk(t.upperPowers[i], s.z, s.A);
    } else {
        v = 1.0 + (s.z - s.A) / (s.A - 1.0);
        for (int i = 0; i < t.lowerCount; ++i) v += c[ci++] * Lk(t.lowerPowers[i], s.z, s.A);
        for (int i = 0; i < t.upperCount; ++i) v += c[ci++] * Qk(t.upperPowers[i], s.z, s.A);
    }
    return s.S * Finish(v, s.root);
}

double FormClassTarget(const Side& s) {
    double e0 = s.inside ? (s.formClassLine[0] + s.formClassLine[1] * s.FC) / 100.0 : s.FC / 100.0;
    return s.root ? e0 * e0 : e0;
}

double FormClassPolynomial(const Side& s, int lowerCount) {
    const double* c = s.c;
    const double N = Pk(2, s.F, s.A);
    if (N == 0.0) return 0.0;  // form-class point at breast height or at the tip
    const double e = FormClassTarget(s) - (s.F - 1.0) / (s.A - 1.0);
    const int upper = lowerCount;  // first upper-stem coefficient
    double v = 0.0;
    if (s.z > s.A) {
        const double lambda = Pk(2, s.z, s.A) / N;
        v = (s.z - 1.0) / (s.A - 1.0) + lambda * e;
        for (int k = 3; k <= 5; ++k)
            v += c[upper + k - 3] * (Pk(k, s.z, s.A) - lambda * Pk(k, s.F, s.A));
    } else {
        const double lambda = Qk(2, s.z, s.A) / N;
        v = 1.0 + (s.z - s.A) / (s.A - 1.0) + lambda * e;
        for (int i = 0; i < lowerCount; ++i) v += c[i] * Lk(2 + i, s.z, s.A);
        for (int k = 3; k <= 5; ++k)
            v += c[upper + k - 3] * (Qk(k, s.z, s.A) - lambda * Pk(k, s.F, s.A));
    }
    return s.S * Finish(v, s.root);
}

// ---- two-join polynomials (forms 13, 14, 18, 25) and free joins (16, 17) ----

double TwoJoinG(double z, double c0, double c1, const double* c) {
    const double j1 = c[4], j2 = c[5];
    double T1 = 0.0, T2 = 0.0;
    if (z <= j1) {
        T1 = Square(j1 - z);
        T2 = Square(j2 - z);
    } else if (z <= j2) {
        T2 = Square(j2 - z);
    }
    return c0 * (z - 1.0) + c1 * (z * z - 1.0) + c[2] * T1 + c[3] * T2;
}

// Form 18's scale diameter of the side.
double Form18Scale(const Side& s) {
    if (!s.inside || s.onOutsideDbh) return s.D;
    return std::max(s.Dib, 0.01);
}

double Form18At(const Side& s, double z) {
    return Form18Scale(s) * Finish(TwoJoinG(z, s.c[0], s.c[1], s.c), s.root);
}

double Form13(const Side& s) {
    // Re-solve c0 so the profile passes through its breast-height target.
    double t = 1.0;
    double scale = s.D;
    if (s.inside) {
        const double g = std::max(s.Dib, 0.01);
        if (s.onOutsideDbh) {
            t = g / s.D;
        } else {
            scale = g;
        }
    }
    // Form 18's value at breast height as a fraction of its own scale, in the
    // same (squared under the switch) space as G.
    double r = Form18At(s, s.A) / Form18Scale(s);
    if (s.root) {
        r *= r;
        t *= t;
    }
    const double c0 = s.c[0] + (t - r) / (s.A - 1.0);
    return scale * Finish(TwoJoinG(s.z, c0, s.c[1], s.c), s.root);
}

double Form14(const Side& s) {
    double t = 1.0, f = s.FC / 100.0, scale = s.D;
    if (s.inside) {
        const double g = std::max(s.Dib, 0.01);
        const double q = g / s.D;
        if (s.onOutsideDbh) {
            t = q;
            f = (s.FC / 100.0) * q;
        } else {
            f = (s.formClassLine[0] + s.formClassLine[1] * s.FC) / 100.0;
            scale = g;
        }
    }
    const double own = Form18Scale(s);
    double r = Form18At(s, s.A) / own;
    double sv = Form18At(s, s.F) / own;
    if (s.root) {
        f *= f;
        sv *= sv;
        r *= r;
        t *= t;
    }
    const double a1 = s.A - 1.0, a2 = s.A * s.A - 1.0, f1 = s.F - 1.0, f2 = s.F * s.F - 1.0;
    const double den = a1 * f1 * (a1 - f1);
    if (den == 0.0) return 0.0;  // form-class point at breast height or at the tip
    const double c1 = (f1 * ((t - r) + s.c[1] * a2) + a1 * ((sv - f) - s.c[1] * f2)) / den;
    const double c0 = ((t + a2 * (s.c[1] - c1) - r) + s.c[0] * a1) / a1;
    return scale * Finish(TwoJoinG(s.z, c0, c1, s.c), s.root);
}

double Form16(const Side& s) {
    const double* c = s.c;
    const double J = c[5], z = s.z;
    double t0 = 0, t1 = 0, t2 = z - 1.0, t3, t4;
    if (z <= J) {
        t0 = (z * z - J * J) - 2.0 * J * (z - J);
        t1 = (z * z * z - J * J * J) - 3.0 * J * J * (z - J);
        t3 = (J * J - 1.0) + 2.0 * J * (z - J);
        t4 = (J * J * J - 1.0) + 3.0 * J * J * (z - J);
    } else {
        t3 = z * z - 1.0;
        t4 = z * z * z - 1.0;
    }
    const double v = c[0] * t0 + c[1] * t1 + c[2] * t2 + c[3] * t3 + c[4] * t4;
    return s.S * Finish(v, s.root);
}

double FreeJoinScale(const Side& s) {
    if (!s.inside || s.onOutsideDbh) return s.D;
    return s.Dib;
}

double Form17(const Side& s) {
    const double* c = s.c;
    const double J1 = c[7], J2 = c[8], z = s.z;
    double t[7] = {0, 0, 0, 0, 0, 0, 0};
    if (z <= J2) {
        t[5] = (J2 * J2 - 1.0) + 2.0 * J2 * (z - J2);
        t[6] = (J2 * J2 * J2 - 1.0) + 3.0 * J2 * J2 * (z - J2);
    }
    if (z <= J1) {
        t[0] = (z * z - J1 * J1) - 2.0 * J1 * (z - J1);
        t[1] = (z * z * z - J1 * J1 * J1) - 3.0 * J1 * J1 * (z - J1);
        t[2] = (J1 * J1 - J2 * J2) - 2.0 * J2 * (J1 - J2) + 2.0 * (J1 - J2) * (z - J1);
        t[3] = (J1 * J1 * J1 - J2 * J2 * J2) - 3.0 * J2 * J2 * (J1 - J2) +
               3.0 * (J1 * J1 - J2 * J2) * (z - J1);
        t[4] = z - 1.0;
    } else if (z <= J2) {
        t[2] = (z * z - J2 * J2) - 2.0 * J2 * (z - J2);
        t[3] = (z * z * z - J2 * J2 * J2) - 3.0 * J2 * J2 * (z - J2);
        t[4] = (z - 1.0) - 2.0 * J2 * (J1 - J2);
    } else {
        t[4] = z - 1.0;
        t[5] = z * z - 1.0;
        t[6] = z * z * z - 1.0;
    }
    double v = 0.0;
    for (int i = 0; i < 7; ++i) v += c[i] * t[i];
    return FreeJoinScale(s) * Finish(v, s.root);
}

double Form25(const Side& s) {
    const double* c = s.c;
    double j1 = c[6], j2 = c[7];
    if (j1 > j2) j1 = j2 = (j1 + j2) / 2.0;
    const double z = s.z;
    double T1 = 0, T2 = 0, T3 = 0, T4 = 0;
    if (z <= j1) {
        T1 = Square(j1 - z);
        T3 = T1 * (j1 - z);
    }
    if (z <= j2) {
        T2 = Square(j2 - z);
        T4 = T2 * (j2 - z);
    }
    const double v = c[0] * (z - 1.0) + c[1] * (z * z - 1.0) + c[2] * T1 + c[3] * T2 + c[4] * T3 + c[5] * T4;
    return FreeJoinScale(s) * Finish(v, s.root);
}

// ---- forms 19-24, 26, 27, 51, 52 ----

double Form19(const Side& s) {
    const double S = s.S;
    double Fd, K;
    if (s.inside) {
        Fd = (s.formClassLine[0] + s.formClassLine[1] * s.FC) * s.Dib / 100.0;
        K = s.Dib * s.Dib * s.D;
        if (Fd <= 1.0 || s.Dib < 1.5) return 0.0;
    } else {
        Fd = s.FC * s.D / 100.0;
        K = s.D * s.D * s.D;
    }
    const double H = s.H, Hf = s.Hf, h = s.h;
    if (Hf >= H) {
        if (Hf == kBreastHeight) return 0.0;
        const double d = Fd + (S - Fd) * (H - h) / (Hf - kBreastHeight);
        return d > 0.0 ? d : 0.0;
    }
    auto R = [H](double x, double p) { return std::pow(1.0 - x / H, p); };
    const double* c = s.c;
    double d2;
    if (h < kBreastHeight) {
        d2 = S * S * (1.0 + (c[1] + c[2] / K) * (R(h, c[0]) - R(kBreastHeight, c[0])) / (1.0 - R(kBreastHeight, c[0])));
    } else if (h <= Hf) {
        d2 = S * S - (S * S - Fd * Fd) * (R(kBreastHeight, c[3]) - R(h, c[3])) /
                         (R(kBreastHeight, c[3]) - R(Hf, c[3]));
    } else {
        const double q = (h - Hf) / (H - Hf);
        d2 = c[4] * Square(q - 1.0);
        if (h < Hf + c[5] * (H - Hf)) d2 += (1.0 - c[4]) / (c[5] * c[5]) * Square(c[5] - q);
        d2 *= Fd * Fd;
    }
    return d2 > 0.0 ? std::sqrt(d2) : 0.0;
}

double PowerForms(const Side& s, int form) {
    if (s.h <= kBreastHeight) {
        // Fixed butt swell, in single precision like the rest of the stem values.
        const float swell = 1.0F + 0.1F * (4.5F - static_cast<float>(s.h)) / 4.0F;
        return static_cast<float>(s.S) * swell;
    }
    // At and above the tip there is no stem (the powers below have no real
    // value beyond it).
    if (s.h >= s.H) return 0.0;
    const double* c = s.c;
    const double r = s.h / kBreastHeight;
    const double q = (s.H - s.h) / (s.H - kBreastHeight);
    double v;
    switch (form) {
        case 20: v = std::pow(r, 2.0 - c[0]) * q; break;
        case 21:
        case 22: v = std::pow(q, c[0]); break;
        default: v = std::pow(r, 2.0 - c[0]) * std::pow(q, c[1]); break;
    }
    return s.S * Finish(v, s.root);
}

double Form24(const Side& s) {
    const double* c = s.c;
    const double k = c[0] * std::pow(s.H, c[1]);
    if (k == 0.0) return 0.0;
    double v;
    if (s.h >= s.H) {
        v = 0.0;
    } else if (s.h <= 0.0) {
        v = 1.570796327 / k;
    } else {
        const double base = std::log(1.0 - std::pow(1.0 - kBreastHeight / s.H, c[2]));
        if (base == 0.0) return 0.0;
        v = std::atan(-std::log(1.0 - std::pow(1.0 - s.h / s.H, c[2])) * (-std::tan(k) / base)) / k;
    }
    return s.S * Finish(v, s.root);
}

double CubeRootForms(const Side& s, int form) {
    const double* c = s.c;
    const double Sp = std::max(s.inside ? s.Dib : s.D, 0.1);
    const double Hp = std::max(s.H, s.inside ? 0.1 : 0.5);
    const double hp = std::min(std::max(s.h, 0.0), Hp);
    const double z = hp / Hp;
    const double Q = 1.0 - std::cbrt(z);
    double p = kBreastHeight / Hp;
    if (p >= 0.9999999) p = 0.0000001;
    const double X = Q / (1.0 - std::cbrt(p));
    const double z4 = z * z * z * z;
    double E;
    if (form == 26) {
        E = c[3] * z4 + c[4] * std::exp(-Sp / Hp) + c[5] * std::pow(X, 0.1) + c[6] / Sp + c[7] * std::pow(Hp, Q) +
            c[8] * X;
    } else {
        E = c[3] + c[4] * z4 + c[5] * std::exp(-Sp / Hp) + c[6] * std::pow(X, 0.1) + c[7] / Sp +
            c[8] * std::pow(Hp, Q) + c[9] * X;
    }
    double v = std::fabs(c[0] * std::pow(Sp, c[1]) * std::pow(Hp, c[2]) * std::pow(X, E));
    if (s.root) v = std::sqrt(v);
    return static_cast<float>(Sp * v);
}

double Form51(const Side& s) {
    const double* c = s.c;
    // No stem above the tip; below the ground the butt value.
    if (s.z > 1.0) return 0.0;
    const double z = std::max(s.z, 0.0);
    const double K = c[5] * std::pow(s.D, c[6]) * std::pow(c[7], s.D);
    const double X = (1.0 - std::sqrt(z)) / (1.0 - std::sqrt(c[8]));
    const double E = c[0] * z * z + c[1] * std::log(z + 0.0001) + c[2] * std::sqrt(z) + c[3] * std::exp(z) +
                     c[4] * s.D / s.H;
    return s.D * Finish(K * std::pow(X, E), s.root);
}

double Form52(const Side& s) {
    const double* c = s.c;
    const double z = std::max(s.z, 0.01);
    const double sinZ = std::sin(kHalfPi * z);
    double X = std::log(sinZ) / std::log(std::sin(kHalfPi * s.A));
    if (!(X >= DBL_MIN)) X = DBL_MIN;
    const double E = c[0] + c[1] * sinZ + c[2] * std::cos(kThreeHalfPi * z) + c[3] * sinZ / z + c[4] * s.D +
                     c[5] * z * std::sqrt(s.D) + c[6] * z * std::sqrt(s.H);
    double v = std::pow(X, E);
    if (s.root) v = std::sqrt(v);
    return s.S * v;
}

double EvaluateForm(const Side& s, int form) {
    static const PolyTerms kPoly[4] = {
        {{2, 3}, 2, {2, 3, 0, 0}, 2},  // forms 1, 2
        {{2, 3}, 2, {2, 3, 4, 5}, 4},  // forms 3, 4
        {{2, 0}, 1, {2, 3, 0, 0}, 2},  // forms 5, 6
        {{2, 0}, 1, {2, 3, 4, 5}, 4},  // forms 7, 8
    };
    const bool breastHeightForm = (form >= 1 && form <= 14) || (form >= 20 && form <= 24) || form == 52;
    // These forms divide by (breast height - total height); a tree no taller
    // than breast height has no profile of them.
    if (breastHeightForm && s.H <= kBreastHeight && !(form >= 20 && form <= 23)) return 0.0;
    switch (form) {
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
            return BreastHeightPolynomial(s, kPoly[(form - 1) / 2]);
        case 9: case 10: return FormClassPolynomial(s, 2);
        case 11: case 12: return FormClassPolynomial(s, 1);
        case 13: return Form13(s);
        case 14: return Form14(s);
        case 16: return Form16(s);
        case 17: return Form17(s);
        case 18: return Form18Scale(s) * Finish(TwoJoinG(s.z, s.c[0], s.c[1], s.c), s.root);
        case 19: return Form19(s);
        case 20: case 21: case 22: case 23: return PowerForms(s, form);
        case 24: return Form24(s);
        case 25: return Form25(s);
        case 26: case 27: return CubeRootForms(s, form);
        case 51: return Form51(s);
        case 52: return Form52(s);
        default: return 0.0;  // 28-32: empty forms
    }
}

double Evaluate(int k, const UserProfileTree& tree, float h, bool inside, const UserProfileSwitches& switches) {
    if (!IsUserProfileRow(k)) return 0.0;
    const UserProfileRow& row = UserProfileTable[k];
    int form = row.UserProfileFormNumber;
    form = form < 0 ? (form == INT32_MIN ? INT32_MAX : -form) : form;
    if (!UserProfileFormHasEvaluator(form)) return 0.0;
    Side s;
    s.inside = inside;
    s.c = inside ? row.UserInsideBarkCoefficients : row.UserOutsideBarkCoefficients;
    s.D = tree.Dbh;
    s.H = tree.TotalHeight;
    s.FC = tree.FormClass;
    s.h = h;
    // A tree without dbh or height has no stem to describe.
    if (!(s.D > 0.0) || !(s.H > 0.0)) return 0.0;
    s.z = s.h / s.H;
    s.A = kBreastHeight / s.H;
    s.Dib = row.UserInsideBarkDbhLine[0] + row.UserInsideBarkDbhLine[1] * s.D;
    s.S = inside ? s.Dib : s.D;
    s.Hf = switches.FormClassHeight > 0.0F ? static_cast<double>(switches.FormClassHeight) : kDefaultFormClassHeight;
    s.F = s.Hf / s.H;
    s.formClassLine[0] = row.UserFormClassLine[0];
    s.formClassLine[1] = row.UserFormClassLine[1];
    s.root = switches.SquareRoot != 0;
    s.onOutsideDbh = switches.InsideBarkOnOutsideDbh != 0;
    const double d = EvaluateForm(s, form);
    // Never hand a tally a value that is not a number.
    return std::isfinite(d) ? d : 0.0;
}

}  // namespace

double EvaluateUserProfileDob(int k, const UserProfileTree& tree, float h, const UserProfileSwitches& switches) {
    return Evaluate(k, tree, h, false, switches);
}

double EvaluateUserProfileDib(int k, const UserProfileTree& tree, float h, const UserProfileSwitches& switches) {
    return Evaluate(k, tree, h, true, switches);
}

double EvaluateUserProfileDbhib(int k, float dbh) {
    if (!IsUserProfileRow(k)) return 0.0;
    const UserProfileRow& row = UserProfileTable[k];
    const double d = row.UserInsideBarkDbhLine[0] + row.UserInsideBarkDbhLine[1] * static_cast<double>(dbh);
    return d > 0.0 ? d : 0.0;
}

// ---- the current tree's user equations ----

double CCruiseCalc::UserProfileDob(int row, float h) {
    return EvaluateUserProfileDob(row, UserProfileTree{Dbh, TotalHeight, FormClass}, h, UserSwitches);
}

double CCruiseCalc::UserProfileDib(int row, float h) {
    return EvaluateUserProfileDib(row, UserProfileTree{Dbh, TotalHeight, FormClass}, h, UserSwitches);
}

float CCruiseCalc::UserProfileDbhib(int row) { return static_cast<float>(EvaluateUserProfileDbhib(row, Dbh)); }
