// The stand-boundary overlay on in-memory polygon files: which plots land in
// which stand, the stands' areas, and a document left alone on every failure.
#include <gtest/gtest.h>

#include <geos_c.h>
#include <proj.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "document/model/QuorvelDoc.h"
#include "io/gis/MapProjection.h"
#include "io/gis/PolygonOverlay.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

using Part = std::vector<GeoPoint>;

std::string Fixture(const std::string& name) {
    return qvtest::ReadFileBytes(std::string(QV_FIXTURES_DIR) + "/gis/" + name);
}

// A closed square part, clockwise (an outer ring) or counter-clockwise (a hole).
Part Square(double x0, double y0, double side, bool hole = false) {
    Part p = {{x0, y0}, {x0, y0 + side}, {x0 + side, y0 + side}, {x0 + side, y0}, {x0, y0}};
    if (hole) std::reverse(p.begin(), p.end());
    return p;
}

class MemorySource : public PolygonOverlaySource {
public:
    std::vector<std::vector<Part>> polygons;
    std::vector<std::string> columns = {"StandId", "Acres"};
    std::vector<std::vector<std::string>> rows;
    std::string prj;
    bool hasPrj = true;
    int extraRecords = 0;

    void Add(std::vector<Part> parts, const std::string& id, const std::string& area = "") {
        polygons.push_back(std::move(parts));
        rows.push_back({id, area});
    }
    int PolygonCount() override { return static_cast<int>(polygons.size()); }
    GeoBox Extent() override {
        GeoBox b(GeoPoint(1e308, 1e308), GeoPoint(-1e308, -1e308));
        for (const auto& poly : polygons)
            for (const auto& part : poly)
                for (const auto& p : part) {
                    b.x1 = std::min(b.x1, p.x), b.y1 = std::min(b.y1, p.y);
                    b.x2 = std::max(b.x2, p.x), b.y2 = std::max(b.y2, p.y);
                }
        return b;
    }
    int ReadProjectionText(std::string& text) override {
        text = prj;
        return hasPrj ? 1 : 0;
    }
    int OpenTable() override { return 1; }
    int RecordCount() override { return static_cast<int>(rows.size()) + extraRecords; }
    int FindField(const std::string& name) override {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (EqualsNoCaseAscii(columns[i], name)) return static_cast<int>(i);
        return -1;
    }
    std::string FieldValue(int record, int field) override { return rows.at(record).at(field); }
    int ReadPolygonParts(int index, std::vector<Part>& parts) override {
        parts = polygons.at(index);
        return 1;
    }

private:
    static bool EqualsNoCaseAscii(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
};

// Longitude and latitude of UTM zone 16 north metres, from PROJ.
class Utm16 {
public:
    Utm16() : ctx_(proj_context_create()), pj_(proj_create(ctx_, "+proj=utm +zone=16 +ellps=WGS84")) {}
    ~Utm16() {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    std::pair<double, double> LonLat(double x, double y) const {
        const PJ_COORD c = proj_trans(pj_, PJ_INV, proj_coord(x, y, 0, 0));
        return {proj_todeg(c.lp.lam), proj_todeg(c.lp.phi)};
    }

private:
    PJ_CONTEXT* ctx_;
    PJ* pj_;
};

struct Plot {
    std::string stratum;
    double lon, lat;
    std::uint8_t status;
};

class PolygonOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        ASSERT_EQ(doc->ScratchFilesOpen, 1);
        options.standIdColumn = "StandId";
        options.landAreaColumn = "Acres";
        source.prj = Fixture("epsg32616.prj");
    }

    // Plots at UTM 16N metres.
    void AddPlotsAt(const std::vector<std::pair<double, double>>& xy, const std::string& stratum = "Old",
                    std::uint8_t status = 0) {
        std::vector<Plot> plots;
        for (const auto& [x, y] : xy) {
            const auto [lon, lat] = utm.LonLat(x, y);
            plots.push_back({stratum, lon, lat, status});
        }
        AddPlots(plots);
    }
    void AddPlots(const std::vector<Plot>& plots) {
        for (const auto& p : plots) {
            doc->StratumId = p.stratum;
            doc->Longitude = p.lon;
            doc->Latitude = p.lat;
            doc->GpsVisitType = p.status;
            ASSERT_EQ(doc->WritePlotHeader(doc->PlotCount), 1);
            ++doc->PlotCount;
        }
    }
    Plot PlotAt(std::uint32_t i) {
        EXPECT_EQ(doc->ReadPlotHeader(i), 1);
        return {doc->StratumId, doc->Longitude, doc->Latitude, doc->GpsVisitType};
    }
    double StratumArea(const std::string& name) {
        for (std::size_t i = 0; i < doc->StratumNames.size(); ++i)
            if (doc->StratumNames[i] == name) return doc->StratumAreas[i];
        return -99.0;
    }
    // The document as far as the overlay can change it.
    std::string Snapshot() {
        std::string s = doc->IsModified() ? "M|" : "-|";
        for (std::uint32_t i = 0; i < doc->PlotCount; ++i) {
            const Plot p = PlotAt(i);
            s += p.stratum + ":" + std::to_string(p.status) + "|";
        }
        for (std::size_t i = 0; i < doc->StratumNames.size(); ++i)
            s += doc->StratumNames[i] + "=" + std::to_string(doc->StratumAreas[i]) + "|";
        return s;
    }

    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
    MemorySource source;
    PolygonOverlayOptions options;
    Utm16 utm;
    const double e0 = 500000.0, n0 = 3900000.0;
};

