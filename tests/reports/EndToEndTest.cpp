// The program end to end: the realistic fixture cruise read by the ASCII
// cruise reader into a fresh document, compiled stratum by stratum into the
// report file, and the report's figures compared with those worked out
// without the program in tests/fixtures/e2e_small_cruise.py (point-sampling
// expansion from the basal area factor, textbook sampling statistics,
// Student's t from the published table; run the script to see them).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "run/RunCompilation.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

// The text of one stratum's report: from its cruise information table to
// the next one.
std::string StratumSection(const std::string& report, int index) {
    const std::string start = "Table   1. General cruise information";
    std::size_t at = 0;
    for (int i = 0; i <= index; ++i) {
        at = report.find(start, i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return {};
    }
    const std::size_t end = report.find(start, at + 1);
    return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A group's tables within a stratum's text: from its merchantability
// standards to the next group's.
std::string GroupSection(const std::string& stratum, const std::string& group) {
    const std::size_t at = stratum.find("Species group " + group + " merchantability");
    if (at == std::string::npos) return {};
    const std::size_t end = stratum.find(" merchantability standards", at + 40);
    return stratum.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The values of the lines after the row line that starts with prefix, in
// the table whose title contains title: the row line's five values, then
// (lines > 1) those of the continuation lines.
std::vector<std::vector<double>> Rows(const std::string& text, const std::string& title, const std::string& prefix,
                                      int lines = 1) {
    std::vector<std::vector<double>> rows;
    const std::size_t table = text.find(title);
    if (table == std::string::npos) return rows;
    std::size_t at = text.find("\n" + prefix, table);
    if (at == std::string::npos) return rows;
    at += 1 + prefix.size();
    for (int l = 0; l < lines; ++l) {
        const std::size_t end = text.find('\n', at);
        std::istringstream in(text.substr(at, end - at));
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        rows.push_back(v);
        at = end + 1 + 18;  // continuation lines carry their values after 18 columns
    }
    return rows;
}

std::vector<double> Row(const std::string& text, const std::string& title, const std::string& prefix) {
    const auto rows = Rows(text, title, prefix);
    return rows.empty() ? std::vector<double>{} : rows[0];
}

// tolerance: the printed rounding; relative: a share of the value the
// program may differ by (its t quantile is an approximation).
void ExpectRow(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
               const std::string& what, double relative = 0.0) {
    ASSERT_EQ(got.size(), 5u) << what;
    for (std::size_t p = 0; p < 5; ++p)
        EXPECT_NEAR(got[p], want[p], tolerance + relative * want[p]) << what << ", column " << p + 1;
}

// The program's Student t comes from a normal-quantile approximation with a
// series in 1/df; it may differ from the published table by about 0.001
// (0.05 percent), and percentages and sample sizes built on it likewise.
constexpr double kTRelative = 0.001;

// Figures of one group in one stratum, as tests/fixtures/e2e_small_cruise.py
// prints them (columns: pulpwood, chip-n-saw, peeler, sawlog, all).
struct GroupFigures {
    const char* group;
    int stratum;  // 0 PINE, 1 HDWD
    double t;
    std::vector<double> trees, basal, treesTract, basalTract, treesError, basalError, treesCv, basalCv, qmd, amd;
    std::vector<std::vector<double>> treeSizes;  // by column: allowable errors 5, 10, 15, 20 percent
    std::vector<std::vector<double>> basalSizes;
};

const GroupFigures kFigures[] = {
    {"Pines", 0, 2.446912,
     {19.8967, 14.7702, 0, 2.9635, 37.6303}, {4.2857, 10, 0, 5.7143, 20},
     {2238, 1662, 0, 333, 4233}, {482, 1125, 0, 643, 2250},
     {117.233, 64.1024, 0, 89.2684, 49.5528}, {115.3485, 53.396, 0, 86.5114, 0},
     {126.7595, 69.3114, 0, 96.5225, 53.5795}, {124.7219, 57.735, 0, 93.5414, 0},
     {6.2843, 11.1415, 0, 18.8026, 9.8715}, {6.2687, 10.9573, 0, 18.7373, 9.0909},
     {{2472, 620, 277, 157}, {741, 187, 85, 49}, {-1, -1, -1, -1}, {1434, 361, 162, 92}, {444, 113, 52, 31}},
     {{2393, 600, 269, 152}, {515, 131, 60, 35}, {-1, -1, -1, -1}, {1347, 339, 152, 87}, {-1, -1, -1, -1}}},
    {"Hardwoods", 0, 2.446912,
     {4.0926, 3.501, 0, 3.1962, 10.7897}, {1.4286, 2.8571, 0, 5.7143, 10},
     {460, 394, 0, 360, 1214}, {161, 321, 0, 643, 1125},
     {244.6912, 164.0197, 0, 91.6404, 74.6076}, {244.6912, 157.9475, 0, 86.5114, 0},
     {264.5751, 177.3481, 0, 99.0872, 80.6703}, {264.5751, 170.7825, 0, 93.5414, 0},
     {8, 12.2322, 0, 18.1052, 13.0356}, {8, 12.1451, 0, 17.9805, 12.3014},
     {{10759, 2692, 1198, 675}, {4836, 1211, 540, 305}, {-1, -1, -1, -1}, {1512, 380, 171, 97}, {1003, 253, 114, 65}},
     {{10759, 2692, 1198, 675}, {4485, 1123, 501, 283}, {-1, -1, -1, -1}, {1347, 339, 152, 87}, {-1, -1, -1, -1}}},
    {"Hardwoods", 1, 2.776445,
     {35.3389, 39.6734, 0, 12.1716, 87.1839}, {8, 28, 0, 24, 60},
     {1679, 1884, 0, 578, 4141}, {380, 1330, 0, 1140, 2850},
     {173.3043, 47.1997, 0, 61.3127, 47.9003}, {170.0218, 48.5777, 0, 46.2741, 0},
     {139.5742, 38.0133, 0, 49.3795, 38.5775}, {136.9306, 39.123, 0, 37.2678, 0},
     {6.4425, 11.3754, 0, 19.0138, 11.233}, {6.4235, 11.1783, 0, 18.9053, 10.3297},
     {{2996, 751, 336, 190}, {225, 58, 28, 17}, {-1, -1, -1, -1}, {378, 97, 45, 26}, {232, 60, 28, 17}},
     {{2884, 723, 323, 183}, {238, 62, 29, 18}, {-1, -1, -1, -1}, {216, 56, 27, 16}, {-1, -1, -1, -1}}},
};

// Required sample sizes: the program iterates to within one sample of the
// smallest n, with its approximate t (0.1 percent); a column without
// variation (CV 0) has no sample size (-1), even where the point sums
// differ by rounding.
void ExpectSampleSizes(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want,
                       const std::string& what) {
    ASSERT_EQ(got.size(), 4u) << what;
    for (int e = 0; e < 4; ++e) {
        ASSERT_EQ(got[static_cast<std::size_t>(e)].size(), 5u) << what;
        for (std::size_t p = 0; p < 5; ++p) {
            const double g = got[static_cast<std::size_t>(e)][p], w = want[p][static_cast<std::size_t>(e)];
            const std::string where = what + ", column " + std::to_string(p + 1) + ", " + std::to_string(5 * (e + 1)) + "%";
            if (w < 0) {
                EXPECT_EQ(g, -1) << where;
            } else {
                EXPECT_NEAR(g, w, 1.0 + kTRelative * w) << where;
            }
        }
    }
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        doc = qvtest::ReadSmallCruise();
        ASSERT_NE(doc, nullptr);
    }
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter messages;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(EndToEnd, SmallCruiseReportMatchesFiguresWorkedOutByHand) {
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled);
    EXPECT_EQ(run.Strata, (std::vector<std::string>{"PINE", "HDWD"}));
    EXPECT_EQ(run.ReportPath, folders.Work("tables.xxx").string());
    EXPECT_EQ(run.ErrorPath, folders.Work("error.tab").string());
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    ASSERT_FALSE(report.empty());
    // Every table ends its page; nothing follows the last one.
    EXPECT_EQ(report.substr(report.size() - 2), "\f\n");
    // Enough points everywhere: no fewer-than-three message.
    EXPECT_EQ(messages.Count(), 0u) << messages.LastText();
    // A clean cruise: the check and compute passes find no data errors.
    EXPECT_EQ(run.ErrorCount, 0) << qvtest::ReadFileBytes(run.ErrorPath);

    // Each stratum's cruise information: its own basal area factor, land
    // area and number of points.
    const struct {
        const char* baf;
        const char* prf;
        const char* area;
        const char* points;
    } strata[] = {{"10.000", "2.750", "112.5", "7"}, {"20.000", "1.945", "47.5", "5"}};
    for (int s = 0; s < 2; ++s) {
        const std::string text = StratumSection(report, s);
        ASSERT_FALSE(text.empty()) << s;
        EXPECT_NE(text.find(std::string("BAF ...................: ") + strata[s].baf), std::string::npos) << s;
        // 8.69626 / sqrt(BAF): the plot radius factor in feet per inch of dbh.
        EXPECT_NE(text.find(std::string("Plot radius factor(PRF): ") + strata[s].prf), std::string::npos) << s;
        EXPECT_NE(text.find(std::string("Tract land area........: ") + strata[s].area), std::string::npos) << s;
        EXPECT_NE(text.find(std::string("Number of sample points: ") + strata[s].points + " "), std::string::npos)
            << s;
        // Table numbers start again with each stratum's compilation.
        EXPECT_EQ(text.rfind("Table   1.", 0), 0u);
    }
    // PINE holds both groups, HDWD only hardwoods.
    EXPECT_EQ(StratumSection(report, 1).find("Species group Pines"), std::string::npos);

    const std::string mean = "unit land area volume", tract = "tract volume executive", error = "sampling error",
                      cv = "Coefficients of variation", sizes = "Estimated number of samples";
    for (const GroupFigures& f : kFigures) {
        const std::string what = std::string(f.group) + (f.stratum == 0 ? " in PINE" : " in HDWD");
        const std::string text = GroupSection(StratumSection(report, f.stratum), f.group);
        ASSERT_FALSE(text.empty()) << what;
        ExpectRow(Row(text, mean, "  1 NumberOfTrees.:"), f.trees, 0.051, what + " trees per acre");
        ExpectRow(Row(text, mean, "  2 BasalArea.....:"), f.basal, 0.051, what + " basal area per acre");
        ExpectRow(Row(text, mean, "  3 Quadratic.dbh.:"), f.qmd, 0.0051, what + " quadratic mean dbh");
        ExpectRow(Row(text, mean, "  . Arithmetic dbh:"), f.amd, 0.0051, what + " arithmetic mean dbh");
        ExpectRow(Row(text, tract, "  1 NumberOfTrees.:"), f.treesTract, 0.0, what + " tract trees");
        ExpectRow(Row(text, tract, "  2 BasalArea.....:"), f.basalTract, 0.0, what + " tract basal area");
        const std::size_t tAt = text.find("TValue.......: ");
        ASSERT_NE(tAt, std::string::npos) << what;
        EXPECT_NEAR(std::stod(text.substr(tAt + 15, 6)), f.t, 0.0025) << what;
        ExpectRow(Row(text, error, "  1 NumberOfTrees.:"), f.treesError, 0.051, what + " trees sampling error",
                  kTRelative);
        ExpectRow(Row(text, error, "  2 BasalArea.....:"), f.basalError, 0.051, what + " basal area sampling error",
                  kTRelative);
        ExpectRow(Row(text, cv, "  1 NumberOfTrees.:"), f.treesCv, 0.051, what + " trees cv");
        ExpectRow(Row(text, cv, "  2 BasalArea.....:"), f.basalCv, 0.051, what + " basal area cv");
        ExpectSampleSizes(Rows(text, sizes, "  1 NumberOfTrees.:", 4), f.treeSizes, what + " trees sample sizes");
        ExpectSampleSizes(Rows(text, sizes, "  2 BasalArea.....:", 4), f.basalSizes, what + " basal area sample sizes");

        // Board feet: the International 1/4-inch rule, close to a mill's
        // tally, gives more than Doyle and Scribner for logs of these sizes
        // (small ends well under 28 inches).
        const auto intl = Row(text, mean, " 12 International.:");
        const auto doyle = Row(text, mean, " 13 Doyle.........:");
        const auto scribner = Row(text, mean, " 14 Scribner......:");
        ASSERT_EQ(intl.size(), 5u) << what;
        ASSERT_EQ(doyle.size(), 5u) << what;
        ASSERT_EQ(scribner.size(), 5u) << what;
        EXPECT_GT(intl[4], 0.0) << what;
        for (std::size_t p = 0; p < 5; ++p) {
            if (intl[p] == 0.0) continue;
            EXPECT_LT(doyle[p], intl[p]) << what << ", column " << p + 1;
            EXPECT_LT(scribner[p], intl[p]) << what << ", column " << p + 1;
        }
    }
}

// Doyle scales small logs far below Scribner (published 16-ft values: 8 in,
// Doyle 16 and Scribner Decimal C 30; 12 in, 64 and 80; the two meet near
// 24-28 in). The Southern Doyle convention, on by default, scales a log of
// 7.5 in or less at one board foot per foot instead, above Scribner's few
// board feet for the 4.5-5 in tops of chip-n-saw logs; without it Doyle
// stays below Scribner in every column of every group.
TEST_F(EndToEnd, WithoutTheSouthernDoyleConventionDoyleStaysBelowScribner) {
    doc->SouthernDoyle = 0;
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled);
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    for (const GroupFigures& f : kFigures) {
        const std::string what = std::string(f.group) + (f.stratum == 0 ? " in PINE" : " in HDWD");
        const std::string text = GroupSection(StratumSection(report, f.stratum), f.group);
        const auto doyle = Row(text, "unit land area volume", " 13 Doyle.........:");
        const auto scribner = Row(text, "unit land area volume", " 14 Scribner......:");
        ASSERT_EQ(doyle.size(), 5u) << what;
        ASSERT_EQ(scribner.size(), 5u) << what;
        EXPECT_GT(scribner[4], 0.0) << what;
        for (std::size_t p = 0; p < 5; ++p) {
            if (scribner[p] > 0.0) {
                EXPECT_LT(doyle[p], scribner[p]) << what << ", column " << p + 1;
            }
        }
    }
}

// The program's bundled sample is this fixture.
TEST(EndToEndSample, BundledSampleIsTheFixture) {
    const std::string fixture = std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr";
    const std::string sample = std::string(QV_FIXTURES_DIR) + "/../../resources/samples/small_cruise.qvr";
    const std::string text = qvtest::ReadFileBytes(fixture);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(qvtest::ReadFileBytes(sample), text);
}

// A user whose locale writes decimal commas gets the same report, read from
// the same file, as one who runs in the C locale.
TEST_F(EndToEnd, ReportIsTheSameWhateverTheUsersLocale) {
    const CompilationRunResult plain = RunCompilation(*doc);
    ASSERT_TRUE(plain.Compiled);
    const std::string expected = qvtest::ReadFileBytes(plain.ReportPath);
    ASSERT_TRUE(qvtest::HasDecimalNumber(expected, '.'));

    qvtest::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    auto again = qvtest::ReadSmallCruise();
    ASSERT_NE(again, nullptr);
    const CompilationRunResult run = RunCompilation(*again);
    ASSERT_TRUE(run.Compiled);
    // The titles hold commas of their own ("5,10,15"), so the whole text is
    // compared with the one made in the C locale.
    EXPECT_EQ(qvtest::ReadFileBytes(run.ReportPath), expected);
}

}  // namespace

