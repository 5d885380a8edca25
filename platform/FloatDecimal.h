#pragma once
// A single-precision value as the number it is: the double that its
// shortest decimal text (std::to_chars on the float, the fewest digits that
// read back as the same float) stands for. Written in the shortest form that
// reads back as the same double, that double gives the float's own text
// again (0.01f gives 0.01, where the float widened gives
// 0.009999999776482582), and narrowed to a float it gives the float back.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform {

namespace detail {

// The double of f's shortest text, by way of the text.
inline double DecimalOfFloatText(float f) {
    char text[32];
    const char* const end = std::to_chars(text, text + sizeof text, f).ptr;
    double v = static_cast<double>(f);
    std::from_chars(text, end, v);
    return v;
}

}  // namespace detail

// The double nearest the shortest decimal text that reads back as f (f
// itself when it is not finite). Most floats written are whole or
// of few decimals: those are found without a text. A float's neighbours,
// the bounds of what reads back as it and a whole number times 10^k (k up
// to 5) are all exact in a double, so the decimals are judged exactly.
inline double DecimalOfFloat(float f) {
    const double v = static_cast<double>(f);
    const double a = std::fabs(v);
    if (!(a < 8388608.0)) {  // 2^23: every float from here on is whole
        if (a < 16777216.0) return v;  // below 2^24 its digits are the whole number's
        return std::isfinite(v) ? detail::DecimalOfFloatText(f) : v;
    }
    if (a == std::floor(a)) return v;
    if (a < 1e-5) return detail::DecimalOfFloatText(f);
    // The bounds of the texts that read back as f: half-way to each
    // neighbour, a bound itself reading back as f when f's last bit is 0.
    const auto bits = std::bit_cast<std::uint32_t>(std::fabs(f));
    const double below = static_cast<double>(std::bit_cast<float>(bits - 1));
    const double above = static_cast<double>(std::bit_cast<float>(bits + 1));
    const double low = (a + below) / 2.0, high = (a + above) / 2.0;
    const bool even = (bits & 1u) == 0;
    constexpr double kTens[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0};
    for (int k = 1; k <= 5; ++k) {
        const double scaled = a * kTens[k];
        const double floor = std::floor(scaled);
        const double fraction = scaled - floor;
        // Equally near two texts: left to the text's own choice.
        if (fraction == 0.5) break;
        const double lowK = low * kTens[k], highK = high * kTens[k];
        // The nearer of the two texts of k decimals around f. (The farther
        // one is never inside alone: the bounds are uneven only at a power
        // of two, and one that is not whole lies below 1, where its bounds
        // are far narrower than 10^-5.)
        const double m = fraction < 0.5 ? floor : floor + 1.0;
        if (even ? !(m >= lowK && m <= highK) : !(m > lowK && m < highK))
            continue;
        const double decimal = m / kTens[k];
        return std::signbit(v) ? -decimal : decimal;
    }
    return detail::DecimalOfFloatText(f);
}

}  // namespace platform
