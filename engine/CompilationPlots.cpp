#include "engine/CompilationPlots.h"

#include <algorithm>
#include <cstring>

#include "document/QuorvelDoc.h"

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

}  // namespace

CompilationPlots::CompilationPlots(CQuorvelDoc& doc) : plots_(doc.PlotCount) {
    for (std::uint32_t p = 0; p < doc.PlotCount; ++p) {
        Plot& plot = plots_[p];
        if (!doc.ReadPlotHeaderBytes(p, plot.Header)) continue;
        doc.DecodePlotHeaderBytes(plot.Header);
        plot.Readable = true;
        plot.InUse = doc.PlotStatus == 1 && doc.GpsVisitType < 16;
        plot.StratumId = Trimmed(doc.StratumId);
        if (!plot.InUse) continue;
        const auto pages = doc.PageList;
        for (std::uint16_t k = 0; k < doc.PagesPerPlot && k < pages.size(); ++k) {
            const std::uint32_t page = pages[k];
            if (page == kNoPage || pages_.count(page) != 0 || doc.ReadTreePage(page) != 1) continue;
            pages_[page].Capture(doc);
        }
    }
}

bool CompilationPlots::LoadHeader(CQuorvelDoc& doc, std::uint32_t p) const {
    if (p >= plots_.size() || !plots_[p].Readable) return false;
    doc.DecodePlotHeaderBytes(plots_[p].Header);
    return true;
}

bool CompilationPlots::LoadPage(CQuorvelDoc& doc, std::uint32_t page) const {
    const auto it = pages_.find(page);
    if (it == pages_.end()) return false;
    it->second.Apply(doc);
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
    std::memcpy(plot.Header.data(), bytes.data(), std::min(bytes.size(), plot.Header.size()));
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
