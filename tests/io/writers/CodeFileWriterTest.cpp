// The parameter and code file: each variant's header, counts, code widths
// and sections, units in English and metric, and the values that would break
// the layout its reader needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "io/writers/CodeFileWriter.h"
#include "io/writers/TextOutput.h"
#include "tests/io/CruiseFixture.h"
#include "tests/io/writers/WriterTestSupport.h"

namespace {

class CodeFileTest : public qvtest::WriterTest {
protected:
    std::string WriteCodes(int variant) {
        const auto path = qvtest::MakeTempDir("qvc") / "codes.qvc";
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        EXPECT_NE(file, nullptr);
        doc->TextFile = file;
        EXPECT_EQ(WriteCodeTextFile(*doc, variant), 0);
        doc->TextFile = nullptr;
        EXPECT_EQ(std::fclose(file), 0);
        return qvtest::ReadFileBytes(path);
    }
    std::vector<std::string> CodeLines(int variant) { return Lines(WriteCodes(variant)); }

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
};

struct VariantCase {
    int variant;
    const char* header;
    int count;          // species codes and groups
    int width;          // species code width
    bool professional;  // "QVWinCEProfessionalEdition 1.00" section
    bool extension;     // "QVExtentA" section
};

const VariantCase kVariants[] = {
    {0, "QuorvelStandardAsciiCodesParametersExportFile", 50, 5, false, false},
    {1, "QuorvelStandardAsciiCodesParametersExportFile", 50, 3, true, false},
    {-2, "QuorvelStandardAsciiCodesParametersExportFileVer2", 50, 3, false, true},
    {2, "QuorvelStandardAsciiCodesParametersExportFileVer2", 120, 3, false, true},
    {-3, "QuorvelStandardAsciiCodesParametersExportFileVer2", 50, 3, true, true},
    {3, "QuorvelStandardAsciiCodesParametersExportFileVer2", 120, 3, true, true},
    {-4, "QuorvelStandardAsciiCodesParametersExportFileVer3-5", 200, 5, false, true},
    {4, "QuorvelStandardAsciiCodesParametersExportFileVer3-5", 200, 5, false, true},
    {-5, "QuorvelStandardAsciiCodesParametersExportFileVer3-5", 200, 5, true, true},
    {5, "QuorvelStandardAsciiCodesParametersExportFileVer3-5", 200, 5, true, true},
};

}  // namespace

