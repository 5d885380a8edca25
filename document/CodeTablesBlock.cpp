#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

void CQuorvelDoc::SerializeFunctionAndCodeTables(CArchive&) {
    throw CArchiveException(CArchiveException::badSchema, "code tables not written yet");
}
