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

// How a row of the three-segment tables is evaluated.
enum class ThreeSegmentFit : unsigned char {
    // Outside and inside bark from the form class: the inside-bark
    // form-class diameter is a2 + b2 x (FC x D / 100) (D (a2 + b2 FC) / 100
    // from row 58 on); the butt term is c + e / (Di^2 D).
    FormClass,
    // An inside-bark fit from total height alone (the Eastern Region's):
    // formClassLine holds c, b of the inside-bark diameter at 17.3 ft,
    // Di (c + b (17.3 / H)^2); the butt term is c + e / Di^3. The row has no
    // outside-bark coefficients: outside-bark diameters are dib x D / Di.
    InsideBarkTotalHeight,
};

struct ThreeSegmentIbRow {
    ThreeSegmentShape shape;
    BarkLine dbhLine;        // a1, b1: inside-bark dbh from dbh
    BarkLine formClassLine;  // a2, b2: inside-bark form-class diameter (see ThreeSegmentFit)
    ThreeSegmentFit fit;
};

struct FormClassDiameterRow {
    bool present;
    float c, b;
};

extern const ThreeSegmentObRow ThreeSegmentObTable[kThreeSegmentRows];
extern const ThreeSegmentIbRow ThreeSegmentIbTable[kThreeSegmentRows];
extern const FormClassDiameterRow FormClassDiameterTable[kFormClassDiameterRows];

// Whether the program can evaluate three-segment row `row` (outside and
// inside bark); a row it cannot is refused tree by tree.
bool ThreeSegmentRowHasCoefficients(int row);
