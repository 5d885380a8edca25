#include "document/model/StratumPlotSizes.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One acre is exactly 4046.8564224 m²; one inch exactly 2.54 cm.
constexpr double kSquareMetresPerAcre = 4046.8564224;
double HectaresToAcres(double ha) { return ha * 10000.0 / kSquareMetresPerAcre; }
double CentimetresToInches(double cm) { return cm / 2.54; }

class MeasurementSystemGuard : public ::testing::Test {
protected:
    void SetUp() override { saved_ = MeasurementSystem; }
    void TearDown() override { MeasurementSystem = saved_; }

private:
    std::int32_t saved_ = 0;
};

std::string Store(StratumPlotSizes& r) {
    std::string out;
    CArchive ar(&out);
    r.Serialize(ar);
    return out;
}

template <typename T>
T At(const std::string& bytes, std::size_t offset) {
    T v{};
    EXPECT_LE(offset + sizeof(T), bytes.size());
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

// A record whose every archived field holds a value unlike its default, so a
// field stored in the wrong place or not at all shows up.
StratumPlotSizes DistinctRecord() {
    StratumPlotSizes r;
    r.optionByte3 = 3;
    r.optionByte4 = 44;
    r.stratumName = "North";
    r.defaultSpecies = "LP";
    for (int i = 0; i < 4; ++i) r.auxTexts[i] = "aux" + std::to_string(i);
    r.plotId = "P7";
    r.cruiserId = "JD";
    r.icon = "12";
    r.plotIdSolo = "s7";
    r.cruiserIdSolo = "sj";
    r.stratumIdSolo = "sn";
    r.latitude = 31.5;
    r.longitude = -84.25;
    r.elevation = 321.0;
    r.logsToFeet = 16;
    r.codeB = 77;
    r.cruiseType = 2;
    for (int i = 0; i < 4; ++i) r.mainSlotKind[i] = static_cast<std::uint8_t>(i);
    r.useSeparatePwPlot = 1;
    for (int i = 0; i < 8; ++i) {
        r.nestedSlotKind[i] = static_cast<std::uint8_t>(10 + i);
        r.dbhLimitSlotKind[i] = static_cast<std::uint8_t>(20 + i);
        r.enhancedSlotKind[i] = static_cast<std::uint8_t>(30 + i);
        r.nestedSlotSize[i] = 1.5 + i;
        r.dbhLimitSlotSize[i] = 2.5 + i;
        r.enhancedSlotSize[i] = 3.5 + i;
        r.nestedDbhLimit[i] = 4.5f + static_cast<float>(i);
        r.dbhLimitSlotLimit[i] = 5.5f + static_cast<float>(i);
    }
    r.assignmentType = 2;
    r.defaultProduct = 5;
    r.plotFrequency = 3;
    for (int i = 0; i < 6; ++i) r.optionInts[i] = 100 + i;
    for (int i = 0; i < 4; ++i) r.mainSlotSize[i] = 0.25 * (i + 1);
    r.plotType = 1;
    r.optionFloatA = 9.0f;
    r.optionFloatB = 8.0f;
    r.optionByte488 = 88;
    r.codeA = 1; r.codeC = 3; r.codeD = 4; r.codeE = 5; r.codeF = 6; r.codeG = 7; r.codeH = 8;
    r.codeI = 9; r.codeJ = 10; r.codeK = 11; r.codeL = 12; r.codeM = 13; r.codeN = 14;
    for (int i = 0; i < 4; ++i) r.codeTexts[i] = "code" + std::to_string(i);
    r.unarchivedByte1 = 0xA1;
    r.unarchivedByte2 = 0xA2;
    return r;
}

}  // namespace

using StratumPlotSizesDefaults = MeasurementSystemGuard;

