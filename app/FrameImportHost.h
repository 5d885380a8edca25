#pragma once
// The import host of the main window: the batch processor and the imports
// reach the output view, the document checks of the application and the
// run driver's compilation through it.
class CMainFrame;

// Installs the frame's host (null removes it).
void InstallFrameImportHost(CMainFrame* frame);
