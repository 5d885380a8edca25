#include "document/model/PlotRecordExchange.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RunCost.h"

namespace {

StratumPlotSizes At(std::string stratum, std::string plot, double lat, double lon) {
    StratumPlotSizes r;
    r.stratumName = std::move(stratum);
    r.plotId = std::move(plot);
    r.stratumIdSolo = "s" + r.stratumName;
    r.plotIdSolo = "p" + r.plotId;
    r.latitude = lat;
    r.longitude = lon;
    return r;
}

class SystemScope {
public:
    explicit SystemScope(int system) : saved_(MeasurementSystem) { MeasurementSystem = system; }
    ~SystemScope() { MeasurementSystem = saved_; }

private:
    std::int32_t saved_;
};

}  // namespace

TEST(SplitIconSuffix, IconTagsOfStratumTexts) {
    struct Case { std::string text, icon, rest; };
    const Case cases[] = {
        {"Stand1<ICON = 9>", "9", "Stand1"}, {"Stand1", "9", "Stand1"}, {"<icon=12>", "12", ""},
        {"A<ICON = 3>tail", "3TAIL", "A"},
    };
    for (Case c : cases) {
        EXPECT_EQ(SplitIconSuffix(c.text), c.icon) << c.text;
        EXPECT_EQ(c.text, c.rest);
    }
}

TEST(RemoveDuplicatePlotRecords, KeepsTheFirstOfEachMatch) {
    std::vector<StratumPlotSizes> list{At("A", "1", 1, 1), At("B", "2", 1, 1), At("A", "1", 1.00003, 1),
                                       At("C", "3", 1, 1)};
    RemoveDuplicatePlotRecords(nullptr, list, kWaypointMatchDistance);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].stratumName, "B");
    EXPECT_EQ(list[2].stratumName, "C");
    std::vector<StratumPlotSizes> one{At("A", "1", 1, 1)};
    RemoveDuplicatePlotRecords(nullptr, one, kWaypointMatchDistance);
    EXPECT_EQ(one.size(), 1u);
}

TEST(RemoveDuplicatePlotRecords, FarAndNonFinitePositions) {
    // Far positions give cell numbers near the hash's limits (a signed
    // overflow under the sanitizers once); non-finite ones match nothing.
    struct Case { double lat, lon; std::size_t kept; };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1e9, -1e9, 2}, {-3e10, 3e10, 2}, {5e8, 5e10, 2}, {inf, 0.0, 3},
        {0.0, std::numeric_limits<double>::quiet_NaN(), 3},
    };
    for (const Case& c : cases) {
        std::vector<StratumPlotSizes> list{At("A", "1", c.lat, c.lon), At("B", "2", c.lat, c.lon),
                                           At("A", "1", c.lat, c.lon)};
        RemoveDuplicatePlotRecords(nullptr, list, kWaypointMatchDistance);
        EXPECT_EQ(list.size(), c.kept) << c.lat << "," << c.lon;
    }
}

TEST(RemoveDuplicatePlotRecords, BucketsGiveTheAllPairsResult) {
    // Dense random points with few ids, so chains of matches cross cells.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(0.0, 4e-4);
    std::uniform_int_distribution<int> id(0, 2);
    std::vector<StratumPlotSizes> list;
    for (int i = 0; i < 600; ++i)
        list.push_back(At(std::to_string(id(random)), std::to_string(id(random)), -1e-4 + offset(random),
                          179.9999 + offset(random)));
    std::vector<char> marked(list.size(), 0);
    for (std::size_t k = 0; k < list.size(); ++k)
        for (std::size_t j = 0; j < k && !marked[k]; ++j)
            if (PlotRecordsMatch(nullptr, list[j], list[k], kWaypointMatchDistance)) marked[k] = 1;
    std::vector<StratumPlotSizes> expected;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!marked[k]) expected.push_back(list[k]);
    RemoveDuplicatePlotRecords(nullptr, list, kWaypointMatchDistance);
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].latitude, expected[i].latitude);

    const PlotRecordIndex index(nullptr, expected, kWaypointMatchDistance);
    for (std::size_t i = 0; i < expected.size(); i += 7)
        EXPECT_EQ(index.FindFirst(expected[i]), FindMatchingPlotRecord(nullptr, expected[i], expected, kWaypointMatchDistance));
}

