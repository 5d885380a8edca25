#include "io/gis/MapProjection.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/StringHelpers.h"
#include "io/gis/MapProjectionGctp.h"
#include "platform/NumericLocale.h"

const char* const kWgs84GeographicStoredText =
    "GEOGCS[^GCS_WGS_1984^,DATUM[^D_WGS_1984^,SPHEROID[^WGS_1984^,6378137,298.257223563]],PRIMEM[^Greenwich^,0],"
    "UNIT[^Degree^,0.017453292519943295]]";
const char* const kUtmTemplateStoredText =
    "PROJCS[^WGS_1984_UTM_Zone_16N^,GEOGCS[],PROJECTION[^Transverse_Mercator^],PARAMETER[^False_Easting^,500000],"
    "PARAMETER[^False_Northing^,0],PARAMETER[^Central_Meridian^,-87],PARAMETER[^Scale_Factor^,0.9996],"
    "PARAMETER[^Latitude_Of_Origin^,0],UNIT[^Meter^,1]]";

namespace {

// The whole number a text starts with, read as atol reads it (blanks, a
// sign, digits), but 0 when it does not fit 32 bits: a zone number in a
// stranger's file may run to any length.
long LeadingWhole(const std::string& text) {
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < -2147483647LL || value > 2147483647LL) return 0;
    return static_cast<long>(value);
}

constexpr double kRadToDeg = 57.2957795130824;
constexpr double kDegToRad = 0.01745329251994328;

const char* const kContainerKeywords[] = {"PROJCS", "GEOGCS", "DATUM", "VERTCS", "VDATUM"};
const char* const kItemKeywords[] = {"SPHEROID", "PRIMEM", "UNIT", "PROJECTION", "PARAMETER", "TOWGS84"};
const int kItemMinimum[] = {3, 2, 2, 1, 2, 7};
struct UnitEntry {
    const char* name;
    int code;
};
const UnitEntry kUnits[] = {{"RADIAN", -2}, {"DEGREE", -1}, {"METER", 0}, {"FOOT_US", 1},
                            {"FOOT", 1},    {"CHAIN", 2},   {"CHAINS", 2}};
const char* const kParameters[] = {"FALSE_EASTING",       "FALSE_NORTHING",      "SCALE_FACTOR",
                                   "CENTRAL_MERIDIAN",    "LATITUDE_OF_ORIGIN",  "STANDARD_PARALLEL_1",
                                   "STANDARD_PARALLEL_2", "LATITUDE_OF_CENTER",  "LONGITUDE_OF_CENTER",
                                   "AZIMUTH",             "RECTIFIED_GRID_ANGLE", "AUXILIARY_SPHERE_TYPE",
                                   "VERTICAL_SHIFT",      "DIRECTION"};
const char* const kProjections[] = {"GEOGRAPHIC",
                                    "UNIVERSAL_TRANSVERSE_MERCATOR",
                                    "STATE_PLANE_COORDINATES",
                                    "ALBERS_CONICAL_EQUAL_AREA",
                                    "LAMBERT_CONFORMAL_CONIC",
                                    "MERCATOR",
                                    "POLAR_STEREOGRAPHIC",
                                    "POLYCONIC",
                                    "EQUIDISTANT_CONIC",
                                    "TRANSVERSE_MERCATOR",
                                    "STEREOGRAPHIC",
                                    "LAMBERT_AZIMUTHAL_EQUAL_AREA",
                                    "AZIMUTHAL_EQUIDISTANT",
                                    "GNOMONIC",
                                    "ORTHOGRAPHIC",
                                    "GENERAL_VERTICAL_NEAR-SIDE_PERSPECTIVE",
                                    "SINUSIODAL",
                                    "EQUIRECTANGULAR",
                                    "MILLER_CYLINDRICAL",
                                    "VAN_DER_GRINTEN",
                                    "HOTINE_OBLIQUE_MERCATOR",
                                    "ROBINSON",
                                    "SPACE_OBLIQUE_MERCATOR",
                                    "ALASKA_CONFORMAL",
                                    "INTERRUPTED_GOODE_HOMOLOSINE",
                                    "MOLLWEIDE",
                                    "INTERRUPTED_MOLLWEIDE",
                                    "HAMMER",
                                    "WAGNER_IV",
                                    "WAGNER_VII",
                                    "OBLATED_EQUAL_AREA",
                                    "MERCATOR_AUXILIARY_SPHERE",
                                    "USER_DEFINED"};
