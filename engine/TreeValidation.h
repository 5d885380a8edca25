#pragma once
// The check pass over every tree row before a stratum is computed:
// CCruiseCalc::CheckTree (engine/CruiseCalc.h) reports a row's data errors as
// numbered messages, adds the row to the sums of the group models and the
// stand means, and marks which group models the compute passes will need.

// Value of a per-group model state or flag that marks the model needed.
inline constexpr unsigned char kGroupModelNeeded = 1;

// Logged for a row holding a value that is not a number; the row is skipped.
inline constexpr const char* kNotANumberText = "Tree row with a value that is not a number: not computed.";
