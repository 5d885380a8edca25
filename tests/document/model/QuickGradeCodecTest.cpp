// The quick-grade codec: every letter both ways in both measurement systems,
// the last log length, the segments the text does not reach, and the texts
// the validation refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/GradeSegments.h"
#include "document/model/QuickGradeCodec.h"
#include "document/model/TreeSegmentString.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// Puts the measurement system and the default log lengths back afterwards.
struct QuickGradeSettings : ::testing::Test {
    std::int32_t savedSystem = MeasurementSystem;
    float savedFeet = QuickGradeLogLengthFeet;
    float savedDm = QuickGradeLogLengthDecimetres;
    void SetUp() override {
        MeasurementSystem = 0;
        QuickGradeLogLengthFeet = 16.0f;
        QuickGradeLogLengthDecimetres = 50.0f;
    }
    void TearDown() override {
        MeasurementSystem = savedSystem;
        QuickGradeLogLengthFeet = savedFeet;
        QuickGradeLogLengthDecimetres = savedDm;
    }
};

float SegmentLength(const std::string& s, int i) {
    float v = 0.0f;
    UnpackFloatFromString(static_cast<int>(kSegmentStart + kSegmentBytes * i + 1), &v, s);
    return v;
}
int SegmentCode(const std::string& s, int i) { return static_cast<unsigned char>(s[kSegmentStart + kSegmentBytes * i]); }

void SetSegment(std::string& s, int i, int code, float length, int defect) {
    s[kSegmentStart + kSegmentBytes * i] = static_cast<char>(code);
    PackFloatIntoString(static_cast<int>(kSegmentStart + kSegmentBytes * i + 1), length, s);
    s[kSegmentStart + kSegmentBytes * i + 5] = static_cast<char>(defect);
}

std::string Zeros() { return std::string(kSegmentStringLength, '\0'); }

struct LetterCase {
    char letter;
    int type;
    int englishFeet;
    int metricDm;
};

const LetterCase kLetters[] = {
    {'1', 4, 16, 50},  {'2', 5, 16, 50},  {'3', 6, 16, 50},  {'4', 7, 16, 50}, {'5', 8, 16, 50},
    {'6', 9, 16, 50},  {'7', 10, 16, 50}, {'8', 11, 16, 50}, {'9', 12, 16, 50}, {'0', 13, 16, 50},
    {'S', 0, 16, 50},  {'P', 1, 16, 50},  {'T', 3, 16, 50},  {'C', 2, 4, 13},   {'D', 2, 8, 25},
    {'E', 2, 12, 38},  {'F', 2, 16, 50},
};

}  // namespace

TEST_F(QuickGradeSettings, EveryLetterEncodesAndDecodesInBothSystems) {
    for (int system : {0, 1}) {
        MeasurementSystem = system;
        for (const LetterCase& c : kLetters) {
            SCOPED_TRACE(std::string(1, c.letter) + (system ? " metric" : " English"));
            int type = -1, length = -1;
            QuickGradeCharToSegment(static_cast<char>(std::tolower(c.letter)), &type, &length);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(length, system ? c.metricDm : c.englishFeet);

            QuickGradeValues in;
            in.text = std::string(1, static_cast<char>(std::tolower(c.letter)));
            const std::string s = EncodeQuickGradeToSegmentString(Zeros(), in);
            EXPECT_EQ(s[0], 1);
            EXPECT_EQ(SegmentCode(s, 0), c.type);
            const float feet = system ? c.metricDm / 3.048f : static_cast<float>(c.englishFeet);
            EXPECT_NEAR(SegmentLength(s, 0), feet, 1e-4);

            QuickGradeValues out;
            ASSERT_EQ(DecodeSegmentStringToQuickGrade(s, out), 1);
            EXPECT_EQ(out.text, std::string(1, c.letter));
            EXPECT_EQ(out.lastLogLength, 0.0);
        }
    }
}