TEST_F(PolygonOverlayTest, PlotsTakeTheirStandAndStandsTheirArea) {
    options.calculateAreas = 1;
    source.Add({Square(e0, n0, 100)}, "a b,c|d");
    source.Add({Square(e0 + 1000, n0, 200), Square(e0 + 1050, n0 + 50, 100, true)}, "Two");
    AddPlotsAt({{e0 + 50, n0 + 50}, {e0 + 1010, n0 + 10}, {e0 + 1100, n0 + 100}, {e0 + 5000, n0}},
               "Old", 0x80 | 0x20 | 0x10);
    doc->StratumNames = {"Two"};
    doc->StratumAreas = {7.0};

    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_TRUE(doc->IsModified());
    const Plot first = PlotAt(0), ring = PlotAt(1), hole = PlotAt(2), outside = PlotAt(3);
    EXPECT_EQ(first.stratum, "abcd");
    EXPECT_EQ(first.status, 0x80);  // placed: inactive and bits 0x20, 0x10 cleared
    EXPECT_EQ(ring.stratum, "Two");
    EXPECT_EQ(hole.stratum, "Old");
    EXPECT_EQ(hole.status, 0x80 | 0x40 | 0x20 | 0x10);
    EXPECT_EQ(outside.status, 0x80 | 0x40 | 0x20 | 0x10);
    // A 100 m square is 2.471053815 acres; a 200 m square less a 100 m hole, three times that.
    EXPECT_NEAR(StratumArea("abcd"), 2.471053815, 1e-9);
    EXPECT_NEAR(StratumArea("Two"), 3 * 2.471053815, 1e-9);
    EXPECT_EQ(doc->StratumNames.size(), 2u);
}

TEST_F(PolygonOverlayTest, TableAreasInEveryUnit) {
    struct Case {
        const char* value;
        int unit;
        double acres;
    } cases[] = {
        {"5", kAreaAcres, 5.0},          {"10", kAreaHectares, 24.71053815}, {"43560", kAreaSquareFeet, 1.0},
        {"10000", kAreaSquareMetres, 2.471053815}, {"10", kAreaSquareChains, 1.0},
        {"-3", kAreaAcres, 2.471053815},  // no table area: the polygon's own
    };
    for (const auto& c : cases) {
        SetUp();
        source = MemorySource();
        source.prj = Fixture("epsg32616.prj");
        source.Add({Square(e0, n0, 100)}, "S", c.value);
        options.areaUnit = c.unit;
        ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1) << c.value;
        EXPECT_NEAR(StratumArea("S"), c.acres, 1e-9) << c.value << " unit " << c.unit;
    }
}

TEST_F(PolygonOverlayTest, SeveralOuterRingsOverlapsAndHolesOfOtherRings) {
    options.calculateAreas = 1;
    // One stand of two rings, the hole inside the second; then a stand over
    // part of the first.
    source.Add({Square(e0, n0, 100), Square(e0 + 500, n0, 100), Square(e0 + 525, n0 + 25, 50, true)}, "A");
    source.Add({Square(e0 + 50, n0, 100)}, "B");
    AddPlotsAt({{e0 + 25, n0 + 50}, {e0 + 75, n0 + 50}, {e0 + 510, n0 + 10}, {e0 + 550, n0 + 50}});
    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);
    EXPECT_EQ(PlotAt(0).stratum, "A");
    EXPECT_EQ(PlotAt(1).stratum, "B");  // the later stand wins
    EXPECT_EQ(PlotAt(2).stratum, "A");
    EXPECT_EQ(PlotAt(3).stratum, "Old");
    EXPECT_EQ(PlotAt(3).status, 0x40);
    EXPECT_NEAR(StratumArea("A"), (2 * 10000.0 - 2500.0) / 10000.0 * 2.471053815, 1e-9);
}

