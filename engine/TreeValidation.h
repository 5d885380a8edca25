#pragma once
// The check pass over every tree row before a stratum is computed:
// CCruiseCalc::CheckTree (engine/CruiseCalc.h) reports a row's data errors as
// numbered messages, adds the row to the sums of the group models and the
// stand means, and marks which group models the compute passes will need.

#include <string>

// Value of a per-group model state or flag that marks the model needed.
inline constexpr unsigned char kGroupModelNeeded = 1;

// Logged for a row holding a value that is not a number; the row is skipped.
inline constexpr const char* kNotANumberText = "Tree row with a value that is not a number: not computed.";

// Whether the check of a tree with these segments (its own or the run's
// default) may read what the check of an earlier tree left in the
// computation, beside the run's sums and flags: a quick-grade pattern
// without a stump height of its own takes the stump height the last pattern
// with one set. Such a tree is checked in its turn, after every tree before
// it.
bool CheckReadsEarlierChecks(const std::string& segments);
