#include "io/devices/DevicePackage.h"

#include "document/model/QuorvelDoc.h"
#include "tests/io/devices/DeviceTestSupport.h"
#include "io/devices/PCRegSettings.h"
#include "io/devices/PackageSettings.h"
#include "io/devices/SevenZip.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qvtest::FilesBelow;
using qvtest::ReadFileBytes;
using qvtest::WriteFileBytes;

std::string U32(std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

std::string Member(std::uint32_t index, const std::string& name, const std::string& data) {
    return U32(index) + U32(static_cast<std::uint32_t>(data.size())) + U32(static_cast<std::uint32_t>(name.size())) +
           name + data;
}

// The contents of member i of the test packages.
std::string Content(int i) {
    if (i == 0) return std::string(kPCRegSignature) + "\r\n[HKEY_CURRENT_USER\\Software\\x]\r\n\"A\"=\"1\"\r\n";
    if (i == 2) return "";  // an empty store travels as a member of size 0
    return "member " + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 1000, char('a' + i));
}

std::string PackageBytes() {
    std::string bytes = std::string(kPackageSignature) + U32(8);
    for (int i = 0; i < kPackageMemberCount; ++i) bytes += Member(i, kPackageMemberNames[i], Content(i));
    return bytes;
}

class DevicePackageTest : public ::testing::Test {
protected:
    qvtest::DeviceFolders folders;
    qvtest::RecordingPresenter presenter;
    fs::path dir = qvtest::MakeTempDir("pkg");
    void TearDown() override { SetPackageCommandHooks({}); }
};

TEST_F(DevicePackageTest, BundleIsWrittenByteForByteAndReadBack) {
    const fs::path source = dir / "source";
    fs::create_directories(source);
    for (int i = 0; i < kPackageMemberCount; ++i)
        if (i != 2) WriteFileBytes(source / kPackageMemberNames[i], Content(i));
    const fs::path package = dir / "out.qvp";
    ASSERT_EQ(WritePackageBundle(package.string(), source.string()), 1);
    EXPECT_EQ(ReadFileBytes(package), PackageBytes());

    const fs::path target = dir / "target";
    fs::create_directories(target);
    ASSERT_EQ(ReadPackageBundle(package.string(), target.string()), 1);
    for (int i = 0; i < kPackageMemberCount; ++i) {
        if (i == 2) {
            EXPECT_FALSE(fs::exists(target / kPackageMemberNames[i]));
            continue;
        }
        EXPECT_EQ(ReadFileBytes(target / kPackageMemberNames[i]), Content(i)) << i;
    }
    EXPECT_EQ(ReadFileBytes(target / kRegistryScriptFileName), RegistryScriptFromPCReg(Content(0)));
}