TEST_F(QuickGradeSettings, FourLogsOfSixteenFeetRoundTrip) {
    QuickGradeValues in;
    in.text = "112p";
    in.stopper = 2;
    in.stumpHeight = 1.5f;
    in.brokenTopDiameter = 7;
    const std::string s = EncodeQuickGradeToSegmentString(Zeros(), in);
    const int types[] = {4, 4, 5, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SegmentCode(s, i), types[i]);
        EXPECT_EQ(SegmentLength(s, i), 16.0f);
    }
    EXPECT_EQ(SegmentLength(s, 4), 0.0f);
    QuickGradeValues out;
    ASSERT_EQ(DecodeSegmentStringToQuickGrade(s, out), 1);
    EXPECT_EQ(out.text, "112P");
    EXPECT_EQ(out.lastLogLength, 0.0);
    EXPECT_EQ(out.stopper, 2);
    EXPECT_FLOAT_EQ(out.stumpHeight, 1.5f);
    EXPECT_EQ(out.brokenTopDiameter, 7u);
}

TEST_F(QuickGradeSettings, LastLogLengths) {
    struct Case {
        const char* text;
        double lastIn;
        const char* textOut;
        double lastOut;
    } cases[] = {
        {"11C", 8, "11D", 0},  // a cull of a cull length takes that letter
        {"3", 4, "3", 4},      // a short last log keeps its own length
        {"1C", 6, "1C", 6},    // a cull of another length: "C" and its length
        {"12", 16, "12", 0},   // the default length is no last log length
        {"S", 9.7, "S", 9},    // only the whole part is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QuickGradeValues in;
        in.text = c.text;
        in.lastLogLength = c.lastIn;
        const std::string s = EncodeQuickGradeToSegmentString(Zeros(), in);
        QuickGradeValues out;
        ASSERT_EQ(DecodeSegmentStringToQuickGrade(s, out), 1);
        EXPECT_EQ(out.text, c.textOut);
        EXPECT_EQ(out.lastLogLength, c.lastOut);
        EXPECT_EQ(EncodeQuickGradeToSegmentString(Zeros(), out), s);
    }
}

TEST_F(QuickGradeSettings, StringsThatCannotBeWrittenAsText) {
    struct Case {
        const char* name;
        int code;
        float length;
        int defect;
    } cases[] = {
        {"a 12-foot first log of grade 1", 4, 12.0f, 0},
        {"a defect amount", 4, 16.0f, 5},
        {"a segment type beyond grade 10", 14, 16.0f, 0},
        {"a sort value above the length", 4, 16.0f + 1024.0f * 3, 0},
        {"a cull of 6 feet below the last log", 2, 6.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = Zeros();
        SetSegment(s, 0, c.code, c.length, c.defect);
        SetSegment(s, 1, 4, 16.0f, 0);
        QuickGradeValues out;
        out.text = "junk";
        out.lastLogLength = 3;
        EXPECT_EQ(DecodeSegmentStringToQuickGrade(s, out), 0);
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(out.lastLogLength, 0.0);
    }
}

TEST_F(QuickGradeSettings, DefectTypeBitsAreIgnoredAndEmptyStringsDecodeEmpty) {
    std::string s = Zeros();
    SetSegment(s, 0, 4 | (2 << 5), 16.0f, 0);
    QuickGradeValues out;
    ASSERT_EQ(DecodeSegmentStringToQuickGrade(s, out), 1);
    EXPECT_EQ(out.text, "1");
    ASSERT_EQ(DecodeSegmentStringToQuickGrade(Zeros(), out), 1);
    EXPECT_EQ(out.text, "");
}

TEST_F(QuickGradeSettings, MetricCullAndStumpAndDiameter) {
    MeasurementSystem = 1;
    QuickGradeValues in;
    in.text = "C";
    in.stumpHeight = 3.0f;  // dm
    in.brokenTopDiameter = 20;  // cm
    const std::string s = EncodeQuickGradeToSegmentString(Zeros(), in);
    EXPECT_NEAR(SegmentLength(s, 0), 4.2651f, 1e-3);
    float stump = 0, top = 0;
    UnpackFloatFromString(10, &stump, s);
    UnpackFloatFromString(2, &top, s);
    EXPECT_NEAR(stump, 3.0f / 3.048f, 1e-5);
    EXPECT_NEAR(top, 20.0f / 2.54f, 1e-5);
    QuickGradeValues out;
    ASSERT_EQ(DecodeSegmentStringToQuickGrade(s, out), 1);
    EXPECT_EQ(out.text, "C");
    EXPECT_FLOAT_EQ(out.stumpHeight, 3.0f);
    EXPECT_EQ(out.brokenTopDiameter, 20u);
}

TEST_F(QuickGradeSettings, SegmentsBeyondTheTextKeepTheBase) {
    std::string base = Zeros();
    for (int i = 0; i < 5; ++i) SetSegment(base, i, 1, 8.0f, 3);
    QuickGradeValues in;
    in.text = "12";
    const std::string s = EncodeQuickGradeToSegmentString(base, in);
    EXPECT_EQ(SegmentCode(s, 0), 4);
    EXPECT_EQ(s[kSegmentStart + 5], 0);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(SegmentCode(s, i), 1);
        EXPECT_EQ(SegmentLength(s, i), 8.0f);
        EXPECT_EQ(s[kSegmentStart + kSegmentBytes * i + 5], 3);
    }
    in.text.clear();
    EXPECT_EQ(EncodeQuickGradeToSegmentString(base, in), base);
}

