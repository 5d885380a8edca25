#include "document/model/TreeSegmentString.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float FloatAt(const std::string& s, int pos) {
    float v = -1.0f;
    UnpackFloatFromString(pos, &v, s);
    return v;
}
int SegPos(int i) { return 14 + 6 * i; }
unsigned ByteAt(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

TEST(TreeSegmentStringTest, FloatBytesAreLittleEndianAndShortStringsAreLeftAlone) {
    std::string s(8, 'x');
    EXPECT_EQ(PackFloatIntoString(2, 1.0f, s), 6);  // 1.0f = 0x3F800000
    EXPECT_EQ(s, std::string("xx\x00\x00\x80\x3Fxx", 8));
    EXPECT_EQ(FloatAt(s, 2), 1.0f);

    std::string shortText(3, 'x');
    EXPECT_EQ(PackFloatIntoString(1, 2.5f, shortText), 5);
    EXPECT_EQ(shortText, "xxx");  // nothing written past the end
    EXPECT_EQ(FloatAt(shortText, 1), 0.0f);
}

TEST(TreeSegmentStringTest, OldestLayoutIsExpanded) {
    std::string old(25, '\0');
    old[0] = 1;
    old[1] = 45;
    const unsigned char triples[2][3] = {{4, 16, 10}, {1, 8, 0}};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) old[2 + 3 * j + k] = static_cast<char>(triples[j][k]);
    old[23] = 6;
    old[24] = 3;

    const std::string s = ConvertSegmentStringToCurrent(old);
    ASSERT_EQ(s.size(), 200u);
    EXPECT_EQ(ByteAt(s, 0), 1u);
    EXPECT_EQ(ByteAt(s, 1), 3u);
    EXPECT_EQ(FloatAt(s, 2), 6.0f);
    EXPECT_EQ(FloatAt(s, 6), 0.0f);
    EXPECT_FLOAT_EQ(FloatAt(s, 10), 4.5f);
    EXPECT_EQ(ByteAt(s, SegPos(0)), 4u);
    EXPECT_EQ(FloatAt(s, SegPos(0) + 1), 16.0f);
    EXPECT_EQ(ByteAt(s, SegPos(0) + 5), 10u);
    EXPECT_EQ(ByteAt(s, SegPos(1)), 1u);
    EXPECT_EQ(FloatAt(s, SegPos(1) + 1), 8.0f);
    EXPECT_EQ(ByteAt(s, SegPos(1) + 5), 0u);
    EXPECT_EQ(s.substr(SegPos(2)), std::string(200 - SegPos(2), '\0'));
}

TEST(TreeSegmentStringTest, OldestLayoutBytesAbove127AreUnsigned) {
    std::string old(25, '\0');
    old[0] = 1;
    old[1] = static_cast<char>(200);
    old[3] = static_cast<char>(130);
    const std::string s = ConvertSegmentStringToCurrent(old);
    EXPECT_FLOAT_EQ(FloatAt(s, 10), 20.0f);
    EXPECT_EQ(FloatAt(s, SegPos(0) + 1), 130.0f);
}

TEST(TreeSegmentStringTest, CurrentFormByLength) {
    std::string state0(200, '\0');
    std::string state2(200, '\0');
    state2[0] = 2;
    std::string l75(75, 'a');
    std::string l150(150, 'b');

    EXPECT_EQ(ConvertSegmentStringToCurrent(""), "");
    EXPECT_EQ(ConvertSegmentStringToCurrent(state0), "");
    EXPECT_EQ(ConvertSegmentStringToCurrent(state2), state2);
    EXPECT_EQ(ConvertSegmentStringToCurrent(l75), l75 + std::string(125, '\0'));
    EXPECT_EQ(ConvertSegmentStringToCurrent(l150), l150);
}