TEST_F(PolygonOverlayTest, ShortPartsEndThePolygon) {
    options.calculateAreas = 1;
    source.Add({Square(e0, n0, 100), Part{{e0, n0}, {e0 + 1, n0}, {e0, n0}}, Square(e0 + 500, n0, 100)}, "A");
    source.Add({Square(e0 + 1000, n0, 100, true)}, "OnlyHole");
    AddPlotsAt({{e0 + 550, n0 + 50}, {e0 + 1050, n0 + 50}});
    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);
    EXPECT_EQ(PlotAt(0).status, 0x40);
    EXPECT_EQ(PlotAt(1).status, 0x40);
    EXPECT_NEAR(StratumArea("A"), 2.471053815, 1e-9);
    EXPECT_EQ(StratumArea("OnlyHole"), 0.0);  // no outer ring: area 0
}

TEST_F(PolygonOverlayTest, FailuresLeaveTheDocumentAsItWas) {
    struct Case {
        const char* what;
        std::function<void(MemorySource&, PolygonOverlayOptions&)> change;
        const char* message;
    } cases[] = {
        {"id of 21 characters", [](MemorySource& s, PolygonOverlayOptions&) { s.rows[1][0] = std::string(21, 'X'); },
         "A stratum Id length exceeds the maximum of 20."},
        {"no projection file", [](MemorySource& s, PolygonOverlayOptions&) { s.hasPrj = false; }, ""},
        {"unusable projection",
         [](MemorySource& s, PolygonOverlayOptions&) {
             s.prj = "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"Sphere\",6371000,0]]]";
         },
         "Shape file in projection is not supported."},
        {"unusable zone",
         [](MemorySource& s, PolygonOverlayOptions&) {
             const std::size_t at = s.prj.find("Zone_16N");
             s.prj.replace(at, 8, "Zone_61N");
         },
         "Shape file projection is not supported."},
        {"no stand column name", [](MemorySource&, PolygonOverlayOptions& o) { o.standIdColumn = " "; },
         "Stand id column name must be specified."},
        {"stand column missing", [](MemorySource&, PolygonOverlayOptions& o) { o.standIdColumn = "Stand"; },
         "Stand id column name was not found in the shape dbf file."},
        {"no area column name", [](MemorySource&, PolygonOverlayOptions& o) { o.landAreaColumn = ""; },
         "Land area column name must be specified"},
        {"area column missing", [](MemorySource&, PolygonOverlayOptions& o) { o.landAreaColumn = "Hectares"; },
         "Land area column name was not found in the shape dbf file"},
        {"record counts differ", [](MemorySource& s, PolygonOverlayOptions&) { s.extraRecords = 1; },
         "Shape file and associated dbf do not have the same number of records."},
        {"no polygons", [](MemorySource& s, PolygonOverlayOptions&) { s.polygons.clear(), s.rows.clear(); }, ""},
    };
    AddPlotsAt({{e0 + 50, n0 + 50}, {e0 + 5000, n0}}, "Old", 0x20);
    doc->StratumNames = {"Old"};
    doc->StratumAreas = {3.0};
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        MemorySource s;
        s.prj = Fixture("epsg32616.prj");
        s.Add({Square(e0, n0, 100)}, "A", "1");
        s.Add({Square(e0 + 200, n0, 100)}, "B", "2");
        PolygonOverlayOptions o = options;
        c.change(s, o);
        presenter.Clear();
        EXPECT_EQ(OverlayPolygonSource(s, *doc, o), 0) << c.what;
        EXPECT_EQ(presenter.LastText(), c.message) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

TEST_F(PolygonOverlayTest, DuplicateIdsAskFirst) {
    source.Add({Square(e0, n0, 100)}, "A", "4");
    source.Add({Square(e0 + 200, n0, 100)}, "A", "6");
    AddPlotsAt({{e0 + 50, n0 + 50}, {e0 + 250, n0 + 50}});
    const std::string before = Snapshot();
    presenter.QueueAnswer(IDNO);
    EXPECT_EQ(OverlayPolygonSource(source, *doc, options), 0);
    EXPECT_EQ(presenter.LastText(), "Polygon StratumID's are not unigue. Continue with the overlay?");
    EXPECT_EQ(Snapshot(), before);

    presenter.QueueAnswer(IDYES);
    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);
    EXPECT_EQ(PlotAt(0).stratum, "A");
    EXPECT_EQ(PlotAt(1).stratum, "A");
    EXPECT_EQ(StratumArea("A"), 6.0);
}

