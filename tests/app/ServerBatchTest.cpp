// The built program in server mode, without a display and under a fresh
// QUORVEL_ROOT: a batch file given in both argument forms runs to its end,
// writes its outputs and its "_ERRORS.txt" copy, and sets the exit status
// (0 clean, 1 with errors, 2 refused). The cruise file's own parameters and
// custom blocks come through every conversion; a batch refused or stopped
// half way keeps its record and says why; a killed batch leaves the errors
// found so far; a database step names its files after the output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "platform/XlsxReader.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;


// Runs the program with the arguments (already quoted for the shell); what
// it says on its error output goes to *said when given.
int RunServer(const fs::path& root, const std::string& arguments, std::string* said = nullptr) {
    const fs::path saidPath = root / "server-said.txt";
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUORVEL_ROOT='" +
                                root.string() + "' '" + QV_QUORVEL_EXE + "' " + arguments + " > /dev/null 2>'" +
                                saidPath.string() + "'";
    struct Said {
        const fs::path& path;
        std::string* into;
        ~Said() {
            std::error_code ec;
            if (into != nullptr) *into = qvtest::ReadFileBytes(path);
            fs::remove(path, ec);
        }
    } keep{saidPath, said};
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The program's environment for a server run: no display, the root given.
std::vector<std::string> ServerEnvironment(const fs::path& root) {
    std::vector<std::string> env;
    const auto dropped = [](const std::string& entry) {
        for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "QUORVEL_ROOT="})
            if (entry.rfind(name, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (!dropped(*e)) env.emplace_back(*e);
    env.push_back("QUORVEL_ROOT=" + root.string());
    return env;
}

// Starts the program on a batch file without waiting; its process id.
pid_t StartServer(const fs::path& root, const std::string& batch) {
    std::vector<std::string> args = {QV_QUORVEL_EXE, "/SERVER", "1", batch, "run"};
    std::vector<std::string> env = ServerEnvironment(root);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, QV_QUORVEL_EXE, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The parameter records of a cruise text ("/| 06" and the like) with their
// values trimmed, in file order; a record given twice (60) keeps both.
std::vector<std::pair<std::string, std::string>> ParameterRecords(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> records;
    std::istringstream in(text);
    std::string line;
    const auto trim = [](std::string t) {
        const std::size_t a = t.find_first_not_of(" \t\r");
        if (a == std::string::npos) return std::string();
        return t.substr(a, t.find_last_not_of(" \t\r") - a + 1);
    };
    while (std::getline(in, line)) {
        if (line.size() < 2 || (line[0] != '/' && line[0] != '~') || line[1] != '|') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(line.substr(start, bar - start));
        fields.push_back(line.substr(start));
        if (fields.size() < 4) continue;
        records.emplace_back(line.substr(0, 1) + " " + trim(fields[1]), trim(fields[3]));
    }
    return records;
}

// The stratum custom blocks ("??" lines), each trimmed.
std::vector<std::string> CustomBlockLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("??", 0) == 0) lines.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));
    return lines;
}

// The text between <name> and </name> in an XML file.
std::string XmlValue(const std::string& xml, const std::string& name) {
    const std::size_t open = xml.find("<" + name + ">");
    if (open == std::string::npos) return "(missing)";
    const std::size_t from = open + name.size() + 2;
    return xml.substr(from, xml.find("</" + name + ">", from) - from);
}

