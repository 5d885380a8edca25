#include "core/TextFields.h"

#include "core/Parsing.h"
#include "core/StringHelpers.h"
#include "tests/support/AccentedIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(TextFieldsTest, TabbedPairSplitAndJoin) {
    struct Case {
        std::string text;
        std::string left;
        std::string right;
    };
    const Case cases[] = {
        {"no tab here", "", ""},
        {"a\t", "a", ""},
        {"\tb", "", "b"},
        {"\t", "", ""},
        {" a \t b \t c ", "a", "b \t c"},  // only the first tab splits
    };
    for (const Case& c : cases) {
        std::string l = "old", r = "old";
        std::uint8_t f1 = 9, f2 = 9;
        SplitTabbedPair(c.text, 0x02, l, r, f1, f2);
        EXPECT_EQ(l, c.left) << c.text;
        EXPECT_EQ(r, c.right) << c.text;
        EXPECT_EQ(f1, 1);
        EXPECT_EQ(f2, 0);
    }

    std::string text, left = " a ", right = "b ";
    std::uint8_t flags = 0;
    JoinTabbedPair(text, flags, left, right, 1, 1);
    EXPECT_EQ(text, "a\tb");
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(left, "a") << "trimmed in place";

    std::string l2 = " ", r2;
    JoinTabbedPair(text, flags, l2, r2, 0, 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(flags, 1);

    // A joined pair splits back to its parts and flags.
    std::string l3 = "Left", r3 = "", back, backR;
    std::uint8_t f1 = 0, f2 = 0;
    JoinTabbedPair(text, flags, l3, r3, 1, 0);
    SplitTabbedPair(text, flags, back, backR, f1, f2);
    EXPECT_EQ(back, "Left");
    EXPECT_EQ(backR, "");
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 0);
}

TEST(TextFieldsTest, SplitTextAtCharTable) {
    struct Case {
        std::string text;
        int maximum;
        Texts fields;
    };
    const Case cases[] = {
        {"a,,b,", 0, {"a", "", "b"}},  // a final delimiter adds no empty field
        {"a,,b,", 2, {"a", ""}},
        {"a,,b,", -1, {"a", "", "b"}},
        {",a", 0, {"", "a"}},
        {",", 0, {""}},
        {"", 0, {}},
        {" a , b ", 0, {" a ", " b "}},  // no trimming
    };
    for (const Case& c : cases) {
        Texts out{"stale"};
        EXPECT_EQ(SplitTextAtChar(',', c.text, out, c.maximum), static_cast<int>(c.fields.size())) << c.text;
        EXPECT_EQ(out, c.fields) << c.text;
    }

    Texts out;
    EXPECT_EQ(SplitTabbedText("x\t\ty", out), 3);
    EXPECT_EQ(FindInTabbedText("x\t\ty", "y"), 2);
    EXPECT_EQ(FindInTabbedText("x\t\ty", ""), 1);
    EXPECT_EQ(FindInTabbedText("x\ty", "X"), -1);
}

TEST(TextFieldsTest, JoinWithSeparator) {
    std::string out = "old";
    EXPECT_EQ(JoinArrayWithSeparator(';', out, {"a", "b"}), 2);
    EXPECT_EQ(out, "a;b;");
    EXPECT_EQ(JoinArrayWithSeparator(';', out, {}), 0);
    EXPECT_EQ(out, "");

    const std::string parts[] = {"x", "", "z"};
    EXPECT_EQ(JoinStringsWithSeparator('|', 3, out, parts), 3);
    EXPECT_EQ(out, "x||z|");
    EXPECT_EQ(JoinStringsWithSeparator('|', 2, out, parts), 2);
    EXPECT_EQ(out, "x||");
}

