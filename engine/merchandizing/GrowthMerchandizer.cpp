#include "engine/merchandizing/GrowthMerchandizer.h"

#include "core/CruiseCodes.h"
#include "platform/ModuleLoader.h"

#include <cmath>
#include <mutex>

FvsNeMerchandizerBinding GrowthSimMerchandizer;

namespace {

// Species numbers of the metric variable-exponent rows 0-59.
constexpr unsigned char kSpeciesOfRow[60] = {
    1,  6,  3,  4,  19, 8,  9,  5,  16, 12, 2,                       // 0-10 natural conifers
    1,  6,  3,  4,  19, 8,  9,  5,  16, 12, 2,                       // 11-21 planted
    40, 54, 50, 52, 44, 34, 33, 49, 26, 67, 31, 27, 42, 30,          // 22-35 hardwoods
    25, 71,                                                          // 36-37 other species
    1,  6,  3,  4,  19, 8,  9,  5,  16, 12, 2,                       // 38-48 natural, refitted
    1,  6,  3,  4,  19, 8,  9,  5,  16, 12, 2,                       // 49-59 planted, refitted
};

struct BarkPair {
    int species;
    double b, p;
};
constexpr BarkPair kBarkPairs[] = {
    {1, 0.878, 1.025},        {2, 1.5106, 0.8134},      {3, 0.886, 1.022},   {4, 0.864, 1.029},
    {5, 0.8558, 1.0363},      {6, 0.871, 1.026},        {8, 0.928, 0.999},   {9, 0.926, 1.0},
    {12, 0.7797, 1.0569},     {16, 0.8916, 1.0121},     {19, 0.916, 1.01},   {25, 0.887333009, 1.019266336},
    {26, 0.9214, 1.0117},     {27, 0.9383, 1.0064},     {30, 0.8688, 1.0275}, {33, 0.8969, 1.0179},
    {42, 0.8834, 1.0188},     {49, 0.8449, 1.0332},     {71, 0.892283333, 1.01925},
};
constexpr double kDefaultBarkB = 0.889808171;
constexpr double kDefaultBarkP = 1.019266336;

// Species with a fixed double bark thickness of 8.5 percent.
bool FixedBarkSpecies(int species) {
    switch (species) {
        case 31: case 34: case 40: case 43: case 44: case 50: case 52: case 54: case 67: return true;
        default: return false;
    }
}

template <typename T>
T Entry(void* module, const char* name) {
    return reinterpret_cast<T>(GetModuleEntry(module, name));
}

}  // namespace

int LoadFvsNeMerchandizerModule(const std::string& moduleName) {
    if (GrowthSimMerchandizer.Module) return 1;
    GrowthSimMerchandizer = FvsNeMerchandizerBinding{};
    void* module = LoadModuleByName(moduleName);
    if (!module) return 0;
    FvsNeMerchandizerBinding b;
    b.Module = module;
    b.MerchandizeTree_v3 = Entry<FvsNeMerchandizeEntry>(module, "MerchandizeTree_v3");
    b.calcWeiskittelHeight = Entry<FvsNeHeightEntry>(module, "calcWeiskittelHeight");
    b.calcWeiskittelDIB = Entry<FvsNeDiameterEntry>(module, "calcWeiskittelDIB");
    b.calcWeiskittelDOB = Entry<FvsNeDiameterEntry>(module, "calcWeiskittelDOB");
    b.calcDiameter = GetModuleEntry(module, "calcDiameter");
    b.DOBtoDIB = Entry<FvsNeDobToDibEntry>(module, "DOBtoDIB");
    // Every caller tests its own entry, so a module with only some of them is
    // still of use; one with none of them is not the merchandizer.
    if (!b.MerchandizeTree_v3 && !b.calcWeiskittelHeight && !b.calcWeiskittelDIB && !b.calcWeiskittelDOB &&
        !b.calcDiameter && !b.DOBtoDIB) {
        FreeModule(module);
        return 0;
    }
    GrowthSimMerchandizer = b;
    return 1;
}

int LoadFvsNeMerchandizer(unsigned char specialConvention, int) {
    if (specialConvention != SpecialConvention22) return 1;
    // Strata compiled side by side each begin with this call; one binds.
    static std::mutex binding;
    const std::lock_guard<std::mutex> hold(binding);
    if (GrowthSimMerchandizer.Module) return 1;
    return LoadFvsNeMerchandizerModule(kFvsNeMerchandizerModule);
}

void UnloadFvsNeMerchandizer() {
    if (GrowthSimMerchandizer.Module) FreeModule(GrowthSimMerchandizer.Module);
    GrowthSimMerchandizer = FvsNeMerchandizerBinding{};
}

int FvsNeSpeciesOfRow(int row) { return row >= 0 && row < 60 ? kSpeciesOfRow[row] : 0; }

int FvsNeSpeciesIndex(int profileNumber) {
    if (profileNumber >= 158 && profileNumber <= 193) {
        // Number 182 (row 24) is known to the module by species 43.
        return profileNumber == 182 ? 43 : FvsNeSpeciesOfRow(profileNumber - 158);
    }
    if (profileNumber >= 221 && profileNumber <= 244) return FvsNeSpeciesOfRow(profileNumber - 185);
    return -1;
}

double FvsNeDobToDib(int species, double dob) {
    if (GrowthSimMerchandizer.DOBtoDIB) return GrowthSimMerchandizer.DOBtoDIB(species, dob);
    if (!(dob > 0.0)) return 0.0;  // no bark on a stem without diameter
    if (FixedBarkSpecies(species)) return dob * (1.0 - 8.5 / 100.0);
    double b = kDefaultBarkB, p = kDefaultBarkP;
    for (const BarkPair& pair : kBarkPairs) {
        if (pair.species == species) {
            b = pair.b;
            p = pair.p;
            break;
        }
    }
    return b * std::pow(dob, p);
}
