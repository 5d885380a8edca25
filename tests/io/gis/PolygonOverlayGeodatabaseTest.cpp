// The geodatabase module on a file geodatabase written by ogr2ogr: the
// chosen stands come out as a polygon shapefile listed in ShapeFilePaths.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "io/gis/PolygonOverlay.h"
#include "io/gis/PolygonOverlayCommand.h"
#include "platform/ModuleLoader.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

#ifdef QV_GEODATABASE_MODULE
#include <gdal.h>
#include <ogr_api.h>
#endif

namespace {

#ifdef QV_GEODATABASE_MODULE

class GeodatabaseModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = qvtest::MakeTempDir("gdb");
        const auto csv = dir / "stands.csv";
        std::ofstream(csv) << "StandId,Acres,WKT\n"
                              "A,10.5,\"MULTIPOLYGON(((500000 3900000,500000 3900100,500100 3900100,500100 3900000,"
                              "500000 3900000)))\"\n"
                              "O'Brien,20,\"MULTIPOLYGON(((500200 3900000,500200 3900100,500300 3900100,500300 "
                              "3900000,500200 3900000)))\"\n"
                              "B,30,\"MULTIPOLYGON(((500400 3900000,500400 3900100,500500 3900100,500500 3900000,"
                              "500400 3900000)))\"\n";
        gdb = (dir / "stands.gdb").string();
        const std::string command = "ogr2ogr -f OpenFileGDB '" + gdb + "' '" + csv.string() +
                                    "' -nln Stands -a_srs EPSG:32616 -nlt MULTIPOLYGON -oo GEOM_POSSIBLE_NAMES=WKT "
                                    "-oo KEEP_GEOM_COLUMNS=NO > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ogr2ogr could not write a file geodatabase";
        module = LoadModuleByName(QV_GEODATABASE_MODULE);
        ASSERT_NE(module, nullptr) << LastModuleError();
        entry = reinterpret_cast<GeodatabaseExportEntry>(GetModuleEntry(module, kGeodatabaseEntryName));
        ASSERT_NE(entry, nullptr);
        out = (dir / "out").string();
        std::filesystem::create_directories(out);
    }
    void TearDown() override { FreeModule(module); }

    int Export(const std::string& search, const char* source = "FILEGEODB", const char* table = "Stands",
               const char* compute = "NO") {
        return entry("0,", gdb.c_str(), out.c_str(), table, "StandId", "Acres", "Acres", compute, search.c_str(),
                     "Shape", "POLYGON", source);
    }
    std::vector<std::string> Ids(const std::string& shp, std::vector<double>* areas = nullptr) {
        std::vector<std::string> ids;
        GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        EXPECT_NE(ds, nullptr);
        if (ds == nullptr) return ids;
        OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
        EXPECT_EQ(OGR_GT_Flatten(OGR_L_GetGeomType(layer)), wkbPolygon);
        for (OGRFeatureH f; (f = OGR_L_GetNextFeature(layer)) != nullptr; OGR_F_Destroy(f)) {
            ids.push_back(OGR_F_GetFieldAsString(f, 0));
            if (areas) areas->push_back(OGR_F_GetFieldAsDouble(f, 1));
        }
        GDALClose(ds);
        return ids;
    }

    std::filesystem::path dir;
    std::string gdb, out;
    void* module = nullptr;
    GeodatabaseExportEntry entry = nullptr;
};

TEST_F(GeodatabaseModuleTest, WritesTheChosenStands) {
    ASSERT_EQ(Export("O'Brien OR B%"), 1);
    std::vector<std::string> files;
    ASSERT_EQ(ReadShapeFileList(out + "/ShapeFilePaths.txt", files), 1);
    ASSERT_EQ(files.size(), 1u);
    std::vector<double> areas;
    EXPECT_EQ(Ids(files[0], &areas), (std::vector<std::string>{"O'Brien", "B"}));
    EXPECT_EQ(areas, (std::vector<double>{20.0, 30.0}));
    const std::string base = ShapeFileBasePath(files[0]);
    EXPECT_NE(FindShapeCompanion(base, ".Prj"), "");
    EXPECT_NE(FindShapeCompanion(base, ".Dbf"), "");
    EXPECT_NE(FindShapeCompanion(base, ".shx"), "");

    ASSERT_EQ(Export(""), 1);
    EXPECT_EQ(Ids(files[0]).size(), 3u);
}

TEST_F(GeodatabaseModuleTest, RefusesWhatItCannotDo) {
    EXPECT_EQ(Export("x' OR '1'='1"), 0);  // not a well-formed search string
    EXPECT_EQ(Export("A", "FILEGEODB", "NoSuchTable"), 0);
    EXPECT_EQ(Export("A", "SHAPEFILE"), 0);
    EXPECT_EQ(Export("A", "PERSONALGEODB"), 0);  // a .gdb is no .mdb
    EXPECT_FALSE(std::filesystem::exists(out + "/ShapeFilePaths.txt"));
}

// The shapefile and its list reach the folder by the one writer: a link or a
// read-only file at any of them is refused (the module answers 0) and left
// as it was, with nothing of the set made beside it.
TEST_F(GeodatabaseModuleTest, RefusesALinkOrAReadOnlyFileAtAnyOfItsFiles) {
    const std::filesystem::path victim = dir / "victim";
    for (const char* name : {"ShapeFilePaths.txt", "Stands.shp", "Stands.dbf"}) {
        for (const bool link : {true, false}) {
            SCOPED_TRACE(std::string(name) + (link ? ", a link" : ", read-only"));
            std::filesystem::remove_all(out);
            std::filesystem::create_directories(out);
            qvtest::WriteFileBytes(victim, "another file\n");
            const std::filesystem::path at = std::filesystem::path(out) / name;
            if (link) {
                std::filesystem::create_symlink(victim, at);
            } else {
                qvtest::WriteFileBytes(at, "old\n");
                ::chmod(at.c_str(), 0444);
            }
            EXPECT_EQ(Export(""), 0);
            EXPECT_EQ(qvtest::ReadFileBytes(victim), "another file\n");
            if (!link) {
                EXPECT_EQ(qvtest::ReadFileBytes(at), "old\n");
            }
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{name}) << "a file was made beside the refused one";
        }
    }
}

// A write that fails half way (a file size limit) leaves the older set and
// list as they were, and no temporary file.
TEST_F(GeodatabaseModuleTest, AFailedWriteLeavesTheOlderFiles) {
    ASSERT_EQ(Export(""), 1);
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(out))
        before[e.path().filename().string()] = qvtest::ReadFileBytes(e.path());
    const int answer = qvtest::InChildWithFileSizeLimit(100, [&] { return Export("A"); });
    EXPECT_EQ(answer, 0);
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(out))
        after[e.path().filename().string()] = qvtest::ReadFileBytes(e.path());
    EXPECT_EQ(after, before);
}

#else
TEST(GeodatabaseModuleTest, NeedsGdal) { GTEST_SKIP() << "built without GDAL"; }
#endif

}  // namespace
