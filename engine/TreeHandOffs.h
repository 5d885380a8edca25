#pragma once
// The least of the compilation that the tree engine calls: the regression
// sums of the check pass, the stand density sums, the tally and export of a
// tree, and the growth-simulator tree writer. Members of CCruiseCalc are
// declared in engine/CruiseCalc.h; this header holds the program-wide parts.
class CCruiseCalc;

// Growth-simulator database switches (0 off).
extern unsigned char FvsDatabaseMode;
extern unsigned char FvsCreatePlotInit;
// The FVS_TreeInit writer of the growth-simulator command; null while no
// such command runs.
extern void (*FvsTreeInitWriter)(CCruiseCalc& calc);
// Hands the current tree to the writer (nothing when none is installed).
void WriteFvsTreeInit(CCruiseCalc& calc);
// Number of times WriteFvsTreeInit was called (tests read it).
extern int FvsTreeInitCount;
