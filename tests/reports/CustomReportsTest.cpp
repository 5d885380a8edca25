// The custom executive summary: lines collecting species groups, the
// summary, sampling error and dbh class reports with their paging, and the
// lines sent to the outside database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "reports/CustomReports.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/TestSupport.h"

using qvtest::CountOccurrences;
using qvtest::ReportFixture;
using qvtest::SplitLines;

namespace {

std::string Module(const char* variant) {
    return std::string(QV_UPDATER_MODULES) + "/updater_" + variant + "/QVExternalDatabaseUpdater_64.dll";
}

struct Group {
    int number;  // zero-based
    double trees, basalArea, totalCvob, totalValue, pulpCvob, pulpError;
};

class CustomReportsTest : public ::testing::Test {
protected:
    CustomReportsTest() : custom_([this](const std::string& t) { logged_.push_back(t); }, Module("absent")) {
        fx_.ctx.TractName = "Oak Ridge";
        fx_.ctx.LandArea = 40.5;
        fx_.ctx.ConfidencePercent = 95;
        custom_.Settings.CustomReportsOn = 1;
    }
    CustomReportLine& Line(int i, const std::string& title, int variable, int category, int group = 0) {
        CustomReportLine& l = custom_.Lines[static_cast<std::size_t>(i)];
        l.Title = title;
        l.Variable = static_cast<std::uint8_t>(variable);
        l.Category = static_cast<std::uint8_t>(category);
        l.Group = static_cast<std::uint16_t>(group);
        return l;
    }
    void Add(const Group& g) {
        ReportStatistics& s = *fx_.stats;
        s = ReportStatistics{};
        for (int p : {0, 4}) {
            s.StratumMeans[p][NumberOfTrees] = g.trees;
            s.StratumMeans[p][BasalArea] = g.basalArea;
            s.StratumMeans[p][TotalCvob] = g.totalCvob;
            s.StratumMeans[p][PulpwoodCvob] = g.pulpCvob;
            s.StratumMeans[p][TotalValue] = g.totalValue;
            s.StratumMeans[p][PulpwoodValue] = g.totalValue;
            s.StratumErrorPercent[p][PulpwoodCvob] = g.pulpError;
            s.StratumErrorPercent[p][TotalCvob] = g.pulpError;
            s.StratumErrorPercent[p][PulpwoodValue] = g.pulpError;
        }
        s.CullTally[3][0] = 7.0;
        s.CullTally[3][1] = 1.5;
        // Class 10 holds the group's trees and volume.
        s.DbhClassTally[9][0][TotalCvob] = s.DbhClassTally[9][4][TotalCvob] = g.totalCvob;
        s.DbhClassTally[9][0][TotalValue] = s.DbhClassTally[9][4][TotalValue] = g.totalValue;
        CustomGroupResults r;
        r.Stats = fx_.stats.get();
        r.CurrentGroup = g.number;
        custom_.WriteCustomReports(r);
    }
    std::string Summary() {
        return fx_.Render([this] { custom_.UpdateExternalDatabase(fx_.ctx); });
    }

    ReportFixture fx_;
    std::vector<std::string> logged_;
    CustomReports custom_;
};

}  // namespace

// Lines collect the groups they select: a single group, group ranges (one
// based), a text that does not parse (no group); volumes add up, the mean
// dbh is the quadratic mean of the summed trees and basal area, and cull
// lines take the cull tally for trees only.
TEST_F(CustomReportsTest, LinesCollectTheirGroups) {
    Line(0, "Total volume", 14, 4).GroupRanges = "1-2";
    Line(1, "Mean dbh", 2, 4).GroupRanges = "1,2";
    Line(2, "Groups 2 and 3", 14, 4).GroupRanges = "2-3";
    Line(3, "Bad ranges", 14, 4).GroupRanges = "3-2";
    Line(4, "Group 1 only", 14, 4, 0);
    Line(5, "Cull volume", 14, 6, 0);
    Line(6, "Cull trees", 0, 6, 0);
    Line(7, "Trees with cull", 0, 9, 0);
    Line(8, "Blank line", 14, 4);
    custom_.AllocCustomReportBuffers();
    Add({0, 100, 50, 800, 0, 0, 0});
    Add({1, 50, 40, 200, 0, 0, 0});
    Add({2, 10, 5, 35, 0, 0, 0});
    const struct {
        int line;
        double value;
    } expected[] = {{0, 1000.0}, {1, 13.54055 * std::sqrt(90.0 / 150.0)}, {2, 235.0}, {3, 0.0},
                    {4, 800.0},  {5, 0.0},                                {6, 7.0},   {7, 107.0}, {8, 0.0}};
    for (const auto& e : expected) EXPECT_NEAR(custom_.CustomLineValue(e.line), e.value, 1e-9) << e.line;
    EXPECT_NEAR(custom_.CustomLineValue(1), 10.5, 0.05);
}