const char* const kSpheroids[] = {"CLARKE_1866",
                                  "CLARKE_1880",
                                  "BESSEL",
                                  "INTERNATIONAL_1967",
                                  "INTERNATIONAL_1909",
                                  "WGS_72",
                                  "EVEREST",
                                  "WGS_66",
                                  "GRS_1980",
                                  "AIRY",
                                  "MODIFIED_EVEREST",
                                  "MODIFIED_AIRY",
                                  "WGS_84",
                                  "SOUTHEAST_ASIA",
                                  "AUSTRALIAN_NATIONAL",
                                  "KRASSOVSKY",
                                  "HOUGH",
                                  "MERCURY_1960",
                                  "MODIFIED_MERCURY_1968",
                                  "SPHERE_OF_RADIUS_6370997_METERS"};

constexpr int kUsableCodes[] = {0, 3, 4, 5, 7, 9, 20};

double AtofC(const std::string& text) { return StrtodC(text.c_str(), nullptr); }

std::string RemoveQuotes(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '"') out += c;
    return out;
}

// Splits at every delimiter, empty parts kept, each part trimmed.
std::vector<std::string> SplitTrimmed(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(delimiter, start);
        parts.push_back(TrimWhiteSpace(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

int Classify(std::string& text) {
    if (text.empty()) return 0;
    const char c = text[0];
    if (c == '"') {
        text = TrimWhiteSpace(RemoveQuotes(text));
        return 1;
    }
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return 2;
    return 0;
}

struct StackEntry {
    std::string text;
    std::string containerKeyword, itemKeyword;
    int containerIndex = -1, itemIndex = -1;
};

}  // namespace

std::string StoredProjectionText(const char* stored) {
    std::string text = stored;
    for (char& c : text)
        if (c == '^') c = '"';
    return text;
}

MapProjection& TheMapProjection() {
    static MapProjection projection;
    return projection;
}

void MapProjection::Reset() { *this = MapProjection{}; }

int TakeWktElement(const std::string& text, WktElement& element) {
    const std::string t = TrimWhiteSpace(text);
    const std::size_t open = t.find('[');
    if (open == std::string::npos || open == 0) return 0;
    int depth = 0;
    std::size_t close = std::string::npos;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i] == '[') ++depth;
        if (t[i] == ']' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::string::npos) return 0;
    const std::string body = TrimWhiteSpace(t.substr(open + 1, close - open - 1));
    if (body.empty()) return 0;
    element.keyword = UpperAscii(t.substr(0, open));
    element.body = body;
    std::string rest = TrimWhiteSpace(t.substr(close + 1));
    if (!rest.empty()) rest = TrimWhiteSpace(rest.substr(1));
    element.rest = rest;
    return 1;
}

int SplitWktHead(const std::string& body, WktHead& head) {
    const std::string t = TrimWhiteSpace(body);
    const std::size_t comma = t.find(',');
    if (comma == std::string::npos) return 0;
    head.name = TrimWhiteSpace(t.substr(0, comma));
    head.nameKind = Classify(head.name);
    head.rest = TrimWhiteSpace(t.substr(comma + 1));
    head.restKind = Classify(head.rest);
    return 1;
}

int FindWktKeyword(const std::string& keyword, int& kind) {
    const std::string k = UpperAscii(keyword);
    for (int i = 0; i < 5; ++i)
        if (k == kContainerKeywords[i]) {
            kind = 0;
            return i;
        }
    for (int i = 0; i < 6; ++i)
        if (k == kItemKeywords[i]) {
            kind = 1;
            return i;
        }
    return -1;
}

