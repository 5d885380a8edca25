#include "document/commands/ImportRollback.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"

namespace {

// The members an import reaches besides the scratch files. The records it
// appends to those lie beyond the counts kept here, so the counts undo them.
auto Kept(CQuorvelDoc& d) {
    return std::tie(d.PlotCount, d.CurrentPlot, d.NextPageNumber, d.PagesInUse, d.CurrentPageSlot, d.PageList,
                    d.PlotTallies, d.PlotRecordSize, d.TreePageSize, d.StratumRecordSize, d.AlternateMeasurement,
                    d.RecordTypesInUse, d.PlotIdCase, d.StratumIdCase, d.TractArea, d.StratumNames, d.StratumAreas,
                    d.StratumRecordCount, d.StratumStatus, d.StratumAcres, d.StratumAcresAlt, d.StratumId,
                    d.StratumIdAlt, d.StratumPlotSizeList, d.WaypointPlotSizeList, d.ImportPlotSizes,
                    d.TractPolygon, d.DescriptorHeader, d.DescriptorRows, d.CustomTractTexts, d.CustomTractValues,
                    d.CustomTractBytes, d.CustomTractTextsAlt, d.CustomTractValuesAlt, d.CustomTractBytesAlt,
                    d.CustomStratumTexts, d.CustomStratumValues, d.CustomStratumBytes, d.CustomStratumTextsAlt,
                    d.CustomStratumValuesAlt, d.CustomStratumBytesAlt, d.CustomDataWritePos);
}

template <class T>
struct Values;
template <class... T>
struct Values<std::tuple<T&...>> {
    using type = std::tuple<T...>;
};
using KeptValues = Values<decltype(Kept(std::declval<CQuorvelDoc&>()))>::type;

// The file's length, or -1 when it cannot be told.
off_t LengthOf(std::FILE* file) {
    if (file == nullptr || std::fflush(file) != 0) return -1;
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

void CutTo(std::FILE* file, off_t length) {
    if (length < 0 || LengthOf(file) <= length) return;
    if (ftruncate(fileno(file), length) != 0) std::clearerr(file);
}

}  // namespace

struct ImportRollback::Saved {
    KeptValues values;
    off_t plotFileLength = -1;
    off_t pageFileLength = -1;
    off_t stratumFileLength = -1;
    std::uint32_t stratumRecordCount = 0;
    std::uint16_t stratumRecordSize = 0;
    std::map<std::uint32_t, std::vector<std::uint8_t>> stratumRecords;  // bytes before the import
    bool restored = false;
};

ImportRollback::ImportRollback(CQuorvelDoc& doc) : doc_(doc), saved_(std::make_unique<Saved>()) {
    saved_->values = Kept(doc_);
    saved_->plotFileLength = LengthOf(doc_.PlotHeaderFile);
    saved_->pageFileLength = LengthOf(doc_.TreePageFile);
    saved_->stratumFileLength = LengthOf(doc_.StratumFile);
    saved_->stratumRecordCount = doc_.StratumRecordCount;
    saved_->stratumRecordSize = doc_.StratumRecordSize;
}

ImportRollback::~ImportRollback() = default;

bool ImportRollback::KeepStratumRecord(std::uint32_t record) {
    Saved& s = *saved_;
    if (record >= s.stratumRecordCount || s.stratumRecords.count(record) != 0) return true;
    if (LengthOf(doc_.StratumFile) < 0) return false;
    // The file's last record may be short: only its used bytes were written.
    std::vector<std::uint8_t> bytes(s.stratumRecordSize);
    const off_t at = static_cast<off_t>(record) * s.stratumRecordSize;
    const ssize_t got = pread(fileno(doc_.StratumFile), bytes.data(), bytes.size(), at);
    if (got < 0) return false;
    bytes.resize(static_cast<std::size_t>(got));
    s.stratumRecords.emplace(record, std::move(bytes));
    return true;
}

void ImportRollback::Restore() {
    Saved& s = *saved_;
    if (s.restored) return;
    s.restored = true;
    Kept(doc_) = s.values;
    if (LengthOf(doc_.StratumFile) >= 0) {
        for (const auto& [record, bytes] : s.stratumRecords) {
            const off_t at = static_cast<off_t>(record) * s.stratumRecordSize;
            if (pwrite(fileno(doc_.StratumFile), bytes.data(), bytes.size(), at) != static_cast<ssize_t>(bytes.size()))
                break;
        }
    }
    CutTo(doc_.PlotHeaderFile, s.plotFileLength);
    CutTo(doc_.TreePageFile, s.pageFileLength);
    CutTo(doc_.StratumFile, s.stratumFileLength);
    if (doc_.CurrentPlot >= 0 && static_cast<std::uint32_t>(doc_.CurrentPlot) < doc_.PlotCount)
        doc_.ReadPlotHeader(static_cast<std::uint32_t>(doc_.CurrentPlot));
}

int RunImportGuarded(CQuorvelDoc& doc, const std::function<int()>& work, int failed) {
    // The rollback is taken first, so that running out of memory while it is
    // taken leaves the document untouched too.
    std::unique_ptr<ImportRollback> rollback;
    try {
        rollback = std::make_unique<ImportRollback>(doc);
        return work();
    } catch (const std::bad_alloc&) {
        if (rollback) rollback->Restore();
        QuietMessageBox(kImportOutOfMemoryMessage);
        return failed;
    }
}
