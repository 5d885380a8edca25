// "Set Measurement System".
#include <algorithm>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/settings/MainFrameSettings.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/StratifyOptions.h"
#include "platform/SettingsStore.h"

namespace {

// The report volume rows of English units, and every other known row.
constexpr std::uint32_t kKeepWithoutEnglishRows = 0x1C3BFu;

// The option strings that exist in an English and a metric form.
void ReloadUnitOptionStrings(CMainFrameSettings* frame) {
    LoadStratifyOptions();
    if (frame != nullptr) frame->LoadLogAverageOptions();
}

}  // namespace

int SetMeasurementSystem(CQuorvelDoc& doc) {
    auto& factory = OptionDialogs().CMeasurementsystemDlg;
    if (!factory) return 0;
    CMainFrameSettings* frame = InstalledMainFrameSettings();
    std::unique_ptr<IMeasurementSystemDlg> dialog = factory();
    IMeasurementSystemDlg& d = *dialog;
    // Only a new, empty, unsaved document can change its measurement system.
    d.metricSwitchEnabled = doc.GetPathName().empty() && doc.PlotCount == 0 ? 1 : 0;
    d.country = doc.CountryCode;
    d.metric = MeasurementSystem;
    d.suppressEnglishVUs = doc.SuppressEnglishVolumeUnits;
    d.heightsInDm = MeterOrDM;
    d.logsToFeetMetric = frame != nullptr && frame->LogsToFeetMetric > 0 ? frame->LogsToFeetMetric / 10 : 0;
    const int oldMetric = MeasurementSystem;
    const int oldCountry = doc.CountryCode;
    const int result = d.DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    // The plain profile write: the user's profile in every run mode.
    CSettingsStore store(SettingsScope::User);
    const int suppress = d.suppressEnglishVUs != 0 ? 1 : 0;
    doc.SuppressEnglishVolumeUnits = suppress;
    ::SuppressEnglishVUs = suppress;
    if (frame != nullptr) {
        frame->SuppressEnglishVUs = suppress;
        frame->LogsToFeetMetric = static_cast<std::int16_t>(std::min(d.logsToFeetMetric, 100u) * 10);
        store.WriteInt("Options", "LogsToFeetMetric", frame->LogsToFeetMetric);
    }
    ReloadUnitOptionStrings(frame);
    if (suppress == 1)
        doc.SuppressionWord |= kUsVolumeUnitRows;
    else
        doc.SuppressionWord &= kKeepWithoutEnglishRows;
    store.WriteInt("Options", "SuppressEnglishVUs", suppress);

    const int metric = d.metric != 0 ? 1 : 0;
    const bool reset = metric != oldMetric || d.country != oldCountry;
    if (reset && QuietMessageBox(kMsgConfirmMeasurementSystemChange, MB_YESNO, IDYES) != static_cast<int>(IDYES))
        return result;

    MeasurementSystem = metric;
    doc.CountryCode = d.country;
    ::CountryCode = d.country;
    MeterOrDM = d.heightsInDm != 0 ? 1 : 0;
    store.WriteInt("Options", "MeterOrDM", MeterOrDM);
    store.WriteInt("Options", "MeasureSystem", MeasurementSystem);
    // The document's units tag follows a change of system; an OK that keeps
    // the system leaves the tag the document was entered under.
    if (metric != oldMetric) doc.FileKindTag = metric == 1 ? kTagEZME : kTagEZEN;
    if (frame != nullptr && frame->hooks.showMeasurementSystem) frame->hooks.showMeasurementSystem();
    if (reset) {
        doc.ResetDocumentDefaults(1);
        doc.CountryCode = d.country;
        // The reset document is a new one: a later Save must not replace the
        // saved cruise it came from.
        doc.SetPathName("");
        doc.SetTitle("");
    }
    ReloadUnitOptionStrings(frame);
    doc.SetModifiedFlag();
    return result;
}
