#include "document/model/BuiltinFunctions.h"

#include "document/model/Vocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BuiltinFunctionsTest, CatalogueEntriesEndWithTheirNumber) {
    ASSERT_EQ(BuiltinFunctionNames.size(), 248u);
    struct Case {
        int index;
        const char* name;
    } cases[] = {
        {0, "Natural Slash Pine (1)"},
        {24, "Upland Mixed Harwoods (25)"},
        {118, "Mesavage FN NN.nn% dbt (119)-FC"},
        {146, "American  beech(147)-FC"},
        {172, "Li-Red spruce-Planted(173)"},
        {238, "Li:FIA-Jack pine-Planted(239"},
        {247, "Special Convention FC Profile(248)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(BuiltinFunctionNames[c.index], c.name);

    // Every name carries k + 1 right after its opening parenthesis, which is
    // what the text writer prints as the profile number.
    for (std::size_t k = 0; k < BuiltinFunctionNames.size(); ++k) {
        const std::string name = BuiltinFunctionNames[k];
        const std::string number = "(" + std::to_string(k + 1);
        const auto at = name.rfind(number);
        ASSERT_NE(at, std::string::npos) << k << " " << name;
        const std::string tail = name.substr(at + number.size());
        EXPECT_TRUE(tail.empty() || tail[0] == ')') << k << " " << name;
    }
}

TEST(BuiltinFunctionsTest, DefaultSpeciesSlotsNameTheirFunctions) {
    struct Case {
        int slot;
        const char* functionName;
        const char* groupName;
    } cases[] = {
        {0, "Natural Loblolly Pine (7)", "Pine"},
        {1, "Natural Slash Pine (1)", "Pine"},
        {2, "Natural Longleaf Pine (5)", "Pine"},
        {3, "Natural Shortleaf Pine (8)", "Pine"},
        {4, "Upland White Oak (14)", "Oak"},
        {5, "Upland Red Oak (12)", "Oak"},
        {6, "Upland Hickory (13)", "Hickory"},
        {7, "Sweetgum (4)", "Gum"},
        {8, "Natural Slash Pine (1)", "Misc. Pine"},
        {9, "Upland Mixed Harwoods (25)", "Misc. Hardwood"},
    };
    for (const auto& c : cases) {
        const auto& s = DefaultSpeciesSlots[c.slot];
        EXPECT_EQ(s.code, std::to_string(c.slot + 1));
        EXPECT_STREQ(BuiltinFunctionNames[s.functionCode], c.functionName) << c.slot;
        EXPECT_STREQ(GroupNameVocabulary[s.group], c.groupName) << c.slot;
    }
}

TEST(BuiltinFunctionsTest, GradeAndGroupNames) {
    struct Case {
        int index;
        const char* name;
        const char* code;
    } cases[] = {{0, "Grade 1", "LG_1"}, {8, "Grade 9", "LG_9"}, {9, "Grade 10", "LG10"},
                 {10, "Grade 11", "LG11"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultGradeName(c.index), c.name);
        EXPECT_EQ(DefaultGradeCode(c.index), c.code);
    }
    EXPECT_EQ(DefaultGroupName(6), "Group 7");
    EXPECT_EQ(DefaultGroupName(199), "Group 200");
}

}  // namespace
