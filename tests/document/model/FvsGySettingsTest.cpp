#include "document/model/FvsGySettings.h"

#include "core/ProgramGlobals.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class FvsGyMeasurementGuard : public ::testing::Test {
protected:
    void SetUp() override { saved_ = MeasurementSystem; }
    void TearDown() override { MeasurementSystem = saved_; }

private:
    std::int32_t saved_ = 0;
};

std::string Store(FvsGySettings& s, std::uint16_t formatWord, std::int32_t extraInt, bool withCodes,
                  bool withGroupTexts) {
    std::string out;
    CArchive ar(&out);
    s.Serialize(ar, formatWord, extraInt, withCodes, withGroupTexts);
    return out;
}

template <typename T>
T At(const std::string& bytes, std::size_t offset) {
    T v{};
    EXPECT_LE(offset + sizeof(T), bytes.size());
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

template <typename T>
void Put(std::string& bytes, std::size_t offset, T v) {
    ASSERT_LE(offset + sizeof(T), bytes.size());
    std::memcpy(bytes.data() + offset, &v, sizeof(T));
}

// Offsets in the archive of a default record (texts "All_Stands",
// "All_Plots", every other text empty, the variant too, no keyword lines).
constexpr std::size_t kFormatWordAt = 2 + 17 * 4 + 18 * 8;           // 214
constexpr std::size_t kInvYearAt = kFormatWordAt + 2 + 32;           // 248
constexpr std::size_t kKeywordCountAt = kInvYearAt + 5 * 4 + 4 * 4 + 2 * 8;  // 300
constexpr std::size_t kPvRefCodeAt = kKeywordCountAt + 4 + 10;       // 314
constexpr std::size_t kExtraIntAt = kPvRefCodeAt + 16 * 4;           // 378
constexpr std::size_t kGroupTextCountAt = kExtraIntAt + 4;           // 382
constexpr std::size_t kCodesAfterTextsAt = kGroupTextCountAt + 4 + 200;  // 586

}  // namespace

using FvsGySettingsDefaults = FvsGyMeasurementGuard;

TEST_F(FvsGySettingsDefaults, DefaultsInBothSystems) {
    struct Case {
        int system;
        double rowSpacing;
        double treeSpacing;
    };
    // 2.6 m and 2.3 m in feet by the program's factor 3.2808399 ft/m (the
    // exact foot of 0.3048 m agrees to 1e-7), stored unrounded.
    const Case cases[] = {{0, 8.0, 7.0}, {1, 8.53018374, 7.54593177}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        MeasurementSystem = c.system;
        FvsGySettings s;
        EXPECT_EQ(s.variant, "");  // no variant until the user chooses one
        EXPECT_EQ(s.variantIndex, -1);
        EXPECT_EQ(s.standGroups, "All_Stands");
        EXPECT_EQ(s.plotGroups, "All_Plots");
        EXPECT_EQ(s.brkDbh, 110);
        EXPECT_NEAR(s.plantedRowSpacing, c.rowSpacing, 1e-9);
        EXPECT_NEAR(s.plantedTreeSpacing, c.treeSpacing, 1e-9);
        if (c.system == 1) {
            EXPECT_NEAR(s.plantedRowSpacing, 2.6 / 0.3048, 1e-7);
        }
        EXPECT_EQ(s.headerByte0, 0);
        EXPECT_EQ(s.defaultSiteIndex, 0.0);

        // SetDefaults clears what was set before.
        s.variant = "sn";
        s.keywordLines = {"a", "b"};
        s.groupCodes[199][5] = 9;
        s.groupTexts[0] = "x";
        s.gyExtraDoubles[7] = 1.0;
        s.intValue18 = 4;
        s.SetDefaults();
        EXPECT_EQ(s.variant, "");
        EXPECT_TRUE(s.keywordLines.empty());
        EXPECT_EQ(s.groupCodes[199][5], 0);
        EXPECT_EQ(s.groupTexts[0], "");
        EXPECT_EQ(s.gyExtraDoubles[7], 0.0);
        EXPECT_EQ(s.intValue18, 0);
        EXPECT_NEAR(s.plantedRowSpacing, c.rowSpacing, 1e-9);
    }
}

