#pragma once
// Registers the test machine's ODBC drivers under the names the program uses,
// in a private odbcinst.ini (ODBCSYSINI) with an empty private odbc.ini, so
// nothing is read from or written to the machine's own ODBC files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace qvtest {

inline std::string OdbcDriverLibrary(const char* file) {
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"}) {
        const std::filesystem::path p = std::filesystem::path(folder) / file;
        if (std::filesystem::exists(p)) return p.string();
    }
    return {};
}

// The SQLite 3 driver's library, empty when it is not installed.
inline std::string SqliteOdbcDriver() { return OdbcDriverLibrary("libsqlite3odbc.so"); }

// Writes the private driver list once per process and points unixODBC at it.
inline void UsePrivateOdbcDrivers() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path folder = MakeTempDir("odbcsys");
    std::ofstream inst(folder / "odbcinst.ini");
    auto add = [&](const char* name, const std::string& library) {
        if (!library.empty()) inst << "[" << name << "]\nDriver=" << library << "\nUsageCount=1\n\n";
    };
    add("SQLite3", SqliteOdbcDriver());
    add("PostgreSQL ANSI", OdbcDriverLibrary("psqlodbca.so"));
    add("MySQL ODBC 5.3 ANSI Driver", OdbcDriverLibrary("libmaodbc.so"));
    // No Access file can be made here: the Access route runs on the SQLite
    // driver under the Access name, and mdbtools is there for the files it reads.
    add("Microsoft Access Driver (*.mdb, *.accdb)", SqliteOdbcDriver());
    add("MDBTools", OdbcDriverLibrary("libmdbodbc.so"));
    inst.close();
    std::ofstream(folder / "odbc.ini").close();
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
}

// Writes a private driver list with the drivers of scripts/install-deps.sh
// under the names their Debian packages register (SQLite, SQLite3, MDBTools,
// PostgreSQL ANSI and Unicode, MariaDB Unicode): no driver answers to an
// Access name. unixODBC reads the list's folder once per process, so a test
// on this list runs in a process of its own (RunTestAlone) and calls this
// before anything opens a connection.
inline void UseInstalledOdbcDrivers() {
    const std::filesystem::path folder = MakeTempDir("odbcinstalled");
    std::ofstream inst(folder / "odbcinst.ini");
    auto add = [&](const char* name, const std::string& library) {
        if (!library.empty()) inst << "[" << name << "]\nDriver=" << library << "\nUsageCount=1\n\n";
    };
    add("SQLite", OdbcDriverLibrary("libsqliteodbc.so"));
    add("SQLite3", SqliteOdbcDriver());
    add("MDBTools", OdbcDriverLibrary("libmdbodbc.so"));
    add("PostgreSQL ANSI", OdbcDriverLibrary("psqlodbca.so"));
    add("PostgreSQL Unicode", OdbcDriverLibrary("psqlodbcw.so"));
    add("MariaDB Unicode", OdbcDriverLibrary("libmaodbc.so"));
    inst.close();
    std::ofstream(folder / "odbc.ini").close();
    setenv("ODBCSYSINI", folder.c_str(), 1);
    setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
}

}  // namespace qvtest
