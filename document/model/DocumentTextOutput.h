#pragma once
// The document's text writers (cruise text, XML, exchange files) write
// through its TextFile handle. A file they make is opened by the one writer;
// the handle points at it while the writer runs and is put back after.
#include <functional>
#include <string>

#include "platform/UserFile.h"

class CQuorvelDoc;

// write returns true when it wrote the whole file; the file takes its place
// only then.
UserFileResult WriteThroughTextFile(UserFileWriter writer, CQuorvelDoc& doc, const std::string& path,
                                    const std::function<bool()>& write);
