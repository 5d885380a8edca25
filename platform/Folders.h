#pragma once
// Where the program's folders lie on this platform. Every folder the program
// knows by a Windows name (shell folders, fixed drive paths, the program's own
// folder) is mapped here, in one place. With QUORVEL_ROOT set (tests, CI) all
// of them lie below that root, so a run never touches the user's own files.
// Paths are returned with '/' separators and without a trailing separator.
#include <string>

// QUORVEL_ROOT when set, else the per-user data folder ".../Quorvel".
std::string QuorvelRootFolder();

// A shell folder by its Windows name: "Personal" (the user's documents),
// "AppData" (the user's application data), "Local AppData",
// "Common Documents" (shared by every local instance). The folder is created
// when missing. Returns "" for a name it does not know.
std::string GetShellFolder(const std::string& name);

// The folder that holds the machine-scope settings (server mode); created on demand.
std::string MachineSettingsFolder();

// The folder of the running executable, and its "plugins" sub-folder.
std::string GetProgramFolder();
std::string GetPluginFolder();

// A fixed Windows path such as "C:\QuorvelInfo\Debug.txt" becomes
// <root>/drive_c/QuorvelInfo/Debug.txt; a path without a drive letter only
// has its backslashes turned into '/'. Nothing is created.
std::string MapWindowsPath(const std::string& path);

// The folder of the named-mutex and first-instance lock files, shared by every
// instance of this user; created on demand.
std::string SharedLockFolder();

// The user's private runtime folder (mode 0700) for the exchange sockets and
// the exchange file: below XDG_RUNTIME_DIR, or below the root under
// QUORVEL_ROOT or when the session has none. Created on demand.
std::string UserRuntimeFolder();

// With QUORVEL_ROOT set, the settings Qt keeps for itself (the file dialogs'
// history and last folders) go below the root too, in "<root>/qt-settings";
// otherwise nothing changes. Call before the first dialog opens.
void PlaceToolkitSettings();
