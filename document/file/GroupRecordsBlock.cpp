// The species-group records of the document file: one record per group,
// written element by element.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/StratifyOptions.h"
#include "platform/Archive.h"

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

constexpr char kTab = '\t';
constexpr char kFormFeed = '\f';

bool VersionAtMost(const CQuorvelDoc& doc, const char (&tag)[5]) {
    return doc.LoadedVersionTag <= MakeDocumentTag(tag);
}

bool LegacyKind(const CQuorvelDoc& doc) { return doc.LoadedKindTag == kTagEZQV; }

// The integer part of ten times a value. A value loaded as w / 10 may sit a
// hair below the tenth it came from (0.7f is 0.69999998...), so values within
// a ten-thousandth of the next tenth count as that tenth; otherwise a saved
// document would lose a tenth on every save.
u16 TenthsWord(float value) {
    return static_cast<u16>(static_cast<std::int32_t>(std::trunc(static_cast<double>(value) * 10.0 + 1e-4)));
}

u8 RoundedByte(float value) {
    return static_cast<u8>(static_cast<std::int32_t>(static_cast<double>(value) + 0.49));
}

std::string BuildGroupNameRecord(const CQuorvelDoc& d, int g) {
    std::string r = d.GroupNames[g];
    r += kTab; r += d.GroupTexts1[g];
    r += kTab; r += d.GroupTexts2[g];
    r += kTab; r += d.GroupTexts3[g];
    r += kTab; r += d.GroupTexts4[g];
    r += kFormFeed; r += d.GroupTexts5[g];
    r += kFormFeed; r += d.GroupTexts6[g];
    r += kFormFeed; r += d.GroupTexts7[g];
    r += kFormFeed; r += d.GroupTexts8[g];
    r += kFormFeed;
    r += kFormFeed; r += d.GroupTexts9[g];
    r += kFormFeed; r += d.GroupTexts10[g];
    r += kFormFeed; r += d.GroupTexts11[g];
    r += kFormFeed; r += d.GroupTexts12[g];
    r += kFormFeed;
    return r;
}

u16 ProductWord(std::int32_t calculate, std::uint8_t heightUsable, std::uint8_t subCode) {
    return static_cast<u16>((calculate & 1) | ((heightUsable & 1) << 1) | ((subCode & 0x3F) << 2));
}

