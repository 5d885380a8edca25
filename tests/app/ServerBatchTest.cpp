// The built program in server mode, without a display and under a fresh
// QUORVEL_ROOT: a batch file given in both argument forms runs to its end,
// writes its outputs and its "_ERRORS.txt" copy, and sets the exit status
// (0 clean, 1 with errors, 2 refused).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;


// Runs the program with the arguments (already quoted for the shell).
int RunServer(const fs::path& root, const std::string& arguments) {
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUORVEL_ROOT='" +
                                root.string() + "' '" + QV_QUORVEL_EXE + "' " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
        // program's defaults with a warning, so the batch ends with errors.
        EXPECT_EQ(RunServer(root, form.arguments), 1) << form.name;
        EXPECT_TRUE(fs::exists(out / "stand.qvd")) << form.name;
        EXPECT_EQ(qvtest::ReadFileBytes(out / "stand.qvc").rfind("QuorvelStandardAsciiCodesParametersExportFile", 0), 0u)
            << form.name;
        EXPECT_NE(qvtest::ReadFileBytes(out / "stand.xml").find("Miller Creek 14"), std::string::npos) << form.name;
        // The one numbered error is the warning; the readers' own data-error
        // lines may follow it, and the copy ends with its form feed.
        const std::string errors = qvtest::ReadFileBytes(root / "jobs_ERRORS.txt");
        EXPECT_EQ(errors.rfind("Error 0024 @ Line 000002: Embedded template  not found. Default was used\n", 0), 0u)
            << form.name;
        EXPECT_EQ(errors.find("Error 00", 1), std::string::npos) << errors;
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

}  // namespace
