#pragma once
// Writing every plot header of the document back after an editor changed
// some of its fields: each header is read into the document's current-plot
// fields, the editor sets the fields it edits, and the header is written.
#include <cstdint>
#include <functional>

class CQuorvelDoc;

// Rewrites the headers of plots 0 to count - 1; edit(i) sets the fields of
// plot i over its header as read. Every header is read once before anything
// is written: one that cannot be read is named in a message and nothing is
// written, so no plot takes the fields of the plot read before it. A read or
// write that fails during the rewrite stops it there with a message naming
// the plot (the plots before it keep what was written). True when every
// header was rewritten.
bool RewritePlotHeaders(CQuorvelDoc& doc, std::uint32_t count, const std::function<void(std::uint32_t)>& edit);