TEST(TextFieldsTest, SixFields) {
    std::string o[6] = {"1", "2", "3", "4", "5", "6"};
    SplitIntoSixFields(" a | b ", '|', &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]);
    EXPECT_EQ(o[0], "a");
    EXPECT_EQ(o[1], "b");
    EXPECT_EQ(o[2], "3") << "outputs beyond the field count keep their values";
    EXPECT_EQ(o[5], "6");

    std::string p[6];
    SplitIntoSixFields("a||c|d|e|f|g|h", '|', &p[0], nullptr, &p[2], &p[3], &p[4], &p[5]);
    EXPECT_EQ((Texts{p, p + 6}), (Texts{"a", "", "c", "d", "e", "f"}));

    std::string q = "keep";
    SplitIntoSixFields("x|", '|', nullptr, &q, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(q, "") << "the empty last field after a final delimiter is a field";

    const std::string a = "A", empty, c = "C";
    EXPECT_EQ(JoinSixFields('|', &a, &empty, &c, nullptr, nullptr, nullptr), "A||C");
    EXPECT_EQ(JoinSixFields('|', &a, nullptr, &c, nullptr, nullptr, nullptr), "A|C");
    EXPECT_EQ(JoinSixFields('|', nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), "");
    EXPECT_EQ(JoinSixFields('|', &empty, nullptr, nullptr, nullptr, nullptr, nullptr), "");

    // Six non-empty fields survive a round trip.
    const std::string in[6] = {"s1", "p 2", "c3", "4", "5.5", "six"};
    const std::string joined = JoinSixFields(';', &in[0], &in[1], &in[2], &in[3], &in[4], &in[5]);
    std::string r[6];
    SplitIntoSixFields(joined, ';', &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
    EXPECT_EQ((Texts{r, r + 6}), (Texts{in, in + 6}));
}

// A buffer with a guard region after its declared size.
struct GuardedBuffer {
    explicit GuardedBuffer(std::size_t size) : size(size), bytes(size + 8, '#') {}
    char* data() { return bytes.data(); }
    std::string text() const { return std::string(bytes.data()); }
    bool guardIntact() const {
        for (std::size_t i = size; i < bytes.size(); ++i)
            if (bytes[i] != '#') return false;
        return true;
    }
    std::size_t size;
    std::vector<char> bytes;
};

TEST(TextFieldsTest, FixedFieldsNeverPassTheBuffer) {
    struct Case {
        std::string text;
        int width;
        std::size_t bufferSize;
        std::string out;
    };
    const Case cases[] = {
        {"abc", 6, 7, "abc..."},
        {"abcdefgh", 4, 7, "abcd"},
        {"", 3, 7, "..."},
        {"abc", 0, 7, ""},
        {"abcdefgh", 10, 5, "abcd"},  // the width is cut to the buffer
        {"ab", 10, 5, "ab.."},
    };
    for (const Case& c : cases) {
        GuardedBuffer b1(c.bufferSize), b2(c.bufferSize);
        EXPECT_EQ(CopyStringToFixedField(b1.data(), b1.size, c.text, c.width, '.'), b1.data());
        EXPECT_EQ(b1.text(), c.out) << c.text << " width " << c.width;
        EXPECT_TRUE(b1.guardIntact());
        CopyTextToFixedField(b2.data(), b2.size, c.text.c_str(), c.width, '.');
        EXPECT_EQ(b2.text(), c.out) << c.text << " width " << c.width;
        EXPECT_TRUE(b2.guardIntact());
    }

    // A zero-terminated text ends at its zero even when the width is larger.
    const char shortText[] = {'A', '\0', 'B', 'C'};
    GuardedBuffer zeroEnded(8);
    EXPECT_EQ(std::string(CopyTextToFixedField(zeroEnded.data(), zeroEnded.size, shortText, 4, ' ')), "A   ");

    GuardedBuffer b(4);
    CopyCStringToBuffer("abcdef", b.data(), b.size);
    EXPECT_EQ(b.text(), "abc");
    EXPECT_TRUE(b.guardIntact());
    CopyCStringToBuffer("", b.data(), b.size);
    EXPECT_EQ(b.text(), "");
}

TEST(TextFieldsTest, PadStringToWidthGivesExactlyTheWidth) {
    struct Case {
        std::string text;
        int width;
        char fill;
        std::string out;
    };
    const Case cases[] = {
        {"AB", 5, ' ', "AB   "},
        {"ABCDEFG", 5, ' ', "ABCDE"},
        {"AB", 0, ' ', ""},
        {"AB", -3, ' ', ""},
        {"", 3, ' ', "   "},
        {"Pulp", 12, '.', "Pulp........"},
    };
    for (const Case& c : cases) {
        const std::string padded = PadStringToWidth(c.text, c.width, c.fill);
        EXPECT_EQ(padded, c.out) << c.text << " width " << c.width;
        EXPECT_EQ(padded.size(), c.out.size()) << "no terminator inside the field";
    }
}

// Long fields are trimmed eight bytes at a time: every byte value at every
// place of a 40-byte blank field (and next to a word) trims as byte by byte.
TEST(TextFieldsTest, TrimOfLongFieldsEqualsByteByByteTrim) {
    const auto slowTrim = [](const std::string& t) {
        const auto above = [](char c) { return static_cast<unsigned char>(c) > 32; };
        std::size_t b = 0, e = t.size();
        while (b < e && !above(t[b])) ++b;
        while (e > b && !above(t[e - 1])) --e;
        return t.substr(b, e - b);
    };
    for (const char* word : {"", "x", "long word"}) {
        for (int value = 1; value < 256; ++value) {
            for (std::size_t at = 0; at < 40; ++at) {
                std::string field(40, ' ');
                field.replace(at < 20 ? 30 : 2, std::strlen(word), word);
                field[at] = static_cast<char>(value);
                ASSERT_EQ(TrimCopyString(field), slowTrim(field)) << value << " at " << at << " with " << word;
            }
        }
    }
}

TEST(TextFieldsTest, TrimCopyDropsBlanksAndControlsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"  x y  ", "x y"},
        {"caf\xE9", "caf\xE9"},            // accented letters are text, at the ends too
        {"\t x\x01y \r\n\x01", "x\x01y"},  // inner bytes stay as they are
        {"\xA0x\xE9y\xFF", "\xA0x\xE9y\xFF"},
        {"\x01\x1F" "id", "id"},
        {"   ", ""},
        {"", ""},
        {std::string("ab\0cd", 5), "ab"},  // a zero ends the text
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(TrimCopyString(in), out);
        GuardedBuffer b1(16), b2(16);
        EXPECT_EQ(std::string(TrimCopyString(b1.data(), b1.size, in)), out);
        EXPECT_EQ(std::string(TrimCopyText(b2.data(), b2.size, in.c_str())), out);
    }
    GuardedBuffer small(3);
    TrimCopyText(small.data(), small.size, "  abcdef ");
    EXPECT_EQ(small.text(), "ab");
    EXPECT_TRUE(small.guardIntact());
}