// A tree's segments as the quick grade dialog gets them and gives them back
// with nothing changed keep their stored feet and inches to the bit: a
// metric program shows 16 ft as 49 dm (16.08 ft), a 10 ft last log as 30 dm
// (9.84 ft), a 6 in broken top as 15 cm (5.91 in) and a 1 ft stump height as
// 3.0 dm (0.98 ft); an English one shows a 6.4 in top as 6 in. What the user
// changes is stored from the value typed.
TEST_F(QuickGradeSettings, UnchangedValuesKeepWhatWasStored) {
    struct Case {
        const char* name;
        int system;
        float logFeet, lastFeet, top, stump;
    } cases[] = {
        {"metric", 1, 16.0f, 10.0f, 6.0f, 1.0f},
        {"English", 0, 16.0f, 10.0f, 6.4f, 0.75f},
        {"English of metric lengths", 0, 49.0f / 3.048f, 30.0f / 3.048f, 6.0f, 1.0f},
    };
    QuickGradeLogLengthDecimetres = 49.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementSystem = c.system;
        std::string opened = Zeros();
        opened[0] = 1;
        opened[1] = 2;
        SetSegment(opened, 0, 4, c.logFeet, 0);
        SetSegment(opened, 1, 5, c.logFeet, 0);
        SetSegment(opened, 2, 1, c.lastFeet, 0);
        PackFloatIntoString(2, c.top, opened);
        PackFloatIntoString(10, c.stump, opened);
        QuickGradeValues values;
        ASSERT_EQ(DecodeSegmentStringToQuickGrade(opened, values), 1);
        EXPECT_EQ(values.text, "12P");
        std::string s = opened;
        for (int ok = 1; ok <= 2; ++ok) {
            s = EncodeQuickGradeToSegmentString(Zeros(), values, s);
            EXPECT_EQ(s, opened) << "OK " << ok;
        }
        // A changed log, last log length, diameter and stump height are
        // stored as typed; the log left alone keeps its length.
        values.text = "13P";
        values.lastLogLength += 1.0;
        values.brokenTopDiameter += 1;
        values.stumpHeight += 1.0f;
        const float unit = c.system == 1 ? 3.048f : 1.0f;
        s = EncodeQuickGradeToSegmentString(Zeros(), values, opened);
        EXPECT_EQ(SegmentLength(s, 0), c.logFeet);
        EXPECT_EQ(SegmentCode(s, 1), 6);
        EXPECT_EQ(SegmentLength(s, 1), c.logFeet) << "the same length under another grade";
        EXPECT_NEAR(SegmentLength(s, 2), static_cast<float>(values.lastLogLength) / unit, 1e-5);
        float top = 0.0f, stump = 0.0f;
        UnpackFloatFromString(2, &top, s);
        UnpackFloatFromString(10, &stump, s);
        EXPECT_NEAR(top, static_cast<float>(values.brokenTopDiameter) / (c.system == 1 ? 2.54f : 1.0f), 1e-5);
        EXPECT_NEAR(stump, values.stumpHeight / unit, 1e-5);
    }
}

