// The include direction of the whole tree, by the README's layer lines, and
// the check itself against a small planted tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/layers/IncludeDirection.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using qvlayers::LayerLines;
using qvlayers::ReadLayerLines;
using qvlayers::UpIncludes;

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const std::string kReadme =
    "Each folder is a library; an include may only point down this line\n"
    "(platform \xE2\x86\x90 core \xE2\x86\x90 document \xE2\x86\x90 engine),\n"
    "and inside document/ down its rooms' line\n"
    "(model \xE2\x86\x90 stores, settings \xE2\x86\x90 file \xE2\x86\x90\n"
    "commands).\n";

}  // namespace

TEST(IncludeDirection, TheReadmeLinesNameEveryFolderWithSourcesAndEveryRoomOfTheDocument) {
    const LayerLines lines = ReadLayerLines(qvtest::ReadFileBytes(fs::path(QV_SOURCE_DIR) / "README.md"));
    ASSERT_FALSE(lines.top.empty()) << "the README has no layer line";
    ASSERT_EQ(lines.innerFolder, "document");
    std::vector<std::string> named;
    for (const auto& rank : lines.top) named.insert(named.end(), rank.begin(), rank.end());
    for (const char* folder : {"platform", "core", "document", "engine", "reports", "run", "io", "ui", "app"})
        EXPECT_NE(std::find(named.begin(), named.end(), folder), named.end()) << folder;
    std::vector<std::string> rooms;
    for (const auto& rank : lines.inner) rooms.insert(rooms.end(), rank.begin(), rank.end());
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "document"))
        if (entry.is_directory())
            EXPECT_NE(std::find(rooms.begin(), rooms.end(), entry.path().filename().string()), rooms.end())
                << "document/" << entry.path().filename().string() << " is on no line of the README";
}

TEST(IncludeDirection, NoIncludeOfTheTreeRunsUpALine) {
    const LayerLines lines = ReadLayerLines(qvtest::ReadFileBytes(fs::path(QV_SOURCE_DIR) / "README.md"));
    const std::vector<std::string> up = UpIncludes(QV_SOURCE_DIR, lines);
    EXPECT_TRUE(up.empty()) << JoinLines(up);
}

TEST(IncludeDirection, LinesAreReadAcrossLineBreaksWithRoomsBesideEachOther) {
    const LayerLines lines = ReadLayerLines(kReadme);
    ASSERT_EQ(lines.top.size(), 4u);
    EXPECT_EQ(lines.top[2], std::vector<std::string>{"document"});
    EXPECT_EQ(lines.innerFolder, "document");
    ASSERT_EQ(lines.inner.size(), 4u);
    EXPECT_EQ(lines.inner[1], (std::vector<std::string>{"stores", "settings"}));
    EXPECT_EQ(lines.inner[3], std::vector<std::string>{"commands"});
}

// Each planted include either runs up (and must be named) or is allowed.
TEST(IncludeDirection, APlantedTreeHasExactlyItsUpIncludesNamed) {
    struct Case {
        const char* file;
        const char* include;
        bool up;
    };
    const Case cases[] = {
        {"core/A.cpp", "platform/File.h", false},
        {"core/gui/B.cpp", "core/A.h", false},
        {"core/C.cpp", "engine/Calc.h", true},
        {"document/model/D.cpp", "document/commands/dialogs/CruiseDialogs.h", true},
        {"document/model/E.h", "document/settings/S.h", true},
        {"document/stores/F.cpp", "document/model/QuorvelDoc.h", false},
        {"document/stores/G.cpp", "document/settings/S.h", true},  // rooms beside each other
        {"document/settings/H.cpp", "document/stores/T.h", true},
        {"document/file/I.cpp", "document/commands/X.h", true},
        {"document/file/J.cpp", "document/stores/T.h", false},
        {"document/commands/K.cpp", "document/file/DocumentFile.h", false},
        {"document/commands/L.cpp", "engine/Calc.h", true},
        {"engine/compilation/M.cpp", "document/commands/X.h", false},
        {"engine/N.cpp", "core/Q.h", false},
        {"engine/O.cpp", "tests/support/TestSupport.h", false},  // outside the lines
    };
    const fs::path root = qvtest::MakeTempDir("layers");
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        fs::create_directories((root / c.file).parent_path());
        qvtest::WriteFileBytes(root / c.file, std::string("#include <vector>\n// a line\n#include \"") + c.include + "\"\n");
        if (c.up) expected.push_back(c.file);
    }
    std::vector<std::string> named;
    for (const std::string& line : UpIncludes(root, ReadLayerLines(kReadme)))
        named.push_back(line.substr(0, line.find(':')));
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
    // The line number is the include's own.
    const std::vector<std::string> up = UpIncludes(root, ReadLayerLines(kReadme));
    EXPECT_NE(std::find(up.begin(), up.end(), "core/C.cpp:3: core includes engine/Calc.h"), up.end()) << JoinLines(up);
}
