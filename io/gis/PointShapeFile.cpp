#include "io/gis/PointShapeFile.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/DbaseTable.h"
#include "io/gis/MapProjection.h"
#include "io/gis/ShapeFile.h"
#include "io/gis/WaypointPaths.h"
#include "core/WriteFailureMessage.h"
#include "platform/File.h"
#include "platform/UserFileSet.h"
#include "platform/NumericLocale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

const char* const kWgs84GeographicPrj =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"Degree\",0.017453292519943295]]";
const char* const kPointShapeColumnTypes = "CNNNCCCCCCNCCNCNCNCNCNCNCNCNCNNNNNNNNCNNNCCCC";

namespace {

const std::vector<DbaseColumn>& PointColumns() {
    static const std::vector<DbaseColumn> columns{
        {"ID", 'C', 20, 0},         {"Latitude", 'N', 16, 10},   {"Longitude", 'N', 16, 10},
        {"Elevation", 'N', 16, 3},  {"PlotId", 'C', 20, 0},      {"StratumId", 'C', 20, 0},
        {"CruiserId", 'C', 20, 0},  {"PlotIdSolo", 'C', 20, 0},  {"StraIdSolo", 'C', 20, 0},
        {"CruiIdSolo", 'C', 20, 0}, {"Version", 'N', 3, 0},      {"AssignTyp", 'C', 7, 0},
        {"PlotType", 'C', 12, 0},   {"RpPltSz", 'N', 16, 10},    {"RpPltTyp", 'C', 8, 0},
        {"SmPltSz", 'N', 16, 10},   {"SmPltTyp", 'C', 8, 0},     {"PwPltSz", 'N', 16, 10},
        {"PwPltTyp", 'C', 8, 0},    {"StPltSzS", 'N', 16, 10},   {"StPltTypS", 'C', 8, 0},
        {"StPltSzM", 'N', 16, 10},  {"StPltTypM", 'C', 8, 0},    {"StPltSzL", 'N', 16, 10},
        {"StPltTypL", 'C', 8, 0},   {"StClSzLA", 'N', 16, 10},   {"StClTypLA", 'C', 8, 0},
        {"StPltSzLB", 'N', 16, 10}, {"StPltTypLB", 'C', 8, 0},   {"RpPltDLm", 'N', 6, 1},
        {"SmPltDLm", 'N', 6, 1},    {"PwPltDLm", 'N', 6, 1},     {"StPltDLmS", 'N', 6, 1},
        {"StPltDLmM", 'N', 6, 1},   {"StPltDLmL", 'N', 6, 1},    {"StClDLmLA", 'N', 6, 1},
        {"StPltDLmLB", 'N', 6, 1},  {"DefSpcCode", 'C', 6, 0},   {"DefPrdNo", 'N', 6, 0},
        {"LogsToFt", 'N', 7, 1},    {"DefFreq", 'N', 6, 0},      {"ICON", 'C', 4, 0},
        {"Deleted", 'C', 4, 0},     {"Active", 'C', 4, 0},       {"Visited", 'C', 4, 0},
    };
    return columns;
}

// Columns of the eight switched slots, in slot order Rp, Sm, Pw, StS, StM, StL, StClLA, StLB.
const char* const kSizeColumns[8] = {"RpPltSz", "SmPltSz", "PwPltSz", "StPltSzS",
                                     "StPltSzM", "StPltSzL", "StClSzLA", "StPltSzLB"};
const char* const kKindColumns[8] = {"RpPltTyp", "SmPltTyp", "PwPltTyp", "StPltTypS",
                                     "StPltTypM", "StPltTypL", "StClTypLA", "StPltTypLB"};
const char* const kLimitColumns[8] = {"RpPltDLm", "SmPltDLm", "PwPltDLm", "StPltDLmS",
                                      "StPltDLmM", "StPltDLmL", "StClDLmLA", "StPltDLmLB"};

void WriteRow(CDBaseFile& table, StratumPlotSizes& r, std::size_t i) {
    table.BlankValues();
    char id[16];
    std::snprintf(id, sizeof id, "%d", static_cast<int>(i + 1));
    table.SetFieldText("ID", id);
    table.SetFieldNumber("Latitude", r.latitude, 0);
    table.SetFieldNumber("Longitude", r.longitude, 0);
    table.SetFieldNumber("Elevation", r.elevation, 0);
    table.SetFieldText("PlotId", r.plotId);
    table.SetFieldText("StratumId", r.stratumName);
    table.SetFieldText("CruiserId", r.cruiserId);
    table.SetFieldText("PlotIdSolo", r.plotIdSolo);
    table.SetFieldText("StraIdSolo", r.stratumIdSolo);
    table.SetFieldText("CruiIdSolo", r.cruiserIdSolo);
    table.SetFieldNumber("Version", MeasurementSystem == 1 ? -1 : 1, 0);
    table.SetFieldText("AssignTyp", CodeWord(kAssignTypeWords, 4, r.assignmentType == 4 ? 0 : r.assignmentType));
    table.SetFieldText("PlotType", CodeWord(kPlotTypeWords, 3, r.plotType));
    std::vector<ExchangeSlot> slots = ExchangeSlotsOf(r);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        table.SetFieldNumber(kSizeColumns[s], *slots[s].size, 0);
        table.SetFieldText(kKindColumns[s], CodeWord(kSizeKindWords, 4, *slots[s].kind));
        if (slots[s].limit) table.SetFieldNumber(kLimitColumns[s], *slots[s].limit, 0);
    }
    table.SetFieldText("DefSpcCode", r.defaultSpecies);
    table.SetFieldNumber("DefPrdNo", static_cast<std::int8_t>(r.defaultProduct), 0);
    // The column holds a tenth of a foot (N 7.1).
    table.SetFieldNumber("LogsToFt", std::round(r.logsToFeet * 10.0) / 10.0, 0);
    table.SetFieldNumber("DefFreq", r.plotFrequency, 0);
    table.SetFieldText("ICON", r.icon);
    table.SetFieldText("Deleted", PresentByteOf(r) == 0 ? "Yes" : "No");
    table.SetFieldText("Active", (PlotFlagsOf(r) & kPlotFlagInactive) == 0 ? "Yes" : "No");
    table.SetFieldText("Visited", (PlotFlagsOf(r) & kPlotFlagNotVisited) == 0 ? "Yes" : "No");
}

