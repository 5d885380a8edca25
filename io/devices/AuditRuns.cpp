#include "io/devices/AuditRuns.h"

#include <vector>

#include "core/PluginRecords.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/ModuleBindings.h"
#include "io/writers/RecordInitialisers.h"

namespace {

constexpr int kAuditCruise = 2;
constexpr int kOrdinaryCruise = 0;

// Loads path into the document; true when it loaded (the document then
// carries that path name only where the caller sets it).
bool Load(CQuorvelDoc& doc, const std::string& path) { return doc.LoadDocumentChecked(path, 1) == 1; }

void BackToStart(CQuorvelDoc& doc, const std::string& start) {
    Load(doc, start);
    doc.SetPathName(start);
}

// The blind audit's stages; returns when the run ends at any of them.
void RunBlindAudit(CQuorvelDoc& doc, const std::string& start, int kind, const AuditRunHost& host) {
    std::string original = start, auditor = AuditorPathFor(start);
    if (!host.blindAuditPaths || !host.blindAuditPaths(original, auditor)) return;
    if (MainFrameSettings != nullptr)
        MainFrameSettings->RawDataExportDll =
            kind == StandardBlindAudit ? MainFrameSettings->StdBlindAudit : MainFrameSettings->CusBlindAudit;

    AuditStage = 2;
    if (!Load(doc, auditor)) return;
    if (doc.AlternateMeasurement != kOrdinaryCruise) {
        QuietMessageBox(auditor + " is not a blind adudit qvd.");
        BackToStart(doc, start);
        return;
    }
    doc.SetPathName(auditor);
    ExportRawDataToDll(doc, host.exportHost);

    AuditStage = 3;
    const bool loaded = Load(doc, original);
    if (loaded && doc.AlternateMeasurement == kOrdinaryCruise) {
        doc.SetPathName(original);
        ExportRawDataToDll(doc, host.exportHost);
        return;
    }
    if (loaded) QuietMessageBox(original + " is not a blind adudit qvd.");
    // The module hears that the comparison is abandoned, then lets go.
    AuditStage = 999;
    ExportRawDataToDll(doc, host.exportHost);
    BackToStart(doc, start);
}

}  // namespace

std::string AuditorPathFor(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "_Audit";
    return path.substr(0, dot) + "_Audit" + path.substr(dot);
}

void RunAuditCommand(CQuorvelDoc& doc, int kind, const AuditRunHost& host) {
    const std::string start = doc.GetPathName();
    if (start.empty()) {
        QuietMessageBox(kAuditNoDocument);
        return;
    }
    const bool blind = kind == StandardBlindAudit || kind == CustomBlindAudit;
    if (!blind && doc.AlternateMeasurement != kAuditCruise) {
        QuietMessageBox(kAuditNotRegular);
        return;
    }
    if (blind && doc.AlternateMeasurement != kOrdinaryCruise) {
        QuietMessageBox(kAuditNotBlind);
        return;
    }
    const RawDataExportHost& view = host.exportHost;
    if (view.requireDbhPrecision) view.requireDbhPrecision();
    if (view.requireSavedDocument && !view.requireSavedDocument()) return;
    if (view.requireDbhPrecision) view.requireDbhPrecision();
    // The blind audit replaces the open document: its unsaved edits would be lost.
    if (blind && doc.IsModified()) {
        if (QuietMessageBox(kAuditSaveFirst, MB_YESNO) != IDYES) return;
        doc.OnFileSave();
        if (doc.IsModified()) return;
    }

    const std::string keptModule = MainFrameSettings != nullptr ? MainFrameSettings->RawDataExportDll : "";
    // A regular audit has no agreed hand-over to its module yet: the checks
    // above are all it does.
    if (blind) RunBlindAudit(doc, start, kind, host);
    AuditStage = 0;
    if (MainFrameSettings != nullptr) MainFrameSettings->RawDataExportDll = keptModule;
}

bool CustomGeneralProcedureAvailable() {
    return CustomProcedureModule.QVCustomProcedure != nullptr && CustomProcedureModule.QVCustomProcedureID != nullptr;
}

int RunCustomGeneralProcedure(CQuorvelDoc& doc) {
    if (!CustomGeneralProcedureAvailable()) return -1;
    const std::string root = DocumentRoot;
    const std::string folder(doc.BaseFolder.data());
    if (CustomProcedureModule.QVCustomProcedureID(-1, doc.SpecialConvention, folder.c_str(), root.c_str()) != 0)
        return -1;
    std::vector<QvString> names;
    for (const std::string& name : doc.StratumNames) names.push_back(QvString{name.c_str()});
    const std::vector<double> areas(doc.StratumAreas.begin(), doc.StratumAreas.end());
    QvTextList nameList{names.data(), static_cast<std::int64_t>(names.size())};
    QvValueList areaList{areas.data(), static_cast<std::int64_t>(areas.size())};
    PointerPair input{&nameList, &areaList};
    PointerPair output;
    ClearPointerPair(&output);
    const int result = CustomProcedureModule.QVCustomProcedure(-1, doc.SpecialConvention, &input, &output);
    if (result != 1) return result;
    const auto texts = [](const void* list) {
        std::vector<std::string> out;
        const auto* l = static_cast<const QvTextList*>(list);
        for (std::int64_t i = 0; l != nullptr && l->Items != nullptr && i < l->Count; ++i)
            out.push_back(l->Items[i].Text != nullptr ? l->Items[i].Text : "");
        return out;
    };
    std::vector<std::string> to = texts(output.first), from = texts(output.second);
    doc.RenamePlotFieldsByList(from, to);
    return result;
}
