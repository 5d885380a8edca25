#pragma once
// Metric display of stored English values without drift, field by field. A
// dialog that shows English values rounded in metric and converts the
// edited values back would otherwise change every value the user never
// touched (0.1 ac shown as 0.04047 ha comes back as 0.1000035 ac). The memo
// keeps, for each field it converted (keyed by the field's address), the
// English value and the metric value it was shown as (core/KeptValues.h):
// a field that still holds that metric value gives its English value back
// to the bit. A field that took another field's shown value (a reset to
// the defaults copies them) gives back the English value behind that one.
#include <map>
#include <utility>

#include "core/KeptValues.h"

class DisplayUnitMemo {
public:
    // English to metric, rounded to decimals (ConvertUnits), remembered for the field.
    double ToMetric(const void* field, double english, int decimals, int kind);
    float ToMetric(const void* field, float english, int decimals, int kind);
    // Metric to English without rounding, or the remembered English value
    // when the field still holds the metric value it was shown as.
    double ToEnglish(const void* field, double metric, int kind) const;
    float ToEnglish(const void* field, float metric, int kind) const;

    // The forms above for a value converted in place: the value's own address is its key.
    template <typename T>
    void ShowMetric(T& value, int decimals, int kind) {
        value = ToMetric(&value, value, decimals, kind);
    }
    template <typename T>
    void StoreEnglish(T& value, int kind) const {
        value = ToEnglish(&value, value, kind);
    }

private:
    ShownForms<const void*> fields_;
    // English values by the metric value shown, for values moved between fields.
    std::map<std::pair<int, double>, double> shown_;
};
