// Lines of a text file whatever their ends, read through CFileExt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/imports/TextLineFile.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> ReadAll(const std::string& bytes, int trim) {
    const auto path = qvtest::MakeTempDir("lines") / "f.txt";
    qvtest::WriteFileBytes(path, bytes);
    CFileExt file;
    EXPECT_TRUE(file.Open(path.string(), CFile::modeRead));
    std::vector<std::string> lines;
    std::string text = "x";
    while (CFileExt::ReadTextLine(file, text, trim) == 1) lines.push_back(text);
    EXPECT_EQ(text, "");
    return lines;
}

TEST(TextLineFile, LineEnds) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"A\r\nB", {"A", "B"}},
        {"", {}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r", {"a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes, 0), c.lines) << testing::PrintToString(c.bytes);
}

TEST(TextLineFile, TrimDropsLeadingBlanksOnly) {
    EXPECT_EQ(ReadAll("   abc\n   \n\tx\n", 1), (std::vector<std::string>{"abc", "   ", "\tx"}));
    EXPECT_EQ(ReadAll("   abc\n", 0), (std::vector<std::string>{"   abc"}));
}

TEST(TextLineFile, ReadOffsetIsIndependentOfTheFilePosition) {
    const auto path = qvtest::MakeTempDir("lines") / "f.txt";
    qvtest::WriteFileBytes(path, "one\r\ntwo\r\n");
    CFileExt file;
    ASSERT_TRUE(file.Open(path.string(), CFile::modeReadWrite));
    std::string text;
    ASSERT_EQ(CFileExt::ReadTextLine(file, text, 0), 1);
    ASSERT_TRUE(file.SeekToEnd());
    ASSERT_TRUE(file.Write("three\r\n", 7));
    ASSERT_EQ(CFileExt::ReadTextLine(file, text, 0), 1);
    EXPECT_EQ(text, "two");
    ASSERT_EQ(CFileExt::ReadTextLine(file, text, 0), 1);
    EXPECT_EQ(text, "three");
    // Reopening starts again at the beginning.
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(file.Open(path.string(), CFile::modeRead));
    ASSERT_EQ(CFileExt::ReadTextLine(file, text, 0), 1);
    EXPECT_EQ(text, "one");
}

}  // namespace
