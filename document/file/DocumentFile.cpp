// The document file's frame: header tags, signature, the measurement-system
// decision, the order of the blocks and the handling of a damaged file.
#include <exception>
#include <string>

#include "core/ProgramGlobals.h"
#include "core/CruiseCodes.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/SettingsCopies.h"
#include "platform/Archive.h"
#include "platform/File.h"

namespace {

DocumentViewCallbacks* gViewCallbacks = nullptr;

constexpr unsigned kMsgStoreFailed = 33154;
constexpr unsigned kMsgCorrupted = 33155;
constexpr std::uint16_t kDataLevelWritten = 10;
constexpr std::uint16_t kSettingsLevelWritten = 3;

template <std::size_t N>
bool Contains(const std::array<std::uint32_t, N>& tags, std::uint32_t tag) {
    for (std::uint32_t t : tags)
        if (t == tag) return true;
    return false;
}

void StoreDocument(CQuorvelDoc& d, CArchive& ar) {
    // The file receives the document's own settings, not the session's;
    // a change no copy has seen yet is the document's own.
    TakeUncopiedSettingChanges(d);
    d.SaveSessionSettings(0);
    d.RestoreDocumentSettings(0);
    // The view asks for a dbh precision the stored document must carry.
    if (!d.SuppressMessages && gViewCallbacks != nullptr) gViewCallbacks->RequireDbhPrecision(d);
    if (d.SpecialConvention == SpecialConvention4) d.LogsToFeetEnabled = 0;
    try {
        d.DataLevel = kDataLevelWritten;
        d.SettingsLevel = kSettingsLevelWritten;
        ar << d.FileKindTag << d.VersionTags[0] << d.VariantTag;
        ar << d.DocumentSignature;
        d.SerializeSettingsBlock(ar);
        d.SerializeSpeciesGroupRecords(ar);
        d.SerializeFunctionAndCodeTables(ar);
        d.SerializeStrataBlock(ar);
        if (d.StoreSettingsOnly != 1) {
            d.SerializePlotsBlock(ar);
            // A stream that could not be copied makes the file incomplete.
            if (!d.StoreCustomDataStream(ar))
                throw CArchiveException(CArchiveException::genericException, "custom data stream");
        }
        ar.Flush();
    } catch (const std::exception&) {
        if (!d.SuppressMessages) QuietMessageBoxId(kMsgStoreFailed);
        d.RestoreSessionSettings(0);
        throw;
    }
    d.RestoreSessionSettings(0);
}

// Nothing of a damaged file survives: the document becomes a new document
// made from the internal defaults, with fresh scratch files. The reset
// already makes the new document's tables and takes both settings copies, so
// of OnNewDocument only what it adds to a reset is done here.
void FailLoad(CQuorvelDoc& d, const char* text) {
    if (!d.SuppressMessages) {
        if (text != nullptr)
            QuietMessageBox(text);
        else
            QuietMessageBoxId(kMsgCorrupted);
    }
    d.ResetDocumentDefaults(1);
    d.SetModifiedFlag(false);
    d.SetPathName(std::string());
    d.LoadSettingsOnly = 0;
    d.UseDefaultTemplate = d.MultiDocumentRun ? 0 : 1;
    d.LoadFailed = 1;
    d.DocumentLoaded = 0;
}

void ShowConversionWarning(const CQuorvelDoc& d, const char* text) {
    if (d.MultiDocumentRun == 1 || d.SuppressMessages) return;
    QuietMessageBox(text);
}

// Decides whether the values of the file are converted to the program's system.
void ChooseUnitHandling(CQuorvelDoc& d) {
    const std::uint32_t kind = d.LoadedKindTag;
    d.ConvertingUnits = 0;
    if (MeasurementSystem == 1) {
        d.SourceUnitSystem = 1;
        if (kind != kTagEZME && kind != kTagCVME) {
            ShowConversionWarning(
                d, kind == kTagCVEN
                       ? "The file has been previously converted from metric to English units. This second "
                         "conversion will further degrade precision. Convert the original English unit "
                         "document to metric to avoid precision degrade."
                       : "You are opening an English measurement document in metric system mode. Some "
                         "precision may be lost in the translation of the document to the metric measurement "
                         "system.");
            d.FileKindTag = kTagCVME;
            d.ConvertingUnits = 1;
            d.SourceUnitSystem = 0;
        }
    } else {
        d.SourceUnitSystem = 0;
        if (kind == kTagEZME || kind == kTagCVME) {
            ShowConversionWarning(
                d, kind == kTagCVME
                       ? "The file has been previously converted from English to Metric units. This second "
                         "conversion will further degrade precision. Convert the original metric unit "
                         "document to English to avoid precision degrade."
                       : "You are opening a metric measurement document in English system mode. Some "
                         "precision may be lost in the translation of the document to the English "
                         "measurement system.");
            d.FileKindTag = kTagCVEN;
            d.ConvertingUnits = 1;
            d.SourceUnitSystem = 1;
        }
    }
}

void LoadDocument(CQuorvelDoc& d, CArchive& ar) {
    d.DocumentLoaded = 0;
    d.PluginFunctionReplaced = 0;
    d.FileLayout = CQuorvelDoc::DocumentFileLayout{};
    try {
        // The header is checked before the document is reset for the body:
        // a file that is no document costs one reset, the failure's own.
        ar >> d.LoadedKindTag >> d.LoadedVersionTag >> d.LoadedVariantTag;
        if (!Contains(d.AcceptedKindTags, d.LoadedKindTag) || !Contains(d.VersionTags, d.LoadedVersionTag) ||
            !Contains(d.AcceptedVariantTags, d.LoadedVariantTag)) {
            FailLoad(d, nullptr);
            return;
        }
        std::string signature;
        ar >> signature;
        if (signature != d.DocumentSignature) {
            FailLoad(d, nullptr);
            return;
        }
        d.ResetDocumentDefaults(0);
        ChooseUnitHandling(d);
        // Levels come from the file's flags word; older files lack it in no version.
        d.DataLevel = 0;
        d.SettingsLevel = 0;
        d.SerializeSettingsBlock(ar);
        d.SerializeSpeciesGroupRecords(ar);
        d.SerializeFunctionAndCodeTables(ar);
        d.SerializeStrataBlock(ar);
        if (d.LoadSettingsOnly == 1) {
            d.DocumentLoaded = 1;
            return;
        }
        d.SerializePlotsBlock(ar);
    } catch (const std::exception&) {
        FailLoad(d, nullptr);
        return;
    }
    bool streamRead = false;
    try {
        streamRead = d.LoadCustomDataStream(ar);
    } catch (const std::exception&) {
        streamRead = false;
    }
    if (!streamRead) {
        FailLoad(d, "The document is corrupted. Reinitializing document.");
        return;
    }
    d.DocumentLoaded = 1;
    d.OnDataLoadedHook();
    if (d.PluginFunctionReplaced && !d.SuppressMessages)
        QuietMessageBox(
            "A species is assigned to a dll profile not present. Correct this problem. Do not save this "
            "document or you will lose your species to profile function assigments.");
}

}  // namespace

