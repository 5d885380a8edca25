#pragma once
// The document's text codec over the ASCII cruise writer and reader: the
// rewrite commands of the document (splits by measurement time, audit and
// remeasurement cruises, copies by tree category, merges) reach them here.
#include <string>

#include "document/file/CruiseTextRewrite.h"

// Creates path and writes the document into it in the selection's format.
int WriteCruiseTextToPath(CQuorvelDoc& doc, const std::string& path, const CruiseTextSelection& selection);
// Reads the text at path into the document (its plots are appended).
int ReadCruiseTextFromPath(CQuorvelDoc& doc, const std::string& path);
// Installs both in the document's codec slot.
void InstallCruiseTextCodec();