TEST(FvsGySettingsArchive, LayoutOfADefaultRecord) {
    FvsGySettings s;
    s.headerByte0 = 0x11;
    s.headerByte1 = 0x22;
    s.gyModel = 5;
    s.yearsAfterThinningAge = 6;
    s.gyExtraDoubles[7] = 2.5;
    s.invYear = 2024;
    s.longitude = -3.5;
    s.pvRefCode = 41;
    s.forest = 8;      // archived before district
    s.district = 9;
    s.intValue18 = 18;
    s.groupTexts[199] = "last";
    s.groupCodes[0][0] = -2;
    s.groupCodes[199][5] = 77;
    const std::string b = Store(s, 0x0102, -7, true, true);

    EXPECT_EQ(b.size(), kCodesAfterTextsAt + 4 + 2400 + 4);  // "last" adds 4 bytes
    EXPECT_EQ(At<std::uint8_t>(b, 0), 0x11);
    EXPECT_EQ(At<std::uint8_t>(b, 1), 0x22);
    EXPECT_EQ(At<std::int32_t>(b, 2), 5);                  // gyModel
    EXPECT_EQ(At<std::int32_t>(b, 2 + 16 * 4), 6);         // yearsAfterThinningAge, 17th int
    EXPECT_EQ(At<double>(b, 2 + 68 + 2 * 8), 8.0);         // plantedRowSpacing
    EXPECT_EQ(At<double>(b, 2 + 68 + 17 * 8), 2.5);        // gyExtraDoubles[7], 18th double
    EXPECT_EQ(At<std::uint16_t>(b, kFormatWordAt), 0x0102);
    EXPECT_EQ(b.substr(kFormatWordAt + 2 + 8, 12), std::string("\x00\x0A" "All_Stands", 12));  // after 8 empty texts
    EXPECT_EQ(At<std::int32_t>(b, kInvYearAt), 2024);
    EXPECT_EQ(At<double>(b, kKeywordCountAt - 8), -3.5);   // longitude
    EXPECT_EQ(At<std::int32_t>(b, kKeywordCountAt), 0);
    EXPECT_EQ(At<std::int32_t>(b, kPvRefCodeAt), 41);
    EXPECT_EQ(At<std::int32_t>(b, kPvRefCodeAt + 6 * 4), 8);   // forest
    EXPECT_EQ(At<std::int32_t>(b, kPvRefCodeAt + 7 * 4), 9);   // district
    EXPECT_EQ(At<std::int32_t>(b, kPvRefCodeAt + 14 * 4), 110);  // brkDbh
    EXPECT_EQ(At<std::int32_t>(b, kPvRefCodeAt + 15 * 4), 18);
    EXPECT_EQ(At<std::int32_t>(b, kExtraIntAt), -7);
    EXPECT_EQ(At<std::int32_t>(b, kGroupTextCountAt), 200);
    const std::size_t codesAt = kCodesAfterTextsAt + 4;
    EXPECT_EQ(At<std::uint16_t>(b, codesAt), 200);
    EXPECT_EQ(At<std::uint16_t>(b, codesAt + 2), 6);
    EXPECT_EQ(At<std::int16_t>(b, codesAt + 4), -2);
    EXPECT_EQ(At<std::int16_t>(b, b.size() - 2), 77);  // group 199, code 5 comes last
}