TEST_F(StratumPlotSizesDefaults, EnglishDefaults) {
    MeasurementSystem = 0;
    StratumPlotSizes r;
    EXPECT_EQ(r.version, 3);
    EXPECT_EQ(r.optionByte4, 20);
    EXPECT_EQ(r.plotFrequency, 1);
    EXPECT_EQ(r.logsToFeet, -1);
    EXPECT_EQ((std::array<double, 4>{0.2, 0.1, 0.05, 0.01}), r.mainSlotSize);
    const std::array<double, 8> sizes{0.01, 0.05, 0.1, 0.2, 0.2, 0.2, 0.2, 0.2};
    const std::array<float, 8> limits{0, 0, 4.6f, 7.6f, 8.6f, 15.6f, 15.6f, 15.6f};
    EXPECT_EQ(sizes, r.nestedSlotSize);
    EXPECT_EQ(sizes, r.dbhLimitSlotSize);
    EXPECT_EQ(sizes, r.enhancedSlotSize);
    EXPECT_EQ(limits, r.nestedDbhLimit);
    EXPECT_EQ(limits, r.dbhLimitSlotLimit);
    EXPECT_FLOAT_EQ(r.optionFloatA, 4.0f);
    EXPECT_FLOAT_EQ(r.optionFloatB, 1.0f);
    EXPECT_EQ(r.codeA, 65535);
    EXPECT_EQ(r.codeB, 4071);
    EXPECT_EQ(r.codeE, 65535);
    EXPECT_EQ(r.codeF, 65535);
    EXPECT_EQ(r.codeI, 65538);
    EXPECT_EQ(r.codeJ, 65540);
    EXPECT_EQ(r.codeN, 0);
}

TEST_F(StratumPlotSizesDefaults, MetricDefaultsAreRoundMetricValuesStoredUnrounded) {
    MeasurementSystem = 1;
    StratumPlotSizes r;
    const double hectares[4] = {0.075, 0.0375, 0.01875, 0.00375};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.mainSlotSize[i], HectaresToAcres(hectares[i]), 1e-9) << i;
    EXPECT_NEAR(r.mainSlotSize[0], 0.18532903612, 1e-10);  // not rounded to a display precision
    const double nestedHa[8] = {0.00375, 0.01875, 0.0375, 0.075, 0.075, 0.075, 0.075, 0.075};
    const double limitsCm[8] = {0, 0, 11.6, 19.6, 22.6, 39.6, 39.6, 39.6};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(r.nestedSlotSize[i], HectaresToAcres(nestedHa[i]), 1e-9) << i;
        EXPECT_NEAR(r.enhancedSlotSize[i], HectaresToAcres(nestedHa[i]), 1e-9) << i;
        EXPECT_NEAR(r.nestedDbhLimit[i], CentimetresToInches(limitsCm[i]), 1e-5) << i;
        EXPECT_EQ(r.dbhLimitSlotLimit[i], r.nestedDbhLimit[i]) << i;
    }
    EXPECT_EQ(r.elevation, 0.0);

    // SetDefaults follows the measurement system in force when it runs.
    MeasurementSystem = 0;
    r.SetDefaults();
    EXPECT_EQ(r.mainSlotSize[0], 0.2);
}

