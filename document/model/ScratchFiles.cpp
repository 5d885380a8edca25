// The scratch record operations of the document: plot headers, tree pages and
// strata moved between the current members and the instance's scratch files,
// and the values of a new plot, new tree rows and an empty stratum.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/CruiseCodes.h"
#include "core/StringHelpers.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PlotPages.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"
#include "document/model/ScratchWriteBehind.h"
#include "document/model/TreeSegmentString.h"
#include "platform/File.h"

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

}  // namespace

// The thread that writes the records of a ScratchWriteBehind, and the
// records it has still to write.
struct ScratchWriteBehind::Writer {
    struct Record {
        int fd;
        std::uint64_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Records held at most, in bytes, before the caller waits for the writer.
    static constexpr std::size_t kHeldBytes = std::size_t(8) << 20;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Record> records;  // handed over, not yet taken by the writer
    std::size_t heldBytes = 0;    // of the records handed over and not yet written
    bool writing = false;         // the writer holds records it took
    bool asleep = false;          // the writer waits for records
    bool callerWaits = false;     // the caller waits for the writer
    bool closing = false;
    bool failed = false;
    std::thread thread;

    Writer() : thread([this] { Run(); }) {}

    // Takes every record handed over at once and writes them in order, so
    // that the two threads meet once per batch rather than once per record.
    void Run() {
        std::vector<Record> batch;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            asleep = true;
            changed.wait(lock, [this] { return closing || !records.empty(); });
            asleep = false;
            if (records.empty()) return;
            batch.swap(records);
            writing = true;
            lock.unlock();
            bool written = true;
            std::size_t bytes = 0;
            for (const Record& r : batch) {
                written = WriteExactlyAt(r.fd, r.offset, r.bytes.data(), r.bytes.size()) && written;
                bytes += r.bytes.size();
            }
            batch.clear();
            lock.lock();
            writing = false;
            failed = failed || !written;
            heldBytes -= bytes;
            if (callerWaits) changed.notify_all();
        }
    }

    void Hand(int fd, std::uint64_t offset, std::vector<std::uint8_t> bytes) {
        std::unique_lock<std::mutex> lock(mutex);
        if (heldBytes >= kHeldBytes) {
            callerWaits = true;
            changed.wait(lock, [this] { return heldBytes < kHeldBytes; });
            callerWaits = false;
        }
        heldBytes += bytes.size();
        records.push_back(Record{fd, offset, std::move(bytes)});
        if (asleep) changed.notify_all();
    }

    // Waits until every record handed over is written; false when one failed.
    bool Drain() {
        std::unique_lock<std::mutex> lock(mutex);
        callerWaits = true;
        if (asleep && !records.empty()) changed.notify_all();
        changed.wait(lock, [this] { return records.empty() && !writing; });
        callerWaits = false;
        return !failed;
    }

    ~Writer() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        changed.notify_all();
        thread.join();
    }
};

namespace {

thread_local ScratchWriteBehind::Writer* writeBehind = nullptr;

// Records move by position with pread and pwrite, never through the
// streams' buffers: the records of a file lie apart (a record reserves more
// bytes than it uses), so a buffered stream would seek, read ahead and flush
// once per record, while one system call a record moves exactly the used
// bytes and leaves no bytes waiting to be written. A failure (a full disk)
// is reported by the call that met it (for records written behind, by the
// ScratchWriteBehind's Finish).
bool WriteAt(std::FILE* file, std::uint64_t offset, std::vector<std::uint8_t> bytes) {
    if (file == nullptr) return false;
    if (writeBehind != nullptr) {
        writeBehind->Hand(::fileno(file), offset, std::move(bytes));
        return true;
    }
    return WriteExactlyAt(::fileno(file), offset, bytes.data(), bytes.size());
}

// Reads exactly size bytes; a short read (end of file) is a failure.
bool ReadAt(std::FILE* file, std::uint64_t offset, std::vector<std::uint8_t>& bytes, std::size_t size) {
    if (file == nullptr) return false;
    // A record written behind may be the one asked for.
    if (writeBehind != nullptr && !writeBehind->Drain()) return false;
    bytes.resize(size);
    return ReadExactlyAt(::fileno(file), offset, bytes.data(), size);
}

// A buffer kept per thread for one kind of record: a compilation reads
// every plot header and tree page once per pass, all of one size, and a kept
// buffer spares each read its allocation and zero fill.
enum class RecordKind { PlotHeader, TreePage };

template <RecordKind>
std::vector<std::uint8_t>& ReadBuffer() {
    thread_local std::vector<std::uint8_t> bytes;
    return bytes;
}

}  // namespace

