// Defect deduction over a tree's totals and over its pieces.
#include "engine/merchandizing/Defects.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "document/model/DefaultDefectTable.h"
#include "engine/CruiseCalc.h"

namespace {

enum : unsigned { kCubicOb = 1, kCubicIb = 2, kIntl = 4, kDoyle = 8, kScribner = 16 };

std::vector<std::uint16_t> Table(unsigned units, int n, std::vector<std::uint16_t> row) {
    std::vector<std::uint16_t> t(125, 0);
    t[1] = static_cast<std::uint16_t>(units);
    for (std::size_t j = 0; j < row.size(); ++j) t[static_cast<std::size_t>(45 + n * (n - 1) / 2) + j] = row[j];
    return t;
}

struct DefectFixture : ::testing::Test {
    std::unique_ptr<CCruiseCalc> owner = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *owner;
    std::vector<std::uint16_t> table;

    void SetUp() override {
        c.DefectOptions = 1;
        c.ProductCategory = 3;
        c.DefaultDefectTable = &table;
    }
    // A stump piece and sawlog pieces with the given International volumes
    // (cubic outside bark a tenth of it, Doyle half of it); totals set.
    void SawPieces(std::initializer_list<double> intl) {
        TreeLogDataDistribution r;
        r.Init(3, 102, 0, 0, 1.0, 1.0, -1, 0);
        c.TreeLogs.push_back(r);
        for (double v : intl) {
            r.Init(3, 1, 0, 0, 0.0, 1.0, 0, 1);
            r.International = v;
            r.Doyle = v / 2;
            r.SawCubicOb = v / 10;
            c.TreeLogs.push_back(r);
            c.TreeInternational += v;
            c.TreeDoyle += v / 2;
            c.TreeSawCubicOb += v / 10;
        }
    }
};

TEST_F(DefectFixture, NothingWithoutTheAllocationSwitch) {
    table = Table(kIntl | kCubicOb, 1, {10000});
    c.DefectOptions = 0;
    c.DefectPercent = 40;
    SawPieces({150});
    c.ApplyProductDefect(1);
    EXPECT_EQ(c.TreeLogs[1].International, 150.0);
    EXPECT_EQ(c.TreeInternational, 150.0);
    c.TreeSawCubicOb = 10;
    c.ApplyProductDefect(0);
    EXPECT_EQ(c.TreeSawCubicOb, 10.0);
}

TEST_F(DefectFixture, TableRowSpreadsTheDefectOverThePieces) {
    table = Table(kIntl, 3, {6000, 3000, 1000});
    c.DefectPercent = 10;
    SawPieces({150, 100, 50});
    c.ApplyProductDefect(1);
    EXPECT_NEAR(c.TreeLogs[1].International, 132, 1e-9);
    EXPECT_NEAR(c.TreeLogs[2].International, 91, 1e-9);
    EXPECT_NEAR(c.TreeLogs[3].International, 47, 1e-9);
    EXPECT_NEAR(c.TreeLogs[1].InternationalDefect, 18, 1e-9);
    EXPECT_NEAR(c.TreeInternational, 270, 1e-9);
    EXPECT_NEAR(c.TreeInternationalDefect, 30, 1e-9);
    // Units not selected are untouched, pieces and totals alike.
    EXPECT_EQ(c.TreeLogs[1].Doyle, 75.0);
    EXPECT_EQ(c.TreeDoyle, 150.0);
    EXPECT_EQ(c.TreeLogs[1].SawCubicOb, 15.0);
    EXPECT_EQ(c.TreeLogs[0].DefectDeducted, 0);  // the stump piece
    EXPECT_EQ(c.TreeLogs[3].DefectDeducted, 1);
}

TEST_F(DefectFixture, TablePartIsCappedAtThePieceValue) {
    table = Table(kIntl, 2, {6000, 4000});
    c.DefectPercent = 50;
    SawPieces({10, 200});
    c.ApplyProductDefect(1);
    // DI = 105: 63 asked of a 10-bf butt piece, 42 of the second.
    EXPECT_EQ(c.TreeLogs[1].International, 0.0);
    EXPECT_NEAR(c.TreeLogs[2].International, 158, 1e-9);
    EXPECT_NEAR(c.TreeInternationalDefect, 52, 1e-9);
    EXPECT_NEAR(c.TreeInternational, 158, 1e-9);
}

TEST_F(DefectFixture, PiecesBeyondTheSeventhKeepTheirVolumes) {
    table = Table(kIntl, 7, {4000, 2000, 1000, 1000, 1000, 500, 500});
    c.DefectPercent = 10;
    SawPieces({100, 100, 100, 100, 100, 100, 100, 100, 100});
    c.ApplyProductDefect(1);
    // DI = 90; piece 1 takes 40 %.
    EXPECT_NEAR(c.TreeLogs[1].International, 64, 1e-9);
    EXPECT_EQ(c.TreeLogs[8].International, 100.0);
    EXPECT_EQ(c.TreeLogs[9].International, 100.0);
    EXPECT_EQ(c.TreeLogs[9].DefectDeducted, 0);
    EXPECT_NEAR(c.TreeInternational, 810, 1e-9);
    EXPECT_NEAR(c.TreeInternationalDefect, 90, 1e-9);
}

TEST_F(DefectFixture, StraightPercentOfEveryPiece) {
    table = Table(kIntl | kDoyle | kCubicOb, 1, {10000});
    c.DefectOptions = 1 | 2;  // straight percentage
    c.DefectPercent = 100;
    SawPieces({150, 100});
    c.ApplyProductDefect(1);
    for (std::size_t j = 1; j < 3; ++j) {
        EXPECT_EQ(c.TreeLogs[j].International, 0.0);
        EXPECT_EQ(c.TreeLogs[j].Doyle, 0.0);
        EXPECT_EQ(c.TreeLogs[j].SawCubicOb, 0.0);
    }
    EXPECT_EQ(c.TreeLogs[1].InternationalDefect, 150.0);
    EXPECT_EQ(c.TreeLogs[2].SawCubicObDefect, 10.0);
    EXPECT_EQ(c.TreeInternational, 0.0);
    EXPECT_EQ(c.TreeInternationalDefect, 250.0);
    EXPECT_EQ(c.TreeDoyleDefect, 125.0);
}

TEST_F(DefectFixture, PulpwoodTreeIsAlwaysStraightAndNeverDeductedTwice) {
    // Tables asked for, but a pulpwood tree takes a straight percentage; a
    // second pass over the same pieces must not take the percent again.
    table = Table(kCubicOb | kCubicIb, 2, {9000, 1000});
    c.ProductCategory = 1;
    c.DefectPercent = 20;
    TreeLogDataDistribution r;
    r.Init(1, 102, 0, 0, 1.0, 1.0, -1, 0);
    c.TreeLogs.push_back(r);
    for (double v : {10.0, 10.0}) {
        r.Init(1, 0, 0, 0, 0.0, 1.0, 0, 1);
        r.PulpCubicOb = v;
        r.PulpCubicIb = v * 0.8;
        c.TreeLogs.push_back(r);
    }
    c.TreePulpCubicOb = 20;
    c.TreePulpCubicIb = 16;
    c.ApplyProductDefect(1);
    EXPECT_NEAR(c.TreeLogs[1].PulpCubicOb, 8, 1e-12);  // straight, not the 90 % share
    EXPECT_NEAR(c.TreeLogs[2].PulpCubicOb, 8, 1e-12);
    c.ApplyProductDefect(1);
    EXPECT_NEAR(c.TreeLogs[1].PulpCubicOb, 8, 1e-12);
    EXPECT_NEAR(c.TreePulpCubicOb, 16, 1e-12);
    EXPECT_NEAR(c.TreePulpCubicIb, 12.8, 1e-12);
    EXPECT_NEAR(c.TreePulpCubicObDefect, 4, 1e-12);
}

TEST_F(DefectFixture, TreeTotalsByCategory) {
    table = Table(kCubicOb | kCubicIb | kIntl | kDoyle | kScribner, 1, {10000});
    c.DefectPercent = 25;
    // Pulpwood tree: pulpwood cubic and weight; board feet untouched.
    c.ProductCategory = 1;
    c.TreePulpCubicOb = 40;
    c.TreePulpCubicIb = 32;
    c.TreePulpWeight = 4000;
    c.TreeInternational = 100;
    c.ApplyProductDefect(0);
    EXPECT_EQ(c.TreePulpCubicOb, 30.0);
    EXPECT_EQ(c.TreePulpCubicObDefect, 10.0);
    EXPECT_EQ(c.TreePulpCubicIb, 24.0);
    EXPECT_EQ(c.TreePulpWeight, 3000.0);
    EXPECT_EQ(c.TreePulpWeightDefect, 1000.0);
    EXPECT_EQ(c.TreeInternational, 100.0);
    // Sawlog tree: the sawlog totals and board feet.
    c.ProductCategory = 4;
    c.TreeSawCubicOb = 80;
    c.TreeSawWeight = 8000;
    c.TreeScribner = 400;
    c.ApplyProductDefect(0);
    EXPECT_EQ(c.TreeSawCubicOb, 60.0);
    EXPECT_EQ(c.TreeSawWeight, 6000.0);
    EXPECT_EQ(c.TreeScribner, 300.0);
    EXPECT_EQ(c.TreeInternational, 75.0);
    EXPECT_EQ(c.TreePulpCubicOb, 30.0);  // pulpwood untouched this time
}

TEST_F(DefectFixture, GroupTableBeforeTheDefault) {
    table = Table(kIntl, 1, {10000});
    std::array<std::vector<std::uint16_t>, 200> groups;
    groups[5] = Table(kDoyle, 1, {10000});
    c.GroupDefectTables = groups.data();
    c.TreeGroup = 5;
    c.DefectPercent = 10;
    SawPieces({100});
    c.ApplyProductDefect(1);
    EXPECT_EQ(c.TreeLogs[1].International, 100.0);
    EXPECT_NEAR(c.TreeLogs[1].Doyle, 45, 1e-9);
    // A group whose table is empty uses the default.
    c.TreeGroup = 6;
    c.TreeLogs.clear();
    c.TreeInternational = c.TreeDoyle = c.TreeSawCubicOb = 0;
    SawPieces({100});
    c.ApplyProductDefect(1);
    EXPECT_NEAR(c.TreeLogs[1].International, 90, 1e-9);
}

TEST(DefectTables, TheDocumentDefaultTableDeductsNothingAndItsRowsAreRead) {
    std::vector<std::uint16_t> t;
    FillDefaultDefectTable(1, 7, t, 1);
    EXPECT_EQ(DefectTableWord(t, 1), 0);  // no volume units selected
    EXPECT_EQ(DefectAllocationShare(t, 1, 1), 10000);
    int sum = 0;
    for (int j = 1; j <= 3; ++j) sum += DefectAllocationShare(t, 3, j);
    EXPECT_EQ(sum, 10000);
    EXPECT_GT(DefectAllocationShare(t, 3, 1), DefectAllocationShare(t, 3, 2));
    // Beyond a short table: 0, no read past the end.
    EXPECT_EQ(DefectTableWord(std::vector<std::uint16_t>(3, 7), 50), 0);
}

}  // namespace
