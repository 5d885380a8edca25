#pragma once
// Small helpers shared by the built-in profile families.
#include <cmath>
#include <cstring>

namespace profile_math {

// A diameter that could not be computed (overflow, a logarithm of a
// non-positive number) must never reach a volume or a tally.
inline float Finite0(double v)
{
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

inline float NonNegative(double v)
{
    return v > 0.0 && std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

// A tree the closed-form families cannot describe: no dbh, or no stem above
// breast height (they divide by H - 4.5 or take ln(1 - 4.5/H)).
inline bool IsDegenerateTree(float dbh, float totalHeight)
{
    return !(dbh > 0.0f) || !(totalHeight > 4.5f) || !std::isfinite(dbh) || !std::isfinite(totalHeight);
}

// The arctangent families' D / K x atan(tan(K) x L / L0) split into its
// height-free part, computed once per tree, and the part that depends on the
// height. The operations and their order are those of the whole formula, so
// the diameters are the same to the bit.
struct ArctangentTreeConstants {
    double scaleOverK = 0.0;  // D / K
    double tanK = 0.0;        // tan(K)
    double L0 = 0.0;          // ln(1 - (1 - 4.5/H)^c)
};

inline ArctangentTreeConstants MakeArctangentConstants(double scale, double a, double b, double c, double H)
{
    const double K = a * std::pow(H, b);
    return {scale / K, std::tan(K), std::log(1.0 - std::pow(1.0 - 4.5 / H, c))};
}

inline double ArctangentAtHeight(const ArctangentTreeConstants& k, double c, double H, double h)
{
    const double L = std::log(1.0 - std::pow(1.0 - h / H, c));
    return k.scaleOverK * std::atan(k.tanK * L / k.L0);
}

// Both sides' ArctangentAtHeight at one height: each side's operations on
// the same values, the relative height 1 - h/H formed once for the two;
// the two sides' steps are independent and interleaved.
inline void ArctangentPairAtHeight(const ArctangentTreeConstants k[2], const double c[2], double H, double h,
                                   double out[2])
{
    const double x = 1.0 - h / H;
    const double p0 = std::pow(x, c[0]), p1 = std::pow(x, c[1]);
    const double L0 = std::log(1.0 - p0), L1 = std::log(1.0 - p1);
    out[0] = k[0].scaleOverK * std::atan(k[0].tanK * L0 / k[0].L0);
    out[1] = k[1].scaleOverK * std::atan(k[1].tanK * L1 / k[1].L0);
}

// The constants of the last tree an arctangent routine saw, with what they
// were computed from: the coefficient row, the scale and the total height.
class ArctangentConstantsCache {
public:
    template <typename Make>
    const ArctangentTreeConstants& For(const void* row, double scale, double H, Make make)
    {
        if (!(row == row_ && SameBits(scale, scale_) && SameBits(H, H_))) {
            constants_ = make();
            row_ = row;
            scale_ = scale;
            H_ = H;
        }
        return constants_;
    }

private:
    static bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

    const void* row_ = nullptr;
    double scale_ = 0.0, H_ = 0.0;
    ArctangentTreeConstants constants_{};
};

}  // namespace profile_math
