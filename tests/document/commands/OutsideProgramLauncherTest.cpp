#include "document/commands/OutsideProgramLauncher.h"

#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Folders.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;
using Slot = MainFrameDocumentSettings::LaunchSlot;

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedProgramFolder = ProgramFolder;
        ProgramFolder = qvtest::MakeTempDir("program").string();
        MainFrameSettings = &frame;
        doc = std::make_unique<CQuorvelDoc>();
        doc->SetPathName("/data/my docs/plot one.qvc");
    }
    void TearDown() override {
        doc.reset();
        MainFrameSettings = nullptr;
        ProgramFolder = savedProgramFolder;
        DocumentRoot.clear();
    }
    void SetSlot(Slot slot, const std::string& program, const std::string& arguments, int enabled = 0) {
        frame.LaunchSlots[slot].LaunchEXE = program;
        frame.LaunchSlots[slot].LaunchCMD = arguments;
        frame.LaunchSlots[slot].AutoLaunchEXE = enabled;
    }

    MainFrameDocumentSettings frame;
    std::unique_ptr<CQuorvelDoc> doc;
    std::string savedProgramFolder;
    qvtest::RecordingStarter starter;
    qvtest::RecordingPresenter boxes;
};

TEST_F(LauncherTest, PlaceholdersAreExpandedInsideEachArgument) {
    DocumentRoot = "  /data/root  ";  // values are trimmed
    const std::string docPath = "/data/my docs/plot one.qvc";
    struct Case {
        std::string argumentTemplate;
        Args expected;
    };
    const Case cases[] = {
        {"[DOCPATH] /x [DOCPATH]", {docPath, "/x", docPath}},
        {"\"[DOCPATH]\" -o=[DOCDIR]/out.txt", {docPath, "-o=/data/my docs/out.txt"}},
        {"[docpath] [DOCPATH", {"[docpath]", "[DOCPATH"}},  // matched exactly, upper case only
        {"[DATADIR][DATADIR] [MODDIR]", {"/data/root/data/root", ProgramFolder}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argumentTemplate);
        SetSlot(MainFrameDocumentSettings::ToolASlot, "toolA", c.argumentTemplate);
        starter.installed = {"toolA"};
        starter.started.clear();
        doc->LaunchOutsideProgram(3, 0);
        ASSERT_EQ(starter.started.size(), 1u);
        EXPECT_EQ(starter.started[0].program, "toolA");
        EXPECT_EQ(starter.started[0].arguments, c.expected);
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(LauncherTest, SlotSelectionAndTheEnabledSettings) {
    const Slot slots[] = {MainFrameDocumentSettings::ExportSlot, MainFrameDocumentSettings::RDExportSlot,
                          MainFrameDocumentSettings::AfterRunSlot, MainFrameDocumentSettings::ToolASlot,
                          MainFrameDocumentSettings::ToolBSlot,    MainFrameDocumentSettings::AuditSlot,
                          MainFrameDocumentSettings::GYSlot};
    for (Slot s : slots) SetSlot(s, "slot" + std::to_string(s), "", s == MainFrameDocumentSettings::GYSlot ? 1 : 0);
    for (Slot s : slots) starter.installed.insert("slot" + std::to_string(s));
    struct Case {
        int launchCase;
        int onlyWhenEnabled;
        const char* started;  // null: nothing
    };
    const Case cases[] = {
        {0, 0, "slot0"},  {2, 0, "slot2"},   {100, 0, "slot5"}, {101, 0, "slot6"},
        {42, 0, "slot4"},  // a case of no slot and no fixed program is tool B
        {2, 1, nullptr},   // not enabled
        {101, 1, "slot6"},  // enabled
        {3, 1, nullptr},   {4, 1, nullptr},  // the tools have no enabled setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launchCase);
        starter.started.clear();
        doc->LaunchOutsideProgram(c.launchCase, c.onlyWhenEnabled);
        if (c.started) {
            ASSERT_EQ(starter.started.size(), 1u);
            EXPECT_EQ(starter.started[0].program, c.started);
        } else {
            EXPECT_TRUE(starter.started.empty());
        }
    }
    EXPECT_EQ(boxes.Count(), 0u);

    // A slot without a program starts nothing and says so, even with arguments.
    SetSlot(MainFrameDocumentSettings::ToolBSlot, "  ", "[DOCPATH]");
    starter.attempts.clear();
    doc->LaunchOutsideProgram(4, 0);
    EXPECT_TRUE(starter.attempts.empty());
    EXPECT_EQ(boxes.LastText(),
              "Could not launch program.\nNo program is set for this command.\n"
              "Set it with Options > Program Tool B Pathname.");
    // A program that does not start is named, with where it is set.
    SetSlot(MainFrameDocumentSettings::AuditSlot, "/opt/audit/run", "", 1);
    doc->LaunchOutsideProgram(100, 0);
    EXPECT_EQ(boxes.LastText(),
              "Could not launch program.\nThe program \"/opt/audit/run\" could not be started.\n"
              "Set it with Options > Audit dll Launch Program.");
}

TEST_F(LauncherTest, UtilityProgramsGetTheKeySettingAndComeFromTheProgramFolder) {
    const std::string own = ProgramFolder + "/QVRegistryManager.exe";
    qvtest::WriteFileBytes(own, "#!/bin/sh\n");
    fs::permissions(own, fs::perms::owner_all);
    starter.installed = {own, "QVWayPointToShapeFile.exe"};
    doc->LaunchOutsideProgram(5, 1);  // fixed cases ignore the enabled switch
    frame.UtilityKey = "ABCDEFGHIJKLMN";
    doc->LaunchOutsideProgram(6, 0);
    ASSERT_EQ(starter.started.size(), 2u);
    EXPECT_EQ(starter.started[0].program, own);
    EXPECT_EQ(starter.started[0].arguments, Args{kDefaultUtilityKey});
    EXPECT_EQ(std::string(kDefaultUtilityKey).size(), 14u);
    EXPECT_EQ(starter.started[1].program, "QVWayPointToShapeFile.exe");
    EXPECT_EQ(starter.started[1].arguments, Args{"ABCDEFGHIJKLMN"});
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(LauncherTest, FixedProgramsTryBothProgramFilesFoldersInTheInstallOrder) {
    const std::string x64 = MapWindowsPath("C:\\Program Files\\");
    const std::string x86 = MapWindowsPath("C:\\Program Files (x86)\\");
    auto folderOf = [&](const std::string& program) {
        return program.rfind(x86, 0) == 0 ? "x86" : program.rfind(x64, 0) == 0 ? "x64" : "?";
    };
    struct Case {
        const char* programFolder;
        int launchCase;
        const char* first;
    };
    const Case cases[] = {
        {"/opt/q", 9, "x64"},
        {"/opt/Program Files (x86)/Quorvel", 9, "x86"},
        {"/opt/Program Files (x86)/Quorvel", 12, "x64"},  // the plain path first, whatever the install
        {"/opt/Program Files (x86)/Quorvel", 19, "x64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programFolder) + " " + std::to_string(c.launchCase));
        ProgramFolder = c.programFolder;
        starter.attempts.clear();
        boxes.Clear();
        doc->LaunchOutsideProgram(c.launchCase, 0);
        ASSERT_EQ(starter.attempts.size(), 2u);
        EXPECT_EQ(folderOf(starter.attempts[0].program), std::string(c.first));
        EXPECT_NE(folderOf(starter.attempts[1].program), folderOf(starter.attempts[0].program));
        // Both tries failed: the message names where the program was looked for.
        EXPECT_EQ(boxes.LastText().rfind("Could not launch program.\nThe program was looked for at \"", 0), 0u);
        EXPECT_NE(boxes.LastText().find(".exe\"."), std::string::npos);
    }

    // The second try that works is the one started, and nothing is shown.
    ProgramFolder = "/opt/Program Files (x86)/Quorvel";
    starter.attempts.clear();
    boxes.Clear();
    doc->LaunchOutsideProgram(9, 0);
    starter.installed = {starter.attempts.at(1).program};
    doc->LaunchOutsideProgram(9, 0);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(folderOf(starter.started[0].program), std::string("x64"));
    EXPECT_EQ(boxes.Count(), 1u);  // from the first call only

    // The contact text must be installed; the message names it.
    starter.attempts.clear();
    boxes.Clear();
    doc->LaunchOutsideProgram(28, 0);
    EXPECT_TRUE(starter.attempts.empty());
    EXPECT_EQ(boxes.LastText(), "Could not launch program.\n" + MissingDocumentText(MapWindowsPath(
                                    "C:\\Program Files\\Ostrand Solutions Applications\\Quorvel_x64\\"
                                    "Quorvel Contact Information.txt")));
    // Its path is an argument, placed by the same rule.
    const std::string contact = MapWindowsPath(
        "C:\\Program Files (x86)\\Ostrand Solutions Applications\\Quorvel_x64\\Quorvel Contact Information.txt");
    fs::create_directories(fs::path(contact).parent_path());
    qvtest::WriteFileBytes(contact, "Call us.\n");
    doc->LaunchOutsideProgram(28, 0);
    ASSERT_EQ(starter.attempts.size(), 2u);
    EXPECT_EQ(starter.attempts[0].arguments,
              Args{MapWindowsPath("C:\\Program Files (x86)\\Ostrand Solutions Applications\\Quorvel_x64\\"
                                  "Quorvel Contact Information.txt")});
}

TEST_F(LauncherTest, ShellCharactersInAValueReachTheProgramVerbatim) {
    // The real starter this time: a script writes its arguments to a file.
    SetProcessStarter(nullptr);
    const fs::path dir = qvtest::MakeTempDir("launch");
    const fs::path script = dir / "record.sh";
    const fs::path out = dir / "args.txt";
    qvtest::WriteFileBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.string() + ".part\"\nmv \"" +
                                       out.string() + ".part\" \"" + out.string() + "\"\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::string value = (dir / "a b; touch x \"q\" $(touch x)`touch x`.qvc").string();
    doc->SetPathName(value);
    SetSlot(MainFrameDocumentSettings::AfterRunSlot, script.string(), "[DOCPATH] ; $(touch x)", 1);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    doc->LaunchOutsideProgram(2, 1);
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    fs::current_path(cwd);
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(qvtest::ReadFileBytes(out), "4\n" + value + "\n;\n$(touch\nx)\n");
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST(BuildDate, MonthDayAndYearOfLocalTime) {
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    EXPECT_EQ(BuildDateText(std::mktime(&local)), "The build date is 3/4/2021.");
}

TEST(LaunchCommands, MenuCommandsSelectTheirCases) {
    EXPECT_EQ(LaunchCommandCase(32905), 0);
    EXPECT_EQ(LaunchCommandCase(40090), 101);
    EXPECT_EQ(LaunchCommandCase(40147), 28);
    EXPECT_EQ(LaunchCommandCase(40155), 29);
    EXPECT_EQ(LaunchCommandCase(ID_BUILD_DATE), -1);
    EXPECT_EQ(LaunchCommandCase(32900), -1);
    EXPECT_EQ(LaunchCommandSlot(40089), MainFrameDocumentSettings::AuditSlot);
    EXPECT_EQ(LaunchCommandSlot(32909), MainFrameDocumentSettings::ToolBSlot);
    EXPECT_EQ(LaunchCommandSlot(40147), -1);
}

}  // namespace

namespace {

// The companion workbooks of the launcher (the Tamsel workbook and the three
// workbooks of the program folder) fail as every other launch does: the
// message opens with the launcher's line, whether the workbook is missing
// or no spreadsheet program could open it.
TEST_F(LauncherTest, CompanionWorkbookFailuresOpenWithTheLaunchLine) {
    const std::string savedCommon = CommonDocumentsFolder;
    CommonDocumentsFolder = qvtest::MakeTempDir("common").string();
    struct Case {
        int launchCase;
        int mode;
    };
    const Case cases[] = {{16, -1}, {26, -2}, {27, -3}, {29, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launchCase);
        boxes.Clear();
        doc->LaunchOutsideProgram(c.launchCase, 0);
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.LastText().rfind("Could not launch program.\n", 0), 0u) << boxes.LastText();
        // The workbook in place, still no spreadsheet program.
        const std::string workbook = OfficeLinkDocumentPath(c.mode, false);
        fs::create_directories(fs::path(workbook).parent_path());
        qvtest::WriteFileBytes(workbook, "PK");
        boxes.Clear();
        doc->LaunchOutsideProgram(c.launchCase, 0);
        EXPECT_EQ(boxes.LastText().rfind("Could not launch program.\nCould not open ", 0), 0u) << boxes.LastText();
        fs::remove(workbook);
    }
    EXPECT_TRUE(starter.started.empty());
    CommonDocumentsFolder = savedCommon;
}

}  // namespace
