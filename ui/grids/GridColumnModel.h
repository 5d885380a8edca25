#pragma once
// Column order and visibility of the tree-entry grids, shared by the
// standard tree form and the stump-cruise form: the order values of an
// order text, the stable ordering of the columns, the lookup of a column
// and its product partner, and the hiding of columns by the display masks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class SpreadOCX_To_DLL;

// The product column's partner id: PN's id + 127 is the Tree Product column.
inline constexpr int kPartnerIdOffset = 127;

// The order value of id j in an order text: the character code minus 48 as
// an unsigned byte (a character below '0' wraps high and sorts last). A text
// too short to hold id j gives the identity place j.
std::uint8_t ColumnOrderValue(const std::string& orderText, int j);

// One column of the order: its order value, logical id and layout position.
struct ColumnOrderEntry {
    std::uint8_t value = 0;
    int id = 0;
    int layoutIndex = 0;
};

// Orders ids 0 .. idCount - 1 by the order text; after partnerId its partner
// (id + 127) follows with the same value. Equal values keep their layout
// order. Writes idCount + 1 entries (the partner included) and returns that
// count.
int BuildColumnOrder(const std::string& orderText, int idCount, int partnerId, ColumnOrderEntry* out);

// (position of id, position of id + 127) within the first count entries of
// the order; -1 for a half that is not found. Position + 1 is the grid column.
std::pair<int, int> FindColumnPositionPair(const int* order, int count, int id);

// A form's columns in the first count entries of an order: for each grid
// position its order value, id and layout position; colOf (colOfSize ids)
// receives the grid column (from 1) of each id, 0 for an id not shown.
void SpreadColumnOrder(const ColumnOrderEntry* entries, int count, std::uint8_t* values, int* ids, int* layoutIndex,
                       int* colOf, std::size_t colOfSize);

// Hides and shows the grid's columns for ids 0 .. idCount - 1 by the masks
// (low word ids 0-31, high word ids 32 on): a custom id (at or after
// standardIds) is hidden whenever its field is unused or no custom fields
// are defined; id 0 (the species code) is never hidden. The partner of
// partnerId follows it. hiddenOut receives the flag at each id's position.
// Returns idCount.
int ApplyColumnVisibility(SpreadOCX_To_DLL& grid, std::uint32_t lowMask, std::uint32_t highMask, int idCount,
                          int partnerId, const int* order, const std::uint8_t* orderValues,
                          std::uint8_t* hiddenOut, const std::uint8_t* customUsed, int standardIds,
                          int customDefined);

// The first grid column at or after col that is not hidden; the column
// count + 1 when there is none.
int FirstVisibleColFrom(SpreadOCX_To_DLL& grid, int col);
