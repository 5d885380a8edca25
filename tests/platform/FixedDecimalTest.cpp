// Fixed-point text against the standard library's: the same characters as
// std::to_chars with a precision, and the same value as std::from_chars
// reads back from them, for every kind of double (ties rounded to even,
// signed zeros, subnormals, values past 2^64, infinities and NaN).
#include "platform/FixedDecimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Empty when WriteFixed agrees with the standard routines; what differs otherwise.
std::string Disagreement(double v, int decimals) {
    char expected[400], got[400];
    const auto r = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::fixed, decimals);
    double expectedRead = 0.0, read = 0.0;
    std::from_chars(expected, r.ptr, expectedRead);
    char* end = platform::WriteFixed(got, got + sizeof got, v, decimals, &read);
    const std::string want(expected, r.ptr);
    const std::string have = end ? std::string(got, end) : std::string("(none)");
    if (want != have) return "text " + have + " for " + want;
    const bool same = std::isnan(read) ? std::isnan(expectedRead)
                                       : std::bit_cast<std::uint64_t>(read) == std::bit_cast<std::uint64_t>(expectedRead);
    if (!same) return "value read from " + want + " differs";
    return {};
}

TEST(FixedDecimal, AgreesWithTheStandardRoutines) {
    std::vector<std::pair<double, int>> cases;
    // Exact ties at every precision: (2i + 1) / 2^(d + 1) has its digit after
    // the last decimal a five with nothing after it.
    for (int d = 0; d <= 17; ++d)
        for (int i = 0; i < 64; ++i) {
            const double tie = std::ldexp(2.0 * i + 1.0, -(d + 1));
            cases.push_back({tie, d});
            cases.push_back({-tie, d});
        }
    for (double v : {0.0, -0.0, 1e-5, -1e-5, 0.0005, -0.0005, 0.5, 1.5, 2.5, 123456.789, 9.9995, 9.99951,
                     std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min(), 9007199254740993.0, 18446744073709551615.0, 3.7e19, 1e300,
                     -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        for (int d : {0, 1, 3, 5, 10, 17}) cases.push_back({v, d});
    std::mt19937_64 draw(42);
    // The list's own fields: floats with three or five decimals.
    std::uniform_real_distribution<float> field(-2000.0f, 20000.0f);
    for (int i = 0; i < 200000; ++i) cases.push_back({static_cast<double>(field(draw)), i % 2 == 0 ? 3 : 5});
    // Any bit pattern at any precision.
    for (int i = 0; i < 200000; ++i) cases.push_back({std::bit_cast<double>(draw()), static_cast<int>(draw() % 18)});
    // Doubles of every size near the ones a list meets.
    for (int i = 0; i < 200000; ++i) {
        const double v = std::ldexp(static_cast<double>(draw() >> 11), static_cast<int>(draw() % 120) - 110);
        cases.push_back({i % 3 == 0 ? -v : v, static_cast<int>(draw() % 18)});
    }
    int failures = 0;
    for (const auto& [v, d] : cases) {
        const std::string why = Disagreement(v, d);
        if (!why.empty() && ++failures <= 10) ADD_FAILURE() << why << " (" << d << " decimals)";
    }
    EXPECT_EQ(failures, 0);
}

// The exact text of values whose digits are known by hand: ties to even,
// signed zeros, a fraction shorter than its decimals, carries into the
// whole part, and a value whose digits pass 2^53.
TEST(FixedDecimal, WritesTheExactText) {
    struct Case {
        double v;
        int decimals;
        const char* text;
        double read;
    };
    const Case cases[] = {
        {0.0, 3, "0.000", 0.0},
        {-0.0, 2, "-0.00", -0.0},
        {2.5, 0, "2", 2.0},
        {3.5, 0, "4", 4.0},
        {0.125, 2, "0.12", 0.12},
        {0.375, 2, "0.38", 0.38},
        {-1e-7, 5, "-0.00000", -0.0},
        {0.00390625, 5, "0.00391", 0.00391},
        {9.9999995, 3, "10.000", 10.0},
        {-999.9996, 3, "-1000.000", -1000.0},
        {123456.5, 3, "123456.500", 123456.5},
        {static_cast<double>(0.1f), 5, "0.10000", 0.1},
        {1024.0009765625, 10, "1024.0009765625", 1024.0009765625},
        {7.0, 17, "7.00000000000000000", 7.0},
        {1e16, 1, "10000000000000000.0", 1e16},
    };
    for (const Case& c : cases) {
        char buffer[64];
        double read = 1.0;
        char* end = platform::WriteFixed(buffer, buffer + sizeof buffer, c.v, c.decimals, &read);
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(std::string(buffer, end), c.text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(c.read)) << c.text;
        // Room for the text alone, and one character less.
        const std::size_t length = std::strlen(c.text);
        char exact[64];
        end = platform::WriteFixed(exact, exact + length, c.v, c.decimals);
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(std::string(exact, end), c.text);
        EXPECT_EQ(platform::WriteFixed(exact, exact + length - 1, c.v, c.decimals), nullptr) << c.text;
    }
}

TEST(FixedDecimal, RefusesWhatDoesNotFit) {
    char buffer[8];
    EXPECT_EQ(platform::WriteFixed(buffer, buffer + 8, -12.345678, 5), nullptr);  // "-12.34568" is nine
    char* end = platform::WriteFixed(buffer, buffer + 8, 12.345678, 5);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(buffer, end), "12.34568");
}

}  // namespace
