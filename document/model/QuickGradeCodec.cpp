#include "document/model/QuickGradeCodec.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/GradeSegments.h"
#include "document/model/TreeSegmentString.h"

namespace {

constexpr int kMaxQuickGradeLength = 20;
constexpr int kCullType = 2;
constexpr int kLastSegmentType = 13;
constexpr int kEnglishCullLengths[4] = {4, 8, 12, 16};
constexpr int kMetricCullLengths[4] = {13, 25, 38, 50};
constexpr char kCullLetters[4] = {'C', 'D', 'E', 'F'};

bool Metric() { return MeasurementSystem == 1; }

const int* CullLengths() { return Metric() ? kMetricCullLengths : kEnglishCullLengths; }

int CullLetterIndex(int length) {
    for (int i = 0; i < 4; ++i)
        if (CullLengths()[i] == length) return i;
    return -1;
}

std::size_t SegmentOffset(int i) { return kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i); }

// Log k of a text, in whole dialog units: its character's length, or for
// the last character a last log length above 0.
int QuickGradeLength(const QuickGradeValues& values, int k) {
    int length = 0;
    QuickGradeCharToSegment(values.text[static_cast<std::size_t>(k)], nullptr, &length);
    const int last = std::min<int>(static_cast<int>(values.text.size()), kMaxQuickGradeLength) - 1;
    if (k == last && values.lastLogLength > 0.0) length = static_cast<int>(std::trunc(values.lastLogLength));
    return length;
}

// A stump height as the quick grade dialog shows it: six significant digits.
std::string ShownStumpHeight(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

}  // namespace

int QuickGradeDefaultLogLength() {
    return static_cast<int>(Metric() ? QuickGradeLogLengthDecimetres : QuickGradeLogLengthFeet);
}

void QuickGradeCharToSegment(char c, int* segmentType, int* length) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int type = 1;
    int len = QuickGradeDefaultLogLength();
    if (upper >= '1' && upper <= '9') {
        type = 4 + (upper - '1');
    } else if (upper == '0') {
        type = kLastSegmentType;
    } else if (upper == 'S') {
        type = 0;
    } else if (upper == 'T') {
        type = 3;
    } else if (upper >= 'C' && upper <= 'F') {
        type = kCullType;
        len = CullLengths()[upper - 'C'];
    }
    if (segmentType != nullptr) *segmentType = type;
    if (length != nullptr) *length = len;
}

int SegmentToQuickGradeChar(int code, int length, int strict, char* c) {
    const int type = code & 0x1F;
    if (type > kLastSegmentType) return 0;
    if (type == kCullType) {
        const int at = CullLetterIndex(length);
        if (at >= 0) {
            *c = kCullLetters[at];
            return 1;
        }
        if (strict) return 0;
        *c = 'C';
        return 1;
    }
    if (strict && length != QuickGradeDefaultLogLength()) return 0;
    switch (type) {
    case 0: *c = 'S'; break;
    case 1: *c = 'P'; break;
    case 3: *c = 'T'; break;
    case kLastSegmentType: *c = '0'; break;
    default: *c = static_cast<char>('1' + (type - 4)); break;
    }
    return 1;
}

