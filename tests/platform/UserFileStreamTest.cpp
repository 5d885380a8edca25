// The stream a UserFile hands its writer: writers that print through many
// formatted-output calls never look at their results, so the stream keeps
// the first failure and its cause, and the commit tells it.
#include "platform/UserFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFileStream, FormattedTextReachesTheFile) {
    const fs::path path = qvtest::MakeTempDir("stream") / "report.txt";
    qvtest::WriteFileBytes(path, "an older and longer report\n");
    UserFile file(UserFileWriter::RunReport, path.string());
    ASSERT_TRUE(file.Open());
    std::fprintf(file.Stream(), "Table %3d.\n", 7);
    std::fputc('\f', file.Stream());
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(file.Result().error, 0);
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(qvtest::ReadFileBytes(path), "Table   7.\n\f");
}

// A full device refuses the bytes whenever the stream hands them over: while
// writing (a long text) or only when the file is closed (a short one).
TEST(UserFileStream, AFullDeviceIsToldWithItsCause) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (int lines : {1, 20000}) {
        UserFile file(UserFileWriter::RunReport, "/dev/full");
        ASSERT_TRUE(file.Open());
        for (int i = 0; i < lines; ++i) std::fprintf(file.Stream(), "line %d of the report\n", i);
        if (lines > 1) {
            EXPECT_NE(std::ferror(file.Stream()), 0);
        }
        EXPECT_FALSE(file.Commit()) << lines;
        EXPECT_EQ(file.Result().status, UserFileStatus::WriteFailed) << lines;
        EXPECT_EQ(file.Result().error, ENOSPC) << lines;
        EXPECT_EQ(file.Result().target, "/dev/full");
    }
}

TEST(UserFileStream, AFileThatCannotBeMadeSaysWhy) {
    const fs::path plain = qvtest::MakeTempDir("stream") / "plain";
    qvtest::WriteFileBytes(plain, "x");
    UserFile file(UserFileWriter::RunReport, (plain / "tables.xxx").string());
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(file.Result().status, UserFileStatus::OpenFailed);
    EXPECT_EQ(file.Result().error, ENOTDIR);
    EXPECT_NE(file.Result().Why().find((plain / "tables.xxx").string()), std::string::npos);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(qvtest::ReadFileBytes(plain), "x");
}

}  // namespace
