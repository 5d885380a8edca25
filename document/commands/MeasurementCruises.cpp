#include "document/commands/MeasurementCruises.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/RandomNumbers.h"
#include "core/StringHelpers.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/commands/StoredPlotValues.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchRecords.h"

std::uint32_t AuditDrawSeed = 0;

namespace {

constexpr const char* kMsgTempNotRead = "The temporary cruise text could not be read back.";
constexpr const char* kMsgTooManyRecords = "Too many tree records on a plot. Exceeds 25000.";
constexpr const char* kMsgNotAuditable = "No plots are auditable.";
constexpr const char* kMsgSplitFirst =
    "You must split a remeasurement, or audit cruise into measurement components using the commands Save By "
    "Measurement Time or Save Audit Cruise by Measurer";

std::string FolderWithSeparator(std::string folder) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder + "/";
}

// Loads the saved document at source into d, lets prepare adjust it, writes
// it as text and reads the text back in place of its plots (the settings of
// the file stay). Returns the message of a failure, empty on success.
std::string RewriteThroughText(CQuorvelDoc& d, const std::string& source, const std::string& textPath,
                               const CruiseTextSelection& selection,
                               const std::function<void(CQuorvelDoc&)>& beforeWrite,
                               const std::function<bool(CQuorvelDoc&)>& beforeRead) {
    const CruiseTextCodec& codec = GetCruiseTextCodec();
    if (!codec.write || !codec.read) return kMsgTempNotWritten;
    if (d.LoadDocumentChecked(source, 1) != 1) return kMsgArchiveNotCreated;
    // The rewrite keeps the cruise's parameters: the text's decimals do not
    // round them.
    const CruiseParametersKept parameters(d);
    if (beforeWrite) beforeWrite(d);
    const int written = codec.write(d, textPath, selection);
    if (written == kTextFileFailed) return kMsgTempNotOpened;
    if (written != kTextDone) return kMsgTempNotWritten;
    ClearPlotCounters(d);
    if (beforeRead && !beforeRead(d)) return kMsgTooManyRecords;
    const int read = codec.read(d, textPath);
    if (read == kTextFileFailed) return kMsgTempNotOpened;
    if (read != kTextDone) return kMsgTempNotRead;
    parameters.PutBack(d);
    return {};
}

}  // namespace

int ProposedAuditDrawCount(int eligible, bool remeasurement) {
    return remeasurement ? eligible : static_cast<int>(0.2 * eligible + 0.5);
}

namespace {

// Lays the stratum records of the scratch file out again after their size
// changed (a cruise turned into an audit or remeasurement carries a previous
// measurement in each), last first so that no record is overwritten before
// it was read. A record without the previous measurement takes the current
// one as its previous.
void RelayStratumRecords(CQuorvelDoc& doc, std::uint16_t oldSize) {
    const std::uint16_t newSize = doc.StratumRecordSize;
    if (newSize == oldSize) return;
    const bool hadAlternate = StratumRecord::UsedBytes(false, true) <= oldSize;
    for (std::uint32_t i = doc.StratumRecordCount; i-- > 0;) {
        doc.StratumRecordSize = oldSize;
        if (doc.ReadStratumRecord(i, 0) != 1) continue;
        if (!hadAlternate) {
            doc.StratumAcresAlt = doc.StratumAcres;
            doc.StratumIdAlt = doc.StratumId;
        }
        doc.StratumRecordSize = newSize;
        doc.WriteStratumRecord(i, 0);
    }
    doc.StratumRecordSize = newSize;
}

}  // namespace

bool GrowPagesForRecords(CQuorvelDoc& doc, std::uint32_t records) {
    std::uint32_t rows = doc.RowsPerPage;
    int layout = doc.EntryFormLayout;
    if (records > rows) {
        rows *= 2;
        if (rows > 100) {
            rows = 100;
            layout = 4;
        } else {
            layout = static_cast<int>(rows / 20) - 1;
        }
    }
    while (std::uint64_t(doc.PagesPerPlot) * rows < records) {
        ++layout;
        rows += 20;
        if (rows > 500) return false;
    }
    if (layout > 4) layout = 99;
    doc.RowsPerPage = static_cast<std::uint16_t>(rows);
    doc.EntryFormLayout = static_cast<std::uint16_t>(layout);
    const std::uint16_t stratumSize = doc.StratumRecordSize;
    doc.ComputeRecordSizes();
    RelayStratumRecords(doc, stratumSize);
    return true;
}