// The message of a member that could not be opened, in the order of the set.
const char* const kOpenFailed[5] = {
    "The shape prj file could not be opened. The shape file was not created.",
    "The shape file could not be opened. The shape file was not created.",
    "The shape index file could not be opened. The shape file was not created.",
    "Error writting shape dbf file.",
    "The shape file could not be written. The shape file was not created.",
};

int ExportFailed(const std::string& message, UserFileSet& files) {
    files.Abandon();
    if (!message.empty()) QuietMessageBox(message);
    return 0;
}

}  // namespace

int ExportPointShapeFile(const std::vector<StratumPlotSizes>& records, const std::string& path) {
    const std::string base = BasePathOf(path);
    enum { kPrj, kShp, kShx, kDbf, kCpg };
    // The five files are one set: a link or a file the user may not write at
    // any of them refuses it, and they take their places together once all
    // are complete, so that a failure leaves every older file as it was.
    UserFileSet files({{UserFileWriter::ShapeFile, base + ".prj"},
                       {UserFileWriter::ShapeFile, base + ".shp"},
                       {UserFileWriter::ShapeFile, base + ".shx"},
                       {UserFileWriter::DbaseTable, base + ".dbf", UserFile::kReadBack},
                       {UserFileWriter::ShapeFile, base + ".cpg"}});
    const std::string writeFailed = kOpenFailed[kCpg];
    if (!files.Open()) {
        static const char* const kExtensions[5] = {".prj", ".shp", ".shx", ".dbf", ".cpg"};
        const UserFileResult& refused = files.Result();
        const char* message = kOpenFailed[kCpg];
        for (int i = kPrj; i <= kCpg; ++i)
            if (refused.target == base + kExtensions[i]) message = kOpenFailed[i];
        ShowWriteFailure(refused, message, writeFailed);
        return 0;
    }

    CShpMainHeader header;
    header.shapeType = kShapeTypePoint;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double x = records[i].longitude, y = records[i].latitude;
        if (i == 0) {
            header.xMin = header.xMax = x;
            header.yMin = header.yMax = y;
        }
        header.xMin = std::min(header.xMin, x);
        header.xMax = std::max(header.xMax, x);
        header.yMin = std::min(header.yMin, y);
        header.yMax = std::max(header.yMax, y);
    }

    CFile prj;
    const std::string prjText = kWgs84GeographicPrj;
    const bool prjWritten = prj.Attach(files.File(kPrj)) && prj.Write(prjText.data(), prjText.size());
    if (!prj.Close() || !prjWritten) return ExportFailed(writeFailed, files);
    // The table's texts are Windows-1252; GIS programs read its name here.
    CFile cpg;
    const std::string codePage = CDBaseFile::kCodePageFileText;
    const bool cpgWritten = cpg.Attach(files.File(kCpg)) && cpg.Write(codePage.data(), codePage.size());
    if (!cpg.Close() || !cpgWritten) return ExportFailed(writeFailed, files);

    CFile shp, shx;
    if (!shp.Attach(files.File(kShp)) || !shx.Attach(files.File(kShx))) return ExportFailed(writeFailed, files);
    const auto n = static_cast<std::int32_t>(records.size());
    header.fileLength = 50 + 14 * n;
    bool ok = header.Write(shp) == 1;
    CShpMainHeader indexHeader = header;
    indexHeader.fileLength = 50 + 4 * n;
    ok = ok && indexHeader.Write(shx) == 1;

    CDBaseFile table;
    table.DefineFields(PointColumns());
    if (table.CreateIn(files.File(kDbf)) != 1) {
        shp.Close();
        shx.Close();
        return ExportFailed(writeFailed, files);
    }

    std::string cutColumn;
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        StratumPlotSizes r = records[i];
        if (MeasurementSystem == 1) ConvertPlotRecordUnits(r, 1);
        const CShpRecordHeader recordHeader{static_cast<std::int32_t>(i + 1), 10};
        CShpPoint point;
        point.x = r.longitude;
        point.y = r.latitude;
        const CShpRecordHeader indexEntry{50 + 14 * static_cast<std::int32_t>(i), 10};
        ok = recordHeader.Write(shp) == 1 && point.Write(shp) == 1 && indexEntry.Write(shx) == 1;
        FillEmptyIdentifiers(r, i);
        WriteRow(table, r, i);
        if (!table.CutNumberColumn().empty()) {
            cutColumn = table.CutNumberColumn();
            break;
        }
        table.BuildRecord(2);
        ok = ok && !table.WriteFailed();
    }
    const bool tableClosed = table.Close(table.RecordCount()) == 1;
    const bool shpClosed = shp.Close();
    const bool shxClosed = shx.Close();
    if (!cutColumn.empty())
        return ExportFailed("The value in the column " + cutColumn +
                                " is wider than the column. The shape file was not created.",
                            files);
    if (!ok || !tableClosed || !shpClosed || !shxClosed) {
        // The failed write names its file and cause; the set goes whole.
        files.Complete();
        files.Fail();
        files.Abandon();
        ShowWriteFailure(files.Result(), writeFailed, writeFailed);
        return 0;
    }
    if (!files.Commit()) {
        ShowWriteFailure(files.Result(), writeFailed, writeFailed);
        return 0;
    }
    return 1;
}