int FindWktUnit(const std::string& name, int& code) {
    const std::string k = UpperAscii(name);
    for (const auto& u : kUnits)
        if (k == u.name) {
            code = u.code;
            return 1;
        }
    return 0;
}

int FindWktParameter(const std::string& name) {
    const std::string k = UpperAscii(name);
    for (int i = 0; i < 14; ++i)
        if (k == kParameters[i]) return i;
    return -1;
}

int FindWktProjection(const std::string& name) {
    const std::string k = UpperAscii(name);
    if (k.empty()) return -1;
    for (int i = 0; i < 33; ++i)
        if (std::string(kProjections[i]).rfind(k, 0) == 0) return i;
    return -1;
}

int FindWktSpheroid(const std::string& name, double& semiMajor, double& semiMinor) {
    const std::string k = UpperAscii(name);
    for (int i = 0; i < 20; ++i) {
        if (k != kSpheroids[i]) continue;
        if (gctplib::SpheroidAxes(i, semiMajor, semiMinor) == 0) return -1;
        return i;
    }
    return -1;
}

int ParseCoordinateSystemName(MapProjection& p, const std::string& name) {
    p.datumPrefix.clear();
    p.statePlaneZoneName.clear();
    p.fipsZone.clear();
    p.utmZoneText.clear();
    p.utmZone = 0;
    const std::string upper = UpperAscii(name);
    p.items = SplitTrimmed(upper, '_');
    p.itemCount = static_cast<std::int32_t>(p.items.size());
    const auto& parts = p.items;
    const std::size_t n = parts.size();
    if (upper.find("_UTM_") != std::string::npos) {
        if (n != 4 && n != 5) return 0;
        p.datumPrefix = parts[0] + "_" + parts[1];
        p.utmZoneText = parts[n - 1];
        std::string digits = p.utmZoneText;
        bool south = false;
        if (digits.size() >= 2 && (digits.back() == 'N' || digits.back() == 'S')) {
            south = digits.back() == 'S';
            digits.pop_back();
        }
        // A zone outside 1 to 60 stays 0, which no projection set-up takes.
        const long zone = LeadingWhole(digits);
        p.utmZone = zone >= 1 && zone <= 60 ? static_cast<std::int32_t>(zone) : 0;
        if (south) p.utmZone = -p.utmZone;
        p.utmZoneFlag = 1;
        return 1;
    }
    if (n <= 4) return 0;
    if (parts[2] != "STATEPLANE") {
        p.datumPrefix.clear();
        p.fipsZone.clear();
        return 0;
    }
    p.datumPrefix = parts[0] + "_" + parts[1];
    p.fipsZone = parts[n - 2];
    if (LeadingWhole(p.fipsZone) < 1) {
        const std::size_t at = upper.find("_FIPS_");
        if (at == std::string::npos) return 0;
        const std::string after = upper.substr(at + 6);
        const long value = LeadingWhole(after);
        if (after.empty() || value < 1) return 0;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
        p.fipsZone = buffer;
    }
    std::string zone;
    for (std::size_t i = 2; i + 2 < n; ++i) {
        if (!zone.empty()) zone += "_";
        zone += parts[i];
    }
    p.statePlaneZoneName = zone;
    p.statePlaneFlag = 1;
    return 1;
}