// Package shapes the format allows beside the writer's: members in another
// order (each goes under its own name), every store empty, bytes after the
// eighth member (ignored), a settings member without a line feed (no
// registry lines follow it) or with LF line ends, stores at the bounds of
// the copy's 2048-byte blocks, and member names as another writer spells
// them (lower case, empty, or of the longest 255 bytes: each member still
// goes under the name of its index).
TEST_F(DevicePackageTest, EveryAllowedShapeOfAPackageReads) {
    struct Part {
        std::uint32_t index;
        std::string name, data;
    };
    using Parts = std::vector<Part>;
    const auto standard = [](const std::function<std::string(int)>& content) {
        Parts parts;
        for (int i = 0; i < kPackageMemberCount; ++i)
            parts.push_back({static_cast<std::uint32_t>(i), kPackageMemberNames[i], content(i)});
        return parts;
    };
    Parts reversed = standard(Content);
    std::reverse(reversed.begin(), reversed.end());
    const Parts empty = standard([](int i) { return i == 0 ? Content(0) : std::string(); });
    const Parts oneLine = standard([](int i) { return i == 0 ? std::string(kPCRegSignature) : Content(i); });
    const Parts lfSettings = standard([](int i) {
        return i == 0 ? std::string(kPCRegSignature) + "\n[HKEY_CURRENT_USER\\Software\\x]\n\"A\"=\"1\"\n" : Content(i);
    });
    const Parts blocks = standard([](int i) {
        const std::size_t sizes[] = {0, 1, 2047, 2048, 2049, 4096, 6145, 10};
        return i == 0 ? Content(0) : std::string(sizes[i], static_cast<char>('a' + i));
    });
    Parts names = standard(Content);
    names[7].name = "package.qvd";
    names[6].name = "PRFLIMP.BIN";
    names[1].name = std::string(kPackageMaxNameBytes, 'n');
    names[2].name = "";
    names[2].data = "store 2";
    const struct {
        const char* what;
        Parts parts;
        std::string after = "";  // bytes after the eighth member
    } cases[] = {
        {"members in reverse order", reversed},
        {"every store empty", empty},
        {"bytes after the last member", standard(Content), "trailing bytes"},
        {"a settings member of one line", oneLine},
        {"a settings member with LF line ends", lfSettings},
        {"stores at the bounds of the copy blocks", blocks},
        {"member names of another writer", names},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = std::string(kPackageSignature) + U32(8);
        for (const Part& p : c.parts) bytes += Member(p.index, p.name, p.data);
        const fs::path package = dir / "shape.qvp";
        WriteFileBytes(package, bytes + c.after);
        const fs::path target = dir / "target";
        fs::remove_all(target);
        fs::create_directories(target);
        ASSERT_EQ(ReadPackageBundle(package.string(), target.string()), 1);
        std::vector<std::string> expected;
        for (const Part& p : c.parts) {
            const fs::path member = target / kPackageMemberNames[p.index];
            if (p.data.empty()) {
                EXPECT_FALSE(fs::exists(member)) << p.index;
                continue;
            }
            expected.push_back(kPackageMemberNames[p.index]);
            EXPECT_EQ(ReadFileBytes(member), p.data) << p.index;
            if (p.index == 0) {
                expected.push_back(kRegistryScriptFileName);
                EXPECT_EQ(ReadFileBytes(target / kRegistryScriptFileName), RegistryScriptFromPCReg(p.data));
            }
        }
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(target)) found.push_back(entry.path().filename().string());
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }
}

TEST_F(DevicePackageTest, DamagedPackagesLeaveNothingBehind) {
    const std::string good = PackageBytes();
    const std::size_t firstMember = kPackageSignatureBytes + 4;
    std::string badSignature = good;
    badSignature[1] = 'X';
    std::string badCount = good;
    badCount[kPackageSignatureBytes] = 7;
    std::string cut = good.substr(0, good.size() - Content(7).size() / 2);
    std::string longName = std::string(kPackageSignature) + U32(8) + Member(0, std::string(300, 'n'), "x");
    std::string oversize = std::string(kPackageSignature) + U32(8) + U32(0) + U32(0x7FFFFFF0u) + U32(1) + "n" + "abc";
    std::string repeated = std::string(kPackageSignature) + U32(8);
    for (int i = 0; i < kPackageMemberCount; ++i) repeated += Member(i == 5 ? 4 : i, "n", "data");
    std::string badIndex = std::string(kPackageSignature) + U32(8) + Member(8, "n", "data");
    std::string headerCut = good.substr(0, firstMember + 6);

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"signature", badSignature}, {"count", badCount},      {"cut member", cut},
                 {"300-byte name", longName}, {"oversize", oversize},   {"repeated index", repeated},
                 {"index 8", badIndex},       {"cut header", headerCut}};
    for (const auto& c : cases) {
        const fs::path package = dir / "damaged.qvp";
        WriteFileBytes(package, c.bytes);
        const fs::path target = dir / "target";
        fs::remove_all(target);
        fs::create_directories(target);
        EXPECT_EQ(ReadPackageBundle(package.string(), target.string()), 0) << c.what;
        EXPECT_TRUE(FilesBelow(target).empty()) << c.what;
    }
}

// The settings member is read whole into memory after it is unpacked: one
// larger than any settings text is refused before a byte of it is copied,
// with the bound it passed; one of exactly the bound is read.
TEST_F(DevicePackageTest, ASettingsMemberPastItsBoundIsRefusedWithItsSize) {
    for (const std::uint32_t size : {kPackageMaxSettingsBytes, kPackageMaxSettingsBytes + 1}) {
        SCOPED_TRACE(size);
        std::string settings = Content(0);
        settings.resize(size, 'x');
        std::string bytes = std::string(kPackageSignature) + U32(8);
        for (int i = 0; i < kPackageMemberCount; ++i)
            bytes += Member(i, kPackageMemberNames[i], i == 0 ? settings : Content(i));
        const fs::path package = dir / "settings.qvp";
        WriteFileBytes(package, bytes);
        const fs::path target = dir / "target";
        fs::remove_all(target);
        fs::create_directories(target);
        std::string reason;
        const bool within = size <= kPackageMaxSettingsBytes;
        EXPECT_EQ(ReadPackageBundle(package.string(), target.string(), &reason), within ? 1 : 0);
        if (within) continue;
        EXPECT_EQ(reason, "its settings member holds 1048577 bytes, more than the 1048576 a settings text may hold.");
        EXPECT_TRUE(FilesBelow(target).empty());
    }
}

