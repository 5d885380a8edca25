#include "document/DocumentCommandTable.h"

#include "document/CustomFieldDefinition.h"

#include "document/DocumentFile.h"
#include "document/ProfileStore.h"
#include "document/QuorvelDoc.h"
#include "document/SideStoreFiles.h"
#include "document/VolumeTableCommands.h"
#include "document/OptionDialogCommands.h"
#include "document/StratumRecordEdits.h"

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
    {32809, "&Delete Plot", R::Plots, [](D& d) { d.DeletePlot(); }},
    {32811, "&Undelete Plot", R::Plots, [](D& d) { d.UndeletePlot(); }},
    {32810, "&Erase Plot Data", R::Plots, [](D& d) { d.ErasePlotData(); }},
    {40040, "&Deactivate Plot", R::Plots, [](D& d) { d.DeactivatePlot(); }},
    {40039, "&Activate Plot", R::Plots, [](D& d) { d.ActivatePlot(); }},
    // The text exports are the writers' own; their bodies join them.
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
    {32874, "Edit Volume Tables", R::Lock,
     [](D& d) {
         ManageVolumeTables(d);
         ScanVolumeTableNames(d);
     }},
    {32843, "Edit Volume Equations", R::Lock, [](D& d) { EditVolumeStore(d, VolumeStore::Equations); }},
    {32841, "User Product Names and Codes", R::Lock, [](D& d) { d.EditUserProductNamesAndCodes(); }},
    {32865, "Grade by Group Names", R::Lock, [](D& d) { d.EditGradeNamesByGroup(); }},
    {32862, "Product by Group Names", R::Lock, [](D& d) { d.EditProductNamesByGroup(); }},
    {32941, "Duplicate/Copy Merchandising Specifications/Prices", R::Lock, [](D& d) { d.DuplicateMerchSpecs(); }},
    {32911, "Edit Tree Category List", R::Lock, [](D& d) { d.EditTreeCategoryList(); }},
    {32864, "Edit Stratum Land Area", R::Always, [](D& d) { EditStratumLandArea(d); }},
    {32946, "Misc. Computation Options", R::Lock, [](D& d) { EditMiscComputationOptions(d); }},
    {40003, "Dll Pathnames", R::Lock, [](D& d) { EditDllPathnames(d); }},
    {32852, "Set Export dll Pathname", R::Lock, [](D& d) { EditModulePath(d, 0); }},
    {32868, "Set Import dll Pathname", R::Lock, [](D& d) { EditModulePath(d, 1); }},
    {32873, "Set Profile/Volume Eq./Table dll Pathname", R::Lock, [](D& d) { EditModulePath(d, -1); }},
    {32882, "Set Raw Data Export dll Pathname", R::Lock, [](D& d) { EditModulePath(d, 2); }},
    {32933, "Set Custom Procedure dll Pathname", R::Lock, [](D& d) { EditModulePath(d, -2); }},
    {40017, "Set Error Checker dll pathname", R::Lock, [](D& d) { EditModulePath(d, -3); }},
    {40022, "Set Custom Dialog dll pathname", R::Lock, [](D& d) { EditModulePath(d, -4); }},
    {40025, "Set Growth and Yield dll pathname", R::Lock, [](D& d) { EditModulePath(d, -5); }},
    {40078, "Set Custom Audit dll pathname", R::Lock, [](D& d) { EditModulePath(d, -6); }},
    {40079, "Set Custom Blind Audit dll pathname", R::Lock, [](D& d) { EditModulePath(d, -7); }},
    {32900, "Export dll Launch Program", R::Lock, [](D& d) { EditLaunchProgram(d, 0); }},
    {32901, "Raw Export dll Launch Program", R::Lock, [](D& d) { EditLaunchProgram(d, 1); }},
    {32902, "End of Run Launch Program", R::Lock, [](D& d) { EditLaunchProgram(d, 2); }},
    {32903, "Program Tool A Pathname", R::Lock, [](D& d) { EditLaunchProgram(d, 3); }},
    {32904, "Program Tool B Pathname", R::Lock, [](D& d) { EditLaunchProgram(d, 4); }},
    {40091, "Audit dll Launch Program", R::Lock, [](D& d) { EditLaunchProgram(d, 100); }},
    {40088, "Growth and Yield Launch Program", R::Lock, [](D& d) { EditLaunchProgram(d, 101); }},
    {32856, "Backup Options", R::Lock, [](D& d) { EditBackupOptions(d); }},
    {32947, "Report Options", R::Lock, [](D& d) { d.EditReportOptions(); }},
    {40008, "Rename and make standard input fields required", R::Lock, [](D& d) { d.EditRequiredFields(); }},
    {40004, "Report", R::Plots, [](D& d) { d.ShowSecurityReport(); }},
    {32876, "Tract level information designer", R::UnlockedWithoutPlots, [](D& d) { RunCustomInfoDesigner(d, 0); }},
    {32877, "Plot level information designer", R::UnlockedWithoutPlots, [](D& d) { RunCustomInfoDesigner(d, 1); }},
    {32878, "Tree level information designer", R::UnlockedWithoutPlots, [](D& d) { RunCustomInfoDesigner(d, 2); }},
    {32931, "Stratum level information designer", R::Lock, [](D& d) { RunCustomInfoDesigner(d, 3); }},
    {32932, "Edit custom strata information", R::CustomStrata, [](D& d) { EditCustomStrata(d); }},
    {40139, "FVS Stand Info Edit", R::Always, [](D& d) { d.OnFvsStandInfoEdit(); }},
    {40166, "FVS by Stratum Info Editor", R::Always, [](D& d) { d.OnFvsByStratumInfoEditor(); }},
    {40172, "Purge Stratum FVS Settings", R::Always, [](D& d) { d.OnPurgeStratumFvsSettings(); }},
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
