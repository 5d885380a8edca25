// The reading loop of the ASCII cruise file: lines, fields, the header, the
// classification of each record, tree pages and the end of the file.
#include "io/imports/AsciiCruiseReader.h"

#include <algorithm>
#include <cstring>

#include "core/BitFields.h"
#include "core/Parsing.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiNumbers.h"
#include "io/imports/AsciiReaderState.h"
#include "reports/CustomFieldValueFormat.h"

namespace qvr {

namespace {

constexpr char kSignature[] = "QuorvelStandardAsciiPlotPointDataImportFile";

// Lines whose first word is made of these characters only are the records
// the writer separates by blanks; their values may hold commas and bars. A
// prefix followed by a bar or a comma (blanks between allowed) starts a line
// split at that delimiter all the same.
bool IsBlankSeparatedPrefix(const char* line) {
    const char* p = line;
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t') {
        if (std::strchr("*^?!%#&+@[]", *p) == nullptr) return false;
        ++p;
    }
    if (p == start) return false;
    while (*p == ' ') ++p;
    return *p != '|' && *p != ',';
}

}  // namespace

Reader::Reader(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount, const AsciiCruiseReadLimits& limits)
    : doc_(doc), limits_(limits), errorCount_(errorCount ? errorCount : &ownCount_) {
    log_.file = errorFile;
}

Reader::~Reader() = default;

AsciiCruiseReadInfo Reader::Info() const {
    AsciiCruiseReadInfo info;
    info.linesRead = log_.recordNumber;
    info.fileMetric = fileMetric_;
    info.unitsDiffer = unitsDiffer_;
    info.plotsRead = plotsRead_;
    info.stratumAreas = stratumAreas_;
    return info;
}

// ------------------------------------------------------------------ lines

bool Reader::ReadLine(std::FILE* file) {
    tooLong_ = false;
    if (file == nullptr || std::fgets(line_, kLineBufferSize, file) == nullptr) {
        line_[0] = '\0';
        length_ = 0;
        return false;
    }
    ++log_.recordNumber;
    std::size_t n = std::strlen(line_);
    if (n == kLineBufferSize - 1 && line_[n - 1] != '\n') {
        // The buffer is full before the line's end: the rest belongs to this
        // line, not to a record of its own. Only a line end may follow.
        int c = std::fgetc(file);
        if (c == '\r') c = std::fgetc(file);
        while (c != EOF && c != '\n') {
            tooLong_ = true;
            c = std::fgetc(file);
        }
    }
    if (n > 0 && line_[n - 1] == '\n') line_[--n] = '\0';
    if (n > 0 && line_[n - 1] == '\r') line_[--n] = '\0';
    length_ = static_cast<int>(n);
    return true;
}

bool Reader::FatalLongLine() {
    return Fatal("Fatal error. Record is longer than " + std::to_string(kLineBufferSize - 1) + " characters.");
}

void Reader::SplitLine() {
    char delimiter = ' ';
    if (!IsBlankSeparatedPrefix(line_) && DetectFieldDelimiter(line_, length_, &delimiter) == 1)
        fieldCount_ = FindDelimitedFieldStarts(starts_.data(), line_, length_, delimiter);
    else
        fieldCount_ = FindBlankSeparatedFieldStarts(starts_.data(), line_, length_);
}

std::string Reader::Field(int k) const {
    if (k < 1 || k > fieldCount_) return {};
    char buffer[kLineBufferSize];
    CopyFieldWithoutBlanks(buffer, line_, starts_[k - 1], starts_[k] - 2);
    return TrimCopyString(std::string_view(buffer));
}

std::string Reader::TextFrom(int k) const {
    if (k < 1 || k > fieldCount_) return {};
    char buffer[kLineBufferSize];
    CopySubstringToBuffer(buffer, line_, starts_[k - 1], length_ - 1);
    return TrimCopyString(std::string_view(buffer));
}

std::string Reader::FieldText(int k) const {
    if (k < 1 || k > fieldCount_) return {};
    char buffer[kLineBufferSize];
    CopySubstringToBuffer(buffer, line_, starts_[k - 1], starts_[k] - 2);
    return TrimCopyString(std::string_view(buffer));
}

