#include "app/BatchExportCommand.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "app/QuorvelApp.h"
#include "run/StratifiedTractRun.h"
#include "core/PathHelpers.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "io/database/BatchExport.h"
#include "ui/dialogs/options/ExportPathDlgs.h"

namespace {

class FrameBatchExportHost : public BatchExportHost {
public:
    explicit FrameBatchExportHost(QWidget* window) : window_(window) {}

    bool ChooseOptions(BatchExportOptions& options) override {
        CExportStandardOptions dialog(window_ != nullptr ? window_ : QApplication::activeWindow());
        if (dialog.DoModal() != static_cast<int>(IDOK)) return false;
        options.target = CExportStandardOptions::FileTypeIndex(dialog.m_fileTypes);
        options.standardReport = CExportStandardOptions::WantsReportWorkbook(dialog.m_fileTypes);
        options.volumeTable = dialog.m_volumeTable == 1;
        options.pknFormat = dialog.m_exchangeFormat == 1;
        options.extendedMeta = dialog.m_extendedMetadata == 1;
        options.package = dialog.m_package;
        return true;
    }
    std::string ChooseFolder(const std::string& title, const std::string& suggestion) override {
        return BrowseForFolder(suggestion, window_, title.c_str());
    }
    bool SaveDocument(CQuorvelDoc& doc) override { return doc.OnFileSave() == 1 && !doc.IsModified(); }
    int CheckDocumentHeader(const std::string& path) override { return CQuorvelApp::CheckDocumentHeader(path, 0); }
    void WaitCursor(bool on) override {
        if (on && !waiting_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!on && waiting_) QGuiApplication::restoreOverrideCursor();
        waiting_ = on;
    }
    // The user's choice about unsaved changes was made before the run: what
    // the export's loads left is dropped without asking again, and the
    // reopened file does not join the recent-file list.
    void RestoreDocument(CQuorvelDoc& doc, const std::string& path) override {
        doc.SetModifiedFlag(false);
        if (!path.empty() && doc.LoadDocumentChecked(path, 1) == 1) {
            doc.SetPathName(path);
            doc.SetModifiedFlag(false);
            return;
        }
        doc.ResetDocumentDefaults(0);
        doc.LoadFailed = 999;  // a new document from the defaults, no template asked
        doc.OnNewDocument();
        if (window_ != nullptr) window_->setWindowTitle(QString::fromLatin1(kUntitledExportWindowTitle));
    }

private:
    QWidget* window_;
    bool waiting_ = false;
};

}  // namespace

int RunBatchExportCommand(CQuorvelDoc& doc, QWidget* window) {
    FrameBatchExportHost host(window);
    return BatchExportExternalData(doc, StratumFileList, host);
}