TEST(QuickGradeValidation, MessagesAndAcceptedTexts) {
    qvtest::RecordingPresenter presenter;
    struct Case {
        std::string text;
        int valid;
        const char* message;
    } cases[] = {
        {"112p", 1, ""},
        {"0123456789cdefpst", 1, ""},
        {std::string(20, '1'), 1, ""},
        {std::string(21, '1'), 0, "Grade code exceeds maximum length."},
        {"", 0, "Empty grade codes are not allowed."},
        {"1X2", 0, "Illegal character in grade code"},
        {"1 2", 0, "Illegal character in grade code"},
        {"AB", 0, "Illegal character in grade code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        presenter.Clear();
        EXPECT_EQ(ValidateGradeCode(c.text, 0), c.valid);
        EXPECT_EQ(presenter.Count(), 0u);
        EXPECT_EQ(ValidateGradeCode(c.text, 1), c.valid);
        EXPECT_EQ(presenter.LastText(), c.message);
    }
}

// ---- the manual merchandising editor's rows ---------------------------------

// A typed metric length is converted to feet and truncated to whole feet,
// also where the fraction is .5 or more (29 dm is 9.51 ft: a 9 ft log).
TEST_F(QuickGradeSettings, TypedMetricLengthsAreTruncatedToWholeFeet) {
    MeasurementSystem = 1;
    struct Case { int dm; float feet; };
    for (const Case c : {Case{25, 8.0f}, Case{29, 9.0f}, Case{30, 9.0f}, Case{31, 10.0f}, Case{302, 99.0f}}) {
        GradeSegmentValues v;
        v.rows[0].length = c.dm;
        EXPECT_EQ(SegmentLength(BuildGradeSegmentString(v), 0), c.feet) << c.dm << " dm";
    }
}

// What the user leaves as the editor showed it keeps its stored value over
// any number of OKs: 8 ft shows as 24 dm (7.87 ft), a 6 in broken top as
// 15 cm (5.91 in), a 1 ft stump height as 3.0 dm (0.98 ft). What the user
// changes is stored as typed.
TEST_F(QuickGradeSettings, UnchangedValuesKeepWhatWasStoredOverRepeatedOks) {
    MeasurementSystem = 1;
    std::string s = Zeros();
    SetSegment(s, 0, 4, 8.0f + 1024.0f * 3, 0);
    SetSegment(s, 1, 1, 12.0f, 0);
    PackFloatIntoString(2, 6.0f, s);
    PackFloatIntoString(10, 1.0f, s);
    s[0] = 1;
    for (int ok = 1; ok <= 3; ++ok) {
        SCOPED_TRACE(ok);
        GradeSegmentValues v = ReadGradeSegments(s);
        EXPECT_EQ(v.rows[0].length, 24);
        EXPECT_EQ(v.brokenTopDiameter, 15);
        EXPECT_FLOAT_EQ(v.stumpHeight, 3.0f);
        s = BuildGradeSegmentString(v, s);
        EXPECT_EQ(SegmentLength(s, 0), 8.0f + 1024.0f * 3);
        EXPECT_EQ(SegmentLength(s, 1), 12.0f);
        float top = 0.0f, stump = 0.0f;
        UnpackFloatFromString(2, &top, s);
        UnpackFloatFromString(10, &stump, s);
        EXPECT_EQ(top, 6.0f);
        EXPECT_EQ(stump, 1.0f);
    }
    GradeSegmentValues v = ReadGradeSegments(s);
    v.rows[1].length = 29;
    v.brokenTopDiameter = 20;
    v.stumpHeight = 4.5f;
    s = BuildGradeSegmentString(v, s);
    EXPECT_EQ(SegmentLength(s, 0), 8.0f + 1024.0f * 3) << "the unchanged row";
    EXPECT_EQ(SegmentLength(s, 1), 9.0f);
    float top = 0.0f, stump = 0.0f;
    UnpackFloatFromString(2, &top, s);
    UnpackFloatFromString(10, &stump, s);
    EXPECT_NEAR(top, 20.0 / 2.54, 1e-5);
    EXPECT_NEAR(stump, 4.5 / 3.048, 1e-5);
}

TEST_F(QuickGradeSettings, RowsRoundTripWithTypesDefectsAndSorts) {
    GradeSegmentValues v;
    v.stopper = 3;
    v.stumpHeight = 0.5f;
    v.brokenTopDiameter = 6;
    v.rows[0] = {16, 4, 10, 1, 63};
    v.rows[1] = {12, 13, 0, 2, 5};
    v.rows[2] = {4, 2, 99, 0, 0};
    const std::string s = BuildGradeSegmentString(v);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(SegmentLength(s, 0), 16.0f + 1024.0f * 63);
    EXPECT_EQ(SegmentCode(s, 1), 13 | (2 << 5));
    const GradeSegmentValues back = ReadGradeSegments(s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.rows[i].length, v.rows[i].length);
        EXPECT_EQ(back.rows[i].type, v.rows[i].type);
        EXPECT_EQ(back.rows[i].defect, v.rows[i].defect);
        EXPECT_EQ(back.rows[i].defectType, v.rows[i].defectType);
        EXPECT_EQ(back.rows[i].sort, v.rows[i].sort);
    }
    EXPECT_EQ(back.stopper, 3);
    EXPECT_EQ(back.brokenTopDiameter, 6);
    EXPECT_FLOAT_EQ(back.stumpHeight, 0.5f);
    EXPECT_EQ(BuildGradeSegmentString(GradeSegmentValues{})[0], 0) << "no lengths: no pattern";
}

