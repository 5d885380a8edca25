#include "document/PlotLocationMatching.h"
#include "document/QuorvelDoc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

StratumPlotSizes Rec(std::string stratum, std::string plot, std::string cruiser, double lat, double lon) {
    StratumPlotSizes r;
    r.stratumName = std::move(stratum);
    r.plotId = std::move(plot);
    r.cruiserId = std::move(cruiser);
    r.latitude = lat;
    r.longitude = lon;
    return r;
}

}  // namespace

TEST(PlotRecordsMatch, PositionAndIdentifiers) {
    const auto base = Rec("North", "12", "JS", 45.0, -122.0);
    struct Case { const char* what; StratumPlotSizes other; double distance; int expected; };
    const Case cases[] = {
        {"same record", base, 5.6e-5, 1},
        {"within tolerance", Rec("North", "12", "JS", 45.00003, -122.00004), 5.6e-5, 1},
        {"just outside", Rec("North", "12", "JS", 45.00004, -122.00004), 5.6e-5, 0},
        {"digit ids compare as numbers", Rec("North", "012", "JS", 45.0, -122.0), 5.6e-5, 1},
        {"different plot", Rec("North", "13", "JS", 45.0, -122.0), 5.6e-5, 0},
        {"different stratum", Rec("South", "12", "JS", 45.0, -122.0), 5.6e-5, 0},
        {"different cruiser", Rec("North", "12", "AB", 45.0, -122.0), 5.6e-5, 0},
        {"blanks around ids", Rec(" North ", " 12", "JS ", 45.0, -122.0), 5.6e-5, 1},
        {"far apart, large tolerance", Rec("North", "12", "JS", 46.0, -122.0), 2.0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PlotRecordsMatch(nullptr, base, c.other, c.distance), c.expected) << c.what;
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
