#include "reports/DbhClassTables.h"

#include "core/BitFields.h"
#include "reports/ReportOutput.h"

#include <cmath>

namespace {

// Mask bit of a cruise variable: bit 2 belongs to the diameter rows of the
// executive summary, so the variables from pulpwood cubic volume on sit one
// bit higher.
int MaskBit(int variable) { return variable < 2 ? variable : variable + 1; }

bool Suppressed(const ReportContext& ctx, int variable) {
    return TestBit32(ctx.VolumeSuppressionMask, static_cast<std::int16_t>(MaskBit(variable))) != 0;
}

const char* ByWord(const ReportContext& ctx) { return ReportVariantWord(ctx, "By", "Future by", "Past by"); }

const char* Column(const ReportContext& ctx, int product) {
    return ctx.ProductClassColumnName[static_cast<std::size_t>(product + 1)].c_str();
}

double AllTrees(const ReportStatistics& s, int i) { return s.DbhClassTally[i][4][NumberOfTrees]; }

void WriteTractAndGroup(const ReportContext& ctx) {
    ReportPrintf(ctx.ReportFile, "           Tract........: %-s\n", ctx.TractName.c_str());
    ReportPrintf(ctx.ReportFile, "           Species group: %-s\n\n", ctx.SpeciesGroupName.c_str());
}

// Line prefixes of the cruise-variable tables, variables 0 to 16 and the
// three dollar variables after them; the first of each is printed with the
// class number.
const char* const kVolumePrefixesUnitArea[17] = {
    "   1 NumberOfTrees.:", "  .   2 BasalArea.....:", "  .   3 PulpWood(CVob):", "  .   4 PulpWood(CVib):",
    "  .   5 PulpWood(Tons):", "  .   6 PulpWood(Cord):", "  .   7 SawWood(CVob).:", "  .   8 SawWood(CVib).:",
    "  .   9 SawWood(Tons).:", "  .  10 SawWood(Cord).:", "  .  11 International :", "  .  12 Doyle.........:",
    "  .  13 Scribner......:", "  .  14 Total(CVob)...:", "  .  15 Total(Cvib)...:", "  .  16 Total(Tons)...:",
    "  .  17 Total(Cords)..:",
};
const char* const kValuePrefixesWithVolumes[3] = {
    "  .  18 Pulpwood..$$$.:", "  .  19 Solidwood.$$$.:", "  .  20 Total.....$$$.:"};
const char* const kValuePrefixesOnly[3] = {"   1 Pulpwood..$$$.:", "  .   2 Solidwood.$$$.:",
                                           "  .   3 Total.....$$$.:"};

struct VolumeTableKind {
    bool total;
    std::int32_t volumeRows;
    std::int32_t valueRows;
};

void WriteVolumeTableTitle(const ReportContext& ctx, bool total, bool continued) {
    std::FILE* f = ctx.ReportFile;
    if (total) {
        if (continued)
            ReportPrintf(f, "Table %3d. %s dbh class total tract volume summary continued.\n", ctx.TableCounter,
                         ByWord(ctx));
        else
            ReportPrintf(f, "Table %3d. %s dbh class total tract volume summary.\n", ctx.TableCounter, ByWord(ctx));
    } else {
        if (continued)
            ReportPrintf(f, "Table %3d. %s dbh class volume per unit land area summary continued.\n",
                         ctx.TableCounter, ByWord(ctx));
        else
            ReportPrintf(f, "Table %3d. %s dbh class volume per unit land area summary.\n", ctx.TableCounter,
                         ByWord(ctx));
    }
    WriteTractAndGroup(ctx);
    ReportPrintf(f, "                                            Product\n");
    ReportPrintf(f, "                        ------------------------------------------------------\n");
    ReportPrintf(f, "Dbh Row Cruise Variable %s %s %s %s Total\n", Column(ctx, 0), Column(ctx, 1), Column(ctx, 2),
                 Column(ctx, 3));
    ReportPrintf(f, "--- --- --------------- ---------- ---------- ---------- ---------- ----------\n");
}

void WriteVolumeLineValues(const ReportContext& ctx, bool total, const double (&values)[5][20], int variable) {
    double v[5];
    for (int p = 0; p < 5; ++p)
        v[p] = total ? std::floor(ctx.LandArea * values[p][variable] + 0.5) : values[p][variable];
    if (total) ReportPrintf(ctx.ReportFile, "%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf\n", v[0], v[1], v[2], v[3], v[4]);
    else ReportPrintf(ctx.ReportFile, "%11.2lf%11.2lf%11.2lf%11.2lf%11.2lf\n", v[0], v[1], v[2], v[3], v[4]);
}

void WriteVolumeLine(const ReportContext& ctx, bool total, int k, const char* prefix, bool first,
                     const double (&values)[5][20], int variable) {
    if (first) ReportPrintf(ctx.ReportFile, "%3d%s", k, prefix);
    else ReportPrintf(ctx.ReportFile, "%s", prefix);
    WriteVolumeLineValues(ctx, total, values, variable);
}

void WriteCruiseVariableTable(ReportContext& ctx, const VolumeTableKind& kind) {
    if (kind.volumeRows == 0 && kind.valueRows == 0) return;
    const int lines = kind.total ? CountTotalVolumeTableLines(ctx) : CountUnitAreaVolumeTableLines(ctx);
    if (lines == 0) return;
    const int perPage = 51 / lines;
    const ReportStatistics& s = *ctx.Stats;
    std::FILE* f = ctx.ReportFile;

    ++ctx.TableCounter;
    WriteVolumeTableTitle(ctx, kind.total, false);
    int printed = 0;
    for (int i = s.FirstDbhClass; i <= s.LastDbhClass; ++i) {
        const int k = i + 1;
        if (!IsDbhClassPrinted(ctx, k, AllTrees(s, i), kEveryClassWithTrees)) continue;
        const auto& values = s.DbhClassTally[i];
        if (kind.volumeRows == 1) {
            for (int v = NumberOfTrees; v <= TotalCords; ++v) {
                if (Suppressed(ctx, v)) continue;
                const char* prefix = kVolumePrefixesUnitArea[v];
                if (kind.total && v == TotalCvib) prefix = "  .  15 Total(CVib)...:";
                WriteVolumeLine(ctx, kind.total, k, prefix, v == NumberOfTrees, values, v);
            }
        }
        if (kind.valueRows == 1) {
            const char* const* prefixes = kind.volumeRows == 1 ? kValuePrefixesWithVolumes : kValuePrefixesOnly;
            for (int v = PulpwoodValue; v <= TotalValue; ++v) {
                if (Suppressed(ctx, v)) continue;
                const bool numbered = kind.volumeRows != 1 && v == PulpwoodValue;
                WriteVolumeLine(ctx, kind.total, k, prefixes[v - PulpwoodValue], numbered, values, v);
            }
        }
        if (++printed % perPage == 0 && i < s.LastDbhClass) {
            ReportPrintf(f, "\f");
            WriteVolumeTableTitle(ctx, kind.total, true);
            printed = 0;
        }
    }
    ReportPrintf(f, "\f\n");
}

// Unit codes of the classic product class tables.
struct UnitChoice {
    const char* name;
    int variable;
};
const UnitChoice kPulpwoodUnits[6] = {
    {"Cubic volume (o.b.)", PulpwoodCvob}, {"Cubic volume (i.b.)", PulpwoodCvib}, {"Green tons (o.b)", PulpwoodTons},
    {"Weight cords", PulpwoodCords},       {"Trees", NumberOfTrees},              {"Basal area", BasalArea},
};
const UnitChoice kSawlogUnits[9] = {
    {"Cubic volume (o.b.)", SawwoodCvob}, {"Cubic volume (i.b.)", SawwoodCvib}, {"Green tons (o.b)", SawwoodTons},
    {"Weight cords", SawwoodCords},       {"International-1/4", International}, {"Doyle", Doyle},
    {"Scribner", Scribner},               {"Trees", NumberOfTrees},             {"Basal area", BasalArea},
};
// A code outside the lists selects the number of trees; its name is empty.
UnitChoice PulpwoodUnit(std::uint16_t code) { return code < 6 ? kPulpwoodUnits[code] : UnitChoice{"", NumberOfTrees}; }
UnitChoice SawlogUnit(std::uint16_t code) { return code < 9 ? kSawlogUnits[code] : UnitChoice{"", NumberOfTrees}; }

enum class ClassicKind { UnitAreaVolume, TotalVolume, UnitAreaValue, TotalValue };

void WriteClassicHeading(const ReportContext& ctx, ClassicKind kind, const char* pulpName, const char* sawName) {
    std::FILE* f = ctx.ReportFile;
    ReportPrintf(f, "           Tract........: %-s\n", ctx.TractName.c_str());
    ReportPrintf(f, "           Species group: %-s\n", ctx.SpeciesGroupName.c_str());
    ReportPrintf(f, "           Pulpwood unit: %-s\n", pulpName);
    ReportPrintf(f, "           Sawlog unit..: %-s\n\n", sawName);
    switch (kind) {
    case ClassicKind::UnitAreaVolume:
        ReportPrintf(f, "                                             Sawlog product classes\n");
        ReportPrintf(f, "                     --------------- -------------------------------------------\n");
        ReportPrintf(f, "Dbh TPA       BA     %s %s %s %s Total\n", "Pulpwood-%TopWd", Column(ctx, 1),
                     Column(ctx, 2), Column(ctx, 3));
        ReportPrintf(f, "--- -------- ------- --------------- ---------- ---------- ---------- ----------\n");
        break;
    case ClassicKind::TotalVolume:
        ReportPrintf(f, "                                          Sawlog product classes\n");
        ReportPrintf(f, "                          ---------- -------------------------------------------\n");
        ReportPrintf(f, "Dbh No. Trees  Basal area %s %s %s %s Total\n", Column(ctx, 0), Column(ctx, 1),
                     Column(ctx, 2), Column(ctx, 3));
        ReportPrintf(f, "--- ---------- ---------- ---------- ---------- ---------- ---------- ----------\n");
        break;
    case ClassicKind::UnitAreaValue:
        ReportPrintf(f, "                           Sawlog product classes\n");
        ReportPrintf(f, "    ----------------- -------------------------------------------\n");
        ReportPrintf(f, "Dbh %s   %s %s %s Total      Total(All)\n", "Pulpwood-%TopWd", Column(ctx, 1),
                     Column(ctx, 2), Column(ctx, 3));
        ReportPrintf(f, "--- ----------------- ---------- ---------- ---------- ---------- ----------\n");
        break;
    case ClassicKind::TotalValue:
        ReportPrintf(f, "                       Sawlog product classes\n");
        ReportPrintf(f, "    ---------- -------------------------------------------\n");
        ReportPrintf(f, "Dbh %s %s %s %s Total      Total(All)\n", Column(ctx, 0), Column(ctx, 1), Column(ctx, 2),
                     Column(ctx, 3));
        ReportPrintf(f, "--- ---------- ---------- ---------- ---------- ---------- ----------\n");
        break;
    }
}

void WriteClassicTitle(const ReportContext& ctx, ClassicKind kind, bool continued) {
    std::FILE* f = ctx.ReportFile;
    const int n = ctx.TableCounter;
    const char* w = ByWord(ctx);
    switch (kind) {
    case ClassicKind::UnitAreaVolume:
        if (continued) ReportPrintf(f, "Table %3d. %s dbh class per unit area volume summary continued.\n", n, w);
        else ReportPrintf(f, "Table %3d. %s dbh class per unit land area volume summary.\n", n, w);
        break;
    case ClassicKind::TotalVolume:
        if (continued) ReportPrintf(f, "Table %3d. %s dbh class total tract volume summary continued.\n", n, w);
        else ReportPrintf(f, "Table %3d. %s dbh class total tract volume summary.\n", n, w);
        break;
    case ClassicKind::UnitAreaValue:
        if (continued)
            ReportPrintf(f, "Table %3d. %s dbh class per unit area dollar value summary continued.\n", n, w);
        else ReportPrintf(f, "Table %3d. %s dbh class per unit land area dollar value summary.\n", n, w);
        break;
    case ClassicKind::TotalValue:
        if (continued)
            ReportPrintf(f, "Table %3d. %s dbh class total tract dollar value summary continued.\n", n, w);
        else ReportPrintf(f, "Table %3d. %s dbh class total tract dollar value summary.\n", n, w);
        break;
    }
}

// Columns of one classic row: [0] trees, [1] basal area, [2] pulpwood,
// [3] top pulpwood, [4..6] sawlog classes, [7] their total, [8] total with
// pulpwood (value tables).
struct ClassicRow {
    double c[9] = {};
};

double TopPercent(double top, double pulp) { return pulp > 0.0 ? 100.0 * top / pulp : 0.0; }

void WriteClassicRow(const ReportContext& ctx, ClassicKind kind, const char* lead, int k, const ClassicRow& r) {
    std::FILE* f = ctx.ReportFile;
    const double* c = r.c;
    // The class number, or "Tot" on the closing row.
    if (lead != nullptr) ReportPrintf(f, "%s", lead);
    else ReportPrintf(f, "%3d", k);
    switch (kind) {
    case ClassicKind::UnitAreaVolume:
        ReportPrintf(f, "%9.2lf%8.2lf%9.2lf-%6.2lf%11.2lf%11.2lf%11.2lf%11.2lf\n", c[0], c[1], c[2],
                     TopPercent(c[3], c[2]), c[4], c[5], c[6], c[7]);
        break;
    case ClassicKind::TotalVolume:
        ReportPrintf(f, "%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf\n", c[0], c[1], c[2], c[4], c[5], c[6],
                     c[7]);
        break;
    case ClassicKind::UnitAreaValue:
        ReportPrintf(f, "%11.2lf-%6.2lf%11.2lf%11.2lf%11.2lf%11.2lf%11.2lf\n", c[2], TopPercent(c[3], c[2]), c[4],
                     c[5], c[6], c[7], c[8]);
        break;
    case ClassicKind::TotalValue:
        ReportPrintf(f, "%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf%11.0lf\n", c[2], c[4], c[5], c[6], c[7], c[8]);
        break;
    }
}

void WriteClassicTable(ReportContext& ctx, ClassicKind kind, std::uint16_t pulpwoodUnit, std::uint16_t sawlogUnit) {
    const bool values = kind == ClassicKind::UnitAreaValue || kind == ClassicKind::TotalValue;
    const bool total = kind == ClassicKind::TotalVolume || kind == ClassicKind::TotalValue;
    const UnitChoice pulp = values ? UnitChoice{"Dollars", PulpwoodValue} : PulpwoodUnit(pulpwoodUnit);
    const UnitChoice saw = values ? UnitChoice{"Dollars", SolidwoodValue} : SawlogUnit(sawlogUnit);
    const bool pulpIsVolume = pulp.variable != NumberOfTrees && pulp.variable != BasalArea;
    const ReportStatistics& s = *ctx.Stats;
    std::FILE* f = ctx.ReportFile;
    const double factor = total ? ctx.LandArea : 1.0;

    ++ctx.TableCounter;
    WriteClassicTitle(ctx, kind, false);
    WriteClassicHeading(ctx, kind, pulp.name, saw.name);

    ClassicRow sums;
    int lineCounter = kind == ClassicKind::UnitAreaValue ? 11 : 10;
    for (int i = s.FirstDbhClass; i <= s.LastDbhClass; ++i) {
        const int k = i + 1;
        if (!IsDbhClassPrinted(ctx, k, AllTrees(s, i), kEveryClassWithTrees)) continue;
        const auto& t = s.DbhClassTally[i];
        ClassicRow r;
        r.c[0] = t[4][NumberOfTrees];
        r.c[1] = t[4][BasalArea];
        if (values || pulpIsVolume) {
            for (int p = 0; p < 4; ++p) r.c[2] += t[p][pulp.variable];
            for (int p = 1; p < 4; ++p) r.c[3] += t[p][pulp.variable];
        } else {
            r.c[2] = t[0][pulp.variable];
        }
        for (int p = 1; p < 4; ++p) r.c[3 + p] = t[p][saw.variable];
        r.c[7] = r.c[4] + r.c[5] + r.c[6];
        r.c[8] = r.c[7] + r.c[2];
        for (double& c : r.c) c *= factor;
        for (int j = 0; j < 9; ++j) sums.c[j] += r.c[j];
        WriteClassicRow(ctx, kind, nullptr, k, r);
        if (++lineCounter % 62 == 0) {
            lineCounter = 10;
            ReportPrintf(f, "\f");
            WriteClassicTitle(ctx, kind, true);
            WriteClassicHeading(ctx, kind, pulp.name, saw.name);
        }
    }
    switch (kind) {
    case ClassicKind::UnitAreaVolume:
        ReportPrintf(f, "--- -------- ------- --------------- ---------- ---------- ---------- ----------\n");
        break;
    case ClassicKind::TotalVolume:
        ReportPrintf(f, "--- ---------- ---------- ---------- ---------- ---------- ---------- ----------\n");
        break;
    case ClassicKind::UnitAreaValue:
        ReportPrintf(f, "--- ----------------- ---------- ---------- ---------- ---------- ----------\n");
        break;
    case ClassicKind::TotalValue:
        ReportPrintf(f, "--- ---------- ---------- ---------- ---------- ---------- ----------\n");
        break;
    }
    WriteClassicRow(ctx, kind, "Tot", 0, sums);
    if (total) ReportPrintf(f, "Reference the per acre volume table to obtain percent top pulpwood volume.\n");
    ReportPrintf(f, "\f\n");
}

}  // namespace

