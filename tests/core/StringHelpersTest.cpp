#include "core/StringHelpers.h"

#include "core/PlotEntryFlags.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(StringHelpersTest, NormalizeCodeCaseTable) {
    struct Case {
        std::int16_t rule;
        int check;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {0, 1, " unknown ", "Unknown"},
        {1, 1, "\tUNKNOWN", "Unknown"},     // the Unknown word wins over the case rule
        {0, 1, "", ""},
        {0, 2, "", "Unknown"},
        {1, 2, "   ", "Unknown"},
        {1, 1, "abc", "ABC"},
        {2, 1, "AbC", "abc"},
        {7, 1, "AbC", "AbC"},              // any other rule leaves the case alone
        {1, 0, " unknown ", " UNKNOWN "},  // check mode 0: only the case rule, untrimmed
        {0, 1, "unknowns", "unknowns"},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        NormalizeCodeCase(c.rule, t, c.check);
        EXPECT_EQ(t, c.out) << "'" << c.in << "' rule " << c.rule << " check " << c.check;
    }
}

TEST(StringHelpersTest, TextValidation) {
    std::string t = "  abcdef  ";
    TruncateTrimmed(t, 3);
    EXPECT_EQ(t, "abc");
    t = " ab ";
    TruncateTrimmed(t, 5);
    EXPECT_EQ(t, "ab");

    EXPECT_EQ(IsDigitString(" 0123 "), 1);
    EXPECT_EQ(IsDigitString("123456789012345"), 1);
    EXPECT_EQ(IsDigitString("1234567890123456"), 0) << "16 digits";
    EXPECT_EQ(IsDigitString(""), 0);
    EXPECT_EQ(IsDigitString("   "), 0);
    EXPECT_EQ(IsDigitString("-1"), 0);
    EXPECT_EQ(IsDigitString("1 2"), 0);
}

TEST(StringHelpersTest, IsMonthDayYearDateTable) {
    struct Case {
        const char* text;
        int result;
    };
    const Case cases[] = {
        {"2/30/2020", 1},  // the day is not checked against the month
        {"12/31/2020", 1},
        {" 1 / 2 / 99 ", 1},
        {"13/1/2020", 0},
        {"0/1/2020", 0},
        {"1/32/2020", 0},
        {"1/0/2020", 0},
        {"1/1/", 0},
        {"1//2020", 0},
        {"/1/2020", 0},
        {"1/1/20x0", 0},
        {"1/1/2020/5", 0},
        {"1-1-2020", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsMonthDayYearDate(c.text), c.result) << c.text;
}

TEST(StringHelpersTest, StripSpecialCharactersTable) {
    struct Case {
        std::string in;
        int blanks;
        int controls;
        std::string out;
    };
    const Case cases[] = {
        {" a,b/c ", 0, 0, "abc"},
        {"12/31/2020", 0, 0, "12/31/2020"},     // a date keeps its slashes
        {"12/31/2020;", 0, 0, "12/31/2020"},    // separators go before the date test
        {"a|b;c:d*e%f@g#h&i^j!k>l<m=n~o", 0, 0, "abcdefghijklmno"},
        {"a b c", 1, 0, "abc"},
        {"a b c", 0, 0, "a b c"},
        {"a\x01" "b\x7F" "c\xE9", 0, 1, "abc\xE9"},  // accented letters are no controls
        {"a\x01" "b", 0, 0, "a\x01" "b"},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        StripSpecialCharacters(t, c.blanks, c.controls);
        EXPECT_EQ(t, c.out) << c.in;
    }

    std::string clean = "Plot 12";
    EXPECT_EQ(HasNoSpecialCharacters(clean, 0, 1), 1);
    std::string dirty = "Plot#12";
    EXPECT_EQ(HasNoSpecialCharacters(dirty, 0, 1), 0);
    EXPECT_EQ(dirty, "Plot12") << "the text itself is cleaned";
    std::string padded = " Plot ";
    EXPECT_EQ(HasNoSpecialCharacters(padded, 0, 0), 0) << "trimming changes the length too";

    std::string t = "\t a\x80" "b\x1F" "c\xFF\n";
    RemoveControlCharacters(t);
    EXPECT_EQ(t, " a\x80" "bc\xFF");

    t = " a, b | c ";
    RemoveBlanksCommasBars(t);
    EXPECT_EQ(t, "abc");
}

TEST(StringHelpersTest, IncrementTrailingNumberTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"A9", "A10"},   {"P009", "P010"}, {"P99", "P100"}, {"7", "8"},     {"99", "100"},
        {"ABC", "ABC"},  {"", ""},         {"1A", "1A"},    {"X-0", "X-1"}, {"R2P0999", "R2P1000"},
        {"N4294967299", "N4294967300"},  // past 32 bits: still counts on
    };
    for (const auto& [in, out] : cases) {
        std::string t = in;
        IncrementTrailingNumber(t);
        EXPECT_EQ(t, out) << in;
    }
}