// The summary against its reference text: a volume line over two groups,
// a dashed and a blank line, the mean dbh (total 0), the land area and the
// cruise date as year-month-day; non-print lines print nothing.
TEST_F(CustomReportsTest, SummaryReferenceText) {
    custom_.Settings.CustomHeadingLines = {"Prepared for the owner", ""};
    custom_.Settings.CustomFootnoteLines = {"Volumes in cubic feet", "End"};
    custom_.Tract.CruiseDate = "3/7/2024";
    Line(0, "Total volume", 14, 4).GroupRanges = "1-2";
    Line(1, "Dashed line", 0, 0);
    Line(2, "Mean dbh", 2, 4).GroupRanges = "1-2";
    Line(3, "Non-print line", 14, 4);
    Line(4, "Blank line", 0, 0);
    Line(5, "A title that is far too long to fit", 0, 35);
    Line(6, "Cruised", 0, 28);
    custom_.AllocCustomReportBuffers();
    Add({0, 100, 50, 800, 0, 0, 0});
    Add({1, 50, 40, 200, 0, 0, 0});
    const std::string expected =
        "Table   1. Custom executive summary volume and value report.\n"
        "           Tract........: Oak Ridge\n"
        "\n"
        "Prepared for the owner\n"
        "\n"
        "\n"
        "                          Volume\n"
        "                          ----------------------------\n"
        "Volume-Value description  Total tract Unit area Units\n"
        "------------------------- ----------- --------- ------\n"
        "Total volume                    40500    1000.0 CVOB  \n"
        "------------------------------------------------------\n"
        "Mean dbh                            0      10.5 Dia Un\n"
        "\n"
        "A title that is far too l 40.5                  Area\n"
        "Cruised                   2024-03-07            \n"
        "------------------------------------------------------\n"
        "Volumes in cubic feet\n"
        "End\n"
        "\f\n";
    EXPECT_EQ(Summary(), expected);
    EXPECT_EQ(fx_.ctx.TableCounter, 1);
}

// Value columns print the dollars beside the volume.
TEST_F(CustomReportsTest, SummaryWithValueColumns) {
    custom_.Settings.CustomValueColumns = 1;
    Line(0, "Total volume", 14, 4);
    custom_.AllocCustomReportBuffers();
    Add({0, 100, 50, 800, 120.25, 0, 0});
    const std::vector<std::string> lines = SplitLines(Summary());
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[9], "------------------------- ----------- --------- ------ ----------- ---------");
    EXPECT_EQ(lines[10], "Total volume                    32400     800.0 CVOB          4870     120.2");
    EXPECT_EQ(lines[11], std::string(76, '-'));
}

// The first page of the summary ends after the 47th line (the count goes
// from 14 to 61); each later page holds 48 lines; the table number stays.
TEST_F(CustomReportsTest, SummaryPagesAtLine61) {
    for (int i = 0; i < 100; ++i) Line(i, "Line " + std::to_string(i + 1), 14, 4);
    custom_.AllocCustomReportBuffers();
    Add({0, 100, 50, 800, 0, 0, 0});
    const std::string text = Summary();
    const std::vector<std::string> lines = SplitLines(text);
    EXPECT_EQ(CountOccurrences(text, "Table   1. Custom executive summary volume and value report."), 3);
    EXPECT_EQ(CountOccurrences(text, "\f\n"), 3);
    // Page by page: the lines between the column heading and the footer.
    std::vector<int> perPage;
    int n = -1;
    for (const std::string& l : lines) {
        if (l.rfind("------------------------- ", 0) == 0) {
            n = 0;
        } else if (l == std::string(54, '-')) {
            perPage.push_back(n);
            n = -1;
        } else if (n >= 0) {
            ++n;
        }
    }
    EXPECT_EQ(perPage, (std::vector<int>{47, 48, 5}));
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i] == std::string(54, '-')) {
            EXPECT_EQ(lines[i - 1].substr(0, 8), "Line 47 ");
            break;
        }
}

