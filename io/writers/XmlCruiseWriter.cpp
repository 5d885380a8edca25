#include "io/writers/XmlCruiseWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "document/model/PlotPages.h"
#include "platform/TextEncoding.h"
#include "core/TextFields.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "document/model/TreeRowRules.h"
#include "io/writers/WriterHelpers.h"
#include "platform/NumericLocale.h"

using namespace qvwrite;

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

// pugixml writes "\n" line ends; the format's are CR LF. Remembers a failed
// write so that the caller reports it.
class CrLfWriter : public pugi::xml_writer {
public:
    explicit CrLfWriter(std::FILE* file) : file_(file) {}
    void write(const void* data, std::size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        std::string out;
        out.reserve(size + size / 16);
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\n') out.push_back('\r');
            out.push_back(bytes[i]);
        }
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file_) != out.size()) failed_ = true;
    }
    bool Failed() const { return failed_; }

private:
    std::FILE* file_;
    bool failed_ = false;
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    CNumericLocaleScope cLocale;
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// An element holding a document text: one line, UTF-8, legal XML characters.
pugi::xml_node Add(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node node = parent.append_child(name);
    node.text().set(Windows1252ToUtf8(OneLine(text), true).c_str());
    return node;
}
// The text up to its first zero byte, without blanks and control characters
// at either end. Characters from 128 on are letters here (an e acute ends a
// word), so they stay.
pugi::xml_node AddTrimmed(pugi::xml_node parent, const char* name, const std::string& text) {
    const std::string_view value = std::string_view(text).substr(0, text.find('\0'));
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t b = 0, e = value.size();
    while (b < e && blank(value[b])) ++b;
    while (e > b && blank(value[e - 1])) --e;
    return Add(parent, name, std::string(value.substr(b, e - b)));
}

const char* YesNo(std::int32_t flag) { return flag == 1 ? "Yes" : "No"; }

// A visit time as the format writes it; a negative time has no date.
std::string VisitTime(DocTime time) { return time < 0 ? std::string() : FormatUtcTime(time, kTimePattern); }

// A plot carries no identity while its ids are the defaults and it has no
// position (0, 0), or no cruiser either and the unset position (-1, -1).
bool HasIdentity(const std::string& stratum, const std::string& plot, const std::string& cruiser, double latitude,
                 double longitude) {
    if (stratum != kUnknown || plot != kUnknown) return true;
    if (latitude == 0.0 && longitude == 0.0) return false;
    return !(cruiser == kUnknown && latitude == -1.0 && longitude == -1.0);
}

void AddIdentity(pugi::xml_node plot, const char* suffix, const std::string& stratum, const std::string& plotId,
                 const std::string& cruiser, double latitude, double longitude) {
    const std::string s(suffix);
    Add(plot, ("StratumId" + s).c_str(), Identifier(stratum));
    Add(plot, ("PlotId" + s).c_str(), Identifier(plotId));
    Add(plot, ("CruiserId" + s).c_str(), Identifier(cruiser));
    Add(plot, ("Latitude" + s).c_str(), Format("%.12f", latitude));
    Add(plot, ("Longitude" + s).c_str(), Format("%.12f", longitude));
}

void AddEntries(pugi::xml_node parent, const char* name, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) Add(parent, name, entry);
}

