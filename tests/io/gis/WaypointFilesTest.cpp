#include "io/gis/WaypointFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/ProgramVersion.h"
#include "core/QuietMessageBox.h"
#include "core/TextFields.h"
#include "document/model/WayPoint.h"
#include "tests/io/gis/GisTestSupport.h"
#include "tests/support/RunCost.h"

namespace {

using qvtest::GisTest;

class WaypointFilesTest : public GisTest {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = Folder() + "/" + name;
        qvtest::WriteFileBytes(path, text);
        return path;
    }
    int ImportSolo(const std::string& text) {
        std::vector<StratumPlotSizes> work;
        return ImportSoloWaypoints(*doc, work, doc->WaypointPlotSizeList, Write("in.way", text), 0);
    }
    int ImportGpx(const std::string& text) {
        std::vector<StratumPlotSizes> work;
        return ImportGpxWaypoints(*doc, work, doc->WaypointPlotSizeList, Write("in.gpx", text), 0);
    }
};

TEST_F(WaypointFilesTest, SoloLinesAndCoordinateTexts) {
    EXPECT_EQ(SoloCoordinateText(45.5, true), " 4530.000000");
    EXPECT_EQ(SoloCoordinateText(-84.0 - 7.0 / 60 - 12.3456 / 3600, false), "-08407.123456");

    std::vector<StratumPlotSizes> list(3);
    list[2] = Waypoint("12", "", 45.5, -84.5);
    list[2].plotIdSolo.clear();
    const std::string pure = ExportWaypointFile(list, kPureSoloMode, 0, 0, 0);
    const std::string third = pure.substr(pure.rfind("3, "));
    EXPECT_EQ(third, "3,  4530.000000, -08430.000000,      512.000, 12;JS<ICON = 9>,\r\n");

    list[2].assignmentType = 2;
    const std::string extended = ExportWaypointFile({list[2]}, 0, 0, 0, 0);
    const std::string extension = extended.substr(extended.rfind(',') + 1);
    EXPECT_EQ(std::count(extension.begin(), extension.end(), ';'), 41);
    EXPECT_NE(extension.find(";DBHLMT;VOLUME;"), std::string::npos);

    // Skips: not visited with the visited switch; deleted only with its own.
    std::vector<StratumPlotSizes> flagged{Waypoint("A", "1", 1, 1), Waypoint("A", "2", 1, 1)};
    PlotFlagsOf(flagged[0]) = kPlotFlagNotVisited;
    PresentByteOf(flagged[1]) = 0;
    EXPECT_EQ(ExportWaypointFile(flagged, kPureSoloMode, 1, 0, 0).substr(0, 2), "2,");
    EXPECT_EQ(ExportWaypointFile(flagged, kPureSoloMode, 1, 0, 1), "");
}

TEST_F(WaypointFilesTest, SoloReadBack) {
    std::vector<StratumPlotSizes> list{Waypoint("North", "7", 45.25, -84.5)};
    list[0].plotIdSolo = "P7";
    list[0].stratumIdSolo = "S1";
    list[0].assignmentType = 2;
    for (int s = 0; s < 8; ++s) {
        list[0].dbhLimitSlotSize[s] = 0.5 + s;
        list[0].dbhLimitSlotKind[s] = 1;
        list[0].dbhLimitSlotLimit[s] = 99.0f;
    }
    list[0].plotFrequency = 4;
    EXPECT_EQ(ImportSolo(ExportWaypointFile(list, 0, 0, 0, 0)), 6);
    ASSERT_EQ(doc->WaypointPlotSizeList.size(), 1u);
    const StratumPlotSizes& r = doc->WaypointPlotSizeList[0];
    EXPECT_NEAR(r.latitude, 45.25, 1e-7);
    EXPECT_NEAR(r.longitude, -84.5, 1e-7);
    EXPECT_EQ(r.plotIdSolo, "P7");
    EXPECT_EQ(r.stratumIdSolo, "S1");
    EXPECT_EQ(r.plotId, "7");
    EXPECT_EQ(r.stratumName, "North");
    EXPECT_EQ(r.assignmentType, 2);
    EXPECT_DOUBLE_EQ(r.dbhLimitSlotSize[7], 7.5);
    EXPECT_EQ(r.dbhLimitSlotKind[3], 1);
    EXPECT_EQ(r.dbhLimitSlotLimit, r.nestedDbhLimit);  // limits come from the defaults
    EXPECT_EQ(r.plotFrequency, 4);
    EXPECT_EQ(r.icon, "9");

    // The pure form: no extension values; the same line twice is one way point.
    doc->WaypointPlotSizeList.clear();
    const std::string pure = ExportWaypointFile(list, kPureSoloMode, 0, 0, 0);
    EXPECT_EQ(ImportSolo(pure + pure), 7);
    ASSERT_EQ(doc->WaypointPlotSizeList.size(), 1u);
    EXPECT_EQ(doc->WaypointPlotSizeList[0].plotId, "P7");
}

