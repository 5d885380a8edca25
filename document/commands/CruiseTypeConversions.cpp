#include "document/commands/CruiseTypeConversions.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "document/commands/StoredPlotValues.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/File.h"
#include "platform/NumericLocale.h"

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

// The sizes a plot gives its trees. In one cumulative plot every tree takes
// the cruise's sizes, so plots that differ cannot be merged without some of
// their trees taking another plot's expansion.
struct PlotSizes {
    std::uint16_t kind = 0;
    double size = 0.0;
    std::int16_t pulpwoodKind = 0;
    double pulpwoodSize = 0.0;
    float reproSize = 0.0f;
    double submerchSize = 0.0;
    std::uint8_t switching = 0;

    static PlotSizes Of(const CQuorvelDoc& doc) {
        return {static_cast<std::uint16_t>(doc.PlotKind & 0xFF), doc.PlotSize, doc.PwPlotKind, doc.PwPlotSize,
                doc.ReproPlotSize, doc.SubmerchPlotSize, doc.NestedSizeCount};
    }
    // What a plot samples, for the refusal: "point, BAF 20".
    std::string Main() const {
        CNumericLocaleScope numbers;
        char text[64];
        std::snprintf(text, sizeof text, kind == 0 ? "fixed-area plot of %g acres" : "point of BAF %g", size);
        return text;
    }
};

// The kept plots' common sizes and their number, or the refusal's text.
std::string CommonPlotSizes(CQuorvelDoc& doc, PlotSizes& common, std::uint32_t& kept) {
    kept = 0;
    std::uint32_t firstPlot = 0;
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        if (doc.ReadPlotHeader(plot) != 1) return "Plot " + std::to_string(plot + 1) + " cannot be read.";
        if (doc.PlotStatus != 1) continue;
        const PlotSizes sizes = PlotSizes::Of(doc);
        char where[160];
        if (kept++ == 0) {
            common = sizes;
            firstPlot = plot;
            const bool pointCruise = doc.CruiseType == CruiseTypePoint;
            if (sizes.switching != 0)
                return kMsgCannotMergeSwitching;
            if ((sizes.kind == 1) != pointCruise) {
                std::snprintf(where, sizeof where, "Plot %u is a %s, where the cruise samples by %s.", plot + 1,
                              sizes.Main().c_str(), pointCruise ? "points" : "fixed-area plots");
                return std::string(kMsgCannotMergeSizes) + " " + where;
            }
            if (sizes.pulpwoodKind != 2 && sizes.pulpwoodKind != static_cast<std::int16_t>(sizes.kind))
                return kMsgCannotMergePulpwood;
            continue;
        }
        if (sizes.switching != 0) return kMsgCannotMergeSwitching;
        const bool sameMain = sizes.kind == common.kind && sizes.size == common.size;
        const bool samePulpwood = sizes.pulpwoodKind == common.pulpwoodKind &&
                                  (sizes.pulpwoodKind == 2 || sizes.pulpwoodSize == common.pulpwoodSize);
        if (!sameMain) {
            std::snprintf(where, sizeof where, "Plot %u is a %s, plot %u a %s.", firstPlot + 1, common.Main().c_str(),
                          plot + 1, sizes.Main().c_str());
            return std::string(kMsgCannotMergeSizes) + " " + where;
        }
        if (!samePulpwood || sizes.reproSize != common.reproSize || sizes.submerchSize != common.submerchSize) {
            std::snprintf(where, sizeof where,
                          "Plots %u and %u differ in their pulpwood, reproduction or submerchantable plot sizes.",
                          firstPlot + 1, plot + 1);
            return std::string(kMsgCannotMergeSizes) + " " + where;
        }
    }
    if (kept == 0) return kMsgNoKeptPlots;
    if (kept > kMaxMergedPlots) return kMsgCannotMergeCount;
    return {};
}

// Reads the single-plot text into a copy of the saved document and writes
// the result to merged. The open document is not touched. The one plot
// stands for the kept plots it holds: the cruise's sizes become theirs and
// its counts of plots, points, reproduction and submerchantable plots the
// number merged (a count the cruise gave itself stays), so that every tree
// keeps the expansion it had.
int ReadSinglePlotCopy(const std::string& start, const std::string& text, const std::string& merged,
                       const PlotSizes& sizes, std::uint32_t kept, const StoredPlotValues& stored) {
    PrivateDocument copy;
    CQuorvelDoc& d = copy.doc();
    if (d.LoadDocumentChecked(start, 1) != 1) return kTextContentFailed;
    const CruiseParametersKept parameters(d);
    ClearPlotCounters(d);
    d.EntryFormLayout = d.OnePlotFormLayout;
    d.RowsPerPage = CQuorvelDoc::RowsPerPageForLayout(d.EntryFormLayout);
    d.ComputeRecordSizes();
    const CruiseTextCodec& codec = GetCruiseTextCodec();
    const int read = codec.read ? codec.read(d, text) : kTextContentFailed;
    if (read != kTextDone) return read;
    parameters.PutBack(d);
    stored.PutBackMerged(d);
    const auto count = static_cast<std::uint16_t>(kept);
    d.NumberOfPoints = count;
    if (d.ReproPlotCount == 0) d.ReproPlotCount = count;
    if (d.SubmerchPlotCount == 0) d.SubmerchPlotCount = static_cast<std::int16_t>(count);
    d.DefaultPlotSize = sizes.size;
    // Pulpwood on the main plot takes the main size; a pulpwood plot of its
    // own takes the cruise's pulpwood size.
    if (sizes.pulpwoodKind != 2) d.DefaultPwPlotSize = sizes.pulpwoodSize;
    return d.WriteDocumentToPath(merged) == 1 ? kTextDone : kTextContentFailed;
}

}  // namespace