TEST(RemoveDuplicatePlotRecords, ManyPointsAtOnePlaceCostLittle) {
    // Way points that share a place and a cell: a lookup each, not a scan of
    // the cell (the reader's cap of 25,000 once took more than 5 minutes).
    // Some ids agree, so part of the points leave; two clusters of one id
    // pair just out of each other's reach stay apart.
    struct Case {
        const char* what;
        int points, ids;
        double secondCluster;  // latitude offset of the second half; 0: one place
        std::size_t kept;
    };
    const Case cases[] = {
        {"12,500 distinct ids at one place", 12500, 12500, 0.0, 12500},
        {"25,000 distinct ids at one place", 25000, 25000, 0.0, 25000},
        {"25,000 of 50 ids at one place", 25000, 50, 0.0, 50},
        {"25,000 of one id in two clusters out of reach", 25000, 1, 6e-5, 2},
    };
    for (const Case& c : cases) {
        const qvtest::RunCost cost = qvtest::MeasureInChild([&] {
            std::vector<StratumPlotSizes> list;
            for (int i = 0; i < c.points; ++i) {
                const bool second = c.secondCluster != 0.0 && i >= c.points / 2;
                // Inside each cluster the points spread over 1e-6 degrees.
                list.push_back(At("North", std::to_string(i % c.ids), 45.0 + (second ? c.secondCluster : 0.0) + (i % 97) * 1e-8,
                                  -122.0 + (i % 89) * 1e-8));
            }
            RemoveDuplicatePlotRecords(nullptr, list, kWaypointMatchDistance);
            return list.size() == c.kept ? 0 : 1;
        });
        ASSERT_TRUE(cost.finished) << c.what;
        EXPECT_EQ(cost.result, 0) << c.what;
        RecordProperty(c.what, std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
        // At most 0.2 s here; a scan of the cell takes minutes, so the bound
        // leaves a loaded machine room.
        EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(2.0)) << c.what;
        EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0)) << c.what;
    }
}

TEST(ConvertPlotRecordUnits, SlotKindsAndSystems) {
    StratumPlotSizes r;
    r.mainSlotKind = {1, 0, 0, 0};
    r.mainSlotSize = {10.0, 0.1, 0.05, 0.01};
    r.elevation = 100.0;
    r.dbhLimitSlotLimit[2] = 10.0f;
    {
        SystemScope english(0);
        StratumPlotSizes copy = r;
        ConvertPlotRecordUnits(copy, 0);
        EXPECT_EQ(copy.mainSlotSize[0], 10.0);  // English without force: nothing
        ConvertPlotRecordUnits(copy, 1);
        EXPECT_NEAR(copy.mainSlotSize[0], ConvertUnits(10.0, 8, UnitBasalAreaPerAcre, ToMetric), 1e-12);
        EXPECT_NEAR(copy.mainSlotSize[1], ConvertUnits(0.1, 8, UnitAcreHectare, ToMetric), 1e-12);
        EXPECT_EQ(copy.elevation, 100.0);  // elevation and limits only in a metric program
        EXPECT_EQ(copy.dbhLimitSlotLimit[2], 10.0f);
        ConvertPlotRecordUnitsToEnglish(copy, 1);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(copy.mainSlotSize[i], r.mainSlotSize[i], 1e-7);

        // A row marked metric converts every value, whatever the program runs in.
        StratumPlotSizes row = r;
        ConvertMetricRowUnits(row, 1);
        EXPECT_NEAR(row.elevation, 328.0839895, 1e-6);
        EXPECT_NEAR(row.dbhLimitSlotLimit[2], 3.937008f, 1e-5);
    }
    SystemScope metric(1);
    StratumPlotSizes copy = r;
    ConvertPlotRecordUnits(copy, 0);
    EXPECT_NEAR(copy.elevation, 30.48, 1e-6);
    EXPECT_NEAR(copy.dbhLimitSlotLimit[2], 25.4f, 1e-4);
}

class PlotCreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(PlotCreationTest, WaypointsWithoutAPlotBecomeNotVisitedPlots) {
    std::vector<StratumPlotSizes> waypoints{At("North", "1", 45, -84), At("North", "2", 45.001, -84)};
    waypoints[1].assignmentType = 1;
    waypoints[1].mainSlotSize = {0.25, 0.0, 0.0, 0.0};
    waypoints[1].logsToFeet = 2;
    const auto tallies = doc->PlotTallies;
    EXPECT_EQ(CreatePlotsFromWaypoints(*doc, 0, &waypoints, 1), 2);
    ASSERT_EQ(doc->PlotCount, 2u);
    EXPECT_EQ(doc->PlotTallies[2], tallies[2] + 2);
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->PlotId, "2");
    EXPECT_EQ(doc->StratumId, "North");
    EXPECT_EQ(doc->PlotSize, 0.25);
    EXPECT_EQ(doc->LogsToFeetFactor, 20);
    EXPECT_NE(doc->GpsVisitType & kPlotFlagNotVisited, 0);

    // A way point 0.00005 degrees from its plot makes no second plot.
    waypoints.push_back(At("North", "1", 45.00005, -84));
    EXPECT_EQ(CreatePlotsFromWaypoints(*doc, 0, &waypoints, 1), 0);
    EXPECT_EQ(doc->PlotCount, 2u);
    // Without a list: plots with new-plot defaults up to the target.
    EXPECT_EQ(CreatePlotsFromWaypoints(*doc, 4, nullptr, 0), 2);
    EXPECT_EQ(doc->PlotCount, 4u);
}

TEST_F(PlotCreationTest, CollectedRecordsGiveThePlotBack) {
    doc->NestedSizeCount = 2;
    doc->NestedSizes[5] = 0.3;
    doc->NestedSizeLimits[5] = 12.0f;
    doc->LogsToFeetFactor = 10;
    doc->PlotId = "P";
    doc->StratumId = "S";
    doc->PlotStatus = 1;
    doc->GpsVisitType = kPlotFlagInactive;
    doc->PlotCount = 1;
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    std::vector<StratumPlotSizes> list;
    ASSERT_EQ(CollectPlotRecords(*doc, list), 1);
    const StratumPlotSizes& r = list[0];
    EXPECT_EQ(r.assignmentType, 2);  // unchanged, not plus one
    EXPECT_EQ(r.dbhLimitSlotSize[5], 0.3);
    EXPECT_EQ(r.dbhLimitSlotLimit[5], 12.0f);
    EXPECT_EQ(r.logsToFeet, 1);
    EXPECT_EQ(PlotFlagsOf(r), kPlotFlagInactive);
    EXPECT_EQ(PresentByteOf(r), 1);

    doc->LogsToFeetFactor = 0;
    doc->NestedSizeCount = 0;
    ApplyStratumPlotSizes(*doc, r);
    EXPECT_EQ(doc->LogsToFeetFactor, 10);  // no tenfold growth per trip
    EXPECT_EQ(doc->NestedSizeCount, 2);
    EXPECT_EQ(doc->NestedSizeLimits[5], 12.0f);
}