TEST(TreeSegmentStringTest, ExpandedDefaultBecomesEmpty) {
    const std::string s = ExpandSegmentString(0.0f, 0, 0, 0.0f, 0);
    EXPECT_EQ(s, std::string(200, '\0'));
    EXPECT_EQ(ConvertSegmentStringToCurrent(s), "");

    const std::string t = ExpandSegmentString(1.5f, 5, 12, 7.0f, 2);
    EXPECT_EQ(ByteAt(t, 0), 0u);
    EXPECT_EQ(ByteAt(t, 1), 2u);
    EXPECT_EQ(FloatAt(t, 2), 7.0f);
    EXPECT_EQ(FloatAt(t, 6), 0.0f);
    EXPECT_EQ(FloatAt(t, 10), 1.5f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ByteAt(t, SegPos(i)), 5u);
        EXPECT_EQ(FloatAt(t, SegPos(i) + 1), 0.0f);
        EXPECT_EQ(ByteAt(t, SegPos(i) + 5), 12u);
    }
    EXPECT_EQ(t.substr(134), std::string(66, '\0'));
}

std::string SampleString() {
    std::string s = ExpandSegmentString(4.5f, 0, 0, 6.3f, 3);
    s[0] = 1;
    PackFloatIntoString(6, 9.87f, s);          // reserved: never touched
    PackFloatIntoString(SegPos(0) + 1, 8.0f, s);
    PackFloatIntoString(SegPos(1) + 1, 16.0f + 1024.0f * 5, s);  // sort code 5
    PackFloatIntoString(SegPos(2) + 1, 12.6f, s);
    s[SegPos(0)] = static_cast<char>(0xE4);
    return s;
}

TEST(TreeSegmentStringTest, MetricProgramRoundsEnglishValuesThroughMetric) {
    std::string s = SampleString();
    ConvertSegmentStringUnits(s, 1, 0);
    // 6.3 in = 16.002 cm -> 16 cm = 6.2992126 in.
    EXPECT_NEAR(FloatAt(s, 2), 16.0 / 2.54, 1e-5);
    EXPECT_EQ(FloatAt(s, 6), 9.87f);
    // 4.5 ft = 13.716 dm -> 13.7 dm = 4.4947507 ft.
    EXPECT_NEAR(FloatAt(s, 10), 1.37 / 0.3048, 1e-5);
    // 8 ft = 24.384 dm -> 24 dm = 7.874 ft, kept as the nearest whole foot:
    // the log is not a foot shorter for being shown in decimetres.
    EXPECT_EQ(FloatAt(s, SegPos(0) + 1), 8.0f);
    // 16 ft = 48.768 dm -> 49 dm = 16.076 ft -> 16, sort code 5 kept.
    EXPECT_EQ(FloatAt(s, SegPos(1) + 1), 16.0f + 1024.0f * 5);
    EXPECT_EQ(ByteAt(s, SegPos(0)), 0xE4u);
    EXPECT_EQ(ByteAt(s, 0), 1u);
    EXPECT_EQ(ByteAt(s, 1), 3u);
}

TEST(TreeSegmentStringTest, EnglishProgramRoundsMetricEnteredValues) {
    std::string s = SampleString();
    PackFloatIntoString(10, 4.46f, s);
    ConvertSegmentStringUnits(s, 0, 1);
    EXPECT_EQ(FloatAt(s, 2), 6.0f);
    EXPECT_FLOAT_EQ(FloatAt(s, 10), 4.5f);
    EXPECT_EQ(FloatAt(s, SegPos(1) + 1), 16.0f + 1024.0f * 5);
    EXPECT_EQ(FloatAt(s, SegPos(2) + 1), 12.0f);  // whole feet after the code split
}

TEST(TreeSegmentStringTest, UnitRoundingLeavesMatchingSystemsAndShortStrings) {
    const std::string s = SampleString();
    for (auto [system, state] : {std::pair{1, 1}, std::pair{0, 0}}) {
        std::string t = s;
        ConvertSegmentStringUnits(t, system, state);
        EXPECT_EQ(t, s) << system << "/" << state;
    }
    std::string shortText = s.substr(0, 75);
    ConvertSegmentStringUnits(shortText, 1, 0);
    EXPECT_EQ(shortText, s.substr(0, 75));
}

}  // namespace
