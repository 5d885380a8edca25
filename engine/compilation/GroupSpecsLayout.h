#pragma once
// Byte layouts of a species group's merchandizing specifications as two
// outside readers take them: the export module's group record
// (ExportGroupMerSpecsBlock, 992 bytes) and the record that
// GetGroupMerchSpecs fills for the stem-profile plug-in. Per-product arrays
// hold four entries in product order (pulpwood, small, medium, large); each
// offset follows from the field before it and the gaps the layouts have, and
// the assertions pin the layouts the readers expect.
#include <cstddef>
#include <cstdint>

namespace group_specs {

constexpr std::size_t kProducts = 4;
constexpr std::size_t kInt = sizeof(std::int32_t);
constexpr std::size_t kFloat = sizeof(float);
constexpr std::size_t kGradeTables = 4;
constexpr std::size_t kGradesPerTable = 10;
// A grade table: ten float prices, ten unit bytes and two bytes of padding.
constexpr std::size_t kGradeTableBytes = kGradesPerTable * kFloat + kGradesPerTable + 2;
constexpr std::size_t kPriceCount = 5;

// ---- the run of fields both records begin their specifications with ----
// From the products' enabled flags to the sawlog tops, laid out alike from
// wherever the record puts the flags.
template <std::size_t Enabled>
struct SpecsHead {
    static constexpr std::size_t kEnabled = Enabled;                                      // int32[4]
    static constexpr std::size_t kHeightRecordTop = kEnabled + kProducts * kInt;       // float
    static constexpr std::size_t kStumpHeight = kHeightRecordTop + kFloat;             // float
    static constexpr std::size_t kProductStump = kStumpHeight + kFloat;                // float[4]
    static constexpr std::size_t kGirardFormClass = kProductStump + kProducts * kFloat;  // float
    static constexpr std::size_t kFormClass = kGirardFormClass + kFloat;               // float[4]
    static constexpr std::size_t kThreshold = kFormClass + kProducts * kFloat;         // float[4]
    static constexpr std::size_t kPulpwoodSawlogTop = kThreshold + kProducts * kFloat;   // float
    static constexpr std::size_t kPulpwoodTop = kPulpwoodSawlogTop + kFloat;           // float[4]
    static constexpr std::size_t kSawlogTops = kPulpwoodTop + kProducts * kFloat;      // float[3], products 2-4
};

// ---- the export module's group record ----
struct exported : SpecsHead<16> {
    static constexpr std::size_t kGroupIndex = 0;                                      // int32
    static constexpr std::size_t kGroupName = 8;                                       // text pointer
    static constexpr std::size_t kPulpwoodLength = kSawlogTops + 3 * kFloat;           // float
    static constexpr std::size_t kSawlogLengths = kPulpwoodLength + kFloat;            // float[3]
    static constexpr std::size_t kMaxEndDiameter = kSawlogLengths + 3 * kFloat;        // float[4]
    static constexpr std::size_t kWeightPerCubic = kMaxEndDiameter + kProducts * kFloat;  // float
    static constexpr std::size_t kProductWeightPerCubic = kWeightPerCubic + kFloat;    // float[4]
    static constexpr std::size_t kWeightPerCord = kProductWeightPerCubic + kProducts * kFloat;  // float
    static constexpr std::size_t kProductWeightPerCord = kWeightPerCord + kFloat;      // float[4]
    static constexpr std::size_t kMinHeight = kProductWeightPerCord + kProducts * kFloat;  // float[4]
    static constexpr std::size_t kSolidPulpwood = kMinHeight + kProducts * kFloat;     // byte
    static constexpr std::size_t kInsideBark = kSolidPulpwood + 1;                     // byte[4]
    static constexpr std::size_t kRedirector = kInsideBark + kProducts;                // byte[3]
    static constexpr std::size_t kMultiple = kRedirector + 3;                          // byte[4]
    static constexpr std::size_t kMissingHeightProcedure = kMultiple + kProducts;      // byte
    static constexpr std::size_t kMerchHeightAdjustment = kMissingHeightProcedure + 1;  // byte
    static constexpr std::size_t kSawlogHeightUsable = kMerchHeightAdjustment + 1;     // byte
    static constexpr std::size_t kPulpwoodHeightUsable = kSawlogHeightUsable + 1;      // byte
    static constexpr std::size_t kBiomass = kPulpwoodHeightUsable + 1;                 // byte[4]
    static constexpr std::size_t kCarbonInsideBark = kBiomass + kProducts;             // byte[4]
    static constexpr std::size_t kMaxLength = kCarbonInsideBark + kProducts + 4;       // float[4], after 4 spare bytes
    static constexpr std::size_t kGroupLength = kMaxLength + kProducts * kFloat;       // float
    static constexpr std::size_t kMinLength = kGroupLength + kFloat;                   // float[4]
    static constexpr std::size_t kDryWeightCarbon = kMinLength + kProducts * kFloat;   // float[4]
    static constexpr std::size_t kPrices = kDryWeightCarbon + kProducts * kFloat + 12;  // float[5], after 12 spare bytes
    static constexpr std::size_t kPriceUnits = kPrices + kPriceCount * kFloat;         // byte[5]
    static constexpr std::size_t kPriceFormSwitch = kPriceUnits + kPriceCount;         // byte
    static constexpr std::size_t kGradePrices = kPriceUnits + kPriceCount + 3;         // [4] x (float[10], byte[10], 2 spare)
    static constexpr std::size_t kGradeUnits = kGradePrices + kGradesPerTable * kFloat;
    static constexpr std::size_t kCarbonParts = kGradePrices + kGradeTables * kGradeTableBytes;  // [5][4] float
    static constexpr std::size_t kCarbonPartBytes = kProducts * kFloat;
    static constexpr std::size_t kEnd = kCarbonParts + 5 * kCarbonPartBytes;

