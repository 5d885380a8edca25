// The species-group records of the document file: round trip, record
// layout, older versions and levels, converting loads, damaged input.
#include <cmath>
#include <string>

#include "tests/document/DocBlocksTestSupport.h"

namespace {

using namespace docblocks;
constexpr auto kBlock = &CQuorvelDoc::SerializeSpeciesGroupRecords;

// Size of one record whose thirteen texts are all empty: the 14-separator
// name record (15 bytes), 146 bytes of elements 2 to 31, 471 of 32 to 62.
constexpr std::size_t kNameRecordBytes = 15;
constexpr std::size_t kElem32 = kNameRecordBytes + 146;
constexpr std::size_t kRecordBytes = kElem32 + 471;
constexpr std::size_t kElem46 = kElem32 + 330;
constexpr std::size_t kElem58 = kElem32 + 428;
constexpr std::size_t kElem61 = kElem32 + 454;

// Non-default values in every member of every group, chosen to survive the
// file's widths (tenths, whole-number bytes, 6-bit sub-codes).
void FillGroups(CQuorvelDoc& d) {
    for (int g = 0; g < 200; ++g) {
        const float f = static_cast<float>(g);
        d.GroupNames[g] = "Group " + std::to_string(g);
        d.GroupTexts1[g] = "t1-" + std::to_string(g);
        d.GroupTexts4[g] = g % 2 ? "" : "t4";
        int k = 0;
        for (auto* t : {&d.GroupTexts2, &d.GroupTexts3, &d.GroupTexts5, &d.GroupTexts6, &d.GroupTexts7,
                        &d.GroupTexts8, &d.GroupTexts9, &d.GroupTexts10, &d.GroupTexts11})
            (*t)[g] = "t" + std::to_string(k++);
        d.GroupTexts12[g] = "t12-" + std::to_string(g);
        d.GroupGirardFormClass[g] = 70 + g % 20;
        d.SawlogThresholdDbh[g] = 9.5f + f / 10;
        d.SawlogMinTopDiameter[g] = 7.1f;
        d.SawlogMaxEndDiameter[g] = 40.2f;
        d.SawlogLogLength[g] = 16.3f;
        d.CalculateSawlog[g] = g % 2;
        d.SawlogHeightUsable[g] = (g / 2) % 2;
        d.SawlogSubCode[g] = static_cast<std::uint8_t>(g % 64);
        d.PeelerThresholdDbh[g] = 12.5f;
        d.PeelerMinTopDiameter[g] = 8.3f;
        d.PeelerMaxEndDiameter[g] = 28.0f + f;
        d.PeelerLogLength[g] = 8.5f;
        d.CalculatePeeler[g] = 1 - g % 2;
        d.PeelerSubCode[g] = static_cast<std::uint8_t>(63 - g % 64);
        d.CsOrTieThresholdDbh[g] = 8.1f;
        d.CsOrTieMinTopDiameter[g] = 6.2f;
        d.CsOrTieMaxEndDiameter[g] = 20.3f;
        d.CsOrTieLogLength[g] = 8.4f;
        d.CalculateCsOrTie[g] = 1;
        d.CsOrTieSubCode[g] = 5;
        d.PulpwoodThresholdDbh[g] = 4.6f;
        d.PulpwoodMinTopDiameter[g] = 3.7f;
        d.PulpwoodMaxEndDiameter[g] = 18.8f;
        d.PulpwoodBoltLength[g] = 5.25f;
        d.CalculatePulpwood[g] = 1;
        d.PulpwoodHeightUsable[g] = 1;
        d.WeightPerCubicUnit[g] = 55.5f;
        d.WeightPerCord[g] = 5200.5f + f;
        d.StumpHeight[g] = 0.8f;
        d.GroupDiameters1[g] = 1.5f;
        d.GroupDiameters2[g] = 2.5f;
        d.GroupDiameters3[g] = 3.5f;
        d.GroupDiameters4[g] = 4.5f;
        d.GroupDiameters5[g] = 5.5f + f;
        d.HeightRecordTopDiameter[g] = 4.0f + f / 100;
        d.SawlogPrice[g] = 250.25f + f;
        d.PeelerPrice[g] = 180.5f;
        d.CsOrTiePrice[g] = 90.75f;
        d.PulpwoodPrice[g] = 12.5f;
        d.SawlogPriceUnit[g] = 1;
        d.PeelerPriceUnit[g] = 2;
        d.CsOrTiePriceUnit[g] = 0;
        d.PulpwoodPriceUnit[g] = 4;
        for (int p = 0; p < 4; ++p) {
            d.ProductPrices2[p][g] = 10.0f * (p + 1) + f;
            d.ProductPriceUnits2[p][g] = static_cast<std::int16_t>(p + 1);
            d.ProductTopLimits[p][g] = 3.0f + p;
            d.ProductIntegers1[p][g] = -p - g;
            d.ProductIntegers2[p][g] = 100000 + p;
            d.ProductWeightPerCubicUnit[p][g] = 50.0f + p;
            d.ProductWeightPerCord[p][g] = 5000.0f + p;
            d.ProductGirardFormClass[p][g] = 78.0f + p;
            d.ProductStumpHeight[p][g] = 0.5f + p / 10.0f;
        }
        for (int i = 0; i < 20; ++i) {
            d.PriceTableAUnits[i][g] = static_cast<std::uint8_t>(i % 5);
            d.PriceTableA[i][g] = 1.25f * i + f;
            d.PriceTableBUnits[i][g] = static_cast<std::uint8_t>(4 - i % 5);
            d.PriceTableB[i][g] = 2.5f * i;
        }
        d.GroupVolumeFlags[g] = static_cast<std::uint16_t>(0xA000 + g);
        d.GroupTenths1[g] = 0.7f;  // sits below 0.7 as a float
        d.GroupTenths2[g] = 1.3f;
        d.GroupTenths3[g] = 2.9f;
        d.GroupTenths4[g] = 0.1f * (g % 50);
        float* small[12] = {&d.GroupSmallValues1[g], &d.GroupSmallValues2[g],  &d.GroupSmallValues3[g],
                            &d.GroupSmallValues4[g], &d.GroupSmallValues5[g],  &d.GroupSmallValues6[g],
                            &d.GroupSmallValues7[g], &d.GroupSmallValues8[g],  &d.GroupSmallValues9[g],
                            &d.GroupSmallValues10[g], &d.GroupSmallValues11[g], &d.GroupSmallValues12[g]};
        for (int i = 0; i < 12; ++i) *small[i] = static_cast<float>(i + g % 7);
        d.GroupCodes1[g] = 11; d.GroupCodes2[g] = 12; d.GroupCodes3[g] = 13;
        d.GroupCodes4[g] = 14; d.GroupCodes5[g] = 15; d.GroupCodes6[g] = 200;
        d.GroupCodes7[g] = static_cast<std::int16_t>(1000 + g);
        d.GroupValues1[g] = 1; d.GroupValues2[g] = 2; d.GroupValues3[g] = 3; d.GroupValues4[g] = 4;
        d.GroupValues5[g] = 5; d.GroupValues6[g] = 6; d.GroupValues7[g] = 7; d.GroupValues8[g] = 250;
        d.GroupMerchHeightAdjustment[g] = 1;
        d.GroupMissingHeightProcedure[g] = 1;
        d.GroupFloats1[g] = 0.25f; d.GroupFloats2[g] = -1.5f; d.GroupFloats3[g] = 3e5f; d.GroupFloats4[g] = f;
        d.GroupBytes1[g] = 1; d.GroupBytes2[g] = 2; d.GroupBytes3[g] = 3; d.GroupBytes4[g] = 255;
        d.GroupLengthLimits1[g] = 16.5f; d.GroupLengthLimits2[g] = 24.1f;
        d.GroupLengthLimits3[g] = 32.3f; d.GroupLengthLimits4[g] = 40.0f;
        d.GroupLength[g] = 33.3f;
        d.GroupWord[g] = static_cast<std::int16_t>(-g);
        d.GroupLengths1[g] = 8; d.GroupLengths2[g] = 10; d.GroupLengths3[g] = 12; d.GroupLengths4[g] = 14;
        d.GroupByte[g] = static_cast<std::uint8_t>(g);
    }
    d.SuppressEnglishVolumeUnits = 1;
    d.CountryCode = 44;
}

// The records of a stored block with their name records cut out.
std::string WithoutNameRecords(const std::string& bytes) {
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nameLen = 1 + static_cast<unsigned char>(bytes[pos]);
        out += bytes.substr(pos + nameLen, kRecordBytes - kNameRecordBytes);
        pos += nameLen + kRecordBytes - kNameRecordBytes;
    }
    return out;
}