// ---- import ----

namespace {

ShapeProjectionSetup& InstalledProjectionSetup() {
    static ShapeProjectionSetup setup = SetUpMapProjectionInverse;
    return setup;
}

std::string IdentifierText(const std::string& value, std::int16_t caseRule) {
    std::string text = TrimWhiteSpace(value);
    if (text.size() > 20) text.resize(20);
    NormalizeCodeCase(caseRule, text, 2);
    RemoveBlanksCommasBars(text);
    return text;
}

// A SOLO id column: a blank value (or a table without the column) leaves the
// id empty, for FillEmptyIdentifiers to give it the program's id, rather
// than an "Unknown" that every such point would share.
std::string SoloIdText(const std::string& value) {
    return TrimWhiteSpace(value).empty() ? std::string() : IdentifierText(value, 0);
}

int CodeColumn(const CDBaseFile& table, const char* column, const char* const* words, int count) {
    return CodeOfWord(words, count, TrimWhiteSpace(table.GetFieldText(column)));
}

// The size, kind and limit columns of the record's assignment.
void ReadSlots(const CDBaseFile& table, StratumPlotSizes& r) {
    std::vector<ExchangeSlot> slots = ExchangeSlotsOf(r);
    for (std::size_t s = 0; s < slots.size(); ++s) {
        *slots[s].kind = static_cast<std::uint8_t>(CodeColumn(table, kKindColumns[s], kSizeKindWords, 4));
        *slots[s].size = table.GetFieldNumber(kSizeColumns[s]);
        if (slots[s].limit) *slots[s].limit = static_cast<float>(table.GetFieldNumber(kLimitColumns[s]));
    }
    if (r.assignmentType == 1) r.useSeparatePwPlot = r.mainSlotSize[kMainSt] != r.mainSlotSize[kMainPw] ? 1 : 0;
}

// A column's number cut to a whole number; false when it is not finite or
// does not fit 32 bits.
bool WholeColumn(const std::string& text, std::int32_t* value) {
    const double number = std::trunc(StrtodC(text.c_str(), nullptr));
    if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0) return false;
    *value = static_cast<std::int32_t>(number);
    return true;
}

