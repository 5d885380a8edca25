// Plots and tree pages of the document file.
#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

void CQuorvelDoc::SerializePlotsBlock(CArchive&) {
    throw CArchiveException(CArchiveException::badSchema, "plots block not available yet");
}
