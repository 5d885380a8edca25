#pragma once
// CFolderDialog2: the folder browser. It shows a folder chooser with a title,
// a folder to preselect, a parent window and the shell's browse flags, and
// ends in one of three ways: a file-system folder chosen (IDOK, 1), an item
// without a file-system path chosen (-1), or cancelled (IDCANCEL, 2). The
// browser reports to the dialog through BrowseCallbackProc, which the
// overridable handlers below receive.
#include "core/FileDialogs.h"

#include <string>

class QFileDialog;
class QLabel;
class QWidget;

// Browser notifications.
constexpr unsigned BFFM_INITIALIZED = 1;
constexpr unsigned BFFM_SELCHANGED = 2;
constexpr unsigned BFFM_VALIDATEFAILEDA = 3;
constexpr unsigned BFFM_IUNKNOWN = 5;

class CFolderDialog2 {
public:
    // Null title: no title; null or empty initial folder: none preselected.
    CFolderDialog2(const char* title, const char* initialFolder, QWidget* parent, unsigned flags);
    virtual ~CFolderDialog2();
    CFolderDialog2(const CFolderDialog2&) = delete;
    CFolderDialog2& operator=(const CFolderDialog2&) = delete;

    // 1 with the folder in GetFolderPath, -1 for an item without a path, 2 cancelled.
    virtual int DoModal();
    std::string GetFolderPath() const { return m_selectedPath; }
    std::string GetInitialFolder() const { return m_initialFolder; }
    unsigned GetFlags() const { return m_flags; }
    // The status text last shown in the browser ("" when none).
    std::string GetStatusText() const { return m_statusText; }

    // Stores the browser window, dispatches the message to the handler and
    // clears it again; returns the validation handler's result for
    // BFFM_VALIDATEFAILEDA, otherwise 0.
    static int BrowseCallbackProc(QFileDialog* browser, unsigned message, const std::string& parameter,
                                  CFolderDialog2* dialog);

protected:
    // The browser is open: preselects the initial folder.
    virtual void OnInitialized();
    // The selection moved to a folder; with BIF_STATUSTEXT its path becomes the status text.
    virtual void OnSelChanged(const std::string& item);
    // An invalid name was typed: beeps and returns 1 (the browser stays open).
    virtual int OnValidateFailed(const std::string& name);
    virtual void OnIUnknown();

    // Browser operations, valid while a notification is dispatched.
    void SetSelection(const std::string& folder);
    void SetStatusText(const std::string& text);

    QFileDialog* m_browseWindow = nullptr;  // set only during a notification

private:
    friend class FolderBrowserWindow;
    std::string m_title;
    std::string m_initialFolder;
    std::string m_selectedPath;
    std::string m_statusText;
    QWidget* m_parent;
    unsigned m_flags;
    QLabel* m_statusLabel = nullptr;
};