int IsDbhClassPrinted(const ReportContext& ctx, int k, double trees, std::uint16_t width) {
    if (trees > 0.000001) return 1;
    if (width == 0) return 0;
    if (width % 2 == 0 && ctx.OddDbhClasses == 1) return k % width == 1 ? 1 : 0;
    return k % width == 0 ? 1 : 0;
}

void CountPrintedVolumeVariables(std::uint32_t mask, int& total, int& volumeCount, int& valueCount) {
    volumeCount = 0;
    valueCount = 0;
    for (int bit = 0; bit <= 20; ++bit) {
        if (bit == 2 || TestBit32(mask, static_cast<std::int16_t>(bit)) != 0) continue;
        if (bit < 18) ++volumeCount;
        else ++valueCount;
    }
    total = volumeCount + valueCount;
}

int CountUnitAreaVolumeTableLines(const ReportContext& ctx) {
    int total, volume, value;
    CountPrintedVolumeVariables(ctx.VolumeSuppressionMask, total, volume, value);
    return (ctx.PrintUnitAreaVolumeRows == 1 ? volume : 0) + (ctx.PrintUnitAreaValueRows == 1 ? value : 0);
}

int CountTotalVolumeTableLines(const ReportContext& ctx) {
    int total, volume, value;
    CountPrintedVolumeVariables(ctx.VolumeSuppressionMask, total, volume, value);
    return (ctx.PrintTotalVolumeRows == 1 ? volume : 0) + (ctx.PrintTotalValueRows == 1 ? value : 0);
}

