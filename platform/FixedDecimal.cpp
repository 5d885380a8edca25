#include "platform/FixedDecimal.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint64_t kTens[] = {1ull,
                                   10ull,
                                   100ull,
                                   1000ull,
                                   10000ull,
                                   100000ull,
                                   1000000ull,
                                   10000000ull,
                                   100000000ull,
                                   1000000000ull,
                                   10000000000ull,
                                   100000000000ull,
                                   1000000000000ull,
                                   10000000000000ull,
                                   100000000000000ull,
                                   1000000000000000ull,
                                   10000000000000000ull,
                                   100000000000000000ull};

// "00" to "99".
constexpr char kPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* General(char* first, char* last, double v, int decimals, double* read) {
    const auto r = std::to_chars(first, last, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return nullptr;
    if (read) {
        *read = 0.0;
        std::from_chars(first, r.ptr, *read);
    }
    return r.ptr;
}

}  // namespace

char* WriteFixed(char* first, char* last, double v, int decimals, double* read) {
    if (decimals < 0 || decimals > 17) return General(first, last, v, decimals, read);
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) return General(first, last, v, decimals, read);
    // v = mantissa * 2^exponent exactly; times 10^decimals it is the text's
    // digits before rounding, which is to the nearest, ties to even, as the
    // exact fixed form rounds.
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kTens[decimals];
    unsigned __int128 digits;
    if (exponent >= 0) {
        // Whole numbers past 2^64 take the general way.
        if (exponent > 11) return General(first, last, v, decimals, read);
        digits = scaled << exponent;
    } else if (exponent <= -128) {
        digits = 0;  // under a half of the last decimal: scaled is below 2^110
    } else {
        const int shift = -exponent;
        digits = scaled >> shift;
        const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    }
    if (digits >> 64 != 0) return General(first, last, v, decimals, read);
    const auto whole = static_cast<std::uint64_t>(digits);

    // The whole part's digits (at least one), the point and the decimals
    // each written in place, the decimals two at a time from the right.
    const std::uint64_t ten = kTens[decimals];
    const std::uint64_t wholePart = whole / ten;
    std::uint64_t fractionPart = whole - wholePart * ten;
    const auto places = static_cast<std::size_t>(decimals);
    const std::size_t tail = places > 0 ? places + 1 : 0;
    char* out = first;
    // 20 digits hold any 64-bit whole part.
    if (static_cast<std::size_t>(last - first) >= 1 + 20 + tail) {
        if (negative) *out++ = '-';
        out = std::to_chars(out, out + 20, wholePart).ptr;
    } else {
        char text[24];
        char* const textEnd = std::to_chars(text, text + sizeof text, wholePart).ptr;
        const auto count = static_cast<std::size_t>(textEnd - text);
        if (static_cast<std::size_t>(last - first) < (negative ? 1 : 0) + count + tail) return nullptr;
        if (negative) *out++ = '-';
        std::memcpy(out, text, count);
        out += count;
    }
    if (places > 0) {
        *out = '.';
        std::size_t k = places;
        for (; k >= 2; k -= 2) {
            const char* pair = kPairs + 2 * (fractionPart % 100);
            out[k - 1] = pair[0];
            out[k] = pair[1];
            fractionPart /= 100;
        }
        if (k == 1) out[1] = static_cast<char>('0' + fractionPart);
        out += tail;
    }
    if (read) {
        // Digits exact as a double over a power of ten exact as one: one
        // correctly rounded division is the correctly rounded value of the text.
        if (whole <= (std::uint64_t{1} << 53)) {
            const double magnitude = static_cast<double>(whole) / static_cast<double>(ten);
            *read = negative ? -magnitude : magnitude;
        } else {
            *read = 0.0;
            std::from_chars(first, out, *read);
        }
    }
    return out;
}

}  // namespace platform
