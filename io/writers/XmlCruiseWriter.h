#pragma once
// The XML cruise data file: the whole document (tract, cruise parameters,
// custom-field definitions and values, strata, plots and trees with their
// grade segments) for other programs, and the exchange file of the field and
// GIS programs. The program reads no XML cruise file.
//
// The file is well-formed UTF-8 XML: texts go from the document's
// Windows-1252 to UTF-8, markup characters are escaped, characters XML 1.0
// forbids and line breaks inside values are dropped, and every line ends in
// CR LF. Units are converted only when the program runs metric.
#include <pugixml.hpp>

class CQuorvelDoc;

// The namespace of the format.
inline constexpr const char* kQuorvelXmlNamespace = "http://www.quorvel.org/xml/QuorvelData/v.1.0.0";

// Writes the file into doc.TextFile, which the caller opened in binary mode
// and closes. Returns 0 when everything was written, 1 when there was no
// output file, a write failed or a plot or tree page could not be read.
// Leaves the traces of the ASCII writer in the document: tract texts without
// "|", cleaned species codes, current-form segment strings, the last plot and
// page read, LargestPlotTreeRecordCount.
int WriteCruiseXmlFile(CQuorvelDoc& doc);

// The Types and Defines elements of custom-field level 0 tract, 1 plot,
// 2 tree or 3 stratum, appended to parent.
void WriteXmlCustomFieldDefinitions(const CQuorvelDoc& doc, pugi::xml_node parent, int level);

// The elements of row `row` of the current tree page, appended to the tree's
// TreeData element; returns the number of tree records written (1). The
// row's measurement status is the same afterwards.
int WriteXmlTreeRecord(CQuorvelDoc& doc, pugi::xml_node treeData, int row);
void WriteXmlTreeElements(CQuorvelDoc& doc, pugi::xml_node treeData, int row);