void WriteDbhClassTreeLengthTables(ReportContext& ctx) {
    if (ctx.PrintTreeLengthTables == 0) return;
    WriteDbhClassTreeLengthTable(ctx, 0);
    WriteDbhClassTreeLengthTable(ctx, 1);
}

void WriteDbhClassTreeLengthTable(ReportContext& ctx, int part) {
    std::FILE* f = ctx.ReportFile;
    const ReportStatistics& s = *ctx.Stats;
    const int a = part == 0 ? 0 : 2;
    const int b = a + 1;
    if (part == 0) {
        ++ctx.TableCounter;
        ReportPrintf(f, "Table %3d. %s dbh class tree length summary.\n", ctx.TableCounter, ByWord(ctx));
    } else {
        ReportPrintf(f, "Table %3d. %s dbh class tree length summary continued.\n", ctx.TableCounter, ByWord(ctx));
    }
    WriteTractAndGroup(ctx);
    ReportPrintf(f, "                    Product\n");
    ReportPrintf(f, "    -----------------------------------------------------------------------\n");
    ReportPrintf(f, "               %s                         %s              \n", Column(ctx, a), Column(ctx, b));
    ReportPrintf(f, "    ------------------------------ ----------------------------------------\n");
    ReportPrintf(f, "Dbh Total Numb. Total tons  Hs  Hp  Hm  Total Numb. Total tons  Hs  Hp  Hm\n");
    ReportPrintf(f, "--- ----------- ----------- --- --- --- ----------- ----------- --- --- ---\n");
    for (int i = s.FirstDbhClass; i <= s.LastDbhClass; ++i) {
        const int k = i + 1;
        if (!IsDbhClassPrinted(ctx, k, AllTrees(s, i), kEveryClassWithTrees)) continue;
        double v[2][5];
        for (int j = 0; j < 2; ++j) {
            const int p = j == 0 ? a : b;
            v[j][0] = std::floor(ctx.LandArea * s.DbhClassTally[i][p][NumberOfTrees] + 0.5);
            v[j][1] = std::floor(ctx.LandArea * s.DbhClassTally[i][p][TotalTons] + 0.5);
            for (int h = 0; h < 3; ++h) v[j][2 + h] = std::floor(s.DbhClassHeights[i][p][h] + 0.5);
        }
        ReportPrintf(f, "%3d%12.0lf%12.0lf%4.0lf%4.0lf%4.0lf%12.0lf%12.0lf%4.0lf%4.0lf%4.0lf\n", k, v[0][0], v[0][1],
                     v[0][2], v[0][3], v[0][4], v[1][0], v[1][1], v[1][2], v[1][3], v[1][4]);
    }
    ReportPrintf(f, "---------------------------------------------------------------------------\n"
                    "Tons are from the stump height to the pulpwood top height. WARNING!!!! If you \n"
                    "used any volume equations, the average height values are probably not correct!\n");
    ReportPrintf(f, "\f\n");
}

