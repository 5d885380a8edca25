#include "engine/compilation/CompilationPlots.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"
#include "platform/File.h"

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

constexpr std::uint32_t kHeadersPerRead = 256;

}  // namespace

// Pages read and decoded ahead of the check pass, in order, by a thread of
// their own (or an idle tree worker the compilation lends), straight into
// the pages' kept rows. Each page is claimed once,
// by the reader or by the loading thread: the loading thread decodes a page
// itself when the reader has not reached it (it has only started, or sleeps
// on a busy machine), and otherwise waits for the one page the reader may be
// at. The reader never sleeps: the pages are kept anyway, so it runs to the
// last page and ends. The kept rows' room is made before the reader starts
// (which touches none of it), so the loading thread never waits for a
// reader that has not yet run.
//
// The loading thread waits by spinning a little and then sleeping until the
// reader wakes it, never by yielding: the system may start the reader on the
// loading thread's own processor, and a yield there hands the reader its
// whole time slice (milliseconds, many pages) while the other processors
// idle; woken, the loading thread is placed on an idle processor and the two
// run side by side from then on.
class PlotPages::ReadAhead {
public:
    ReadAhead(const CompilationPlots& plots, TreePageRows& rows, std::vector<std::uint32_t> pages,
              const PlotPages::RunBeside& runBeside)
        : plots_(plots), rows_(rows), pages_(std::move(pages)), state_(pages_.size()) {
        rows_.Size(pages_.size(), plots_.rows_, plots_.custom_);
        if (!runBeside) {
            reader_ = std::thread([this] { Read(); });
            return;
        }
        runBeside([this] {
            Read();
            ended_.store(true, std::memory_order_release);
            ended_.notify_all();
        });
    }
    ~ReadAhead() {
        // Whatever was not claimed is no longer wanted.
        claimed_.store(pages_.size());
        if (reader_.joinable())
            reader_.join();
        else
            ended_.wait(false, std::memory_order_acquire);
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Whether page k (k in increasing order) is decoded into its kept rows,
    // by the reader or here.
    bool Take(std::size_t k, std::vector<std::uint8_t>& one) {
        std::size_t mine = k;
        if (claimed_.compare_exchange_strong(mine, k + 1)) return Decode(k, one);
        // The reader has it, done or under way.
        return Await(state_[k], kPending) == kDecoded;
    }

private:
    static constexpr std::uint8_t kPending = 0, kDecoded = 1, kFailed = 2;
    static constexpr int kSpins = 256;
    // The value once it is no longer from: spun for a little, then slept on
    // (the reader wakes its sleepers after each store).
    template <class T>
    static T Await(const std::atomic<T>& value, T from) {
        for (int spins = 0; spins < kSpins; ++spins) {
            const T now = value.load(std::memory_order_acquire);
            if (now != from) return now;
        }
        for (;;) {
            value.wait(from, std::memory_order_acquire);
            const T now = value.load(std::memory_order_acquire);
            if (now != from) return now;
        }
    }
    bool Decode(std::size_t k, std::vector<std::uint8_t>& one) const {
        return plots_.DecodePage(rows_, k, pages_[k], one);
    }
    void Read() {
        for (;;) {
            std::size_t k = claimed_.load();
            if (k >= pages_.size()) return;
            if (!claimed_.compare_exchange_weak(k, k + 1)) continue;
            state_[k].store(Decode(k, own_) ? kDecoded : kFailed, std::memory_order_release);
            state_[k].notify_all();
        }
    }
    const CompilationPlots& plots_;
    TreePageRows& rows_;
    const std::vector<std::uint32_t> pages_;
    std::vector<std::atomic<std::uint8_t>> state_;  // by page: kPending until decoded
    std::atomic<std::size_t> claimed_{0};           // the pages claimed, in order
    std::vector<std::uint8_t> own_;                 // the page the reader reads
    std::atomic<bool> ended_{false};                // the reader lent to it is done
    std::thread reader_;                            // the reader's own thread, if it has one
};

void CompilationPlots::KeepHeader(Plot& plot, const std::uint8_t* bytes, std::size_t size, HeaderTail& last) const {
    const std::size_t head = std::min(size, headBytes_);
    plot.Head.assign(bytes, bytes + head);
    plot.Tail.reset();
    if (size == head) return;
    if (!last || last->size() != size - head || std::memcmp(last->data(), bytes + head, size - head) != 0)
        last = std::make_shared<const std::vector<std::uint8_t>>(bytes + head, bytes + size);
    plot.Tail = last;
}

CompilationPlots::CompilationPlots(CQuorvelDoc& doc) : plots_(doc.PlotCount) {
    // Every plot header, as ReadPlotHeader reads each: the record's first
    // bytes, their size the same for every plot.
    const std::uint32_t count = static_cast<std::uint32_t>(plots_.size());
    std::vector<std::uint8_t> first;
    const bool sized = count > 0 && doc.ReadPlotHeaderBytes(0, first);
    const std::size_t used = first.size();
    const int headerFd = doc.PlotHeaderFile != nullptr ? fileno(doc.PlotHeaderFile) : -1;
    const std::size_t slots = std::min<std::size_t>(doc.PagesPerPlot, doc.PageList.size());
    headBytes_ = PlotHeaderRecord::CustomValuesOffset(slots);
    PlotHeaderRecord::Summary summary;
    // The records are read in runs: one read for many headers.
    const std::size_t record = doc.PlotRecordSize;
    std::vector<std::uint8_t> run;
    std::vector<std::uint8_t> single;
    HeaderTail lastTail;
    std::uint32_t runFirst = 0, runCount = 0;
    for (std::uint32_t p = 0; p < count && sized; ++p) {
        Plot& plot = plots_[p];
        if (p >= runFirst + runCount) {
            runFirst = p;
            runCount = std::min<std::uint32_t>(kHeadersPerRead, count - p);
            run.resize(std::size_t(runCount - 1) * record + used);
            if (!ReadExactlyAt(headerFd, std::uint64_t(p) * record, run.data(), run.size())) runCount = 0;
        }
        const std::uint8_t* header = nullptr;
        if (runCount != 0) {
            header = run.data() + std::size_t(p - runFirst) * record;
        } else {
            // A run that reaches past the end of the file: record by record.
            single.resize(used);
            if (!ReadExactlyAt(headerFd, std::uint64_t(p) * record, single.data(), used)) continue;
            header = single.data();
        }
        // The passes decode the whole header of the plots they compile.
        if (!PlotHeaderRecord::DecodeSummary(header, used, slots, summary)) continue;
        KeepHeader(plot, header, used, lastTail);
        plot.Readable = true;
        plot.InUse = summary.PlotStatus == 1 && summary.GpsVisitType < 16;
        plot.StratumId = Trimmed(summary.StratumId);
        if (!plot.InUse) continue;
        for (const std::uint32_t page : summary.Pages)
            if (page != kNoPage) plot.Pages.push_back(page);
    }
    // The pages are read as ReadTreePage reads them, or not at all.
    rows_ = doc.RowsPerPage;
    custom_ = doc.CustomTreeFieldsDefined != 0;
    pageFile_ = doc.TreePageFile != nullptr ? fileno(doc.TreePageFile) : -1;
    if (rows_ != 0 && rows_ <= kTreeRowCapacity && doc.TreePageSize > 0 &&
        TreePage::UsedBytes(rows_, custom_) <= std::size_t(doc.TreePageSize)) {
        pageSize_ = static_cast<std::size_t>(doc.TreePageSize);
        pageUsed_ = TreePage::UsedBytes(rows_, custom_);
    }
    emptySegment_ = doc.MakeDefaultSegmentString();
}

PlotPages CompilationPlots::ReadPages(const std::string& stratum, bool readAhead,
                                      const PlotPages::RunBeside& runBeside) const {
    PlotPages result;
    result.plots_ = this;
    result.rows_ = std::make_unique<TreePageRows>();
    if (pageUsed_ == 0) return result;
    // The pages as the check pass meets them: plot by plot, each page once.
    for (const Plot& plot : plots_) {
        if (!plot.Readable || !plot.InUse || (!stratum.empty() && plot.StratumId != stratum)) continue;
        for (const std::uint32_t page : plot.Pages)
            if (result.slots_.emplace(page, PlotPages::kUnread).second) result.order_.push_back(page);
    }
    if (readAhead && result.order_.size() > 1)
        result.ahead_ = std::make_unique<PlotPages::ReadAhead>(*this, *result.rows_, result.order_, runBeside);
    else
        result.rows_->Size(result.order_.size(), rows_, custom_);
    return result;
}

const std::uint8_t* CompilationPlots::PageRecord(std::uint32_t page, std::vector<std::uint8_t>& one) const {
    if (pageFile_ < 0) {
        const auto kept = keptPages_.find(page);
        return kept != keptPages_.end() ? keptPage_.get() + kept->second : nullptr;
    }
    one.resize(pageUsed_);
    return ReadExactlyAt(pageFile_, std::uint64_t(page) * pageSize_, one.data(), pageUsed_) ? one.data() : nullptr;
}

bool CompilationPlots::DecodePage(TreePageRows& rows, std::size_t k, std::uint32_t page,
                                  std::vector<std::uint8_t>& one) const {
    const std::uint8_t* bytes = PageRecord(page, one);
    return bytes != nullptr && rows.Decode(k, bytes, pageUsed_, emptySegment_);
}

PlotPages::PlotPages() = default;
PlotPages::~PlotPages() = default;
PlotPages::PlotPages(PlotPages&&) noexcept = default;
PlotPages& PlotPages::operator=(PlotPages&&) noexcept = default;

bool PlotPages::DecodeNext() {
    const std::size_t k = next_++;
    const std::uint32_t page = order_[k];
    bool decoded = false;
    if (ahead_) {
        decoded = ahead_->Take(k, one_);
        // Every page is decoded: the reader's thread ends.
        if (next_ == order_.size()) ahead_.reset();
    } else {
        decoded = plots_->DecodePage(*rows_, k, page, one_);
    }
    if (decoded)
        slots_[page] = k;
    else
        slots_.erase(page);
    return decoded;
}

bool PlotPages::Load(CQuorvelDoc& doc, std::uint32_t page) {
    const auto it = slots_.find(page);
    if (it == slots_.end()) return false;
    // The pages before it in order_ are decoded first.
    if (it->second == kUnread) {
        for (;;) {
            const std::uint32_t at = order_[next_];
            const bool decoded = DecodeNext();
            if (at == page) {
                if (!decoded) return false;
                break;
            }
        }
    }
    // Decoding sets this page's slot in place or fails above; other pages'
    // entries leaving the map do not move it.
    rows_->Apply(it->second, doc);
    return true;
}

void CompilationPlots::KeepPages() {
    keptPages_.clear();
    keptPage_.reset();
    if (pageUsed_ != 0) {
        std::vector<std::uint32_t> wanted;
        for (const Plot& plot : plots_)
            if (plot.Readable && plot.InUse) wanted.insert(wanted.end(), plot.Pages.begin(), plot.Pages.end());
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        // Every byte kept is read over at once: the room is not cleared first
        // (clearing a stratum's pages cost as much as reading them).
        keptPage_ = std::make_unique_for_overwrite<std::uint8_t[]>(wanted.size() * pageUsed_);
        std::size_t at = 0;
        for (const std::uint32_t page : wanted) {
            if (!ReadExactlyAt(pageFile_, std::uint64_t(page) * pageSize_, keptPage_.get() + at, pageUsed_)) continue;
            keptPages_.emplace(page, at);
            at += pageUsed_;
        }
    }
    // The document's file is not read again, whatever becomes of it.
    pageFile_ = -1;
}

std::vector<std::string> CompilationPlots::StrataInUse(const CQuorvelDoc& doc) const {
    std::set<std::string> used;
    for (const Plot& plot : plots_)
        if (plot.Readable && plot.InUse) used.insert(plot.StratumId);
    std::vector<std::string> strata;
    for (const std::string& name : doc.StratumNames) {
        const std::string t = Trimmed(name);
        if (!t.empty() && used.count(t) && std::find(strata.begin(), strata.end(), t) == strata.end())
            strata.push_back(t);
    }
    if (strata.size() < 2 || strata.size() != used.size()) strata.clear();
    return strata;
}

bool CompilationPlots::LoadHeader(CQuorvelDoc& doc, std::uint32_t p) const {
    if (p >= plots_.size() || !plots_[p].Readable) return false;
    const Plot& plot = plots_[p];
    // The tail most plots share is decoded once on each thread; the cache
    // holds the tail it was decoded from, so that no later tail takes its
    // place in memory.
    thread_local HeaderTail decodedFrom;
    thread_local PlotHeaderTail decoded;
    thread_local bool tailDecoded = false;
    if (plot.Tail && plot.Tail != decodedFrom) {
        decodedFrom = plot.Tail;
        tailDecoded = PlotHeaderRecord::DecodeTail(plot.Tail->data(), plot.Tail->size(), decoded);
    }
    if ((!plot.Tail || tailDecoded) && doc.DecodePlotHeaderParts(plot.Head, plot.Tail ? &decoded : nullptr))
        return true;
    // The header whole again, in a buffer each thread keeps.
    thread_local std::vector<std::uint8_t> header;
    header.assign(plot.Head.begin(), plot.Head.end());
    if (plot.Tail) header.insert(header.end(), plot.Tail->begin(), plot.Tail->end());
    doc.DecodePlotHeaderBytes(header);
    return true;
}

int CompilationPlots::StoreHeader(CQuorvelDoc& doc, std::uint32_t p) {
    if (p >= plots_.size()) return 0;
    std::vector<std::uint8_t> bytes = doc.EncodePlotHeaderBytes();
    if (bytes.size() > doc.PlotRecordSize) return 0;
    Plot& plot = plots_[p];
    if (doc.PlotHeaderFile != nullptr) {
        if (doc.WritePlotHeaderBytes(p, bytes) != 1) return 0;
    } else {
        plot.PendingWrite = bytes;
    }
    // The later passes read what the file now holds: the new record over
    // the old one's first bytes.
    std::vector<std::uint8_t> header(plot.Head);
    if (plot.Tail) header.insert(header.end(), plot.Tail->begin(), plot.Tail->end());
    std::memcpy(header.data(), bytes.data(), std::min(bytes.size(), header.size()));
    HeaderTail same = plot.Tail;
    KeepHeader(plot, header.data(), header.size(), same);
    return 1;
}

bool CompilationPlots::WritePendingHeaders(CQuorvelDoc& doc) {
    bool written = true;
    for (std::uint32_t p = 0; p < plots_.size(); ++p) {
        Plot& plot = plots_[p];
        if (plot.PendingWrite.empty()) continue;
        if (doc.WritePlotHeaderBytes(p, plot.PendingWrite) != 1) written = false;
        plot.PendingWrite.clear();
    }
    return written;
}