// Every trim, strip and field scan of the core keeps an id whose first,
// last or only characters are accented: short texts, long blank fields
// (trimmed eight bytes at a time) at every place, and fields of a line.
TEST(TextFieldsTest, AccentedIdsSurviveEveryTrim) {
    for (const auto& [what, id] : qvtest::AccentedIds()) {
        SCOPED_TRACE(what);
        EXPECT_EQ(TrimCopyString(" \t" + id + "\r\n"), id);
        char buffer[32];
        EXPECT_EQ(std::string(TrimCopyText(buffer, sizeof buffer, (" " + id + " ").c_str())), id);
        for (std::size_t at = 0; at + id.size() <= 40; ++at) {
            std::string field(40, ' ');
            field.replace(at, id.size(), id);
            ASSERT_EQ(TrimCopyString(field), id) << "at " << at;
        }
        std::string stripped = " " + id + "\x01 ";
        StripSpecialCharacters(stripped, 1, 1);
        EXPECT_EQ(stripped, id);
        EXPECT_EQ(TrimWhiteSpace(" " + id + " "), id);

        const std::string line = id + "," + id + " 12.5";
        int table[8];
        ASSERT_EQ(FindDelimitedFieldStarts(table, line.c_str(), static_cast<int>(line.size()), ','), 2);
        EXPECT_EQ(line.substr(0, static_cast<std::size_t>(table[1] - 1)), id);
        const std::string blanks = "  " + id + "  " + id;
        ASSERT_EQ(FindBlankSeparatedFieldStarts(table, blanks.c_str(), static_cast<int>(blanks.size())), 2);
        EXPECT_EQ(table[2] - 1, static_cast<int>(blanks.size()));
    }
}

TEST(TextFieldsTest, NextBlankDelimitedWordWalksALine) {
    const char* line = "  one two   three ";
    const char* cursor = line;
    char word[16];
    Texts words;
    while (const char* after = NextBlankDelimitedWord(word, sizeof word, &cursor)) {
        EXPECT_EQ(std::string(cursor, after), std::string(word)) << "cursor at the word's start";
        words.emplace_back(word);
        cursor = after;
    }
    EXPECT_EQ(words, (Texts{"one", "two", "three"}));
    EXPECT_EQ(word[0], '\0');
    EXPECT_EQ(cursor, line + 17) << "unchanged when no word is left";

    GuardedBuffer b(4);
    const char* text = "abcdefg rest";
    const char* c = text;
    const char* after = NextBlankDelimitedWord(b.data(), b.size, &c);
    EXPECT_EQ(b.text(), "abc");
    EXPECT_TRUE(b.guardIntact());
    EXPECT_EQ(after, text + 7) << "still after the whole word";
}

}  // namespace
