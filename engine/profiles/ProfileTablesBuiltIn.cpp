#include "engine/profiles/ProfileTablesBuiltIn.h"
#include "engine/profiles/ProfileTables.h"

#include <array>

const ArctangentRow ArctangentObTable[kArctangentRows] = {
    {1.069344f, 0.050328f, 0.7380984f}, {1.01418f, 0.064405f, 0.693067f},   {0.779945f, 0.126221f, 1.0412989f},
    {0.68367f, 0.150671f, 0.7936096f},  {1.158127f, 0.039086f, 0.7907731f}, {1.205859f, 0.025294f, 0.6647414f},
    {1.082365f, 0.055712f, 0.7626806f}, {1.064811f, 0.054546f, 0.6696894f}, {1.076046f, 0.059038f, 0.872675f},
};

const ArctangentIbRow ArctangentIbTable[kArctangentRows] = {
    {1.11708f, 0.044984f, 0.814386f, -0.295f, 0.912f},  {1.102559f, 0.051047f, 0.7994998f, 0.0f, 0.895f},
    {0.76729f, 0.130027f, 1.0560755f, 0.0f, 0.945f},    {0.609808f, 0.174669f, 0.7716563f, 0.0f, 0.947f},
    {1.231226f, 0.025617f, 0.8175529f, -0.048f, 0.911f}, {1.29366f, 0.012583f, 0.7200506f, 0.002f, 0.881f},
    {1.167455f, 0.043756f, 0.8640279f, -0.188f, 0.913f}, {1.190332f, 0.033145f, 0.7302716f, -0.358f, 0.92f},
    {1.101826f, 0.054721f, 0.8975621f, -0.134f, 0.947f},
};

const ArctangentRow ArctangentPowerBarkObTable[kArctangentPowerBarkRows] = {
    {0.757726f, 0.131556f, 0.61183f},
    {0.815787f, 0.116964f, 0.745405f},
};

const ArctangentPowerBarkIbRow ArctangentPowerBarkIbTable[kArctangentPowerBarkRows] = {
    {{1.133393f, 0.057876f, 1.171033f, 1.158657f, 0.057876f, 0.9f, 1.0f}},
    // The shape of the second row is the outside-bark shape (same a and b);
    // its c is the outside-bark 0.745405. A c of 0.0745405 would make the
    // inside-bark stem wider than the outside-bark one above mid-height.
    {{0.815787f, 0.116964f, 0.745405f, 1.170141f, 0.036353f, 0.72536f, 1.07295f}},
};

const TopAnchoredRow TopAnchoredTable[kTopAnchoredRows] = {
    {{4.951886f, 0.574797f, 4.143009f, 0.240247f, 3.066669f, -0.454f, 0.9411f, 1.229f, 1.3326f, -1.674f, 1.2714f}},
    {{1.451357f, 2.499916f, 5.792271f, 0.087088f, 1.06827f, -0.657f, 0.9498f, 0.972f, 1.1423f, 0.184f, 1.1023f}},
    {{-1.095473f, 2.951086f, 5.689221f, 0.197848f, 2.646745f, -0.418f, 0.9533f, 1.003f, 1.1826f, 0.594f, 1.1328f}},
    {{3.716379f, -0.21646f, 2.933067f, 0.231599f, 1.907714f, -0.727f, 0.9407f, 0.087f, 1.2077f, -0.668f, 1.1488f}},
    {{4.535531f, -0.424829f, 2.361988f, 1.802869f, 7.666642f, -0.92f, 0.9726f, 1.382f, 1.0457f, 0.428f, 1.0208f}},
    {{3.182435f, -0.417251f, 2.162383f, 1.694176f, 7.21983f, -0.19f, 0.9079f, 0.224f, 1.1884f, -0.317f, 1.0591f}},
    {{4.941602f, -0.462656f, 2.455399f, 2.521841f, 10.142349f, -0.672f, 0.963f, 0.696f, 1.07f, -0.183f, 1.0369f}},
    {{-1.322925f, 3.029067f, 5.714786f, 0.198717f, 2.649054f, -0.419f, 0.9534f, 1.846f, 1.0766f, 1.41f, 1.0303f}},
    {{5.788875f, -0.008773f, 3.66732f, 0.260986f, 3.272602f, -0.392f, 0.935f, -0.715f, 1.2903f, -1.036f, 1.2166f}},
    {{4.60483f, -0.30735f, 2.699296f, 0.252167f, 1.817561f, -0.757f, 0.9522f, 0.257f, 1.1534f, -0.585f, 1.1081f}},
    {{1.451357f, 2.499916f, 5.792271f, 0.087088f, 1.06827f, -0.657f, 0.9498f, 2.251f, 0.9845f, 1.485f, 0.9418f}},
    {{4.941602f, -0.462656f, 2.455399f, 2.521841f, 10.142349f, -0.519f, 0.9514f, 0.94f, 1.0517f, 0.436f, 1.0025f}},
    {{4.324106f, -0.524349f, 2.105051f, 0.108562f, 1.317561f, -0.781f, 0.9864f, 1.147f, 1.0513f, 0.263f, 1.0454f}},
    {{6.112744f, -0.276999f, 3.576141f, 0.761296f, 4.74487f, -0.656f, 0.9582f, 1.027f, 1.1075f, 0.313f, 1.0683f}},
    {{5.357129f, 0.48055f, 3.77595f, 0.200062f, 2.260638f, -0.631f, 0.956f, 0.473f, 1.174f, -0.198f, 1.1304f}},
    {{6.743753f, -0.43714f, 3.673133f, 1.732548f, 7.524658f, -0.708f, 0.9626f, 1.983f, 0.9914f, 1.184f, 0.9605f}},
};

