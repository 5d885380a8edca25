#include "reports/CruiseInformationTables.h"

#include "core/ProgramGlobals.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "platform/NumericLocale.h"
#include "reports/CustomFieldValueFormat.h"
#include "reports/DbhClassTables.h"
#include "reports/ReportOutput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSquareFeetPerAcre = 43560.0;
constexpr double kPi = 3.1415926;  // the radius lines have always used this

double PlotRadiusFeet(double acres) { return std::sqrt(kSquareFeetPerAcre * acres / kPi); }

double PlotRadiusFactor(double baf) { return baf > 0.0 ? 8.69626 / std::sqrt(baf) : 0.0; }

// The values of a cruise of mixed plot sizes (factors) on one line, each
// `value` of a size with `decimals` decimals: "10.000 / 20.000", or the
// range "10.000 to 40.000" of more than four.
std::string MixedValues(const CruiseInformation& info, int decimals, double (*value)(double)) {
    CNumericLocaleScope cLocale;
    std::string line;
    for (std::size_t k = 0; k < info.MixedPlotSizes.size(); ++k) {
        if (k > 0) line += info.MixedPlotSizeRange ? " to " : " / ";
        char text[64];
        std::snprintf(text, sizeof text, "%.*lf", decimals, value(info.MixedPlotSizes[k]));
        line += text;
    }
    return line;
}

void WritePlotSizeLines(std::FILE* f, const CruiseInformation& info) {
    auto size = [](double acres) { return ConvertUnitsIfMetric(acres, 4, UnitAcreHectare, ToMetric); };
    auto radius = [](double acres) {
        return ConvertUnitsIfMetric(PlotRadiusFeet(acres), 2, UnitFootDecimetre, ToMetric);
    };
    if (!info.MixedPlotSizes.empty()) {
        ReportPrintf(f, "Plot size .............: %s\n", MixedValues(info, 4, size).c_str());
        if (info.MixedPlotSizes.back() <= 1.0)
            ReportPrintf(f, "Plot radius ...........: %s\n", MixedValues(info, 2, radius).c_str());
        return;
    }
    ReportPrintf(f, "Plot size .............: %-12.4lf\n", size(info.PlotSize));
    if (info.ExpansionPlotArea <= 1.0) ReportPrintf(f, "Plot radius ...........: %-12.2lf\n", radius(info.PlotSize));
}

void WriteBafLines(std::FILE* f, const CruiseInformation& info) {
    auto baf = [](double factor) { return ConvertUnitsIfMetric(factor, 2, UnitBasalAreaPerAcre, ToMetric); };
    auto prf = [](double factor) {
        return ConvertUnitsIfMetric(PlotRadiusFactor(factor), 3, UnitPlotRadiusFactor, ToMetric);
    };
    if (!info.MixedPlotSizes.empty()) {
        ReportPrintf(f, "BAF ...................: %s\n", MixedValues(info, 3, baf).c_str());
        ReportPrintf(f, "Plot radius factor(PRF): %s\n", MixedValues(info, 3, prf).c_str());
        return;
    }
    ReportPrintf(f, "BAF ...................: %-10.3lf\n", baf(info.PlotSize));
    ReportPrintf(f, "Plot radius factor(PRF): %-10.3lf\n", prf(info.PlotSize));
}

const char* const kHeightRegressionHeading[4] = {
    "Group Name           Hm Coefficients            Hp Coefficients             Hs Coefficients\n",
    "---------------  --------------------------  --------------------------  --------------------------\n",
    "                      A             B             A             B             A             B      \n",
    "---------------  ------------  ------------  ------------  ------------  ------------  ------------\n",
};

void WriteHeightRegressionTitle(const ReportContext& ctx) {
    ReportPrintf(ctx.ReportFile, "\nTable %3d. Height regression coefficients.\n\n", ctx.TableCounter);
    for (const char* line : kHeightRegressionHeading) ReportPrintf(ctx.ReportFile, "%s", line);
}

}  // namespace