double Reader::Number(int k) const { return AsciiToDouble(Field(k)); }
std::int64_t Reader::Integer(int k) const { return AsciiToLong(Field(k)); }

// ----------------------------------------------------------------- errors

void Reader::Report(const std::string& text) { ReportImportError(log_, errorCount_, text, 0); }
void Reader::ReportId(unsigned id) { ReportImportErrorId(log_, errorCount_, id, 0); }
void Reader::Remark(const std::string& text) {
    ReportImportNote(log_.file, errorCount_, "Import file record " + std::to_string(log_.recordNumber), text, 0, true);
}
void Reader::RemarkId(unsigned id) { ReportImportRemarkId(log_, errorCount_, id); }
bool Reader::Fatal(const std::string& text) {
    Report(text);
    return false;
}
bool Reader::FatalId(unsigned id) {
    ReportId(id);
    return false;
}

// ------------------------------------------------------------------ driver

int Reader::Run() {
    rollback_ = std::make_unique<ImportRollback>(doc_);
    savedSourceUnits_ = doc_.SourceUnitSystem;
    doc_.SourceUnitSystem = 0;

    const CQuorvelDoc& d = doc_;
    pending_.cruiseDate = d.CruiseDate;
    pending_.tractName = d.TractId;
    pending_.cruisers = d.Cruisers;
    pending_.location = d.TractLocation;
    pending_.owners = d.TractOwners;
    pending_.other = d.OtherTractInfo;
    pending_.cruiseDateAlt = d.CruiseDateAlt;
    pending_.tractNameAlt = d.TractIdAlt;
    pending_.cruisersAlt = d.CruisersAlt;
    pending_.locationAlt = d.TractLocationAlt;
    pending_.ownersAlt = d.TractOwnersAlt;
    pending_.otherAlt = d.OtherTractInfoAlt;
    pending_.cruiseType = d.CruiseType;
    pending_.tractArea = d.TractArea;
    pending_.tractAreaAlt = d.TractAreaAlt;
    pending_.mainSize = d.DefaultPlotSize;
    pending_.reproSize = d.DefaultReproPlotSize;
    pending_.pwType = d.DefaultPwPlotKind;
    pending_.pwCode = d.DefaultPwPlotKind;
    pending_.pwSize = d.DefaultPwPlotSize;
    pending_.separatePw = d.UseSeparatePwPlot;
    pending_.submerchSize = d.DefaultSubmerchPlotSize;
    pending_.useHmForHt = d.UseHmForHtIfTop0;
    pending_.formClassBark = d.FormClassIsInsideBark;
    pending_.doubleSampling = d.UseTotalBaForDoubleSampling;
    pending_.dbhPrecision = d.DbhPrecision;
    pending_.specialConvention = d.SpecialConvention;
    pending_.growthInterval = d.DefaultGrowthInterval;
    pending_.plotCase = static_cast<std::uint16_t>(d.PlotIdCase);
    pending_.stratumCase = static_cast<std::uint16_t>(d.StratumIdCase);
    effectiveCruiseType_ = d.CruiseType;

    bool ok = true;
    if (doc_.PlotCount > 0) {
        if (doc_.EntryFormLayout == doc_.OnePlotFormLayout)
            ok = Fatal("Fatal error. Cannot append data for the one plot data form");
        appending_ = true;
    }
    while (ok && ReadLine(doc_.InputFile)) {
        if (tooLong_) {
            ok = FatalLongLine();
            break;
        }
        SplitLine();
        if (fieldCount_ == 0) continue;
        ok = headerSeen_ ? HandleRecord() : HandleHeader();
    }
    if (ok) ok = FinishFile();
    if (!ok) rollback_->Restore();
    doc_.SourceUnitSystem = savedSourceUnits_;
    return ok ? 0 : 1;
}

