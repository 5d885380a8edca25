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
// itself when it is not finite). Most floats written are whole or have a
// few decimals, and nearly all lie between 10^-3 and 2^23: those are found
// without a text. For them f, the bounds of what reads back as f and
// f * 10^k (k up to 12, a whole number times 5^k times 2^k) are all exact in
// a double, so whether k decimals can stand for f is judged exactly.
inline double DecimalOfFloat(float f) {
    const double v = static_cast<double>(f);
    const double a = std::fabs(v);
    if (!(a < 8388608.0)) {  // 2^23: every float from here on is whole
        if (a < 16777216.0) return v;  // below 2^24 its digits are the whole number's
        return std::isfinite(v) ? detail::DecimalOfFloatText(f) : v;
    }
    if (static_cast<double>(static_cast<long long>(a)) == a) return v;
    if (a < 1e-3) return detail::DecimalOfFloatText(f);
    // The bounds of the texts that read back as f: half-way to each
    // neighbour, a bound itself reading back as f when f's last bit is 0.
    const auto bits = std::bit_cast<std::uint32_t>(std::fabs(f));
    const double below = static_cast<double>(std::bit_cast<float>(bits - 1));
    const double above = static_cast<double>(std::bit_cast<float>(bits + 1));
    const double low = (a + below) / 2.0, high = (a + above) / 2.0;
    const bool even = (bits & 1u) == 0;
    constexpr double kTens[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    constexpr int kMost = 12;
    // The fewest decimals: the first k at which one of the two whole
    // numbers about f * 10^k stands for f. (Below 2^63 the conversion to an
    // integer is the floor, and exact.)
    for (int k = 1; k <= kMost; ++k) {
        const double scaled = a * kTens[k];
        const double floor = static_cast<double>(static_cast<long long>(scaled));
        const double lowK = low * kTens[k], highK = high * kTens[k];
        const auto inside = [&](double m) { return even ? m >= lowK && m <= highK : m > lowK && m < highK; };
        const bool down = inside(floor), up = inside(floor + 1.0);
        if (!down && !up) continue;
        // The nearer to f when both stand for it; f half-way between them
        // is the text's to settle.
        const double fraction = scaled - floor;
        if (down && up && fraction == 0.5) break;
        const double decimal = (down && (!up || fraction < 0.5) ? floor : floor + 1.0) / kTens[k];
        return std::signbit(v) ? -decimal : decimal;
    }
    return detail::DecimalOfFloatText(f);
}

}  // namespace platform
