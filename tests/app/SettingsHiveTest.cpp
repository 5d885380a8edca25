#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <string>
#include <vector>

#include "app/SettingsHive.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test opens a new hive below its own root and reads it back with the
// sqlite3 program, so what is checked is the file, not our reading of it.
class SettingsHive : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUORVEL_ROOT", qvtest::MakeTempDir("hive").c_str(), 1);
        SettingsHiveSqliteLibrary = "libsqlite3.so.0";
        ASSERT_NE(OpenSettingsHive(1), nullptr);
    }
    void TearDown() override {
        CloseSettingsHive();
        setenv("QUORVEL_ROOT", qvtest::TestRoot().c_str(), 1);
    }

    static std::string Sql(const std::string& command) {
        const std::string line = "/usr/bin/sqlite3 '" + SettingsHivePath() + "' \"" + command + "\" 2>&1";
        std::string out;
        if (std::FILE* p = popen(line.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }
};

constexpr const char* kOptionsParts =
    "SK001 = 'Software' AND SK002 = 'Ostrand Solutions Apps_x64' AND SK003 = 'Ostrand Solutions Quorvel' AND "
    "SK004 = 'Options'";

TEST_F(SettingsHive, ANewFileHasTheElevenTables) {
    std::string expected;
    for (int n = 0; n <= 10; ++n) expected += SettingsHiveCreateStatement(n) + "\n";
    EXPECT_EQ(Sql(".schema"), expected);
    EXPECT_EQ(SettingsHiveCreateStatement(0),
              "CREATE TABLE Level000 (User TEXT,ValueName TEXT,ValueType INT,INTValue INT,REALValue REAL,"
              "STRValue TEXT,BLOBValue BLOB);");
    EXPECT_EQ(SettingsHiveCreateStatement(2),
              "CREATE TABLE Level002 (User TEXT,SK001 TEXT,SK002 TEXT,ValueName TEXT,ValueType INT,INTValue INT,"
              "REALValue REAL,STRValue TEXT,BLOBValue BLOB);");
    // Opening an existing file creates nothing.
    CloseSettingsHive();
    ASSERT_NE(OpenSettingsHive(1), nullptr);
    EXPECT_EQ(Sql(".schema"), expected);
}

TEST_F(SettingsHive, SettingAnIntegerTwiceKeepsOneRow) {
    EXPECT_EQ(HiveSetInt("Options", "MeasureSystem", 5), 1);
    EXPECT_EQ(HiveSetInt("Options", "MeasureSystem", 7), 1);
    EXPECT_EQ(Sql(std::string("SELECT User IS NULL, ValueType, INTValue, REALValue IS NULL, STRValue IS NULL FROM "
                              "Level004 WHERE ") + kOptionsParts + " AND ValueName = 'MeasureSystem'"),
              "1|0|7|1|1\n");
    EXPECT_EQ(HiveGetInt("Options", "MeasureSystem", -1), 7);
    EXPECT_EQ(HiveGetString("Options", "MeasureSystem", "default"), "default");
}

TEST_F(SettingsHive, TextOverAnIntegerChangesTheType) {
    HiveSetInt("Options", "ExportDll", 3);
    EXPECT_EQ(HiveSetString("Options", "ExportDll", "QVStdReportFast_x64.dll"), 1);
    EXPECT_EQ(Sql("SELECT ValueType, INTValue IS NULL, STRValue FROM Level004 WHERE ValueName = 'ExportDll'"),
              "2|1|QVStdReportFast_x64.dll\n");
    EXPECT_EQ(HiveGetInt("Options", "ExportDll", -1), -1);
    EXPECT_EQ(HiveGetString("Options", "ExportDll", ""), "QVStdReportFast_x64.dll");
}

TEST_F(SettingsHive, QuotesInTextsNamesUsersAndKeysRoundTrip) {
    const std::string text = "O'Brien's \"north\" tract; DROP TABLE Level004; --";
    EXPECT_EQ(HiveSetString("Crew's notes", "Cruiser's name", text.c_str(), "d'Arcy"), 1);
    EXPECT_EQ(HiveGetString("Crew's notes", "Cruiser's name", "", "d'Arcy"), text);
    // Another user, and no user, see nothing.
    EXPECT_EQ(HiveGetString("Crew's notes", "Cruiser's name", "none"), "none");
    EXPECT_EQ(Sql("SELECT User, SK004, STRValue FROM Level004"), "d'Arcy|Crew's notes|" + text + "\n");
}

TEST_F(SettingsHive, BytesAndRealsKeepTheirTypes) {
    const unsigned char bytes[] = {0x00, 0xFF, 0x27, 0x3C};
    EXPECT_EQ(HiveSetBinary("Options", "Window", bytes, 4), 1);
    std::vector<unsigned char> out;
    EXPECT_EQ(HiveGetBinary("Options", "Window", &out), 1);
    EXPECT_EQ(out, std::vector<unsigned char>(bytes, bytes + 4));
    EXPECT_EQ(Sql("SELECT ValueType, hex(BLOBValue) FROM Level004 WHERE ValueName = 'Window'"), "3|00FF273C\n");

    const double area = 12.5;
    EXPECT_EQ(HiveInsertValue("", "HKLM\\Software\\Area", "Acres", &area, 1, 8), 1);
    HiveValue value;
    EXPECT_EQ(HiveQueryValue("", "Software\\Area", "Acres", &value), 1);
    EXPECT_EQ(value.type, 1);
    EXPECT_DOUBLE_EQ(value.real, 12.5);
    // A real keeps every digit: printed with six decimals it would come back
    // as 2.718282, and a tiny factor as 0.
    for (const double exact : {2.718281828459045, 1.0e-7}) {
        EXPECT_EQ(HiveUpdateValue("", "Software\\Area", "Acres", &exact, 1, 8), 1);
        EXPECT_EQ(HiveQueryValue("", "Software\\Area", "Acres", &value), 1);
        EXPECT_EQ(value.real, exact);
    }
    // An unknown kind or size stores nothing.
    EXPECT_EQ(HiveUpdateValue("", "Software\\Area", "Acres", &area, 1, 2), 0);
    EXPECT_EQ(HiveUpdateValue("", "Software\\Area", "Acres", &area, 4, 8), 0);
    EXPECT_EQ(HiveSetString("Options", "Nothing", nullptr), 0);
}

TEST_F(SettingsHive, DeleteRemovesTheRowsOfOneName) {
    HiveSetInt("Options", "A", 1);
    HiveSetInt("Options", "B", 2);
    EXPECT_EQ(HiveDeleteValue("", HiveKeyPrefix + "\\Options", "  A "), 1);
    EXPECT_EQ(HiveGetInt("Options", "A", -1), -1);
    EXPECT_EQ(HiveGetInt("Options", "B", -1), 2);
}

TEST_F(SettingsHive, KeyPathsSplitAtBackslashes) {
    std::vector<std::string> parts;
    EXPECT_EQ(ParseHiveKeyPath("  HKEY_CURRENT_USER\\Software\\\\x\\ ", parts, 1), 1);
    EXPECT_EQ(parts, (std::vector<std::string>{"Software", "", "x"}));
    EXPECT_EQ(ParseHiveKeyPath("hkcu\\a", parts, 0), 1);
    EXPECT_EQ(parts, (std::vector<std::string>{"hkcu", "a"}));
    EXPECT_EQ(ParseHiveKeyPath("   ", parts, 1), 0);
}

TEST_F(SettingsHive, AnElevenPartKeyAddressesNoTable) {
    const std::string eightParts = "a\\b\\c\\d\\e\\f\\g\\h";
    EXPECT_EQ(HiveSetInt(eightParts, "X", 1), 0);
    EXPECT_EQ(HiveGetInt(eightParts, "X", 42), 42);
    EXPECT_EQ(HiveDeleteValue("", HiveKeyPrefix + "\\" + eightParts, "X"), 0);
    // Seven parts (ten with the prefix) still work.
    EXPECT_EQ(HiveSetInt("a\\b\\c\\d\\e\\f\\g", "X", 1), 1);
    EXPECT_EQ(Sql("SELECT count(*) FROM Level010"), "1\n");
}

TEST_F(SettingsHive, AClosedHiveFailsEveryOperation) {
    CloseSettingsHive();
    EXPECT_EQ(HiveSetInt("Options", "A", 1), 0);
    EXPECT_EQ(HiveGetInt("Options", "A", 9), 9);
    std::vector<unsigned char> out;
    EXPECT_EQ(HiveGetBinary("Options", "A", &out), 0);
}

// The hive is changed where it stands, so the file keeps its identity; a hive
// made read-only is read but never written; one planted as a link is not
// opened, and the file it names keeps its bytes.
TEST_F(SettingsHive, ALinkIsNotOpenedAndAReadOnlyHiveIsOnlyRead) {
    namespace fs = std::filesystem;
    const fs::path path = SettingsHivePath();
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(HiveSetInt("Options", "Kept", 3), 1);
    CloseSettingsHive();
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ::chmod(path.c_str(), 0444);
    const std::string bytes = qvtest::ReadFileBytes(path);
    ASSERT_NE(OpenSettingsHive(1), nullptr);
    EXPECT_EQ(HiveGetInt("Options", "Kept", -1), 3);
    EXPECT_EQ(HiveSetInt("Options", "Kept", 4), 0);
    CloseSettingsHive();
    EXPECT_EQ(qvtest::ReadFileBytes(path), bytes);
    ::chmod(path.c_str(), 0644);

    const fs::path other = qvtest::MakeTempDir("hive-elsewhere") / "other.db";
    fs::rename(path, other);
    fs::create_symlink(other, path);
    qvtest::RecordingPresenter presenter;
    EXPECT_EQ(OpenSettingsHive(1), nullptr);
    EXPECT_NE(presenter.LastText().find(path.string()), std::string::npos);
    EXPECT_EQ(qvtest::ReadFileBytes(other), bytes);
    EXPECT_TRUE(fs::is_symlink(path));
    fs::remove(path);
    fs::remove(other);
    // The fixture's hive is made anew for the next test.
    ASSERT_NE(OpenSettingsHive(1), nullptr);
}

}  // namespace
