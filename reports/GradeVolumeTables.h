#pragma once
// Grade volume tables of one species group and product, and the estimated
// sample-size tables of a stratum or a stratified tract.
#include "reports/ReportContext.h"

#include <string>

// product 0-3 a product class, 4 all products. Nothing when neither grade
// report option is set.
void WriteGradeVolumeTables(ReportContext& ctx, int product, int printSamplingErrors, int printRawStatistics);
// half 0: pulpwood, ungraded, grades 1-4; half 1: grades 5-10.
void WriteGradeColumnHeading(ReportContext& ctx, int half);

// Sample-size table modes.
enum SampleSizeMode : int {
    SampleSizeSamples = 0,        // whole stratum tables
    SampleSizeVolumePoints = 1,
    SampleSizeCountPoints = 2,
    SampleSizeStratumFirstSet = 3,   // one stratum's rows of a stratified table
    SampleSizeStratumSecondSet = 4,
    SampleSizeStratifiedSamples = -1,  // stratified titles; the next lower
    SampleSizeStratifiedVolumePoints = -3,  // number is the continuation
    SampleSizeStratifiedCountPoints = -5,
    SampleSizeStratifiedClose = -99,   // any value below -6
};
// stratumName is used by modes 3 and 4 only (may be null).
void WriteSampleSizeTable(ReportContext& ctx, int mode, const char* stratumName);
// The tract, the species group and the product columns over a table of
// cruise variables, from the string table: the heading of the sample-size
// tables and of the executive summary's statistics tables.
void WriteProductColumnsHeading(const ReportContext& ctx);
void WriteStratifiedSampleSizeHeading(ReportContext& ctx);
// The lines of one cruise variable. twoDigitRow picks the line format whose
// row number is right-aligned behind one blank instead of two.
void WriteSampleSizeRow(ReportContext& ctx, int mode, const char* rowNumber, const char* label, bool twoDigitRow,
                        int variable, int printedCount, int& lineCounter, const char* stratumName);
