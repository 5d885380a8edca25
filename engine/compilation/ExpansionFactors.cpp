#include "engine/compilation/ExpansionFactors.h"

#include <cmath>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"

// A refused factor is logged once per call; the message names the cause.
static void LogRefusedFactor(CCruiseCalc& calc, bool point)
{
    calc.LogTreeErrorText(point ? "Point sample tree without a positive dbh: expansion factor set to 0."
                                : "Plot size is not positive: expansion factor set to 0.",
                          0);
}

double CCruiseCalc::ExpansionFactorByProductSlot(int slot, int useCurrentDbh)
{
    const bool known = slot == 0 || slot == 1 || slot == 2 || slot == 4 || slot == 5 || slot == 6;
    const int s = known ? slot : 3;
    const double d = (ProjectionRun == 1 && useCurrentDbh != 1) ? MeasuredDbh : Dbh;
    bool refused = false;
    const bool point = ClassPlotKind[s] != 0;
    ExpansionFactor = PlotExpansionFactor(point, ClassPlotSize[s], TreeCount, d, &refused);
    if (refused)
        LogRefusedFactor(*this, point);
    return ExpansionFactor;
}

double CCruiseCalc::ExpansionFactorByDbhSlot(int useCurrentDbh)
{
    const double d = (ProjectionRun == 1 && useCurrentDbh != 1) ? MeasuredDbh : Dbh;
    int s = 7;
    for (int i = 0; i < 7; ++i) {
        if (d < ClassPlotDbhLimit[i]) {
            s = i;
            break;
        }
    }
    bool refused = false;
    const bool point = ClassPlotKind[s] != 0;
    ExpansionFactor = PlotExpansionFactor(point, ClassPlotSize[s], TreeCount, d, &refused);
    if (refused)
        LogRefusedFactor(*this, point);
    return ExpansionFactor;
}

double CCruiseCalc::TreeExpansionFactor(int category, int subMerch)
{
    if (PlotSizeMode == 2)
        return ExpansionFactorByDbhSlot(0);
    if (PlotSizeMode == 3 && category <= 5)
        return ExpansionFactorByProductSlot(subMerch == 1 ? 1 : category + 1, 0);

    const double d = ProjectionRun == 1 ? MeasuredDbh : Dbh;
    bool point = false;
    double size = PlotSize;
    if (subMerch == 1) {
        size = SubMerchPlotSize;
        point = size > kPlotAreaLimit;
    } else if (category == 1 && PulpwoodPlotKind != 2) {
        point = PulpwoodPlotKind != 0;
        size = PulpwoodPlotSize;
    } else {
        point = PlotKind != 0;
    }
    bool refused = false;
    ExpansionFactor = PlotExpansionFactor(point, size, TreeCount, d, &refused);
    if (refused)
        LogRefusedFactor(*this, point);
    return ExpansionFactor;
}

int CCruiseCalc::DbhClass(int width)
{
    const int w = width < 1 ? DbhClassWidthIndex + 1 : width;
    static constexpr double kAdvance[10] = {0.0, 0.1, -0.1, -0.2, -0.3, 0.2, 0.3, 0.4, 0.5, 0.6};
    const double f = DbhClassAdvanceCode < 10 ? kAdvance[DbhClassAdvanceCode] : 0.0;
    double dbh = Settings.Metric() ? Dbh * 2.54 : Dbh;
    if (!std::isfinite(dbh))
        dbh = 0.0;
    dbh = std::fmin(std::fmax(dbh, -1.0e6), 1.0e6);  // keeps the class arithmetic in range
    const double x = (dbh + f) / w;
    const int L = DbhClassLimit > 0 ? DbhClassLimit : 1;
    long c = 0;
    if (w % 2 == 1 || OddClassesForEvenWidth != 1) {
        c = static_cast<long>(w * std::floor(x + 0.49));
        if (c < w)
            c = w;
        else if (c > L)
            c = static_cast<long>(w) * (L / w);
    } else {
        c = static_cast<long>(w * std::ceil(x - 0.01)) + 1;
        if (c < w + 1) {
            c = w + 1;
        } else if (c > L) {
            const long m = static_cast<long>(w) * (L / w);
            c = m < L ? m + 1 : m - w + 1;
        }
    }
    long index = c - 1;
    if (index > L - 1)
        index = L - 1;
    if (index < 0)
        index = 0;
    const int result = static_cast<int>(index);
    if (result < MinDbhClassSeen)
        MinDbhClassSeen = result;
    if (result > MaxDbhClassSeen)
        MaxDbhClassSeen = result;
    return result;
}

int ComputeClassIndex(bool metric, int mode, int limit, int width, int feet, double value)
{
    const int w = width < 1 ? 1 : width;
    if (metric)
        value *= feet == 1 ? 3.0479999953670402 : 2.5400000025908;
    if (!std::isfinite(value))
        value = 0.0;
    value = std::fmin(std::fmax(value, -1.0e6), 1.0e6);
    long c = static_cast<long>(w * std::floor(value / w + 0.49));
    if (c < w && mode != -99)
        c = w;
    if (c > limit)
        c = static_cast<long>(w) * (limit / w);
    if (mode != -99)
        c -= 1;
    return c < 0 ? 0 : static_cast<int>(c);
}
