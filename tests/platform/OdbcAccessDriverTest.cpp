// Access connection strings reach the mdbtools driver when no driver of the
// Access name is registered, and stay as they are otherwise.
#include <gtest/gtest.h>

#include "platform/Odbc.h"

TEST(OdbcAccessDriver, MapsOnlyUnregisteredAccessNames) {
    const std::string access = "Driver=Microsoft Access Driver (*.mdb, *.accdb);DBQ=/d/x.accdb;UID=;PWD=";
    const std::string braced = "Driver={Microsoft Access Driver (*.mdb)};DBQ=/d/x.mdb";
    const std::string sqlite = "Driver=SQLite3;Database=/d/x.db";
    struct Case {
        const char* what;
        std::string connect;
        std::vector<std::string> registered;
        std::string expected;
    };
    const Case cases[] = {
        {"mapped", access, {"SQLite3", "MDBTools"}, "Driver=MDBTools;DBQ=/d/x.accdb;UID=;PWD="},
        {"braced name mapped", braced, {"MDBTools"}, "Driver=MDBTools;DBQ=/d/x.mdb"},
        {"registered Access name kept", access, {"Microsoft Access Driver (*.mdb, *.accdb)", "MDBTools"}, access},
        {"no mdbtools: kept", access, {"SQLite3"}, access},
        {"other drivers kept", sqlite, {"MDBTools"}, sqlite},
        {"no driver keyword", "DSN=Cruise;DBQ=/d/x.mdb", {"MDBTools"}, "DSN=Cruise;DBQ=/d/x.mdb"},
    };
    for (const Case& c : cases) EXPECT_EQ(MapAccessDriverName(c.connect, c.registered), c.expected) << c.what;
}
