// Imported profile functions: the profile text parser, the store PrflImp.bin
// (import, load, delete, replace, the limit) and two processes importing
// under the store lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "core/FileDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

// A profile text file as the tree-profile program writes it (CR LF lines).
const char* const kWithOptions =
    "White pine taper 2024\r\n"
    "  -12   -3\r\n"
    "  17.3  2 1 1\r\n"
    "  1.5 -0.25 3e-2\r\n"
    "  0.9 -0.2 0.02\r\n"
    "  0.1 0.95   7 8   4.5 0.85\r\n"
    "trailing text is ignored\r\n";

TEST(ProfileText, ParsesAHandMadeFileWithTheOptionsGroup) {
    ImportedProfileRecord r;
    ASSERT_EQ(ParseProfileText(kWithOptions, r), 0);
    EXPECT_EQ(r.name, "White pine taper 2024\r");  // the raw first line
    EXPECT_EQ(r.formNumber, -12);
    EXPECT_EQ(r.options, 3u | (1730u << 5) | (2u << 20) | (1u << 22) | (1u << 23));
    EXPECT_EQ(r.outsideBark[0], 1.5);
    EXPECT_EQ(r.outsideBark[2], 0.03);
    EXPECT_EQ(r.outsideBark[3], 0.0);
    EXPECT_EQ(r.insideBark[1], -0.2);
    EXPECT_EQ(r.dbhPair[1], 0.95);
    EXPECT_EQ(r.secondPair[0], 7.0);
    EXPECT_EQ(r.formClassPair[0], 4.5);
    EXPECT_EQ(r.formClassPair[1], 0.85);

    // Without an options group the word is the count alone.
    ASSERT_EQ(ParseProfileText("Plain\n5 2\n1 2\n3 4\n0 1 0 1 0 1", r), 0);
    EXPECT_EQ(r.options, 2u);
    EXPECT_EQ(r.formNumber, 5);
    // A long name keeps its first 64 characters.
    ASSERT_EQ(ParseProfileText(std::string(70, 'n') + "\n5 0\n0 1 0 1 0 1", r), 0);
    EXPECT_EQ(r.name, std::string(64, 'n'));
}

TEST(ProfileText, RefusesFilesThatEndEarlyOrHoldValuesOutOfRange) {
    const char* const bad[] = {
        "",                                        // no numbers at all
        "Short\n5 2\n1 2\n3 4\n0 1 0 1 0",         // ends before the sixth real
        "Big\n5 11\n",                             // more than ten coefficients
        "Big\n5 -11\n17.3 0 0 0\n",
        "Word\n5 2\n1 x\n3 4\n0 1 0 1 0 1",        // not a number
        "Code\n5 -1\n17.3 4 0 0\n1\n1\n0 1 0 1 0 1",   // option code above 3
        "Flag\n5 -1\n17.3 0 2 0\n1\n1\n0 1 0 1 0 1",   // a flag of 2
        "High\n5 -1\n400 0 0 0\n1\n1\n0 1 0 1 0 1",    // 40000 does not fit 15 bits
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ImportedProfileRecord r;
        EXPECT_EQ(ParseProfileText(text, r), 1);
    }
}

struct ProfileStoreFixture : ::testing::Test {
    qvtest::InstanceFolders folders{"Z_prof_"};
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc = std::make_unique<CQuorvelDoc>();

    std::string Store() const { return folders.SharedStore("PrflImp.bin").string(); }
    std::string TextFile(const std::string& name, const std::string& content) const {
        const auto path = folders.appData / name;
        qvtest::WriteFileBytes(path, content);
        return path.string();
    }
    std::string Profile(const std::string& name, int form) const {
        return name + "\n" + std::to_string(form) + " 1\n1.25\n0.5\n0 1 0 1 0 1\n";
    }
};

TEST_F(ProfileStoreFixture, ImportCreatesTheStoreAndTheLoadFillsTheTables) {
    ASSERT_FALSE(fs::exists(Store()));
    EXPECT_EQ(ImportProfileFile(*doc, TextFile("pine.lfq", kWithOptions)), 0);
    const std::string bytes = qvtest::ReadFileBytes(Store());
    ASSERT_EQ(bytes.size(), 2u * 384);
    EXPECT_EQ(qvtest::LeI32(bytes, 0), 1);
    EXPECT_EQ(bytes.substr(4, 380), std::string(380, '\0'));
    EXPECT_EQ(bytes.substr(384, 23), "White pine taper 2024\r ");  // blank-padded to 64
    EXPECT_EQ(bytes[384 + 64], '\0');
    EXPECT_EQ(qvtest::LeI32(bytes, 384 + 66), -12);

    EXPECT_EQ(ImportedProfileCount, 1);
    EXPECT_EQ(ImportedProfileNames[0], "White pine taper 2024");
    EXPECT_EQ(ImportedProfiles[0].formNumber, -12);
    EXPECT_EQ(ImportedProfiles[0].outsideBark[1], -0.25);

    EXPECT_EQ(ImportProfileFile(*doc, TextFile("second.lfq", Profile("Second", 7))), 0);
    EXPECT_EQ(LoadProfileStore(*doc), 2);
    EXPECT_EQ(ImportedProfileNames[1], "Second");
}

