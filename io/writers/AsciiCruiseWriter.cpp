#include "io/writers/AsciiCruiseWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/DocumentTextOutput.h"
#include "document/model/PlotPages.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "io/writers/CruiseListing.h"
#include "io/writers/CruiseTextSideRows.h"
#include "io/writers/StratumParameterBlock.h"
#include "io/writers/TextOutput.h"
#include "document/model/TreeRowRules.h"
#include "io/writers/WriterHelpers.h"
#include "platform/NumericLocale.h"
#include "reports/CustomFieldValueFormat.h"

namespace {

constexpr const char* kSignature = "QuorvelStandardAsciiPlotPointDataImportFile";
using namespace qvwrite;

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

// The dbh of the last first-measurement record met, which a second
// measurement without dbh may take over (selector 2 with carryDbh).
float CarriedDbh = 0.0f;

// "%12.Nf" stripped of its blanks: the plot line's sizes.
std::string Trimmed12(int decimals, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%12.*f", decimals, value);
    return TrimCopyString(buffer);
}

// The 20-character label field of a parameter record: a blank, the name, blanks.
std::string Label(const char* name) { return PadStringToWidth(std::string(" ") + name, 20); }

void TractRecord(TextOutput& out, char prefix, int number, const char* label, const char* valueFormat,
                 ...) __attribute__((format(printf, 5, 6)));

void TractRecord(TextOutput& out, char prefix, int number, const char* label, const char* valueFormat,
                 ...) {
    char value[1024];
    va_list args;
    va_start(args, valueFormat);
    std::vsnprintf(value, sizeof value, valueFormat, args);
    va_end(args);
    out.Printf("%c| %02d|%s| %s\n", prefix, number, Label(label).c_str(), value);
}

void TextRecord(TextOutput& out, char prefix, int number, const char* label, const std::string& text) {
    out.Printf("%c| %02d|%s| %s\n", prefix, number, Label(label).c_str(), OneLine(TrimCopyString(text)).c_str());
}

// Entries of a custom value line: "prefix entry entry ..." with up to
// perLine entries a line.
void ValueLines(TextOutput& out, const char* prefix, const std::vector<std::string>& entries,
                std::size_t perLine) {
    for (std::size_t i = 0; i < entries.size(); i += perLine) {
        std::string line = prefix;
        for (std::size_t j = i; j < std::min(entries.size(), i + perLine); ++j) line += " " + entries[j];
        out.Write(OneLine(line) + "\n");
    }
}

// The external stand descriptor: key column and three value columns.
void WriteStandDescriptor(const CQuorvelDoc& doc, TextOutput& out) {
    out.Printf("/| 51|%s| DataBlock\n", Label("ExtStandID").c_str());
    std::vector<std::string> keys;
    SplitTextAtChar('\t', doc.DescriptorHeader, keys, 0);
    std::array<std::vector<std::string>, 3> columns;
    for (std::size_t c = 0; c < columns.size(); ++c) SplitTextAtChar('\t', doc.DescriptorRows[c], columns[c], 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A password the descriptor holds never leaves the program in a file.
        const bool secret = EqualsNoCase(TrimWhiteSpace(keys[i]), "Password") != 0;
        std::string values[3];
        for (std::size_t c = 0; c < 3; ++c)
            if (!secret && i < columns[c].size()) values[c] = columns[c][i];
        out.Write(OneLine(keys[i] + ", " + values[0] + ", " + values[1] + ", " + values[2]) + "\n");
    }
    out.Printf("\n");
}

void WritePolygon(const CQuorvelDoc& doc, TextOutput& out) {
    out.Printf("/| 52|%s| VariableDataBlock\n", Label("ExtStandPolygon").c_str());
    for (const PolygonRingOrHoleQV& ring : doc.TractPolygon) {
        const std::size_t points = std::min({static_cast<std::size_t>(std::max(ring.pointCount, 0)),
                                             ring.x.size(), ring.y.size()});
        if (points == 0) continue;
        const char* what = ring.kind == 0 ? "RING" : "HOLE";
        out.Printf("BEGIN_POLYGON_%s, %d, %d\n", what, static_cast<int>(points), ring.kind);
        for (std::size_t p = 0; p < points; ++p) out.Printf("%16.11f, %16.11f\n", ring.x[p], ring.y[p]);
        out.Printf("END_POLYGON_%s, %d\n", what, static_cast<int>(points));
    }
    out.Printf("EndDataBlock\n\n\n");
}

// The file's head: the header line, the tract records, the descriptor block,
// the tract polygon, the custom field definitions and the tract's custom
// values.
void WriteRecordHeader(CQuorvelDoc& doc, TextOutput& out, int selector) {
    const int kind = doc.AlternateMeasurement;
    for (std::string* text : {&doc.CruiseDate, &doc.TractId, &doc.Cruisers, &doc.TractLocation,
                              &doc.TractOwners, &doc.OtherTractInfo, &doc.CruiseDateAlt, &doc.TractIdAlt,
                              &doc.CruisersAlt, &doc.TractLocationAlt, &doc.TractOwnersAlt,
                              &doc.OtherTractInfoAlt, &doc.AuditorName})
        std::replace(text->begin(), text->end(), '|', ' ');

    if (selector == 1 && kind < 0) {
        doc.CruiseDate = doc.CruiseDateAlt;
        doc.TractId = doc.TractIdAlt;
        doc.Cruisers = doc.CruisersAlt;
        doc.TractLocation = doc.TractLocationAlt;
        doc.TractOwners = doc.TractOwnersAlt;
        doc.OtherTractInfo = doc.OtherTractInfoAlt;
        doc.TractArea = doc.TractAreaAlt;
    }
    if (doc.IsStumpCruise()) doc.UseSeparatePwPlot = 0;

    std::string header = kSignature;
    header += kind <= 0 ? "StandardCruise" : kind == 1 ? "RemeasurementCruise" : "AuditCruise";
    if (MeasurementSystem == 1) header += "-Metric";
    if (kind > 0 && selector < 0) {
        doc.CruiseDateAlt = doc.CruiseDate;
        doc.TractIdAlt = doc.TractId;
        doc.CruisersAlt = doc.Cruisers;
        doc.TractLocationAlt = doc.TractLocation;
        doc.TractOwnersAlt = doc.TractOwners;
        doc.OtherTractInfoAlt = doc.OtherTractInfo;
        doc.TractAreaAlt = doc.TractArea;
        doc.CruiseDate.clear();
        doc.Cruisers = !doc.AuditorName.empty() ? doc.AuditorName : kind == 1 ? "Remeasurer" : "Auditor";
    }
    out.Printf("%-s\n", header.c_str());

    const bool audit = kind < -1 || kind > 1;
    const bool area06 = doc.CruiseType == CruiseTypePlot || doc.CruiseType == CruiseTypeStumpPlot;
    TractRecord(out, '/', 0, "FileID", "%s", "PlotPointDoublePointQuorvelCruise");
    TextRecord(out, '/', 1, audit ? "AuditDate" : "CruiseDate", doc.CruiseDate);
    TextRecord(out, '/', 2, "TractID", doc.TractId);
    TextRecord(out, '/', 3, audit ? "Auditors" : "Cruisers", doc.Cruisers);
    TractRecord(out, '/', 4, "CruiseType", "%-2u", unsigned{doc.CruiseType});
    TractRecord(out, '/', 5, "TractArea", "%-16.2f", Area(doc.TractArea, 2));
    TractRecord(out, '/', 6, "MainPlotSz-BAF", "%-16.5f",
                area06 ? Area(doc.DefaultPlotSize, 5) : Baf(doc.DefaultPlotSize, 4));
    TractRecord(out, '/', 7, "ReproductionPlotSz", "%-17.6f", ThresholdSize(doc.DefaultReproPlotSize, 6));
    TractRecord(out, '/', 8, "PulpwoodPlotType", "%-u", unsigned{doc.DefaultPwPlotKind});
    TractRecord(out, '/', 9, "PulpwoodPlotSz-BAF", "%-16.5f",
                doc.DefaultPwPlotKind == 0 ? Area(doc.DefaultPwPlotSize, 5) : Baf(doc.DefaultPwPlotSize, 4));
    TextRecord(out, '/', 10, "TractLocation", doc.TractLocation);
    TextRecord(out, '/', 11, "TractOwners", doc.TractOwners);
    TextRecord(out, '/', 12, "OtherTractInfo", doc.OtherTractInfo);
    TractRecord(out, '/', 13, "UseSeparatePwPlot", "%-d", doc.UseSeparatePwPlot);
    TractRecord(out, '/', 14, "SubMerchPlotSz", "%-17.6f", ThresholdSize(doc.DefaultSubmerchPlotSize, 6));
    TractRecord(out, '/', 15, "UseHmForHtIfTop0", "%-u", unsigned{doc.UseHmForHtIfTop0});
    TractRecord(out, '/', 16, "FormClassIsOB", "%-u", unsigned{doc.FormClassIsInsideBark});
    TractRecord(out, '/', 17, "UseTotBAForDblSmp", "%-u", static_cast<unsigned>(doc.UseTotalBaForDoubleSampling));
    TractRecord(out, '/', 18, "DbhMeasPrecision", "%-u", unsigned{doc.DbhPrecision});
    TractRecord(out, '/', 19, "SpecialConvention", "%-u", unsigned{doc.SpecialConvention});
    TractRecord(out, '/', 20, "GrowthInterval", "%-u", unsigned{doc.DefaultGrowthInterval});
    TractRecord(out, '/', 21, "PlotIDCase", "%-u", unsigned{static_cast<std::uint16_t>(doc.PlotIdCase)});
    TractRecord(out, '/', 22, "StratumIDCase", "%-u", unsigned{static_cast<std::uint16_t>(doc.StratumIdCase)});
    TractRecord(out, '/', 34, "UniqueTemplateID", "%s", OneLine(doc.DescriptorDataFormat).c_str());
    out.Printf("\n");

    if (kind > 0) {
        TextRecord(out, '~', 1, "CruiseDate", doc.CruiseDateAlt);
        TextRecord(out, '~', 2, "TractID", doc.TractIdAlt);
        TextRecord(out, '~', 3, "Cruisers", doc.CruisersAlt);
        out.Printf("\n");
        TractRecord(out, '~', 5, "TractArea", "%-16.2f", Area(doc.TractAreaAlt, 2));
        TextRecord(out, '~', 10, "TractLocation", doc.TractLocationAlt);
        TextRecord(out, '~', 11, "TractOwners", doc.TractOwnersAlt);
        TextRecord(out, '~', 12, "OtherTractInfo", doc.OtherTractInfoAlt);
        out.Printf("\n");
    }

    std::string codes;
    for (std::size_t i = 0; i < 5; ++i) codes += PadStringToWidth(OneLine(doc.ProductCodes[i]), 4);
    out.Printf("/| 50|%s| %s\n", Label("TreeProductCodes").c_str(), codes.c_str());

    WriteStandDescriptor(doc, out);
    WritePolygon(doc, out);

    if (doc.CustomTractFieldsDefined != 0) WriteCustomFieldDefinitions(doc, out, 0);
    if (doc.CustomPlotFieldsDefined != 0) WriteCustomFieldDefinitions(doc, out, 1);
    if (doc.CustomTreeFieldsDefined != 0) WriteCustomFieldDefinitions(doc, out, 2);
    if (doc.CustomStratumFieldsDefined != 0) WriteCustomFieldDefinitions(doc, out, 3);

    if (doc.CustomTractFieldsDefined != 0) {
        if (selector == 1 && kind < 0) {
            doc.CustomTractValues = doc.CustomTractValuesAlt;
            doc.CustomTractTexts = doc.CustomTractTextsAlt;
            doc.CustomTractBytes = doc.CustomTractBytesAlt;
        }
        const CustomSet set = TractSet(doc);
        const std::string label = Label("TractCustomData");
        for (std::size_t i = 0; i < set.count; ++i) {
            if (set.inUse[i] == 0) continue;
            const int type = set.types[i] & 0xFF;
            const int index = static_cast<int>(i);
            out.Write("/| 60|" + label + "| " +
                      OneLine(FormatCustomValueEntry(type, index, set.decimals[i], doc.CustomTractValues[i],
                                                     doc.CustomTractTexts[i], doc.CustomTractBytes[i], 1)) +
                      "\n");
            if (kind > 0) {
                if (selector < 0) {
                    doc.CustomTractValuesAlt[i] = doc.CustomTractValues[i];
                    doc.CustomTractTextsAlt[i] = doc.CustomTractTexts[i];
                    doc.CustomTractBytesAlt[i] = doc.CustomTractBytes[i];
                }
                out.Write("~| 60|" + label + "| " +
                          OneLine(FormatCustomValueEntry(type, index, set.decimals[i], doc.CustomTractValuesAlt[i],
                                                         doc.CustomTractTextsAlt[i], doc.CustomTractBytesAlt[i], 1)) +
                          "\n");
            }
        }
    }
}

// A stratum's name as the document stores it and as the plots' records
// carry it: a list read from a code file may still hold blanks, commas or
// bars, which would split the directive and part the stratum from its plots.
std::string StratumNameAsStored(const std::string& name) {
    std::string stored = OneLine(name);
    RemoveBlanksCommasBars(stored);
    return Identifier(stored);
}

// The stratum records with their custom values.
bool WriteStratumBlocks(CQuorvelDoc& doc, TextOutput& out, int selector) {
    if (doc.CustomStratumFieldsDefined == 0) return true;
    const int kind = doc.AlternateMeasurement;
    const CustomSet set = StratumSet(doc);
    for (std::uint32_t i = 0; i < doc.StratumRecordCount; ++i) {
        if (doc.ReadStratumRecord(i, 0) != 1) return false;
        if (doc.StratumId.empty()) continue;
        if (selector == 1 && kind < 0) {
            doc.StratumAcres = doc.StratumAcresAlt;
            doc.StratumId = doc.StratumIdAlt;
            doc.CustomStratumValues = doc.CustomStratumValuesAlt;
            doc.CustomStratumTexts = doc.CustomStratumTextsAlt;
            doc.CustomStratumBytes = doc.CustomStratumBytesAlt;
        }
        const unsigned status = static_cast<std::uint16_t>(doc.StratumStatus);
        out.Printf("??[ %u %s %.2f\n", status, OneLine(doc.StratumId).c_str(), Area(doc.StratumAcres, 2));
        ValueLines(out, "??",
                   Entries(set, doc.CustomStratumValues.data(), doc.CustomStratumTexts.data(),
                           doc.CustomStratumBytes.data()),
                   5);
        if (kind > 0) {
            if (selector < 0) {
                doc.StratumAcresAlt = doc.StratumAcres;
                doc.StratumIdAlt = doc.StratumId;
                doc.CustomStratumValuesAlt = doc.CustomStratumValues;
                doc.CustomStratumTextsAlt = doc.CustomStratumTexts;
                doc.CustomStratumBytesAlt = doc.CustomStratumBytes;
            }
            out.Printf("!![ %u %s %.2f\n", status, OneLine(doc.StratumIdAlt).c_str(), Area(doc.StratumAcresAlt, 2));
            ValueLines(out, "!!",
                       Entries(set, doc.CustomStratumValuesAlt.data(), doc.CustomStratumTextsAlt.data(),
                               doc.CustomStratumBytesAlt.data()),
                       5);
        }
        out.Printf("??]\n");
    }
    return true;
}

// A location line is left out while it holds nothing but the defaults.
bool LocationIsEmpty(const std::string& stratum, const std::string& plot, const std::string& cruiser,
                     double longitude, double latitude, double elevation) {
    if (stratum != kUnknown || plot != kUnknown || cruiser != kUnknown) return false;
    return (longitude == 0.0 && latitude == 0.0 && elevation == 0.0) || (longitude == -1.0 && latitude == -1.0);
}

std::string PlotTime(DocTime& time) {
    if (time < 0) time = static_cast<DocTime>(std::time(nullptr));
    return FormatUtcTime(time, kTimePattern);
}

// The plot line; number is the plot's position counted from 1.
void WritePlotLine(CQuorvelDoc& doc, TextOutput& out, long number) {
    const PlotWords w = PlotWordsOf(doc);
    const char* word = w.word;
    const char* pwWord = w.pwWord;
    const double main = w.mainSize;
    // The main plot serves the pulpwood in the main plot's units.
    const double pwSize = PulpwoodPlotSize(doc, main);

    out.Printf("\n%s%d %s  ", word, static_cast<int>(doc.PlotDisplayGrid), Trimmed12(5, main).c_str());
    out.Printf("%s %s %s %s %s", Trimmed12(6, ThresholdSize(doc.ReproPlotSize, 6)).c_str(),
               Trimmed12(6, ThresholdSize(doc.SubmerchPlotSize, 6)).c_str(), pwWord,
               Trimmed12(5, pwSize).c_str(), doc.PlotStatus == 1 ? "Keep" : "Deleted");
    out.Printf(" %6ld\n", number);
}

// plot: the plot's index, its header the current one.
void WritePlotExtension(CQuorvelDoc& doc, TextOutput& out, int selector, std::uint32_t plot) {
    const int kind = doc.AlternateMeasurement;
    unsigned visit = doc.GpsVisitType;
    unsigned visitAlt = doc.GpsVisitTypeAlt | (doc.AltTractInt != 0 ? 0x80u : 0u);
    if (selector == 1 && kind < 0) {
        visit |= visitAlt & 0x80u;
        visitAlt = 0;
    }
    const std::string begin = PlotTime(doc.BeginTime);
    const std::string end = PlotTime(doc.EndTime);
    const std::string beginAlt = PlotTime(doc.BeginTimeAlt);
    const std::string endAlt = PlotTime(doc.EndTimeAlt);

    out.Printf("# %3d %u %u %u %u %u %u %u %u %u %u %u %u %u 0 0 0 0 %s %s %s %s %u",
               static_cast<int>(doc.LogsToFeetFactor), unsigned{doc.GrowthInterval}, unsigned{doc.FormClassOption},
               unsigned{doc.UseHmForHtIfAgeNotZero}, unsigned{doc.PlotSpecialConvention},
               unsigned{doc.DbhMeasurementPrecision},
               unsigned{static_cast<std::uint16_t>(doc.MaxLogsOnFile(plot))},
               unsigned{static_cast<std::uint16_t>(doc.TimeOnPlot)},
               unsigned{static_cast<std::uint16_t>(doc.TimeOnPlotAlt)}, visit & 0xFFu, visitAlt & 0xFFu,
               unsigned{doc.HeightsAreAboveStump}, static_cast<unsigned>(doc.PlotFrequency),
               unsigned{doc.SetCountToOneIfDbhGTZero}, begin.c_str(), end.c_str(), beginAlt.c_str(),
               endAlt.c_str(), unsigned{doc.NestedSizeCount});
    for (std::uint8_t isBaf : doc.NestedSizeIsBaf) out.Printf(" %u", unsigned{isBaf});
    for (std::size_t i = 0; i < kNestedSizeCapacity; ++i)
        out.Printf(" %.10f", doc.NestedSizeIsBaf[i] == 0 ? Area(doc.NestedSizes[i], 10) : Baf(doc.NestedSizes[i], 10));
    for (float limit : doc.NestedSizeLimits) out.Printf(" %.5f", Diameter(limit, 5));
    out.Printf(" %u %s\n", unsigned{static_cast<std::uint16_t>(doc.PlotDefaultProduct)},
               OneLine(doc.PlotDefaultSpecies).c_str());
}

void WriteLocations(CQuorvelDoc& doc, TextOutput& out, int selector) {
    const int kind = doc.AlternateMeasurement;
    if (!LocationIsEmpty(doc.StratumId, doc.PlotId, doc.CruiserId, doc.Longitude, doc.Latitude,
                         doc.LocationValue)) {
        std::string cruiser = Identifier(doc.CruiserId);
        if (selector < 0 && kind > 0)
            cruiser = !doc.AuditorName.empty() ? Identifier(doc.AuditorName) : kind == 1 ? "Remeasurer" : "Auditor";
        out.Printf("*  %s %s %16.12f %16.12f %s %13.2f\n", Identifier(OneLine(doc.StratumId)).c_str(),
                   Identifier(OneLine(doc.PlotId)).c_str(), doc.Longitude, doc.Latitude,
                   OneLine(cruiser).c_str(), doc.LocationValue);
    }
    if (kind > 0 && !LocationIsEmpty(doc.StratumIdAlt, doc.PlotIdAlt, doc.CruiserIdAlt, doc.LongitudeAlt,
                                     doc.LatitudeAlt, doc.LocationValueAlt))
        out.Printf("^  %s %s %16.12f %16.12f %s %13.2f\n", Identifier(OneLine(doc.StratumIdAlt)).c_str(),
                   Identifier(OneLine(doc.PlotIdAlt)).c_str(), doc.LongitudeAlt, doc.LatitudeAlt,
                   Identifier(OneLine(doc.CruiserIdAlt)).c_str(), doc.LocationValueAlt);
}

// The swap and copy rules of the measurement selector for one plot's values.
void ApplyPlotMeasurementRules(CQuorvelDoc& doc, int selector) {
    const int kind = doc.AlternateMeasurement;
    if (selector == 1 && kind < 0) {
        doc.StratumId = doc.StratumIdAlt;
        doc.PlotId = doc.PlotIdAlt;
        doc.CruiserId = doc.CruiserIdAlt;
        doc.Longitude = doc.LongitudeAlt;
        doc.Latitude = doc.LatitudeAlt;
        doc.LocationValue = doc.LocationValueAlt;
        doc.CustomPlotValues = doc.CustomPlotValuesAlt;
        doc.CustomPlotTexts = doc.CustomPlotTextsAlt;
        doc.CustomPlotBytes = doc.CustomPlotBytesAlt;
    } else if (selector < 0 && kind > 0) {
        doc.StratumIdAlt = doc.StratumId;
        doc.PlotIdAlt = doc.PlotId;
        doc.CruiserIdAlt = doc.CruiserId;
        doc.LongitudeAlt = doc.Longitude;
        doc.LatitudeAlt = doc.Latitude;
        doc.LocationValueAlt = doc.LocationValue;
        doc.CustomPlotValuesAlt = doc.CustomPlotValues;
        doc.CustomPlotTextsAlt = doc.CustomPlotTexts;
        doc.CustomPlotBytesAlt = doc.CustomPlotBytes;
    }
}

void WritePlotRecords(CQuorvelDoc& doc, TextOutput& out, int selector, long number) {
    ApplyPlotMeasurementRules(doc, selector);
    WritePlotLine(doc, out, number);
    WritePlotExtension(doc, out, selector, static_cast<std::uint32_t>(number - 1));
    if (!doc.CustomDataString.empty()) out.Write("## " + OneLine(doc.CustomDataString) + "\n");
    WriteLocations(doc, out, selector);
    if (doc.CustomPlotFieldsDefined != 0) {
        const CustomSet set = PlotSet(doc);
        ValueLines(out, "**",
                   Entries(set, doc.CustomPlotValues.data(), doc.CustomPlotTexts.data(), doc.CustomPlotBytes.data()),
                   5);
        if (doc.AlternateMeasurement > 0)
            ValueLines(out, "^^",
                       Entries(set, doc.CustomPlotValuesAlt.data(), doc.CustomPlotTextsAlt.data(),
                               doc.CustomPlotBytesAlt.data()),
                       5);
    }
}

void WriteGradeRecords(CQuorvelDoc& doc, TextOutput& out, int row) {
    const std::string& s = doc.TreeSegments[static_cast<std::size_t>(row)];
    if (s.size() < kSegmentStringLength || s[0] == '\0') return;
    const auto byteAt = [&s](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(s[i])); };
    float top = 0.0f, stump = 0.0f;
    UnpackFloatFromString(2, &top, s);
    UnpackFloatFromString(10, &stump, s);
    const unsigned topKind = byteAt(1) > 3 ? 0 : byteAt(1);

