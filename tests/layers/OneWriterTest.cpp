// Every file the program writes goes through the one writer (platform/UserFile.h):
// no source outside it opens, creates, renames or copies a file for writing by
// a means of its own, so that a new writer cannot leave out the rule. A place
// that must (a lock file, a serial port) is named below with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The ways a file can be written without the one writer: a word a line must
// hold before the pattern is tried on it, and the pattern.
struct Means {
    const char* name;
    std::vector<const char*> words;
    std::regex pattern;
};

const std::vector<Means>& AllMeans() {
    static const std::vector<Means> means = {
        {"fopen for writing", {"open"}, std::regex(R"re(\bf?open\s*\([^;]*"([wa][bt+]*|r[bt]?\+[bt]*)"\s*\))re")},
        {"an output file stream", {"fstream"}, std::regex(R"re(\b(std::)?(basic_)?ofstream\b|\bstd::fstream\b)re")},
        {"open flags that write", {"O_"}, std::regex(R"re(\bO_(CREAT|WRONLY|RDWR|TRUNC|APPEND)\b)re")},
        {"a Qt file opened for writing", {"QSaveFile", "QIODevice", "QFile::"},
         std::regex(R"re(QSaveFile|QIODevice::(WriteOnly|ReadWrite|Append)|QFile::(copy|rename))re")},
        {"a rename", {"ename"}, std::regex(R"re(\b[Rr]ename\s*\()re")},
        {"a file copy", {"copy"}, std::regex(R"re(\bcopy_file\s*\(|\bfs::copy\s*\(|std::filesystem::copy\s*\()re")},
        // (An unnamed temporary file, std::tmpfile, has no name to plant a link at.)
        {"a temporary file", {"mk"}, std::regex(R"re(\bmk(o|os)?stemp\s*\()re")},
        {"a file created by the file class", {"modeCreate"}, std::regex(R"re(\bmodeCreate\b)re")},
        {"a database opened for writing", {"Sqlite3Open", "SQLITE_OPEN"},
         std::regex(R"re(\bpSqlite3Open\s*\(|SQLITE_OPEN_(CREATE|READWRITE))re")},
        {"a spatial data set created", {"Create"}, std::regex(R"re(\bGDALCreate(Copy)?\s*\(|CreateDataSource\s*\()re")},
    };
    return means;
}

// The names of the means the line uses.
std::vector<const char*> MeansIn(const std::string& line) {
    std::vector<const char*> names;
    for (const Means& m : AllMeans()) {
        bool worded = false;
        for (const char* word : m.words) worded = worded || line.find(word) != std::string::npos;
        if (worded && std::regex_search(line, m.pattern)) names.push_back(m.name);
    }
    return names;
}

// Places that write by their own means, each for its reason.
const std::map<std::string, std::string>& OwnMeans() {
    static const std::map<std::string, std::string> places = {
        {"platform/UserFile.cpp", "the one writer itself"},
        {"platform/File.cpp", "the file class, whose opening for writing asks the one writer's rule first"},
        {"platform/File.h", "the file class's open modes"},
        {"platform/NamedMutex.cpp", "a lock file is opened and locked, never written; replacing it would lose the lock"},
        {"platform/SerialReaders.cpp", "a serial port, a device, opened for reading and writing"},
        {"core/SqliteBinding.h", "the database engine's flag values"},
        {"core/ReadOnlySqlite.cpp", "the private copy of a database opened to be read, in a private folder"},
        {"core/SqliteUserFile.cpp", "the database engine opens (never creates) the working file the one writer made"},
        {"io/gis/geodatabase/PolygonOverlayGeodatabaseModule.cpp",
         "GDAL makes its shapefile in its in-memory file system; the files reach the folder by the one writer"},
    };
    return places;
}

// Writers not yet brought to the one writer. Each is struck from this list
// when it is; the list must end empty.
const std::set<std::string>& NotYetThroughTheRule() {
    static const std::set<std::string> files = {
    };
    return files;
}

// The source without its comments; string and character literals kept.
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const char quote = c;
            out += c;
            for (++i; i < text.size() && text[i] != quote; ++i) {
                out += text[i];
                if (text[i] == '\\' && i + 1 < text.size()) out += text[++i];
            }
            if (i < text.size()) out += text[i];
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') out += '\n';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// "file:line: means" of every place in the program's sources that writes by
// its own means.
std::map<std::string, std::vector<std::string>> Findings() {
    std::map<std::string, std::vector<std::string>> found;
    const fs::path root(QV_SOURCE_DIR);
    for (const char* folder : {"app", "ui", "io", "run", "reports", "engine", "document", "core", "platform",
                               "QuorvelExport"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream whole;
            whole << in.rdbuf();
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            std::istringstream lines(WithoutComments(whole.str()));
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                ++number;
                for (const char* name : MeansIn(line))
                    found[relative].push_back(relative + ":" + std::to_string(number) + ": " + name);
            }
        }
    }
    return found;
}

TEST(OneWriter, NoFileIsWrittenByAMeansOfItsOwn) {
    const auto found = Findings();
    std::string unexpected;
    for (const auto& [file, places] : found) {
        if (OwnMeans().count(file) != 0 || NotYetThroughTheRule().count(file) != 0) continue;
        for (const std::string& place : places) unexpected += "\n  " + place;
    }
    EXPECT_EQ(unexpected, "") << "write through the one writer (platform/UserFile.h) instead";
}

TEST(OneWriter, TheListsNameOnlyWhatStillWritesByItself) {
    const auto found = Findings();
    std::string stale;
    for (const std::string& file : NotYetThroughTheRule())
        if (found.count(file) == 0) stale += " " + file;
    for (const auto& [file, why] : OwnMeans())
        if (found.count(file) == 0) stale += " " + file;
    EXPECT_EQ(stale, "") << "strike these from the lists";
}

// The means are found where they stand, and only there.
TEST(OneWriter, TheMeansAreFoundAndCommentsAreNot) {
    const auto hits = [](const std::string& line) { return MeansIn(WithoutComments(line)).size(); };
    EXPECT_EQ(hits("std::FILE* f = std::fopen(path.c_str(), \"wb\");"), 1u);
    EXPECT_EQ(hits("std::FILE* f = std::fopen(path.c_str(), \"ab\");"), 1u);
    EXPECT_EQ(hits("std::FILE* f = std::fopen(path.c_str(), \"r+b\");"), 1u);
    EXPECT_EQ(hits("std::FILE* f = std::fopen(path.c_str(), \"rb\");"), 0u);
    EXPECT_EQ(hits("std::ofstream out(path, std::ios::binary);"), 1u);
    EXPECT_EQ(hits("std::ifstream in(path);"), 0u);
    EXPECT_EQ(hits("#include <fstream>"), 0u);
    EXPECT_EQ(hits("const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);"), 1u);
    EXPECT_EQ(hits("fs::rename(a, b, ec);"), 1u);
    EXPECT_EQ(hits("ok = CFile::Rename(temp, path);"), 1u);
    EXPECT_EQ(hits("if (pSqlite3Open(path.c_str(), &db) != 0) return;"), 1u);
    EXPECT_EQ(hits("// a comment that says std::rename(a, b) and fopen(p, \"wb\")"), 0u);
    EXPECT_EQ(hits("/* ofstream */ int x = 0;"), 0u);
    EXPECT_EQ(hits("text.copy(buffer.data(), n);"), 0u);
}

}  // namespace
