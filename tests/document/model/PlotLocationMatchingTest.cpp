#include "document/model/PlotLocationMatching.h"
#include "document/model/QuorvelDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/support/RunCost.h"

namespace {

StratumPlotSizes Rec(std::string stratum, std::string plot, std::string cruiser, double lat, double lon) {
    StratumPlotSizes r;
    r.stratumName = std::move(stratum);
    r.plotId = std::move(plot);
    r.cruiserId = std::move(cruiser);
    // SOLO ids that differ wherever the plot ids do, so that only the
    // program's ids decide.
    r.stratumIdSolo = r.stratumName;
    r.plotIdSolo = "s" + r.plotId;
    r.latitude = lat;
    r.longitude = lon;
    return r;
}

}  // namespace

StratumPlotSizes Solo(StratumPlotSizes r, std::string stratum, std::string plot) {
    r.stratumIdSolo = std::move(stratum);
    r.plotIdSolo = std::move(plot);
    return r;
}

TEST(PlotRecordsMatch, PositionAndEitherIdentifierPair) {
    const auto base = Solo(Rec("North", "12", "JS", 45.0, -122.0), "S1", "P12");
    struct Case { const char* what; StratumPlotSizes other; double distance; int expected; };
    const Case cases[] = {
        {"same record", base, 5.6e-5, 1},
        {"within tolerance", Solo(Rec("North", "12", "JS", 45.00003, -122.00004), "S1", "P12"), 5.6e-5, 1},
        {"just outside", Solo(Rec("North", "12", "JS", 45.00004, -122.00004), "S1", "P12"), 5.6e-5, 0},
        {"digit ids compare as numbers", Solo(Rec("North", "012", "JS", 45.0, -122.0), "x", "y"), 5.6e-5, 1},
        {"same ids, 4e-5 apart", Solo(Rec("North", "12", "", 45.00004, -122.0), "x", "y"), 5.6e-5, 1},
        {"different plot, different SOLO ids", Solo(Rec("North", "13", "JS", 45.0, -122.0), "S1", "P13"), 5.6e-5, 0},
        {"different ids, same SOLO ids", Solo(Rec("South", "99", "AB", 45.0, -122.0), "S1", "P12"), 5.6e-5, 1},
        {"only the cruiser id in common", Solo(Rec("South", "99", "JS", 45.0, -122.0), "S2", "P99"), 5.6e-5, 0},
        {"blanks are part of the text", Solo(Rec(" North", "12", "JS", 45.0, -122.0), "S9", "P9"), 5.6e-5, 0},
        {"far apart, largest double", Solo(Rec("North", "12", "JS", 46.0, -120.0), "", ""), 1.7976931348623157e308, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PlotRecordsMatch(nullptr, base, c.other, c.distance), c.expected) << c.what;

    // Stratum ids 1 and 01 agree as numbers.
    const auto one = Solo(Rec("1", "7", "", 0.0, 0.0), "a", "b");
    EXPECT_EQ(PlotRecordsMatch(nullptr, one, Solo(Rec("01", "7", "", 0.00004, 0.0), "c", "d"), 5.6e-5), 1);
    EXPECT_EQ(PlotRecordsMatch(nullptr, one, Solo(Rec("01", "7", "", 0.0001, 0.0), "c", "d"), 5.6e-5), 0);
}

// Two records at one place are one only when a pair of ids given on both
// agrees: an id left empty (a GPX file or a point shapefile without the SOLO
// columns) never agrees, with itself neither. The index of the list, the
// duplicate removal and the updater decide as the record match does.
TEST(PlotRecordsMatch, EmptyIdsNeverAgree) {
    const auto ids = [](const char* stratum, const char* plot, const char* soloStratum, const char* soloPlot) {
        StratumPlotSizes r;
        r.stratumName = stratum;
        r.plotId = plot;
        r.stratumIdSolo = soloStratum;
        r.plotIdSolo = soloPlot;
        r.latitude = 45.0;
        r.longitude = -122.0;
        return r;
    };
    struct Case {
        const char* what;
        StratumPlotSizes a, b;
        int expected;
    };
    const Case cases[] = {
        {"both pairs set and equal", ids("N", "1", "S", "P1"), ids("N", "1", "S", "P1"), 1},
        {"both pairs set and different", ids("N", "1", "S", "P1"), ids("N", "2", "S", "P2"), 0},
        {"main ids only, equal", ids("N", "1", "", ""), ids("N", "1", "", ""), 1},
        {"main ids only, different", ids("N", "1", "", ""), ids("N", "2", "", ""), 0},
        {"SOLO ids only, equal", ids("", "", "S", "P1"), ids("", "", "S", "P1"), 1},
        {"SOLO ids only, different", ids("", "", "S", "P1"), ids("", "", "S", "P2"), 0},
        {"no ids", ids("", "", "", ""), ids("", "", "", ""), 0},
        {"blank ids", ids(" ", " ", " ", " "), ids(" ", " ", " ", " "), 0},
        {"plot ids missing", ids("N", "", "S", ""), ids("N", "", "S", ""), 0},
        {"main on one, SOLO on the other", ids("N", "1", "", ""), ids("", "", "N", "1"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlotRecordsMatch(nullptr, c.a, c.b, 5.6e-5), c.expected) << c.what;
        const std::vector<StratumPlotSizes> one{c.a};
        EXPECT_EQ(PlotRecordIndex(nullptr, one, 5.6e-5).FindFirst(c.b), c.expected ? 0 : -1) << c.what;
        std::vector<StratumPlotSizes> both{c.a, c.b};
        EXPECT_EQ(RemoveDuplicatePlotRecords(nullptr, both, 5.6e-5), c.expected) << c.what;
        EXPECT_EQ(both.size(), c.expected ? 1u : 2u) << c.what;
        std::vector<StratumPlotSizes> updated;
        PlotLocationUpdater updater(updated);
        updater.ReplaceOrAdd(c.a);
        updater.ReplaceOrAdd(c.b);
        EXPECT_EQ(updated.size(), c.expected ? 1u : 2u) << c.what;
    }
}

TEST(PlotRecordsMatch, DocumentCaseRulesApplyToPlotAndStratumIds) {
    auto doc = std::make_unique<CQuorvelDoc>();
    const auto a = Rec("north", "p1", "JS", 1.0, 1.0);
    const auto b = Rec("NORTH", "P1", "JS", 1.0, 1.0);
    EXPECT_EQ(PlotRecordsMatch(nullptr, a, b, 1e-6), 0);
    doc->PlotIdCase = 1;
    doc->StratumIdCase = 1;
    EXPECT_EQ(PlotRecordsMatch(doc.get(), a, b, 1e-6), 1);
    std::vector<StratumPlotSizes> list{Rec("x", "1", "", 0, 0), a};
    EXPECT_EQ(FindMatchingPlotRecord(doc.get(), b, list, 1e-6), 1);
    EXPECT_EQ(FindMatchingPlotRecord(nullptr, b, list, 1e-6), -1);
}

TEST(ReplaceOrAddPlotLocation, ReplacesFirstMatchElseAppends) {
    std::vector<StratumPlotSizes> list{Rec("A", "1", "", 10.0, 10.0), Rec("A", "2", "", 10.0, 10.0),
                                       Rec("A", "1", "", 10.0, 10.0)};
    auto updated = Rec("A", "1", "", 10.00001, 10.0);
    updated.elevation = 321.0;
    ReplaceOrAddPlotLocation(updated, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].elevation, 321.0);
    EXPECT_EQ(list[2].elevation, 0.0);  // only the first match is replaced

    ReplaceOrAddPlotLocation(Rec("A", "3", "", 10.0, 10.0), list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].plotId, "3");
}