bool Reader::HandleHeader() {
    const std::string trimmed = TrimCopyString(std::string_view(line_, static_cast<std::size_t>(length_)));
    const std::size_t n = std::strlen(kSignature);
    if (trimmed.size() < n || MbsCompareN(trimmed.c_str(), kSignature, n) != 0)
        return Fatal("Fatal error. The file is not a Quorvel import file.");
    headerSeen_ = true;

    const std::string rest = trimmed.substr(n);
    const std::size_t dash1 = rest.find('-');
    const std::string measurement = rest.substr(0, dash1);
    std::string units;
    if (dash1 != std::string::npos) {
        const std::size_t dash2 = rest.find('-', dash1 + 1);
        units = rest.substr(dash1 + 1, dash2 == std::string::npos ? std::string::npos : dash2 - dash1 - 1);
    }
    const std::int16_t kindBefore = doc_.AlternateMeasurement;
    const std::int32_t flagBefore = doc_.RecordTypesInUse;
    if (measurement == "RemeasurementCruise") {
        doc_.AlternateMeasurement = 1;
        doc_.RecordTypesInUse = 1;
    } else if (measurement == "AuditCruise") {
        doc_.AlternateMeasurement = 2;
        doc_.RecordTypesInUse = 1;
    }
    fileMetric_ = units == "Metric" ? 1 : 0;
    unitsDiffer_ = fileMetric_ != (MeasurementSystem == 1 ? 1 : 0) ? 1 : 0;
    doc_.SourceUnitSystem = fileMetric_;
    if (appending_ && (doc_.AlternateMeasurement != kindBefore || doc_.RecordTypesInUse != flagBefore))
        return Fatal(
            "Fatal error. Cannot append cruises of different measurement types (Standard, Remeasurement, or "
            "Audit)");
    doc_.ComputeRecordSizes();
    return true;
}

bool Reader::HandleRecord() {
    const std::string first = UpperAscii(Field(1));
    const char c0 = first.empty() ? '\0' : first[0];
    const char c1 = first.size() > 1 ? first[1] : '\0';
    const int n = fieldCount_;
    const bool tripled = n >= 4 && (n - 1) % 3 == 0;

    switch (c0) {
        case '/':
        case '~':
            if (plotSeen_) return Fatal("Fatal error. Cruise parameter record appears after or in the plot/point data.");
            // A tract custom value may hold the bars the writer puts for the
            // commas of a Lat/Lng or barcode value: its line has more fields.
            if (n != 4 && n != 6 && !(n > 4 && ParameterNumber() == kTractCustomRecord))
                return Fatal("Fatal error. Cruise parameter record does not have 4 data fields.");
            return ParameterRecord(c0 == '~');
        case '*':
        case '^':
            if (c1 == c0) {
                if (!tripled) return Fatal("Fatal error. Custom plot level info record with wrong number of fields.");
                if (!plotSeen_) return Fatal("Fatal error. Custom plot level info record before first plot record.");
                return PlotCustomValues(c0 == '^');
            }
            if (!plotSeen_) return Fatal("Fatal error. Plot info record before first plot record.");
            if (n < 5 || n > 7)
                return Fatal("Fatal error. Plot info record record does not have correct number of data fields.");
            return PlotLocation(c0 == '^');
        case '?':
        case '!':
            if (c1 == c0) {
                const bool closing = c0 == '?' && first == "??]";
                if (!tripled && !closing)
                    return Fatal("Fatal error. Custom stratum level info record with wrong number of fields.");
                if (plotSeen_) return Fatal("Fatal error. Custom stratum level info record after first plot record.");
                return StratumBlockLine(c0 == '!');
            }
            break;
        case '+':
            if (n < 13 || n > 26) return Fatal("Fatal error. Tree grade record does not have correct number of fields fields.");
            return GradeRecords();
        case '%':
            if (!tripled) return Fatal("Fatal error. Custom tree level info record with wrong number of fields.");
            if (!treeSeen_ && !treeSkipped_) return Fatal("Fatal error. Custom tree info record appears before first tree on the plot.");
            return TreeCustomValues();
        case '#':
            if (c1 == '#') return PlotCustomString();
            if (n < 7) return Fatal("Fatal error. Plot parameter extension record does not have correct number of fields.");
            return PlotExtension();
        case '@':
            if (n < 2)
                return Fatal("Fatal error. Import directive statement does not have the correct number of data fields.");
            return c1 == '@' ? StratumParameterBlock() : Directive();
        case '&':
            if (n != 5)
                return Fatal("Fatal error. Tree data extension record does not have the correct number of data fields.");
            return TreeExtension();
        default:
            break;
    }
    if (n == 1) {
        if (Field(1).empty()) return true;
        return FatalId(33130);
    }
    if (n >= 3 && n <= 8) return PlotRecord();
    if (n >= 15 && n <= 18) return TreeRecord();
    return FatalId(33130);
}

