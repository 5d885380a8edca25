#pragma once
// The document's menu commands: each id with its body and the rule that
// enables its menu item and toolbar button. The window's command router asks
// this table first for every id the document answers.
#include <vector>

#include "document/commands/CmdUI.h"

class CQuorvelDoc;

enum class UpdateRule {
    None = 0,           // no update handler: the item stays as the framework left it
    Lock = 1,           // enabled while the settings are not locked
    Always = 2,         // an update handler that sets nothing
    Plots = 3,          // disabled while the document has no plots
    NewPlot = 4,        // disabled for a one-plot cumulative tally cruise that has its plot
    PreviousTract = 5,  // enabled only in a remeasurement or audit cruise
    Never = 6,
    UnlockedWithoutPlots = 7,  // enabled while the settings are not locked and the document has no plots
    CustomStrata = 8,          // enabled while the stratum level's custom information is implemented
    // Check marks of the plot entry toggles, always enabled.
    CheckPlotInfoPrompt = 9,
    CheckLastStratumFill = 10,
    CheckLastPlotIdFill = 11,
    RemoveItem = 12,  // the item takes itself out of its menu
    AuditPlots = 13,            // enabled in an audit cruise that has plots
    MeasurementSplit = 14,     // enabled in a remeasurement cruise, or with measurement-time records outside an audit
    AuditCruise = 15,          // enabled in an audit cruise
    EnforceSubDirs = 16,       // enabled while the settings are not locked; checked while the flag is on
    PointCruise = 17,          // enabled in a point cruise
    PointCruiseOfPlots = 18,   // enabled in a point cruise that is not one cumulative plot
    PlotCruiseOfPlots = 19,    // enabled in a plot cruise that is not one cumulative plot
};

// Why the tract, plot and tree designers are greyed (their tooltip and the
// status bar say so).
inline constexpr const char* kDesignerGreyedWithPlots =
    "Greyed while the document has plots: its plots hold values by these fields. Change the fields in a "
    "document without plots (a template), then make the cruise on it.";
inline constexpr const char* kGreyedWhileLocked = "Greyed while the settings are locked (Options > Security).";

struct DocumentCommand {
    int id;
    const char* menuText;
    UpdateRule rule;
    // Null while the operation behind the command is not in the program: the
    // item then shows greyed.
    void (*body)(CQuorvelDoc&);
};

const std::vector<DocumentCommand>& DocumentCommandTable();
const DocumentCommand* FindDocumentCommand(int id);

// Applies a rule to the item; the document's state decides.
void ApplyUpdateRule(UpdateRule rule, const CQuorvelDoc& doc, CCmdUI& ui);
// The update handler of an id: false when the table does not hold it.
bool UpdateDocumentCommand(const CQuorvelDoc& doc, CCmdUI& ui);
// Runs the body of an id: false when the table does not hold it or it has no body.
bool RunDocumentCommand(CQuorvelDoc& doc, int id);