class GroupRecordsBlockTest : public BlockTest {};

TEST_F(GroupRecordsBlockTest, FilledDocumentReadsBackIdentical) {
    auto src = LoadingDoc();
    FillGroups(*src);
    const std::string bytes = Store(*src, kBlock);
    SuppressEnglishVUs = 0;
    CountryCode = 0;
    auto dst = LoadingDoc();
    EXPECT_EQ(Load(*dst, bytes, kBlock), 0u);
    // Storing the loaded document gives the same record bytes: every element
    // came back (the name records are checked by their texts below).
    EXPECT_EQ(WithoutNameRecords(Store(*dst, kBlock)), WithoutNameRecords(bytes));
    for (int g : {0, 1, 117, 199}) {
        EXPECT_EQ(dst->GroupNames[g], src->GroupNames[g]);
        EXPECT_EQ(dst->GroupTexts1[g], src->GroupTexts1[g]);
        EXPECT_EQ(dst->GroupTexts3[g], src->GroupTexts3[g]);
    }
    EXPECT_EQ(dst->GroupNames[17], "Group 17");
    EXPECT_EQ(dst->GroupTexts4[17], "");
    EXPECT_EQ(dst->GroupTexts4[18], "t4");
    EXPECT_FLOAT_EQ(dst->GroupTenths1[3], 0.7f);
    EXPECT_FLOAT_EQ(dst->GroupTenths4[49], 4.9f);
    EXPECT_EQ(dst->SawlogSubCode[63], 63);
    EXPECT_EQ(dst->GroupCodes7[199], 1199);
    EXPECT_FLOAT_EQ(dst->PriceTableB[19][5], 47.5f);
    EXPECT_EQ(SuppressEnglishVUs, 1);
    EXPECT_EQ(CountryCode, 44);
    // The store sets the per-product height-record top diameters to the group's.
    for (int p = 0; p < 4; ++p) EXPECT_FLOAT_EQ(src->ProductHeightRecordTopDiameter[p][150], 5.5f);
}

