// The tree average accumulator: class range moves, smoothing and
// estimation against a hand-computed regression, and its scratch records.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/compilation/StandTallies.h"
#include "reports/TreeAverageTable.h"
#include "tests/support/TestSupport.h"

namespace {

struct Group {
    std::vector<double> tally = std::vector<double>(static_cast<std::size_t>(kDbhClasses * kProductRows * kCruiseVariables));
    double means[kProductRows][kCruiseVariables] = {};
    std::vector<double> counts = std::vector<double>(static_cast<std::size_t>(kDbhClasses * kProductRows * 2));
    double& Cell(int k, int p, int v) {
        return tally[static_cast<std::size_t>((k * kProductRows + p) * kCruiseVariables + v)];
    }
    void Attach(TreeAverageTable& t) {
        t.DbhClassTally = reinterpret_cast<const double(*)[kProductRows][kCruiseVariables]>(tally.data());
        t.StratumMeans = means;
        t.SampleTreeCounts = reinterpret_cast<const double(*)[kProductRows][2]>(counts.data());
        t.GroupName = "Pines";
    }
};

// Classes dbh 10, 12 and 14 (indexes 9, 11, 13) with 2, 1 and 4 trees and
// per-tree volumes 10, 16 and 25 in each variable, times its scale.
void ObservedClasses(Group& g, std::initializer_list<std::pair<int, double>> variables) {
    const double tpa[3] = {2.0, 1.0, 4.0}, perTree[3] = {10.0, 16.0, 25.0};
    for (int i = 0; i < 3; ++i) {
        g.Cell(9 + 2 * i, kAllProducts, NumberOfTrees) = tpa[i];
        for (const auto& [variable, scale] : variables) g.Cell(9 + 2 * i, kAllProducts, variable) = scale * tpa[i] * perTree[i];
    }
}

// A class's value of the variable per tree of all products after the table's working steps.
double PerTree(const TreeAverageTable& t, int k, int v) {
    const auto at = static_cast<std::size_t>((k * kProductRows + kAllProducts) * kCruiseVariables);
    return t.Tally[at + static_cast<std::size_t>(v)] / t.Tally[at];
}

LogAverageOptionSet Options(int minIndex, int maxIndex) {
    LogAverageOptionSet o;
    o.MinDbhClassIndex = static_cast<std::uint8_t>(minIndex);
    o.MaxDbhClassIndex = static_cast<std::uint8_t>(maxIndex);
    o.SmoothVolumes = 0;
    o.EstimateMissingVolumes = 0;
    return o;
}

}  // namespace

TEST(TreeAverageTable, EvenWidthMovesTheRangeOntoKeptClasses) {
    const auto folder = qvtest::MakeTempDir("treeavg");
    struct Case {
        int minIndex, maxIndex, odd;
        int first, last;  // class indexes after the move
    };
    const Case cases[] = {
        {4, 48, 0, 3, 49},  // class 5 -> 4, class 49 -> 50
        {0, 48, 0, 1, 49},  // class 1 wraps to class 2
        {4, 48, 1, 4, 48},  // odd midpoints: 5 and 49 are kept classes
        {3, 47, 1, 2, 48},
    };
    for (const Case& c : cases) {
        TreeAverageTable table(Options(c.minIndex, c.maxIndex), 50, folder.string(), "T_");
        Group g;
        g.Attach(table);
        table.WriteGroupAverages(1, c.odd);
        EXPECT_EQ(table.FirstWrittenClass, c.first) << c.minIndex << " odd " << c.odd;
        EXPECT_EQ(table.LastWrittenClass, c.last) << c.maxIndex << " odd " << c.odd;
    }
}

