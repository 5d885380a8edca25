// Projection files and the projection dispatcher. Positions are checked
// against PROJ's own answers for the same parameters, never against our own.
#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <string>

#include "io/gis/MapProjection.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Fixture(const std::string& name) {
    return qvtest::ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/gis/" + name);
}

std::string Quoted(std::string text) {
    for (char& c : text)
        if (c == '^') c = '"';
    return text;
}

std::string UtmText(const std::string& zoneName) {
    std::string text = StoredProjectionText(kUtmTemplateStoredText);
    text.replace(text.find("GEOGCS[]"), 8, StoredProjectionText(kWgs84GeographicStoredText));
    if (!zoneName.empty()) text.replace(text.find("Zone_16N"), 8, zoneName);
    return text;
}

// A projected text around one PROJECTION element and its parameters.
std::string Projected(const std::string& projection, const std::string& parameters,
                      const std::string& unit = "UNIT[^Meter^,1.0]") {
    return Quoted("PROJCS[^Test^," + StoredProjectionText(kWgs84GeographicStoredText) + ",PROJECTION[^" + projection +
                  "^]," + parameters + "," + unit + "]");
}

TEST(ProjectionText, StoredGeographicText) {
    MapProjection p;
    ASSERT_EQ(ParseProjectionText(p, StoredProjectionText(kWgs84GeographicStoredText)), 1);
    EXPECT_EQ(p.usable, 1);
    EXPECT_EQ(p.projectionCode, 0);
    EXPECT_EQ(p.geographicOnly, 1);
    EXPECT_EQ(p.coordinateSystemName, "GEOGRAPHIC");
    EXPECT_EQ(p.projectionName, "GEOGRAPHIC");
    EXPECT_EQ(p.spheroidName, "WGS_1984");
    EXPECT_EQ(p.spheroidCode, 0);
    EXPECT_EQ(p.semiMajorAxis, 6378137.0);
    EXPECT_DOUBLE_EQ(p.semiMinorAxis, 6378137.0 * 297.257223563 / 298.257223563);
    EXPECT_EQ(p.angularUnitName, "DEGREE");
    EXPECT_EQ(p.angularUnitCode, 0);
    EXPECT_EQ(p.radiansPerAngularUnit, 0.017453292519943295);
    EXPECT_EQ(p.datumName, "D_WGS_1984");
    EXPECT_EQ(p.geographicElementText.rfind("GEOGCS[\"GCS_WGS_1984\"", 0), 0u);
}

TEST(ProjectionText, UtmTemplate) {
    MapProjection p;
    ASSERT_EQ(ParseProjectionText(p, UtmText("")), 1);
    EXPECT_EQ(p.projectionCode, 9);
    EXPECT_EQ(p.utmZoneFlag, 1);
    EXPECT_EQ(p.utmZone, 16);
    EXPECT_EQ(p.datumPrefix, "WGS_1984");
    EXPECT_NEAR(p.centralMeridianDegrees, -87.0, 1e-12);
    EXPECT_EQ(p.falseEasting, 500000.0);
    EXPECT_EQ(p.scaleFactor, 0.9996);
    EXPECT_EQ(p.linearUnitName, "METER");
    EXPECT_EQ(p.linearUnitCode, 0);
    EXPECT_EQ(p.projected, 1);
    EXPECT_EQ(p.geographicOnly, 0);

    struct {
        const char* zone;
        int expected;
    } zones[] = {{"Zone_16S", -16}, {"Zone_16", 16}, {"Zone_5N", 5},
                 // A zone past 1 to 60 is no zone, however many digits it
                 // runs to: 4294967312 once wrapped round to zone 16.
                 {"Zone_4294967312N", 0}, {"Zone_99999999999999999999999S", 0}, {"Zone_61N", 0}, {"Zone_0N", 0}};
    for (const auto& z : zones) {
        ASSERT_EQ(ParseProjectionText(p, UtmText(z.zone)), 1) << z.zone;
        EXPECT_EQ(p.utmZone, z.expected) << z.zone;
        if (z.expected == 0) EXPECT_EQ(ProjectionInitForward(p), 0) << z.zone;
    }
}