TEST(FvsGySettingsArchive, RoundTripGivesTheCallerItsWordsAndKeepsHeaderByte0) {
    FvsGySettings s;
    s.headerByte0 = 5;
    s.headerByte1 = 6;
    s.keywordLines = {"STDINFO", "", "END"};
    s.fuelData = "1\t2\t3";
    s.aspect = 180.0f;
    s.groupTexts[3] = "Loblolly";
    s.groupCodes[3] = {1, 2, 3, 4, 5, 6};
    s.meanDbhAfterThin = 9.25;
    const std::string b = Store(s, 1, 99, true, true);

    FvsGySettings t;
    t.headerByte0 = 42;
    t.keywordLines = {"old1", "old2", "old3", "old4"};
    std::uint16_t formatWord = 0;
    std::int32_t extraInt = 0;
    CArchive in(b.data(), b.size());
    t.Serialize(in, formatWord, extraInt, true, true);
    EXPECT_EQ(in.RemainingBytes(), 0u);
    EXPECT_EQ(formatWord, 1);
    EXPECT_EQ(extraInt, 99);
    EXPECT_EQ(t.headerByte0, 42);  // the stored byte is read and dropped
    EXPECT_EQ(t.headerByte1, 6);
    EXPECT_EQ(t.keywordLines, s.keywordLines);  // replaced whole
    EXPECT_EQ(t.fuelData, "1\t2\t3");
    EXPECT_EQ(t.aspect, 180.0f);
    EXPECT_EQ(t.groupTexts[3], "Loblolly");
    EXPECT_EQ(t.groupCodes[3], s.groupCodes[3]);
    EXPECT_EQ(t.meanDbhAfterThin, 9.25);
}

TEST(FvsGySettingsArchive, FormatWord0CarriesTheGrowthBlockAndCodesOnly) {
    FvsGySettings s;
    s.gyModel = 3;
    s.defaultSiteIndex = 65.0;
    s.variant = "sn";
    s.groupCodes[0][1] = 12;
    const std::string b = Store(s, 0, 5, true, true);
    // Growth block, format word, then the code table directly.
    EXPECT_EQ(b.size(), kFormatWordAt + 2 + 4 + 2400);

    FvsGySettings t;
    t.variant = "ne";
    t.keywordLines = {"KEEP"};
    t.brkDbh = 55;
    t.groupTexts[0] = "mine";
    std::uint16_t formatWord = 9;
    std::int32_t extraInt = 123;
    CArchive in(b.data(), b.size());
    t.Serialize(in, formatWord, extraInt, true, true);
    EXPECT_EQ(in.RemainingBytes(), 0u);
    EXPECT_EQ(formatWord, 0);
    EXPECT_EQ(extraInt, 123);  // not in the stream
    EXPECT_EQ(t.gyModel, 3);
    EXPECT_EQ(t.defaultSiteIndex, 65.0);
    EXPECT_EQ(t.groupCodes[0][1], 12);
    EXPECT_EQ(t.variant, "ne");
    EXPECT_EQ(t.keywordLines, std::vector<std::string>{"KEEP"});
    EXPECT_EQ(t.brkDbh, 55);
    EXPECT_EQ(t.groupTexts[0], "mine");
}

TEST(FvsGySettingsArchive, WithoutCodesOrGroupTextsTheTablesAreNotInTheStream) {
    struct Case {
        bool withCodes;
        bool withGroupTexts;
        std::size_t size;
    };
    const Case cases[] = {{false, false, kGroupTextCountAt},
                          {false, true, kCodesAfterTextsAt},
                          {true, false, kGroupTextCountAt + 4 + 2400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withCodes << c.withGroupTexts);
        FvsGySettings s;
        const std::string b = Store(s, 1, 0, c.withCodes, c.withGroupTexts);
        EXPECT_EQ(b.size(), c.size);
        FvsGySettings t;
        std::uint16_t w = 0;
        std::int32_t x = 0;
        CArchive in(b.data(), b.size());
        t.Serialize(in, w, x, c.withCodes, c.withGroupTexts);
        EXPECT_EQ(in.RemainingBytes(), 0u);
    }
}

