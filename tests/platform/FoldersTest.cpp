#include "platform/Folders.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Root() { return qvtest::TestRoot().string(); }

TEST(FoldersTest, EverythingLiesBelowTheTestRoot) {
    EXPECT_EQ(QuorvelRootFolder(), Root());
    struct Case { const char* name; const char* below; };
    const Case cases[] = {
        {"Personal", "/Personal"},
        {"AppData", "/AppData"},
        {"Local AppData", "/Local AppData"},
        {"Common Documents", "/Common Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = GetShellFolder(c.name);
        EXPECT_EQ(folder, Root() + c.below);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_EQ(SharedLockFolder().rfind(Root() + "/", 0), 0u);
    EXPECT_TRUE(fs::is_directory(SharedLockFolder()));
    EXPECT_EQ(MachineSettingsFolder().rfind(Root() + "/", 0), 0u);
}

TEST(FoldersTest, UnknownShellFolderIsEmpty) {
    for (const char* name : {"", "Desktop", "personal", "Common AppData"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetShellFolder(name), "");
    }
}

TEST(FoldersTest, RootVariableIsNormalised) {
    const std::string saved = Root();
    setenv("QUORVEL_ROOT", (saved + "//").c_str(), 1);
    EXPECT_EQ(QuorvelRootFolder(), saved);
    setenv("QUORVEL_ROOT", saved.c_str(), 1);
}

TEST(FoldersTest, MapsWindowsPaths) {
    struct Case { const char* in; std::string out; };
    const Case cases[] = {
        {"C:\\QuorvelInfo\\Debug.txt", Root() + "/drive_c/QuorvelInfo/Debug.txt"},
        {"C:\\QuorvelFixedDatabases\\Results", Root() + "/drive_c/QuorvelFixedDatabases/Results"},
        {"c:/QuorvelInfo", Root() + "/drive_c/QuorvelInfo"},
        {"D:\\Data\\x.qvd", Root() + "/drive_d/Data/x.qvd"},
        {"C:", Root() + "/drive_c"},
        {"C:rel\\f", Root() + "/drive_c/rel/f"},
        {"Work\\sub\\f.bin", "Work/sub/f.bin"},
        {"/already/posix", "/already/posix"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MapWindowsPath(c.in), c.out);
    }
}

TEST(FoldersTest, MappingCreatesNothing) {
    // The debug log relies on its folder being absent until someone makes it.
    const std::string p = MapWindowsPath("C:\\QuorvelInfo\\Debug.txt");
    EXPECT_FALSE(fs::exists(fs::path(p).parent_path()));
}

TEST(FoldersTest, ProgramAndPluginFolders) {
    const std::string program = GetProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(fs::exists(program + "/qv_platform_tests"));
    EXPECT_EQ(GetPluginFolder(), program + "/plugins");
}

}  // namespace
