// "Misc. Computation Options": the document's computation conventions and
// four program settings through the advanced computation settings dialog.
#include "core/QuietMessageBox.h"
#include "core/CruiseCodes.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"

int EditMiscComputationOptions(CQuorvelDoc& doc) {
    auto& factory = OptionDialogs().CAdavncedComputations;
    if (!factory) return 0;
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    std::unique_ptr<IAdavncedComputations> dialog = factory();
    ApplyConvention8Settings(doc, 1);
    IAdavncedComputations& d = *dialog;
    d.plotCount = doc.PlotCount;
    d.userInterface = f.UserInterface;
    d.specialConvention = doc.SpecialConvention;
    d.logsToFeet = f.LogsToFeet / 10.0;
    d.useTotalBaInDoubleSampleRegressions = doc.UseTotalBaForDoubleSampling;
    d.oddDbhClassLowerBound = static_cast<std::int8_t>(doc.OddDbhClassLowerBound);
    d.evenDbhClassLowerBound = static_cast<std::int8_t>(doc.EvenDbhClassLowerBound);
    d.autoCIDlgs = f.AutoCIDlgs;
    d.useHmAsTotalHeight = doc.UseHmForHtIfTop0;
    d.useSouthernDoyle = doc.SouthernDoyle;
    d.trimDisposition = doc.SawlogTrimDisposition;
    d.noMarginalTotalAdjustment = doc.NoMarginalTotalAdjustment;
    d.boltLength = doc.CubicBoltLength;
    d.cubicRule = doc.CubicVolumeRule;
    d.boardFootRule = doc.BoardFootRule;
    d.scribnerApproximation = doc.ScribnerApproximation;
    d.maxLogs = f.MaxLogs;
    d.plotIdCase = doc.PlotIdCase;
    d.stratumCase = doc.StratumIdCase;
    d.heightsAboveStump = doc.DefaultHeightsAreAboveStump;
    d.redirectShortSawlog = doc.RedirectShortSawlogToPulpwood;
    const int result = d.DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    doc.SetModifiedFlag();
    if (d.plotIdCase != doc.PlotIdCase || d.stratumCase != doc.StratumIdCase)
        QuietMessageBox(kMsgRestartForCaseRules, MB_OK);
    doc.SpecialConvention = static_cast<std::uint8_t>(d.specialConvention);
    doc.UseTotalBaForDoubleSampling = d.useTotalBaInDoubleSampleRegressions;
    doc.OddDbhClassLowerBound = static_cast<std::uint8_t>(d.oddDbhClassLowerBound);
    doc.EvenDbhClassLowerBound = static_cast<std::uint8_t>(d.evenDbhClassLowerBound);
    doc.UseHmForHtIfTop0 = static_cast<std::uint16_t>(d.useHmAsTotalHeight);
    doc.SouthernDoyle = static_cast<std::uint16_t>(d.useSouthernDoyle);
    doc.SawlogTrimDisposition = static_cast<std::uint16_t>(d.trimDisposition);
    doc.NoMarginalTotalAdjustment = static_cast<std::int16_t>(d.noMarginalTotalAdjustment);
    doc.CubicBoltLength = d.boltLength;
    doc.CubicVolumeRule = static_cast<std::int16_t>(d.cubicRule);
    doc.BoardFootRule = static_cast<std::int16_t>(d.boardFootRule);
    doc.ScribnerApproximation = static_cast<std::int16_t>(d.scribnerApproximation);
    doc.PlotIdCase = static_cast<std::int16_t>(d.plotIdCase);
    doc.StratumIdCase = static_cast<std::int16_t>(d.stratumCase);
    doc.DefaultHeightsAreAboveStump = static_cast<std::uint8_t>(d.heightsAboveStump);
    doc.RedirectShortSawlogToPulpwood = static_cast<std::int16_t>(d.redirectShortSawlog);
    if (doc.SpecialConvention == SpecialConvention4) doc.LogsToFeetEnabled = 0;
    if (doc.UseTotalBaForDoubleSampling == 1 && doc.CruiseType == CruiseTypeDoublePoint) doc.UseSeparatePwPlot = 0;

    f.UserInterface = d.userInterface;
    f.LogsToFeet = LogsToFeetSetting(d.logsToFeet);
    f.AutoCIDlgs = d.autoCIDlgs;
    f.MaxLogs = static_cast<std::int16_t>(d.maxLogs);
    CSettingsStore store(SettingsScope::User);
    store.WriteInt("Window size", "UserInterface", f.UserInterface);
    store.WriteInt("Options", "LogsToFeet", f.LogsToFeet);
    store.WriteInt("Options", "AutoCIDlgs", f.AutoCIDlgs);
    store.WriteInt("Options", "MaxLogs", f.MaxLogs);
    return result;
}
