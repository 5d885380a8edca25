#include "core/Angles.h"
#include "core/ListHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/WriteFailureMessage.h"
#include "document/model/WayPoint.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/WaypointFiles.h"
#include "io/gis/WaypointPaths.h"
#include "platform/File.h"
#include "platform/NumericLocale.h"
#include "platform/TextLineReader.h"
#include "platform/UserFile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    {
        CNumericLocaleScope cLocale;
        std::vsnprintf(buffer, sizeof buffer, format, args);
    }
    va_end(args);
    return buffer;
}

std::vector<std::string> SplitTrimmed(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(TrimWhiteSpace(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The 24 size fields (positions 10 to 33) of an extended line.
void AppendSizeFields(StratumPlotSizes& r, std::vector<std::string>& f) {
    std::vector<std::string> sizes(24);
    std::vector<ExchangeSlot> slots = ExchangeSlotsOf(r);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        sizes[2 * s] = Format("%.8lf", *slots[s].size);
        sizes[2 * s + 1] = CodeWord(kSizeKindWords, 4, *slots[s].kind);
        if (slots[s].limit) sizes[16 + s] = Format("%.1f", static_cast<double>(*slots[s].limit));
    }
    f.insert(f.end(), sizes.begin(), sizes.end());
}

std::string SoloLine(StratumPlotSizes r, int running, int mode) {
    const char* unitMarker = "1";
    if (MeasurementSystem == 1) {
        ConvertPlotRecordUnits(r, 1);
        unitMarker = "-1";
    }
    for (std::string* id : {&r.plotId, &r.stratumName, &r.cruiserId, &r.plotIdSolo, &r.stratumIdSolo,
                            &r.cruiserIdSolo})
        *id = TrimWhiteSpace(*id);
    const std::string number = Format("%d", running);
    if (r.cruiserId.empty()) r.cruiserId = "UA";
    if (r.cruiserIdSolo.empty()) r.cruiserIdSolo = "UA";
    if (r.stratumName.empty()) r.stratumName = "UA";
    if (r.plotId.empty()) r.plotId = number;
    if (r.stratumIdSolo.empty()) r.stratumIdSolo = "UA";
    if (r.plotIdSolo.empty()) r.plotIdSolo = number;
    const std::string soloPlotId = r.plotIdSolo;
    if (r.cruiserIdSolo == "UA") r.cruiserIdSolo = r.cruiserId;
    if (r.stratumIdSolo == "UA") r.stratumIdSolo = r.stratumName;

    const std::string lat = SoloCoordinateText(r.latitude, true);
    const std::string lon = SoloCoordinateText(r.longitude, false);
    const std::string stratumPart =
        r.stratumIdSolo + ";" + r.cruiserIdSolo + "<ICON = " + (r.icon.empty() ? std::string("9") : r.icon) + ">";
    std::string extension;
    if (mode != kPureSoloMode) {
        std::vector<std::string> f{number, lat, lon, Format("%.3lf", r.elevation), r.plotId, r.stratumName,
                                   r.cruiserId, unitMarker, CodeWord(kAssignTypeWords, 4, r.assignmentType),
                                   CodeWord(kPlotTypeWords, 3, r.plotType)};
        AppendSizeFields(r, f);
        f.push_back(r.defaultSpecies);
        f.push_back(Format("%d", static_cast<int>(static_cast<std::int8_t>(r.defaultProduct))));
        f.push_back(Format("%d", r.WholeLogsToFeet()));
        f.push_back(Format("%d", r.plotFrequency));
        f.push_back(r.icon);
        f.push_back(PresentByteOf(r) == 0 ? "Yes" : "No");
        f.push_back((PlotFlagsOf(r) & kPlotFlagInactive) == 0 ? "Yes" : "No");
        f.push_back((PlotFlagsOf(r) & kPlotFlagNotVisited) == 0 ? "Yes" : "No");
        for (std::size_t i = 0; i < f.size(); ++i) extension += (i ? ";" : "") + f[i];
    }
    return soloPlotId + ", " + lat + ", " + lon + ", " + Format("%12.3lf", r.elevation) + ", " + stratumPart + "," +
           extension + "\r\n";
}

}  // namespace

bool SkipWaypoint(const StratumPlotSizes& r, int skipNotVisited, int skipInactive, int skipDeleted) {
    return ((PlotFlagsOf(r) & kPlotFlagInactive) && skipInactive == 1) ||
           ((PlotFlagsOf(r) & kPlotFlagNotVisited) && skipNotVisited == 1) ||
           (PresentByteOf(r) != 1 && skipDeleted == 1);
}

std::string SoloCoordinateText(double angle, bool latitude) {
    std::int32_t degrees = 0, minutes = 0;
    double seconds = 0.0;
    SplitDegreesMinutesSecondsFine(latitude ? 1 : 2, degrees, minutes, seconds, std::fabs(angle));
    const long fraction = static_cast<long>(std::floor(seconds * 10000.0 + 0.5));
    std::string text = Format(latitude ? "%02d%02d.%06ld" : "%03d%02d.%06ld", degrees, minutes, fraction);
    for (char& c : text)
        if (c == ' ') c = '0';
    return (angle < 0 ? "-" : " ") + text;
}

std::string ExportWaypointFile(const std::vector<StratumPlotSizes>& list, int mode, int skipNotVisited,
                               int skipInactive, int skipDeleted) {
    if (mode == kGpxWaypointMode) return GpxWaypointDocument(list, skipNotVisited, skipInactive, skipDeleted);
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!SkipWaypoint(list[i], skipNotVisited, skipInactive, skipDeleted))
            text += SoloLine(list[i], static_cast<int>(i + 1), mode);
    return text;
}

