#include "reports/GradeVolumeTables.h"

#include "core/BitFields.h"
#include "core/TextFields.h"
#include "reports/DbhClassTables.h"
#include "reports/ReportOutput.h"

#include <cmath>

namespace {

bool BitSet(const ReportContext& ctx, int bit) {
    return TestBit32(ctx.VolumeSuppressionMask, static_cast<std::int16_t>(bit)) != 0;
}

// Grade rows of the tables: label, grade variable, and the mask bits of the
// cruise variables they stand for (-1 ends the list).
struct GradeRowSpec {
    const char* label;
    int variable;
    int bits[3];
    bool volumeRule;  // board-foot rows: never for the first product class
};
const GradeRowSpec kGradeRowSpecs[7] = {
    {"CO", 0, {3, 7, 14}, false},  {"CI", 1, {4, 8, 15}, false},  {"TN", 2, {5, 9, 16}, false},
    {"CD", 3, {6, 10, 17}, false}, {"IN", 4, {11, -1, -1}, true}, {"DY", 5, {12, -1, -1}, true},
    {"SC", 6, {13, -1, -1}, true},
};
const GradeRowSpec kDollarRowSpec = {"$$", 10, {18, 19, 20}, false};

bool GradeRowActive(const ReportContext& ctx, const GradeRowSpec& row, int product) {
    if (row.volumeRule && product == 0) return false;
    for (int bit : row.bits)
        if (bit >= 0 && !BitSet(ctx, bit)) return true;
    return false;
}

enum class GradeValues { UnitArea, Tract };

void WriteGradeRow(const ReportContext& ctx, const GradeRowSpec& row, int half, int product,
                   const double (&table)[kGradeRows][kGradeVariables][kReportProducts], GradeValues kind) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "%s", row.label);
    int columns[7];
    for (int j = 0; j < 6; ++j) columns[j] = half * 6 + j;
    columns[6] = 15;
    for (int column : columns) {
        const double v = table[column][row.variable][product];
        if (kind == GradeValues::Tract) ReportPrintf(f, "%11.0lf", std::floor(ctx.LandArea * v + 0.5));
        else ReportPrintf(f, "%11.1lf", v);
    }
    ReportPrintf(f, "\n");
}

void WriteGradeBody(ReportContext& ctx, int product, const double (&table)[kGradeRows][kGradeVariables][kReportProducts],
                    GradeValues kind) {
    for (int half = 0; half < 2; ++half) {
        WriteGradeColumnHeading(ctx, half);
        for (const GradeRowSpec& row : kGradeRowSpecs)
            if (GradeRowActive(ctx, row, product)) WriteGradeRow(ctx, row, half, product, table, kind);
        if (ctx.ValueAppraisal == 1 && GradeRowActive(ctx, kDollarRowSpec, product))
            WriteGradeRow(ctx, kDollarRowSpec, half, product, table, kind);
    }
    ReportPrintf(ctx.ReportFile,
                 "-------------------------------------------------------------------------------\n"
                 "CO = Cubic vol(o.b.), CI = Cubic vol(i.b.), TN = Tons, CD = Cords\n"
                 "IN = International 1/4, DY = Doyle, SC = Scribner, and $$ = Dollars.\n");
}

void WriteDoublePointNote(const ReportContext& ctx) {
    if (ctx.CruiseMethod != 2) return;
    ReportPrintf(ctx.ReportFile,
                 "**Double point table values are adjusted estimates. Thus table row, and column\n"
                 "values may not sum to marginal totals, and where the tables allow for more than\n"
                 "estimate of the same value to be reported, they may differ in value. This is the\n"
                 "nature of double point sampling, and hence the sampling method should not be used\n"
                 "if reports containing stand and stock tables or log grade volumes are required.\n");
}

void WriteGradeHeadingLines(const ReportContext& ctx, int product, bool tractFromTable) {
    std::FILE* f = ctx.ReportFile;
    if (tractFromTable)
        ReportPrintf(f, ReportFormat(33102, "           Tract........: %-s\n"), ctx.TractName.c_str());
    else
        ReportPrintf(f, "           Tract........: %-s\n", ctx.TractName.c_str());
    ReportPrintf(f, "           Species group: %-s\n", ctx.SpeciesGroupName.c_str());
    const char* productName =
        product == 4 ? "All products" : ctx.ProductClassColumnName[static_cast<std::size_t>(product + 1)].c_str();
    ReportPrintf(f, "           Tree product.: %-s\n\n", productName);
}

