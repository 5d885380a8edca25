// Unit round trips that a load applies to values kept in the other system.
#include <gtest/gtest.h>

#include <memory>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

class DocUnitConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MeasurementSystem;
        doc = std::make_unique<CQuorvelDoc>();
    }
    void TearDown() override { MeasurementSystem = saved_; }
    void Systems(int program, int source) {
        MeasurementSystem = program;
        doc->SourceUnitSystem = source;
    }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    int saved_ = 0;
};

TEST_F(DocUnitConversionTest, FieldRoundTripBySystems) {
    // 10 in is 25.4 cm; shown as 25 cm the stored value is 25 / 2.54 in (the
    // inch is exactly 2.54 cm; the program's factor carries seven digits).
    struct Case { int program, source; double expected; };
    const Case cases[] = {{1, 0, 25.0 / 2.54}, {0, 1, 10.0}, {0, 0, 10.0}, {1, 1, 10.0}};
    for (const Case& c : cases) {
        Systems(c.program, c.source);
        double v = 10.0;
        doc->ConvertFieldUnits(&v, UnitInchCentimetre, 2, 0);
        EXPECT_NEAR(v, c.expected, 1e-6) << c.program << c.source;
    }
    // English program, metric source: rounded only.
    Systems(0, 1);
    double v = 1.23456;
    doc->ConvertFieldUnits(&v, UnitInchCentimetre, 2);
    EXPECT_DOUBLE_EQ(v, 1.23);
    float f = 10.0f;
    Systems(1, 0);
    doc->ConvertFloatFieldUnits(&f, UnitInchCentimetre, 0);
    EXPECT_FLOAT_EQ(f, static_cast<float>(25.0 / 2.54));
}

TEST_F(DocUnitConversionTest, ModelCoefficientsAndPrices) {
    // Metric program, English source: the converter chosen by the type is
    // applied there and back.
    Systems(1, 0);
    double a = 1.5, b = 0.123456, c = 2.0;
    doc->ConvertModelCoefficientUnits(&a, &b, &c, 4, 0, 3);
    double ea = 1.5, eb = 0.123456, ec = 2.0;
    ConvertDbhPowerCoefficient2(&ea, &eb, &ec, 3, ToMetric);
    ConvertDbhPowerCoefficient2(&ea, &eb, &ec, -1, ToEnglish);
    EXPECT_EQ(a, ea);
    EXPECT_EQ(b, eb);
    EXPECT_EQ(c, ec);

    // English program, metric source: the three values are rounded.
    Systems(0, 1);
    a = 1.23456, b = 2.34567, c = -3.45678;
    doc->ConvertModelCoefficientUnits(&a, &b, &c, 0, 1, 2);
    EXPECT_DOUBLE_EQ(a, 1.23);
    EXPECT_DOUBLE_EQ(b, 2.35);
    EXPECT_DOUBLE_EQ(c, -3.46);

    // A price per short ton shows as a rounded price per tonne
    // (1 short ton = 0.90718474 t): 10 $/ton is 11.02 $/t.
    Systems(1, 0);
    float price = 10.0f;
    doc->ConvertProductPriceUnits(&price, 1, 0);
    EXPECT_NEAR(price, 11.02 * 0.90718474, 1e-4);
    Systems(0, 1);
    price = 10.456f;
    doc->ConvertProductPriceUnits(&price, 1, 0);
    EXPECT_FLOAT_EQ(price, 10.46f);
}

}  // namespace
