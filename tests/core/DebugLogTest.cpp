#include "core/DebugLog.h"

#include "tests/support/OtherUser.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(DebugLog, WritesOnlyWhenTheFolderExists) {
    const fs::path file = DebugLogFilePath();
    ASSERT_EQ(file.filename(), "Debug.txt");
    ASSERT_EQ(file.parent_path().filename(), "QuorvelInfo");
    // The log lives below the test root, never in a real C: folder.
    ASSERT_EQ(file.string().rfind(qvtest::TestRoot().string(), 0), 0u);

    fs::remove_all(file.parent_path());
    WriteDebugLogLine("lost");
    EXPECT_FALSE(fs::exists(file.parent_path()));  // the log never creates its folder

    fs::create_directories(file.parent_path());
    WriteDebugLogLine("first line");
    WriteDebugLogLine("");
    WriteDebugLogLine("third");
    EXPECT_EQ(qvtest::ReadFileBytes(file), "first line\n\nthird\n");
}

// A log planted as a link is never written through, and a line that does not
// fit whole leaves the log as it was.
TEST(DebugLog, ALinkIsRefusedAndAFailedLineLeavesTheLogAsItWas) {
    const fs::path file = DebugLogFilePath();
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    const fs::path elsewhere = qvtest::MakeTempDir("debug-elsewhere") / "other.txt";
    qvtest::WriteFileBytes(elsewhere, "other\n");
    fs::create_symlink(elsewhere, file);
    const UserFileResult linked = WriteDebugLogLine("through the link");
    EXPECT_EQ(linked.status, UserFileStatus::Link);
    EXPECT_NE(linked.Why().find(file.string()), std::string::npos);
    EXPECT_EQ(qvtest::ReadFileBytes(elsewhere), "other\n");
    fs::remove(file);

    ASSERT_TRUE(WriteDebugLogLine("kept").Ok());
    const int status = qvtest::InChildWithFileSizeLimit(8, [] {
        return WriteDebugLogLine("a line too long to fit").status == UserFileStatus::WriteFailed ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(qvtest::ReadFileBytes(file), "kept\n");
}
