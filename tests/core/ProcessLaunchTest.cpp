#include "core/ProcessLaunch.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

using qvtest::RecordingStarter;

TEST(CommandLines, SplitCommandLineFollowsWindowsQuoting) {
    struct Case {
        const char* line;
        Args expected;
    };
    const Case cases[] = {
        {"Regedit.exe /s \"C:\\Pkg Dir\\settings.reg\"", {"Regedit.exe", "/s", "C:\\Pkg Dir\\settings.reg"}},
        {"\"C:\\Program Files\\x\\app.exe\" -a \"b c\"", {"C:\\Program Files\\x\\app.exe", "-a", "b c"}},
        {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},       // three backslashes and a quote: \ and "
        {"prog \"a\\\\\" b", {"prog", "a\\", "b"}},     // two backslashes before a quote: one
        {"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
        {"prog C:\\dir\\f.txt", {"prog", "C:\\dir\\f.txt"}},  // backslashes alone stay
        {"  prog\t x  ", {"prog", "x"}},
        {"prog \"\"", {"prog", ""}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

TEST(CommandLines, StartProcessPassesArgumentsWithoutAShell) {
    RecordingStarter starter;
    starter.installed = {"tool"};
    StartProcess("tool \"a; rm -rf x\" $(y) |z");
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, "tool");
    EXPECT_EQ(starter.started[0].arguments, (Args{"a; rm -rf x", "$(y)", "|z"}));
    StartProcess("missing.exe /x");  // ignored without a message
    StartProcess("");
    EXPECT_EQ(starter.started.size(), 1u);
}

class SettingsImport : public ::testing::Test {
protected:
    void SetUp() override {
        regFile = (qvtest::MakeTempDir("pkg") / "settings.reg").string();
        qvtest::WriteFileBytes(regFile,
                               "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CURRENT_USER\\Software\\Ostrand Solutions Apps_x64\\Ostrand Solutions "
                               "Quorvel\\PackageTest]\r\n"
                               "\"Imported\"=\"yes\"\r\n");
        savedRunMode = RunMode;
    }
    void TearDown() override {
        RunMode = savedRunMode;
        CSettingsStore(SettingsScope::User).DeleteSection("PackageTest");
    }
    std::string Imported() const { return CSettingsStore(SettingsScope::User).GetString("PackageTest", "Imported"); }

    std::string regFile;
    int savedRunMode = 0;
    RecordingStarter starter;  // the registry editor must never be started
    qvtest::RecordingPresenter presenter;
};

TEST_F(SettingsImport, RegistryEditorCommandImportsOnlyAfterYes) {
    presenter.QueueAnswer(IDNO);
    StartProcess("Regedit.exe /s \"" + regFile + "\"");
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_NE(presenter.LastText().find(regFile), std::string::npos);
    EXPECT_EQ(presenter.Boxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Imported(), "");

    presenter.QueueAnswer(IDYES);
    StartProcess("C:\\Windows\\REGEDIT.EXE /s " + regFile);
    EXPECT_EQ(Imported(), "yes");
    EXPECT_TRUE(starter.attempts.empty());
}

TEST_F(SettingsImport, UnattendedRunImportsNothing) {
    RunMode = 1;
    StartProcess("Regedit.exe /s \"" + regFile + "\"");
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(Imported(), "");
    EXPECT_TRUE(starter.attempts.empty());
}

TEST(ShellOpen, DownloadNoteUnlessQuiet) {
    RecordingStarter starter;
    starter.installed = {"xdg-open"};
    qvtest::RecordingPresenter presenter;

    EXPECT_EQ(OpenWithShell("https://example.com/setup.zip", 0), 1);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), kDownloadNoteText);
    EXPECT_EQ(presenter.Boxes()[0].type, MB_OK);

    EXPECT_EQ(OpenWithShell("mailto:help@example.com", 1), 1);
    EXPECT_EQ(presenter.Count(), 1u);

    OpenWithShell("C:\\Docs\\Manual.pdf", 1);
    OpenWithShell("-rf.pdf", 1);
    ASSERT_EQ(starter.started.size(), 4u);
    EXPECT_EQ(starter.started[0].program, "xdg-open");
    EXPECT_EQ(starter.started[0].arguments, Args{"https://example.com/setup.zip"});
    EXPECT_EQ(starter.started[2].arguments, Args{"C:/Docs/Manual.pdf"});
    EXPECT_EQ(starter.started[3].arguments, Args{"./-rf.pdf"});  // never read as an option

    starter.installed.clear();
    EXPECT_EQ(OpenWithShell("https://example.com", 1), 0);
}

TEST(OfficeCommand, CutOfficeCommandValue) {
    struct Case {
        const char* value;
        const char* cut;
    };
    const Case cases[] = {
        {"\"C:\\Program Files\\Microsoft Office\\root\\Office16\\EXCEL.EXE\" /automation",
         "\"C:\\PROGRAM FILES\\MICROSOFT OFFICE\\ROOT\\OFFICE16\\EXCEL.EXE\" "},
        {"C:\\PROGRA~1\\msaccess.exe/automation -x", "C:\\PROGRA~1\\MSACCESS.EXE"},
        {"c:/tools/calc -x /y", "C:/TOOLS/CALC -X /Y"},  // without ".EXE" the value is used whole
        {"C:/x/excel.exe", "C:/X/EXCEL.EXE"},
        {"C:/x/excel.exe /a /b", "C:/X/EXCEL.EXE "},  // a slash before ".EXE" does not cut
    };
    for (const auto& c : cases) EXPECT_EQ(CutOfficeCommandValue(c.value), c.cut) << c.value;
    EXPECT_EQ(CutOfficeCommandValue("/opt/Calc/Excel.exe /automation", true), "/opt/Calc/Excel.exe ");
}

class OfficeDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        savedCommon = CommonDocumentsFolder;
        CommonDocumentsFolder = "/common";
    }
    void TearDown() override {
        CommonDocumentsFolder = savedCommon;
        CSettingsStore(SettingsScope::Machine).DeleteSection(kOfficeProgramsSection);
    }
    std::string savedCommon;
    RecordingStarter starter;
    qvtest::RecordingPresenter presenter;
};

