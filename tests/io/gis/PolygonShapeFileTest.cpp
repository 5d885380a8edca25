// Polygon shapefile sets written by ogr2ogr, overlaid on a small cruise
// through the shapefile opener, and the sets the opener refuses.
#include "io/gis/PolygonShapeFile.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "core/StringHelpers.h"
#include "io/gis/PointShapeFile.h"
#include "tests/io/gis/GisTestSupport.h"

namespace {

class PolygonShapeFileTest : public qvtest::GisTest {
protected:
    void SetUp() override {
        GisTest::SetUp();
        if (!qvtest::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
        folder = Folder();
        options.standIdColumn = "StandId";
        options.landAreaColumn = "Acres";
    }

    // A polygon set from WKT rows ("id;acres;wkt"), in the EPSG system given.
    std::string WriteSet(const std::string& name, const std::string& srs, const std::vector<std::string>& rows) {
        std::string csv = "StandId,Acres,WKT\n";
        for (const auto& row : rows) csv += row + "\n";
        qvtest::WriteFileBytes(folder + "/" + name + ".csv", csv);
        int status = 0;
        const std::string out = qvtest::RunTool("ogr2ogr -f 'ESRI Shapefile' -nlt MULTIPOLYGON -a_srs " + srs + " " +
                                                    folder + "/" + name + ".shp " + folder + "/" + name + ".csv",
                                                &status);
        EXPECT_EQ(status, 0) << out;
        return folder + "/" + name + ".shp";
    }

    // A plot at UTM 16N metres (through PROJ), or at longitude/latitude.
    void AddUtmPlot(double x, double y) {
        PJ_CONTEXT* ctx = proj_context_create();
        PJ* pj = proj_create(ctx, "+proj=utm +zone=16 +ellps=WGS84");
        const PJ_COORD c = proj_trans(pj, PJ_INV, proj_coord(x, y, 0, 0));
        proj_destroy(pj);
        proj_context_destroy(ctx);
        AddPlot(proj_todeg(c.lp.lam), proj_todeg(c.lp.phi));
    }
    void AddPlot(double lon, double lat) {
        doc->StratumId = "Old";
        doc->Longitude = lon;
        doc->Latitude = lat;
        doc->GpsVisitType = 0;
        ASSERT_EQ(doc->WritePlotHeader(doc->PlotCount), 1);
        ++doc->PlotCount;
    }
    std::string StratumOf(std::uint32_t plot) {
        EXPECT_EQ(doc->ReadPlotHeader(plot), 1);
        return doc->StratumId + ((doc->GpsVisitType & 0x40) ? "/inactive" : "");
    }
    double AreaOf(const std::string& stratum) {
        for (std::size_t i = 0; i < doc->StratumNames.size(); ++i)
            if (doc->StratumNames[i] == stratum) return doc->StratumAreas[i];
        return -99.0;
    }

    std::string folder;
    PolygonOverlayOptions options;
};

TEST_F(PolygonShapeFileTest, ProjectedAndGeographicSetsOverlayEndToEnd) {
    // UTM 16N: a 100 m square stand, and a 200 m square with a 100 m hole.
    const std::string utm = WriteSet(
        "utm", "EPSG:32616",
        {"North,-1,\"POLYGON((500000 3900000,500100 3900000,500100 3900100,500000 3900100,500000 3900000))\"",
         "South,12.5,\"POLYGON((501000 3900000,501200 3900000,501200 3900200,501000 3900200,501000 3900000),"
         "(501050 3900050,501150 3900050,501150 3900150,501050 3900150,501050 3900050))\""});
    // Geographic: one stand of two separate squares, further west.
    const std::string geo = WriteSet("geo", "EPSG:4326",
                                     {"West,0,\"MULTIPOLYGON(((-88 35,-87.99 35,-87.99 35.01,-88 35.01,-88 35)),"
                                      "((-88.1 35,-88.09 35,-88.09 35.01,-88.1 35.01,-88.1 35)))\""});
    AddUtmPlot(500050, 3900050);   // North
    AddUtmPlot(501010, 3900010);   // South's ring
    AddUtmPlot(501100, 3900100);   // South's hole
    AddPlot(-88.095, 35.005);      // West, second square
    AddPlot(-87.995, 35.005);      // West, first square
    AddPlot(-80.0, 40.0);          // in no stand

    ASSERT_EQ(OverlayPolygonFiles({utm, geo}, *doc, options, OpenPolygonShapeFile), 2) << boxes.LastText();
    EXPECT_EQ(boxes.Count(), 0u) << boxes.LastText();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(StratumOf(0), "North");
    EXPECT_EQ(StratumOf(1), "South");
    EXPECT_EQ(StratumOf(2), "Old/inactive");
    EXPECT_EQ(StratumOf(3), "West");
    EXPECT_EQ(StratumOf(4), "West");
    EXPECT_EQ(StratumOf(5), "Old/inactive");
    // No table area: the polygon's; a table area stands.
    EXPECT_NEAR(AreaOf("North"), 2.471053815, 1e-6);
    EXPECT_NEAR(AreaOf("South"), 12.5, 1e-9);
    EXPECT_GT(AreaOf("West"), 0.0);
}

TEST_F(PolygonShapeFileTest, ExtentProjectionAndTableComeFromTheSet) {
    const std::string path = WriteSet(
        "set", "EPSG:32616",
        {"A,1,\"POLYGON((500000 3900000,500100 3900000,500100 3900100,500000 3900100,500000 3900000))\"",
         "B,2,\"POLYGON((500200 3900300,500400 3900300,500400 3900500,500200 3900500,500200 3900300))\""});
    ShapeFilePolygonSource source;
    ASSERT_EQ(source.Open(path), 1);
    EXPECT_EQ(source.PolygonCount(), 2);
    const GeoBox box = source.Extent();
    EXPECT_EQ(box.x1, 500000.0);
    EXPECT_EQ(box.y1, 3900000.0);
    EXPECT_EQ(box.x2, 500400.0);
    EXPECT_EQ(box.y2, 3900500.0);
    std::string prj;
    ASSERT_EQ(source.ReadProjectionText(prj), 1);  // ogr2ogr writes ".prj"
    EXPECT_NE(prj.find("UTM_Zone_16N"), std::string::npos);
    ASSERT_EQ(source.OpenTable(), 1);
    EXPECT_EQ(source.RecordCount(), 2);
    // Values come as the table holds them, padded to the column's width.
    EXPECT_EQ(TrimWhiteSpace(source.FieldValue(1, source.FindField(" standid "))), "B");
    EXPECT_EQ(TrimWhiteSpace(source.FieldValue(0, source.FindField("StandId"))), "A");
    std::vector<std::vector<GeoPoint>> parts;
    ASSERT_EQ(source.ReadPolygonParts(1, parts), 1);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].size(), 5u);
    EXPECT_EQ(parts[0].front().x, parts[0].back().x);
    // Past the index: an empty polygon.
    ASSERT_EQ(source.ReadPolygonParts(2, parts), 1);
    EXPECT_TRUE(parts.empty());

