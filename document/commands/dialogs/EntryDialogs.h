#pragma once
// The dialogs of the document's commands on data entry: paper tally settings,
// undelete and audit prompts, and the plot-entry driver. Each is a plain
// interface (see CommandDialog.h); the widget side installs its factory in
// EntryDialogs().
#include <functional>
#include <memory>
#include <string>

#include "document/commands/dialogs/CommandDialog.h"

class CQuorvelDoc;

// "Paper tally settings" (template 278): the main window's paper tally
// switches; the dialog also opens the advanced settings, which it keeps
// itself.
class IPaperTallySettingsAll : public CommandDialog {
public:
    int plotEdit = 0;         // PaperTallyOnEdit
    int newPlot = 0;          // PaperTallyOnNew
    int classWidthIndex = 0;  // PaperTallyClassWidth - 1
};

// "Plot Number to Undelete" (template 155): on OK the 1-based plot.
class IUndelDlg : public CommandDialog {
public:
    unsigned plotNumber = 1;
    unsigned highestAllowed = 0;  // the document's plot count
};

// "No. of random plots" (template 309): how many of the eligible plots an
// audit draws, and the measurer's name (at most 20 characters).
class IAuditPlotNumber : public CommandDialog {
public:
    int selectCount = 1;  // in: the proposal (ProposedAuditDrawCount); out: 1 .. maximum
    int eligibleCount = 1;
    int maximum = 1;
    std::string measurerName;
};

// The factories of these dialogs (empty: not available).
struct EntryDialogFactories {
    std::function<std::unique_ptr<IPaperTallySettingsAll>()> CPaperTallySettingsAll;
    std::function<std::unique_ptr<IUndelDlg>()> CUndelDlg;
    std::function<std::unique_ptr<IAuditPlotNumber>()> CAuditPlotNumber;
};
EntryDialogFactories& EntryDialogs();

// The data-entry side of the plot commands. Each step returns a plot
// navigation code: 0 stop, 9999 repeat the last move, r move by r plots.
class IPlotEntryDriver {
public:
    virtual ~IPlotEntryDriver() = default;
    virtual int EditExistingPlot(CQuorvelDoc& doc, int mode, int plot, int flag, int page, int record) = 0;
    // Appends new plots one after another; clears the new-plot flag and sets
    // both plot-information carry flags when it finishes.
    virtual int AddNewPlots(CQuorvelDoc& doc) = 0;
};
// The installed driver (null: plot entry is not available).
void SetPlotEntryDriver(IPlotEntryDriver* driver);
IPlotEntryDriver* GetPlotEntryDriver();
