#include "ui/grids/GridColumnModel.h"

#include <algorithm>

#include "core/gui/SpreadWrapper.h"

std::uint8_t ColumnOrderValue(const std::string& orderText, int j) {
    if (j < 0) return 0;
    // A short text was saved before the column existed: it keeps its own place.
    if (static_cast<std::size_t>(j) >= orderText.size()) return static_cast<std::uint8_t>(j);
    return static_cast<std::uint8_t>(static_cast<unsigned char>(orderText[static_cast<std::size_t>(j)]) - 48u);
}

int BuildColumnOrder(const std::string& orderText, int idCount, int partnerId, ColumnOrderEntry* out) {
    int n = 0;
    for (int j = 0; j < idCount; ++j) {
        const std::uint8_t v = ColumnOrderValue(orderText, j);
        out[n] = {v, j, n};
        ++n;
        if (j == partnerId) {
            out[n] = {v, j + kPartnerIdOffset, n};
            ++n;
        }
    }
    // A bubble sort that swaps only on a strictly greater left value keeps
    // equal values in their layout order.
    for (int pass = 0; pass < n - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i < n - 1 - pass; ++i) {
            if (out[i].value > out[i + 1].value) {
                std::swap(out[i], out[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    return n;
}

void SpreadColumnOrder(const ColumnOrderEntry* entries, int count, std::uint8_t* values, int* ids, int* layoutIndex,
                       int* colOf, std::size_t colOfSize) {
    std::fill(colOf, colOf + colOfSize, 0);
    for (int p = 0; p < count; ++p) {
        values[p] = entries[p].value;
        ids[p] = entries[p].id;
        layoutIndex[p] = entries[p].layoutIndex;
        colOf[static_cast<std::size_t>(entries[p].id)] = p + 1;
    }
}

std::pair<int, int> FindColumnPositionPair(const int* order, int count, int id) {
    std::pair<int, int> result{-1, -1};
    for (int i = 0; i < count; ++i) {
        if (order[i] == id && result.first < 0) result.first = i;
        if (order[i] == id + kPartnerIdOffset && result.second < 0) result.second = i;
    }
    return result;
}

int ApplyColumnVisibility(SpreadOCX_To_DLL& grid, std::uint32_t lowMask, std::uint32_t highMask, int idCount,
                          int partnerId, const int* order, const std::uint8_t* /*orderValues*/,
                          std::uint8_t* hiddenOut, const std::uint8_t* customUsed, int standardIds,
                          int customDefined) {
    const int positions = idCount + 1;
    std::uint32_t bit = 1;
    for (int j = 0; j < idCount; ++j) {
        if (j == 32) bit = 1;
        const std::uint32_t mask = j < 32 ? lowMask : highMask;
        std::uint8_t hidden = (mask & bit) == 0 ? 1 : 0;
        bit <<= 1;
        if (j >= standardIds && (customUsed == nullptr || customUsed[j - standardIds] == 0 || customDefined == 0))
            hidden = 1;
        if (j == 0) hidden = 0;
        const auto [at, partner] = FindColumnPositionPair(order, positions, j);
        for (int p : {at, j == partnerId ? partner : -1}) {
            if (p < 0) continue;
            if (hiddenOut) hiddenOut[p] = hidden;
            grid.SetCol(p + 1);
            grid.SetColHidden(hidden);
        }
    }
    return idCount;
}

int FirstVisibleColFrom(SpreadOCX_To_DLL& grid, int col) {
    const int last = grid.GetMaxCols();
    const int saved = grid.Col;
    int c = col < 1 ? 1 : col;
    for (; c <= last; ++c) {
        grid.SetCol(c);
        if (grid.GetColHidden() == 0) break;
    }
    grid.SetCol(saved);
    return c <= last ? c : last + 1;
}