TEST_F(WaypointFilesTest, SoloMetricRowIsConvertedWhole) {
    // Unit marker -1: 100 m elevation, a 0.1 ha plot, a 30 cm dbh limit.
    std::string ext = "1; 4530.000000; -08430.000000;100.000;9;A;JS;-1;DBHLMT;VOLUME";
    for (int s = 0; s < 8; ++s) ext += ";0.10000000;PLOT";
    for (int s = 0; s < 8; ++s) ext += ";30.0";
    ext += ";LP;1;1;2;;No;Yes;Yes";
    ASSERT_EQ(ImportSolo("9,  4530.000000, -08430.000000, 100.000, A;JS<ICON = 3>," + ext + "\r\n"), 6);
    const StratumPlotSizes& r = doc->WaypointPlotSizeList.at(0);
    EXPECT_NEAR(r.elevation, 328.084, 1e-3);
    EXPECT_NEAR(r.dbhLimitSlotSize[0], 0.2471054, 1e-6);
    EXPECT_EQ(r.icon, "3");
}

TEST_F(WaypointFilesTest, SoloRefusals) {
    doc->WaypointPlotSizeList = {Waypoint("Old", "1", 1, 1)};
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"three fields", "1, 4530.0, -08430.0, 5, A\r\n1, 2, 3\r\n", "Waypoint file has invalid lines."},
        {"blank line", "   \r\n", "Waypoint file has invalid lines."},
        {"long line", std::string(2049, 'x') + "\r\n", "Maximum record length exceeded."},
        {"over the buffer", "1, 2, 3, 4, " + std::string(1100, 'x') + "\r\n", "Bad record."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        EXPECT_EQ(ImportSolo(c.text), 0) << c.what;
        EXPECT_EQ(boxes.LastText(), c.message) << c.what;
        EXPECT_EQ(doc->WaypointPlotSizeList.size(), 1u) << c.what;
    }
    std::string many;
    for (int i = 0; i <= kMaxWaypoints; ++i) many += std::to_string(i) + ", 4530.0, -08430.0, 5, A\n";
    boxes.Clear();
    EXPECT_EQ(ImportSolo(many), 0);
    EXPECT_EQ(boxes.LastText(), "Maximum number of 25,000 waypoints has been exceeded.");
    EXPECT_EQ(doc->WaypointPlotSizeList.size(), 1u);
}

