#include "core/ProgramVersion.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/WaypointFiles.h"
#include "platform/File.h"
#include "platform/NumericLocale.h"
#include "platform/TextEncoding.h"

#include <filesystem>
#include <pugixml.hpp>

#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kExtensionNamespace = "http://www.quorvel.com/gpx/extensions/qvext/1/0";

// 8-bit Windows-1252 text as UTF-8 with the XML characters escaped.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : Windows1252ToUtf8(text, true)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // Line ends inside a one-line text would be folded by readers.
        case '\r': case '\n': out += ' '; break;
        default: out += c;
        }
    }
    return out;
}

std::string Number(int decimals, double value) {
    char buffer[64];
    CNumericLocaleScope cLocale;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

}  // namespace

std::string GpxWaypointDocument(const std::vector<StratumPlotSizes>& list, int skipNotVisited, int skipInactive,
                                int skipDeleted) {
    const std::string now = UtcNow();
    std::string x;
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n";
    x += std::string("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"Quorvel ") +
         kProgramVersion + "\"\r\n";
    x += "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n";
    x += "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n";
    x += "<metadata>\r\n<name>Quorvel plots</name>\r\n<time>" + now + "</time>\r\n</metadata>\r\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const StratumPlotSizes& r = list[i];
        if (SkipWaypoint(r, skipNotVisited, skipInactive, skipDeleted)) continue;
        std::string plot = TrimWhiteSpace(r.plotId), stratum = TrimWhiteSpace(r.stratumName),
                    cruiser = TrimWhiteSpace(r.cruiserId);
        if (plot.empty()) plot = std::to_string(i + 1);
        if (stratum.empty()) stratum = "UA";
        if (cruiser.empty()) cruiser = "UA";
        std::string status = (PlotFlagsOf(r) & kPlotFlagNotVisited) ? "Unvisited" : "Visited";
        status += (PlotFlagsOf(r) & kPlotFlagInactive) ? "/Inactive" : "/Active";
        if (PresentByteOf(r) != 1) status += "/Deleted";
        // GPX elevations are metres whatever system the program runs in.
        const double metres = ConvertUnits(r.elevation, -1, UnitFootMetre, ToMetric);
        // A GPS lists its way points by name: the plot id. The comment it
        // shows beside it carries the stratum and the plot's state.
        x += "<wpt lat=\"" + Number(8, r.latitude) + "\" lon=\"" + Number(8, r.longitude) + "\">\r\n";
        x += "<ele>" + Number(1, metres) + "</ele>\r\n";
        x += "<time>" + now + "</time>\r\n";
        x += "<name>" + XmlText(plot) + "</name>\r\n";
        x += "<cmt>" + XmlText("Stratum " + stratum + ", plot " + plot + ", cruiser " + cruiser + ", " + status) +
             "</cmt>\r\n";
        x += "<desc>" + XmlText(plot + "^" + stratum) + "</desc>\r\n";
        x += "<sym>" + status + "</sym>\r\n";
        x += "<type>Plot</type>\r\n";
        // The ids in the customData element of our extension namespace,
        // where readers of that layout look for them.
        x += "<extensions>\r\n";
        x += std::string("  <qvext:customData xmlns:qvext=\"") + kExtensionNamespace + "\">\r\n";
        x += "\t  <qvext:pid>" + XmlText(plot) + "</qvext:pid> \r\n";
        x += "\t  <qvext:sid>" + XmlText(stratum) + "</qvext:sid>\r\n";
        x += "\t  <qvext:crs>" + XmlText(cruiser) + "</qvext:crs>\r\n";
        x += "  </qvext:customData>\r\n</extensions>\r\n</wpt>\r\n";
    }
    x += "</gpx>\r\n";
    return x;
}

namespace {

// The child by its upper-case tag, else by its lower-case tag.
pugi::xml_node Child(const pugi::xml_node& node, const char* upper, const char* lower) {
    const pugi::xml_node found = node.child(upper);
    return found ? found : node.child(lower);
}

std::string IdText(std::string text) {
    RemoveBlanksCommasBars(text);
    if (text.size() > 20) text.resize(20);
    return text;
}

// The texts of a GPX file, which XML holds as Unicode, in the document's
// Windows-1252; the first that cannot be taken is kept with its place in
// the file.
class FileTexts {
public:
    explicit FileTexts(std::string bytes) : bytes_(std::move(bytes)) {}
    const std::string& Bytes() const { return bytes_; }
    bool Refused() const { return !refusal_.empty(); }
    const std::string& Refusal() const { return refusal_; }

