#pragma once
// The catalogue of the 248 built-in stem-profile and volume functions and the
// constant tables from which a new document takes its defaults: the ten
// default species codes, the merchandising specifications of every species
// group, the local equation triples and the grade codes. The document's own
// copy is filled by CQuorvelDoc::InitDocumentTables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Function code k of a species is catalogue entry k; its name ends with k + 1.
constexpr std::size_t BuiltinFunctionCount = 248;
extern const std::array<const char*, BuiltinFunctionCount> BuiltinFunctionNames;

// The program-wide default log lengths that the quick-grade code conversion
// uses for codes without a length of their own (feet and decimetres). The
// document's reset and load copy its default log lengths into them.
extern float QuickGradeLogLengthFeet;
extern float QuickGradeLogLengthDecimetres;

// Slots 0 to 9 of the species-code table of a new document; every further
// slot has an empty code, the long name "TBA", function 6 and group 0.
struct DefaultSpeciesSlot {
    const char* code;
    std::uint16_t functionCode;  // index into the catalogue
    std::uint16_t group;         // index into the default group names
};
constexpr std::size_t DefaultSpeciesSlotCount = 10;
extern const std::array<DefaultSpeciesSlot, DefaultSpeciesSlotCount> DefaultSpeciesSlots;
constexpr std::uint16_t DefaultUnusedSpeciesFunction = 6;
constexpr std::uint16_t NoVolumeFunction = 0xFFFF;

// Merchandising specification of one product, the same for every group.
// English values in inches and feet; the metric values are what a metric user
// enters (centimetres and decimetres), converted to English without rounding.
struct ProductMerchDefaults {
    float thresholdDbh, minTopDiameter, maxEndDiameter, logLength;
    float metricThresholdDbh, metricMinTopDiameter, metricMaxEndDiameter, metricLogLength;
    std::int32_t computeVolume;
};
enum MerchProduct : int { MerchSawlog = 0, MerchPeeler = 1, MerchCsOrTie = 2, MerchPulpwood = 3 };
constexpr std::size_t MerchProductCount = 4;
extern const std::array<ProductMerchDefaults, MerchProductCount> DefaultProductMerch;

// A local equation's default coefficient triple.
struct EquationTriple {
    double first, second, third;
};
constexpr std::size_t LocalEquationKindCount = 6;
// Height, dbh growth, stump diameter to dbh, fourth set, fifth set, form class.
extern const std::array<EquationTriple, LocalEquationKindCount> DefaultLocalEquations;

// Eleven grades: "Grade n" names and codes "LG_1" .. "LG_9", "LG10", "LG11".
constexpr std::size_t GradeCount = 11;
std::string DefaultGradeName(int index);
std::string DefaultGradeCode(int index);
// "Group n" with n counted from 1.
std::string DefaultGroupName(int index);