// The shapes a SOLO line may take: the pure form, a stratum part of one or
// two ";" parts with or without an icon, an empty stratum part, a quoted
// comma, extensions of 38 (ignored), 39 and 42 positions (applied), one
// without its coordinates (the line's stand); lines ended by LF, CR or
// nothing, tabs beside the fields, southern and western positions, and
// bytes past ASCII (a byte-order mark, accented letters), which are dropped.
TEST_F(WaypointFilesTest, SoloLineShapes) {
    // An extension of n positions: the plot id "EXT", stratum "X", frequency 6.
    const auto extension = [](int n) {
        std::string ext = "1; 4530.000000; -08430.000000;;EXT;X;CR;1;DEFAULT;VOLUME";
        for (int p = 10; p < 34; ++p) ext += ";";
        ext += ";LP;1;16;6";
        for (int p = 38; p < n; ++p) ext += ";";
        return ext;
    };
    const struct {
        const char* what;
        std::string line;
        const char *plotSolo, *stratumSolo, *cruiserSolo, *icon, *plot, *stratum;
        int frequency;  // -1: the document's default
        int result;
        std::string end = "\r\n";
        double latitude = 45.5;
    } cases[] = {
        {"pure, stratum and cruiser", "7,  4530.000000, -08430.000000, 5.0, S1;JS<ICON = 5>,", "7", "S1", "JS", "5", "7",
         "S1", -1, 7},
        {"pure, stratum only", "7,  4530.000000, -08430.000000, 5.0, S1", "7", "S1", "UA", "9", "7", "S1", -1, 7},
        {"pure, icon on the stratum", "7,  4530.000000, -08430.000000, 5.0, S1<ICON = 2>", "7", "S1", "UA", "2", "7",
         "S1", -1, 7},
        {"empty stratum part", "7,  4530.000000, -08430.000000, 5.0, ", "7", "UA", "UA", "", "7", "UA", -1, 7},
        {"quoted comma in the plot id", "\"7,8\",  4530.000000, -08430.000000, 5.0, S1", "7^8", "S1", "UA", "9", "7^8",
         "S1", -1, 7},
        {"extension of 38 positions", "7,  4530.000000, -08430.000000, 5.0, S1," + extension(38), "7", "S1", "UA", "9",
         "7", "S1", -1, 7},
        {"extension of 39 positions", "7,  4530.000000, -08430.000000, 5.0, S1," + extension(39), "7", "S1", "CR", "9",
         "EXT", "X", 6, 6},
        {"extension of 42 positions", "7,  4530.000000, -08430.000000, 5.0, S1," + extension(42), "7", "S1", "CR", "9",
         "EXT", "X", 6, 6},
        {"LF line end", "7,  4530.000000, -08430.000000, 5.0, S1", "7", "S1", "UA", "9", "7", "S1", -1, 7, "\n"},
        {"CR line end", "7,  4530.000000, -08430.000000, 5.0, S1", "7", "S1", "UA", "9", "7", "S1", -1, 7, "\r"},
        {"no line end", "7,  4530.000000, -08430.000000, 5.0, S1", "7", "S1", "UA", "9", "7", "S1", -1, 7, ""},
        {"tabs beside the fields", "7,\t 4530.000000,\t-08430.000000,\t5.0,\tS1\t", "7", "S1", "UA", "9", "7", "S1", -1,
         7},
        {"south and west", "7, -4530.000000, -08430.000000, 5.0, S1", "7", "S1", "UA", "9", "7", "S1", -1, 7, "\r\n",
         -45.5},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" "7,  4530.000000, -08430.000000, 5.0, S1", "7", "S1", "UA", "9", "7",
         "S1", -1, 7},
        // A line keeps its printable ASCII only: an accented letter goes, in either encoding.
        {"a UTF-8 stratum id", "7,  4530.000000, -08430.000000, 5.0, \xC3\x89S", "7", "S", "UA", "9", "7", "S", -1, 7},
        {"a Windows-1252 stratum id", "7,  4530.000000, -08430.000000, 5.0, \xC9S", "7", "S", "UA", "9", "7", "S", -1, 7},
        {"extension without its coordinates keeps the line's",
         "7,  4530.000000, -08430.000000, 5.0, S1,1;;;" +
             extension(39).substr(std::string("1; 4530.000000; -08430.000000;").size()),
         "7", "S1", "CR", "9", "EXT", "X", 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->WaypointPlotSizeList.clear();
        ASSERT_EQ(ImportSolo(c.line + c.end), c.result) << boxes.LastText();
        ASSERT_EQ(doc->WaypointPlotSizeList.size(), 1u);
        const StratumPlotSizes& r = doc->WaypointPlotSizeList[0];
        EXPECT_EQ(r.plotIdSolo, c.plotSolo);
        EXPECT_EQ(r.stratumIdSolo, c.stratumSolo);
        EXPECT_EQ(r.cruiserIdSolo, c.cruiserSolo);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.plotId, c.plot);
        EXPECT_EQ(r.stratumName, c.stratum);
        EXPECT_NEAR(r.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(r.longitude, -84.5, 1e-9);
        if (c.frequency >= 0) {
            EXPECT_EQ(r.plotFrequency, c.frequency);
            EXPECT_DOUBLE_EQ(r.logsToFeet, 16.0);
        }
    }
}

