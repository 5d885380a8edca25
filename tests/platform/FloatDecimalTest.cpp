// A single-precision value written as the number it is: the double that the
// float's shortest text stands for, which a sheet then writes as that very
// text. Checked against std::to_chars on the float itself.
#include "platform/FloatDecimal.h"
#include "platform/XlsxNumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string FloatText(float f) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
}

// What a sheet writes for the float.
std::string Written(xlsx::NumberTexts& texts, float f) {
    char buffer[xlsx::kNumberTextRoom + 8];
    return std::string(buffer, texts.Put(buffer, platform::DecimalOfFloat(f)));
}

TEST(FloatDecimal, WritesAFloatAsItsOwnShortestText) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.01f, "0.01"},  // widened: 0.009999999776482582
        {15.591078f, "15.591078"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {100000.0f, "1e+05"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456792"},  // the float nearest, shorter than 1.2345679e+08
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {8388607.5f, "8388607.5"},
        {0.3f, "0.3"},
    };
    xlsx::NumberTexts texts;
    for (const auto& c : cases) {
        EXPECT_EQ(FloatText(c.value), c.text) << "the table itself";
        EXPECT_EQ(Written(texts, c.value), c.text);
        // Narrowed again, the number is the float.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(platform::DecimalOfFloat(c.value))),
                  std::bit_cast<std::uint32_t>(c.value));
    }
    EXPECT_TRUE(std::isnan(platform::DecimalOfFloat(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(platform::DecimalOfFloat(-std::numeric_limits<float>::infinity()),
              -std::numeric_limits<double>::infinity());
}

// Floats from every binade (a stride through the bit patterns), every float
// of one to five decimals up to 10^5 with its neighbours, whole numbers
// about 2^23 and 2^24 and the powers of two, where the float's bounds are
// nearer on one side: the text written is std::to_chars's for the float,
// and the number is the one that text reads as.
TEST(FloatDecimal, MatchesToCharsOnTheFloatOverALargeTable) {
    std::vector<float> values;
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 4099) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isfinite(f)) values.push_back(f);
    }
    for (int d = 1; d <= 5; ++d) {
        const double scale = std::pow(10.0, d);
        for (int k = 1; k <= 100000; k += (d > 3 ? 7 : 1)) {
            const float f = static_cast<float>(k / scale);
            for (const float g : {f, std::nextafter(f, 0.0f), std::nextafter(f, HUGE_VALF)}) {
                values.push_back(g);
                values.push_back(-g);
            }
        }
    }
    for (const float edge : {8388608.0f, 16777216.0f, 33554432.0f})
        for (float f = edge, n = 0; n < 64; ++n) {
            values.push_back(f);
            values.push_back(std::nextafter(edge, 0.0f) - n);
            f = std::nextafter(f, HUGE_VALF);
        }
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        for (const float g : {p, std::nextafter(p, 0.0f), std::nextafter(p, HUGE_VALF)}) values.push_back(g);
    }
    xlsx::NumberTexts texts;
    int wrong = 0;
    for (const float f : values) {
        const std::string expected = FloatText(f);
        const std::string got = Written(texts, f);
        double read = 0.0;
        std::from_chars(expected.data(), expected.data() + expected.size(), read);
        if ((got != expected || std::bit_cast<std::uint64_t>(platform::DecimalOfFloat(f)) !=
                                    std::bit_cast<std::uint64_t>(read)) &&
            ++wrong <= 10)
            ADD_FAILURE() << "wrote " << got << " for " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
