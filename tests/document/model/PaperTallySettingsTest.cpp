// Paper tally settings: the profile text (checked against Python's float
// packing), parsing of short and damaged texts, the range rule shared with
// the tally layout, and the dialog's show and validate steps.
#include "document/model/PaperTallySettings.h"

#include "core/ProgramGlobals.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class PaperTallySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDbh = PaperTallyDbhSettings;
        savedHeight = PaperTallyHeightSettings;
        savedFlag = PaperTallyAllowSubmerch;
        savedSystem = MeasurementSystem;
        ResetPaperTallySettings();
        CSettingsStore(SettingsScope::User).DeleteValue("Options", "PTS");
    }
    void TearDown() override {
        PaperTallyDbhSettings = savedDbh;
        PaperTallyHeightSettings = savedHeight;
        PaperTallyAllowSubmerch = savedFlag;
        MeasurementSystem = savedSystem;
    }
    PaperTallySettingTable savedDbh{}, savedHeight{};
    std::int32_t savedFlag = 0;
    std::int32_t savedSystem = 0;
};

TEST_F(PaperTallySettingsTest, ResetThenSaveWritesTwentyUnsetValues) {
    PaperTallyDbhSettings[1][1] = 3.0f;
    PaperTallyAllowSubmerch = 1;
    ResetPaperTallySettings();
    ASSERT_TRUE(SavePaperTallySettings());
    const std::string expected = Repeat("BF800000,", 20) + "0";
    EXPECT_EQ(PaperTallySettingsText, expected);
    EXPECT_EQ(CSettingsStore(SettingsScope::User).GetString("Options", "PTS"), expected);
}

TEST_F(PaperTallySettingsTest, TextMatchesPythonSinglePrecisionPacking) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const float values[] = {-1.0f, 0.0f, 1.0f, 2.5f, 30.0f * 0.328084f, 0.39370078f, 1e30f, 0.5f, 20.0f, 5.0f};
    std::string pythonList;
    for (std::size_t i = 0; i < 10; ++i) {
        PaperTallyDbhSettings[i / 5][i % 5] = values[i];
        PaperTallyHeightSettings[i / 5][i % 5] = values[9 - i];
        char repr[64];
        std::snprintf(repr, sizeof repr, "%.9g,", static_cast<double>(values[i]));
        pythonList += repr;
    }
    PaperTallyAllowSubmerch = 1;
    const std::string text = FormatPaperTallySettings(PaperTallyDbhSettings, PaperTallyHeightSettings);

    const std::string script = "import struct; v=[" + pythonList +
                               "]; print(''.join('%08X,' % struct.unpack('>I', struct.pack('>f', x))[0] "
                               "for x in v + v[::-1]) + '1')";
    FILE* pipe = popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    std::string fromPython(buffer, n);
    while (!fromPython.empty() && (fromPython.back() == '\n' || fromPython.back() == '\r')) fromPython.pop_back();
    EXPECT_EQ(text, fromPython);
    EXPECT_EQ(text.substr(0, 9), "BF800000,");
}

TEST_F(PaperTallySettingsTest, ParseReadsTablesAndOptionalFlag) {
    PaperTallySettingTable dbh{}, height{};
    // Twenty pieces without a flag: tables loaded, flag unchanged.
    PaperTallyAllowSubmerch = 1;
    ParsePaperTallySettings(Repeat("40000000,", 19) + "3F800000", dbh, height);
    EXPECT_EQ(dbh[0][0], 2.0f);
    EXPECT_EQ(height[1][4], 1.0f);
    EXPECT_EQ(PaperTallyAllowSubmerch, 1);
    ParsePaperTallySettings(Repeat("40000000,", 20), dbh, height);
    EXPECT_EQ(PaperTallyAllowSubmerch, 1) << "the comma after the twentieth word gives no flag";

    // Pieces are trimmed; one that is not hexadecimal reads as 0.0.
    ParsePaperTallySettings(" 41F00000 ,zz," + Repeat("BF800000,", 18) + " 0 ", dbh, height);
    EXPECT_EQ(dbh[0][0], 30.0f);
    EXPECT_EQ(dbh[0][1], 0.0f);
    EXPECT_EQ(height[1][4], -1.0f);
    EXPECT_EQ(PaperTallyAllowSubmerch, 0);

    // Fewer than twenty pieces change nothing.
    const PaperTallySettingTable before = dbh;
    ParsePaperTallySettings(Repeat("40000000,", 18) + "1", dbh, height);
    ParsePaperTallySettings("", dbh, height);
    EXPECT_EQ(dbh, before);
}

TEST_F(PaperTallySettingsTest, LoadFallsBackToUnsetAndRoundTrips) {
    PaperTallyAllowSubmerch = 1;
    LoadPaperTallySettings();
    EXPECT_EQ(PaperTallySettingsText, Repeat("BF800000,", 20) + "1");
    EXPECT_EQ(PaperTallyDbhSettings[1][0], -1.0f);

    PaperTallyHeightSettings[1][2] = 12.0f;
    PaperTallyAllowSubmerch = 0;
    ASSERT_TRUE(SavePaperTallySettings());
    ResetPaperTallySettings();
    LoadPaperTallySettings();
    EXPECT_EQ(PaperTallyHeightSettings[1][2], 12.0f);
    EXPECT_EQ(PaperTallyAllowSubmerch, 0);
}

