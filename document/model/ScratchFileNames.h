#pragma once
// The names of the instance's scratch files in its Work folder (the run
// files are named in core/RunFiles.h).
inline constexpr const char* kAuxFileName = "aux_rec.tmp";
inline constexpr const char* kPlotHeaderFileName = "plot_rec.tmp";
inline constexpr const char* kTreePageFileName = "plot_dat.tmp";
inline constexpr const char* kStratumFileName = "stratum_rec.tmp";
inline constexpr const char* kCustomDataFileName = "custom_dat.tmp";