// What a report leaves out follows the loaded document's own switch, whichever
// document was open before it (the program-wide value a reset starts from).
TEST_F(GroupRecordsBlockTest, SuppressionWordFollowsTheLoadedDocumentsSwitch) {
    struct Case { int programWide; int documentSwitch; std::uint32_t word; };
    for (const Case c : {Case{0, 1, 0x23C40u}, Case{1, 0, 0u}, Case{1, 1, 0x23C40u}, Case{0, 0, 0u}}) {
        SCOPED_TRACE(testing::Message() << "program-wide " << c.programWide << ", document " << c.documentSwitch);
        SuppressEnglishVUs = c.documentSwitch;
        auto src = LoadingDoc();
        src->SuppressEnglishVolumeUnits = c.documentSwitch;
        const std::string bytes = Store(*src, kBlock);
        SuppressEnglishVUs = c.programWide;
        auto dst = LoadingDoc();
        ASSERT_EQ(Load(*dst, bytes, kBlock), 0u);
        EXPECT_EQ(dst->SuppressionWord, c.word);
        EXPECT_EQ(SuppressEnglishVUs, c.documentSwitch);
    }
}

TEST_F(GroupRecordsBlockTest, RecordLayoutBytes) {
    auto doc = LoadingDoc();
    for (int g = 0; g < 200; ++g) {
        doc->GroupNames[g].clear();
        for (auto* t : {&doc->GroupTexts1, &doc->GroupTexts2, &doc->GroupTexts3, &doc->GroupTexts4,
                        &doc->GroupTexts5, &doc->GroupTexts6, &doc->GroupTexts7, &doc->GroupTexts8,
                        &doc->GroupTexts9, &doc->GroupTexts10, &doc->GroupTexts11, &doc->GroupTexts12})
            (*t)[g].clear();
    }
    doc->GroupTexts5[1] = "E";
    doc->GroupTexts9[1] = "I";
    doc->CalculateSawlog[0] = 1;
    doc->SawlogHeightUsable[0] = 1;
    doc->SawlogSubCode[0] = 0x2A;
    doc->PulpwoodHeightUsable[0] = 1;
    doc->CalculatePulpwood[0] = 0;
    doc->SawlogPriceUnit[0] = 3;
    doc->PeelerPriceUnit[0] = 5;
    doc->GroupTenths1[0] = 2.35f;
    doc->GroupSmallValues1[0] = 4.51f;
    doc->GroupCodes1[0] = 0x1FE;
    doc->GroupValues1[0] = 6.6f;
    doc->GroupCodes7[0] = 0x1234;
    doc->GroupValues8[0] = 9.52f;
    doc->StumpHeight[0] = 1.25f;
    doc->ProductStumpHeight[2][0] = 0.75f;
    doc->GroupByte[0] = 0x5A;
    const std::string b = Store(*doc, kBlock);
    ASSERT_EQ(b.size(), 200 * kRecordBytes + 2);

    EXPECT_EQ(b.substr(0, kNameRecordBytes), std::string("\x0E\t\t\t\t\f\f\f\f\f\f\f\f\f\f", 15));
    EXPECT_EQ(b.substr(kRecordBytes, kNameRecordBytes + 2), std::string("\x10\t\t\t\t\f" "E\f\f\f\f\f" "I\f\f\f\f", 17));
    EXPECT_EQ(At<std::uint16_t>(b, kNameRecordBytes + 20), 1 | 2 | (0x2A << 2));  // sawlog word
    EXPECT_EQ(At<std::uint16_t>(b, kNameRecordBytes + 74), 2);                     // pulpwood word
    EXPECT_FLOAT_EQ(At<float>(b, kNameRecordBytes + 84), 1.25f);                   // stump height
    EXPECT_EQ(At<std::uint16_t>(b, kNameRecordBytes + 136), 3);                    // sawlog unit twice
    EXPECT_EQ(At<std::uint16_t>(b, kNameRecordBytes + 138), 3);
    EXPECT_EQ(At<std::uint16_t>(b, kNameRecordBytes + 140), 5);
    EXPECT_EQ(At<std::uint16_t>(b, kElem46), 23);                                   // 2.35 -> 23 tenths
    EXPECT_EQ(At<std::uint8_t>(b, kElem46 + 8), 5);                                 // 4.51 + 0.49
    EXPECT_EQ(At<std::uint8_t>(b, kElem46 + 20), 0xFE);                             // low byte of the code
    EXPECT_EQ(At<std::uint8_t>(b, kElem46 + 21), 7);                                // 6.6 + 0.49
    EXPECT_EQ(At<std::uint16_t>(b, kElem46 + 32), 0x1234);
    EXPECT_EQ(At<std::uint8_t>(b, kElem46 + 35), 10);                               // 9.52 + 0.49
    EXPECT_FLOAT_EQ(At<float>(b, kElem58 + 8), 0.75f);
    EXPECT_EQ(At<std::uint8_t>(b, kElem61 + 16), 0x5A);
}