// A number column of one decimal (LogsToFt): to the tenth.
bool TenthsColumn(const std::string& text, double* value) {
    const double number = std::round(StrtodC(text.c_str(), nullptr) * 10.0) / 10.0;
    if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0) return false;
    *value = number;
    return true;
}

// Reads the current record into r; the refusal of a value the record cannot
// hold ("column LogsToFt: ..."), or empty.
std::string ReadRow(const CDBaseFile& table, int mode, const CQuorvelDoc& doc, StratumPlotSizes& r) {
    r.plotId = IdentifierText(table.GetFieldText("PlotId"), doc.PlotIdCase);
    r.stratumName = IdentifierText(table.GetFieldText("StratumId"), doc.StratumIdCase);
    r.plotIdSolo = SoloIdText(table.GetFieldText("PlotIdSolo"));
    r.stratumIdSolo = SoloIdText(table.GetFieldText("StraIdSolo"));
    r.cruiserIdSolo = SoloIdText(table.GetFieldText("CruiIdSolo"));
    r.cruiserId = TrimWhiteSpace(table.GetFieldText("CruiserId"));
    if (r.cruiserId.size() > 20) r.cruiserId.resize(20);
    r.elevation = table.GetFieldNumber("Elevation");
    if (mode == 7) return {};

    const long version = std::strtol(TrimWhiteSpace(table.GetFieldText("Version")).c_str(), nullptr, 10);
    r.plotType = static_cast<std::uint8_t>(CodeColumn(table, "PlotType", kPlotTypeWords, 3));
    r.assignmentType = static_cast<std::uint8_t>(CodeColumn(table, "AssignTyp", kAssignTypeWords, 4));
    CopyDefaultsToPlotRecord(doc, r);
    // A metric row: the defaults go to metric so that every value of the
    // record is metric while the row is read, and all of it comes back.
    if (version < 0) {
        ConvertMetricRowUnits(r, 0);
        r.elevation = table.GetFieldNumber("Elevation");
    }
    ReadSlots(table, r);
    std::string species = table.GetFieldText("DefSpcCode");
    RemoveBlanksCommasBars(species);
    species = TrimWhiteSpace(species);
    if (species.size() > 5) species.resize(5);
    r.defaultSpecies = species;
    const std::string product = TrimWhiteSpace(table.GetFieldText("DefPrdNo"));
    r.defaultProduct = product.empty() ? 255 : static_cast<std::uint8_t>(std::atoi(product.c_str()) & 0xFF);
    const std::string logs = TrimWhiteSpace(table.GetFieldText("LogsToFt"));
    r.logsToFeet = -1.0;
    if (!logs.empty() && !TenthsColumn(logs, &r.logsToFeet))
        return "column LogsToFt: \"" + logs + "\" is not a number";
    // An empty count takes the cruise's default, as a SOLO line does.
    const std::string frequency = TrimWhiteSpace(table.GetFieldText("DefFreq"));
    r.plotFrequency = static_cast<std::int32_t>(doc.DefaultTreeCount);
    if (!frequency.empty() && !WholeColumn(frequency, &r.plotFrequency))
        return "column DefFreq: \"" + frequency + "\" is not a whole number";
    const std::string icon = TrimWhiteSpace(table.GetFieldText("ICON"));
    r.icon = icon.empty() ? "9" : icon;
    if (version < 0) ConvertMetricRowUnits(r, 1);
    return {};
}

