#pragma once
// The coordinate system of a shapefile, read from its projection file (one
// line of ESRI well-known text), and the dispatcher that routes projections
// between longitude/latitude and map coordinates to the GCTP routine of each
// projection family.
//
// The parser takes a small fixed vocabulary: every element keyword, unit,
// parameter and spheroid name must come from its table, or the whole text is
// refused and the record left reset.
#include <cstdint>
#include <string>
#include <vector>

// The stored texts write each double quote as '^'; StoredProjectionText gives
// them with the quotes put back.
extern const char* const kWgs84GeographicStoredText;
extern const char* const kUtmTemplateStoredText;
std::string StoredProjectionText(const char* stored);

// The GCTP signature of a forward (lon, lat -> x, y) or inverse (x, y -> lon,
// lat) routine; it returns GCTP's error code, 0 for success.
using ProjectionRoutine = long (*)(double, double, double*, double*);

struct MapProjection {
    // Every text empty and every number 0, except the datum code 9999, the
    // angular factor of a degree, the linear factor 1 and the element indexes -1.
    void Reset();

    std::string geographicElementText;  // "GEOGCS[...]"
    std::string datumElementText;       // "DATUM[...]"
    std::string projectionFileText;     // the text as given to the parser
    std::int32_t usable = 0;
    std::int32_t utmZoneFlag = 0;
    std::int32_t statePlaneFlag = 0;
    std::int32_t geographicOnly = 0;
    std::int32_t projected = 0;
    std::int32_t geographicSystem = 0;
    std::int32_t hasDatum = 0;
    std::string projectionName;
    std::int32_t projectionCode = 0;
    std::string coordinateSystemName;
    std::string datumPrefix;
    std::string statePlaneZoneName;
    std::string fipsZone;
    std::string utmZoneText;
    std::int32_t utmZone = 0;
    std::int32_t auxiliarySphereType = 0;
    std::string datumName;
    std::int32_t datumCode = 9999;
    std::string spheroidName;
    std::int32_t spheroidCode = 0;
    std::string geographicSystemName;
    double semiMajorAxis = 0.0;
    double semiMinorAxis = 0.0;
    double inverseFlattening = 0.0;
    double falseEasting = 0.0;
    double falseNorthing = 0.0;
    // Radians after a parse.
    double centralMeridian = 0.0;
    double latitudeOfOrigin = 0.0;
    double standardParallel1 = 0.0;
    double standardParallel2 = 0.0;
    double latitudeOfCenter = 0.0;
    double longitudeOfCenter = 0.0;
    double azimuth = 0.0;
    double rectifiedGridAngle = 0.0;
    // The same eight in the file's angular unit while parsing, degrees after.
    double centralMeridianDegrees = 0.0;
    double latitudeOfOriginDegrees = 0.0;
    double standardParallel1Degrees = 0.0;
    double standardParallel2Degrees = 0.0;
    double latitudeOfCenterDegrees = 0.0;
    double longitudeOfCenterDegrees = 0.0;
    double azimuthDegrees = 0.0;
    double rectifiedGridAngleDegrees = 0.0;
    double scaleFactor = 0.0;
    std::string angularUnitName;
    std::int32_t angularUnitCode = 0;
    double radiansPerAngularUnit = 0.0174532925199433;
    std::string linearUnitName;
    std::int32_t linearUnitCode = 0;
    double metresPerLinearUnit = 1.0;
    std::string containerKeyword;
    std::int32_t containerIndex = -1;
    std::string itemKeyword;
    std::int32_t itemIndex = -1;
    std::vector<std::string> items;
    std::int32_t itemCount = 0;
};

// The program's one projection record, shared by the shapefile readers.
MapProjection& TheMapProjection();

// ---- projection files ----

// 1 when the whole text was understood and the ellipsoid is known (usable
// says whether the dispatcher can use it); else 0 with the record reset.
int ParseProjectionText(MapProjection& projection, const std::string& text);
// UTM and State Plane names: 1 recognised, 0 not.
int ParseCoordinateSystemName(MapProjection& projection, const std::string& name);

// The pieces the parser is made of.
struct WktElement {
    std::string keyword;  // upper case
    std::string body;
    std::string rest;
};
// 1 with the element split off the front of text, 0 for a malformed element.
int TakeWktElement(const std::string& text, WktElement& element);
struct WktHead {
    std::string name, rest;
    std::int32_t nameKind = 0, restKind = 0;  // 0 other, 1 quoted text, 2 number
};
int SplitWktHead(const std::string& body, WktHead& head);
// The keyword's table index, and kind 0 container or 1 item; -1 when in neither.
int FindWktKeyword(const std::string& keyword, int& kind);
// 1 with the unit's table code, 0 when the name is not in the table.
int FindWktUnit(const std::string& name, int& code);
// The parameter's code 0 to 13, or -1.
int FindWktParameter(const std::string& name);
// The code of the first projection name that begins with name, or -1.
int FindWktProjection(const std::string& name);
// The spheroid's code and the axes of GCTP's table, or -1.
int FindWktSpheroid(const std::string& name, double& semiMajor, double& semiMinor);

// ---- the dispatcher ----

// Set-ups: 1 when GCTP accepted the parameters, 0 otherwise or for a
// projection it does not route (geographic included).
int ProjectionInitInverse(const MapProjection& projection);
int ProjectionInitForward(const MapProjection& projection);
// Projected metres to longitude/latitude, in degrees when degrees is 1,
// else radians. 1 done, 0 on an error (outputs as GCTP left them).
int ProjectionInverse(const MapProjection& projection, double x, double y, double& longitude, double& latitude,
                      int degrees);
// Longitude/latitude (degrees when degrees is 1, else radians) to metres.
int ProjectionForward(const MapProjection& projection, double longitude, double latitude, double& x, double& y,
                      int degrees);
ProjectionRoutine ProjectionInverseFunction(const MapProjection& projection);
ProjectionRoutine ProjectionForwardFunction(const MapProjection& projection);
