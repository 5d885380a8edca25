#pragma once
// The executive summary of a species group (or stratified tract): means,
// tract totals, sampling errors, confidence intervals, coefficients of
// variation, standard deviations and sample sizes; and the grade volume
// summaries.
#include "reports/ReportContext.h"

// Quadratic and arithmetic mean diameters of one product column with their
// statistics, from the means and covariances of trees and basal area.
struct DiameterStatistics {
    double Quadratic = 0.0, Arithmetic = 0.0;
    double QuadraticSe = 0.0, ArithmeticSe = 0.0;
    double QuadraticErrorPercent = 0.0, ArithmeticErrorPercent = 0.0;
    double QuadraticLower = 0.0, QuadraticUpper = 0.0;
    double ArithmeticLower = 0.0, ArithmeticUpper = 0.0;
    double DiameterSd = 0.0, DiameterCvPercent = 0.0;  // spread of the tree diameters
};

// K converts mean basal area per tree to a diameter: 13.54055 (inches from
// square feet) or 112.837917 (centimetres from square metres); t the
// Student t value.
DiameterStatistics ComputeDiameterStatistics(const ReportStatistics& stats, int product, double k, double t);

// Writes the tables whose argument is exactly 1; onePage puts the tract
// table on the page of the mean table.
void WriteExecutiveSummary(ReportContext& ctx, int printSamplingErrors, int printSampleSizes, int printRawStatistics,
                           int onePage);
void WriteGradeVolumeSummary(ReportContext& ctx, int printSamplingErrors, int printSampleSizes,
                             int printRawStatistics, int onePage);