namespace {

// One item element (SPHEROID, PRIMEM, UNIT, PROJECTION, PARAMETER, TOWGS84).
bool TakeItemElement(MapProjection& p, int index, const std::string& body) {
    p.items = SplitTrimmed(body, ',');
    p.itemCount = static_cast<std::int32_t>(p.items.size());
    if (p.itemCount < kItemMinimum[index]) return false;
    if (index != 5 && (p.items[0].empty() || p.items[0][0] != '"')) return false;
    const std::string name = UpperAscii(RemoveQuotes(p.items[0]));
    switch (index) {
        case 0: {  // SPHEROID
            p.spheroidName = name;
            const double a = AtofC(p.items[1]);
            const double f = AtofC(p.items[2]);
            p.semiMajorAxis = a;
            p.inverseFlattening = f;
            double ta = 0.0, tb = 0.0;
            const int code = FindWktSpheroid(name, ta, tb);
            if (f > 0.0) {
                p.semiMinorAxis = a * (f - 1.0) / f;
                if (code >= 0) p.spheroidCode = code;
            } else if (code >= 0) {
                p.spheroidCode = code;
                p.semiMajorAxis = ta;
                p.semiMinorAxis = tb;
            } else {
                return false;
            }
            return true;
        }
        case 2: {  // UNIT
            int code = 0;
            if (FindWktUnit(name, code) == 0) return false;
            const double factor = AtofC(p.items[1]);
            if (code < 0) {
                p.angularUnitName = name;
                p.angularUnitCode = code + 1;
                p.radiansPerAngularUnit = factor;
            } else {
                p.linearUnitName = name;
                p.linearUnitCode = code;
                p.metresPerLinearUnit = factor;
            }
            return true;
        }
        case 3: {  // PROJECTION
            p.projectionName = name;
            const int code = FindWktProjection(name);
            if (code < 0) return false;
            p.projectionCode = code;
            return true;
        }
        case 4: {  // PARAMETER
            const int code = FindWktParameter(name);
            if (code < 0) return false;
            const double value = AtofC(p.items[1]);
            double* angles[] = {&p.centralMeridianDegrees,   &p.latitudeOfOriginDegrees,
                                &p.standardParallel1Degrees, &p.standardParallel2Degrees,
                                &p.latitudeOfCenterDegrees,  &p.longitudeOfCenterDegrees,
                                &p.azimuthDegrees,           &p.rectifiedGridAngleDegrees};
            if (code == 0) p.falseEasting = value;
            if (code == 1) p.falseNorthing = value;
            if (code == 2) p.scaleFactor = value;
            if (code >= 3 && code <= 10) *angles[code - 3] = value;
            // Only types 0 to 2 are known: a value far outside (1e20, not a
            // number) becomes -1, which the set-up refuses as it does 3.
            if (code == 11)
                p.auxiliarySphereType = value > -1.0 && value < 100.0 ? static_cast<std::int32_t>(value + 0.1) : -1;
            return true;
        }
        default:  // PRIMEM, TOWGS84
            return true;
    }
}

bool TakeContainerElement(MapProjection& p, int index, const std::string& body, std::string& rest) {
    if (body.empty() || body[0] != '"') return false;
    WktHead head;
    if (SplitWktHead(body, head) == 0) return false;
    if (head.nameKind != 1 || head.restKind != 0) return false;
    switch (index) {
        case 0:  // PROJCS
            p.coordinateSystemName = head.name;
            p.projected = 1;
            ParseCoordinateSystemName(p, head.name);
            break;
        case 1:  // GEOGCS
            p.geographicElementText = "GEOGCS[" + body + "]";
            p.geographicSystemName = head.name;
            p.geographicSystem = 1;
            if (p.projected == 0) {
                p.geographicOnly = 1;
                p.coordinateSystemName = "GEOGRAPHIC";
                p.projectionName = "GEOGRAPHIC";
                p.projectionCode = 0;
            }
            break;
        case 2:  // DATUM
            p.datumElementText = "DATUM[" + body + "]";
            p.datumName = head.name;
            p.datumCode = 9999;
            p.hasDatum = 1;
            break;
        default:  // VERTCS, VDATUM
            break;
    }
    rest = head.rest;
    return true;
}

bool FinishParse(MapProjection& p) {
    if (!(p.semiMajorAxis > 0.0) || !(p.semiMinorAxis > 0.0)) return false;
    if (p.projectionCode == 31) {
        const double a = p.semiMajorAxis, b = p.semiMinorAxis;
        switch (p.auxiliarySphereType) {
            case 0: p.semiMinorAxis = a; break;
            case 1: p.semiMajorAxis = b; break;
            case 2: {
                // The authalic radius; on a sphere the formula divides by
                // zero, and the radius is the axis itself.
                double r = a;
                if (a != b) {
                    const double e = std::sqrt(a * a - b * b);
                    r = std::sqrt((a * a + a * b * b / e * std::log((a + e) / b)) / 2.0);
                }
                p.semiMajorAxis = p.semiMinorAxis = r;
                break;
            }
            default: return false;
        }
        p.latitudeOfOriginDegrees = p.standardParallel1Degrees;
        p.projectionCode = 5;
    }
    // Space Oblique Mercator keeps its own code: run as Hotine it would give
    // wrong positions, so it stays unusable.
    struct Angle {
        double* radians;
        double* degrees;
    };
    const Angle angles[] = {{&p.centralMeridian, &p.centralMeridianDegrees},
                            {&p.latitudeOfOrigin, &p.latitudeOfOriginDegrees},
                            {&p.standardParallel1, &p.standardParallel1Degrees},
                            {&p.standardParallel2, &p.standardParallel2Degrees},
                            {&p.latitudeOfCenter, &p.latitudeOfCenterDegrees},
                            {&p.longitudeOfCenter, &p.longitudeOfCenterDegrees},
                            {&p.azimuth, &p.azimuthDegrees},
                            {&p.rectifiedGridAngle, &p.rectifiedGridAngleDegrees}};
    for (const auto& a : angles) {
        *a.radians = *a.degrees * p.radiansPerAngularUnit;
        *a.degrees = *a.radians * kRadToDeg;
    }
    p.falseEasting *= p.metresPerLinearUnit;
    p.falseNorthing *= p.metresPerLinearUnit;
    p.usable = 0;
    for (int code : kUsableCodes)
        if (p.projectionCode == code) p.usable = 1;
    return true;
}

bool WalkElements(MapProjection& p, std::string working) {
    std::vector<StackEntry> stack;
    for (;;) {
        WktElement element;
        if (TakeWktElement(working, element) == 0) return false;
        if (!element.rest.empty())
            stack.push_back({element.rest, p.containerKeyword, p.itemKeyword, p.containerIndex, p.itemIndex});
        int kind = 0;
        const int index = FindWktKeyword(element.keyword, kind);
        if (index < 0) return false;
        if (kind == 1) {
            p.itemKeyword = element.keyword;
            p.itemIndex = index;
            if (!TakeItemElement(p, index, element.body)) return false;
        } else {
            p.containerKeyword = element.keyword;
            p.containerIndex = index;
            std::string rest;
            if (!TakeContainerElement(p, index, element.body, rest)) return false;
            if (!rest.empty())
                stack.push_back({rest, p.containerKeyword, p.itemKeyword, p.containerIndex, p.itemIndex});
        }
        if (stack.empty()) return true;
        StackEntry top = std::move(stack.back());
        stack.pop_back();
        working = std::move(top.text);
        p.containerKeyword = std::move(top.containerKeyword);
        p.itemKeyword = std::move(top.itemKeyword);
        p.containerIndex = top.containerIndex;
        p.itemIndex = top.itemIndex;
    }
}

}  // namespace