// The updater gives what ReplaceOrAddPlotLocation gives record by record:
// random records with few ids around two places, updates among them, and a
// change of the active document's case rule on the way.
TEST(PlotLocationUpdater, GivesWhatReplaceOrAddGives) {
    auto doc = std::make_unique<CQuorvelDoc>();
    CQuorvelDoc* const saved = ActiveDocument;
    ActiveDocument = doc.get();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> offset(0.0, 2e-4);
    std::uniform_int_distribution<int> id(0, 3), place(0, 1);
    std::vector<StratumPlotSizes> byPass, byIndex;
    PlotLocationUpdater updater(byIndex);
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500) doc->PlotIdCase = 1;  // "p1" and "P1" agree from here on
        auto r = Rec(id(random) ? "North" : "south", std::string(id(random) % 2 ? "p" : "P") + std::to_string(id(random)),
                     "", (place(random) ? 45.0 : -12.0) + offset(random), 100.0 + offset(random));
        r.elevation = i;
        ReplaceOrAddPlotLocation(r, byPass);
        updater.ReplaceOrAdd(r);
    }
    ActiveDocument = saved;
    ASSERT_EQ(byIndex.size(), byPass.size());
    for (std::size_t i = 0; i < byPass.size(); ++i) EXPECT_EQ(byIndex[i].elevation, byPass[i].elevation) << i;
}

// 50,000 way-point records of an ASCII cruise at one place, half of them
// updates of earlier ones: once a pass over the list for each.
TEST(PlotLocationUpdater, ManyRecordsAtOnePlaceCostLittle) {
    const qvtest::RunCost cost = qvtest::MeasureInChild([] {
        std::vector<StratumPlotSizes> list;
        PlotLocationUpdater updater(list);
        for (int i = 0; i < 50000; ++i) updater.ReplaceOrAdd(Rec("North", std::to_string(i % 25000), "", 45.0, -122.0));
        return list.size() == 25000 ? 0 : 1;
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.result, 0);
    RecordProperty("50,000 records", std::to_string(cost.cpuSeconds) + " s, " + std::to_string(cost.grownMegabytes) + " MB");
    // About 0.3 s here; a pass over the list for each record takes minutes, so
    // the bound leaves a loaded machine room.
    EXPECT_LT(cost.cpuSeconds, qvtest::CpuSecondsAllowed(2.0));
    EXPECT_LT(cost.grownMegabytes, qvtest::MegabytesAllowed(100.0));
}

TEST(ReplaceOrAddPlotByName, OnlyNamedStrataAndModeZero) {
    const std::vector<std::string> names{"North", "South"};
    std::vector<StratumPlotSizes> list{Rec("North", "1", "", 0, 0)};
    auto rec = Rec("North", "9", "", 0, 0);

    ReplaceOrAddPlotByName(rec, names, list, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].plotId, "1");

    ReplaceOrAddPlotByName(Rec("East", "5", "", 0, 0), names, list, 0);
    EXPECT_EQ(list.size(), 1u);

    ReplaceOrAddPlotByName(rec, names, list, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].plotId, "9");

    ReplaceOrAddPlotByName(Rec("South", "2", "", 0, 0), names, list, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].stratumName, "South");
}