TEST_F(OfficeDocuments, StartsLibreOfficeWithTheModesDocument) {
    starter.installed = {"libreoffice"};
    EXPECT_EQ(OpenOfficeLinkDocument(0), 1);
    EXPECT_EQ(OpenOfficeLinkDocument(3), 1);
    EXPECT_EQ(OpenOfficeLinkDocument(-3), 1);
    ASSERT_EQ(starter.started.size(), 3u);
    EXPECT_EQ(starter.started[0].program, "libreoffice");
    EXPECT_EQ(starter.started[0].arguments,
              (Args{"--calc", "/common/QuorvelPC/Excel/QuorvelStatisticsOptimumAllocationDllLink.xlsm"}));
    EXPECT_EQ(starter.started[1].arguments,
              (Args{"--base", "/common/QuorvelPC/Database/QuorvelReportClass_DllLink.accdb"}));
    EXPECT_EQ(starter.started[2].arguments,
              (Args{"--calc", MapWindowsPath("C:\\Program Files\\Ostrand Solutions Applications\\Quorvel_x64\\"
                                             "Quorvel Profile List Oct 2020.xlsx")}));
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(OfficeDocuments, TamselAsksWhichCopyBeforeLookingForAProgram) {
    EXPECT_EQ(OpenOfficeLinkDocument(-1), 0);  // nothing installed: asked all the same
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Is your installed version of Excel 32 bit?");
    EXPECT_EQ(presenter.Boxes()[0].type, MB_YESNO);
    EXPECT_TRUE(starter.attempts.empty());

    starter.installed = {"localc"};
    presenter.QueueAnswer(IDYES);
    EXPECT_EQ(OpenOfficeLinkDocument(-1), 1);
    presenter.QueueAnswer(IDNO);
    EXPECT_EQ(OpenOfficeLinkDocument(-1), 1);
    ASSERT_EQ(starter.started.size(), 2u);
    EXPECT_EQ(starter.started[0].arguments, Args{"/common/OHA Orvast-Havrel Apps/ Tamsel/OHA_Tamsel.xls"});
    EXPECT_EQ(starter.started[1].arguments, Args{"/common/OHA Orvast-Havrel Apps/ Tamsel/OHA_Tamselx64.xls"});
}

TEST_F(OfficeDocuments, RegisteredCommandComesFirstAndFailuresFallThrough) {
    CSettingsStore machine(SettingsScope::Machine);
    ASSERT_TRUE(machine.WriteString(kOfficeProgramsSection, "Excel", "\"/opt/My Calc/calc.exe\" /automation -n"));
    starter.installed = {"/opt/My Calc/calc.exe", "soffice", "libreoffice"};
    starter.failing = {"libreoffice"};

    EXPECT_EQ(OpenOfficeLinkDocument(-4), 1);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, "/opt/My Calc/calc.exe");
    const std::string workbook =
        MapWindowsPath("C:\\Program Files\\Ostrand Solutions Applications\\Quorvel_x64\\Quorvel Excel ImportTemplate.xlsx");
    EXPECT_EQ(starter.started[0].arguments, Args{workbook});

    // The registered program fails to start, then LibreOffice: soffice is next.
    starter.failing.insert("/opt/My Calc/calc.exe");
    EXPECT_EQ(OpenOfficeLinkDocument(-4), 1);
    EXPECT_EQ(starter.started.back().program, "soffice");
    EXPECT_EQ(starter.started.back().arguments, (Args{"--calc", workbook}));

    starter.failing.insert("soffice");
    EXPECT_EQ(OpenOfficeLinkDocument(-4), 0);
    EXPECT_EQ(OpenOfficeLinkDocument(-7), 0);  // a mode without a document
}

