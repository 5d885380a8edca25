#include "document/file/CruiseTextRewrite.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"

namespace {

CruiseTextCodec& Codec() {
    static CruiseTextCodec codec;
    return codec;
}

constexpr const char* kMsgSaveBeforeRewrite =
    "The current document must be saved to disk to disk before continuing. Continue?";

}  // namespace

void SetCruiseTextCodec(const CruiseTextCodec& codec) { Codec() = codec; }

struct CruiseParametersKept::Values {
    double plotSize = 0.0, pwPlotSize = 0.0, submerchPlotSize = 0.0;
    float reproPlotSize = 0.0f;
    SettingsCopyBlock document, session;
    std::vector<StratumPlotSizes> strata;
};

CruiseParametersKept::CruiseParametersKept(const CQuorvelDoc& doc) : values_(std::make_unique<Values>()) {
    values_->plotSize = doc.DefaultPlotSize;
    values_->pwPlotSize = doc.DefaultPwPlotSize;
    values_->submerchPlotSize = doc.DefaultSubmerchPlotSize;
    values_->reproPlotSize = doc.DefaultReproPlotSize;
    values_->document = doc.DocumentSettingsCopy;
    values_->session = doc.SessionSettingsCopy;
    values_->strata = doc.StratumPlotSizeList;
}

CruiseParametersKept::~CruiseParametersKept() = default;

void CruiseParametersKept::PutBack(CQuorvelDoc& doc) const {
    doc.DefaultPlotSize = values_->plotSize;
    doc.DefaultPwPlotSize = values_->pwPlotSize;
    doc.DefaultSubmerchPlotSize = values_->submerchPlotSize;
    doc.DefaultReproPlotSize = values_->reproPlotSize;
    doc.DocumentSettingsCopy = values_->document;
    doc.SessionSettingsCopy = values_->session;
    doc.StratumPlotSizeList = values_->strata;
}
const CruiseTextCodec& GetCruiseTextCodec() { return Codec(); }

PrivateDocument::PrivateDocument()
    : savedPrefix_(InstanceFilePrefix), savedSharedTemp_(SharedTempFilePath), savedActive_(ActiveDocument) {
    // Scratch files are named by the instance prefix: the private document
    // must not share (and truncate) the open document's.
    InstanceFilePrefix = savedPrefix_ + "Rw_";
    const std::string tempFolder = GetFolderPart(savedSharedTemp_);
    SharedTempFilePath = tempFolder.empty() ? std::string() : tempFolder + "/" + InstanceFilePrefix + "SharedTemp.bin";
    doc_ = std::make_unique<CQuorvelDoc>();
    ActiveDocument = savedActive_;
}

PrivateDocument::~PrivateDocument() {
    doc_.reset();
    InstanceFilePrefix = savedPrefix_;
    SharedTempFilePath = savedSharedTemp_;
    ActiveDocument = savedActive_;
}

void ClearPlotCounters(CQuorvelDoc& doc) {
    doc.PlotCount = 0;
    doc.NextPageNumber = 0;
    doc.CurrentPlot = 0;
    doc.PagesInUse = 0;
    // The plots read next are not the loaded ones: none stored a 0 for its
    // maximum of logs.
    for (auto& extras : doc.PlotExtrasByPlot) extras.maxLogsForZero = 0;
}

int PrepareTextRewrite(CQuorvelDoc& doc, std::string* drive, std::string* folder, std::string* title,
                       std::string* extension, std::string* driveAndFolder, std::string* scratchPath, int ask) {
    for (std::string* out : {drive, folder, title, extension, driveAndFolder, scratchPath})
        if (out != nullptr) out->clear();
    if (ask == 1) {
        if (QuietMessageBox(kMsgSaveBeforeRewrite, MB_YESNO, IDYES) == static_cast<int>(IDNO)) return -1;
        doc.SetModifiedFlag();
        doc.OnFileSave();
        if (doc.IsModified()) return -2;
    }
    const std::string path = doc.GetPathName();
    if (path.empty()) return -3;
    std::string d, f, t, e;
    SplitPathParts(path, &d, &f, &t, &e);
    if (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    if (drive != nullptr) *drive = d;
    if (folder != nullptr) *folder = f;
    if (title != nullptr) *title = t;
    if (extension != nullptr) *extension = e;
    if (driveAndFolder != nullptr) *driveAndFolder = d + f;
    if (scratchPath != nullptr) *scratchPath = doc.WorkFilePath("QVESAVEPROCDATAFILE.txt");
    return t.empty() ? 1 : 0;
}
