#pragma once
// The outside-program launcher's tables: which document command starts which
// launcher case, and the build-date command. The launcher itself is
// CQuorvelDoc::LaunchOutsideProgram: slot cases start the user's programs of
// the seven launch slots with their argument templates expanded; fixed cases
// start the maker's and partners' programs from one table of locations, or
// open a companion workbook or a web page.
#include <ctime>
#include <string>
#include <vector>

// The message of every launch that could not be started.
inline constexpr const char* kMsgCouldNotLaunch = "Could not launch program.";

// The launcher case of a document menu command; -1 for any other command.
int LaunchCommandCase(int commandId);
// The launch slot a command starts (its menu text is the slot's name); -1
// for a command that starts no slot.
int LaunchCommandSlot(int commandId);

// "Build Date": shows the month, day and year (local time) of the program
// file's last modification.
inline constexpr int ID_BUILD_DATE = 40150;
std::string BuildDateText(std::time_t modified);
void ShowBuildDate();

// The placeholder values of a launch, each trimmed of blanks.
struct LaunchPlaceholderValues {
    std::string docPath, modDir, workDir, dataDir, docDir, lstMdb, userDir, sharedDir, appDir;
};

// Splits an argument template into its arguments (quotes group, as on a
// command line) and then replaces the placeholders inside each argument, so
// that a value holding blanks, quotes or shell characters stays one argument.
std::vector<std::string> ExpandLaunchArguments(const std::string& argumentTemplate,
                                               const LaunchPlaceholderValues& values);
