#include "core/PathHelpers.h"

#include "core/FileDialogs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct PartsCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
};

TEST(PathParts, FolderNameAndExtensionAcceptBothSeparators) {
    const PartsCase cases[] = {
        {"C:\\Data\\Cruise.qvd", "C:\\Data", "Cruise.qvd", ".qvd"},
        {"/home/u/tract.tar.gz", "/home/u", "tract.tar.gz", ".gz"},
        {"C:\\a/b\\c.d", "C:\\a/b", "c.d", ".d"},
        {"Cruise.qvd", "", "", ".qvd"},  // a bare name has no name part
        {"C:\\dir.v2\\file", "C:\\dir.v2", "file", ".v2\\file"},  // the dot is searched in the whole path
        {"C:\\Data\\", "C:\\Data", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFolderPart(c.path), c.folder);
        EXPECT_EQ(GetFileNamePart(c.path), c.name);
        EXPECT_EQ(GetExtensionPart(c.path), c.extension);
    }
}

TEST(PathParts, SplitPathPartsLikeTheRuntimeSplitter) {
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\Cruises\\2020\\Tract 7.qvd", "C:", "\\Cruises\\2020\\", "Tract 7", ".qvd"},
        {"\\\\server\\share\\Tract.qvd", "\\", "\\server\\share\\", "Tract", ".qvd"},
        {"//server/share/Tract.qvd", "/", "/server/share/", "Tract", ".qvd"},
        {"  /home/u/dir.x/readme  ", "", "/home/u/dir.x/", "readme", ""},  // trimmed; folder dots ignored
        {"a.b.c", "", "", "a.b", ".c"},
        {"D:file.txt", "D:", "", "file", ".txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string drive = "x", folder = "x", name = "x", ext = "x";
        SplitPathParts(c.path, &drive, &folder, &name, &ext);
        EXPECT_EQ(drive, c.drive);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.extension);
    }
    // Drive and folder of a UNC path give its prefix back.
    std::string drive, folder;
    SplitPathParts("\\\\s\\t\\f.txt", &drive, &folder, nullptr, nullptr);
    EXPECT_EQ(drive + folder, "\\\\s\\t\\");
}

TEST(PathCompare, IsSamePathNameResolvesAndComparesTrimmedTexts) {
    fs::path dir = qvtest::MakeTempDir("same");
    qvtest::WriteFileBytes(dir / "Tract.qvd", "x");
    const std::string canonical = fs::canonical(dir / "Tract.qvd").string();

    // The same file written with the other separator and padded with blanks.
    std::string a = "  " + (dir / "Tract.qvd").string() + " ";
    std::string b = dir.string() + "\\Tract.qvd";
    EXPECT_EQ(IsSamePathName(a, b), 1);
    EXPECT_EQ(a, canonical);
    EXPECT_EQ(b, canonical);

    // Another name of the same file (a link) is a different text: not the same name.
    fs::create_symlink(dir / "Tract.qvd", dir / "T.qvd");
    std::string viaLink = (dir / "T.qvd").string();
    std::string direct = (dir / "Tract.qvd").string();
    EXPECT_EQ(IsSamePathName(viaLink, direct), 0);

    // Two missing files: both resolve to nothing.
    std::string missing1 = (dir / "none1.qvd").string();
    std::string missing2 = (dir / "none2.qvd").string();
    EXPECT_EQ(IsSamePathName(missing1, missing2), 0);
    EXPECT_EQ(missing1, "");
    EXPECT_EQ(missing2, "");

    // One existing, one missing of equal text length.
    std::string present = (dir / "Tract.qvd").string();
    std::string absent = (dir / "Tracx.qvd").string();
    EXPECT_EQ(IsSamePathName(present, absent), 0);
}

TEST(FolderOps, CreateDirectoryPathCreatesEveryMissingLevel) {
    fs::path base = qvtest::MakeTempDir("mk");
    std::string target = base.string() + "\\one/two\\three";
    CreateDirectoryPath(target);
    EXPECT_TRUE(fs::is_directory(base / "one" / "two" / "three"));
    qvtest::WriteFileBytes(base / "one" / "keep.txt", "k");
    CreateDirectoryPath(target);  // again: nothing changes
    EXPECT_TRUE(fs::is_directory(base / "one" / "two" / "three"));
    EXPECT_EQ(qvtest::ReadFileBytes(base / "one" / "keep.txt"), "k");
    // A file in the way is left alone and nothing is created below it.
    CreateDirectoryPath((base / "one" / "keep.txt" / "below").string());
    EXPECT_TRUE(fs::is_regular_file(base / "one" / "keep.txt"));
}