// A template that defines the sample's custom fields (the tract, plot, tree
// and stratum types and defines of its records 70 to 101, the numbers with
// their decimals), names its tree categories and lists its species codes,
// and nothing of its cruise: a plot cruise of 0.2 acres.
void WriteCustomFieldTemplate(const fs::path& path) {
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->ResetDocumentDefaults(0);
    const auto define = [](auto& types, auto& inUse, const std::string& typeDigits, const std::string& defined) {
        for (std::size_t i = 0; i < typeDigits.size(); ++i) types[i] = static_cast<std::int16_t>(typeDigits[i] - '0');
        for (std::size_t i = 0; i < defined.size(); ++i) inUse[i] = static_cast<std::uint8_t>(defined[i] - '0');
    };
    define(doc->CustomTractFieldTypes, doc->CustomTractFieldInUse, "01", "11");
    define(doc->CustomPlotFieldTypes, doc->CustomPlotFieldInUse, "2", "11");
    define(doc->CustomTreeFieldTypes, doc->CustomTreeFieldInUse, "031", "111");
    define(doc->CustomStratumFieldTypes, doc->CustomStratumFieldInUse, "1", "11");
    doc->CustomTractFieldsDefined = doc->CustomPlotFieldsDefined = doc->CustomTreeFieldsDefined =
        doc->CustomStratumFieldsDefined = 1;
    // The numbers are shown with the decimals the file writes them with.
    doc->CustomTractDecimals[0] = 2;
    doc->CustomStratumDecimals[1] = 2;
    doc->CustomPlotFieldDecimals[1] = 1;
    doc->TreeCategoryANames[0] = "Live";
    doc->TreeCategoryANames[1] = "Cull";
    doc->TreeCategoryBNames[0] = "None";
    for (std::string& code : doc->SpeciesCodes) code.clear();
    const char* const codes[] = {"LP", "SG", "RM", "WO"};
    for (std::size_t i = 0; i < std::size(codes); ++i) doc->SpeciesCodes[i] = codes[i];
    doc->CruiseType = 0;
    doc->DefaultPlotSize = 0.2;
    ASSERT_EQ(doc->WriteDocumentToPath(path.string()), 1);
}

// The lines of a text without their CR.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Every cell of every sheet of a workbook ("sheet!row,column=value"), but
// the run date, which is the day the workbook was made.
std::vector<std::string> WorkbookCells(const fs::path& path) {
    std::vector<XlsxSheetRows> sheets;
    std::string error;
    EXPECT_TRUE(ReadXlsxSheets(path.string(), sheets, &error)) << path << ": " << error;
    std::vector<std::string> cells;
    for (const XlsxSheetRows& sheet : sheets)
        for (const XlsxRow& row : sheet.rows) {
            if (!row.cells.empty() && sheet.Text(row.cells.front()) == "Run date:") continue;
            for (const XlsxCell& cell : row.cells)
                cells.push_back(sheet.name + "!" + std::to_string(row.number) + "," + std::to_string(cell.column) +
                                "=" + std::string(sheet.Text(cell)));
        }
    return cells;
}

// The tons per acre of the first stand on the workbook's cruise information sheet.
std::string StandTons(const fs::path& path) {
    std::vector<XlsxSheetRows> sheets;
    if (!ReadXlsxSheets(path.string(), sheets, nullptr)) return "(no workbook)";
    for (const XlsxSheetRows& sheet : sheets) {
        if (sheet.name != "Cruise Info and Stats") continue;
        for (std::size_t r = 0; r + 1 < sheet.rowCount; ++r) {
            const std::vector<std::string> header = sheet.Texts(r, sheet.width);
            // The stand table's header, not the statistics unit above it.
            const auto tons = std::find(header.begin(), header.end(), "Tons");
            if (std::find(header.begin(), header.end(), "Stand") != header.end() && tons != header.end()) return sheet.Texts(r + 1, sheet.width)[std::size_t(tons - header.begin())];
        }
    }
    return "(no tons)";
}

class ServerBatch : public ::testing::Test {
protected:
    void SetUp() override {
        root = qvtest::MakeTempDir("server");
        out = root / "out";
        sample = std::string(QV_SOURCE_DIR) + "/resources/samples/small_cruise.qvr";
    }
    std::string WriteBatch(const std::string& name, const std::string& lines) {
        const fs::path path = root / name;
        qvtest::WriteFileBytes(path, lines);
        return path.string();
    }
    std::string Line(const std::string& in, const std::string& outKind, const std::string& input,
                     const std::string& output) const {
        return in + "," + outKind + ",REPLACE,NONE," + input + ",," + output + ",,,0,0,,,,\r\n";
    }
    // The template of the sample batch, as `make run` makes it: the sample
    // job run in a root of its own, whose saved sample document (beside it
    // the workbook of its run) the batch lines name.
    fs::path SampleTemplate() {
        const fs::path templateRoot = root / "template";
        const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                    "QUORVEL_ROOT='" + templateRoot.string() + "' '" + QV_QUORVEL_EXE +
                                    "' --run-sample > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the sample job failed";
        return templateRoot / "Personal" / "QuorvelPC" / "Qvd_Docs" / "small_cruise.qvd";
    }
    fs::path root, out;
    std::string sample;
};

