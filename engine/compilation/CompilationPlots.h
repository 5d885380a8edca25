#pragma once
// The plots of one compilation run, read from the document's scratch files
// once: every pass of every stratum of the run lays a plot's header back
// into its document from here instead of reading the file again, and each
// stratum's compilation reads and decodes the tree pages of its own plots
// once (PlotPages). Strata compiled on several threads share one of these;
// each reads and changes only the plots of its own stratum.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/model/TreePageRows.h"

class CQuorvelDoc;
class CompilationPlots;

// The decoded tree pages of one compilation's plots. A page is read and
// decoded once, in the order the check pass meets the pages; every load lays
// the kept rows into the loading document. With read-ahead, a thread of its
// own reads and decodes the pages ahead of the check pass, so that the check
// pass mostly only lays them in.
class PlotPages {
public:
    // Runs a task on a thread the caller lends, before long.
    using RunBeside = std::function<void(std::function<void()>)>;
    PlotPages();
    ~PlotPages();
    PlotPages(PlotPages&&) noexcept;
    PlotPages& operator=(PlotPages&&) noexcept;
    // Page page into doc's current rows (as ReadTreePage would); false, the
    // rows left as they were, when it could not be read or is not one of the
    // compilation's pages.
    bool Load(CQuorvelDoc& doc, std::uint32_t page);

private:
    friend class CompilationPlots;
    class ReadAhead;
    static constexpr std::size_t kUnread = static_cast<std::size_t>(-1);
    // Decodes the next page of order_ into rows_ (or takes it from the
    // read-ahead); false when it could not be read.
    bool DecodeNext();
    const CompilationPlots* plots_ = nullptr;
    // The kept pages, page k of order_ at k; held apart so that the
    // read-ahead's thread finds them where they were after a move.
    std::unique_ptr<TreePageRows> rows_;
    // Page number to its place in rows_, kUnread until it is decoded; a
    // page that could not be read has none.
    std::unordered_map<std::uint32_t, std::size_t> slots_;
    std::vector<std::uint32_t> order_;  // the pages in the order they are decoded
    std::size_t next_ = 0;              // order_'s next page to decode
    std::unique_ptr<ReadAhead> ahead_;
    std::vector<std::uint8_t> one_;     // a page read on the loading thread
};

class CompilationPlots {
public:
    // Reads every plot header of doc, decoding only what the passes filter
    // plots by; doc's current members are left alone. doc's tree page file
    // serves ReadPages while doc lives.
    explicit CompilationPlots(CQuorvelDoc& doc);

    std::uint32_t Count() const { return static_cast<std::uint32_t>(plots_.size()); }
    // The strata the run compiles one by one: the document's listed strata
    // that hold plots in use, in list order; empty when a plot in use lies
    // outside the list or the list names fewer than two such strata.
    std::vector<std::string> StrataInUse(const CQuorvelDoc& doc) const;
    // Whether plot p's header could be read, and what the passes filter on.
    bool Readable(std::uint32_t p) const { return plots_[p].Readable; }
    bool InUse(std::uint32_t p) const { return plots_[p].InUse; }
    const std::string& StratumId(std::uint32_t p) const { return plots_[p].StratumId; }

    // Makes plot p the current plot header of doc (as ReadPlotHeader would);
    // false when it could not be read.
    bool LoadHeader(CQuorvelDoc& doc, std::uint32_t p) const;
    // The tree pages of the plots in use of stratum (of every plot in use
    // when it is empty), read from the document's file (or KeepPages' copy)
    // and decoded as they are first loaded, then laid into the loading
    // document's current rows (a working copy of the document serves).
    // Several threads may read at once; this outlives the pages. With
    // readAhead, a thread reads and decodes the pages while the ones before
    // are computed: one lent by runBeside when it is given (which runs the
    // reading task on a thread that is otherwise idle meanwhile), else one
    // of its own.
    PlotPages ReadPages(const std::string& stratum, bool readAhead = false,
                        const PlotPages::RunBeside& runBeside = {}) const;
    // Reads the page records of the plots in use into memory now: ReadPages
    // then reads them from there, and the document may load another cruise
    // into its files meanwhile.
    void KeepPages();
    // doc's current plot header becomes plot p's record, for the later passes
    // and in the scratch file: written at once when doc has the file,
    // otherwise kept for WritePendingHeaders. 1 when it was taken.
    int StoreHeader(CQuorvelDoc& doc, std::uint32_t p);
    // Writes the headers kept by StoreHeader through doc, which has the
    // scratch files; false when a write failed.
    bool WritePendingHeaders(CQuorvelDoc& doc);

private:
    friend class PlotPages;
    // Page page's record from KeepPages' copy or the file (into one); null
    // when it could not be read.
    const std::uint8_t* PageRecord(std::uint32_t page, std::vector<std::uint8_t>& one) const;
    // Page page's record decoded into slot k of rows; false when it could
    // not be read or decoded.
    bool DecodePage(TreePageRows& rows, std::size_t k, std::uint32_t page, std::vector<std::uint8_t>& one) const;
    // A plot's header is kept as its bytes up to the custom values and the
    // rest (custom values and alternate block, 2,450 of a plain header's
    // 3,022 bytes), which plots share while they hold the same bytes: the
    // plots of a cruise mostly do, and a million-tree run would otherwise
    // keep some 150 MB of copies.
    using HeaderTail = std::shared_ptr<const std::vector<std::uint8_t>>;
    struct Plot {
        bool Readable = false;
        bool InUse = false;
        std::string StratumId;  // trimmed
        std::vector<std::uint8_t> Head;
        HeaderTail Tail;  // null when the header ends before the custom values
        std::vector<std::uint32_t> Pages;  // the page slots in use
        std::vector<std::uint8_t> PendingWrite;
    };
    // Keeps a header's bytes in plot, its tail shared with last when they match.
    void KeepHeader(Plot& plot, const std::uint8_t* bytes, std::size_t size, HeaderTail& last) const;
    std::vector<Plot> plots_;
    std::size_t headBytes_ = 0;  // where a header's custom values begin
    // The tree page file and the layout of its pages, as the document had
    // them when the plots were read.
    int pageFile_ = -1;  // its descriptor
    // After KeepPages: the raw page records one after another, and where
    // each page's record begins.
    std::unique_ptr<std::uint8_t[]> keptPage_;
    std::unordered_map<std::uint32_t, std::size_t> keptPages_;
    std::size_t pageSize_ = 0;
    std::size_t pageUsed_ = 0;  // 0: no page can be read
    std::size_t rows_ = 0;
    bool custom_ = false;
    // What a stored segment string is laid over: the document's default.
    std::string emptySegment_;
};
