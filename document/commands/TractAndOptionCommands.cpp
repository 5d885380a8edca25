// Tract information, the output/display/compute options, the entry form
// tally settings, the stratification options and the profile function manager.
#include <algorithm>

#include "core/ProgramGlobals.h"
#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/dialogs/EntryDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/ReportOptionCopies.h"
#include "platform/SettingsStore.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr unsigned kReplaceOidWithName = 0x2;  // bit 1 of SplitOptions
constexpr const char* kProfilesPlaced =
    "Your modified user defined profile fuctions have\nbeen placed at the end of the profile function list\n"
    "in the Species Codes and Associations dialog, and\nare ready for use.";

// The special convention of the tally tables: stand tables and the paper
// tally go by two-unit dbh classes.
constexpr int kTwoInchTallyConvention = 8;

}  // namespace

// Under special convention 8 the stand table dbh class width is "Two" and,
// with the flag 1, the paper tally class width is 2.
void ApplyConvention8Settings(CQuorvelDoc& doc, int flag) {
    if (doc.SpecialConvention != kTwoInchTallyConvention) return;
    doc.DbhClassWidthIndex = 1;
    if (flag == 1 && MainFrameSettings != nullptr) MainFrameSettings->PaperTallyClassWidth = 2;
}

int CQuorvelDoc::EditTractInformation(int previous) {
    auto& factory = CruiseDialogs().CTractDlg;
    if (!factory) return 0;
    std::unique_ptr<ITractDlg> dialog = factory();
    ITractDlg& d = *dialog;
    const bool prev = previous == 1;
    d.document = this;
    d.previous = prev ? 1 : 0;
    d.landArea = prev ? TractAreaAlt : TractArea;
    d.date = prev ? CruiseDateAlt : CruiseDate;
    d.cruiser = prev ? CruisersAlt : Cruisers;
    d.name = prev ? TractIdAlt : TractId;
    d.location = prev ? TractLocationAlt : TractLocation;
    d.owner = prev ? TractOwnersAlt : TractOwners;
    d.otherInfo = prev ? OtherTractInfoAlt : OtherTractInfo;
    d.templateId = DescriptorDataFormat;
    d.stringOid1 = StringOid1;
    d.stringOid2 = StringOid2;
    d.integerOid1 = PlotEntryOption1;
    d.integerOid2 = PlotEntryOption2;
    d.replaceOidWithName = (SplitOptions & kReplaceOidWithName) != 0 ? 1 : 0;
    d.requiredFields = RequiredInputFields;
    d.fieldCaptions = TractFieldLabels;
    d.customTractFieldCount = CustomTractFieldsDefined;
    d.autoCustomDialogs = MainFrameSettings != nullptr ? MainFrameSettings->AutoCIDlgs : 0;
    d.specialConvention = SpecialConvention;
    d.alternateMeasurementMode = AlternateMeasurement;
    // The custom tract values are edited in the document while the dialog
    // is up: its OK keeps them (and marks the document below), its Cancel
    // takes them back. The stratum land areas its button edits are stored,
    // and marked, by their own command.
    const auto customTexts = CustomTractTexts;
    const auto customValues = CustomTractValues;
    const auto customBytes = CustomTractBytes;
    const int result = d.DoModal();
    if (result != kIdOk) {
        if (!prev) {
            CustomTractTexts = customTexts;
            CustomTractValues = customValues;
            CustomTractBytes = customBytes;
        }
        return result;
    }
    SetModifiedFlag();
    if (prev) return result;
    CruiseDate = d.date;
    Cruisers = d.cruiser;
    TractArea = d.landArea;
    OtherTractInfo = d.otherInfo;
    TractLocation = d.location;
    TractId = d.name;
    TractOwners = d.owner;
    StringOid1 = d.stringOid1;
    StringOid2 = d.stringOid2;
    PlotEntryOption1 = d.integerOid1;
    PlotEntryOption2 = d.integerOid2;
    DescriptorDataFormat = d.templateId;
    SplitOptions = static_cast<std::uint16_t>(d.replaceOidWithName != 0 ? (SplitOptions | kReplaceOidWithName)
                                                                         : (SplitOptions & ~kReplaceOidWithName));
    return result;
}

