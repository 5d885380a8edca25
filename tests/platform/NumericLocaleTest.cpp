// The C-locale scope under a user locale that writes decimal commas: numbers
// inside it use points, and the thread's locale comes back afterwards.
#include "platform/NumericLocale.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string Formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(NumericLocale, ScopeFormatsAndParsesWithPointsAndRestoresTheThreadLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    ASSERT_EQ(Formatted(1.5), "1,50");
    {
        CNumericLocaleScope outer;
        EXPECT_EQ(Formatted(1.5), "1.50");
        {
            CNumericLocaleScope inner;
            EXPECT_EQ(Formatted(2.25), "2.25");
        }
        EXPECT_EQ(Formatted(1.5), "1.50");  // the inner scope gives back the outer one's
        // Only this thread: another one keeps the user's locale meanwhile.
        std::string other;
        std::thread([&other] { other = Formatted(1.5); }).join();
        EXPECT_EQ(other, "1,50");
    }
    EXPECT_EQ(Formatted(1.5), "1,50");
}

TEST(NumericLocale, StrtodReadsAPointWhateverTheLocale) {
    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    const char* text = "12.75 rest";
    char* end = nullptr;
    EXPECT_DOUBLE_EQ(StrtodC(text, &end), 12.75);
    EXPECT_EQ(end, text + 5);
    // A comma ends the number, as in the C locale.
    EXPECT_DOUBLE_EQ(StrtodC("12,75", nullptr), 12.0);
    EXPECT_EQ(Formatted(1.5), "1,50");  // and the thread's locale is back
}

}  // namespace
