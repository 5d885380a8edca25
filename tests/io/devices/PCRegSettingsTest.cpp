#include "io/devices/PCRegSettings.h"

#include "platform/SettingsStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kDesktopKey =
    "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\";
const std::string kDeviceKey =
    "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel WinCE\\";

class PCRegTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove(CSettingsStore(SettingsScope::User).FilePath()); }
    void TearDown() override { fs::remove(CSettingsStore(SettingsScope::User).FilePath()); }
    CSettingsStore desktop{SettingsScope::User};
    CSettingsStore device{SettingsScope::User, kDeviceProfile};
};

TEST_F(PCRegTest, NoSettingsGiveTheSignatureAloneAndAnEmptyScript) {
    const std::string text = BuildPCRegText();
    EXPECT_EQ(text, std::string(kPCRegSignature) + "\r\n");
    EXPECT_EQ(RegistryScriptFromPCReg(text), "");
}

TEST_F(PCRegTest, RestorableValuesAreWrittenPerSectionInKeyOrder) {
    desktop.WriteString("Options", "QuickGrade", "007");  // leading zero: a text, not a number
    desktop.WriteInt("Options", "MaxLogs", 26);
    desktop.WriteInt("Options", "QVColumns", -1);
    desktop.WriteString("Options", "LastStrataName", "C:\\Data");
    desktop.WriteInt("Options", "Count", 26);
    desktop.WriteString("Options", "documentroot", "/home/x");
    desktop.WriteString("Window size", "Rect", "0000 0000 0100 0100");
    desktop.WriteInt("Window size", "ShowPrdDL", 1);
    // The settings lock never travels: no hash to guess at, no lock to lift.
    desktop.WriteString("Window size", "LockPW", "pbkdf2$secret");
    desktop.WriteInt("Window size", "IsLocked", 1);
    desktop.WriteInt("Window size", "LockLevel", 2);
    desktop.WriteBinary("Options", "QVColumnOrder", {1, 2, 3});
    device.WriteString("Options", "LastPlotIDName", "say \"hi\"");
    device.WriteString("Settings", "Quote", "not on the list");

    const std::string text = BuildPCRegText();
    const std::string expected = std::string(kPCRegSignature) + "\r\n" +
                                 kDesktopKey + "Options]\r\n" +
                                 "\"LastStrataName\"=\"C:\\\\Data\"\r\n"
                                 "\"MaxLogs\"=dword:0000001a\r\n"
                                 "\"QVColumns\"=dword:ffffffff\r\n"
                                 "\"QuickGrade\"=\"007\"\r\n" +
                                 kDesktopKey + "Window size]\r\n" +
                                 "\"ShowPrdDL\"=dword:00000001\r\n" +
                                 kDeviceKey + "Options]\r\n" +
                                 "\"LastPlotIDName\"=\"say \"hi\"\"\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(RegistryScriptFromPCReg(text), expected.substr(expected.find('\n') + 1));
}

TEST_F(PCRegTest, AnOverlongTextIsSkippedAloneAndTheUploadSettingsStayHome) {
    desktop.WriteString("Options", "QuickGrade", "first");
    desktop.WriteString("Options", "LastStrataName", std::string(1024, 'x'));
    desktop.WriteString("Options", "LastPlotIDName", std::string(1023, 'y'));
    desktop.WriteString("Options", "MaxLogs", "9999");  // above the list's range
    desktop.WriteString("Window size", "IPAddress", "host;80;user;secret;No;C:\\R;cgi-bin;m.exe;21;0");
    const std::string text = BuildPCRegText();
    EXPECT_NE(text.find("\"QuickGrade\"=\"first\""), std::string::npos);
    EXPECT_EQ(text.find("LastStrataName"), std::string::npos);
    EXPECT_NE(text.find("\"LastPlotIDName\"=\"" + std::string(1023, 'y') + "\""), std::string::npos);
    EXPECT_EQ(text.find("MaxLogs"), std::string::npos);
    EXPECT_EQ(text.find("IPAddress"), std::string::npos);
    EXPECT_EQ(text.find("host"), std::string::npos);
    EXPECT_EQ(text.find("Window size"), std::string::npos);
}

TEST_F(PCRegTest, ExportWritesTheFileAndFailsBelowARegularFile) {
    desktop.WriteInt("Options", "MaxLogs", 26);
    const fs::path folder = qvtest::MakeTempDir("pcreg");
    ASSERT_EQ(ExportRegistryToPCReg(folder.string()), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(folder / kPCRegFileName), BuildPCRegText());
    qvtest::WriteFileBytes(folder / "plain", "x");
    EXPECT_EQ(ExportRegistryToPCReg((folder / "plain" / "below").string()), 0);
}

TEST_F(PCRegTest, ReaderFillsTheTableAndLookupConvertsNumbers) {
    const fs::path file = qvtest::MakeTempDir("pcreg") / "in.PCReg";
    qvtest::WriteFileBytes(file, std::string(kPCRegSignature) + "\r\n" +
                                     "\"Orphan\"=\"before any section\"\r\n" +
                                     kDesktopKey + "Options]\r\n" +
                                     "\"Path\"=\"C:\\\\Data\"\r\n"
                                     "\"Count\"=dword:0000001a\r\n"
                                     "\"Big\"=dword:80000000\r\n"
                                     "\"Empty\"=\"\"\r\n"
                                     "\"Bin\"=hex:01,02\r\n" +
                                     kDeviceKey + "Options]\n" +
                                     "\"Count\"=dword:00000003\n"
                                     "[NoBackslash]\r\n"
                                     "\"X\"=\"1\"\r\n");
    PCRegValueTable table;
    ASSERT_EQ(ReadPCRegFile(file.string(), table), 1);
    EXPECT_EQ(table.sections, (std::vector<std::string>{"DT-Options", "CE-Options", "DT-"}));
    ASSERT_EQ(table.names, (std::vector<std::string>{"Path", "Count", "Big", "Count", "X"}));
    EXPECT_EQ(table.texts[0], "C:\\\\Data");  // doubled backslashes stay doubled
    EXPECT_EQ(table.texts[1], "0x0000001a");
    EXPECT_EQ(table.kinds[1], 1);

    std::string text;
    std::int32_t number = 0;
    EXPECT_EQ(LookupPCRegValue(table, 0, "Options", "Count", &text, &number), 1);
    EXPECT_EQ(number, 26);
    EXPECT_EQ(LookupPCRegValue(table, 1, "Options", "Count", &text, &number), 1);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(LookupPCRegValue(table, 0, "Options", "Big", &text, &number), 1);
    EXPECT_EQ(number, 2147483647);
    EXPECT_EQ(LookupPCRegValue(table, 0, "Options", "Path", &text, &number), 0);
    EXPECT_EQ(text, "C:\\\\Data");
    EXPECT_EQ(LookupPCRegValue(table, 0, "Options", "Empty", &text, &number), -1);
    EXPECT_EQ(LookupPCRegValue(table, 0, "Settings", "Count", &text, &number), -1);

    EXPECT_EQ(ReadPCRegFile((file.parent_path() / "missing").string(), table), 0);
    EXPECT_EQ(table.names.size(), 5u);  // left as it was
}

}  // namespace
