#pragma once
// What a stratum compilation tells the report writer, and when. The engine
// knows nothing of the report tables themselves: the caller installs an
// implementation (the text report writer) and the compilation calls it at
// the fixed points of a run. Every call may write into calc.ReportFile.
class CCruiseCalc;
class CQuorvelDoc;

class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Before the check pass: the run settings are in calc.
    virtual void BeginStratum(CQuorvelDoc& doc, CCruiseCalc& calc) = 0;
    // On entering the first compute pass, after the local regressions and
    // the site index were fitted.
    virtual void CruiseInformation(CQuorvelDoc& doc, CCruiseCalc& calc) = 0;
    // After group g's statistics; passIndex is g + 1 (1 for the first
    // compute pass).
    virtual void GroupTables(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int passIndex) = 0;
    // After the last group.
    virtual void EndStratum(CQuorvelDoc& doc, CCruiseCalc& calc) = 0;
};
