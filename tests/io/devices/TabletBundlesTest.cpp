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

// Makes a zip from Python statements that add to the open ZipFile z.
void MakeZip(const fs::path& zip, const std::string& statements) {
    ASSERT_EQ(qvtest::RunPython("import zipfile,stat,struct,sys,os; z=zipfile.ZipFile(sys.argv[1],'w'); " + statements +
                                    "; z.close()",
                                zip.string()),
              "");
}

// What the unpacking left beside the zip besides the zip and the listed names.
std::vector<std::string> LeftBeside(const fs::path& folder, std::vector<std::string> expected) {
    std::vector<std::string> extra;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".zip" && std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

const char* const kOutsideMessage = "The zip file was not extracted: it holds files that would land outside its folder.";

TEST_F(TabletBundlesTest, ExtractionRefusesArchivesThatClimbOut) {
    const fs::path evil = dir / "up" / "evil.zip";
    fs::create_directories(evil.parent_path());
    MakeZip(evil, "z.writestr('ok.txt','x'); z.writestr('../escaped.txt','x')");
    const fs::path linked = dir / "up" / "link.zip";
    MakeZip(linked, "i=zipfile.ZipInfo('l'); i.create_system=3; i.external_attr=(stat.S_IFLNK|0o777)<<16; "
                    "z.writestr(i,'/etc')");
    for (const fs::path& zip : {evil, linked}) {
        chooser.answers = {zip.string()};
        ExtractUploadedZip(0);
        EXPECT_EQ(presenter.LastText(), kOutsideMessage);
    }
    EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
    EXPECT_EQ(LeftBeside(dir / "up", {}), std::vector<std::string>{});
}

TEST_F(TabletBundlesTest, ExtractionGoesIntoAFolderOfTheZipsNameAndNeverReplacesUnasked) {
    // The user's own cruise beside the zip has the name of a member.
    WriteFileBytes(dir / "job.qvp", "mine");
    const fs::path zip = dir / "job.zip.zip";
    MakeZip(zip, "z.writestr('job.qvp','theirs'); z.writestr('Qvp/a.txt','a')");
    chooser.answers = {zip.string()};
    ExtractUploadedZip(1);
    EXPECT_EQ(presenter.LastText(), "The pathname of the extracted file is " + (dir / "job" / "job.qvp").string() + ".");
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "job.qvp"), "mine");
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "job" / "job.qvp"), "theirs");
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "job" / "Qvp" / "a.txt"), "a");
    EXPECT_EQ(LeftBeside(dir, {"job.qvp", "job"}), std::vector<std::string>{});
    EXPECT_EQ(fs::status(dir / "job").permissions(), fs::status(dir).permissions());

    // Unpacked again over the user's edit: asked, No by default; an
    // unattended run is not asked and refuses.
    WriteFileBytes(dir / "job" / "job.qvp", "edited");
    const std::string refused = "The zip file was not extracted: files of the same names are already in " +
                                (dir / "job").string() + ".";
    presenter.Clear();
    chooser.answers = {zip.string()};
    ExtractUploadedZip(0);
    ASSERT_EQ(presenter.Count(), 2u);
    EXPECT_NE(presenter.Boxes()[0].text.find("job.qvp"), std::string::npos);
    EXPECT_EQ(presenter.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(presenter.LastText(), refused);
    const std::int32_t savedRunMode = RunMode;
    RunMode = 1;
    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    chooser.answers = {zip.string()};
    ExtractUploadedZip(0);
    RunMode = savedRunMode;
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), refused);
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "job" / "job.qvp"), "edited");

    presenter.Clear();
    presenter.QueueAnswer(IDYES);
    chooser.answers = {zip.string()};
    ExtractUploadedZip(0);
    EXPECT_EQ(presenter.LastText(), "The directory containing the extracted files is " + (dir / "job").string() + ".");
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "job" / "job.qvp"), "theirs");
    EXPECT_EQ(LeftBeside(dir, {"job.qvp", "job"}), std::vector<std::string>{});

    // A folder of the zip's name that is a link leads elsewhere: refused.
    fs::create_directories(dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", dir / "linked");
    const fs::path linkedZip = dir / "linked.zip";
    MakeZip(linkedZip, "z.writestr('x.txt','x')");
    chooser.answers = {linkedZip.string()};
    ExtractUploadedZip(0);
    EXPECT_EQ(presenter.LastText(), "The zip file was not extracted: " + (dir / "linked").string() +
                                        " holds links, or files or folders in the way of its own.");
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));

    const fs::path broken = dir / "broken.zip";
    WriteFileBytes(broken, "not a zip");
    chooser.answers = {broken.string()};
    ExtractUploadedZip(0);
    EXPECT_EQ(presenter.LastText(), "Could not extract the requested zip file");
}

