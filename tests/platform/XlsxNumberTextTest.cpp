// A cell's number in a saved sheet: the shortest text that reads back as the
// same double, fixed or scientific, whichever is shorter (fixed on a tie).
// The fast paths (whole numbers from their integer digits, texts kept for
// numbers met again) must write the very text std::to_chars writes.
#include "platform/XlsxNumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Text(xlsx::NumberTexts& texts, double v) {
    char buffer[xlsx::kNumberTextRoom + 8];
    return std::string(buffer, texts.Put(buffer, v));
}

std::string Expected(double v) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

TEST(NumberText, WritesTheShortestFormAsWrittenByHand) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {5000.0, "5000"},
        {10000.0, "10000"},       // 5 characters either way: fixed
        {100000.0, "1e+05"},      // shorter than 100000
        {-100000.0, "-1e+05"},
        {1200000.0, "1200000"},   // a tie with 1.2e+06
        {12000000.0, "1.2e+07"},
        {123000000.0, "1.23e+08"},
        {9007199254740991.0, "9007199254740991"},
        {9007199254740992.0, "9007199254740992"},
        {1e16, "1e+16"},
        {0.5, "0.5"},
        {-0.05, "-0.05"},
        {12.375, "12.375"},
        {0.00125, "0.00125"},     // shorter than 1.25e-03
        {0.00001, "1e-05"},
        {0.00012, "0.00012"},     // a tie with 1.2e-04
        {9999999999.99999, "9999999999.99999"},
        {1e10 + 0.5, "10000000000.5"},
        {0.2, "0.2"},
        {0.1 + 0.2, "0.30000000000000004"},
        {static_cast<double>(0.01f), "0.009999999776482582"},
        {123456.789, "123456.789"},
        {-2.5, "-2.5"},
        {1e-7, "1e-07"},
        {0.001, "0.001"},         // a tie with 1e-03
        {0.0001, "1e-04"},
        {5e-324, "5e-324"},
        {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
        {DBL_MAX, "1.7976931348623157e+308"},
    };
    xlsx::NumberTexts texts;
    // Twice: the second time from the texts kept.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) EXPECT_EQ(Text(texts, c.value), c.text) << c.value << " pass " << pass;
}

// Every finite value can reach a sheet: whole numbers at every length and
// count of trailing zeros, the neighbours of powers of ten and of 2^53,
// subnormals, widened floats and random bit patterns, each written by one
// instance of the texts (whose kept texts collide and are replaced) and
// again after all the others.
TEST(NumberText, MatchesToCharsOverALargeTable) {
    std::vector<double> values;
    for (int e = -30; e <= 30; ++e)
        for (int k = 1; k < 1000; ++k) {
            const double v = k * std::pow(10.0, e);
            for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) {
                values.push_back(w);
                values.push_back(-w);
            }
        }
    for (long long n = -2000; n <= 2000; ++n) values.push_back(static_cast<double>(n));
    for (const double edge : {9007199254740992.0, 4503599627370496.0, 1e15, 1e16, 1e17})
        for (int d = -8; d <= 8; ++d) {
            values.push_back(edge + d);
            values.push_back(-(edge + d));
        }
    // Numbers of one to ten decimals, and their neighbours, about every magnitude.
    for (int k = 1; k <= 10; ++k)
        for (const long long scale : {1LL, 7LL, 1000LL, 123457LL, 99999999LL, 100000000000LL})
            for (long long m = 1; m < 400; ++m) {
                const double v = static_cast<double>(m * scale + m % 10) / std::pow(10.0, k);
                for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) {
                    values.push_back(w);
                    values.push_back(-w);
                }
            }
    for (double v = DBL_MIN; v > 0.0; v /= 3.0) values.push_back(v);
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(DBL_MAX);
    values.push_back(-DBL_MAX);
    std::mt19937_64 random(11);
    std::uniform_real_distribution<float> floats(-1000.0f, 1000.0f);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(static_cast<double>(floats(random)));
        // A float's own number (what a float cell holds), about every magnitude.
        values.push_back(platform::DecimalOfFloat(floats(random) * std::pow(10.0f, static_cast<float>(i % 13 - 6))));
        values.push_back(std::round(floats(random)) * 0.01);
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    xlsx::NumberTexts texts;
    int wrong = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const double v : values) {
            const std::string expected = Expected(v);
            const std::string got = Text(texts, v);
            if (got != expected && ++wrong <= 10) ADD_FAILURE() << "wrote " << got << " for " << expected;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