TEST_F(QuickGradeSettings, ConventionTwentyEightDefaultsFillEmptySegments) {
    std::string s = Zeros();
    SetSegment(s, 0, 4, 16.0f + 1024.0f * 2, 0);
    const GradeSegmentValues v = ReadGradeSegments(s, 28, 1, 7);
    EXPECT_EQ(v.rows[0].sort, 2);
    EXPECT_EQ(v.rows[0].defectType, 0);
    EXPECT_EQ(v.rows[1].sort, 7);
    EXPECT_EQ(v.rows[1].defectType, 1);
    EXPECT_EQ(ReadGradeSegments(s).rows[1].sort, 0);
}

TEST(ParseBoundedIntegerTest, DigitsWithinTheMaximum) {
    qvtest::RecordingPresenter presenter;
    struct Case {
        const char* text;
        int max;
        int value;
        const char* message;
    } cases[] = {
        {" 99 ", 99, 99, ""},
        {"", 99, 0, ""},
        {"100", 99, -1, "Please enter an integer number between 0 and 99"},
        {"302", 302, 302, ""},
        {"303", 302, -1, "Please enter an integer number between 0 and 302"},
        {"-1", 99, -1, "Please enter an integer number between 0 and 99"},
        {"1.5", 99, -1, "Please enter an integer number between 0 and 99"},
        {"99999999999", 99, -1, "Please enter an integer number between 0 and 99"},
    };
    for (const Case& c : cases) {
        presenter.Clear();
        std::string text = c.text;
        EXPECT_EQ(ParseBoundedInteger(text, c.max), c.value) << c.text;
        EXPECT_EQ(presenter.LastText(), c.message) << c.text;
    }
}