int CQuorvelDoc::EditOutputOptions() {
    auto& factory = OptionDialogs().COutDlg;
    if (!factory) return 0;
    // Without a main window the display settings are those of a new one.
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    const std::int32_t densityBefore = f.DispCharPerInch;
    std::unique_ptr<IOutDlg> dialog = factory();
    ApplyConvention8Settings(*this, 1);
    IOutDlg& d = *dialog;
    d.plotRecordCount = PlotCount;
    CopyReportOptionsIn(*this, f, d);
    d.merchHeightsAboveStump = DefaultHeightsAreAboveStump;
    d.trimHandling = SawlogTrimDisposition;
    d.noMarginalTotalAdjustment = NoMarginalTotalAdjustment;
    d.useSouthernDoyle = SouthernDoyle;
    d.useHmAsTotalHeight = UseHmForHtIfTop0;
    d.useTotalBaInDoubleSampleRegressions = UseTotalBaForDoubleSampling;
    d.specialConvention = SpecialConvention;
    d.oddDbhClassLowerBound = static_cast<std::int8_t>(OddDbhClassLowerBound);
    d.evenDbhClassLowerBound = static_cast<std::int8_t>(EvenDbhClassLowerBound);
    d.userInterface = f.UserInterface;
    d.paperTallyOnEdit = f.PaperTallyOnEdit;
    d.paperTallyOnNew = f.PaperTallyOnNew;
    d.paperTallyClassWidthIndex = f.PaperTallyClassWidth - 1;
    d.logsToFeet = f.LogsToFeet / 10.0;
    d.autoCIDlgs = f.AutoCIDlgs;
    const int result = d.DoModal();
    if (result != kIdOk) return result;

    SetModifiedFlag();
    CopyReportOptionsBack(d, *this, f);
    DefaultHeightsAreAboveStump = static_cast<std::uint8_t>(d.merchHeightsAboveStump);
    SawlogTrimDisposition = static_cast<std::uint16_t>(d.trimHandling);
    NoMarginalTotalAdjustment = static_cast<std::int16_t>(d.noMarginalTotalAdjustment);
    SouthernDoyle = static_cast<std::uint16_t>(d.useSouthernDoyle);
    UseHmForHtIfTop0 = static_cast<std::uint16_t>(d.useHmAsTotalHeight);
    UseTotalBaForDoubleSampling = d.useTotalBaInDoubleSampleRegressions;
    SpecialConvention = static_cast<std::uint8_t>(d.specialConvention);
    OddDbhClassLowerBound = static_cast<std::uint8_t>(d.oddDbhClassLowerBound);
    EvenDbhClassLowerBound = static_cast<std::uint8_t>(d.evenDbhClassLowerBound);
    if (SpecialConvention == SpecialConvention4) LogsToFeetEnabled = 0;
    if (UseTotalBaForDoubleSampling == 1 && CruiseType == CruiseTypeDoublePoint) UseSeparatePwPlot = 0;

    f.UserInterface = d.userInterface;
    f.PaperTallyOnEdit = d.paperTallyOnEdit;
    f.PaperTallyOnNew = d.paperTallyOnNew;
    f.PaperTallyClassWidth = d.paperTallyClassWidthIndex + 1;
    f.LogsToFeet = LogsToFeetSetting(d.logsToFeet);
    f.AutoCIDlgs = d.autoCIDlgs;
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    const struct {
        const char* section;
        const char* name;
        int value;
    } written[] = {
        {"Window size", "DispCharPerInch", f.DispCharPerInch},
        {"Window size", "UserInterface", f.UserInterface},
        {"Options", "ErrorSuppression", f.ErrorSuppression},
        {"Options", "SampErrorSuppression", f.SampErrorSuppression},
        {"Options", "EmptyDbhClsSuppression", f.EmptyDbhClsSuppression},
        {"Options", "MerSpecSuppression", f.MerSpecSuppression},
        {"Options", "SampSizeSuppression", f.SampSizeSuppression},
        {"Options", "RawStatsSuppression", f.RawStatsSuppression},
        {"Options", "ExecSumSuppression", f.ExecSumSuppression},
        {"Options", "OnePageExecSum", f.OnePageExecSum},
        {"Options", "PaperTallyOnEdit", f.PaperTallyOnEdit},
        {"Options", "PaperTallyOnNew", f.PaperTallyOnNew},
        {"Options", "PaperTallyClassWidth", f.PaperTallyClassWidth},
        {"Options", "LogsToFeet", f.LogsToFeet},
        {"Options", "AutoCIDlgs", f.AutoCIDlgs},
    };
    for (const auto& w : written) store.WriteInt(w.section, w.name, w.value);
    if (f.DispCharPerInch != densityBefore && OutputViewDensityChanged) OutputViewDensityChanged();
    return result;
}

int CQuorvelDoc::EditEntryFormTallySettings() {
    auto& factory = EntryDialogs().CPaperTallySettingsAll;
    if (!factory || MainFrameSettings == nullptr) return 0;
    MainFrameDocumentSettings& f = *MainFrameSettings;
    std::unique_ptr<IPaperTallySettingsAll> dialog = factory();
    dialog->plotEdit = f.PaperTallyOnEdit;
    dialog->newPlot = f.PaperTallyOnNew;
    dialog->classWidthIndex = f.PaperTallyClassWidth - 1;
    const int result = dialog->DoModal();
    if (result != kIdOk) return result;
    SetModifiedFlag();
    f.PaperTallyOnEdit = dialog->plotEdit;
    f.PaperTallyOnNew = dialog->newPlot;
    // The list offers widths 1 to 5 only.
    f.PaperTallyClassWidth = std::clamp(dialog->classWidthIndex, 0, 4) + 1;
    // The plain profile write: the user's profile in every run mode.
    CSettingsStore store(SettingsScope::User);
    store.WriteInt("Options", "PaperTallyOnEdit", f.PaperTallyOnEdit);
    store.WriteInt("Options", "PaperTallyOnNew", f.PaperTallyOnNew);
    store.WriteInt("Options", "PaperTallyClassWidth", f.PaperTallyClassWidth);
    return result;
}

int CQuorvelDoc::EditStratifyOptions() {
    auto& factory = OptionDialogs().CStratifyOptions;
    if (!factory) return 0;
    std::unique_ptr<IStratifyOptions> dialog = factory();
    LoadStratifyOptions();
    dialog->options = StratifyOptions;
    const int result = dialog->DoModal();
    if (result != kIdOk) return result;
    // The options are the program's, but the user expects the command to count
    // as a change of the open cruise.
    SetModifiedFlag();
    StratifyOptions = dialog->options;
    SaveStratifyOptions();
    return result;
}

int CQuorvelDoc::ManageProfileFunctions() {
    auto& factory = VolumeDialogs().CEditProfileList;
    if (!factory) return 0;
    std::unique_ptr<IEditProfileList> manager = factory();
    manager->document = this;
    const int result = manager->DoModal();
    LoadProfileStore(*this);
    QuietMessageBox(kProfilesPlaced);
    return result;
}