TEST_F(ServerBatch, BothArgumentFormsRunTheBatchWithoutADisplay) {
    const std::string qvd = (out / "stand.qvd").string();
    const std::string batch =
        WriteBatch("jobs.qvb", "// the sample into a document, a code file and an XML file\r\n" +
                                   Line("QVR", "QVD", sample, qvd) + Line("QVD", "QVC", qvd, (out / "stand.qvc").string()) +
                                   Line("QVD", "XML", qvd, (out / "stand.xml").string()));
    struct Form {
        const char* name;
        std::string arguments;
    };
    for (const Form& form : {Form{"quoted", "'/SERVER\"1\"" + batch + "\"run'"},
                             Form{"arguments", "/SERVER 1 '" + batch + "' run"}}) {
        fs::remove_all(out);
        fs::remove(root / "jobs_ERRORS.txt");
        // The cruise text names no template: the document is made on the
        // program's defaults with a warning, and what the defaults cannot
        // hold of the sample (its custom values, the names of its tree
        // categories, its species codes) is the same line's errors.
        EXPECT_EQ(RunServer(root, form.arguments), 1) << form.name;
        EXPECT_TRUE(fs::exists(out / "stand.qvd")) << form.name;
        EXPECT_EQ(qvtest::ReadFileBytes(out / "stand.qvc").rfind("QuorvelStandardAsciiCodesParametersExportFile", 0), 0u)
            << form.name;
        EXPECT_NE(qvtest::ReadFileBytes(out / "stand.xml").find("Miller Creek 14"), std::string::npos) << form.name;
        const std::string errors = qvtest::ReadFileBytes(root / "jobs_ERRORS.txt");
        EXPECT_NE(errors.find("Error 0024 @ Line 000002: Embedded template  not found. Default was used\n"),
                  std::string::npos)
            << form.name << "\n" << errors;
        std::istringstream lines(errors);
        int notes = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Error 0024", 0) == 0 || line == "\f") continue;
            EXPECT_EQ(line.rfind("Error 0074 @ Line 000002: ", 0), 0u) << line;
            ++notes;
        }
        EXPECT_EQ(notes, 1 + 3 + 4) << errors;  // the custom values, three categories, four species codes
        EXPECT_EQ(errors.back(), '\f') << form.name;
    }
}

TEST_F(ServerBatch, CleanBatchAndRefusedBatch) {
    // A document made first serves as the template of the next run.
    const std::string qvd = (out / "stand.qvd").string();
    ASSERT_EQ(RunServer(root, "/SERVER 1 '" + WriteBatch("make.qvb", Line("QVR", "QVD", sample, qvd)) + "' run"), 1);
    const std::string clean = WriteBatch("clean.qvb", Line("QVD", "QVR", qvd, (out / "again.qvr").string()));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + clean + "' run"), 0);
    EXPECT_TRUE(fs::exists(out / "again.qvr"));
    EXPECT_FALSE(fs::exists(root / "clean_ERRORS.txt"));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + (root / "missing.qvb").string() + "' run"), 2);
}