TEST(ZipListingTest, BombsAndNamesThatCouldWriteThroughALinkAreRefused) {
    const ZipUnpackLimits limits{1000000, 10, 100, 4};  // bytes, ratio, slack, entries
    const auto file = [](const char* path, std::uint64_t size, std::uint64_t packed) {
        ZipEntry e;
        e.path = path;
        e.sized = true;
        e.size = size;
        e.packedSize = packed;
        return e;
    };
    ZipEntry folder;
    folder.path = "a";
    folder.folder = true;
    ZipEntry unsized;
    unsized.path = "u";
    ZipEntry pipe = file("p", 0, 0);
    pipe.special = true;
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        ZipExtractResult result;
        std::uint64_t archiveBytes = 1 << 20;
    } cases[] = {
        {"files within bounds", {folder, file("a/b", 600000, 60000), file("c", 400000, 40000)}, ZipExtractResult::Done},
        {"small files pack as tightly as they like", {file("a", 100, 0), file("b", 110, 1)}, ZipExtractResult::Done},
        {"one file too large", {file("a", 1000001, 1000001)}, ZipExtractResult::TooLarge},
        {"too large together", {file("a", 600000, 600000), file("b", 400001, 400001)}, ZipExtractResult::TooLarge},
        {"packed too tightly", {file("a", 1101, 100)}, ZipExtractResult::TooLarge},
        {"a size near the top of the range", {file("a", UINT64_MAX, 1)}, ZipExtractResult::TooLarge},
        {"no size", {unsized}, ZipExtractResult::TooLarge},
        {"too many entries", {folder, file("b", 0, 0), file("c", 0, 0), file("d", 0, 0), file("e", 0, 0)},
         ZipExtractResult::TooLarge},
        {"a device or pipe", {pipe}, ZipExtractResult::Special},
        {"below a file", {file("l", 4, 4), file("l/x", 1, 1)}, ZipExtractResult::Unsafe},
        {"below a file, written otherwise", {file("./l", 4, 4), file("l\\x", 1, 1)}, ZipExtractResult::Unsafe},
        {"a name twice", {file("a", 4, 4), file("a", 1, 1)}, ZipExtractResult::Unsafe},
        {"climbing out", {file("../a", 1, 1)}, ZipExtractResult::Unsafe},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckZipListing(c.entries, limits, c.archiveBytes), c.result) << c.what;
}

// Many files each packed just within the ratio's slack add up to a bomb:
// the archive as a whole may unpack to at most the ratio times its size,
// plus a slack. Every refusal says which bound the listing passed.
TEST(ZipListingTest, TheWholeArchiveKeepsTheRatioAndARefusalNamesItsBound) {
    const ZipUnpackLimits limits;  // the bounds an unpacking keeps
    const auto files = [](std::size_t count, std::uint64_t size, std::uint64_t packed) {
        std::vector<ZipEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            entries[i].path = "f" + std::to_string(i);
            entries[i].sized = true;
            entries[i].size = size;
            entries[i].packedSize = packed;
        }
        return entries;
    };
    const std::uint64_t mib = 1 << 20;
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        std::uint64_t archiveBytes;
        ZipExtractResult result;
        std::string reason;
    } cases[] = {
        {"4,000 files of 1 MiB zeros in a 4.5 MB zip", files(4000, mib, 1030), 4500000, ZipExtractResult::TooLarge,
         "it would unpack to 4000 MB from an archive of 4 MB, more than 200 times its size."},
        {"the same files in an archive that holds them", files(4000, mib, 8000), 4000 * 8100, ZipExtractResult::Done, ""},
        {"100,001 entries", files(100001, 0, 0), 10000000, ZipExtractResult::TooLarge,
         "it holds 100001 files and folders, more than the 100000 allowed."},
        {"one file packed too tightly", files(1, 4 * mib, 4000), 4200, ZipExtractResult::TooLarge,
         "its file f0 unpacks to 4 MB from 4000 bytes, more than 200 times as much: real files do not pack that "
         "tightly."},
        {"more than all files may hold", files(5, mib * 1000, mib * 1000), 5000 * mib, ZipExtractResult::TooLarge,
         "it would unpack to more than 4096 MB."},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(CheckZipListing(c.entries, limits, c.archiveBytes, &reason), c.result) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}