    std::string line = "+ 01 ";
    char buffer[64];
    for (int k = 0; k < kSegmentCount; ++k) {
        const unsigned grade = byteAt(kSegmentStart + kSegmentBytes * k);
        const unsigned value = grade & 31u;
        std::snprintf(buffer, sizeof buffer, "^%02u%s ", grade / 32u,
                      PadStringToWidth(value < 14 ? kGradeNames[value] : "", 4).c_str());
        line += buffer;
    }
    const double topOut = Diameter(top, 0);
    std::snprintf(buffer, sizeof buffer, "%5.1f %3u %s %1u\n", Height(stump, 1),
                  topOut > 0.0 ? static_cast<unsigned>(topOut) : 0u, kTopKindWords[topKind], byteAt(0));
    out.Write(line + buffer);

    line = "+ 02 ";
    for (int k = 0; k < kSegmentCount; ++k) {
        float packed = 0.0f;
        UnpackFloatFromString(static_cast<int>(kSegmentStart + kSegmentBytes * k + 1), &packed, s);
        const unsigned bits = packed > 0.0f ? static_cast<unsigned>(packed) : 0u;
        const double length = Height(static_cast<float>(bits & 1023u), 0);
        std::snprintf(buffer, sizeof buffer, "^%02u%04u ", (bits >> 10) & 63u,
                      length > 0.0 ? static_cast<unsigned>(length) : 0u);
        line += buffer;
    }
    out.Write(line + "\n");