TEST(ProjectionText, CoordinateSystemNames) {
    MapProjection p;
    ASSERT_EQ(ParseCoordinateSystemName(p, "NAD_1983_StatePlane_Michigan_Central_FIPS_2112_Feet"), 1);
    EXPECT_EQ(p.statePlaneFlag, 1);
    EXPECT_EQ(p.statePlaneZoneName, "STATEPLANE_MICHIGAN_CENTRAL_FIPS");
    EXPECT_EQ(p.fipsZone, "2112");
    EXPECT_EQ(p.datumPrefix, "NAD_1983");

    p.Reset();
    ASSERT_EQ(ParseCoordinateSystemName(p, "NAD_1983_StatePlane_Michigan_Central_FIPS_2112"), 1);
    EXPECT_EQ(p.fipsZone, "2112");
    EXPECT_EQ(p.statePlaneZoneName, "STATEPLANE_MICHIGAN_CENTRAL");

    p.Reset();
    EXPECT_EQ(ParseCoordinateSystemName(p, "NAD_1983_Contiguous_USA_Albers"), 0);
    EXPECT_EQ(p.datumPrefix, "");
    EXPECT_EQ(ParseCoordinateSystemName(p, "A_B_UTM_C_D_E"), 0);  // six parts
    EXPECT_EQ(ParseCoordinateSystemName(p, "NAD_1983_StatePlane_Zone_FIPS_0"), 0);
    // A zone number past 32 bits is no zone either.
    EXPECT_EQ(ParseCoordinateSystemName(p, "NAD_1983_StatePlane_Zone_FIPS_99999999999999999999"), 0);
    EXPECT_EQ(ParseCoordinateSystemName(p, "NAD_1983_StatePlane_Zone_FIPS_4294969408"), 0);
}

// Texts that parse, and what they come to.
TEST(ProjectionText, AcceptedTexts) {
    struct Case {
        const char* what;
        std::string text;
        int code, usable;
    } cases[] = {
        {"albers", Projected("Albers", "PARAMETER[^Central_Meridian^,-96]"), 3, 1},
        {"polar stereographic", Projected("Polar_Stereographic", "PARAMETER[^Central_Meridian^,0]"), 6, 0},
        // Run as Hotine it would give wrong positions, so it stays unusable.
        {"space oblique mercator", Projected("Space_Oblique_Mercator", "PARAMETER[^Azimuth^,10]"), 22, 0},
        {"hotine", Projected("Hotine_Oblique_Mercator", "PARAMETER[^Azimuth^,10]"), 20, 1},
        {"line breaks", "GEOGCS[\"G\",\r\nDATUM[\"D\",SPHEROID[\"WGS_1984\",6378137,298.257223563]],\n"
                        "PRIMEM[\"Greenwich\",0],\rUNIT[\"Degree\",0.0174532925199433]]",
         0, 1},
        {"vertical datum without list",
         Quoted("GEOGCS[^G^,DATUM[^D^,SPHEROID[^WGS_1984^,6378137,298.257223563]],UNIT[^Degree^,0.0174532925199433]"
                ",VERTCS[^V^,VDATUM[^NAVD88^],UNIT[^Meter^,1]]]"),
         0, 1},
        {"spheroid from the table", Quoted("GEOGCS[^G^,DATUM[^D^,SPHEROID[^Clarke_1866^,6378206.4,0]]]"), 0, 1},
    };
    for (const auto& c : cases) {
        MapProjection p;
        ASSERT_EQ(ParseProjectionText(p, c.text), 1) << c.what;
        EXPECT_EQ(p.projectionCode, c.code) << c.what;
        EXPECT_EQ(p.usable, c.usable) << c.what;
    }
}