const ConeCorrectionRow ConeCorrectionObTable[kConeCorrectionRows] = {
    {19.513315f, 1.772916f, -0.026344f, -18.120386f, -0.11988464f},
    {15.537912f, 1.1772815f, -7.935846e-05f, -13.035594f, -0.10813f},
    {23.827253f, 1.086404f, 0.003605599f, -20.498407f, -0.11831301f},
    {12.71449f, 2.024789f, -0.072514f, -12.48435f, -0.091896f},
    {16.0719f, 0.676434f, 0.00516633f, -11.7321f, -0.1097f},
};

const ConeCorrectionRow ConeCorrectionIbTable[kConeCorrectionRows] = {
    {13.933809f, 1.593209f, -0.020028f, -12.575889f, -0.10905991f},
    {8.395367f, 1.1307317f, -0.002862171f, -7.4386363f, -0.094589f},
    {14.70039f, 0.972042f, 0.010068f, -11.923614f, -0.11729834f},
    {6.309718f, 2.217892f, -0.088708f, -7.66751f, -0.082441f},
    {8.21592f, 0.676338f, 0.0100534f, -5.65717f, -0.105f},
};

const float ConeCorrectionIbDbhLine[kConeCorrectionRows][2] = {
    {-0.406013f, 0.930204f}, {-0.42009f, 0.93006f}, {-0.36689f, 0.920615f}, {-0.30241f, 0.91705f}, {-0.48497f, 0.887077f},
};

const LogarithmicRow LogarithmicObTable[kLogarithmicRows] = {
    {1.24799f, 0.41439f, 0.950789f},
    {1.22467f, 0.3563f, 0.967845f},
};

const LogarithmicRow LogarithmicIbTable[kLogarithmicRows] = {
    {1.10315f, 0.33202f, 0.963939f},
    {1.07996f, 0.2876f, 0.976601f},
};

const double FormExponentTable[kFormExponentRows] = {3.741575, 3.714466, 3.684725, 3.684725, 3.88466, 3.741575, 3.8846589};