// The shapes of a GPX way point the reader takes: upper- or lower-case
// tags and attributes, ids in our customData element (which win over the
// description), or directly under the extensions as earlier files wrote
// them; GPX 1.0 and 1.1 documents of other programs with their namespaces,
// metadata, routes, tracks and extensions of their own; a byte-order mark
// and CR LF line ends; a description padded with blanks, commas and bars;
// and a file in ISO-8859-1, as older GPS programs write it.
TEST_F(WaypointFilesTest, GpxWayPointShapes) {
    const std::string plainHead = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\">";
    const struct {
        const char* what;
        std::string body;
        const char *plot, *stratum;
        double latitude;
        std::string head = "";  // the plain head when empty
    } cases[] = {
        {"upper-case tags", "<WPT LAT=\"45.5\" LON=\"-84\"><ELE>0</ELE><DESC>12^A</DESC></WPT>", "12", "A", 45.5},
        {"ids in customData win over the description",
         "<wpt lat=\"45.5\" lon=\"-84\"><desc>1^X</desc><extensions><qvext:customData "
         "xmlns:qvext=\"http://www.quorvel.com/gpx/extensions/qvext/1/0\"><qvext:pid>12</qvext:pid>"
         "<qvext:sid>A</qvext:sid><qvext:crs>C1</qvext:crs></qvext:customData></extensions></wpt>",
         "12", "A", 45.5},
        {"ids directly under the extensions",
         "<wpt lat=\"45.5\" lon=\"-84\"><extensions><qvext:pid>12</qvext:pid><qvext:sid>A</qvext:sid>"
         "</extensions></wpt>",
         "12", "A", 45.5},
        {"an empty pid in customData", 
         "<wpt lat=\"45.5\" lon=\"-84\"><desc>1^X</desc><extensions><qvext:customData><qvext:pid></qvext:pid>"
         "</qvext:customData></extensions></wpt>",
         "", "X", 45.5},
        {"GPX 1.0 of another program",
         "<time>2024-05-06T10:00:00Z</time><bounds minlat=\"45\" minlon=\"-85\" maxlat=\"46\" maxlon=\"-84\"/>"
         "<wpt lat=\"45.5\" lon=\"-84\"><ele>0</ele><time>2024-05-06T10:00:00Z</time><desc>12^A</desc>"
         "<sym>Flag</sym></wpt>",
         "12", "A", 45.5,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.0\" creator=\"GPSBabel\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"},
        {"GPX 1.1 with metadata, a route and a track",
         "<metadata><name>x</name><time>2024-05-06T10:00:00Z</time></metadata>"
         "<wpt lat=\"45.5\" lon=\"-84\"><desc>12^A</desc></wpt>"
         "<rte><rtept lat=\"1\" lon=\"2\"><desc>9^R</desc></rtept></rte>"
         "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"><desc>9^T</desc></trkpt></trkseg></trk>",
         "12", "A", 45.5,
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<gpx "
         "xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"y\">\r\n"},
        {"extensions of another program",
         "<wpt lat=\"45.5\" lon=\"-84\"><desc>12^A</desc><extensions><gpxx:WaypointExtension "
         "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\"><gpxx:DisplayMode>SymbolAndName"
         "</gpxx:DisplayMode></gpxx:WaypointExtension></extensions></wpt>",
         "12", "A", 45.5},
        {"a byte-order mark and CR LF line ends", "\r\n<wpt lat=\"45.5\" lon=\"-84\">\r\n<desc>12^A</desc>\r\n</wpt>\r\n",
         "12", "A", 45.5, "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"x\">"},
        {"a description padded with blanks, commas and bars",
         "<wpt lat=\"45.5\" lon=\"-84\"><desc>\n  1 2|3,^ A \n</desc></wpt>", "123", "A", 45.5},
        {"a file in ISO-8859-1", "<wpt lat=\"45.5\" lon=\"-84\"><desc>12^\xC9T</desc></wpt>", "12", "\xC9T", 45.5,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><gpx version=\"1.1\" creator=\"x\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->WaypointPlotSizeList.clear();
        ASSERT_EQ(ImportGpx((c.head.empty() ? plainHead : c.head) + c.body + "</gpx>"), 7) << boxes.LastText();
        ASSERT_EQ(doc->WaypointPlotSizeList.size(), 1u);
        EXPECT_EQ(doc->WaypointPlotSizeList[0].plotId, c.plot);
        EXPECT_EQ(doc->WaypointPlotSizeList[0].stratumName, c.stratum);
        EXPECT_NEAR(doc->WaypointPlotSizeList[0].latitude, c.latitude, 1e-9);
    }
}

// Way-point files of hostile sizes, sparse so that they cost no disk: a
// SOLO line of 1 GiB (once 3.7 GB before its length was looked at) and a GPX
// file of 1 GiB (once 70 s and 5.3 GB) are refused at once, the list kept.
TEST_F(WaypointFilesTest, EndlessFilesAreRefusedAtOnce) {
    doc->WaypointPlotSizeList = {Waypoint("Old", "1", 1, 1)};
    struct Case {
        const char* what;
        std::string name, start;
        const char* message;
    };
    const Case cases[] = {
        {"a SOLO line of 1 GiB", "endless.way", "1, 4530.0, -08430.0, 5, A\r\n2, ", "Maximum record length exceeded."},
        {"a GPX file of 1 GiB", "endless.gpx", "<gpx><wpt lat=\"1\" lon=\"1\"><desc>",
         "The gpx xml waypoint file could not be read: it is larger than 64 MB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write(c.name, c.start);
        std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
        const bool gpx = c.name.find(".gpx") != std::string::npos;
        const auto import = [&] {
            std::vector<StratumPlotSizes> work;
            return gpx ? ImportGpxWaypoints(*doc, work, doc->WaypointPlotSizeList, path, 0)
                       : ImportSoloWaypoints(*doc, work, doc->WaypointPlotSizeList, path, 0);
        };
        const qvtest::RunCost cost = qvtest::MeasureInChild(import);
        ASSERT_TRUE(cost.finished);
        EXPECT_EQ(cost.result, 0);
        RecordProperty(c.what, std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
        EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(0.5));
        EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0));
        boxes.Clear();
        EXPECT_EQ(import(), 0);
        EXPECT_EQ(boxes.LastText(), c.message);
        EXPECT_EQ(doc->WaypointPlotSizeList.size(), 1u);
    }
}