TEST(ProjectionText, RefusedTextsLeaveTheRecordReset) {
    const std::string geo = StoredProjectionText(kWgs84GeographicStoredText);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"two-parallel lambert", Projected("Lambert_Conformal_Conic_2SP", "PARAMETER[^Central_Meridian^,0]")},
        {"authority element", geo.substr(0, geo.size() - 1) + ",AUTHORITY[\"EPSG\",4326]]"},
        {"space before bracket", "GEOGCS [\"G\",DATUM[\"D\",SPHEROID[\"WGS_1984\",6378137,298.257223563]]]"},
        {"unknown parameter", Projected("Mercator", "PARAMETER[^Longitude_Of_Origin^,0]")},
        {"sphere not in the table", Quoted("GEOGCS[^G^,DATUM[^D^,SPHEROID[^Sphere^,6371000.0,0.0]]]")},
        {"no spheroid", Quoted("GEOGCS[^G^,PRIMEM[^Greenwich^,0]]")},
        {"unbalanced", geo.substr(0, geo.size() - 1)},
        {"empty element", UtmText("").replace(UtmText("").find("GEOGCS[\"GCS"), 0, "GEOGCS[],")},
        {"unquoted item", Quoted("GEOGCS[^G^,DATUM[^D^,SPHEROID[WGS_1984,6378137,298.257223563]]]")},
        {"aux sphere type 3", Projected("Mercator_Auxiliary_Sphere", "PARAMETER[^Auxiliary_Sphere_Type^,3]")},
        {"aux sphere type 1e20", Projected("Mercator_Auxiliary_Sphere", "PARAMETER[^Auxiliary_Sphere_Type^,1e20]")},
        {"aux sphere type -1e20", Projected("Mercator_Auxiliary_Sphere", "PARAMETER[^Auxiliary_Sphere_Type^,-1e20]")},
        {"unit outside the table", Fixture("epsg2278.prj")},
        {"hotine named by its origin", Fixture("epsg3078.prj")},
    };
    for (const auto& c : cases) {
        MapProjection p;
        p.usable = 7;
        EXPECT_EQ(ParseProjectionText(p, c.text), 0) << c.what;
        EXPECT_EQ(p.usable, 0) << c.what;
        EXPECT_EQ(p.datumCode, 9999) << c.what;
        EXPECT_EQ(p.containerIndex, -1) << c.what;
        EXPECT_TRUE(p.projectionFileText.empty()) << c.what;
    }
}

TEST(ProjectionText, UnitsSpheroidsAndAuxiliarySphere) {
    MapProjection p;
    ASSERT_EQ(ParseProjectionText(p, Projected("Transverse_Mercator", "PARAMETER[^False_Easting^,100]",
                                              "UNIT[^Foot_US^,0.3048006096012192]")),
              1);
    EXPECT_DOUBLE_EQ(p.falseEasting, 30.48006096012192);
    EXPECT_EQ(p.linearUnitCode, 1);

    ASSERT_EQ(ParseProjectionText(p, Quoted("GEOGCS[^G^,DATUM[^D^,SPHEROID[^GRS_1980^,6378137.0,298.257222101]]]")), 1);
    EXPECT_EQ(p.spheroidCode, 8);
    EXPECT_EQ(p.semiMajorAxis, 6378137.0);
    EXPECT_DOUBLE_EQ(p.semiMinorAxis, 6378137.0 * 297.257222101 / 298.257222101);

    // A named spheroid without flattening takes GCTP's table axes.
    ASSERT_EQ(ParseProjectionText(p, Quoted("GEOGCS[^G^,DATUM[^D^,SPHEROID[^Clarke_1866^,1,0]]]")), 1);
    EXPECT_EQ(p.spheroidCode, 0);
    EXPECT_EQ(p.semiMajorAxis, 6378206.4);
    EXPECT_EQ(p.semiMinorAxis, 6356583.8);

    ASSERT_EQ(ParseProjectionText(p, Projected("Mercator_Auxiliary_Sphere",
                                              "PARAMETER[^Standard_Parallel_1^,12],PARAMETER[^Auxiliary_Sphere_Type^,0]")),
              1);
    EXPECT_EQ(p.projectionCode, 5);
    EXPECT_EQ(p.semiMinorAxis, p.semiMajorAxis);
    EXPECT_NEAR(p.latitudeOfOriginDegrees, 12.0, 1e-12);
    EXPECT_NEAR(p.latitudeOfOrigin, 12.0 * 0.0174532925199433, 1e-15);

    // The authalic radius of WGS 84, and on a sphere the axis itself.
    ASSERT_EQ(ParseProjectionText(p, Projected("Mercator_Auxiliary_Sphere", "PARAMETER[^Auxiliary_Sphere_Type^,2]")), 1);
    EXPECT_NEAR(p.semiMajorAxis, 6371007.181, 1e-3);
    const std::string sphere = Quoted("PROJCS[^S^,GEOGCS[^G^,DATUM[^D^,SPHEROID[^Sphere_of_Radius_6370997_Meters^,0,0]]"
                                      ",UNIT[^Degree^,0.0174532925199433]],PROJECTION[^Mercator_Auxiliary_Sphere^],"
                                      "PARAMETER[^Auxiliary_Sphere_Type^,2],UNIT[^Meter^,1]]");
    ASSERT_EQ(ParseProjectionText(p, sphere), 1);
    EXPECT_EQ(p.semiMajorAxis, 6370997.0);
    EXPECT_EQ(p.semiMinorAxis, 6370997.0);
}

