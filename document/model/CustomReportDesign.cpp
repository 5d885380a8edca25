#include "document/model/CustomReportDesign.h"

#include <algorithm>

#include "document/model/QuorvelDoc.h"

// The file stores per line: the title, the group, the variable and the
// aggregation bytes, four texts (group ranges, destination, field list and
// one the designer leaves alone), the dbh-class word and a byte the designer
// leaves alone.
CustomReportLines CustomReportLinesOf(CQuorvelDoc& doc) {
    CustomReportLines lines;
    lines.title = doc.ReportDefinitionNames.data();
    lines.group = doc.ReportDefinitionKinds.data();
    lines.groupRanges = doc.ReportDefinitionLabels.data();
    lines.variable = doc.ReportDefinitionBytes1.data();
    lines.aggregation = doc.ReportDefinitionBytes2.data();
    lines.dbhClass = doc.ReportDefinitionWords.data();
    lines.destination = doc.ReportDefinitionTextsA.data();
    lines.fieldList = doc.ReportDefinitionTextsB.data();
    return lines;
}

std::uint8_t& CustomReportPrintFlag(CQuorvelDoc& doc) { return doc.CustomReportOption1; }
std::uint8_t& CustomReportErrorTableFlag(CQuorvelDoc& doc) { return doc.CustomReportOption2; }
std::uint8_t& CustomReportValueFlag(CQuorvelDoc& doc) { return doc.CustomReportOption3; }
std::uint8_t& CustomReportAreaBasis(CQuorvelDoc& doc) { return doc.CustomReportOption4; }
std::string* CustomReportHeaderLines(CQuorvelDoc& doc) { return doc.CustomReportListA.data(); }
std::string* CustomReportFooterLines(CQuorvelDoc& doc) { return doc.CustomReportListB.data(); }

std::uint8_t CustomReportPrintFlag(const CQuorvelDoc& doc) { return doc.CustomReportOption1; }
std::uint8_t CustomReportErrorTableFlag(const CQuorvelDoc& doc) { return doc.CustomReportOption2; }
std::uint8_t CustomReportValueFlag(const CQuorvelDoc& doc) { return doc.CustomReportOption3; }
std::uint8_t CustomReportAreaBasis(const CQuorvelDoc& doc) { return doc.CustomReportOption4; }
const std::string* CustomReportHeaderLines(const CQuorvelDoc& doc) { return doc.CustomReportListA.data(); }
const std::string* CustomReportFooterLines(const CQuorvelDoc& doc) { return doc.CustomReportListB.data(); }

std::int32_t RunValueAppraisal(const CQuorvelDoc& doc) {
    if (doc.SheetStyleDbhTables[2] != 0 || doc.SheetStyleDbhTables[3] != 0 || CustomReportValueFlag(doc) != 0)
        return 1;
    return doc.DoValueAppraisal;
}

int CustomReportDbhClassLines(const CQuorvelDoc& doc) { return doc.CustomReportsOn != 0 ? 1 : 0; }

void SetCustomReportDbhClassLines(CQuorvelDoc& doc, int on) {
    doc.CustomReportsWord = static_cast<std::int16_t>(on);
    doc.CustomReportsOn = static_cast<std::int16_t>(on);
}
