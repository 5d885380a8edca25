#include "document/model/CustomReportDesign.h"

#include <algorithm>

#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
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

int CustomReportDbhClassLines(const CQuorvelDoc& doc) { return doc.CustomReportsOn != 0 ? 1 : 0; }

void SetCustomReportDbhClassLines(CQuorvelDoc& doc, int on) {
    doc.CustomReportsWord = static_cast<std::int16_t>(on);
    doc.CustomReportsOn = static_cast<std::int16_t>(on);
}

int CQuorvelDoc::OnCustomReportDesign() {
    auto& factory = DialogFactories().CCustomReportDesign;
    if (!factory) return 0;
    std::unique_ptr<ICustomReportDesign> dialog = factory();
    ICustomReportDesign& d = *dialog;
    d.document = this;
    d.printReport = CustomReportPrintFlag(*this);
    d.printErrorTable = CustomReportErrorTableFlag(*this);
    d.printValues = CustomReportValueFlag(*this);
    d.areaBasis = CustomReportAreaBasis(*this);
    d.dbhClassLines = CustomReportDbhClassLines(*this);
    std::copy_n(CustomReportHeaderLines(*this), 2, d.headerLines.begin());
    std::copy_n(CustomReportFooterLines(*this), 2, d.footerLines.begin());
    d.groupNames = GroupNames.data();
    d.lines = CustomReportLinesOf(*this);
    const int result = d.DoModal();
    if (result != static_cast<int>(IDOK)) return result;

    SetModifiedFlag();
    CustomReportPrintFlag(*this) = static_cast<std::uint8_t>(d.printReport);
    CustomReportErrorTableFlag(*this) = static_cast<std::uint8_t>(d.printErrorTable);
    CustomReportValueFlag(*this) = static_cast<std::uint8_t>(d.printValues);
    CustomReportAreaBasis(*this) = static_cast<std::uint8_t>(d.areaBasis);
    SetCustomReportDbhClassLines(*this, d.dbhClassLines != 0 ? 1 : 0);
    std::copy_n(d.headerLines.begin(), 2, CustomReportHeaderLines(*this));
    std::copy_n(d.footerLines.begin(), 2, CustomReportFooterLines(*this));
    return result;
}