// Sizes and field offsets of the archive form by version. Offsets of a
// version-3 record: every step of the layout begins where the previous ended.
TEST(StratumPlotSizesArchive, Version3LayoutPinsEveryStep) {
    StratumPlotSizes r = DistinctRecord();
    r.stratumName.clear();  // empty texts keep the offsets easy to read
    r.defaultSpecies.clear();
    for (auto& t : r.auxTexts) t.clear();
    r.plotId.clear(); r.cruiserId.clear(); r.icon.clear();
    r.plotIdSolo.clear(); r.cruiserIdSolo.clear(); r.stratumIdSolo.clear();
    for (auto& t : r.codeTexts) t.clear();
    const std::string b = Store(r);

    ASSERT_EQ(b.size(), 461u);
    EXPECT_EQ(At<std::uint8_t>(b, 0), 3);
    EXPECT_EQ(At<std::uint8_t>(b, 1), 3);    // optionByte3
    EXPECT_EQ(At<std::uint8_t>(b, 2), 44);   // optionByte4
    EXPECT_EQ(At<double>(b, 15), 31.5);      // latitude after 6 + 6 empty texts
    EXPECT_EQ(At<double>(b, 23), -84.25);
    EXPECT_EQ(At<double>(b, 31), 321.0);
    EXPECT_EQ(At<std::int32_t>(b, 39), 16);  // logsToFeet
    EXPECT_EQ(At<std::int32_t>(b, 43), 77);  // codeB
    EXPECT_EQ(At<std::uint8_t>(b, 47), 2);   // cruiseType
    EXPECT_EQ(At<std::uint8_t>(b, 51), 3);   // mainSlotKind[3]
    EXPECT_EQ(At<std::uint8_t>(b, 52), 1);   // useSeparatePwPlot
    EXPECT_EQ(At<std::uint8_t>(b, 60), 17);  // nestedSlotKind[7]
    EXPECT_EQ(At<std::uint8_t>(b, 61), 2);   // assignmentType
    EXPECT_EQ(At<std::uint8_t>(b, 62), 5);   // defaultProduct
    EXPECT_EQ(At<std::int32_t>(b, 63), 3);   // plotFrequency
    EXPECT_EQ(At<std::int32_t>(b, 87), 105); // optionInts[5]
    EXPECT_EQ(At<double>(b, 91), 0.25);      // mainSlotSize[0]
    EXPECT_EQ(At<double>(b, 123), 1.5);      // nestedSlotSize[0]
    EXPECT_EQ(At<float>(b, 187), 4.5f);      // nestedDbhLimit[0]
    EXPECT_EQ(At<std::uint8_t>(b, 219), 20); // dbhLimitSlotKind[0]
    EXPECT_EQ(At<std::uint8_t>(b, 227), 30); // enhancedSlotKind[0]
    EXPECT_EQ(At<double>(b, 235), 2.5);      // dbhLimitSlotSize[0]
    EXPECT_EQ(At<double>(b, 299), 3.5);      // enhancedSlotSize[0]
    EXPECT_EQ(At<float>(b, 363), 5.5f);      // dbhLimitSlotLimit[0]
    EXPECT_EQ(At<std::uint8_t>(b, 395), 1);  // plotType
    EXPECT_EQ(At<float>(b, 396), 9.0f);
    EXPECT_EQ(At<float>(b, 400), 8.0f);
    EXPECT_EQ(At<std::uint8_t>(b, 404), 88);
    // The codes in their archive order A E F I J K L C D G H M N.
    const std::int32_t codes[13] = {1, 5, 6, 9, 10, 11, 12, 3, 4, 7, 8, 13, 14};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(At<std::int32_t>(b, 405 + 4 * i), codes[i]) << i;
    EXPECT_EQ(b.substr(457), std::string(4, '\0'));  // four empty code texts
}

TEST(StratumPlotSizesArchive, EachVersionStoresOnlyItsOwnFieldsAndKeepsItsVersion) {
    struct Case {
        std::uint8_t version;
        std::size_t size;  // with the empty texts of a default record
    };
    // Version 0 lacks step 3 (38 bytes), version 1 also step 7 (176 bytes),
    // version 2 only plotType.
    const Case cases[] = {{0, 246}, {1, 284}, {2, 460}, {3, 461}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        StratumPlotSizes written = DistinctRecord();
        written.version = c.version;
        const std::string bytes = Store(written);
        std::string plain;
        {
            StratumPlotSizes emptyTexts;
            emptyTexts.version = c.version;
            plain = Store(emptyTexts);
        }
        EXPECT_EQ(plain.size(), c.size);

        StratumPlotSizes loaded;  // defaults
        CArchive in(bytes.data(), bytes.size());
        loaded.Serialize(in);
        EXPECT_EQ(in.RemainingBytes(), 0u);
        EXPECT_EQ(loaded.version, c.version);
        EXPECT_EQ(Store(loaded), bytes);  // saved again as the same version

        // Fields of every version arrive.
        EXPECT_EQ(loaded.stratumName, "North");
        EXPECT_EQ(loaded.auxTexts[3], "aux3");
        EXPECT_EQ(loaded.nestedSlotSize[7], 8.5);
        EXPECT_EQ(loaded.codeN, 14);
        EXPECT_EQ(loaded.codeTexts[3], "code3");
        // Later fields keep their defaults when the version lacks them.
        const StratumPlotSizes defaults;
        EXPECT_EQ(loaded.plotId, c.version >= 1 ? "P7" : "");
        EXPECT_EQ(loaded.latitude, c.version >= 1 ? 31.5 : 0.0);
        EXPECT_EQ(loaded.codeB, c.version >= 1 ? 77 : defaults.codeB);
        EXPECT_EQ(loaded.dbhLimitSlotSize, c.version >= 2 ? written.dbhLimitSlotSize
                                                          : defaults.dbhLimitSlotSize);
        EXPECT_EQ(loaded.enhancedSlotKind, c.version >= 2 ? written.enhancedSlotKind
                                                          : defaults.enhancedSlotKind);
        EXPECT_EQ(loaded.plotType, c.version >= 3 ? 1 : 0);
        // Never archived.
        EXPECT_EQ(loaded.unarchivedByte1, 0);
        EXPECT_EQ(loaded.unarchivedByte2, 0);
    }
}

