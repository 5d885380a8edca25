#pragma once
// The dialogs of the document's commands on plots: choosing one by id or
// number, and the strata's acres. Each is a plain interface (see
// CommandDialog.h); the widget side installs its factory in PlotDialogs().
#include <functional>
#include <memory>

#include "document/commands/dialogs/CommandDialog.h"

class CQuorvelDoc;

// Plot by ID: on OK, the 0-based index of the chosen plot.
class IEditByPlotID : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int plotIndex = -1;
};

// The one-number prompts of the plot operations: delete, deactivate and
// activate (CDelDlg, by mode) and erase (CEraseDlg); undelete has its own
// (IUndelDlg).
// The command presets the number (1) and the highest number allowed; on OK
// plotNumber holds a number in 1 .. highestAllowed.
class IPlotNumberPrompt : public CommandDialog {
public:
    int mode = 0;  // CDelDlg: 0 delete, 2 deactivate, 3 activate
    unsigned plotNumber = 1;
    unsigned highestAllowed = 0;
};

// "Edit stratum land areas" (template 209): edits the document's stratum
// names, land areas and stratum records itself when its edits are applied
// (OK); Cancel ("Done") leaves the document as it is.
class IStratumAcres : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
};

// The factories of these dialogs (empty: not available).
struct PlotDialogFactories {
    std::function<std::unique_ptr<IEditByPlotID>()> CEditByPlotID;
    std::function<std::unique_ptr<IPlotNumberPrompt>()> CDelDlg;
    std::function<std::unique_ptr<IPlotNumberPrompt>()> CEraseDlg;
    std::function<std::unique_ptr<IStratumAcres>()> CStratumAcres;
};
PlotDialogFactories& PlotDialogs();