    // Without its projection file the set has no projection text.
    std::filesystem::remove(folder + "/set.prj");
    EXPECT_EQ(source.ReadProjectionText(prj), 0);
}

// The shapes of a whole set as other programs leave it, one a row: file
// names in upper or mixed case (as Windows programs write them), a null
// shape among the polygons (a polygon without parts), and polygons with Z
// values (refused: the overlay takes plain polygons).
TEST_F(PolygonShapeFileTest, SetShapesOfOtherPrograms) {
    const std::string square =
        "A,1,\"POLYGON((500000 3900000,500100 3900000,500100 3900100,500000 3900100,500000 3900000))\"";
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        // Changes the written set; gives the path the user picks.
        std::function<std::string(const std::string& set)> change;
        int secondParts;  // the parts of the second polygon
    };
    const Case cases[] = {
        {"upper-case file names", {square, square},
         [&](const std::string& set) {
             qvtest::RenameShapeSet(folder, set, "UPPER", {".SHP", ".SHX", ".DBF", ".PRJ"});
             return folder + "/UPPER.SHP";
         },
         1},
        {"mixed-case extensions", {square, square},
         [&](const std::string& set) {
             qvtest::RenameShapeSet(folder, set, set, {".Shp", ".SHX", ".Dbf", ".Prj"});
             return folder + "/" + set + ".Shp";
         },
         1},
        {"a null shape among the polygons", {square, "B,2,"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string set = "set" + std::to_string(&c - cases);
        const std::string written = WriteSet(set, "EPSG:32616", c.rows);
        const std::string path = c.change ? c.change(set) : written;
        boxes.Clear();
        const auto source = OpenPolygonShapeFile(path);
        ASSERT_NE(source, nullptr) << boxes.LastText();
        EXPECT_EQ(source->PolygonCount(), 2);
        std::string prj;
        EXPECT_EQ(source->ReadProjectionText(prj), 1);
        ASSERT_EQ(source->OpenTable(), 1);
        EXPECT_EQ(source->RecordCount(), 2);
        std::vector<std::vector<GeoPoint>> parts;
        ASSERT_EQ(source->ReadPolygonParts(0, parts), 1);
        EXPECT_EQ(parts.size(), 1u);
        ASSERT_EQ(source->ReadPolygonParts(1, parts), 1);
        EXPECT_EQ(parts.size(), static_cast<std::size_t>(c.secondParts));
    }

    // Polygons with Z values are not plain polygons.
    qvtest::WriteFileBytes(folder + "/z.csv", "StandId,Acres,WKT\n" + square + "\n");
    int status = 0;
    const std::string out = qvtest::RunTool("ogr2ogr -f 'ESRI Shapefile' -nlt MULTIPOLYGON -dim XYZ -a_srs EPSG:32616 " +
                                                folder + "/z.shp " + folder + "/z.csv",
                                            &status);
    ASSERT_EQ(status, 0) << out;
    boxes.Clear();
    EXPECT_EQ(OpenPolygonShapeFile(folder + "/z.shp"), nullptr);
    EXPECT_EQ(boxes.LastText(), "Shape type must be polygon.");
}

TEST_F(PolygonShapeFileTest, BrokenSetsAreRefused) {
    const std::string good = WriteSet(
        "good", "EPSG:32616",
        {"A,1,\"POLYGON((500000 3900000,500100 3900000,500100 3900100,500000 3900100,500000 3900000))\""});
    const std::string shx = qvtest::ReadFileBytes(folder + "/good.shx");
    const std::string shp = qvtest::ReadFileBytes(folder + "/good.shp");
    ASSERT_EQ(ExportPointShapeFile({Waypoint("S", "1", 35, -87)}, folder + "/points.shp"), 1);

    struct Case {
        const char* name;
        std::string shx, shp;
        const char* message;  // "" when refused silently
    } cases[] = {
        {"short index", shx.substr(0, 60), shp, "Bad.shx file."},
        {"short main file", shx, shp.substr(0, 60), "Bad.shp file."},
        {"point index", qvtest::ReadFileBytes(folder + "/points.shx"), shp, "Shape type must be polygon."},
        {"point main file", shx, qvtest::ReadFileBytes(folder + "/points.shp"), "Shape type must be polygon."},
        {"empty index", shx.substr(0, 24) + std::string("\0\0\0\x32", 4) + shx.substr(28, 72), shp, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::WriteFileBytes(folder + "/bad.shx", c.shx);
        qvtest::WriteFileBytes(folder + "/bad.shp", c.shp);
        boxes.Clear();
        EXPECT_EQ(OpenPolygonShapeFile(folder + "/bad.shp"), nullptr);
        EXPECT_EQ(boxes.LastText(), c.message);
    }
    boxes.Clear();
    EXPECT_EQ(OpenPolygonShapeFile(folder + "/none.shp"), nullptr);
    EXPECT_EQ(boxes.LastText(), ".shx file not found.");

    // An index whose length says 0x7fffffff words once counted 536,870,899
    // polygons: the count is what the file holds.
    qvtest::WriteFileBytes(folder + "/long.shx", shx.substr(0, 24) + std::string("\x7f\xff\xff\xff", 4) + shx.substr(28));
    qvtest::WriteFileBytes(folder + "/long.shp", shp);
    const auto longIndex = OpenPolygonShapeFile(folder + "/long.shp");
    ASSERT_NE(longIndex, nullptr);
    EXPECT_EQ(longIndex->PolygonCount(), 1);

    // An index entry past the main file: the overlay stops with the document as it was.
    std::string farShx = shx;
    farShx[100] = 0x7F;
    qvtest::WriteFileBytes(folder + "/good.shx", farShx);
    AddUtmPlot(500050, 3900050);
    doc->SetModifiedFlag(false);
    boxes.Clear();
    EXPECT_EQ(OverlayPolygonFiles({good}, *doc, options, OpenPolygonShapeFile), 0);
    EXPECT_EQ(boxes.LastText(), "Errors were detected in the shape file " + good + ", and it was not imported.");
    EXPECT_EQ(StratumOf(0), "Old");
    EXPECT_FALSE(doc->IsModified());
}

// A geographic set's UTM zone comes from its header's bounding box: a box
// that is not a number, or leaves the globe, is refused with the file named
// and the document left as it was (1e20 once sent the zone through a
// float-to-int overflow); a box on the globe overlays as before.
TEST_F(PolygonShapeFileTest, AGeographicSetsHeaderBoxIsChecked) {
    const std::string path = WriteSet("geo", "EPSG:4326",
                                      {"West,0,\"POLYGON((-88 35,-87.99 35,-87.99 35.01,-88 35.01,-88 35))\""});
    const std::string shp = qvtest::ReadFileBytes(path);
    ASSERT_GE(shp.size(), 100u);
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double box[4];     // x1, y1, x2, y2 as the header holds them
        const char* says;  // "" for the control, which overlays
    } cases[] = {
        {"not a number", {nan, 35.0, -87.99, 35.01}, "holds a value that is not a number"},
        {"+1e20", {-88.0, 35.0, 1e20, 35.01}, "runs from longitude -88 to 1e+20, beyond -180 to 180"},
        {"-1e20", {-1e20, 35.0, -87.99, 35.01}, "runs from longitude -1e+20 to -87.99"},
        {"longitude 181", {-88.0, 35.0, 181.0, 35.01}, "runs from longitude -88 to 181"},
        {"latitude -91", {-88.0, -91.0, -87.99, 35.01}, "runs from latitude -91 to 35.01, beyond -90 to 90"},
        {"the set's own box", {-88.0, 35.0, -87.99, 35.01}, ""},
    };
    AddPlot(-87.995, 35.005);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string patched = shp;
        for (int i = 0; i < 4; ++i) std::memcpy(&patched[36 + 8 * i], &c.box[i], 8);  // little-endian doubles
        qvtest::WriteFileBytes(path, patched);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        doc->StratumId = "Old";
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        doc->SetModifiedFlag(false);
        boxes.Clear();
        const int applied = OverlayPolygonFiles({path}, *doc, options, OpenPolygonShapeFile);
        if (*c.says == 0) {
            EXPECT_EQ(applied, 1) << boxes.LastText();
            EXPECT_EQ(StratumOf(0), "West");
            continue;
        }
        EXPECT_EQ(applied, 0);
        ASSERT_EQ(boxes.Count(), 2u);
        const std::string& refusal = boxes.Boxes()[0].text;
        EXPECT_EQ(refusal.rfind("The file " + path + " is in longitude and latitude, but its header's bounding box ", 0),
                  0u)
            << refusal;
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_EQ(StratumOf(0), "Old");
        EXPECT_FALSE(doc->IsModified());
    }
}

}  // namespace