// The parameters container with the tract values, the previous-measurement
// tract values, the product codes and the custom-field definitions.
void WriteParameters(CQuorvelDoc& doc, pugi::xml_node root) {
    const int kind = doc.AlternateMeasurement;
    const bool audit = kind >= 2;
    pugi::xml_node p = root.append_child("Parameters");
    Add(p, "FileID", "PlotPointDoublePointQuorvelCruise");
    AddTrimmed(p, audit ? "AuditDate" : "CruiseDate", doc.CruiseDate);
    AddTrimmed(p, "TractID", doc.TractId);
    AddTrimmed(p, audit ? "Auditors" : "Cruisers", doc.Cruisers);
    Add(p, "CruiseType", Format("%u", unsigned{doc.CruiseType}));
    Add(p, "TractArea", Format("%.2f", Area(doc.TractArea, 2)));
    const bool mainIsArea = doc.CruiseType == CruiseTypePlot || doc.CruiseType == CruiseTypeStumpPlot;
    Add(p, "MainPlotSz-BAF",
        Format("%.5f", mainIsArea ? Area(doc.DefaultPlotSize, 5) : Baf(doc.DefaultPlotSize, 4)));
    Add(p, "ReproductionPlotSz", Format("%.6f", Area(doc.DefaultReproPlotSize, 6)));
    Add(p, "PulpwoodPlotType", Format("%u", unsigned{doc.DefaultPwPlotKind}));
    Add(p, "PulpwoodPlotSz-BAF",
        Format("%.5f", doc.DefaultPwPlotKind == 0 ? Area(doc.DefaultPwPlotSize, 5) : Baf(doc.DefaultPwPlotSize, 4)));
    AddTrimmed(p, "TractLocation", doc.TractLocation);
    AddTrimmed(p, "TractOwners", doc.TractOwners);
    AddTrimmed(p, "OtherTractInfo", doc.OtherTractInfo);
    Add(p, "UseSeparatePwPlot", Format("%d", doc.UseSeparatePwPlot));
    Add(p, "SubMerchPlotSz", Format("%.6f", ThresholdSize(doc.DefaultSubmerchPlotSize, 6)));
    Add(p, "UseHmForHtIfTop0", Format("%u", unsigned{doc.UseHmForHtIfTop0}));
    Add(p, "FormClassIsOB", Format("%u", unsigned{doc.FormClassIsInsideBark}));
    Add(p, "UseTotBAForDblSmp", Format("%u", static_cast<unsigned>(doc.UseTotalBaForDoubleSampling)));
    Add(p, "DbhMeasPrecision", Format("%u", unsigned{doc.DbhPrecision}));
    Add(p, "SpecialConvention", Format("%u", unsigned{doc.SpecialConvention}));
    Add(p, "GrowthInterval", Format("%u", unsigned{doc.DefaultGrowthInterval}));
    Add(p, "PlotIDCase", Format("%u", unsigned{static_cast<std::uint16_t>(doc.PlotIdCase)}));
    Add(p, "StratumIDCase", Format("%u", unsigned{static_cast<std::uint16_t>(doc.StratumIdCase)}));
    Add(p, "UniqueTemplateID", doc.DescriptorDataFormat);

    if (kind > 0) {
        AddTrimmed(p, "CruiseDate-Alt", doc.CruiseDateAlt);
        AddTrimmed(p, "TractID-Alt", doc.TractIdAlt);
        AddTrimmed(p, "Cruisers-Alt", doc.CruisersAlt);
        Add(p, "TractArea-Alt", Format("%.2f", Area(doc.TractAreaAlt, 2)));
        AddTrimmed(p, "TractLocation-Alt", doc.TractLocationAlt);
        AddTrimmed(p, "TractOwners-Alt", doc.TractOwnersAlt);
        AddTrimmed(p, "OtherTractInfo-Alt", doc.OtherTractInfoAlt);
    }

    std::string codes;
    for (std::size_t i = 0; i < 5; ++i) codes += PadStringToWidth(OneLine(doc.ProductCodes[i]), 4);
    Add(p, "TreeProductCodes", codes);

    const std::int16_t on[4] = {doc.CustomTractFieldsDefined, doc.CustomPlotFieldsDefined,
                                doc.CustomTreeFieldsDefined, doc.CustomStratumFieldsDefined};
    for (int level = 0; level < 4; ++level)
        if (on[level] != 0) WriteXmlCustomFieldDefinitions(doc, p, level);
}

