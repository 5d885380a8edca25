#include "document/DocumentCommandTable.h"

#include "document/CustomFieldDefinition.h"

#include "document/DocumentFile.h"
#include "document/ProfileStore.h"
#include "document/QuorvelDoc.h"

namespace {

using R = UpdateRule;
using D = CQuorvelDoc;

const std::vector<DocumentCommand> kCommands = {
    {32783, "Set a Groups &Merchandising Specifications/Prices", R::Lock, [](D& d) { d.EditGroupMerchSpecs(); }},
    {32796, "Stumpage &Prices", R::Lock, [](D& d) { d.EditGroupMerchSpecs(); }},
    {32850, "Grade Parameters", R::Lock, [](D& d) { d.EditGradeParameters(); }},
    {32804, "Species &Groups", R::Lock, [](D& d) { d.EditSpeciesGroups(); }},
    {32803, "&Species/Group Volume Function Assignment", R::Lock, [](D& d) { d.AssignSpeciesVolumeFunctions(); }},
    {32806, "&Active Cruise parameters", R::Always, [](D& d) { d.EditActiveCruiseParameters(); }},
    {32805, "&Tract Information", R::Always, [](D& d) { d.EditTractInformation(0); }},
    {32892, "&View Previous Tract Information", R::PreviousTract, [](D& d) { d.EditTractInformation(1); }},
    {32792, "&Output/Display/Compute Options", R::Lock, [](D& d) { d.EditOutputOptions(); }},
    {32944, "Entry Form Tally Settings", R::Lock, [](D& d) { d.EditEntryFormTallySettings(); }},
    {32773, "&Options", R::Lock, [](D& d) { d.EditStratifyOptions(); }},
    {32822, "Import Profile F&unction", R::Lock,
     [](D& d) { ReadProfileFunctionFile(d, "Ostrand Solutions Tree Profile Function Import"); }},
    {32823, "&Profile Manager", R::Lock, [](D& d) { d.ManageProfileFunctions(); }},
    {32807, "Create &New Plot", R::NewPlot, [](D& d) { d.CreateNewPlot(); }},
    {32808, "&Edit/View Plot", R::Plots, [](D& d) { d.EditPlotsInEntryForm(0, -1, 0, -1, -1); }},
    {44921, "Edit Plot Info", R::Plots, [](D& d) { d.EditPlotsInEntryForm(1, -1, 0, -1, -1); }},
    {32857, "Edit Plot by ID", R::Plots, [](D& d) { d.EditPlotById(); }},
    {40105, "Database Export dll", R::Always, [](D& d) { d.OnDatabaseExportDll(); }},
    {40106, "Dynamic Custom Report Database Update", R::Always, [](D& d) { d.OnDynamicCustomReportDatabaseUpdate(); }},
    {40109, "Standard External Data Import Database Connection", R::Always,
     [](D& d) { d.EditImportDatabaseConnection(); }},
    // Delete, undelete and erase of plots, and the text exports, are the
    // plot operations' and the writers' own; their bodies join them.
    {32809, "&Delete Plot", R::Plots, nullptr},
    {32811, "&Undelete Plot", R::Plots, nullptr},
    {32810, "&Erase Plot Data", R::Plots, nullptr},
    {32835, "Save Data In  ASCII Import Format", R::None, nullptr},
    {32812, "Save &Data In Quorvel ASCII Format", R::None, nullptr},
    {40012, "Save Data In XML Import Format", R::Never, nullptr},
    // Local Equation Definitions: group code level, then species code level.
    {32799, "Merchantable Height Equations", R::Lock, [](D& d) { d.EditLocalHeightEquations(1, 1); }},
    {32800, "DBH Growth Equations", R::Lock, [](D& d) { d.EditLocalGrowthEquations(1, 1); }},
    {32820, "Form Class Equations", R::Lock, [](D& d) { d.EditLocalFormClassEquations(1, 1); }},
    {32813, "Stump Diameter to Dbh Equations", R::Lock, [](D& d) { d.EditLocalStumpToDbhEquations(1, 1); }},
    {32826, "Merchantable Height Equations", R::Lock, [](D& d) { d.EditLocalHeightEquations(1, 0); }},
    {32827, "DBH Growth Equations", R::Lock, [](D& d) { d.EditLocalGrowthEquations(1, 0); }},
    {32828, "Form Class Equations", R::Lock, [](D& d) { d.EditLocalFormClassEquations(1, 0); }},
    {32832, "Stump diameter to Dbh Equations", R::Lock, [](D& d) { d.EditLocalStumpToDbhEquations(1, 0); }},
    {32947, "Report Options", R::Lock, [](D& d) { d.EditReportOptions(); }},
    {40008, "Rename and make standard input fields required", R::Lock, [](D& d) { d.EditRequiredFields(); }},
    {40004, "Report", R::Plots, [](D& d) { d.ShowSecurityReport(); }},
    {32876, "Tract level information designer", R::UnlockedWithoutPlots, [](D& d) { RunCustomInfoDesigner(d, 0); }},
    {32877, "Plot level information designer", R::UnlockedWithoutPlots, [](D& d) { RunCustomInfoDesigner(d, 1); }},
    {32878, "Tree level information designer", R::UnlockedWithoutPlots, [](D& d) { RunCustomInfoDesigner(d, 2); }},
    {32931, "Stratum level information designer", R::Lock, [](D& d) { RunCustomInfoDesigner(d, 3); }},
    {32932, "Edit custom strata information", R::CustomStrata, [](D& d) { EditCustomStrata(d); }},
};

}  // namespace

const std::vector<DocumentCommand>& DocumentCommandTable() { return kCommands; }

const DocumentCommand* FindDocumentCommand(int id) {
    for (const DocumentCommand& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

void ApplyUpdateRule(UpdateRule rule, const CQuorvelDoc& doc, CCmdUI& ui) {
    switch (rule) {
    case UpdateRule::None:
    case UpdateRule::Always: break;
    case UpdateRule::Lock: ui.Enable(SettingsLocked == 0); break;
    case UpdateRule::Plots: ui.Enable(doc.PlotCount != 0); break;
    case UpdateRule::NewPlot:
        ui.Enable(!(doc.PlotCount > 0 && doc.EntryFormLayout == doc.OnePlotFormLayout));
        break;
    case UpdateRule::PreviousTract: ui.Enable(doc.AlternateMeasurement != 0); break;
    case UpdateRule::Never: ui.Enable(false); break;
    case UpdateRule::UnlockedWithoutPlots: ui.Enable(SettingsLocked == 0 && doc.PlotCount == 0); break;
    case UpdateRule::CustomStrata: ui.Enable(doc.CustomStratumFieldsDefined != 0); break;
    }
}

bool UpdateDocumentCommand(const CQuorvelDoc& doc, CCmdUI& ui) {
    const DocumentCommand* command = FindDocumentCommand(ui.Id());
    if (command == nullptr) return false;
    ApplyUpdateRule(command->rule, doc, ui);
    if (command->body == nullptr) ui.Enable(false);
    return true;
}

bool RunDocumentCommand(CQuorvelDoc& doc, int id) {
    const DocumentCommand* command = FindDocumentCommand(id);
    if (command == nullptr || command->body == nullptr) return false;
    command->body(doc);
    return true;
}