bool Reader::WriteHeader() {
    if (doc_.WritePlotHeader(static_cast<std::uint32_t>(doc_.CurrentPlot)) == 1) return true;
    return Fatal("Fatal error. The plot data could not be written.");
}

bool Reader::FlushPage() {
    if (doc_.NextPageNumber >= limits_.treePages)
        return Fatal("Fatal error. The document cannot hold more than " + std::to_string(limits_.treePages) +
                     " tree pages.");
    const std::size_t limit = std::min<std::size_t>(doc_.PagesPerPlot, doc_.PageList.size());
    if (doc_.PagesInUse < 0 || static_cast<std::size_t>(doc_.PagesInUse) >= limit ||
        doc_.CurrentPageSlot >= limit)
        return FatalId(33135);
    const std::uint32_t page = doc_.NextPageNumber;
    doc_.PageList[doc_.CurrentPageSlot] = page;
    if (doc_.WriteTreePage(page, 0) != 1) return Fatal("Fatal error. The plot data could not be written.");
    if (!WriteHeader()) return false;
    ++doc_.NextPageNumber;
    return true;
}

bool Reader::FinishFile() {
    if (row_ >= 0) {
        if (!FlushPage()) return false;
        row_ = -1;
    }
    if (strataAllSame_ && pending_.specialConvention == 21 && !FindOrAddStratum(firstStratumName_, pending_.tractArea))
        return false;
    if (!appending_) {
        const auto cut = [](const std::string& s, std::size_t n) { return s.substr(0, n); };
        doc_.CruiseDate = cut(pending_.cruiseDate, 25);
        doc_.CruiseDateAlt = cut(pending_.cruiseDateAlt, 25);
        doc_.TractId = cut(pending_.tractName, 50);
        doc_.Cruisers = cut(pending_.cruisers, 50);
        doc_.TractLocation = cut(pending_.location, 50);
        doc_.TractOwners = cut(pending_.owners, 50);
        doc_.OtherTractInfo = cut(pending_.other, 50);
        doc_.TractIdAlt = cut(pending_.tractNameAlt, 50);
        doc_.CruisersAlt = cut(pending_.cruisersAlt, 50);
        doc_.TractLocationAlt = cut(pending_.locationAlt, 50);
        doc_.TractOwnersAlt = cut(pending_.ownersAlt, 50);
        doc_.OtherTractInfoAlt = cut(pending_.otherAlt, 50);
        doc_.CruiseType = pending_.cruiseType;
        // The file's plot sizes and sampling switches belong with its cruise
        // type: a point cruise keeps its basal-area factor, not the plot
        // size the document had before; the pulpwood plot type stays as the
        // file gives it (2: the main plot's kind).
        doc_.DefaultPlotSize = pending_.mainSize;
        doc_.DefaultReproPlotSize = pending_.reproSize;
        doc_.DefaultPwPlotKind = pending_.pwCode;
        doc_.DefaultPwPlotSize = pending_.pwSize;
        doc_.UseSeparatePwPlot = pending_.separatePw;
        doc_.DefaultSubmerchPlotSize = pending_.submerchSize;
        doc_.UseTotalBaForDoubleSampling = pending_.doubleSampling;
        doc_.TractArea = pending_.tractArea;
        doc_.TractAreaAlt = pending_.tractAreaAlt;
        doc_.UseHmForHtIfTop0 = pending_.useHmForHt;
        doc_.FormClassIsInsideBark = static_cast<std::uint8_t>(pending_.formClassBark & 0xFF);
        doc_.DbhPrecision = pending_.dbhPrecision;
        doc_.SpecialConvention = pending_.specialConvention;
        doc_.DefaultGrowthInterval = pending_.growthInterval;
        doc_.PlotIdCase = static_cast<std::int16_t>(pending_.plotCase);
        doc_.StratumIdCase = static_cast<std::int16_t>(pending_.stratumCase);
        // The file's cruise method is the document's own from now on: both
        // settings copies take it, so that restoring them for the next file,
        // plot or store keeps it.
        doc_.SaveDocumentSettings(4);
        doc_.SaveSessionSettings(4);
    }
    ReportCustomValuesNotKept();
    return true;
}

