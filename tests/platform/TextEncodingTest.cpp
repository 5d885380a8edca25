#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

namespace {

struct EncodingCase {
    std::string in;
    bool xmlSafe;
    std::string out;
};

class Windows1252ToUtf8Cases : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Windows1252ToUtf8Cases, Converts) {
    EXPECT_EQ(Windows1252ToUtf8(GetParam().in, GetParam().xmlSafe), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1252ToUtf8Cases,
    ::testing::Values(EncodingCase{"Miller & <Sons>", true, "Miller & <Sons>"},
                      // Latin-1 half: e acute, y diaeresis.
                      EncodingCase{"Caf\xE9 \xFF", false, "Caf\xC3\xA9 \xC3\xBF"},
                      // The C1 half of Windows-1252: euro sign, curly quotes, Z caron.
                      EncodingCase{"\x80\x93\x94\x8E", false, "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xC5\xBD"},
                      // Undefined bytes keep their number as a control character.
                      EncodingCase{"\x81", false, "\xC2\x81"},
                      // Controls XML forbids go; tab and line ends stay.
                      EncodingCase{std::string("a\x01\x1F\tb\r\nc\0d", 10), true, "a\tb\r\ncd"},
                      EncodingCase{std::string("a\x01", 2), false, std::string("a\x01", 2)},
                      EncodingCase{"", true, ""}));

// Every byte survives the way out and back; the code points are those of
// Python's cp1252 codec (the five undefined bytes as their C1 controls).
TEST(TextEncodingTest, EveryByteComesBackUnchanged) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(Utf8ToWindows1252(Windows1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(Windows1252CodePoint(0x80), U'\u20AC');
    EXPECT_EQ(Windows1252CodePoint(0x9F), U'\u0178');
    EXPECT_EQ(Windows1252CodePoint(0xBD), U'\u00BD');
}

// Refusals name the line and the character column of the first character
// the document cannot hold, and bytes that are not UTF-8.
TEST(TextEncodingTest, RefusalsGiveTheirPlace) {
    struct Case {
        std::string in;
        std::size_t line, column;
        char32_t character;
        std::string reason;
    };
    const Case cases[] = {
        {"M\xC3\xBChle \xC5\x81" "odz", 1, 7, U'\u0141', "the character U+0141 has no Windows-1252 form"},
        {"a\r\nb\rc\n\xC3\xA9\xE4\xB8\xAD", 4, 2, U'\u4E2D', "the character U+4E2D has no Windows-1252 form"},
        {"ok\nCaf\xE9", 2, 4, 0, "the bytes are not UTF-8"},               // Windows-1252 byte in UTF-8
        {"\xC0\xAF", 1, 1, 0, "the bytes are not UTF-8"},                 // overlong "/"
        {"x\xED\xA0\x80", 1, 2, 0, "the bytes are not UTF-8"},            // a surrogate
        {"x\xF0\x9F\x8C\xB2", 1, 2, U'\U0001F332', "the character U+1F332 has no Windows-1252 form"},
        {"end\xC3", 1, 4, 0, "the bytes are not UTF-8"},                  // cut sequence
    };
    for (const Case& c : cases) {
        std::string out;
        TextRefusal refusal;
        EXPECT_FALSE(Utf8ToWindows1252(c.in, out, &refusal)) << c.in;
        EXPECT_EQ(refusal.line, c.line) << c.in;
        EXPECT_EQ(refusal.column, c.column) << c.in;
        EXPECT_EQ(refusal.character, c.character) << c.in;
        EXPECT_EQ(refusal.Reason(), c.reason) << c.in;
    }
    TextRefusal place{3, 7, U'\u0141'};
    EXPECT_EQ(place.Where(), "line 3, column 7");
}

// Sources that do not say their encoding: UTF-8 when they are UTF-8 or carry
// the byte-order mark, else the Windows-1252 of earlier files.
TEST(TextEncodingTest, SourceTextsOfEitherEncoding) {
    struct Case {
        std::string in;
        bool ok;
        std::string out;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "Caf\xC3\xA9-2", true, "Caf\xE9-2"},
        {"Caf\xC3\xA9-2", true, "Caf\xE9-2"},
        {"Caf\xE9-2", true, "Caf\xE9-2"},
        {"plain", true, "plain"},
        {"\xEF\xBB\xBF" "Caf\xE9", false, "Caf"},  // marked UTF-8 but not UTF-8
        {"\xE2\x80\x93 \xC2\xBD \xE4\xB8\xAD", false, "\x96 \xBD "},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(SourceTextToWindows1252(c.in, out), c.ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    EXPECT_TRUE(IsUtf8("\xC3\xA9"));
    EXPECT_FALSE(IsUtf8("\xE9"));
}

}  // namespace
