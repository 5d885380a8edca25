#include "platform/SettingsStore.h"

#include "platform/UserFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string FileTextAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test starts from empty stores (the tests of one process share a root).
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (SettingsScope scope : {SettingsScope::User, SettingsScope::Machine}) {
            const std::string path = CSettingsStore(scope).FilePath();
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    }
};

class SettingsStoreScopes : public SettingsStoreTest,
                            public ::testing::WithParamInterface<SettingsScope> {};

TEST_P(SettingsStoreScopes, RoundTripsEveryKind) {
    CSettingsStore store(GetParam());
    // 8-bit text with the characters INI files treat specially.
    const std::string text = std::string("  a=b; \"c\" \\ \xE9\xFF #x ") + "\t";
    const std::vector<unsigned char> bytes = {0x00, 0x3C, 0xFF, 0x0A, 0x0D, 0x00};
    ASSERT_TRUE(store.WriteString("Options", "Text", text));
    ASSERT_TRUE(store.WriteInt("Options", "Negative", -2147483647 - 1));
    ASSERT_TRUE(store.WriteInt("Options", "Big", 2147483647));
    ASSERT_TRUE(store.WriteBinary("Window size", "Rect", bytes));
    ASSERT_TRUE(store.WriteString("Options", "Empty", ""));

    EXPECT_EQ(store.GetString("Options", "Text", "x"), text);
    EXPECT_EQ(store.GetInt("Options", "Negative", 0), -2147483647 - 1);
    EXPECT_EQ(store.GetInt("Options", "Big", 0), 2147483647);
    std::vector<unsigned char> back;
    ASSERT_TRUE(store.GetBinary("Window size", "Rect", back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(store.GetString("Options", "Empty", "default"), "");
}

TEST_P(SettingsStoreScopes, MissingValuesGiveDefaults) {
    CSettingsStore store(GetParam());
    ASSERT_TRUE(store.WriteString("Options", "Name", "abc"));
    EXPECT_EQ(store.GetString("Options", "Other", "dflt"), "dflt");
    EXPECT_EQ(store.GetString("NoSuchSection", "Name", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("Options", "Other", 17), 17);
    // A text that is not a number reads as the default, not as 0.
    EXPECT_EQ(store.GetInt("Options", "Name", 17), 17);
    std::vector<unsigned char> out = {1, 2};
    EXPECT_FALSE(store.GetBinary("Options", "Other", out));
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(BothScopes, SettingsStoreScopes,
                         ::testing::Values(SettingsScope::User, SettingsScope::Machine));

TEST_F(SettingsStoreTest, ScopesAreSeparateFilesBelowTheRoot) {
    CSettingsStore user(SettingsScope::User), machine(SettingsScope::Machine);
    ASSERT_TRUE(user.WriteInt("Options", "Metric", 1));
    EXPECT_EQ(machine.GetInt("Options", "Metric", -1), -1);
    ASSERT_TRUE(machine.WriteInt("Options", "Metric", 0));
    EXPECT_EQ(user.GetInt("Options", "Metric", -1), 1);
    EXPECT_NE(user.FilePath(), machine.FilePath());
    for (const std::string& p : {user.FilePath(), machine.FilePath()}) {
        EXPECT_EQ(p.rfind(qvtest::TestRoot().string() + "/", 0), 0u) << p;
        EXPECT_TRUE(fs::exists(p)) << p;
    }
}

// The user's file keeps the lock digest, the upload host and user and the
// database paths: under the usual umask it is still its owner's alone, also
// when an older version left it readable. The machine file of server runs
// keeps the umask's permissions.
TEST_F(SettingsStoreTest, TheUsersFileIsItsOwnersAlone) {
    const mode_t saved = ::umask(022);
    const auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    };
    CSettingsStore user(SettingsScope::User), machine(SettingsScope::Machine);
    ASSERT_TRUE(user.WriteString("Window size", "LockPW", "pbkdf2-sha256$100000$00$00"));
    ASSERT_TRUE(machine.WriteInt("Options", "Metric", 1));
    EXPECT_EQ(mode(user.FilePath()), 0600u);
    EXPECT_EQ(mode(machine.FilePath()), 0644u);
    fs::permissions(user.FilePath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::others_read);
    ASSERT_TRUE(user.WriteInt("Options", "Metric", 0));
    EXPECT_EQ(mode(user.FilePath()), 0600u);
    ::umask(saved);
}

TEST_F(SettingsStoreTest, RunModeChoosesScope) {
    EXPECT_EQ(CSettingsStore::ForRunMode(0).Scope(), SettingsScope::User);
    EXPECT_EQ(CSettingsStore::ForRunMode(1).Scope(), SettingsScope::Machine);
    EXPECT_EQ(CSettingsStore::ForRunMode(2).Scope(), SettingsScope::Machine);
    EXPECT_EQ(CSettingsStore::ForRunMode(0).Profile(), "Ostrand Solutions Quorvel");
}

TEST_F(SettingsStoreTest, NamesIgnoreCaseLikeTheRegistry) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteInt("Options", "MeasurementSystem", 1));
    EXPECT_EQ(store.GetInt("OPTIONS", "measurementsystem", 0), 1);
    ASSERT_TRUE(store.WriteInt("options", "MEASUREMENTSYSTEM", 0));
    EXPECT_EQ(store.GetInt("Options", "MeasurementSystem", 5), 0);
    EXPECT_EQ(store.ValueNames("Options"), std::vector<std::string>{"MeasurementSystem"});
}

// Rewrites the file as another instance would, to the same size, and sets
// its times back to what they were: within one tick of the file system's
// clock a rewrite gets the times of the write before it.
void RewriteKeepingTimes(const std::string& path, std::string text, std::size_t size) {
    if (text.size() < size) text += ";" + std::string(size - text.size() - 2, '-') + "\n";
    ASSERT_EQ(text.size(), size) << text;
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

// Another instance's writes reach the file behind this process's back: every
// read sees them, a change of one digit as much as a new value, a removed
// one, a new spelling of a section or the file gone, though each rewrite
// leaves the file's size and times as they were.
TEST_F(SettingsStoreTest, ReadsSeeAnotherInstancesWrites) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteInt("Options", "Units", 1));
    ASSERT_EQ(store.GetInt("Options", "Units", 0), 1);
    const std::string path = store.FilePath();
    const std::size_t size = 80;
    RewriteKeepingTimes(path, "[Ostrand%20Solutions%20Quorvel]\nOptions\\Units=1\n", size);
    ASSERT_EQ(store.GetInt("Options", "Units", 0), 1);
    struct Step {
        const char* file;
        int units;
        int extra;
    };
    const Step steps[] = {
        {"[Ostrand%20Solutions%20Quorvel]\nOptions\\Units=2\n", 2, -1},
        {"[Ostrand%20Solutions%20Quorvel]\nOptions\\Units=3\nOptions\\Extra=7\n", 3, 7},
        {"[Ostrand%20Solutions%20Quorvel]\nOptions\\Units=3\nOptions\\Extra=8\n", 3, 8},
        {"[Ostrand%20Solutions%20Quorvel]\nOPTIONS\\units=4\n", 4, -1},
        {"[Ostrand%20Solutions%20Quorvel]\n", 0, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        RewriteKeepingTimes(path, step.file, size);
        EXPECT_EQ(store.GetInt("Options", "Units", 0), step.units);
        EXPECT_EQ(store.GetInt("Options", "Extra", -1), step.extra);
    }
    fs::remove(path);
    EXPECT_EQ(store.GetInt("Options", "Units", 9), 9);
    ASSERT_TRUE(store.WriteInt("Options", "Units", 5));
    EXPECT_EQ(store.GetInt("options", "UNITS", 0), 5);
}

// A write of this process changes the file as it is now: a value another
// instance wrote just before, with the file's size and times left as they
// were, stays beside it.
TEST_F(SettingsStoreTest, AWriteKeepsWhatAnotherInstanceWroteJustBefore) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteInt("Options", "Units", 1));
    const std::string path = store.FilePath();
    const std::size_t size = 80;
    RewriteKeepingTimes(path, "[Ostrand%20Solutions%20Quorvel]\nOptions\\Units=1\n", size);
    ASSERT_EQ(store.GetInt("Options", "Units", 0), 1);
    RewriteKeepingTimes(path, "[Ostrand%20Solutions%20Quorvel]\nOptions\\Units=2\n", size);
    ASSERT_TRUE(store.WriteInt("Options", "Width", 640));
    EXPECT_NE(FileTextAt(path).find("Units=2"), std::string::npos) << FileTextAt(path);
    EXPECT_EQ(store.GetInt("Options", "Units", 0), 2);
    EXPECT_EQ(store.GetInt("Options", "Width", 0), 640);
}