TEST(PaperTallySettingValueTest, WholeNumbersInDisplayUnits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        TallySetting kind;
        float stored;
        bool metric;
        int expected;
    };
    const Case cases[] = {
        {TallySetting::DbhWidth, 2.0f, false, 2},
        {TallySetting::DbhWidth, 4.6f, false, 5},
        {TallySetting::DbhWidth, 5.5f, false, 6},
        {TallySetting::DbhWidth, 0.4f, false, 0},
        {TallySetting::DbhWidth, 0.0f, false, -1},
        {TallySetting::DbhWidth, -1.0f, false, -1},
        {TallySetting::DbhWidth, nan, false, -1},
        {TallySetting::DbhWidth, inf, false, -1},
        {TallySetting::DbhWidth, 3e38f, false, kPaperTallySettingCeiling},
        {TallySetting::DbhWidth, 2.0f * 0.39370078f, true, 2},
        {TallySetting::DbhWidth, 2.0f, true, 5},
        {TallySetting::DbhOffset, 21.0f, false, 21},
        {TallySetting::DbhOffset, 0.3f, false, 0},
        {TallySetting::HeightWidth, 30.0f * 0.328084f, true, 30},
        {TallySetting::HeightWidth, 30.0f, true, 91},
        {TallySetting::HeightOffset, 11.0f, false, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaperTallySettingValue(c.kind, c.stored, c.metric), c.expected)
            << static_cast<int>(c.kind) << " " << c.stored << " metric " << c.metric;
}

PaperTallyEditTexts Edits(const std::string& text) {
    PaperTallyEditTexts e;
    for (auto& row : e) row.fill(text);
    return e;
}

TEST_F(PaperTallySettingsTest, ValidateRefusesTheFirstBadEditAndStoresNothing) {
    struct Case {
        int metric;
        int setting;
        int column;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {0, 0, 1, "7", "Leave cell empty, or enter a number between 1, and 5."},
        {0, 0, 0, "0", "Leave cell empty, or enter a number between 1, and 5."},
        {0, 1, 2, "21", "Leave cell empty, or enter a number between 0, and 20."},
        {1, 1, 0, "51", "Leave cell empty, or enter a number between 0, and 50."},
        {0, 2, 0, "3", "Leave cell empty, or enter a number between 4, and 20."},
        {1, 2, 1, "10", "Leave cell empty, or enter a number between 12, and 60."},
        {1, 3, 2, "1 1", "Leave cell empty, or enter a number between 0, and 10."},
    };
    for (const Case& c : cases) {
        MeasurementSystem = c.metric;
        ResetPaperTallySettings();
        PaperTallyEditTexts edits = Edits("");
        edits[static_cast<std::size_t>(c.setting)][static_cast<std::size_t>(c.column)] = c.text;
        edits[0][0] = c.setting == 0 && c.column == 0 ? c.text : "2";  // a good edit before it
        const PaperTallyValidation v = ValidatePaperTallySettings(edits, PaperTallyDbhSettings, PaperTallyHeightSettings);
        EXPECT_FALSE(v.ok) << c.text;
        EXPECT_EQ(v.setting, c.setting) << c.text;
        EXPECT_EQ(v.column, c.column) << c.text;
        EXPECT_EQ(v.message, c.message) << c.text;
        EXPECT_EQ(PaperTallyDbhSettings[1][0], -1.0f) << "nothing stored before all pass: " << c.text;
    }
}

TEST_F(PaperTallySettingsTest, ValidateStoresDisplayValuesInInchesAndFeet) {
    MeasurementSystem = 1;
    PaperTallyEditTexts edits = Edits("");
    edits[0] = {"2", " ", "-3"};    // dbh width: 2 cm, empty, negative kept
    edits[1] = {"0", "", "50"};     // dbh offset
    edits[2] = {"30", "", ""};      // height width: 30 dm
    edits[3] = {"", "1 0", ""};     // height offset, blanks removed
    const PaperTallyValidation v = ValidatePaperTallySettings(edits, PaperTallyDbhSettings, PaperTallyHeightSettings);
    ASSERT_TRUE(v.ok) << v.message;
    EXPECT_FLOAT_EQ(PaperTallyDbhSettings[1][0], 2.0f * 0.39370078f);
    EXPECT_EQ(PaperTallyDbhSettings[1][1], -1.0f);
    EXPECT_EQ(PaperTallyDbhSettings[1][2], -3.0f);
    EXPECT_EQ(PaperTallyDbhSettings[0][0], 0.0f);
    EXPECT_EQ(PaperTallyDbhSettings[0][2], 50.0f);
    EXPECT_FLOAT_EQ(PaperTallyHeightSettings[1][0], 30.0f * 0.328084f);
    EXPECT_EQ(PaperTallyHeightSettings[0][1], 10.0f);

    // Shown again in display units; unset, zero and negative values empty.
    const PaperTallyEditTexts shown = ShowPaperTallySettings(PaperTallyDbhSettings, PaperTallyHeightSettings);
    EXPECT_EQ(shown[0], (std::array<std::string, 3>{"2", "", ""}));
    EXPECT_EQ(shown[1], (std::array<std::string, 3>{"", "", "50"}));
    EXPECT_EQ(shown[2], (std::array<std::string, 3>{"30", "", ""}));
    EXPECT_EQ(shown[3], (std::array<std::string, 3>{"", "10", ""}));
}

}  // namespace