void WriteDbhClassUnitAreaVolumeTable(ReportContext& ctx) {
    WriteCruiseVariableTable(ctx, {false, ctx.PrintUnitAreaVolumeRows, ctx.PrintUnitAreaValueRows});
}

void WriteDbhClassTotalVolumeTable(ReportContext& ctx) {
    WriteCruiseVariableTable(ctx, {true, ctx.PrintTotalVolumeRows, ctx.PrintTotalValueRows});
}

void WriteDbhClassUnitAreaProductTable(ReportContext& ctx, std::uint16_t pulpwoodUnit, std::uint16_t sawlogUnit) {
    if (ctx.PrintUnitAreaProductClassTables == 0) return;
    WriteClassicTable(ctx, ClassicKind::UnitAreaVolume, pulpwoodUnit, sawlogUnit);
}

void WriteDbhClassTotalProductTable(ReportContext& ctx, std::uint16_t pulpwoodUnit, std::uint16_t sawlogUnit) {
    if (ctx.PrintTotalProductClassTables == 0) return;
    WriteClassicTable(ctx, ClassicKind::TotalVolume, pulpwoodUnit, sawlogUnit);
}

void WriteDbhClassUnitAreaValueTable(ReportContext& ctx) {
    if (ctx.PrintUnitAreaValueTable == 0) return;
    WriteClassicTable(ctx, ClassicKind::UnitAreaValue, 0, 0);
}

