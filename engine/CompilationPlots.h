#pragma once
// The plots of one compilation, read from the document's scratch files and
// decoded once: every pass of every stratum of the run lays a plot's header
// and pages back into its document from here instead of reading the files
// again. Strata compiled on several threads share one of these; each reads
// and changes only the plots of its own stratum.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/TreePageRows.h"

class CQuorvelDoc;

class CompilationPlots {
public:
    // Reads every plot header of doc and the tree pages of every plot in use.
    // doc's current plot header and rows are left as the last read made them.
    explicit CompilationPlots(CQuorvelDoc& doc);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(plots_.size()); }
    // Whether plot p's header could be read, and what the passes filter on.
    bool Readable(std::uint32_t p) const { return plots_[p].Readable; }
    bool InUse(std::uint32_t p) const { return plots_[p].InUse; }
    const std::string& StratumId(std::uint32_t p) const { return plots_[p].StratumId; }

    // Makes plot p the current plot header of doc (as ReadPlotHeader would);
    // false when it could not be read.
    bool LoadHeader(CQuorvelDoc& doc, std::uint32_t p) const;
    // Page page into doc's current rows (as ReadTreePage would); false when
    // it could not be read.
    bool LoadPage(CQuorvelDoc& doc, std::uint32_t page) const;
    // doc's current plot header becomes plot p's record, for the later passes
    // and in the scratch file: written at once when doc has the file,
    // otherwise kept for WritePendingHeaders. 1 when it was taken.
    int StoreHeader(CQuorvelDoc& doc, std::uint32_t p);
    // Writes the headers kept by StoreHeader through doc, which has the
    // scratch files; false when a write failed.
    bool WritePendingHeaders(CQuorvelDoc& doc);

private:
    struct Plot {
        bool Readable = false;
        bool InUse = false;
        std::string StratumId;  // trimmed
        std::vector<std::uint8_t> Header;
        std::vector<std::uint8_t> PendingWrite;
    };
    std::vector<Plot> plots_;
    std::unordered_map<std::uint32_t, TreePageRows> pages_;
};
