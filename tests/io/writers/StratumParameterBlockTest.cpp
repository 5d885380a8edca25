// The "@@ StratumPS" block: lines per version, unit conversion by kind and
// carried-through fields in their places.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/ProgramGlobals.h"
#include "document/model/StratumPlotSizes.h"
#include "io/writers/StratumParameterBlock.h"
#include "tests/io/writers/WriterTestSupport.h"

namespace {

std::vector<std::string> BlockLines(const StratumPlotSizes& record) {
    const auto path = qvtest::MakeTempDir("block") / "block.txt";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    EXPECT_EQ(WriteTextBlock(record, file), 1);
    EXPECT_EQ(std::fclose(file), 0);
    return qvtest::WriterTest::Lines(qvtest::ReadFileBytes(path));
}

class StratumBlock : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MeasurementSystem;
        MeasurementSystem = 0;
    }
    void TearDown() override { MeasurementSystem = saved_; }
    int saved_ = 0;
};

}  // namespace

TEST_F(StratumBlock, LineCountFollowsTheVersion) {
    const std::pair<int, std::size_t> cases[] = {{0, 73}, {1, 84}, {2, 124}, {3, 125}};
    for (const auto& [version, lines] : cases) {
        StratumPlotSizes r;
        r.version = static_cast<std::uint8_t>(version);
        const auto block = BlockLines(r);
        EXPECT_EQ(block.size(), lines) << "version " << version;
        EXPECT_EQ(block[0], "@@ StratumPS");
        EXPECT_EQ(block[1], std::to_string(version));
    }
}

TEST_F(StratumBlock, EveryFieldInItsLine) {
    StratumPlotSizes r;
    r.stratumName = "PINE";
    r.optionByte4 = 21;
    r.cruiseType = 5;
    r.mainSlotKind = {1, 1, 0, 0};
    r.mainSlotSize = {10.0, 15.0, 0.05, 0.01};
    r.useSeparatePwPlot = 1;
    r.nestedSlotKind = {0, 0, 0, 1, 0, 0, 0, 0};
    r.assignmentType = 2;
    r.auxTexts = {"t1", "", "t3", "t4"};
    r.defaultSpecies = "LP";
    r.defaultProduct = 4;
    r.plotFrequency = -2;
    r.optionInts = {1, 2, 3, 4, 5, 6};
    r.optionByte3 = 9;
    r.optionByte488 = 6;
    r.codeTexts = {"t5", "t6", "t7", "t8"};
    r.codeC = 3;
    r.codeK = 11;
    r.codeM = -13;
    r.codeN = 14;
    r.plotId = "P1";
    r.latitude = 31.25;
    r.longitude = -92.125;
    r.elevation = 100.0;
    r.logsToFeet = -1;
    r.dbhLimitSlotKind[0] = 1;
    r.enhancedSlotKind[7] = 1;
    r.plotType = 2;
    const auto b = BlockLines(r);
    ASSERT_EQ(b.size(), 125u);
    EXPECT_EQ(b[2], "PINE");
    EXPECT_EQ(b[3], "21");
    EXPECT_EQ(b[4], "5");
    EXPECT_EQ(b[5], "1");
    EXPECT_EQ(b[9], "1");
    EXPECT_EQ(b[13], "1");
    EXPECT_EQ(b[18], "2");
    EXPECT_EQ(b[19], "t1");
    EXPECT_EQ(b[20], "") << "an empty text keeps its line";
    EXPECT_EQ(b[21], "10.00000000");
    EXPECT_EQ(b[22], "15.00000000");
    EXPECT_EQ(b[24], "0.01000000");
    EXPECT_EQ(b[35], "4.60");
    EXPECT_EQ(b[41], "LP");
    EXPECT_EQ(b[42], "4");
    EXPECT_EQ(b[43], "-2");
    EXPECT_EQ(b[44], "1");
    EXPECT_EQ(b[49], "6");
    EXPECT_EQ(b[50], "t3");
    EXPECT_EQ(b[51], "t4");
    EXPECT_EQ(b[52], "9");
    EXPECT_EQ(b[53], "4.00");
    EXPECT_EQ(b[54], "1.00");
    EXPECT_EQ(b[55], "6");
    // V1, V5, V6, V9, V10, V11, V12, V3, V4, V7, V8.
    const char* codes[] = {"65535", "65535", "65535", "65538", "65540", "11", "0", "3", "0", "0", "0"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(b[56 + i], codes[i]) << "line " << 57 + i;
    EXPECT_EQ(b[67], "t5");
    EXPECT_EQ(b[70], "t8");
    EXPECT_EQ(b[71], "-13");
    EXPECT_EQ(b[72], "14");
    EXPECT_EQ(b[73], "P1");
    EXPECT_EQ(b[79], "31.2500000000");
    EXPECT_EQ(b[80], "-92.1250000000");
    EXPECT_EQ(b[81], "100.000");
    EXPECT_EQ(b[82], "-1");
    EXPECT_EQ(b[83], "4071");
    EXPECT_EQ(b[84], "1");
    EXPECT_EQ(b[99], "1");
    EXPECT_EQ(b[124], "2");
}

TEST_F(StratumBlock, SizesConvertByTheirKindInMetric) {
    StratumPlotSizes r;
    r.mainSlotKind = {0, 1, 0, 0};
    r.mainSlotSize = {0.2, 10.0, 0.05, 0.01};
    r.nestedDbhLimit[2] = 4.6f;
    r.elevation = 100.0;
    EXPECT_EQ(BlockLines(r)[21], "0.20000000");
    MeasurementSystem = 1;
    const auto b = BlockLines(r);
    EXPECT_EQ(b[21], "0.08093713");  // 0.2 acres in hectares
    // 1 ft2/ac = 0.09290304 m2 / 0.40468564224 ha = 0.229568411 m2/ha, by the exact unit definitions.
    EXPECT_EQ(b[22], "2.29568411");
    EXPECT_EQ(b[35], "11.70");       // 4.6 inches = 11.684 cm, to one decimal
    EXPECT_EQ(b[81], "30.480");      // 100 feet in metres
}

TEST_F(StratumBlock, ALineBreakInATextCannotShiftTheBlock) {
    StratumPlotSizes r;
    r.stratumName = "two\nlines";
    const auto b = BlockLines(r);
    EXPECT_EQ(b.size(), 125u);
    EXPECT_EQ(b[2], "two lines");
}

TEST_F(StratumBlock, AFailedWriteIsReported) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(WriteTextBlock(StratumPlotSizes(), full), 0);
    std::fclose(full);
}