// The sampling error report: -1.0 where no error can be formed (category
// 5), the group's pulpwood percent for a category 0 line, nothing for cull
// lines and the mean dbh.
TEST_F(CustomReportsTest, SamplingErrorReport) {
    custom_.Settings.CustomErrorReport = 1;
    Line(0, "Pulpwood", 3, 0);
    Line(1, "Upper products", 3, 5);
    Line(2, "Cull", 0, 6);
    Line(3, "Mean dbh", 2, 0);
    Line(4, "Two groups", 3, 0).GroupRanges = "1-2";
    custom_.AllocCustomReportBuffers();
    Add({0, 100, 50, 800, 0, 300, 12.5});
    Add({1, 100, 50, 800, 0, 100, 20.0});
    const std::string text = Summary();
    const std::size_t at = text.find("Table   2. Per custom executive summary sampling error report at 95 confidence.\n");
    ASSERT_NE(at, std::string::npos);
    const std::vector<std::string> lines = SplitLines(text.substr(at));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[8], "Volume-Value description  Percent SE");
    EXPECT_EQ(lines[10], "Pulpwood                         12.5");
    EXPECT_EQ(lines[11], "Upper products                   -1.0");
    // (300 x 12.5 + 100 x 20) / 400 = 14.375
    EXPECT_EQ(lines[12], "Two groups                       14.4");
    EXPECT_EQ(lines[13], std::string(37, '-'));
}