int MarkAuditablePlots(CQuorvelDoc& doc, std::vector<std::uint8_t>& flags, std::uint32_t* plotTotal,
                       std::uint32_t* auditable) {
    flags.assign(doc.PlotCount, 0);
    std::uint32_t eligible = 0;
    int lowStatus = 0;
    for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
        if (doc.ReadPlotHeader(plot) != 1) continue;
        if (doc.GpsVisitType >= 16) continue;
        ++lowStatus;
        if (doc.PlotStatus != 1) continue;
        flags[plot] = 1;
        ++eligible;
    }
    if (plotTotal != nullptr) *plotTotal = doc.PlotCount;
    if (auditable != nullptr) *auditable = eligible;
    return lowStatus;
}

void CreateCruiseAudit(CQuorvelDoc& doc, int kind) {
    doc.PlotSelection.clear();
    std::string title, folder, scratch;
    if (PrepareTextRewrite(doc, nullptr, nullptr, &title, nullptr, &folder, &scratch, 1) != 0) return;
    std::uint32_t total = 0, eligible = 0;
    MarkAuditablePlots(doc, doc.PlotSelection, &total, &eligible);
    if (eligible < 1) {
        QuietMessageBox(kMsgNotAuditable);
        doc.PlotSelection.clear();
        return;
    }
    std::unique_ptr<IAuditPlotNumber> dlg = EntryDialogs().CAuditPlotNumber ? EntryDialogs().CAuditPlotNumber() : nullptr;
    if (!dlg) {
        doc.PlotSelection.clear();
        return;
    }
    const int e = static_cast<int>(eligible);
    dlg->selectCount = ProposedAuditDrawCount(e, kind == -1);
    dlg->eligibleCount = e;
    dlg->maximum = e;
    dlg->measurerName = doc.AuditorName;
    if (dlg->DoModal() != static_cast<int>(IDOK)) {
        doc.PlotSelection.clear();
        return;
    }
    doc.AuditorName = dlg->measurerName.substr(0, 20);
    const int k = std::clamp(dlg->selectCount, 1, e);
    std::vector<unsigned char> draw(eligible, 0);
    MarkRandomSample(k, e, draw.data(), AuditDrawSeed);
    std::uint32_t j = 0, kept = 0;
    for (std::uint8_t& flag : doc.PlotSelection) {
        if (flag != 1) continue;
        if (draw[j++] == 1)
            ++kept;
        else
            flag = 0;
    }
    doc.SplitFraction = static_cast<double>(kept) / eligible;
    doc.SplitPlotCount = static_cast<std::int32_t>(kept);

    const std::string out = FolderWithSeparator(folder) + title + (kind == -1 ? "_Remeas" : "_Audit") + ".qvd";
    // An audit cruise and a blind audit sample share their file name.
    std::error_code error;
    if (kind != -1 && std::filesystem::exists(out, error) &&
        QuietMessageBox("The file " + out + " already exists. Replace it?", MB_YESNO, IDYES) == static_cast<int>(IDNO)) {
        doc.PlotSelection.clear();
        return;
    }
    if (kind == -3) {
        doc.SaveFilter = 3;
        doc.StoreSettingsOnly = 0;
        int written = 0;
        {
            const CommandWaitCursor wait;
            written = doc.WriteDocumentToPath(out);
        }
        doc.SaveFilter = 0;
        doc.PlotSelection.clear();
        if (written == 1)
            QuietMessageBox("The audit file has the name " + out);
        else
            ShowWriteFailure(doc.LastSaveResult(), kMsgArchiveNotCreated, kMsgArchiveNotCreated);
        return;
    }

    const std::vector<std::uint8_t> chosen = std::move(doc.PlotSelection);
    doc.PlotSelection.clear();
    const std::string start = doc.GetPathName();
    const std::string measurer = doc.AuditorName;
    std::string failure;
    {
        const CommandWaitCursor wait;
        PrivateDocument rewrite;
        CQuorvelDoc& d = rewrite.doc();
        CruiseTextSelection selection;
        selection.selector = kind;
        std::unique_ptr<StoredPlotValues> stored;
        failure = RewriteThroughText(
            d, start, scratch, selection,
            [&](CQuorvelDoc& x) {
                stored = std::make_unique<StoredPlotValues>(x, chosen, kind);
                x.PlotSelection = chosen;
                x.AlternateMeasurement = static_cast<std::int16_t>(kind == -1 ? 1 : 2);
                x.AuditorName = measurer;
            },
            [&](CQuorvelDoc& x) {
                x.PlotSelection.clear();
                x.RecordTypesInUse = 1;
                return GrowPagesForRecords(x, x.LargestPlotTreeRecordCount);
            });
        if (failure.empty() && stored) stored->PutBackPairs(d, kind == -1 && d.CruiseType <= CruiseTypeDoublePoint);
        if (failure.empty() && d.WriteDocumentToPath(out) != 1)
            failure = WriteFailureText(d.LastSaveResult(), kMsgArchiveNotCreated, kMsgArchiveNotCreated);
    }
    if (!failure.empty()) {
        QuietMessageBox(failure);
        return;
    }
    // The new cruise replaces the open document, which stays in its own file.
    if (doc.OnOpenDocument(out) != 1) {
        QuietMessageBox(kMsgOriginalNotRestored);
        return;
    }
    doc.SetPathName(out);
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->AddToRecentFiles(out);
    doc.SetModifiedFlag();
}