TEST_F(CodeFileTest, EachVariantWritesItsHeaderCountsCodesAndSections) {
    doc->SpeciesCodes[0] = "LP";
    doc->SpeciesCodes[1] = "   ";
    doc->SpeciesCodes[2] = "ABCDEFG";
    doc->StratumNames = {"Unknown", "PINE"};
    doc->StratumAreas = {5.0, 40.0};
    doc->CruiseType = 0;
    doc->TreeFieldDesignerOptions = {0, 0, 0};
    doc->GroupLengths1.fill(16.0f);  // no "0 0 0 0" length lines
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.variant);
        const auto lines = CodeLines(c.variant);
        EXPECT_EQ(lines[0], c.header);
        const bool counted = c.variant != 0 && c.variant != 1;
        std::size_t at = 1;
        if (counted) {
            EXPECT_EQ(lines[1], std::to_string(c.count) + ":3");
            EXPECT_EQ(lines[2], std::to_string(c.count));
            EXPECT_EQ(lines[3], "10");
            at = 4;
        }
        const std::string tildes(static_cast<std::size_t>(c.width), '~');
        EXPECT_EQ(lines[at], c.width == 5 ? "LP   " : "LP ");
        EXPECT_EQ(lines[at + 1], tildes);                              // blank code
        EXPECT_EQ(lines[at + 2], c.width == 5 ? "ABCDE" : "ABC");      // long code cut
        EXPECT_EQ(lines[at + static_cast<std::size_t>(c.count) - 1], tildes);
        const std::size_t products = at + static_cast<std::size_t>(c.count);
        EXPECT_EQ(lines[products + 5], "~~~");
        EXPECT_EQ(lines[products + 9], "~~~");
        const std::size_t parameters = products + 10;
        EXPECT_EQ(lines[parameters + 1], "0");  // cruise method
        for (std::size_t i = parameters + 33; i < parameters + 50; ++i) EXPECT_EQ(lines[i], "");
        const std::size_t after = parameters + 50;
        if (c.variant == 0) {
            EXPECT_EQ(lines[after], "1");  // one stratum besides Unknown
            EXPECT_EQ(lines[after + 1], "PINE");
        }
        EXPECT_EQ(Has(lines, "QVWinCEProfessionalEdition 1.00"), c.professional);
        if (c.professional) {
            EXPECT_EQ(lines[after], "QVWinCEProfessionalEdition 1.00");
        }
        EXPECT_EQ(Has(lines, "QVExtentA"), c.extension);
        if (c.extension && !c.professional) {
            EXPECT_EQ(lines[after], "1 0 5.00");
            EXPECT_EQ(lines[after + 1], "PINE, 40.00");
            EXPECT_EQ(lines[after + 2], "QVExtentA");
            EXPECT_EQ(lines.back(), "0");
        }
        // The professional extension's option words: 32 bits a line.
        const bool proExtension = c.professional && c.extension;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(32, '0')), proExtension ? 3 : 0);
        // Only version 5 writes the minimum heights and two placeholder lines.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 0 0 0"), c.variant == 5 || c.variant == -5 ? 2 * c.count : 0);
    }
}

TEST_F(CodeFileTest, NegativeAndPositiveVersionFourAndFiveAreTheSameFile) {
    qvtest::BuildSmallCruise(*doc);
    EXPECT_EQ(WriteCodes(4), WriteCodes(-4));
    EXPECT_EQ(WriteCodes(5), WriteCodes(-5));
    // A later export of another variant takes nothing over from the one before.
    const auto ver4 = CodeLines(-4);
    const auto ver2 = CodeLines(-2);
    EXPECT_EQ(ver4[0], "QuorvelStandardAsciiCodesParametersExportFileVer3-5");
    EXPECT_EQ(ver2[0], "QuorvelStandardAsciiCodesParametersExportFileVer2");
    EXPECT_TRUE(Has(ver2, "2 0 1.00"));  // no Unknown stratum: its area is 1.00
    EXPECT_TRUE(Has(ver2, "~~~"));
    EXPECT_FALSE(Has(ver2, "~~~~~"));
    EXPECT_TRUE(Has(CodeLines(0), "~~~~~"));
}

TEST_F(CodeFileTest, MetricConvertsAndMarksEnglishWritesStoredValues) {
    doc->TractArea = 100.0;
    doc->CruiseType = 1;
    doc->DefaultPlotSize = 10.123456;
    doc->SawlogThresholdDbh[0] = 9.56f;
    auto english = CodeLines(-5);
    std::size_t parameters = 4 + 200 + 10;
    EXPECT_EQ(english[0], "QuorvelStandardAsciiCodesParametersExportFileVer3-5");
    EXPECT_EQ(english[parameters], "100.00         ");
    EXPECT_EQ(english[parameters + 3], "10.12346    ");  // stored value, the format's precision only
    const std::size_t group0 = IndexOf(english, "QVWinCEProfessionalEdition 1.00") + 2 + 200 + 1 + 200;
    EXPECT_EQ(english[group0 + 2].substr(21), "   9.6");  // sawlog threshold, inches

    MeasurementSystem = 1;
    auto metric = CodeLines(-5);
    EXPECT_EQ(metric[0], "QuorvelStandardAsciiCodesParametersExportFileVer3-5-Metric");
    EXPECT_EQ(metric[parameters], "40.47          ");
    EXPECT_EQ(metric[parameters + 3], "2.32400     ");  // square metres, rounded to 4 decimals first
    EXPECT_EQ(metric[group0 + 2].substr(21), "  24.3");  // centimetres
    EXPECT_EQ(CodeLines(-2)[0], "QuorvelStandardAsciiCodesParametersExportFileVer2");
}

