#include "reports/ExecutiveSummary.h"

#include "core/BitFields.h"
#include "core/ProgramGlobals.h"
#include "engine/compilation/SamplingStatistics.h"
#include "reports/CruiseInformationTables.h"
#include "reports/GradeVolumeTables.h"
#include "reports/ReportOutput.h"

#include <cmath>

namespace {

constexpr int kQuadraticRow = -1;
constexpr int kArithmeticRow = -2;

// The report rows in their fixed order. Area tables number all of them;
// tract tables leave out the two diameter rows.
struct SummaryRow {
    int bit;
    const char* areaNumber;
    const char* tractNumber;  // null: not in the tract tables
    const char* label;        // mean and confidence tables
    const char* statLabel;    // sampling error, coefficient and deviation tables
    const char* tractLabel;
    int variable;  // CruiseVariable, or one of the diameter rows
};
const SummaryRow kRows[22] = {
    {0, "1", "1", "NumberOfTrees.:", "NumberOfTrees.:", "NumberOfTrees.:", NumberOfTrees},
    {1, "2", "2", "BasalArea.....:", "BasalArea.....:", "BasalArea.....:", BasalArea},
    {2, "3", nullptr, "Quadratic.dbh.:", "Quadratic.dbh.:", nullptr, kQuadraticRow},
    {2, ".", nullptr, "Arithmetic dbh:", "Arithmetic dbh:", nullptr, kArithmeticRow},
    {3, "4", "3", "PulpWood(CVob):", "PulpWood(CVob):", "PulpWood(CVob):", PulpwoodCvob},
    {4, "5", "4", "PulpWood(CVib):", "PulpWood(CVib):", "PulpWood(CVib):", PulpwoodCvib},
    {5, "6", "5", "PulpWood(Tons):", "PulpWood(Tons):", "PulpWood(Tons):", PulpwoodTons},
    {6, "7", "6", "PulpWood(Cord):", "PulpWood(Cord):", "PulpWood(Cord):", PulpwoodCords},
    {7, "8", "7", "SawWood(CVob).:", "SawWood(CVob).:", "SawWood(CVob).:", SawwoodCvob},
    {8, "9", "8", "SawWood(CVib).:", "SawWood(CVib).:", "SawWood(CVib).:", SawwoodCvib},
    {9, "10", "9", "SawWood(Tons).:", "SawWood(Tons).:", "SawWood(Tons).:", SawwoodTons},
    {10, "11", "10", "SawWood(Cord).:", "SawWood(Cord).:", "SawWood(Cord).:", SawwoodCords},
    {11, "12", "11", "International.:", "International :", "International.:", International},
    {12, "13", "12", "Doyle.........:", "Doyle.........:", "Doyle.........:", Doyle},
    {13, "14", "13", "Scribner......:", "Scribner......:", "Scribner......:", Scribner},
    {14, "15", "14", "Total(CVob)...:", "Total(CVob)...:", "Total(CVob)...:", TotalCvob},
    {15, "16", "15", "Total(CVib)...:", "Total(CVib)...:", "Total(CVib)...:", TotalCvib},
    {16, "17", "16", "Total(Tons)...:", "Total(Tons)...:", "Total(Tons)...:", TotalTons},
    {17, "18", "17", "Total(Cords)..:", "Total(Cords)..:", "Total(Cords)..:", TotalCords},
    {18, "19", "18", "Pulpwood..$$$.:", "Pulpwood..$$$.:", "Pulpwood..$$$.:", PulpwoodValue},
    {19, "20", "19", "SolidWood.$$$.:", "SolidWood $$$.:", "Solidwood.$$$.:", SolidwoodValue},
    {20, "21", "20", "Total.....$$$.:", "Total.....$$$.:", "Total.....$$$.:", TotalValue},
};

bool RowPrinted(const ReportContext& ctx, const SummaryRow& row) {
    if (TestBit32(ctx.VolumeSuppressionMask, static_cast<std::int16_t>(row.bit)) != 0) return false;
    return row.variable < PulpwoodValue || ctx.ValueAppraisal == 1;
}

// One row line: number right-aligned in three columns, a blank, the label
// and five fields of 11 characters.
void WriteRowLine(std::FILE* f, const char* number, const char* label, const double (&v)[5], int decimals,
                  bool blankLineAfter) {
    const bool two = number[1] != '\0';
    if (decimals == 0) {
        if (two) ReportPrintf(f, " %s %s%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf\n", number, label, v[0], v[1], v[2], v[3], v[4]);
        else ReportPrintf(f, "  %s %s%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf\n", number, label, v[0], v[1], v[2], v[3], v[4]);
    } else if (decimals == 2) {
        if (two) ReportPrintf(f, " %s %s%11.2lf%11.2lf%11.2lf%11.2lf%11.2lf\n", number, label, v[0], v[1], v[2], v[3], v[4]);
        else ReportPrintf(f, "  %s %s%11.2lf%11.2lf%11.2lf%11.2lf%11.2lf\n", number, label, v[0], v[1], v[2], v[3], v[4]);
    } else if (blankLineAfter) {
        if (two) ReportPrintf(f, " %s %s%11.1lf%11.1lf%11.1lf%11.1lf%11.1lf\n\n", number, label, v[0], v[1], v[2], v[3], v[4]);
        else ReportPrintf(f, "  %s %s%11.1lf%11.1lf%11.1lf%11.1lf%11.1lf\n\n", number, label, v[0], v[1], v[2], v[3], v[4]);
    } else {
        if (two) ReportPrintf(f, " %s %s%11.1lf%11.1lf%11.1lf%11.1lf%11.1lf\n", number, label, v[0], v[1], v[2], v[3], v[4]);
        else ReportPrintf(f, "  %s %s%11.1lf%11.1lf%11.1lf%11.1lf%11.1lf\n", number, label, v[0], v[1], v[2], v[3], v[4]);
    }
}

void WriteHeadingBlock(const ReportContext& ctx, bool statisticsTable) {
    std::FILE* f = ctx.ReportFile;
    const auto& c = ctx.ProductClassColumnName;
    if (statisticsTable) {
        // These tables take their heading from the string table.
        WriteProductColumnsHeading(ctx);
        return;
    }
    ReportPrintf(f, "           Tract........: %-s\n", ctx.TractName.c_str());
    ReportPrintf(f, "           Species group: %-s\n\n", ctx.SpeciesGroupName.c_str());
    ReportPrintf(f, "                                          Product\n");
    ReportPrintf(f, "                    ------------------------------------------------------\n");
    ReportPrintf(f, "Row Cruise Variable %s %s %s %s Total\n", c[1].c_str(), c[2].c_str(), c[3].c_str(),
                 c[4].c_str());
    ReportPrintf(f, "--- --------------- ---------- ---------- ---------- ---------- ----------\n");
}

const char* const kDashes74 = "--------------------------------------------------------------------------\n";

}  // namespace