void WriteCruiseInformation(ReportContext& ctx, const CruiseInformation& info) {
    std::FILE* f = ctx.ReportFile;
    ++ctx.TableCounter;
    ReportPrintf(f, "\nTable %3d. General cruise information and standards for tract\n           %-s.\n\n",
                 ctx.TableCounter, ctx.TractName.c_str());
    ReportPrintf(f, "Date of cruise.........: %-s\n", info.CruiseDate.c_str());
    ReportPrintf(f, "Tract land area........: %-10.1lf\n", ctx.LandArea);

    switch (ctx.CruiseMethod) {
    case 0:
        ReportPrintf(f, "Cruise method .........: Plot sampling\n");
        WritePlotSizeLines(f, info);
        break;
    case 1:
        ReportPrintf(f, "Cruise method .........: Point sampling\n");
        WriteBafLines(f, info);
        break;
    case 3:
        ReportPrintf(f, "Cruise method .........: Stump plot sampling\n");
        WritePlotSizeLines(f, info);
        break;
    default:
        ReportPrintf(f, "Cruise method .........: Double point sampling\n");
        WriteBafLines(f, info);
        break;
    }

    if (info.SeparatePulpwoodPlot) {
        if (info.PulpwoodPlotType == 0) {
            ReportPrintf(f, "PW plot size ..........: %-12.4lf\n", info.PulpwoodPlotSize);
            if (info.PulpwoodPlotSize <= 1.0)
                ReportPrintf(f, "PW plot radius ........: %-12.2lf\n",
                             ConvertUnitsIfMetric(PlotRadiusFeet(info.PulpwoodPlotSize), 2, UnitFootDecimetre,
                                                  ToMetric));
        } else {
            ReportPrintf(f, "PW BAF ................: %-10.2lf\n",
                         ConvertUnitsIfMetric(info.PulpwoodPlotSize, 2, UnitBasalAreaPerAcre, ToMetric));
            const double prf = info.PulpwoodPlotSize > 0.0 ? 8.69626 / std::sqrt(info.PulpwoodPlotSize) : 0.0;
            ReportPrintf(f, "PW plot radius factor..: %-10.3lf\n",
                         ConvertUnitsIfMetric(prf, 3, UnitPlotRadiusFactor, ToMetric));
        }
    }

    ReportPrintf(f, "Reproduction plot size.: %-12.6f\n",
                 ConvertUnitsIfMetric(info.ReproPlotSize, 6, UnitAcreHectare, ToMetric));
    ReportPrintf(f, "Number of repro plots..: %-5u\n", info.ReproPlotCount);
    ReportPrintf(f, "Repro plot radius......: %-12.2lf\n",
                 ConvertUnitsIfMetric(PlotRadiusFeet(info.ReproPlotSize), 2, UnitFootDecimetre, ToMetric));

    ReportPrintf(f, "Form class measurement.: ");
    ReportPrintf(f, "%s", info.FormClassInsideBark ? "Insidebark bark\n" : "Outside bark\n");

    const bool plots = ctx.CruiseMethod == 0 || ctx.CruiseMethod == 3;
    const int samples = info.CumulativeDataEntry ? std::max(info.StratumPlotCount, 1) : info.PlotsRead;
    if (plots) ReportPrintf(f, "Number of sample plots.: %-5d\n", samples);
    else ReportPrintf(f, "Number of sample points: %-5d\n", samples);
    if (!info.CumulativeDataEntry && ctx.CruiseMethod == 2) {
        ReportPrintf(f, "Number of volume points: %-5d\n", info.VolumePointsRead);
        ReportPrintf(f, "Number of count points.: %-5d\n", info.CountPointsRead);
    }

    ReportPrintf(f, "Confidence interval %c .: %-5u\n", '%', static_cast<unsigned>(ctx.ConfidencePercent));
    ReportPrintf(f, "Cruisers...............: %-s\n", info.Cruisers.c_str());
    ReportPrintf(f, "Tract location.........: %-s\n", info.TractLocation.c_str());
    ReportPrintf(f, "Tract owner............: %-s\n", info.TractOwners.c_str());
    ReportPrintf(f, "Other tract information: %-s\n\n", info.OtherTractInfo.c_str());

    if (info.CustomFieldsInUse) {
        for (std::size_t i = 0; i < info.CustomFields.size(); ++i) {
            const CustomFieldEntry& field = info.CustomFields[i];
            if (!field.Print || field.Name.empty()) continue;
            const std::string line =
                FormatCustomFieldValue(field.StoredType, static_cast<int>(i), field.Decimals, field.Number,
                                       field.Text, field.ListIndex, 1, field.Name, 1);
            ReportPrintf(f, "%s", line.c_str());
        }
        ReportPrintf(f, "\n\n");
    }

    if ((info.SiteIndex.Status == 1 || info.SiteIndex.Status == 2) && info.PrintSiteIndexReport &&
        (ctx.TractRunStratum == 0 || ctx.PrintEachStratum == 1))
        WriteSiteIndexSummary(ctx, info.SiteIndex);
    ReportPrintf(f, "\f\n");
}

