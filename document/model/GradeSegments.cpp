#include "document/model/GradeSegments.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/TreeSegmentString.h"

namespace {

bool Metric() { return MeasurementSystem == 1; }
std::size_t SegmentOffset(std::size_t i) { return kSegmentStart + kSegmentBytes * i; }

// A stump height as the editor shows it, with one decimal.
std::string OneDecimalText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace

GradeSegmentValues ReadGradeSegments(const std::string& segments, int specialConvention, int defaultDefectType,
                                     int defaultSort) {
    GradeSegmentValues v;
    std::string s = segments;
    if (s.size() < kSegmentStringLength) s.resize(kSegmentStringLength, '\0');
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        GradeSegmentRow& row = v.rows[i];
        const std::size_t at = SegmentOffset(i);
        std::uint16_t typeSlot = static_cast<unsigned char>(s[at]);
        std::uint8_t code = 0;
        UnpackByteCode(&typeSlot, &code);
        row.type = typeSlot;
        row.defectType = code;
        float packed = 0.0f;
        UnpackFloatFromString(static_cast<int>(at + 1), &packed, s);
        UnpackFloatCode(&packed, &code);
        row.length = static_cast<int>(packed);
        row.sort = code;
        if (Metric())
            row.length = static_cast<int>(std::lround(ConvertUnitsFloat(static_cast<float>(row.length), 0, UnitFootDecimetre, ToMetric)));
        row.defect = static_cast<unsigned char>(s[at + 5]);
        if (specialConvention == SpecialConvention28) {
            if (row.defect == 0 && row.length == 0) row.defectType = defaultDefectType;
            if (row.length == 0) row.sort = defaultSort;
        }
    }
    float top = 0.0f;
    ReadSegmentHeader(s, &v.stopper, &top, &v.stumpHeight);
    v.brokenTopDiameter = static_cast<int>(std::lround(top));
    return v;
}

std::string BuildGradeSegmentString(const GradeSegmentValues& v, const std::string& opened) {
    std::string before = opened;
    if (before.size() < kSegmentStringLength) before.resize(kSegmentStringLength, '\0');
    const GradeSegmentValues shown = ReadGradeSegments(before);
    std::string s(kSegmentStringLength, '\0');
    WriteSegmentHeader(s, v.stopper, static_cast<float>(v.brokenTopDiameter), v.stumpHeight);
    // A diameter or stump height left as it was shown keeps its stored value:
    // what the dialog shows is rounded, and storing it back would move it.
    float stored = 0.0f;
    if (v.brokenTopDiameter == shown.brokenTopDiameter) {
        UnpackFloatFromString(2, &stored, before);
        PackFloatIntoString(2, stored, s);
    }
    if (OneDecimalText(v.stumpHeight) == OneDecimalText(shown.stumpHeight)) {
        UnpackFloatFromString(10, &stored, before);
        PackFloatIntoString(10, stored, s);
    }
    int total = 0;
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const GradeSegmentRow& row = v.rows[i];
        const std::size_t at = SegmentOffset(i);
        total += row.length;
        int wholeFeet = 0;
        if (row.length == shown.rows[i].length) {
            // An unchanged length keeps its feet: 8 ft shows as 24 dm, which
            // would store back as 7 ft.
            float packed = 0.0f;
            UnpackFloatFromString(static_cast<int>(at + 1), &packed, before);
            wholeFeet = static_cast<int>(packed) & 0x3FF;
        } else {
            float feet = static_cast<float>(row.length);
            if (Metric()) feet = ConvertUnitsFloat(feet, -1, UnitFootDecimetre, ToEnglish);
            wholeFeet = static_cast<int>(feet) & 0x3FF;  // a log is as long as its whole feet
        }
        std::int32_t typeByte = row.type & 0x1F;
        PackByteCodeInt(&typeByte, static_cast<unsigned>(row.defectType & 0x7));
        s[at] = static_cast<char>(typeByte);
        float packed = static_cast<float>(wholeFeet);
        PackFloatCode(&packed, static_cast<unsigned>(row.sort & 0x3F));
        PackFloatIntoString(static_cast<int>(at + 1), packed, s);
        s[at + 5] = static_cast<char>(row.defect);
    }
    s[0] = total >= 1 ? 1 : 0;
    return s;
}

void WriteSegmentHeader(std::string& s, int stopper, float top, float stump) {
    s[1] = static_cast<char>(stopper);
    if (Metric()) {
        top = ConvertUnitsFloat(top, -1, UnitInchCentimetre, ToEnglish);
        stump = ConvertUnitsFloat(stump, -1, UnitFootDecimetre, ToEnglish);
    }
    PackFloatIntoString(2, top, s);
    PackFloatIntoString(6, 0.0f, s);
    PackFloatIntoString(10, stump, s);
}

void ReadSegmentHeader(const std::string& s, int* stopper, float* top, float* stump) {
    *stopper = static_cast<unsigned char>(s[1]);
    UnpackFloatFromString(2, top, s);
    UnpackFloatFromString(10, stump, s);
    if (Metric()) {
        *top = ConvertUnitsFloat(*top, 0, UnitInchCentimetre, ToMetric);
        *stump = ConvertUnitsFloat(*stump, 1, UnitFootDecimetre, ToMetric);
    }
}

int ParseBoundedInteger(std::string& text, int max) {
    text = TrimWhiteSpace(text);
    if (text.empty()) return 0;
    bool digits = text.size() <= 9;
    for (char c : text)
        if (c < '0' || c > '9') digits = false;
    const long value = digits ? std::stol(text) : -1;
    if (!digits || value > max) {
        char message[96];
        std::snprintf(message, sizeof message, "Please enter an integer number between 0 and %d", max);
        QuietMessageBox(message, MB_OK);
        return -1;
    }
    return static_cast<int>(value);
}
