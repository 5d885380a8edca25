// The TAB-separated name lists: grade lists with defaults, grouping names,
// and the product names and codes merged per species group.
#include "QuorvelExport/Names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qx;

const std::string kDefaults[11] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10"};

TEST(GradeLists, EmptyAndMissingItemsTakeTheDefaults) {
    struct Case {
        std::string list;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"A\t\tC\tg3\tg4\tg5\tg6\tg7\tg8\tg9\tg10\t", {"A", "d1", "C", "g3", "g4", "g5", "g6", "g7", "g8", "g9"}},
        {"A\tB\t", {"A", "B", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"}},
        {std::string(11, '\t'), {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"}},
    };
    for (const Case& c : cases) {
        NameTables t;
        t.GradeListBuffer = c.list;
        std::string out[10];
        SplitGradeNameList(t, kDefaults, out);
        EXPECT_EQ(std::vector<std::string>(out, out + 10), c.expected) << c.list;
    }
    NameTables t;
    const std::string empty[11];
    EXPECT_EQ(JoinGradeNameList(t, empty), 11);
    EXPECT_EQ(t.GradeListBuffer, std::string(11, '\t'));
}

TEST(GroupingNames, TrailingTabOrNot) {
    for (const char* text : {"Species\tA\tB\tC", "Species\tA\tB\tC\t"}) {
        NameTables t;
        t.GroupingNameText = text;
        EXPECT_EQ(SplitTabList(t), 4) << text;
        EXPECT_EQ(t.GroupingNames, (std::vector<std::string>{"Species", "A", "B", "C"}));
    }
}

TEST(ProductNames, GroupsMergeTheirOwnNamesAndCodesOverTheDefaults) {
    NameTables t;
    const std::string names[11] = {"n0", "Pulp", "Only", "Super", "Small", "n5", "n6", "n7", "n8", "n9", "n10"};
    const std::string codes[11] = {"c0", "PW", "OP", "SP", "SS", "c5", "c6", "c7", "c8", "c9", "c10"};
    BuildGroupProductNames(
        t, names, codes, [](int g, int i) { return g == 7 && i == 0 ? std::string("Fiber") : std::string(); },
        [](int g) { return g == 7 ? std::string("x\t\tOWN\t") : std::string(); });
    ASSERT_EQ(t.GroupProductNames.size(), 201u);
    const ProductNamesCodes& plain = t.GroupProductNames[3];
    EXPECT_EQ(std::vector<std::string>(plain.Names, plain.Names + 4),
              (std::vector<std::string>{"Pulp", "Only", "Super", "Small"}));
    EXPECT_EQ(std::vector<std::string>(plain.Codes, plain.Codes + 4),
              (std::vector<std::string>{"PW", "OP", "SP", "SS"}));
    const ProductNamesCodes& own = t.GroupProductNames[7];
    EXPECT_EQ(own.Names[0], "Fiber");
    EXPECT_EQ(own.Codes[0], "PW");   // item 1 of its list is empty
    EXPECT_EQ(own.Codes[1], "OWN");
    EXPECT_EQ(own.Codes[2], "SP");
    EXPECT_EQ(t.GroupProductNames[200].Names[0], "Pulp");
    EXPECT_EQ(t.GroupProductNames[200].Codes[3], "SS");
}

TEST(StandRecords, ANewRecordIsEmpty) {
    StandRecord r;
    r.StandName = "x";
    r.Area = 3;
    r.Clear();
    EXPECT_TRUE(r.TractName.empty() && r.StandName.empty() && r.Location.empty() && r.Cruisers.empty() &&
                r.CruiseDate.empty());
    EXPECT_EQ(r.PlotSize, 0.0);
    EXPECT_EQ(r.Area, 0.0);
    EXPECT_EQ(r.SampleUnitCount, 0);
}

}  // namespace
