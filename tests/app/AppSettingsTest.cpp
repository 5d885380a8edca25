#include <gtest/gtest.h>

#include "app/QuorvelApp.h"
#include "core/ProgramGlobals.h"
#include "tests/support/TestSupport.h"

namespace {

// Every test runs below its own root, so the stores start empty.
class AppSettings : public ::testing::Test {
protected:
    void SetUp() override { setenv("QUORVEL_ROOT", qvtest::MakeTempDir("settings").c_str(), 1); }
    void TearDown() override {
        RunMode = 0;
        setenv("QUORVEL_ROOT", qvtest::TestRoot().c_str(), 1);
    }
};

TEST_F(AppSettings, UserAndMachineStoresStayApart) {
    RunMode = 0;
    EXPECT_EQ(CQuorvelApp::WriteSettingInt("Options", "ExportMode", 4), 1);
    EXPECT_EQ(CQuorvelApp::WriteSettingString("Options", "ExportDll", "user.dll"), 1);
    RunMode = 1;
    EXPECT_EQ(CQuorvelApp::GetSettingInt("Options", "ExportMode", -1), -1);
    EXPECT_EQ(CQuorvelApp::GetSettingString("Options", "ExportDll", "none"), "none");
    EXPECT_EQ(CQuorvelApp::WriteSettingInt("Options", "ExportMode", 9), 1);
    RunMode = 2;  // the visible server shares the machine store
    EXPECT_EQ(CQuorvelApp::GetSettingInt("Options", "ExportMode", -1), 9);
    RunMode = 0;
    EXPECT_EQ(CQuorvelApp::GetSettingInt("Options", "ExportMode", -1), 4);
    EXPECT_EQ(CQuorvelApp::GetSettingString("Options", "ExportDll"), "user.dll");
}

TEST_F(AppSettings, AbsentValuesGiveTheDefaultAndBytesRoundTrip) {
    EXPECT_EQ(CQuorvelApp::GetSettingString("Options", "Nothing"), "");
    EXPECT_EQ(CQuorvelApp::GetSettingString("Options", "Nothing", "fallback"), "fallback");
    std::vector<unsigned char> out{1, 2};
    EXPECT_EQ(CQuorvelApp::GetSettingBinary("Options", "Blob", &out), 0);
    EXPECT_TRUE(out.empty());
    const unsigned char bytes[] = {0x00, 0xFF, 0x3C};
    EXPECT_EQ(CQuorvelApp::WriteSettingBinary("Options", "Blob", bytes, 3), 1);
    EXPECT_EQ(CQuorvelApp::GetSettingBinary("Options", "Blob", &out), 1);
    EXPECT_EQ(out, (std::vector<unsigned char>{0x00, 0xFF, 0x3C}));
}

TEST_F(AppSettings, ANullTextDeletesTheValueAndANullNameTheSection) {
    for (int mode : {0, 1}) {
        RunMode = mode;
        CQuorvelApp::WriteSettingString("Launch", "Slot1", "one");
        CQuorvelApp::WriteSettingString("Launch", "Slot2", "two");
        EXPECT_EQ(CQuorvelApp::WriteSettingString("Launch", "Slot1", nullptr), 1);
        EXPECT_EQ(CQuorvelApp::GetSettingString("Launch", "Slot1", "gone"), "gone") << mode;
        EXPECT_EQ(CQuorvelApp::GetSettingString("Launch", "Slot2"), "two") << mode;
        EXPECT_EQ(CQuorvelApp::WriteSettingString("Launch", nullptr, nullptr), 1);
        EXPECT_EQ(CQuorvelApp::GetSettingString("Launch", "Slot2", "gone"), "gone") << mode;
    }
}

TEST_F(AppSettings, TheMachineStoreKeepsASectionThatHoldsSubSections) {
    // Both server modes share the machine store, which refuses while a
    // sub-section is filed below the section and leaves it whole; once the
    // sub-section is gone the section goes too.
    for (int mode : {1, 2}) {
        RunMode = mode;
        ASSERT_EQ(CQuorvelApp::WriteSettingString("Jobs", "Last", "7"), 1);
        ASSERT_EQ(CQuorvelApp::WriteSettingString("Jobs\\Job7", "Source", "a.qvr"), 1);
        EXPECT_EQ(CQuorvelApp::WriteSettingString("Jobs", nullptr, nullptr), 0) << mode;
        EXPECT_EQ(CQuorvelApp::GetSettingString("Jobs", "Last", "gone"), "7") << mode;
        EXPECT_EQ(CQuorvelApp::GetSettingString("Jobs\\Job7", "Source", "gone"), "a.qvr") << mode;
        EXPECT_EQ(CQuorvelApp::WriteSettingString("Jobs\\Job7", nullptr, nullptr), 1) << mode;
        EXPECT_EQ(CQuorvelApp::WriteSettingString("Jobs", nullptr, nullptr), 1) << mode;
        EXPECT_EQ(CQuorvelApp::GetSettingString("Jobs", "Last", "gone"), "gone") << mode;
    }
}

TEST_F(AppSettings, AWriteThatCannotBeStoredReturnsZero) {
    // The store's folder below a regular file cannot be made.
    const auto root = qvtest::MakeTempDir("blocked");
    qvtest::WriteFileBytes(root / "file", "x");
    setenv("QUORVEL_ROOT", (root / "file").c_str(), 1);
    EXPECT_EQ(CQuorvelApp::WriteSettingInt("Options", "MeasureSystem", 1), 0);
    EXPECT_EQ(CQuorvelApp::GetSettingInt("Options", "MeasureSystem", 7), 7);
}

}  // namespace
