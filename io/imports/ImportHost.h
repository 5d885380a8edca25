#pragma once
// What the imports and the batch processor ask of the application around
// the document: the output view, new and opened documents, a compilation
// run and the template-creator program. The application installs its
// implementation (a headless one in server mode); without one each step
// is skipped or fails as documented below.
#include <string>

class CQuorvelDoc;

class ImportHost {
public:
    virtual ~ImportHost() = default;
    // Empties the output view before an import writes its error file.
    virtual void ClearOutputView() {}
    // Loads a run file into the output view; errors 1 marks it as the error file.
    virtual void ShowOutputFile(const std::string& path, int errors) {
        (void)path;
        (void)errors;
    }

    // Ends the wait cursor that the run driver showed for an import, once
    // an import module has returned (the user may be asked things after it).
    virtual void EndWaitCursor() {}

    // ---- the batch processor's steps ----
    // A new document from the program's defaults, asking nothing (the
    // document's new-document mode is 999); the default resets it in place.
    virtual void NewDocument(CQuorvelDoc& doc);
    // Opens a document file as the user's document again; false when it could not be read.
    virtual bool OpenDocument(CQuorvelDoc& doc, const std::string& path);
    // 1 when the file is a cruise document or template this program reads (no messages).
    virtual int CheckDocumentHeader(const CQuorvelDoc& doc, const std::string& path);
    // 1 when the file is a template exchange document; without the
    // application none is recognised.
    virtual int CheckDocumentKind(const std::string& path) {
        (void)path;
        return 0;
    }
    // Compiles the document for a database update through the export
    // module; the export status (0 done, 1 update problems, 2 the export
    // module was not loaded, others further problems). Without the
    // application no export module can run.
    virtual int RunDatabaseUpdate(CQuorvelDoc& doc) {
        (void)doc;
        return 2;
    }
    // 1 when the document is saved under a name (the user is asked to save
    // it first); the batch chosen from the menu needs it.
    virtual int RequireSavedDocument(CQuorvelDoc& doc) {
        (void)doc;
        return 1;
    }
    // Shows the batch's error file in the output view.
    virtual void ShowErrors(const std::string& path) { ShowOutputFile(path, 1); }
};

// The installed host, or nullptr. The caller keeps ownership.
void SetImportHost(ImportHost* host);
ImportHost* GetImportHost();
// The installed host, or a default one that works without the application.
ImportHost& ActiveImportHost();