TEST_F(TabletBundlesTest, ExtractionRefusesABombFromItsListing) {
    // A 4 MiB file of zeros packs to a few KiB: far more tightly than real files.
    const fs::path tight = dir / "tight.zip";
    MakeZip(tight, "z.writestr(zipfile.ZipInfo('zeros'), bytes(4<<20), zipfile.ZIP_DEFLATED)");
    // Three members of 10 bytes whose sizes are declared as 3.75 GiB each, in
    // the local headers and the central directory.
    const fs::path declared = dir / "declared.zip";
    MakeZip(declared, "[z.writestr('f%d' % i, os.urandom(10)) for i in range(3)]; z.close(); "
                      "b=bytearray(open(sys.argv[1],'rb').read()); "
                      "[struct.pack_into('<I', b, m.start()+22, 0xF0000000) for m in __import__('re').finditer(b'PK\\x03\\x04', b)]; "
                      "[struct.pack_into('<I', b, m.start()+24, 0xF0000000) for m in __import__('re').finditer(b'PK\\x01\\x02', b)]; "
                      "open(sys.argv[1],'wb').write(b); z=zipfile.ZipFile(os.devnull,'w')");
    std::vector<ZipEntry> listed;
    ASSERT_TRUE(ListZipEntries(declared.string(), listed));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].size, 0xF0000000u);
    // Each says the bound it passed: the ratio, and what an upload may hold in all.
    const struct {
        fs::path zip;
        std::string message;
    } cases[] = {
        {tight, "The zip file was not extracted: its file zeros unpacks to 4 MB from "},
        {declared, "The zip file was not extracted: it would unpack to more than 1024 MB."},
    };
    for (const auto& c : cases) {
        chooser.answers = {c.zip.string()};
        ExtractUploadedZip(0);
        EXPECT_EQ(presenter.LastText().rfind(c.message, 0), 0u) << presenter.LastText();
    }
    EXPECT_EQ(LeftBeside(dir, {}), std::vector<std::string>{});
}

TEST_F(TabletBundlesTest, ExtractionStopsAndRemovesWhatWasWrittenPastTheBound) {
    // A 7-Zip that lists the archive truthfully but unpacks more than it
    // listed, in pieces, as one that trusts a lying local header would.
    const std::string real = FindSevenZipProgram();
    const fs::path program = dir / "program";
    fs::create_directories(program / "7-Zip");
    const fs::path finished = dir / "fake-7zip-finished";
    WriteFileBytes(program / "7-Zip" / "7zz",
                   "#!/bin/sh\n"
                   "[ \"$1\" = x ] || exec '" + real + "' \"$@\"\n"
                   "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                   "i=0\n"
                   "while [ $i -lt 200 ]; do head -c 65536 /dev/zero >> \"$out/big.bin\"; sleep 0.02; i=$((i+1)); done\n"
                   ": > '" + finished.string() + "'\n");
    fs::permissions(program / "7-Zip" / "7zz", fs::perms::owner_all);
    const fs::path zip = dir / "small.zip";
    MakeZip(zip, "z.writestr('big.bin', os.urandom(1000))");

    const std::string savedProgram = ProgramFolder;
    const ZipUnpackLimits savedLimits = SevenZipUnpackLimits;
    ProgramFolder = program.string();
    SevenZipUnpackLimits.maxBytes = 256 << 10;
    chooser.answers = {zip.string()};
    ExtractUploadedZip(0);
    ProgramFolder = savedProgram;
    SevenZipUnpackLimits = savedLimits;

    EXPECT_EQ(presenter.LastText(), "The zip file was not extracted: while it unpacked it wrote more than its listing "
                                    "declared, past the bound of 262144 bytes (or of 100000 files and folders).");
    EXPECT_FALSE(fs::exists(finished));
    EXPECT_EQ(LeftBeside(dir, {"program"}), std::vector<std::string>{});
}

TEST_F(TabletBundlesTest, ExtractionRefusesALinkTheListingDoesNotShow) {
    // A link marked as made on a FAT system: the listing shows no link, yet
    // 7-Zip makes one.
    WriteFileBytes(dir / "secret.txt", "secret");
    const fs::path zip = dir / "fat.zip";
    MakeZip(zip, "i=zipfile.ZipInfo('l'); i.create_system=0; i.external_attr=(stat.S_IFLNK|0o777)<<16; "
                 "z.writestr(i,'ok.txt'); z.writestr('ok.txt','x')");
    std::vector<ZipEntry> listed;
    ASSERT_TRUE(ListZipEntries(zip.string(), listed));
    for (const ZipEntry& e : listed) EXPECT_FALSE(e.link) << e.path;

    chooser.answers = {zip.string()};
    ExtractUploadedZip(0);
    EXPECT_EQ(presenter.LastText(), kOutsideMessage);
    EXPECT_EQ(LeftBeside(dir, {"secret.txt"}), std::vector<std::string>{});
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "secret.txt"), "secret");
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
