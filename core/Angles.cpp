#include "core/Angles.h"

#include "platform/NumericLocale.h"

#include <cmath>

namespace {

int SplitAngle(std::int32_t angleKind, std::int32_t& degrees, std::int32_t& minutes, double& seconds,
               double angle, double resolution) {
    const double limit = angleKind == 1 ? 90.0 : 180.0;
    degrees = static_cast<std::int32_t>(limit);
    minutes = 0;
    seconds = 0.0;
    // Written so that a NaN is refused as well.
    if (!(angle <= limit)) return 0;

    const double whole = std::floor(angle);
    const double f = (angle - whole) * 60.0;
    const double wholeMinutes = std::floor(f);
    double sec = std::floor(60.0 * resolution * (f - wholeMinutes) + 0.5) / resolution;
    if (sec < 1.0 / resolution) sec = 0.0;

    std::int32_t deg = static_cast<std::int32_t>(whole);
    std::int32_t min = static_cast<std::int32_t>(wholeMinutes);
    if (sec >= 60.0) {
        sec = 0.0;
        ++min;
    }
    if (min >= 60) {
        min = 0;
        ++deg;
    }
    if (deg > static_cast<std::int32_t>(limit)) deg = static_cast<std::int32_t>(limit);

    degrees = deg;
    minutes = min;
    seconds = std::trunc(sec * resolution + 0.5) / resolution;
    return 1;
}

// atof in the C locale, whatever the user's locale says about the decimal point.
double ReadNumberC(const std::string& text) { return StrtodC(text.c_str(), nullptr); }

// Integer part: degrees followed by two digits of minutes; returns the
// degrees and the minutes, and the fraction through frac.
void SplitPacked(double m, double& degrees, double& minutes, double& frac) {
    const double i = std::floor(m);
    const double q = i / 100.0;
    degrees = std::floor(q);
    minutes = 100.0 * (q - degrees);
    frac = m - i;
}

}  // namespace

int SplitDegreesMinutesSeconds(std::int32_t angleKind, std::int32_t& degrees, std::int32_t& minutes,
                               double& seconds, double angle) {
    return SplitAngle(angleKind, degrees, minutes, seconds, angle, 100.0);
}

int SplitDegreesMinutesSecondsFine(std::int32_t angleKind, std::int32_t& degrees, std::int32_t& minutes,
                                   double& seconds, double angle) {
    return SplitAngle(angleKind, degrees, minutes, seconds, angle, 10000.0);
}

double ParseDegMinSecValue(std::string text) {
    const double v = ReadNumberC(text);
    double d = 0, minutes = 0, frac = 0;
    SplitPacked(std::fabs(v), d, minutes, frac);
    const double result = d + minutes / 60.0 + 100.0 * frac / 3600.0;
    return v < 0 ? -result : result;
}

double ParseDegDecimalMinutesValue(std::string text) {
    const double v = ReadNumberC(text);
    double d = 0, minutes = 0, frac = 0;
    SplitPacked(std::fabs(v), d, minutes, frac);
    const double result = d + (frac + minutes) / 60.0;
    return v < 0 ? -result : result;
}
