#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringTableTest, IdsAscendWithoutDuplicates) {
    // The lookup is a binary search: an entry out of order would be unreachable.
    for (std::size_t i = 1; i < StringResourceCount(); ++i)
        EXPECT_LT(StringResourceAt(i - 1).id, StringResourceAt(i).id) << "entry " << i;
}

TEST(StringTableTest, EveryEntryIsFound) {
    for (std::size_t i = 0; i < StringResourceCount(); ++i) {
        const StringResourceEntry& e = StringResourceAt(i);
        EXPECT_TRUE(HasStringResource(e.id));
        EXPECT_EQ(LoadStringResource(e.id), e.text);
    }
}

TEST(StringTableTest, KnownTextsKeepTheirExactSpelling) {
    EXPECT_EQ(LoadStringResource(33154), "An unrecoverable error was encountered while storing the document.");
    // Double blank kept as the program shows it.
    EXPECT_EQ(LoadStringResource(33068), "Could not open required error message  file.");
}

TEST(StringTableTest, UnknownIdIsEmpty) {
    for (unsigned id : {0u, 1u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(HasStringResource(id)) << id;
        EXPECT_EQ(LoadStringResource(id), "") << id;
    }
}

}  // namespace