    line = "+ 03 ";
    for (int k = 0; k < kSegmentCount; ++k) {
        std::snprintf(buffer, sizeof buffer, "%4u ", byteAt(kSegmentStart + kSegmentBytes * k + 5));
        line += buffer;
    }
    out.Write(line + "\n");
}

const char* YesNo(std::int32_t flag) { return flag == 1 ? "Yes " : "No  "; }

// A stratum's area as its directive shows it.
std::string AreaText(double area) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", Area(area, 2));
    return text;
}

// A plot-size record as its text block shows it; nothing when the block
// could not be made.
std::optional<std::string> TextBlockOf(const StratumPlotSizes& record) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr) return std::nullopt;
    TextOutput out(memory);
    WriteTextBlock(record, out);
    const bool failed = out.Failed();
    std::fclose(memory);
    std::string text(buffer, size);
    std::free(buffer);
    if (failed) return std::nullopt;
    return text;
}

bool IsUnknownStratum(const std::string& name) { return name.empty() || EqualsNoCase(name, kUnknownWord) != 0; }

// Every document holds the "Unknown" stratum and its plot-size record
// whether or not a plot stands in it, and a document read from the text has
// its own: written for nothing, it would come back as a stratum the cruise
// did not have. It is written when a plot stands in it, or when its area or
// its record, as the text shows them, differ from a new document's.
bool WritesUnknownStratum(CQuorvelDoc& doc) {
    const CQuorvelDoc::FreshStratum& fresh = doc.NewDocumentUnknownStratum;
    if (fresh.measurementSystem != MeasurementSystem) return true;
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) {
        if (!IsUnknownStratum(doc.StratumNames[i])) continue;
        const double area = i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
        if (AreaText(area) != AreaText(fresh.area)) return true;
    }
    for (const StratumPlotSizes& record : doc.StratumPlotSizeList) {
        if (!IsUnknownStratum(record.stratumName)) continue;
        StratumPlotSizes freshRecord = fresh.plotSizes;
        freshRecord.stratumName = record.stratumName;
        const std::optional<std::string> block = TextBlockOf(record), freshBlock = TextBlockOf(freshRecord);
        if (!block || !freshBlock || *block != *freshBlock) return true;
    }
    const std::int32_t current = doc.CurrentPlot;
    bool used = false;
    for (std::uint32_t plot = 0; plot < doc.PlotCount && !used; ++plot) {
        if (doc.ReadPlotHeader(plot) != 1) continue;
        used = IsUnknownStratum(doc.StratumId) || (doc.AlternateMeasurement > 0 && IsUnknownStratum(doc.StratumIdAlt));
    }
    if (current >= 0 && static_cast<std::uint32_t>(current) < doc.PlotCount)
        doc.ReadPlotHeader(static_cast<std::uint32_t>(current));
    return used;
}

}  // namespace