void WriteTractCustomData(const CQuorvelDoc& doc, pugi::xml_node root) {
    const bool alt = doc.AlternateMeasurement > 0;
    const CustomSet set = TractSet(doc);
    pugi::xml_node container = root.append_child("TractCustomData");
    for (std::size_t i = 0; i < set.count; ++i) {
        if (set.inUse[i] == 0) continue;
        const int type = set.types[i] & 0xFF;
        const int index = static_cast<int>(i);
        Add(container, "TractCustomData",
            FormatCustomValueEntry(type, index, set.decimals[i], doc.CustomTractValues[i], doc.CustomTractTexts[i],
                                   doc.CustomTractBytes[i], 1));
        if (alt)
            Add(container, "TractCustomData-Alt",
                FormatCustomValueEntry(type, index, set.decimals[i], doc.CustomTractValuesAlt[i],
                                       doc.CustomTractTextsAlt[i], doc.CustomTractBytesAlt[i], 1));
    }
}

// A stratum's name element: the name as its own text, then its status, area
// and custom values as children.
void AddStratumName(pugi::xml_node parent, const char* suffix, const std::string& name, unsigned status,
                    double acres, const std::vector<std::string>& entries) {
    const std::string s(suffix);
    pugi::xml_node node = Add(parent, ("StratumName" + s).c_str(), name);
    Add(node, ("StratumStatus" + s).c_str(), Format("%u", status));
    Add(node, ("StratumAcres" + s).c_str(), Format("%.2f", Area(acres, 2)));
    AddEntries(node, ("StratumCS" + s).c_str(), entries);
}

bool WriteStratumCustomData(CQuorvelDoc& doc, pugi::xml_node root) {
    pugi::xml_node container = root.append_child("StratumCustomData");
    const CustomSet set = StratumSet(doc);
    for (std::uint32_t i = 0; i < doc.StratumRecordCount; ++i) {
        if (doc.ReadStratumRecord(i, 0) != 1) return false;
        if (doc.StratumId.empty()) continue;
        const unsigned status = static_cast<std::uint16_t>(doc.StratumStatus);
        AddStratumName(container, "", doc.StratumId, status, doc.StratumAcres,
                       Entries(set, doc.CustomStratumValues.data(), doc.CustomStratumTexts.data(),
                               doc.CustomStratumBytes.data()));
        if (doc.AlternateMeasurement > 0)
            AddStratumName(container, "Alt", doc.StratumIdAlt, status, doc.StratumAcresAlt,
                           Entries(set, doc.CustomStratumValuesAlt.data(), doc.CustomStratumTextsAlt.data(),
                                   doc.CustomStratumBytesAlt.data()));
    }
    return true;
}

