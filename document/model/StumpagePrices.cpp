#include "document/model/StumpagePrices.h"

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"

namespace {

// Reduced list: tons, cunits, cubic inside bark, cubic outside bark.
constexpr int kReducedFull[4] = {3, 5, 6, 7};
constexpr int kReducedPulpwood[4] = {0, 2, 3, 4};

const int* ReducedMap(int unitSet) { return unitSet == 1 ? kReducedPulpwood : kReducedFull; }

}  // namespace

std::vector<StumpagePriceRef> StumpagePriceRefs(StumpagePrices& p, bool byProduct) {
    std::vector<StumpagePriceRef> refs;
    for (int i = 0; i < kStumpageProductCount; ++i) refs.push_back({&p.average[i], &p.averageUnit[i], 0});
    refs.push_back({&p.pulpwoodStanding, &p.pulpwoodStandingUnit, 1});
    refs.push_back({&p.pulpwoodTops, &p.pulpwoodTopsUnit, 1});
    if (byProduct) {
        for (int k = 0; k < kStumpageProductCount; ++k)
            for (int g = 0; g < kStumpageGradeCount; ++g)
                refs.push_back({&p.gradedByProduct[k][g], &p.gradedByProductUnit[k][g], 0});
    } else {
        for (int g = 0; g < kStumpageGradeCount; ++g) refs.push_back({&p.graded[g], &p.gradedUnit[g], 0});
    }
    return refs;
}

const std::vector<std::string>& StumpageUnitTexts() {
    static const std::vector<std::string> texts = {
        "International -1/4\" Mbf", "Doyle Mbf", "Scribner Mbf", "Green tons ( o.b. )", "Cords", "Cunits",
        "Cubic volume ( i.b. )", "Cubic volume ( o.b. )"};
    return texts;
}

const std::vector<std::string>& PulpwoodUnitTexts() {
    static const std::vector<std::string> texts(StumpageUnitTexts().begin() + 3, StumpageUnitTexts().end());
    return texts;
}

const std::vector<std::string>& ReducedUnitTexts() {
    static const std::vector<std::string> texts = {"Green tons ( o.b. )", "Cunits", "Cubic volume ( i.b. )",
                                                   "Cubic volume ( o.b. )"};
    return texts;
}

int InReducedUnitList(int unit, int unitSet) {
    for (int i = 0; i < 4; ++i)
        if (ReducedMap(unitSet)[i] == unit) return 1;
    return 0;
}

int ToReducedUnit(int unit, int unitSet) {
    for (int i = 0; i < 4; ++i)
        if (ReducedMap(unitSet)[i] == unit) return i;
    return 0;
}

int FromReducedUnit(int reduced, int unitSet) {
    if (reduced < 0 || reduced > 3) return ReducedMap(unitSet)[0];
    return ReducedMap(unitSet)[reduced];
}

int PricesToDisplayUnits(std::vector<StumpagePriceRef>& refs, int suppress) {
    int reduced = suppress ? 1 : 0;
    for (const StumpagePriceRef& r : refs)
        if (!InReducedUnitList(*r.unit, r.unitSet)) reduced = 0;
    if (MeasurementSystem == 1)
        for (StumpagePriceRef& r : refs) ConvertProductUnitValue(r.price, r.unitSet, *r.unit, ToMetric, 2);
    return reduced;
}

void PricesToStoredUnits(std::vector<StumpagePriceRef>& refs) {
    if (MeasurementSystem != 1) return;
    for (StumpagePriceRef& r : refs) ConvertProductUnitValue(r.price, r.unitSet, *r.unit, ToEnglish, -1);
}

void FillFieldTextsWithDefaults(int count, const std::string* defaults, const std::string& name1,
                                const std::string& name2, const std::string& name3, const std::string& name4,
                                std::string* output, int fallback) {
    const std::string* values[5] = {&defaults[0], &name1, &name2, &name3, &name4};
    if (count > 5) count = 5;
    for (int i = 0; i < count; ++i) {
        output[i] = *values[i];
        if (fallback == 1 && output[i].empty()) output[i] = defaults[i];
    }
}
