#include "platform/CheckedStream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(CheckedStream, WrittenTextReachesTheFile) {
    const fs::path path = qvtest::MakeTempDir("checked") / "report.txt";
    qvtest::WriteFileBytes(path, "an older and longer report\n");
    CheckedStream file;
    ASSERT_TRUE(file.Create(path.string()));
    std::fprintf(file.Stream(), "Table %3d.\n", 7);
    std::fputc('\f', file.Stream());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.Error(), 0);
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(qvtest::ReadFileBytes(path), "Table   7.\n\f");
}

// A full device refuses the bytes whenever the stream hands them over: while
// writing (a long text) or only when the file is closed (a short one).
TEST(CheckedStream, FullDeviceIsReportedWithItsCause) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (int lines : {1, 20000}) {
        CheckedStream file;
        ASSERT_TRUE(file.Create("/dev/full"));
        for (int i = 0; i < lines; ++i) std::fprintf(file.Stream(), "line %d of the report\n", i);
        if (lines > 1) {
            EXPECT_NE(std::ferror(file.Stream()), 0);
            EXPECT_EQ(file.Error(), ENOSPC);
        }
        EXPECT_FALSE(file.Close()) << lines;
        EXPECT_EQ(file.Error(), ENOSPC) << lines;
        EXPECT_EQ(file.Path(), "/dev/full");
    }
}

TEST(CheckedStream, FileThatCannotBeCreatedSaysWhy) {
    const fs::path plain = qvtest::MakeTempDir("checked") / "plain";
    qvtest::WriteFileBytes(plain, "x");
    CheckedStream file;
    EXPECT_FALSE(file.Create((plain / "tables.xxx").string()));
    EXPECT_EQ(file.Stream(), nullptr);
    EXPECT_EQ(file.Error(), ENOTDIR);
    EXPECT_FALSE(file.Close());
}

}  // namespace