TEST(SystemStarter, FindsProgramsAndReportsFailedStarts) {
    ProcessStarter& system = GetProcessStarter();
    EXPECT_FALSE(system.FindProgram("sh").empty());
    EXPECT_EQ(system.FindProgram("no-such-program-qv"), "");
    EXPECT_FALSE(system.StartDetached("no-such-program-qv", {}));

    // Found and executable, but not a program: exec fails and is reported.
    fs::path fake = qvtest::MakeTempDir("bin") / "notaprogram";
    qvtest::WriteFileBytes(fake, std::string("\x7F" "ELF garbage", 12));
    fs::permissions(fake, fs::perms::owner_all);
    EXPECT_EQ(system.FindProgram(fake.string()), fake.string());
    EXPECT_FALSE(system.StartDetached(fake.string(), {"x"}));
}

// A waited run's output reaches its file through the one writer: written
// whole when the program ends, never through a link (the program is then not
// started), and the old file kept when the output does not fit.
TEST(SystemStarter, AWaitedRunsOutputGoesThroughTheOneWriter) {
    ProcessStarter& system = GetProcessStarter();
    const fs::path dir = qvtest::MakeTempDir("waited");
    const fs::path output = dir / "screen.txt";
    std::vector<UserFileResult> told;
    auto run = [&](const std::string& text) {
        ProcessStarter::WaitedRun r{"/bin/sh", {"-c", "printf '%s' \"$0\"; printf ' and errors' >&2", text},
                                    dir.string(), "", output.string()};
        r.outputWritten = [&](const UserFileResult& result) { told.push_back(result); };
        return r;
    };
    qvtest::WriteFileBytes(output, "the last run's output");
    const long id = system.StartWaited(run("output"));
    ASSERT_GT(id, 0);
    int exitCode = -1;
    EXPECT_EQ(system.PollWaited(id, true, &exitCode), 1);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(qvtest::ReadFileBytes(output), "output and errors");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].Ok());

    // Too long for the file size limit: the old output stays and the failure is told.
    const int status = qvtest::InChildWithFileSizeLimit(64, [&] {
        told.clear();
        const long limited = system.StartWaited(run(std::string(200, 'x')));
        if (limited <= 0 || system.PollWaited(limited, true, nullptr) != 1) return 2;
        return told.size() == 1 && told[0].status == UserFileStatus::WriteFailed ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(qvtest::ReadFileBytes(output), "output and errors");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file stayed";

    // A link in its place: refused before anything starts.
    const fs::path other = qvtest::MakeTempDir("waited-elsewhere") / "other.txt";
    qvtest::WriteFileBytes(other, "kept");
    fs::remove(output);
    fs::create_symlink(other, output);
    told.clear();
    EXPECT_EQ(system.StartWaited(run("through the link")), -1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].status, UserFileStatus::Link);
    EXPECT_EQ(qvtest::ReadFileBytes(other), "kept");
}

}  // namespace

namespace {

TEST_F(OfficeDocuments, TheMenuCommandSaysWhichDocumentIsMissingOrWhyItDidNotOpen) {
    CommonDocumentsFolder = qvtest::MakeTempDir("common").string();
    const std::string workbook = OfficeLinkDocumentPath(0, false);
    EXPECT_EQ(OpenOfficeLinkDocumentCommand(0), 0);
    EXPECT_EQ(presenter.LastText(), MissingDocumentText(workbook));
    EXPECT_NE(presenter.LastText().find("QuorvelStatisticsOptimumAllocationDllLink.xlsm"), std::string::npos);
    EXPECT_TRUE(starter.attempts.empty());

    fs::create_directories(fs::path(workbook).parent_path());
    qvtest::WriteFileBytes(workbook, "PK");
    EXPECT_EQ(OpenOfficeLinkDocumentCommand(0), 0);  // no spreadsheet program here
    EXPECT_EQ(presenter.LastText(), "Could not open \"" + workbook +
                                        "\": no spreadsheet program could be started. Install LibreOffice, or name "
                                        "the program as \"Excel\" in the settings section \"OfficePrograms\".");
    starter.installed = {"soffice"};
    presenter.Clear();
    EXPECT_EQ(OpenOfficeLinkDocumentCommand(0), 1);
    EXPECT_EQ(presenter.Count(), 0u);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].arguments, (Args{"--calc", workbook}));
}

}  // namespace
