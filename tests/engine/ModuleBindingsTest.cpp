#include "engine/ModuleBindings.h"

#include "engine/CruiseCalc.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const std::string kModules = QV_ENGINE_TEST_MODULES;

std::string Module(const std::string& folder, const std::string& name) { return kModules + "/" + folder + "/" + name; }

// Whether the shared object of a module file is still mapped into the process.
bool IsLoaded(const std::string& folder, const std::string& name) {
    const std::string file = kModules + "/" + folder + "/" + name + ".so";
    void* h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) ::dlclose(h);
    return h != nullptr;
}

class ModuleBindingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        UnbindGrowthAndCustomProcedureModules();
        UnbindErrorAndDialogModules();
    }
};

TEST_F(ModuleBindingsTest, CustomProcedurePairIsBoundTogetherAndTheHeightEntryAlone) {
    EXPECT_EQ(BindCustomProcedureModule(Module("proc_full", "QvTestProcedure.dll")), 1);
    ASSERT_NE(CustomProcedureModule.QVCustomProcedure, nullptr);
    EXPECT_EQ(CustomProcedureModule.QVCustomProcedureID(-1, 9, "", nullptr), 9);
    EXPECT_EQ(CustomProcedureModule.QVCustomProcedureHT(-1, 0, nullptr), 77.5f);

    // Only the height entry: the module stays loaded for height solving,
    // while the general procedure stays unavailable.
    EXPECT_EQ(BindCustomProcedureModule(Module("proc_ht_only", "QvTestProcedure.dll")), 0);
    EXPECT_NE(CustomProcedureModule.Module, nullptr);
    EXPECT_NE(CustomProcedureModule.QVCustomProcedureHT, nullptr);
    EXPECT_EQ(CustomProcedureModule.QVCustomProcedure, nullptr);
    EXPECT_EQ(CustomProcedureModule.QVCustomProcedureID, nullptr);
    EXPECT_TRUE(IsLoaded("proc_ht_only", "QvTestProcedure"));

    // Half a pair is not bound either.
    EXPECT_EQ(BindCustomProcedureModule(Module("proc_no_id", "QvTestProcedure.dll")), 0);
    EXPECT_EQ(CustomProcedureModule.QVCustomProcedure, nullptr);
    EXPECT_EQ(CustomProcedureModule.QVCustomProcedureHT, nullptr);

    EXPECT_EQ(BindCustomProcedureModule(Module("nowhere", "QvTestProcedure.dll")), 0);
    EXPECT_EQ(CustomProcedureModule.Module, nullptr);
}

TEST_F(ModuleBindingsTest, GrowthModuleStaysLoadedWithoutItsPair) {
    EXPECT_EQ(BindGrowthProcedureModule(Module("proc_full", "QvTestProcedure.dll")), 1);
    EXPECT_EQ(GrowthProcedureModule.QVCustomProcedure(1, 0, nullptr, nullptr), 101);
    EXPECT_EQ(BindGrowthProcedureModule(Module("proc_no_id", "QvTestProcedure.dll")), 0);
    EXPECT_NE(GrowthProcedureModule.Module, nullptr);
    EXPECT_EQ(GrowthProcedureModule.QVCustomProcedure, nullptr);
}

TEST_F(ModuleBindingsTest, SetupAndRunModulesNeedBothEntries) {
    struct Case {
        int (*bind)(const std::string&);
        std::string folder;
        std::string name;
        int bound;
    };
    const Case cases[] = {
        {BindCustomDialogModule, "dialog_full", "QvTestDialog", 1},
        {BindCustomDialogModule, "dialog_setup_only", "QvTestDialog", 0},
        {BindCustomErrorModule, "error_full", "QvTestError", 1},
        {BindCustomErrorModule, "dialog_full", "QvTestDialog", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(c.bind(Module(c.folder, c.name + ".dll")), c.bound);
        EXPECT_EQ(IsLoaded(c.folder, c.name), c.bound == 1);
        UnbindErrorAndDialogModules();
    }
    ASSERT_EQ(BindCustomDialogModule(Module("dialog_full", "QvTestDialog.dll")), 1);
    EXPECT_EQ(CustomDialogModule.QVCustomDialogProcedureSetup(nullptr), 16);
    EXPECT_EQ(BindCustomDialogModule(Module("dialog_setup_only", "QvTestDialog.dll")), 0);
    EXPECT_EQ(CustomDialogModule.Module, nullptr);
    EXPECT_EQ(CustomDialogModule.QVCustomDialogProcedureSetup, nullptr);
}

TEST_F(ModuleBindingsTest, RebindingFreesTheModuleItReplaces) {
    ASSERT_EQ(BindCustomDialogModule(Module("dialog_full", "QvTestDialog.dll")), 1);
    ASSERT_TRUE(IsLoaded("dialog_full", "QvTestDialog"));
    BindCustomDialogModule(Module("nowhere", "QvTestDialog.dll"));
    EXPECT_FALSE(IsLoaded("dialog_full", "QvTestDialog"));

    ASSERT_EQ(BindCustomProcedureModule(Module("proc_full", "QvTestProcedure.dll")), 1);
    BindCustomProcedureModule(Module("proc_ht_only", "QvTestProcedure.dll"));
    EXPECT_FALSE(IsLoaded("proc_full", "QvTestProcedure"));
    EXPECT_TRUE(IsLoaded("proc_ht_only", "QvTestProcedure"));
    UnbindGrowthAndCustomProcedureModules();
    EXPECT_FALSE(IsLoaded("proc_ht_only", "QvTestProcedure"));
}

TEST_F(ModuleBindingsTest, ComputationObjectGetsTheBoundEntries) {
    CCruiseCalc unbound;
    HandBoundModuleEntries(unbound);
    EXPECT_EQ(unbound.CustomProcedureEntry, nullptr);
    EXPECT_EQ(unbound.GrowthProcedureEntry, nullptr);

    ASSERT_EQ(BindCustomProcedureModule(Module("proc_ht_only", "QvTestProcedure.dll")), 0);
    ASSERT_EQ(BindGrowthProcedureModule(Module("proc_full", "QvTestProcedure.dll")), 1);
    CCruiseCalc calc;
    HandBoundModuleEntries(calc);
    EXPECT_EQ(calc.CustomProcedureHTEntry, CustomProcedureModule.QVCustomProcedureHT);
    EXPECT_EQ(calc.CustomProcedureEntry, nullptr);
    EXPECT_EQ(calc.CustomProcedureIdEntry, nullptr);
    EXPECT_EQ(calc.GrowthProcedureEntry, GrowthProcedureModule.QVCustomProcedure);
}

}  // namespace
