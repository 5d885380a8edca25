// The test over every writer (EveryWriter.h): the rows of EveryWriterRows*.cpp,
// each against the same six targets, each case in a child process of its own
// so that what one case writes or changes in the open document never reaches
// the next.
#include "tests/app/EveryWriter.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/OtherUser.h"

namespace everywriter {

namespace fs = std::filesystem;

namespace {

std::vector<Row>& Registry() {
    static std::vector<Row> rows;
    return rows;
}

const std::string kOldBytes = "old bytes, kept\n";
const std::string kVictimBytes = "another file, elsewhere\n";

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(e.path().filename().string());
    return names;
}

// The regular files below root with their sizes, the Work folders left out:
// what a command may not change where it only refuses.
std::map<std::string, std::uintmax_t> WorldFiles(const fs::path& root) {
    std::map<std::string, std::uintmax_t> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec) && it->path().filename() == "Work") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink(ec) || it->is_regular_file(ec))
            files[fs::relative(it->path(), root).string()] = it->is_symlink(ec) ? 0 : it->file_size(ec);
    }
    return files;
}

std::string Differences(const std::map<std::string, std::uintmax_t>& before,
                        const std::map<std::string, std::uintmax_t>& after) {
    std::string text;
    for (const auto& [name, size] : after) {
        const auto was = before.find(name);
        if (was == before.end()) text += " new: " + name;
        else if (was->second != size) text += " changed: " + name;
    }
    for (const auto& [name, size] : before)
        if (after.count(name) == 0) text += " gone: " + name;
    return text;
}

struct Stat {
    bool exists = false;
    bool link = false;
    unsigned mode = 0;
    ino_t inode = 0;
};

Stat StatOf(const fs::path& p) {
    Stat s;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return s;
    s.exists = true;
    s.link = S_ISLNK(st.st_mode);
    s.mode = st.st_mode & 07777;
    s.inode = st.st_ino;
    return s;
}

// How a case's child runs.
enum class As { Root, Nobody, Limited };

// Runs body in a forked child and brings back what it said; the child's exit
// status goes to *status (-1 when it did not exit).
Said InChild(As as, std::uint64_t limit, const std::function<Said()>& body, int* status) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        *status = -1;
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (as == As::Nobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(qvtest::kNobody, qvtest::kNobody, qvtest::kNobody) != 0 ||
                ::setresuid(qvtest::kNobody, qvtest::kNobody, qvtest::kNobody) != 0)
                ::_exit(125);
        }
        if (as == As::Limited) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit bound{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) ::_exit(125);
        }
        // An exception must not leave the child: it would unwind into the
        // parent's copy of the test runner and run the rest of the suite here.
        Said said;
        try {
            said = body();
        } catch (const std::exception& e) {
            said.lines.push_back(std::string("the command threw: ") + e.what());
        } catch (...) {
            said.lines.push_back("the command threw");
        }
        std::string text;
        for (const std::string& line : said.lines) text += line + '\x1e';
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(pipeFds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    *status = qvtest::WaitChild(child);
    Said said;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\x1e', at)) != std::string::npos; at = end + 1)
        said.lines.push_back(text.substr(at, end - at));
    return said;
}

// Every folder and file of the world open to an ordinary user, so that a
// command run as one reads and writes what it would as its owner.
void OpenWorldToNobody(const fs::path& root) {
    std::error_code ec;
    ::chmod(root.c_str(), 0777);
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec)) continue;
        ::chmod(it->path().c_str(), it->is_directory(ec) ? 0777 : 0666);
    }
    qvtest::OpenPathForNobody(root);
}

const char* CaseName(Case c) {
    switch (c) {
        case kWrites: return "a missing target";
        case kLinkToFile: return "a link to a file elsewhere";
        case kDanglingLink: return "a link to nothing";
        case kReadOnly: return "a read-only target in a folder the user may write, as an ordinary user";
        case kInReadOnlyFolder: return "a writable target in a read-only folder, as an ordinary user";
        case kFailsHalfWay: return "a write that fails half way";
        case kImmutable: return "an immutable target, as root";
        default: return "?";
    }
}

std::string Joined(const Said& said) {
    std::string text;
    for (const std::string& line : said.lines) text += "\n    " + line;
    return text;
}

}  // namespace

void AddRows(std::vector<Row> rows) {
    for (Row& row : rows) Registry().push_back(std::move(row));
}