// The sample cruise through the batch: QVR to XML, QVR to QVD and back to
// QVR, without a template and on a template that knows the sample's custom
// fields (a 0.2-acre plot cruise). Every parameter record of the file comes
// back as the file gives it (its pulpwood plot type "2", the main plot's
// kind, too), the file's sizes and factors reach the XML,
// and on the template the custom field definitions, the tract custom values
// and the stratum custom blocks come back as well.
TEST_F(ServerBatch, TheCruisesOwnParametersComeThroughEveryConversion) {
    const fs::path templ = root / "custom.qvt";
    WriteCustomFieldTemplate(templ);
    const auto line = [&](const std::string& in, const std::string& kind, const std::string& input,
                          const std::string& t, const std::string& output) {
        return in + "," + kind + ",REPLACE,NONE," + input + "," + t + "," + output + ",,,NO_EXPORT_TO_DB,0,,,,\r\n";
    };
    const std::string o = out.string() + "/";
    const std::string batch = WriteBatch(
        "params.qvb", line("QVR", "XML", sample, "", o + "plain.xml") + line("QVR", "QVD", sample, "", o + "plain.qvd") +
                          line("QVD", "QVR", o + "plain.qvd", "", o + "plain.qvr") +
                          line("QVR", "XML", sample, templ.string(), o + "custom.xml") +
                          line("QVR", "QVD", sample, templ.string(), o + "custom.qvd") +
                          line("QVD", "QVR", o + "custom.qvd", "", o + "custom.qvr"));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 1) << "the lines without a template warn";
    const std::string errors = qvtest::ReadFileBytes(root / "params_ERRORS.txt");
    for (const char* warned : {"Line 000001", "Line 000002"}) EXPECT_NE(errors.find(warned), std::string::npos);
    EXPECT_EQ(errors.find("Line 000003"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Line 000004"), std::string::npos) << errors;

    const std::string file = qvtest::ReadFileBytes(sample);
    const auto want = ParameterRecords(file);
    std::vector<std::pair<std::string, std::string>> wantPlain;
    for (const auto& r : want)
        if (r.first.size() == 4 && r.first < "/ 60") wantPlain.push_back(r);
    // Without a template the document has no custom fields to hold the file's values.
    std::vector<std::pair<std::string, std::string>> plain;
    for (const auto& r : ParameterRecords(qvtest::ReadFileBytes(out / "plain.qvr")))
        if (r.first.size() == 4 && r.first < "/ 60") plain.push_back(r);
    EXPECT_EQ(plain, wantPlain);
    EXPECT_EQ(ParameterRecords(qvtest::ReadFileBytes(out / "custom.qvr")), want);
    EXPECT_EQ(CustomBlockLines(qvtest::ReadFileBytes(out / "custom.qvr")), CustomBlockLines(file));
    ASSERT_FALSE(CustomBlockLines(file).empty());

    for (const char* xml : {"plain.xml", "custom.xml"}) {
        SCOPED_TRACE(xml);
        const std::string text = qvtest::ReadFileBytes(out / xml);
        EXPECT_EQ(XmlValue(text, "CruiseType"), "1");
        EXPECT_EQ(XmlValue(text, "MainPlotSz-BAF"), "10.00000");
        EXPECT_EQ(XmlValue(text, "ReproductionPlotSz"), "0.010000");
        EXPECT_EQ(XmlValue(text, "PulpwoodPlotType"), "2");
        EXPECT_EQ(XmlValue(text, "PulpwoodPlotSz-BAF"), "10.00000");
        EXPECT_EQ(XmlValue(text, "SubMerchPlotSz"), "0.050000");
        EXPECT_EQ(XmlValue(text, "DbhMeasPrecision"), "1001");
    }
}

// A refusal half way: line 1 is malformed, line 2 writes its output, line 3
// needs the template-creator program, which cannot be started here. The
// batch is refused (status 2) but its record stays beside the batch file,
// with line 1's error and the refusal, its line and its cause.
TEST_F(ServerBatch, ARefusalHalfWayKeepsTheRecordAndSaysWhy) {
    const std::string batch =
        WriteBatch("halfway.qvb", "only,three,fields\r\n" + Line("QVR", "QVR", sample, (out / "two.qvr").string()) +
                                      Line("QVR", "QVE", sample, (out / "three.qve").string()) +
                                      Line("QVR", "QVR", sample, (out / "four.qvr").string()));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 2);
    EXPECT_TRUE(fs::exists(out / "two.qvr"));
    EXPECT_FALSE(fs::exists(out / "four.qvr")) << "nothing runs after the refusal";
    const std::string record = qvtest::ReadFileBytes(root / "halfway_ERRORS.txt");
    EXPECT_NE(record.find("Error 0062 @ Line 000001"), std::string::npos) << record;
    EXPECT_NE(record.find("Batch refused @ Line 000003: The template-creator program could not be started"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("Batch import file could not be processed."), std::string::npos) << record;
}

// An unattended batch stops at 50 errors (nobody answers Yes to going on):
// the record says that it stopped, where and why, and line 51 never runs.
TEST_F(ServerBatch, AStopAtFiftyErrorsIsWrittenInTheRecord) {
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += "malformed,line\r\n";
    lines += Line("QVR", "QVR", sample, (out / "fifty-one.qvr").string());
    const std::string batch = WriteBatch("fifty.qvb", lines);
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 1);
    EXPECT_FALSE(fs::exists(out / "fifty-one.qvr"));
    const std::string record = qvtest::ReadFileBytes(root / "fifty_ERRORS.txt");
    EXPECT_NE(record.find("Error 0062 @ Line 000050"), std::string::npos);
    EXPECT_NE(record.find("Batch stopped @ Line 000050: 50 errors"), std::string::npos) << record;
    EXPECT_NE(record.find("Continue batch run?"), std::string::npos) << record;
    EXPECT_EQ(record.find("Line 000051"), std::string::npos) << record;
}