TEST_F(PolygonOverlayTest, GeographicFilesAreMeasuredInTheirUtmZone) {
    options.calculateAreas = 1;
    source.prj = Fixture("epsg4326.prj");
    Part outer = {{-90, 30}, {-90, 34}, {-84, 34}, {-84, 30}, {-90, 30}};
    source.Add({outer}, "Big");
    AddPlots({{"Old", -87.0, 32.0, 0}, {"Old", -91.0, 32.0, 0}, {"Old", -84.5, 33.9, 0}});
    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);
    const MapProjection& used = TheMapProjection();
    EXPECT_EQ(used.projectionCode, 9);
    EXPECT_NEAR(used.centralMeridianDegrees, -87.0, 1e-9);
    EXPECT_EQ(used.falseNorthing, 0.0);
    EXPECT_EQ(PlotAt(0).stratum, "Big");
    EXPECT_EQ(PlotAt(1).status, 0x40);
    EXPECT_EQ(PlotAt(2).stratum, "Big");
    // The area of the straight-edged zone-16 ring, from PROJ's corners.
    GEOSContextHandle_t h = GEOS_init_r();
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, "+proj=utm +zone=16 +ellps=WGS84");
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 5, 2);
    for (unsigned i = 0; i < 5; ++i) {
        const PJ_COORD c = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(outer[i].x), proj_torad(outer[i].y), 0, 0));
        GEOSCoordSeq_setXY_r(h, seq, i, c.xy.x, c.xy.y);
    }
    GEOSGeometry* ring = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
    double area = 0;
    GEOSArea_r(h, ring, &area);
    EXPECT_NEAR(StratumArea("Big"), area / 10000.0 * 2.471053815, 1e-6 * StratumArea("Big"));
    GEOSGeom_destroy_r(h, ring);
    proj_destroy(pj);
    proj_context_destroy(ctx);
    GEOS_finish_r(h);

    // South of the equator the zone takes the southern false northing.
    MemorySource south;
    south.prj = Fixture("epsg4326.prj");
    south.Add({{{-90, -34}, {-90, -30}, {-84, -30}, {-84, -34}, {-90, -34}}}, "South", "1");
    ASSERT_EQ(OverlayPolygonSource(south, *doc, options), 1);
    EXPECT_EQ(TheMapProjection().falseNorthing, 10000000.0);
}

TEST_F(PolygonOverlayTest, APlotThatCannotBeProjectedIsInNoStand) {
    options.calculateAreas = 1;
    source.Add({Square(e0, n0, 100)}, "A");
    AddPlotsAt({{e0 + 50, n0 + 50}});
    AddPlots({{"Old", 3.0, 0.0, 0}});  // 90 degrees from the zone's meridian
    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);
    EXPECT_EQ(PlotAt(0).stratum, "A");
    EXPECT_EQ(PlotAt(1).stratum, "Old");
    EXPECT_EQ(PlotAt(1).status, 0x40);
}

TEST_F(PolygonOverlayTest, SeveralFilesInactivateOnce) {
    options.calculateAreas = 1;
    std::map<std::string, MemorySource> files;
    files["one.shp"].prj = Fixture("epsg32616.prj");
    files["one.shp"].Add({Square(e0, n0, 100)}, "One");
    files["bad.shp"].hasPrj = false;
    files["bad.shp"].Add({Square(e0, n0, 100)}, "Bad");
    files["two.shp"].prj = Fixture("epsg32616.prj");
    files["two.shp"].Add({Square(e0 + 500, n0, 100)}, "Two");
    auto open = [&](const std::string& path) -> std::unique_ptr<PolygonOverlaySource> {
        auto it = files.find(path);
        if (it == files.end()) return nullptr;
        return std::make_unique<MemorySource>(it->second);
    };
    AddPlotsAt({{e0 + 50, n0 + 50}, {e0 + 550, n0 + 50}, {e0 + 5000, n0}});

    presenter.QueueAnswer(IDYES);
    EXPECT_EQ(OverlayPolygonFiles({"one.shp", "bad.shp", "two.shp"}, *doc, options, open), 2);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(),
              "Errors were detected in the shape file bad.shp, and it was not imported.Continue loading?");
    EXPECT_EQ(PlotAt(0).stratum, "One");
    EXPECT_EQ(PlotAt(0).status, 0);  // placed by the first file, still active after the second
    EXPECT_EQ(PlotAt(1).stratum, "Two");
    EXPECT_EQ(PlotAt(1).status, 0);
    EXPECT_EQ(PlotAt(2).status, 0x40);

    presenter.Clear();
    presenter.QueueAnswer(IDNO);
    EXPECT_EQ(OverlayPolygonFiles({"bad.shp", "one.shp"}, *doc, options, open), 0);
    presenter.Clear();
    EXPECT_EQ(OverlayPolygonFiles({"one.shp", "missing.shp"}, *doc, options, open), 1);
    EXPECT_EQ(presenter.LastText(), "Errors were detected in the shape file missing.shp, and it was not imported.");
}

