#pragma once
// The other programs' top-level windows on the desktop, found by their titles,
// and the programs started to show one. Windows are X11 window ids, taken from
// the window manager's client list; on any other display (or none) no window
// is ever found. Handle 0 means none.
#include <cstdint>
#include <string>
#include <vector>

using DesktopWindow = std::uint64_t;

// 1 when text occurs in title (byte-exact at every position); an empty text
// occurs in every title.
int TitleContainsText(const std::string& text, const std::string& title);

// The first managed top-level window other than startWindow that is viewable,
// has no owner, and whose title is neither empty nor "Desktop" (any case) and
// holds text (with flag 1: begins with it). 0 when none is.
DesktopWindow FindTopWindowByTitle(const std::string& text, DesktopWindow startWindow, int flag);

// Brings the window to the front through the window manager. False when there
// is no X display.
bool ActivateDesktopWindow(DesktopWindow window);

// The part of a path before its last backslash (or slash); empty without one.
std::string GetFolderOfPath(const std::string& path);

// Starts program with arguments (never through a shell), in the folder of
// the program's path, then looks for its window by title every 250 ms,
// polls = max(8, waitMs / 250) + 1 times after an initial pause. Returns 1
// when the window appeared; otherwise the process is killed and 0 returned
// (also without a title text or start window).
int StartProgramAndWaitForWindow(const std::vector<std::string>& argv, const std::string& titleText,
                                 DesktopWindow startWindow, int waitMs, int initialPauseMs = 2500);