int SaveWaypointFile(const std::vector<StratumPlotSizes>& list, const std::string& path, int mode,
                     int skipNotVisited, int skipInactive, int skipDeleted) {
    if (mode != kGpxWaypointMode)
        mode = AfxMessageBox("Export in Quorvel waypoint format instead of pure SOLO waypoint format?", MB_YESNO) ==
                       IDYES
                   ? 0
                   : kPureSoloMode;
    const std::string text = ExportWaypointFile(list, mode, skipNotVisited, skipInactive, skipDeleted);
    const UserFileResult result = WriteUserFileBytes(UserFileWriter::WayPoints, path, text);
    ShowWriteFailure(result, "Could not open ASCII out file", "Error writing to ASCII file");
    return result.Ok() ? 1 : 0;
}

int PutWaypointsIntoTarget(const CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                           std::vector<StratumPlotSizes>& target, int askToReplace) {
    const bool replace = askToReplace != 0 && QuietMessageBox("Replace existing way point list?", MB_YESNO) == IDYES;
    if (replace) target.clear();
    if (target.empty())
        target.swap(work);
    else
        target.insert(target.end(), std::make_move_iterator(work.begin()), std::make_move_iterator(work.end()));
    work.clear();
    return RemoveDuplicatePlotRecords(&doc, target, kWaypointMatchDistance);
}

namespace {

std::string CleanId(std::string text, std::int16_t caseRule) {
    NormalizeCodeCase(caseRule, text, 2);
    RemoveBlanksCommasBars(text);
    return text;
}

long LongOr(const std::string& text, long fallback) { return text.empty() ? fallback : std::atol(text.c_str()); }

// Positions 0 to 38 of an extended line; returns the line's unit marker.
long ApplyExtension(const CQuorvelDoc& doc, const std::vector<std::string>& p, StratumPlotSizes& r) {
    if (!p[1].empty()) r.latitude = ParseDegMinSecValue(p[1]);
    if (!p[2].empty()) r.longitude = ParseDegMinSecValue(p[2]);
    if (!p[3].empty()) r.elevation = StrtodC(p[3].c_str(), nullptr);
    if (!p[4].empty()) r.plotId = CleanId(p[4], doc.PlotIdCase);
    if (!p[5].empty()) r.stratumName = CleanId(p[5], doc.StratumIdCase);
    if (!p[6].empty()) r.cruiserId = p[6];
    const long marker = std::atol(p[7].c_str());
    r.assignmentType = static_cast<std::uint8_t>(CodeOfWord(kAssignTypeWords, 4, p[8]));
    CopyDefaultsToPlotRecord(doc, r);
    if (marker < 0) {
        // The row's numbers are metric: bring the defaults to metric too.
        const double elevation = r.elevation;
        ConvertMetricRowUnits(r, 0);
        r.elevation = elevation;
    }
    r.plotType = static_cast<std::uint8_t>(CodeOfWord(kPlotTypeWords, 3, p[9]));
    // Positions 26 to 33 (the dbh limits) are not read: a DBHLMT way point
    // takes the working limits it got from the document's defaults.
    std::vector<ExchangeSlot> slots = ExchangeSlotsOf(r);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        *slots[s].size = StrtodC(p[10 + 2 * s].c_str(), nullptr);
        *slots[s].kind = static_cast<std::uint8_t>(CodeOfWord(kSizeKindWords, 4, p[11 + 2 * s]));
    }
    if (r.assignmentType == 1) r.useSeparatePwPlot = r.mainSlotKind[kMainPw] == 2 ? 0 : 1;
    if (r.assignmentType == 2) r.dbhLimitSlotLimit = r.nestedDbhLimit;
    r.defaultSpecies = p[34].substr(0, 5);
    r.defaultProduct = static_cast<std::uint8_t>(LongOr(p[35], doc.DefaultProduct));
    // An empty value takes the new plot's factor, in the record's feet per log.
    r.logsToFeet = p[36].empty() ? doc.LogsToFeetFactor / 10.0 : static_cast<double>(LongOr(p[36], 0));
    r.plotFrequency = static_cast<std::int32_t>(LongOr(p[37], doc.DefaultTreeCount));
    if (!p[38].empty()) r.icon = p[38];
    if (r.icon.empty()) r.icon = "9";
    return marker;
}

