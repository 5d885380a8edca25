#pragma once
// Coefficient tables of the three-segment form-class profiles and of the
// form-class diameter prediction. Rows whose coefficients the program does not
// carry are marked absent and are refused when a tree uses them.

constexpr int kThreeSegmentRows = 97;
constexpr int kFormClassDiameterRows = 58;

struct ThreeSegmentShape {
    bool present;
    float r, c, e, p, b, a;
};

struct BarkLine {
    bool present;
    float intercept, slope;
};

struct ThreeSegmentObRow {
    ThreeSegmentShape shape;
};

struct ThreeSegmentIbRow {
    ThreeSegmentShape shape;
    BarkLine dbhLine;        // a1, b1: inside-bark dbh from dbh
    BarkLine formClassLine;  // a2, b2: inside-bark form-class diameter
};

struct FormClassDiameterRow {
    bool present;
    float c, b;
};

extern const ThreeSegmentObRow ThreeSegmentObTable[kThreeSegmentRows];
extern const ThreeSegmentIbRow ThreeSegmentIbTable[kThreeSegmentRows];
extern const FormClassDiameterRow FormClassDiameterTable[kFormClassDiameterRows];