// The reader's cap of 25,000 way points, all at one place (each its own
// plot, or all one plot): once 79 s for 12,500 and over 5 minutes for
// 25,000, the duplicates search comparing every pair in the one cell. The
// bound is processor time and lies far above the work done now (its figure
// is BM_SoloImportAtOnePlace in bench/), where only that search reaches.
TEST_F(WaypointFilesTest, TheMostWayPointsAtOnePlaceImportQuickly) {
    for (const bool onePlot : {false, true}) {
        SCOPED_TRACE(onePlot ? "one plot" : "distinct plots");
        doc->WaypointPlotSizeList.clear();
        std::string lines;
        for (int i = 1; i <= kMaxWaypoints; ++i)
            lines += (onePlot ? std::string("7") : std::to_string(i)) + ", 4530.000000, -08430.000000, 5, A\r\n";
        const std::string path = Write("many.way", lines);
        const qvtest::RunCost cost = qvtest::MeasureInChild([&] {
            std::vector<StratumPlotSizes> work;
            const int read = ImportSoloWaypoints(*doc, work, doc->WaypointPlotSizeList, path, 0);
            return read == 7 && doc->WaypointPlotSizeList.size() == (onePlot ? 1u : std::size_t{kMaxWaypoints}) ? 0 : 1;
        }, 120);
        ASSERT_TRUE(cost.finished);
        EXPECT_EQ(cost.result, 0);
        RecordProperty(onePlot ? "25,000 SOLO points of one plot" : "25,000 SOLO points of distinct plots",
                       std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
        EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(10.0));
        EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(50.0));
    }
}

