#pragma once
// A cell's number as a saved sheet writes it: the shortest text that reads
// back as the same double, fixed or scientific, whichever is shorter (fixed
// on a tie), as std::to_chars(double) writes it. The long lists write
// millions of numbers, most of them whole, of few decimals or met again and
// again: a whole number or one of few decimals (up to nine) is written
// from its integer digits, and any other number met lately from the text
// kept for it, each the very text std::to_chars would make.
//
// A single-precision value is written as the number it is: DecimalOfFloat
// gives the double that the float's own shortest text (std::to_chars on the
// float) reads back as, which a cell stores and Put writes as that same text
// (0.01f is written 0.01, not 0.009999999776482582).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/FloatDecimal.h"

namespace xlsx {

// The most a number's text takes.
inline constexpr std::size_t kNumberTextRoom = 32;

// The float's own number for a cell (see platform/FloatDecimal.h).
using platform::DecimalOfFloat;

class NumberTexts {
public:
    // Writes v (finite) at p; the end of its text.
    [[gnu::always_inline]] char* Put(char* p, double v) {
        // Whole numbers below 2^53 but -0: their digits are the shortest text.
        constexpr double kWhole = 9007199254740992.0;
        if (v > -kWhole && v < kWhole) {
            const auto n = static_cast<long long>(v);
            if (static_cast<double>(n) == v && (n != 0 || !std::signbit(v))) {
                if (static_cast<unsigned long long>(n) < 10) {
                    *p = static_cast<char>('0' + n);
                    return p + 1;
                }
                return Whole(p, n, v);
            }
        }
        return Kept(p, v);
    }

private:
    static char* Whole(char* p, long long n, double v) {
        char* const start = p;
        p = std::to_chars(p, p + kNumberTextRoom, n).ptr;
        // The scientific form (d[.ddd]e+XX) is shorter only with
        // enough trailing zeros: 100000 is written 1e+05.
        const std::ptrdiff_t digits = p - start - (n < 0 ? 1 : 0);
        std::ptrdiff_t zeros = 0;
        while (zeros + 1 < digits && p[-1 - zeros] == '0') ++zeros;
        const std::ptrdiff_t kept = digits - zeros;
        if (digits <= kept + (kept > 1 ? 1 : 0) + 4) return p;
        return std::to_chars(start, start + kNumberTextRoom, v).ptr;
    }

    // A number other than 0 and below 10^10 that is m / 10^k for an integer m
    // and k of 1 to 5, or below 10^6 and k up to 9 (0.05, 12.375, a float's
    // own number such as 15.591078): the least such k gives the shortest
    // digits, m's (m stays below 10^15, so no other text of as few digits
    // lies as near), written in fixed form when that is no longer than the
    // scientific one. Null for any other number, or when the scientific form
    // is shorter.
    static char* FewDecimals(char* p, double v) {
        constexpr double kTens[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        const double magnitude = std::fabs(v);
        if (!(magnitude > 0.0 && magnitude < 1e10)) return nullptr;
        const int kMost = magnitude < 1e6 ? 9 : 5;
        // m / 10^k times 10^kMost is whole up to the multiplication's
        // rounding: m followed by kMost - k zeros.
        const double scaled = magnitude * kTens[kMost];
        long long m = Nearest(scaled);
        if (m == 0 || std::fabs(scaled - static_cast<double>(m)) > scaled * 1e-15) return nullptr;
        int k = kMost;
        while (k > 0 && m % 10 == 0) {
            m /= 10;
            --k;
        }
        if (k == 0 || static_cast<double>(m) / kTens[k] != magnitude) return nullptr;
        char digits[24];
        const int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
        const int fixed = count > k ? count + 1 : k + 2;
        const int scientific = count + (count > 1 ? 1 : 0) + 4;
        if (fixed > scientific) return nullptr;
        if (std::signbit(v)) *p++ = '-';
        if (count > k) {
            std::memcpy(p, digits, static_cast<std::size_t>(count - k));
            p += count - k;
            *p++ = '.';
            std::memcpy(p, digits + (count - k), static_cast<std::size_t>(k));
            return p + k;
        }
        *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(k - count));
        p += k - count;
        std::memcpy(p, digits, static_cast<std::size_t>(count));
        return p + count;
    }
    // The integer nearest x (0 <= x < 2^62).
    static long long Nearest(double x) { return static_cast<long long>(x + 0.5); }

    char* Kept(char* p, double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Entry& e = entries_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (e.bits != bits || e.length == 0) {
            e.bits = bits;
            char* end = FewDecimals(e.text, v);
            if (!end) end = std::to_chars(e.text, e.text + sizeof e.text, v).ptr;
            e.length = static_cast<std::uint8_t>(end - e.text);
        }
        std::memcpy(p, e.text, sizeof e.text);
        return p + e.length;
    }

    static constexpr int kBits = 9;
    struct Entry {
        std::uint64_t bits = 0;
        std::uint8_t length = 0;  // 0: nothing kept yet
        char text[kNumberTextRoom - 8] = {};
    };
    static_assert(sizeof(Entry) == kNumberTextRoom + 8);
    Entry entries_[std::size_t{1} << kBits];
};

}  // namespace xlsx