    static_assert(kHeightRecordTop == 32 && kStumpHeight == 36 && kProductStump == 40 && kGirardFormClass == 56 &&
                  kFormClass == 60 && kThreshold == 76 && kPulpwoodSawlogTop == 92 && kPulpwoodTop == 96 &&
                  kSawlogTops == 112 && kPulpwoodLength == 124 && kSawlogLengths == 128 && kMaxEndDiameter == 140);
    static_assert(kWeightPerCubic == 156 && kProductWeightPerCubic == 160 && kWeightPerCord == 176 &&
                  kProductWeightPerCord == 180 && kMinHeight == 196 && kSolidPulpwood == 212 && kInsideBark == 213 &&
                  kRedirector == 217 && kMultiple == 220 && kMissingHeightProcedure == 224 && kPulpwoodHeightUsable == 227 &&
                  kBiomass == 228 && kCarbonInsideBark == 232);
    static_assert(kMaxLength == 240 && kGroupLength == 256 && kMinLength == 260 && kDryWeightCarbon == 276 &&
                  kPrices == 304 && kPriceUnits == 324 && kPriceFormSwitch == 329 && kGradePrices == 332 &&
                  kGradeUnits == 372 && kGradeTableBytes == 52 && kCarbonParts == 540 && kEnd == 620);
    // The four product lengths lie side by side: the pulpwood length, then
    // the sawlog products'.
    static constexpr std::size_t kLength = kPulpwoodLength;
    static_assert(kSawlogLengths == kLength + kFloat);
    // The export record carries the group's index and name, the biomass
    // systems and the carbon parameters; its solid pulpwood flag is a byte.
    static constexpr bool kHasGroupAndCarbon = true;
    using SolidPulpwood = std::uint8_t;
};

// ---- the plug-in's merchandizing specifications ----
struct merch : SpecsHead<0> {
    static constexpr std::size_t kLength = kSawlogTops + 3 * kFloat;                   // float[4]
    static constexpr std::size_t kMaxEndDiameter = kLength + kProducts * kFloat;       // float[4]
    static constexpr std::size_t kWeightPerCubic = kMaxEndDiameter + kProducts * kFloat;  // float
    static constexpr std::size_t kProductWeightPerCubic = kWeightPerCubic + kFloat;    // float[4]
    static constexpr std::size_t kWeightPerCord = kProductWeightPerCubic + kProducts * kFloat;  // float
    static constexpr std::size_t kProductWeightPerCord = kWeightPerCord + kFloat;      // float[4]
    static constexpr std::size_t kMinHeight = kProductWeightPerCord + kProducts * kFloat;  // float[4]
    static constexpr std::size_t kSolidPulpwood = kMinHeight + kProducts * kFloat;     // float
    static constexpr std::size_t kInsideBark = kSolidPulpwood + kFloat;                // byte[4]
    static constexpr std::size_t kRedirector = kInsideBark + kProducts;                // byte[3]
    static constexpr std::size_t kMultiple = kRedirector + 3;                          // byte[4]
    static constexpr std::size_t kMissingHeightProcedure = kMultiple + kProducts;      // byte
    static constexpr std::size_t kMerchHeightAdjustment = kMissingHeightProcedure + 1;  // byte
    static constexpr std::size_t kSawlogHeightUsable = kMerchHeightAdjustment + 1;     // byte
    static constexpr std::size_t kPulpwoodHeightUsable = kSawlogHeightUsable + 1;      // byte
    static constexpr std::size_t kMaxLength = kPulpwoodHeightUsable + 1 + 9;           // float[4], after 9 spare bytes
    static constexpr std::size_t kGroupLength = kMaxLength + kProducts * kFloat;       // float
    static constexpr std::size_t kMinLength = kGroupLength + kFloat;                   // float[4]
    static constexpr std::size_t kPrices = kMinLength + kProducts * kFloat + 28;       // float[5], after 28 spare bytes
    static constexpr std::size_t kPriceUnits = kPrices + kPriceCount * kFloat;         // byte[5]
    static constexpr std::size_t kPriceFormSwitch = kPriceUnits + kPriceCount;         // byte
    static constexpr std::size_t kGradePrices = kPriceUnits + kPriceCount + 3;         // [4] x (float[10], byte[10], 2 spare)
    static constexpr std::size_t kGradeUnits = kGradePrices + kGradesPerTable * kFloat;

    static_assert(kHeightRecordTop == 16 && kStumpHeight == 20 && kProductStump == 24 && kGirardFormClass == 40 &&
                  kFormClass == 44 && kThreshold == 60 && kPulpwoodSawlogTop == 76 && kPulpwoodTop == 80 &&
                  kSawlogTops == 96 && kLength == 108 && kMaxEndDiameter == 124);
    static_assert(kWeightPerCubic == 140 && kProductWeightPerCubic == 144 && kWeightPerCord == 160 &&
                  kProductWeightPerCord == 164 && kMinHeight == 180 && kSolidPulpwood == 196 && kInsideBark == 200 &&
                  kRedirector == 204 && kMultiple == 207 && kMissingHeightProcedure == 211 && kPulpwoodHeightUsable == 214);
    static_assert(kMaxLength == 224 && kGroupLength == 240 && kMinLength == 244 && kPrices == 288 &&
                  kPriceUnits == 308 && kPriceFormSwitch == 313 && kGradePrices == 316 && kGradeUnits == 356);
    static constexpr bool kHasGroupAndCarbon = false;
    using SolidPulpwood = float;
};

}  // namespace group_specs
