#pragma once
// The document's entry drivers: adding new plots and editing an existing
// plot through the data-entry forms, one EnterPlotData pass per form run,
// until a pass returns 0. The forms come from a factory that ui/ installs.
#include <functional>
#include <memory>

#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/PlotEntry.h"

class CQuorvelDoc;

class PlotEntryDrivers {
public:
    // Makes the form for one pass: the stump form when stump is true.
    using FormFactory = std::function<std::unique_ptr<PlotEntryForm>(bool stump)>;
    // Asks for a plot number (1-based, preset and ranged by the dialog);
    // returns 1 for OK.
    using PlotNumberPrompt = std::function<int(int& plot)>;

    PlotEntryDrivers(CQuorvelDoc& doc, FormFactory factory, PlotNumberPrompt prompt = {});

    // Data entry of new plots until the form stops; returns the last result.
    // nextPlot receives the last form's next-plot request.
    int AddNewPlots(int* nextPlot = nullptr);
    // Data entry of an existing plot: plot number from 1 (below 1: ask),
    // headerRead 1 when the current-plot members already hold the plot, page
    // slot from 1 (0: the first). Returns the form's next-plot request, or 0.
    int EditExistingPlot(int mode, int plot, int headerRead, int slot);

private:
    // One pass: a fresh form, EnterPlotData, the form destroyed.
    int Pass(int mode, int previous, int* nextPlot);

    CQuorvelDoc& doc_;
    FormFactory factory_;
    PlotNumberPrompt prompt_;
};

// The plot commands' entry driver: the drivers above over the form and the
// plot number prompt of the installed entry services. Each step answers the
// form's next-plot request as the commands' navigation code.
class FormPlotEntryDriver : public IPlotEntryDriver {
public:
    // flag: 1 when the current-plot members already hold the plot; page
    // from 1 (-1: the first). The form has no row to start on yet, so
    // record is not used.
    int EditExistingPlot(CQuorvelDoc& doc, int mode, int plot, int flag, int page, int record) override;
    int AddNewPlots(CQuorvelDoc& doc) override;
};

// Puts the form driver in place for the plot commands, unless another
// driver is installed; false removes it when it is still the one in place.
void InstallFormPlotEntryDriver(bool install);