void StoreGroup(CQuorvelDoc& d, CArchive& ar, int g) {
    ar << BuildGroupNameRecord(d, g);
    ar << d.GroupGirardFormClass[g];
    ar << d.SawlogThresholdDbh[g] << d.SawlogMinTopDiameter[g] << d.SawlogMaxEndDiameter[g] << d.SawlogLogLength[g];
    ar << ProductWord(d.CalculateSawlog[g], d.SawlogHeightUsable[g], d.SawlogSubCode[g]);
    ar << d.PeelerThresholdDbh[g] << d.PeelerMinTopDiameter[g] << d.PeelerMaxEndDiameter[g] << d.PeelerLogLength[g];
    ar << ProductWord(d.CalculatePeeler[g], 0, d.PeelerSubCode[g]);
    ar << d.CsOrTieThresholdDbh[g] << d.CsOrTieMinTopDiameter[g] << d.CsOrTieMaxEndDiameter[g] << d.CsOrTieLogLength[g];
    ar << ProductWord(d.CalculateCsOrTie[g], 0, d.CsOrTieSubCode[g]);
    ar << d.PulpwoodThresholdDbh[g] << d.PulpwoodMinTopDiameter[g] << d.PulpwoodMaxEndDiameter[g]
       << d.PulpwoodBoltLength[g];
    ar << ProductWord(d.CalculatePulpwood[g], d.PulpwoodHeightUsable[g], 0);
    ar << d.WeightPerCubicUnit[g] << d.WeightPerCord[g] << d.StumpHeight[g];
    ar << d.GroupDiameters1[g] << d.GroupDiameters2[g] << d.GroupDiameters3[g] << d.GroupDiameters4[g]
       << d.GroupDiameters5[g];
    ar << d.HeightRecordTopDiameter[g];
    ar << static_cast<u32>(d.SuppressEnglishVolumeUnits) << static_cast<u32>(d.CountryCode);
    ar << d.SawlogPrice[g] << d.PeelerPrice[g] << d.CsOrTiePrice[g] << d.PulpwoodPrice[g];
    ar << d.SawlogPriceUnit[g] << d.SawlogPriceUnit[g] << d.PeelerPriceUnit[g] << d.CsOrTiePriceUnit[g]
       << d.PulpwoodPriceUnit[g];

    // From here on the elements of version QV02 and later.
    for (int p = 0; p < 4; ++p) d.ProductHeightRecordTopDiameter[p][g] = d.HeightRecordTopDiameter[g];
    for (int p = 0; p < 4; ++p) ar << d.ProductPrices2[p][g];
    for (int p = 0; p < 4; ++p) ar << d.ProductPriceUnits2[p][g];
    for (int p = 0; p < 4; ++p) ar << d.ProductTopLimits[p][g];
    for (int p = 0; p < 4; ++p) ar << d.ProductIntegers1[p][g];
    for (int p = 0; p < 4; ++p) ar << d.ProductIntegers2[p][g];
    for (int i = 0; i < 20; ++i) ar << d.PriceTableAUnits[i][g];
    for (int i = 0; i < 20; ++i) ar << d.PriceTableA[i][g];
    for (int i = 0; i < 20; ++i) ar << d.PriceTableBUnits[i][g];
    for (int i = 0; i < 20; ++i) ar << d.PriceTableB[i][g];
    for (int p = 0; p < 4; ++p) ar << d.ProductWeightPerCubicUnit[p][g];
    for (int p = 0; p < 4; ++p) ar << d.ProductWeightPerCord[p][g];
    ar << 0.0f << 0.0f;
    for (int p = 0; p < 4; ++p) ar << d.ProductGirardFormClass[p][g];
    ar << d.GroupVolumeFlags[g];
    ar << TenthsWord(d.GroupTenths1[g]) << TenthsWord(d.GroupTenths2[g]) << TenthsWord(d.GroupTenths3[g])
       << TenthsWord(d.GroupTenths4[g]);
    const float* small[12] = {&d.GroupSmallValues1[g], &d.GroupSmallValues2[g],  &d.GroupSmallValues3[g],
                              &d.GroupSmallValues4[g], &d.GroupSmallValues5[g],  &d.GroupSmallValues6[g],
                              &d.GroupSmallValues7[g], &d.GroupSmallValues8[g],  &d.GroupSmallValues9[g],
                              &d.GroupSmallValues10[g], &d.GroupSmallValues11[g], &d.GroupSmallValues12[g]};
    for (const float* v : small) ar << RoundedByte(*v);
    const std::int16_t* codes[6] = {&d.GroupCodes1[g], &d.GroupCodes2[g], &d.GroupCodes3[g],
                                    &d.GroupCodes4[g], &d.GroupCodes5[g], &d.GroupCodes6[g]};
    const float* values[6] = {&d.GroupValues1[g], &d.GroupValues2[g], &d.GroupValues3[g],
                              &d.GroupValues4[g], &d.GroupValues5[g], &d.GroupValues6[g]};
    for (int i = 0; i < 6; ++i) ar << static_cast<u8>(*codes[i] & 0xFF) << RoundedByte(*values[i]);
    ar << static_cast<u16>(d.GroupCodes7[g]) << RoundedByte(d.GroupValues7[g]) << RoundedByte(d.GroupValues8[g]);
    ar << u8{0} << u8{0};
    ar << d.GroupMerchHeightAdjustment[g] << d.GroupMissingHeightProcedure[g];
    ar << d.GroupFloats1[g] << d.GroupFloats2[g] << d.GroupFloats3[g] << d.GroupFloats4[g];
    ar << d.GroupBytes1[g] << d.GroupBytes2[g] << d.GroupBytes3[g] << d.GroupBytes4[g];
    ar << d.GroupLengthLimits1[g] << d.GroupLengthLimits2[g] << d.GroupLengthLimits3[g] << d.GroupLengthLimits4[g];
    ar << d.GroupLength[g];
    for (int p = 0; p < 4; ++p) ar << d.ProductHeightRecordTopDiameter[p][g];
    ar << u16{0};
    for (int p = 0; p < 4; ++p) ar << d.ProductStumpHeight[p][g];
    ar << d.GroupWord[g];
    for (int i = 0; i < 4; ++i) ar << u16{0};
    ar << d.GroupLengths1[g] << d.GroupLengths2[g] << d.GroupLengths3[g] << d.GroupLengths4[g];
    ar << d.GroupByte[g];
}

