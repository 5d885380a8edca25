#pragma once
// Quick grading: a graded tree's segments written as one character per log
// from the stump up ("112P": two logs of grade 1, one of grade 2, one log
// length of pulpwood), and the conversion between such a text and the tree's
// segment string. Lengths are in dialog units: feet (English) or decimetres
// (metric), diameters inches or centimetres; the segment string holds feet
// and inches. The default log length is the program-wide quick-grade length
// of the current measurement system.
#include <string>

// The default log length, as a whole number of dialog units.
int QuickGradeDefaultLogLength();

// The segment type code (0 SW, 1 PW, 2 CULL, 3 TIP, 4..13 grades 1..10) and
// length of one character; any character outside the alphabet reads as one
// log length of pulpwood.
void QuickGradeCharToSegment(char c, int* segmentType, int* length);

// The character of a segment (the defect type above bit 4 is dropped).
// Strict: the length must be the default log length (or a cull length).
// Not strict, a cull of any other length gives "C". 0 when there is none.
int SegmentToQuickGradeChar(int code, int length, int strict, char* c);

struct QuickGradeValues {
    std::string text;
    double lastLogLength = 0.0;   // 0: the last log has the default length
    unsigned brokenTopDiameter = 0;
    int stopper = 0;
    float stumpHeight = 0.0f;
};

// 1 when the segment string can be written as quick-grade text (the text is
// then filled in), else 0 with an empty text and last log length 0. A cull
// last log of a length other than the four cull lengths gives "C" with its
// length as the last log length, which encodes back to the same segment.
int DecodeSegmentStringToQuickGrade(const std::string& segments, QuickGradeValues& values);

// The base string with the values written over it; segments after the last
// character keep the base's content. An empty text returns the base as it is.
// opened, when given, is the tree's string the values were decoded from: a
// broken-top diameter, stump height or log the user left as the dialog
// showed it keeps the feet and inches stored there, which the rounded
// metric value shown would not give back.
std::string EncodeQuickGradeToSegmentString(const std::string& base, const QuickGradeValues& values,
                                            const std::string& opened = std::string());

// 1 when the text is 1 to 20 characters of the alphabet (either case);
// otherwise 0, and with showMessages 1 the reason is shown.
int ValidateGradeCode(const std::string& text, int showMessages);
