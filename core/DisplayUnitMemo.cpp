#include "core/DisplayUnitMemo.h"

#include "core/UnitConversion.h"

double DisplayUnitMemo::ToMetric(const void* field, double english, int decimals, int kind) {
    const double metric = ConvertUnits(english, decimals, kind, ::ToMetric);
    fields_.Remember(field, ExactForm(metric), english);
    shown_[{kind, metric}] = english;
    // A shown value may be handed on through a float field.
    shown_.emplace(std::make_pair(kind, static_cast<double>(static_cast<float>(metric))), english);
    return metric;
}

float DisplayUnitMemo::ToMetric(const void* field, float english, int decimals, int kind) {
    const float metric = ConvertUnitsFloat(english, decimals, kind, ::ToMetric);
    fields_.Remember(field, ExactForm(metric), english);
    shown_[{kind, static_cast<double>(metric)}] = static_cast<double>(english);
    return metric;
}

double DisplayUnitMemo::ToEnglish(const void* field, double metric, int kind) const {
    return fields_.Read<double>(field, ExactForm(metric), [&](const std::string&) {
        const auto it = shown_.find({kind, metric});
        return it != shown_.end() ? it->second : ConvertUnits(metric, -1, kind, ::ToEnglish);
    });
}

float DisplayUnitMemo::ToEnglish(const void* field, float metric, int kind) const {
    return fields_.Read<float>(field, ExactForm(metric), [&](const std::string&) {
        const auto it = shown_.find({kind, static_cast<double>(metric)});
        return it != shown_.end() ? static_cast<float>(it->second) : ConvertUnitsFloat(metric, -1, kind, ::ToEnglish);
    });
}