std::string TreeCategoryNameOnFile(const std::array<std::string, kTreeCategoryCapacity>& names, unsigned category) {
    std::string name = category < names.size() ? WithoutBlanks(names[category]) : std::string();
    if (name.empty()) name = names[0];
    return PadStringToWidth(OneLine(name), 5);
}

std::string FormatCustomValueEntry(int type, int index, int decimals, double number, const std::string& text,
                                   int listIndex, int listFlag) {
    return FormatCustomFieldValue(type, index, decimals, number, text, listIndex, listFlag, std::string(), 0);
}

std::string FormatUtcTime(std::int64_t time, const char* pattern) {
    if (pattern == nullptr) return std::string();
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm parts{};
    if (gmtime_r(&t, &parts) == nullptr) return std::string();
    char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &parts);
#pragma GCC diagnostic pop
    return std::string(buffer, n);
}

void WriteCustomFieldDefinitions(const CQuorvelDoc& doc, TextOutput& out, int level) {
    CustomDefinitionTexts texts;
    if (!CustomDefinitionTextsOf(doc, level, texts)) return;
    const int typesNumber = 70 + 10 * level;
    out.Printf("/| %d|%s| %-s\n", typesNumber, Label(texts.typesName).c_str(), texts.types.c_str());
    out.Printf("/| %d|%s| %-s\n", typesNumber + 1, Label(texts.definesName).c_str(), texts.defines.c_str());
}

