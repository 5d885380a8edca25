#pragma once
// The advanced paper tally settings: per product column an optional dbh
// offset class, dbh class width, height offset class and height class width,
// and the switch "Allow submerchantable tree input". Program-wide; kept in
// the profile ("Options"/"PTS") as the hexadecimal bit patterns of the 20
// floats followed by the switch.
#include <array>
#include <cstdint>
#include <string>

// Columns 0 auto assign, 1 pulpwood, 2 sawtimber (3 and 4 are kept but
// unused); a value of 0 or below means "use the default" (-1 is the unset
// value written). Row 0 of the dbh table is the dbh offset class, row 1 the
// dbh class width (inches); row 0 of the height table is the height offset
// class, row 1 the height class width (feet).
using PaperTallySettingTable = std::array<std::array<float, 5>, 2>;
extern PaperTallySettingTable PaperTallyDbhSettings;
extern PaperTallySettingTable PaperTallyHeightSettings;
// 1: "Allow submerchantable tree input".
extern std::int32_t PaperTallyAllowSubmerch;
// The text form as last read from or written to the profile.
extern std::string PaperTallySettingsText;

// The four settings of a product column, in the order the dialog checks them.
enum class TallySetting { DbhWidth, DbhOffset, HeightWidth, HeightOffset };

// The whole number a stored setting stands for, in display units (in a metric
// program the widths in centimetres and decimetres), rounded half up, or -1
// when it is unset (0 or below, NaN or infinite). A huge value is held at
// kPaperTallySettingCeiling so that no count of classes overflows.
inline constexpr int kPaperTallySettingCeiling = 100000;
int PaperTallySettingValue(TallySetting kind, float stored, bool metric);

// All 20 values unset and the switch off; the profile is not touched.
void ResetPaperTallySettings();
// The text form of the tables with the current switch.
std::string FormatPaperTallySettings(const PaperTallySettingTable& dbh, const PaperTallySettingTable& height);
// Reads the text form into the tables (20 or more comma-separated pieces)
// and the switch (a 21st piece that is not empty); a shorter text changes
// nothing, and a piece that is not hexadecimal reads as 0.
void ParsePaperTallySettings(const std::string& text, PaperTallySettingTable& dbh,
                             PaperTallySettingTable& height);
// "Options"/"PTS" of the run mode's profile, all-unset settings with the
// current switch when missing; the result becomes PaperTallySettingsText.
std::string ReadPaperTallySettingsText();
// Writes PaperTallySettingsText; false when the profile could not be written.
bool WritePaperTallySettingsText();
// Read and parse; format and write.
void LoadPaperTallySettings();
bool SavePaperTallySettings();

// The twelve edits of the settings dialog as texts: [setting][column], the
// settings in TallySetting order, the columns auto assign, pulpwood,
// sawtimber.
using PaperTallyEditTexts = std::array<std::array<std::string, 3>, 4>;
// The edit ids of the dialog, in the same order.
extern const std::array<std::array<int, 3>, 4> kPaperTallyEditIds;

// The edit texts of the tables: empty for unset values.
PaperTallyEditTexts ShowPaperTallySettings(const PaperTallySettingTable& dbh, const PaperTallySettingTable& height);

struct PaperTallyValidation {
    bool ok = true;
    int setting = -1;  // the first refused edit
    int column = -1;
    std::string message;
};
// Checks the edits (blanks ignored; empty is -1, a negative number is kept
// as typed, unset). When every edit passes the values are stored (widths
// back in inches and feet in a metric program); otherwise nothing is stored
// and the first refusal is returned.
PaperTallyValidation ValidatePaperTallySettings(const PaperTallyEditTexts& edits, PaperTallySettingTable& dbh,
                                                PaperTallySettingTable& height);
