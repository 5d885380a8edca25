// The report module's end: when it goes away (unloaded, or the program ends
// with it loaded) without a run end, the database-export module that a run
// left loaded is freed; the user's custom module is not its to free.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "QuorvelExport/Forwarding.h"
#include "platform/ModuleLoader.h"
#include "tests/support/TestSupport.h"

namespace {

// Set in the child process before it ends: where to write what it found
// (plain characters, which outlast every static object).
char g_unloadReport[4096] = {};

// Runs after every static object of the program is gone (it is registered
// before any of them), so it sees what the module's end left loaded.
void ReportWhatStaysLoaded() {
    if (g_unloadReport[0] == '\0') return;
    void* still = ::dlopen(QV_DATABASE_EXPORT_STANDIN, RTLD_NOW | RTLD_NOLOAD);
    if (std::FILE* f = std::fopen(g_unloadReport, "wb")) {
        std::fputs(still != nullptr ? "still loaded" : "freed", f);
        std::fclose(f);
    }
}

__attribute__((constructor(101))) void RegisterUnloadReport() { std::atexit(ReportWhatStaysLoaded); }

TEST(ModuleUnload, TheDatabaseExportModuleIsFreedWhenTheModuleGoesAway) {
    const std::string report = (qvtest::MakeTempDir("unload") / "report.txt").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A run bound the database-export module and never reached its end.
        qx::ModuleState& s = qx::State();
        s.Database.Handle = LoadModuleByName(QV_DATABASE_EXPORT_STANDIN);
        if (s.Database.Handle == nullptr) ::_exit(3);
        std::snprintf(g_unloadReport, sizeof g_unloadReport, "%s", report.c_str());
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the stand-in module did not load";
    EXPECT_EQ(qvtest::ReadFileBytes(report), "freed");
}

}  // namespace