// A FLOAT, or in a legacy-kind file a WORD holding the integer value.
float ReadFloatOrWord(CArchive& ar, bool legacy, float divisor = 1.0f) {
    if (legacy) {
        u16 w = 0;
        ar >> w;
        return static_cast<float>(w) / divisor;
    }
    float f = 0.0f;
    ar >> f;
    return f;
}

void LoadGroup(CQuorvelDoc& d, CArchive& ar, int g) {
    const bool legacy = LegacyKind(d);
    const bool conv = d.ConvertingUnits == 1;
    const bool qv02 = !VersionAtMost(d, "QV01");
    const unsigned dataLevel = d.DataLevel;
    auto cf = [&](float& v, int kind, int decimals, int metricDecimals = -1) {
        if (conv) d.ConvertFloatFieldUnits(&v, kind, decimals, metricDecimals);
    };

    std::string record;
    ar >> record;
    d.ParseGroupNameRecord(record, g);
    d.GroupGirardFormClass[g] = ReadFloatOrWord(ar, legacy);
    u16 w = 0;
    ar >> d.SawlogThresholdDbh[g] >> d.SawlogMinTopDiameter[g] >> d.SawlogMaxEndDiameter[g] >> d.SawlogLogLength[g];
    ar >> w;
    d.CalculateSawlog[g] = w & 1;
    d.SawlogHeightUsable[g] = static_cast<u8>((w >> 1) & 1);
    d.SawlogSubCode[g] = static_cast<u8>((w >> 2) & 0x3F);
    ar >> d.PeelerThresholdDbh[g] >> d.PeelerMinTopDiameter[g] >> d.PeelerMaxEndDiameter[g] >> d.PeelerLogLength[g];
    ar >> w;
    d.CalculatePeeler[g] = w & 1;
    d.PeelerSubCode[g] = static_cast<u8>((w >> 2) & 0x3F);
    ar >> d.CsOrTieThresholdDbh[g] >> d.CsOrTieMinTopDiameter[g] >> d.CsOrTieMaxEndDiameter[g] >> d.CsOrTieLogLength[g];
    ar >> w;
    d.CalculateCsOrTie[g] = w & 1;
    d.CsOrTieSubCode[g] = static_cast<u8>((w >> 2) & 0x3F);
    ar >> d.PulpwoodThresholdDbh[g] >> d.PulpwoodMinTopDiameter[g] >> d.PulpwoodMaxEndDiameter[g] >>
        d.PulpwoodBoltLength[g];
    ar >> w;
    d.CalculatePulpwood[g] = w & 1;
    d.PulpwoodHeightUsable[g] = static_cast<u8>((w >> 1) & 1);
    ar >> d.WeightPerCubicUnit[g] >> d.WeightPerCord[g] >> d.StumpHeight[g];
    ar >> d.GroupDiameters1[g] >> d.GroupDiameters2[g] >> d.GroupDiameters3[g] >> d.GroupDiameters4[g] >>
        d.GroupDiameters5[g];
    d.HeightRecordTopDiameter[g] = ReadFloatOrWord(ar, legacy);
    if (!legacy) {
        u32 suppress = 0, country = 0;
        ar >> suppress >> country;
        d.SuppressEnglishVolumeUnits = static_cast<std::int32_t>(suppress);
        d.CountryCode = static_cast<std::int32_t>(country);
        // The volumes the reports leave out follow the document's own switch,
        // not whatever the document open before it left program-wide.
        if (d.SuppressEnglishVolumeUnits == 1)
            d.SuppressionWord |= kUsVolumeUnitRows;
        else
            d.SuppressionWord &= ~kUsVolumeUnitRows;
        if (!d.IsWorkingCopy()) {
            ::SuppressEnglishVUs = d.SuppressEnglishVolumeUnits;
            ::CountryCode = d.CountryCode;
        }
    }
    ar >> d.SawlogPrice[g] >> d.PeelerPrice[g] >> d.CsOrTiePrice[g] >> d.PulpwoodPrice[g];
    ar >> d.SawlogPriceUnit[g] >> d.SawlogPriceUnit[g] >> d.PeelerPriceUnit[g] >> d.CsOrTiePriceUnit[g] >>
        d.PulpwoodPriceUnit[g];
    if (dataLevel <= 4) d.PeelerMaxEndDiameter[g] = 30.0f;
    // Elements 2 to 31.
    for (float* v : {&d.SawlogThresholdDbh[g], &d.SawlogMinTopDiameter[g], &d.SawlogMaxEndDiameter[g],
                     &d.PeelerThresholdDbh[g], &d.PeelerMinTopDiameter[g], &d.PeelerMaxEndDiameter[g],
                     &d.CsOrTieThresholdDbh[g], &d.CsOrTieMinTopDiameter[g], &d.CsOrTieMaxEndDiameter[g],
                     &d.PulpwoodThresholdDbh[g], &d.PulpwoodMinTopDiameter[g], &d.PulpwoodMaxEndDiameter[g],
                     &d.GroupDiameters1[g], &d.GroupDiameters2[g], &d.GroupDiameters3[g], &d.GroupDiameters4[g],
                     &d.GroupDiameters5[g], &d.HeightRecordTopDiameter[g]})
        cf(*v, 0, 1);
    cf(d.SawlogLogLength[g], 1, 1, 1);
    cf(d.PeelerLogLength[g], 1, 1, 1);
    cf(d.CsOrTieLogLength[g], 1, 1, 1);
    cf(d.PulpwoodBoltLength[g], 1, 2, 1);
    cf(d.WeightPerCubicUnit[g], 7, 2);
    cf(d.WeightPerCord[g], 6, 1);
    cf(d.StumpHeight[g], 1, 1);
    if (conv) {
        d.ConvertProductPriceUnits(&d.SawlogPrice[g], 0, d.SawlogPriceUnit[g]);
        d.ConvertProductPriceUnits(&d.PeelerPrice[g], 0, d.PeelerPriceUnit[g]);
        d.ConvertProductPriceUnits(&d.CsOrTiePrice[g], 0, d.CsOrTiePriceUnit[g]);
        d.ConvertProductPriceUnits(&d.PulpwoodPrice[g], 1, d.PulpwoodPriceUnit[g] - 3);
    }

    if (qv02) {
        for (int p = 0; p < 4; ++p) ar >> d.ProductPrices2[p][g];
        for (int p = 0; p < 4; ++p) ar >> d.ProductPriceUnits2[p][g];
        for (int p = 0; p < 4; ++p) ar >> d.ProductTopLimits[p][g];
        for (int p = 0; p < 4; ++p) ar >> d.ProductIntegers1[p][g];
        for (int p = 0; p < 4; ++p) ar >> d.ProductIntegers2[p][g];
        if (conv) {
            for (int p = 0; p < 4; ++p)
                d.ConvertProductPriceUnits(&d.ProductPrices2[p][g], 1,
                                           d.ProductPriceUnits2[p][g] - (p == 3 ? 3 : 0));
            for (int p = 0; p < 4; ++p) cf(d.ProductTopLimits[p][g], 0, 1);
        }
        if (dataLevel == 0) {
            for (int p = 0; p < 4; ++p) {
                d.ProductPrices2[p][g] = d.PulpwoodPrice[g];
                d.ProductPriceUnits2[p][g] = d.PulpwoodPriceUnit[g];
            }
        }
        for (int i = 0; i < 20; ++i) ar >> d.PriceTableAUnits[i][g];
        for (int i = 0; i < 20; ++i) {
            ar >> d.PriceTableA[i][g];
            if (conv) d.ConvertProductPriceUnits(&d.PriceTableA[i][g], 0, d.PriceTableAUnits[i][g]);
        }
        if (!legacy) {
            for (int i = 0; i < 20; ++i) ar >> d.PriceTableBUnits[i][g];
            for (int i = 0; i < 20; ++i) {
                ar >> d.PriceTableB[i][g];
                if (conv) d.ConvertProductPriceUnits(&d.PriceTableB[i][g], 0, d.PriceTableBUnits[i][g]);
            }
        }
        for (int p = 0; p < 4; ++p) ar >> d.ProductWeightPerCubicUnit[p][g];
        for (int p = 0; p < 4; ++p) ar >> d.ProductWeightPerCord[p][g];
        float reserved = 0.0f;
        ar >> reserved >> reserved;
        if (dataLevel <= 4) {
            for (int p = 0; p < 4; ++p) {
                d.ProductWeightPerCubicUnit[p][g] = d.WeightPerCubicUnit[g];
                d.ProductWeightPerCord[p][g] = d.WeightPerCord[g];
            }
        }
        for (int p = 0; p < 4; ++p) {
            cf(d.ProductWeightPerCubicUnit[p][g], 7, 2);
            cf(d.ProductWeightPerCord[p][g], 6, 1);
        }
        for (int p = 0; p < 4; ++p) d.ProductGirardFormClass[p][g] = ReadFloatOrWord(ar, legacy);
        if (dataLevel <= 4)
            for (int p = 0; p < 4; ++p) d.ProductGirardFormClass[p][g] = d.GroupGirardFormClass[g];
        ar >> d.GroupVolumeFlags[g];

        // Tenths, small values, codes and values: a first tenths WORD of 0 or
        // 1 marks a record whose values were never set; they keep the reset's.
        u16 firstTenths = 0;
        ar >> firstTenths;
        if (firstTenths <= 1) {
            u16 skip = 0;
            for (int i = 0; i < 9; ++i) ar >> skip;
        } else {
            u16 t2 = 0, t3 = 0, t4 = 0;
            ar >> t2 >> t3 >> t4;
            d.GroupTenths1[g] = firstTenths / 10.0f;
            d.GroupTenths2[g] = t2 / 10.0f;
            d.GroupTenths3[g] = t3 / 10.0f;
            d.GroupTenths4[g] = t4 / 10.0f;
            float* small[12] = {&d.GroupSmallValues1[g], &d.GroupSmallValues2[g],  &d.GroupSmallValues3[g],
                                &d.GroupSmallValues4[g], &d.GroupSmallValues5[g],  &d.GroupSmallValues6[g],
                                &d.GroupSmallValues7[g], &d.GroupSmallValues8[g],  &d.GroupSmallValues9[g],
                                &d.GroupSmallValues10[g], &d.GroupSmallValues11[g], &d.GroupSmallValues12[g]};
            for (float* v : small) {
                u8 b = 0;
                ar >> b;
                *v = b;
            }
        }
        if (firstTenths <= 1) {  // below 1.1
            u16 skip = 0;
            for (int i = 0; i < 8; ++i) ar >> skip;
        } else {
            std::int16_t* codes[6] = {&d.GroupCodes1[g], &d.GroupCodes2[g], &d.GroupCodes3[g],
                                      &d.GroupCodes4[g], &d.GroupCodes5[g], &d.GroupCodes6[g]};
            float* values[6] = {&d.GroupValues1[g], &d.GroupValues2[g], &d.GroupValues3[g],
                                &d.GroupValues4[g], &d.GroupValues5[g], &d.GroupValues6[g]};
            for (int i = 0; i < 6; ++i) {
                u8 code = 0, value = 0;
                ar >> code >> value;
                *codes[i] = code;
                *values[i] = value;
            }
            u16 code7 = 0;
            u8 v7 = 0, v8 = 0;
            ar >> code7 >> v7 >> v8;
            d.GroupCodes7[g] = static_cast<std::int16_t>(code7);
            d.GroupValues7[g] = v7;
            d.GroupValues8[g] = v8;
        }
        u8 reservedByte = 0;
        ar >> reservedByte >> reservedByte;
        ar >> d.GroupMerchHeightAdjustment[g] >> d.GroupMissingHeightProcedure[g];
        ar >> d.GroupFloats1[g] >> d.GroupFloats2[g] >> d.GroupFloats3[g] >> d.GroupFloats4[g];
        ar >> d.GroupBytes1[g] >> d.GroupBytes2[g] >> d.GroupBytes3[g] >> d.GroupBytes4[g];
        ar >> d.GroupLengthLimits1[g] >> d.GroupLengthLimits2[g] >> d.GroupLengthLimits3[g] >>
            d.GroupLengthLimits4[g];
        ar >> d.GroupLength[g];
        for (int p = 0; p < 4; ++p) d.ProductHeightRecordTopDiameter[p][g] = ReadFloatOrWord(ar, legacy);
        u16 reservedWord = 0;
        ar >> reservedWord;
        if (dataLevel <= 4)
            for (int p = 0; p < 4; ++p) d.ProductHeightRecordTopDiameter[p][g] = d.HeightRecordTopDiameter[g];
        for (float* v : {&d.GroupLengthLimits1[g], &d.GroupLengthLimits2[g], &d.GroupLengthLimits3[g],
                         &d.GroupLengthLimits4[g]}) {
            if (*v <= 8.0f) *v = 9999.0f;
            cf(*v, 1, 1);
        }
        cf(d.GroupLength[g], 1, 1);
        for (int p = 0; p < 4; ++p) cf(d.ProductHeightRecordTopDiameter[p][g], 0, 1);
    }

    if (!VersionAtMost(d, "QV03")) {
        for (int p = 0; p < 4; ++p) d.ProductStumpHeight[p][g] = ReadFloatOrWord(ar, legacy, 10.0f);
        for (int p = 0; p < 4; ++p) cf(d.ProductStumpHeight[p][g], 1, 1);
        ar >> d.GroupWord[g];
        u16 reservedWord = 0;
        for (int i = 0; i < 4; ++i) ar >> reservedWord;
    }
    if (qv02 && dataLevel >= 8) {
        for (float* v : {&d.GroupLengths1[g], &d.GroupLengths2[g], &d.GroupLengths3[g], &d.GroupLengths4[g]})
            *v = ReadFloatOrWord(ar, legacy);
        ar >> d.GroupByte[g];
        for (float* v : {&d.GroupLengths1[g], &d.GroupLengths2[g], &d.GroupLengths3[g], &d.GroupLengths4[g]})
            cf(*v, 1, 0);
    }

    // Values that older files lack, derived from the ones they have.
    if (!qv02) {
        for (int p = 0; p < 4; ++p) {
            d.ProductTopLimits[p][g] = d.PulpwoodMinTopDiameter[g];
            d.ProductPrices2[p][g] = d.PulpwoodPrice[g];
            d.ProductPriceUnits2[p][g] = d.PulpwoodPriceUnit[g];
        }
        d.ProductTopLimits[1][g] = std::min(d.ProductTopLimits[1][g], d.CsOrTieMinTopDiameter[g]);
        d.ProductTopLimits[2][g] = std::min(d.ProductTopLimits[2][g], d.PeelerMinTopDiameter[g]);
        d.ProductTopLimits[3][g] = std::min(d.ProductTopLimits[3][g], d.SawlogMinTopDiameter[g]);
    }
    if (VersionAtMost(d, "QV03"))
        for (int p = 0; p < 4; ++p) d.ProductStumpHeight[p][g] = d.StumpHeight[g];
    if (VersionAtMost(d, "QV07")) {
        auto unitByte = [](std::int16_t unit) { return static_cast<u8>(unit & 0xFF); };
        d.PriceTableAUnits[0][g] = unitByte(d.SawlogPriceUnit[g]);
        d.PriceTableAUnits[1][g] = unitByte(d.PeelerPriceUnit[g]);
        for (int i = 2; i <= 9; ++i) d.PriceTableAUnits[i][g] = unitByte(d.CsOrTiePriceUnit[g]);
        for (int i = 10; i <= 14; ++i) d.PriceTableAUnits[i][g] = unitByte(d.PeelerPriceUnit[g]);
        for (int i = 15; i <= 19; ++i) d.PriceTableAUnits[i][g] = unitByte(d.SawlogPriceUnit[g]);
        for (int run = 0; run < 4; ++run) {
            d.PriceTableA[run * 5 + 0][g] = d.SawlogPrice[g];
            d.PriceTableA[run * 5 + 1][g] = d.PeelerPrice[g];
            d.PriceTableA[run * 5 + 2][g] = d.CsOrTiePrice[g];
            d.PriceTableA[run * 5 + 3][g] = d.CsOrTiePrice[g];
            d.PriceTableA[run * 5 + 4][g] = d.CsOrTiePrice[g];
        }
    }
    if (conv) {
        for (int p = 0; p < 4; ++p)
            d.ProductTopLimits[p][g] = std::max(d.ProductTopLimits[p][g], d.ProductHeightRecordTopDiameter[p][g]);
        d.PulpwoodMinTopDiameter[g] = d.ProductTopLimits[0][g];
        d.ProductTopLimits[1][g] = std::min(d.ProductTopLimits[1][g], d.CsOrTieMinTopDiameter[g]);
        d.ProductTopLimits[2][g] = std::min(d.ProductTopLimits[2][g], d.PeelerMinTopDiameter[g]);
        d.ProductTopLimits[3][g] = std::min(d.ProductTopLimits[3][g], d.SawlogMinTopDiameter[g]);
    }
}

}  // namespace

void CQuorvelDoc::SerializeSpeciesGroupRecords(CArchive& ar) {
    if (ar.IsStoring()) {
        for (int g = 0; g < static_cast<int>(kGroupCapacity); ++g) StoreGroup(*this, ar, g);
        return;
    }
    const unsigned count = FileLayout.GroupCount;
    if (count > kGroupCapacity)
        throw CArchiveException(CArchiveException::badSchema, "species-group count above capacity");
    for (unsigned g = 0; g < count; ++g) LoadGroup(*this, ar, static_cast<int>(g));
}
