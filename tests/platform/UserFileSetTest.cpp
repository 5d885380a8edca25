// A set of files written as one: a refusal of any member writes none of
// them, a failure of any leaves every old file, and the set takes its places
// only once all are complete.
#include "platform/UserFileSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "old bytes\n";
const std::string kNew(100000, 'n');  // more than a stream buffer

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Shape {
    fs::path folder = qvtest::MakeTempDir("file-set");
    std::vector<fs::path> files = {folder / "a.shp", folder / "a.shx", folder / "a.dbf"};

    void Old() {
        for (const fs::path& f : files) qvtest::WriteFileBytes(f, kOld);
    }
    // Writes kNew to every member; whether the set reached its places.
    bool Write(UserFileResult* result) const {
        UserFileSet set({{UserFileWriter::ShapeFile, files[0].string()},
                         {UserFileWriter::ShapeFile, files[1].string()},
                         {UserFileWriter::DbaseTable, files[2].string(), UserFile::kReadBack}});
        bool ok = set.Open();
        // A failed transfer stays with its stream: the commit finds it.
        for (std::size_t i = 0; ok && i < set.Size(); ++i)
            std::fwrite(kNew.data(), 1, kNew.size(), set.File(i).Stream());
        ok = ok && set.Commit();
        *result = set.Result();
        return ok;
    }
    void ExpectAll(const std::string& bytes) const {
        for (const fs::path& f : files) EXPECT_EQ(qvtest::ReadFileBytes(f), bytes) << f;
    }
};

TEST(UserFileSet, PutsEveryFileInPlaceOnceAllAreComplete) {
    Shape s;
    UserFileResult result;
    ASSERT_TRUE(s.Write(&result)) << result.Why();
    EXPECT_TRUE(result.Ok());
    s.ExpectAll(kNew);
    EXPECT_EQ(Names(s.folder), (std::vector<std::string>{"a.dbf", "a.shp", "a.shx"}));
    s.Old();
    ASSERT_TRUE(s.Write(&result));
    s.ExpectAll(kNew);
}

// A link, or a read-only file, at any member refuses the set before anything
// is made: the other members keep their old bytes and nothing is left beside them.
TEST(UserFileSet, ARefusedMemberRefusesTheWholeSet) {
    for (std::size_t refused = 0; refused < 3; ++refused) {
        for (const char* how : {"link", "dangling link", "read-only"}) {
            SCOPED_TRACE(std::string(how) + " at member " + std::to_string(refused));
            Shape s;
            s.Old();
            const fs::path elsewhere = qvtest::MakeTempDir("elsewhere") / "victim";
            qvtest::WriteFileBytes(elsewhere, kOld);
            const fs::path& target = s.files[refused];
            if (std::string(how) == "read-only") {
                ::chmod(target.c_str(), 0444);
            } else {
                fs::remove(target);
                fs::create_symlink(std::string(how) == "link" ? elsewhere : elsewhere.parent_path() / "none", target);
            }
            const std::vector<std::string> before = Names(s.folder);
            UserFileResult result;
            EXPECT_FALSE(s.Write(&result));
            EXPECT_EQ(result.target, target.string());
            EXPECT_EQ(result.status, std::string(how) == "read-only" ? UserFileStatus::ReadOnly : UserFileStatus::Link);
            EXPECT_EQ(Names(s.folder), before) << "a file was made beside the set";
            EXPECT_EQ(qvtest::ReadFileBytes(elsewhere), kOld);
            for (const fs::path& f : s.files)
                if (f != target) {
                    EXPECT_EQ(qvtest::ReadFileBytes(f), kOld) << f;
                }
        }
    }
}

// A write that fails half way in one member (a file size limit) leaves every
// old file as it was, says which, and leaves no temporary file.
TEST(UserFileSet, AFailedMemberLeavesEveryOldFile) {
    Shape s;
    s.Old();
    const std::vector<std::string> before = Names(s.folder);
    const int status = qvtest::InChildWithFileSizeLimit(kNew.size() / 2, [&] {
        UserFileResult result;
        if (s.Write(&result)) return 1;
        return result.status == UserFileStatus::WriteFailed && result.error == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    s.ExpectAll(kOld);
    EXPECT_EQ(Names(s.folder), before);
}

// The writer's own failure, told after every byte was written, keeps the old set too.
TEST(UserFileSet, AFailureToldByTheWriterKeepsTheOldSet) {
    Shape s;
    s.Old();
    UserFileSet set({{UserFileWriter::ShapeFile, s.files[0].string()}, {UserFileWriter::ShapeFile, s.files[1].string()}});
    ASSERT_TRUE(set.Open());
    for (std::size_t i = 0; i < set.Size(); ++i) std::fwrite(kNew.data(), 1, kNew.size(), set.File(i).Stream());
    ASSERT_TRUE(set.Complete());
    set.Fail(EIO);
    EXPECT_FALSE(set.Commit());
    EXPECT_EQ(set.Result().status, UserFileStatus::WriteFailed);
    s.ExpectAll(kOld);
    EXPECT_EQ(Names(s.folder), (std::vector<std::string>{"a.dbf", "a.shp", "a.shx"}));
}

// Writable files in a folder the user may not write are written in place, as
// an ordinary user, all of them.
TEST(UserFileSet, WritesInPlaceInAReadOnlyFolder) {
    Shape s;
    s.Old();
    for (const fs::path& f : s.files) ::chmod(f.c_str(), 0666);
    qvtest::OpenPathForNobody(s.folder);
    ::chmod(s.folder.c_str(), 0555);
    std::vector<ino_t> inodes;
    for (const fs::path& f : s.files) {
        struct stat st {};
        ::stat(f.c_str(), &st);
        inodes.push_back(st.st_ino);
    }
    const int written = qvtest::InChildAsNobody([&] {
        UserFileResult result;
        return s.Write(&result) ? 0 : 1;
    });
    ::chmod(s.folder.c_str(), 0755);
    EXPECT_EQ(written, 0);
    s.ExpectAll(kNew);
    for (std::size_t i = 0; i < s.files.size(); ++i) {
        struct stat st {};
        ::stat(s.files[i].c_str(), &st);
        EXPECT_EQ(st.st_ino, inodes[i]) << s.files[i] << " was replaced, where it could only be written in place";
    }
}

}  // namespace
