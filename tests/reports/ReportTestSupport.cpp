#include "tests/reports/ReportTestSupport.h"

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "reports/SampleCruise.h"
#include "engine/compilation/SamplingStatistics.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qvtest {

std::unique_ptr<CQuorvelDoc> ReadSmallCruise() {
    return ReadCruiseFixture(std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr");
}

std::unique_ptr<CQuorvelDoc> ReadCruiseFixture(const std::string& path) {
    MeasurementSystem = 0;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    ApplySampleCruiseTemplate(*doc);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        ADD_FAILURE() << path << " could not be opened";
        return nullptr;
    }
    std::int32_t importErrors = 0;
    std::FILE* errors = std::tmpfile();
    doc->InputFile = in;
    const int read = ReadCruiseTextFile(*doc, errors, &importErrors, 0);
    doc->InputFile = nullptr;
    std::fclose(in);
    std::string errorText;
    if (errors != nullptr) {
        std::rewind(errors);
        for (int c; (c = std::fgetc(errors)) != EOF;) errorText.push_back(static_cast<char>(c));
        std::fclose(errors);
    }
    // The sample template defines no custom fields: the one line that says
    // so for the file's custom values is no error of the file.
    const bool onlyCustomValues =
        importErrors == 1 && errorText.find("custom values of the file were not kept") != std::string::npos;
    if (read != 0 || (importErrors != 0 && !onlyCustomValues)) {
        ADD_FAILURE() << path << " read with " << importErrors << " errors\n" << errorText;
        return nullptr;
    }
    return doc;
}

ReportFixture::ReportFixture() : stats(std::make_unique<ReportStatistics>()) {
    MeasurementSystem = 0;
    TValue = 1.96;
    ctx.Stats = stats.get();
    ctx.TractName = "Miller Creek 14";
    ctx.SpeciesGroupName = "Pines";
    const char* names[4] = {"PulpWood", "ChipNSaw", "Peeler", "Sawlog"};
    for (int i = 0; i < 4; ++i) {
        std::string label = names[i];
        label.resize(12, '.');
        std::string column = names[i];
        column.resize(10, ' ');
        ctx.ProductClassLabel[static_cast<std::size_t>(i + 1)] = label;
        ctx.ProductClassColumnName[static_cast<std::size_t>(i + 1)] = column;
    }
    for (int g = 0; g < 10; ++g) {
        std::string name = "Grade " + std::to_string(g + 1);
        name.resize(10, ' ');
        ctx.GradeColumnName[static_cast<std::size_t>(g)] = name;
    }
    ctx.LogRunError = [this](const std::string& text) { errors.push_back(text); };
}

ReportFixture::~ReportFixture() {
    MeasurementSystem = 0;
    TValue = 1.96;
}

std::string ReportFixture::Render(const std::function<void()>& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    ctx.ReportFile = f;
    write();
    std::fclose(f);
    ctx.ReportFile = nullptr;
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string ReadReportFixture(const std::string& name) {
    return ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/reports/" + name);
}

void ExpectSameLines(const std::string& actual, const std::string& fixtureName) {
    const std::vector<std::string> want = SplitLines(ReadReportFixture(fixtureName));
    const std::vector<std::string> got = SplitLines(actual);
    const std::size_t n = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (want[i] != got[i]) {
            ADD_FAILURE() << fixtureName << " line " << i + 1 << "\n  want: [" << want[i] << "]\n  got:  [" << got[i]
                          << "]";
            return;
        }
    }
    EXPECT_EQ(want.size(), got.size()) << fixtureName << ": number of lines";
    EXPECT_TRUE(actual == ReadReportFixture(fixtureName)) << fixtureName << ": bytes differ (line ends)";
}

namespace {

// Per-acre values of one product column, by cruise variable.
void SetColumn(double (&row)[kCruiseVariables], std::initializer_list<std::pair<int, double>> values) {
    for (const auto& [v, x] : values) row[v] = x;
}

}  // namespace

