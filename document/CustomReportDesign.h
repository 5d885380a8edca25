#pragma once
// Where the custom report designer's settings live in the document: the
// report-level switches among the design's stored option bytes, the header
// and footer lines in its two short lists, and each line's fields in the
// report definition tables.
#include "document/QuorvelDoc.h"

// "Print sampling (%) error table"
template <class Doc>
inline auto& CustomErrorReportSetting(Doc& d) { return d.CustomReportOption1; }
// "Print associated value ($) "
template <class Doc>
inline auto& CustomValueColumnsSetting(Doc& d) { return d.CustomReportOption2; }
// Area basis: 0 both, 1 total tract only, 2 unit area only.
template <class Doc>
inline auto& CustomDbhTableScopeSetting(Doc& d) { return d.CustomReportOption3; }
// "Print column d checked lines by dbh class"
template <class Doc>
inline auto& CustomDbhTablesSetting(Doc& d) { return d.CustomReportOption4; }
// Header lines 1 and 2, footer lines 1 and 2.
template <class Doc>
inline auto& CustomHeadingLine(Doc& d, int k) { return d.CustomReportListA[static_cast<std::size_t>(k)]; }
template <class Doc>
inline auto& CustomFootnoteLine(Doc& d, int k) { return d.CustomReportListB[static_cast<std::size_t>(k)]; }

// Line i: title ReportDefinitionNames, species group ReportDefinitionKinds,
// variable ReportDefinitionBytes1, category ReportDefinitionBytes2, group
// ranges ReportDefinitionLabels, destination ReportDefinitionTextsA, field
// list ReportDefinitionTextsB, dbh table flag ReportDefinitionWords; the
// designer's further text and byte are ReportDefinitionTextsC and
// ReportDefinitionBytes3.
