#include "engine/merchandizing/GradePatterns.h"

#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kMinimumStep = 0.1f;

// Whole feet of a positive length: trunc(x + 0.5), as an unsigned 16-bit value.
std::uint16_t WholeFeet(double x) {
    if (!(x > 0.0)) return 0;
    const double w = std::trunc(x + 0.5);
    return w >= 65535.0 ? 65535 : static_cast<std::uint16_t>(w);
}

}  // namespace

float GradePatternLengthStep(int stepCode, float nominal) {
    static constexpr float kDivisors[10] = {2, 4, 5, 8, 10, 16, 20, 25, 32, 50};
    float step = kMinimumStep;
    if (stepCode == 1) {
        step = nominal;
    } else if (stepCode >= 2 && stepCode <= 11) {
        step = nominal / kDivisors[stepCode - 2];
    } else if (stepCode >= 12 && stepCode <= 36) {
        step = static_cast<float>(stepCode - 11);
    }
    return step >= kMinimumStep ? step : kMinimumStep;  // also a step that is not a number
}

std::string PackGradePattern(int stopperCode, float brokenTopDiameter, float stumpHeight,
                             const GradePatternSegment* segments, int count) {
    std::string text(kSegmentStringLength, '\0');
    if (count > kSegmentCount) count = kSegmentCount;
    unsigned total = 0;
    for (int i = 0; i < count; ++i) total += WholeFeet(segments[i].Length);
    text[0] = static_cast<char>(total > 0 ? 1 : 0);
    text[1] = static_cast<char>(stopperCode);
    PackFloatIntoString(2, brokenTopDiameter, text);
    PackFloatIntoString(6, 0.0f, text);
    PackFloatIntoString(10, stumpHeight, text);
    for (int i = 0; i < count; ++i) {
        const int at = static_cast<int>(kSegmentStart + kSegmentBytes * i);
        text[at] = static_cast<char>(segments[i].Code);
        // The string holds whole feet in a metric program too; converting them
        // as decimetres would shrink every segment to a third.
        PackFloatIntoString(at + 1, static_cast<float>(WholeFeet(segments[i].Length)), text);
        text[at + 5] = 0;
    }
    return text;
}

std::string CCruiseCalc::BuildConvention29GradePattern() {
    if (!(Dbh >= 10.0f)) return std::string(kSegmentStringLength, '\0');
    const float firstLog = TreeSpeciesIndex == 2 ? 27.0f : (TreeSpeciesIndex == 3 ? 36.0f : 18.0f);
    const float H = MerchHeight;
    const float firstTop = 0.5f + firstLog;
    GradePatternSegment slots[4];
    int used = 1;
    slots[0] = {7, firstLog};
    float h1 = HeightToTopDiameter(7.0f, firstLog, H);
    if (h1 > firstTop) {
        const float r = h1 - firstTop;
        if (r >= 24.0f) {
            slots[1] = {8, r};
        } else if (r >= 14.0f) {
            slots[1] = {8, 14.0};
            h1 = firstTop + 14.0f;
        }
        // A short second log leaves slot 1 empty; the pulpwood stays in slot 2.
        used = 2;
        const float h2 = HeightToTopDiameter(2.0f, h1, H);
        if (h2 > h1) {
            slots[2] = {1, h2 - h1};
            used = 3;
            if (H > h2) {
                slots[3] = {3, H - h2};
                used = 4;
            }
        }
    }
    return PackGradePattern(2, 0.0f, 0.5f, slots, used);
}

std::string CCruiseCalc::BuildSteppedGradePattern(double upper, const GradePatternEntry* entries, int count) {
    GradePatternSegment segments[kSegmentCount];
    int made = 0;
    float brokenTop = 0.0f;
    double H = StumpHeightUsed;
    double top = H;  // top of the last segment made
    // A height that is not a number or cannot be climbed to gives no pattern.
    const bool climb = std::isfinite(upper) && H < upper && entries != nullptr;
    for (int k = 0; climb && k < count && made < kSegmentCount; ++k) {
        const GradePatternEntry& entry = entries[k];
        const float e = GradePatternLengthStep(entry.LengthStepCode, entry.NominalLogLength);
        LengthStep = e;
        double L = 0.0;
        bool close = false, last = false;
        // A profile that never tapers below the top ends at the upper height;
        // the step count bounds the climb even where a step no longer moves H.
        long steps = 0;
        for (;;) {
            const float d = ProfileDob(static_cast<float>(H));
            if (d > entry.TopDiameter) {
                H += e;
                L += e;
                if (H >= upper || ++steps > 10000000L) {
                    H -= e;
                    L -= e;
                    close = L >= entry.MinLogLength;
                    last = close;
                    break;
                }
                continue;
            }
            if (d < entry.TopDiameter || std::isnan(d)) {
                H -= e;
                L -= e;
            }
            close = L >= entry.MinLogLength;
            break;
        }
        if (!close) {
            H = top;  // climb again from the top of the last kept segment
            continue;
        }
        segments[made++] = {entry.SegmentCode, L};
        brokenTop = ProfileDob(static_cast<float>(H));
        top = H;
        if (last) break;
    }
    return PackGradePattern(3, brokenTop, StumpHeightUsed, segments, made);
}