const unsigned short MesavageUpperLogTaper[kMesavageTaperClasses][kMesavageTaperColumns] = {
    {10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 8, 11, 13, 23, 32},
    {13, 9, 15, 10, 11, 12, 10, 11, 12, 21, 8, 11, 14, 24, 33},
    {12, 11, 18, 10, 15, 12, 10, 15, 12, 20, 8, 11, 15, 25, 34},
    {14, 12, 14, 10, 13, 18, 11, 14, 20, 25, 8, 12, 16, 26, 35},
    {16, 13, 15, 11, 14, 19, 11, 15, 20, 25, 8, 12, 17, 27, 36},
    {17, 14, 16, 12, 15, 20, 11, 15, 21, 27, 8, 12, 17, 27, 37},
    {19, 15, 17, 12, 16, 21, 11, 16, 21, 28, 8, 12, 18, 28, 38},
    {20, 16, 18, 13, 17, 22, 11, 16, 22, 29, 9, 13, 18, 29, 39},
    {21, 17, 19, 14, 18, 24, 11, 16, 22, 29, 9, 13, 19, 29, 40},
    {22, 18, 20, 14, 20, 25, 11, 17, 23, 29, 9, 13, 19, 30, 41},
    {23, 18, 22, 15, 22, 26, 11, 18, 24, 31, 9, 14, 20, 30, 42},
    {24, 19, 23, 15, 23, 27, 11, 19, 25, 32, 9, 14, 20, 31, 43},
    {25, 19, 25, 16, 24, 28, 12, 19, 26, 33, 9, 14, 21, 32, 44},
    {26, 20, 26, 17, 25, 30, 12, 20, 27, 35, 9, 14, 21, 32, 45},
    {27, 20, 27, 17, 25, 31, 12, 21, 29, 37, 10, 14, 21, 32, 46},
    {28, 21, 27, 18, 25, 33, 13, 21, 30, 38, 10, 14, 22, 33, 47},
    {28, 21, 28, 18, 26, 34, 13, 22, 30, 39, 11, 15, 22, 33, 49},
    {29, 21, 28, 19, 26, 34, 13, 22, 31, 39, 11, 15, 23, 34, 51},
    {29, 22, 28, 19, 27, 34, 14, 23, 32, 40, 12, 15, 24, 35, 53},
};

namespace {

// Within each form class the rows grow linearly with dbh: base + i x step.
constexpr float kButtLogBase[kButtLogFormClasses][4] = {
    {0.269f, 0.18f, 0.226f, 0.215f},     {0.2697f, 0.1926f, 0.2219f, 0.219f}, {0.275f, 0.188f, 0.234f, 0.223f},
    {0.2792f, 0.1915f, 0.238f, 0.2273f}, {0.285f, 0.194f, 0.243f, 0.231f},    {0.29f, 0.198f, 0.246f, 0.236f},
    {0.295f, 0.2015f, 0.2515f, 0.239f},
};
constexpr float kButtLogStep[kButtLogFormClasses][4] = {
    {0.0242f, 0.01665f, 0.02073f, 0.01982f}, {0.0247f, 0.0168f, 0.021f, 0.0201f},
    {0.025f, 0.0174f, 0.0213f, 0.0203f},     {0.02545f, 0.0172f, 0.0215f, 0.0206f},
    {0.0256f, 0.01751f, 0.02175f, 0.02094f}, {0.0259f, 0.0176f, 0.0222f, 0.021f},
    {0.0262f, 0.0201f, 0.0201f, 0.0213f},
};

std::array<ButtLogTaperRow, kButtLogTaperRows> MakeButtLogTaper()
{
    std::array<ButtLogTaperRow, kButtLogTaperRows> t{};
    for (int j = 0; j < kButtLogFormClasses; ++j)
        for (int i = 0; i < kButtLogDbhColumns; ++i)
            for (int w = 0; w < 4; ++w)
                t[j * kButtLogDbhColumns + i].w[w] =
                    static_cast<float>(kButtLogBase[j][w] + static_cast<double>(i) * kButtLogStep[j][w]);
    return t;
}

const std::array<ButtLogTaperRow, kButtLogTaperRows> kButtLogTaper = MakeButtLogTaper();

}  // namespace

const ButtLogTaperRow* ButtLogTaperTable = kButtLogTaper.data();

bool ThreeSegmentRowHasCoefficients(int row)
{
    if (row < 0 || row >= kThreeSegmentRows)
        return false;
    const ThreeSegmentIbRow& ib = ThreeSegmentIbTable[row];
    if (!ib.shape.present || !ib.dbhLine.present || !ib.formClassLine.present)
        return false;
    // An inside-bark fit gives its outside-bark diameters from the inside-bark ones.
    return ib.fit == ThreeSegmentFit::InsideBarkTotalHeight || ThreeSegmentObTable[row].shape.present;
}