struct SampleSizeRowSpec {
    const char* number;
    const char* label;
    int variable;
};
const SampleSizeRowSpec kSampleSizeRows[20] = {
    {"1", "NumberOfTrees.:", NumberOfTrees}, {"2", "BasalArea.....:", BasalArea},
    {"3", "PulpWood(CVob):", PulpwoodCvob},  {"4", "PulpWood(CVib):", PulpwoodCvib},
    {"5", "PulpWood(Tons):", PulpwoodTons},  {"6", "PulpWood(Cord):", PulpwoodCords},
    {"7", "SawWood(CVob).:", SawwoodCvob},   {"8", "SawWood(Cvib).:", SawwoodCvib},
    {"9", "SawWood(Tons).:", SawwoodTons},   {"10", "SawWood(Cord).:", SawwoodCords},
    {"11", "International :", International}, {"12", "Doyle.........:", Doyle},
    {"13", "Scribner......:", Scribner},     {"14", "Total(CVob)...:", TotalCvob},
    {"15", "Total(CVib)...:", TotalCvib},    {"16", "Total(Tons)...:", TotalTons},
    {"17", "Total(Cords)..:", TotalCords},   {"18", "Pulpwood..$$$.:", PulpwoodValue},
    {"19", "SolidWood $$$.:", SolidwoodValue}, {"20", "Total.....$$$.:", TotalValue},
};

int SampleSizeMaskBit(int variable) { return variable < 2 ? variable : variable + 1; }

bool SampleSizeRowPrinted(const ReportContext& ctx, int variable) {
    if (variable >= PulpwoodValue && ctx.ValueAppraisal != 1) return false;
    return !BitSet(ctx, SampleSizeMaskBit(variable));
}

const char* const kDashes83 = "-----------------------------------------------------------------------------------\n";

void WriteStratifiedTitle(const ReportContext& ctx, int titleMode) {
    std::FILE* f = ctx.ReportFile;
    const int allowable = static_cast<int>(ctx.AllowableErrorPercent);  // truncated toward zero
    const unsigned confidence = ctx.ConfidencePercent;
    switch (titleMode) {
    case -1:
        ReportPrintf(f,
                     "Table %3d. Estimated number of samples for being within %2d percent\nof the true mean at %2u "
                     "percent confidence.\n",
                     ctx.TableCounter, allowable, confidence);
        break;
    case -3:
        ReportPrintf(f,
                     "Table %3d. Estimated number of volume points for being within %2d percent\nof the true mean at "
                     "%2u percent confidence.\n",
                     ctx.TableCounter, allowable, confidence);
        break;
    default:
        ReportPrintf(f,
                     "Table %3d. Estimated number of count points for being within %2d percent\nof the true mean at "
                     "%2u percent confidence.\n",
                     ctx.TableCounter, allowable, confidence);
        break;
    }
}

}  // namespace

void WriteGradeColumnHeading(ReportContext& ctx, int half) {
    const auto& g = ctx.GradeColumnName;
    if (half == 0)
        ReportPrintf(ctx.ReportFile,
                     "%s                                          Sawlogs\n%s------------------------------------------"
                     "------------\nUN %s %s %s %s %s %s Total\n-- ---------- ---------- ---------- ---------- "
                     "---------- ---------- ----------\n",
                     "", "              ", "Pulpwood  ", "Ungraded  ", g[0].c_str(), g[1].c_str(), g[2].c_str(),
                     g[3].c_str());
    else
        ReportPrintf(ctx.ReportFile,
                     "%s                                          Sawlogs\n%s------------------------------------------"
                     "------------\nUN %s %s %s %s %s %s Total\n-- ---------- ---------- ---------- ---------- "
                     "---------- ---------- ----------\n",
                     "\n\n", "   -----------", g[4].c_str(), g[5].c_str(), g[6].c_str(), g[7].c_str(), g[8].c_str(),
                     g[9].c_str());
}