TEST(StringHelpersTest, ParseDoubleStrictTable) {
    struct Case {
        std::string in;
        int result;
        double value;
        std::string trimmed;
    };
    const Case cases[] = {
        {"12.5", 1, 12.5, "12.5"},
        {" -3e2 ", 1, -300.0, "-3e2"},
        {"12.5x", 0, 12.5, "12.5x"},
        {"", 1, 0.0, ""},
        {"   ", 1, 0.0, ""},
        {"x", 0, 0.0, "x"},
        {"12,5", 0, 12.0, "12,5"},  // C locale: the comma is not a decimal point
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        double v = -1;
        EXPECT_EQ(ParseDoubleStrict(t, v), c.result) << c.in;
        EXPECT_EQ(v, c.value) << c.in;
        EXPECT_EQ(t, c.trimmed) << c.in;
    }
    std::string big = "1e999";
    double v = 0;
    EXPECT_EQ(ParseDoubleStrict(big, v), 0) << "range error";
    std::string tiny = "1e-999";
    EXPECT_EQ(ParseDoubleStrict(tiny, v), 0) << "underflow is a range error too";
    errno = ERANGE;  // a stale error of an earlier call must not count
    std::string ok = "1";
    EXPECT_EQ(ParseDoubleStrict(ok, v), 1);
}

TEST(StringHelpersTest, ParseTriStateText) {
    const std::pair<const char*, int> cases[] = {{"", 0}, {"0", 0}, {"1", 1}, {"2", 2},
                                                 {"3", 3}, {" 1", 3}, {"yes", 3}};
    for (const auto& [text, want] : cases) EXPECT_EQ(ParseTriStateText(text), want) << text;
}

TEST(StringHelpersTest, ParseCustomColumnIdTable) {
    struct Case {
        std::string in;
        int id;
        std::string left;  // the text afterwards ("" when not checked)
    };
    const Case cases[] = {
        {"cust12_height", 1011, "12"},
        {"CUST12", -1, ""},
        {"CUST0_X", -1, ""},
        {"CUST 7_X", 1006, "7"},
        {"XCUST7_Y", -1, ""},
        {"_CUST7", -1, ""},
        {"CUST50_X", 1049, "50"},
        {"CUST51_X", -1, ""},
        {"CUST_X", -1, ""},
        {"CUST1A_X", -1, ""},
        {"CUSTCUST3_X", 1002, "3"},
        {"CUST99999999999999999999_X", -1, ""},
    };
    for (const Case& c : cases) {
        std::string t = c.in;
        EXPECT_EQ(ParseCustomColumnId(t, 50), c.id) << c.in;
        if (!c.left.empty()) {
            EXPECT_EQ(t, c.left) << c.in;
        }
    }
}

TEST(StringHelpersTest, FormatDecimalValue) {
    EXPECT_EQ(FormatDecimalValue(2, 3.14159, 0), "3.14");
    EXPECT_EQ(FormatDecimalValue(3, -1.0, 0), "-1.000");
    EXPECT_EQ(FormatDecimalValue(2, 0.0, 0), "");
    EXPECT_EQ(FormatDecimalValue(2, 0.0, 1), "0.00");
    EXPECT_EQ(FormatDecimalValue(2, 0.0, 2), "") << "only force 1 forces";
    EXPECT_FALSE(FormatDecimalValue(1, std::numeric_limits<double>::quiet_NaN(), 0).empty())
        << "a NaN is not zero";
}