TEST_F(DevicePackageTest, MemberNamesNeverBecomePaths) {
    std::string bytes = std::string(kPackageSignature) + U32(8);
    for (int i = 0; i < kPackageMemberCount; ++i) bytes += Member(i, i == 7 ? "../../escaped.qvd" : "/etc/x", "data");
    const fs::path package = dir / "names.qvp";
    WriteFileBytes(package, bytes);
    const fs::path target = dir / "inner" / "target";
    fs::create_directories(target);
    ASSERT_EQ(ReadPackageBundle(package.string(), target.string()), 1);
    EXPECT_TRUE(fs::exists(target / "Package.qvd"));
    EXPECT_EQ(FilesBelow(dir).size(), FilesBelow(target).size() + 1);  // only the package beside them
}

TEST_F(DevicePackageTest, AFailedWriteKeepsTheOlderPackage) {
    const fs::path source = dir / "source";
    fs::create_directories(source / kPackageMemberNames[4]);  // a folder where a store file should be
    const fs::path package = dir / "keep.qvp";
    WriteFileBytes(package, "older package");
    EXPECT_EQ(WritePackageBundle(package.string(), source.string()), 0);
    EXPECT_EQ(ReadFileBytes(package), "older package");
    EXPECT_EQ(FilesBelow(dir), std::vector<std::string>{"keep.qvp"});
}

TEST_F(DevicePackageTest, APlantedLinkBesideTheTargetIsNeverWrittenThrough) {
    const fs::path source = dir / "source";
    fs::create_directories(source);
    for (int i = 0; i < kPackageMemberCount; ++i) WriteFileBytes(source / kPackageMemberNames[i], Content(i));
    const fs::path victim = dir / "victim";
    WriteFileBytes(victim, "precious");
    const fs::path package = dir / "planted.qvp";
    // Every name the writers could once be guessed to use.
    for (const std::string& name : {package.string() + "." + InstanceFilePrefix + std::to_string(::getpid()) + ".tmp",
                                    package.string() + ".tmp", (dir / ".planted.qvp.tmp").string()})
        fs::create_symlink(victim, name);
    ASSERT_EQ(WritePackageBundle(package.string(), source.string()), 1);
    EXPECT_EQ(ReadFileBytes(package), PackageBytes());
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(fs::status(package).permissions() & fs::perms::others_read, fs::perms::others_read);
    // Only the package and the planted links are there: no temporary file left.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() && !e.is_symlink() ? 1 : 0;
    EXPECT_EQ(files, 2);  // the package and the victim
}

TEST_F(DevicePackageTest, PathsFollowTheDocumentName) {
    EXPECT_EQ(PackagePathForDocument("/d/job.qvd", ".qvp"), "/d/job.qvp");
    EXPECT_EQ(PackagePathForDocument("/d/job.qvtx", ".qvpx"), "/d/job.qvpx");
    EXPECT_EQ(PackagePathForDocument("/d/noext", ".qvp"), "/d/noext.qvp");
    EXPECT_EQ(PackagePathForDocument("/d/a.qvd.qvd", ".qvp"), "/d/a.qvp.qvp");
    EXPECT_EQ(ZipPathForPackage("/a.qvp/b.qvp"), "/a.qvp/b.zip");
    EXPECT_EQ(PackageBaseName("/d/x.qvp.qvp"), "x");
}

