#pragma once
// Coefficient tables of the built-in profile families that the program
// carries in full.

struct ArctangentRow {
    float a, b, c;
};
struct ArctangentIbRow {
    float a, b, c, dbhA, dbhB;  // shape and the inside-bark dbh line a' + b' x D
};
struct ArctangentPowerBarkIbRow {
    float q[7];  // q1..q7: shape, ground pair, scale k x D^m
};
struct TopAnchoredRow {
    float p[11];
};
struct ConeCorrectionRow {
    float b1, b2, b3, b4, s;
};
struct LogarithmicRow {
    float b1, b2, c;
};
struct ButtLogTaperRow {
    float w[4];
};

constexpr int kArctangentRows = 9;
constexpr int kArctangentPowerBarkRows = 2;
constexpr int kTopAnchoredRows = 16;
constexpr int kConeCorrectionRows = 5;
constexpr int kLogarithmicRows = 2;
constexpr int kFormExponentRows = 7;
constexpr int kMesavageTaperClasses = 19;
constexpr int kMesavageTaperColumns = 15;
constexpr int kButtLogFormClasses = 7;   // form class 78-84
constexpr int kButtLogDbhColumns = 35;   // dbh 16-50
constexpr int kButtLogTaperRows = kButtLogFormClasses * kButtLogDbhColumns;

extern const ArctangentRow ArctangentObTable[kArctangentRows];
extern const ArctangentIbRow ArctangentIbTable[kArctangentRows];
extern const ArctangentRow ArctangentPowerBarkObTable[kArctangentPowerBarkRows];
extern const ArctangentPowerBarkIbRow ArctangentPowerBarkIbTable[kArctangentPowerBarkRows];
extern const TopAnchoredRow TopAnchoredTable[kTopAnchoredRows];
extern const ConeCorrectionRow ConeCorrectionObTable[kConeCorrectionRows];
extern const ConeCorrectionRow ConeCorrectionIbTable[kConeCorrectionRows];
extern const float ConeCorrectionIbDbhLine[kConeCorrectionRows][2];
extern const LogarithmicRow LogarithmicObTable[kLogarithmicRows];
extern const LogarithmicRow LogarithmicIbTable[kLogarithmicRows];
extern const double FormExponentTable[kFormExponentRows];
// Taper of successive 16-ft logs above 17.3 ft, tenths of an inch.
extern const unsigned short MesavageUpperLogTaper[kMesavageTaperClasses][kMesavageTaperColumns];
// Row j x 35 + i: form class 78 + j, dbh 16 + i.
extern const ButtLogTaperRow* ButtLogTaperTable;

struct ThreeSegmentShape;
namespace profile_shapes {
// Diameter of the three-segment model with the given butt term (c + e / ...)
// already worked out; D and F are the diameters at 4.5 and 17.3 ft. A tree no
// taller than 17.3 ft is a straight line from F at 17.3 ft.
double ThreeSegmentDiameter(const ThreeSegmentShape& s, double D, double F, double butt, double H, double h);
// Diameter of the piecewise quadratic model: segments a + A - (b + A - c z) z
// split at the relative heights of the two joins, A = numerator / (D^2 H).
struct PiecewiseQuadraticShape {
    double numerator;
    double join1, join2;
    double a[3], b[3], c[3];
};
double PiecewiseQuadraticDiameter(const PiecewiseQuadraticShape& q, double D, double H, double h);
double ConeCorrection(const ConeCorrectionRow& r, double D, double H, double h);
}  // namespace profile_shapes