void WriteDbhClassTotalValueTable(ReportContext& ctx) {
    if (ctx.PrintTotalValueTable == 0) return;
    WriteClassicTable(ctx, ClassicKind::TotalValue, 0, 0);
}

void WriteUnusedTablePair(ReportContext&) {
    // The log distribution tables were never written; the option stays for
    // the settings files that carry it.
}

void WriteUnusedTable(ReportContext&, int) {}

void WriteDbhClassTables(ReportContext& ctx, bool logDistribution) {
    if (ctx.PrintUnitAreaVolumeRows == 1 || ctx.PrintUnitAreaValueRows == 1) WriteDbhClassUnitAreaVolumeTable(ctx);
    if (ctx.PrintTotalVolumeRows == 1 || ctx.PrintTotalValueRows == 1) WriteDbhClassTotalVolumeTable(ctx);
    WriteDbhClassTreeLengthTables(ctx);
    if (logDistribution) WriteUnusedTablePair(ctx);
    if (ctx.PrintUnitAreaProductClassTables == 1) {
        for (const VolumeUnitTableEntry& e : ctx.VolumeUnitTable) {
            if (e.Print != 1) continue;
            WriteDbhClassUnitAreaProductTable(ctx, static_cast<std::uint16_t>(e.PulpwoodUnit),
                                              static_cast<std::uint16_t>(e.SawlogUnit));
            if (ctx.PrintTotalProductClassTables == 1)
                WriteDbhClassTotalProductTable(ctx, static_cast<std::uint16_t>(e.PulpwoodUnit),
                                               static_cast<std::uint16_t>(e.SawlogUnit));
        }
    } else if (ctx.PrintTotalProductClassTables == 1) {
        for (const VolumeUnitTableEntry& e : ctx.VolumeUnitTable)
            if (e.Print == 1)
                WriteDbhClassTotalProductTable(ctx, static_cast<std::uint16_t>(e.PulpwoodUnit),
                                               static_cast<std::uint16_t>(e.SawlogUnit));
    }
    if (ctx.PrintUnitAreaValueTable == 1) WriteDbhClassUnitAreaValueTable(ctx);
    if (ctx.PrintTotalValueTable == 1) WriteDbhClassTotalValueTable(ctx);
}