// Random overlapping stands against GEOS: each plot away from every boundary
// ends in the last stand (record order) that holds it.
TEST_F(PolygonOverlayTest, AssignmentAgreesWithGeos) {
    options.calculateAreas = 1;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> where(0.0, 3000.0), radius(150.0, 600.0), jitter(-0.3, 0.3);
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> stands;
    for (int s = 0; s < 12; ++s) {
        const double cx = e0 + where(rng), cy = n0 + where(rng);
        const int n = 7 + s;
        Part part;
        for (int i = 0; i < n; ++i) {
            const double a = -(i + 0.5 + jitter(rng)) * 6.283185307179586 / n;  // clockwise
            const double r = radius(rng);
            part.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        part.push_back(part.front());
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(part.size()), 2);
        for (unsigned i = 0; i < part.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, i, part[i].x, part[i].y);
        stands.push_back(GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0));
        source.Add({part}, "S" + std::to_string(s));
    }
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < 400; ++i) xy.emplace_back(e0 + where(rng), n0 + where(rng));
    AddPlotsAt(xy);
    ASSERT_EQ(OverlayPolygonSource(source, *doc, options), 1);

    // The plots' own positions, as the overlay projected them.
    const MapProjection& p = TheMapProjection();
    int checked = 0, inside = 0;
    for (std::uint32_t i = 0; i < doc->PlotCount; ++i) {
        const Plot plot = PlotAt(i);
        double x = 0, y = 0;
        ASSERT_EQ(ProjectionForward(p, plot.lon, plot.lat, x, y, 1), 1);
        GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, x, y);
        std::string expected = "Old";
        bool clear = true;
        for (std::size_t s = 0; s < stands.size(); ++s) {
            GEOSGeometry* boundary = GEOSBoundary_r(h, stands[s]);
            double d = 0;
            GEOSDistance_r(h, pt, boundary, &d);
            GEOSGeom_destroy_r(h, boundary);
            if (d < 1e-6) clear = false;
            if (GEOSContains_r(h, stands[s], pt) == 1) expected = "S" + std::to_string(s);
        }
        GEOSGeom_destroy_r(h, pt);
        if (!clear) continue;
        ++checked;
        inside += expected != "Old";
        EXPECT_EQ(plot.stratum, expected) << i;
        EXPECT_EQ(plot.status, expected == "Old" ? 0x40 : 0) << i;
    }
    EXPECT_GT(checked, 390);
    EXPECT_GT(inside, 50);
    for (auto* g : stands) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}

TEST(ShapeFileNames, BaseCompanionsAndLists) {
    EXPECT_EQ(ShapeFileBasePath("/data/shp.stands.shp"), "/data/shp.stands");
    EXPECT_EQ(ShapeFileBasePath("/data/stands.shp\r\n"), "/data/stands");
    EXPECT_EQ(ShapeFileBasePath("/data.v2/stands"), "/data.v2/stands");
    EXPECT_EQ(ShapeFileBasePath("C:\\gis\\a.b\\stands.SHP"), "C:\\gis\\a.b\\stands");

    const auto dir = qvtest::MakeTempDir("shapes");
    qvtest::WriteFileBytes(dir / "Stands.dbf", "x");
    qvtest::WriteFileBytes(dir / "Stands.Prj", "y");
    const std::string base = (dir / "Stands").string();
    EXPECT_EQ(FindShapeCompanion(base, ".Dbf"), (dir / "Stands.dbf").string());
    EXPECT_EQ(FindShapeCompanion(base, ".Prj"), (dir / "Stands.Prj").string());
    EXPECT_EQ(FindShapeCompanion(base, ".shx"), "");

    const std::string longPath = "/" + std::string(300, 'p') + "/stands.shp";
    qvtest::WriteFileBytes(dir / "ShapeFilePaths.txt", "/a/one.shp\r\n\r\n" + longPath + "\n/b/two.shp");
    std::vector<std::string> lines;
    ASSERT_EQ(ReadShapeFileList((dir / "ShapeFilePaths.txt").string(), lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"/a/one.shp", longPath, "/b/two.shp"}));
    EXPECT_EQ(ReadShapeFileList((dir / "none.txt").string(), lines), 0);
}

}  // namespace