namespace {

// Two points only: the run says once (on the first group's pass) that
// The whole document compiled as one: its points were taken with factors
// 10 (PINE) and 20 (HDWD), and its cruise information says both.
TEST_F(EndToEnd, WholeDocumentOfMixedFactorsStatesEachFactor) {
    CompilationRunOptions options;
    options.ByStratum = false;
    const CompilationRunResult run = RunCompilation(*doc, options);
    ASSERT_TRUE(run.Compiled);
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    EXPECT_NE(report.find("BAF ...................: 10.000 / 20.000\n"), std::string::npos);
    EXPECT_NE(report.find("Plot radius factor(PRF): 2.750 / 1.945\n"), std::string::npos);
    EXPECT_NE(report.find("Number of sample points: 12 "), std::string::npos);
}

// The fourteen loblolly pines of PINE are its site trees: ages 35 to 41, two
// of each, and total heights of 868 feet together, so 38.0 years and 62.0
// feet on average. Site trees found make the site index lines appear, and
// they print those averages, not the averages divided by the number of trees
// once more.
// The site trees' means, and an estimate at their own age (so the site index
// is their mean height); a metric run takes the height in decimetres
// (62 ft x 3.048).
TEST_F(EndToEnd, SiteIndexLinesGiveTheSiteTreesAverages) {
    doc->SiteIndexSpecies = "LP";
    doc->PrintSiteIndexReport = 1;
    doc->SiteIndexFunction = 0;
    doc->SiteIndexAge = 38;
    doc->UseExpandedSiteIndex = 0;
    const struct {
        int system;
        const char* height;
        const char* estimate;
    } cases[] = {{0, "Site tree average ht...: 62.0 ", "Site index estimate....: 62 "},
                 {1, "Site tree average ht...: 189.0 ", "Site index estimate....: 188 "}};
    for (const auto& k : cases) {
        MeasurementSystem = k.system;
        const CompilationRunResult run = RunCompilation(*doc);
        MeasurementSystem = 0;
        ASSERT_TRUE(run.Compiled) << run.Failure;
        const std::string pine = StratumSection(qvtest::ReadFileBytes(run.ReportPath), 0);
        EXPECT_NE(pine.find("Number of site trees...: 14 "), std::string::npos) << qvtest::ReadFileBytes(run.ErrorPath);
        EXPECT_NE(pine.find("Site tree average age..: 38.0 "), std::string::npos) << pine.substr(0, 3000);
        EXPECT_NE(pine.find(k.height), std::string::npos) << pine.substr(0, 3000);
        EXPECT_NE(pine.find(k.estimate), std::string::npos) << pine.substr(0, 3000);
    }
}

// sampling errors are left out, and the groups' summaries come without
// them; the run's suppressions take tables out.
TEST_F(EndToEnd, FewerThanThreePointsLeaveOutSamplingErrorsAndSayItOnce) {
    for (std::uint32_t p = 2; p < doc->PlotCount; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(p), 1);
        doc->GpsVisitType = 0x40;  // deactivated
        doc->WritePlotHeader(p);
    }
    CompilationRunOptions options;
    options.Suppressions.MerSpecSuppression = 1;
    const CompilationRunResult run = RunCompilation(*doc, options);
    ASSERT_TRUE(run.Compiled);
    EXPECT_EQ(run.Strata, std::vector<std::string>{""});  // one stratum left: the whole document
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.LastText(),
              "Fewer then 3 plots/points have been measured. Sampling errors and required sample sizes will not be "
              "printed");
    EXPECT_NE(report.find("Number of sample points: 2 "), std::string::npos);
    EXPECT_EQ(qvtest::CountOccurrences(report, "unit land area volume and reproduction executive summary"), 2);
    EXPECT_EQ(qvtest::CountOccurrences(report, "sampling error"), 0);
    EXPECT_EQ(qvtest::CountOccurrences(report, "Estimated number of samples"), 0);
    EXPECT_EQ(qvtest::CountOccurrences(report, "merchantability standards"), 0);
    // Table numbers run on across the groups: cruise information, then two
    // tables (per unit area, tract) for each group.
    EXPECT_NE(report.find("Table   5. Total tract volume executive summary."), std::string::npos);
}