TEST_F(WaypointFilesTest, GpxIsValidAndReadsBack) {
    std::vector<StratumPlotSizes> list{Waypoint("A&B", "12", 35.5, -87.25), Waypoint("caf\xE9--", "13", 35.6, -87.2)};
    PlotFlagsOf(list[0]) = kPlotFlagInactive;
    const std::string path = Folder() + "/out.gpx";
    ASSERT_EQ(SaveWaypointFile(list, path, kGpxWaypointMode, 0, 0, 0), 1);
    const std::string text = qvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("<ele>156.1</ele>"), std::string::npos);  // 512 feet in metres
    EXPECT_NE(text.find("<sym>Visited/Inactive</sym>"), std::string::npos);
    EXPECT_NE(text.find("<sym>Visited/Active</sym>"), std::string::npos);
    EXPECT_NE(text.find("<desc>12^A&amp;B</desc>"), std::string::npos);
    EXPECT_NE(text.find("caf\xC3\xA9"), std::string::npos);
    // The file names its program, and holds no example text or comment.
    EXPECT_NE(text.find("creator=\"Quorvel " + std::string(kProgramVersion) + "\""), std::string::npos);
    for (const char* stray : {"Wikipedia", "example", "<!--"})
        EXPECT_EQ(text.find(stray), std::string::npos) << stray;
    // Our ids stand in the customData element of the extension namespace.
    EXPECT_NE(text.find("<extensions>\r\n  <qvext:customData xmlns:qvext=\"http://www.quorvel.com/gpx/extensions/qvext/1/0\">"
                        "\r\n\t  <qvext:pid>12</qvext:pid> \r\n\t  <qvext:sid>A&amp;B</qvext:sid>\r\n"
                        "\t  <qvext:crs>JS</qvext:crs>\r\n  </qvext:customData>\r\n</extensions>"),
              std::string::npos)
        << text;

    int status = -1;
    const std::string valid = qvtest::RunTool("xmllint --noout --nonet --schema " + std::string(QV_FIXTURES_DIR) +
                                                  "/gpx/gpx11.xsd " + path,
                                              &status);
    EXPECT_EQ(status, 0) << valid;
    // GDAL reads every way point without a warning: the plot id is its name,
    // the comment names stratum and cruiser (GDAL makes no fields of the
    // elements inside customData).
    const std::string info = qvtest::RunTool("ogrinfo -ro -al " + path + " waypoints");
    // GDAL takes customData, an element of elements, for a number field and
    // says so; no other warning.
    for (std::size_t at = info.find("Warning"); at != std::string::npos; at = info.find("Warning", at + 1))
        EXPECT_NE(info.substr(at, info.find('\n', at) - at).find("qvext_customData"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (-87.25 35.5)"), std::string::npos) << info;
    EXPECT_NE(info.find("name (String) = 12"), std::string::npos) << info;
    EXPECT_NE(info.find("cmt (String) = Stratum A&B, plot 12, cruiser JS, Visited/Inactive"), std::string::npos) << info;
    EXPECT_NE(info.find("desc (String) = 12^A&B"), std::string::npos) << info;

    ASSERT_EQ(ImportGpx(text), 7);
    ASSERT_EQ(doc->WaypointPlotSizeList.size(), 2u);
    EXPECT_EQ(doc->WaypointPlotSizeList[0].plotId, "12");
    EXPECT_EQ(doc->WaypointPlotSizeList[0].stratumName, "A&B");
    EXPECT_EQ(doc->WaypointPlotSizeList[1].stratumName, "caf\xE9--");
    EXPECT_NEAR(doc->WaypointPlotSizeList[0].elevation, 512.0, 0.2);
    EXPECT_TRUE(doc->WaypointPlotSizeList[0].cruiserId.empty());  // the cruiser id is not read back
}

// GPX points carry no SOLO ids: two points at one place are one only when
// the ids they carry agree with those of a way point already listed there.
// The table puts a GPX point on a listed way point (its program's and SOLO
// ids as given) at the same place.
TEST_F(WaypointFilesTest, GpxPointsAtOnePlaceMergeOnlyOnGivenIds) {
    const std::string head = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\">";
    const auto point = [](const std::string& desc) {
        return "<wpt lat=\"45\" lon=\"-122\">" + (desc.empty() ? std::string() : "<desc>" + desc + "</desc>") +
               "</wpt>";
    };
    struct Case {
        const char* what;
        const char *stratum, *plot, *soloStratum, *soloPlot;  // the listed way point
        std::string desc;                                      // the GPX point's "plot^stratum"
        int merged;
    };
    const Case cases[] = {
        {"both set and equal", "N", "1", "N", "1", "1^N", 1},
        {"both set and different", "N", "1", "N", "1", "2^N", 0},
        {"program's ids only, equal", "N", "1", "", "", "1^N", 1},
        {"SOLO ids only", "", "", "N", "1", "1^N", 0},
        {"no ids on either", "", "", "", "", "", 0},
        {"listed ids, the point without", "N", "1", "N", "1", "", 0},
    };
    for (const Case& c : cases) {
        StratumPlotSizes listed = Waypoint(c.stratum, c.plot, 45.0, -122.0);
        listed.stratumIdSolo = c.soloStratum;
        listed.plotIdSolo = c.soloPlot;
        doc->WaypointPlotSizeList = {listed};
        std::vector<StratumPlotSizes> work;
        int merged = -1;
        ASSERT_EQ(ImportGpxWaypoints(*doc, work, doc->WaypointPlotSizeList,
                                     Write("in.gpx", head + point(c.desc) + "</gpx>"), 0, &merged),
                  7)
            << c.what;
        EXPECT_EQ(merged, c.merged) << c.what;
        EXPECT_EQ(doc->WaypointPlotSizeList.size(), c.merged ? 1u : 2u) << c.what;
    }

    // The most points a file may hold, all at one place with ids of their
    // own, stay one each.
    std::string many = head;
    for (int i = 0; i < kMaxWaypoints; ++i) many += point(std::to_string(i) + "^N");
    doc->WaypointPlotSizeList.clear();
    std::vector<StratumPlotSizes> work;
    int merged = -1;
    ASSERT_EQ(ImportGpxWaypoints(*doc, work, doc->WaypointPlotSizeList, Write("many.gpx", many + "</gpx>"), 0, &merged),
              7);
    EXPECT_EQ(merged, 0);
    EXPECT_EQ(doc->WaypointPlotSizeList.size(), static_cast<std::size_t>(kMaxWaypoints));
}

TEST_F(WaypointFilesTest, GpxFromOtherPrograms) {
    const std::string head = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\">";
    struct Case {
        const char* what;
        std::string body;
        std::string plot, stratum;
        double elevation;
    };
    const Case cases[] = {
        {"name only", "<wpt lat=\"1\" lon=\"2\"><ele>10</ele><name>x</name></wpt>", "x", "", 32.8084},
        {"name beside a description", "<wpt lat=\"1\" lon=\"2\"><name>x</name><desc>12^A</desc></wpt>", "12", "A", 0},
        {"name beside a description without plot id",
         "<wpt lat=\"1\" lon=\"2\"><name>x</name><desc>^A</desc></wpt>", "x", "A", 0},
        {"description", "<wpt lat=\"1\" lon=\"2\"><desc>12^A</desc></wpt>", "12", "A", 0},
        {"caret first", "<wpt lat=\"1\" lon=\"2\"><desc>^A</desc></wpt>", "", "A", 0},
        {"caret last", "<wpt lat=\"1\" lon=\"2\"><desc>12^</desc></wpt>", "12", "", 0},
        {"long plot id", "<wpt lat=\"1\" lon=\"2\"><desc>1234567890123456789012345^A</desc></wpt>",
         "12345678901234567890", "A", 0},
    };
    for (const Case& c : cases) {
        doc->WaypointPlotSizeList.clear();
        ASSERT_EQ(ImportGpx(head + c.body + "</gpx>"), 7) << c.what;
        ASSERT_EQ(doc->WaypointPlotSizeList.size(), 1u) << c.what;
        EXPECT_EQ(doc->WaypointPlotSizeList[0].plotId, c.plot) << c.what;
        EXPECT_EQ(doc->WaypointPlotSizeList[0].stratumName, c.stratum) << c.what;
        EXPECT_NEAR(doc->WaypointPlotSizeList[0].elevation, c.elevation, 1e-3) << c.what;
    }
    EXPECT_EQ(ImportGpx("<kml/>"), 0);
    boxes.Clear();
    EXPECT_EQ(ImportGpx(""), 0);
    EXPECT_EQ(boxes.LastText(), "The gpx xml waypoint file could not be opened");
}

}  // namespace

