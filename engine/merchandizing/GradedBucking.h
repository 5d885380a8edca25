#pragma once
// Graded bucking along the tree's segment pattern: CCruiseCalc::
// BuckBySegmentPattern, BuildProductStepPattern and BuildMerchandizerPattern
// (declared in engine/CruiseCalc.h). The helpers here read one segment.
#include <string>

// One slot of a 200-character segment string.
struct PatternSegment {
    int GradeCode = 0;      // bits 0-4 of the code byte
    int DefectType = 0;     // bits 5-7
    float Length = 0.0f;    // whole feet (bits 0-9 of the length float)
    int SortCode = 0;       // bits 10-15
    int DefectPercent = 0;
};

// Slot i (0-19) of a segment string of at least 200 characters.
PatternSegment ReadPatternSegment(const std::string& pattern, int slot);

// Volume factor of a segment: the coded value defectType x 1000 + percent
// when both are set; otherwise (100 - percent) / 100 within 0.01..1.
double SegmentVolumeFactor(int defectType, int defectPercent);

// Row of the tree's grade table (and product class) of a grade code: 1 for
// "SW", 0 for "PW", 2-11 for the log grades (codes 4-13); -1 for "CULL",
// "TIP" and codes from 14 (pieces that are not merchantable).
int GradeCodeClass(int gradeCode);
