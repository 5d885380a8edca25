#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/PlotRecordExchange.h"
#include "document/model/QuorvelDoc.h"
#include "io/gis/WaypointFiles.h"
#include "platform/Archive.h"
#include "platform/NumericLocale.h"

#include <pugixml.hpp>

#include <cstdio>
#include <ctime>

namespace {

constexpr const char* kExtensionNamespace = "http://www.quorvel.com/gpx/extensions/qvext/1/0";

// 8-bit Windows-1252 text as UTF-8 with the XML characters escaped.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char16_t c : AnsiToWide(text)) {
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&apos;"; continue;
        default: break;
        }
        if (c < 0x20 && c != '\t') continue;  // not allowed in XML 1.0
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A comment may not hold "--" nor end in "-".
std::string CommentText(std::string text) {
    text = XmlText(text);
    for (std::size_t at; (at = text.find("--")) != std::string::npos;) text.replace(at, 2, "- -");
    if (!text.empty() && text.back() == '-') text += ' ';
    return text;
}

// UTF-8 from the file back to the program's 8-bit text.
std::string AnsiText(const char* utf8) {
    std::u16string wide;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) c &= 0x3F >> extra;
        while (extra-- > 0 && (*p & 0xC0) == 0x80) c = (c << 6) | (*p++ & 0x3F);
        wide.push_back(c > 0xFFFF ? u'?' : static_cast<char16_t>(c));
    }
    return WideToAnsi(wide);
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
    std::string x;
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n";
    x += "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"Wikipedia\" \r\n";
    x += "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n";
    x += "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd \r\n";
    x += std::string(kExtensionNamespace) + " " + kExtensionNamespace + "/qvext.xsd\">\r\n";
    x += "<!-- Comments look like this -->\r\n";
    x += "<metadata>\r\n<name>Quorvel gpx</name>\r\n<desc>Quorvel GPX example without special characters</desc>\r\n";
    x += "<author>\r\n<name>Quorvel</name>\r\n</author>\r\n</metadata>\r\n";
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
        x += "<wpt lat=\"" + Number(8, r.latitude) + "\" lon=\"" + Number(8, r.longitude) + "\">\r\n";
        x += "<ele>" + Number(1, metres) + "</ele>\r\n";
        x += "<time>" + UtcNow() + "</time>\r\n";
        x += "<name>Quorvel Plot</name>\r\n";
        x += "<cmt>Comment</cmt>\r\n";
        x += "<!--" + CommentText(plot + "^" + stratum) + " -->\r\n";
        x += "<desc>" + XmlText(plot + "^" + stratum) + "</desc>\r\n";
        x += "<sym>" + status + "</sym>\r\n";
        x += "<type>Large</type>\r\n";
        x += "<extensions>\r\n";
        x += "  <qvext:customData xmlns:qvext=\"" + std::string(kExtensionNamespace) + "\">\r\n";
        x += "\t  <!-- pid = plot id -->\r\n\t  <!-- sid = stratum id -->\r\n\t  <!-- crs = cruiser id -->\r\n";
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

}  // namespace

int ImportGpxWaypoints(CQuorvelDoc& doc, std::vector<StratumPlotSizes>& work,
                       std::vector<StratumPlotSizes>& target, const std::string& path, int askToReplace) {
    doc.InitNewPlotHeader(1);
    work.clear();
    pugi::xml_document xml;
    if (!xml.load_file(path.c_str())) {
        QuietMessageBox("The gpx xml waypoint file could not be opened");
        return 0;
    }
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
        const std::string desc = TrimWhiteSpace(AnsiText(Child(wpt, "DESC", "desc").child_value()));
        if (const std::size_t caret = desc.find('^'); caret != std::string::npos) {
            plot = desc.substr(0, caret);
            stratum = desc.substr(caret + 1);
        }
        if (const pugi::xml_node ext = Child(wpt, "EXTENSIONS", "extensions")) {
            if (const pugi::xml_node data = Child(ext, "QVEXT:CUSTOMDATA", "qvext:customData")) {
                if (const pugi::xml_node pid = Child(data, "QVEXT:PID", "qvext:pid")) plot = AnsiText(pid.child_value());
                if (const pugi::xml_node sid = Child(data, "QVEXT:SID", "qvext:sid"))
                    stratum = AnsiText(sid.child_value());
            }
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
    PutWaypointsIntoTarget(doc, work, target, askToReplace);
    return 7;
}