std::string Pad10(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    if (text.size() < 10) text.append(10 - text.size(), ' ');
    return text;
}

// A run by groups labels each group's tables with the group's own product
// class and grade names where it has them, and the document's default names
// elsewhere.
TEST_F(EndToEnd, EachGroupsTablesCarryItsOwnProductAndGradeNames) {
    doc->PrintUnitAreaGradeReport = 1;
    const std::string defaultSawlog = doc->ProductNames[4];
    const std::string defaultGrade2 = doc->GradeNames[1];
    ASSERT_FALSE(defaultSawlog.empty());
    ASSERT_FALSE(defaultGrade2.empty());
    // Hardwoods (group 1): its sawlog class is "Veneer", its first and third
    // grades "Prime" and "Select"; the second keeps the default name.
    doc->GroupTexts4[1] = "Veneer";
    doc->GroupTexts6[1] = "Prime\t\tSel ect\t";
    const CompilationRunResult run = RunCompilation(*doc);
    ASSERT_TRUE(run.Compiled);
    const std::string report = qvtest::ReadFileBytes(run.ReportPath);
    for (int stratum : {0, 1}) {
        const std::string section = StratumSection(report, stratum);
        const std::string hardwoods = GroupSection(section, "Hardwoods");
        ASSERT_FALSE(hardwoods.empty()) << stratum;
        EXPECT_NE(hardwoods.find("Veneer    "), std::string::npos) << stratum;
        EXPECT_NE(hardwoods.find(" Prime      " + Pad10(defaultGrade2) + " Select    "), std::string::npos)
            << stratum << "\n" << hardwoods;
    }
    const std::string pines = GroupSection(StratumSection(report, 0), "Pines");
    ASSERT_FALSE(pines.empty());
    EXPECT_EQ(pines.find("Veneer"), std::string::npos);
    EXPECT_EQ(pines.find("Prime"), std::string::npos);
    EXPECT_NE(pines.find(Pad10(defaultSawlog)), std::string::npos);
}

}  // namespace
