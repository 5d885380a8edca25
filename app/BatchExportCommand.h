#pragma once
// "Batch Export CSV Files for External Consumers": the chosen cruise files
// (the Select Strata list) exported into the exchange schema.
class CQuorvelDoc;
class QWidget;

// The main window's title after the export leaves an untitled document.
inline constexpr const char* kUntitledExportWindowTitle =
    "Quorvel_x64 - Ostrand Solutions Quorvel Program_x64 - Template:";

// Runs the export on the view's document and restores it afterwards from its
// own file, or as a new untitled document with the window's title above.
// window, when given, owns the export's dialogs. Returns the export's result.
int RunBatchExportCommand(CQuorvelDoc& doc, QWidget* window);