int ParseProjectionText(MapProjection& p, const std::string& text) {
    std::string working;
    for (char c : text)
        if (c != '\r' && c != '\n') working += c;
    // A VDATUM with only its name gets a parameter, so that every container
    // holds a name followed by a list of elements.
    const std::size_t vdatum = working.find("VDATUM");
    if (vdatum != std::string::npos) {
        const std::size_t close = working.find(']', vdatum);
        if (close != std::string::npos) working.insert(close, ",PARAMETER[\"Vertical_Shift\",0.0]");
    }
    p.Reset();
    p.projectionFileText = text;
    if (!WalkElements(p, working) || !FinishParse(p)) {
        p.Reset();
        return 0;
    }
    return 1;
}

// ---- the dispatcher ----

namespace {

bool Routed(const MapProjection& p, gctplib::Family& family) {
    switch (p.projectionCode) {
        case 3: family = gctplib::Family::Albers; return true;
        case 4: family = gctplib::Family::Lambert; return true;
        case 5: family = gctplib::Family::Mercator; return true;
        case 7: family = gctplib::Family::Polyconic; return true;
        case 9: family = p.utmZoneFlag == 1 ? gctplib::Family::Utm : gctplib::Family::TransverseMercator; return true;
        case 20: family = gctplib::Family::Hotine; return true;
        default: return false;
    }
}

int InitDirection(const MapProjection& p, int inverse) {
    gctplib::Family family{};
    if (!Routed(p, family)) return 0;
    const double a = p.semiMajorAxis, b = p.semiMinorAxis;
    long error = 1;
    switch (family) {
        case gctplib::Family::Albers:
            error = gctplib::AlbersInit(inverse, a, b, p.standardParallel1, p.standardParallel2, p.centralMeridian,
                                     p.latitudeOfOrigin, p.falseEasting, p.falseNorthing);
            break;
        case gctplib::Family::Lambert:
            error = gctplib::LambertInit(inverse, a, b, p.standardParallel1, p.standardParallel2, p.centralMeridian,
                                      p.latitudeOfOrigin, p.falseEasting, p.falseNorthing);
            break;
        case gctplib::Family::Mercator:
            error = gctplib::MercatorInit(inverse, a, b, p.centralMeridian, p.latitudeOfOrigin, p.falseEasting,
                                       p.falseNorthing);
            break;
        case gctplib::Family::Polyconic:
            error = gctplib::PolyconicInit(inverse, a, b, p.centralMeridian, p.latitudeOfOrigin, p.falseEasting,
                                        p.falseNorthing);
            break;
        case gctplib::Family::Utm:
            error = gctplib::UtmInit(inverse, a, b, p.scaleFactor, p.utmZone);
            break;
        case gctplib::Family::TransverseMercator:
            error = gctplib::TransverseMercatorInit(inverse, a, b, p.scaleFactor, p.centralMeridian, p.latitudeOfOrigin,
                                                 p.falseEasting, p.falseNorthing);
            break;
        case gctplib::Family::Hotine:
            error = gctplib::HotineInit(inverse, a, b, p.scaleFactor, p.azimuth, p.centralMeridian, p.latitudeOfOrigin,
                                     p.falseEasting, p.falseNorthing);
            break;
    }
    return error == 0 ? 1 : 0;
}

}  // namespace