std::size_t PlotPageSlots(const CQuorvelDoc& doc) {
    return std::min<std::size_t>(doc.PagesPerPlot, doc.PageList.size());
}

ScratchWriteBehind::ScratchWriteBehind() {
    // One opened inside another adds nothing: the outer one finishes.
    if (writeBehind != nullptr) return;
    writer_ = std::make_unique<Writer>();
    writeBehind = writer_.get();
}

ScratchWriteBehind::~ScratchWriteBehind() { Finish(); }

bool ScratchWriteBehind::Finish() {
    if (!writer_) return true;
    const bool written = writer_->Drain();
    writeBehind = nullptr;
    writer_.reset();
    return written;
}

// ---------------------------------------------------------------- plot header

int CQuorvelDoc::WritePlotHeader(std::uint32_t plot) {
    const std::size_t slots = PlotPageSlots(*this);
    const bool alternate = AlternateMeasurement > 0;
    // A record that would run into the next one is refused.
    if (PlotHeaderRecord::UsedBytes(slots, alternate) > PlotRecordSize) return 0;
    std::vector<std::uint8_t> bytes = PlotHeaderRecord::Encode(*this, slots, alternate);
    return WriteAt(PlotHeaderFile, std::uint64_t(plot) * PlotRecordSize, std::move(bytes)) ? 1 : 0;
}

namespace {

// Whether a plot header read takes the alternate block: only when the
// record reserves room for it; otherwise its bytes would belong to the next
// plot.
bool ReadsAlternateBlock(const CQuorvelDoc& doc, std::size_t slots) {
    const bool wanted =
        (doc.AlternateMeasurement > 0 && doc.SkipAlternatePlotBlock <= 0) || doc.RecordTypesInUse > 0;
    return wanted && PlotHeaderRecord::UsedBytes(slots, true) <= doc.PlotRecordSize;
}

}  // namespace

bool CQuorvelDoc::ReadPlotHeaderBytes(std::uint32_t plot, std::vector<std::uint8_t>& bytes) {
    const std::size_t slots = PlotPageSlots(*this);
    if (PlotHeaderRecord::UsedBytes(slots, false) > PlotRecordSize) return false;
    return ReadAt(PlotHeaderFile, std::uint64_t(plot) * PlotRecordSize, bytes,
                  PlotHeaderRecord::UsedBytes(slots, ReadsAlternateBlock(*this, slots)));
}

void CQuorvelDoc::DecodePlotHeaderBytes(const std::vector<std::uint8_t>& bytes) {
    const std::size_t slots = PlotPageSlots(*this);
    PlotHeaderRecord::Decode(*this, bytes.data(), bytes.size(), slots, ReadsAlternateBlock(*this, slots));
    if (DbhMeasurementPrecision <= 999) DbhMeasurementPrecision = DbhPrecision;
}

bool CQuorvelDoc::DecodePlotHeaderParts(const std::vector<std::uint8_t>& head, const PlotHeaderTail* tail) {
    const std::size_t slots = PlotPageSlots(*this);
    if (head.size() != PlotHeaderRecord::CustomValuesOffset(slots)) return false;
    const bool alternate = ReadsAlternateBlock(*this, slots);
    // A record shorter than its fields changes nothing, as in Decode.
    if (tail != nullptr && head.size() + tail->Bytes >= PlotHeaderRecord::UsedBytes(slots, alternate))
        PlotHeaderRecord::DecodeSplit(*this, head.data(), slots, *tail, alternate);
    if (DbhMeasurementPrecision <= 999) DbhMeasurementPrecision = DbhPrecision;
    return true;
}