// Older files, made from the current record by cutting the elements they lack.
struct OlderCase {
    const char* name;
    const char* version;
    std::uint16_t dataLevel;
    bool cutFrom32;   // QV01: elements 32 and later absent
    bool cutStump;    // QV01 to QV03: elements 58 to 60 absent
    bool cutLengths;  // data level up to 7: elements 61 and 62 absent
};

TEST_F(GroupRecordsBlockTest, OlderVersionsAndLevelsDeriveWhatTheyLack) {
    const OlderCase cases[] = {
        {"QV01", "QV01", 10, true, true, true},  {"QV03", "QV03", 10, false, true, false},
        {"QV07", "QV07", 10, false, false, false}, {"level 7", "QV08", 7, false, false, true},
        {"level 4", "QV08", 4, false, false, true}, {"level 0", "QV08", 0, false, false, true},
    };
    auto src = LoadingDoc();
    FillGroups(*src);
    const auto reset = LoadingDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        const std::string full = Store(*src, kBlock);
        // Slice group by group: name record lengths differ per group.
        std::size_t pos = 0;
        for (int g = 0; g < 200; ++g) {
            const std::size_t nameLen = 1 + static_cast<unsigned char>(full[pos]);
            const std::size_t e32 = pos + nameLen + 146;
            const std::size_t e58 = e32 + 428, e61 = e32 + 454, end = e32 + 471;
            std::string rec = full.substr(pos, (c.cutFrom32 ? e32 : c.cutStump ? e58 : end) - pos);
            if (!c.cutFrom32 && c.cutStump) rec += full.substr(e61, (c.cutLengths ? e61 : end) - e61);
            else if (!c.cutFrom32 && c.cutLengths) rec = full.substr(pos, e61 - pos);
            file += rec;
            pos = end;
        }
        auto d = LoadingDoc(MakeDocumentTag(*reinterpret_cast<const char(*)[5]>(c.version)), c.dataLevel);
        ASSERT_NO_THROW(EXPECT_EQ(Load(*d, file, kBlock), 0u));
        const int g = 42;
        EXPECT_EQ(d->GroupNames[g], "Group 42");
        EXPECT_FLOAT_EQ(d->SawlogPrice[g], src->SawlogPrice[g]);
        const bool qv01 = std::string(c.version) == "QV01";
        const bool upToQv03 = qv01 || std::string(c.version) == "QV03";
        const bool upToQv07 = std::string(c.version) != "QV08";
        if (qv01) {
            // Top limits from the pulpwood top, lowered to each product's top.
            EXPECT_FLOAT_EQ(d->ProductTopLimits[0][g], 3.7f);
            EXPECT_FLOAT_EQ(d->ProductTopLimits[3][g], 3.7f);
            for (int p = 0; p < 4; ++p) {
                EXPECT_FLOAT_EQ(d->ProductPrices2[p][g], 12.5f);
                EXPECT_EQ(d->ProductPriceUnits2[p][g], 4);
            }
            EXPECT_FLOAT_EQ(d->GroupTenths1[g], reset->GroupTenths1[g]);
        } else {
            EXPECT_FLOAT_EQ(d->ProductTopLimits[3][g], 6.0f);
            EXPECT_EQ(d->ProductIntegers2[1][g], 100001);
        }
        for (int p = 0; p < 4; ++p)
            EXPECT_FLOAT_EQ(d->ProductStumpHeight[p][g], upToQv03 ? 0.8f : src->ProductStumpHeight[p][g]);
        if (upToQv07) {
            EXPECT_EQ(d->PriceTableAUnits[0][g], 1);
            EXPECT_EQ(d->PriceTableAUnits[1][g], 2);
            EXPECT_EQ(d->PriceTableAUnits[9][g], 0);
            EXPECT_EQ(d->PriceTableAUnits[14][g], 2);
            EXPECT_EQ(d->PriceTableAUnits[19][g], 1);
            for (int run = 0; run < 4; ++run) {
                EXPECT_FLOAT_EQ(d->PriceTableA[run * 5][g], src->SawlogPrice[g]);
                EXPECT_FLOAT_EQ(d->PriceTableA[run * 5 + 1][g], 180.5f);
                EXPECT_FLOAT_EQ(d->PriceTableA[run * 5 + 4][g], 90.75f);
            }
        } else {
            EXPECT_FLOAT_EQ(d->PriceTableA[7][g], src->PriceTableA[7][g]);
        }
        if (c.cutLengths) {
            EXPECT_FLOAT_EQ(d->GroupLengths2[g], reset->GroupLengths2[g]);
            EXPECT_EQ(d->GroupByte[g], reset->GroupByte[g]);
        } else {
            EXPECT_FLOAT_EQ(d->GroupLengths2[g], 10.0f);
            EXPECT_EQ(d->GroupByte[g], 42);
        }
        if (!qv01 && c.dataLevel <= 4) {
            EXPECT_FLOAT_EQ(d->PeelerMaxEndDiameter[g], 30.0f);
            for (int p = 0; p < 4; ++p) {
                EXPECT_FLOAT_EQ(d->ProductWeightPerCubicUnit[p][g], 55.5f);
                EXPECT_FLOAT_EQ(d->ProductWeightPerCord[p][g], 5242.5f);
                EXPECT_FLOAT_EQ(d->ProductGirardFormClass[p][g], src->GroupGirardFormClass[g]);
            }
        } else if (!qv01) {
            EXPECT_FLOAT_EQ(d->PeelerMaxEndDiameter[g], 70.0f);
            EXPECT_FLOAT_EQ(d->ProductWeightPerCord[2][g], 5002.0f);
        }
        if (c.dataLevel == 0) {
            for (int p = 0; p < 4; ++p) {
                EXPECT_FLOAT_EQ(d->ProductPrices2[p][g], 12.5f);
                EXPECT_EQ(d->ProductPriceUnits2[p][g], 4);
            }
        }
    }
}

