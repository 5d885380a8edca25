#pragma once
// Local regressions of a stratum (heights, stump height, stump diameter to
// dbh, dbh growth, bark, form class), the stand density and site tree
// summaries, and the site index estimate. The fits are members of
// CCruiseCalc (engine/CruiseCalc.h); this header holds the records handed to
// outside modules and the pure pieces.
#include <cstdint>

// Least-squares line y = intercept + slope x from the sums of n samples.
enum class LineFit { TooFewSamples, AllXEqual, Fitted };
// Fitted needs n > 3 (at least 4 samples) and a spread in x. The slope is
// kept in single precision, and the intercept is formed from that stored
// slope, as the coefficient tables hold floats.
LineFit FitLeastSquaresLine(double n, double sumX, double sumY, double sumX2, double sumXY, float& slope,
                            double& intercept);

// One species group (index 0-199) or the whole stratum (index 200), as the
// growth-and-yield procedure module reads it: 208 bytes, little-endian.
#pragma pack(push, 1)
struct GroupSummaryRecord {
    std::uint8_t Reserved0;
    std::uint8_t GrowBackwards;
    std::int8_t HeightStatus;
    std::int8_t GrowthStatus;
    std::int8_t SiteIndexStatus;
    std::uint8_t Reserved5[3];
    std::int32_t GroupIndex;
    std::int32_t IncrementCoreInterval;
    std::int32_t ProjectionInterval;
    std::int32_t SiteIndexBaseAge;
    double MeanSiteTreeAge;
    double SiteIndex;
    double MeanSiteTreeHeight;
    std::uint8_t Reserved48[24];
    double MerchTrees, MerchBasalArea, MerchMeanDbh;
    double SubTrees, SubBasalArea, SubMeanDbh;
    double TotalTrees, TotalBasalArea, TotalMeanDbh;
    double HeightA, HeightB;
    double GrowthA, GrowthB;
    double BarkA, BarkB, BarkInverseA, BarkInverseB;
};

// The request handed to the stem-profile plug-in's site index entry.
struct SiteIndexRequest {
    std::int32_t FunctionCode;
    std::int32_t SpeciesIndex;
    std::int16_t BaseAge;
    std::int16_t Reserved10;
    float MeanAge;
    float MeanHeight;
    std::int16_t Convention10Code;
    std::int16_t Convention10StandId;
    std::uint8_t Reserved24[12];
    std::int32_t PlugInFunctionCount;
    std::int32_t FirstPlugInFunction;
    std::int32_t Reserved44;
    const char* SpeciesCode;
    const char* SpeciesName;
};
#pragma pack(pop)
static_assert(sizeof(GroupSummaryRecord) == 208, "group summary record layout");
static_assert(sizeof(SiteIndexRequest) == 64, "site index request layout");

SiteIndexRequest* ClearSiteIndexRequest(SiteIndexRequest* request);

// The stem-profile plug-in's site index entry (QVProfileSI).
using QVProfileSIEntry = float (*)(int functionCode, float age, float height, SiteIndexRequest* request);
