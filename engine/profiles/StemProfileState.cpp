// Program-wide state of the stem-profile functions.
#include "engine/profiles/StemProfile.h"

#include "core/ProgramGlobals.h"

namespace {

struct KindRange {
    int first, last;
    unsigned char value;
};

constexpr KindRange kKinds[] = {
    {0, 10, 1},    {11, 25, 3},   {26, 26, 1},   {27, 84, 2},   {85, 93, 1},   {94, 121, 4},
    {122, 141, 1}, {142, 142, 2}, {143, 144, 0}, {145, 157, 2}, {158, 193, 1}, {194, 220, 2},
    {221, 244, 1}, {245, 245, 4}, {246, 246, 1}, {247, 247, 2},
};

constexpr KindRange kClassBytes[] = {
    {0, 1, 1},     {2, 3, 2},     {4, 10, 1},    {11, 25, 2},   {26, 40, 1},   {41, 84, 2},
    {85, 93, 1},   {94, 121, 2},  {122, 145, 1}, {146, 157, 2}, {158, 179, 1}, {180, 193, 2},
    {194, 200, 1}, {201, 220, 2}, {221, 244, 1}, {245, 247, 3},
};

ProfileCatalogueData MakeCatalogue()
{
    ProfileCatalogueData c{};
    for (const KindRange& r : kKinds)
        for (int n = r.first; n <= r.last; ++n)
            c.ProfileKind[n] = r.value;
    for (const KindRange& r : kClassBytes)
        for (int n = r.first; n <= r.last; ++n)
            c.ProfileClassByte[n] = r.value;
    return c;
}

}  // namespace

ProfileCatalogueData ProfileCatalogue = MakeCatalogue();

const float BarkRatioTable[kBarkRatioRows] = {0.025f, 0.05f, 0.075f, 0.10f, 0.125f, 0.15f, 0.0875f};

// One pair of counts: the binding fills the ones the species grid and the
// document's loading read.
int& PlugInProfileCount = ProfilePluginFunctionCount;
int& PlugInVolumeCount = ProfilePluginVolumeEquationCount;