// Seven dbh lines with value columns make tables of 3, 3 and 1 columns, each
// per unit area then total tract, numbered on from the summary.
TEST_F(CustomReportsTest, DbhTablesThreeColumnsAtATime) {
    custom_.Settings.CustomValueColumns = 1;
    custom_.Settings.CustomDbhTablesOn = 1;
    for (int i = 0; i < 7; ++i) Line(i * 2, "Column line " + std::to_string(i), 14, 4).DbhTableFlag = 1;
    Line(1, "Mean", 2, 4).DbhTableFlag = 1;  // the mean dbh never makes a column
    custom_.AllocCustomReportBuffers();
    Add({0, 100, 50, 800, 10, 0, 0});
    const std::string text = Summary();
    const char* titles[] = {
        "Table   2. Custom per unit land area volume and value by dbh class summary report.",
        "Table   3. Custom total tract volume and value by dbh class summary report.",
        "Table   4. Custom per unit land area volume and value by dbh class summary report.",
        "Table   5. Custom total tract volume and value by dbh class summary report.",
        "Table   6. Custom per unit land area volume and value by dbh class summary report.",
        "Table   7. Custom total tract volume and value by dbh class summary report.",
    };
    std::size_t from = 0;
    for (const char* t : titles) {
        const std::size_t at = text.find(t, from);
        ASSERT_NE(at, std::string::npos) << t;
        from = at;
    }
    EXPECT_EQ(CountOccurrences(text, " by dbh class summary report."), 6);
    EXPECT_EQ(custom_.Lines[1].DbhTableFlag, 0);
    const std::size_t last = text.find(titles[5]);
    const std::vector<std::string> lines = SplitLines(text.substr(last));
    const std::vector<std::string> expected = {
        titles[5],
        "           Tract........: Oak Ridge",
        "",
        "",
        "",
        "",
        "",
        "    Column 1                 ",
        "    -------------------------",
        "Dbh CVOB         Dollars     ",
        "--- ------------ ------------",
        " 10        32400          405",
        "--- ------------ ------------",
        "Sum        32400          405",
        "-----------------------------",
        "",
        "",
        "Column 1 - Column line 6",
        "\f",
    };
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

// The 50th class row of a dbh table (the count going from 11 to 61) starts
// a continued page with the column headings again.
TEST_F(CustomReportsTest, DbhTablePagesAtLine61) {
    custom_.Settings.CustomDbhTablesOn = 1;
    custom_.Settings.CustomDbhTableScope = 2;
    Line(0, "Volume", 14, 4).DbhTableFlag = 1;
    custom_.AllocCustomReportBuffers();
    ReportStatistics& s = *fx_.stats;
    for (int d = 0; d < 60; ++d) s.DbhClassTally[d][4][TotalCvob] = d + 1;
    CustomGroupResults r;
    r.Stats = fx_.stats.get();
    r.DbhClassCount = 130;
    custom_.WriteCustomReports(r);
    const std::string text = Summary();
    const std::size_t table = text.find("Table   2. Custom per unit land area volume by dbh class summary report.");
    ASSERT_NE(table, std::string::npos);
    const std::vector<std::string> lines = SplitLines(text.substr(table));
    // Title 1, tract 2, heading lines 2, blank 1, column headings 5: 11.
    ASSERT_GE(lines.size(), 70u);
    EXPECT_EQ(lines[11], "  1         1.00");
    EXPECT_EQ(lines[59], " 49        49.00");
    EXPECT_EQ(lines[60], "\f");
    EXPECT_EQ(lines[61], "Table   2. Continued.");
    EXPECT_EQ(lines[62], "");
    EXPECT_EQ(lines[64], "    Column 1    ");
    EXPECT_EQ(lines[66], "Dbh CVOB        ");
    EXPECT_EQ(lines[68], " 50        50.00");
}

// Nothing but the two headings and footers when no line prints; nothing at
// all when the custom report is off.
TEST_F(CustomReportsTest, EmptyAndOff) {
    custom_.Settings.CustomErrorReport = 1;
    custom_.Settings.CustomDbhTablesOn = 1;
    custom_.AllocCustomReportBuffers();
    const std::string text = Summary();
    EXPECT_EQ(CountOccurrences(text, "Table "), 2);
    EXPECT_EQ(CountOccurrences(text, "\f\n"), 2);
    custom_.FreeCustomReportBuffers();

    CustomReports off([](const std::string&) {});
    off.AllocCustomReportBuffers();
    EXPECT_FALSE(off.BuffersAllocated());
    EXPECT_EQ(fx_.Render([&] { off.UpdateExternalDatabase(fx_.ctx); }), "");
}

// Lines with a destination reach the updater module: the summary line, the
// dbh values of a dbh line, the end; an absent module is logged once and
// the reports are written all the same.
TEST_F(CustomReportsTest, DatabaseLinesReachTheUpdater) {
    const std::string log = (qvtest::MakeTempDir("custom_updater") / "calls.txt").string();
    setenv("QV_UPDATER_LOG", log.c_str(), 1);
    CustomReports custom([this](const std::string& t) { logged_.push_back(t); }, Module("ok"));
    custom.Settings.CustomReportsOn = 1;
    custom.Settings.CustomDbhTablesOn = 1;
    custom.Settings.CustomDbhTableScope = 2;
    custom.Tract.TractName = "Oak Ridge";
    custom.Tract.Update.RunId = "0";
    custom.Tract.Update.ReportConnection = "DSN=Reports";
    custom.Tract.Update.StringOid1 = "S1";
    custom.Tract.Update.IntegerOid1 = 17;
    CustomReportLine& volume = custom.Lines[0];
    volume.Title = "Volume";
    volume.Variable = 14;
    volume.Category = 4;
    volume.DbhTableFlag = 1;
    volume.Destination = ":Stands";
    volume.FieldList = "Vol|Key||||Dbh|Val|Dollars";
    CustomReportLine& name = custom.Lines[1];
    name.Title = "Name";
    name.Category = 30;
    name.Destination = "Stands";
    name.FieldList = "Name|Key";
    custom.AllocCustomReportBuffers();
    ReportStatistics& s = *fx_.stats;
    s.StratumMeans[4][TotalCvob] = 800;
    s.DbhClassTally[12][4][TotalCvob] = 800;
    CustomGroupResults r;
    r.Stats = fx_.stats.get();
    custom.WriteCustomReports(r);
    fx_.Render([&] { custom.UpdateExternalDatabase(fx_.ctx); });
    unsetenv("QV_UPDATER_LOG");
    const std::vector<std::string> calls = SplitLines(qvtest::ReadFileBytes(log));
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "init|0");
    EXPECT_EQ(calls[1], "line|0|DSN=Reports|Stands|Vol|Key||||S1||17|0|40.500000|800.000000|FLOAT");
    EXPECT_EQ(calls[2], "line|0|DSN=Reports|Stands|Name|Key||||S1||17|0|40.500000|Oak Ridge|CHARACTER");
    EXPECT_EQ(calls[3], "dbh|0|DSN=Reports|Stands|Vol|Key||||S1||17|0|40.500000|800,0|Dbh|Dollars|Val|FLOAT");
    EXPECT_EQ(calls[4], "end|0");
    EXPECT_TRUE(logged_.empty());

    // No module: the load message once, the same reports.
    Line(0, "Volume", 14, 4).Destination = ":Stands";
    custom_.Lines[0].FieldList = "Vol|Key";
    Line(1, "Again", 14, 4).Destination = ":Stands";
    custom_.Lines[1].FieldList = "Vol|Key";
    custom_.AllocCustomReportBuffers();
    const std::string text = Summary();
    EXPECT_NE(text.find("Again"), std::string::npos);
    EXPECT_EQ(logged_, std::vector<std::string>{kMsgUpdaterNotLoaded});
}
