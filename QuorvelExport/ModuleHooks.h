#pragma once
// What the report module asks of the person at the screen: message boxes,
// the report options dialog and opening the finished workbook. Each goes
// through one replaceable hook, so tests answer for the user; an unattended
// run (server mode with a hidden window) asks nothing: its messages go to the
// run's ".err" file and the stored options are used.
#include <functional>
#include <string>

#include "core/QuietMessageBox.h"

namespace qx {

struct ModuleState;

struct ModuleHooks {
    // Shows a box and returns the button (IDOK, IDYES, IDNO ...), or -1 when
    // it could not be shown (the message then goes to the ".err" file).
    std::function<int(const std::string& text, unsigned type)> ShowMessage;
    // Runs the report options dialog on the state's options; IDOK when accepted.
    std::function<int(ModuleState& s)> RunOptionsDialog;
    // Hands the saved workbook to the desktop's default application.
    std::function<void(const std::string& path)> OpenWorkbook;
};

// The hooks in force; the defaults use Qt Widgets when an application runs.
ModuleHooks& Hooks();
// Restores the default hooks.
void ResetHooks();

bool Unattended(const ModuleState& s);
// Whether a person can see what the module shows: a widget application on a real screen.
bool InteractiveScreen();
// A message of the module: shown through the hook, or kept for the ".err"
// file when the run is unattended (answering IDOK, or IDNO to a yes/no box).
int ModuleMessage(ModuleState& s, const std::string& text, unsigned type = MB_OK);
// Writes the kept messages to the run's ".err" file, or removes that file when there are none.
void FlushErrorFile(ModuleState& s);

}  // namespace qx
