#include "document/model/PaperTallySettings.h"

#include "core/KeptValues.h"
#include "core/ProgramGlobals.h"
#include "core/StringTokenizer.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

PaperTallySettingTable PaperTallyDbhSettings = {{{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}};
PaperTallySettingTable PaperTallyHeightSettings = {{{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}};
std::int32_t PaperTallyAllowSubmerch = 0;
std::string PaperTallySettingsText;

const std::array<std::array<int, 3>, 4> kPaperTallyEditIds = {{
    {1159, 1163, 1167},  // dbh class width
    {1158, 1162, 1166},  // dbh offset class
    {1151, 1142, 1147},  // height class width
    {1150, 1141, 1146},  // height offset class
}};

namespace {

constexpr const char* kSection = "Options";
constexpr const char* kKey = "PTS";
// Display units per stored unit of the widths in a metric program.
constexpr double kInchesPerCentimetre = 0.39370078;
constexpr double kFeetPerDecimetre = 0.328084;

struct SettingRange {
    int minimum, maximum;
    const char* message;
};

SettingRange RangeOf(TallySetting kind, bool metric) {
    switch (kind) {
        case TallySetting::DbhWidth:
            return {1, 5, "Leave cell empty, or enter a number between 1, and 5."};
        case TallySetting::DbhOffset:
            return metric ? SettingRange{0, 50, "Leave cell empty, or enter a number between 0, and 50."}
                          : SettingRange{0, 20, "Leave cell empty, or enter a number between 0, and 20."};
        case TallySetting::HeightWidth:
            return metric ? SettingRange{12, 60, "Leave cell empty, or enter a number between 12, and 60."}
                          : SettingRange{4, 20, "Leave cell empty, or enter a number between 4, and 20."};
        case TallySetting::HeightOffset:
        default:
            return {0, 10, "Leave cell empty, or enter a number between 0, and 10."};
    }
}

// Stored units per display unit: widths are kept in inches and feet.
double StoredPerShown(TallySetting kind, bool metric) {
    if (!metric) return 1.0;
    if (kind == TallySetting::DbhWidth) return kInchesPerCentimetre;
    if (kind == TallySetting::HeightWidth) return kFeetPerDecimetre;
    return 1.0;
}

template <class Table>
auto& StoredValue(TallySetting kind, int column, Table& dbh, Table& height) {
    const auto c = static_cast<std::size_t>(column);
    switch (kind) {
        case TallySetting::DbhWidth: return dbh[1][c];
        case TallySetting::DbhOffset: return dbh[0][c];
        case TallySetting::HeightWidth: return height[1][c];
        case TallySetting::HeightOffset:
        default: return height[0][c];
    }
}

std::uint32_t HexPiece(const std::string& piece) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(piece.c_str(), &end, 16);
    if (end == piece.c_str() || errno == ERANGE || value > 0xFFFFFFFFull || piece[0] == '-') return 0;
    return static_cast<std::uint32_t>(value);
}

std::int32_t DecimalPiece(const std::string& piece) {
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

constexpr TallySetting kSettings[] = {TallySetting::DbhWidth, TallySetting::DbhOffset, TallySetting::HeightWidth,
                                      TallySetting::HeightOffset};

}  // namespace

int PaperTallySettingValue(TallySetting kind, float stored, bool metric) {
    if (!(stored > 0.0f) || !std::isfinite(stored)) return -1;
    const double shown = static_cast<double>(stored) / StoredPerShown(kind, metric);
    // Held before the conversion to int so that a huge value cannot overflow.
    return static_cast<int>(std::floor(std::min(shown + 0.5, static_cast<double>(kPaperTallySettingCeiling))));
}

void ResetPaperTallySettings() {
    for (auto* table : {&PaperTallyDbhSettings, &PaperTallyHeightSettings})
        for (auto& row : *table) row.fill(-1.0f);
    PaperTallyAllowSubmerch = 0;
}

std::string FormatPaperTallySettings(const PaperTallySettingTable& dbh, const PaperTallySettingTable& height) {
    std::string text;
    for (const auto* table : {&dbh, &height})
        for (const auto& row : *table)
            for (float value : row) {
                std::uint32_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                char piece[16];
                std::snprintf(piece, sizeof piece, "%08X,", bits);
                text += piece;
            }
    text += std::to_string(PaperTallyAllowSubmerch);
    return text;
}

void ParsePaperTallySettings(const std::string& text, PaperTallySettingTable& dbh, PaperTallySettingTable& height) {
    std::vector<std::string> pieces;
    StringTokenizer(text, ',', 0, 1).SplitAll(pieces);
    if (pieces.size() < 20) return;
    std::size_t next = 0;
    for (auto* table : {&dbh, &height})
        for (auto& row : *table)
            for (float& value : row) {
                const std::uint32_t bits = HexPiece(pieces[next++]);
                std::memcpy(&value, &bits, sizeof value);
            }
    // Twenty words written with their commas end in an empty piece: no flag.
    if (pieces.size() >= 21 && !pieces[20].empty()) PaperTallyAllowSubmerch = DecimalPiece(pieces[20]);
}

std::string ReadPaperTallySettingsText() {
    PaperTallySettingTable unset;
    for (auto& row : unset) row.fill(-1.0f);
    const std::string fallback = FormatPaperTallySettings(unset, unset);
    PaperTallySettingsText = CSettingsStore::ForRunMode(RunMode).GetString(kSection, kKey, fallback);
    return PaperTallySettingsText;
}

bool WritePaperTallySettingsText() {
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    return store.WriteString(kSection, kKey, PaperTallySettingsText);
}

void LoadPaperTallySettings() {
    ParsePaperTallySettings(ReadPaperTallySettingsText(), PaperTallyDbhSettings, PaperTallyHeightSettings);
}

bool SavePaperTallySettings() {
    PaperTallySettingsText = FormatPaperTallySettings(PaperTallyDbhSettings, PaperTallyHeightSettings);
    return WritePaperTallySettingsText();
}

PaperTallyEditTexts ShowPaperTallySettings(const PaperTallySettingTable& dbh, const PaperTallySettingTable& height) {
    const bool metric = MeasurementSystem == 1;
    PaperTallyEditTexts edits;
    for (std::size_t s = 0; s < 4; ++s)
        for (int c = 0; c < 3; ++c) {
            int n = PaperTallySettingValue(kSettings[s], StoredValue(kSettings[s], c, dbh, height), metric);
            // A dbh class width outside 1 to 5 shows empty; the other
            // settings show held within what the dialog accepts.
            const SettingRange range = RangeOf(kSettings[s], metric);
            if (kSettings[s] == TallySetting::DbhWidth) {
                if (n < range.minimum || n > range.maximum) n = -1;
            } else if (n >= 0) {
                n = kSettings[s] == TallySetting::HeightWidth ? std::clamp(n, range.minimum, range.maximum)
                                                              : std::min(n, range.maximum);
            }
            edits[s][static_cast<std::size_t>(c)] = n < 0 ? std::string() : std::to_string(n);
        }
    return edits;
}

PaperTallyValidation ValidatePaperTallySettings(const PaperTallyEditTexts& edits, PaperTallySettingTable& dbh,
                                                PaperTallySettingTable& height) {
    const bool metric = MeasurementSystem == 1;
    // An edit left as the stored value shows keeps that value to the bit: a
    // width kept in the other unit system is not rounded to this one's.
    const PaperTallyEditTexts shown = ShowPaperTallySettings(dbh, height);
    std::array<std::array<float, 3>, 4> values{};
    PaperTallyValidation refused;
    for (std::size_t s = 0; s < 4 && refused.ok; ++s)
        for (std::size_t c = 0; c < 3 && refused.ok; ++c) {
            const float stored = StoredValue(kSettings[s], static_cast<int>(c), dbh, height);
            values[s][c] = KeptOrRead(edits[s][c], shown[s][c], stored, [&](const std::string& edit) {
                std::string text;
                for (char ch : edit)
                    if (ch != ' ' && ch != '\t') text += ch;
                long long n = -1;
                if (!text.empty())
                    n = std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX);
                if (n < 0) return static_cast<float>(n);
                const SettingRange range = RangeOf(kSettings[s], metric);
                if (n < range.minimum || n > range.maximum) {
                    refused = {false, static_cast<int>(s), static_cast<int>(c), range.message};
                    return stored;
                }
                return static_cast<float>(static_cast<double>(n) * StoredPerShown(kSettings[s], metric));
            });
        }
    if (!refused.ok) return refused;
    for (std::size_t s = 0; s < 4; ++s)
        for (int c = 0; c < 3; ++c) StoredValue(kSettings[s], c, dbh, height) = values[s][static_cast<std::size_t>(c)];
    return {};
}
