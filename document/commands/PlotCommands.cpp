// The plot commands: create plots, walk plots in the data-entry form, edit one
// plot, edit a plot chosen by its ID. The entry driver runs the form; these
// loops only follow the navigation code each form step returns.
#include <algorithm>

#include "core/PlotEntryFlags.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/PlotDialogs.h"
#include "document/model/QuorvelDoc.h"

namespace {

constexpr int kRepeatLastMove = 9999;
constexpr const char* kNoDefaultSpeciesForPlot =
    "Plot cannot be created. Default species code is not in the code list. Edit the params and correct "
    "before creating a plot.";

// Steps 3 to 6 of the plot loop: edit, then move by the step the form asked
// for until it asks to stop, runs off either end, or only one plot was asked.
// After new plots each step first takes back the document's own settings,
// which the new plots' entry may have changed.
void RunPlotLoop(CQuorvelDoc& doc, IPlotEntryDriver& driver, int mode, int plot, int flag, int page, int record,
                 int lastStep, bool restoreSettings = false) {
    for (;;) {
        if (restoreSettings) doc.RestoreDocumentSettings(0);
        const int result = driver.EditExistingPlot(doc, mode, plot, flag, page, record);
        if (result == 0 || mode == 1) return;
        if (result != kRepeatLastMove) lastStep = result;
        page = record = -1;  // only the first plot is positioned on a tree row
        const long long next = static_cast<long long>(doc.CurrentPlot) + lastStep + 1;
        if (next > static_cast<long long>(doc.PlotCount) || next < 1) return;
        plot = static_cast<int>(next);
    }
}

}  // namespace

void CQuorvelDoc::CreateNewPlot() {
    IPlotEntryDriver* driver = GetPlotEntryDriver();
    if (driver == nullptr) return;
    if (!IsDefaultSpeciesListed()) {
        QuietMessageBox(kNoDefaultSpeciesForPlot);
        return;
    }
    PlotEntryLoopActive = 1;
    NewPlotEntryActive = 1;
    const int step = driver->AddNewPlots(*this);
    if (step != 0) {
        const long long next = static_cast<long long>(CurrentPlot) + step + 1;
        if (next >= 1 && next <= static_cast<long long>(PlotCount)) {
            RunPlotLoop(*this, *driver, 0, static_cast<int>(next), 0, -1, -1, step, true);
        }
    }
    PlotEntryLoopActive = 0;
}

void CQuorvelDoc::EditPlotsInEntryForm(int mode, int plot, int flag, int page, int record) {
    IPlotEntryDriver* driver = GetPlotEntryDriver();
    if (PlotCount == 0 || driver == nullptr) return;
    PlotEntryLoopActive = 1;
    RunPlotLoop(*this, *driver, mode, plot, flag, page, record, 1);
    PlotEntryLoopActive = 0;
}

void CQuorvelDoc::EditSinglePlot(int plot) {
    // Editing from the plot information grid must not change the plot ID and
    // stratum that the next new plot is offered.
    const std::int32_t carryPlotId = PlotInfoCarryPlotId;
    const std::int32_t carryStratumId = PlotInfoCarryStratumId;
    PlotInfoCarryPlotId = 0;
    PlotInfoCarryStratumId = 0;
    EditPlotsInEntryForm(1, plot, 0, -1, -1);
    PlotInfoCarryPlotId = carryPlotId;
    PlotInfoCarryStratumId = carryStratumId;
}

void CQuorvelDoc::EditPlotById() {
    auto& factory = PlotDialogs().CEditByPlotID;
    IPlotEntryDriver* driver = GetPlotEntryDriver();
    if (!factory || driver == nullptr) return;
    std::unique_ptr<IEditByPlotID> dialog = factory();
    dialog->document = this;
    if (dialog->DoModal() != static_cast<int>(IDOK)) return;
    PlotEntryLoopActive = 1;
    RunPlotLoop(*this, *driver, 0, dialog->plotIndex + 1, 0, -1, -1, 1);
    PlotEntryLoopActive = 0;
}
