#include "document/model/FunctionListPositions.h"

#include "core/ProgramGlobals.h"
#include "document/model/DocumentCapacities.h"
#include "document/model/SideStoreNames.h"

namespace {

// The blocks in list order: code base, count and the range number of an invalid code.
struct Block {
    std::uint32_t base;
    int count;
    int range;
};

std::array<Block, 7> Blocks(const FunctionListCounts& c) {
    return {{{0, static_cast<int>(kFunctionCapacity) + c.pluginProfiles, 1},
             {1000, c.userProfiles, 2},
             {3000, c.pluginVolumeEquations, 4},
             {kVolumeTableBase, c.volumeTables, 5},
             {kVolumeEquationBase, c.volumeEquations, 3},
             {kVolumeRatioEquationBase, c.ratioEquations, 6},
             {kVolumeTariffBase, c.tariffs, 7}}};
}

// The range number of a code, by its thousands.
int RangeOf(std::uint32_t code) {
    if (code < 1000) return 1;
    if (code < 2000) return 2;
    if (code < 3000) return 3;
    if (code < 4000) return 4;
    if (code < 5000) return 5;
    if (code < 6000) return 6;
    return 7;
}

// Codes of a block lie below the next thousand, except the tariffs'.
std::uint32_t BlockLimit(const Block& b) { return b.range == 7 ? 0xFFFFFFFFu : (b.base == 0 ? 1000 : b.base + 1000); }

}  // namespace

FunctionListCounts FunctionListCounts::Current(int userProfiles) {
    FunctionListCounts c;
    c.pluginProfiles = ProfilePluginFunctionCount;
    c.userProfiles = userProfiles;
    c.pluginVolumeEquations = ProfilePluginVolumeEquationCount;
    c.volumeTables = VolumeTableCount;
    c.volumeEquations = VolumeEquationCount;
    c.ratioEquations = VolumeRatioEquationCount;
    c.tariffs = VolumeTariffCount;
    return c;
}

int FunctionCodeToListIndex(std::uint32_t code, const FunctionListCounts& counts, int* kindOut, int secondary) {
    const int c = secondary ? 1 : 0;
    if (secondary && code == kNoSecondaryFunction) return -1;
    int before = 0;
    for (const Block& b : Blocks(counts)) {
        if (code >= b.base && code < BlockLimit(b) && static_cast<long long>(code - b.base) < b.count)
            return c + static_cast<int>(code - b.base) + before;
        before += b.count;
    }
    if (kindOut != nullptr) *kindOut = RangeOf(code);
    return c + 3;
}

int FunctionCodeToListIndex(std::uint32_t code, int userProfiles, int* kindOut, int secondary) {
    return FunctionCodeToListIndex(code, FunctionListCounts::Current(userProfiles), kindOut, secondary);
}

std::uint32_t ListIndexToFunctionCode(int index, const FunctionListCounts& counts, int secondary) {
    if (secondary) {
        if (index == 0) return kNoSecondaryFunction;
        --index;
    }
    const std::array<Block, 7> blocks = Blocks(counts);
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        if (index < blocks[i].count) return blocks[i].base + static_cast<std::uint32_t>(index);
        index -= blocks[i].count;
    }
    return blocks.back().base + static_cast<std::uint32_t>(index);
}

std::uint32_t ListIndexToFunctionCode(int index, int userProfiles, int secondary) {
    return ListIndexToFunctionCode(index, FunctionListCounts::Current(userProfiles), secondary);
}
