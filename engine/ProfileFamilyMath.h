#pragma once
// Small helpers shared by the built-in profile families.
#include <cmath>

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

}  // namespace profile_math
