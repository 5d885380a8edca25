#pragma once
// Byte layouts of the two records a tract run keeps per species group in its
// scratch files: the group accumulation record, which sums every stratum's
// tables weighted by its area, and the stratum summary record. Each offset
// follows from the one before it and the size of what lies there; the
// assertions pin the layout the files have always had.
#include <cstddef>
#include <cstdint>

#include "engine/compilation/StandTallies.h"

namespace tract_record {

constexpr std::size_t kDouble = sizeof(double);
constexpr std::size_t kProductCells = static_cast<std::size_t>(kProductRows) * kCruiseVariables;
constexpr std::size_t kGradeCells = static_cast<std::size_t>(kGradeRows) * kGradeVariables * kProductRows;
constexpr std::size_t kClassProductRows = static_cast<std::size_t>(kDbhClasses) * kProductRows;

// ---- group accumulation record, first part: the stratum statistics ----
// Smallest and largest dbh class seen (two 32-bit integers).
constexpr std::size_t kDbhClassRange = 0;
// Per product and cruise variable: the sum of A x mean; then either
// A x mean^2 (post-stratified) or A^2 x SE^2; A^2 x mean^2; and A^2 x SE^2
// (post-stratified).
constexpr std::size_t kProductMeanSums = kDbhClassRange + 2 * sizeof(std::int32_t);
constexpr std::size_t kProductSecondSums = kProductMeanSums + kProductCells * kDouble;
constexpr std::size_t kProductSquareSums = kProductSecondSums + kProductCells * kDouble;
constexpr std::size_t kProductErrorSums = kProductSquareSums + kProductCells * kDouble;
// The same four sums per grade, grade variable and product.
constexpr std::size_t kGradeMeanSums = kProductErrorSums + kProductCells * kDouble;
constexpr std::size_t kGradeSecondSums = kGradeMeanSums + kGradeCells * kDouble;
constexpr std::size_t kGradeSquareSums = kGradeSecondSums + kGradeCells * kDouble;
constexpr std::size_t kGradeErrorSums = kGradeSquareSums + kGradeCells * kDouble;
// A^2 x covariance and A^2 x covariance of the means, per product and pair
// of cruise variables.
constexpr std::size_t kCovarianceSums = kGradeErrorSums + kGradeCells * kDouble;
constexpr std::size_t kMeanCovarianceSums = kCovarianceSums + kProductCells * kCruiseVariables * kDouble;
// Per product, A x the dbh sum and A^2 x its four moments.
constexpr std::size_t kDbhSums = kMeanCovarianceSums + kProductCells * kCruiseVariables * kDouble;
constexpr std::size_t kFirstPartSize = kDbhSums + static_cast<std::size_t>(kProductRows) * 5 * kDouble;

// ---- second part: the class tables (offsets from the record's start) ----
constexpr std::size_t kDbhClassTally = kFirstPartSize;  // [class][product][variable]
constexpr std::size_t kDbhClassHeights = kDbhClassTally + kClassProductRows * kCruiseVariables * kDouble;  // [..][3]
constexpr std::size_t kDbhLengthTally = kDbhClassHeights + kClassProductRows * 3 * kDouble;  // [..][length][cell]
constexpr std::size_t kClassProductCounts =
    kDbhLengthTally + kClassProductRows * kTreeLengthClasses * kTreeLengthCells * kDouble;  // [..][2]
constexpr std::size_t kSubMerchClasses = 64;
constexpr std::size_t kSubMerchTally = kClassProductCounts + kClassProductRows * 2 * kDouble;  // [64][2]
constexpr std::size_t kCullTally = kSubMerchTally + kSubMerchClasses * 2 * kDouble;          // [cull class][2]
constexpr std::size_t kReproClasses = 25;
constexpr std::size_t kReproTally = kCullTally + static_cast<std::size_t>(kCullClasses) * 2 * kDouble;  // [25]
constexpr std::size_t kBaseSize = kReproTally + kReproClasses * kDouble;
// Then, when the run keeps them, the log distribution and the dbh-grade
// tally, in that order.
constexpr std::size_t kLogTallyBytes =
    static_cast<std::size_t>(kLogDiameterSlots) * kLogLengthSlots * 16 * 11 * kProductRows * kDouble;
constexpr std::size_t kDbhGradeBytes = static_cast<std::size_t>(kDbhClasses) * kGradeCells * kDouble;

static_assert(kProductSecondSums == 808 && kProductSquareSums == 1608 && kProductErrorSums == 2408);
static_assert(kGradeMeanSums == 3208 && kGradeSecondSums == 10248 && kGradeSquareSums == 17288 &&
              kGradeErrorSums == 24328);
static_assert(kCovarianceSums == 31368 && kMeanCovarianceSums == 47368 && kDbhSums == 63368);
static_assert(kFirstPartSize == 63568);
static_assert(kDbhClassHeights == 167568 && kDbhLengthTally == 183168 && kClassProductCounts == 2216368);
static_assert(kSubMerchTally == 2226768 && kCullTally == 2227792 && kReproTally == 2228992);
static_assert(kBaseSize == 2229192 && kLogTallyBytes == 5808000 && kDbhGradeBytes == 915200);

// ---- stratum summary record ----
constexpr std::size_t kStratumNameBytes = 129;  // up to 128 characters and a NUL
constexpr std::size_t kSamplingMethod = kStratumNameBytes;                          // int32
constexpr std::size_t kDataEntryForm = kSamplingMethod + sizeof(std::int32_t);      // uint16
constexpr std::size_t kPlotCount = kDataEntryForm + sizeof(std::uint16_t);          // int32
constexpr std::size_t kCumulativePlots = kPlotCount + sizeof(std::int32_t);         // int32
constexpr std::size_t kVolumePointTotal = kCumulativePlots + sizeof(std::int32_t);  // uint16
constexpr std::size_t kCountPointTotal = kVolumePointTotal + sizeof(std::uint16_t); // uint16
// Sample count, plot size, land area, population size, SE factor, volume
// and count point costs.
constexpr std::size_t kSamplingValues = kCountPointTotal + sizeof(std::uint16_t);
constexpr std::size_t kSamplingValueCount = 7;
constexpr std::size_t kStratumSd = kSamplingValues + kSamplingValueCount * kDouble;  // [product][variable]
constexpr std::size_t kDoublePointR2 = kStratumSd + kProductCells * kDouble;          // [product][variable]
constexpr std::size_t kStratumSummarySize = kDoublePointR2 + kProductCells * kDouble;

static_assert(kDataEntryForm == 133 && kPlotCount == 135 && kCumulativePlots == 139 && kVolumePointTotal == 143 &&
              kCountPointTotal == 145 && kSamplingValues == 147);
static_assert(kStratumSd == 203 && kDoublePointR2 == 1003 && kStratumSummarySize == 1803);

}  // namespace tract_record