void Reader::NoteCustomValue(CustomLevel level, std::size_t f, const std::string& value) {
    if (value.empty()) return;
    const CQuorvelDoc& d = doc_;
    bool kept = false;
    switch (level) {
    case kTractLevel: kept = d.CustomTractFieldsDefined != 0 && d.CustomTractFieldInUse[f] != 0; break;
    case kStratumLevel: kept = d.CustomStratumFieldsDefined != 0 && d.CustomStratumFieldInUse[f] != 0; break;
    case kPlotLevel: kept = d.CustomPlotFieldsDefined != 0 && d.CustomPlotFieldInUse[f] != 0; break;
    case kTreeLevel: kept = d.CustomTreeFieldsDefined != 0 && d.CustomTreeFieldInUse[f] != 0; break;
    case kCustomLevels: break;
    }
    if (kept) return;
    ++customValuesNotKept_;
    std::vector<bool>& fields = customFieldsNotKept_[level];
    if (fields.size() <= f) fields.resize(f + 1, false);
    fields[f] = true;
}

void Reader::ReportCustomValuesNotKept() {
    if (customValuesNotKept_ == 0) return;
    static const char* const kLevels[kCustomLevels] = {"tract", "stratum", "plot", "tree"};
    std::string where;
    for (int level = 0; level < kCustomLevels; ++level) {
        std::string numbers;
        int count = 0;
        const std::vector<bool>& fields = customFieldsNotKept_[static_cast<std::size_t>(level)];
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f]) {
                numbers += (count++ ? ", " : "") + std::to_string(f + 1);
            }
        if (count == 0) continue;
        where += (where.empty() ? "" : "; ") + std::string(kLevels[level]) + (count > 1 ? " fields " : " field ") + numbers;
    }
    Report(std::to_string(customValuesNotKept_) +
           (customValuesNotKept_ == 1 ? " custom value of the file was" : " custom values of the file were") +
           " not kept: the document does not define their custom fields (" + where + ").");
}

void StoreCustomEntry(int type, const std::string& value, const std::string& choiceList, std::string& text,
                      double& number, std::uint8_t& code) {
    switch (type) {
        case 0:
        case 6:
            number = AsciiToDouble(value);
            break;
        case 1:
            text = DecodeLineFormText(value);
            break;
        case 2: {
            const auto c = static_cast<std::uint8_t>(AsciiToLong(value) & 0xFF);
            code = c;
            std::vector<std::string> entries;
            SplitTabbedText(choiceList, entries);
            text = c < entries.size() ? entries[c] : std::string();
            break;
        }
        case 3:
            text = value;
            break;
        case 4: {
            code = static_cast<std::uint8_t>(AsciiToLong(value.substr(0, 3)) & 0xFF);
            const std::string rest = value.size() > 3 ? value.substr(3) : std::string();
            text = (rest.empty() || rest[0] == '*') ? std::string() : rest;
            break;
        }
        case 5:
        case 8:
            // The writer puts a bar for each comma of a Lat/Lng or barcode value.
            text = (value == "99" || value == "~~") ? std::string() : value;
            std::replace(text.begin(), text.end(), '|', ',');
            break;
        case 7: {
            const std::int64_t v = AsciiToLong(value);
            StoreInt64Bytes(v > 0 ? v : 0, &number);
            if (v > 0)
                text.assign(1, '1');
            else
                text.clear();
            break;
        }
        default:
            break;
    }
}

}  // namespace qvr

int ReadCruiseTextFile(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount, int /*mode*/,
                       AsciiCruiseReadInfo* info, const AsciiCruiseReadLimits* limits) {
    qvr::Reader reader(doc, errorFile, errorCount, limits ? *limits : AsciiCruiseReadLimits{});
    const int result = reader.Run();
    if (info) *info = reader.Info();
    return result;
}
