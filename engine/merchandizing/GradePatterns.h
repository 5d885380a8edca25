#pragma once
// Segment patterns built from the stem profile of the current tree, for
// graded bucking of trees that carry no pattern of their own:
// CCruiseCalc::BuildConvention29GradePattern (special convention 29) and
// CCruiseCalc::BuildSteppedGradePattern, which climbs the stem product by
// product. Both give a complete 200-character segment string.
#include <string>

// One product handed to the stepped builder.
struct GradePatternEntry {
    float TopDiameter = 0.0f;       // inches, outside bark
    float MinLogLength = 0.0f;      // feet
    float NominalLogLength = 0.0f;  // feet
    int LengthStepCode = 0;
    unsigned char SegmentCode = 0;  // written for the product's segment
};

// The climbing step of a step code: 0 0.1 ft; 1 the nominal length; 2-11 the
// nominal length divided by 2, 4, 5, 8, 10, 16, 20, 25, 32, 50; 12-36 the
// code less 11 feet; any other code 0.1 ft. Never below 0.1 ft.
float GradePatternLengthStep(int stepCode, float nominalLogLength);

// A segment of a built pattern: code and length in feet.
struct GradePatternSegment {
    unsigned char Code = 0;
    double Length = 0.0;
};

// Packs a pattern: state 1 when the whole-foot lengths add up to more than 0,
// the stopper code, the broken-top diameter, 0.0, the stump height, then the
// 20 segment slots (code, whole-foot length, no sort code, defect 0); unused
// slots and the tail are zero. Lengths stay whole feet whatever the
// measurement system, as the segment string holds them.
std::string PackGradePattern(int stopperCode, float brokenTopDiameter, float stumpHeight,
                             const GradePatternSegment* segments, int count);