int ProjectionInitInverse(const MapProjection& p) { return InitDirection(p, 1); }

int ProjectionInitForward(const MapProjection& p) { return InitDirection(p, 0); }

ProjectionRoutine ProjectionInverseFunction(const MapProjection& p) {
    gctplib::Family family{};
    return Routed(p, family) ? gctplib::Inverse(family) : nullptr;
}

ProjectionRoutine ProjectionForwardFunction(const MapProjection& p) {
    gctplib::Family family{};
    return Routed(p, family) ? gctplib::Forward(family) : nullptr;
}

int ProjectionInverse(const MapProjection& p, double x, double y, double& longitude, double& latitude, int degrees) {
    const ProjectionRoutine routine = ProjectionInverseFunction(p);
    if (routine == nullptr) return 0;
    if (routine(x, y, &longitude, &latitude) != 0) return 0;
    if (degrees == 1) {
        longitude *= kRadToDeg;
        latitude *= kRadToDeg;
    }
    return 1;
}

int ProjectionForward(const MapProjection& p, double longitude, double latitude, double& x, double& y, int degrees) {
    const ProjectionRoutine routine = ProjectionForwardFunction(p);
    if (routine == nullptr) return 0;
    if (degrees == 1) {
        longitude *= kDegToRad;
        latitude *= kDegToRad;
    }
    return routine(longitude, latitude, &x, &y) == 0 ? 1 : 0;
}
