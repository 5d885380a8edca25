#pragma once
// The per-tree driver of a compute pass: CCruiseCalc::ComputeTree sorts the
// loaded row into reproduction, off-plot, count-point, stump-plot and
// measured trees; CCruiseCalc::ComputeTreeVolumes settles the category and
// heights of a measured tree and sends it down the plug-in, volume-function,
// standard or graded bucking path; CCruiseCalc::TallySubMerchantableTree
// tallies a tree below every product threshold (engine/CruiseCalc.h).

// Shortest merchantable height that is merchandized, feet.
inline constexpr float kShortestMerchHeight = 4.5f;