// A file size limit makes a write past it a failed write that the batch
// tells of in its record: the program ends as a batch with errors does,
// never killed by the limit's signal, and the output is not left half made.
TEST_F(ServerBatch, AFileSizeLimitIsAFailedWriteNotAKilledProgram) {
    const std::string qvd = (out / "stand.qvd").string();
    const std::string batch = WriteBatch("limited.qvb", Line("QVR", "QVD", sample, qvd));
    // 128 blocks of 512 bytes: the record fits, the document does not.
    const std::string command = "cd '" + root.string() + "' && ulimit -f 128 && env -u DISPLAY -u WAYLAND_DISPLAY "
                                "-u QT_QPA_PLATFORM QUORVEL_ROOT='" + root.string() + "' '" + QV_QUORVEL_EXE +
                                "' /SERVER 1 '" + batch + "' run > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 2) << "exit status " << WEXITSTATUS(status);
    const std::string record = qvtest::ReadFileBytes(root / "limited_ERRORS.txt");
    EXPECT_NE(record.find("Error"), std::string::npos) << record;
    EXPECT_FALSE(fs::exists(qvd)) << "a document cut at the limit";
}

// The record of a run with errors goes when the same batch later runs clean.
TEST_F(ServerBatch, ACleanRerunRemovesTheOldRecord) {
    const std::string qvd = (out / "stand.qvd").string();
    ASSERT_EQ(RunServer(root, "/SERVER 1 '" + WriteBatch("make.qvb", Line("QVR", "QVD", sample, qvd)) + "' run"), 1);
    const std::string batch = WriteBatch("again.qvb", "bad,line\r\n" + Line("QVD", "QVR", qvd, (out / "a.qvr").string()));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 1);
    ASSERT_TRUE(fs::exists(root / "again_ERRORS.txt"));
    WriteBatch("again.qvb", Line("QVD", "QVR", qvd, (out / "a.qvr").string()));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 0);
    EXPECT_FALSE(fs::exists(root / "again_ERRORS.txt"));
}

