#include "engine/StumpDbh.h"

#include <cmath>

#include "engine/CruiseCalc.h"

namespace {

bool ValidGroup(int g) { return g >= 0 && g < CCruiseCalc::kGroups; }

double PowerOf(double x, double p)
{
    const double v = std::pow(x, p);
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace

float CCruiseCalc::PredictDbhFromStump()
{
    const int g = TreeGroup;
    double b = 0.0, a = 0.875, p = 1.0;
    if (ValidGroup(g)) {
        b = StumpDbhModel[g][0];
        a = StumpDbhModel[g][1];
        if (StumpDbhModelState[g] == 2) {
            const LocalModelRow* row =
                StumpModelOverrides == 1 ? LocalStumpDbhModelTables.Find(TreeSpeciesIndex, g) : nullptr;
            if (row) {
                b = row->A;
                a = row->B;
                p = row->Power;
            } else if (SpeciesStumpDbhModel[0] != 0.0 || SpeciesStumpDbhModel[1] != 0.0) {
                b = SpeciesStumpDbhModel[0];
                a = SpeciesStumpDbhModel[1];
                p = SpeciesStumpDbhModel[2];
            }
        }
    }
    const double dbh = b + a * PowerOf(StumpDiameter, p);
    if (!std::isfinite(dbh) || dbh < kMinimumStumpPlotDbh)
        return kMinimumStumpPlotDbh;
    return static_cast<float>(dbh);
}

float CCruiseCalc::ProjectDbh(float supplied)
{
    const double D = Dbh;
    const int g = TreeGroup;
    const double Y = ProjectionYears;
    const bool backward = ProjectBackward == 1;
    double result = D;
    bool done = false;

    if (ValidGroup(g) && GrowthModelState[g] == 2) {
        if (supplied > 0.0f)
            return supplied;  // the growth-and-yield module's value is taken as it is
        bool useSpecies = false;
        if (LocalModelOverrides == 1) {
            if (const LocalModelRow* row = LocalGrowthModelTables.Find(TreeSpeciesIndex, g)) {
                const double r = row->Period > 0 ? Y / row->Period : Y;
                double growth = (row->A + row->B * PowerOf(D, row->Power)) * r;
                if (!std::isfinite(growth))
                    growth = 0.0;
                result = backward ? D - growth : D + growth;
                done = true;
            } else {
                useSpecies = SpeciesGrowthModel[0] != 0.0;
            }
        } else {
            useSpecies = SpeciesGrowthModel[0] != 0.0 || SpeciesGrowthModel[1] != 0.0;
        }
        if (!done && useSpecies) {
            double growth = (SpeciesGrowthModel[0] + SpeciesGrowthModel[1] * PowerOf(D, SpeciesGrowthModel[2])) * Y;
            if (!(growth > 0.0))
                growth = 0.0;
            result = backward ? D - growth : D + growth;
            done = true;
        }
    }
    if (!done && ValidGroup(g)) {
        // The group's regressions: grow the inside-bark dbh by the fitted
        // growth over the projection, then back to outside bark.
        const double a = BarkModel[g][0], b = BarkModel[g][1], c = BarkModel[g][2], d = BarkModel[g][3];
        double dbhib = c + d * D;
        if (!(dbhib > 0.0))
            dbhib = 0.0;
        const double G = GrowthModel[g][0] + GrowthModel[g][1] * dbhib;
        double grown = backward ? dbhib - G : dbhib + G;
        if (!(grown > 0.0))
            grown = 0.0;
        result = a + b * grown;
    }
    if (!std::isfinite(result))
        result = D;
    if (!backward && result < D)
        result = D;
    if (backward && result > D)
        result = D;
    return static_cast<float>(result);
}