std::vector<std::string> RecordLines(const std::string& recordPath) {
    std::vector<std::string> lines;
    std::ifstream in(recordPath, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

namespace {

std::vector<std::size_t> RowIndices() {
    std::vector<std::size_t> indices(Registry().size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return indices;
}

std::string RowName(const ::testing::TestParamInfo<std::size_t>& info) {
    const Row& row = Registry()[info.param];
    std::string name = UserFileWriterOf(row.writer).name;
    name += "_";
    for (char c : row.command)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name + "_" + std::to_string(info.param);
}

class EveryWriter : public qvapptest::SampleWindowTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    World MakeWorld() {
        return World{Frame(), Doc(), messages_, choosers_, DocumentPath(), root_};
    }

    // One case of the row: its target set up, the command run in a child,
    // the answers checked.
    void RunCase(const Row& row, Case c, std::uint64_t* writtenSize) {
        SCOPED_TRACE(CaseName(c));
        const std::string& oldBytes = row.oldBytes.empty() ? kOldBytes : row.oldBytes;
        ASSERT_NO_FATAL_FAILURE(Fresh());
        World world = MakeWorld();
        if (row.prepare) {
            qvapptest::DialogAnswerer answer(qvapptest::Way::Ok);
            row.prepare(world);
            messages_.shown.clear();
        }
        const fs::path dir = qvtest::MakeTempDir("writer-case");
        const fs::path elsewhere = qvtest::MakeTempDir("writer-elsewhere");
        const fs::path victim = elsewhere / "victim.txt";
        qvtest::WriteFileBytes(victim, kVictimBytes);
        const fs::path missing = elsewhere / "made-through-a-link";
        const std::string fixed = row.fixedTarget ? row.fixedTarget(world) : std::string();
        const fs::path target = fixed.empty() ? dir / row.fileName : fs::path(fixed);
        const fs::path folder = target.parent_path();
        std::vector<fs::path> companions;
        for (const std::string& name : row.companions) companions.push_back(folder / name);
        std::vector<fs::path> records;
        for (const std::string& name : row.records) records.push_back(folder / name);
        // The folder and the world as the comparisons see them: the records left out.
        const auto listing = [&] {
            std::set<std::string> names = Listing(folder);
            for (const std::string& name : row.records) names.erase(name);
            return names;
        };
        const auto worldFiles = [&] {
            auto files = WorldFiles(root_);
            for (const fs::path& p : records) files.erase(fs::relative(p, root_).string());
            return files;
        };

        // What stands at the target before the command.
        std::error_code ec;
        fs::remove(target, ec);
        for (const fs::path& p : companions) fs::remove(p, ec);
        for (const fs::path& p : records) fs::remove(p, ec);
        if (c == kLinkToFile) fs::create_symlink(victim, target);
        if (c == kDanglingLink) fs::create_symlink(missing, target);
        if (c == kReadOnly || c == kInReadOnlyFolder || c == kFailsHalfWay || c == kImmutable) {
            qvtest::WriteFileBytes(target, oldBytes);
            for (const fs::path& p : companions) qvtest::WriteFileBytes(p, kOldBytes);
            for (const fs::path& p : records) qvtest::WriteFileBytes(p, kOldBytes);
        }
        if (c == kImmutable && !qvtest::SetImmutable(target, true)) {
            std::cout << "[ not here ] " << CaseName(c) << ": the file system of " << folder
                      << " has no immutable flag\n";
            fs::remove(target, ec);
            return;
        }
        const Stat before = StatOf(target);
        const std::set<std::string> listedBefore = listing();
        const std::set<std::string> elsewhereBefore = Listing(elsewhere);
        const auto worldBefore = worldFiles();

        As as = As::Root;
        if (c == kReadOnly || c == kInReadOnlyFolder) {
            // An ordinary user, for whom the mode bits stop a write: the
            // read-only target in a folder the user may write (where a new
            // file renamed over it would replace it), the writable target
            // in a folder where nothing can be made.
            as = As::Nobody;
            OpenWorldToNobody(root_);
            qvtest::OpenPathForNobody(folder);
            ::chmod(target.c_str(), c == kReadOnly ? 0444 : 0666);
            for (const fs::path& p : companions) ::chmod(p.c_str(), 0666);
            for (const fs::path& p : records) ::chmod(p.c_str(), 0666);
            ::chmod(folder.c_str(), c == kReadOnly ? 0777 : 0555);
        }
        if (c == kFailsHalfWay) as = As::Limited;
        const std::uint64_t limit = std::max<std::uint64_t>(1, *writtenSize / 2);
        int status = 0;
        const Said said = InChild(as, limit, [&] {
            World inChild = MakeWorld();
            Said s = row.run(inChild, target.string());
            for (const auto& shown : messages_.shown) s.lines.push_back(shown.text);
            return s;
        }, &status);
        if (c == kReadOnly || c == kInReadOnlyFolder) ::chmod(folder.c_str(), 0755);
        if (c == kImmutable) qvtest::SetImmutable(target, false);
        ASSERT_EQ(status, 0) << "the child did not end (125: it could not become an ordinary user)";
        const std::string saidText = Joined(said);

        const Stat after = StatOf(target);
        const auto worldAfter = worldFiles();
        std::set<std::string> expected = {target.filename().string()};
        for (const fs::path& p : companions) expected.insert(p.filename().string());
        switch (c) {
            case kWrites:
                ASSERT_TRUE(after.exists && !after.link) << "the target was not written; it said:" << saidText;
                *writtenSize = fs::file_size(target, ec);
                if (fixed.empty()) EXPECT_EQ(listing(), expected) << "a temporary file or another file stayed";
                break;
            case kLinkToFile:
            case kDanglingLink:
                EXPECT_TRUE(after.link) << "the link was replaced or removed";
                EXPECT_EQ(fs::read_symlink(target, ec), c == kLinkToFile ? victim : missing);
                EXPECT_EQ(qvtest::ReadFileBytes(victim), kVictimBytes) << "written through the link";
                EXPECT_EQ(Listing(elsewhere), elsewhereBefore) << "a file was made through the link";
                EXPECT_EQ(listing(), listedBefore) << "a file was made beside the link";
                if (row.noOneToTell.empty())
                    EXPECT_TRUE(said.Holds(target.string())) << "no message names the link; it said:" << saidText;
                EXPECT_EQ(Differences(worldBefore, worldAfter), "") << "files changed elsewhere";
                break;
            case kReadOnly:
            case kImmutable:
                EXPECT_EQ(qvtest::ReadFileBytes(target), oldBytes) << "the read-only file was written";
                EXPECT_EQ(after.mode, c == kReadOnly ? 0444u : before.mode);
                EXPECT_EQ(after.inode, before.inode) << "the read-only file was replaced";
                EXPECT_EQ(listing(), listedBefore);
                if (row.noOneToTell.empty())
                    EXPECT_TRUE(said.Holds(row.refusedMessage.empty() ? target.string() : row.refusedMessage))
                        << "the refusal was not said; it said:" << saidText;
                EXPECT_EQ(Differences(worldBefore, worldAfter), "") << "files changed elsewhere";
                break;
            case kInReadOnlyFolder:
                EXPECT_NE(qvtest::ReadFileBytes(target), oldBytes) << "not written; it said:" << saidText;
                EXPECT_EQ(after.inode, before.inode) << "replaced, where it could only be written in place";
                EXPECT_EQ(listing(), listedBefore);
                break;
            case kFailsHalfWay:
                if (row.live) {
                    // What was written before the failure stays, and no more.
                    EXPECT_TRUE(after.exists && !after.link);
                    EXPECT_LE(fs::file_size(target, ec), limit) << "written past the failure";
                } else {
                    EXPECT_EQ(qvtest::ReadFileBytes(target), oldBytes) << "the old bytes were lost";
                }
                for (const fs::path& p : companions)
                    EXPECT_EQ(qvtest::ReadFileBytes(p), kOldBytes) << p << " lost its old bytes";
                EXPECT_EQ(listing(), listedBefore) << "a temporary file stayed";
                EXPECT_FALSE(said.lines.empty()) << "the failure was not said";
                break;
            default: break;
        }
        fs::remove(target, ec);
    }
};

TEST_P(EveryWriter, GivesTheSameAnswers) {
    const Row& row = Registry()[GetParam()];
    ASSERT_NO_FATAL_FAILURE(StartWithSample(false));
    std::uint64_t written = 0;
    if (!row.noOneToTell.empty()) std::cout << "[ no one to tell ] " << row.noOneToTell << "\n";
    for (const Case c :
         {kWrites, kLinkToFile, kDanglingLink, kReadOnly, kInReadOnlyFolder, kFailsHalfWay, kImmutable}) {
        if ((row.notApplicable & c) != 0) {
            std::cout << "[ not applicable ] " << CaseName(c) << ": " << row.why << "\n";
            continue;
        }
        RunCase(row, c, &written);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryWriter, ::testing::ValuesIn(RowIndices()), RowName);

// A writer the program names and no row drives fails here.
TEST(EveryWriterRows, EveryWriterOfTheProgramHasARow) {
    int count = 0;
    const UserFileWriterInfo* writers = UserFileWriterList(&count);
    std::string missing;
    for (int i = 0; i < count; ++i) {
        const bool has = std::any_of(Registry().begin(), Registry().end(),
                                     [&](const Row& row) { return row.writer == writers[i].writer; });
        if (!has) missing += std::string(" ") + writers[i].name;
    }
    EXPECT_EQ(missing, "") << "writers without a row";
}

}  // namespace

}  // namespace everywriter
