#include "tests/support/TestSupport.h"

#include "core/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <unistd.h>

// Under LeakSanitizer, fontconfig's configuration parser (reached through Qt's
// font database on the first text layout) leaves two blocks behind for the
// life of the process. That is a system library's one-off allocation, not a
// leak of ours, so the leak check skips it and stays strict for our code.
// Every test program links this file for its main, so the hook reaches all of
// them; only the sanitizer runtime calls it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qvtest {
namespace {
std::filesystem::path g_root;
}

const std::filesystem::path& TestRoot() { return g_root; }

std::filesystem::path MakeTempDir(const std::string& hint) {
    static std::atomic<int> counter{0};
    auto p = g_root / (hint + "_" + std::to_string(counter++));
    std::filesystem::create_directories(p);
    return p;
}

std::string ReadFileBytes(const std::filesystem::path& p) {
    // In blocks: a character at a time costs tens of milliseconds a megabyte.
    std::string bytes;
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RunCommand(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string RunPython(const std::string& script, const std::filesystem::path& file) {
    const auto scriptPath = MakeTempDir("py") / "readback.py";
    std::ofstream(scriptPath) << script;
    const std::string argument = file.empty() ? std::string() : " '" + file.string() + "'";
    return RunCommand("/usr/bin/python3 '" + scriptPath.string() + "'" + argument + " 2>&1");
}

}  // namespace qvtest

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);

    // Every test process works below a fresh root, never in the user's folders.
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 2;
    qvtest::g_root = tmpl;
    setenv("QUORVEL_ROOT", tmpl.c_str(), 1);
    // What follows the home folder (Qt's file dialog history in
    // QtProject.conf, caches, a user's ODBC sources) stays below the root as
    // well, and so do the programs a test starts.
    const std::pair<const char*, const char*> homes[] = {{"HOME", "home"},
                                                         {"XDG_CONFIG_HOME", "home/.config"},
                                                         {"XDG_DATA_HOME", "home/.local/share"},
                                                         {"XDG_CACHE_HOME", "home/.cache"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [name, folder] : homes) {
        const std::filesystem::path path = qvtest::g_root / folder;
        std::filesystem::create_directories(path);
        setenv(name, path.c_str(), 1);
    }
    std::filesystem::permissions(qvtest::g_root / "runtime", std::filesystem::perms::owner_all);
    // A document made without the test's own instance folders keeps its
    // scratch files below this process's root too, never in a folder that
    // tests running beside it share.
    AppDataProgramFolder = (qvtest::g_root / "QuorvelPC").string();
    HandheldAppDataProgramFolder = (qvtest::g_root / "QuorvelCE").string();
    std::filesystem::create_directories(qvtest::g_root / "QuorvelPC" / "Work");
    std::filesystem::create_directories(qvtest::g_root / "QuorvelCE" / "Work");

    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (!std::getenv("QV_KEEP_TEST_ROOT")) std::filesystem::remove_all(qvtest::g_root, ec);
    return rc;
}
