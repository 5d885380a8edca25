#pragma once
// A graded tree's segments as the manual merchandising editor shows them:
// 20 rows of length, segment type, defect amount, defect type and sort, and
// the stump height, broken-top diameter and stopper, in dialog units (feet
// and inches, or decimetres and centimetres in a metric program).
#include <array>
#include <string>

struct GradeSegmentRow {
    int length = 0;      // whole dialog units
    int type = 0;        // 0 SW, 1 PW, 2 CULL, 3 TIP, 4..13 grades 1..10
    int defect = 0;      // amount 0..99
    int defectType = 0;  // 0 "%", 1 "L", 2 "D"
    int sort = 0;        // 0..63
};

struct GradeSegmentValues {
    std::array<GradeSegmentRow, 20> rows{};
    float stumpHeight = 0.0f;
    int brokenTopDiameter = 0;
    int stopper = 0;
};

// Reads a segment string (metric: lengths rounded to whole decimetres, the
// stump height to 0.1 dm, the diameter to whole centimetres). Under special
// convention 28 an empty segment takes the default defect type and sort.
GradeSegmentValues ReadGradeSegments(const std::string& segments, int specialConvention = 0,
                                     int defaultDefectType = 0, int defaultSort = 0);

// A new 200-character string from the values edited from `opened` (the
// string they were read from; empty for a tree without segments). A changed
// length is converted to feet and truncated to whole feet; a length, broken-
// top diameter or stump height left as it was read keeps its stored value,
// so that storing again never shortens a log. The sort value keeps its six
// bits. The format byte is 1 when the lengths add up to at least 1, else 0.
std::string BuildGradeSegmentString(const GradeSegmentValues& values, const std::string& opened = std::string());

// The stopper, broken-top diameter, reserved float and stump height of a
// segment string, in dialog units (metric: centimetres and decimetres,
// converted without rounding). The string must have 14 characters or more.
void WriteSegmentHeader(std::string& segments, int stopper, float brokenTopDiameter, float stumpHeight);
// The same read back: metric diameters rounded to whole centimetres and
// stump heights to 0.1 dm.
void ReadSegmentHeader(const std::string& segments, int* stopper, float* brokenTopDiameter, float* stumpHeight);

// Trims text in place; the value when it is digits only and within 0..max
// (the empty text is 0), else -1 after the message "Please enter an integer
// number between 0 and max".
int ParseBoundedInteger(std::string& text, int max);
