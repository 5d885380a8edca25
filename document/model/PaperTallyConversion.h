#pragma once
// Moving trees between a paper tally and the current plot's tree pages.
// A tally holds counts by species index, product, dbh class and height
// column; tally trees are the plain rows of a plot (a species, a count, a
// whole dbh on a class boundary, a merchantable height on a height step and
// nothing else measured). Collect sums a plot's tally trees into a tally,
// WriteBack puts the edited counts back into the rows they came from, and
// Convert turns the remaining counts into new tree rows.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "document/model/PaperTallyLayout.h"

class CQuorvelDoc;

// One tally: up to 200 x 5 count tables of 270 dbh classes by 31 height
// columns, each allocated on first use and zero-filled.
class PaperTally {
public:
    using CountTable = std::array<std::int16_t, kTallyRows * kTallyCols>;

    // Null when the (species, product) table has not been allocated.
    CountTable* Table(int species, int product);
    const CountTable* Table(int species, int product) const;
    CountTable& Allocate(int species, int product);
    // Index of dbh class k, height column l in a count table.
    static constexpr std::size_t CellIndex(int k, int l) {
        return static_cast<std::size_t>(k) * kTallyCols + static_cast<std::size_t>(l);
    }
    void Clear();

    // The rows Collect took counts from, as (page slot, row): WriteBack
    // touches these and no others.
    std::set<std::pair<int, int>>& CollectedRows() { return collected_; }

private:
    static std::size_t Slot(int species, int product) {
        return static_cast<std::size_t>(species) * kTallyProducts + static_cast<std::size_t>(product);
    }
    static bool InRange(int species, int product) {
        return species >= 0 && species < kTallySpecies && product >= 0 && product < kTallyProducts;
    }
    std::array<std::unique_ptr<CountTable>, kTallySpecies * kTallyProducts> tables_;
    std::set<std::pair<int, int>> collected_;
};

// The tally cell of a tree row.
struct TallyCell {
    int species = -1;  // g
    int dbhClass = 0;  // k
    int product = 0;   // j
    int column = 0;    // l
    int count = 0;
};

// The dbh classes conversion reads: rows 0 to 99 in English units, 0 to 254
// in metric (the tables hold 270).
int PaperTallyConvertedRows();

// True when row `row` of the document's tree table is a tally tree; then
// `cell` holds its place and count.
bool ClassifyTallyTree(const CQuorvelDoc& doc, int row, TallyCell& cell);

// Each leaves the current page slot at 0 with page 0 (or empty rows) in the
// tree table. Message shown when converted trees do not fit the plot's pages.
inline constexpr const char* kTallyPageLimitMessage =
    "Loss of data. Maximum page limit exceeded for the input form.";
void CollectPaperTally(CQuorvelDoc& doc, PaperTally& tally);
void WriteBackPaperTally(CQuorvelDoc& doc, PaperTally& tally);
// emptyRowsOnly 1 places trees only in unoccupied rows of existing pages
// (after a write back); 0 fills consecutive rows of a new plot.
void ConvertPaperTally(CQuorvelDoc& doc, PaperTally& tally, int emptyRowsOnly);