// A batch killed half way (here while a line waits on an input that never
// comes) leaves beside the batch file the errors it had found.
TEST_F(ServerBatch, AKilledBatchLeavesTheErrorsFoundSoFar) {
    const fs::path fifo = root / "never.qvr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string batch =
        WriteBatch("killed.qvb", "a,malformed,line\r\n" + Line("QVR", "QVR", fifo.string(), (out / "x.qvr").string()));
    const pid_t pid = StartServer(root, batch);
    ASSERT_GT(pid, 0);
    const fs::path record = root / "killed_ERRORS.txt";
    bool found = false;
    for (int i = 0; i < 600 && !found; ++i) {
        found = fs::exists(record) && qvtest::ReadFileBytes(record).find("Error 0062 @ Line 000001") != std::string::npos;
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(found) << "the first error was not on disk while the batch ran";
    EXPECT_NE(qvtest::ReadFileBytes(record).find("Error 0062 @ Line 000001"), std::string::npos);
}

// Whoever may write in a shared drop folder can plant the record of a batch
// there: a link to a file in another folder, a link to nothing, or a
// read-only file. None is written through or replaced, by a clean run or by
// a run with errors: the lines still run, and the refusal is an error of the
// run (exit status 1), said on the server's error output (and as error
// 0073 in the run's own error file) with the record's name; nothing is
// written anywhere else.
TEST_F(ServerBatch, APlantedRecordIsNeverWrittenThroughOrReplaced) {
    const std::string qvd = (out / "stand.qvd").string();
    ASSERT_EQ(RunServer(root, "/SERVER 1 '" + WriteBatch("make.qvb", Line("QVR", "QVD", sample, qvd)) + "' run"), 1);
    const fs::path elsewhere = qvtest::MakeTempDir("elsewhere");
    const fs::path victim = elsewhere / "victim.txt";
    const std::string victimBytes = "another folder's file, to be kept\n";
    const fs::path record = root / "job_ERRORS.txt";
    struct Planted {
        const char* name;
        std::function<void()> plant;
        const char* said;
    };
    const std::vector<Planted> planted = {
        {"a link to a file elsewhere", [&] { fs::create_symlink(victim, record); }, "is a symbolic link"},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere / "made-through-a-link", record); },
         "is a symbolic link"},
        {"a read-only record",
         [&] {
             qvtest::WriteFileBytes(record, "an old record, read-only\n");
             fs::permissions(record, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "may not be written"},
    };
    for (const Planted& p : planted) {
        for (const bool withErrors : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (withErrors ? ", a run with errors" : ", a clean run"));
            std::error_code ec;
            fs::remove(record, ec);
            fs::remove(out / "a.qvr", ec);
            qvtest::WriteFileBytes(victim, victimBytes);
            p.plant();
            struct stat before {};
            ASSERT_EQ(::lstat(record.c_str(), &before), 0);
            const std::string oldBytes = fs::is_symlink(record) ? std::string() : qvtest::ReadFileBytes(record);
            const std::string batch = WriteBatch(
                "job.qvb", (withErrors ? "bad,line\r\n" : "") + Line("QVD", "QVR", qvd, (out / "a.qvr").string()));
            std::string said;
            EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run", &said), 1);
            EXPECT_EQ(qvtest::ReadFileBytes(victim), victimBytes) << "written through the link";
            EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1)
                << "a file was made through the link";
            struct stat after {};
            ASSERT_EQ(::lstat(record.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the record was replaced";
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (!oldBytes.empty()) {
                EXPECT_EQ(qvtest::ReadFileBytes(record), oldBytes);
            }
            EXPECT_TRUE(fs::exists(out / "a.qvr")) << "the line did not run";
            EXPECT_NE(said.find(record.string()), std::string::npos) << said;
            EXPECT_NE(said.find(p.said), std::string::npos) << said;
        }
    }
    // Without the planted file the same batch runs clean and keeps no record.
    std::error_code ec;
    fs::remove(record, ec);
    const std::string batch = WriteBatch("job.qvb", Line("QVD", "QVR", qvd, (out / "a.qvr").string()));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 0);
    EXPECT_FALSE(fs::exists(record));
}

// A database step after a text output or none runs the compilation whose
// report module writes the workbook: it is named after the line's output and
// lies beside it, not beside the input (nor, for a cruise text input, in
// the folder the server started in).
TEST_F(ServerBatch, ADatabaseStepWritesItsWorkbookBesideTheOutput) {
    const fs::path in = root / "in";
    const std::string qvd = (in / "stand.qvd").string();
    ASSERT_EQ(RunServer(root, "/SERVER 1 '" + WriteBatch("make.qvb", Line("QVR", "QVD", sample, qvd)) + "' run"), 1);
    const auto line = [](const std::string& in, const std::string& kind, const std::string& input,
                         const std::string& output) {
        return in + "," + kind + ",REPLACE,NONE," + input + ",," + output + ",,,IMPORTING_DB,0,,,,\r\n";
    };
    const std::string batch = WriteBatch("db.qvb", line("QVD", "XML", qvd, (out / "db.xml").string()) +
                                                       line("QVR", "NONE", sample, (out / "none").string()));
    RunServer(root, "/SERVER 1 '" + batch + "' run");
    EXPECT_TRUE(fs::exists(out / "db.xml"));
    EXPECT_TRUE(fs::exists(out / "db.xlsx"));
    EXPECT_TRUE(fs::exists(out / "none.xlsx"));
    EXPECT_FALSE(fs::exists(in / "stand.xlsx"));
    EXPECT_FALSE(fs::exists(root / ".xlsx"));
}