int ImportStopped(const std::string& message) {
    if (!message.empty()) QuietMessageBox(message);
    QuietMessageBox("Shape file could not be imported.");
    return 0;
}

}  // namespace

bool SetUpMapProjectionInverse(const std::string& prjText, ShapeInverseProjection* inverse) {
    MapProjection& projection = TheMapProjection();
    projection.Reset();
    if (ParseProjectionText(projection, prjText) != 1 || projection.usable != 1) return false;
    if (projection.projectionCode == 0) {
        const double degreesPerUnit = 57.2957795130824 * projection.radiansPerAngularUnit;
        *inverse = [degreesPerUnit](double x, double y, double* longitude, double* latitude) {
            *longitude = x * degreesPerUnit;
            *latitude = y * degreesPerUnit;
            return true;
        };
        return true;
    }
    if (ProjectionInitInverse(projection) != 1) return false;
    // The dispatcher works in metres; the set's own unit is converted first.
    *inverse = [](double x, double y, double* longitude, double* latitude) {
        const MapProjection& p = TheMapProjection();
        return ProjectionInverse(p, x * p.metresPerLinearUnit, y * p.metresPerLinearUnit, *longitude, *latitude,
                                 1) == 1;
    };
    return true;
}

void SetShapeProjectionSetup(ShapeProjectionSetup setup) { InstalledProjectionSetup() = std::move(setup); }

