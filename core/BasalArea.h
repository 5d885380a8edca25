#pragma once
#include <cmath>

// Basal area: square feet of stem cross-section per square inch of dbh
// squared, pi / 576 = 0.00545415391... The engine carries it at three
// roundings. Each computation keeps the rounding its figures have always been
// worked with, so that its volumes and tallies stay as they are.

// Seven figures, for the stand tallies and stand densities: the reciprocal of
// the point-sample divisor below to eight figures, so that the basal area
// tallied for a point-sample tree comes back to the basal-area factor.
inline constexpr double kStandBasalAreaFactor = 0.005454154;

// 576 / pi: a tree of dbh d inches has a basal area of d^2 / this, in square
// feet. Point-sample expansion factors divide by the tree's basal area with it.
inline constexpr double kBasalAreaDivisor = 183.346494;

// sqrt(1 / kStandBasalAreaFactor) to seven figures: a stand's quadratic mean
// dbh is this times the square root of its basal area per tree.
inline constexpr double kQuadraticMeanDbhFactor = 13.54074;

// Five figures, for the basal area of a single tree: its weight values and
// the sub-merchantable class tallies.
inline constexpr double kTreeRecordBasalAreaFactor = 0.0054541;

// Four figures, as the cubic-volume formulas are published with it: Huber's
// log-section formula and the tariff volume equation.
inline constexpr double kVolumeFormulaBasalAreaFactor = 0.005454;

// A plot value up to a third of an acre is a plot area in acres; above it, a
// basal-area factor (sub-merchantable and reproduction plots, the record
// writers and readers).
inline constexpr double kPlotAreaLimit = 0.33333333333;
// The same limit for a value in a metric cruise file (hectares, or square
// metres per hectare): values up to it are read as areas.
inline constexpr double kMetricPlotAreaLimit = 0.22956841;

// Trees per acre that count trees stand for on a fixed plot of size acres, or
// on a point of basal-area factor size. A point needs a positive, finite dbh
// and a fixed plot a positive, finite size; otherwise 0 with *refused set.
inline double PlotExpansionFactor(bool point, double size, double count, double dbh, bool* refused = nullptr) {
    if (refused != nullptr) *refused = false;
    if (!point && size > 0.0 && std::isfinite(size)) return count / size;
    if (point && dbh > 0.0 && std::isfinite(dbh) && std::isfinite(size))
        return count * size * kBasalAreaDivisor / (dbh * dbh);
    if (refused != nullptr) *refused = true;
    return 0.0;
}
