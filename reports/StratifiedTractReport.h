#pragma once
// The stratified tract's tables: after the last stratum of a tract run,
// every tract species group combined from its strata is printed under the
// stratum label "Stratified tract" (TextReportWriter's stratified tract
// tables; run/StratifiedTractStatistics.h combines the groups).
inline constexpr const char* kStratifiedTractLabel = "Stratified tract";