void WritePlotElements(CQuorvelDoc& doc, pugi::xml_node plot, std::uint32_t index) {
    const PlotWords w = PlotWordsOf(doc);
    // The main plot serves the pulpwood in the units of its plot type.
    const double pwSize = doc.PwPlotKind == 2
                              ? ((doc.PlotKind & 0xFF) == 1 ? Baf(doc.PlotSize, 4) : Area(doc.PlotSize, 5))
                              : PulpwoodPlotSize(doc, w.mainSize);

    Add(plot, "Number", Format("%ld", static_cast<long>(index) + 1));
    Add(plot, "Type", w.word);
    Add(plot, "Status", doc.PlotStatus == 1 ? "Keep" : "Deleted");
    Add(plot, "Size", TrimCopyString(Format("%.5f", w.mainSize)));
    Add(plot, "ReproSize", TrimCopyString(Format("%.6f", ThresholdSize(doc.ReproPlotSize, 6))));
    Add(plot, "SubmerchSize", TrimCopyString(Format("%12.6f", ThresholdSize(doc.SubmerchPlotSize, 6))));
    Add(plot, "PwPlotType", w.pwWord);
    Add(plot, "PwPlotSize", TrimCopyString(Format("%12.5f", pwSize)));
    Add(plot, "LogsToFeetFactor", Format("%d", static_cast<int>(doc.LogsToFeetFactor)));
    Add(plot, "GrowthInterval", Format("%u", unsigned{doc.GrowthInterval}));
    Add(plot, "FormClassOption", Format("%u", unsigned{doc.FormClassOption}));
    Add(plot, "UseHmForHtIfAgeNotZero", Format("%u", unsigned{doc.UseHmForHtIfAgeNotZero}));
    Add(plot, "SpecialConvention", Format("%u", unsigned{doc.PlotSpecialConvention}));
    Add(plot, "DbhMeasurementPrecision", Format("%u", unsigned{doc.DbhMeasurementPrecision}));
    Add(plot, "MaxLogs", Format("%u", unsigned{static_cast<std::uint16_t>(doc.MaxLogsOnFile(index))}));
    Add(plot, "TimeOnPlot", Format("%u", unsigned{static_cast<std::uint16_t>(doc.TimeOnPlot)}));
    Add(plot, "TimeOnPlotAlt", Format("%u", unsigned{static_cast<std::uint16_t>(doc.TimeOnPlotAlt)}));
    Add(plot, "GPSVisitType", Format("%u", unsigned{doc.GpsVisitType}));
    Add(plot, "GPSVisitTypeAlt", Format("%u", unsigned{doc.GpsVisitTypeAlt}));
    Add(plot, "HeightsAreAboveStump", Format("%u", unsigned{doc.HeightsAreAboveStump}));
    Add(plot, "PlotFreq", Format("%u", static_cast<unsigned>(doc.PlotFrequency)));
    Add(plot, "SetCountToOneIfDbhGTZero", Format("%u", unsigned{doc.SetCountToOneIfDbhGTZero}));
    Add(plot, "DisplayGrid", Format("%u", unsigned{doc.PlotDisplayGrid}));
    Add(plot, "CustomDataString", doc.CustomDataString);

    if (HasIdentity(doc.StratumId, doc.PlotId, doc.CruiserId, doc.Latitude, doc.Longitude))
        AddIdentity(plot, "", doc.StratumId, doc.PlotId, doc.CruiserId, doc.Latitude, doc.Longitude);
    if (doc.BeginTime > 0) {
        Add(plot, "BeginDateTime", VisitTime(doc.BeginTime));
        Add(plot, "EndDateTime", VisitTime(doc.EndTime));
    }
    if (doc.AlternateMeasurement > 0) {
        if (HasIdentity(doc.StratumIdAlt, doc.PlotIdAlt, doc.CruiserIdAlt, doc.LatitudeAlt, doc.LongitudeAlt))
            AddIdentity(plot, "Alt", doc.StratumIdAlt, doc.PlotIdAlt, doc.CruiserIdAlt, doc.LatitudeAlt,
                        doc.LongitudeAlt);
        if (doc.BeginTimeAlt > 0) {
            Add(plot, "BeginDateTimeAlt", VisitTime(doc.BeginTimeAlt));
            Add(plot, "EndDateTimeAlt", VisitTime(doc.EndTimeAlt));
        }
    }

    if (doc.CustomPlotFieldsDefined != 0) {
        const CustomSet set = PlotSet(doc);
        pugi::xml_node custom = plot.append_child("PlotCustomData");
        AddEntries(custom, "PlotCS",
                   Entries(set, doc.CustomPlotValues.data(), doc.CustomPlotTexts.data(), doc.CustomPlotBytes.data()));
        if (doc.AlternateMeasurement > 0)
            AddEntries(custom, "PlotCSAlt",
                       Entries(set, doc.CustomPlotValuesAlt.data(), doc.CustomPlotTextsAlt.data(),
                               doc.CustomPlotBytesAlt.data()));
    }
}

// The trees of the current plot; false when a page could not be read.
bool WritePlotTrees(CQuorvelDoc& doc, pugi::xml_node plot) {
    std::uint32_t written = 0;
    const std::size_t slots = PlotPageSlots(doc);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::uint32_t page = doc.PageList[slot];
        if (page == kNoPage || static_cast<std::int32_t>(page) < 0) continue;
        if (doc.ReadTreePage(page) != 1) return false;
        const int rows = std::min<int>(doc.RowsPerPage, static_cast<int>(kTreeRowCapacity));
        for (int row = 0; row < rows; ++row) {
            if (TreeRecordHasData(doc, row, 0, 1) != 1) continue;
            pugi::xml_node tree = plot.append_child("TreeData");
            Add(tree, "Page", Format("%u", static_cast<unsigned>(slot) + 1));
            Add(tree, "Tree", Format("%u", static_cast<unsigned>(row) + 1));
            Add(tree, "Index", Format("%u", written + 1));
            written += static_cast<std::uint32_t>(WriteXmlTreeRecord(doc, tree, row));
        }
    }
    doc.LargestPlotTreeRecordCount = std::max(doc.LargestPlotTreeRecordCount, written);
    return true;
}

