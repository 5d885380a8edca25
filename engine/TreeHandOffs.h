#pragma once
// The least of the compilation that the tree engine calls: the regression
// sums of the check pass, the stand density sums, the tally and export of a
// tree, and the growth-simulator tree writer. Members of CCruiseCalc are
// declared in engine/CruiseCalc.h; this header holds the program-wide parts.
#include <cstdint>

class CCruiseCalc;

// Growth-simulator database build: 0 off, 1 new database, 2 append. Any
// other value than 0 makes the compilation hand its plots and trees to the
// writers below instead of computing volumes.
extern unsigned char FvsBuildMode;
// 1 while the build writes plot rows as well.
extern unsigned char FvsBuildPlotTable;
// The FVS_TreeInit writer of the growth-simulator build; null while no
// build runs.
extern void (*FvsTreeInitWriter)(CCruiseCalc& calc);
// Hands the current tree to the writer (nothing when none is installed).
void WriteFvsTreeInit(CCruiseCalc& calc);
// Number of times WriteFvsTreeInit was called (tests read it).
extern thread_local int FvsTreeInitCount;

// What the stratum compilation tells the build about a plot (by its 0-based
// record index in the document): skipped (inactive or flagged), or loaded
// into the computation object in a compute pass while the plot table is
// built. Null while no build runs.
enum FvsPlotEvent { kFvsPlotLoaded = 1, kFvsPlotSkipped = 2 };
extern void (*FvsPlotHandOff)(CCruiseCalc& calc, std::uint32_t plotIndex, int event);