void WriteSiteIndexSummary(ReportContext& ctx, const SiteIndexSummary& site) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "Site index species code: %-s\n", site.SpeciesCode.c_str());
    ReportPrintf(f, "Site index species name: %-s\n", site.SpeciesName.c_str());
    ReportPrintf(f, "Site index base age....: %-4d\n", site.BaseAge);
    ReportPrintf(f, "Number of site trees...: %-5d\n", static_cast<int>(site.SiteTreeCount + 0.1));
    ReportPrintf(f, "Site tree average age..: %-7.1f\n", site.AverageAge);
    ReportPrintf(f, "Site tree average ht...: %-7.1f\n\n", site.AverageHeight);
    if (site.Status == 1)
        ReportPrintf(f, "Site index estimate....: %-4d\n", static_cast<int>(site.Estimate));
    else if (site.Status == 2)
        ReportPrintf(f, "Site index estimate....: Unable to calculate estimate\n");
}

void WriteMerchandisingSpecs(ReportContext& ctx, const MerchandisingSpecs& specs) {
    std::FILE* f = ctx.ReportFile;
    ++ctx.TableCounter;
    ReportPrintf(f, "\nTable %3d. Species group %s merchantability standards for tract\n           %-s.\n\n",
                 ctx.TableCounter, ctx.SpeciesGroupName.c_str(), ctx.TractName.c_str());

    auto label = [&](int c) { return ctx.ProductClassLabel[static_cast<std::size_t>(c + 1)].c_str(); };
    auto excluded = [&](int c) {
        if (specs.Enabled[c] == 1) return false;
        ReportPrintf(f, "          %sExcluded\n", label(c));
        return true;
    };
    auto wholeDiameter = [](float d) {
        return static_cast<int>(std::floor(ConvertUnitsIfMetric(d, 0, UnitInchCentimetre, ToMetric) + 0.5));
    };

    ReportPrintf(f, "      Dbh Thresholds:\n");
    for (int c = 0; c < 4; ++c)
        if (!excluded(c))
            ReportPrintf(f, "          %s%5.1f\n", label(c),
                         ConvertUnitsIfMetric(specs.MinimumDbh[c], 1, UnitInchCentimetre, ToMetric));

    ReportPrintf(f, "\n      Ob Top Limits :\n");
    ReportPrintf(f, "          Measurement.%3d\n", wholeDiameter(specs.MeasurementTopDiameter));
    for (int c = 0; c < 4; ++c)
        if (!excluded(c)) ReportPrintf(f, "          %s%3d\n", label(c), wholeDiameter(specs.TopDiameter[c]));

    ReportPrintf(f, "\n      Log length....:\n");
    for (int c = 0; c < 4; ++c)
        if (!excluded(c))
            ReportPrintf(f, "          %s%6.2f\n", label(c),
                         ConvertUnitsIfMetric(specs.LogLength[c], 2, UnitFootDecimetre, ToMetric));

    ReportPrintf(f, "\n      Max end diam..:\n");
    for (int c = 0; c < 4; ++c)
        if (!excluded(c))
            ReportPrintf(f, "          %s%5.1f\n", label(c),
                         ConvertUnitsIfMetric(specs.MaxEndDiameter[c], 1, UnitInchCentimetre, ToMetric));

    if (ctx.ValueAppraisal == 1) {
        ReportPrintf(f, "\n      Stumpage price:\n");
        for (int c = 0; c < 4; ++c) {
            if (excluded(c)) continue;
            // Pulpwood prices use the pulpwood unit set, whose codes are the
            // general ones less 3.
            const float price =
                c == 0 ? ConvertProductUnitValueIfMetric(specs.StumpagePrice[c], 1, specs.PriceUnitCode[c] - 3,
                                                         ToMetric, 2)
                       : ConvertProductUnitValueIfMetric(specs.StumpagePrice[c], 0, specs.PriceUnitCode[c],
                                                         ToMetric, 2);
            ReportPrintf(f, "          %s:\n", label(c));
            ReportPrintf(f, "              Value volume unit: %-s\n", specs.ValueUnitName[c].substr(0, 34).c_str());
            ReportPrintf(f, "              Stumpage value...: %7.2f\n", static_cast<double>(price));
        }
    }
    ReportPrintf(f, "\f\n");
}