// A plot's logs-to-feet factor goes through its record to the tenth of a
// foot, whichever way a plot is made from the record again; the record's
// layouts of whole feet take the nearest foot.
TEST_F(PlotCreationTest, LogsToFeetKeepsItsTenthThroughTheRecord) {
    const struct {
        std::int16_t factor;  // the plot's: tenths of a foot
        double feet;          // the record's
        std::int32_t whole;   // the layouts of whole feet
    } cases[] = {{165, 16.5, 17}, {160, 16.0, 16}, {84, 8.4, 8}, {0, 0.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        doc->PlotCount = 0;
        doc->LogsToFeetFactor = c.factor;
        doc->PlotId = "P";
        doc->PlotCount = 1;
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        std::vector<StratumPlotSizes> list;
        ASSERT_EQ(CollectPlotRecords(*doc, list), 1);
        EXPECT_DOUBLE_EQ(list[0].logsToFeet, c.feet);
        EXPECT_EQ(list[0].WholeLogsToFeet(), c.whole);
        doc->LogsToFeetFactor = 1;
        ApplyStratumPlotSizes(*doc, list[0]);
        EXPECT_EQ(doc->LogsToFeetFactor, c.factor);
        doc->LogsToFeetFactor = 1;
        ApplyPlotRecord(*doc, list[0], 1, 0);
        EXPECT_EQ(doc->LogsToFeetFactor, c.factor);
    }
    StratumPlotSizes unset;
    EXPECT_EQ(unset.WholeLogsToFeet(), -1);
}

TEST_F(PlotCreationTest, ApplyPlotRecordIsTheInverseOfTheCollection) {
    doc->PlotDefaultProduct = 3;
    doc->PlotDefaultSpecies = "LP";
    doc->GpsVisitType = kPlotFlagNotVisited;
    doc->PlotStatus = 1;
    doc->PlotKind = 1;
    doc->PwPlotKind = 0;
    doc->SubmerchPlotKind = 1;
    doc->PlotFrequency = 4;
    doc->LogsToFeetFactor = 160;
    doc->PlotSize = 10.0;
    doc->PwPlotSize = 0.1;
    doc->SubmerchPlotSize = 0.05;
    doc->ReproPlotSize = 0.01f;
    doc->Latitude = 35.25;
    doc->Longitude = -87.5;
    doc->LocationValue = 410.0;
    doc->StratumId = "Pine";
    doc->PlotId = "17";
    doc->CruiserId = "JB";
    doc->NestedSizes[2] = 0.2;
    doc->NestedSizeIsBaf[2] = 1;
    doc->NestedSizeLimits[2] = 9.5f;
    StratumPlotSizes r;
    CurrentPlotToRecord(*doc, r);
    r.version = 1;

    // apply 0: only the version changes.
    CQuorvelDoc untouched;
    untouched.ResetDocumentDefaults(0);
    untouched.PlotId = "before";
    ApplyPlotRecord(untouched, r, 0, 1);
    EXPECT_EQ(r.version, 2);
    EXPECT_EQ(untouched.PlotId, "before");

    CQuorvelDoc other;
    other.ResetDocumentDefaults(0);
    other.Latitude = 1.0;
    ApplyPlotRecord(other, r, 1, 0);
    EXPECT_EQ(other.Latitude, 1.0);  // position only with the flag
    EXPECT_EQ(other.PlotDefaultProduct, 3);
    EXPECT_EQ(other.PlotDefaultSpecies, "LP");
    EXPECT_EQ(other.GpsVisitType, kPlotFlagNotVisited);
    EXPECT_EQ(other.PlotStatus, 1);
    EXPECT_EQ(other.PlotKind, 1);
    EXPECT_EQ(other.SubmerchPlotKind, 1);
    EXPECT_EQ(other.PlotFrequency, 4);
    EXPECT_EQ(other.LogsToFeetFactor, 160);  // back to the plot's value, not a tenth of it
    EXPECT_EQ(other.PlotSize, 10.0);
    EXPECT_EQ(other.PwPlotSize, 0.1);
    EXPECT_EQ(other.SubmerchPlotSize, static_cast<double>(0.05f));
    EXPECT_EQ(other.ReproPlotSize, 0.01f);
    EXPECT_EQ(other.StratumId, "Pine");
    EXPECT_EQ(other.PlotId, "17");
    EXPECT_EQ(other.CruiserId, "JB");
    EXPECT_EQ(other.NestedSizes[2], 0.2);
    EXPECT_EQ(other.NestedSizeIsBaf[2], 1);
    EXPECT_EQ(other.NestedSizeLimits[2], 9.5f);
    ApplyPlotRecord(other, r, 1, 1);
    EXPECT_EQ(other.Latitude, 35.25);
    EXPECT_EQ(other.Longitude, -87.5);
    EXPECT_EQ(other.LocationValue, 410.0);
}

TEST_F(PlotCreationTest, FindPlotByIdsMatchesByProgramOrSoloIdsAtAnyDistance) {
    const struct {
        const char* stratum;
        const char* plot;
        double lat;
    } plots[] = {{"North", "1", 45.0}, {"South", "07", 46.0}, {"South", "8", 47.0}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        doc->StratumId = plots[i].stratum;
        doc->PlotId = plots[i].plot;
        doc->Latitude = plots[i].lat;
        doc->Longitude = -84.0;
        doc->PlotCount = i + 1;
        ASSERT_EQ(doc->WritePlotHeader(i), 1);
    }
    const struct {
        const char* stratum;
        const char* plot;
        const char* soloPlot;
        int expected;
    } cases[] = {
        {"South", "8", "", 2},
        {"South", "7", "", 1},       // plot ids agree as numbers
        {"South", "x", "07", 1},     // the SOLO plot id stands for the plot's id
        {"East", "1", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stratum) + "/" + c.plot);
        EXPECT_EQ(FindPlotByIds(*doc, c.stratum, c.plot, c.soloPlot, 10.0, 10.0), c.expected);
    }
    CQuorvelDoc empty;
    empty.ResetDocumentDefaults(0);
    EXPECT_EQ(FindPlotByIds(empty, "North", "1", "1", 45.0, -84.0), -1);
}