TEST_F(SettingsStoreTest, SectionsNestAndNamesKeepSeparators) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteString("Reports\\Custom", "a/b\\c", "1"));
    ASSERT_TRUE(store.WriteString("Reports", "a", "2"));
    ASSERT_TRUE(store.WriteString("Reports", "", "default value"));
    EXPECT_EQ(store.GetString("Reports/Custom", "a/b\\c"), "1");
    EXPECT_EQ(store.GetString("Reports", "a/b\\c", "none"), "none");
    EXPECT_EQ(store.GetString("Reports", ""), "default value");
    EXPECT_EQ(store.ValueNames("Reports\\Custom"), std::vector<std::string>{"a/b\\c"});

    ASSERT_TRUE(store.DeleteSection("Reports\\Custom"));
    EXPECT_EQ(store.GetString("Reports\\Custom", "a/b\\c", "gone"), "gone");
    EXPECT_EQ(store.GetString("Reports", "a"), "2");
}

TEST_F(SettingsStoreTest, DeleteValue) {
    CSettingsStore store(SettingsScope::Machine);
    ASSERT_TRUE(store.WriteInt("Options", "A", 1));
    ASSERT_TRUE(store.WriteInt("Options", "B", 2));
    EXPECT_TRUE(store.DeleteValue("Options", "a"));
    EXPECT_EQ(store.GetInt("Options", "A", -1), -1);
    EXPECT_EQ(store.GetInt("Options", "B", -1), 2);
    EXPECT_TRUE(store.DeleteValue("Options", "NeverThere"));
}