TEST(FolderOps, MatchesFileMaskLikeTheWindowsSearch) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"a.tmp", "*.tmp", true},      {"RUN.TMP", "*.tmp", true},    {"a.tmpx", "*.tmp", false},
        {"a.tmp.bak", "*.tmp", false}, {"readme", "*.*", true},       {"readme", "readme.*", true},
        {"ab", "a?", true},            {"a", "a?", false},            {"xabcabd", "*abd", true},
        {"Z_1_Plot.bin", "Z_1_*", true}, {"Z_2_Plot.bin", "Z_1_*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

class DeleteFilesByMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = qvtest::MakeTempDir("del");
        for (const char* name : {"a.tmp", "B.TMP", "c.txt"}) qvtest::WriteFileBytes(dir / name, "x");
        fs::create_directory(dir / "sub.tmp");
        qvtest::WriteFileBytes(dir / "sub.tmp" / "inner.tmp", "x");
    }
    fs::path dir;
};

TEST_F(DeleteFilesByMaskTest, ModeTwoDeletesMatchingFilesOnly) {
    DeleteFilesByMask(dir.string() + "\\", "*.tmp", 2);
    EXPECT_FALSE(fs::exists(dir / "a.tmp"));
    EXPECT_FALSE(fs::exists(dir / "B.TMP"));
    EXPECT_TRUE(fs::exists(dir / "c.txt"));
    EXPECT_TRUE(fs::exists(dir / "sub.tmp" / "inner.tmp"));  // folders and their contents stay
}

TEST_F(DeleteFilesByMaskTest, ModeOneRemovesTheFolderOnlyWhenEmpty) {
    DeleteFilesByMask(dir.string(), "*.*", 1);
    EXPECT_FALSE(fs::exists(dir / "c.txt"));
    EXPECT_TRUE(fs::is_directory(dir));  // the sub-folder keeps it
    fs::remove_all(dir / "sub.tmp");
    DeleteFilesByMask(dir.string(), "*.*", 1);
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(DeleteFilesByMaskTest, OtherModesAndEmptyArgumentsDeleteNothing) {
    DeleteFilesByMask(dir.string(), "*.*", 0);
    DeleteFilesByMask(dir.string(), "", 1);
    DeleteFilesByMask("", "*.*", 1);
    EXPECT_TRUE(fs::exists(dir / "a.tmp"));
    EXPECT_TRUE(fs::exists(dir / "c.txt"));
}

TEST_F(DeleteFilesByMaskTest, ALinkToAFolderIsRemovedButNotFollowed) {
    fs::create_directory_symlink(dir / "sub.tmp", dir / "link.tmp");
    DeleteFilesByMask(dir.string(), "*.tmp", 2);
    EXPECT_FALSE(fs::is_symlink(dir / "link.tmp"));
    EXPECT_TRUE(fs::exists(dir / "sub.tmp" / "inner.tmp"));
}

class ScriptedDialogs : public FileDialogProvider {
public:
    ScriptedDialogs() { SetFileDialogProvider(this); }
    ~ScriptedDialogs() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest& request, std::string* chosenPath) override {
        lastFile = request;
        ++fileCalls;
        if (fileAnswer.empty()) return false;
        *chosenPath = fileAnswer;
        return true;
    }
    int ChooseFolder(const std::string& title, const std::string& initialFolder, void*, unsigned browseFlags,
                     std::string* chosenFolder) override {
        lastTitle = title;
        lastInitial = initialFolder;
        lastFlags = browseFlags;
        *chosenFolder = folderAnswer;
        return folderOutcome;
    }
    FileDialogRequest lastFile;
    int fileCalls = 0;
    std::string fileAnswer;
    std::string lastTitle, lastInitial, folderAnswer;
    unsigned lastFlags = 0;
    int folderOutcome = kFolderCancelled;
};