TEST_F(GroupRecordsBlockTest, LegacyKindReadsWordsAndLacksCountryAndSecondPriceTable) {
    // A legacy QV02 record: the name, elements 2 to 27 with two WORDs, no
    // elements 28 and 29, prices; then elements 32 to 60 without 39 and 40,
    // with WORD form classes, height-record top diameters and stump tenths.
    std::string file;
    {
        CArchive ar(&file);
        for (int g = 0; g < 200; ++g) {
            ar << std::string("Legacy\tA");
            ar << std::uint16_t{78};                                  // Girard form class
            for (int i = 0; i < 4; ++i) ar << 10.0f + i;              // sawlog
            ar << std::uint16_t{1};
            for (int i = 0; i < 4; ++i) ar << 20.0f + i;              // peeler
            ar << std::uint16_t{0};
            for (int i = 0; i < 4; ++i) ar << 30.0f + i;              // chip-n-saw
            ar << std::uint16_t{0};
            for (int i = 0; i < 4; ++i) ar << 40.0f + i;              // pulpwood
            ar << std::uint16_t{1};
            ar << 50.0f << 5000.0f << 1.0f;
            for (int i = 0; i < 5; ++i) ar << 1.0f;
            ar << std::uint16_t{6};                                   // height-record top diameter
            ar << 100.0f << 80.0f << 60.0f << 10.0f;
            for (int i = 0; i < 5; ++i) ar << std::uint16_t{2};
            for (int i = 0; i < 4; ++i) ar << 5.0f;                   // 32
            for (int i = 0; i < 4; ++i) ar << std::uint16_t{2};       // 33
            for (int i = 0; i < 4; ++i) ar << 4.0f;                   // 34
            for (int i = 0; i < 8; ++i) ar << std::uint32_t{0};       // 35, 36
            for (int i = 0; i < 20; ++i) ar << std::uint8_t{1};       // 37
            for (int i = 0; i < 20; ++i) ar << 7.0f;                  // 38
            for (int i = 0; i < 10; ++i) ar << 45.0f;                 // 41, 42, 43
            for (int i = 0; i < 4; ++i) ar << std::uint16_t{80};      // 44 as WORDs
            ar << std::uint16_t{0};                                   // 45
            for (int i = 0; i < 19; ++i) ar << std::uint16_t{0};      // 46 to 49 (tenths 0)
            ar << std::uint8_t{0} << std::uint8_t{0};                 // 50, 51
            for (int i = 0; i < 4; ++i) ar << 0.0f;                   // 52
            for (int i = 0; i < 4; ++i) ar << std::uint8_t{0};        // 53
            for (int i = 0; i < 5; ++i) ar << 20.0f;                  // 54, 55
            for (int i = 0; i < 4; ++i) ar << std::uint16_t{5};       // 56 as WORDs
            ar << std::uint16_t{0};                                   // 57
            for (int i = 0; i < 4; ++i) ar << std::uint16_t{15};      // 58: tenths
            for (int i = 0; i < 5; ++i) ar << std::uint16_t{0};       // 59, 60
            for (int i = 0; i < 4; ++i) ar << std::uint16_t{12};      // 61 as WORDs
            ar << std::uint8_t{3};                                    // 62
        }
        ar.Close();
    }
    SuppressEnglishVUs = 5;
    CountryCode = 6;
    auto d = LoadingDoc(kTagQV08, 8, kTagEZQV);
    EXPECT_EQ(Load(*d, file, kBlock), 0u);
    EXPECT_EQ(d->GroupNames[9], "Legacy");
    EXPECT_EQ(d->GroupTexts1[9], "A");
    EXPECT_FLOAT_EQ(d->GroupGirardFormClass[9], 78.0f);
    EXPECT_FLOAT_EQ(d->HeightRecordTopDiameter[9], 6.0f);
    EXPECT_FLOAT_EQ(d->ProductGirardFormClass[3][9], 80.0f);
    EXPECT_FLOAT_EQ(d->ProductHeightRecordTopDiameter[1][9], 5.0f);
    EXPECT_FLOAT_EQ(d->ProductStumpHeight[2][9], 1.5f);
    EXPECT_FLOAT_EQ(d->GroupLengths4[9], 12.0f);
    EXPECT_EQ(d->GroupByte[9], 3);
    EXPECT_EQ(SuppressEnglishVUs, 5);  // the legacy file has no switch or country
    EXPECT_EQ(CountryCode, 6);
}

