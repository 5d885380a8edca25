#include "document/commands/SplitDocuments.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/StringHelpers.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "document/commands/dialogs/CruiseDialogs.h"

std::int32_t SplitBatchMode = 0;

double BatchStratumFileArea(const CQuorvelDoc& doc, const std::string& stratum, bool keepArea, int strataWithPlots) {
    if (keepArea && strataWithPlots <= 1) return doc.TractArea;
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i)
        if (EqualsNoCase(doc.StratumNames[i], stratum) == 1)
            return i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
    return 1.0;
}

namespace {

constexpr const char* kMsgVerifySplitFiles =
    "Please verify that the tract acres, and other cruise parameters are correct for each file created.";

// The list of each split kind: stratum (also crews), plot id, custom column.
std::size_t SplitListOf(int kind) { return kind == 1 ? 1 : kind == 2 ? 2 : 0; }

// The current plot's key in the form the document writer's split filter
// compares, so that the plots counted are exactly the plots written.
std::string CurrentSplitKey(const CQuorvelDoc& doc) {
    if (doc.SplitKind == 1) {
        std::string id = doc.PlotId;
        NormalizeCodeCase(doc.PlotIdCase, id, 1);
        return id;
    }
    if (doc.SplitKind == 2) return doc.GetCustomPlotValueText(doc.SplitCustomField);
    if (doc.SplitByPerson == 1 || doc.SplitByPerson == 2) {
        std::string crew = TrimWhiteSpace(doc.SplitByPerson == 2 ? doc.CruiserIdAlt : doc.CruiserId);
        if (crew.empty()) crew = kUnknownWord;
        return UpperAscii(crew);
    }
    std::string stratum = doc.StratumId;
    NormalizeCodeCase(doc.StratumIdCase, stratum, 1);
    return stratum;
}

// "<value>_<n>.qvd" or "<value>_<n>_<index + 1>.qvd"; a value that cleans to
// nothing is named Unknown2, Unknown3, ... in order.
std::string SplitFileName(const std::string& value, int fileNumber, int index, int& unnamedCount) {
    std::string name = SanitizeFileName(value);
    if (name.empty()) name = std::string(kUnknownWord) + std::to_string(++unnamedCount);
    name += "_" + std::to_string(fileNumber);
    if (index >= 0) name += "_" + std::to_string(index + 1);
    return name + ".qvd";
}

std::string WithoutTrailingSeparator(std::string folder) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

// Runs the split dialog; false when it was cancelled or is not available.
bool AskSplitChoices(CQuorvelDoc& doc, const std::string& baseFolder, std::string& outputFolder) {
    if (!SaveByStratumFactory()) return false;
    std::unique_ptr<ISaveByStratum> dlg = SaveByStratumFactory()();
    dlg->folder = baseFolder;
    dlg->crewSplit = doc.SplitByPerson;
    dlg->replaceTractName = (doc.SplitOptions & 1) != 0 ? 1 : 0;
    dlg->replaceOidText = (doc.SplitOptions & 2) != 0 ? 1 : 0;
    for (std::size_t i = 0; i < doc.CustomPlotFieldNames.size(); ++i) {
        const int type = doc.CustomPlotFieldTypes[i];
        if (doc.CustomPlotFieldInUse[i] == 0 || type < 0 || type > 3 || TrimWhiteSpace(doc.CustomPlotFieldNames[i]).empty())
            continue;
        dlg->customFieldNames.push_back(doc.CustomPlotFieldNames[i]);
        dlg->customFieldIndexes.push_back(static_cast<int>(i));
    }
    if (dlg->DoModal() != static_cast<int>(IDOK)) return false;
    outputFolder = WithoutTrailingSeparator(dlg->folder) + "/";
    doc.SplitKind = dlg->splitChoice;
    doc.SplitAreaRule = dlg->estimateArea;
    doc.SplitCustomField = dlg->customField;
    doc.SplitOptions = static_cast<std::uint16_t>((dlg->replaceOidText != 0 ? 2 : 0) + (dlg->replaceTractName != 0 ? 1 : 0));
    return true;
}

}  // namespace

std::string SanitizeFileName(const std::string& text) {
    static const char kRemoved[] = "\\/:*?\"<>|+@!#%^&={}~`[]$', ";
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (std::strchr(kRemoved, c) == nullptr || c == '\0') out += c;
    return out;
}

bool IsSingleFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::function<std::unique_ptr<ISaveByStratum>()>& SaveByStratumFactory() {
    static std::function<std::unique_ptr<ISaveByStratum>()> factory;
    return factory;
}

void CountSplitValue(std::vector<std::string>& values, std::vector<std::uint32_t>& counts, std::string value) {
    if (value.empty()) value = kUnknownWord;
    counts.resize(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value) {
            ++counts[i];
            return;
        }
    }
    values.push_back(std::move(value));
    counts.push_back(1);
}

void ClearSplitLists(CQuorvelDoc& doc) {
    for (auto& list : doc.SplitValueLists) list.clear();
    for (auto& list : doc.SplitCountLists) list.clear();
}

void ResetSplitLists(CQuorvelDoc& doc) {
    ClearSplitLists(doc);
    for (std::size_t list : {std::size_t(0), std::size_t(1)}) {
        doc.SplitValueLists[list].push_back(kUnknownWord);
        doc.SplitCountLists[list].push_back(0);
    }
}

