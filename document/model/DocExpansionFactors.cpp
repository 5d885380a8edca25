// Plot-size classes and expansion factors of single trees for the commands
// that hand trees to modules outside a compilation; the rules are those of
// the compilation's tallies.
#include "core/BasalArea.h"
#include "document/model/QuorvelDoc.h"

namespace {

// Trees per acre of one tree.
double PlotFactor(bool point, double size, double dbh) { return PlotExpansionFactor(point, size, 1.0, dbh); }

}  // namespace

int CQuorvelDoc::PlotSizeClass(int group, float dbh) const {
    const std::size_t g = group >= 0 && group < static_cast<int>(kGroupCapacity) ? static_cast<std::size_t>(group) : 0;
    if (CalculateSawlog[g] == 1 && dbh >= SawlogThresholdDbh[g]) return 4;
    if (CalculatePeeler[g] == 1 && dbh >= PeelerThresholdDbh[g]) return 3;
    if (CalculateCsOrTie[g] == 1 && dbh >= CsOrTieThresholdDbh[g]) return 2;
    if (CalculatePulpwood[g] == 1 && dbh >= PulpwoodThresholdDbh[g]) return 1;
    return 0;
}

double CQuorvelDoc::ExpansionFactorByProductSlot(double dbh, int slot) const {
    const bool known = slot == 0 || slot == 1 || slot == 2 || slot == 4 || slot == 5 || slot == 6;
    const std::size_t s = known ? static_cast<std::size_t>(slot) : 3;
    return PlotFactor(NestedSizeIsBaf[s] != 0, NestedSizes[s], dbh);
}

double CQuorvelDoc::ExpansionFactorByDbhLimits(double dbh) const {
    std::size_t s = kNestedSizeCapacity - 1;
    for (std::size_t i = 0; i + 1 < kNestedSizeCapacity; ++i) {
        if (dbh < NestedSizeLimits[i]) {
            s = i;
            break;
        }
    }
    return PlotFactor(NestedSizeIsBaf[s] != 0, NestedSizes[s], dbh);
}

double CQuorvelDoc::TreeExpansionFactor(double dbh, int category, int subMerch, int counted) const {
    if (NestedSizeCount == 2) return ExpansionFactorByDbhLimits(dbh);
    if (NestedSizeCount == 3 && category <= 5)
        return ExpansionFactorByProductSlot(dbh, subMerch == 1 ? 1 : counted == 1 ? 0 : category + 1);
    if (counted == 1) return PlotFactor(false, ReproPlotSize, dbh);
    if (subMerch == 1) return PlotFactor(SubmerchPlotSize > kPlotAreaLimit, SubmerchPlotSize, dbh);
    if (category == 1 && PwPlotKind != 2) return PlotFactor(PwPlotKind != 0, PwPlotSize, dbh);
    return PlotFactor(PlotKind != 0, PlotSize, dbh);
}