TEST_F(CodeFileTest, CategoryListsStopAtTheFirstEmptyName) {
    doc->TreeCategoryANames.fill("");
    doc->TreeCategoryANames[0] = "Live";
    doc->TreeCategoryANames[2] = "Cull";
    doc->TreeCategoryBNames.fill("");
    doc->StratumNames.clear();
    doc->StratumAreas.clear();
    const auto lines = CodeLines(0);
    const std::size_t strata = 1 + 50 + 10 + 50;
    EXPECT_EQ(lines[strata], "0");
    EXPECT_EQ(lines[strata + 1], "1 0");
    EXPECT_EQ(lines[strata + 2], "Live");
    EXPECT_EQ(lines[strata + 3], "0 0");
    EXPECT_EQ(lines.size(), strata + 4);
}

TEST_F(CodeFileTest, DescriptorAndOneLineTextsCannotBreakTheLayout) {
    doc->DescriptorHeader = "Stand\tPassword\tOwner";
    doc->DescriptorRows = {"12, North\tsecret\tAnn", "x\ty\tz", "a\tb\tc"};
    doc->DescriptorDataFormat = "id 7";
    doc->TractId = "Lot\r\n7";
    doc->TreeCategoryANames[0] = "Li\nve";
    const auto lines = CodeLines(-5);
    const std::size_t parameters = 4 + 200 + 10;
    EXPECT_EQ(lines[parameters + 22], "Lot  7");
    const std::size_t rows = IndexOf(lines, "Stand, 12 North, x, a");
    ASSERT_LT(rows, lines.size());
    EXPECT_EQ(lines[rows - 1].substr(lines[rows - 1].size() - 6), " id7 3");
    EXPECT_EQ(lines[rows + 1], "Password, , , ");
    EXPECT_EQ(lines[rows + 2], "Owner, Ann, z, c");
    EXPECT_TRUE(Has(lines, "Li ve"));
}

TEST_F(CodeFileTest, StratumPlotSizesRecordIsEightyThreeLines) {
    StratumPlotSizes record;
    record.stratumName = "PINE";
    record.mainSlotKind = {1, 0, 0, 0};
    record.mainSlotSize = {10.0, 0.05, 0.01, 0.002};
    record.latitude = 31.5;
    record.elevation = 100.0;
    const auto path = qvtest::MakeTempDir("qvc") / "record.txt";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    TextOutput out(file);
    EXPECT_EQ(WriteStratumPlotSizes(*doc, out, record), 1);
    std::fclose(file);
    const auto lines = Lines(qvtest::ReadFileBytes(path));
    ASSERT_EQ(lines.size(), 83u);
    EXPECT_EQ(lines[0], "3");
    EXPECT_EQ(lines[1], "20");
    EXPECT_EQ(lines[2], "PINE");
    EXPECT_EQ(lines[9], "10.00000000");
    EXPECT_EQ(lines[42], "1");  // plot frequency
    EXPECT_EQ(lines[52], "4.00");
    EXPECT_EQ(lines[55], "65535");
    EXPECT_EQ(lines[58], "65538");
    EXPECT_EQ(lines[78], "31.500000000000");
    EXPECT_EQ(lines[80], "100.000");
    EXPECT_EQ(lines[81], "-1");
    EXPECT_EQ(lines[82], "4071");
    MeasurementSystem = 1;
    file = std::fopen(path.string().c_str(), "wb");
    TextOutput metric(file);
    WriteStratumPlotSizes(*doc, metric, record);
    std::fclose(file);
    const auto converted = Lines(qvtest::ReadFileBytes(path));
    EXPECT_EQ(converted[9], "2.29568411");
    EXPECT_EQ(converted[80], "30.480");
}
