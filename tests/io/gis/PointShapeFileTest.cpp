#include "io/gis/PointShapeFile.h"
#include "io/gis/DbaseTable.h"

#include <shapefil.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "document/model/PlotRecordExchange.h"
#include "tests/io/gis/GisTestSupport.h"

namespace {

using qvtest::GisTest;

class PointShapeFileTest : public GisTest {
protected:
    std::vector<StratumPlotSizes> Records() {
        std::vector<StratumPlotSizes> list;
        StratumPlotSizes std1 = Waypoint("A", "12", 35.25, -87.5);
        std1.assignmentType = 1;
        std1.mainSlotSize = {0.2, 0.1, 0.05, 0.01};
        std1.mainSlotKind = {1, 0, 0, 0};
        std1.plotType = 1;
        std1.defaultProduct = 255;
        std1.logsToFeet = -1;
        std1.plotFrequency = 3;
        std1.defaultSpecies = "LP";
        std1.icon = "5";
        list.push_back(std1);
        StratumPlotSizes dbh = Waypoint("B", "7", 35.3, -87.4);
        dbh.assignmentType = 2;
        dbh.logsToFeet = 16.5;  // the column's tenth of a foot
        for (int s = 0; s < 8; ++s) {
            dbh.dbhLimitSlotSize[s] = 0.01 * (s + 1);
            dbh.dbhLimitSlotKind[s] = s % 2;
            dbh.dbhLimitSlotLimit[s] = 2.0f * s;
        }
        list.push_back(dbh);
        StratumPlotSizes enh = Waypoint("C", "8", 35.35, -87.3);
        enh.assignmentType = 3;
        for (int s = 0; s < 8; ++s) {
            enh.enhancedSlotSize[s] = 10.0 + s;
            enh.enhancedSlotKind[s] = 1;
        }
        list.push_back(enh);
        StratumPlotSizes bare;  // every identifier empty
        bare.latitude = 36.0;
        bare.longitude = -88.0;
        PlotFlagsOf(bare) = 0xC0;
        list.push_back(bare);
        return list;
    }
    // Makes folder/name.shp with ogr2ogr from a CSV text of x and y columns
    // in the given system; ogr2ogr's output, and its status in *status.
    static std::string SetFromCsv(const std::string& folder, const std::string& name, const std::string& csv,
                                  const std::string& srs, int* status, const std::string& options = "") {
        qvtest::WriteFileBytes(folder + "/" + name + ".csv", csv);
        return qvtest::RunTool("ogr2ogr -f 'ESRI Shapefile' " + folder + "/" + name + ".shp " + folder + "/" + name +
                                   ".csv -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y -a_srs " + srs + " " + options,
                               status);
    }
};

TEST_F(PointShapeFileTest, ShapelibAndGdalReadTheWrittenSet) {
    const std::string base = Folder() + "/plots";
    ASSERT_EQ(ExportPointShapeFile(Records(), base + ".shp"), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(base + ".prj"), kWgs84GeographicPrj);

    SHPHandle shp = SHPOpen((base + ".shp").c_str(), "rb");
    ASSERT_NE(shp, nullptr);
    int count = 0, type = 0;
    double minBound[4], maxBound[4];
    SHPGetInfo(shp, &count, &type, minBound, maxBound);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(type, SHPT_POINT);
    EXPECT_DOUBLE_EQ(minBound[0], -88.0);
    EXPECT_DOUBLE_EQ(maxBound[1], 36.0);
    SHPObject* second = SHPReadObject(shp, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->padfX[0], -87.4);
    EXPECT_DOUBLE_EQ(second->padfY[0], 35.3);
    SHPDestroyObject(second);
    SHPClose(shp);

    DBFHandle dbf = DBFOpen((base + ".dbf").c_str(), "rb");
    ASSERT_NE(dbf, nullptr);
    ASSERT_EQ(DBFGetFieldCount(dbf), 45);
    EXPECT_EQ(DBFGetRecordCount(dbf), 4);
    std::string types;
    for (int i = 0; i < 45; ++i) {
        char name[12];
        int width = 0, decimals = 0;
        types += DBFGetFieldInfo(dbf, i, name, &width, &decimals) == FTString ? 'C' : 'N';
    }
    EXPECT_EQ(types, kPointShapeColumnTypes);
    // shapelib hands numbers back without their leading blanks.
    auto text = [&](int row, const char* column) {
        return std::string(DBFReadStringAttribute(dbf, row, DBFGetFieldIndex(dbf, column)));
    };
    EXPECT_EQ(text(0, "AssignTyp"), "STDPRD");
    EXPECT_EQ(text(0, "PlotType"), "COUNT");
    EXPECT_EQ(text(0, "RpPltSz"), "0.0100000000");
    EXPECT_EQ(text(0, "StPltTypS"), "POINT");
    EXPECT_EQ(text(0, "StPltSzM"), "");
    EXPECT_EQ(text(0, "DefPrdNo"), "-1");
    EXPECT_EQ(text(0, "LogsToFt"), "-1.0");
    EXPECT_EQ(text(1, "LogsToFt"), "16.5");
    EXPECT_EQ(text(1, "StPltDLmLB"), "14.0");
    EXPECT_EQ(text(1, "StClDLmLA"), "12.0");
    EXPECT_EQ(text(2, "StPltSzLB"), "");
    EXPECT_EQ(text(2, "StClSzLA"), "16.0000000000");
    EXPECT_EQ(text(2, "StPltDLmS"), "");
    EXPECT_EQ(text(3, "PlotId"), "00004");
    EXPECT_EQ(text(3, "PlotIdSolo"), "00004");
    EXPECT_EQ(text(3, "StraIdSolo"), "UA");
    EXPECT_EQ(text(3, "CruiserId"), "UA");
    EXPECT_EQ(text(3, "Deleted"), "Yes");
    EXPECT_EQ(text(3, "Active"), "No");
    EXPECT_EQ(text(3, "Visited"), "No");
    EXPECT_EQ(text(0, "Version"), "1");
    DBFClose(dbf);

    if (!qvtest::HaveTool("ogrinfo")) GTEST_SKIP() << "ogrinfo is not installed";
    const std::string info = qvtest::RunTool("ogrinfo -ro -al -so " + base + ".shp");
    EXPECT_NE(info.find("Geometry: Point"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 4"), std::string::npos) << info;
    EXPECT_NE(info.find("WGS 84"), std::string::npos) << info;
}

TEST_F(PointShapeFileTest, ExportAndImportRoundTripInBothSystems) {
    for (const int system : {0, 1}) {
        MeasurementSystem = system;
        doc->ResetDocumentDefaults(0);
        const std::string base = Folder() + "/rt";
        const std::vector<StratumPlotSizes> written = Records();
        ASSERT_EQ(ExportPointShapeFile(written, base + ".shp"), 1);
        std::vector<StratumPlotSizes> scratch, target;
        ASSERT_EQ(ImportPointShapeFile(base + ".shp", -1, 0, *doc, scratch, target), 1);
        ASSERT_EQ(target.size(), 4u) << system;
        for (std::size_t i = 0; i < 3; ++i) {
            const StratumPlotSizes& a = written[i];
            const StratumPlotSizes& b = target[i];
            EXPECT_NEAR(b.latitude, a.latitude, 1e-9);
            EXPECT_NEAR(b.longitude, a.longitude, 1e-9);
            EXPECT_NEAR(b.elevation, a.elevation, 1e-2) << system;
            EXPECT_EQ(b.assignmentType, a.assignmentType);
            EXPECT_EQ(b.plotType, a.plotType);
            EXPECT_EQ(b.plotId, a.plotId);
            EXPECT_EQ(b.stratumName, a.stratumName);
            EXPECT_EQ(b.defaultProduct, a.defaultProduct);
            EXPECT_EQ(b.logsToFeet, a.logsToFeet);
            for (int s = 0; s < 8; ++s) {
                EXPECT_NEAR(b.dbhLimitSlotSize[s], a.assignmentType == 2 ? a.dbhLimitSlotSize[s] : b.dbhLimitSlotSize[s], 1e-7);
                if (a.assignmentType == 2) {
                    EXPECT_NEAR(b.dbhLimitSlotLimit[s], a.dbhLimitSlotLimit[s], 0.06) << system;
                }
            }
            if (a.assignmentType == 1) {
                for (int s = 0; s < 4; ++s) EXPECT_NEAR(b.mainSlotSize[s], a.mainSlotSize[s], 1e-7) << system;
            }
            if (a.assignmentType == 3) {
                EXPECT_NEAR(b.enhancedSlotSize[6], a.enhancedSlotSize[6], 1e-6) << system;
            }
        }
        EXPECT_EQ(target[0].icon, "5");
        EXPECT_EQ(target[0].useSeparatePwPlot, 1);
        EXPECT_EQ(target[1].icon, "9");
        EXPECT_EQ(target[3].plotId, "00004");
    }
}

// A set written in metric and read by a program that runs in English comes
// in English throughout: its elevation and dbh limits as well as its sizes.
TEST_F(PointShapeFileTest, AMetricSetReadInEnglishKeepsNoMetricNumber) {
    const std::string base = Folder() + "/metric";
    const std::vector<StratumPlotSizes> written = Records();
    MeasurementSystem = 1;
    ASSERT_EQ(ExportPointShapeFile(written, base + ".shp"), 1);
    MeasurementSystem = 0;
    doc->ResetDocumentDefaults(0);
    std::vector<StratumPlotSizes> scratch, target;
    ASSERT_EQ(ImportPointShapeFile(base + ".shp", -1, 0, *doc, scratch, target), 1);
    ASSERT_EQ(target.size(), 4u);
    EXPECT_NEAR(target[1].elevation, 512.0, 0.01);  // feet, not the 156.06 metres of the file
    for (int s = 0; s < 8; ++s) {
        EXPECT_NEAR(target[1].dbhLimitSlotLimit[s], written[1].dbhLimitSlotLimit[s], 0.03) << s;
        EXPECT_NEAR(target[1].dbhLimitSlotSize[s], written[1].dbhLimitSlotSize[s], 1e-7) << s;
    }
}

TEST_F(PointShapeFileTest, AFailedExportKeepsTheOlderSet) {
    const std::string base = Folder() + "/keep";
    ASSERT_EQ(ExportPointShapeFile(Records(), base + ".shp"), 1);
    const std::string before = qvtest::ReadFileBytes(base + ".dbf");
    std::vector<StratumPlotSizes> wide = Records();
    wide[1].plotFrequency = 123456789;  // wider than N(6,0)
    EXPECT_EQ(ExportPointShapeFile(wide, base + ".shp"), 0);
    EXPECT_NE(boxes.LastText().find("DefFreq"), std::string::npos) << boxes.LastText();
    EXPECT_EQ(qvtest::ReadFileBytes(base + ".dbf"), before);
    for (const char* ext : {".shp.part", ".shx.part", ".dbf.part", ".prj.part"})
        EXPECT_FALSE(std::filesystem::exists(base + ext)) << ext;

    const auto blocker = std::filesystem::path(Folder()) / "file";
    qvtest::WriteFileBytes(blocker, "x");
    boxes.Clear();
    EXPECT_EQ(ExportPointShapeFile(Records(), (blocker / "x.shp").string()), 0);
    EXPECT_EQ(boxes.LastText(), "The shape prj file could not be opened. The shape file was not created.");

    // An empty list still gives a valid set.
    ASSERT_EQ(ExportPointShapeFile({}, base + "0.shp"), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(base + "0.shp").size(), 100u);
    EXPECT_EQ(qvtest::ReadFileBytes(base + "0.dbf").size(), 32u + 45 * 32 + 2);
}

TEST_F(PointShapeFileTest, ImportRefusesBadAndOversizedSets) {
    const std::string base = Folder() + "/big";
    std::vector<StratumPlotSizes> many;
    for (int i = 0; i <= kMaxShapePoints; ++i) many.push_back(Waypoint("S", std::to_string(i), 30 + i * 1e-3, -80));
    ASSERT_EQ(ExportPointShapeFile(many, base + ".shp"), 1);
    std::vector<StratumPlotSizes> scratch, target{Waypoint("Old", "1", 1, 1)};
    EXPECT_EQ(ImportPointShapeFile(base + ".shp", 0, 1, *doc, scratch, target), 0);
    EXPECT_EQ(boxes.Boxes().at(0).text, "Maximum number of 25,000 points has been exceeded.");
    EXPECT_EQ(boxes.LastText(), "Shape file could not be imported.");
    ASSERT_EQ(target.size(), 1u);

    // An index entry that points past the main file is a bad file.
    const std::string small = Folder() + "/small";
    ASSERT_EQ(ExportPointShapeFile({Waypoint("A", "1", 1, 1)}, small + ".shp"), 1);
    std::string shx = qvtest::ReadFileBytes(small + ".shx");
    shx[100] = 0x7F;
    qvtest::WriteFileBytes(small + ".shx", shx);
    boxes.Clear();
    EXPECT_EQ(ImportPointShapeFile(small + ".shp", 0, 1, *doc, scratch, target), 0);
    EXPECT_EQ(boxes.Boxes().at(0).text, "Bad.shp file.");
    EXPECT_EQ(target.size(), 1u);

    boxes.Clear();
    EXPECT_EQ(ImportPointShapeFile(Folder() + "/none.shp", 0, 1, *doc, scratch, target), 0);
    EXPECT_EQ(boxes.Boxes().at(0).text, ".shx file not found.");

    // A geographic projection file is held to the parser's vocabulary like
    // any other: one with an AUTHORITY element is not recognised.
    const std::string geo = Folder() + "/geo";
    ASSERT_EQ(ExportPointShapeFile({Waypoint("A", "1", 35.25, -87.5)}, geo + ".shp"), 1);
    qvtest::WriteFileBytes(geo + ".prj",
                           "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                           "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]");
    boxes.Clear();
    EXPECT_EQ(ImportPointShapeFile(geo + ".shp", 0, 1, *doc, scratch, target), 0);
    EXPECT_EQ(boxes.Boxes().at(0).text, "Unrecognized projection.");
    EXPECT_EQ(target.size(), 1u);
}

TEST_F(PointShapeFileTest, WholeNumbersBeyondThirtyTwoBitsRefuseTheRecord) {
    // Columns cut to whole numbers: a value no 32-bit field holds, infinity
    // or NaN refuses the set with its record; the list stays as it was.
    struct Case { const char* column; const char* text; };
    const Case cases[] = {{"LogsToFt", "1e300"}, {"LogsToFt", "-3e9"}, {"DefFreq", "inf"}, {"DefFreq", "nan"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const std::string base = Folder() + "/whole";
        ASSERT_EQ(ExportPointShapeFile(Records(), base + ".shp"), 1);
        DBFHandle dbf = DBFOpen((base + ".dbf").c_str(), "r+b");
        ASSERT_NE(dbf, nullptr);
        std::string value = c.text;
        ASSERT_TRUE(DBFWriteAttributeDirectly(dbf, 1, DBFGetFieldIndex(dbf, c.column), value.data()));
        DBFClose(dbf);
        std::vector<StratumPlotSizes> scratch, target{Waypoint("Old", "1", 1, 1)};
        boxes.Clear();
        EXPECT_EQ(ImportPointShapeFile(base + ".shp", 0, 1, *doc, scratch, target), 0);
        const std::string text = boxes.Boxes().at(0).text;
        EXPECT_NE(text.find("record 2, column " + std::string(c.column)), std::string::npos) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_EQ(target.size(), 1u);
    }
}

TEST_F(PointShapeFileTest, SetsMadeByOgr2ogrImport) {
    if (!qvtest::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
    const std::string folder = Folder();
    int status = 0;
    const std::string geo =
        SetFromCsv(folder, "geo", "x,y,PlotId,StratumId,Elevation\n-87.5,35.25,3,north,100\n", "EPSG:4326", &status);
    ASSERT_EQ(status, 0) << geo;
    std::vector<StratumPlotSizes> scratch, target;
    ASSERT_EQ(ImportPointShapeFile(folder + "/geo.shp", -1, 0, *doc, scratch, target), 1);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_NEAR(target[0].longitude, -87.5, 1e-9);
    EXPECT_NEAR(target[0].latitude, 35.25, 1e-9);
    EXPECT_EQ(target[0].plotId, "3");
    EXPECT_EQ(target[0].stratumName, "north");
    EXPECT_EQ(target[0].plotFrequency, doc->DefaultTreeCount);  // no DefFreq column: the cruise's count

    const std::string utm =
        SetFromCsv(folder, "utm", "x,y,PlotId,StratumId\n500000,3900000,4,south\n", "EPSG:32616", &status);
    ASSERT_EQ(status, 0) << utm;
    boxes.Clear();
    ASSERT_EQ(ImportPointShapeFile(folder + "/utm.shp", -1, 1, *doc, scratch, target), 1) << boxes.LastText();
    ASSERT_EQ(target.size(), 1u);
    EXPECT_NEAR(target[0].longitude, -87.0, 1e-9);  // the zone's central meridian
    EXPECT_NEAR(target[0].latitude, 35.24308, 5e-6);
    EXPECT_EQ(target[0].stratumName, "south");

    // The same set in US survey feet lands on the same place.
    const std::string feet = qvtest::RunTool("ogr2ogr -f 'ESRI Shapefile' -s_srs EPSG:32616 -t_srs "
                                             "'+proj=utm +zone=16 +datum=WGS84 +units=us-ft' " +
                                                 folder + "/feet.shp " + folder + "/utm.shp",
                                             &status);
    ASSERT_EQ(status, 0) << feet;
    const std::string feetPrj = qvtest::ReadFileBytes(folder + "/feet.prj");
    if (feetPrj.find("Foot_US") != std::string::npos) {
        ASSERT_EQ(ImportPointShapeFile(folder + "/feet.shp", -1, 1, *doc, scratch, target), 1)
            << boxes.LastText() << "\n" << feetPrj;
        ASSERT_EQ(target.size(), 1u);
        EXPECT_NEAR(target[0].longitude, -87.0, 1e-7);
        EXPECT_NEAR(target[0].latitude, 35.24308, 5e-6);
    }

    // A projection the parser does not know, or no set-up at all, stops the import.
    qvtest::WriteFileBytes(folder + "/utm.prj", "PROJCS[\"Unknown\",GEOGCS[\"x\"],PROJECTION[\"Nowhere\"]]");
    boxes.Clear();
    EXPECT_EQ(ImportPointShapeFile(folder + "/utm.shp", -1, 1, *doc, scratch, target), 0);
    EXPECT_EQ(boxes.Boxes().at(0).text, "Unrecognized projection.");
    EXPECT_EQ(target.size(), 1u);
    SetShapeProjectionSetup({});
    boxes.Clear();
    EXPECT_EQ(ImportPointShapeFile(folder + "/feet.shp", -1, 1, *doc, scratch, target), 0);
    EXPECT_EQ(boxes.Boxes().at(0).text, "Unrecognized projection.");
    SetShapeProjectionSetup(SetUpMapProjectionInverse);
}

// The column shapes a set of another program may hold, one row each: column
// names in any case, a type word in lower case (no match) or with trailing
// blanks (a match), empty identifiers, a cruiser of blanks beside its SOLO
// id, standard sizes that differ or not, a logs factor with its tenth, and
// empty number columns.
TEST_F(PointShapeFileTest, ColumnShapesOfOtherPrograms) {
    if (!qvtest::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
    const std::string folder = Folder();
    doc->StratumIdCase = doc->PlotIdCase = 0;  // identifiers as they are
    int status = 0;
    const std::string out = SetFromCsv(
        folder, "shapes",
        "x,y,plotid,STRATUMID,PlotIdSolo,CruiserId,CruiIdSolo,PlotType,AssignTyp,StPltTypS,StPltSzS,PwPltTyp,"
        "PwPltSz,LogsToFt,DefPrdNo,DefFreq,ICON\n"
        "-87.5,35.25,P1,North,,JS,,volume,STDPRD,PLOT,0.2,PLOT,0.1,16.5,3,4,5\n"
        "-87.6,35.35,,,,\"   \",7,COUNT  ,STDPRD,PLOT,0.2,PLOT,0.2,,,,\n",
        "EPSG:4326", &status);
    ASSERT_EQ(status, 0) << out;
    std::vector<StratumPlotSizes> scratch, target;
    ASSERT_EQ(ImportPointShapeFile(folder + "/shapes.shp", -1, 0, *doc, scratch, target), 1) << boxes.LastText();
    ASSERT_EQ(target.size(), 2u);
    const StratumPlotSizes& a = target[0];
    EXPECT_EQ(a.plotId, "P1");
    EXPECT_EQ(a.plotIdSolo, "P1");
    EXPECT_EQ(a.stratumName, "North");
    EXPECT_EQ(a.plotType, 0);  // "volume" is not "VOLUME"
    EXPECT_EQ(a.assignmentType, 1);
    EXPECT_NEAR(a.mainSlotSize[kMainSt], 0.2, 1e-9);
    EXPECT_NEAR(a.mainSlotSize[kMainPw], 0.1, 1e-9);
    EXPECT_EQ(a.useSeparatePwPlot, 1);
    EXPECT_DOUBLE_EQ(a.logsToFeet, 16.5);
    EXPECT_EQ(a.defaultProduct, 3);
    EXPECT_EQ(a.plotFrequency, 4);
    EXPECT_EQ(a.icon, "5");

    const StratumPlotSizes& b = target[1];
    EXPECT_EQ(b.plotId, "Unknown");
    EXPECT_EQ(b.plotIdSolo, "Unknown");
    EXPECT_EQ(b.stratumName, "Unknown");
    EXPECT_EQ(b.cruiserId, "7");
    EXPECT_EQ(b.plotType, 1);  // "COUNT" with its blanks trimmed
    EXPECT_EQ(b.useSeparatePwPlot, 0);
    EXPECT_DOUBLE_EQ(b.logsToFeet, -1.0);
    EXPECT_EQ(b.defaultProduct, 255);
    // An empty count takes the cruise's default, as a SOLO line's does.
    EXPECT_EQ(b.plotFrequency, static_cast<int>(doc->DefaultTreeCount));
    EXPECT_EQ(b.icon, "9");
}

// The shapes of a whole set as other programs leave it, one a row: file
// names in upper or mixed case (as Windows programs write them), a table
// shorter than the points (the points past it take the empty ids' names),
// point shapes with Z or M values (refused: the import takes plain points),
// a null shape among the points (refused, rather than read from the bytes
// of the record after it), and a set without its projection file.
TEST_F(PointShapeFileTest, SetShapesOfOtherPrograms) {
    if (!qvtest::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
    const std::string twoPoints = "x,y,PlotId,StratumId\n-87.5,35.25,P1,North\n-87.6,35.35,P2,North\n";
    struct Case {
        const char* what;
        std::string csv, options;
        // Changes the written set folder/set.*; gives the path the user picks.
        std::function<std::string(const std::string& folder)> change;
        int result;
        const char* message;  // the first message of a refusal
        const char* thirdPlot = "";
    };
    const Case cases[] = {
        {"upper-case file names", twoPoints, "",
         [](const std::string& folder) {
             qvtest::RenameShapeSet(folder, "set", "SET", {".SHP", ".SHX", ".DBF", ".PRJ"});
             return folder + "/SET.SHP";
         },
         1, ""},
        {"mixed-case extensions", twoPoints, "",
         [](const std::string& folder) {
             qvtest::RenameShapeSet(folder, "set", "set", {".Shp", ".SHX", ".Dbf", ".Prj"});
             return folder + "/set.Shp";
         },
         1, ""},
        {"a table shorter than the points", twoPoints + "-87.7,35.45,P3,North\n", "",
         [](const std::string& folder) {
             CDBaseFile table;
             table.DefineFields({{"PlotId", 'C', 4, 0}, {"StratumId", 'C', 6, 0}});
             const std::vector<std::string> rows = {"P1  North ", "P2  North "};
             EXPECT_EQ(table.Create(folder + "/set.dbf", &rows, 0, 1), 1);
             return folder + "/set.shp";
         },
         1, "", "Unknown"},
        {"points with Z values", twoPoints, "-dim XYZ", {}, 0, "Shape type must be point."},
        {"points with M values", twoPoints, "-dim XYM", {}, 0, "Shape type must be point."},
        {"a null shape among the points", "x,y,PlotId\n-87.5,35.25,P1\n,,P2\n-87.6,35.35,P3\n", "", {}, 0,
         "Bad.shp file."},
        {"no projection file", twoPoints, "",
         [](const std::string& folder) {
             std::filesystem::remove(folder + "/set.prj");
             return folder + "/set.shp";
         },
         0, "Shape file could not be imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Folder() + "/" + std::to_string(&c - cases);
        std::filesystem::create_directories(folder);
        int status = 0;
        const std::string out = SetFromCsv(folder, "set", c.csv, "EPSG:4326", &status, c.options);
        ASSERT_EQ(status, 0) << out;
        const std::string path = c.change ? c.change(folder) : folder + "/set.shp";
        std::vector<StratumPlotSizes> scratch, target{Waypoint("Old", "1", 1, 1)};
        boxes.Clear();
        ASSERT_EQ(ImportPointShapeFile(path, -1, 1, *doc, scratch, target), c.result) << boxes.LastText();
        if (c.result == 0) {
            ASSERT_GE(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Boxes().at(0).text, c.message);
            EXPECT_EQ(boxes.LastText(), "Shape file could not be imported.");
            ASSERT_EQ(target.size(), 1u);
            EXPECT_EQ(target[0].plotId, "1");
            continue;
        }
        ASSERT_EQ(target.size(), *c.thirdPlot ? 3u : 2u);
        EXPECT_EQ(target[0].plotId, "P1");
        EXPECT_EQ(target[1].stratumName, "North");
        EXPECT_NEAR(target[0].longitude, -87.5, 1e-9);
        EXPECT_NEAR(target[0].latitude, 35.25, 1e-9);
        if (*c.thirdPlot) {
            EXPECT_EQ(target[2].plotId, c.thirdPlot);
            EXPECT_NEAR(target[2].latitude, 35.45, 1e-9);
        }
    }
}

// A set without the SOLO id columns leaves those ids to the program's own:
// two plots' points at one place stay two, with their SOLO ids from their
// plot ids; the same set again merges each with its twin and counts them.
TEST_F(PointShapeFileTest, PointsAtOnePlaceWithoutSoloColumnsKeepTheirPlots) {
    if (!qvtest::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
    const std::string folder = Folder();
    int status = 0;
    const std::string out = SetFromCsv(folder, "two", "x,y,PlotId,StratumId\n-87.5,35.25,3,north\n-87.5,35.25,4,north\n",
                                       "EPSG:4326", &status);
    ASSERT_EQ(status, 0) << out;
    std::vector<StratumPlotSizes> scratch, target;
    int merged = -1;
    ASSERT_EQ(ImportPointShapeFile(folder + "/two.shp", -1, 0, *doc, scratch, target, &merged), 1);
    EXPECT_EQ(merged, 0);
    ASSERT_EQ(target.size(), 2u);
    EXPECT_EQ(target[0].plotIdSolo, "3");
    EXPECT_EQ(target[1].plotIdSolo, "4");
    ASSERT_EQ(ImportPointShapeFile(folder + "/two.shp", 0, 0, *doc, scratch, target, &merged), 1);
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(target.size(), 2u);
}

}  // namespace