// A version-0 record as an older writer produced it, built element by
// element, independent of the record's own store path.
TEST(StratumPlotSizesArchive, ReadsAHandBuiltVersion0Record) {
    std::string bytes;
    {
        CArchive ar(&bytes);
        ar << std::uint8_t{0} << std::uint8_t{7} << std::uint8_t{21};
        ar << std::string("Old stand") << std::string("WO");
        for (int i = 0; i < 4; ++i) ar << std::string();
        ar << std::uint8_t{1};                                   // cruiseType
        for (int i = 0; i < 4; ++i) ar << std::uint8_t{1};      // main kinds
        ar << std::uint8_t{0};
        for (int i = 0; i < 8; ++i) ar << std::uint8_t{0};
        ar << std::uint8_t{1} << std::uint8_t{2} << std::int32_t{4};
        for (int i = 0; i < 6; ++i) ar << std::int32_t{0};
        for (int i = 0; i < 4; ++i) ar << 10.0;                 // BAF 10 points
        for (int i = 0; i < 8; ++i) ar << 0.1;
        for (int i = 0; i < 8; ++i) ar << 6.0f;
        ar << 2.0f << 3.0f << std::uint8_t{9};
        for (int i = 0; i < 13; ++i) ar << std::int32_t{i};
        ar << std::string("c0") << std::string() << std::string() << std::string("c3");
    }
    StratumPlotSizes r;
    CArchive in(bytes.data(), bytes.size());
    r.Serialize(in);
    EXPECT_EQ(in.RemainingBytes(), 0u);
    EXPECT_EQ(r.version, 0);
    EXPECT_EQ(r.stratumName, "Old stand");
    EXPECT_EQ(r.defaultSpecies, "WO");
    EXPECT_EQ(r.cruiseType, 1);
    EXPECT_EQ(r.assignmentType, 1);
    EXPECT_EQ(r.plotFrequency, 4);
    EXPECT_EQ(r.mainSlotSize[3], 10.0);
    EXPECT_EQ(r.nestedDbhLimit[7], 6.0f);
    EXPECT_EQ(r.optionByte488, 9);
    EXPECT_EQ(r.codeA, 0);
    EXPECT_EQ(r.codeE, 1);
    EXPECT_EQ(r.codeN, 12);
    EXPECT_EQ(r.codeTexts[3], "c3");
    EXPECT_EQ(r.logsToFeet, -1);  // a version-1 field: stays unset
}

