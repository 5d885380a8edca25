#include "app/FrameImportHost.h"

#include <memory>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "run/RunDriver.h"
#include "document/commands/ImportCommands.h"
#include "engine/ExportClient.h"
#include "io/imports/BatchImport.h"
#include "io/imports/CodeFileReader.h"
#include "io/imports/ImportHost.h"

namespace {

class FrameImportHost : public ImportHost {
public:
    explicit FrameImportHost(CMainFrame& frame) : frame_(frame) {}
    void ShowOutputFile(const std::string& path, int errors) override {
        frame_.RunDriver().ShowModuleOutput(path, errors);
    }
    void EndWaitCursor() override { frame_.RunDriver().EndWaitCursor(); }
    int CheckDocumentHeader(const CQuorvelDoc&, const std::string& path) override {
        return CQuorvelApp::CheckDocumentHeader(path, 0);
    }
    int CheckDocumentKind(const std::string& path) override { return CQuorvelApp::CheckDocumentKind(path, 0); }
    int RequireSavedDocument(CQuorvelDoc& doc) override {
        CRunDriver& driver = frame_.RunDriver();
        CQuorvelDoc* before = driver.Document();
        driver.SetDocument(&doc);
        const int saved = driver.RequireSavedDocument();
        driver.SetDocument(before);
        return saved;
    }
    int RunDatabaseUpdate(CQuorvelDoc& doc) override {
        CRunDriver& driver = frame_.RunDriver();
        CQuorvelDoc* before = driver.Document();
        driver.SetDocument(&doc);
        LastExportStatus = 0;
        const int active = driver.BatchJobActive;
        driver.BatchJobActive = 1;
        const RunOutcome run = driver.RunCruise(1);
        driver.BatchJobActive = active;
        driver.SetDocument(before);
        // A compilation that never reached the export module updated nothing.
        if (!run.Started || driver.ExportModuleUsed == 0) return 2;
        return LastExportStatus;
    }

private:
    CMainFrame& frame_;
};

std::unique_ptr<FrameImportHost> g_frameHost;

}  // namespace

void InstallFrameImportHost(CMainFrame* frame) {
    if (frame == nullptr) {
        if (GetImportHost() == g_frameHost.get()) SetImportHost(nullptr);
        g_frameHost.reset();
        ImportCommands() = {};
        return;
    }
    g_frameHost = std::make_unique<FrameImportHost>(*frame);
    SetImportHost(g_frameHost.get());
    ImportCommands().readParameterCodeFile = ReadParameterCodeFile;
    ImportCommands().processBatchImportFile = ProcessBatchImportFile;
    ImportCommands().runImport = [frame](CQuorvelDoc& doc, int mode) {
        CRunDriver& driver = frame->RunDriver();
        // The commands import into the document the window shows.
        if (driver.Document() == &doc) driver.RunCruise(mode, nullptr, 1);
    };
}
