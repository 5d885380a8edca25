#pragma once
// Dbh of a stump-plot tree from its stump diameter and the projected dbh of
// a projection run: CCruiseCalc::PredictDbhFromStump and
// CCruiseCalc::ProjectDbh (engine/CruiseCalc.h). Both start from the group's
// fitted model and fall back to the local model tables or the species code's
// own model when the group had too few sample trees.

// The smallest dbh a stump-plot tree is given, inches.
inline constexpr float kMinimumStumpPlotDbh = 2.0f;
