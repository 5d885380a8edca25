#include "core/DebugLog.h"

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
