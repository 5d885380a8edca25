#pragma once
// The custom executive summary as the document keeps it: report-level
// switches, two heading and two footnote lines, and 100 summary lines held
// in parallel arrays. The document's members carry the names of the file's
// layout; this view gives them their meaning, so the designer and the
// report writer bind to the same fields.
#include <cstdint>
#include <string>

class CQuorvelDoc;

inline constexpr int kCustomReportLineCount = 100;

// One pointer per field, each to 100 entries of the document's arrays.
struct CustomReportLines {
    std::string* title = nullptr;        // at most 25 characters; layout lines by CustomReportLineKind
    std::int16_t* group = nullptr;       // species group 0 to 199, read as unsigned 16 bits
    std::string* groupRanges = nullptr;  // group range list; when not empty it replaces the group
    std::uint8_t* variable = nullptr;    // report variable 0 to 20
    std::uint8_t* aggregation = nullptr; // aggregation 0 to 110
    std::int16_t* dbhClass = nullptr;    // 1: the line is also printed by dbh class
    std::string* destination = nullptr;  // "database|table"
    std::string* fieldList = nullptr;    // twelve "|"-separated column and key names
};
CustomReportLines CustomReportLinesOf(CQuorvelDoc& doc);

// The report-level settings, by meaning.
std::uint8_t& CustomReportPrintFlag(CQuorvelDoc& doc);       // print the custom report
std::uint8_t& CustomReportErrorTableFlag(CQuorvelDoc& doc);  // print the sampling error table
std::uint8_t& CustomReportValueFlag(CQuorvelDoc& doc);       // print associated values ($)
std::uint8_t& CustomReportAreaBasis(CQuorvelDoc& doc);       // 0 both, 1 total tract, 2 unit area
std::string* CustomReportHeaderLines(CQuorvelDoc& doc);      // two lines
std::string* CustomReportFooterLines(CQuorvelDoc& doc);      // two lines
// The same settings read from a document the caller only looks at.
std::uint8_t CustomReportPrintFlag(const CQuorvelDoc& doc);
std::uint8_t CustomReportErrorTableFlag(const CQuorvelDoc& doc);
std::uint8_t CustomReportValueFlag(const CQuorvelDoc& doc);
std::uint8_t CustomReportAreaBasis(const CQuorvelDoc& doc);
const std::string* CustomReportHeaderLines(const CQuorvelDoc& doc);
const std::string* CustomReportFooterLines(const CQuorvelDoc& doc);
// The dbh-class lines switch is held twice: the 16-bit word the file stores
// and the switch the run reads; both take the same value.
int CustomReportDbhClassLines(const CQuorvelDoc& doc);
void SetCustomReportDbhClassLines(CQuorvelDoc& doc, int on);

// The run's value appraisal: 1 when the spreadsheet stumpage value tables or
// the custom report's associated values ask for values (whether or not the
// custom report itself is printed), else the document's own switch.
std::int32_t RunValueAppraisal(const CQuorvelDoc& doc);
