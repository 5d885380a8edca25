#include "io/devices/PackageSettings.h"

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/settings/MainFrameSettings.h"
#include "io/devices/PCRegSettings.h"
#include "platform/SettingsStore.h"

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kWindow = "Window size";
// The longest text a restore shows on one line of its question.
constexpr std::size_t kShownTextChars = 60;

const char* ProductLabel(const std::string& product) {
    return EqualsNoCase(product, kDeviceProfile) ? "Device program: " : "";
}

std::string ShownText(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, kShownTextChars)) out += static_cast<unsigned char>(c) < 32 ? '?' : c;
    if (text.size() > kShownTextChars) out += "...";
    return "\"" + out + "\"";
}

}  // namespace

const std::vector<PackageSetting>& PackageSettings() {
    static const std::vector<PackageSetting> list = {
        // Measurement system and log lengths.
        {kOptions, "MeasureSystem", true, 0, 1},
        {kOptions, "MeterOrDM", true, 0, 1},
        {kOptions, "SuppressEnglishVUs", true, 0, 1},
        {kOptions, "LogsToFeet", true, 1, 9999},
        {kOptions, "LogsToFeetMetric", true, 0, 9999},
        {kOptions, "MaxLogs", true, 1, 350},
        // Report output switches.
        {kOptions, "ErrorSuppression", true, 0, 1},
        {kOptions, "SampErrorSuppression", true, 0, 1},
        {kOptions, "EmptyDbhClsSuppression", true, 0, 1},
        {kOptions, "MerSpecSuppression", true, 0, 1},
        {kOptions, "SampSizeSuppression", true, 0, 1},
        {kOptions, "RawStatsSuppression", true, 0, 1},
        {kOptions, "ExecSumSuppression", true, 0, 1},
        {kOptions, "OnePageExecSum", true, 0, 1},
        // Data entry, grading and backup.
        {kOptions, "PlotInfoPrompt", true, 0, 1},
        {kOptions, "LastStrataFill", true, 0, 1},
        {kOptions, "LastPlotIDFill", true, 0, 1},
        {kOptions, "LastStrataName", false},
        {kOptions, "LastPlotIDName", false},
        {kOptions, "AtPlotSaveBackup", true, 0, 1},
        {kOptions, "TimedBackup", true, 0, 1},
        {kOptions, "TimedBackupInterval", true, 1, 1440},
        {kOptions, "AutoCIDlgs", true, 0, 1},
        {kOptions, "QuickGrade", false},
        {kWindow, "ShowPrdDL", true, 0, 1},
        // Paper tally.
        {kOptions, "PaperTallyOnEdit", true, 0, 1},
        {kOptions, "PaperTallyOnNew", true, 0, 1},
        {kOptions, "PaperTallyClassWidth", true, 1, 5},
        {kOptions, "PTS", false},
        // Data-entry column display and sampling cycles.
        {kOptions, "QVColumnOrder", false},
        {kOptions, "QVColumns", true},
        {kOptions, "QVColumns2", true},
        {kOptions, "QVSCColumnOrder", false},
        {kOptions, "QVSCColumns", true},
        {kOptions, "QVSCColumns2", true},
        {kOptions, "QVColumnOrderSMPCYL", false},
        {kOptions, "QVColumnsSMPCYL", true},
        {kOptions, "QVColumnsSMPCYL2", true},
        {kOptions, "QVColumnOrderDBLCYL", false},
        {kOptions, "QVColumnsDBLCYL", true},
        {kOptions, "QVColumnsDBLCYL2", true},
        {kOptions, "QVSMPCYL", true},
        {kOptions, "QVDBLCYL", true},
        {kOptions, "QVDoSMPCYL", true, 0, 1},
        {kOptions, "QVDoDBLCYL", true, 0, 1},
        {kOptions, "FxColsRC", true, 0, 3},
        {kOptions, "FxColsSC", true, 0, 3},
        {kOptions, "RegVer", true, 0, 1},
        // Computation options.
        {kOptions, "CreateLogAveFile", true, 0, 1},
        {kOptions, "LogAverageOptions", false},
        {kOptions, "LogAverageOptionsMetric", false},
        {kOptions, "StratifyOptions", false},
        {kOptions, "StratifyOptionsMetric", false},
    };
    return list;
}

bool IsRestorablePackageSetting(const RegScriptEntry& entry) {
    if (!EqualsNoCase(entry.product, CSettingsStore::kDefaultProfile) && !EqualsNoCase(entry.product, kDeviceProfile))
        return false;
    const bool number = entry.kind == RegScriptEntry::Kind::Number;
    if (!number && entry.kind != RegScriptEntry::Kind::Text) return false;
    if (!number && (entry.text.size() > kPCRegMaxTextChars || entry.text.find('\0') != std::string::npos))
        return false;
    for (const PackageSetting& s : PackageSettings()) {
        if (!EqualsNoCase(entry.section, s.section) || !EqualsNoCase(entry.name, s.name)) continue;
        // A text that looks like a number travels as one; a number never as a text.
        if (!number) return !s.number;
        const std::int64_t value = static_cast<std::int32_t>(entry.number);
        return value >= s.minimum && value <= s.maximum;
    }
    return false;
}

PackageSettingsRestore PlanPackageSettingsRestore(const RegScript& script) {
    PackageSettingsRestore plan;
    for (const RegScriptEntry& e : script.entries) {
        if (IsRestorablePackageSetting(e))
            plan.restored.push_back(e);
        else
            ++plan.refused;
    }
    plan.refused += script.skipped;
    return plan;
}

std::string PackageSettingsPrompt(const PackageSettingsRestore& plan) {
    std::string text = "Restore these settings from the package?\n";
    for (const RegScriptEntry& e : plan.restored) {
        text += "\n" + std::string(ProductLabel(e.product)) + e.section + "\\" + e.name + " = ";
        text += e.kind == RegScriptEntry::Kind::Number ? std::to_string(static_cast<std::int32_t>(e.number))
                                                       : ShownText(e.text);
    }
    if (plan.refused > 0)
        text += "\n\n" + std::to_string(plan.refused) +
                " other entries of the package (programs, command lines, module paths, servers, folders, "
                "the settings lock and the like) are not restored.";
    return text;
}

int RestorePackageSettings(const std::string& scriptPath, CSettingsStore& store) {
    RegScript script;
    std::string error;
    if (!ParseRegScriptFile(scriptPath, script, &error)) {
        QuietMessageBox("The package's settings could not be read.\n" + error, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const PackageSettingsRestore plan = PlanPackageSettingsRestore(script);
    if (plan.restored.empty()) {
        QuietMessageBox("The package holds no settings that can be restored.", MB_OK);
        return 0;
    }
    // An unattended run answers No: nothing is restored without a person's Yes.
    const int answer = QuietMessageBox(PackageSettingsPrompt(plan), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO);
    if (answer != static_cast<int>(IDYES)) return 0;
    const RegScript restored{plan.restored, 0};
    int applied = 0;
    if (!store.ApplyRegScript(restored, {}, &error, &applied)) {
        QuietMessageBox("The package's settings could not be restored.\n" + error, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (CMainFrameSettings* frame = InstalledMainFrameSettings()) {
        std::vector<std::string> names;
        for (const RegScriptEntry& e : plan.restored)
            if (EqualsNoCase(e.product, CSettingsStore::kDefaultProfile)) names.push_back(e.name);
        frame->ReloadValues(names);
    }
    return applied;
}
