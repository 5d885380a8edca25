#include "document/commands/EntryAndHelpCommands.h"

#include "core/ProcessLaunch.h"
#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "platform/SettingsStore.h"

namespace {

struct ToggleSetting {
    std::int32_t MainFrameDocumentSettings::*value;
    const char* name;
};

ToggleSetting SettingOf(EntryToggle toggle) {
    switch (toggle) {
    case EntryToggle::PlotInfoPrompt: return {&MainFrameDocumentSettings::PlotInfoPrompt, "PlotInfoPrompt"};
    case EntryToggle::LastStratumFill: return {&MainFrameDocumentSettings::LastStrataFill, "LastStrataFill"};
    case EntryToggle::LastPlotIdFill: break;
    }
    return {&MainFrameDocumentSettings::LastPlotIDFill, "LastPlotIDFill"};
}

constexpr WebDocument kWebDocuments[] = {
    {32945, "https://www.quorvel.example/support/QuorvelTemplateSetupGuide.pdf", 0},
    {32948, "https://www.quorvel.example/support/training-manuals/", 1},
    {32949, "https://www.quorvel.example/downloads/QuorvelDesktopSetup_x64.exe", 0},
    {32950, "https://www.quorvel.example/downloads/QuorvelMobileSetup.exe", 0},
};

}  // namespace

void ToggleEntrySetting(EntryToggle toggle) {
    if (MainFrameSettings == nullptr) return;
    const ToggleSetting setting = SettingOf(toggle);
    std::int32_t& value = MainFrameSettings->*setting.value;
    value = value == 0 ? 1 : 0;
    // The plain profile write, to the user's profile in every run mode; the
    // window's settings save at its end writes the value by run mode.
    CSettingsStore(SettingsScope::User).WriteInt("Options", setting.name, value);
}

int EntrySettingValue(EntryToggle toggle) {
    if (MainFrameSettings == nullptr) return 0;
    return MainFrameSettings->*SettingOf(toggle).value != 0 ? 1 : 0;
}

const WebDocument* FindWebDocument(int commandId) {
    for (const WebDocument& d : kWebDocuments)
        if (d.commandId == commandId) return &d;
    return nullptr;
}

int OpenWebDocument(int commandId) {
    const WebDocument* d = FindWebDocument(commandId);
    return d != nullptr ? OpenWithShell(d->address, d->quiet) : 0;
}