TEST_F(SettingsStoreTest, ProfilesDoNotMix) {
    CSettingsStore quorvel(SettingsScope::User);
    CSettingsStore device(SettingsScope::User, "Ostrand Solutions Quorvel WinCE");
    ASSERT_TRUE(quorvel.WriteString("Options", "Unit", "pc"));
    ASSERT_TRUE(device.WriteString("Options", "Unit", "ce"));
    EXPECT_EQ(quorvel.GetString("Options", "Unit"), "pc");
    EXPECT_EQ(device.GetString("Options", "Unit"), "ce");
}

// The file as another process would read it now.
std::string FileText(const CSettingsStore& store) { return FileTextAt(store.FilePath()); }

TEST_F(SettingsStoreTest, ABatchWritesItsValuesOnceWhenItCloses) {
    CSettingsStore user(SettingsScope::User), machine(SettingsScope::Machine);
    user.WriteInt("Options", "Kept", 7);
    {
        const SettingsWriteBatch outer;
        {
            const SettingsWriteBatch inner;
            user.WriteInt("Options", "Width", 640);
            user.WriteString("Window size", "Rect", "0 0 640 480");
            machine.WriteInt("Options", "Jobs", 2);
        }
        EXPECT_EQ(FileText(user).find("Width"), std::string::npos) << "held until the last batch closes";
        EXPECT_EQ(FileText(machine).find("Jobs"), std::string::npos);
        // A read in between sees every write before it.
        EXPECT_EQ(user.GetInt("Options", "Width", 0), 640);
        user.DeleteValue("Options", "Kept");
        EXPECT_EQ(user.GetInt("Options", "Kept", 0), 0);
        user.WriteInt("Options", "Width", 800);
    }
    EXPECT_EQ(user.GetInt("Options", "Width", 0), 800);
    EXPECT_EQ(user.GetString("Window size", "Rect", ""), "0 0 640 480");
    EXPECT_EQ(machine.GetInt("Options", "Jobs", 0), 2);
    EXPECT_NE(FileText(user).find("800"), std::string::npos);
}