int SoloStop(const char* message) {
    QuietMessageBox(message);
    return 0;
}

constexpr const char* kWaypointFileNotOpened = "The waypoint file could not be opened";
constexpr const char* kMaximumRecordLength = "Maximum record length exceeded.";

// Gives the lines of a way-point file to each(line) one at a time, each at
// most maxLength bytes (a longer one stops the read before it is read
// whole); each returns the message that stops the read, or null. The
// message that stopped it, or null.
template <class Each>
const char* ForEachWaypointLine(const std::string& path, std::size_t maxLength, Each each) {
    TextLineReader reader(maxLength);
    if (!reader.Open(path)) return kWaypointFileNotOpened;
    std::string line;
    while (reader.Next(line))
        if (const char* stop = each(line)) return stop;
    return reader.Overlong() ? kMaximumRecordLength : nullptr;
}

// Cleans one line of a way-point file and splits it at commas into trimmed
// fields (none for a line that cleans to nothing); count counts the way
// points so far. The message that stops the read, or null.
const char* WaypointLineFields(const std::string& raw, std::size_t maxLength, int& count,
                               std::vector<std::string>& fields) {
    fields.clear();
    if (raw.size() > maxLength) return kMaximumRecordLength;
    char buffer[1028] = {};
    if (raw.size() >= sizeof buffer) return "Bad record.";
    raw.copy(buffer, raw.size());
    if (CleanCsvLine(buffer, sizeof buffer) < 0) return "Bad record.";
    const std::string line = buffer;
    if (line.empty()) return nullptr;
    fields = SplitTrimmed(line, ',');
    if (fields.size() < 5) return "Waypoint file has invalid lines.";
    if (++count > kMaxWaypoints) return "Maximum number of 25,000 waypoints has been exceeded.";
    return nullptr;
}

}  // namespace

int ImportSoloWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                        std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace,
                        int* merged) {
    doc.InitNewPlotHeader(1);
    work.clear();

    bool extended = false;
    int count = 0;
    const char* stop = ForEachWaypointLine(path, 2048, [&](const std::string& raw) -> const char* {
        StratumPlotSizes r;
        r.SetDefaults();
        CopyDefaultsToPlotRecord(doc, r);
        doc.InitNewPlotHeader(1);
        std::vector<std::string> f;
        if (const char* stop = WaypointLineFields(raw, 2048, count, f)) return stop;
        if (f.empty()) return nullptr;

        r.plotIdSolo = CleanId(f[0].substr(0, 20), doc.PlotIdCase);
        if (!f[4].empty()) {
            std::vector<std::string> parts = SplitTrimmed(f[4], ';');
            if (parts.size() == 1) {
                r.icon = SplitIconSuffix(parts[0]);
                r.stratumIdSolo = parts[0];
            } else {
                r.stratumIdSolo = parts[0];
                r.icon = SplitIconSuffix(parts[1]);
                r.cruiserIdSolo = parts[1];
            }
            NormalizeCodeCase(doc.StratumIdCase, r.stratumIdSolo, 2);
            RemoveBlanksCommasBars(r.stratumIdSolo);
            RemoveBlanksCommasBars(r.cruiserIdSolo);
        }
        r.latitude = ParseDegMinSecValue(f[1]);
        r.longitude = ParseDegMinSecValue(f[2]);
        r.elevation = StrtodC(f[3].c_str(), nullptr);
        long marker = 0;
        if (f.size() > 5) {
            const std::vector<std::string> p = SplitTrimmed(f[5], ';');
            if (p.size() >= 39) {
                extended = true;
                marker = ApplyExtension(doc, p, r);
            }
        }
        if (marker < 0) ConvertMetricRowUnits(r, 1);
        FillEmptyIdentifiers(r, static_cast<std::size_t>(count - 1));
        work.push_back(std::move(r));
        return nullptr;
    });
    if (stop != nullptr) return work.clear(), SoloStop(stop);
    const int removed = PutWaypointsIntoTarget(doc, work, target, askToReplace);
    if (merged != nullptr) *merged = removed;
    return extended ? 6 : 7;
}