void ConvertToDoublePointSample(CQuorvelDoc& doc) {
    if (QuietMessageBox(kMsgAskDoublePoint, MB_YESNO, IDYES) != static_cast<int>(IDYES)) return;
    const bool wasModified = doc.IsModified();
    const std::uint16_t cruiseType = doc.CruiseType, pulpwoodKind = doc.DefaultPwPlotKind;
    const std::uint8_t switching = doc.DefaultNestedSizeCount;
    std::vector<std::pair<std::uint16_t, std::int16_t>> kinds;
    int fixedArea = 0;
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        // A plot that cannot be read cannot be converted either.
        if (doc.ReadPlotHeader(plot) != 1) return;
        kinds.emplace_back(doc.PlotKind, doc.PwPlotKind);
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
    if (doc.EditActiveCruiseParameters() == static_cast<int>(IDOK)) {
        doc.SetModifiedFlag();
        return;
    }
    // Cancel backs the conversion out: every plot gets its kinds back and
    // the cruise its method.
    for (std::uint32_t plot = 0; plot < doc.PlotCount && plot < kinds.size(); ++plot) {
        doc.CurrentPlot = static_cast<std::int32_t>(plot);
        if (doc.ReadPlotHeader(plot) != 1) continue;
        doc.PlotKind = kinds[plot].first;
        doc.PwPlotKind = kinds[plot].second;
        doc.WritePlotHeader(plot);
    }
    doc.CruiseType = cruiseType;
    doc.DefaultPwPlotKind = pulpwoodKind;
    doc.DefaultNestedSizeCount = switching;
    doc.SetModifiedFlag(wasModified);
}

void ChangeSamplingMethod(CQuorvelDoc& doc, int cruiseType) {
    const std::uint16_t before = doc.CruiseType;
    const double plotSize = doc.DefaultPlotSize, pulpwoodSize = doc.DefaultPwPlotSize;
    const std::uint8_t switching = doc.DefaultNestedSizeCount;
    const bool wasModified = doc.IsModified();
    doc.CruiseType = cruiseType == CruiseTypePlot ? CruiseTypePlot : CruiseTypePoint;
    // A plot size is no basal-area factor, nor a factor a plot size: the
    // parameters open with the main size (and a pulpwood size that follows
    // it) to be given for the new method.
    const bool changed = doc.CruiseType != before;
    if (changed) {
        doc.DefaultPlotSize = 0.0;
        if (doc.DefaultPwPlotKind == 2) doc.DefaultPwPlotSize = 0.0;
    }
    QuietMessageBox(kMsgCompleteParameters);
    const int result = doc.EditActiveCruiseParameters();
    const bool sized = !changed || doc.DefaultPlotSize > 0.0;
    if (result == static_cast<int>(IDOK) && !sized)
        QuietMessageBox(doc.CruiseType == CruiseTypePlot ? kMsgPlotSizeNeeded : kMsgBafNeeded);
    if (result != static_cast<int>(IDOK) || !sized) {
        // Cancel (or OK without the new method's size) backs the conversion
        // out: the cruise is as it was.
        doc.CruiseType = before;
        doc.DefaultPlotSize = plotSize;
        doc.DefaultPwPlotSize = pulpwoodSize;
        doc.DefaultNestedSizeCount = switching;
        doc.SetModifiedFlag(wasModified);
        return;
    }
    if (changed) doc.SetModifiedFlag();
}

void ConvertToSinglePlotCruise(CQuorvelDoc& doc) {
    if (doc.CruiseType == CruiseTypeDoublePoint || doc.AlternateMeasurement > 0) {
        QuietMessageBox(kMsgCannotMergeKind);
        return;
    }
    PlotSizes sizes;
    std::uint32_t kept = 0;
    const std::string refusal = CommonPlotSizes(doc, sizes, kept);
    if (!refusal.empty()) {
        QuietMessageBox(refusal);
        return;
    }
    char question[256];
    std::snprintf(question, sizeof question, kMsgAskMerge, static_cast<unsigned>(kept));
    if (QuietMessageBox(question, MB_YESNO, IDYES) != static_cast<int>(IDYES)) return;
    const std::string scratch = doc.WorkFilePath("QV_ScratchTempQVR.qvr");
    DocumentViewCallbacks* view = GetDocumentViewCallbacks();
    if (view != nullptr && view->RequireSavedDocument(doc) == 0) return;
    if (view != nullptr) view->RequireDbhPrecision(doc);
    // A failed read-back goes back to the saved file: unsaved edits would be
    // lost, so the conversion starts only from a saved document.
    if (!SavedBeforeConversion(doc)) return;
    const std::string start = doc.GetPathName();
    if (start.empty()) return;

    // The kept plots as stored, given back to the merged plot once read.
    std::vector<std::uint8_t> keptPlots(doc.PlotCount, 0);
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot)
        keptPlots[plot] = doc.ReadPlotHeader(plot) == 1 && doc.PlotStatus == 1 ? 1 : 0;
    const StoredPlotValues stored(doc, keptPlots, 0);
    const CruiseTextCodec& codec = GetCruiseTextCodec();
    CruiseTextSelection single;
    single.format = 99;
    const int written = codec.write ? codec.write(doc, scratch, single) : kTextFileFailed;
    if (written != kTextDone) {
        QuietMessageBox(written == kTextFileFailed ? kMsgScratchNotOpened : kMsgScratchNotWritten);
        return;
    }

    const std::string merged = doc.WorkFilePath("QVECONVERTEDDOCUMENT.qvd");
    const int read = ReadSinglePlotCopy(start, scratch, merged, sizes, kept, stored);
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
