#pragma once
#include <cstddef>

class CQuorvelDoc;

// Page-list entries a plot header holds: the document's pages per plot,
// never more than the in-memory page list. A slot past them is whatever an
// earlier plot left in memory and names none of the current plot's pages.
std::size_t PlotPageSlots(const CQuorvelDoc& doc);