void WriteGradeVolumeTables(ReportContext& ctx, int product, int printSamplingErrors, int printRawStatistics) {
    if (ctx.PrintUnitAreaGradeReport == 0 && ctx.PrintTotalTractGradeReport == 0) return;
    std::FILE* f = ctx.ReportFile;
    const ReportStatistics& s = *ctx.Stats;

    if (ctx.PrintUnitAreaGradeReport == 1) {
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s unit land area grade volume executive summary.\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Per", "Future per", "Past per"));
        WriteGradeHeadingLines(ctx, product, false);
        WriteGradeBody(ctx, product, s.StratumGradeMeans, GradeValues::UnitArea);
        WriteDoublePointNote(ctx);
        ReportPrintf(f, "\f\n");
    }
    if (ctx.PrintTotalTractGradeReport == 1) {
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s tract grade volume executive summary.\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Total", "Future total", "Past total"));
        WriteGradeHeadingLines(ctx, product, false);
        WriteGradeBody(ctx, product, s.StratumGradeMeans, GradeValues::Tract);
        WriteDoublePointNote(ctx);
        ReportPrintf(f, "\f\n");
    }
    const unsigned confidence = ctx.ConfidencePercent;
    if (printSamplingErrors == 1) {
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s grade volume sampling errors at %2u%s\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Percent", "Future percent", "Past percent"), confidence,
                     " percent confidence.");
        WriteGradeHeadingLines(ctx, product, true);
        WriteGradeBody(ctx, product, s.StratumGradeErrorPercent, GradeValues::UnitArea);
        ReportPrintf(f, "Each table entry is the percent that the half width of the %2u percent\n", confidence);
        ReportPrintf(f, "interval is of the mean or mid-point of the confidence interval. That \n");
        ReportPrintf(f, "is sampling error is the half width of the %2u percent confidence interval\n", confidence);
        ReportPrintf(f, "expressed as a percentage of the mean.\n");
        WriteDoublePointNote(ctx);
    }
    if (printRawStatistics == 1 && (ctx.TractRunStratum == 0 || ctx.PrintEachStratum == 1)) {
        // With dollar rows the two tables do not fit one page.
        if (ctx.ValueAppraisal == 1 && printSamplingErrors == 1) ReportPrintf(f, "\f\n");
        ++ctx.TableCounter;
        ReportPrintf(f, "\nTable %3d. %s of variation (cv) for grade volumes.\n", ctx.TableCounter,
                     ReportVariantWord(ctx, "Coefficients", "Future coefficients", "Past coefficients"));
        WriteGradeHeadingLines(ctx, product, true);
        WriteGradeBody(ctx, product, s.StratumGradeCvPercent, GradeValues::UnitArea);
        ReportPrintf(f, "The standard deviation is equal to (x bar)(cv)/100\n");
        WriteDoublePointNote(ctx);
    }
    if (printSamplingErrors == 1 || printRawStatistics == 1) ReportPrintf(f, "\f\n");
}

void WriteProductColumnsHeading(const ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    const auto& c = ctx.ProductClassColumnName;
    ReportPrintf(f, ReportFormat(33102, "           Tract........: %-s\n"), ctx.TractName.c_str());
    ReportPrintf(f, ReportFormat(33103, "           Species group: %-s\n\n"), ctx.SpeciesGroupName.c_str());
    ReportPrintf(f, ReportFormat(33104, "                                           Product\n"));
    ReportPrintf(f, ReportFormat(33105, "                    ------------------------------------------------------\n"));
    ReportPrintf(f, ReportFormat(33083, "Row Cruise Variable %s %s %s %s Total\n"), c[1].c_str(), c[2].c_str(),
                 c[3].c_str(), c[4].c_str());
    ReportPrintf(f, ReportFormat(33107, "--- --------------- ---------- ---------- ---------- ---------- ----------\n"));
}

void WriteStratifiedSampleSizeHeading(ReportContext& ctx) {
    std::FILE* f = ctx.ReportFile;
    const auto& c = ctx.ProductClassColumnName;
    ReportPrintf(f, ReportFormat(33102, "           Tract........: %-s\n"), ctx.TractName.c_str());
    ReportPrintf(f, "           Species group: %-s\n\n", ctx.SpeciesGroupName.c_str());
    ReportPrintf(f, "                                                  Product\n");
    ReportPrintf(f, "                             ------------------------------------------------------\n");
    ReportPrintf(f, "Stratum  Row Cruise Variable %s %s %s %s Total\n", c[1].c_str(), c[2].c_str(), c[3].c_str(),
                 c[4].c_str());
    ReportPrintf(f, "-------- --- --------------- ---------- ---------- ---------- ---------- ----------\n");
}

