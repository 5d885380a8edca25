#pragma once
// Coefficient rows of the metric variable-exponent taper: outside bark and
// inside bark (a0, a1, a2, b0, b1..b6) and the inside-bark transform (A, B, E)
// that turns the inside-bark row's value d into A + B x d^E.
inline constexpr int kMetricTaperRowCount = 60;

extern const float kMetricTaperOutsideBark[kMetricTaperRowCount][10];
extern const float kMetricTaperInsideBark[kMetricTaperRowCount][10];
extern const float kMetricTaperInsideBarkTransform[kMetricTaperRowCount][3];
