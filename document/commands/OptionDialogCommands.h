#pragma once
// Document commands that run the second set of option dialogs (their
// dialogs come from DocumentDialogFactories). Each returns IDOK or IDCANCEL
// as the dialog ended, and 0 when the dialog is not available.
#include <functional>

class CQuorvelDoc;

// The modules the main window loads by path; it rebinds one after its path
// was changed here. Installed by the main window (empty: nothing to rebind).
enum class FrameModule { Profile, CustomProcedure, GrowthProcedure, CustomError, CustomDialog };
extern std::function<void(FrameModule)> RebindFrameModule;

// "Dll Pathnames": every module path, the server switch; OK stores and
// writes them and rebinds the modules whose role needs it.
int EditDllPathnames(CQuorvelDoc& doc);

// "Misc. Computation Options": the advanced computation settings; OK copies
// them into the document and the main window and writes the four program
// settings to the profile.
int EditMiscComputationOptions(CQuorvelDoc& doc);

inline constexpr const char* kMsgRestartForCaseRules =
    "You must exit and restart Quorvel before your settings changes will take effect. Please be sure to save "
    "your current document to file or your settings changes will be lost.";

// The module path commands ("Set Export dll Pathname" and its kin): one
// module's path by kind (0 export, 1 import, -1 profile, 2 raw data export,
// -2 custom procedure, -3 error checker, -4 custom dialog, -5 growth and
// yield, -6 custom audit, -7 custom blind audit).
int EditModulePath(CQuorvelDoc& doc, int kind);
// The launch-program commands: slot 0-4, 100 (audit) or 101 (growth and yield).
int EditLaunchProgram(CQuorvelDoc& doc, int slot);
// The index in MainFrameDocumentSettings::LaunchSlots of a launcher slot,
// and whether the slot has an automatic launch.
int LaunchSlotIndex(int slot);
bool LaunchSlotHasAutoLaunch(int slot);

// The view's timed-save timer: a period in milliseconds starts (or restarts)
// it, 0 stops it. Installed by the view (empty: no timer).
extern std::function<void(int periodMs)> SetBackupTimer;
// "Backup Options": the automatic saving settings; OK writes them and keeps
// the timed-save timer in step.
int EditBackupOptions(CQuorvelDoc& doc);

// "Set Measurement System": the measurement system and country, the English
// volume unit suppression and the metric logs-to-feet factor. A change of
// system or country is confirmed first and resets the document to a new,
// untitled one in the new system.
inline constexpr const char* kMsgConfirmMeasurementSystemChange =
    "Changing the measurement system. or country will destroy any changes you have to the documnent. Continue?";
int SetMeasurementSystem(CQuorvelDoc& doc);

// Under special convention 8 the stand table dbh class width becomes "Two"
// and, with flag 1, the main window's paper tally class width 2.
void ApplyConvention8Settings(CQuorvelDoc& doc, int flag);