void SplitByMeasurementTime(CQuorvelDoc& doc, int mode) {
    std::string title, driveFolder;
    if (PrepareTextRewrite(doc, nullptr, nullptr, &title, nullptr, &driveFolder, nullptr, 1) != 0) return;
    const std::string start = doc.GetPathName();
    if (!SaveByStratumFactory()) return;
    std::unique_ptr<ISaveByStratum> dlg = SaveByStratumFactory()();
    dlg->measurementMode = 1;
    dlg->auditMode = mode == 1 ? 1 : 0;
    dlg->folder = driveFolder;
    if (dlg->DoModal() != static_cast<int>(IDOK)) return;
    const bool audit = mode == 1;
    if (audit) dlg->retainPreviousDead = 1;  // an audit keeps every original record
    const std::string mask = UpperAscii(TrimWhiteSpace(dlg->crewMask));
    const std::string folder = FolderWithSeparator(dlg->folder);

    std::vector<std::string> sources{start};
    std::vector<std::string> tags{""};
    if (audit && !mask.empty()) {
        doc.PlotSelection.assign(doc.PlotCount, 0);
        std::uint32_t matched = 0;
        for (std::uint32_t plot = 0; plot < doc.PlotCount; ++plot) {
            if (doc.ReadPlotHeader(plot) != 1 || UpperAscii(doc.CruiserId).find(mask) == std::string::npos)
                continue;
            doc.PlotSelection[plot] = 1;
            ++matched;
        }
        doc.SaveFilter = 2;
        doc.SplitPlotCount = static_cast<std::int32_t>(matched);
        doc.SplitFraction = doc.PlotCount > 0 ? static_cast<double>(matched) / doc.PlotCount : 1.0;
        const std::string matchedPath = folder + title + "_Matched.qvd";
        int written = 0;
        {
            const CommandWaitCursor wait;
            written = doc.WriteDocumentToPath(matchedPath);
        }
        doc.SaveFilter = 0;
        doc.PlotSelection.clear();
        if (written != 1) {
            ShowWriteFailure(doc.LastSaveResult(), kMsgArchiveNotCreated, kMsgArchiveNotCreated);
            return;
        }
        sources.push_back(matchedPath);
        tags.push_back("Matched");
    }

    const std::string previousWord = audit ? (dlg->retainPreviousDead ? "OrginalsKept" : "")
                                           : (dlg->retainPreviousDead ? "DeadKept" : "DeadNotKept");
    const std::string currentWord = audit ? (dlg->retainCurrentDead ? "AllKept" : "AllNotKept")
                                          : (dlg->retainCurrentDead ? "DeadKept" : "DeadNotKept");
    const std::string ids = dlg->stripMeasurementIds ? "IDsStripped" : "IDsKept";
    const std::string texts[2] = {doc.WorkFilePath("QVESAVEPROCDATAFILEPREV.txt"),
                                  doc.WorkFilePath("QVESAVEPROCDATAFILECURRENT.txt")};
    CruiseTextSelection selection;
    selection.keepZeroDbhCurrent = dlg->retainCurrentDead;
    selection.keepZeroDbhPrevious = dlg->retainPreviousDead;
    selection.stripMeasurementIds = dlg->stripMeasurementIds;
    selection.copyPreviousDbh = audit ? 0 : dlg->copyPreviousDbh;

    std::string failure;
    {
        const CommandWaitCursor wait;
        PrivateDocument rewrite;
        CQuorvelDoc& d = rewrite.doc();
        for (std::size_t pass = 0; pass < sources.size() && failure.empty(); ++pass) {
            for (int which = 0; which < 2 && failure.empty(); ++which) {
                selection.selector = which + 1;
                // The negated kind makes the writer give the previous
                // measurement's tract information to the previous output.
                failure = RewriteThroughText(
                    d, sources[pass], texts[which], selection,
                    [](CQuorvelDoc& x) { x.AlternateMeasurement = static_cast<std::int16_t>(-x.AlternateMeasurement); },
                    [](CQuorvelDoc& x) {
                        x.RecordTypesInUse = 0;
                        return true;
                    });
                if (!failure.empty()) break;
                // The outputs are ordinary cruises, which every command accepts.
                d.AlternateMeasurement = 0;
                const std::string out = folder + title + (which == 0 ? "_Prev" : "_Current") + tags[pass] +
                                        (which == 0 ? previousWord : currentWord) + ids + ".qvd";
                if (d.WriteDocumentToPath(out) != 1)
                    failure = WriteFailureText(d.LastSaveResult(), kMsgArchiveNotCreated, kMsgArchiveNotCreated);
            }
        }
    }
    QuietMessageBox(failure.empty() ? "The files are in the directory " + folder : failure);
}

