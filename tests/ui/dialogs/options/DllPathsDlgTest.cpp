// The module paths dialog offscreen and its command: a browse changes only
// its own path and a cancelled one keeps it, the six paths without controls
// pass through, the profile module is rebound only for a real change, the
// server switch is saved, and the address never shows the upload password.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "ui/dialogs/options/DllPathsDlg.h"

namespace {

using qvguitest::Later;
using P = CDllPaths;

struct DllPaths : qvtest::DocumentDialogTest {
    MainFrameDocumentSettings frame;
    std::vector<FrameModule> rebound;
    void SetUp() override {
        MainFrameSettings = &frame;
        RebindFrameModule = [this](FrameModule m) { rebound.push_back(m); };
        OptionDialogs().CDllPaths = MakeDllPaths;
        doc->SetModifiedFlag(false);
    }
    void TearDown() override {
        MainFrameSettings = nullptr;
        RebindFrameModule = nullptr;
        OptionDialogs().CDllPaths = nullptr;
    }
    static P& Dialog() { return *static_cast<P*>(QApplication::activeModalWidget()); }
};

TEST_F(DllPaths, BrowseTouchesOnlyItsPathAndTheAddressHidesThePassword) {
    qvtest::ScriptedFiles files;
    files.answers = {{"/opt/mods/wrapper2.so"}, {}};
    frame.UploadServerSettings[MainFrameDocumentSettings::UploadServerUrl] = "upload.example.test";
    frame.UploadServerSettings[MainFrameDocumentSettings::UploadPassword] = "s3cret";
    const MainFrameDocumentSettings before = frame;
    Later([&] {
        P& dlg = Dialog();
        EXPECT_EQ(dlg.GetItemText(P::IDC_SERVER_ADDRESS), "upload.example.test");
        EXPECT_FALSE(dlg.IsItemEnabled(P::IDC_SERVER_ADDRESS));
        EXPECT_EQ(dlg.GetItemText(P::kEditIds[0]), before.ExportDll);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("DllPaths.png")));
        dlg.OnCommand(P::kBrowseIds[11]);  // export wrapper two
        dlg.OnCommand(P::kBrowseIds[0]);   // cancelled
        EXPECT_EQ(dlg.GetItemText(P::kEditIds[11]), "/opt/mods/wrapper2.so");
        EXPECT_EQ(dlg.GetItemText(P::kEditIds[0]), before.ExportDll);
        dlg.SetCheck(P::IDC_SEND_TO_SERVER, 1);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(EditDllPathnames(*doc), static_cast<int>(IDOK));
    ASSERT_EQ(files.seen.size(), 2u);
    EXPECT_EQ(files.seen[0].title, "Export wrapper two dll pathname");
    EXPECT_EQ(files.seen[0].filters.front().second, "*.so;*.dll");
    EXPECT_TRUE(files.seen[0].fileMustExist);
    EXPECT_EQ(frame.ExportDllW2, "/opt/mods/wrapper2.so");
    EXPECT_EQ(frame.ExportDll, before.ExportDll);
    EXPECT_EQ(frame.StdAudit, before.StdAudit);
    EXPECT_EQ(frame.ImportDllW2, before.ImportDllW2);
    EXPECT_EQ(frame.SendToServer, 1);
    EXPECT_TRUE(doc->IsModified());
    CSettingsStore store = CSettingsStore::ForRunMode(0);
    EXPECT_EQ(store.GetString("Options", "ExportDllW2"), "/opt/mods/wrapper2.so");
    EXPECT_EQ(store.GetString("Options", "RawDataExportDllW1"), before.RawDataExportDllW1);
    EXPECT_EQ(store.GetInt("Window size", "SendToServer", 0), 1);
    // No profile change: every module but the profile one is rebound.
    EXPECT_EQ(rebound, (std::vector<FrameModule>{FrameModule::CustomProcedure, FrameModule::GrowthProcedure,
                                                 FrameModule::CustomError, FrameModule::CustomDialog}));
}

TEST_F(DllPaths, ProfileModuleRebindsOnlyForARealChange) {
    struct Case {
        const char* typed;
        bool rebinds;
    };
    frame.ProfileDll = "/opt/mods/Profile.so";
    for (const Case c : {Case{"/OPT/MODS/PROFILE.SO", false}, Case{"/opt/mods/other.so", true}}) {
        rebound.clear();
        Later([&] {
            Dialog().SetItemText(P::kEditIds[2], c.typed);
            Dialog().OnCommand(IDOK);
        });
        ASSERT_EQ(EditDllPathnames(*doc), static_cast<int>(IDOK));
        EXPECT_EQ(frame.ProfileDll, c.typed);
        const bool profile = std::find(rebound.begin(), rebound.end(), FrameModule::Profile) != rebound.end();
        EXPECT_EQ(profile, c.rebinds) << c.typed;
    }
}

TEST_F(DllPaths, CancelChangesNothing) {
    const MainFrameDocumentSettings before = frame;
    Later([&] {
        Dialog().SetItemText(P::kEditIds[1], "/x.so");
        Dialog().OnCommand(IDCANCEL);
    });
    EXPECT_EQ(EditDllPathnames(*doc), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(frame == before);
    EXPECT_TRUE(rebound.empty());
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
