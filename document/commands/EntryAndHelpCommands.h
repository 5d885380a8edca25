#pragma once
// Small document commands: the plot entry toggles of the main window's
// settings and the help commands that open the maker's web documents.

// The three entry toggles: the setting flips and is written at once to the
// settings of the program's run mode.
enum class EntryToggle { PlotInfoPrompt, LastStratumFill, LastPlotIdFill };
void ToggleEntrySetting(EntryToggle toggle);
// The setting's current value (0 or 1); 0 without main window settings.
int EntrySettingValue(EntryToggle toggle);

// The help commands' web documents by command id: "Template Setup Guide"
// (32945), "Download Quorvel Manual" (32948), "Update Quorvel Desktop"
// (32949), "Update Quorvel Mobile" (32950). The browser opens the address;
// nothing downloaded is run by the program.
struct WebDocument {
    int commandId;
    const char* address;
    int quiet;  // 1: no download note first
};
const WebDocument* FindWebDocument(int commandId);
// Opens the command's web document; 1 when the browser was started.
int OpenWebDocument(int commandId);