int ImportPointShapeFile(const std::string& path, int mode, int interactive, CQuorvelDoc& doc,
                         std::vector<StratumPlotSizes>& scratch, std::vector<StratumPlotSizes>& target,
                         int* merged) {
    const std::string base = BasePathOf(path);
    auto specific = [interactive](const char* text) { return interactive == 1 ? std::string(text) : std::string(); };

    // The set's files are found in any letter case, as Windows programs name them.
    CFile shx;
    if (!shx.Open(FindFileAnyCase(base, ".shx"), CFile::modeRead))
        return ImportStopped(specific(".shx file not found."));
    CShpMainHeader shxHeader;
    if (shxHeader.Read(shx) == 0) return ImportStopped(specific("Bad.shx file."));
    if (shxHeader.shapeType != kShapeTypePoint) return ImportStopped(specific("Shape type must be point."));
    const std::int64_t indexBytes = 2LL * shxHeader.fileLength - 100;
    if (indexBytes < 0 || indexBytes % 8 != 0 || 100 + static_cast<std::uint64_t>(indexBytes) > shx.GetLength())
        return ImportStopped(specific("Bad.shx file."));
    const std::int64_t n = indexBytes / 8;
    if (n > kMaxShapePoints) return ImportStopped("Maximum number of 25,000 points has been exceeded.");

    CFile shp;
    if (!shp.Open(FindFileAnyCase(base, ".shp"), CFile::modeRead)) return ImportStopped("");
    CShpMainHeader shpHeader;
    if (shpHeader.Read(shp) == 0) return ImportStopped(specific("Bad.shp file."));
    if (shpHeader.shapeType != kShapeTypePoint) return ImportStopped(specific("Shape type must be point."));
    const std::uint64_t shpLength = shp.GetLength();

    CFile prj;
    if (!prj.Open(FindFileAnyCase(base, ".prj"), CFile::modeRead)) return ImportStopped("");
    std::string prjText(8192, '\0');
    prjText.resize(prj.Read(prjText.data(), prjText.size()));
    prjText = prjText.c_str();
    // Geographic texts go through the parser too: its vocabulary decides
    // what the import takes, whatever the coordinate system.
    ShapeInverseProjection inverse;
    const ShapeProjectionSetup& setup = InstalledProjectionSetup();
    if (!setup || !setup(prjText, &inverse) || !inverse) return ImportStopped(specific("Unrecognized projection."));

    CDBaseFile table;
    if (table.Open(FindFileAnyCase(base, ".dbf"), 1) != 1)
        return ImportStopped(specific("Shape file dbf could not be opened."));

    doc.InitNewPlotHeader(1);
    scratch.assign(static_cast<std::size_t>(n), StratumPlotSizes());
    for (std::int64_t i = 0; i < n; ++i) {
        StratumPlotSizes& r = scratch[static_cast<std::size_t>(i)];
        r.SetDefaults();
        CopyDefaultsToPlotRecord(doc, r);
        CShpRecordHeader entry, recordHeader;
        CShpPoint point;
        if (!shx.Seek(100 + 8 * i) || entry.Read(shx) == 0) return ImportStopped("");
        // Index entries come from the file: each must point at a whole point
        // record inside the main file.
        const std::int64_t at = 2LL * entry.first;
        if (entry.first < 50 || entry.contentLength < 10 || static_cast<std::uint64_t>(at) + 28 > shpLength)
            return ImportStopped(specific("Bad.shp file."));
        if (!shp.Seek(at) || recordHeader.Read(shp) == 0 || point.Read(shp) == 0) return ImportStopped("");
        double lon = 0.0, lat = 0.0;
        if (!inverse(point.x, point.y, &lon, &lat) || !std::isfinite(lon) || !std::isfinite(lat))
            return ImportStopped(specific("Unrecognized projection."));
        r.longitude = lon;
        r.latitude = lat;
        table.ReadRecord(static_cast<std::int32_t>(i));
        const std::string refusal = ReadRow(table, mode, doc, r);
        if (!refusal.empty())
            return ImportStopped("The shape file dbf cannot be imported, record " + std::to_string(i + 1) + ", " +
                                 refusal + ".");
        if (!table.RefusedText().empty())
            return ImportStopped("The shape file dbf cannot be imported, " + table.RefusedText() +
                                 ". The cruise document cannot hold that character.");
        FillEmptyIdentifiers(r, static_cast<std::size_t>(i));
    }
    table.Close(table.RecordCount());

    bool replace = mode < 0;
    if (!replace && interactive != 0)
        replace = QuietMessageBox("Replace existing way point list?", MB_YESNO) == IDYES;
    std::vector<StratumPlotSizes> updated;
    if (!replace) updated = target;
    updated.insert(updated.end(), scratch.begin(), scratch.end());
    const int removed = RemoveDuplicatePlotRecords(&doc, updated, kWaypointMatchDistance);
    if (merged != nullptr) *merged = removed;
    target.swap(updated);
    return 1;
}