int CQuorvelDoc::ReadPlotHeader(std::uint32_t plot) {
    std::vector<std::uint8_t>& bytes = ReadBuffer<RecordKind::PlotHeader>();
    if (!ReadPlotHeaderBytes(plot, bytes)) return 0;
    DecodePlotHeaderBytes(bytes);
    return 1;
}

std::int16_t CQuorvelDoc::MaxLogsOnFile(std::uint32_t plot) const {
    const std::int16_t given = plot < PlotExtrasByPlot.size() ? PlotExtrasByPlot[plot].maxLogsForZero : 0;
    return given != 0 && MaxLogs == given ? std::int16_t{0} : MaxLogs;
}

std::vector<std::uint8_t> CQuorvelDoc::EncodePlotHeaderBytes() {
    return PlotHeaderRecord::Encode(*this, PlotPageSlots(*this), AlternateMeasurement > 0);
}

int CQuorvelDoc::WritePlotHeaderBytes(std::uint32_t plot, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > PlotRecordSize) return 0;
    return WriteAt(PlotHeaderFile, std::uint64_t(plot) * PlotRecordSize, bytes) ? 1 : 0;
}

// ------------------------------------------------------------------ tree page

int CQuorvelDoc::WriteTreePage(std::uint32_t page, std::uint32_t firstRow) {
    const std::size_t rows = RowsPerPage;
    const bool custom = CustomTreeFieldsDefined != 0;
    if (rows == 0 || std::size_t(firstRow) + rows > kTreeRowCapacity || TreePageSize <= 0 ||
        TreePage::UsedBytes(rows, custom) > std::size_t(TreePageSize))
        return 0;
    std::vector<std::uint8_t> bytes =
        TreePage::Encode(*this, firstRow, rows, custom, MakeDefaultSegmentString());
    return WriteAt(TreePageFile, std::uint64_t(page) * std::uint64_t(TreePageSize), std::move(bytes)) ? 1 : 0;
}

int CQuorvelDoc::ReadTreePage(std::uint32_t page, std::uint32_t firstRow) {
    const std::size_t rows = RowsPerPage;
    const bool custom = CustomTreeFieldsDefined != 0;
    if (rows == 0 || std::size_t(firstRow) + rows > kTreeRowCapacity || TreePageSize <= 0 ||
        TreePage::UsedBytes(rows, custom) > std::size_t(TreePageSize))
        return 0;
    std::vector<std::uint8_t>& bytes = ReadBuffer<RecordKind::TreePage>();
    if (!ReadAt(TreePageFile, std::uint64_t(page) * std::uint64_t(TreePageSize), bytes,
                TreePage::UsedBytes(rows, custom)))
        return 0;
    // The default segment string is built only for a page that lays stored
    // segments over it.
    static const std::string kUnused;
    TreePage::Decode(*this, bytes.data(), bytes.size(), firstRow, rows, custom,
                     TreePage::HasStoredSegments(bytes.data(), bytes.size(), rows) ? MakeDefaultSegmentString()
                                                                                   : kUnused);
    return 1;
}

// -------------------------------------------------------------------- stratum

int CQuorvelDoc::WriteStratumRecord(std::uint32_t stratum, int nameOnly) {
    const bool alternate = AlternateMeasurement > 0;
    const bool shortForm = nameOnly == 1;
    if (StratumRecord::UsedBytes(shortForm, alternate) > StratumRecordSize) return 0;
    std::vector<std::uint8_t> bytes = StratumRecord::Encode(*this, shortForm, alternate);
    return WriteAt(StratumFile, std::uint64_t(stratum) * StratumRecordSize, std::move(bytes)) ? 1 : 0;
}

int CQuorvelDoc::ReadStratumRecord(std::uint32_t stratum, int nameOnly) {
    const bool shortForm = nameOnly == 1;
    if (StratumRecord::UsedBytes(shortForm, false) > StratumRecordSize) return 0;
    const bool alternate = AlternateMeasurement > 0 &&
                           StratumRecord::UsedBytes(shortForm, true) <= StratumRecordSize;
    std::vector<std::uint8_t> bytes;
    if (!ReadAt(StratumFile, std::uint64_t(stratum) * StratumRecordSize, bytes,
                StratumRecord::UsedBytes(shortForm, alternate)))
        return 0;
    StratumRecord::Decode(*this, bytes.data(), bytes.size(), shortForm, alternate);
    return 1;
}

