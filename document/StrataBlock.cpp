#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

void CQuorvelDoc::SerializeStrataBlock(CArchive&) {
    throw CArchiveException(CArchiveException::badSchema, "strata block not written yet");
}
