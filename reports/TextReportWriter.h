#pragma once
// The text report of a compilation: the report sink that the stratum
// compilation calls, writing the cruise information, each group's
// merchantability standards, executive summary, grade volume and dbh class
// tables, and the height regression table into the run's report file.
#include <memory>
#include <vector>

#include "engine/ReportSink.h"
#include "reports/CompositeStandTables.h"
#include "reports/CruiseInformationTables.h"
#include "reports/CustomReports.h"
#include "reports/ReportContext.h"

// The main frame's report suppressions of a run ("Options" section); all off
// by default. A hidden server run forces most of them on.
struct ReportSuppressions {
    int SampErrorSuppression = 0;
    int MerSpecSuppression = 0;
    int SampSizeSuppression = 0;
    int RawStatsSuppression = 0;
    int ExecSumSuppression = 0;
    int OnePageExecSum = 0;
};

class TreeAverageTable;
struct StratumSampling;
struct TractGroupEntry;

class TextReportWriter : public ReportSink {
public:
    explicit TextReportWriter(const ReportSuppressions& suppressions = {});
    ~TextReportWriter() override;

    void BeginStratum(CQuorvelDoc& doc, CCruiseCalc& calc) override;
    void CruiseInformation(CQuorvelDoc& doc, CCruiseCalc& calc) override;
    void GroupTables(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int passIndex) override;
    void EndStratum(CQuorvelDoc& doc, CCruiseCalc& calc) override;

    // ---- the stratified tract (reports/StratifiedTractReport.cpp) ----
    // The stratified tract identification table: -1 its heading, -2 its
    // closing total, otherwise one stratum's row.
    void StratifiedTractIdTable(const CCruiseCalc& calc, int mode, const StratumIdentification* stratum);
    // The tables of the tract group that calc holds after combining the
    // strata, their totals on the tract's area; with printTables false
    // ("Do not print combined report") only the group's tree and log
    // averages are added to the averages file.
    // The tables are labelled with the run's product class and grade names,
    // and group's own names (merged over the strata) where it has them.
    void StratifiedGroupTables(const CCruiseCalc& calc, int fewSamples, bool printTables = true,
                               const TractGroupEntry* group = nullptr);
    // Optimum allocation of sample units among the `strata` strata of the
    // tract group that calc holds, from the strata in which the group
    // occurred (ReadGroupStrata): plot, point and stump plot cruises, or
    // volume and count points of a double point cruise.
    void TractSampleSizes(const CCruiseCalc& calc, const std::vector<StratumSampling>& present, int strata);
    void DoublePointTractSampleSizes(const CCruiseCalc& calc, const std::vector<StratumSampling>& present,
                                     int strata);
    // Strata a page of the sample size tables holds; 0: the run prints none.
    int SampleSizeStrataPerPage() const;
    const ReportSuppressions& Suppressions() const { return run_; }
    // The species composite stand tables from calc.SharedTempFile into
    // path, their totals on landArea (the stratum's, or the tract's), with
    // the placement message (or the failure message) unless messages are
    // suppressed; nothing when the scratch file is not open. A product class
    // gets tables when a group computed in the stratum (wholeTract: in any
    // stratum of the tract run) makes it.
    void CompositeStandTables(const CCruiseCalc& calc, double landArea, const std::string& path,
                              bool wholeTract = false);

    // The custom summary of the tract: group `group` (zero-based in the
    // last stratum document) of the tract statistics just combined, and the
    // reports after the last group, on the tract's area.
    void BeginStratifiedCustomReports(const CCruiseCalc& calc);
    void StratifiedCustomReportGroup(const CCruiseCalc& calc, int group);
    void StratifiedCustomReports(const CCruiseCalc& calc);
    // The custom summary of the run (null before the first stratum).
    CustomReports* Custom() { return custom_.get(); }
    // The updater module the custom summary binds (tests use stand-ins).
    void SetUpdaterModule(const std::string& module) { updaterModule_ = module; }

    // The run's tree average accumulator (borrowed; null for none): each
    // group's averages go into it after its summary tables.
    void SetTreeAverages(TreeAverageTable* table) { treeAverages_ = table; }
    // What the tract's identification table says of post-stratification
    // (ReportContext::PostStratificationNote).
    void SetPostStratificationNote(int note) { ctx_.PostStratificationNote = note; }
    // What the next stratum's own identification line names first: the
    // tract of the document it was split from; empty: its document's path.
    void SetStratumSource(const std::string& source) { stratumSource_ = source; }

    // The context and the last group's statistics, as the tables read them.
    const ReportContext& Context() const { return ctx_; }
    const ReportStatistics& Statistics() const { return *stats_; }
    // Times the fewer-than-three-samples message was shown.
    int FewSamplesMessages() const { return fewSamplesMessages_; }

private:
    ReportContext ctx_;
    std::unique_ptr<ReportStatistics> stats_;
    ReportSuppressions base_;
    ReportSuppressions run_;
    CompositeStandSettings composite_;
    int suppressMessages_ = 0;
    std::string documentPath_;
    std::string stratumSource_;
    bool logDistribution_ = false;
    bool heightRegressionTable_ = false;
    int fewSamplesMessages_ = 0;
    std::unique_ptr<CustomReports> custom_;
    std::string updaterModule_ = kExternalUpdaterModule;
    CQuorvelDoc* doc_ = nullptr;
    TreeAverageTable* treeAverages_ = nullptr;
    int oddMidpoints_ = 0;
    // The run's labels, before any group's own names replace them.
    std::array<std::string, 11> runProductLabels_, runProductColumns_;
    std::array<std::string, 10> runGradeColumns_;
    // The group's averages, on the area of the tables just written.
    void AddTreeAverages(const CCruiseCalc& calc);
    void LoadCustomReports(CQuorvelDoc& doc, CCruiseCalc& calc);
    void AddCustomGroup(const CCruiseCalc& calc, int group);
    void EndCustomReports(const CCruiseCalc& calc, double landArea);
};

// A group's own names over the labels of ctx: product classes 1 to 4 by the
// group's product class names where not empty, the grades by its
// tab-separated grade names (blanks removed; an empty field keeps the label).
void ApplyGroupNames(ReportContext& ctx, const std::string (&productNames)[4], const std::string& gradeNames);

// The document's cruise information, as the general cruise information
// table prints it (the run's figures from calc).
CruiseInformation MakeCruiseInformation(const CQuorvelDoc& doc, const CCruiseCalc& calc);
// Group g's merchantability standards from the document's group tables.
MerchandisingSpecs MakeMerchandisingSpecs(const CQuorvelDoc& doc, int g);
