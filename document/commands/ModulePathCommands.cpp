// "Dll Pathnames": the paths of the outside modules the program loads, kept
// as main-window settings, edited together.
#include <algorithm>
#include <cctype>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/settings/MainFrameSettings.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"

std::function<void(FrameModule)> RebindFrameModule;

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The setting behind each key of kDllPathKeys.
std::array<std::string*, 18> PathSettings(MainFrameDocumentSettings& f) {
    return {&f.ExportDll, &f.ImportDll, &f.ProfileDll, &f.RawDataExportDll, &f.CustomProcDll, &f.ErrorCheckDll,
            &f.CustomDialogDll, &f.GYProcDll, &f.CusAudit, &f.CusBlindAudit, &f.ExportDllW1, &f.ExportDllW2,
            &f.StdAudit, &f.StdBlindAudit, &f.RawDataExportDllW1, &f.RawDataExportDllW2, &f.ImportDllW1,
            &f.ImportDllW2};
}

void Rebind(FrameModule module) {
    if (RebindFrameModule) RebindFrameModule(module);
}

}  // namespace

int EditDllPathnames(CQuorvelDoc& doc) {
    auto& factory = OptionDialogs().CDllPaths;
    if (!factory) return 0;
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    const std::string profileBefore = Upper(f.ProfileDll);
    std::unique_ptr<IDllPaths> dialog = factory();
    const auto settings = PathSettings(f);
    for (std::size_t i = 0; i < settings.size(); ++i) dialog->paths[i] = *settings[i];
    // The address only: the upload settings also hold the password.
    dialog->serverAddress = f.UploadServerSettings[MainFrameDocumentSettings::UploadServerUrl];
    dialog->sendToServer = f.SendToServer;
    const int result = dialog->DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    doc.SetModifiedFlag();
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    auto keep = [&](const char* key) {
        const auto at = std::find_if(kDllPathKeys.begin(), kDllPathKeys.end(),
                                     [&](const char* k) { return std::string(k) == key; });
        const std::size_t i = static_cast<std::size_t>(at - kDllPathKeys.begin());
        *settings[i] = dialog->paths[i];
        store.WriteString("Options", key, dialog->paths[i]);
    };
    for (const char* key : {"ExportDll", "ImportDll", "RawDataExportDll", "CustomProcDll", "StdAudit",
                            "StdBlindAudit", "CusAudit", "CusBlindAudit", "ExportDllW1", "ExportDllW2",
                            "RawDataExportDllW1", "RawDataExportDllW2", "ImportDllW1", "ImportDllW2"})
        keep(key);
    Rebind(FrameModule::CustomProcedure);
    keep("GYProcDll");
    Rebind(FrameModule::GrowthProcedure);
    keep("ErrorCheckDll");
    Rebind(FrameModule::CustomError);
    keep("ProfileDll");
    if (Upper(f.ProfileDll) != profileBefore) Rebind(FrameModule::Profile);
    keep("CustomDialogDll");
    Rebind(FrameModule::CustomDialog);
    f.SendToServer = dialog->sendToServer;
    if (CMainFrameSettings* installed = InstalledMainFrameSettings(); installed && static_cast<MainFrameDocumentSettings*>(installed) == &f)
        installed->SaveSettings();
    else
        store.WriteInt("Window size", "SendToServer", f.SendToServer);
    return result;
}

