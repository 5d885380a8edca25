#include <gtest/gtest.h>

#include <string>

#include "core/TextEncoding.h"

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

}  // namespace