TEST_F(GroupRecordsBlockTest, UnsetTenthsAndShortLengthLimits) {
    auto src = LoadingDoc();
    FillGroups(*src);
    src->GroupLengthLimits2[5] = 8.0f;
    std::string bytes = Store(*src, kBlock);
    // Group 0's first tenths WORD 1 marks values never set.
    PutAt<std::uint16_t>(bytes, 1 + static_cast<unsigned char>(bytes[0]) + 146 + 330, 1);
    auto d = LoadingDoc();
    const auto reset = LoadingDoc();
    EXPECT_EQ(Load(*d, bytes, kBlock), 0u);
    EXPECT_FLOAT_EQ(d->GroupTenths2[0], reset->GroupTenths2[0]);
    EXPECT_FLOAT_EQ(d->GroupSmallValues3[0], reset->GroupSmallValues3[0]);
    EXPECT_EQ(d->GroupCodes7[0], reset->GroupCodes7[0]);
    EXPECT_FLOAT_EQ(d->GroupValues8[0], reset->GroupValues8[0]);
    EXPECT_EQ(d->GroupMerchHeightAdjustment[0], 1);  // the elements after them still line up
    EXPECT_FLOAT_EQ(d->GroupFloats3[0], 3e5f);
    EXPECT_FLOAT_EQ(d->GroupTenths2[1], 1.3f);
    EXPECT_FLOAT_EQ(d->GroupLengthLimits2[5], 9999.0f);
    EXPECT_FLOAT_EQ(d->GroupLengthLimits2[6], 24.1f);
}