namespace {

WayPoint Point(const char* name, double lat, double lon, std::uint8_t kind = 1) {
    WayPoint p;
    p.Reset(0, 0);
    p.Source = 1;
    p.Name = name;
    p.Latitude = lat;
    p.Longitude = lon;
    p.Kind = kind;
    return p;
}

}  // namespace

TEST_F(WaypointFilesTest, AsciiWaypointsReadIntoTheDocumentsList) {
    doc->TargetWaypoints.clear();
    const std::string path = Write("in.txt",
                                   "LongLabel12, 4530.000000, -08430.000000, 12.5, P7^North^JB, a^b\r\n"
                                   "\r\n"
                                   "W2, -3515.000000, 08700.000000, 3, loose note\r\n");
    ASSERT_EQ(ReadWaypointFile(*doc, path, 0, 0), 1);
    ASSERT_EQ(doc->TargetWaypoints.size(), 2u);
    const WayPoint& a = doc->TargetWaypoints[0];
    EXPECT_EQ(a.Name, "LongLabe");
    EXPECT_EQ(a.Source, 1);
    EXPECT_DOUBLE_EQ(a.Latitude, 45.5);
    EXPECT_DOUBLE_EQ(a.Longitude, -84.5);
    EXPECT_DOUBLE_EQ(a.Elevation, 12.5);
    EXPECT_EQ(a.PlotId, "P7");
    EXPECT_EQ(a.StratumId, "North");
    EXPECT_EQ(a.PersonId, "JB");
    EXPECT_EQ(a.Note, "LongLabe | P7,North,JB | a,b");
    const WayPoint& b = doc->TargetWaypoints[1];
    EXPECT_DOUBLE_EQ(b.Latitude, -35.25);
    EXPECT_TRUE(b.PlotId.empty());
    EXPECT_EQ(b.Note, "W2 | loose note |");
    EXPECT_EQ(b.Sequence, a.Sequence + 1);
    const int lastSequence = b.Sequence;  // the list may move on the next read

    // A second read appends, numbering on; a yes to the question replaces and renumbers.
    ASSERT_EQ(ReadWaypointFile(*doc, path, 0, 0), 1);
    ASSERT_EQ(doc->TargetWaypoints.size(), 4u);
    EXPECT_EQ(doc->TargetWaypoints[2].Sequence, lastSequence + 1);
    boxes.QueueAnswer(IDYES);
    ASSERT_EQ(ReadWaypointFile(*doc, path, 1, 0), 1);
    ASSERT_EQ(doc->TargetWaypoints.size(), 2u);
    EXPECT_EQ(doc->TargetWaypoints[0].Sequence, 0);
    EXPECT_EQ(doc->TargetWaypoints[1].Sequence, 1);

    // A file without points leaves one reset point in an empty list.
    doc->TargetWaypoints.clear();
    ASSERT_EQ(ReadWaypointFile(*doc, Write("empty.txt", "\r\n"), 0, 0), 1);
    EXPECT_EQ(doc->TargetWaypoints.size(), 1u);
}

