#pragma once
// Rendering report tables into memory and comparing them with reference
// texts under tests/fixtures/reports/.
#include "reports/ReportContext.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQuorvelDoc;

namespace qvtest {

// The realistic fixture cruise tests/fixtures/small_cruise.qvr read into a
// fresh document with the sample template, in an English run; null (and a
// failed test) when it cannot be read.
std::unique_ptr<CQuorvelDoc> ReadSmallCruise();
// The same for the cruise file at path.
std::unique_ptr<CQuorvelDoc> ReadCruiseFixture(const std::string& path);

// A report context over a fresh zeroed statistics block (English run unless
// the test changes MeasurementSystem), with the product and grade names of
// the small sample group.
struct ReportFixture {
    ReportFixture();
    ~ReportFixture();
    ReportContext ctx;
    std::unique_ptr<ReportStatistics> stats;
    std::vector<std::string> errors;  // run errors the writers logged

    // Runs write with ctx.ReportFile pointing at a memory stream and returns
    // what was written.
    std::string Render(const std::function<void()>& write);
};

// The small species group the reference texts show: a pulpwood and a sawlog
// product class with per-acre means, sampling errors, coefficients of
// variation, covariances, grade means, sample sizes and dbh class tallies
// (values listed in tests/fixtures/reports/hand_figures.py).
void FillSampleGroup(ReportFixture& fixture);

std::vector<std::string> SplitLines(const std::string& text);
std::string ReadReportFixture(const std::string& name);
// Compares line by line, naming the first differing line.
void ExpectSameLines(const std::string& actual, const std::string& fixtureName);
// Number of times needle occurs in text.
int CountOccurrences(const std::string& text, const std::string& needle);

}  // namespace qvtest