TEST_F(GroupRecordsBlockTest, ConvertingLoadRoundsToMetricDisplayPrecision) {
    auto src = LoadingDoc();
    FillGroups(*src);
    src->SawlogThresholdDbh[3] = 10.03f;
    src->SawlogLogLength[3] = 16.3f;
    src->ProductTopLimits[0][3] = 2.0f;  // below the height-record top diameter
    const std::string bytes = Store(*src, kBlock);

    MeasurementSystem = 1;
    auto d = LoadingDoc(kTagQV08, 10, kTagEZEN);
    d->ConvertingUnits = 1;
    d->SourceUnitSystem = 0;
    EXPECT_EQ(Load(*d, bytes, kBlock), 0u);
    // 10.03 in = 25.476 cm shows as 25.5 cm; 16.3 ft = 49.68 dm shows as 49.7 dm.
    EXPECT_NEAR(d->SawlogThresholdDbh[3], 25.5 / 2.54, 1e-4);
    EXPECT_NEAR(d->SawlogLogLength[3], 4.97 / 0.3048, 1e-4);
    // Top limits are raised to the height-record top diameters, and the pulpwood
    // top follows the first of them.
    EXPECT_GE(d->ProductTopLimits[0][3], d->ProductHeightRecordTopDiameter[0][3] - 1e-6f);
    EXPECT_FLOAT_EQ(d->PulpwoodMinTopDiameter[3], d->ProductTopLimits[0][3]);
    EXPECT_LE(d->ProductTopLimits[3][3], d->SawlogMinTopDiameter[3]);
}

TEST_F(GroupRecordsBlockTest, DamagedInputFailsCleanly) {
    auto src = LoadingDoc();
    FillGroups(*src);
    const std::string bytes = Store(*src, kBlock);
    ExpectTruncationsFail(bytes, kBlock);

    auto d = LoadingDoc();
    d->FileLayout.GroupCount = 201;
    EXPECT_THROW(Load(*d, bytes, kBlock), CArchiveException);
    // A name record whose length runs past the end of the file.
    std::string bad = bytes.substr(0, 100);
    bad[0] = '\xFF';
    bad[1] = '\x00';
    bad[2] = '\x7F';
    auto e = LoadingDoc();
    EXPECT_THROW(Load(*e, bad, kBlock), CArchiveException);
}

}  // namespace