void WriteReproductionByDbhTable(ReportContext& ctx) {
    if (ctx.CumulativeDataEntry && ctx.ReproPlotCount == 0) {
        if (ctx.LogRunError)
            ctx.LogRunError("For repro, complete the No. repro plots field in the cruise params dialog.");
        return;
    }
    std::FILE* f = ctx.ReportFile;
    const ReportStatistics& s = *ctx.Stats;
    ++ctx.TableCounter;
    const int classes = std::min(s.ReproClassCount, kReproClasses);
    int first = -1, last = -1;
    double sum = 0.0;
    for (int i = 0; i < classes; ++i) {
        if (s.ReproCountTally[i] > 0.0) {
            if (first < 0) first = i;
            last = i;
            sum += s.ReproCountTally[i];
        }
    }
    const char* margin = "                 ";  // 17 blanks
    ReportPrintf(f, "\n\nTable %3d. By dbh class reproduction per unit area count summary.\n\n", ctx.TableCounter);
    ReportPrintf(f, "%sDbh   Number\n%s---   --------\n", margin, margin);
    if (first >= 0)
        for (int i = first; i <= last; ++i) ReportPrintf(f, "%s%3d%11.2lf\n", margin, i, s.ReproCountTally[i]);
    ReportPrintf(f, "%s---   --------\n", margin);
    ReportPrintf(f, "%sAll%11.2lf\n", margin, sum);
    ReportPrintf(f, "\f\n");
}

namespace {

// The sub-merchantable and cull tables: classes with trees give the range
// and the sums.
void TreesAndBasalAreaRange(const double (*tally)[2], int classes, int& first, int& last, double& trees,
                            double& basalArea) {
    first = -1;
    last = -1;
    trees = 0.0;
    basalArea = 0.0;
    for (int i = 0; i < classes; ++i) {
        if (tally[i][0] > 0.000001) {
            if (first < 0) first = i;
            last = i;
            trees += tally[i][0];
            basalArea += tally[i][1];
        }
    }
}

const char* const kMargin12 = "            ";

}  // namespace

void WriteSubMerchantableByDbhTable(ReportContext& ctx) {
    if (ctx.CumulativeDataEntry && ctx.SubMerchPlotCount == 0) {
        if (ctx.LogRunError)
            ctx.LogRunError("For submerch, complete the No. submerch plots field in the cruise params dialog.");
        return;
    }
    std::FILE* f = ctx.ReportFile;
    const ReportStatistics& s = *ctx.Stats;
    ++ctx.TableCounter;
    int first, last;
    double trees, basalArea;
    TreesAndBasalAreaRange(s.SubMerchTally, std::min(s.SubMerchClassCount, kSubMerchClasses), first, last, trees,
                           basalArea);
    const char* m = kMargin12;
    ReportPrintf(f, "\n\nTable %3d. By dbh class sub-merchantable trees per unit land area summary.\n\n",
                 ctx.TableCounter);
    ReportPrintf(f, "%sDbh   Number     Basal Area\n%s---   --------   --------\n", m, m);
    const std::uint16_t width = ctx.Metric ? 2 : 1;
    if (first >= 0)
        for (int i = first; i <= last; ++i)
            if (IsDbhClassPrinted(ctx, i, s.SubMerchTally[i][0], width))
                ReportPrintf(f, "%s%3d%11.2lf%11.3lf\n", m, i, s.SubMerchTally[i][0], s.SubMerchTally[i][1]);
    ReportPrintf(f, "%s---   --------   --------\n", m);
    ReportPrintf(f, "%sAll%11.2lf%11.3lf\n", m, trees, basalArea);
    ReportPrintf(f, "\f\n");
}

