#pragma once
// The application side of the batch export as a test plays it: the options,
// the folder and the answers are set beforehand; the saves and the
// documents restored at the end are recorded. And the program-wide state an
// export reads, set for a test and put back after it.
#include <filesystem>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/BatchExport.h"
#include "tests/support/TestSupport.h"

namespace qvtest {

// English units, interactive mode and a document root folder of the test's own.
class ExportRunState {
public:
    explicit ExportRunState(const std::string& hint)
        : root(MakeTempDir(hint)), savedRoot_(DocumentRoot), savedSystem_(MeasurementSystem), savedRunMode_(RunMode) {
        RunMode = 0;
        MeasurementSystem = 0;
        DocumentRoot = root.string();
    }
    ~ExportRunState() {
        DocumentRoot = savedRoot_;
        MeasurementSystem = savedSystem_;
        RunMode = savedRunMode_;
    }
    ExportRunState(const ExportRunState&) = delete;
    ExportRunState& operator=(const ExportRunState&) = delete;

    const std::filesystem::path root;

private:
    std::string savedRoot_;
    std::int32_t savedSystem_, savedRunMode_;
};

class ScriptedExportHost : public BatchExportHost {
public:
    BatchExportOptions options;
    bool cancelOptions = false;
    std::string folder;
    int saves = 0;
    std::vector<std::string> restored;

    bool ChooseOptions(BatchExportOptions& o) override {
        o = options;
        return !cancelOptions;
    }
    std::string ChooseFolder(const std::string&, const std::string&) override { return folder; }
    bool SaveDocument(CQuorvelDoc& doc) override {
        ++saves;
        doc.SetModifiedFlag(false);
        return true;
    }
    int CheckDocumentHeader(const std::string& path) override { return std::filesystem::path(path).extension() == ".qvd" ? 1 : 0; }
    void RestoreDocument(CQuorvelDoc& doc, const std::string& path) override {
        restored.push_back(path);
        if (!path.empty()) doc.LoadDocumentChecked(path, 1);
    }
};

}  // namespace qvtest
