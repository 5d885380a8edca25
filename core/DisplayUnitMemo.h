#pragma once
// Metric display of stored English values without drift. A dialog that
// shows English values rounded in metric and converts the edited values
// back would otherwise change every value the user never touched (0.1 ac
// shown as 0.04047 ha comes back as 0.1000035 ac). The memo remembers which
// English value each shown value came from, by conversion kind, and gives
// that value back when the shown value is handed back unchanged.
#include <map>
#include <utility>

class DisplayUnitMemo {
public:
    // English to metric, rounded to decimals (ConvertUnits), remembered.
    double ToMetric(double english, int decimals, int kind);
    float ToMetric(float english, int decimals, int kind);
    // Metric to English without rounding, or the remembered English value
    // when the metric value is one this memo showed for the kind.
    double ToEnglish(double metric, int kind) const;
    float ToEnglish(float metric, int kind) const;

private:
    std::map<std::pair<int, double>, double> shown_;
};
