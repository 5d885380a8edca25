#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

void CQuorvelDoc::SerializeSpeciesGroupRecords(CArchive&) {
    throw CArchiveException(CArchiveException::badSchema, "species-group records not written yet");
}