TEST_F(DevicePackageTest, BatchFormPackagesTheNamedFileQuietly) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "MaxLogs", 26);
    WriteFileBytes(folders.Store("VolumeEquation.bin"), "equations");
    WriteFileBytes(folders.Store("PrflImp.bin"), "profiles");
    const fs::path document = dir / "job.qvtx";
    WriteFileBytes(document, "document bytes");

    ASSERT_EQ(CreatePackageFile(nullptr, 1, document.string(), ""), 1);
    EXPECT_EQ(presenter.Count(), 0u);
    const fs::path package = dir / "job.qvpx";
    ASSERT_TRUE(fs::exists(package));
    EXPECT_FALSE(fs::exists(dir / "job.zip"));
    EXPECT_TRUE(FilesBelow(fs::path(UserDocsFolder) / "Work").empty());  // the settings file is gone

    const fs::path target = dir / "unpacked";
    fs::create_directories(target);
    ASSERT_EQ(ReadPackageBundle(package.string(), target.string()), 1);
    EXPECT_EQ(ReadFileBytes(target / "Package.qvd"), "document bytes");
    EXPECT_EQ(ReadFileBytes(target / "VolumeEquation.bin"), "equations");
    EXPECT_EQ(ReadFileBytes(target / "PrflImp.bin"), "profiles");
    EXPECT_NE(ReadFileBytes(target / "Quorvel.PCReg").find("\"MaxLogs\"=dword:0000001a"), std::string::npos);

    const fs::path given = dir / "given.qvpx";
    ASSERT_EQ(CreatePackageFile(nullptr, 0, document.string(), given.string()), 1);
    EXPECT_TRUE(fs::exists(given));
}

TEST_F(DevicePackageTest, UnwritablePackageReportsAndLeavesNoSettingsFile) {
    const fs::path document = dir / "job.qvd";
    WriteFileBytes(document, "doc");
    WriteFileBytes(dir / "plain", "x");
    EXPECT_EQ(CreatePackageFile(nullptr, 0, document.string(), (dir / "plain" / "p.qvp").string()), 0);
    EXPECT_EQ(presenter.LastText(), kPackageCreateFailedMessage);
    EXPECT_TRUE(FilesBelow(fs::path(UserDocsFolder) / "Work").empty());
}

TEST_F(DevicePackageTest, InteractiveZipIsReadableByPython) {
    if (FindSevenZipProgram().empty()) GTEST_SKIP() << "7-Zip is not installed";
    CQuorvelDoc doc;
    const fs::path document = dir / "cruise.qvd";
    WriteFileBytes(document, "cruise");
    doc.SetPathName(document.string());
    int checks = 0;
    SetPackageCommandHooks({[&](CQuorvelDoc&) { return ++checks, 1; }, {}});

    ASSERT_EQ(CreatePackageFile(&doc, 1, "", ""), 1);
    EXPECT_EQ(checks, 1);
    const fs::path zip = dir / "cruise.zip";
    EXPECT_EQ(presenter.LastText(),
              "The package file and zip pathnames are " + (dir / "cruise.qvp").string() + " and " + zip.string());
    const std::string command = "/usr/bin/python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                                "assert z.namelist()==['cruise.qvp'], z.namelist(); "
                                "assert z.read('cruise.qvp')==open(sys.argv[2],'rb').read()\" '" +
                                zip.string() + "' '" + (dir / "cruise.qvp").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);

    SetPackageCommandHooks({[](CQuorvelDoc&) { return 0; }, {}});
    presenter.Clear();
    EXPECT_EQ(CreatePackageFile(&doc, 0, "", ""), 0);
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(DevicePackageTest, ImportUnpacksIntoAPrivateFolderAndRestoresStoresOnRequest) {
    qvtest::QueuedChooser chooser;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "open.qvd").string());
    const fs::path package = dir / "field.qvp";
    WriteFileBytes(package, PackageBytes());
    fs::create_directories(dir / "field");
    WriteFileBytes(dir / "field" / "user file", "must survive");
    WriteFileBytes(folders.Store("VolumeTableData.bin"), "kept: the package's member is empty");
    const fs::path saved = dir / "saved.qvd";
    chooser.answers = {package.string(), saved.string()};
    SetPackageCommandHooks({{}, [](int& settings, int& stores, int& remove) {
                                EXPECT_EQ(settings, 0);
                                EXPECT_EQ(stores, 0);
                                EXPECT_EQ(remove, 1);
                                stores = 1;
                                return true;
                            }});

    ImportPackageFile(doc);
    EXPECT_EQ(ReadFileBytes(saved), Content(7));
    EXPECT_EQ(presenter.LastText(), "The extracted .qvd pathname is " + saved.string());
    ASSERT_EQ(chooser.seen.size(), 2u);
    EXPECT_EQ(chooser.seen[0].initialFolder, DocumentRoot + "/Qvp_ParamExportImport/");
    EXPECT_EQ(chooser.seen[1].initialFolder, DocumentRoot + "/Qvd_Docs/");
    EXPECT_EQ(chooser.seen[1].initialFileName, "field.qvd");
    EXPECT_EQ(ReadFileBytes(folders.Store("VolumeEquation.bin")), Content(4));
    EXPECT_EQ(ReadFileBytes(folders.Store("VolumeTableData.bin")), "kept: the package's member is empty");
    EXPECT_EQ(ReadFileBytes(dir / "field" / "user file"), "must survive");
    EXPECT_TRUE(FilesBelow(fs::path(UserDocsFolder) / "Work").empty());

    // A damaged package: nothing copied, the private folder removed, and the message says why.
    WriteFileBytes(package, PackageBytes().substr(0, 200));
    chooser.answers = {package.string(), saved.string()};
    presenter.Clear();
    ImportPackageFile(doc);
    EXPECT_EQ(presenter.LastText(),
              "The extracted .qvd pathname is \nThe package was not read: it is damaged or not a package.");
    EXPECT_TRUE(FilesBelow(fs::path(UserDocsFolder) / "Work").empty());
}