TEST(ProjectionText, GdalEsriFiles) {
    struct Case {
        const char* file;
        int code, utmFlag, utmZone, spheroidCode;
        double centralMeridianDegrees;
    } cases[] = {
        {"epsg4326.prj", 0, 0, 0, 0, 0.0},     {"epsg32616.prj", 9, 1, 16, 0, -87.0},
        {"epsg32716.prj", 9, 1, -16, 0, -87.0}, {"epsg5070.prj", 3, 0, 0, 8, -96.0},
        {"epsg3395.prj", 5, 0, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        MapProjection p;
        ASSERT_EQ(ParseProjectionText(p, Fixture(c.file)), 1) << c.file;
        EXPECT_EQ(p.usable, 1) << c.file;
        EXPECT_EQ(p.projectionCode, c.code) << c.file;
        EXPECT_EQ(p.utmZoneFlag, c.utmFlag) << c.file;
        EXPECT_EQ(p.utmZone, c.utmZone) << c.file;
        EXPECT_EQ(p.spheroidCode, c.spheroidCode) << c.file;
        EXPECT_NEAR(p.centralMeridianDegrees, c.centralMeridianDegrees, 1e-9) << c.file;
    }
    MapProjection albers;
    ASSERT_EQ(ParseProjectionText(albers, Fixture("epsg5070.prj")), 1);
    EXPECT_NEAR(albers.standardParallel1Degrees, 29.5, 1e-9);
    EXPECT_NEAR(albers.standardParallel2Degrees, 45.5, 1e-9);
    EXPECT_NEAR(albers.latitudeOfOriginDegrees, 23.0, 1e-9);
}

// ---- the dispatcher against PROJ ----

class ProjOracle {
public:
    explicit ProjOracle(const std::string& definition) {
        ctx_ = proj_context_create();
        pj_ = proj_create(ctx_, definition.c_str());
    }
    ~ProjOracle() {
        if (pj_ != nullptr) proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    bool ok() const { return pj_ != nullptr; }
    void Forward(double lonDeg, double latDeg, double& x, double& y) const {
        const PJ_COORD out = proj_trans(pj_, PJ_FWD, proj_coord(proj_torad(lonDeg), proj_torad(latDeg), 0, 0));
        x = out.xy.x;
        y = out.xy.y;
    }

private:
    PJ_CONTEXT* ctx_ = nullptr;
    PJ* pj_ = nullptr;
};

struct FamilyCase {
    const char* what;
    std::string wkt;
    std::string proj;
    double lon0, lat0, span;  // the grid: lon0 +- span, lat0 +- span
};

// Forward positions within 1 mm of PROJ's, and the inverse back to the
// starting point within 1e-8 degrees (about 1 mm).
TEST(ProjectionDispatcher, EachFamilyAgreesWithProj) {
    const std::string grs80 = "GEOGCS[^G^,DATUM[^D^,SPHEROID[^GRS_1980^,6378137.0,298.257222101]],"
                              "UNIT[^Degree^,0.0174532925199433]]";
    auto text = [&](const std::string& name, const std::string& body) {
        return Quoted("PROJCS[^T^," + grs80 + ",PROJECTION[^" + name + "^]," + body + ",UNIT[^Meter^,1.0]]");
    };
    const FamilyCase cases[] = {
        {"albers", Fixture("epsg5070.prj"),
         "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=0 +y_0=0 +ellps=GRS80", -96, 38, 8},
        {"lambert",
         text("Lambert_Conformal_Conic",
              "PARAMETER[^False_Easting^,600000],PARAMETER[^False_Northing^,200000],PARAMETER[^Central_Meridian^,-84.5],"
              "PARAMETER[^Standard_Parallel_1^,42.1],PARAMETER[^Standard_Parallel_2^,43.6],"
              "PARAMETER[^Latitude_Of_Origin^,41.5]"),
         "+proj=lcc +lat_1=42.1 +lat_2=43.6 +lat_0=41.5 +lon_0=-84.5 +x_0=600000 +y_0=200000 +ellps=GRS80", -84.5, 42.5,
         3},
        {"mercator",
         text("Mercator", "PARAMETER[^Central_Meridian^,10],PARAMETER[^Latitude_Of_Origin^,20],"
                          "PARAMETER[^False_Easting^,1000],PARAMETER[^False_Northing^,2000]"),
         "+proj=merc +lon_0=10 +lat_ts=20 +x_0=1000 +y_0=2000 +ellps=GRS80", 10, 30, 20},
        {"polyconic",
         text("Polyconic", "PARAMETER[^Central_Meridian^,-100],PARAMETER[^Latitude_Of_Origin^,30],"
                           "PARAMETER[^False_Easting^,500],PARAMETER[^False_Northing^,700]"),
         "+proj=poly +lon_0=-100 +lat_0=30 +x_0=500 +y_0=700 +ellps=GRS80", -100, 35, 4},
        {"transverse mercator",
         text("Transverse_Mercator", "PARAMETER[^Central_Meridian^,-90],PARAMETER[^Latitude_Of_Origin^,10],"
                                     "PARAMETER[^Scale_Factor^,0.9999],PARAMETER[^False_Easting^,250000],"
                                     "PARAMETER[^False_Northing^,15]"),
         "+proj=tmerc +lon_0=-90 +lat_0=10 +k_0=0.9999 +x_0=250000 +y_0=15 +ellps=GRS80", -90, 40, 2.5},
        {"utm 16 north", Fixture("epsg32616.prj"), "+proj=utm +zone=16 +ellps=WGS84", -87, 35, 2.5},
        {"utm 16 south", Fixture("epsg32716.prj"), "+proj=utm +zone=16 +south +ellps=WGS84", -87, -35, 2.5},
        {"hotine",
         text("Hotine_Oblique_Mercator", "PARAMETER[^Scale_Factor^,0.9996],PARAMETER[^Azimuth^,-22.74444],"
                                         "PARAMETER[^Central_Meridian^,-86],PARAMETER[^Latitude_Of_Origin^,45.3091666666667],"
                                         "PARAMETER[^False_Easting^,2546731.496],PARAMETER[^False_Northing^,-4354009.816]"),
         "+proj=omerc +lat_0=45.3091666666667 +lonc=-86 +alpha=-22.74444 +k_0=0.9996 "
         "+x_0=2546731.496 +y_0=-4354009.816 +ellps=GRS80",
         -86, 45, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MapProjection p;
        ASSERT_EQ(ParseProjectionText(p, c.wkt), 1);
        ASSERT_EQ(p.usable, 1);
        ASSERT_EQ(ProjectionInitForward(p), 1);
        ASSERT_EQ(ProjectionInitInverse(p), 1);
        ProjOracle oracle(c.proj);
        ASSERT_TRUE(oracle.ok());
        for (int i = 0; i <= 4; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const double lon = c.lon0 - c.span + i * c.span / 2.0;
                const double lat = c.lat0 - c.span + j * c.span / 2.0;
                double x = 0, y = 0, ex = 0, ey = 0;
                ASSERT_EQ(ProjectionForward(p, lon, lat, x, y, 1), 1);
                oracle.Forward(lon, lat, ex, ey);
                EXPECT_NEAR(x, ex, 1e-3) << lon << " " << lat;
                EXPECT_NEAR(y, ey, 1e-3) << lon << " " << lat;
                double blon = 0, blat = 0;
                ASSERT_EQ(ProjectionInverse(p, ex, ey, blon, blat, 1), 1);
                EXPECT_NEAR(blon, lon, 1e-8);
                EXPECT_NEAR(blat, lat, 1e-8);
            }
        }
    }
}

TEST(ProjectionDispatcher, UtmKnownPointAndRadians) {
    MapProjection p;
    ASSERT_EQ(ParseProjectionText(p, Fixture("epsg32616.prj")), 1);
    ASSERT_EQ(ProjectionInitInverse(p), 1);
    double lon = 0, lat = 0;
    ASSERT_EQ(ProjectionInverse(p, 500000.0, 3900000.0, lon, lat, 1), 1);
    EXPECT_NEAR(lon, -87.0, 1e-9);
    EXPECT_NEAR(lat, 35.24308, 5e-6);
    ASSERT_EQ(ProjectionInverse(p, 500000.0, 3900000.0, lon, lat, 0), 1);
    EXPECT_NEAR(lon, -87.0 * 0.01745329251994328, 1e-11);

    ASSERT_EQ(ProjectionInitForward(p), 1);
    double x = 0, y = 0;
    ASSERT_EQ(ProjectionForward(p, -87.0, 30.0, x, y, 1), 1);
    EXPECT_NEAR(x, 500000.0, 1e-6);
    ASSERT_EQ(ProjectionForward(p, -87.0 * 0.01745329251994328, 30.0 * 0.01745329251994328, x, y, 0), 1);
    EXPECT_NEAR(x, 500000.0, 1e-6);

    p.utmZone = -16;
    ASSERT_EQ(ProjectionInitForward(p), 1);
    ASSERT_EQ(ProjectionForward(p, -87.0, -10.0, x, y, 1), 1);
    EXPECT_NEAR(x, 500000.0, 1e-6);
    EXPECT_LT(y, 10000000.0);
}

TEST(ProjectionDispatcher, RefusedSetUpsAndUnroutedCodes) {
    MapProjection p;
    ASSERT_EQ(ParseProjectionText(p, Fixture("epsg32616.prj")), 1);
    for (int zone : {0, 61, -61}) {
        p.utmZone = zone;
        EXPECT_EQ(ProjectionInitForward(p), 0) << zone;
        EXPECT_EQ(ProjectionInitInverse(p), 0) << zone;
    }

    MapProjection hotine;
    ASSERT_EQ(ParseProjectionText(hotine, Projected("Hotine_Oblique_Mercator",
                                                    "PARAMETER[^Azimuth^,30],PARAMETER[^Scale_Factor^,1],"
                                                    "PARAMETER[^Latitude_Of_Origin^,0]")),
              1);
    EXPECT_EQ(ProjectionInitForward(hotine), 0);
    EXPECT_EQ(ProjectionInitInverse(hotine), 0);

    for (int code : {0, 1, 2, 6, 8, 21, 22}) {
        MapProjection q = p;
        q.projectionCode = code;
        EXPECT_EQ(ProjectionInitForward(q), 0) << code;
        EXPECT_EQ(ProjectionInitInverse(q), 0) << code;
        double a = 11.0, b = 12.0;
        EXPECT_EQ(ProjectionForward(q, 1.0, 2.0, a, b, 1), 0) << code;
        EXPECT_EQ(ProjectionInverse(q, 1.0, 2.0, a, b, 1), 0) << code;
        EXPECT_EQ(a, 11.0);
        EXPECT_EQ(b, 12.0);
        EXPECT_EQ(ProjectionForwardFunction(q), nullptr);
        EXPECT_EQ(ProjectionInverseFunction(q), nullptr);
    }
}

TEST(ProjectionDispatcher, RoutinesFollowTheFamily) {
    MapProjection utm;
    ASSERT_EQ(ParseProjectionText(utm, Fixture("epsg32616.prj")), 1);
    MapProjection tm = utm;
    tm.utmZoneFlag = 0;
    EXPECT_NE(ProjectionForwardFunction(utm), nullptr);
    EXPECT_NE(ProjectionForwardFunction(utm), ProjectionForwardFunction(tm));
    EXPECT_NE(ProjectionInverseFunction(utm), ProjectionInverseFunction(tm));
    MapProjection hotine = utm;
    hotine.projectionCode = 20;
    EXPECT_NE(ProjectionForwardFunction(hotine), ProjectionForwardFunction(tm));
    EXPECT_NE(ProjectionForwardFunction(hotine), ProjectionInverseFunction(hotine));
}

}  // namespace