    // The text of an element (empty when there is none).
    std::string Of(const pugi::xml_node& element) {
        std::string text;
        TextRefusal within;
        if (!element || Refused() || Utf8ToWindows1252(element.child_value(), text, &within)) return text;
        // Line and column of the text's start in the file, then of the character within it.
        const pugi::xml_node data = element.first_child();
        const std::ptrdiff_t offset = data ? data.offset_debug() : element.offset_debug();
        std::size_t line = 1, column = 1;
        for (std::ptrdiff_t i = 0; i < offset && static_cast<std::size_t>(i) < bytes_.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes_[static_cast<std::size_t>(i)]);
            if (b == '\n') {
                ++line;
                column = 1;
            } else if ((b & 0xC0) != 0x80 && b != '\r') {
                ++column;
            }
        }
        TextRefusal place = within;
        place.line = line + within.line - 1;
        place.column = within.line == 1 ? column + within.column - 1 : within.column;
        refusal_ = place.Where() + ": " + place.Reason() + ".";
        return {};
    }

private:
    std::string bytes_;
    std::string refusal_;
};

}  // namespace

int ImportGpxWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                       std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace,
                       int* merged) {
    doc.InitNewPlotHeader(1);
    work.clear();
    std::string bytes;
    pugi::xml_document xml;
    // The whole document is read at once: a file larger than any way-point
    // list needs is refused before it is read.
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxGpxFileBytes) {
        QuietMessageBox("The gpx xml waypoint file could not be read: it is larger than " +
                        std::to_string(kMaxGpxFileBytes >> 20) + " MB.");
        return 0;
    }
    if (!ReadWholeFile(path, bytes) || !xml.load_buffer(bytes.data(), bytes.size())) {
        QuietMessageBox("The gpx xml waypoint file could not be opened");
        return 0;
    }
    FileTexts texts(std::move(bytes));
    const pugi::xml_node root = xml.document_element();
    if (!root || UpperAscii(root.name()) != "GPX") return 0;
    int count = 0;
    for (const pugi::xml_node& wpt : root.children()) {
        if (wpt.type() != pugi::node_element || UpperAscii(wpt.name()) != "WPT") continue;
        StratumPlotSizes r;
        r.SetDefaults();
        CopyDefaultsToPlotRecord(doc, r);
        auto attribute = [&](const char* upper, const char* lower) {
            const char* text = wpt.attribute(upper).value();
            return StrtodC(*text ? text : wpt.attribute(lower).value(), nullptr);
        };
        r.latitude = attribute("LAT", "lat");
        r.longitude = attribute("LON", "lon");
        // Elevations in GPX are metres.
        const pugi::xml_node ele = Child(wpt, "ELE", "ele");
        r.elevation = ele ? ConvertUnits(StrtodC(ele.child_value(), nullptr), -1, UnitFootMetre, ToEnglish) : 0.0;
        std::string plot, stratum;
        const std::string desc = TrimWhiteSpace(texts.Of(Child(wpt, "DESC", "desc")));
        if (const std::size_t caret = desc.find('^'); caret != std::string::npos) {
            plot = desc.substr(0, caret);
            stratum = desc.substr(caret + 1);
        }
        if (const pugi::xml_node ext = Child(wpt, "EXTENSIONS", "extensions")) {
            // The ids stand in the extensions themselves, or (in files of
            // earlier versions) in a customData element there.
            pugi::xml_node data = Child(ext, "QVEXT:CUSTOMDATA", "qvext:customData");
            if (!data) data = ext;
            if (const pugi::xml_node pid = Child(data, "QVEXT:PID", "qvext:pid")) plot = texts.Of(pid);
            if (const pugi::xml_node sid = Child(data, "QVEXT:SID", "qvext:sid")) stratum = texts.Of(sid);
        }
        // A GPS names its way points and carries nothing else: the name is
        // then the plot id, as our own files write it.
        if (IdText(plot).empty()) plot = TrimWhiteSpace(texts.Of(Child(wpt, "NAME", "name")));
        if (texts.Refused()) {
            work.clear();
            QuietMessageBox("The gpx xml waypoint file could not be read: " + texts.Refusal() +
                            " The cruise document cannot hold that character.");
            return 0;
        }
        r.plotId = IdText(plot);
        r.stratumName = IdText(stratum);
        doc.InitNewPlotHeader(1);
        if (++count > kMaxWaypoints) {
            work.clear();
            QuietMessageBox("Maximum number of 25,000 waypoints has been exceeded.");
            return 0;
        }
        work.push_back(std::move(r));
    }
    const int removed = PutWaypointsIntoTarget(doc, work, target, askToReplace);
    if (merged != nullptr) *merged = removed;
    return 7;
}
