#pragma once
// Latitudes and longitudes are signed decimal degrees everywhere in the
// program; these convert to and from the sexagesimal forms users type and
// some way-point files store.
#include <cstdint>
#include <string>

// Angle kind 1 is a latitude (limit 90 degrees); any other value a longitude
// (limit 180 degrees).
//
// Splits the magnitude of an angle into whole degrees, whole minutes and
// seconds rounded to 0.01 (the caller keeps the sign or hemisphere). Returns
// 1 when split; 0 when the angle is above the limit (or not a number), with
// degrees set to the limit and minutes and seconds to 0.
int SplitDegreesMinutesSeconds(std::int32_t angleKind, std::int32_t& degrees, std::int32_t& minutes,
                               double& seconds, double angle);
// The same with seconds rounded to 0.0001 (way-point files).
int SplitDegreesMinutesSecondsFine(std::int32_t angleKind, std::int32_t& degrees, std::int32_t& minutes,
                                   double& seconds, double angle);

// Reads packed DDDMM.SS (the first two fraction digits whole seconds, further
// digits fractions of a second) as signed decimal degrees. A text that is
// not a number reads as 0.
double ParseDegMinSecValue(std::string text);
// Reads packed DDDMM.mmm (fraction of a minute) as signed decimal degrees.
double ParseDegDecimalMinutesValue(std::string text);
