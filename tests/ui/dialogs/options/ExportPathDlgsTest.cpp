// The path dialog in module and program mode with its commands, the export
// instructions and the batch export options, offscreen: module kinds pick
// the title and setting, paths over 255 characters are refused, Browse keeps
// what was typed, launcher slots keep their name when it is cleared and have
// an automatic launch only where the slot allows it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include <deque>
#include <string>
#include <vector>

#include "core/FileDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/OptionDialogCommands.h"
#include "platform/SettingsStore.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/ui/dialogs/ScriptedFileDialogs.h"
#include "ui/dialogs/options/ExportPathDlgs.h"

namespace {

using qvguitest::Later;
using E = CExportPathName;

struct PathDialogs : qvtest::DocumentDialogTest {
    MainFrameDocumentSettings frame;
    std::vector<FrameModule> rebound;
    void SetUp() override {
        MainFrameSettings = &frame;
        RebindFrameModule = [this](FrameModule m) { rebound.push_back(m); };
        OptionDialogs().CExportPathName = MakeExportPathName;
        doc->SetModifiedFlag(false);
    }
    void TearDown() override {
        MainFrameSettings = nullptr;
        RebindFrameModule = nullptr;
        OptionDialogs().CExportPathName = nullptr;
    }
    static E& Dialog() { return *static_cast<E*>(QApplication::activeModalWidget()); }
};

TEST_F(PathDialogs, ModuleKindsPickTitleSettingAndRebind) {
    struct Case {
        int kind;
        const char* title;
        const char* key;
        std::string MainFrameDocumentSettings::*setting;
        std::vector<FrameModule> rebinds;
    };
    const Case cases[] = {
        {0, "Quorvel Export dll Pathname", "ExportDll", &MainFrameDocumentSettings::ExportDll, {}},
        {-4, "Quorvel Custom Dialog Procedure dll Pathname", "CustomDialogDll",
         &MainFrameDocumentSettings::CustomDialogDll, {FrameModule::CustomDialog}},
        {-2, "Quorvel Custom Procedure dll Pathname", "CustomProcDll", &MainFrameDocumentSettings::CustomProcDll,
         {FrameModule::CustomProcedure}},
        {-7, "Quorvel Custom Blind Audit dll Pathname", "CusBlindAudit", &MainFrameDocumentSettings::CusBlindAudit,
         {}},
        {-1, "Quorvel Profile dll Pathname", "ProfileDll", &MainFrameDocumentSettings::ProfileDll,
         {FrameModule::Profile}},
    };
    for (const Case& c : cases) {
        rebound.clear();
        doc->SetModifiedFlag(false);
        const std::string typed = std::string("/opt/mods/") + c.key + ".so";
        Later([&] {
            E& dlg = Dialog();
            EXPECT_EQ(dlg.windowTitle().toStdString(), c.title);
            EXPECT_FALSE(dlg.IsItemVisible(E::IDC_MENU_NAME));
            EXPECT_EQ(dlg.GetItemText(E::IDC_PATH), frame.*(c.setting));
            if (c.kind == -4) dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ExportPathName.png")));
            dlg.SetItemText(E::IDC_PATH, typed);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(EditModulePath(*doc, c.kind), static_cast<int>(IDOK)) << c.kind;
        EXPECT_EQ(frame.*(c.setting), typed);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(CSettingsStore::ForRunMode(0).GetString("Options", c.key), typed);
        EXPECT_EQ(rebound, c.rebinds) << c.kind;
    }
}

// In server mode some module paths go to the machine's settings and the rest
// stay in the user's, each command keeping the way its readers expect.
TEST_F(PathDialogs, ServerModeWritesEachPathWhereItsSettingLives) {
    const auto savedRunMode = RunMode;
    RunMode = 1;
    struct Case {
        int kind;
        const char* key;
        SettingsScope written, notWritten;
    };
    const Case cases[] = {
        {0, "ExportDll", SettingsScope::Machine, SettingsScope::User},
        {-4, "CustomDialogDll", SettingsScope::Machine, SettingsScope::User},
        {-6, "CusAudit", SettingsScope::Machine, SettingsScope::User},
        {2, "RawDataExportDll", SettingsScope::User, SettingsScope::Machine},
        {1, "ImportDll", SettingsScope::User, SettingsScope::Machine},
        {-1, "ProfileDll", SettingsScope::User, SettingsScope::Machine},
    };
    for (const Case& c : cases) {
        CSettingsStore(c.notWritten).WriteString("Options", c.key, "untouched");
        const std::string typed = std::string("/srv/mods/") + c.key + ".so";
        Later([&] {
            Dialog().SetItemText(E::IDC_PATH, typed);
            Dialog().OnCommand(IDOK);
        });
        ASSERT_EQ(EditModulePath(*doc, c.kind), static_cast<int>(IDOK)) << c.key;
        EXPECT_EQ(CSettingsStore(c.written).GetString("Options", c.key), typed) << c.key;
        EXPECT_EQ(CSettingsStore(c.notWritten).GetString("Options", c.key), "untouched") << c.key;
    }
    RunMode = savedRunMode;
}

TEST_F(PathDialogs, ProfileCaseOnlyChangeAndLongPaths) {
    frame.ProfileDll = "/opt/Profile.so";
    Later([&] {
        E& dlg = Dialog();
        qobject_cast<QLineEdit*>(dlg.GetDlgItem(E::IDC_PATH))->setMaxLength(1000);
        dlg.SetItemText(E::IDC_PATH, "/" + std::string(255, 'p'));
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Please enter no more than 255 characters.");
        dlg.SetItemText(E::IDC_PATH, "/OPT/PROFILE.SO");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(EditModulePath(*doc, -1), static_cast<int>(IDOK));
    EXPECT_EQ(frame.ProfileDll, "/OPT/PROFILE.SO");
    EXPECT_TRUE(rebound.empty());
}

TEST_F(PathDialogs, BrowseKeepsTypedTextWhenCancelled) {
    qvtest::ScriptedFiles files;
    Later([&] {
        E& dlg = Dialog();
        dlg.SetItemText(E::IDC_PATH, "/typed/module.so");
        dlg.OnCommand(E::IDC_BROWSE);
        EXPECT_EQ(dlg.GetItemText(E::IDC_PATH), "/typed/module.so");
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(EditModulePath(*doc, 1), static_cast<int>(IDCANCEL));
    ASSERT_EQ(files.seen.size(), 1u);
    EXPECT_EQ(files.seen[0].title, "Pathname of the Quorvel import dll:");
    EXPECT_EQ(files.seen[0].initialFileName, "module.so");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(PathDialogs, LaunchSlots) {
    struct Case {
        int slot;
        int index;
        bool autoEnabled;
        const char* label;
    };
    const Case cases[] = {
        {2, MainFrameDocumentSettings::AfterRunSlot, true, "Pathname of post after run dll executable"},
        {3, MainFrameDocumentSettings::ToolASlot, false, "Pathname tool program A executable"},
        {101, MainFrameDocumentSettings::GYSlot, true, "Pathname of post G&Y dll executable"},
    };
    for (const Case& c : cases) {
        LaunchSlotSettings& slot = frame.LaunchSlots[static_cast<std::size_t>(c.index)];
        slot.AutoLaunchEXE = 0;
        const std::string name = slot.LaunchNAME;
        Later([&] {
            E& dlg = Dialog();
            EXPECT_EQ(dlg.GetItemText(E::IDC_LABEL), c.label);
            EXPECT_TRUE(dlg.IsItemVisible(E::IDC_MENU_NAME));
            EXPECT_EQ(dlg.GetItemText(E::IDC_COMMAND_LABEL), "Command line:");
            EXPECT_EQ(dlg.GetItemText(E::IDC_MENU_LABEL), "Menu name:");
            EXPECT_EQ(dlg.GetItemText(E::IDC_HELP_GROUP), "Command line substitution strings");
            EXPECT_EQ(dlg.IsItemEnabled(E::IDC_AUTO_LAUNCH), c.autoEnabled);
            EXPECT_NE(dlg.GetItemText(E::IDC_HELP).find("[DOCPATH] = Full pathname of the active Quorvel document"),
                      std::string::npos);
            if (c.slot == 2) dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("LaunchProgram.png")));
            dlg.SetItemText(E::IDC_PATH, "/usr/bin/tool");
            dlg.SetItemText(E::IDC_COMMAND_LINE, "[DOCPATH]");
            dlg.SetItemText(E::IDC_MENU_NAME, "   ");
            dlg.SetCheck(E::IDC_AUTO_LAUNCH, 1);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(EditLaunchProgram(*doc, c.slot), static_cast<int>(IDOK)) << c.slot;
        EXPECT_EQ(slot.LaunchEXE, "/usr/bin/tool");
        EXPECT_EQ(slot.LaunchCMD, "[DOCPATH]");
        EXPECT_EQ(slot.LaunchNAME, name) << "a cleared name keeps the slot's";
        EXPECT_EQ(slot.AutoLaunchEXE, c.autoEnabled ? 1 : 0) << c.slot;
    }
}

TEST(ExportParamsInstructions, LinesEndAtCarriageReturnsAndTheFormFeed) {
    EXPECT_EQ(CExportParamsInstructions::InstructionLines("one\r\ntwo\t!\r\n\r\n\fafter\r\n"),
              (std::vector<std::string>{"one", "two!", ""}));
    EXPECT_EQ(CExportParamsInstructions::InstructionLines(std::string(130, 'x') + "\r\n").front().size(), 127u);
    const auto ours = CExportParamsInstructions::InstructionLines(kExportParamsText);
    EXPECT_GT(ours.size(), 3u);
}

TEST_F(PathDialogs, ExportInstructionsAndStandardOptions) {
    CExportParamsInstructions instructions;
    Later([&] {
        auto* list = qobject_cast<QListWidget*>(instructions.GetDlgItem(CExportParamsInstructions::IDC_LINES));
        EXPECT_EQ(static_cast<std::size_t>(list->count()),
                  CExportParamsInstructions::InstructionLines(kExportParamsText).size());
        instructions.grab().save(QString::fromStdString(qvguitest::RenderPath("ExportParamsInstructions.png")));
        instructions.OnCommand(IDOK);
    });
    instructions.DoModal();

    using O = CExportStandardOptions;
    struct Case {
        int type;
        int workbook;
        int fileTypes;
    };
    for (const Case c : {Case{4, 1, -5}, Case{4, 0, 4}, Case{0, 1, -1}}) {
        O dlg;
        dlg.m_volumeTable = 0;
        Later([&] {
            EXPECT_EQ(dlg.GetCheck(O::IDC_FIRST_TYPE + 1), 1) << "SQL Lite db export by default";
            if (c.type == 4 && c.workbook == 1)
                dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ExportStandardOptions.png")));
            dlg.SetCheck(O::IDC_FIRST_TYPE + c.type, 1);
            dlg.SetCheck(O::IDC_REPORT_WORKBOOK, c.workbook);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(dlg.m_fileTypes, c.fileTypes);
        EXPECT_EQ(dlg.m_volumeTable, c.workbook);
        EXPECT_EQ(O::FileTypeIndex(dlg.m_fileTypes), c.type);
        EXPECT_EQ(O::WantsReportWorkbook(dlg.m_fileTypes), c.workbook == 1);
    }
}

}  // namespace