// The settings file is replaced whole by each write, so a write shows as a new file.
ino_t FileIdentity(const CSettingsStore& store) {
    struct stat st {};
    return ::stat(store.FilePath().c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(SettingsStoreTest, ValuesTheFileAlreadyHoldsAreNotWrittenAgain) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteInt("Options", "Width", 640));
    ASSERT_TRUE(store.WriteString("Window size", "Rect", "0 0 640 480"));
    ASSERT_TRUE(store.WriteBinary("Options", "Blob", {1, 0, 3}));
    const ino_t before = FileIdentity(store);
    ASSERT_NE(before, 0u);
    {
        const SettingsWriteBatch batch;
        EXPECT_TRUE(store.WriteInt("Options", "Width", 640));
        EXPECT_TRUE(store.WriteString("window size", "RECT", "0 0 640 480"));
        EXPECT_TRUE(store.WriteBinary("Options", "Blob", {1, 0, 3}));
        EXPECT_TRUE(store.WriteString("Options", "Width", "640"));  // the same text in the file
        EXPECT_TRUE(store.DeleteValue("Options", "Absent"));
        EXPECT_TRUE(store.DeleteSection("Nothing here"));
    }
    EXPECT_EQ(FileIdentity(store), before) << "nothing changed, nothing written";

    // Each of these changes what the file holds, and is written.
    struct Case {
        const char* what;
        std::function<bool()> write;
        std::function<bool()> landed;
    };
    const std::vector<Case> cases = {
        {"a new number", [&] { return store.WriteInt("Options", "Width", 800); },
         [&] { return store.GetInt("Options", "Width", 0) == 800; }},
        {"the same text as bytes", [&] { return store.WriteBinary("Window size", "Rect", {'0'}); },
         [&] { std::vector<unsigned char> b; return store.GetBinary("Window size", "Rect", b) && b.size() == 1; }},
        {"bytes that differ", [&] { return store.WriteBinary("Options", "Blob", {1, 0, 4}); },
         [&] { std::vector<unsigned char> b; return store.GetBinary("Options", "Blob", b) && b[2] == 4; }},
        {"a new value", [&] { return store.WriteString("Options", "Name", ""); },
         [&] { return store.ValueNames("Options").size() == 3; }},
        {"a removal", [&] { return store.DeleteValue("Options", "Name"); },
         [&] { return store.GetString("Options", "Name", "gone") == "gone"; }},
    };
    for (const Case& c : cases) {
        const ino_t last = FileIdentity(store);
        EXPECT_TRUE(c.write()) << c.what;
        EXPECT_NE(FileIdentity(store), last) << c.what;
        EXPECT_TRUE(c.landed()) << c.what;
    }
}

TEST_F(SettingsStoreTest, FailedWriteReportsFalse) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteInt("Options", "Kept", 3));
    // Put a folder where the settings file must be replaced: the write cannot succeed.
    const std::string path = store.FilePath();
    fs::remove(path);
    fs::create_directories(path + "/blocker");
    EXPECT_FALSE(store.WriteInt("Options", "New", 4));
    EXPECT_EQ(store.GetInt("Options", "New", -1), -1);
    // Once the file can be written again, the failed value does not come back with the next write.
    fs::remove_all(path);
    ASSERT_TRUE(store.WriteInt("Options", "Later", 5));
    EXPECT_EQ(store.GetInt("Options", "New", -1), -1);
    EXPECT_EQ(store.GetInt("Options", "Later", -1), 5);
}

