#include "document/commands/CustomDesignCommands.h"
#include "document/commands/DocumentCommandTable.h"

#include "core/CruiseCodes.h"
#include "document/commands/CruiseTypeConversions.h"
#include "document/commands/ImportRollback.h"
#include "document/model/CustomFieldDefinition.h"

#include "document/file/DocumentFile.h"
#include "document/commands/EntryAndHelpCommands.h"
#include "document/settings/MainFrameSettings.h"
#include "document/commands/MeasurementCruises.h"
#include "document/commands/MergeDocuments.h"
#include "document/commands/SplitDocuments.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "document/commands/VolumeTableCommands.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/StratumRecordEdits.h"
#include "document/commands/VolumeModelCommands.h"
#include "document/commands/ImportCommands.h"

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
    {32842, "Custom Report Design", R::Lock, [](D& d) { d.OnCustomReportDesign(); }},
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
    {32853, "Plot Info Prompt on Create", R::CheckPlotInfoPrompt,
     [](D&) { ToggleEntrySetting(EntryToggle::PlotInfoPrompt); }},
    {32858, "Fill with Last Stratum", R::CheckLastStratumFill,
     [](D&) { ToggleEntrySetting(EntryToggle::LastStratumFill); }},
    {32859, "Fill with Last PlotID", R::CheckLastPlotIdFill,
     [](D&) { ToggleEntrySetting(EntryToggle::LastPlotIdFill); }},
    {32945, "Template Setup Guide", R::Always, [](D&) { OpenWebDocument(32945); }},
    {32948, "Download Quorvel Manual", R::None, [](D&) { OpenWebDocument(32948); }},
    {32949, "Update Quorvel Desktop", R::Always, [](D&) { OpenWebDocument(32949); }},
    {32950, "Update Quorvel Mobile", R::Always, [](D&) { OpenWebDocument(32950); }},
    {40018, "Test Code", R::RemoveItem, [](D&) {}},
    {32923, "Set Measurement System", R::Lock, [](D& d) { SetMeasurementSystem(d); }},
    {32918, "Edit Ratio Equations", R::Lock, [](D& d) { EditVolumeStore(d, VolumeStore::RatioEquations); }},
    {32919, "Edit Tariff Numbers", R::Lock, [](D& d) { EditVolumeStore(d, VolumeStore::Tariffs); }},
    {32921, "By Species Group", R::Lock, [](D& d) { EditDefectTablesByGroup(d); }},
    {32935, "Volume Calculation Settings", R::Lock, [](D& d) { EditVolumeCalcSettings(d); }},
    {40000, "Height Calculation Options", R::Always, [](D& d) { EditHeightCalcOptions(d); }},
    {40014, "Import Parameters From a qvc Document", R::Always, [](D& d) { ImportParameterCodeFileCommand(d); }},
    {40013, "Process a Batch Import File (Advanced)", R::Always, [](D& d) { ProcessBatchImportFileCommand(d); }},
    {40098, "Import Data From Standard Import File Formats", R::Always, [](D& d) { RunStandardImportCommand(d, 2); }},
    {40194, "EXCEL Universal Import", R::Always, [](D& d) { RunStandardImportCommand(d, 3); }},
    {40193, "Standard EXCEL Import", R::Always, [](D& d) { RunStandardImportCommand(d, 4); }},
    {32943, "Batch qvd Import", R::Always, [](D& d) { BatchDocumentImportCommand(d, false); }},
    {32951, "Batch qvr Import", R::Always, [](D& d) { BatchDocumentImportCommand(d, true); }},
    {32851, "Save By Stratum/Plot ID", R::Plots,
     [](D& d) { SaveSplitDocuments(d, nullptr, nullptr, nullptr, nullptr, nullptr, -1); }},
    {40126, "Save By Auditor", R::AuditPlots,
     [](D& d) {
         d.SplitByPerson = 1;
         SaveSplitByCrew(d);
     }},
    // In an audit cruise the plot's second cruiser id is the audited cruiser.
    {40128, "Save By Cruiser", R::Plots,
     [](D& d) {
         d.SplitByPerson = d.AlternateMeasurement == 2 ? 2 : 1;
         SaveSplitByCrew(d);
     }},
    {32880, "Save By Measurement Time", R::MeasurementSplit, [](D& d) { SplitByMeasurementTime(d, 0); }},
    {32891, "Save Audit Cruise By Measurer", R::AuditCruise, [](D& d) { SplitByMeasurementTime(d, 1); }},
    // The new audit or remeasurement cruise is marked changed when it
    // replaces the open document; a command that writes other files, or
    // one the user backed out of, leaves the open document unmarked.
    {32888, "Create an Audit Cruise ", R::Plots, [](D& d) { CreateCruiseAudit(d, -2); }},
    {32889, "Create a Remeasurement Cruise", R::Plots, [](D& d) { CreateCruiseAudit(d, -1); }},
    {40068, "Create Blind Audit Sample", R::Plots, [](D& d) { CreateCruiseAudit(d, -3); }},
    {32912, "Save By Selected Tree Category", R::Plots, [](D& d) { SaveBySelectedTreeCategory(d); }},
    // A merge that ran through marks the document itself; a failed one is rolled back.
    {32910, "Import Data From a qvd Document", R::Always,
     [](D& d) {
         RunImportGuarded(d, [&] {
             ImportDocumentData(d, 0);
             return 1;
         }, 0);
     }},
    // Where the documents are kept: settings of the main window.
    {32897, "Change File Storage Location", R::Lock,
     [](D&) {
         if (CMainFrameSettings* frame = InstalledMainFrameSettings()) frame->ChangeFileStorageLocation();
     }},
    {32898, "Enforce Subdirectory Structure", R::EnforceSubDirs,
     [](D&) {
         if (CMainFrameSettings* frame = InstalledMainFrameSettings()) frame->ToggleEnforceSubDirs();
     }},
    // Cruise Type Conversions.
    {kToDoublePointCommand, "Change to Double Point Sample", R::PointCruise,
     [](D& d) { ConvertToDoublePointSample(d); }},
    {kToPlotSampleCommand, "Change to Plot Sample", R::PointCruiseOfPlots, [](D& d) { ChangeSamplingMethod(d, 0); }},
    {kToPointSampleCommand, "Change to Point Sample", R::PlotCruiseOfPlots, [](D& d) { ChangeSamplingMethod(d, 1); }},
    {kToSinglePlotCruiseCommand, "Convert to single plot cruise (100% tally)", R::Always,
     [](D& d) { ConvertToSinglePlotCruise(d); }},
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
    case UpdateRule::UnlockedWithoutPlots:
        ui.Enable(SettingsLocked == 0 && doc.PlotCount == 0);
        if (SettingsLocked != 0)
            ui.SetReason(kGreyedWhileLocked);
        else if (doc.PlotCount != 0)
            ui.SetReason(kDesignerGreyedWithPlots);
        break;
    case UpdateRule::CustomStrata: ui.Enable(doc.CustomStratumFieldsDefined != 0); break;
    case UpdateRule::CheckPlotInfoPrompt: ui.SetCheck(EntrySettingValue(EntryToggle::PlotInfoPrompt)); break;
    case UpdateRule::CheckLastStratumFill: ui.SetCheck(EntrySettingValue(EntryToggle::LastStratumFill)); break;
    case UpdateRule::CheckLastPlotIdFill: ui.SetCheck(EntrySettingValue(EntryToggle::LastPlotIdFill)); break;
    case UpdateRule::RemoveItem: ui.Remove(); break;
    case UpdateRule::AuditPlots: ui.Enable(doc.PlotCount != 0 && doc.AlternateMeasurement > 1); break;
    case UpdateRule::MeasurementSplit:
        ui.Enable(doc.AlternateMeasurement == 1 || (doc.RecordTypesInUse != 0 && doc.AlternateMeasurement <= 1));
        break;
    case UpdateRule::AuditCruise: ui.Enable(doc.AlternateMeasurement == 2); break;
    case UpdateRule::EnforceSubDirs:
        ui.Enable(SettingsLocked == 0);
        ui.SetCheck(InforceSubDirs != 0 ? 1 : 0);
        break;
    case UpdateRule::PointCruise: ui.Enable(doc.CruiseType == CruiseTypePoint); break;
    case UpdateRule::PointCruiseOfPlots:
        ui.Enable(doc.CruiseType == CruiseTypePoint && doc.EntryFormLayout != doc.OnePlotFormLayout);
        break;
    case UpdateRule::PlotCruiseOfPlots:
        ui.Enable(doc.CruiseType == CruiseTypePlot && doc.EntryFormLayout != doc.OnePlotFormLayout);
        break;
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