void SetDocumentViewCallbacks(DocumentViewCallbacks* callbacks) { gViewCallbacks = callbacks; }
DocumentViewCallbacks* GetDocumentViewCallbacks() { return gViewCallbacks; }

namespace {
// Wait cursors of the user-interface thread that are alive: one inside
// another (a command that loads a document) shows nothing more.
int gWaitCursorDepth = 0;
}  // namespace

CommandWaitCursor::CommandWaitCursor() {
    if (RunMode == 1 || gViewCallbacks == nullptr) return;
    counted_ = true;
    if (gWaitCursorDepth++ > 0) return;
    shownBy_ = gViewCallbacks;
    shownBy_->ShowWaitCursor(true);
}

CommandWaitCursor::~CommandWaitCursor() {
    if (shownBy_ != nullptr) shownBy_->ShowWaitCursor(false);
    if (counted_) --gWaitCursorDepth;
}

void CQuorvelDoc::OnDataLoadedHook() {
    // A working copy loads off the view's thread, for a run, not for the view.
    if (gViewCallbacks != nullptr && !IsWorkingCopy()) gViewCallbacks->OnDocumentDataLoaded(*this);
}

bool CQuorvelDoc::LoadedVersionAtMost(std::uint32_t versionTag) const {
    return LoadedVersionTag <= versionTag;
}

void CQuorvelDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        StoreDocument(*this, ar);
    else
        LoadDocument(*this, ar);
}

int CheckDocumentFileHeader(const std::string& path, int report) {
    const CQuorvelDoc* doc = ActiveDocument;
    return doc == nullptr ? 0 : CheckDocumentFileHeader(*doc, path, report);
}

int CheckDocumentFileHeader(const CQuorvelDoc& doc, const std::string& path, int report) {
    auto refuse = [report](const char* message) {
        if (report == 1) QuietMessageBox(message);
        return 0;
    };
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return refuse(kMsgUnableToOpenFile);
    try {
        CArchive ar(&file, CArchive::load, 4096);
        std::uint32_t kind = 0, version = 0, variant = 0;
        std::string signature;
        ar >> kind >> version >> variant;
        ar >> signature;
        ar.Close();
        const bool accepted = Contains(doc.AcceptedKindTags, kind) && Contains(doc.VersionTags, version) &&
                              Contains(doc.AcceptedVariantTags, variant) && signature == doc.DocumentSignature;
        return accepted ? 1 : refuse(kMsgWrongDocumentType);
    } catch (const CArchiveException& e) {
        return refuse(e.m_cause == CArchiveException::genericException ? kMsgUnableToOpenFile : kMsgArchiveError);
    } catch (const std::exception&) {
        return refuse(kMsgArchiveError);
    }
}
