#include "io/gis/WaypointCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "tests/io/gis/GisTestSupport.h"
#include "io/gis/WaypointFiles.h"

namespace {

// Answers each file dialog with the next queued path (cancel when none) and
// keeps the requests.
class RecordingChooser : public FileDialogProvider {
public:
    RecordingChooser() { SetFileDialogProvider(this); }
    ~RecordingChooser() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        requests.push_back(request);
        if (answers.empty()) return false;
        *chosen = answers.front();
        answers.pop_front();
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
    std::deque<std::string> answers;
    std::vector<FileDialogRequest> requests;
};

class WaypointCommandsTest : public qvtest::GisTest {
protected:
    RecordingChooser chooser;
};

TEST_F(WaypointCommandsTest, TargetExportsOfAnEmptyList) {
    EXPECT_FALSE(RunWaypointCommand(*doc, 1) );
    ASSERT_TRUE(RunWaypointCommand(*doc, ID_EXPORT_TARGET_SOLO_WAYPOINTS));
    EXPECT_EQ(boxes.LastText(), "No target way points are loaded.");
    EXPECT_TRUE(chooser.requests.empty());

    const std::string folder = Folder();
    chooser.answers.push_back(folder + "/plots.dbf");
    EXPECT_EQ(ExportShapeWaypointsCommand(*doc, 0), 1);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "SOLO Shape Way point export");
    EXPECT_FALSE(chooser.requests[0].openDialog);
    EXPECT_TRUE(std::filesystem::exists(folder + "/plots.shp"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/plots.prj"));
}

TEST_F(WaypointCommandsTest, ExportNamesTakeTheFormatExtension) {
    doc->WaypointPlotSizeList = {Waypoint("A", "1", 1, 1)};
    const std::string folder = Folder();
    struct Case {
        std::string chosen, written;
    };
    const Case cases[] = {{"plots.txt", "plots.way"}, {"plots.WAY", "plots.WAY"}, {"a.txt.b", "a.txt.way"},
                          {"txt.txt", "txt.way"}};
    for (const Case& c : cases) {
        chooser.answers.push_back(folder + "/" + c.chosen);
        boxes.QueueAnswer(IDNO);  // pure SOLO lines
        EXPECT_EQ(ExportSoloWaypointsCommand(*doc, 0), 1) << c.chosen;
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + c.written)) << c.chosen;
    }
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(WaypointCommandsTest, ImportsAskBeforeMakingPlotsAndMarkTheDocument) {
    const std::string way = Folder() + "/in.way";
    qvtest::WriteFileBytes(way, "7,  4530.000000, -08430.000000, 5.0, North;JS<ICON = 9>,\r\n"
                                "8,  4531.000000, -08430.000000, 5.0, North;JS<ICON = 9>,\r\n");
    chooser.answers.push_back(way);
    boxes.QueueAnswer(IDNO);
    ASSERT_EQ(ImportSoloWaypointsCommand(*doc), 1);
    EXPECT_EQ(boxes.LastText(), "Create plots in the waypoint list that do not exist?");
    EXPECT_EQ(doc->WaypointPlotSizeList.size(), 2u);
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(chooser.requests.back().title, "SOLO Way point Open");
    EXPECT_TRUE(chooser.requests.back().fileMustExist);

    chooser.answers.push_back(way);
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDYES);
    ASSERT_EQ(ImportSoloWaypointsCommand(*doc), 1);
    EXPECT_EQ(boxes.LastText(), "Are you absolutely sure you want to create all of the plots?");
    EXPECT_EQ(doc->WaypointPlotSizeList.size(), 2u);  // the same way points again
    ASSERT_EQ(doc->PlotCount, 2u);
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->PlotId, "8");
    EXPECT_EQ(doc->StratumId, "North");
    EXPECT_NE(doc->GpsVisitType & kPlotFlagNotVisited, 0);

    // A visited export leaves out the plots that were never visited.
    const std::string out = Folder() + "/visited.way";
    chooser.answers.push_back(out);
    boxes.QueueAnswer(IDNO);
    ASSERT_EQ(ExportSoloWaypointsCommand(*doc, 1), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(out), "");

    doc->CruiseType = 2;
    const std::size_t requests = chooser.requests.size();
    ImportGpxWaypointsCommand(*doc);
    EXPECT_EQ(boxes.LastText(),
              "Double point sampling import is not supported on the desktop. Use the CE/Moble side import facility.");
    EXPECT_EQ(chooser.requests.size(), requests);
}

