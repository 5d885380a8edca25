// The report settings, required standard fields and security report
// commands: values copied into their dialogs and back after OK.
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CustomDialogs.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/ReportOptionCopies.h"
#include "platform/Secrets.h"
#include "platform/SettingsStore.h"

int CQuorvelDoc::EditReportOptions() {
    auto& factory = OptionDialogs().CNewOutDlg;
    if (!factory) return 0;
    // Without a main window the display settings are those of a new one.
    MainFrameDocumentSettings fallback;
    MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : fallback;
    const std::int32_t densityBefore = f.DispCharPerInch;
    std::unique_ptr<INewOutDlg> dialog = factory();
    INewOutDlg& d = *dialog;
    CopyReportOptionsIn(*this, f, d);
    d.printHeightRegressionCoefficients = PrintHeightRegressionCoefficients;
    d.logLengthClassWidth = LogLengthClassWidth;
    d.reportHalfLogLengths = ReportHalfLogLengths;
    d.printLogDistributionTable = PrintLogDistributionTable;
    const int result = d.DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    CopyReportOptionsBack(d, *this, f);
    PrintHeightRegressionCoefficients = static_cast<std::int16_t>(d.printHeightRegressionCoefficients);
    LogLengthClassWidth = d.logLengthClassWidth;
    ReportHalfLogLengths = static_cast<std::uint8_t>(d.reportHalfLogLengths);
    PrintLogDistributionTable = static_cast<std::uint8_t>(d.printLogDistributionTable);
    SetModifiedFlag();

    // The application's own profile writes: the user's profile in every run mode.
    CSettingsStore store(SettingsScope::User);
    store.WriteInt("Window size", "DispCharPerInch", f.DispCharPerInch);
    const struct {
        const char* name;
        int value;
    } options[] = {{"ErrorSuppression", f.ErrorSuppression},         {"SampErrorSuppression", f.SampErrorSuppression},
                   {"EmptyDbhClsSuppression", f.EmptyDbhClsSuppression}, {"MerSpecSuppression", f.MerSpecSuppression},
                   {"SampSizeSuppression", f.SampSizeSuppression},   {"RawStatsSuppression", f.RawStatsSuppression},
                   {"ExecSumSuppression", f.ExecSumSuppression},     {"OnePageExecSum", f.OnePageExecSum}};
    for (const auto& o : options) store.WriteInt("Options", o.name, o.value);
    if (f.DispCharPerInch != densityBefore && OutputViewDensityChanged) OutputViewDensityChanged();
    return result;
}

int CQuorvelDoc::EditRequiredFields() {
    auto& factory = CustomDialogs().CSetRequiredFields;
    if (!factory) return 0;
    std::unique_ptr<ISetRequiredFields> dialog = factory();
    dialog->requiredMask = static_cast<std::uint32_t>(RequiredInputFields);
    dialog->tractLabels = &TractFieldLabels;
    dialog->plotLabels = &PlotFieldLabels;
    const int result = dialog->DoModal();
    if (result != static_cast<int>(IDOK)) return result;
    RequiredInputFields = static_cast<std::int32_t>(dialog->requiredMask);
    SetModifiedFlag();
    return result;
}

int CQuorvelDoc::ShowSecurityReport() {
    auto& prompt = OptionDialogs().CLockUnlock;
    auto& report = CustomDialogs().CSecurityReportDlg;
    if (!prompt || !report) return 0;
    std::unique_ptr<ILockPasswordPrompt> lock = prompt();
    if (lock->DoModal() != static_cast<int>(IDOK)) return 0;
    // The lock password is kept as a digest (an old one may still be in
    // the clear); a wrong password ends the command without a word.
    const std::string& typed = lock->password;
    const bool match =
        MatchesKeptPassword(MainFrameSettings != nullptr ? MainFrameSettings->LockPW : std::string(), typed);
    if (!match) return 0;
    std::unique_ptr<ISecurityReportDlg> dialog = report();
    dialog->documentRoot = DocumentRoot;
    dialog->plotCount = static_cast<int>(PlotCount);
    // Plots are read from this document, whichever document is active.
    dialog->readPlot = [this](int plot) {
        if (plot >= 0) ReadPlotHeader(static_cast<std::uint32_t>(plot));
    };
    dialog->plotId = &PlotId;
    dialog->status = &PlotStatus;
    dialog->timeOnPlot = &TimeOnPlot;
    dialog->gpsVisitType = &GpsVisitType;
    dialog->cruiser = &CruiserId;
    return dialog->DoModal();
}