// ---- the ASCII way-point file of the document's WayPoint lists ----

namespace {

// Running sequence numbers of the way points read, over the program's life.
std::int32_t g_waypointSequence = -1;

int AsciiStop(const char* message) {
    AfxMessageBox(message);
    return 0;
}

std::string CommasFromCarets(std::string text) {
    for (char& c : text)
        if (c == '^') c = ',';
    return text;
}

std::string CaretsFromCommas(std::string text) {
    for (char& c : text)
        if (c == ',') c = '^';
    return text;
}

// Sign, then degrees, minutes and seconds with two decimals, zero-filled.
std::string AsciiCoordinateText(double angle, bool latitude) {
    std::int32_t degrees = 0, minutes = 0;
    double seconds = 0.0;
    SplitDegreesMinutesSeconds(latitude ? 1 : 2, degrees, minutes, seconds, std::fabs(angle));
    std::string text = Format(latitude ? "%02d%02d%5.2lf" : "%03d%02d%5.2lf", degrees, minutes, seconds);
    for (char& c : text)
        if (c == ' ') c = '0';
    return (angle < 0 ? "-" : " ") + text;
}

bool HasNoText(const WayPoint& p) {
    for (const std::string* t : {&p.Name, &p.Group, &p.Time, &p.Date, &p.Note, &p.PlotId, &p.StratumId, &p.Feature})
        if (!t->empty()) return false;
    return true;
}

std::string OrWord(const std::string& text, const char* word) { return text.empty() ? word : text; }

// The boundary words the writer indexes directly (the document's table holds only the first).
const char* const kBoundaryWords[] = {"0Bnd0", "1Bnd1", "1Bnd2", "3Bnd3", "4Bnd4", "5Bnd5"};

}  // namespace

int ReadWaypointFile(CQuorvelDoc& doc, const std::string& path, int askToReplace, int refreshView) {
    (void)refreshView;  // the view redraws from the document when it is next shown
    std::vector<WayPoint> read;
    int count = 0;
    const char* stop = ForEachWaypointLine(path, 1024, [&](const std::string& raw) -> const char* {
        std::vector<std::string> f;
        if (const char* stop = WaypointLineFields(raw, 1024, count, f)) return stop;
        if (f.empty()) return nullptr;
        WayPoint p;
        p.Reset(0, 0);
        p.Source = 1;
        p.Name = f[0].substr(0, 8);
        p.Latitude = ParseDegMinSecValue(f[1]);
        p.Longitude = ParseDegMinSecValue(f[2]);
        p.Elevation = StrtodC(f[3].c_str(), nullptr);
        const std::string fifth = CommasFromCarets(f[4]);
        const std::vector<std::string> ids = SplitTrimmed(fifth, ',');
        if (ids.size() >= 3) {
            p.PlotId = ids[0];
            p.StratumId = ids[1];
            p.PersonId = ids[2];
        }
        p.Note = p.Name + " | " + fifth + (f.size() == 5 ? " |" : " | " + CommasFromCarets(f[5]));
        if (p.Note.size() > 255) p.Note.resize(255);
        read.push_back(std::move(p));
        return nullptr;
    });
    if (stop != nullptr) return AsciiStop(stop);
    std::vector<WayPoint>& list = doc.TargetWaypoints;
    for (WayPoint& p : read) p.Sequence = ++g_waypointSequence;
    if (askToReplace != 0 && QuietMessageBox("Replace existing way point list?", MB_YESNO) == IDYES) {
        list = std::move(read);
        for (std::size_t i = 0; i < list.size(); ++i) list[i].Sequence = static_cast<std::int32_t>(i);
    } else {
        list.insert(list.end(), read.begin(), read.end());
    }
    if (list.empty()) {
        list.emplace_back();
        list.back().Reset(0, 0);
    }
    return 1;
}