// A settings file that is a link, or one made read-only, is never written:
// the write fails, the notice is told why, and the file stays as it was.
TEST_F(SettingsStoreTest, ALinkOrAReadOnlyFileIsRefusedAndToldOf) {
    CSettingsStore store(SettingsScope::User);
    ASSERT_TRUE(store.WriteInt("Options", "Kept", 3));
    const std::string path = store.FilePath();
    const std::string kept = FileTextAt(path);
    std::vector<UserFileResult> told;
    SetSettingsWriteFailureNotice([&](const UserFileResult& r) { told.push_back(r); });

    const fs::path other = qvtest::MakeTempDir("settings-elsewhere") / "other.ini";
    qvtest::WriteFileBytes(other, "[other]\n");
    fs::remove(path);
    fs::create_symlink(other, path);
    EXPECT_FALSE(store.WriteInt("Options", "New", 4));
    EXPECT_EQ(FileTextAt(other.string()), "[other]\n");
    EXPECT_TRUE(fs::is_symlink(path));
    fs::remove(path);

    qvtest::WriteFileBytes(path, kept);
    ::chmod(path.c_str(), 0444);
    EXPECT_FALSE(store.WriteInt("Options", "New", 4));
    EXPECT_EQ(FileTextAt(path), kept);
    SetSettingsWriteFailureNotice(nullptr);
    ::chmod(path.c_str(), 0600);

    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].status, UserFileStatus::Link);
    EXPECT_EQ(told[1].status, UserFileStatus::ReadOnly);
    EXPECT_EQ(told[1].target, path);
}

// ---------------------------------------------------------------------------
// Registry script import

std::string Utf16le(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

class RegImportTest : public SettingsStoreTest {
protected:
    std::string Write(const std::string& bytes) {
        const auto p = qvtest::MakeTempDir("reg") / "Quorvel.Reg";
        qvtest::WriteFileBytes(p, bytes);
        return p.string();
    }
    CSettingsStore store{SettingsScope::User};
};

TEST_F(RegImportTest, Version5Utf16TakesOnlyOurKeys) {
    const std::string script =
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Options]\r\n"
        "\"DocumentFolder\"=\"C:\\\\Data\\\\Cruises\\\\\"\r\n"
        "\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
        "\"Metric\"=dword:00000001\r\n"
        "\"AllBits\"=dword:ffffffff\r\n"
        "\"Blob\"=hex:01,02,ff,\\\r\n"
        "  00,3c\r\n"
        "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        "@=\"unnamed\"\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
        "\"Metric\"=dword:00000009\r\n"
        "\"Evil\"=\"cmd.exe\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64 Other\\Ostrand Solutions Quorvel\\Options]\r\n"
        "\"Metric\"=dword:00000007\r\n"
        "[HKEY_CLASSES_ROOT\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Options]\r\n"
        "\"Metric\"=dword:00000008\r\n"
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel WinCE\\Settings]\r\n"
        "\"Port\"=dword:0000000a\r\n";
    std::string error;
    int imported = -1, skipped = -1;
    ASSERT_TRUE(store.ImportRegFile(Write(Utf16le(script)), &error, &imported, &skipped)) << error;
    EXPECT_EQ(imported, 8);
    EXPECT_EQ(skipped, 4);

    EXPECT_EQ(store.GetString("Options", "DocumentFolder"), "C:\\Data\\Cruises\\");
    EXPECT_EQ(store.GetString("Options", "Quoted"), "say \"hi\"");
    EXPECT_EQ(store.GetInt("Options", "Metric", -1), 1);
    EXPECT_EQ(store.GetInt("Options", "AllBits", 0), -1);
    std::vector<unsigned char> blob;
    ASSERT_TRUE(store.GetBinary("Options", "Blob", blob));
    EXPECT_EQ(blob, (std::vector<unsigned char>{0x01, 0x02, 0xFF, 0x00, 0x3C}));
    EXPECT_EQ(store.GetString("Options", "Expand"), "%A%");
    EXPECT_EQ(store.GetString("Options", ""), "unnamed");
    EXPECT_EQ(store.GetString("Options", "Evil", "none"), "none");
    EXPECT_EQ(CSettingsStore(SettingsScope::User, "Ostrand Solutions Quorvel WinCE").GetInt("Settings", "Port", 0), 10);
}