namespace {

struct ModuleKind {
    int kind;
    const char* key;
    std::string MainFrameDocumentSettings::*setting;
    bool byRunMode;  // else the user's profile
    int rebind;      // -1 none, 0 always, 1 when the path changed but for case
    FrameModule module;
};

constexpr ModuleKind kModuleKinds[] = {
    {0, "ExportDll", &MainFrameDocumentSettings::ExportDll, true, -1, FrameModule::Profile},
    {1, "ImportDll", &MainFrameDocumentSettings::ImportDll, false, -1, FrameModule::Profile},
    {-1, "ProfileDll", &MainFrameDocumentSettings::ProfileDll, false, 1, FrameModule::Profile},
    {2, "RawDataExportDll", &MainFrameDocumentSettings::RawDataExportDll, false, -1, FrameModule::Profile},
    {-2, "CustomProcDll", &MainFrameDocumentSettings::CustomProcDll, false, 0, FrameModule::CustomProcedure},
    {-3, "ErrorCheckDll", &MainFrameDocumentSettings::ErrorCheckDll, false, 0, FrameModule::CustomError},
    {-4, "CustomDialogDll", &MainFrameDocumentSettings::CustomDialogDll, true, 0, FrameModule::CustomDialog},
    {-5, "GYProcDll", &MainFrameDocumentSettings::GYProcDll, false, 0, FrameModule::GrowthProcedure},
    {-6, "CusAudit", &MainFrameDocumentSettings::CusAudit, true, -1, FrameModule::Profile},
    {-7, "CusBlindAudit", &MainFrameDocumentSettings::CusBlindAudit, true, -1, FrameModule::Profile},
};

std::string Trimmed(const std::string& text) {
    const auto b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

}  // namespace

int LaunchSlotIndex(int slot) {
    if (slot == 100) return MainFrameDocumentSettings::AuditSlot;
    if (slot == 101) return MainFrameDocumentSettings::GYSlot;
    if (slot >= 0 && slot <= 3) return slot;
    return MainFrameDocumentSettings::ToolBSlot;
}

bool LaunchSlotHasAutoLaunch(int slot) { return slot == 0 || slot == 1 || slot == 2 || slot == 100 || slot == 101; }

int EditModulePath(CQuorvelDoc& doc, int kind) {
    auto& factory = OptionDialogs().CExportPathName;
    if (!factory) return 0;
    const ModuleKind* entry = &kModuleKinds[0];
    for (const ModuleKind& k : kModuleKinds)
        if (k.kind == kind) entry = &k;
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    std::string& setting = f.*(entry->setting);
    const std::string before = Upper(setting);
    std::unique_ptr<IExportPathName> dialog = factory();
    dialog->kind = entry->kind;
    dialog->slot = -1;
    dialog->path = setting;
    const int result = dialog->DoModal();
    if (result != static_cast<int>(IDOK)) return result;
    doc.SetModifiedFlag();
    setting = dialog->path;
    CSettingsStore store = entry->byRunMode ? CSettingsStore::ForRunMode(RunMode) : CSettingsStore(SettingsScope::User);
    store.WriteString("Options", entry->key, setting);
    if (entry->rebind == 0 || (entry->rebind == 1 && Upper(setting) != before)) Rebind(entry->module);
    return result;
}

int EditLaunchProgram(CQuorvelDoc& /*doc*/, int slot) {
    auto& factory = OptionDialogs().CExportPathName;
    if (!factory) return 0;
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    LaunchSlotSettings& launch = f.LaunchSlots[static_cast<std::size_t>(LaunchSlotIndex(slot))];
    const bool hasAuto = LaunchSlotHasAutoLaunch(slot);
    std::unique_ptr<IExportPathName> dialog = factory();
    dialog->slot = slot < 0 ? 4 : slot;
    dialog->path = launch.LaunchEXE;
    dialog->commandLine = launch.LaunchCMD;
    dialog->menuName = launch.LaunchNAME;
    dialog->autoLaunch = hasAuto ? launch.AutoLaunchEXE : 0;
    const int result = dialog->DoModal();
    if (result != static_cast<int>(IDOK)) return result;
    const std::string name = Trimmed(dialog->menuName);
    if (!name.empty()) launch.LaunchNAME = name;
    launch.LaunchEXE = dialog->path;
    launch.LaunchCMD = dialog->commandLine;
    if (hasAuto) launch.AutoLaunchEXE = dialog->autoLaunch;
    if (CMainFrameSettings* installed = InstalledMainFrameSettings();
        installed && static_cast<MainFrameDocumentSettings*>(installed) == &f)
        installed->SaveDllPathSettings();
    return result;
}