// ------------------------------------------------------------ default values

std::string CQuorvelDoc::MakeDefaultSegmentString() const {
    return ExpandSegmentString(DefaultSegmentLength, DefaultSegmentGrade, DefaultSegmentByte,
                               DefaultSegmentDiameter, DefaultSegmentFormat);
}

void CQuorvelDoc::ResetTreeRows(int rowCount, int countDefault, int productDefault,
                                const std::string& speciesText) {
    const std::string species = speciesText.empty() ? DefaultSpecies : speciesText;
    const int product = productDefault >= 0 ? productDefault : DefaultProduct;
    int count = countDefault >= 0 ? countDefault : DefaultTreeCount;
    if (CruiseType == CruiseTypeDoublePoint && PlotKind == 3) {
        if (UseTotalBaForDoubleSampling == 1 || product != 0) count = 0;
    }
    const std::size_t rows = std::clamp<int>(rowCount, 0, int(kTreeRowCapacity));
    for (std::size_t r = 0; r < rows; ++r) {
        TreeAge[r] = 0;
        TreeCount[r] = static_cast<std::int16_t>(count);
        TreeDbh[r] = TreeHeight[r] = TreeMerchHeight[r] = TreeSawHeight[r] = TreePulpHeight[r] = 0.0f;
        TreeExtraDiameter[r] = TreeExtraFloat3[r] = TreeFormClass[r] = 0.0f;
        TreeRadialGrowth[r] = TreeBarkThickness[r] = TreeTm[r] = 0.0f;
        TreeSpecies[r] = species;
        TreeRp[r] = TreeOp[r] = 0;
        TreeExtraByte1[r] = TreeExtraByte2[r] = TreeExtraByte3[r] = 0;
        TreeExtraBytes[r].Clear();
        TreeProduct[r] = static_cast<std::uint16_t>(CruiseType == CruiseTypeStumpPlot ? 0 : product);
        TreeSegments[r].clear();
        TreeExtraFloat1[r] = TreeExtraFloat2[r] = -1.0f;
        for (std::size_t j = 0; j < kCustomTreeFieldCapacity; ++j) {
            CustomTreeValues[j][r] = CustomTreeDefaultValues[j];
            CustomTreeTexts[j][r] = CustomTreeDefaultTexts[j];
            CustomTreeBytes1[j][r] = static_cast<std::uint8_t>(CustomTreeFieldTypes[j] & 0xFF);
            CustomTreeBytes2[j][r] = CustomTreeDefaultBytes[j];
        }
        TreePo[r] = TreeRecordType[r] = TreeCategoryB[r] = TreeDefect[r] = TreeCategoryA[r] = 0;
    }
}

