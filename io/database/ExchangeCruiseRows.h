#pragma once
// The cruise rows of the exchange schema as CSV fields: the Tract row of a
// document, and the Plots row from the plot header the document has read
// (identifiers without blanks, plot sizes converted for a metric program,
// the plot's state flags and its custom values).
#include <string>
#include <vector>

class CQuorvelDoc;

// The Tract row: the standard fields with the land area of the whole
// document (acres; hectares for a metric program), then one value per
// defined custom tract field while the tract custom-data switch is on.
std::vector<std::string> TractRowFields(const CQuorvelDoc& doc, int fileNo, double landArea, bool pknFormat);

// The fields of the current plot's row, numbered plotNo, in column order
// (24 standard fields, then one per defined custom plot field while the
// plot custom-data switch is on).
std::vector<std::string> PlotsRowFields(const CQuorvelDoc& doc, int fileNo, int plotNo, bool pknFormat);

// A custom value in the custom-type form: trailing blanks trimmed; when a
// blank remains only the part after the last one, without "*", and for a
// coded field (type 2) without its three-character code prefix.
std::string ReduceCustomValueForPkn(const std::string& entry, int type);
