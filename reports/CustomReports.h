#pragma once
// The user's custom executive summary: up to 100 designed lines, each a
// variable of a product grouping, an information item or a tract custom
// field for one species group or a list of group ranges. Each species group
// of a compilation (or of the stratified tract) is added to the lines that
// select it; after the last group the summary, the sampling error report
// and the dbh class tables are written, and lines naming an outside
// database go to the updater module while the summary is written.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/CruiseInformationTables.h"
#include "reports/ExternalDatabaseUpdate.h"
#include "reports/ReportContext.h"

inline constexpr int kCustomReportLines = 100;
inline constexpr int kCustomReportVariables = 21;
inline constexpr int kCustomReportCategories = 111;
inline constexpr int kCustomMeanDbhVariable = 2;
inline constexpr int kCustomDbhClasses = 130;

struct CustomReportLine {
    std::string Title;           // its line kind makes it ordinary, non-print, blank or dashed
    std::uint16_t Group = 0;     // zero-based species group
    std::string GroupRanges;     // when not empty it replaces Group
    std::uint8_t Variable = 0;   // 0 to 20
    std::uint8_t Category = 0;   // 0 to 110
    std::int16_t DbhTableFlag = 0;
    std::string Destination;     // "database|table"
    std::string FieldList;       // twelve "|"-separated fields
};

struct CustomReportSettings {
    std::uint8_t CustomReportsOn = 0;
    std::uint8_t CustomValueColumns = 0;
    std::uint8_t CustomErrorReport = 0;
    std::uint8_t CustomDbhTableScope = 0;  // 0 both, 1 total tract, 2 per unit area, else none
    std::uint16_t CustomDbhTablesOn = 0;
    std::array<std::string, 2> CustomHeadingLines;
    std::array<std::string, 2> CustomFootnoteLines;
};

// The tract texts that the information lines print.
struct CustomReportTract {
    std::string SiteIndexSpeciesCode, SiteIndexSpeciesName;
    std::string CruiseDate, Cruisers, TractName, TractLocation, OtherTractInfo, TractOwner, TemplateId;
    bool CustomFieldsInUse = false;
    std::vector<CustomFieldEntry> CustomFields;  // up to 75 tract fields
    ExternalUpdateTract Update;                  // what goes with every database call
};

// One species group's results as the statistics left them: means per unit
// land area, already converted in a metric run.
struct CustomGroupResults {
    const ReportStatistics* Stats = nullptr;
    int CurrentGroup = 0;  // zero-based
    int DbhClassCount = 50;
    bool SubMerchDataExist = true;  // sub-merchantable plots, or not the one-plot form
    bool ReproDataExist = true;
    double SiteTreeAge = 0.0, SiteTreeHeight = 0.0, SiteIndex = 0.0;
    int SiteIndexStatus = 0;
    int SiteIndexBaseAge = 0;
    bool Metric = false;
};

class CustomReports {
public:
    // log writes to the run's error file.
    explicit CustomReports(std::function<void(const std::string&)> log,
                           std::string updaterModule = kExternalUpdaterModule);
    ~CustomReports();

    CustomReportSettings Settings;
    std::array<CustomReportLine, kCustomReportLines> Lines;
    CustomReportTract Tract;

    void AllocCustomReportBuffers();
    void FreeCustomReportBuffers();
    bool BuffersAllocated() const { return static_cast<bool>(value_); }

    // Adds a species group to every line that selects it; writes nothing.
    void WriteCustomReports(const CustomGroupResults& group);
    void AccumulateCustomReportLine(int i, int& flag, int variable, int category, const CustomGroupResults& group);
    static void SumCullTally(const CustomGroupResults& g, double& trees, double& basalArea);
    static void SumSubMerchantableTally(const CustomGroupResults& g, double& trees, double& basalArea);
    static void SumReproductionTally(const CustomGroupResults& g, double& trees, double& basalArea);
    int CustomReportLineKindOf(int i) const;

    // After the last group: the summary, the sampling error report and the
    // dbh class tables into ctx.ReportFile, with the database update.
    void UpdateExternalDatabase(ReportContext& ctx);
    void WriteCustomSamplingErrorReport(ReportContext& ctx);
    void WriteCustomDbhTables(ReportContext& ctx);
    void WriteCustomDbhTable(ReportContext& ctx, int columns, const int* lines, int totalTract, int valueColumns);
    int WriteCustomDbhColumnHeadings(ReportContext& ctx, int columns, const int* lines, int valueColumns);
    void CountCustomDbhLine(ReportContext& ctx, int columns, const int* lines, int valueColumns, int& count,
                            int repeatHeadings);
    void WriteCustomSummaryHeading(ReportContext& ctx);
    void WriteCustomSummaryFooter(ReportContext& ctx);
    void WriteCustomErrorHeading(ReportContext& ctx);
    void WriteCustomErrorFooter(ReportContext& ctx);

    // The buffers (valid between allocation and release).
    double CustomLineValue(int i) const { return value_[static_cast<std::size_t>(i)]; }
    double CustomLineDollars(int i) const { return dollars_[static_cast<std::size_t>(i)]; }
    double CustomLineErrorSum(int i) const { return errorSum_[static_cast<std::size_t>(i)]; }
    double CustomDbhValue(int d, int i, int k) const;

    // The printed value text of an information line (categories 26 to 110)
    // and the database type of its value.
    std::string InformationText(int category, double landArea) const;
    const char* InformationType(int category) const;

private:
    bool SelectsGroup(const CustomReportLine& line, int group) const;
    void UpdateLine(int i, double landArea, const std::string& printedText);

    ExternalDatabaseUpdater updater_;
    std::unique_ptr<double[]> value_, dollars_, errorSum_, dollarErrorSum_, trees_, basalArea_;
    std::unique_ptr<std::uint8_t[]> errorFlag_;
    std::unique_ptr<double[]> dbhValues_;  // [130][100][2]
};