std::string WithoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// "%Nu " per value, joined, without the trailing blanks.
std::string NumberList(const unsigned (&values)[kSegmentCount], int width) {
    std::string out;
    for (unsigned v : values) out += Format("%*u ", width, v);
    return WithoutTrailingBlanks(out);
}

void WriteGradeData(CQuorvelDoc& doc, pugi::xml_node tree, int row) {
    std::string& s = doc.TreeSegments[static_cast<std::size_t>(row)];
    s = ConvertSegmentStringToCurrent(s);
    if (s.size() < kSegmentStringLength || s[0] == '\0') return;
    const auto byteAt = [&s](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(s[i])); };
    float top = 0.0f, stump = 0.0f;
    UnpackFloatFromString(2, &top, s);
    UnpackFloatFromString(10, &stump, s);
    const unsigned topKind = byteAt(1);
    const double topOut = Diameter(top, 0);

    pugi::xml_node grade = tree.append_child("GradeData");
    Add(grade, "Status", Format("%u", byteAt(0)));
    Add(grade, "StumpHt", Format("%.1f", Height(stump, 1)));
    Add(grade, "StopTop", Format("%u", topOut > 0.0 ? static_cast<unsigned>(topOut) : 0u));
    Add(grade, "StopHt", topKind < 4 ? kTopKindWords[topKind] : "");
    Add(grade, "StopHtNo", Format("%u", topKind));

    std::string names;
    unsigned numbers[kSegmentCount], defectTypes[kSegmentCount], lengths[kSegmentCount], sorts[kSegmentCount],
        defects[kSegmentCount];
    for (int k = 0; k < kSegmentCount; ++k) {
        const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(k);
        std::uint16_t gradeSlot = static_cast<std::uint16_t>(byteAt(at));
        std::uint8_t code = 0;
        UnpackByteCode(&gradeSlot, &code);
        numbers[k] = gradeSlot;
        defectTypes[k] = code;
        names += PadStringToWidth(GradeName(numbers[k]), 4) + " ";
        float packed = 0.0f;
        UnpackFloatFromString(static_cast<int>(at + 1), &packed, s);
        code = 0;
        if (packed > 0.0f) UnpackFloatCode(&packed, &code);
        else packed = 0.0f;
        const double length = Height(packed, 0);
        lengths[k] = length > 0.0 ? static_cast<unsigned>(length) : 0u;
        sorts[k] = code;
        defects[k] = byteAt(at + 5);
    }
    Add(grade, "Grades", WithoutTrailingBlanks(names));
    Add(grade, "GradeNos", NumberList(numbers, 2));
    Add(grade, "GradeDefectType", NumberList(defectTypes, 2));
    Add(grade, "GradeLengths", NumberList(lengths, 4));
    Add(grade, "GradeSorts", NumberList(sorts, 4));
    Add(grade, "GradeDefects", NumberList(defects, 4));
}

// The category word of a tree: the name without blanks, the list's first
// name when that leaves nothing; an index past the list has no name.
std::string CategoryWord(const std::array<std::string, kTreeCategoryCapacity>& names, unsigned index) {
    if (index >= names.size()) return std::string();
    const std::string name = WithoutBlanks(names[index]);
    return name.empty() ? names[0] : name;
}

}  // namespace

void WriteXmlCustomFieldDefinitions(const CQuorvelDoc& doc, pugi::xml_node parent, int level) {
    CustomDefinitionTexts texts;
    if (!CustomDefinitionTextsOf(doc, level, texts)) return;
    Add(parent, texts.typesName, texts.types);
    Add(parent, texts.definesName, texts.defines);
}