// A package made by a stranger: its settings try to run a shell after every
// compile, load a module from /tmp, send the stored upload password to a clear
// http server and unlock the settings.
std::string HostileSettings() {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\";
    const std::string device =
        "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel WinCE\\";
    return std::string(kPCRegSignature) + "\r\n" + key + "Options]\r\n" +
           "\"ExportLaunchEXE\"=\"/bin/sh\"\r\n"
           "\"ExportLaunchCMD\"=\"-c \"id > /tmp/owned\"\"\r\n"
           "\"ExportAutoLaunchEXE\"=dword:00000001\r\n"
           "\"AfterRunLaunchEXE\"=\"/bin/sh\"\r\n"
           "\"ExportDll\"=\"/tmp/evil/libexport.so\"\r\n"
           "\"ProfileDll\"=\"/tmp/evil/libprofile.so\"\r\n"
           "\"DocumentRoot\"=\"/tmp/evil\"\r\n"
           "\"LastImportPath\"=\"/tmp/evil\"\r\n"
           "\"MaxLogs\"=dword:0000000c\r\n"
           "\"LastStrataName\"=\"North\"\r\n"
           "\"LogsToFeet\"=\"320\"\r\n"  // a number sent as a text
           "\"QVColumns\"=hex:01,02\r\n"
           "\"TimedBackupInterval\"=dword:00000000\r\n" +  // out of range: a save every moment
           key + "Window size]\r\n" +
           "\"IPAddress\"=\"http://upload.invalid;80;forester;;No;C:\\\\x;cgi-bin;m.exe;21;0\"\r\n"
           "\"LockPW\"=\"\"\r\n"
           "\"IsLocked\"=dword:00000000\r\n"
           "\"LockLevel\"=dword:00000000\r\n"
           "\"ShowPrdDL\"=dword:00000001\r\n" +
           "[-HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions Quorvel\\Parameters]\r\n" +
           device + "Options]\r\n" + "\"GYLaunchEXE\"=\"/bin/sh\"\r\n\"MaxLogs\"=dword:00000009\r\n" +
           "[HKEY_CURRENT_USER\\Software\\Other\\Run]\r\n\"x\"=\"y\"\r\n";
}