void WriteTreeRecord(CQuorvelDoc& doc, TextOutput& out, int row) {
    const std::size_t r = static_cast<std::size_t>(row);
    std::string& species = doc.TreeSpecies[r];
    StripSpecialCharacters(species, 1, 1);
    if (species.empty()) species = "xxxxx";
    const std::string spc = PadStringToWidth(species, 5);
    const std::string product =
        PadStringToWidth(doc.TreeProduct[r] < kProductCapacity ? OneLine(doc.ProductCodes[doc.TreeProduct[r]]) : "", 3);
    const unsigned count = static_cast<std::uint16_t>(doc.TreeCount[r]);
    const unsigned age = static_cast<std::uint16_t>(doc.TreeAge[r]);

    if (doc.IsStumpCruise()) {
        out.Printf("%s %5u  %6.1f %5.1f  %s %6.1f %5.1f %4.0f %5u %5.1f %6.2f %6.2f %2d%2d%3d\n", spc.c_str(), count,
                   Diameter(doc.TreePulpHeight[r], 0), Height(doc.TreeSawHeight[r], 0), product.c_str(),
                   Diameter(doc.TreeDbh[r], 1), Height(doc.TreeMerchHeight[r], 0),
                   static_cast<double>(doc.TreeFormClass[r]), age, Height(doc.TreeHeight[r], 0),
                   Diameter(doc.TreeRadialGrowth[r], 2), Diameter(doc.TreeBarkThickness[r], 2), 0,
                   static_cast<int>(doc.TreeOp[r]), 0);
    } else {
        out.Printf("%s %5u  %5.1f %5.1f %5.1f %5.1f %4.0f  %4.0f  %s %4u %5.1f %6.2f %5.2f  %s%s%s%d %2d\n",
                   spc.c_str(), count, Diameter(doc.TreeDbh[r], 1), Height(doc.TreeMerchHeight[r], 0),
                   Height(doc.TreeSawHeight[r], 0), Height(doc.TreePulpHeight[r], 0), Diameter(doc.TreeTm[r], 0),
                   static_cast<double>(doc.TreeFormClass[r]), product.c_str(), age, Height(doc.TreeHeight[r], 0),
                   Diameter(doc.TreeRadialGrowth[r], 2), Diameter(doc.TreeBarkThickness[r], 2), YesNo(doc.TreeRp[r]),
                   YesNo(doc.TreeOp[r]), YesNo(doc.TreePo[r]), static_cast<int>(doc.TreeRecordType[r]),
                   static_cast<int>(doc.TreeDefect[r]));
    }

    // The stump height column holds a negative value until one is recorded;
    // such a marker goes out as it is, unconverted.
    const float stump = doc.TreeExtraFloat1[r];
    out.Printf("& %03u%s %03u%s %6.2f 0\n", unsigned{doc.TreeCategoryA[r]},
               TreeCategoryNameOnFile(doc.TreeCategoryANames, doc.TreeCategoryA[r]).c_str(), unsigned{doc.TreeCategoryB[r]},
               TreeCategoryNameOnFile(doc.TreeCategoryBNames, doc.TreeCategoryB[r]).c_str(),
               stump > 0.0f ? Height(stump, 2) : static_cast<double>(stump));

    doc.TreeSegments[r] = ConvertSegmentStringToCurrent(doc.TreeSegments[r]);
    WriteGradeRecords(doc, out, row);

    if (doc.CustomTreeFieldsDefined != 0) {
        std::vector<std::string> entries;
        for (std::size_t j = 0; j < kCustomTreeFieldCapacity; ++j)
            if (doc.CustomTreeFieldInUse[j] != 0)
                entries.push_back(FormatCustomValueEntry(doc.CustomTreeFieldTypes[j] & 0xFF, static_cast<int>(j),
                                                         doc.CustomTreeDecimals[j], doc.CustomTreeValues[j][r],
                                                         doc.CustomTreeTexts[j][r], doc.CustomTreeBytes2[j][r], 1));
        ValueLines(out, "%", entries, 4);
    }
}

