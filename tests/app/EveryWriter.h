#pragma once
// The test over every writer: each command and batch line that writes a file
// is a row, and every row meets the same targets and gives the same answers:
// - a target that is missing is written;
// - a link to a file elsewhere, and a link to nothing, are refused with a
//   message naming the target, and nothing is written through them;
// - a read-only target (0444) is refused with the writer's own message and
//   keeps its bytes;
// - a writable target in a folder the user may not write (0555) is written
//   in place, as an ordinary user;
// - a write that fails half way (a file size limit) says so, and leaves the
//   old bytes and no temporary file;
// and nothing outside the target changes. The rows are registered by the
// files EveryWriterRows*.cpp; every writer the program names (UserFileWriters.h)
// must have one.
#include <functional>
#include <string>
#include <vector>

#include "platform/UserFileWriters.h"
#include "tests/app/SampleWindowSupport.h"

namespace everywriter {

// What a command said: the message boxes it showed, and for a batch line the
// lines of its record.
struct Said {
    std::vector<std::string> lines;
    // True when a line holds the text.
    bool Holds(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

// The sample open in the main window, and the tools to drive it, as a row
// gets them.
struct World {
    CMainFrame& frame;
    CQuorvelDoc& doc;
    qvapptest::WayPresenter& messages;
    qvapptest::ScriptedChoosers& choosers;
    const std::string& documentPath;  // the sample's saved document
    const std::filesystem::path& root; // the program's root
};

// The cases a row meets.
enum Case : unsigned {
    kWrites = 1u << 0,
    kLinkToFile = 1u << 1,
    kDanglingLink = 1u << 2,
    kReadOnly = 1u << 3,          // 0444 in a folder the user may write, run as an ordinary user
    kInReadOnlyFolder = 1u << 4,  // a writable target in a 0555 folder, run as an ordinary user
    kFailsHalfWay = 1u << 5,      // under a file size limit
    kImmutable = 1u << 6,         // the immutable flag, run as root (where the file system has the flag)
    kAllCases = (1u << 7) - 1,
};

struct Row {
    UserFileWriter writer;
    std::string command;   // the menu command or batch line, as a person names it
    std::string fileName;  // the target's name in a folder of the test's own
    // Runs the command on the open sample so that it writes target, and
    // returns what it said besides its message boxes (a batch line's record).
    // Runs in a child process (as root, as an ordinary user, or under a file
    // size limit), whose document is its own copy.
    std::function<Said(World&, const std::string& target)> run;
    // The writer's own message for a target that may not be written; empty
    // when it shows the rule's own (which names the target).
    std::string refusedMessage;
    // Files the writer makes beside the target (a shapefile's index, table
    // and projection), by name.
    std::vector<std::string> companions;
    // The record the command keeps beside the target whatever the case (a
    // run's error file), by name: it stands there with old bytes where the
    // companions do, may be written in every case, and is left out of the
    // comparisons of the folder and of the world.
    std::vector<std::string> records;
    // The cases that do not apply, each with the reason (kept in the
    // test's output).
    unsigned notApplicable = 0;
    std::string why;
    // Why the writer has no one to tell of a refused target (a module whose
    // only record is the file refused): its link and read-only cases still
    // run and must leave everything as it was, but no message is asked for.
    // Empty for every writer that can tell.
    std::string noOneToTell;
    // Where the target lies when the writer chooses it (a run's files in the
    // Work folder): the path, given the program's root; empty for a folder of
    // the test's own.
    std::function<std::string(World&)> fixedTarget;
    // The file is written where it stands as the command goes (UserFile's
    // Live kind, a run's record): it replaces the last one from the start,
    // so a write that fails half way leaves what was written before the
    // failure rather than the old bytes.
    bool live = false;
    // What a target that is there holds before its case; empty for the
    // test's own bytes. For a writer that writes over only a file of its own
    // kind (a batch line's output).
    std::string oldBytes;
    // Brings the sample to where the command starts (a run whose report it
    // copies); runs before the case's child, so a file size limit or another
    // user meets the command alone.
    std::function<void(World&)> prepare;
};

// Registers rows; each EveryWriterRows*.cpp does so with a static object.
void AddRows(std::vector<Row> rows);
struct Rows {
    explicit Rows(std::vector<Row> rows) { AddRows(std::move(rows)); }
};

// The lines of a batch run's record beside batchPath (none when it is gone).
std::vector<std::string> RecordLines(const std::string& recordPath);

}  // namespace everywriter