DiameterStatistics ComputeDiameterStatistics(const ReportStatistics& s, int p, double k, double t) {
    DiameterStatistics d;
    const double n = s.StratumMeans[p][NumberOfTrees];
    const double b = s.StratumMeans[p][BasalArea];
    if (!(n > 0.0 && b > 0.0)) return d;
    const auto& c = s.StratumMeanCovariance[p];
    const double r = b / n;
    d.Quadratic = k * std::sqrt(r);
    const double vr = r * r *
                      (c[BasalArea][BasalArea] / (b * b) + c[NumberOfTrees][NumberOfTrees] / (n * n) -
                       2.0 * c[NumberOfTrees][BasalArea] / (n * b));
    const double s0 = s.StratumDbhSums[p][0], s2 = s.StratumDbhSums[p][2], s4 = s.StratumDbhSums[p][4];
    // A column with trees but no dbh sum has no arithmetic mean to speak of;
    // leave it and its spread at 0 instead of dividing by 0.
    double va = 0.0;
    if (s0 > 0.0) {
        d.Arithmetic = s0 / n;
        va = d.Arithmetic * d.Arithmetic *
             (s2 / (s0 * s0) + c[NumberOfTrees][NumberOfTrees] / (n * n) - 2.0 * s4 / (n * s0));
    }
    d.QuadraticLower = d.QuadraticUpper = d.Quadratic;
    d.ArithmeticLower = d.ArithmeticUpper = d.Arithmetic;
    const double spread = d.Quadratic * d.Quadratic - d.Arithmetic * d.Arithmetic;
    if (spread > 0.0 && d.Arithmetic > 0.0) {
        d.DiameterSd = std::sqrt(spread);
        d.DiameterCvPercent = 100.0 * d.DiameterSd / d.Arithmetic;
    }
    if (vr > 0.0) {
        // Delta method: Q = K sqrt(r), dQ/dr = K / (2 sqrt(r)) = K^2 / (2 Q).
        d.QuadraticSe = k * k * std::sqrt(vr) / (2.0 * d.Quadratic);
        const double h = t * d.QuadraticSe;
        d.QuadraticLower = std::max(d.Quadratic - h, 0.0);
        d.QuadraticUpper = d.Quadratic + h;
        d.QuadraticErrorPercent = 100.0 * h / d.Quadratic;
    }
    if (va > 0.0) {
        d.ArithmeticSe = std::sqrt(va);
        const double h = t * d.ArithmeticSe;
        d.ArithmeticLower = std::max(d.Arithmetic - h, 0.0);
        d.ArithmeticUpper = d.Arithmetic + h;
        d.ArithmeticErrorPercent = 100.0 * h / d.Arithmetic;
    }
    return d;
}