int WriteTreeIfSelected(CQuorvelDoc& doc, TextOutput& out, int row, int /*mode*/, int selector, int categoryAOn,
                        const std::uint8_t* categoryASelected, int categoryBOn, const std::uint8_t* categoryBSelected,
                        int keepZeroDbhSecond, int keepZeroDbhFirst, int clearStatus, int carryDbh) {
    if (row < 0 || static_cast<std::size_t>(row) >= kTreeRowCapacity) return 0;
    const std::size_t r = static_cast<std::size_t>(row);
    const std::uint8_t remembered = doc.TreeRecordType[r];
    ApplyConventionTreeStatus(doc, row, selector);

    int written = 0;
    const auto done = [&]() {
        doc.TreeRecordType[r] = remembered;
        return written;
    };

    if (categoryASelected != nullptr && categoryBSelected != nullptr) {
        if (categoryAOn > 0) {
            if (doc.TreeCategoryA[r] >= 20 || categoryASelected[doc.TreeCategoryA[r]] == 0) return done();
            doc.TreeRecordType[r] = 0;
        }
        if (categoryBOn > 0) {
            if (doc.TreeCategoryB[r] >= 20 || categoryBSelected[doc.TreeCategoryB[r]] == 0) return done();
            doc.TreeRecordType[r] = 0;
        }
    }
    if (selector == 1) {
        if (remembered != 2) return done();
        if (keepZeroDbhFirst == 0 && !(doc.TreeDbh[r] > 0.0f)) return done();
        if (clearStatus == 1) doc.TreeRecordType[r] = 0;
    } else if (selector == 2) {
        if (remembered >= 2) {
            CarriedDbh = doc.TreeDbh[r];
            return done();
        }
        if (keepZeroDbhSecond == 0 && !(doc.TreeDbh[r] > 0.0f)) return done();
        if (remembered == 1 && carryDbh == 1 && !(doc.TreeDbh[r] > 0.0f)) doc.TreeDbh[r] = CarriedDbh;
        if (clearStatus == 1) doc.TreeRecordType[r] = 0;
    }

    if (selector < 0) {
        if (doc.TreeRecordType[r] > 1) return done();
        const float dbh = doc.TreeDbh[r];
        doc.TreeRecordType[r] = 2;
        WriteTreeRecord(doc, out, row);
        doc.TreeRecordType[r] = 1;
        if (selector == -1 && doc.CruiseType <= CruiseTypeDoublePoint) doc.TreeDbh[r] = 0.0f;
        WriteTreeRecord(doc, out, row);
        doc.TreeDbh[r] = dbh;
        written = 2;
    } else {
        WriteTreeRecord(doc, out, row);
        written = 1;
    }
    return done();
}

