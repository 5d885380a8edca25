#pragma once
// What the document file asks of the application's view. The application
// installs its implementation at start-up; without one (tests, server runs
// before the window exists) the steps are skipped.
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
};

// The installed callbacks, or nullptr. The caller keeps ownership.
void SetDocumentViewCallbacks(DocumentViewCallbacks* callbacks);
DocumentViewCallbacks* GetDocumentViewCallbacks();
