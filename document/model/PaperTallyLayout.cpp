#include "document/model/PaperTallyLayout.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"

#include <algorithm>
#include <cmath>

namespace {

// A group specification in display units kept within 0 to limit; NaN and
// negative values give 0.
float Bounded(float value, float limit) {
    if (!(value > 0.0f)) return 0.0f;
    return std::min(value, limit);
}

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
    const int dbhWidth = PaperTallySettingValue(TallySetting::DbhWidth, PaperTallyDbhSettings[1][k], metric);
    if (dbhWidth >= 1 && dbhWidth <= 5) out.dbhWidth = dbhWidth;
    const int dbhOffset = PaperTallySettingValue(TallySetting::DbhOffset, PaperTallyDbhSettings[0][k], metric);
    if (dbhOffset >= 0) out.dbhOffset = dbhOffset;
    const int heightOffset =
        PaperTallySettingValue(TallySetting::HeightOffset, PaperTallyHeightSettings[0][k], metric);
    if (heightOffset >= 0) out.heightOffset = heightOffset;
    const int heightWidth =
        PaperTallySettingValue(TallySetting::HeightWidth, PaperTallyHeightSettings[1][k], metric);
    // A width that rounds to 0 would leave no classes to divide heights into.
    if (heightWidth >= 1) out.heightWidth = heightWidth;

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
        // Bounded so that a damaged specification cannot overflow the classes.
        const float L = Bounded(ConvertUnitsFloatIfMetric(length, 1, UnitFootDecimetre, ToMetric),
                                static_cast<float>(out.maxHeight));
        const float D = Bounded(ConvertUnitsFloatIfMetric(threshold, 1, UnitInchCentimetre, ToMetric),
                                static_cast<float>(kTallyRows * w));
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

    // At least the height-0 column and one height column.
    out.lastCol = std::clamp((out.maxHeight - out.firstHeight) / out.heightWidth + 2, 2, 32);
    return out.minDbh;
}
