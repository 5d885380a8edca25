#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

void CQuorvelDoc::SerializeModelTablesAndReportSettings(CArchive&) {
    throw CArchiveException(CArchiveException::badSchema, "model tables not written yet");
}
