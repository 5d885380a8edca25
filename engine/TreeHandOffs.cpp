#include "engine/TreeHandOffs.h"

#include <cmath>

#include "engine/CruiseCalc.h"
#include "engine/compilation/ExpansionFactors.h"

unsigned char FvsBuildMode = 0;
unsigned char FvsBuildPlotTable = 0;
void (*FvsTreeInitWriter)(CCruiseCalc& calc) = nullptr;
void (*FvsPlotHandOff)(CCruiseCalc& calc, std::uint32_t plotIndex, int event) = nullptr;
thread_local int FvsTreeInitCount = 0;

void WriteFvsTreeInit(CCruiseCalc& calc)
{
    ++FvsTreeInitCount;
    if (FvsTreeInitWriter)
        FvsTreeInitWriter(calc);
}

const CCruiseCalc::LocalModelRow* CCruiseCalc::LocalModelTable::Find(int species, int group) const
{
    if (BySpecies && species >= 0 && species < SpeciesRows && BySpecies[species].Present)
        return &BySpecies[species];
    if (ByGroup && group >= 0 && group < GroupRows && ByGroup[group].Present)
        return &ByGroup[group];
    return nullptr;
}

void CCruiseCalc::SetDefaultGroupModels()
{
    for (int g = 0; g < kGroups; ++g) {
        HeightModel[g][0] = PulpwoodHeightModel[g][0] = SawlogHeightModel[g][0] = 100.0f;
        HeightModel[g][1] = PulpwoodHeightModel[g][1] = SawlogHeightModel[g][1] = -4.0f;
        StumpDbhModel[g][0] = 0.0f;
        StumpDbhModel[g][1] = 0.875f;
        GrowthModel[g][0] = 0.0f;
        GrowthModel[g][1] = 0.0125f * GrowthPeriod;
        BarkModel[g][0] = 0.0f;
        BarkModel[g][1] = 1.0f;
        BarkModel[g][2] = 0.0f;
        BarkModel[g][3] = 1.0f;
    }
}

// The export of a tree is the export client's (engine/ExportClient.cpp); the
// check-pass sums and the tally are the compilation's.
