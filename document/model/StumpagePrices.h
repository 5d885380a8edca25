#pragma once
// The stumpage prices of one species group as the price dialogs edit them,
// and the steps between stored and shown values: prices are stored per
// English volume unit and shown per metric unit in a metric program; the
// reduced unit lists (the program-wide "suppress English volume units"
// setting) show only the units that exist in both systems.
//
// Unit positions: the eight-entry list 0 International 1/4" Mbf, 1 Doyle
// Mbf, 2 Scribner Mbf, 3 green tons, 4 cords, 5 cunits, 6 cubic inside bark,
// 7 cubic outside bark; the pulpwood lists are its last five entries
// (position = code - 3). The reduced lists hold tons, cunits and the two
// cubic volumes, both for the eight-entry and for the pulpwood units.
#include <array>
#include <string>
#include <vector>

inline constexpr int kStumpageGradeCount = 10;
inline constexpr int kStumpageProductCount = 3;  // chip-and-saw or tie, peeler, sawlog

struct StumpagePrices {
    // Average prices of ungraded trees: chip-and-saw or tie, peeler, sawlog.
    std::array<float, kStumpageProductCount> average{};
    std::array<int, kStumpageProductCount> averageUnit{};  // eight-entry positions
    float pulpwoodStanding = 0.0f;
    int pulpwoodStandingUnit = 0;  // five-entry position
    float pulpwoodTops = 0.0f;
    int pulpwoodTopsUnit = 0;  // five-entry position
    // Graded log prices common to all products (the common-price dialog).
    std::array<float, kStumpageGradeCount> graded{};
    std::array<int, kStumpageGradeCount> gradedUnit{};
    // Graded log prices by product, same product order as the averages
    // (the by-product dialog).
    std::array<std::array<float, kStumpageGradeCount>, kStumpageProductCount> gradedByProduct{};
    std::array<std::array<int, kStumpageGradeCount>, kStumpageProductCount> gradedByProductUnit{};
};

// One price with its unit, for the conversions: unitSet 0 eight-entry list,
// 1 pulpwood list.
struct StumpagePriceRef {
    float* price;
    int* unit;
    int unitSet;
};

// The prices a dialog shows: the averages, the pulpwood prices and either
// the common graded prices or the graded prices by product.
std::vector<StumpagePriceRef> StumpagePriceRefs(StumpagePrices& prices, bool byProduct);

// Texts of the full eight-entry list, of the pulpwood list and of the
// reduced list.
const std::vector<std::string>& StumpageUnitTexts();
const std::vector<std::string>& PulpwoodUnitTexts();
const std::vector<std::string>& ReducedUnitTexts();

// 1 when a unit is shown in the reduced lists.
int InReducedUnitList(int unit, int unitSet);
// A full-list position as a reduced-list position (0 for one not shown) and back
// (tons for an unknown reduced position).
int ToReducedUnit(int unit, int unitSet);
int FromReducedUnit(int reduced, int unitSet);

// Converts the prices to shown units (metric: rounded to 2 decimals) and
// returns whether the reduced lists are used: only when suppress is set and
// every unit has a place in them, so a board-foot rule or cords keeps the
// full lists instead of turning into tons.
int PricesToDisplayUnits(std::vector<StumpagePriceRef>& refs, int suppress);
// Converts shown prices back to prices per English unit (not rounded).
void PricesToStoredUnits(std::vector<StumpagePriceRef>& refs);

// The five product names of a group (0 auto-assign, then pulpwood,
// chip-and-saw or tie, peeler, sawlog) into output[0 .. count - 1]: entry 0
// from defaults[0], entries 1 to 4 from name1 .. name4; with fallback 1 an
// empty value takes defaults[i]. count is at most 5.
void FillFieldTextsWithDefaults(int count, const std::string* defaults, const std::string& name1,
                                const std::string& name2, const std::string& name3, const std::string& name4,
                                std::string* output, int fallback);