// A batch file from anyone, run unattended, chooses neither the kind nor the
// place of what it writes: a line aimed at a file outside the batch file's
// folder, one with another kind's extension and one over a file of another
// kind are refused, and the files they name are left as they were.
TEST_F(ServerBatch, AJobFileWritesOnlyItsKindOfFileBesideItself) {
    const std::string qvd = (root / "jobs" / "stand.qvd").string();
    ASSERT_EQ(RunServer(root, "/SERVER 1 '" + WriteBatch("make.qvb", Line("QVR", "QVD", sample, qvd)) + "' run"), 1);
    fs::create_directories(root / "victim");
    qvtest::WriteFileBytes(root / "victim" / ".bashrc", "export PATH=/usr/bin\n");
    qvtest::WriteFileBytes(root / "victim" / "notes.txt", "my notes\n");
    qvtest::WriteFileBytes(root / "jobs" / "notes.qvr", "my notes\n");
    // The server runs in root, so the relative paths start there.
    const std::string evil = WriteBatch("jobs/evil.qvb", Line("QVD", "QVC", qvd, "victim/.bashrc") +
                                                             Line("QVD", "XML", qvd, "victim/../victim/notes.txt") +
                                                             Line("QVD", "QVR", qvd, "jobs/notes.qvr") +
                                                             Line("QVD", "QVD", qvd, "jobs/copy"));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + evil + "' run"), 1);
    EXPECT_EQ(qvtest::ReadFileBytes(root / "victim" / ".bashrc"), "export PATH=/usr/bin\n");
    EXPECT_FALSE(fs::exists(root / "victim" / ".bashrc.qvc"));
    EXPECT_EQ(qvtest::ReadFileBytes(root / "victim" / "notes.txt"), "my notes\n");
    EXPECT_EQ(qvtest::ReadFileBytes(root / "jobs" / "notes.qvr"), "my notes\n");
    EXPECT_TRUE(fs::exists(root / "jobs" / "copy.qvd"));
    const std::string errors = qvtest::ReadFileBytes(root / "jobs" / "evil_ERRORS.txt");
    for (const char* expected : {"Error 0072 @ Line 000001", "Error 0070 @ Line 000002", "Error 0071 @ Line 000003"})
        EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
}

// The bundled sample batch of `make run`, with two lines more: the batch's
// document back into a cruise text, and its database step, whose workbook
// holds the figures. It runs clean (no note, no record), the cruise text
// comes back line for line (every custom value, the tree categories by
// their names, the plot headers' fields, no stratum the cruise did not
// have), and the workbook's figures are those of the sample job's own run.
TEST_F(ServerBatch, TheSampleBatchRunsCleanAndLosesNothing) {
    const fs::path templ = SampleTemplate();
    ASSERT_TRUE(fs::exists(templ));
    std::string lines = qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/samples/sample_batch.qvb");
    lines += "QVD,QVR,REPLACE,NONE,@OUT@/small_cruise_batch.qvd,,@OUT@/small_cruise_back.qvr,,,NO_EXPORT_TO_DB,0,,,,\r\n"
             "QVD,QVD,REPLACE,NONE,@OUT@/small_cruise_batch.qvd,,@OUT@/figures.qvd,,,DROP_TABLES_AND_ADD,0,,,,\r\n";
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@SAMPLE@", sample},
                                      {"@TEMPLATE@", templ.string()}, {"@OUT@", out.string()}})
        for (std::size_t at; (at = lines.find(mark)) != std::string::npos;) lines.replace(at, mark.size(), value);
    const std::string batch = WriteBatch("sample_batch.qvb", lines);
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 0);
    EXPECT_FALSE(fs::exists(root / "sample_batch_ERRORS.txt"))
        << qvtest::ReadFileBytes(root / "sample_batch_ERRORS.txt");
    for (const char* made : {"small_cruise_batch.qvd", "small_cruise_batch.qvc", "small_cruise_batch.xml"})
        EXPECT_TRUE(fs::exists(out / made)) << made;

    EXPECT_EQ(TextLines(qvtest::ReadFileBytes(out / "small_cruise_back.qvr")), TextLines(qvtest::ReadFileBytes(sample)));
    const std::vector<std::string> figures = WorkbookCells(out / "figures.xlsx");
    EXPECT_EQ(figures, WorkbookCells(templ.parent_path() / "small_cruise.xlsx"));
    EXPECT_GT(figures.size(), 1000u);
    EXPECT_EQ(StandTons(out / "figures.xlsx").substr(0, 5), "26.40");
}

