#include "engine/compilation/CompilationPlots.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Pages read from the file ahead of their decoding, in order, by a thread
// of their own: the decoding thread takes page k once it is read, and the
// reader fills a place again once the page it held is taken.
class PagesReadAhead {
public:
    PagesReadAhead(int fd, std::size_t pageSize, std::size_t pageUsed, const std::vector<std::uint32_t>& pages)
        : fd_(fd), size_(pageSize), used_(pageUsed), pages_(pages), bytes_(kPlaces * pageUsed) {
        reader_ = std::thread([this] { Read(); });
    }
    ~PagesReadAhead() {
        // Whatever was not taken is no longer wanted.
        taken_.store(pages_.size());
        taken_.notify_one();
        reader_.join();
    }
    PagesReadAhead(const PagesReadAhead&) = delete;
    PagesReadAhead& operator=(const PagesReadAhead&) = delete;

    // Page k's used bytes, k in increasing order, or null when it could not
    // be read; valid until Done(k).
    const std::uint8_t* Page(std::size_t k) {
        for (std::size_t read = read_.load(); read <= k; read = read_.load()) read_.wait(read);
        return failed_[k % kPlaces] ? nullptr : bytes_.data() + (k % kPlaces) * used_;
    }
    void Done(std::size_t k) {
        taken_.store(k + 1);
        taken_.notify_one();
    }

private:
    static constexpr std::size_t kPlaces = 32;
    void Read() {
        for (std::size_t k = 0; k < pages_.size(); ++k) {
            for (std::size_t taken = taken_.load(); k >= taken + kPlaces; taken = taken_.load()) {
                if (taken >= pages_.size()) return;
                taken_.wait(taken);
            }
            if (taken_.load() >= pages_.size()) return;
            const std::size_t place = k % kPlaces;
            failed_[place] = !ReadExactlyAt(fd_, std::uint64_t(pages_[k]) * size_, bytes_.data() + place * used_, used_);
            read_.store(k + 1);
            read_.notify_one();
        }
    }
    int fd_;
    std::size_t size_, used_;
    const std::vector<std::uint32_t>& pages_;
    std::vector<std::uint8_t> bytes_;
    bool failed_[kPlaces] = {};
    std::atomic<std::size_t> read_{0}, taken_{0};
    std::thread reader_;
};

}  // namespace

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

PlotPages CompilationPlots::ReadPages(CQuorvelDoc& doc, const std::string& stratum, bool readAhead) const {
    PlotPages result;
    if (pageUsed_ == 0) return result;
    std::vector<std::uint32_t> wanted;
    for (const Plot& plot : plots_)
        if (plot.Readable && plot.InUse && (stratum.empty() || plot.StratumId == stratum))
            wanted.insert(wanted.end(), plot.Pages.begin(), plot.Pages.end());
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    result.rows_.Reserve(wanted.size(), rows_);
    std::vector<std::uint8_t> one(pageUsed_);
    std::string emptySegment;
    bool emptySegmentMade = false;
    const bool fromFile = keptPages_.empty() && pageFile_ >= 0;
    std::unique_ptr<PagesReadAhead> ahead;
    if (fromFile && readAhead && wanted.size() > 1)
        ahead = std::make_unique<PagesReadAhead>(pageFile_, pageSize_, pageUsed_, wanted);
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const std::uint32_t page = wanted[k];
        const std::uint8_t* bytes = nullptr;
        if (!fromFile) {
            const auto kept = keptPages_.find(page);
            if (kept != keptPages_.end()) bytes = keptPage_.data() + kept->second;
        } else if (ahead) {
            bytes = ahead->Page(k);
        } else if (ReadExactlyAt(pageFile_, std::uint64_t(page) * pageSize_, one.data(), pageUsed_)) {
            bytes = one.data();
        }
        if (bytes != nullptr) {
            // The default segment string is made only for a page that lays
            // stored segments over it.
            if (!emptySegmentMade && TreePage::HasStoredSegments(bytes, pageUsed_, rows_)) {
                emptySegment = doc.MakeDefaultSegmentString();
                emptySegmentMade = true;
            }
            TreePage::Decode(doc, bytes, pageUsed_, 0, rows_, custom_, emptySegment);
            result.slots_.emplace(page, result.rows_.Capture(doc));
        }
        if (ahead) ahead->Done(k);
    }
    return result;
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

bool PlotPages::Load(CQuorvelDoc& doc, std::uint32_t page) const {
    const auto it = slots_.find(page);
    if (it == slots_.end()) return false;
    rows_.Apply(it->second, doc);
    return true;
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
