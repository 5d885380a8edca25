#pragma once
// The packed segment string of a tree row: manual merchandising in 200
// characters of raw bytes (floats inside, so always handled by length).
//
//   0        state (1: segments in effect)
//   1        stopper code (0 PW, 1 SW, 2 HM, 3 BR)
//   2-5      broken-top diameter, inches (float)
//   6-9      reserved float, 0.0
//   10-13    stump height, feet (float)
//   14 + 6i  segment i (0..19): code byte (grade bits 0-4, defect type bits 5-7),
//            length float (whole feet bits 0-9, sort code bits 10-15),
//            defect percent byte
//   134-199  zero
#include <cstddef>
#include <string>

inline constexpr std::size_t kSegmentStringLength = 200;
inline constexpr int kSegmentCount = 20;
inline constexpr std::size_t kSegmentStart = 14;
inline constexpr std::size_t kSegmentBytes = 6;

// Writes the four little-endian bytes of value at position .. position + 3;
// returns position + 4. Nothing is written when the string is too short.
int PackFloatIntoString(int position, float value, std::string& text);
// Reads a float from position .. position + 3 (0.0 when the string is too
// short); returns position + 4.
int UnpackFloatFromString(int position, float* value, const std::string& text);

// The string in the current 200-character layout: empty stays empty, a
// leading zero byte gives empty, the 25- and 75-character layouts are
// converted, any other length comes back unchanged.
std::string ConvertSegmentStringToCurrent(const std::string& text);

// Gives the lengths and diameters the precision of the program's measurement
// system when the values were entered under the other one (measurementSystem
// 1 with valueUnitState 0, or not 1 with 1). Strings shorter than 200
// characters are left alone.
void ConvertSegmentStringUnits(std::string& text, int measurementSystem, int valueUnitState);

// A new 200-character string: state 0, the stopper, the broken-top diameter,
// 0.0, the stump height, and 20 segments of the code, length 0 and the defect.
std::string ExpandSegmentString(float stumpHeight, int segmentCode, int defectPercent,
                                float brokenTopDiameter, int stopperCode);