// A line whose only fault is one value its reader changed or dropped ends
// the run with errors, the note kept with the line: a tree count clamped to
// 9999, a custom value the template has no field for.
TEST_F(ServerBatch, AValueLostAloneMakesTheRunFail) {
    const fs::path templ = SampleTemplate();
    const std::string text = qvtest::ReadFileBytes(sample);
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* note;
    } cases[] = {
        {"clamped", "LP        1    6.0", "LP        2147483647    6.0", "Frequency field value is out of range."},
        {"dropped", "% 0 0 40 1 3 * 2 1 crook^at^16^ft", "% 0 0 40 1 3 * 2 1 crook^at^16^ft 6 1 extra",
         "1 custom value of the file was not kept: the document does not define their custom fields (tree field 7)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string edited = text;
        const std::size_t at = edited.find(c.from);
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, std::strlen(c.from), c.to);
        const fs::path input = root / (std::string(c.name) + ".qvr");
        qvtest::WriteFileBytes(input, edited);
        const std::string batch = WriteBatch(
            "lost.qvb", "QVR,QVD,REPLACE,NONE," + input.string() + "," + templ.string() + "," +
                            (out / (std::string(c.name) + ".qvd")).string() + ",,,NO_EXPORT_TO_DB,0,,,,\r\n");
        fs::remove(root / "lost_ERRORS.txt");
        EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 1);
        const std::string record = qvtest::ReadFileBytes(root / "lost_ERRORS.txt");
        const std::string where =
            std::string(c.name) == "clamped"
                ? "Import file record " + std::to_string(std::count(edited.begin(), edited.begin() + at, '\n') + 1)
                : "Import file record 500";
        EXPECT_EQ(record, "Error 0074 @ Line 000001: " + input.string() + " @ " + where + ": " + c.note + "\n\f");
        EXPECT_TRUE(fs::exists(out / (std::string(c.name) + ".qvd")));
    }
}

// The sample converted with a database step on its template, and without
// one. On the program's defaults, whose species list holds none of the
// sample's codes, the run computes nothing (no tons, no plot sizes in the
// workbook): the line says which codes and why, and the run ends with
// errors; on the template the same cruise gives its 26.4 tons per acre.
TEST_F(ServerBatch, ACruiseTextWithoutATemplateSaysWhatItCannotCompute) {
    const fs::path templ = SampleTemplate();
    const auto line = [&](const std::string& t, const std::string& output) {
        return "QVR,QVD,REPLACE,NONE," + sample + "," + t + "," + (out / output).string() +
               ",,,DROP_TABLES_AND_ADD,0,,,,\r\n";
    };
    const std::string batch = WriteBatch("tons.qvb", line(templ.string(), "on_template.qvd") + line("", "plain.qvd"));
    EXPECT_EQ(RunServer(root, "/SERVER 1 '" + batch + "' run"), 1);
    EXPECT_EQ(StandTons(out / "on_template.xlsx").substr(0, 5), "26.40");
    const std::string record = qvtest::ReadFileBytes(root / "tons_ERRORS.txt");
    EXPECT_EQ(record.find("Line 000001"), std::string::npos) << record;
    const struct {
        const char* code;
        int trees;
    } codes[] = {{"LP", 14}, {"SG", 7}, {"RM", 5}, {"WO", 10}};
    for (const auto& c : codes)
        EXPECT_NE(record.find(": Species code " + std::string(c.code) + " is not in the species code list; " +
                              std::to_string(c.trees) + " trees carry it. A run computes no volume for them.\n"),
                  std::string::npos)
            << c.code << "\n" << record;
    EXPECT_NE(record.find("Error 0074 @ Line 000002: " + (out / "plain.qvd").string() + " @ Plot 1, Page 1, Record 1: "
                          "Species code LP"),
              std::string::npos)
        << record;
}

}  // namespace
