#pragma once
// Path, file and folder helpers. Paths may use '\' (files written on Windows)
// or '/' as separators; both are accepted wherever a path is split, joined or
// compared, and new paths are built with '/'.
#include <string>

// The text before the last separator; empty when there is none.
std::string GetFolderPart(const std::string& path);
// The text after the last separator; empty for an empty path and for a bare
// name without a separator.
std::string GetFileNamePart(const std::string& path);
// The text from the last dot of the whole path to its end, dot included;
// empty when there is no dot. A dot in a folder name counts too.
std::string GetExtensionPart(const std::string& path);

// Splits a trimmed copy of the path into drive ("C:" or empty), folder (with
// its trailing separator), file name and extension (from the last dot of the
// name). A UNC path gets the single separator "\" (or "/") as its drive and
// "\server\share\..." as its folder, so drive + folder gives the UNC prefix
// back. Any output may be null.
void SplitPathParts(const std::string& path, std::string* drive, std::string* folder,
                    std::string* fileName, std::string* extension);

// Trims both arguments and replaces each by its resolved (canonical) name,
// the empty text when it cannot be resolved. Returns 1 when the two resolved
// names have the same length and the trimmed texts are equal ignoring case
// and separator kind; otherwise 0.
int IsSamePathName(std::string& first, std::string& second);

// Creates every folder along the path; existing folders and failures are
// ignored.
void CreateDirectoryPath(const std::string& path);

// Deletes the files (never folders) of one folder whose names match the mask
// (* and ?, case-insensitive; "*.*" matches every name). Mode 1 also removes
// the folder when it is then empty; mode 2 keeps it; any other mode deletes
// nothing. An empty folder or mask does nothing.
void DeleteFilesByMask(const std::string& folder, const std::string& mask, int mode);

// True when the name matches the mask the way the Windows file search does
// (case-insensitive; "*.*" and a trailing ".*" also match names without a dot).
bool MatchesFileMask(const std::string& name, const std::string& mask);

// Shows the open (openFlag 1) or save (0) dialog at the path's folder with
// the path's name and the given extension (or the path's own). The filter is
// a Windows filter (pairs of zero-terminated texts ended by an empty text).
// Returns the chosen path; on cancel the given path, or the empty text when
// emptyOnCancel is 1.
std::string PromptForFileName(const std::string& path, const std::string& title, const char* filter,
                              int openFlag, const char* extension, int emptyOnCancel);

// Lets the user pick a folder through the folder-browser module
// "Pelvanex64.dll" (entry BrowseForClrDirectory). Empty when the module or
// its entry is missing or the user cancelled. Null title: "Select Folder".
std::string BrowseForFolderWithHelper(const std::string& initialFolder, const char* title);

// Lets the user pick a folder with the installed folder chooser; the empty
// text unless a file-system folder was chosen. Null title: "Select Folder".
std::string BrowseForFolder(const std::string& initialFolder, void* parentWindow, const char* title);

// 1 when the folder of the running program, upper-cased, contains
// "PROGRAM FILES (X86)"; else 0.
int IsRunningFromProgramFilesX86();

// Parses an exchange file name AAAAA_BBBBB_CCC[_d].qve|.qvd. Returns the
// number of parts (3 or 4) when the name is one, else 0. type: 1 for ".qve",
// 2 for ".qvd", 0 otherwise. The outputs keep what was parsed even when the
// result is 0. Any output may be null.
int ParseExchangeFileName(const std::string& path, std::string* firstPart, std::string* secondPart,
                          std::string* thirdPart, std::string* flag, std::string* extension, int* type);
