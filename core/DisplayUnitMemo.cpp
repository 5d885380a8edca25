#include "core/DisplayUnitMemo.h"

#include "core/UnitConversion.h"

double DisplayUnitMemo::ToMetric(double english, int decimals, int kind) {
    const double metric = ConvertUnits(english, decimals, kind, ::ToMetric);
    shown_[{kind, metric}] = english;
    // A shown value may be handed back through a float field.
    shown_.emplace(std::make_pair(kind, static_cast<double>(static_cast<float>(metric))), english);
    return metric;
}

float DisplayUnitMemo::ToMetric(float english, int decimals, int kind) {
    const float metric = ConvertUnitsFloat(english, decimals, kind, ::ToMetric);
    shown_[{kind, static_cast<double>(metric)}] = static_cast<double>(english);
    return metric;
}

double DisplayUnitMemo::ToEnglish(double metric, int kind) const {
    const auto it = shown_.find({kind, metric});
    return it != shown_.end() ? it->second : ConvertUnits(metric, -1, kind, ::ToEnglish);
}

float DisplayUnitMemo::ToEnglish(float metric, int kind) const {
    const auto it = shown_.find({kind, static_cast<double>(metric)});
    return it != shown_.end() ? static_cast<float>(it->second) : ConvertUnitsFloat(metric, -1, kind, ::ToEnglish);
}
