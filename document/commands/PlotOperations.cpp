// Deleting, undeleting, deactivating and activating a plot, and erasing its
// trees, each on a plot number the user gives.
#include <functional>
#include <memory>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "document/model/PlotPages.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr std::uint8_t kDeactivated = 0x40;

// Asks for a plot number and reads that plot's header; false when the user
// cancelled (the document is then untouched) or the header is unreadable.
template <class Prompt>
bool ChoosePlot(CQuorvelDoc& doc, const std::function<std::unique_ptr<Prompt>()>& slot, int mode) {
    if (!slot) return false;
    std::unique_ptr<Prompt> prompt = slot();
    if constexpr (requires { prompt->mode; }) prompt->mode = mode;
    prompt->plotNumber = 1;
    prompt->highestAllowed = doc.PlotCount;
    if (prompt->DoModal() != static_cast<int>(IDOK)) return false;
    if (prompt->plotNumber < 1 || prompt->plotNumber > doc.PlotCount) return false;
    doc.CurrentPlot = static_cast<std::int32_t>(prompt->plotNumber - 1);
    return doc.ReadPlotHeader(static_cast<std::uint32_t>(doc.CurrentPlot)) == 1;
}

// Moves the current plot between the kept tallies and the removed ones.
void MoveTallies(CQuorvelDoc& doc, bool towardsKept) {
    const int s = towardsKept ? 1 : -1;
    const bool big = doc.PlotKind > 2;
    doc.PlotTallies[2] += s;
    doc.PlotTallies[big ? 4 : 5] += s;
    if (doc.PlotDisplayGrid == 0) doc.PlotTallies[1] += s;
    if (doc.PlotDisplayGrid == 1) doc.PlotTallies[0] += s;
    doc.PlotTallies[3] -= s;
    doc.PlotTallies[big ? 6 : 7] -= s;
}

bool OnePlotCruise(const CQuorvelDoc& doc, const char* refusal) {
    if (doc.EntryFormLayout != doc.OnePlotFormLayout) return false;
    QuietMessageBox(refusal);
    return true;
}

// Writes the changed header and marks the document; on a failed write the
// change is taken back in memory and said, and the tallies stay. A plot
// already in the state asked for is not written and marks nothing.
bool WriteHeader(CQuorvelDoc& doc, const std::function<void()>& undo) {
    doc.SetModifiedFlag();
    if (doc.WritePlotHeader(static_cast<std::uint32_t>(doc.CurrentPlot)) == 1) return true;
    undo();
    QuietMessageBox("The plot could not be written; it keeps its state.");
    return false;
}

}  // namespace

void CQuorvelDoc::DeletePlot() {
    if (OnePlotCruise(*this, "You cannot delete a one plot type cruise.")) return;
    if (!ChoosePlot(*this, PlotDialogs().CDelDlg, 0) || PlotStatus != 1) return;
    PlotStatus = 0;
    if (!WriteHeader(*this, [this] { PlotStatus = 1; })) return;
    if ((GpsVisitType & kDeactivated) == 0) MoveTallies(*this, false);
}

void CQuorvelDoc::UndeletePlot() {
    if (OnePlotCruise(*this, "You cannot Unelete a one plot type cruise.")) return;
    if (!ChoosePlot(*this, EntryDialogs().CUndelDlg, 1) || PlotStatus != 0) return;
    PlotStatus = 1;
    if (!WriteHeader(*this, [this] { PlotStatus = 0; })) return;
    if ((GpsVisitType & kDeactivated) == 0) MoveTallies(*this, true);
}

void CQuorvelDoc::DeactivatePlot() {
    if (OnePlotCruise(*this, "You cannot deactivate a one plot type cruise.")) return;
    if (!ChoosePlot(*this, PlotDialogs().CDelDlg, 2) || (GpsVisitType & kDeactivated) != 0) return;
    const std::uint8_t before = GpsVisitType;
    GpsVisitType = static_cast<std::uint8_t>(GpsVisitType | kDeactivated);
    if (!WriteHeader(*this, [this, before] { GpsVisitType = before; })) return;
    if (PlotStatus == 1) MoveTallies(*this, false);
}

void CQuorvelDoc::ActivatePlot() {
    if (OnePlotCruise(*this, "You cannot activate a one plot type cruise.")) return;
    if (!ChoosePlot(*this, PlotDialogs().CDelDlg, 3) || (GpsVisitType & kDeactivated) == 0) return;
    const std::uint8_t before = GpsVisitType;
    GpsVisitType = static_cast<std::uint8_t>(GpsVisitType & 0x8F);
    if (!WriteHeader(*this, [this, before] { GpsVisitType = before; })) return;
    if (PlotStatus == 1) MoveTallies(*this, true);
}

void CQuorvelDoc::ErasePlotData() {
    const auto& slot = PlotDialogs().CEraseDlg;
    if (!slot) return;
    std::unique_ptr<IPlotNumberPrompt> prompt = slot();
    prompt->plotNumber = 1;
    prompt->highestAllowed = PlotCount;
    if (prompt->DoModal() != static_cast<int>(IDOK)) return;
    if (prompt->plotNumber < 1 || prompt->plotNumber > PlotCount) return;
    if (QuietMessageBox("Are you sure? All plot data will be lost.", MB_YESNO) != IDYES) return;
    SetModifiedFlag();
    CurrentPlot = static_cast<std::int32_t>(prompt->plotNumber - 1);
    if (ReadPlotHeader(static_cast<std::uint32_t>(CurrentPlot)) != 1) return;
    ResetTreeRows(RowsPerPage, PlotFrequency, -1, std::string());
    bool written = true;
    for (std::size_t slotIndex = 0; slotIndex < PlotPageSlots(*this); ++slotIndex) {
        const std::uint32_t page = PageList[slotIndex];
        if (static_cast<std::int32_t>(page) < 0) continue;
        written = WriteTreePage(page) == 1 && written;
    }
    if (!written) QuietMessageBox("Not every page of the plot could be emptied.");
}