int DecodeSegmentStringToQuickGrade(const std::string& segments, QuickGradeValues& values) {
    values.text.clear();
    values.lastLogLength = 0.0;
    values.stumpHeight = 0.0f;
    if (segments.size() < kSegmentStringLength) return 0;
    float topDiameter = 0.0f;
    ReadSegmentHeader(segments, &values.stopper, &topDiameter, &values.stumpHeight);
    values.brokenTopDiameter = static_cast<std::uint16_t>(std::lround(topDiameter));

    int codes[kSegmentCount];
    int lengths[kSegmentCount];
    int last = -1;
    for (int i = 0; i < kSegmentCount; ++i) {
        const std::size_t at = SegmentOffset(i);
        codes[i] = static_cast<unsigned char>(segments[at]);
        float length = 0.0f;
        UnpackFloatFromString(static_cast<int>(at + 1), &length, segments);
        lengths[i] = static_cast<std::int16_t>(Metric() ? std::lround(ConvertUnitsFloat(length, 0, UnitFootDecimetre, ToMetric))
                                                          : static_cast<long>(length));
        if (lengths[i] > 0) last = i;
        if (segments[at + 5] != 0) return 0;
    }
    if (last < 0) return 1;

    std::string text;
    for (int i = 0; i < last; ++i) {
        char c = 0;
        if (!SegmentToQuickGradeChar(codes[i], lengths[i], 1, &c)) return 0;
        text += c;
    }
    char c = 0;
    if (!SegmentToQuickGradeChar(codes[last], lengths[last], 0, &c)) return 0;
    text += c;
    const bool cull = (codes[last] & 0x1F) == kCullType;
    if (cull ? CullLetterIndex(lengths[last]) < 0 : lengths[last] != QuickGradeDefaultLogLength())
        values.lastLogLength = lengths[last];
    values.text = text;
    return 1;
}

std::string EncodeQuickGradeToSegmentString(const std::string& base, const QuickGradeValues& values,
                                            const std::string& opened) {
    std::string s = base;
    if (values.text.empty()) return s;
    if (s.size() < kSegmentStringLength) s.resize(kSegmentStringLength, '\0');
    s[0] = 1;
    WriteSegmentHeader(s, values.stopper, static_cast<float>(values.brokenTopDiameter), values.stumpHeight);
    // What the dialog was opened with, as it showed it.
    QuickGradeValues shown;
    const bool reopened = DecodeSegmentStringToQuickGrade(opened, shown) == 1;
    const auto keepStored = [&](int offset) {
        float stored = 0.0f;
        UnpackFloatFromString(offset, &stored, opened);
        PackFloatIntoString(offset, stored, s);
    };
    if (reopened) {
        if (values.brokenTopDiameter == shown.brokenTopDiameter) keepStored(2);
        if (ShownStumpHeight(values.stumpHeight) == ShownStumpHeight(shown.stumpHeight)) keepStored(10);
    }
    const int count = std::min<int>(static_cast<int>(values.text.size()), kMaxQuickGradeLength);
    for (int k = 0; k < count; ++k) {
        int type = 0;
        const int length = QuickGradeLength(values, k);
        QuickGradeCharToSegment(values.text[static_cast<std::size_t>(k)], &type, nullptr);
        const std::size_t at = SegmentOffset(k);
        s[at] = static_cast<char>(type);
        s[at + 5] = 0;
        // A log whose length was left as it was shown (whatever its grade)
        // keeps its stored length.
        if (reopened && k < static_cast<int>(shown.text.size()) && QuickGradeLength(shown, k) == length) {
            keepStored(static_cast<int>(at + 1));
            continue;
        }
        float feet = static_cast<float>(length);
        if (Metric()) feet = ConvertUnitsFloat(feet, -1, UnitFootDecimetre, ToEnglish);
        PackFloatIntoString(static_cast<int>(at + 1), feet, s);
    }
    return s;
}

int ValidateGradeCode(const std::string& text, int showMessages) {
    const char* message = nullptr;
    if (text.size() > static_cast<std::size_t>(kMaxQuickGradeLength)) {
        message = "Grade code exceeds maximum length.";
    } else if (text.empty()) {
        message = "Empty grade codes are not allowed.";
    } else {
        for (char ch : text) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            const bool ok = (c >= '0' && c <= '9') || (c >= 'C' && c <= 'F') || c == 'P' || c == 'S' || c == 'T';
            if (!ok) {
                message = "Illegal character in grade code";
                break;
            }
        }
    }
    if (message == nullptr) return 1;
    if (showMessages == 1) QuietMessageBox(message, MB_OK);
    return 0;
}
