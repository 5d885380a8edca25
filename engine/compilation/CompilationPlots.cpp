#include "engine/compilation/CompilationPlots.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include <unistd.h>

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

// Pages read from the file ahead of their decoding, in order, by a thread
// of their own: the decoding thread takes page k from its place once it is
// read, and the reader fills a place again once the page it held is taken.
// A page passes through the atomic counts alone. The decoder never waits:
// a page the reader has not reached yet (it has only started, or sleeps on a
// busy machine) the decoder reads itself, and the reader passes over the
// pages taken. The reader sleeps when it finds every place full, and is
// woken when a quarter of them are free again.
class PlotPages::ReadAhead {
public:
    ReadAhead(int fd, std::size_t pageSize, std::size_t pageUsed, std::vector<std::uint32_t> pages)
        : fd_(fd), size_(pageSize), used_(pageUsed), pages_(std::move(pages)),
          places_(std::max<std::size_t>(kLeastPlaces, kRoom / pageUsed)), bytes_(places_ * pageUsed),
          failed_(places_), own_(pageUsed) {
        reader_ = std::thread([this] { Read(); });
    }
    ~ReadAhead() {
        // Whatever was not taken is no longer wanted.
        {
            const std::lock_guard<std::mutex> hold(lock_);
            taken_.store(pages_.size());
        }
        wake_.notify_all();
        reader_.join();
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Page k's used bytes, k in increasing order, or null when it could not
    // be read; valid until Done(k).
    const std::uint8_t* Page(std::size_t k) {
        if (read_.load() > k) return failed_[k % places_] ? nullptr : bytes_.data() + (k % places_) * used_;
        return ReadExactlyAt(fd_, std::uint64_t(pages_[k]) * size_, own_.data(), used_) ? own_.data() : nullptr;
    }
    void Done(std::size_t k) {
        taken_.store(k + 1);
        if (k + 1 >= readerWants_.load()) {
            { const std::lock_guard<std::mutex> hold(lock_); }
            wake_.notify_all();
        }
    }

private:
    static constexpr std::size_t kLeastPlaces = 32;
    static constexpr std::size_t kRoom = std::size_t{256} << 10;  // the places' bytes, about
    static constexpr std::size_t kAwake = static_cast<std::size_t>(-1);
    void Read() {
        for (std::size_t k = 0; k < pages_.size(); ++k) {
            if (k >= taken_.load() + places_) {
                // Every place is full: sleep until a quarter are taken.
                const std::size_t wanted = k + 1 - places_ / 4 * 3;
                std::unique_lock<std::mutex> hold(lock_);
                readerWants_.store(wanted);
                wake_.wait(hold, [&] { return taken_.load() >= wanted; });
                readerWants_.store(kAwake);
            }
            const std::size_t taken = taken_.load();
            if (taken >= pages_.size()) return;
            // The decoder read the pages it took before the reader reached them.
            if (k < taken) k = taken;
            const std::size_t place = k % places_;
            failed_[place] = !ReadExactlyAt(fd_, std::uint64_t(pages_[k]) * size_, bytes_.data() + place * used_, used_);
            read_.store(k + 1);
        }
    }
    int fd_;
    std::size_t size_, used_;
    const std::vector<std::uint32_t> pages_;
    const std::size_t places_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> failed_;  // by place
    std::vector<std::uint8_t> own_;     // a page the decoder read itself
    std::atomic<std::size_t> read_{0}, taken_{0};
    // The count taken_ must reach to wake the reader (kAwake: it is awake),
    // set under lock_.
    std::atomic<std::size_t> readerWants_{kAwake};
    std::mutex lock_;
    std::condition_variable wake_;
    std::thread reader_;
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
}

PlotPages CompilationPlots::ReadPages(const std::string& stratum, bool readAhead) const {
    PlotPages result;
    result.plots_ = this;
    if (pageUsed_ == 0) return result;
    // The pages as the check pass meets them: plot by plot, each page once.
    for (const Plot& plot : plots_) {
        if (!plot.Readable || !plot.InUse || (!stratum.empty() && plot.StratumId != stratum)) continue;
        for (const std::uint32_t page : plot.Pages)
            if (result.slots_.emplace(page, PlotPages::kUnread).second) result.order_.push_back(page);
    }
    result.rows_.Reserve(result.order_.size(), rows_);
    if (keptPages_.empty() && pageFile_ >= 0 && readAhead && result.order_.size() > 1)
        result.ahead_ = std::make_unique<PlotPages::ReadAhead>(pageFile_, pageSize_, pageUsed_, result.order_);
    return result;
}

const std::uint8_t* CompilationPlots::PageRecord(std::uint32_t page, std::vector<std::uint8_t>& one) const {
    if (pageFile_ < 0) {
        const auto kept = keptPages_.find(page);
        return kept != keptPages_.end() ? keptPage_.data() + kept->second : nullptr;
    }
    one.resize(pageUsed_);
    return ReadExactlyAt(pageFile_, std::uint64_t(page) * pageSize_, one.data(), pageUsed_) ? one.data() : nullptr;
}

PlotPages::PlotPages() = default;
PlotPages::~PlotPages() = default;
PlotPages::PlotPages(PlotPages&&) noexcept = default;
PlotPages& PlotPages::operator=(PlotPages&&) noexcept = default;

bool PlotPages::DecodeNext(CQuorvelDoc& doc) {
    const std::size_t k = next_++;
    const std::uint32_t page = order_[k];
    const std::uint8_t* bytes = ahead_ ? ahead_->Page(k) : plots_->PageRecord(page, one_);
    const std::size_t used = plots_->pageUsed_, rows = plots_->rows_;
    bool decoded = false;
    if (bytes != nullptr) {
        // The default segment string is made only for a page that lays
        // stored segments over it.
        if (!emptySegmentMade_ && TreePage::HasStoredSegments(bytes, used, rows)) {
            emptySegment_ = doc.MakeDefaultSegmentString();
            emptySegmentMade_ = true;
        }
        decoded = TreePage::Decode(doc, bytes, used, 0, rows, plots_->custom_, emptySegment_);
    }
    if (decoded)
        slots_[page] = rows_.Capture(doc);
    else
        slots_.erase(page);
    if (ahead_) {
        ahead_->Done(k);
        // Every page is read: the reader's thread ends.
        if (next_ == order_.size()) ahead_.reset();
    }
    return decoded;
}

bool PlotPages::Load(CQuorvelDoc& doc, std::uint32_t page) {
    const auto it = slots_.find(page);
    if (it == slots_.end()) return false;
    if (it->second != kUnread) {
        rows_.Apply(it->second, doc);
        return true;
    }
    // The pages before it in order_ are decoded first; the last decoded
    // leaves its rows in doc.
    for (;;) {
        const std::uint32_t at = order_[next_];
        const bool decoded = DecodeNext(doc);
        if (at == page) return decoded;
    }
}

void CompilationPlots::KeepPages() {
    keptPages_.clear();
    keptPage_.clear();
    if (pageUsed_ != 0) {
        std::vector<std::uint32_t> wanted;
        for (const Plot& plot : plots_)
            if (plot.Readable && plot.InUse) wanted.insert(wanted.end(), plot.Pages.begin(), plot.Pages.end());
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        keptPage_.resize(wanted.size() * pageUsed_);
        std::size_t at = 0;
        for (const std::uint32_t page : wanted) {
            if (!ReadExactlyAt(pageFile_, std::uint64_t(page) * pageSize_, keptPage_.data() + at, pageUsed_)) continue;
            keptPages_.emplace(page, at);
            at += pageUsed_;
        }
        keptPage_.resize(at);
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
