// The frame binds the optional modules named by its settings when it is
// built and frees them when it goes; the launch commands reach the launcher.
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QMenu>

#include <memory>

#include "app/MainFrame.h"
#include "core/ProcessLaunch.h"
#include "document/commands/OutsideProgramLauncher.h"
#include "document/model/QuorvelDoc.h"
#include "engine/ModuleBindings.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "tests/support/RecordingStarter.h"

namespace {

const std::string kModules = QV_ENGINE_TEST_MODULES;

class FrameModulesTest : public qvapptest::StartupTest {};

TEST_F(FrameModulesTest, ConstructionBindsByTheSettingsAndDestructionFrees) {
    CSettingsStore store(SettingsScope::User);
    store.WriteString("Options", "ProfileDll", kModules + "/plugin_no_diameter_zero/QvTestStemProfile.dll");
    store.WriteString("Options", "CustomProcDll", kModules + "/proc_ht_only/QvTestProcedure.dll");
    store.WriteString("Options", "CustomDialogDll", kModules + "/dialog_setup_only/QvTestDialog.dll");
    store.WriteString("Options", "GYProcDll", kModules + "/proc_full/QvTestProcedure.dll");
    {
        CMainFrame frame(nullptr);
        EXPECT_NE(StemProfilePlugIn.Module, nullptr);  // no profile functions: no diameter entries needed
        EXPECT_EQ(PlugInProfileCount, 0);
        EXPECT_EQ(PlugInVolumeCount, 2);
        EXPECT_NE(CustomProcedureModule.QVCustomProcedureHT, nullptr);
        EXPECT_EQ(CustomProcedureModule.QVCustomProcedure, nullptr);
        EXPECT_EQ(CustomDialogModule.Module, nullptr);
        EXPECT_EQ(CustomErrorModule.Module, nullptr);  // the default file is not there
        EXPECT_NE(GrowthProcedureModule.QVCustomProcedure, nullptr);

        // A path command rebinding a changed setting drops the old plug-in.
        frame.Settings().ProfileDll = kModules + "/plugin_no_dib/QvTestStemProfile.dll";
        EXPECT_EQ(frame.BindProfileDll(), 0);
        EXPECT_EQ(StemProfilePlugIn.Module, nullptr);
        EXPECT_EQ(PlugInVolumeCount, 0);
        frame.Settings().ProfileDll = "QvTestStemProfile.dll";  // not in this program's folders
        EXPECT_EQ(frame.BindProfileDll(), 0);
    }
    EXPECT_EQ(CustomProcedureModule.Module, nullptr);
    EXPECT_EQ(GrowthProcedureModule.Module, nullptr);
}

TEST_F(FrameModulesTest, LaunchCommandsRunThroughTheRouterWithTheSlotNames) {
    CMainFrame frame(nullptr);
    auto doc = std::make_unique<CQuorvelDoc>();
    frame.Settings().LaunchSlots[MainFrameDocumentSettings::ToolASlot] = {"toolA", "[DOCPATH]", "My Tool", 0};
    qvtest::RecordingStarter starter;
    starter.installed = {"toolA"};

    QAction* toolA = frame.MenuAction(32908);
    ASSERT_NE(toolA, nullptr);
    EXPECT_FALSE(frame.Router().IsEnabled(32908));  // no document
    frame.SetDocument(doc.get());
    doc->SetPathName("/d/a b.qvc");
    frame.UpdateMenu(qobject_cast<QMenu*>(toolA->parent()));
    EXPECT_TRUE(toolA->isEnabled());
    EXPECT_EQ(toolA->text().toStdString(), "My Tool");
    toolA->trigger();
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].arguments, std::vector<std::string>{"/d/a b.qvc"});

    QAction* buildDate = frame.MenuAction(ID_BUILD_DATE);
    ASSERT_NE(buildDate, nullptr);
    presenter_.Clear();
    buildDate->trigger();
    EXPECT_EQ(presenter_.LastText().rfind("The build date is ", 0), 0u);
    frame.SetDocument(nullptr);
}

}  // namespace
