#pragma once
// The life of the main window's settings: the values of a new window, what
// the window reads when it is built and when it is first activated, and what
// it writes back. Widget-free: the window passes in what it knows of the
// screen and of its own placement, and applies the results to its bars.
//
// Every value goes through the settings store of the run mode (the user's
// profile in interactive mode, the machine's in server mode), in the sections
// "Window size" and "Options" under the value names of the members.
#include "document/model/MainFrameLink.h"
#include "platform/SettingsStore.h"
#include "platform/UserFile.h"

#include <functional>
#include <string>
#include <vector>

// Show commands and placement flag of a window placement.
enum FrameShowCommand { ShowNormal = 1, ShowMaximized = 3, ShowMinimizedNoActivate = 7 };
constexpr int kRestoreToMaximized = 2;

// The placement the first activation computes for the window.
struct FramePlacement {
    int showCommand = ShowNormal;
    int flags = 0;
    FrameRect normalRect;
    bool operator==(const FramePlacement&) const = default;
};

// What the window reports of itself when it is destroyed.
struct FrameCloseState {
    enum Shown { Normal, Maximized, Minimized };
    Shown shown = Normal;
    bool restoreToMaximized = false;  // placement flags of a minimized window
    FrameRect normalRect;
    int toolbarVisible = -1;  // -1: no standard toolbar; else 0 or 1
    int statusBarVisible = -1;
};

// "%04d %04d %04d %04d": left, top, right, bottom.
std::string FormatRectText(const FrameRect& rect);
// The four blank-separated numbers of a Rect text, so that a field widened
// by a coordinate of five characters reads right; a missing number gives 0.
FrameRect ParseRectText(const std::string& text);

// The 36 characters '[' to '~' that follow the first 43 of the identity order.
std::string ColumnOrderExtension();

class CMainFrameSettings : public MainFrameDocumentSettings {
public:
    static constexpr const char* kWindowSection = "Window size";
    static constexpr const char* kOptionsSection = "Options";
    static constexpr const char* kUploadPasswordFile = "UploadPassword";

    // The store of the current run mode.
    CMainFrameSettings();
    explicit CMainFrameSettings(CSettingsStore store);

    // Parts of the program whose settings live elsewhere; each may be empty.
    struct Hooks {
        std::function<void()> loadPaperTally;   // at first activation
        std::function<void()> savePaperTally;   // with SaveSettings
        std::function<void()> resetPaperTally;  // with ResetColumnDisplaySettings
        std::function<void()> showMeasurementSystem;  // the status pane after a change
    };
    Hooks hooks;

    CSettingsStore& Store() { return store_; }

    // Window construction: the five procedure module names (the window binds
    // them), then the document root and its folders.
    void LoadAtConstruction();
    // First activation: clears FirstActivation and loads every setting; the
    // window then builds its toolbars for ToolbarsSelected + 1, its dialog
    // bars for DialogbarSelected, shows its bands by ReBarBands and bars by
    // tool and status, and applies the returned placement. Returns false,
    // loading nothing, on every later call.
    bool LoadAtFirstActivation(FramePlacement* placement);
    // Reads the named values again after something else wrote them to the
    // store (a package's settings restored), so the next save keeps them.
    void ReloadValues(const std::vector<std::string>& names);
    // Writes every setting the window saves (not the placement, not InforceSubDirs).
    void SaveSettings();
    // Writes the seven launch slots.
    void SaveDllPathSettings();
    // Window destruction: in interactive mode and in server mode with the
    // window shown, writes the placement and bars, then every setting.
    void SaveAtDestroy(const FrameCloseState& state);

    // Document folders. Stores and writes both settings, then creates the root
    // and its fixed sub-folders; failures to create are ignored.
    void CreateDocumentFolders(const std::string& root, int enforceSubDirs);
    // The root used when none is stored: the program's document folder.
    static std::string StartingDocumentRoot();
    // "Change File Storage Location": a folder chooser from the current root;
    // a chosen folder becomes the root. Interactive mode, unlocked only.
    void ChangeFileStorageLocation();
    // "Enforce Subdirectory Structure": toggles the flag (unlocked only).
    void ToggleEnforceSubDirs();

    // Tree/log average options of the current measurement system.
    void LoadLogAverageOptions();
    void SaveLogAverageOptions();

    // Column display and paper tally settings back to their defaults; with
    // save 1 every setting is written. The active document's settings copies
    // are refreshed from them.
    void ResetColumnDisplaySettings(int save);

    // The lock password check of the lock commands and the security report:
    // true when the typed password is the one set (with none set, only an
    // empty entry matches). A password still kept in the clear is accepted
    // once and replaced by its digest.
    bool CheckLockPassword(const std::string& typed);
    // "Set Lock PW": keeps the digest of the password (empty: none) and writes it.
    void SetLockPassword(const std::string& password);

    // The owner-only file beside the settings that holds the upload password.
    std::string UploadPasswordFilePath() const;
    // Writes the ten upload settings: the password to its private file, the
    // rest as "IPAddress". What became of the password's file (Written when
    // there is none to write); the settings keep their old text when it was
    // not written, so the password is not lost.
    UserFileResult SaveUploadServer();

private:
    void LoadBarChoices();
    void LoadLockPassword();
    void LoadUploadServer();
    FramePlacement PlacementFromState() const;

    CSettingsStore store_;
};

// The main window installs its settings while it exists, so that commands
// below it (the lock check of the security report, the storage-location
// commands) reach them; this also sets MainFrameSettings. Null uninstalls.
void InstallMainFrameSettings(CMainFrameSettings* settings);
// The installed settings, or null while no main window exists.
CMainFrameSettings* InstalledMainFrameSettings();