int WriteCruiseTextFile(CQuorvelDoc& doc, int mode, int selector, int categoryAOn,
                        const std::uint8_t* categoryASelected, int categoryBOn,
                        const std::uint8_t* categoryBSelected, int keepZeroDbhSecond, int keepZeroDbhFirst,
                        int clearStatus, int carryDbh, CruiseTextSideRows* sideRows) {
    CNumericLocaleScope cLocale;
    TextOutput out(doc.TextFile);
    doc.LargestPlotTreeRecordCount = 0;
    CarriedDbh = 0.0f;
    if (out.Failed()) return 1;

    if (mode == 1) {
        // The listing stands in for the record header; the body is the same.
        for (std::string* text : {&doc.CruiseDate, &doc.TractId, &doc.Cruisers, &doc.TractLocation,
                                  &doc.TractOwners, &doc.OtherTractInfo})
            std::replace(text->begin(), text->end(), '|', ' ');
        WriteCruiseListing(doc, out);
    } else {
        WriteRecordHeader(doc, out, selector);
    }
    if (sideRows && !sideRows->TractEnd(doc)) return 1;
    if (!WriteStratumBlocks(doc, out, selector)) return 1;
    if (sideRows && !sideRows->Strata(doc)) return 1;

    out.Printf("\n\n");
    const bool withUnknown = WritesUnknownStratum(doc);
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) {
        if (!withUnknown && IsUnknownStratum(doc.StratumNames[i])) continue;
        const double area = i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
        out.Printf("@ %s %s %s\n", "STRATUM", StratumNameAsStored(doc.StratumNames[i]).c_str(), AreaText(area).c_str());
    }
    for (const StratumPlotSizes& record : doc.StratumPlotSizeList) {
        if (!withUnknown && IsUnknownStratum(record.stratumName)) continue;
        StratumPlotSizes written = record;
        written.stratumName = StratumNameAsStored(record.stratumName);
        WriteTextBlock(written, out);
    }
    out.Printf("\n\n");

    const bool pairSelector = selector == -1 || selector == -2;
    const bool useSelection = mode == 2 && pairSelector && doc.PlotSelection.size() == doc.PlotCount;
    bool singlePlotStarted = false;
    std::uint32_t singlePlotTrees = 0;
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        if (doc.ReadPlotHeader(plot) != 1) return 1;
        if (useSelection && doc.PlotSelection[plot] == 0) continue;
        if (doc.IsStumpCruise()) {
            doc.PlotKind = static_cast<std::uint16_t>(doc.PlotKind & 0xFF00);
            doc.PwPlotKind = 2;
        }
        if (mode == 99) {
            if (doc.PlotStatus != 1) continue;
            if (!singlePlotStarted) {
                doc.PlotDisplayGrid = 0;
                WritePlotLine(doc, out, 1);
                singlePlotStarted = true;
            }
        } else {
            WritePlotRecords(doc, out, selector, static_cast<long>(plot) + 1);
            if (sideRows && !sideRows->Plot(doc, static_cast<int>(plot) + 1)) return 1;
        }

        std::uint32_t trees = 0;
        const std::size_t slots = PlotPageSlots(doc);
        for (std::size_t slot = 0; slot < slots; ++slot) {
            const std::uint32_t page = doc.PageList[slot];
            if (page == kNoPage || static_cast<std::int32_t>(page) < 0) continue;
            if (doc.ReadTreePage(page) != 1) return 1;
            const int rows = std::min<int>(doc.RowsPerPage, static_cast<int>(kTreeRowCapacity));
            for (int row = 0; row < rows; ++row) {
                if (TreeRecordHasData(doc, row, selector, keepZeroDbhSecond) != 1) continue;
                const int written = WriteTreeIfSelected(doc, out, row, mode, selector, categoryAOn, categoryASelected,
                                                        categoryBOn, categoryBSelected, keepZeroDbhSecond,
                                                        keepZeroDbhFirst, clearStatus, carryDbh);
                trees += static_cast<std::uint32_t>(written);
                if (written > 0 && sideRows && !sideRows->Tree(doc, row)) return 1;
            }
        }
        // The single plot of mode 99 gathers the trees of every kept plot.
        if (mode == 99) trees = singlePlotTrees += trees;
        doc.LargestPlotTreeRecordCount = std::max(doc.LargestPlotTreeRecordCount, trees);
    }
    doc.CurrentPlot = static_cast<std::int32_t>(doc.PlotCount);
    out.Flush();
    return out.Failed() ? 1 : 0;
}

int ExportCruiseTextFile(CQuorvelDoc& doc, const std::string& path, int mode, int selector, UserFileResult* result) {
    const UserFileResult written = WriteThroughTextFile(UserFileWriter::CruiseText, doc, path, [&] {
        return WriteCruiseTextFile(doc, mode, selector) == 0;
    });
    if (result != nullptr) *result = written;
    return written.Ok() ? 0 : 1;
}
