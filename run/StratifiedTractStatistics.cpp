#include "run/StratifiedTractStatistics.h"

#include <algorithm>
#include <cstdio>

#include "core/QuietMessageBox.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/TractStatistics.h"
#include "reports/StratifiedTractReport.h"
#include "reports/TextReportWriter.h"

void ComputeStratifiedTractStatistics(CCruiseCalc& calc, TextReportWriter& writer,
                                      const StratifiedTractOptions& options) {
    if (calc.TractReportMode > 0 || calc.TractGroups == nullptr) return;
    TractGroupLists& lists = *calc.TractGroups;
    calc.RestoreTractSamplingSettings();
    bool sampleSizes = writer.Suppressions().SampSizeSuppression == 0;
    int fewSamples = 0;
    std::vector<std::string> keyGroups;
    if (options.DoNotPrintCombinedReport == 0) {
        if (calc.SmallestStratumSampleCount < 5 && sampleSizes) {
            sampleSizes = false;
            QuietMessageBox(kMsgFewerThanFiveSamples);
            if (calc.SmallestStratumSampleCount < 3) QuietMessageBox(kMsgFewerThanThreeSamples);
        }
        if (calc.SmallestStratumSampleCount < 3) fewSamples = 1;
        calc.CustomReportsOn = 0;
        // The tract's composite records go to a scratch file of their own.
        if (!calc.CombineGroupsRun && options.CompositeTables && calc.SharedTempFile == nullptr)
            calc.SharedTempFile = std::tmpfile();
        if (options.CustomReportFromLastDocument) {
            if (calc.CombineGroupsRun)
                QuietMessageBox(kMsgCustomCombinedRun);
            else if (lists.NamesDiffer)
                QuietMessageBox(kMsgCustomGroupNamesDiffer);
            else
                calc.CustomReportsOn = 1;
        }
        if (sampleSizes) {
            for (const TractGroupEntry& e : lists.Groups)
                if (e.AccumulationRecord >= 0) keyGroups.push_back(e.Name);
            if (!keyGroups.empty() && options.chooseKeyGroups) options.chooseKeyGroups(keyGroups);
        }
    }
    const int strata = calc.StratumIndex;
    if (options.DoNotPrintCombinedReport == 0) writer.BeginStratifiedCustomReports(calc);
    for (const TractGroupEntry& e : lists.Groups) {
        if (e.AccumulationRecord < 0) continue;
        // Every group starts from the tract's own settings: a sample size
        // table of the group before reads stratum records over them.
        calc.RestoreTractSamplingSettings();
        calc.AccumulationRecordNumber = e.AccumulationRecord;
        calc.SpeciesGroupName = e.DisplayName;
        calc.StratumName = kStratifiedTractLabel;
        // The group's product names, merged over the strata, name its
        // composite stand records and label its tables.
        for (int c = 0; c < 4; ++c) calc.GroupProductNames[c] = e.ProductNames[c];
        calc.CombineStrataForGroup();
        // Without the combined report the tract's tree averages are still kept.
        writer.StratifiedGroupTables(calc, fewSamples, options.DoNotPrintCombinedReport == 0, &e);
        if (options.DoNotPrintCombinedReport != 0) continue;
        // The custom summary goes by the last stratum document's group numbers.
        if (calc.CustomReportsOn != 0)
            for (int g = 0; g < CCruiseCalc::kGroups; ++g)
                if (calc.GroupNames[g] == e.DisplayName) {
                    writer.StratifiedCustomReportGroup(calc, g);
                    break;
                }
        if (sampleSizes && std::find(keyGroups.begin(), keyGroups.end(), e.Name) != keyGroups.end() &&
            calc.TractSamplingMethod <= 3 && writer.SampleSizeStrataPerPage() > 0) {
            const std::vector<StratumSampling> present = ReadGroupStrata(calc, e, strata);
            if (calc.TractSamplingMethod == 2)
                writer.DoublePointTractSampleSizes(calc, present, strata);
            else
                writer.TractSampleSizes(calc, present, strata);
        }
    }
    if (options.DoNotPrintCombinedReport == 0 && calc.SharedTempFile != nullptr)
        writer.CompositeStandTables(calc, calc.TractArea, options.CompositeTablesPath, true);
    if (options.DoNotPrintCombinedReport == 0) writer.StratifiedCustomReports(calc);
}
