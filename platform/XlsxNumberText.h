#pragma once
// A cell's number as a saved sheet writes it: the shortest text that reads
// back as the same double, fixed or scientific, whichever is shorter (fixed
// on a tie), as std::to_chars(double) writes it. The long lists write
// millions of numbers, most of them whole or met again and again: a whole
// number is written from its integer digits, and a number met lately from
// the text kept for it, both the very text std::to_chars would make.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xlsx {

// The most a number's text takes.
inline constexpr std::size_t kNumberTextRoom = 32;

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

    char* Kept(char* p, double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Entry& e = entries_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
        if (e.bits != bits || e.length == 0) {
            e.bits = bits;
            e.length = static_cast<std::uint8_t>(std::to_chars(e.text, e.text + sizeof e.text, v).ptr - e.text);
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
