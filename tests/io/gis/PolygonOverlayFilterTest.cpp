// The stand filter of the geodatabase overlay: built from tokens, with every
// literal quoted, so a search string cannot change its structure.
#include <gtest/gtest.h>

#include "io/gis/PolygonOverlayFilter.h"

namespace {

TEST(StandFilter, FromTheSearchString) {
    struct Case {
        const char* search;
        const char* filter;
    } cases[] = {
        {"", ""},
        {"  ", ""},
        {"North", "\"StandId\" = 'North'"},
        {"%12", "\"StandId\" LIKE '%12'"},
        {"A% or %B% AND C", "\"StandId\" LIKE 'A%' OR \"StandId\" LIKE '%B%' AND \"StandId\" = 'C'"},
        {"(a OR b) and c", "(\"StandId\" = 'a' OR \"StandId\" = 'b') AND \"StandId\" = 'c'"},
        {"O'Brien", "\"StandId\" = 'O''Brien'"},
        {"x';DROP--", "\"StandId\" = 'x'';DROP--'"},
        {"'two words' OR 'it''s'", "\"StandId\" = 'two words' OR \"StandId\" = 'it''s'"},
    };
    for (const auto& c : cases) {
        std::string filter = "unchanged";
        ASSERT_EQ(BuildStandFilter("StandId", c.search, &filter), 1) << c.search;
        EXPECT_EQ(filter, c.filter) << c.search;
    }
    std::string filter;
    ASSERT_EQ(BuildStandFilter("Stand\"Id", "a", &filter), 1);
    EXPECT_EQ(filter, "\"Stand\"\"Id\" = 'a'");
}

TEST(StandFilter, MalformedSearchStrings) {
    for (const char* search : {"a b", "x' OR '1'='1", "AND a", "a OR", "(a", "a)", "()", "'open", "a (b)", "''"}) {
        std::string filter = "unchanged";
        EXPECT_EQ(BuildStandFilter("StandId", search, &filter), 0) << search;
        EXPECT_EQ(filter, "unchanged") << search;
    }
}

}  // namespace
