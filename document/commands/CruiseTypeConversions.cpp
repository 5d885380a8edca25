#include "document/commands/CruiseTypeConversions.h"

#include <string>

#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/File.h"

namespace {

constexpr std::uint16_t kFixedAreaPlot = 0;
constexpr std::uint16_t kPointPlot = 1;
constexpr std::uint16_t kVolumePoint = 2;
constexpr std::int16_t kPulpwoodFollowsMainPlot = 2;

// Asks to save a modified document; true when it is saved (or was not modified).
bool SavedBeforeConversion(CQuorvelDoc& doc) {
    if (!doc.IsModified()) return true;
    if (QuietMessageBox(kMsgSaveBeforeConversion, MB_YESNO, IDYES) != static_cast<int>(IDYES)) return false;
    doc.OnFileSave();
    return !doc.IsModified();
}

// Reads the single-plot text into a copy of the saved document and writes
// the result to merged. The open document is not touched.
int ReadSinglePlotCopy(const std::string& start, const std::string& text, const std::string& merged) {
    PrivateDocument copy;
    CQuorvelDoc& d = copy.doc();
    if (d.LoadDocumentChecked(start, 1) != 1) return kTextContentFailed;
    ClearPlotCounters(d);
    d.EntryFormLayout = d.OnePlotFormLayout;
    d.RowsPerPage = CQuorvelDoc::RowsPerPageForLayout(d.EntryFormLayout);
    d.ComputeRecordSizes();
    const CruiseTextCodec& codec = GetCruiseTextCodec();
    const int read = codec.read ? codec.read(d, text) : kTextContentFailed;
    if (read != kTextDone) return read;
    return d.WriteDocumentToPath(merged) == 1 ? kTextDone : kTextContentFailed;
}

}  // namespace

void ConvertToDoublePointSample(CQuorvelDoc& doc) {
    if (QuietMessageBox(kMsgAskDoublePoint, MB_YESNO, IDYES) != static_cast<int>(IDYES)) return;
    int fixedArea = 0;
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        // A plot that cannot be read cannot be converted either.
        if (doc.ReadPlotHeader(plot) != 1) return;
        if (doc.PlotKind == kFixedAreaPlot) ++fixedArea;
        if (doc.PwPlotKind == static_cast<std::int16_t>(kFixedAreaPlot)) ++fixedArea;
    }
    if (fixedArea > 0) {
        QuietMessageBox(kMsgFixedAreaPresent);
        return;
    }
    doc.CruiseType = CruiseTypeDoublePoint;
    doc.DefaultPwPlotKind = kPointPlot;
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        if (doc.ReadPlotHeader(plot) != 1) continue;
        doc.PlotKind = kVolumePoint;
        if (doc.PwPlotKind != kPulpwoodFollowsMainPlot) doc.PwPlotKind = static_cast<std::int16_t>(kPointPlot);
        doc.WritePlotHeader(plot);
    }
    QuietMessageBox(kMsgCompleteParameters);
    doc.EditActiveCruiseParameters();
    doc.SetModifiedFlag();
}

void ChangeSamplingMethod(CQuorvelDoc& doc, int cruiseType) {
    const std::uint16_t before = doc.CruiseType;
    doc.CruiseType = cruiseType == CruiseTypePlot ? CruiseTypePlot : CruiseTypePoint;
    QuietMessageBox(kMsgCompleteParameters);
    doc.EditActiveCruiseParameters();
    // The method changed even when the parameters were cancelled.
    if (doc.CruiseType != before) doc.SetModifiedFlag();
}

void ConvertToSinglePlotCruise(CQuorvelDoc& doc) {
    if (doc.CruiseType == CruiseTypeDoublePoint || doc.AlternateMeasurement > 0) {
        QuietMessageBox(kMsgCannotMergeKind);
        return;
    }
    const std::string scratch = doc.WorkFilePath("QV_ScratchTempQVR.qvr");
    DocumentViewCallbacks* view = GetDocumentViewCallbacks();
    if (view != nullptr && view->RequireSavedDocument(doc) == 0) return;
    if (view != nullptr) view->RequireDbhPrecision(doc);
    // A failed read-back goes back to the saved file: unsaved edits would be
    // lost, so the conversion starts only from a saved document.
    if (!SavedBeforeConversion(doc)) return;
    const std::string start = doc.GetPathName();
    if (start.empty()) return;

    const CruiseTextCodec& codec = GetCruiseTextCodec();
    CruiseTextSelection single;
    single.format = 99;
    const int written = codec.write ? codec.write(doc, scratch, single) : kTextFileFailed;
    if (written != kTextDone) {
        QuietMessageBox(written == kTextFileFailed ? kMsgScratchNotOpened : kMsgScratchNotWritten);
        return;
    }

    const std::string merged = doc.WorkFilePath("QVECONVERTEDDOCUMENT.qvd");
    const int read = ReadSinglePlotCopy(start, scratch, merged);
    CFile::Remove(scratch);
    if (read == kTextFileFailed) {
        QuietMessageBox(kMsgScratchNotOpened);
        return;
    }
    if (read != kTextDone) {
        CFile::Remove(merged);
        QuietMessageBox(kMsgConversionFailed);
        return;
    }
    // The whole text was read: the open document takes the single plot over.
    const int adopted = doc.OnOpenDocument(merged);
    CFile::Remove(merged);
    if (adopted != 1) {
        doc.LoadDocumentChecked(start, 1);
        doc.SetPathName(start);
        doc.SetModifiedFlag(false);
        QuietMessageBox(kMsgConversionFailed);
        return;
    }
    doc.SetPathName(start);
    doc.SetModifiedFlag();
    QuietMessageBox(kMsgConversionDone);
}