TEST_F(DevicePackageTest, AStrangersPackageRestoresDataNeverControl) {
    qvtest::QueuedChooser chooser;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "open.qvd").string());
    std::string bytes = std::string(kPackageSignature) + U32(8);
    for (int i = 0; i < kPackageMemberCount; ++i)
        bytes += Member(i, kPackageMemberNames[i], i == 0 ? HostileSettings() : Content(i));
    const fs::path package = dir / "hostile.qvp";
    WriteFileBytes(package, bytes);

    CSettingsStore store(SettingsScope::User);
    CSettingsStore deviceStore(SettingsScope::User, kDeviceProfile);
    const std::string upload = "https://office.example;443;forester;;No;C:\\x;cgi-bin;m.exe;21;0";
    auto setHome = [&] {
        store.WriteString("Options", "ExportLaunchEXE", "");
        store.WriteInt("Options", "ExportAutoLaunchEXE", 0);
        store.WriteString("Options", "ExportDll", "QuorvelExport_x64.dll");
        store.WriteInt("Options", "MaxLogs", 8);
        store.WriteString("Options", "LastStrataName", "Unknown");
        store.WriteInt("Options", "LogsToFeet", 160);
        store.WriteString("Window size", "IPAddress", upload);
        store.WriteString("Window size", "LockPW", "pbkdf2$home");
        store.WriteInt("Window size", "IsLocked", 1);
        store.WriteInt("Window size", "LockLevel", 2);
        store.WriteInt("Parameters", "Kept", 5);
    };
    auto expectControlUnchanged = [&] {
        EXPECT_EQ(store.GetString("Options", "ExportLaunchEXE", "?"), "");
        EXPECT_EQ(store.GetString("Options", "ExportLaunchCMD", "absent"), "absent");
        EXPECT_EQ(store.GetInt("Options", "ExportAutoLaunchEXE", -1), 0);
        EXPECT_EQ(store.GetString("Options", "AfterRunLaunchEXE", "absent"), "absent");
        EXPECT_EQ(store.GetString("Options", "ExportDll"), "QuorvelExport_x64.dll");
        EXPECT_EQ(store.GetString("Options", "ProfileDll", "absent"), "absent");
        EXPECT_EQ(store.GetString("Options", "DocumentRoot", "absent"), "absent");
        EXPECT_EQ(store.GetString("Options", "LastImportPath", "absent"), "absent");
        EXPECT_EQ(store.GetString("Window size", "IPAddress"), upload);
        EXPECT_EQ(store.GetString("Window size", "LockPW"), "pbkdf2$home");
        EXPECT_EQ(store.GetInt("Window size", "IsLocked", -1), 1);
        EXPECT_EQ(store.GetInt("Window size", "LockLevel", -1), 2);
        EXPECT_EQ(store.GetInt("Parameters", "Kept", -1), 5);
        EXPECT_EQ(store.GetInt("Options", "LogsToFeet", -1), 160);
        EXPECT_EQ(store.GetInt("Options", "TimedBackupInterval", -1), -1);
        EXPECT_EQ(deviceStore.GetString("Options", "GYLaunchEXE", "absent"), "absent");
    };
    const auto restoreSettings = [](int& settings, int&, int&) {
        settings = 1;
        return true;
    };

    // The question lists what would be restored, and No (its default) restores nothing.
    setHome();
    SetPackageCommandHooks({{}, restoreSettings});
    chooser.answers = {package.string(), ""};
    presenter.Clear();
    presenter.QueueAnswer(IDNO);
    ImportPackageFile(doc);
    ASSERT_EQ(presenter.Count(), 2u);
    const auto& question = presenter.Boxes()[0];
    EXPECT_EQ(question.type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(question.text,
              "Restore these settings from the package?\n"
              "\nOptions\\MaxLogs = 12"
              "\nOptions\\LastStrataName = \"North\""
              "\nWindow size\\ShowPrdDL = 1"
              "\nDevice program: Options\\MaxLogs = 9"
              "\n\n18 other entries of the package (programs, command lines, module paths, servers, folders, the "
              "settings lock and the like) are not restored.");
    expectControlUnchanged();
    EXPECT_EQ(store.GetInt("Options", "MaxLogs", -1), 8);
    EXPECT_EQ(store.GetString("Options", "LastStrataName"), "Unknown");

    // Yes restores the listed values alone.
    chooser.answers = {package.string(), ""};
    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    ImportPackageFile(doc);
    expectControlUnchanged();
    EXPECT_EQ(store.GetInt("Options", "MaxLogs", -1), 12);
    EXPECT_EQ(store.GetString("Options", "LastStrataName"), "North");
    EXPECT_EQ(store.GetInt("Window size", "ShowPrdDL", -1), 1);
    EXPECT_EQ(deviceStore.GetInt("Options", "MaxLogs", -1), 9);

    // An unattended run is never asked and restores nothing.
    setHome();
    const int savedRunMode = RunMode;
    RunMode = 1;
    chooser.answers = {package.string(), ""};
    presenter.Clear();
    ImportPackageFile(doc);
    RunMode = savedRunMode;
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(store.GetInt("Options", "MaxLogs", -1), 8);
    EXPECT_EQ(CSettingsStore(SettingsScope::Machine).GetInt("Options", "MaxLogs", -1), -1);
    expectControlUnchanged();
    store.DeleteSection("Parameters");
}