TEST_F(RegImportTest, HeaderlessScriptAsPackagesCarryIt) {
    // The package's script is the settings export without its signature line:
    // backslashes doubled, inner quotes left as they are, CR LF line ends.
    const std::string script =
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Parameters]\r\n"
        "\"Title\"=\"a \"b\" c\\\\d\"\r\n"
        "\"Folder\"=\"x=hex\\\\\"\r\n"
        "\"MaxLogs\"=dword:00000008\r\n";
    std::string error;
    ASSERT_TRUE(store.ImportRegFile(Write(script), &error)) << error;
    EXPECT_EQ(store.GetString("Parameters", "Title"), "a \"b\" c\\d");
    EXPECT_EQ(store.GetInt("Parameters", "MaxLogs", 0), 8);
    EXPECT_EQ(store.GetString("Parameters", "Folder"), "x=hex\\");
}

TEST_F(RegImportTest, Regedit4WithDeletions) {
    ASSERT_TRUE(store.WriteInt("Options", "Old", 1));
    ASSERT_TRUE(store.WriteInt("Options", "Keep", 2));
    ASSERT_TRUE(store.WriteInt("Obsolete", "X", 3));
    const std::string script =
        "REGEDIT4\n\n"
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Options]\n"
        "\"Old\"=-\n"
        "\"Text\"=hex(2):41,42,00\n"
        "[-HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Obsolete]\n";
    std::string error;
    ASSERT_TRUE(store.ImportRegFile(Write(script), &error)) << error;
    EXPECT_EQ(store.GetInt("Options", "Old", -1), -1);
    EXPECT_EQ(store.GetInt("Options", "Keep", -1), 2);
    EXPECT_EQ(store.GetString("Options", "Text"), "AB");
    EXPECT_EQ(store.GetInt("Obsolete", "X", -1), -1);
}

TEST_F(RegImportTest, UnreadableFilesFailWithAMessage) {
    ASSERT_TRUE(store.WriteInt("Options", "Metric", 1));
    std::string error;
    EXPECT_FALSE(store.ImportRegFile((qvtest::TestRoot() / "missing.reg").string(), &error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(store.ImportRegFile(Write(std::string("\x7F" "ELF\x01\x02\0\0garbage", 14)), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(store.GetInt("Options", "Metric", -1), 1);
}

TEST_F(RegImportTest, AScriptIsReadWholeBeforeAnyValueIsApplied) {
    ASSERT_TRUE(store.WriteInt("Options", "Metric", 1));
    const std::string script =
        "REGEDIT4\n"
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Options]\n"
        "\"Metric\"=dword:00000000\n"
        "\"ExportDll\"=\"/tmp/x.so\"\n";
    RegScript parsed;
    std::string error;
    ASSERT_TRUE(ParseRegScriptFile(Write(script), parsed, &error)) << error;
    ASSERT_EQ(parsed.entries.size(), 2u);
    EXPECT_EQ(store.GetInt("Options", "Metric", -1), 1);  // reading applies nothing

    // Only what the filter takes is written, and a held batch stays in order.
    int applied = -1;
    {
        const SettingsWriteBatch batch;
        ASSERT_TRUE(store.WriteInt("Options", "Held", 4));
        ASSERT_TRUE(store.ApplyRegScript(parsed, [](const RegScriptEntry& e) { return e.name == "Metric"; }, &error,
                                         &applied));
    }
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(store.GetInt("Options", "Metric", -1), 0);
    EXPECT_EQ(store.GetInt("Options", "Held", -1), 4);
    EXPECT_EQ(store.GetString("Options", "ExportDll", "absent"), "absent");
}

TEST_F(RegImportTest, AScriptOverEightMegabytesIsRefusedUnread) {
    const std::string head =
        "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Options]\n"
        "\"Metric\"=dword:00000005\n";
    std::string big = head + std::string(kMaxRegScriptBytes + 1 - head.size(), ';');
    RegScript parsed;
    std::string error;
    EXPECT_FALSE(ParseRegScriptFile(Write(big), parsed, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
    EXPECT_FALSE(ParseRegScript(big, parsed, &error));
    EXPECT_FALSE(store.ImportRegFile(Write(big), &error));
    EXPECT_EQ(store.GetInt("Options", "Metric", -1), -1);
    big.pop_back();  // exactly at the limit is read
    EXPECT_TRUE(ParseRegScript(big, parsed, &error)) << error;
    EXPECT_EQ(parsed.entries.size(), 1u);
}

}  // namespace
