#pragma once
// What the document file asks of the application's view. The application
// installs its implementation at start-up; without one (tests, server runs
// before the window exists) the steps are skipped.
#include <string>

class CQuorvelDoc;

class DocumentViewCallbacks {
public:
    virtual ~DocumentViewCallbacks() = default;
    // Before a store: make sure the document's DbhPrecision is above 999,
    // prompting the user until it is.
    virtual void RequireDbhPrecision(CQuorvelDoc& doc) = 0;
    // Before a command that works from the document's file: 1 when the
    // document has a name (Save As may be offered), 0 to stop the command.
    virtual int RequireSavedDocument(CQuorvelDoc& doc) { (void)doc; return 1; }
    // After a whole document (not a settings-only load) was read successfully.
    virtual void OnDocumentDataLoaded(CQuorvelDoc& doc) { (void)doc; }
    // The document object now holds another document (a new one, or one
    // opened from its file): what the view showed of the last one goes.
    virtual void OnDocumentReplaced(CQuorvelDoc& doc) { (void)doc; }
    // A wait cursor over the long work of a document command (on, then off).
    virtual void ShowWaitCursor(bool on) { (void)on; }
    // A command gave the open document a new file: it joins the recent files.
    virtual void AddToRecentFiles(const std::string& path) { (void)path; }
};

// The wait cursor of a document command for as long as it lives; none when
// the program runs unattended with its window hidden, and nothing more for
// one made while another lives. End it before asking or telling the user
// anything. The user-interface thread's only.
class CommandWaitCursor {
public:
    CommandWaitCursor();
    ~CommandWaitCursor();
    CommandWaitCursor(const CommandWaitCursor&) = delete;
    CommandWaitCursor& operator=(const CommandWaitCursor&) = delete;

private:
    DocumentViewCallbacks* shownBy_ = nullptr;
    bool counted_ = false;
};

// The installed callbacks, or nullptr. The caller keeps ownership.
void SetDocumentViewCallbacks(DocumentViewCallbacks* callbacks);
DocumentViewCallbacks* GetDocumentViewCallbacks();