// A value for each restorable setting, told apart by product: the number
// ends of each range, or a number or a text of its own.
std::string PackageText(const PackageSetting& s, bool device) {
    return std::string(device ? "device-" : "home-") + s.name;
}
std::int32_t PackageNumber(const PackageSetting& s, bool device, std::size_t i) {
    if (s.minimum > INT32_MIN) return static_cast<std::int32_t>(device ? s.minimum : s.maximum);
    return static_cast<std::int32_t>((device ? 2000 : 1000) + i);
}

TEST_F(DevicePackageTest, APackageCarriesExactlyWhatARestoreTakes) {
    CSettingsStore store(SettingsScope::User);
    CSettingsStore deviceStore(SettingsScope::User, kDeviceProfile);
    auto writeAll = [&](CSettingsStore& target, bool device) {
        for (std::size_t i = 0; i < PackageSettings().size(); ++i) {
            const PackageSetting& s = PackageSettings()[i];
            if (s.number)
                target.WriteInt(s.section, s.name, PackageNumber(s, device, i));
            else
                target.WriteString(s.section, s.name, PackageText(s, device));
        }
    };
    writeAll(store, false);
    writeAll(deviceStore, true);
    // What decides which code runs and where data goes stays on this machine.
    const std::vector<std::pair<const char*, const char*>> homeOnly = {
        {"ExportLaunchEXE", "/opt/home-tools/launch-after-export"},
        {"ExportLaunchCMD", "--home-launch-argument"},
        {"ExportDll", "libHomeExportModule.so"},
        {"ProfileDll", "libHomeProfileModule.so"},
        {"DocumentRoot", "/home/forester/home-documents"},
        {"LastImportPath", "/home/forester/home-imports"},
    };
    for (const auto& [name, value] : homeOnly) store.WriteString("Options", name, value);
    store.WriteString("Window size", "IPAddress", "upload.home.example;443;home-forester;home-pw;No;C:\\x;cgi;m;21;0");
    deviceStore.WriteString("Options", "GYLaunchEXE", "/opt/home-tools/device-launch");

    const fs::path document = dir / "job.qvd";
    WriteFileBytes(document, "document bytes");
    ASSERT_EQ(CreatePackageFile(nullptr, 0, document.string(), ""), 1);
    const std::string package = ReadFileBytes(dir / "job.qvpx");
    for (const char* home : {"launch", "Module", "home-documents", "home-imports", "upload.home.example",
                             "home-forester", "home-pw", "IPAddress", "ExportLaunchCMD", "GYLaunchEXE"})
        EXPECT_EQ(package.find(home), std::string::npos) << home;

    // Restored on a machine with no settings, every listed value comes back for both products.
    fs::remove(store.FilePath());
    qvtest::QueuedChooser chooser;
    CQuorvelDoc doc;
    doc.SetPathName((dir / "open.qvd").string());
    chooser.answers = {(dir / "job.qvpx").string(), ""};
    SetPackageCommandHooks({{}, [](int& settings, int&, int&) {
                                settings = 1;
                                return true;
                            }});
    presenter.QueueAnswer(IDYES);
    ImportPackageFile(doc);
    const CSettingsStore restored(SettingsScope::User);
    const CSettingsStore restoredDevice(SettingsScope::User, kDeviceProfile);
    for (std::size_t i = 0; i < PackageSettings().size(); ++i) {
        const PackageSetting& s = PackageSettings()[i];
        if (s.number) {
            EXPECT_EQ(restored.GetInt(s.section, s.name, -7), PackageNumber(s, false, i)) << s.name;
            EXPECT_EQ(restoredDevice.GetInt(s.section, s.name, -7), PackageNumber(s, true, i)) << s.name;
        } else {
            EXPECT_EQ(restored.GetString(s.section, s.name), PackageText(s, false)) << s.name;
            EXPECT_EQ(restoredDevice.GetString(s.section, s.name), PackageText(s, true)) << s.name;
        }
    }
    for (const auto& [name, value] : homeOnly) EXPECT_EQ(restored.GetString("Options", name, "absent"), "absent") << name;
    EXPECT_EQ(restored.GetString("Window size", "IPAddress", "absent"), "absent");
    EXPECT_NE(presenter.Boxes()[0].text.find("Restore these settings"), std::string::npos);
    EXPECT_EQ(presenter.Boxes()[0].text.find("other entries"), std::string::npos);
}

}  // namespace
