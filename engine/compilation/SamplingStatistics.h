#pragma once
// Statistical helpers of the compilation: the Student-t quantile, required
// sample sizes for plot and double-point cruises, and the small pieces of the
// stratum statistics that need no computation object.

// The t value of the last group's statistics on this thread (1.96 until a group is
// compiled); the executive summary reads it for its confidence limits.
extern thread_local double TValue;

// Upper alpha/2 quantile of Student's t with df degrees of freedom: the
// normal quantile by the rational approximation of Abramowitz and Stegun
// 26.2.23, corrected by the Cornish-Fisher series 26.7.5 to df^-4. Accurate
// to about 0.001 from 4 degrees of freedom up; callers pass df > 0.
double StudentTQuantile(double df, double alpha);

// Sample variance (S - n m^2) / (n - 1) from the sum of squares S, the mean
// m and the count n; 0 for n <= 1. The subtraction cancels: plots without
// variation leave S and n m^2 equal only up to rounding, and that trace must
// not pass for variation (it would give a standard deviation and the
// minimum sample size instead of none). A difference within 1e-11 of S
// therefore counts as 0, as does a negative one.
double VarianceFromSums(double sumSquares, double mean, double n);

// Plots needed for an allowable error of allowablePercent percent of the
// mean, iterating n = t^2 CV^2 / E^2 with the finite population term 1/N.
// -1 when sd <= 0 or the pilot sample has fewer than 4 plots; -2 when the
// mean is too small (|mean| <= sd / 2000); at least 8.
int SampleSizeFromMeanAndSd(double sd, double mean, double n, double populationSize, double alpha,
                            double allowablePercent);
// The same with the coefficient of variation (percent) given; -1 when it is
// not positive.
int SampleSizeFromCv(double cvPercent, double n, double populationSize, double alpha, double allowablePercent);

// Double sampling with regression: volume points and count-only points
// needed for an allowable error in the units of the mean, given the volume
// points' standard deviation, R squared with point basal area, the volume
// points measured so far and the costs of a count and of a volume point.
// Both outputs -1 when not estimable.
void DoubleSamplingSampleSize(double sd, double r2, double n, double countCost, double volumeCost, double alpha,
                              double allowableError, int& countPoints, int& volumePoints);
void DoubleSamplingSampleSizePct(double sd, double mean, double r2, double n, double countCost, double volumeCost,
                                 double alpha, double allowablePercent, int& countPoints, int& volumePoints);

// Turns the six regression sums {n, Sx, Sxx, Sy, Syy, Sxy} of one cell of a
// double-point cruise into {x mean, var x, var y, residual variance,
// intercept, slope} in place. With two volume points the residual variance
// has no degrees of freedom and is left 0.
void FinishDoubleSampleRegressionCell(double cell[6]);

// Standard error of the regression estimate of a double-point mean
// (Cochran's regression estimator): residual and explained variance parts
// with n volume points, nAll points in all, x the volume points' and
// xAll all points' mean basal area. 0 when the radicand is not positive or
// the sums cannot give one.
double DoubleSampleStandardError(double varX, double varY, double residualVariance, double n, double nAll,
                                 double xAll, double x);
