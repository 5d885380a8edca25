// The custom data stream at the end of the document file.
#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

bool CQuorvelDoc::StoreCustomDataStream(CArchive&) { return false; }
bool CQuorvelDoc::LoadCustomDataStream(CArchive&) { return false; }
