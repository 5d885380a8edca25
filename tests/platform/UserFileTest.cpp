// The one writer: every kind of write meets links, read-only files and
// folders, locks, failures half way and the umask the same way.
#include "platform/UserFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ForkedChild.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "old bytes\n";
const std::string kNew(100000, 'n');  // more than a stream buffer, so it is written in pieces

// The files of a folder, hidden ones included: a temporary file left behind shows here.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

ino_t InodeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// One write of kNew to target by each way the program writes.
enum class Way { Whole, Bytes, Copy, Live, Append };

const char* NameOf(Way w) {
    switch (w) {
        case Way::Whole: return "Whole";
        case Way::Bytes: return "Bytes";
        case Way::Copy: return "Copy";
        case Way::Live: return "Live";
        case Way::Append: return "Append";
    }
    return "";
}

UserFileResult WriteBy(Way way, const fs::path& target, unsigned options = 0) {
    switch (way) {
        case Way::Whole:
            return WriteUserFile(UserFileWriter::TextExport, target, [](std::FILE* f) {
                return std::fwrite(kNew.data(), 1, kNew.size(), f) == kNew.size();
            }, options);
        case Way::Bytes: return WriteUserFileBytes(UserFileWriter::TextExport, target, kNew, options);
        case Way::Copy: {
            // Made once, where a child that has become another user can read it.
            static const fs::path source = [] {
                const fs::path folder = qvtest::MakeTempDir("copy-source");
                qvtest::WriteFileBytes(folder / "source", kNew);
                qvtest::OpenPathForNobody(folder);
                return folder / "source";
            }();
            return CopyToUserFile(UserFileWriter::TextExport, source, target, options);
        }
        case Way::Live:
        case Way::Append: {
            UserFile file(UserFileWriter::RunErrors, target, way == Way::Live ? UserFile::Live : UserFile::Append,
                          options);
            if (file.Open()) {
                if (std::fwrite(kNew.data(), 1, kNew.size(), file.Stream()) != kNew.size()) file.Fail();
                file.Commit();
            }
            return file.Result();
        }
    }
    return {};
}

// What the target holds after a written file: the new bytes, after the old
// ones for an append.
std::string Expected(Way way, bool hadOld) { return way == Way::Append && hadOld ? kOld + kNew : kNew; }

const Way kWays[] = {Way::Whole, Way::Bytes, Way::Copy, Way::Live, Way::Append};

class UserFileTest : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        WriteBy(Way::Copy, qvtest::MakeTempDir("warm-up") / "copy");  // makes the copy's source
        dir_ = qvtest::MakeTempDir("userfile");
        elsewhere_ = qvtest::MakeTempDir("elsewhere");
        target_ = dir_ / "out.txt";
    }
    fs::path dir_, elsewhere_, target_;
};

TEST_P(UserFileTest, ANewFileTakesTheUmaskAndAnOldOneKeepsItsMode) {
    const mode_t mask = ::umask(027);
    const UserFileResult made = WriteBy(GetParam(), target_);
    ::umask(mask);
    ASSERT_TRUE(made.Ok()) << made.Why();
    EXPECT_EQ(qvtest::ReadFileBytes(target_), kNew);
    EXPECT_EQ(ModeOf(target_), 0640u);

    qvtest::WriteFileBytes(target_, kOld);
    ::chmod(target_.c_str(), 0604);
    const UserFileResult replaced = WriteBy(GetParam(), target_);
    ASSERT_TRUE(replaced.Ok()) << replaced.Why();
    EXPECT_EQ(qvtest::ReadFileBytes(target_), Expected(GetParam(), true));
    EXPECT_EQ(ModeOf(target_), 0604u);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
}

TEST_P(UserFileTest, ASecretIsPrivateWhateverTheUmaskOrTheOldFile) {
    const UserFileResult made = WriteBy(GetParam(), target_, UserFile::kSecret);
    ASSERT_TRUE(made.Ok()) << made.Why();
    EXPECT_EQ(ModeOf(target_), 0600u);
    if (GetParam() == Way::Append) return;  // an append keeps the file it adds to
    ::chmod(target_.c_str(), 0644);
    ASSERT_TRUE(WriteBy(GetParam(), target_, UserFile::kSecret).Ok());
    EXPECT_EQ(ModeOf(target_), 0600u);
}

