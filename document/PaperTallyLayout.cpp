#include "document/PaperTallyLayout.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/MainFrameLink.h"
#include "document/QuorvelDoc.h"

#include <algorithm>
#include <cmath>

std::array<std::array<float, 5>, 2> PaperTallyDbhSettings = {{{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}};
std::array<std::array<float, 5>, 2> PaperTallyHeightSettings = {{{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}}};
std::int32_t PaperTallyAllowSubmerch = 0;

namespace {

int RoundedSetting(float value) { return static_cast<int>(std::floor(value + 0.5f)); }

}  // namespace

int ComputePaperTallyClasses(const CQuorvelDoc& doc, int species, int product, PaperTallyClasses& out) {
    const bool metric = MeasurementSystem == 1;
    out.dbhOffset = 0;
    out.heightOffset = 0;
    out.firstHeight = metric ? 25 : 8;
    out.maxHeight = metric ? 825 : 272;
    out.heightWidth = metric ? 25 : 8;
    out.dbhWidth = MainFrameSettings ? MainFrameSettings->PaperTallyClassWidth : 1;
    if (out.dbhWidth < 1 || out.dbhWidth > 5) out.dbhWidth = 1;

    // Chip-and-saw, peeler and sawlog share the sawtimber column.
    const std::size_t k = static_cast<std::size_t>(product >= 0 && product <= 2 ? product : 2);
    if (PaperTallyDbhSettings[1][k] > 0.0f) {
        const int w = RoundedSetting(PaperTallyDbhSettings[1][k]);
        if (w >= 1 && w <= 5) out.dbhWidth = w;
    }
    if (PaperTallyDbhSettings[0][k] > 0.0f) out.dbhOffset = RoundedSetting(PaperTallyDbhSettings[0][k]);
    if (PaperTallyHeightSettings[0][k] > 0.0f) out.heightOffset = RoundedSetting(PaperTallyHeightSettings[0][k]);
    if (PaperTallyHeightSettings[1][k] > 0.0f) {
        // A width below one unit would make every height class the same.
        out.heightWidth = std::max(1, RoundedSetting(PaperTallyHeightSettings[1][k]));
    }

    const int w = out.dbhWidth;
    out.minDbh = w;
    out.firstHeight = out.heightWidth;

    if (species >= 0 && species < kTallySpecies) {
        const std::size_t g = std::min<std::size_t>(doc.SpeciesGroup[static_cast<std::size_t>(species)],
                                                    kGroupCapacity - 1);
        float threshold = doc.PulpwoodThresholdDbh[g];
        float length = doc.GroupLengths1[g];
        switch (product) {
            case 2: threshold = doc.CsOrTieThresholdDbh[g]; length = doc.GroupLengths2[g]; break;
            case 3: threshold = doc.PeelerThresholdDbh[g]; length = doc.GroupLengths3[g]; break;
            case 4: threshold = doc.SawlogThresholdDbh[g]; length = doc.GroupLengths4[g]; break;
            default: break;
        }
        const float L = ConvertUnitsFloatIfMetric(length, 1, UnitFootDecimetre, ToMetric);
        const float D = ConvertUnitsFloatIfMetric(threshold, 1, UnitInchCentimetre, ToMetric);
        int minDbh;
        if (w % 2 == 1) {
            minDbh = static_cast<int>(std::floor(D + 0.5f * static_cast<float>(w) - 0.01f));
        } else {
            minDbh = static_cast<int>(std::floor(D + 0.99f));
            if (minDbh % 2 != 0) --minDbh;
        }
        out.minDbh = minDbh <= 0 ? w : minDbh;
        out.firstHeight = static_cast<int>(L);
    }

    if (PaperTallyAllowSubmerch == 1 && product == 0) {
        out.minDbh = w;
        out.firstHeight = out.heightWidth;
    } else if (out.firstHeight > out.heightWidth) {
        out.firstHeight = (out.firstHeight + out.heightWidth - 1) / out.heightWidth * out.heightWidth;
    } else if (out.firstHeight < out.heightWidth) {
        out.firstHeight = out.heightWidth;
    }

    out.lastCol = std::min(32, (out.maxHeight - out.firstHeight) / out.heightWidth + 2);
    return out.minDbh;
}
