#include "io/devices/DevicePackage.h"

#include "document/model/QuorvelDoc.h"
#include "tests/io/devices/DeviceTestSupport.h"
#include "io/devices/PCRegSettings.h"
#include "io/devices/SevenZip.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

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

TEST_F(DevicePackageTest, PathsFollowTheDocumentName) {
    EXPECT_EQ(PackagePathForDocument("/d/job.qvd", ".qvp"), "/d/job.qvp");
    EXPECT_EQ(PackagePathForDocument("/d/job.qvtx", ".qvpx"), "/d/job.qvpx");
    EXPECT_EQ(PackagePathForDocument("/d/noext", ".qvp"), "/d/noext.qvp");
    EXPECT_EQ(PackagePathForDocument("/d/a.qvd.qvd", ".qvp"), "/d/a.qvp.qvp");
    EXPECT_EQ(ZipPathForPackage("/a.qvp/b.qvp"), "/a.qvp/b.zip");
    EXPECT_EQ(PackageBaseName("/d/x.qvp.qvp"), "x");
}

TEST_F(DevicePackageTest, BatchFormPackagesTheNamedFileQuietly) {
    CSettingsStore(SettingsScope::User).WriteInt("Options", "Count", 26);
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
    EXPECT_NE(ReadFileBytes(target / "Quorvel.PCReg").find("\"Count\"=dword:0000001a"), std::string::npos);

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

    // A damaged package: nothing copied, the private folder removed.
    WriteFileBytes(package, PackageBytes().substr(0, 200));
    chooser.answers = {package.string(), saved.string()};
    presenter.Clear();
    ImportPackageFile(doc);
    EXPECT_EQ(presenter.LastText(), "The extracted .qvd pathname is ");
    EXPECT_TRUE(FilesBelow(fs::path(UserDocsFolder) / "Work").empty());
}

}  // namespace
