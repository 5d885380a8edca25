#pragma once
// The cruise rows of the exchange schema as CSV fields: the Tract row of a
// document, and the Plots row from the plot header the document has read
// (identifiers without blanks, plot sizes converted for a metric program,
// the plot's state flags and its custom values).
#include <array>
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

// The Strata rows of the document: one per named stratum record while the
// stratum custom-data switch is on, then one (status 99) per entry of the
// stratum area list that no such record named. Reads the stratum records
// into the document's current stratum.
std::vector<std::vector<std::string>> StrataRowsFields(CQuorvelDoc& doc, int fileNo, bool pknFormat);

// The top diameters (sawtimber, pulpwood) a species group gives a product class.
struct ProductTops {
    double sawtimber = 999.0, pulpwood = 999.0;
};
ProductTops ProductTopsOf(const CQuorvelDoc& doc, int group, int productClass);

// The fields of the Trees row of row `row` of the current tree page (132
// standard fields, then one per defined custom tree field while the tree
// custom-data switch is on). The cleaned species code stays in the row.
// tops, when given, caches the product tops of each group (200 entries).
std::vector<std::string> TreesRowFields(CQuorvelDoc& doc, int row, int fileNo, int plotNo, int treeNo,
                                        bool pknFormat, std::vector<std::array<ProductTops, 5>>* tops = nullptr);

// A custom value in the custom-type form: trailing blanks trimmed; when a
// blank remains only the part after the last one, without "*", and for a
// coded field (type 2) without its three-character code prefix.
std::string ReduceCustomValueForPkn(const std::string& entry, int type);
