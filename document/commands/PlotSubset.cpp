#include "document/commands/PlotSubset.h"

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"

int CQuorvelDoc::SelectPlotSubset() {
    PlotSelection.clear();
    if (!CruiseDialogs().CSelectPlotSubset) return 0;
    std::unique_ptr<ISelectPlotSubset> dlg = CruiseDialogs().CSelectPlotSubset();
    for (std::uint32_t plot = 0; plot < PlotCount; ++plot) {
        ReadPlotHeader(plot);
        dlg->plotIds.push_back(PlotId);
        dlg->stratumIds.push_back(StratumId);
        dlg->keepFlags.push_back(PlotStatus == 1 ? 1 : 0);
        dlg->visitBytes.push_back(GpsVisitType);
    }
    if (dlg->DoModal() != static_cast<int>(IDOK) || dlg->selection.size() != PlotCount) return 0;
    PlotSelection = std::move(dlg->selection);
    return 1;
}

void SavePlotsFromListing(CQuorvelDoc& doc, const std::function<int()>& requireSavedDocument) {
    if (doc.PlotCount == 0) return;
    if (requireSavedDocument && requireSavedDocument() == 0) return;
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->RequireDbhPrecision(doc);
    if (doc.SelectPlotSubset() == 0) return;

    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel Plot Subset Save";
    request.filters = ParseFileDialogFilter("Doc(*.qvd)\0*.qvd\0All Files(*.*)\0*.*\0\0");
    request.initialFolder = CQuorvelDoc::DocumentFolder();
    request.initialFileName = "QuorvelSubset.qvd";
    request.openDialog = false;
    request.overwritePrompt = true;
    std::string path;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider != nullptr && provider->ChooseFile(request, &path) && !path.empty()) {
        int written = 0;
        {
            const CommandWaitCursor wait;
            std::int32_t kept = 0;
            for (std::uint8_t flag : doc.PlotSelection) kept += flag == 1 ? 1 : 0;
            doc.SaveFilter = 2;
            doc.SplitPlotCount = kept;
            doc.SplitFraction = static_cast<double>(kept) / doc.PlotCount;
            // Written beside the target and renamed over it: a failed write
            // leaves an existing file as it was.
            written = doc.WriteDocumentToPath(path);
            doc.SaveFilter = 0;
        }
        if (written != 1)
            ShowWriteFailure(doc.LastSaveResult(), "Unable to create an archive file", "Unable to create an archive file");
    }
    doc.PlotSelection.clear();
    doc.SetModifiedFlag();
}
