#include "document/model/TreeSegmentString.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/BitFields.h"
#include "core/UnitConversion.h"

int PackFloatIntoString(int position, float value, std::string& text) {
    if (position >= 0 && static_cast<std::size_t>(position) + 4 <= text.size()) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            text[static_cast<std::size_t>(position + i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return position + 4;
}

int UnpackFloatFromString(int position, float* value, const std::string& text) {
    std::uint32_t bits = 0;
    if (position >= 0 && static_cast<std::size_t>(position) + 4 <= text.size()) {
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(
                        static_cast<unsigned char>(text[static_cast<std::size_t>(position + i)]))
                    << (8 * i);
    }
    *value = std::bit_cast<float>(bits);
    return position + 4;
}

namespace {

int SegmentPos(int segment) {
    return static_cast<int>(kSegmentStart + kSegmentBytes * static_cast<std::size_t>(segment));
}

std::string ExpandOldestLayout(const std::string& old) {
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(old[i]); };
    std::string s(kSegmentStringLength, '\0');
    s[0] = old[0];
    s[1] = old[24];
    int pos = PackFloatIntoString(2, static_cast<float>(byteAt(23)), s);
    pos = PackFloatIntoString(pos, 0.0f, s);
    PackFloatIntoString(pos, static_cast<float>(byteAt(1)) / 10.0f, s);
    for (int j = 0; j < 7; ++j) {
        const std::size_t at = 2 + 3 * static_cast<std::size_t>(j);
        const int seg = SegmentPos(j);
        s[static_cast<std::size_t>(seg)] = old[at];
        PackFloatIntoString(seg + 1, static_cast<float>(byteAt(at + 1)), s);
        s[static_cast<std::size_t>(seg + 5)] = old[at + 2];
    }
    return s;
}

// Rounds v in the program's system; toMetric: metric program with an
// English-entered value, else English program with a metric-entered one.
float RoundForSystem(float v, bool toMetric, int kind, int decimals) {
    if (toMetric)
        return ConvertUnitsFloat(ConvertUnitsFloat(v, decimals, kind, ToMetric), -1, kind, ToEnglish);
    return ConvertUnitsFloat(v, decimals, UnitNone, ToEnglish);
}

}  // namespace

std::string ConvertSegmentStringToCurrent(const std::string& text) {
    if (text.empty()) return text;
    if (text[0] == '\0') return {};
    if (text.size() == 25) return ExpandOldestLayout(text);
    if (text.size() == 75) return text + std::string(kSegmentStringLength - 75, '\0');
    return text;
}

void ConvertSegmentStringUnits(std::string& text, int measurementSystem, int valueUnitState) {
    if (text.size() < kSegmentStringLength) return;
    const bool toMetric = measurementSystem == 1 && valueUnitState == 0;
    const bool toEnglish = measurementSystem != 1 && valueUnitState == 1;
    if (!toMetric && !toEnglish) return;

    float v = 0.0f;
    UnpackFloatFromString(2, &v, text);
    PackFloatIntoString(2, RoundForSystem(v, toMetric, UnitInchCentimetre, 0), text);
    UnpackFloatFromString(10, &v, text);
    PackFloatIntoString(10, RoundForSystem(v, toMetric, UnitFootDecimetre, 1), text);
    for (int i = 0; i < kSegmentCount; ++i) {
        const int at = SegmentPos(i) + 1;
        UnpackFloatFromString(at, &v, text);
        std::uint8_t sortCode = 0;
        UnpackFloatCode(&v, &sortCode);
        v = RoundForSystem(v, toMetric, UnitFootDecimetre, 0);
        // The field holds whole feet: the nearest one, since cutting 7.87 ft
        // (an 8 ft log shown as 24 dm) down to 7 would shorten the log by a
        // foot each time the document is opened in the other system.
        v = std::floor(v + 0.5f);
        PackFloatCode(&v, sortCode);
        PackFloatIntoString(at, v, text);
    }
}

std::string ExpandSegmentString(float stumpHeight, int segmentCode, int defectPercent,
                                float brokenTopDiameter, int stopperCode) {
    std::string s(kSegmentStringLength, '\0');
    s[1] = static_cast<char>(stopperCode & 0xFF);
    int pos = PackFloatIntoString(2, brokenTopDiameter, s);
    pos = PackFloatIntoString(pos, 0.0f, s);
    PackFloatIntoString(pos, stumpHeight, s);
    for (int i = 0; i < kSegmentCount; ++i) {
        const auto seg = static_cast<std::size_t>(SegmentPos(i));
        s[seg] = static_cast<char>(segmentCode & 0xFF);
        s[seg + 5] = static_cast<char>(defectPercent & 0xFF);
    }
    return s;
}