TEST(StratumPlotSizesArchive, TruncatedRecordRaisesEndOfFile) {
    StratumPlotSizes r;
    const std::string bytes = Store(r);
    const std::string cut = bytes.substr(0, bytes.size() - 1);
    StratumPlotSizes loaded;
    CArchive in(cut.data(), cut.size());
    try {
        loaded.Serialize(in);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(StratumPlotSizesConvert, ConvertsEachValueByItsKindOrLeavesItAlone) {
    auto roundTrip = [](double v, int kind, int decimals) {
        return ConvertUnits(ConvertUnits(v, decimals, kind, ToMetric), -1, kind, ToEnglish);
    };
    StratumPlotSizes base;
    base.mainSlotKind = {0, 1, 0, 2};
    base.nestedSlotKind = {0, 0, 0, 1, 1, 1, 3, 0};
    base.dbhLimitSlotKind = {1, 0, 0, 0, 0, 0, 0, 0};
    base.enhancedSlotKind = {0, 1, 0, 0, 0, 0, 0, 0};
    base.mainSlotSize = {0.2, 0.2, 0.123456789, 0.2};
    base.nestedSlotSize.fill(0.2);
    base.dbhLimitSlotSize.fill(0.2);
    base.enhancedSlotSize.fill(0.2);
    base.nestedDbhLimit[2] = 4.6f;
    base.dbhLimitSlotLimit[2] = 4.66f;
    base.elevation = 123.4567;
    // A point's basal-area factor and a plot's area round-trip differently,
    // so the choice of conversion is visible.
    ASSERT_NE(roundTrip(0.2, UnitAcreHectare, 8), roundTrip(0.2, UnitBasalAreaPerAcre, 8));

    {
        SCOPED_TRACE("apply 0");
        StratumPlotSizes r = base;
        r.ConvertUnits(1, 0, 0);
        EXPECT_EQ(r.mainSlotSize, base.mainSlotSize);
        EXPECT_EQ(r.nestedDbhLimit, base.nestedDbhLimit);
        EXPECT_EQ(r.elevation, base.elevation);
    }
    {
        SCOPED_TRACE("metric program, English source");
        StratumPlotSizes r = base;
        r.ConvertUnits(1, 0, 1);
        EXPECT_DOUBLE_EQ(r.mainSlotSize[0], roundTrip(0.2, UnitAcreHectare, 8));
        EXPECT_DOUBLE_EQ(r.mainSlotSize[1], roundTrip(0.2, UnitBasalAreaPerAcre, 8));
        EXPECT_DOUBLE_EQ(r.mainSlotSize[3], roundTrip(0.2, UnitBasalAreaPerAcre, 8));
        EXPECT_DOUBLE_EQ(r.nestedSlotSize[2], roundTrip(0.2, UnitAcreHectare, 8));
        EXPECT_DOUBLE_EQ(r.nestedSlotSize[6], roundTrip(0.2, UnitBasalAreaPerAcre, 8));
        EXPECT_DOUBLE_EQ(r.dbhLimitSlotSize[0], roundTrip(0.2, UnitBasalAreaPerAcre, 8));
        EXPECT_DOUBLE_EQ(r.dbhLimitSlotSize[1], roundTrip(0.2, UnitAcreHectare, 8));
        EXPECT_DOUBLE_EQ(r.enhancedSlotSize[0], roundTrip(0.2, UnitAcreHectare, 8));
        EXPECT_DOUBLE_EQ(r.enhancedSlotSize[1], roundTrip(0.2, UnitBasalAreaPerAcre, 8));
        // 4.6 in = 11.684 cm, shown as 11.7 cm; 4.66 in = 11.8364 cm, shown as 11.8 cm.
        EXPECT_NEAR(r.nestedDbhLimit[2], 11.7 / 2.54, 1e-5);
        EXPECT_NEAR(r.dbhLimitSlotLimit[2], 11.8 / 2.54, 1e-5);
        // 123.4567 ft = 37.62960216 m, shown as 37.630 m.
        EXPECT_NEAR(r.elevation, 37.630 / 0.3048, 1e-6);  // to the factor's precision
    }
    {
        SCOPED_TRACE("metric program, metric source");
        StratumPlotSizes r = base;
        r.ConvertUnits(1, 1, 1);
        EXPECT_EQ(r.mainSlotSize, base.mainSlotSize);
        EXPECT_EQ(r.dbhLimitSlotLimit, base.dbhLimitSlotLimit);
        EXPECT_EQ(r.elevation, base.elevation);
    }
    {
        SCOPED_TRACE("English program, metric source");
        StratumPlotSizes r = base;
        r.ConvertUnits(0, 1, 1);
        EXPECT_DOUBLE_EQ(r.mainSlotSize[2], 0.12345679);
        EXPECT_FLOAT_EQ(r.dbhLimitSlotLimit[2], 4.7f);
        EXPECT_DOUBLE_EQ(r.elevation, 123.457);
    }
    {
        SCOPED_TRACE("English program, English source");
        StratumPlotSizes r = base;
        r.ConvertUnits(0, 0, 1);
        EXPECT_EQ(r.mainSlotSize, base.mainSlotSize);
        EXPECT_EQ(r.elevation, base.elevation);
    }
}