int SaveSplitByCrew(CQuorvelDoc& doc) {
    SaveSplitDocuments(doc, nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    doc.SplitByPerson = 0;
    return 1;
}

int SaveSplitDocuments(CQuorvelDoc& doc, std::vector<std::string>* paths, int* areaFlag, std::string* folder,
                       std::string* subFolder, std::vector<std::string>* values, int index) {
    const std::uint16_t savedOptions = doc.SplitOptions;
    int mode = SplitBatchMode;
    bool keepArea = false;
    if (mode < 0) {
        mode = -mode;
        SplitBatchMode = mode;
        keepArea = true;
    }
    const bool noEstimate = mode >= 2 && mode <= 4;
    if (mode == 2) keepArea = true;

    DocumentViewCallbacks* view = GetDocumentViewCallbacks();
    if (mode == 0) {
        if (view != nullptr && view->RequireSavedDocument(doc) == 0) return 0;
        if (doc.GetPathName().empty()) return 0;
        if (view != nullptr) view->RequireDbhPrecision(doc);
    } else if (mode < 2 || mode > 4) {
        return 0;
    }

    const std::string baseFolder = WithoutTrailingSeparator(DocumentRoot) + "/Qvd_Docs";
    std::string outputFolder;
    if (mode == 0) {
        if (!AskSplitChoices(doc, baseFolder, outputFolder)) {
            doc.SplitOptions = savedOptions;
            return 0;
        }
    } else {
        std::string sub;
        if (mode == 2) {
            // Instances share the document root: each empties only its own folder.
            sub = InstanceFilePrefix + kSplitBatchFolderName;
        } else if (mode == 3) {
            sub = NewUuidString();
            if (subFolder != nullptr) *subFolder = sub;
        } else {
            sub = subFolder != nullptr ? *subFolder : std::string();
            if (!IsSingleFolderName(sub)) return 0;
        }
        const std::string dir = baseFolder + "/" + sub;
        doc.SplitKind = 0;
        if (areaFlag != nullptr) *areaFlag = 0;
        doc.SplitAreaRule = 1;
        if (mode == 2 || mode == 3) DeleteFilesByMask(dir, "*.*", 1);
        SplitBatchMode = 1;
        CreateDirectoryPath(dir);
        outputFolder = dir + "/";
        if (folder != nullptr) *folder = outputFolder;
    }
    if (doc.SplitByPerson > 0) doc.SplitAreaRule = 0;
    if (noEstimate) doc.SplitAreaRule = -1;

    const std::string savedTractName = doc.TractId;
    const double savedTractArea = doc.TractArea;
    std::optional<CommandWaitCursor> wait;
    if (mode == 0 || QuietFlag == 0) wait.emplace();
    ResetSplitLists(doc);
    doc.SaveFilter = 1;
    const std::size_t list = SplitListOf(doc.SplitKind);
    std::vector<std::string>& keys = doc.SplitValueLists[list];
    std::vector<std::uint32_t>& counts = doc.SplitCountLists[list];
    int result = 1;
    for (std::uint32_t plot = 0; plot < doc.PlotCount && result == 1; ++plot) {
        if (doc.ReadPlotHeader(plot) != 1) result = 0;
        else CountSplitValue(keys, counts, CurrentSplitKey(doc));
    }
    if (result == 0) {
        wait.reset();
        QuietMessageBox(kMsgArchiveNotCreated);
    }

    double total = 0.0;
    int valuesWithPlots = 0;
    for (std::uint32_t count : counts) {
        total += count;
        if (count > 0) ++valuesWithPlots;
    }
    int fileNumber = 1;
    int unnamedCount = 1;
    for (std::size_t i = 0; i < keys.size() && result == 1; ++i) {
        if (counts[i] == 0) continue;
        doc.SplitPlotCount = static_cast<std::int32_t>(counts[i]);
        doc.SplitFraction = counts[i] / total;
        doc.SplitValue = keys[i];
        const std::string name = SplitFileName(doc.SplitValue, fileNumber, index, unnamedCount);
        if (mode != 0 && doc.SplitKind == 0)
            doc.TractArea = BatchStratumFileArea(doc, doc.SplitValue, keepArea, valuesWithPlots);
        if (doc.SplitKind == 0 && (doc.SplitOptions & 1) != 0) doc.TractId = doc.SplitValue;
        const std::string path = outputFolder + name;
        if (doc.WriteDocumentToPath(path) != 1) {
            wait.reset();
            ShowWriteFailure(doc.LastSaveResult(), kMsgArchiveNotCreated, kMsgArchiveNotCreated);
            result = 0;
            break;
        }
        if (mode != 0) {
            if (paths != nullptr) paths->push_back(path);
            if (values != nullptr) values->push_back(doc.SplitValue);
        }
        ++fileNumber;
    }

    doc.TractId = savedTractName;
    doc.TractArea = savedTractArea;
    ClearSplitLists(doc);
    doc.SaveFilter = 0;
    doc.SplitValue.clear();
    wait.reset();
    if (mode == 0 && result == 1) QuietMessageBox(kMsgVerifySplitFiles);
    doc.SplitOptions = savedOptions;
    return result;
}
