// The five product names of a group with and without the defaults.
#include <gtest/gtest.h>

#include <string>

#include "document/model/StumpagePrices.h"

TEST(FillFieldTextsWithDefaults, EmptyNamesTakeTheDefaultsOnlyWithFallback) {
    const std::string defaults[5] = {"AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog"};
    std::string out[5];
    FillFieldTextsWithDefaults(5, defaults, "Pw", "", "", "Saw", out, 1);
    EXPECT_EQ(out[0], "AutoAssign");
    EXPECT_EQ(out[1], "Pw");
    EXPECT_EQ(out[2], "CSorTie");
    EXPECT_EQ(out[3], "Peeler");
    EXPECT_EQ(out[4], "Saw");
    std::string plain[5] = {"x", "x", "x", "x", "x"};
    FillFieldTextsWithDefaults(4, defaults, "Pw", "", " ", "Saw", plain, 0);
    EXPECT_EQ(plain[2], "");
    EXPECT_EQ(plain[3], " ") << "only the exactly empty name falls back";
    EXPECT_EQ(plain[4], "x") << "count limits the entries written";
}

