#include "io/devices/TabletBundles.h"

#include "tests/io/devices/DeviceTestSupport.h"
#include "io/devices/SevenZip.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingStarter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using qvtest::FilesBelow;
using qvtest::WriteFileBytes;

class TabletBundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindSevenZipProgram().empty()) GTEST_SKIP() << "7-Zip is not installed";
    }
    qvtest::QueuedChooser chooser;
    qvtest::RecordingPresenter presenter;
    fs::path dir = qvtest::MakeTempDir("tablet");
};

TEST(ZipEntrySafetyTest, OnlyRelativePathsInsideTheFolderPass) {
    const struct {
        ZipEntry entry;
        bool safe;
    } cases[] = {
        {{"a/b.txt", false, false}, true},   {{"Qvp", true, false}, true},
        {{"a/../b", false, false}, false},   {{"..", true, false}, false},
        {{"..\\x", false, false}, false},    {{"/etc/passwd", false, false}, false},
        {{"\\abs", false, false}, false},    {{"C:\\x", false, false}, false},
        {{"link", false, true}, false},      {{"a..b/c..", false, false}, true},
        {{"", false, false}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeZipEntry(c.entry), c.safe) << c.entry.path;
}

TEST(ProtectedRootTest, DriveCAndTheFileSystemRootAreRefused) {
    EXPECT_TRUE(IsProtectedDriveRoot("/"));
    EXPECT_TRUE(IsProtectedDriveRoot("c:\\"));
    EXPECT_TRUE(IsProtectedDriveRoot(MapWindowsPath("C:\\")));
    EXPECT_TRUE(IsProtectedDriveRoot(MapWindowsPath("C:\\") + "/"));
    EXPECT_FALSE(IsProtectedDriveRoot(MapWindowsPath("D:\\")));
    EXPECT_FALSE(IsProtectedDriveRoot(MapWindowsPath("C:\\Cruises")));
}

TEST_F(TabletBundlesTest, FolderStructureIsMadeWithoutAMessage) {
    const fs::path job = dir / "Job1";
    fs::create_directories(job / "Qvp");
    chooser.folderAnswers = {job.string()};
    CreateTabletFolders();
    for (const char* sub : kTabletSubFolders) EXPECT_TRUE(fs::is_directory(job / sub)) << sub;
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_TRUE(fs::is_directory(TabletExchangeRoot()));
    CreateTabletFolders();  // cancelled: nothing happens
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(TabletBundlesTest, BundleZipsTheFolderTreeBesideIt) {
    const fs::path job = dir / "Job1";
    fs::create_directories(job / "Qvp");
    WriteFileBytes(job / "Qvp" / "a.qvp", "package");
    WriteFileBytes(job / "notes.txt", "notes");
    chooser.folderAnswers = {job.string()};
    CreateTabletBundle();
    const fs::path bundle = dir / "Job1.zip";
    EXPECT_EQ(presenter.LastText(), "The path of the zip bundle is \"" + bundle.string() + "\".");
    EXPECT_EQ(qvtest::RunPython("import zipfile,sys; n=sorted(zipfile.ZipFile(sys.argv[1]).namelist()); "
                                "assert n==['Qvp/','Qvp/a.qvp','notes.txt'], n",
                                bundle.string()),
              "");

    chooser.folderAnswers = {MapWindowsPath("C:\\") + "/Job2"};
    CreateTabletBundle();
    EXPECT_EQ(presenter.LastText(), "Cannot create zip archive in C:\\. No access allowed.");
    chooser.folderAnswers = {(dir / "").string()};
    CreateTabletBundle();
    EXPECT_EQ(presenter.LastText(), "The cannot reside in C:\\.");
}

TEST_F(TabletBundlesTest, ExtractionRefusesArchivesThatClimbOut) {
    const fs::path evil = dir / "up" / "evil.zip";
    fs::create_directories(evil.parent_path());
    ASSERT_EQ(qvtest::RunPython("import zipfile,stat,sys; z=zipfile.ZipFile(sys.argv[1],'w'); z.writestr('ok.txt','x'); "
                                "z.writestr('../escaped.txt','x'); z.close()",
                                evil.string()),
              "");
    const fs::path linked = dir / "up" / "link.zip";
    ASSERT_EQ(qvtest::RunPython("import zipfile,stat,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                "i=zipfile.ZipInfo('l'); i.create_system=3; i.external_attr=(stat.S_IFLNK|0o777)<<16; "
                                "z.writestr(i,'/etc'); z.close()",
                                linked.string()),
              "");
    for (const fs::path& zip : {evil, linked}) {
        chooser.answers = {zip.string()};
        ExtractUploadedZip(0);
        EXPECT_EQ(presenter.LastText(),
                  "The zip file was not extracted: it holds files that would land outside its folder.");
    }
    EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
    EXPECT_FALSE(fs::exists(dir / "up" / "ok.txt"));
    EXPECT_FALSE(fs::exists(dir / "up" / "l"));
}

TEST_F(TabletBundlesTest, ExtractionUnpacksBesideTheZipAndNamesTheResult) {
    const fs::path zip = dir / "job.zip.zip";
    ASSERT_EQ(qvtest::RunPython("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); z.writestr('job/job.qvp','p'); "
                                "z.close()",
                                zip.string()),
              "");
    chooser.answers = {zip.string()};
    ExtractUploadedZip(1);
    EXPECT_EQ(presenter.LastText(), "The pathname of the extracted file is " + dir.string() + "/job.qvp.");
    EXPECT_TRUE(fs::exists(dir / "job" / "job.qvp"));
    chooser.answers = {zip.string()};
    ExtractUploadedZip(0);
    EXPECT_EQ(presenter.LastText(), "The directory containing the extracted files is " + dir.string() + "/job.");

    const fs::path broken = dir / "broken.zip";
    WriteFileBytes(broken, "not a zip");
    chooser.answers = {broken.string()};
    ExtractUploadedZip(0);
    EXPECT_EQ(presenter.LastText(), "Could not extract the requested zip file");
}

TEST(TabletSetupTest, OnlyAWebAddressIsOpened) {
    qvtest::RecordingPresenter presenter;
    qvtest::RecordingStarter starter;
    starter.installed = {"xdg-open"};
    CSettingsStore store = CSettingsStore::ForRunMode(0);
    for (const char* address : {"", "file:///bin/sh", "/usr/bin/setup.exe"}) {
        store.WriteString("Options", kTabletSetupAddressValue, address);
        OpenTabletSetupDownload();
        EXPECT_TRUE(starter.attempts.empty()) << address;
    }
    store.WriteString("Options", kTabletSetupAddressValue, "https://example.invalid/OSTR/QVMobileTabletSetup.exe");
    OpenTabletSetupDownload();
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].arguments,
              std::vector<std::string>{"https://example.invalid/OSTR/QVMobileTabletSetup.exe"});
    store.DeleteValue("Options", kTabletSetupAddressValue);
}

}  // namespace