void SaveBySelectedTreeCategory(CQuorvelDoc& doc) {
    if (doc.RecordTypesInUse != 0 || doc.AlternateMeasurement != 0) {
        QuietMessageBox(kMsgSplitFirst);
        return;
    }
    std::string title, folder, scratch;
    if (PrepareTextRewrite(doc, nullptr, nullptr, &title, nullptr, &folder, &scratch, 1) != 0) return;
    const std::string start = doc.GetPathName();
    if (!ProductDialogs().CTreeCatSelect) return;
    std::unique_ptr<ITreeCatSelect> dlg = ProductDialogs().CTreeCatSelect();
    dlg->listA = &doc.TreeCategoryANames;
    dlg->listB = &doc.TreeCategoryBNames;
    dlg->selectA = dlg->selectB = 1;
    dlg->pickedA.fill(0);
    dlg->pickedB.fill(0);
    if (dlg->DoModal() != static_cast<int>(IDOK)) return;

    CruiseTextSelection selection;
    selection.categoryACount = dlg->selectA ? dlg->countA : 0;
    selection.categoryA = dlg->pickedA.data();
    selection.categoryBCount = dlg->selectB ? dlg->countB : 0;
    selection.categoryB = dlg->pickedB.data();
    const std::string out = FolderWithSeparator(folder) + title + "_" + dlg->suffix + ".qvd";
    std::string failure;
    {
        const CommandWaitCursor wait;
        PrivateDocument rewrite;
        CQuorvelDoc& d = rewrite.doc();
        failure = RewriteThroughText(d, start, scratch, selection, nullptr, nullptr);
        if (failure.empty() && d.WriteDocumentToPath(out) != 1)
            failure = WriteFailureText(d.LastSaveResult(), kMsgArchiveNotCreated, kMsgArchiveNotCreated);
    }
    QuietMessageBox(failure.empty() ? "The selected tree categories are stored in the file " + out : failure);
}
