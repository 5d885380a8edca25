#pragma once
// Puts the standard tree data-entry form in place for the entry step, with
// the dialogs it reaches that already exist (the column sets and sample
// cycles dialog). Dialogs of other parts plug into the form's editors as
// they come.
#include <functional>

struct PlotEntryServices;
struct PlotInfoRequest;

// Gives the services the standard form; saveSettings writes the main
// window's settings to the profile.
void InstallTreeEntryForm(PlotEntryServices& services, std::function<void()> saveSettings);
void RemoveTreeEntryForm();

class CQuorvelView;
// The view's "Hide/Order Grid Columns" command, the listings of every plot's
// trees or of a list of plots, and the read-only plot and stratum level
// grids, ahead of the view's other dialog commands.
void InstallTreeFormViewCommands(CQuorvelView& view);

// The form's plot-information step: opens the plot information dialog over
// the document's current-plot fields and cruise defaults (English units),
// and on OK writes the plot's changed parameters back into the document's
// current-plot fields. Returns 1 for OK, 0 for Cancel.
int RunPlotInformationDialog(PlotInfoRequest& request);
