#include "app/FieldProgramExchange.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "core/Parsing.h"
#include "core/PlotEntryFlags.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/RunFiles.h"
#include "core/StringHelpers.h"
#include "core/SyncMutexWaits.h"
#include "core/TextFields.h"
#include "core/WriteFailureMessage.h"
#include "document/model/DocumentTextOutput.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Folders.h"
#include "platform/NumericLocale.h"
#include "platform/UserFile.h"

namespace {

constexpr const char* kPlotMarker = "@****@";
constexpr int kIdWidth = 20;
constexpr int kCustomDataWidth = 64;
constexpr int kFileSave = 57603;
constexpr int kFileNew = 57600;

// The comma-separated fields of one request line; a field past the last one
// the line holds is empty.
class RequestFields {
public:
    explicit RequestFields(const std::string& text) : m_line(text) {
        m_table.assign(m_line.size() + 2, 0);
        m_count = FindDelimitedFieldStarts(m_table.data(), m_line.c_str(), static_cast<int>(m_line.size()), ',');
    }
    std::string Raw(int k) const {
        if (k < 1 || k > m_count) return {};
        const int first = m_table[static_cast<std::size_t>(k - 1)];
        const int last = m_table[static_cast<std::size_t>(k)] - 2;
        return last < first ? std::string() : m_line.substr(static_cast<std::size_t>(first),
                                                            static_cast<std::size_t>(last - first + 1));
    }
    std::string WithoutBlanks(int k) const {
        std::string s;
        for (char c : Raw(k))
            if (c != ' ') s.push_back(c);
        return s;
    }
    int Integer(int k) const { return static_cast<int>(std::strtol(WithoutBlanks(k).c_str(), nullptr, 10)); }
    double Decimal(int k) const { return StrtodC(WithoutBlanks(k).c_str(), nullptr); }

private:
    std::string m_line;
    std::vector<int> m_table;
    int m_count = 0;
};

std::string Cut(std::string s, int width) {
    if (s.size() > static_cast<std::size_t>(width)) s.resize(static_cast<std::size_t>(width));
    return s;
}

std::string Cleaned(std::string s, int width) {
    StripSpecialCharacters(s, 1, 1);
    return Cut(s, width);
}

std::string OrUnknown(std::string s) { return s.empty() ? std::string(kUnknownWord) : s; }

// Cleaned, keeping the given separators: each piece between them is cleaned.
std::string CleanedKeeping(const std::string& text, const char* keep) {
    std::string out, piece;
    for (char c : text) {
        if (std::strchr(keep, c) != nullptr && c != '\0') {
            StripSpecialCharacters(piece, 1, 1);
            out += piece;
            out.push_back(c);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    StripSpecialCharacters(piece, 1, 1);
    return out + piece;
}

void PutU32(std::string& record, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) record[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU64(std::string& record, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) record[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint64_t GetU64(const std::string& bytes, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// A terminated text in a fixed field of the record; false without a terminator.
bool FieldText(const std::string& bytes, std::size_t at, std::size_t size, std::string& out) {
    const char* begin = bytes.data() + at;
    const void* end = std::memchr(begin, '\0', size);
    if (!end) return false;
    out.assign(begin, static_cast<const char*>(end));
    return true;
}

}  // namespace

std::string ExchangeFilePath() { return UserRuntimeFolder() + "/" + kExchangeFileName; }

CFieldProgramExchange::CFieldProgramExchange(FieldExchangeHooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_plotRequestTimer(new QTimer(this)) {
    m_plotRequestTimer->setSingleShot(true);
    connect(m_plotRequestTimer, &QTimer::timeout, this, [this] { OnPlotRequestTimer(); });
}

CFieldProgramExchange::~CFieldProgramExchange() = default;

std::int64_t CFieldProgramExchange::OnCopyData(std::uint64_t kind, const std::string& bytes,
                                               const std::function<void(std::uint64_t, const std::string&)>& reply) {
    if (kind == 0) {
        if (bytes.size() > kMaxTextRequestBytes) {
            if (m_hooks.RaiseWindowByTitle) m_hooks.RaiseWindowByTitle(kFieldProgramTitle);
            return -2;
        }
        // The text ends at its first zero byte, as it would in the zeroed buffer.
        const std::string text(bytes.c_str());
        const int answer = ExchangeWithFieldProgram(text, 1);
        if (answer == -1) {
            QTimer::singleShot(0, this, [this] { OnPlotRequestMessage(-1); });
        } else if (answer >= 0) {
            // Each request keeps its own copy, so a later one cannot change it.
            QTimer::singleShot(0, this, [this, text] { OnExchangeRequestMessage(text); });
        }
        return answer;
    }
    if (kind == 1) {
        if (bytes.size() != kMenuRequestBytes) return 0;
        RequesterWindow = GetU64(bytes, 8, 8);
        RequesterWord = GetU64(bytes, 16, 8);
        RequesterWord2 = static_cast<std::uint32_t>(GetU64(bytes, 24, 4));
        const std::string menu = m_hooks.SerializeMenu ? m_hooks.SerializeMenu() : std::string();
        if (menu.empty() || menu.size() > kMaxMenuDataBytes) return 0;
        if (reply) reply(1, BuildMenuRequestReply(menu));
        return 1;
    }
    if (kind == 2) {
        std::string first, second;
        if (bytes.size() != kBatchJobBytes || !FieldText(bytes, 4, 256, first) || !FieldText(bytes, 260, 256, second))
            return -1;
        const auto job = static_cast<std::int32_t>(GetU64(bytes, 0, 4));
        if (!m_doc || !m_hooks.RunBatchJob) return 0;
        return m_hooks.RunBatchJob(*m_doc, job, first, second);
    }
    return 0;
}

std::string CFieldProgramExchange::BuildMenuRequestReply(const std::string& menuData) const {
    std::string record(kMenuReplyBytes, '\0');
    PutU32(record, 0, 128);
    // The frame's handle: the requester tells instances apart by their process id.
    PutU64(record, 8, static_cast<std::uint64_t>(::getpid()));
    const std::string prefix = AppDataProgramFolder + "/Work/" + InstanceFilePrefix;
    const std::string errorPath = m_doc ? m_doc->WorkFilePath(run_files::kErrors) : prefix + run_files::kErrors;
    const std::string reportPath = m_doc ? m_doc->WorkFilePath(run_files::kReport) : prefix + run_files::kReport;
    CopyCStringToBuffer(errorPath, record.data() + 20, 1024);
    CopyCStringToBuffer(reportPath, record.data() + 1044, 1024);
    const std::size_t n = std::min(menuData.size(), kMaxMenuDataBytes);
    PutU32(record, 2068, static_cast<std::uint32_t>(n));
    std::memcpy(record.data() + 2072, menuData.data(), n);
    return record;
}

int CFieldProgramExchange::ExchangeStateCode() const {
    int state = 1;
    if (m_doc && !m_doc->GetPathName().empty()) state += 1;
    if (m_doc && m_doc->PlotCount > 0) state += 2;
    if (m_hooks.IsPlotEntryLoopActive && m_hooks.IsPlotEntryLoopActive()) state += 4;
    return state;
}

int CFieldProgramExchange::ExchangeWithFieldProgram(const std::string& request, int mode) {
    const bool execute = mode == 0;
    const RequestFields fields(request);
    const int layout = fields.Integer(2);
    const bool longLayout = layout >= 9;
    std::string stratumId = OrUnknown(Cleaned(fields.WithoutBlanks(3), kIdWidth));
    const std::string field4 = TrimWhiteSpace(fields.Raw(4));
    const double longitude = fields.Decimal(5);
    const double latitude = fields.Decimal(6);

    std::string cruiserId = OrUnknown(m_doc ? Cleaned(m_doc->Cruisers, kIdWidth) : std::string());
    std::string auxiliaryId = kUnknownWord;
    if (longLayout) {
        const std::string cruiser = Cleaned(fields.WithoutBlanks(8), kIdWidth);
        if (!cruiser.empty()) cruiserId = cruiser;
        auxiliaryId = OrUnknown(Cleaned(fields.WithoutBlanks(9), kIdWidth));
    }
    // The character count and check value are not compared with anything.

    if (field4.size() >= 4 && field4.front() == '~' && field4.back() == '~') {
        const int number = static_cast<int>(std::strtol(field4.substr(1, 2).c_str(), nullptr, 10));
        if (number > 0) return RunCommand(number, field4.substr(3, field4.size() - 4), mode);
    }

    // A plot reference: plot ID, and after the marker stratum;cruiser;custom:visit.
    std::string reference;
    for (char c : field4)
        if (c != ' ') reference.push_back(c);
    std::string plotText = reference, suffix;
    bool hasSuffix = false;
    if (const std::size_t at = reference.find(kPlotMarker); at != std::string::npos) {
        plotText = reference.substr(0, at);
        suffix = reference.substr(at + std::strlen(kPlotMarker));
        hasSuffix = true;
    }
    const std::string plotId = OrUnknown(Cut(CleanedKeeping(plotText, ";"), kIdWidth));
    std::string customData;
    std::uint8_t visitCode = 10;
    if (hasSuffix) {
        const std::string cleaned = CleanedKeeping(suffix, ";:");
        const std::size_t colon = cleaned.find(':');
        const std::string tokens = cleaned.substr(0, colon);
        if (colon != std::string::npos && colon + 1 < cleaned.size()) {
            const auto visit = static_cast<std::uint8_t>(std::strtol(cleaned.c_str() + colon + 1, nullptr, 10));
            visitCode = (visit == 0 || visit == 1) ? 5 : 4;
        }
        std::vector<std::string> parts;
        SplitTextAtChar(';', tokens + ";", parts, 3);
        if (parts.size() > 0 && !Cleaned(parts[0], kIdWidth).empty()) stratumId = Cleaned(parts[0], kIdWidth);
        if (parts.size() > 1 && !Cleaned(parts[1], kIdWidth).empty()) cruiserId = Cleaned(parts[1], kIdWidth);
        if (parts.size() > 2) customData = Cleaned(parts[2], kCustomDataWidth);
    }
    if (m_hooks.IsPlotEntryLoopActive && m_hooks.IsPlotEntryLoopActive()) {
        if (execute && m_hooks.UpdateOpenEntryForms)
            m_hooks.UpdateOpenEntryForms({plotId, stratumId, cruiserId, auxiliaryId, customData, latitude, longitude});
        return 3;
    }
    if (!m_doc) return 1;
    CQuorvelDoc& doc = *m_doc;
    doc.Latitude = doc.Longitude = 0.0;
    doc.StratumId = doc.PlotId = doc.CruiserId = doc.AuxiliaryId = kUnknownWord;
    doc.GpsVisitType &= 0xC0;
    doc.GpsVisitTypeAlt = 0;
    doc.CustomDataString.clear();
    std::vector<int> matches;
    if (plotId != kUnknownWord && m_hooks.FindPlotsById) matches = m_hooks.FindPlotsById(plotId);
    if (matches.size() == 1 && execute) doc.ReadPlotHeader(static_cast<std::uint32_t>(matches.front()));
    doc.PlotId = plotId;
    doc.Latitude = latitude;
    doc.Longitude = longitude;
    doc.CustomDataString = customData;
    doc.StratumId = stratumId;
    doc.CruiserId = cruiserId;
    doc.AuxiliaryId = auxiliaryId;

    if (matches.size() == 1) {
        if (execute && m_hooks.EditExistingPlot) {
            m_hooks.EditExistingPlot(matches.front() + 1);
            if (m_hooks.SetPlotEntryLoopActive) m_hooks.SetPlotEntryLoopActive(false);
        }
        return 2;
    }
    ResetPlotInfoCarryFlags();
    NewPlotEntryActive = 1;
    if (plotId != kUnknownWord) PlotInfoCarryPlotId = 0;
    if (stratumId != kUnknownWord) PlotInfoCarryStratumId = 0;
    // The new plot keeps the request's identity and coordinates.
    doc.NewPlotClearsIdentity = 0;
    PlotInfoPrefillEnabled = 0;
    doc.GpsVisitType = visitCode;
    if (execute && m_hooks.AddNewPlots) {
        NewPlotEntryActive = 1;
        m_hooks.AddNewPlots();
        if (m_hooks.SetPlotEntryLoopActive) m_hooks.SetPlotEntryLoopActive(false);
    }
    doc.NewPlotClearsIdentity = 1;
    PlotInfoPrefillEnabled = 1;
    return 1;
}

int CFieldProgramExchange::RunCommand(int number, const std::string& argument, int mode) {
    const bool execute = mode == 0;
    if (number <= 3) {
        if (execute && number == 2 && m_hooks.RaiseWindowByTitle &&
            (m_hooks.RaiseWindowByTitle(kFieldProgramTitle) || m_hooks.RaiseWindowByTitle(kGisProgramTitle)))
            return 1;
        if (execute && number == 3 && m_hooks.RaiseMainWindow) m_hooks.RaiseMainWindow();
        return 1000 + number;
    }
    const int state = ExchangeStateCode();
    if (!execute || !m_doc) return state;
    CQuorvelDoc& doc = *m_doc;
    switch (number) {
        case 5:
            return WriteExchangeFile() ? state : 0;
        case 6: {
            if (state > 4) return state;
            // The field program names the file; the one writer's rule holds
            // for it as for any other, and a refusal is said in the window.
            const UserFileResult written = WriteThroughTextFile(UserFileWriter::ExchangeFiles, doc, argument, [&] {
                return m_hooks.WriteCruiseXmlFile && m_hooks.WriteCruiseXmlFile(doc) == 1;
            });
            ShowWriteFailure(written, std::string(), std::string());
            return written.Ok() ? state : 0;
        }
        case 7:
            if (state != 1) return state;
            doc.ResetDocumentDefaults(1);
            if (doc.LoadDocumentChecked(argument, 1) != 1) {
                doc.ResetDocumentDefaults(1);
                return 0;
            }
            return state;
        case 8: {
            if (state != 1) return state;
            doc.SetModifiedFlag(false);
            const bool loaded = doc.LoadDocumentChecked(argument, 1) == 1;
            if (loaded && m_hooks.AddToRecentFiles) m_hooks.AddToRecentFiles(argument);
            doc.SetModifiedFlag(true);
            return loaded ? state : 0;
        }
        case 9:
            if (state > 4) return state;
            doc.SetModifiedFlag(true);
            if (m_hooks.SendFrameCommand) m_hooks.SendFrameCommand(kFileSave);
            if (!doc.IsModified()) {
                doc.ResetDocumentDefaults(1);
                doc.SetModifiedFlag(false);
                // The new document starts from defaults without asking for a template.
                doc.LoadFailed = 999;
                if (m_hooks.SendFrameCommand) m_hooks.SendFrameCommand(kFileNew);
            }
            doc.LoadFailed = 0;
            doc.SetModifiedFlag(true);
            return state;
        default:
            return state;
    }
}

int CFieldProgramExchange::WriteExchangeFile() {
    const int locked = WaitForSyncMutex(1, 10000);
    const std::string path = ExchangeFilePath();
    // A whole file, so a reader never sees half of it; it names the user's
    // document, so it stays the user's own.
    const std::string text = m_doc ? m_doc->GetPathName() : std::string();
    const bool ok = WriteUserFileBytes(UserFileWriter::ExchangeFiles, path, text, UserFile::kSecret).Ok();
    if (locked) ReleaseSyncMutex();
    return ok ? 1 : 0;
}

void CFieldProgramExchange::OnExchangeRequestMessage(const std::string& request) {
    ExchangeWithFieldProgram(request, 0);
}

void CFieldProgramExchange::OnPlotRequestMessage(int value) {
    PlotRequestValue = value;
    m_plotRequestTimer->start(PlotRequestIntervalMs);
}

void CFieldProgramExchange::OnPlotRequestTimer() {
    m_plotRequestTimer->stop();
    if (PlotRequestValue == -1) QuietMessageBox(kMsgResubmitPlot, MB_OK);
}
