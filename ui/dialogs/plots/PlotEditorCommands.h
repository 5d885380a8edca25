#pragma once
// What the document and view commands run of the plot and stratum editors:
// each opens its dialog on the document, copies what the dialog needs and,
// after OK, marks the document modified. InstallPlotEditorDialogs puts the
// dialogs the document reaches through its factory registry in place.
#include <memory>

class CPlotInfoSSDlg;
class CQuorvelDoc;
class QWidget;

// Registers "Edit Plot by ID" with the document's dialog factories.
void InstallPlotEditorDialogs();

// "Edit Plot Level Information": the plot header grid, modal. Returns the
// dialog's result.
int EditPlotLevelInformation(CQuorvelDoc& doc);
// "Print Plot Level Data" / "Print Stratum Level Data": the grid read-only
// and modeless; null when there is nothing to show.
std::unique_ptr<CPlotInfoSSDlg> OpenPlotLevelView(CQuorvelDoc& doc, bool strata, QWidget* parent = nullptr);
// The Stratify menu's commands of the two stratum list editors.
inline constexpr int kEditStratumListCommand = 32855;
inline constexpr int kReassignStrataCommand = 32863;
// The plot and parameter editors' menu commands.
inline constexpr int kEditPlotLevelCommand = 32925;
inline constexpr int kDbhLimitSizeChangeCommand = 40023;
inline constexpr int kEnhancedSizeChangeCommand = 40045;
inline constexpr int kEditStratumParametersCommand = 40032;

// Runs one of the editor commands above (and the two stratum list ones);
// false for any other id.
bool RunPlotEditorCommand(CQuorvelDoc& doc, int id);
// Whether such a command is enabled now; -1 for any other id.
int PlotEditorCommandState(const CQuorvelDoc* doc, int id);

// "Edit Plot Strata ID List".
int EditStratumList(CQuorvelDoc& doc);
// "Reassign Stratum Names And Plot IDs".
int ReassignStratumNamesAndPlotIds(CQuorvelDoc& doc);
// "Dbh  limit plot size change" (view 0) and "Enhanced product plot size
// change" (view 1): the document's size classes and plot-size switching.
int EditDocumentSizeClasses(CQuorvelDoc& doc, int view);