// Counts beyond the tables cannot come from this program: the load stops
// with an archive error instead of writing past the tables.
TEST(FvsGySettingsArchive, DamagedCountsAreRejected) {
    FvsGySettings s;
    const std::string good = Store(s, 1, 0, true, true);
    const std::size_t codesAt = kCodesAfterTextsAt;
    struct Case {
        const char* what;
        std::size_t offset;
        int width;
        std::int64_t value;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"201 group texts", kGroupTextCountAt, 4, 201, CArchiveException::badSchema},
        {"negative group texts", kGroupTextCountAt, 4, -1, CArchiveException::badSchema},
        {"201 code rows", codesAt, 2, 201, CArchiveException::badSchema},
        {"7 code columns", codesAt + 2, 2, 7, CArchiveException::badSchema},
        {"negative keyword count", kKeywordCountAt, 4, -3, CArchiveException::badSchema},
        {"keyword count past the end", kKeywordCountAt, 4, 0x7FFFFFFF, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = good;
        if (c.width == 4)
            Put(b, c.offset, static_cast<std::int32_t>(c.value));
        else
            Put(b, c.offset, static_cast<std::uint16_t>(c.value));
        FvsGySettings t;
        std::uint16_t w = 0;
        std::int32_t x = 0;
        CArchive in(b.data(), b.size());
        try {
            t.Serialize(in, w, x, true, true);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
    // Fewer rows or texts than the capacity are read as stored.
    std::string fewer = good.substr(0, codesAt);
    {
        CArchive ar(&fewer);
        ar << std::uint16_t{1} << std::uint16_t{2} << std::int16_t{7} << std::int16_t{8};
    }
    FvsGySettings t;
    std::uint16_t w = 0;
    std::int32_t x = 0;
    CArchive in(fewer.data(), fewer.size());
    t.Serialize(in, w, x, true, true);
    EXPECT_EQ(in.RemainingBytes(), 0u);
    EXPECT_EQ(t.groupCodes[0][0], 7);
    EXPECT_EQ(t.groupCodes[0][1], 8);
    EXPECT_EQ(t.groupCodes[0][2], 0);
}

TEST(FvsGyStratumDataArchive, HoldsFormatWord1AndExtraInt0AfterTheName) {
    FvsGyStratumData d;
    EXPECT_EQ(d.stratumFlag, 0);
    EXPECT_EQ(d.settingsFlag, 0);
    d.stratumFlag = 1;
    d.settingsFlag = 2;
    d.stratumName = "North";
    d.settings.variant = "sn";
    d.settings.groupCodes[199][5] = 31;
    std::string b;
    {
        CArchive ar(&b);
        d.Serialize(ar);
    }
    const std::size_t settingsAt = 2 + 6;
    EXPECT_EQ(b.substr(0, settingsAt), std::string("\x01\x02\x05North", settingsAt));
    EXPECT_EQ(At<std::uint16_t>(b, settingsAt + kFormatWordAt), 1);
    // The variant "sn" takes two bytes more than the default record's empty one.
    EXPECT_EQ(At<std::int32_t>(b, settingsAt + kExtraIntAt + 2), 0);
    // Group texts and codes are both carried.
    EXPECT_EQ(b.size(), settingsAt + kCodesAfterTextsAt + 2 + 4 + 2400);

    FvsGyStratumData e;
    CArchive in(b.data(), b.size());
    e.Serialize(in);
    EXPECT_EQ(in.RemainingBytes(), 0u);
    EXPECT_EQ(e.stratumFlag, 1);
    EXPECT_EQ(e.settingsFlag, 2);
    EXPECT_EQ(e.stratumName, "North");
    EXPECT_EQ(e.settings.variant, "sn");
    EXPECT_EQ(e.settings.groupCodes[199][5], 31);

    e.Reset();
    EXPECT_EQ(e.stratumFlag, 0);
    EXPECT_EQ(e.settings.variant, "");
}

TEST(GyMgtRegime, InitZeroesEveryField) {
    GyMgtRegime r;
    EXPECT_EQ(r.apply, 0);
    EXPECT_EQ(r.reserved5, 0.0f);
    r.apply = 1;
    r.age = 15;
    r.kind = 5;
    r.reserved3 = 9;
    r.diameterLimit = 12.0f;
    r.residualBasalArea = 80.0f;
    r.reserved5 = 1.0f;
    r.Init();
    EXPECT_EQ(r.apply, 0);
    EXPECT_EQ(r.age, 0);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.reserved3, 0);
    EXPECT_EQ(r.diameterLimit, 0.0f);
    EXPECT_EQ(r.residualBasalArea, 0.0f);
    EXPECT_EQ(r.reserved5, 0.0f);
}