// A link planted at the target, to a file elsewhere, to a folder or to
// nothing, is refused and the place it points to keeps what it held.
TEST_P(UserFileTest, ALinkIsNeverWrittenThrough) {
    const fs::path victim = elsewhere_ / "victim.txt";
    qvtest::WriteFileBytes(victim, kOld);
    const fs::path missing = elsewhere_ / "made.txt";
    const struct {
        const char* name;
        fs::path to;
    } links[] = {{"to a file", victim}, {"to nothing", missing}, {"to a folder", elsewhere_}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        fs::remove(target_);
        fs::create_symlink(link.to, target_);
        const UserFileResult r = WriteBy(GetParam(), target_);
        EXPECT_EQ(r.status, UserFileStatus::Link);
        EXPECT_NE(r.Message("Could not open ASCII plot data file").find(target_.string()), std::string::npos);
        EXPECT_TRUE(fs::is_symlink(target_));
        EXPECT_EQ(qvtest::ReadFileBytes(victim), kOld);
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
        EXPECT_EQ(Names(elsewhere_), std::vector<std::string>{"victim.txt"});
    }
}

TEST_P(UserFileTest, AFolderIsNotAFile) {
    fs::create_directory(target_);
    EXPECT_EQ(WriteBy(GetParam(), target_).status, UserFileStatus::NotAFile);
    EXPECT_TRUE(fs::is_empty(target_));
}

// A file without any write permission is read-only whoever asks, root as well.
TEST_P(UserFileTest, AReadOnlyFileIsRefusedAndKeepsItsBytes) {
    qvtest::WriteFileBytes(target_, kOld);
    ::chmod(target_.c_str(), 0444);
    const ino_t inode = InodeOf(target_);
    const UserFileResult r = WriteBy(GetParam(), target_);
    EXPECT_EQ(r.status, UserFileStatus::ReadOnly);
    EXPECT_EQ(r.Message("Could not open ASCII plot data file"), "Could not open ASCII plot data file");
    EXPECT_EQ(qvtest::ReadFileBytes(target_), kOld);
    EXPECT_EQ(InodeOf(target_), inode);
    EXPECT_EQ(ModeOf(target_), 0444u);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
}

// Another user's file that this one may read and not write: only an
// ordinary user meets it, so the write runs in a child that has become one.
TEST_P(UserFileTest, AnotherUsersFileIsRefusedToAnOrdinaryUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "the test's own user owns every file it makes";
    qvtest::WriteFileBytes(target_, kOld);
    ::chmod(target_.c_str(), 0644);
    ::chmod(dir_.c_str(), 0777);
    qvtest::OpenPathForNobody(dir_);
    const Way way = GetParam();
    const int status = qvtest::InChildAsNobody([&] { return static_cast<int>(WriteBy(way, target_).status); });
    EXPECT_EQ(status, static_cast<int>(UserFileStatus::ReadOnly));
    EXPECT_EQ(qvtest::ReadFileBytes(target_), kOld);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
}

// The immutable flag refuses even root.
TEST_P(UserFileTest, AnImmutableFileIsRefused) {
    qvtest::WriteFileBytes(target_, kOld);
    if (!qvtest::SetImmutable(target_, true)) GTEST_SKIP() << "no immutable flag here (needs root and ext4 or alike)";
    const UserFileResult r = WriteBy(GetParam(), target_);
    qvtest::SetImmutable(target_, false);
    EXPECT_EQ(r.status, UserFileStatus::ReadOnly);
    EXPECT_EQ(qvtest::ReadFileBytes(target_), kOld);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
}

// A file another program holds locked, by either kind of lock, is in use.
TEST_P(UserFileTest, AFileAnotherProgramLocksIsRefused) {
    qvtest::WriteFileBytes(target_, kOld);
    const std::string path = target_.string();
    for (const bool recordLock : {false, true}) {
        SCOPED_TRACE(recordLock ? "a record lock" : "a whole-file lock");
        qvtest::ForkedChild holder([&](int ready, int go) {
            const int fd = ::open(path.c_str(), O_RDWR);
            bool locked = false;
            if (recordLock) {
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                locked = ::fcntl(fd, F_SETLK, &lock) == 0;
            } else {
                locked = ::flock(fd, LOCK_EX) == 0;
            }
            qvtest::ForkedChild::Report(ready, locked ? 'l' : 'x');
            qvtest::ForkedChild::AwaitGo(go);
        });
        ASSERT_EQ(holder.WaitReady(), 'l');
        EXPECT_EQ(WriteBy(GetParam(), target_).status, UserFileStatus::ReadOnly);
        EXPECT_EQ(qvtest::ReadFileBytes(target_), kOld);
        holder.Go();
        holder.Wait();
    }
    EXPECT_TRUE(WriteBy(GetParam(), target_).Ok());
}