void WriteExecutiveSummary(ReportContext& ctx, int printSamplingErrors, int printSampleSizes, int printRawStatistics,
                           int onePage) {
    std::FILE* f = ctx.ReportFile;
    const ReportStatistics& s = *ctx.Stats;
    const double k = ctx.Metric ? 112.837917 : 13.54055;
    const double t = TValue;
    const unsigned confidence = ctx.ConfidencePercent;

    DiameterStatistics dia[5];
    for (int p = 0; p < 5; ++p) dia[p] = ComputeDiameterStatistics(s, p, k, t);

    // Values of one area row by product column: pick(p) for a cruise
    // variable, q(p) and a(p) for the two diameter rows.
    auto rowValues = [&](const SummaryRow& row, auto variableValue, auto quadratic, auto arithmetic, double (&v)[5]) {
        for (int p = 0; p < 5; ++p) {
            if (row.variable == kQuadraticRow) v[p] = quadratic(p);
            else if (row.variable == kArithmeticRow) v[p] = arithmetic(p);
            else v[p] = variableValue(p, row.variable);
        }
    };
    auto lastPrinted = [&](const SummaryRow& row) { return row.variable == TotalValue; };

    // Mean table.
    ++ctx.TableCounter;
    ReportPrintf(f, "Table %3d. %s unit land area volume and reproduction executive summary.\n", ctx.TableCounter,
                 ReportVariantWord(ctx, "Per", "Future per", "Past per"));
    WriteHeadingBlock(ctx, false);
    for (const SummaryRow& row : kRows) {
        if (!RowPrinted(ctx, row)) continue;
        double v[5];
        rowValues(
            row, [&](int p, int var) { return s.StratumMeans[p][var]; }, [&](int p) { return dia[p].Quadratic; },
            [&](int p) { return dia[p].Arithmetic; }, v);
        const bool diameterRow = row.variable < 0;
        WriteRowLine(f, row.areaNumber, row.label, v, diameterRow ? 2 : 1, lastPrinted(row));
    }
    ReportPrintf(f, "%s", onePage != 0 ? "\n" : "\f\n");

    // Tract table.
    ++ctx.TableCounter;
    ReportPrintf(f, "Table %3d. %s tract volume executive summary.\n", ctx.TableCounter,
                 ReportVariantWord(ctx, "Total", "Future total", "Past total"));
    WriteHeadingBlock(ctx, false);
    for (const SummaryRow& row : kRows) {
        if (row.tractNumber == nullptr || !RowPrinted(ctx, row)) continue;
        double v[5];
        for (int p = 0; p < 5; ++p) v[p] = std::floor(ctx.LandArea * s.StratumMeans[p][row.variable] + 0.5);
        WriteRowLine(f, row.tractNumber, row.tractLabel, v, 0, false);
    }
    ReportPrintf(f, "\f\n");

    if (ctx.PrintReproductionReport != 0) WriteReproductionByDbhTable(ctx);
    if (ctx.PrintSubMerchantableReport != 0) WriteSubMerchantableByDbhTable(ctx);
    if (ctx.PrintCullTreeTables != 0) WriteCullTreesByDbhTable(ctx);

    if (printSamplingErrors == 1) {
        // Sampling error table.
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s sampling error at %2u%s\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Percent", "Future percent", "Past percent"), confidence,
                     " percent confidence.");
        ReportPrintf(f, "           TValue.......: %-.3lf\n", t);
        WriteHeadingBlock(ctx, true);
        for (const SummaryRow& row : kRows) {
            if (!RowPrinted(ctx, row)) continue;
            double v[5];
            rowValues(
                row, [&](int p, int var) { return s.StratumErrorPercent[p][var]; },
                [&](int p) { return dia[p].QuadraticErrorPercent; },
                [&](int p) { return dia[p].ArithmeticErrorPercent; }, v);
            WriteRowLine(f, row.areaNumber, row.statLabel, v, row.variable < 0 ? 2 : 1, false);
        }
        ReportPrintf(f, "%s", kDashes74);
        ReportPrintf(f, "Each table entry is the percent that the half width of the %2u percent\n", confidence);
        ReportPrintf(f, "interval is of the mean or mid-point of the confidence interval. That \n");
        ReportPrintf(f, "is sampling error is the half width of the %2u percent confidence interval\n", confidence);
        ReportPrintf(f, "expressed as a percentage of the mean.\n\n");
        ReportPrintf(f, "\f\n");

        // Confidence limits of the cruise variables.
        double lower[5][20] = {}, upper[5][20] = {};
        for (int p = 0; p < 5; ++p) {
            for (int v = 0; v < 20; ++v) {
                const double m = s.StratumMeans[p][v], e = s.StratumErrorPercent[p][v];
                if (m >= 0.0 && e >= 0.0) {
                    lower[p][v] = std::max(m - m * e / 100.0, 0.0);
                    upper[p][v] = std::max(m + m * e / 100.0, 0.0);
                }
            }
        }

        // Per unit land area confidence table.
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s confidence intervals at %2u%s\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Per unit land area", "Future per unit land area",
                                       "Past per unit land area"),
                     confidence, " percent confidence.");
        ReportPrintf(f, "           TValue.......: %-.3lf\n", t);
        WriteHeadingBlock(ctx, false);
        for (const SummaryRow& row : kRows) {
            if (!RowPrinted(ctx, row)) continue;
            double lo[5], hi[5];
            rowValues(
                row, [&](int p, int var) { return lower[p][var]; }, [&](int p) { return dia[p].QuadraticLower; },
                [&](int p) { return dia[p].ArithmeticLower; }, lo);
            rowValues(
                row, [&](int p, int var) { return upper[p][var]; }, [&](int p) { return dia[p].QuadraticUpper; },
                [&](int p) { return dia[p].ArithmeticUpper; }, hi);
            WriteRowLine(f, row.areaNumber, row.label, lo, 1, false);
            ReportPrintf(f, "                  :%11.1lf%11.1lf%11.1lf%11.1lf%11.1lf\n", hi[0], hi[1], hi[2], hi[3],
                         hi[4]);
        }
        ReportPrintf(f, "\n\f\n");

        // Tract confidence table.
        for (int p = 0; p < 5; ++p) {
            for (int v = 0; v < 20; ++v) {
                lower[p][v] = std::floor(ctx.LandArea * lower[p][v] + 0.5);
                upper[p][v] = std::floor(ctx.LandArea * upper[p][v] + 0.5);
            }
        }
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s confidence intervals at %2u%s\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Total", "Future total", "Past total"), confidence,
                     " percent confidence.");
        WriteHeadingBlock(ctx, false);
        for (const SummaryRow& row : kRows) {
            if (row.tractNumber == nullptr || !RowPrinted(ctx, row)) continue;
            double lo[5], hi[5];
            for (int p = 0; p < 5; ++p) {
                lo[p] = lower[p][row.variable];
                hi[p] = upper[p][row.variable];
            }
            WriteRowLine(f, row.tractNumber, row.tractLabel, lo, 0, false);
            ReportPrintf(f, "                  :%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf\n", hi[0], hi[1], hi[2], hi[3],
                         hi[4]);
        }
        ReportPrintf(f, "\f\n");
    }

    const bool printsStratumDetail = ctx.TractRunStratum == 0 || ctx.PrintEachStratum == 1;
    if (printRawStatistics == 1 && printsStratumDetail) {
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s of variation (cv).\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Coefficients", "Future coefficients", "Past coefficients"));
        WriteHeadingBlock(ctx, true);
        for (const SummaryRow& row : kRows) {
            if (!RowPrinted(ctx, row)) continue;
            double v[5];
            rowValues(
                row, [&](int p, int var) { return s.StratumCvPercent[p][var]; }, [](int) { return -1.0; },
                [&](int p) { return dia[p].DiameterCvPercent; }, v);
            WriteRowLine(f, row.areaNumber, row.statLabel, v, 1, false);
        }
        ReportPrintf(f, "%s", kDashes74);
        ReportPrintf(f, "The standard deviation is equal to (x bar)(cv)/100\n\n\n");

        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s deviations (sd).\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Standard", "Future standard", "Past standard"));
        WriteHeadingBlock(ctx, true);
        for (const SummaryRow& row : kRows) {
            if (!RowPrinted(ctx, row)) continue;
            double v[5];
            rowValues(
                row,
                [&](int p, int var) {
                    const double m = s.StratumMeans[p][var], cv = s.StratumCvPercent[p][var];
                    return m > 0.0 ? cv * m / 100.0 : cv;
                },
                [](int) { return -1.0; }, [&](int p) { return dia[p].DiameterSd; }, v);
            WriteRowLine(f, row.areaNumber, row.statLabel, v, 1, false);
        }
        ReportPrintf(f, "%s", kDashes74);
        ReportPrintf(f, "The coefficient of variation is equal to 100(sd)/(x bar)\n");
        ReportPrintf(f, "\f\n");
    }

    if (printSampleSizes == 1 && printsStratumDetail) {
        if (ctx.CruiseMethod <= 1 || ctx.CruiseMethod == 3) {
            WriteSampleSizeTable(ctx, SampleSizeSamples, nullptr);
        } else {
            WriteSampleSizeTable(ctx, SampleSizeVolumePoints, nullptr);
            WriteSampleSizeTable(ctx, SampleSizeCountPoints, nullptr);
        }
    }
}

void WriteGradeVolumeSummary(ReportContext& ctx, int printSamplingErrors, int /*printSampleSizes*/,
                             int printRawStatistics, int /*onePage*/) {
    const ReportStatistics& s = *ctx.Stats;
    for (int p = 4; p >= 0; --p) {
        double volume = 0.0;
        for (int g = 0; g < 7; ++g) volume += s.StratumGradeMeans[15][g][p];
        if (p == 4 || volume > 0.0) WriteGradeVolumeTables(ctx, p, printSamplingErrors, printRawStatistics);
        if (ctx.PrintGradeVolumeByProduct != 1) break;
    }
}