void WriteSampleSizeRow(ReportContext& ctx, int mode, const char* rowNumber, const char* label, bool twoDigitRow,
                        int variable, int printedCount, int& lineCounter, const char* stratumName) {
    std::FILE* f = ctx.ReportFile;
    const auto& sizes = ctx.Stats->RequiredSampleSizes;
    auto line = [&](int set) {
        const auto& v = sizes[set];
        // The sizes are 32-bit; the formats take longs.
        const long a = v[0][variable], b = v[1][variable], c = v[2][variable], d = v[3][variable],
                   e = v[4][variable];
        if (twoDigitRow) ReportPrintf(f, " %s %s%11ld%11ld%11ld%11ld%11ld\n", rowNumber, label, a, b, c, d, e);
        else ReportPrintf(f, "  %s %s%11ld%11ld%11ld%11ld%11ld\n", rowNumber, label, a, b, c, d, e);
    };
    if (mode == SampleSizeStratumFirstSet || mode == SampleSizeStratumSecondSet) {
        const std::string column = variable == NumberOfTrees
                                       ? PadStringToWidth(stratumName != nullptr ? stratumName : "", 8)
                                       : std::string(8, ' ');
        ReportPrintf(f, "%s ", column.c_str());
        line(mode == SampleSizeStratumFirstSet ? 0 : 4);
        return;
    }
    const int base = mode == SampleSizeCountPoints ? 4 : 0;
    line(base);
    for (int set = base + 1; set < base + 4; ++set) {
        const auto& v = sizes[set];
        ReportPrintf(f, ReportFormat(32975, "                   %11ld%11ld%11ld%11ld%11ld\n"),
                     static_cast<long>(v[0][variable]), static_cast<long>(v[1][variable]),
                     static_cast<long>(v[2][variable]), static_cast<long>(v[3][variable]),
                     static_cast<long>(v[4][variable]));
    }
    ++lineCounter;
    if (lineCounter == 13 && printedCount != 13) ReportPrintf(f, "\f\nContinued Sample size estimation table\n\n");
}

void WriteSampleSizeTable(ReportContext& ctx, int mode, const char* stratumName) {
    std::FILE* f = ctx.ReportFile;
    const unsigned confidence = ctx.ConfidencePercent;
    if (mode >= SampleSizeSamples && mode <= SampleSizeCountPoints) {
        ++ctx.TableCounter;
        if (mode == SampleSizeSamples)
            ReportPrintf(f,
                         ReportFormat(33176, "Table %3d. Estimated number of samples for being within 5,10,15,and 20 "
                                             "percent\n           of the true mean at the %2u percent confidence.\n"),
                         ctx.TableCounter, confidence);
        else if (mode == SampleSizeVolumePoints)
            ReportPrintf(f,
                         ReportFormat(33177, "Table %3d. Estimated number of volume points for being within "
                                             "5,10,15,and 20\n           percent of the true mean at the %2u "
                                             "percent confidence.\n"),
                         ctx.TableCounter, confidence);
        else
            ReportPrintf(f,
                         ReportFormat(32979, "Table %3d. Estimated number of count points for being within "
                                             "5,10,15,and 20\n           percent of the true mean at the %2u "
                                             "percent confidence.\n"),
                         ctx.TableCounter, confidence);
        WriteProductColumnsHeading(ctx);
        int total, volume, value;
        CountPrintedVolumeVariables(ctx.VolumeSuppressionMask, total, volume, value);
        const int printedCount = ctx.ValueAppraisal == 1 ? total : total - value;
        int lineCounter = 0;
        for (const SampleSizeRowSpec& row : kSampleSizeRows)
            if (SampleSizeRowPrinted(ctx, row.variable))
                WriteSampleSizeRow(ctx, mode, row.number, row.label, row.number[1] != '\0', row.variable,
                                   printedCount, lineCounter, nullptr);
        if (mode == SampleSizeSamples) ReportPrintf(f, "%s", kDashes83);
        else
            ReportPrintf(f, ReportFormat(33174, "--------------------------------------------------------------------------\n"));
        ReportPrintf(f, "\f\n");
        return;
    }
    if (mode == -1 || mode == -3 || mode == -5) {
        ++ctx.TableCounter;
        WriteStratifiedTitle(ctx, mode);
        WriteStratifiedSampleSizeHeading(ctx);
        return;
    }
    if (mode == -2 || mode == -4 || mode == -6) {
        ReportPrintf(f, "\f\n");
        WriteStratifiedTitle(ctx, mode + 1);
        WriteStratifiedSampleSizeHeading(ctx);
        return;
    }
    if (mode == SampleSizeStratumFirstSet || mode == SampleSizeStratumSecondSet) {
        int unusedCounter = 0;
        for (const SampleSizeRowSpec& row : kSampleSizeRows)
            if (SampleSizeRowPrinted(ctx, row.variable))
                WriteSampleSizeRow(ctx, mode, row.number, row.label, row.number[1] != '\0', row.variable, 0,
                                   unusedCounter, stratumName);
        return;
    }
    if (mode < -6) {
        ReportPrintf(f, "%s", kDashes83);
        ReportPrintf(f, "\f\n");
    }
}
