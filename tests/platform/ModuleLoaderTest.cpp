#include "platform/ModuleLoader.h"

#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using IdFn = int (*)();

// Loads a module, calls its id entry and frees it; -1 when it was not found.
int LoadedModuleId(const std::string& name) {
    void* m = LoadModuleByName(name);
    if (!m) return -1;
    auto fn = reinterpret_cast<IdFn>(GetModuleEntry(m, "QvTestModuleId"));
    const int id = fn ? fn() : -2;
    FreeModule(m);
    return id;
}

const std::string kElsewhere = QV_TEST_MODULE_ELSEWHERE_DIR;

TEST(ModuleLoaderTest, BareNamesResolveInProgramAndPluginFolders) {
    struct Case { const char* name; int id; };
    const Case cases[] = {
        {"QvTestPlugin.dll", 1},   // libQvTestPlugin.so in the plug-in folder
        {"QvTestPlugin.DLL", 1},
        {"QvTestPlugin", 1},
        {"qvtestplugin.dll", 1},   // names from settings may differ in case
        {"QvTestBeside.dll", 2},   // QvTestBeside.so beside the program
        {"libQvTestPlugin.so", 1},   // a .so name is taken as it stands
        {"NoSuchModule.dll", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadedModuleId(c.name), c.id);
    }
}

TEST(ModuleLoaderTest, BareNameIsNotSearchedElsewhere) {
    ASSERT_TRUE(fs::exists(kElsewhere + "/QvTestElsewhere.so"));
    const fs::path saved = fs::current_path();
    // Not even from the current folder, which the Windows search order would include.
    fs::current_path(kElsewhere);
    EXPECT_EQ(LoadModuleByName("QvTestElsewhere.dll"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_EQ(LoadedModuleId("./QvTestElsewhere.dll"), 3) << "an explicit relative path is honoured";
    fs::current_path(saved);
}

TEST(ModuleLoaderTest, ExplicitPathsAreHonoured) {
    EXPECT_EQ(LoadedModuleId(kElsewhere + "/QvTestElsewhere.dll"), 3);
    EXPECT_EQ(LoadedModuleId(kElsewhere + "/QvTestElsewhere.so"), 3);
    std::string windowsStyle = kElsewhere + "\\QvTestElsewhere.dll";
    EXPECT_EQ(LoadedModuleId(windowsStyle), 3);
    EXPECT_EQ(LoadedModuleId(kElsewhere + "/QvTestPlugin.dll"), -1);

    // A copy under its library name in a folder of the caller's choice.
    const fs::path dir = qvtest::MakeTempDir("mods");
    fs::copy_file(kElsewhere + "/QvTestElsewhere.so", dir / "libCustomCheck.so");
    EXPECT_EQ(LoadedModuleId((dir / "CustomCheck.dll").string()), 3);
}

TEST(ModuleLoaderTest, FailuresAreReported) {
    const fs::path dir = qvtest::MakeTempDir("bad");
    qvtest::WriteFileBytes(dir / "libBroken.so", "not a shared object");
    EXPECT_EQ(LoadModuleByName((dir / "Broken.dll").string()), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_EQ(LoadModuleByName(""), nullptr);

    void* m = LoadModuleByName("QvTestPlugin.dll");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetModuleEntry(m, "NoSuchEntry"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_EQ(GetModuleEntry(nullptr, "QvTestModuleId"), nullptr);
    FreeModule(m);
    FreeModule(nullptr);
}

TEST(ModuleLoaderTest, SystemLibrariesLoadBySoname) {
    void* libm = LoadSystemLibrary("libm.so.6");
    ASSERT_NE(libm, nullptr) << LastModuleError();
    auto cosine = reinterpret_cast<double (*)(double)>(GetModuleEntry(libm, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    FreeModule(libm);

    EXPECT_EQ(LoadSystemLibrary("libNoSuchLibraryQv.so.0"), nullptr);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_EQ(LoadSystemLibrary((kElsewhere + "/QvTestElsewhere.so").c_str()), nullptr);
    EXPECT_EQ(LoadSystemLibrary(""), nullptr);
}

}  // namespace