TEST(FileChooser, PromptForFileNameFillsTheDialogFromThePath) {
    ScriptedDialogs dialogs;
    const char* filter = "Templates(*.qvt;*.qvd)\0*.qvt;*.qvd\0All Files(*.*)\0*.*\0\0";

    dialogs.fileAnswer = "/data/New.xls";
    EXPECT_EQ(PromptForFileName("C:\\Cruise\\Tract.qvd", "Export", filter, 0, ".xls", 0), "/data/New.xls");
    const FileDialogRequest& r = dialogs.lastFile;
    EXPECT_EQ(r.title, "Export");
    EXPECT_EQ(r.initialFolder, "C:\\Cruise\\");
    EXPECT_EQ(r.initialFileName, "Tract.xls");
    EXPECT_FALSE(r.openDialog);
    EXPECT_TRUE(r.overwritePrompt);
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].first, "Templates(*.qvt;*.qvd)");
    EXPECT_EQ(r.filters[0].second, "*.qvt;*.qvd");
    EXPECT_EQ(r.filters[1].second, "*.*");

    // Open dialog without an extension argument keeps the path's own.
    PromptForFileName("/srv/cruise/Tract.qvd", "Open", filter, 1, nullptr, 0);
    EXPECT_EQ(dialogs.lastFile.initialFileName, "Tract.qvd");
    EXPECT_EQ(dialogs.lastFile.initialFolder, "/srv/cruise/");
    EXPECT_TRUE(dialogs.lastFile.openDialog);
    EXPECT_TRUE(dialogs.lastFile.fileMustExist);
}

TEST(FileChooser, CancelGivesThePathOrTheEmptyText) {
    {
        ScriptedDialogs dialogs;  // answers cancel
        EXPECT_EQ(PromptForFileName("/a/b.qvd", "t", nullptr, 1, nullptr, 0), "/a/b.qvd");
        EXPECT_EQ(PromptForFileName("/a/b.qvd", "t", nullptr, 1, nullptr, 1), "");
        EXPECT_EQ(dialogs.fileCalls, 2);
    }
    // Without a provider (server mode) every chooser cancels.
    EXPECT_EQ(PromptForFileName("/a/b.qvd", "t", nullptr, 0, nullptr, 0), "/a/b.qvd");
    EXPECT_EQ(BrowseForFolder("/a", nullptr, nullptr), "");
}

TEST(FileChooser, BrowseForFolderTakesOnlyAFileSystemFolder) {
    ScriptedDialogs dialogs;
    dialogs.folderAnswer = "/chosen";
    dialogs.folderOutcome = kFolderChosen;
    EXPECT_EQ(BrowseForFolder("/start", nullptr, nullptr), "/chosen");
    EXPECT_EQ(dialogs.lastTitle, "Select Folder");
    EXPECT_EQ(dialogs.lastInitial, "/start");
    EXPECT_EQ(dialogs.lastFlags, 0x40050u);
    dialogs.folderOutcome = kFolderNotFileSystem;
    EXPECT_EQ(BrowseForFolder("/start", nullptr, "Pick"), "");
    EXPECT_EQ(dialogs.lastTitle, "Pick");
    dialogs.folderOutcome = kFolderCancelled;
    EXPECT_EQ(BrowseForFolder("/start", nullptr, nullptr), "");
}

TEST(FileChooser, FolderBrowserModuleMissingGivesEmptyText) {
    EXPECT_EQ(BrowseForFolderWithHelper("/start", nullptr), "");
}

TEST(ExchangeNames, ParseExchangeFileName) {
    struct Case {
        const char* path;
        int result;
        int type;
        const char* extension;
        const char* flag;
    };
    const Case cases[] = {
        {"C:\\X\\ABCDE_FGHIJ_KLM.qvd", 3, 2, ".qvd", ""},
        {"/x/ABCDE_FGHIJ_KLM_1.QVE", 4, 1, ".qve", "1"},
        {"ABCDE_FGHIJ_KLM_0.qve", 4, 1, ".qve", "0"},  // a bare name is taken whole
        {"ABCDE_FGHIJ_KLM_2.qve", 0, 1, ".qve", "2"},
        {"ABCD_FGHIJ_KLM.qvd", 0, 2, ".qvd", ""},
        {"ABCDE_FGHIJ_KLM.TXT", 0, 0, ".txt", ""},
        {"ABCDE_FGHIJ_KLM_.qvd", 0, 2, ".qvd", ""},
        {"ABCDE_FGHIJ_KLM_1_1.qvd", 0, 2, ".qvd", ""},
        {"ABCDE_FGHIJ_KLM", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string a = "?", b = "?", d = "?", flag = "?", ext = "?";
        int type = -5;
        EXPECT_EQ(ParseExchangeFileName(c.path, &a, &b, &d, &flag, &ext, &type), c.result);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(ext, c.extension);
        EXPECT_EQ(flag, c.flag);
    }
    std::string a, b, d;
    ASSERT_EQ(ParseExchangeFileName("/x/ABCDE_FGHIJ_KLM_1.qve", &a, &b, &d, nullptr, nullptr, nullptr), 4);
    EXPECT_EQ(a + "|" + b + "|" + d, "ABCDE|FGHIJ|KLM");
}

}  // namespace