std::string WriteWaypointAscii(const CQuorvelDoc& doc, const WayPointFilterSettings& filter, int lineForm,
                               int listFlag) {
    const bool boundary = listFlag != 0;
    const std::vector<WayPoint>& list = boundary ? doc.VisitedWaypoints : doc.TargetWaypoints;
    const std::size_t kinds = WayPointNameTable(boundary ? WayPointNames::Ring : WayPointNames::Kind, false).size();
    std::string text;
    int line = 0;
    for (const WayPoint& p : list) {
        if (WayPointPassesFilter(filter, p) == 0) continue;
        const bool placed = p.Latitude != 0 || p.Longitude != 0 || p.Elevation != 0;
        if (p.Kind < kinds / 2 && !placed && HasNoText(p)) continue;
        ++line;
        if (lineForm == 0) {
            const std::string source =
                boundary ? (p.Source < std::size(kBoundaryWords) ? kBoundaryWords[p.Source] : "")
                         : WayPointName(WayPointNames::Source, false, p.Source);
            const std::string kind =
                WayPointName(boundary ? WayPointNames::Ring : WayPointNames::Kind, false, p.Kind);
            const std::string visit =
                WayPointName(boundary ? WayPointNames::BoundaryVisit : WayPointNames::Visit, false, p.Visit);
            text += Format("%05d, %s, %s, %s, %s, %s, %s, %s, %s, %11.2lf, %s, %s, %s, %s, %s, \"%s\"\r\n", line,
                           PadStringToWidth(source, 8).c_str(), PadStringToWidth(kind, 10).c_str(),
                           PadStringToWidth(visit, 11).c_str(),
                           PadStringToWidth(OrWord(p.PlotId, "NoPlotId"), 27).c_str(),
                           PadStringToWidth(OrWord(p.StratumId, "NoStratumId"), 27).c_str(),
                           PadStringToWidth(OrWord(p.PersonId, "NoPersonId"), 27).c_str(),
                           AsciiCoordinateText(p.Latitude, true).c_str(),
                           AsciiCoordinateText(p.Longitude, false).c_str(), p.Elevation,
                           PadStringToWidth(OrWord(p.Feature, "NoFeature"), 18).c_str(),
                           PadStringToWidth(OrWord(p.Date, "NoDate"), 12).c_str(),
                           PadStringToWidth(OrWord(p.Time, "NoTime"), 10).c_str(),
                           PadStringToWidth(OrWord(p.Name, "NoName"), 10).c_str(),
                           PadStringToWidth(OrWord(p.Group, "NoGroup"), 10).c_str(),
                           OrWord(TrimWhiteSpace(p.Note), "NoNote").c_str());
        } else {
            std::string section;
            if (lineForm > 1) {
                section = TrimWhiteSpace(p.PlotId) + "^" + TrimWhiteSpace(p.StratumId) + "^" +
                          TrimWhiteSpace(p.PersonId);
            } else {
                const std::vector<std::string> sections = SplitTrimmed(p.Note, '|');
                if (sections.size() > 1) section = sections[1];
            }
            text += Format("%05d, %s, %s, %11.2lf, %s,\r\n", line, SoloCoordinateText(p.Latitude, true).c_str(),
                           SoloCoordinateText(p.Longitude, false).c_str(), p.Elevation,
                           CaretsFromCommas(section).c_str());
        }
    }
    return text;
}

int ExportWaypointAsciiFile(const CQuorvelDoc& doc, const WayPointFilterSettings& filter, const std::string& path,
                            int lineForm) {
    std::string text = WriteWaypointAscii(doc, filter, lineForm, 0);
    if (filter.writeBoundaryPoints != 0) text += WriteWaypointAscii(doc, filter, lineForm, 1);
    const UserFileResult result = WriteUserFileBytes(UserFileWriter::WayPoints, path, text);
    if (!result.Ok())
        return AsciiStop(WriteFailureText(result, "Could not open ASCII out file", "Error writing to ASCII file").c_str());
    return 1;
}