void FillSampleGroup(ReportFixture& fixture) {
    ReportContext& c = fixture.ctx;
    ReportStatistics& s = *fixture.stats;
    c.LandArea = 40.0;
    c.ConfidencePercent = 95;
    c.ValueAppraisal = 1;
    TValue = 2.0;

    SetColumn(s.StratumMeans[0], {{NumberOfTrees, 100}, {BasalArea, 50}, {PulpwoodCvob, 400}, {PulpwoodCvib, 350},
                                  {PulpwoodTons, 12.5}, {PulpwoodCords, 5}, {TotalCvob, 400}, {TotalCvib, 350},
                                  {TotalTons, 12.5}, {TotalCords, 5}, {PulpwoodValue, 60}, {TotalValue, 60}});
    SetColumn(s.StratumMeans[3], {{NumberOfTrees, 20}, {BasalArea, 40}, {PulpwoodCvob, 80}, {PulpwoodCvib, 70},
                                  {PulpwoodTons, 2.5}, {PulpwoodCords, 1}, {SawwoodCvob, 600}, {SawwoodCvib, 500},
                                  {SawwoodTons, 18}, {SawwoodCords, 7.5}, {International, 2500}, {Doyle, 1800},
                                  {Scribner, 2200}, {TotalCvob, 680}, {TotalCvib, 570}, {TotalTons, 20.5},
                                  {TotalCords, 8.5}, {PulpwoodValue, 8}, {SolidwoodValue, 300}, {TotalValue, 308}});
    for (int v = 0; v < kCruiseVariables; ++v) {
        s.StratumMeans[4][v] = s.StratumMeans[0][v] + s.StratumMeans[3][v];
        s.StratumErrorPercent[0][v] = s.StratumMeans[0][v] > 0 ? 12.5 : 0.0;
        s.StratumErrorPercent[3][v] = s.StratumMeans[3][v] > 0 ? 20.0 : 0.0;
        s.StratumErrorPercent[4][v] = s.StratumMeans[4][v] > 0 ? 10.0 : 0.0;
        s.StratumCvPercent[0][v] = s.StratumMeans[0][v] > 0 ? 30.0 : 0.0;
        s.StratumCvPercent[3][v] = s.StratumMeans[3][v] > 0 ? 45.0 : 0.0;
        s.StratumCvPercent[4][v] = s.StratumMeans[4][v] > 0 ? 25.0 : 0.0;
    }
    s.StratumErrorPercent[3][Doyle] = 150.0;  // a lower limit below 0 prints 0

    auto covariance = [&](int p, double nn, double bb, double nb) {
        s.StratumMeanCovariance[p][NumberOfTrees][NumberOfTrees] = nn;
        s.StratumMeanCovariance[p][BasalArea][BasalArea] = bb;
        s.StratumMeanCovariance[p][NumberOfTrees][BasalArea] = nb;
        s.StratumMeanCovariance[p][BasalArea][NumberOfTrees] = nb;
    };
    covariance(0, 4, 1, 0);
    covariance(3, 1, 4, 0.5);
    covariance(4, 5, 5, 0.5);
    auto dbhSums = [&](int p, double s0, double s2, double s4) {
        s.StratumDbhSums[p][0] = s0;
        s.StratumDbhSums[p][2] = s2;
        s.StratumDbhSums[p][4] = s4;
    };
    dbhSums(0, 950, 400, 20);
    dbhSums(3, 300, 100, 2);
    dbhSums(4, 1250, 500, 22);

    // Grade volumes: pulpwood (row 0), grades 1 and 2 (rows 2, 3) of the
    // sawlog class, and the totals in row 15.
    auto grade = [&](int row, int variable, double p0, double p3) {
        s.StratumGradeMeans[row][variable][0] = p0;
        s.StratumGradeMeans[row][variable][3] = p3;
        s.StratumGradeMeans[row][variable][4] = p0 + p3;
    };
    grade(0, 0, 400, 80);
    grade(0, 1, 350, 70);
    grade(0, 10, 60, 8);
    grade(2, 0, 0, 400);
    grade(3, 0, 0, 200);
    grade(2, 1, 0, 330);
    grade(3, 1, 0, 170);
    grade(2, 4, 0, 1500);
    grade(3, 4, 0, 1000);
    grade(2, 10, 0, 200);
    grade(3, 10, 0, 100);
    for (int v = 0; v < kGradeVariables; ++v)
        for (int p = 0; p < kReportProducts; ++p) {
            double sum = 0.0;
            for (int row = 0; row < 12; ++row) sum += s.StratumGradeMeans[row][v][p];
            s.StratumGradeMeans[15][v][p] = sum;
            for (int row = 0; row < kGradeRows; ++row) {
                const bool held = s.StratumGradeMeans[row][v][p] > 0.0;
                s.StratumGradeErrorPercent[row][v][p] = held ? 10.0 : 0.0;
                s.StratumGradeCvPercent[row][v][p] = held ? 30.0 : 0.0;
            }
        }

    // Sample sizes fall with the square of the allowable error: n, n/4, n/9
    // and n/16 for 5, 10, 15 and 20 percent; count points half the volume
    // points; the empty product classes cannot be estimated (-1).
    for (int set = 0; set < kSampleSizeSets; ++set)
        for (int p = 0; p < kReportProducts; ++p)
            for (int v = 0; v < kCruiseVariables; ++v) {
                const int e = set % 4 + 1;
                const int n = 144 * (set < 4 ? 2 : 1) / (e * e);
                s.RequiredSampleSizes[set][p][v] = (p == 1 || p == 2) ? -1 : n;
            }

    // Dbh classes 6 and 12 (indexes 5 and 11): the pulpwood class split 60/40,
    // the sawlog class all in class 12.
    for (int v = 0; v < kCruiseVariables; ++v) {
        s.DbhClassTally[5][0][v] = 0.6 * s.StratumMeans[0][v];
        s.DbhClassTally[11][0][v] = 0.4 * s.StratumMeans[0][v];
        s.DbhClassTally[11][3][v] = s.StratumMeans[3][v];
        s.DbhClassTally[5][4][v] = s.DbhClassTally[5][0][v];
        s.DbhClassTally[11][4][v] = s.DbhClassTally[11][0][v] + s.DbhClassTally[11][3][v];
    }
    const double heights[3][3] = {{0, 32.4, 32.4}, {0, 45.6, 45.6}, {36.5, 52.5, 52.5}};
    for (int h = 0; h < 3; ++h) {
        s.DbhClassHeights[5][0][h] = heights[0][h];
        s.DbhClassHeights[11][0][h] = heights[1][h];
        s.DbhClassHeights[11][3][h] = heights[2][h];
    }
    s.FirstDbhClass = 5;
    s.LastDbhClass = 11;

    s.ReproCountTally[1] = 200;
    s.ReproCountTally[3] = 50;
    s.SubMerchTally[2][0] = 30;
    s.SubMerchTally[2][1] = 0.654;
    s.SubMerchTally[4][0] = 10;
    s.SubMerchTally[4][1] = 0.5;
    s.CullTally[7][0] = 2.5;
    s.CullTally[7][1] = 1.2;
    s.CullTally[9][0] = 1.25;
    s.CullTally[9][1] = 0.8;
}

int CountOccurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

}  // namespace qvtest
