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
};

// The installed host, or nullptr. The caller keeps ownership.
void SetImportHost(ImportHost* host);
ImportHost* GetImportHost();
