#include "core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    char delimiter;
    Tokens skip0;  // tokens with the skip-empty flag 0
    Tokens skip1;  // tokens with the skip-empty flag 1
};

class StringTokenizerSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringTokenizerSplitTest, GivesTheFieldsOfEachSkipSetting) {
    const SplitCase& c = GetParam();
    for (std::uint8_t skip : {0, 1}) {
        StringTokenizer tok(c.text, c.delimiter, skip, 1);
        Tokens out{"stale"};
        const int n = tok.SplitAll(out);
        const Tokens& want = skip ? c.skip1 : c.skip0;
        EXPECT_EQ(out, want) << "skip flag " << int(skip);
        EXPECT_EQ(n, static_cast<int>(want.size()));
        EXPECT_EQ(tok.CurrentToken().valid, 0) << "the loop ends on the invalid token";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, StringTokenizerSplitTest,
    ::testing::Values(
        SplitCase{"plain", "a,b", ',', {"a", "b"}, {"a", "b"}},
        SplitCase{"inner_empty", "a,,b", ',', {"a", "", "b"}, {"a", "b"}},
        SplitCase{"final_delimiter", "a,b,", ',', {"a", "b", ""}, {"a", "b", ""}},
        SplitCase{"two_final_delimiters", "a,,", ',', {"a", "", ""}, {"a", ""}},
        SplitCase{"leading_delimiter", ",a", ',', {"", "a"}, {"", "a"}},
        SplitCase{"lone_delimiter", ",", ',', {"", ""}, {"", ""}},
        SplitCase{"blanks_trimmed", "  a  ,  b  ", ',', {"a", "b"}, {"a", "b"}},
        SplitCase{"blank_field_stays", "a, ,b", ',', {"a", "", "b"}, {"a", "", "b"}},
        SplitCase{"empty_text", "", ',', {}, {}},
        SplitCase{"no_delimiter", " \tall of it\r\n", ',', {"all of it"}, {"all of it"}},
        SplitCase{"quotes_do_not_protect", "\"x,y\",z", ',', {"\"x", "y\"", "z"}, {"\"x", "y\"", "z"}},
        SplitCase{"blank_runs", "ab  cd   e", ' ', {"ab", "", "cd", "", "", "e"}, {"ab", "cd", "e"}},
        SplitCase{"blank_ends", " ab  cd ", ' ', {"", "ab", "", "cd", ""}, {"", "ab", "cd", ""}},
        SplitCase{"bar_delimiter", "1|2||4", '|', {"1", "2", "", "4"}, {"1", "2", "4"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(StringTokenizerTest, WithoutTrimKeepsWhiteSpace) {
    StringTokenizer tok(" a , b ", ',', 0, 0);
    Tokens out;
    tok.SplitAll(out);
    EXPECT_EQ(out, (Tokens{" a ", " b "}));
}

TEST(StringTokenizerTest, SplitAllRestartsAndReuseTakesNewText) {
    StringTokenizer tok("a;b", ';', 0, 1);
    Tokens out;
    ASSERT_EQ(tok.SplitAll(out), 2);
    ASSERT_EQ(tok.SplitAll(out), 2) << "a second split starts over";
    EXPECT_EQ(out, (Tokens{"a", "b"}));

    tok.SetText("x;;y;");  // delimiter and flags stay
    tok.SplitAll(out);
    EXPECT_EQ(out, (Tokens{"x", "", "y", ""}));

    tok.Init("p q  r", ' ', 1, 1);
    tok.SplitAll(out);
    EXPECT_EQ(out, (Tokens{"p", "q", "r"}));
}

TEST(StringTokenizerTest, NextTokenWalksTheTextThenStaysExhausted) {
    StringTokenizer tok("a,b", ',', 0, 1);
    EXPECT_EQ(tok.NextToken().text, "a");
    EXPECT_EQ(tok.NextToken().text, "b");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tok.NextToken().valid, 0);
}

TEST(StringTokenizerTest, LongDelimiterRunIsSkippedWithoutRecursion) {
    const std::string text = "a" + std::string(2'000'000, ' ') + "b";
    StringTokenizer tok(text, ' ', 1, 1);
    Tokens out;
    EXPECT_EQ(tok.SplitAll(out), 2);
    EXPECT_EQ(out, (Tokens{"a", "b"}));
}

}  // namespace