// Per-tree volumes 10, 16, 25 at dbh 10, 12, 14 (x = dbh squared) fit
// y = -5.990762 + 0.1567552 x; smoothing replaces the observed classes by
// the line, estimation fills dbh 11 (no trees) and dbh 13 from it. Without
// smoothing the observed classes keep their own values, and every variable
// of a class without trees gets its estimate, not only the first one with
// data (the second variable here at twice the per-tree values).
TEST(TreeAverageTable, SmoothingAndEstimationFollowTheFittedLine) {
    const auto folder = qvtest::MakeTempDir("treeavg");
    const double fitted[5] = {9.684757505773675, 12.97661662817552, 16.58198614318707, 20.500866050808316,
                              24.733256351039266};
    struct Case {
        std::uint8_t smooth;
        double perTree[5];
    };
    const Case cases[] = {
        {1, {fitted[0], fitted[1], fitted[2], fitted[3], fitted[4]}},
        {0, {10.0, fitted[1], 16.0, fitted[3], 25.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smooth " << int(c.smooth));
        LogAverageOptionSet o = Options(9, 13);
        o.SmoothVolumes = c.smooth;
        o.EstimateMissingVolumes = 1;
        o.AggregateAboveMax = 0;
        TreeAverageTable table(o, 50, folder.string(), "T_");
        Group g;
        ObservedClasses(g, {{PulpwoodCvob, 1.0}, {TotalCvob, 2.0}});
        g.Attach(table);
        table.WriteGroupAverages(0, 0);
        for (int k = 9; k <= 13; ++k) {
            EXPECT_NEAR(PerTree(table, k, PulpwoodCvob), c.perTree[k - 9], 1e-9) << "dbh " << k + 1;
            EXPECT_NEAR(PerTree(table, k, TotalCvob), 2.0 * c.perTree[k - 9], 1e-9) << "dbh " << k + 1;
        }
        // The estimated classes hold only the marker trees.
        EXPECT_EQ(table.Tally[static_cast<std::size_t>((10 * kProductRows + kAllProducts) * kCruiseVariables)],
                  kTreeAverageMarker);
        // The group's mean is the sum of the classes.
        EXPECT_NEAR(table.Means[kAllProducts][PulpwoodCvob],
                    2 * c.perTree[0] + c.perTree[2] + 4 * c.perTree[4], 1e-9);
    }
}

TEST(TreeAverageTable, SingleObservedClassIsLeftAsItIs) {
    const auto folder = qvtest::MakeTempDir("treeavg");
    LogAverageOptionSet o = Options(3, 20);
    o.SmoothVolumes = 1;
    o.EstimateMissingVolumes = 1;
    TreeAverageTable table(o, 50, folder.string(), "T_");
    Group g;
    g.Cell(11, 3, NumberOfTrees) = 3.0;
    g.Cell(11, 3, Scribner) = 600.0;
    g.Attach(table);
    table.WriteGroupAverages(0, 0);
    EXPECT_DOUBLE_EQ(table.Tally[static_cast<std::size_t>((11 * kProductRows + 3) * kCruiseVariables + Scribner)],
                     600.0);
}

// Layout 3 (not by product, standing pulpwood separate): per-tree averages,
// tallies and trees per unit area, one record per class; the files carry the
// instance prefix and go with the table.
TEST(TreeAverageTable, RecordsOfTheClassesAllClassesAndStratumLines) {
    const auto folder = qvtest::MakeTempDir("treeavg");
    std::string paths[6];
    {
        LogAverageOptionSet o = Options(9, 10);
        o.AllClassesLine = 1;
        TreeAverageTable table(o, 50, folder.string(), "T_");
        Group g;
        g.Cell(9, 0, NumberOfTrees) = 4.0;
        g.Cell(9, 0, PulpwoodTons) = 2.0;
        g.Cell(10, 3, NumberOfTrees) = 2.0;
        g.Cell(10, 3, Doyle) = 300.0;  // the plain sawlog unit of the defaults
        g.counts[static_cast<std::size_t>((9 * kProductRows + 0) * 2)] = 5;
        g.means[0][NumberOfTrees] = 4.0;
        g.means[0][PulpwoodTons] = 2.0;
        g.Attach(table);
        table.WriteGroupAverages(0, 0);
        const std::vector<TreeAverageRow> classes = table.Rows(4);
        ASSERT_EQ(classes.size(), 2u);
        EXPECT_EQ(classes[0].Group, "Pines");
        EXPECT_EQ(classes[0].ClassNumber, 10);
        // Standing PW, sawlog PW, sawlog SW; pulpwood and sawlog tallies; their TPUA.
        EXPECT_EQ(classes[0].Values, (std::vector<double>{0.5, 0, 0, 5, 0, 4, 0}));
        EXPECT_EQ(classes[1].Values, (std::vector<double>{0, 0, 150, 0, 0, 0, 2}));
        const std::vector<TreeAverageRow> all = table.Rows(5);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].ClassNumber, 0);
        EXPECT_EQ(all[0].Values, (std::vector<double>{0.5, 0, 150, 5, 0, 4, 2}));
        ASSERT_EQ(table.Rows(1).size(), 1u);
        EXPECT_EQ(table.Rows(0).size(), 3u);  // two classes and the all-classes line
        for (int i = 0; i < 6; ++i) {
            paths[i] = table.ScratchPath(i);
            EXPECT_EQ(std::filesystem::path(paths[i]).filename().string().rfind("T_", 0), 0u);
        }
    }
    for (const std::string& p : paths) EXPECT_FALSE(std::filesystem::exists(p)) << p;
}
