#pragma once
// The fields of a stratum parameter record (StratumPlotSizes) as the plot
// and stratum parameter editors name them. The record's plot-size scheme is
// its assignmentType (0 standard, 1 dbh limit, 2 enhanced product; way-point
// records 1 main sizes, 2 dbh limit, 3 enhanced; 255 none) and its size
// classes are the nested slots.
#include <cstdint>

#include "document/model/StratumPlotSizes.h"

// Set once the record carries parameters of its own (plots of the stratum
// then apply it).
inline std::uint8_t& HasParametersOf(StratumPlotSizes& r) { return r.optionByte3; }
inline std::uint8_t HasParametersOf(const StratumPlotSizes& r) { return r.optionByte3; }
// Main plot type (0 plot, 1 point) and pulpwood plot type (0 plot, 1 point).
inline std::uint8_t& MainPlotTypeOf(StratumPlotSizes& r) { return r.mainSlotKind[0]; }
inline std::uint8_t MainPlotTypeOf(const StratumPlotSizes& r) { return r.mainSlotKind[0]; }
inline std::uint8_t& PulpwoodPlotTypeOf(StratumPlotSizes& r) { return r.mainSlotKind[1]; }
inline std::uint8_t PulpwoodPlotTypeOf(const StratumPlotSizes& r) { return r.mainSlotKind[1]; }
