#pragma once
// The tables that describe the cruise rather than its volumes: general
// cruise information with the site index lines, a group's merchantability
// standards, reproduction, sub-merchantable and cull trees by dbh class, the
// height regression coefficients and the stratified tract identification.
#include "reports/ReportContext.h"

#include <string>
#include <vector>

// One tract custom information field, as the report line needs it.
struct CustomFieldEntry {
    std::string Name;
    bool Print = false;   // the field's own print flag
    int StoredType = 0;   // low byte of the field's type word
    int Decimals = 0;
    double Number = 0.0;
    std::string Text;
    int ListIndex = 0;
};

struct SiteIndexSummary {
    int Status = 0;  // 0 none, 1 estimated, 2 not estimable
    std::string SpeciesCode;
    std::string SpeciesName;
    int BaseAge = 0;
    double SiteTreeCount = 0.0;
    double AverageAge = 0.0;
    double AverageHeight = 0.0;
    double Estimate = 0.0;
};

// The document settings the general cruise information table prints
// (English units; the table converts for a metric run). The method, land
// area and confidence come from the report context.
struct CruiseInformation {
    std::string CruiseDate;
    double PlotSize = 0.0;           // acres (plot methods) or basal area factor (point methods)
    // The distinct sizes (factors) of the plots read, increasing, when they
    // were more than one: a cruise of mixed plot sizes or BAFs; or, when
    // they were more than four, the smallest and the largest (a range).
    std::vector<double> MixedPlotSizes;
    bool MixedPlotSizeRange = false;
    double ExpansionPlotArea = 0.0;  // the plot area that expands the trees (acres)
    bool SeparatePulpwoodPlot = false;
    int PulpwoodPlotType = 0;        // 0 plot, otherwise point
    double PulpwoodPlotSize = 0.0;   // acres or basal area factor
    float ReproPlotSize = 0.0f;      // acres
    unsigned ReproPlotCount = 0;
    bool FormClassInsideBark = false;
    bool CumulativeDataEntry = false;  // the one-plot data entry form
    int StratumPlotCount = 0;          // its number-of-plots field
    int PlotsRead = 0;
    int VolumePointsRead = 0;
    int CountPointsRead = 0;
    std::string Cruisers;
    std::string TractLocation;
    std::string TractOwners;
    std::string OtherTractInfo;
    bool CustomFieldsInUse = false;
    std::vector<CustomFieldEntry> CustomFields;  // the 75 tract fields in order
    bool PrintSiteIndexReport = false;
    SiteIndexSummary SiteIndex;
};

// A species group's merchantability standards by product class 1 to 4
// (English units).
struct MerchandisingSpecs {
    int Enabled[4] = {};
    float MinimumDbh[4] = {};
    float MeasurementTopDiameter = 0.0f;
    float TopDiameter[4] = {};
    float LogLength[4] = {};
    float MaxEndDiameter[4] = {};
    std::string ValueUnitName[4];
    float StumpagePrice[4] = {};
    int PriceUnitCode[4] = {};
};

struct HeightRegressionRow {
    std::string GroupName;
    // Merchantable, pulpwood and sawlog height regressions, in this order.
    bool Fitted[3] = {};
    double A[3] = {};
    double B[3] = {};
};

struct StratumIdentification {
    std::string PathName;
    std::string TractName;
    std::string CruiseDate;
    double LandArea = 0.0;
};

void WriteCruiseInformation(ReportContext& ctx, const CruiseInformation& info);
void WriteSiteIndexSummary(ReportContext& ctx, const SiteIndexSummary& site);
void WriteMerchandisingSpecs(ReportContext& ctx, const MerchandisingSpecs& specs);
void WriteReproductionByDbhTable(ReportContext& ctx);
void WriteSubMerchantableByDbhTable(ReportContext& ctx);
void WriteCullTreesByDbhTable(ReportContext& ctx);
// Rows of the groups 1 to 200 whose check pass gave height regression data.
void WriteHeightRegressionTable(ReportContext& ctx, const std::vector<HeightRegressionRow>& rows);
// mode -1 title and headings, -2 the closing total, 0 or more one stratum row.
void WriteStratifiedTractIdTable(ReportContext& ctx, int mode, const StratumIdentification* stratum);
