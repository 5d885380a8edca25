#include "io/growth/FvsVariants.h"

#include <gtest/gtest.h>

namespace {

TEST(FvsVariants, TextsAreRecognisedByCodeOrProgramWithoutCaseOrBlanks) {
    struct Case {
        const char* text;
        int row;
    } cases[] = {{" FVSSN ", 16}, {"SN", 16}, {"sn", 16}, {"nc", 9}, {"kt", 10}, {"FVSak", 0},
                 {"ws", 21},      {"xx", -1}, {"", -1},   {"FVS", -1}, {"s n", -1}};
    for (const Case& c : cases) EXPECT_EQ(RecognizeFvsVariant(c.text), c.row) << '"' << c.text << '"';
}

TEST(FvsVariants, ListRowsJoinCodeProgramAndRegion) {
    EXPECT_EQ(FvsVariantListText(0), "ak - FVSak - SE AK & Coastal BC");
    EXPECT_EQ(FvsVariantListText(21), "ws - FVSws - W Sierra Nevada");
    EXPECT_EQ(FvsVariantListText(22), "");
}

}  // namespace