// A writable file in a folder where nothing new can be made is written in
// place (the same file, not a new one), and nothing is left in either folder.
TEST_P(UserFileTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    qvtest::WriteFileBytes(target_, kOld);
    ::chmod(target_.c_str(), 0666);
    ::chmod(dir_.c_str(), 0555);
    qvtest::OpenPathForNobody(dir_);
    const ino_t inode = InodeOf(target_);
    const fs::path tmp = qvtest::MakeTempDir("private-tmp");
    ::chmod(tmp.c_str(), 0777);
    const Way way = GetParam();
    const int status = qvtest::InChildAsNobody([&] {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        return static_cast<int>(WriteBy(way, target_).status);
    });
    ::chmod(dir_.c_str(), 0755);
    ASSERT_NE(status, 125) << "the child could not become nobody";
    EXPECT_EQ(status, static_cast<int>(UserFileStatus::Written));
    EXPECT_EQ(qvtest::ReadFileBytes(target_), Expected(way, true));
    EXPECT_EQ(InodeOf(target_), inode);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_P(UserFileTest, NothingCanBeMadeInAReadOnlyFolderOrAMissingOne) {
    ::chmod(dir_.c_str(), 0555);
    qvtest::OpenPathForNobody(dir_);
    const Way way = GetParam();
    const int status = qvtest::InChildAsNobody([&] { return static_cast<int>(WriteBy(way, target_).status); });
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(status, static_cast<int>(UserFileStatus::OpenFailed));
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(WriteBy(way, dir_ / "no-folder" / "out.txt").status, UserFileStatus::OpenFailed);
}

// A write that fails half way (here at a file size limit) leaves the old
// bytes and no temporary file; a file written straight keeps what was
// written and says so.
TEST_P(UserFileTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
    qvtest::WriteFileBytes(target_, kOld);
    const Way way = GetParam();
    const fs::path tmp = qvtest::MakeTempDir("private-tmp");
    const int status = qvtest::InChildWithFileSizeLimit(4096, [&] {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const UserFileResult r = WriteBy(way, target_);
        if (r.status == UserFileStatus::WriteFailed && r.error != EFBIG) return 100;
        return static_cast<int>(r.status);
    });
    EXPECT_EQ(status, static_cast<int>(UserFileStatus::WriteFailed));
    if (way == Way::Live) {
        EXPECT_EQ(qvtest::ReadFileBytes(target_), kNew.substr(0, 4096));
    } else {
        EXPECT_EQ(qvtest::ReadFileBytes(target_), kOld);
    }
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The same in a read-only folder, where the file is written in place: a
// whole file's private copy fails before the target is touched, an append is
// cut back, a file written straight keeps what was written.
TEST_P(UserFileTest, AFailedWriteInPlaceLeavesTheOldFile) {
    qvtest::WriteFileBytes(target_, kOld);
    ::chmod(target_.c_str(), 0666);
    ::chmod(dir_.c_str(), 0555);
    qvtest::OpenPathForNobody(dir_);
    const fs::path tmp = qvtest::MakeTempDir("private-tmp");
    ::chmod(tmp.c_str(), 0777);
    const Way way = GetParam();
    const int status = qvtest::InChildAsNobody([&] {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return static_cast<int>(WriteBy(way, target_).status);
    });
    ::chmod(dir_.c_str(), 0755);
    EXPECT_EQ(status, static_cast<int>(UserFileStatus::WriteFailed));
    EXPECT_EQ(qvtest::ReadFileBytes(target_), way == Way::Live ? kNew.substr(0, 4096) : kOld);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(fs::is_empty(tmp));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, UserFileTest, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(NameOf(info.param)); });

// A writer that reports its own failure leaves the old file, as a failed
// transfer does.
TEST(UserFile, AWriterThatFailsLeavesTheOldFile) {
    const fs::path dir = qvtest::MakeTempDir("writer-fails");
    const fs::path target = dir / "out.txt";
    qvtest::WriteFileBytes(target, kOld);
    const UserFileResult r = WriteUserFile(UserFileWriter::TextExport, target, [](std::FILE* f) {
        std::fputs("half", f);
        return false;
    });
    EXPECT_EQ(r.status, UserFileStatus::WriteFailed);
    EXPECT_FALSE(r.keptPart);
    EXPECT_EQ(qvtest::ReadFileBytes(target), kOld);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

// The target is asked again before it is replaced: a file made read-only, or
// a link put in its place, while the new bytes were written is not replaced.
TEST(UserFile, TheTargetIsAskedAgainBeforeItIsReplaced) {
    const fs::path dir = qvtest::MakeTempDir("asked-again");
    const fs::path target = dir / "out.txt";
    qvtest::WriteFileBytes(target, kOld);
    const UserFileResult readOnly = WriteUserFile(UserFileWriter::TextExport, target, [&](std::FILE* f) {
        ::chmod(target.c_str(), 0444);
        return std::fputs("new", f) >= 0;
    });
    EXPECT_EQ(readOnly.status, UserFileStatus::ReadOnly);
    EXPECT_EQ(qvtest::ReadFileBytes(target), kOld);

    ::chmod(target.c_str(), 0644);
    const fs::path victim = qvtest::MakeTempDir("victim") / "victim.txt";
    qvtest::WriteFileBytes(victim, kOld);
    const UserFileResult linked = WriteUserFile(UserFileWriter::TextExport, target, [&](std::FILE* f) {
        fs::remove(target);
        fs::create_symlink(victim, target);
        return std::fputs("new", f) >= 0;
    });
    EXPECT_EQ(linked.status, UserFileStatus::Link);
    EXPECT_EQ(qvtest::ReadFileBytes(victim), kOld);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

// A device is written as it is, never replaced.
TEST(UserFile, ADeviceIsWrittenInPlace) {
    EXPECT_TRUE(WriteUserFileBytes(UserFileWriter::TextExport, "/dev/null", kNew).Ok());
    const UserFileResult full = WriteUserFileBytes(UserFileWriter::TextExport, "/dev/full", kNew);
    EXPECT_EQ(full.status, UserFileStatus::WriteFailed);
    EXPECT_EQ(full.error, ENOSPC);
    EXPECT_NE(full.Why().find("No space left on device"), std::string::npos);
}

// A database engine updates a copy of the target by name; the target is
// replaced only by the complete copy.
TEST(UserFile, AWriteCanStartFromTheTargetsBytes) {
    const fs::path dir = qvtest::MakeTempDir("from-target");
    const fs::path target = dir / "set.sqlite";
    qvtest::WriteFileBytes(target, kOld);
    UserFile file(UserFileWriter::ExchangeDatabase, target, UserFile::Whole, UserFile::kFromTarget);
    ASSERT_TRUE(file.Open());
    EXPECT_NE(file.WorkingPath(), target.string());
    EXPECT_EQ(qvtest::ReadFileBytes(file.WorkingPath()), kOld);
    ASSERT_EQ(::write(file.Descriptor(), "more", 4), 4);
    EXPECT_EQ(qvtest::ReadFileBytes(target), kOld);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(qvtest::ReadFileBytes(target), kOld + "more");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"set.sqlite"});
}

// A file written straight is at its place from the start, and read back
// while it is written.
TEST(UserFile, ALiveFileIsThereWhileItIsWritten) {
    const fs::path dir = qvtest::MakeTempDir("live");
    const fs::path target = dir / "record.txt";
    qvtest::WriteFileBytes(target, kOld);
    UserFile file(UserFileWriter::BatchRecord, target, UserFile::Live, UserFile::kReadBack);
    ASSERT_TRUE(file.Open());
    std::FILE* f = file.Stream();
    std::fputs("line 1\n", f);
    std::fflush(f);
    EXPECT_EQ(qvtest::ReadFileBytes(target), "line 1\n");
    std::rewind(f);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "line 1\n");
    EXPECT_TRUE(file.Commit());
}