void WriteXmlTreeElements(CQuorvelDoc& doc, pugi::xml_node tree, int row) {
    const std::size_t r = static_cast<std::size_t>(row);
    std::string& species = doc.TreeSpecies[r];
    StripSpecialCharacters(species, 1, 1);
    if (species.empty()) species = "xxxxx";
    const unsigned productNumber = doc.TreeProduct[r];
    const std::string product = productNumber < 5 ? doc.ProductCodes[productNumber] : std::string();
    const unsigned age = static_cast<std::uint16_t>(doc.TreeAge[r]);

    Add(tree, "Spc", species);
    Add(tree, "Cnt", Format("%u", unsigned{static_cast<std::uint16_t>(doc.TreeCount[r])}));
    if (doc.IsStumpCruise()) {
        Add(tree, "StumpDia", Format("%.1f", Diameter(doc.TreePulpHeight[r], 0)));
        Add(tree, "StumpHt", Format("%.1f", Height(doc.TreeSawHeight[r], 0)));
        Add(tree, "Prd", product);
        Add(tree, "PrdNo", Format("%u", productNumber));
        Add(tree, "Dbh", Format("%.1f", Diameter(doc.TreeDbh[r], 1)));
        Add(tree, "Hm", Format("%.1f", Height(doc.TreeMerchHeight[r], 0)));
        Add(tree, "FC", Format("%.0f", static_cast<double>(doc.TreeFormClass[r])));
        Add(tree, "Age", Format("%u", age));
        Add(tree, "Ht", Format("%.1f", Height(doc.TreeHeight[r], 0)));
        Add(tree, "Rg", Format("%.2f", Diameter(doc.TreeRadialGrowth[r], 2)));
        Add(tree, "Sbt", Format("%.2f", Diameter(doc.TreeBarkThickness[r], 2)));
        Add(tree, "Rp", "0");
        Add(tree, "Tm", "0");
        Add(tree, "Op", Format("%d", static_cast<int>(doc.TreeOp[r])));
    } else {
        Add(tree, "Dbh", Format("%.1f", Diameter(doc.TreeDbh[r], 1)));
        Add(tree, "Hm", Format("%.1f", Height(doc.TreeMerchHeight[r], 0)));
        Add(tree, "Hs", Format("%.1f", Height(doc.TreeSawHeight[r], 0)));
        Add(tree, "Hp", Format("%.1f", Height(doc.TreePulpHeight[r], 0)));
        Add(tree, "Tm", Format("%.0f", Diameter(doc.TreeTm[r], 0)));
        Add(tree, "FC", Format("%.0f", static_cast<double>(doc.TreeFormClass[r])));
        Add(tree, "Prd", product);
        Add(tree, "PrdNo", Format("%u", productNumber));
        Add(tree, "Age", Format("%u", age));
        Add(tree, "Ht", Format("%.1f", Height(doc.TreeHeight[r], 0)));
        Add(tree, "Rg", Format("%.2f", Diameter(doc.TreeRadialGrowth[r], 2)));
        Add(tree, "Sbt", Format("%.2f", Diameter(doc.TreeBarkThickness[r], 2)));
        Add(tree, "Rp", YesNo(doc.TreeRp[r]));
        Add(tree, "Op", YesNo(doc.TreeOp[r]));
        Add(tree, "Po", YesNo(doc.TreePo[r]));
        Add(tree, "Defect", Format("%d", static_cast<int>(doc.TreeDefect[r])));
        Add(tree, "RecType", Format("%d", static_cast<int>(doc.TreeRecordType[r])));
    }
    Add(tree, "TCatA_I", Format("%d", static_cast<int>(doc.TreeCategoryA[r])));
    Add(tree, "TCatA_S", CategoryWord(doc.TreeCategoryANames, doc.TreeCategoryA[r]));
    Add(tree, "TCatB_I", Format("%d", static_cast<int>(doc.TreeCategoryB[r])));
    Add(tree, "TCatB_S", CategoryWord(doc.TreeCategoryBNames, doc.TreeCategoryB[r]));

    WriteGradeData(doc, tree, row);

    if (doc.CustomTreeFieldsDefined != 0) {
        pugi::xml_node custom = tree.append_child("TreeCustomData");
        for (std::size_t j = 0; j < kCustomTreeFieldCapacity; ++j)
            if (doc.CustomTreeFieldInUse[j] != 0)
                Add(custom, "TreeCS",
                    FormatCustomValueEntry(doc.CustomTreeFieldTypes[j] & 0xFF, static_cast<int>(j),
                                           doc.CustomTreeDecimals[j], doc.CustomTreeValues[j][r],
                                           doc.CustomTreeTexts[j][r], doc.CustomTreeBytes2[j][r], 1));
    }
}