void CQuorvelDoc::InitNewPlotHeader(int mode) {
    if (mode == 1 || mode == 2) {
        // Without a window (batch runs, imports of many plots) the defaults are made once.
        static const MainFrameDocumentSettings defaults;
        const MainFrameDocumentSettings& frame = MainFrameSettings ? *MainFrameSettings : defaults;
        LogsToFeetFactor = MeasurementSystem == 1 ? frame.LogsToFeetMetric : frame.LogsToFeet;
        MaxLogs = frame.MaxLogs;
        if (LogsToFeetEnabled == 0 || SpecialConvention == SpecialConvention4) LogsToFeetFactor = 0;
        if (mode == 1) return;
    }
    HeightsAreAboveStump = DefaultHeightsAreAboveStump;
    SetCountToOneIfDbhGTZero = DefaultSetCountToOne;
    PlotFrequency = DefaultTreeCount;
    PlotSize = DefaultPlotSize;
    PwPlotKind = static_cast<std::int16_t>(DefaultPwPlotKind);
    PwPlotSize = DefaultPwPlotSize;
    SubmerchPlotKind = static_cast<std::int16_t>(DefaultSubmerchPlotKind);
    SubmerchPlotSize = DefaultSubmerchPlotSize;
    NestedSizeCount = NestedSizeCountForNewPlot(DefaultNestedSizeCount);

    TimeOnPlot = TimeOnPlotAlt = 0;
    GpsVisitTypeAlt = 0;
    BeginTime = EndTime = BeginTimeAlt = EndTimeAlt = 0;

    if (NewPlotClearsIdentity == 1) {
        if (GpsVisitType < 16) GpsVisitType = 0;
        Latitude = Longitude = LocationValue = 0.0;
        PlotId = kUnknownWord;
        StratumId = kUnknownWord;
        CustomDataString.clear();
        std::string cruiser = Cruisers;
        StripSpecialCharacters(cruiser, 1, 1);
        if (cruiser.size() > kIdentifierWidth) cruiser.resize(kIdentifierWidth);
        CruiserId = cruiser.empty() ? std::string(kUnknownWord) : cruiser;
    }

    PlotDefaultProduct = static_cast<std::int16_t>(DefaultProduct);
    PlotDefaultSpecies = DefaultSpecies;
    CruiserIdAlt = CruiserId;
    PlotDisplayGrid = 0;

    switch (CruiseType) {
        case 0:
        case 1:
            PlotKind = CruiseType;
            break;
        case 3:
            PlotKind = 0;
            PwPlotKind = 2;
            UseSeparatePwPlot = 0;
            break;
        case 2:
            PlotKind = 3;
            if (UseSeparatePwPlot == 1) PwPlotKind = 1;
            if (UseTotalBaForDoubleSampling == 1)
                PlotFrequency = 0;
            else
                PlotDefaultProduct = 0;
            break;
        default:
            break;
    }
    if (UseSeparatePwPlot == 0) PwPlotKind = 2;

    FormClassOption = FormClassIsInsideBark;
    UseHmForHtIfAgeNotZero = static_cast<std::uint8_t>(UseHmForHtIfTop0 & 0xFF);
    GrowthInterval = static_cast<std::uint8_t>(DefaultGrowthInterval & 0xFF);
    PlotSpecialConvention = SpecialConvention;
    DbhMeasurementPrecision = DbhPrecision;
    ReproPlotSize = DefaultReproPlotSize;

    PlotStatus = 1;
    PlotExtraInt = 1;
    PlotExtraText1.clear();
    PlotExtraText3.clear();
    LatitudeAlt = LongitudeAlt = LocationValueAlt = 0.0;
    PlotIdAlt = kUnknownWord;
    StratumIdAlt = kUnknownWord;
    AltExtraText1.clear();
    AltExtraText3.clear();
    AltExtraText4.clear();
    AltExtraInt = 1;

    NestedSizes = DefaultNestedSizes;
    NestedSizeIsBaf = DefaultNestedSizeIsBaf;
    NestedSizeLimits = DefaultNestedSizeLimits;

    for (std::size_t j = 0; j < kCustomPlotFieldCapacity; ++j) {
        CustomPlotTexts[j] = CustomPlotTextsAlt[j] = CustomPlotDefaultTexts[j];
        CustomPlotValues[j] = CustomPlotValuesAlt[j] = CustomPlotDefaultValues[j];
        CustomPlotBytes[j] = CustomPlotBytesAlt[j] = CustomPlotDefaultBytes[j];
    }
    PageList.fill(kNoPage);
}

void CQuorvelDoc::ResetStratumRecord() {
    StratumStatus = 0;
    StratumId.clear();
    StratumIdAlt.clear();
    StratumAcres = StratumAcresAlt = 0.0;
    for (std::size_t j = 0; j < kCustomStratumFieldCapacity; ++j) {
        CustomStratumTexts[j] = CustomStratumTextsAlt[j] = CustomStratumDefaultTexts[j];
        CustomStratumValues[j] = CustomStratumValuesAlt[j] = CustomStratumDefaultValues[j];
        CustomStratumBytes[j] = CustomStratumBytesAlt[j] = CustomStratumDefaultBytes[j];
    }
}

