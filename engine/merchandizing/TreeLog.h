#pragma once
// One piece of the current tree (stump piece, log, trim, leftover or graded
// segment). The export module reads these records field by field at fixed
// offsets, so the layout below is part of the program's interface: 312
// bytes, little-endian, no padding except the four reserved bytes at 204.
#include <cstddef>
#include <cstdint>

struct TreeLogDataDistribution {
    std::int32_t ProductCategory;  // tree's category when cut (+ convention-28 codes)
    std::int32_t ProductClass;     // 0 pulpwood/trim, 1-11 sawlog class, 98+grade, 102 stump
    std::int32_t GradeCode;
    std::int32_t SegmentNumber;
    std::int32_t Graded;
    std::int32_t PieceKind;        // 0 ordinary, 1 length-table log, 2 length-table leftover
    double VolumeFactor;
    double TopDib;
    double ButtDib;
    double TopDob;
    double ButtDob;
    double MidDib;
    double MidDob;
    double Length;
    double Trim;
    double PulpCubicOb;
    double PulpCubicIb;
    double PulpTons;
    double PulpCords;
    double PulpValue;
    double SawCubicOb;
    double SawCubicIb;
    double SawTons;
    double SawCords;
    double International;
    double Doyle;
    double Scribner;
    double SawValue;
    std::int32_t DefectDeducted;
    std::int32_t Reserved;
    double PulpCubicObDefect;
    double PulpCubicIbDefect;
    double PulpTonsDefect;
    double PulpCordsDefect;
    double PulpValueDefect;
    double SawCubicObDefect;
    double SawCubicIbDefect;
    double SawTonsDefect;
    double SawCordsDefect;
    double InternationalDefect;
    double DoyleDefect;
    double ScribnerDefect;
    double SawValueDefect;

    // Zeroes the whole record, then sets the eight given fields.
    void Init(std::int32_t productCategory, std::int32_t productClass, std::int32_t graded,
              std::int32_t pieceKind, double trim, double volumeFactor, std::int32_t gradeCode,
              std::int32_t segmentNumber);
};

static_assert(sizeof(TreeLogDataDistribution) == 312, "piece record is 312 bytes");
static_assert(offsetof(TreeLogDataDistribution, VolumeFactor) == 24);
static_assert(offsetof(TreeLogDataDistribution, Length) == 80);
static_assert(offsetof(TreeLogDataDistribution, PulpCubicOb) == 96);
static_assert(offsetof(TreeLogDataDistribution, SawCubicOb) == 136);
static_assert(offsetof(TreeLogDataDistribution, International) == 168);
static_assert(offsetof(TreeLogDataDistribution, SawValue) == 192);
static_assert(offsetof(TreeLogDataDistribution, DefectDeducted) == 200);
static_assert(offsetof(TreeLogDataDistribution, PulpCubicObDefect) == 208);
static_assert(offsetof(TreeLogDataDistribution, SawCubicObDefect) == 248);
static_assert(offsetof(TreeLogDataDistribution, InternationalDefect) == 280);
static_assert(offsetof(TreeLogDataDistribution, SawValueDefect) == 304);

// Nominal log length steps by the log-length step code: 1-11 the nominal
// length divided by 1, 2, 4, 5, 8, 10, 16, 20, 25, 32, 50; 12-36 the code
// less 11; any other code 1.
float LogLengthStep(int stepCode, float nominalLogLength);
