#pragma once
// Merging other cruises into the open document: one document chosen with the
// File Open dialog (mode 0), a list of documents (mode -1) or a list of ASCII
// cruise files (mode -2). Every source goes through the cruise text; the
// texts are read into a copy of the saved document, which the open document
// takes over only once every source was read.
#include <functional>
#include <string>

class CQuorvelDoc;

inline constexpr int kImportDataFromDocumentCommand = 32910;

// The temporary folder of the list modes, below the document root; each
// instance has its own.
std::string MergeTemporaryFolder();

// Asks for the document of mode 0: its path, empty when cancelled. Tests
// replace it; by default the File Open dialog asks.
extern std::function<std::string()> ChooseMergeSourceDocument;

void ImportDocumentData(CQuorvelDoc& doc, int mode);
