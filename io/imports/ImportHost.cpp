#include "io/imports/ImportHost.h"

#include <cstdint>

#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"

namespace {
ImportHost* g_host = nullptr;

template <class Tags>
bool Listed(const Tags& tags, std::uint32_t tag) {
    for (std::uint32_t t : tags)
        if (t == tag) return true;
    return false;
}
}  // namespace

void SetImportHost(ImportHost* host) { g_host = host; }
ImportHost* GetImportHost() { return g_host; }

void ImportHost::NewDocument(CQuorvelDoc& doc) {
    doc.SetModifiedFlag(false);
    doc.LoadFailed = 999;
    doc.LoadTemplateForNewDocument(std::string(), std::string());
}

bool ImportHost::OpenDocument(CQuorvelDoc& doc, const std::string& path) {
    if (doc.LoadDocumentChecked(path, 1) != 1) return false;
    doc.SetPathName(path);
    doc.SetModifiedFlag(false);
    return true;
}

int ImportHost::CheckDocumentHeader(const CQuorvelDoc& doc, const std::string& path) {
    try {
        CFile file;
        if (path.empty() || !file.Open(path, CFile::modeRead)) return 0;
        CArchive ar(&file, CArchive::load, 4096);
        std::uint32_t kind = 0, version = 0, variant = 0;
        std::string signature;
        ar >> kind >> version >> variant;
        ar >> signature;
        const bool accepted = Listed(doc.AcceptedKindTags, kind) && Listed(doc.VersionTags, version) &&
                              Listed(doc.AcceptedVariantTags, variant) && signature == doc.DocumentSignature;
        ar.Close();
        file.Close();
        return accepted ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

ImportHost& ActiveImportHost() {
    static ImportHost fallback;
    return g_host != nullptr ? *g_host : fallback;
}