TEST(StringHelpersTest, NewUuidStringIsRandomVersion4) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string u = NewUuidString();
        EXPECT_TRUE(std::regex_match(u, form)) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(StringHelpersTest, LoadStringResourceBuffer) {
    ASSERT_TRUE(HasStringResource(33154));
    std::string s = "previous";
    char* buf = LoadStringResourceBuffer(s, 33154);
    EXPECT_STREQ(buf, "An unrecoverable error was encountered while storing the document.");
    EXPECT_EQ(buf, s.data());
    EXPECT_STREQ(LoadStringResourceBuffer(s, -5), "");
    unsigned missing = 1;
    while (HasStringResource(missing)) ++missing;
    EXPECT_STREQ(LoadStringResourceBuffer(s, static_cast<int>(missing)), "");
}

TEST(StringHelpersTest, ReadShortString) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {std::string("\x03\x00" "ab\x00" "Z", 6), "ab"},  // stops at the zero byte, consumes all 3
        {std::string("\x02\x00" "xyZ", 5), "xy"},
        {std::string("\x00\x00" "Z", 3), ""},
    };
    for (const Case& c : cases) {
        CArchive ar(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(ReadShortString(ar), c.text);
        char next = 0;
        ar >> next;
        EXPECT_EQ(next, 'Z') << "the whole declared length is consumed";
    }
    const std::string shortBytes("\x05\x00" "ab", 4);
    CArchive ar(shortBytes.data(), shortBytes.size());
    EXPECT_THROW(ReadShortString(ar), CArchiveException);
}

TEST(StringHelpersTest, LookUps) {
    const std::string names[] = {" Pine", "oak ", "Fir"};
    EXPECT_EQ(FindNameNoCase("OAK", names, 3), 1);
    EXPECT_EQ(FindNameNoCase(" pine ", names, 3), 0);
    EXPECT_EQ(FindNameNoCase("Fir", names, 2), -1) << "only the first count names";
    EXPECT_EQ(FindNameNoCase("", names, 3), -1);

    const std::string keys[] = {"Alpha", "beta", "BETA"};
    const int values[] = {10, 20, 30};
    int out = 0;
    EXPECT_EQ(LookupValueByName(3, "BETA", keys, values, out), 1);
    EXPECT_EQ(out, 20);
    EXPECT_EQ(LookupValueByName(3, " beta", keys, values, out), -1) << "no trimming here";
    EXPECT_EQ(out, -999);
}

TEST(StringHelpersTest, StringLists) {
    EXPECT_EQ(AreStringsUnique({"a", "b", "A"}), 1);
    EXPECT_EQ(AreStringsUnique({"a", "b", "a"}), 0);
    EXPECT_EQ(AreStringsUnique({}), 1);

    std::vector<std::string> list = {"b", "B", "a", "\xE9", "ab", "A"};
    SortStringArray(list);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "B", "a", "ab", "b", "\xE9"}))
        << "byte order, bytes of 128 and up last";

    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        std::string empty;
        AddStringIfNew(names, empty);
        EXPECT_EQ(empty, "Unknown");
    }
    std::string pine = "Pine";
    AddStringIfNew(names, pine);
    AddStringIfNew(names, pine);
    EXPECT_EQ(names, (std::vector<std::string>{"Unknown", "Pine"}));
}

TEST(StringHelpersTest, ResetPlotInfoCarryFlags) {
    NewPlotEntryActive = 1;
    PlotInfoPrefillEnabled = PlotInfoCarryStratumId = PlotInfoCarryPlotId = 0;
    ResetPlotInfoCarryFlags();
    EXPECT_EQ(NewPlotEntryActive, 0);
    EXPECT_EQ(PlotInfoPrefillEnabled, 1);
    EXPECT_EQ(PlotInfoCarryStratumId, 1);
    EXPECT_EQ(PlotInfoCarryPlotId, 1);
}

}  // namespace