void WriteCullTreesByDbhTable(ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    const ReportStatistics& s = *ctx.Stats;
    ++ctx.TableCounter;
    int first, last;
    double trees, basalArea;
    TreesAndBasalAreaRange(s.CullTally, std::min(s.CullClassCount, kCullClasses), first, last, trees, basalArea);
    const char* m = kMargin12;
    ReportPrintf(f, "\n\nTable %3d. By dbh class cull tree per unit land area count summary.\n\n", ctx.TableCounter);
    ReportPrintf(f, "%sDbh   Number     Basal Area\n%s---   --------   --------\n", m, m);
    if (first >= 0)
        for (int i = first; i <= last; ++i)
            if (s.CullTally[i][0] > 0.000001)
                ReportPrintf(f, "%s%3d%11.2lf%11.3lf\n", m, i + 1, s.CullTally[i][0], s.CullTally[i][1]);
    ReportPrintf(f, "%s---   --------   --------\n", m);
    ReportPrintf(f, "%sAll%11.2lf%11.3lf\n", m, trees, basalArea);
    ReportPrintf(f, "\f\n");
}

void WriteHeightRegressionTable(ReportContext& ctx, const std::vector<HeightRegressionRow>& rows) {
    std::FILE* f = ctx.ReportFile;
    ++ctx.TableCounter;
    WriteHeightRegressionTitle(ctx);
    int written = 0;
    for (const HeightRegressionRow& row : rows) {
        ReportPrintf(f, "%s", PadStringToWidth(row.GroupName, 15).c_str());
        for (int k = 0; k < 3; ++k) {
            if (row.Fitted[k]) ReportPrintf(f, "%14.2f%14.4f", row.A[k], row.B[k]);
            else ReportPrintf(f, "%28s", "");
        }
        ReportPrintf(f, "\n");
        if (++written % 55 == 0) {
            ReportPrintf(f, "\f\n");
            WriteHeightRegressionTitle(ctx);
        }
    }
    ReportPrintf(f, "\f\n");
}

void WriteStratifiedTractIdTable(ReportContext& ctx, int mode, const StratumIdentification* stratum) {
    std::FILE* f = ctx.ReportFile;
    ctx.TableCounter = 1;
    const char* dashes = "------------------------------------------------ ---------------------- ----------\n";
    if (mode == -1) {
        ReportPrintf(f, "\nTable %3d. Stratified tract identfication information.\n\n", ctx.TableCounter);
        ReportPrintf(f, "                  Tract/Strata name                    Cruise date         Area   \n");
        ReportPrintf(f, "%s", dashes);
    } else if (mode == -2) {
        ReportPrintf(f, "%s", dashes);
        ReportPrintf(f, "%s %10.1lf\n", std::string(71, ' ').c_str(), ctx.TractArea);
        // The reader learns whether the tract's variances treat the strata
        // areas as estimated from the sample.
        if (ctx.PostStratificationNote == 1)
            ReportPrintf(f, "\nPost stratification assumed: strata land areas are estimated from the sample.\n");
        else if (ctx.PostStratificationNote == 2)
            ReportPrintf(f, "\nPost stratification not assumed: the documents were broken into their strata, whose\n"
                            "land areas each document lists.\n");
        ReportPrintf(f, "\f\n");
    } else if (mode >= 0 && stratum != nullptr) {
        ReportPrintf(f, "%s\n%s %s %10.1lf\n", PadStringToWidth(stratum->PathName, 81).c_str(),
                     PadStringToWidth(stratum->TractName, 48).c_str(),
                     PadStringToWidth(stratum->CruiseDate, 22).c_str(), stratum->LandArea);
        if (ctx.PrintEachStratum == 0 && (mode + 1) % 55 == 0) ReportPrintf(f, "\f\n");
    }
}