int WriteXmlTreeRecord(CQuorvelDoc& doc, pugi::xml_node tree, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= kTreeRowCapacity) return 0;
    const std::uint8_t status = doc.TreeRecordType[static_cast<std::size_t>(row)];
    WriteXmlTreeElements(doc, tree, row);
    doc.TreeRecordType[static_cast<std::size_t>(row)] = status;
    return 1;
}

int WriteCruiseXmlFile(CQuorvelDoc& doc) {
    CNumericLocaleScope cLocale;
    doc.LargestPlotTreeRecordCount = 0;
    if (doc.TextFile == nullptr) return 1;
    for (std::string* text : {&doc.CruiseDate, &doc.TractId, &doc.Cruisers, &doc.TractLocation, &doc.TractOwners,
                              &doc.OtherTractInfo, &doc.CruiseDateAlt, &doc.TractIdAlt, &doc.CruisersAlt,
                              &doc.TractLocationAlt, &doc.TractOwnersAlt, &doc.OtherTractInfoAlt, &doc.AuditorName})
        std::replace(text->begin(), text->end(), '|', ' ');
    if (doc.IsStumpCruise()) doc.UseSeparatePwPlot = 0;

    pugi::xml_document xml;
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "no";
    pugi::xml_node root = xml.append_child("Quorvel_Data");
    const std::string schema = std::string(kQuorvelXmlNamespace) + " QuorvelData.xsd";
    root.append_attribute("xmlns:qvdqve") = kQuorvelXmlNamespace;
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    root.append_attribute("xsi:schemaLocation") = schema.c_str();

    const int kind = doc.AlternateMeasurement;
    Add(root, "Template", doc.TemplatePath);
    Add(root, "Format", "QuorvelStandardAsciiPlotPointDataImportFile");
    Add(root, "MeasurementType", kind <= 0 ? "StandardCruise" : kind == 1 ? "RemeasurementCruise" : "AuditCruise");
    if (MeasurementSystem == 1) Add(root, "Measure", "Metric");
    WriteParameters(doc, root);
    if (doc.CustomTractFieldsDefined != 0) WriteTractCustomData(doc, root);
    if (doc.CustomStratumFieldsDefined != 0 && !WriteStratumCustomData(doc, root)) return 1;

    pugi::xml_node list = root.append_child("StratumList");
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) {
        const double area = i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
        Add(list, "Stratum", doc.StratumNames[i] + Format(", %0.2f", area));
    }

    for (std::uint32_t i = 0; i < doc.PlotCount; ++i) {
        doc.CurrentPlot = static_cast<std::int32_t>(i);
        if (doc.ReadPlotHeader(i) != 1) return 1;
        if (doc.IsStumpCruise()) {
            doc.PlotKind = static_cast<std::uint16_t>(doc.PlotKind & 0xFF00);
            doc.PwPlotKind = 2;
        }
        pugi::xml_node plot = root.append_child("PlotData");
        WritePlotElements(doc, plot, i);
        if (!WritePlotTrees(doc, plot)) return 1;
    }
    doc.CurrentPlot = static_cast<std::int32_t>(doc.PlotCount);

    CrLfWriter writer(doc.TextFile);
    xml.save(writer, "    ", pugi::format_indent, pugi::encoding_utf8);
    if (writer.Failed() || std::fflush(doc.TextFile) != 0 || std::ferror(doc.TextFile) != 0) return 1;
    return 0;
}