TEST_F(WaypointFilesTest, AsciiWaypointRefusalsKeepTheList) {
    doc->TargetWaypoints = {Point("Old", 1, 1)};
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"three fields", "A, 4530.0, -08430.0, 5, x\r\nB, 2, 3\r\n", "Waypoint file has invalid lines."},
        {"long line", std::string(1025, 'x') + "\r\n", "Maximum record length exceeded."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        EXPECT_EQ(ReadWaypointFile(*doc, Write("bad.txt", c.text), 0, 0), 0) << c.what;
        EXPECT_EQ(boxes.LastText(), c.message) << c.what;
        EXPECT_EQ(doc->TargetWaypoints.size(), 1u) << c.what;
    }
    boxes.Clear();
    EXPECT_EQ(ReadWaypointFile(*doc, Folder() + "/missing.txt", 0, 0), 0);
    EXPECT_EQ(boxes.LastText(), "The waypoint file could not be opened");
}

TEST_F(WaypointFilesTest, AsciiWaypointLines) {
    WayPoint full = Point("W1", 45.5, -84.25, 2);
    full.PlotId = "P7";
    full.StratumId = "North";
    full.PersonId = " JB ";
    full.Note = "W1 | P7,North | x";
    WayPoint empty = Point("", 0, 0, 3);        // nothing to say: left out
    WayPoint marker = Point("", 0, 0, 8);       // a kind of the second half is kept
    doc->TargetWaypoints = {full, empty, marker};
    WayPointFilterSettings filter;

    const std::string solo = WriteWaypointAscii(*doc, filter, 1, 0);
    EXPECT_EQ(solo,
              "00001,  4530.000000, -08415.000000,        0.00, P7^North,\r\n"
              "00002,  0000.000000,  00000.000000,        0.00, ,\r\n");
    const std::string ids = WriteWaypointAscii(*doc, filter, 2, 0);
    EXPECT_EQ(ids.substr(0, ids.find("\r\n")), "00001,  4530.000000, -08415.000000,        0.00, P7^North^JB,");

    const std::string fixed = WriteWaypointAscii(*doc, filter, 0, 0);
    const std::string first = fixed.substr(0, fixed.find("\r\n"));
    EXPECT_EQ(first, "00001, 1Solo   , 2Stn      , 0NoVis     , " + PadStringToWidth("P7", 27) + ", " +
                         PadStringToWidth("North", 27) + ", " + PadStringToWidth(" JB ", 27) +
                         ",  453000.00, -0841500.00,        0.00, " + PadStringToWidth("NoFeature", 18) + ", " +
                         PadStringToWidth("NoDate", 12) + ", NoTime    , W1        , NoGroup   , \"W1 | P7,North | x\"");

    // A source whose filter entry is 0 is not written.
    filter.pass[1 * 70 + 2 * 5 + 0] = 0;
    EXPECT_EQ(WriteWaypointAscii(*doc, filter, 1, 0).substr(0, 5), "00001");
    EXPECT_EQ(WriteWaypointAscii(*doc, filter, 1, 0).find("P7"), std::string::npos);
}

TEST_F(WaypointFilesTest, AsciiWaypointFileHoldsBoundaryPointsWhenAsked) {
    doc->TargetWaypoints = {Point("W1", 45.5, -84.25)};
    WayPoint vertex = Point("B1", 45.6, -84.3, 5);
    vertex.Reset(1, 0);
    vertex.Latitude = 45.6;
    vertex.Kind = 5;
    vertex.Source = 3;
    doc->VisitedWaypoints = {vertex};
    WayPointFilterSettings filter;
    const std::string path = Folder() + "/out.txt";
    ASSERT_EQ(ExportWaypointAsciiFile(*doc, filter, path, 0), 1);
    const std::string text = qvtest::ReadFileBytes(path);
    EXPECT_NE(text.find("00001, 1Solo   , 1Plt"), std::string::npos);
    EXPECT_NE(text.find("00001, 3Bnd3   , 1Hole     , "), std::string::npos);
    filter.writeBoundaryPoints = 0;
    ASSERT_EQ(ExportWaypointAsciiFile(*doc, filter, path, 0), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(path).find("Bnd"), std::string::npos);

    // An unwritable target keeps the older file.
    boxes.Clear();
    EXPECT_EQ(ExportWaypointAsciiFile(*doc, filter, path + "/below", 0), 0);
    EXPECT_EQ(boxes.LastText(), "Could not open ASCII out file");
}
