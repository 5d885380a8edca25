#include "document/model/WayPoint.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/model/QuorvelDoc.h"

TEST(WayPointFilter, KindPositionAndTextDecide) {
    WayPointFilterSettings filter;
    WayPoint point;
    point.Reset(0, 5);
    EXPECT_EQ(point.Sequence, 5);
    struct Case {
        const char* what;
        int kind;
        double latitude;
        const char* note;
        int expected;
    };
    const Case cases[] = {
        {"empty, kind 3", 3, 0.0, "", 0},
        {"empty, kind 8", 8, 0.0, "", 1},
        {"only a note", 3, 0.0, "n", 1},
        {"a position", 3, 45.0, "", 1},
    };
    for (const Case& c : cases) {
        WayPoint p = point;
        p.Kind = static_cast<std::uint8_t>(c.kind);
        p.Latitude = c.latitude;
        p.Note = c.note;
        EXPECT_EQ(WayPointPassesFilter(filter, p), c.expected) << c.what;
    }

    WayPoint placed = point;
    placed.Latitude = 45.0;
    placed.Source = 1;
    placed.Kind = 2;
    placed.Visit = 3;
    filter.pass[1 * 70 + 2 * 5 + 3] = 0;
    EXPECT_EQ(WayPointPassesFilter(filter, placed), 0);

    // A boundary point with ring 20 and boundary 5 stays inside the table.
    WayPoint boundary;
    boundary.Reset(1, 0);
    EXPECT_EQ(boundary.List, 1);
    boundary.Kind = 20;
    boundary.Source = 5;
    boundary.Visit = 200;
    filter.pass[3 * 70 + 13 * 5 + 4] = 0;
    EXPECT_EQ(WayPointPassesFilter(filter, boundary), 0);
    filter.pass[3 * 70 + 13 * 5 + 4] = 1;
    EXPECT_EQ(WayPointPassesFilter(filter, boundary), 1);
}

TEST(WayPointNames, TablesOfTheIndexes) {
    EXPECT_EQ(WayPointNameTable(WayPointNames::Kind, false).size(), 14u);
    EXPECT_EQ(WayPointName(WayPointNames::Kind, true, 9), "9Station0");
    EXPECT_EQ(WayPointName(WayPointNames::Ring, false, 14), "1Main0");
    EXPECT_EQ(WayPointName(WayPointNames::Ring, false, 27), "9Hole0");
    EXPECT_EQ(WayPointName(WayPointNames::Visit, true, 3), "3Visted");
    EXPECT_EQ(WayPointName(WayPointNames::Source, false, 4), "");
}

// A new document holds the twelve name lists, short then long for each
// table in turn, and no way points.
TEST(WayPointNames, NewDocumentHoldsTheNameLists) {
    auto doc = std::make_unique<CQuorvelDoc>();
    const auto& lists = doc->WaypointNameLists;
    const std::size_t sizes[12] = {14, 14, 4, 4, 5, 5, 28, 28, 1, 1, 5, 5};
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(lists[k].size(), sizes[k]) << k;
    EXPECT_EQ(lists[0][1], "1Plt");
    EXPECT_EQ(lists[1][9], "9Station0");
    EXPECT_EQ(lists[3][2], "2ArcPad");
    EXPECT_EQ(lists[4][4], "4ReVed");
    EXPECT_EQ(lists[7][19], "1Hole0");
    EXPECT_EQ(lists[8][0], "0Bnd0");
    EXPECT_EQ(lists[9][0], "0Boundary0");
    EXPECT_EQ(lists[11][0], "0No-visit");
    EXPECT_TRUE(doc->TargetWaypoints.empty());
    EXPECT_TRUE(doc->VisitedWaypoints.empty());
}
