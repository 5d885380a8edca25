#pragma once
// Height solvers on the stem profile: members of CCruiseCalc declared in
// engine/CruiseCalc.h (HeightToTopDiameter, BisectHeightToDiameter,
// FindHeightOfDiameterByBisection, SolveTotalHeight, SolveProfileHeight,
// SolveTotalHeightFromFormClass, SolveProfileHeightFromFormClass,
// SolveBoundedTotalHeight).

// Scan ceiling of the total-height scans for a merchantable height m:
// m x the integer part of 600 / m + 0.5. Returns 0 when m is not a height
// that a scan can step with (0 or less, not finite, or so small that the
// scan would need more than 100000 steps); the solvers then fail at once.
float TotalHeightScanCeiling(float merchHeight);