TEST_F(ProfileStoreFixture, AFailedImportLeavesTheStoreAsItWas) {
    ASSERT_EQ(ImportProfileFile(*doc, TextFile("one.lfq", Profile("One", 1))), 0);
    const std::string before = qvtest::ReadFileBytes(Store());

    EXPECT_EQ(ImportProfileFile(*doc, TextFile("cut.lfq", "Cut\n5 2\n1 2\n3 4\n0 1 0 1 0")), 1);
    EXPECT_EQ(presenter.LastText(), "Error reading ASCII file");
    EXPECT_EQ(ImportProfileFile(*doc, (folders.appData / "missing.lfq").string()), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(Store()), before);

    // A store whose count is out of range is not written to.
    std::string damaged = before;
    damaged[3] = 0x7F;
    qvtest::WriteFileBytes(Store(), damaged);
    EXPECT_EQ(ImportProfileFile(*doc, TextFile("two.lfq", Profile("Two", 2))), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(Store()), damaged);
    EXPECT_EQ(LoadProfileStore(*doc), -1);
    EXPECT_EQ(ImportedProfileCount, 0);
}

TEST_F(ProfileStoreFixture, DeleteMovesLaterProfilesDownAndReplaceKeepsThePlace) {
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(ImportProfileFile(*doc, TextFile(std::string(name) + ".lfq", Profile(name, 1))), 0);
    ASSERT_TRUE(DeleteStoredProfile(0));
    std::vector<std::string> names;
    ASSERT_TRUE(ReadStoredProfileNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
    // The last slot keeps a stale copy; only the count decides.
    const std::string bytes = qvtest::ReadFileBytes(Store());
    EXPECT_EQ(bytes.substr(3 * 384, 1), "C");

    ImportedProfileRecord r;
    ASSERT_EQ(ParseProfileText(Profile("New B", 4), r), 0);
    ASSERT_TRUE(ReplaceStoredProfile(0, r));
    ASSERT_TRUE(DeleteStoredProfile(1));  // the last: only the count drops
    ASSERT_TRUE(ReadStoredProfileNames(names));
    EXPECT_EQ(names, std::vector<std::string>{"New B"});
    EXPECT_FALSE(DeleteStoredProfile(1));
    EXPECT_FALSE(ReplaceStoredProfile(3, r));
}

TEST_F(ProfileStoreFixture, TheStoreTakesNoMoreThanNinetyNineProfiles) {
    std::string store(100 * 384, '\0');
    store[0] = 98;
    qvtest::WriteFileBytes(Store(), store);
    EXPECT_EQ(ImportProfileFile(*doc, TextFile("p.lfq", Profile("Last", 1))), 0);
    EXPECT_EQ(ImportedProfileCount, 99);
    EXPECT_EQ(ImportedProfileNames[98], "Last");
    EXPECT_EQ(ImportProfileFile(*doc, TextFile("q.lfq", Profile("One too many", 1))), 1);
    EXPECT_EQ(presenter.LastText(), "The Maximum number of profiles allowed has been exceeded.");
    EXPECT_EQ(qvtest::LeI32(qvtest::ReadFileBytes(Store()), 0), 99);
}

// Answers the file chooser with a fixed path, or cancels; keeps the request.
struct FixedChooser : FileDialogProvider {
    std::string answer;
    FileDialogRequest seen;
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        seen = request;
        if (answer.empty()) return false;
        *chosen = answer;
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
};

TEST_F(ProfileStoreFixture, TheImportCommandAsksForAFile) {
    FixedChooser chooser;
    SetFileDialogProvider(&chooser);
    struct Restore {
        std::string root = DocumentRoot;
        int subDirs = InforceSubDirs;
        ~Restore() {
            SetFileDialogProvider(nullptr);
            DocumentRoot = root;
            InforceSubDirs = subDirs;
        }
    } restore;
    DocumentRoot = "/docs";
    InforceSubDirs = 1;
    doc->SetModifiedFlag(false);
    EXPECT_EQ(ReadProfileFunctionFile(*doc, "Ostrand Solutions Tree Profile Function Import"), -1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(chooser.seen.initialFolder, "/docs/Lfq_Lofteqs");
    EXPECT_EQ(chooser.seen.initialFileName, "Lofteq.lfq");
    ASSERT_EQ(chooser.seen.filters.size(), 3u);
    EXPECT_EQ(chooser.seen.filters[0].second, "*.lfq");
    EXPECT_FALSE(fs::exists(Store()));

    chooser.answer = TextFile("chosen.lfq", Profile("Chosen", 2));
    EXPECT_EQ(ReadProfileFunctionFile(*doc, "Import"), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ImportedProfileNames[0], "Chosen");
}

TEST_F(ProfileStoreFixture, TwoProcessesImportingUnderTheLockLoseNothing) {
    const std::string file = TextFile("p.lfq", Profile("Shared", 1));
    constexpr int kEach = 45;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char go;
            ::close(start[1]);
            // Both begin together, so that their imports overlap.
            if (::read(start[0], &go, 1) != 1) ::_exit(2);
            int failures = 0;
            for (int i = 0; i < kEach; ++i) failures += ImportProfileFile(*doc, file);
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);
    ::close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(LoadProfileStore(*doc), 2 * kEach);
}

}  // namespace
