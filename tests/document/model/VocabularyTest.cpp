#include "document/model/Vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(VocabularyTest, ProductTablesAreParallelAndEndInTwoUA) {
    for (const auto* t : {&ProductNameVocabulary, &ProductNameSpacedVocabulary,
                          &ProductSizeClassVocabulary, &ProductCodeVocabulary,
                          &ProductSizeClassCodeVocabulary}) {
        EXPECT_STREQ((*t)[9], "UA");
        EXPECT_STREQ((*t)[10], "UA");
    }
    EXPECT_STREQ(ProductNameVocabulary[2], "CSorTie");
    EXPECT_STREQ(ProductNameSpacedVocabulary[2], "CS or Tie");
    // Apart from entry 2 the spaced names equal the plain ones.
    for (std::size_t i = 0; i < ProductVocabularyCount; ++i)
        if (i != 2) {
            EXPECT_STREQ(ProductNameVocabulary[i], ProductNameSpacedVocabulary[i]) << i;
        }
    EXPECT_STREQ(ProductNameVocabulary[4], "Sawlog");
    EXPECT_STREQ(ProductCodeVocabulary[4], "SL");
    EXPECT_STREQ(ProductSizeClassVocabulary[1], "RoundWood");
    EXPECT_STREQ(ProductSizeClassCodeVocabulary[4], "LSL");
}

TEST(VocabularyTest, SiteIndexFormsAreSixDistinctInOrder) {
    std::set<std::string> distinct(SiteIndexFormVocabulary.begin(), SiteIndexFormVocabulary.end());
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_STREQ(SiteIndexFormVocabulary[2], "Reciprocal 3/2 power age");
    EXPECT_STREQ(SiteIndexFormVocabulary[3], "Reciprocal p power age");
    EXPECT_STREQ(SiteIndexFormVocabulary[5], "2nd order reciprocal age polynomial");
}

TEST(VocabularyTest, IndexedTablesKeepTheirOrder) {
    // Entries are looked up by number (price unit, tree category, field), so
    // the positions matter, not just the texts.
    struct Case {
        const char* got;
        const char* want;
    } cases[] = {
        {PriceUnitVocabulary[0], "Mbf International-1/4"},
        {PriceUnitVocabulary[1], "Mbf Doyle"},
        {PriceUnitVocabulary[4], "Weight cord"},
        {PriceUnitVocabulary[6], "Cubic volume(i.b.)"},
        {PriceUnitVocabulary[7], "Cubic volume(o.b.)"},
        {TreeCategoryAVocabulary[0], "Leav"},
        {TreeCategoryAVocabulary[1], "Cut"},
        {StumpTreeCategoryAVocabulary[0], "Cut"},
        {StumpTreeCategoryAVocabulary[1], "Resid"},
        {TreeCategoryBVocabulary[2], "SawMl"},
        {TractFieldVocabulary[0], "Name....."},
        {TractFieldVocabulary[4], "OtherInfo"},
        {PlotFieldVocabulary[1], "Plot ID....."},
        {PlotFieldVocabulary[4], "Lng"},
        {SpeciesNameVocabulary[9], "Misc. Hardwood"},
        {GroupNameVocabulary[3], "Gum"},
        {CombinedGroupVocabulary[0], "~Combined~"},
        {GradeWord[0], "Grade"},
        {GradeCodePrefix[0], "LG"},
        {DefinedStateWord[0], "Defined"},
        {GroupWord[0], "Group"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.want);
}

}  // namespace