// The GPX import says how many of its points it merged with way points of
// the same ids at the same place, in front of its question; points of two
// plots at one place stay two.
TEST_F(WaypointCommandsTest, GpxImportCountsTheWayPointsItMerged) {
    const std::string gpx = Folder() + "/in.gpx";
    qvtest::WriteFileBytes(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\">"
                                "<wpt lat=\"45\" lon=\"-122\"><desc>1^North</desc></wpt>"
                                "<wpt lat=\"45\" lon=\"-122\"><desc>2^North</desc></wpt></gpx>");
    const std::string question = "Create plots in the waypoint list that do not exist?";
    chooser.answers.push_back(gpx);
    boxes.QueueAnswer(IDNO);
    ASSERT_EQ(ImportGpxWaypointsCommand(*doc), 1);
    EXPECT_EQ(boxes.LastText(), question);
    EXPECT_EQ(doc->WaypointPlotSizeList.size(), 2u);

    chooser.answers.push_back(gpx);
    boxes.QueueAnswer(IDNO);
    ASSERT_EQ(ImportGpxWaypointsCommand(*doc), 1);
    EXPECT_EQ(boxes.LastText(), "2 way points were merged with a way point of the same ids at the same place.\n" +
                                    question);
    EXPECT_EQ(doc->WaypointPlotSizeList.size(), 2u);
}

// A GPS's own file: way points with a name and nothing else. The name is
// the plot id; the points at the places of plots of those ids make no plot
// (whatever the plots' stratum), the others make plots of their names, and
// a point without a name makes none and is counted.
TEST_F(WaypointCommandsTest, NamedWayPointsOfAGpsMakePlotsOfTheirNames) {
    const std::vector<StratumPlotSizes> plots = {Waypoint("1", "101", 45.0, -122.0),
                                                 Waypoint("1", "105", 45.01, -122.0)};
    ASSERT_EQ(CreatePlotsFromWaypoints(*doc, 0, &plots, 0), 2);
    const std::string gpx = Folder() + "/gps.gpx";
    qvtest::WriteFileBytes(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"a GPS\">"
                                "<wpt lat=\"45\" lon=\"-122\"><name>101</name></wpt>"
                                "<wpt lat=\"45.01\" lon=\"-122\"><name>105</name></wpt>"
                                "<wpt lat=\"45.02\" lon=\"-122\"><name>201</name></wpt>"
                                "<wpt lat=\"45.03\" lon=\"-122\"><name> 2 02 </name></wpt>"
                                "<wpt lat=\"45.04\" lon=\"-122\"><ele>3</ele></wpt></gpx>");
    chooser.answers.push_back(gpx);
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDYES);
    ASSERT_EQ(ImportGpxWaypointsCommand(*doc), 1);
    EXPECT_EQ(boxes.LastText(), "1 way point has no plot id and made no plot.");
    ASSERT_EQ(doc->PlotCount, 4u);
    const std::pair<std::string, std::string> made[] = {{"201", "Unknown"}, {"202", "Unknown"}};
    for (std::uint32_t p = 0; p < 2; ++p) {
        ASSERT_EQ(doc->ReadPlotHeader(2 + p), 1);
        EXPECT_EQ(doc->PlotId, made[p].first);
        EXPECT_EQ(doc->StratumId, made[p].second);
        EXPECT_DOUBLE_EQ(doc->Latitude, 45.02 + 0.01 * p);
    }
    // The same file again makes nothing more.
    chooser.answers.push_back(gpx);
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDYES);
    ASSERT_EQ(ImportGpxWaypointsCommand(*doc), 1);
    EXPECT_EQ(doc->PlotCount, 4u);
}

TEST_F(WaypointCommandsTest, FailedImportsReportAndChangeNothing) {
    const std::string bad = Folder() + "/bad.way";
    qvtest::WriteFileBytes(bad, "1, 2\r\n");
    chooser.answers.push_back(bad);
    EXPECT_EQ(ImportSoloWaypointsCommand(*doc), 0);
    EXPECT_EQ(boxes.LastText(), "Errors were detected in the way file, and it was not imported.");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(RunWaypointCommand(*doc, ID_TEST_IN_DOC));
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