// Abandoning a write leaves no trace: the old file whole, no temporary file;
// an append is cut back to where it began.
TEST(UserFile, AnAbandonedWriteLeavesNoTrace) {
    const fs::path dir = qvtest::MakeTempDir("abandon");
    const fs::path target = dir / "out.txt";
    qvtest::WriteFileBytes(target, kOld);
    for (const UserFile::Kind kind : {UserFile::Whole, UserFile::Append}) {
        UserFile file(UserFileWriter::TextExport, target, kind);
        ASSERT_TRUE(file.Open());
        std::fputs("partial", file.Stream());
        std::fflush(file.Stream());
        file.Abandon();
        EXPECT_EQ(qvtest::ReadFileBytes(target), kOld);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
    }
    {
        UserFile dropped(UserFileWriter::TextExport, target);
        ASSERT_TRUE(dropped.Open());
        std::fputs("never committed", dropped.Stream());
    }
    EXPECT_EQ(qvtest::ReadFileBytes(target), kOld);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

TEST(UserFile, TheCheckAloneSaysWhatAWriteWouldMeet) {
    const fs::path dir = qvtest::MakeTempDir("check");
    EXPECT_TRUE(CheckUserFileTarget((dir / "new.txt").string()).Ok());
    EXPECT_EQ(CheckUserFileTarget((dir / "none" / "new.txt").string()).status, UserFileStatus::OpenFailed);
    fs::create_symlink(dir / "elsewhere", dir / "link.txt");
    EXPECT_EQ(CheckUserFileTarget((dir / "link.txt").string()).status, UserFileStatus::Link);
    qvtest::WriteFileBytes(dir / "ro.txt", kOld);
    ::chmod((dir / "ro.txt").c_str(), 0444);
    EXPECT_EQ(CheckUserFileTarget((dir / "ro.txt").string()).status, UserFileStatus::ReadOnly);
    EXPECT_TRUE(fs::exists(dir / "new.txt") == false);
}

}  // namespace
