#pragma once
// Loading one species group's merchandising specifications, prices and
// options from the document into the computation object, before a group's
// compute pass (and before each tree where a run mixes groups).
#include <string>

class CCruiseCalc;
class CQuorvelDoc;

// The tracker value that sends no group change.
inline constexpr int kNoGroupChangeTracker = -999;

// Loads group g's settings; when the tracker holds neither -999 nor g, the
// group change goes out (to the export module when bound) and the tracker
// takes g.
void SetupGroupPass(CQuorvelDoc& doc, CCruiseCalc& calc, int g, int* tracker);
// Loads group g's stumpage prices and grade price tables (unconverted).
void SetupGroupPrices(CQuorvelDoc& doc, CCruiseCalc& calc, int g);
// Special convention 10: stump height added to the recorded sawlog and
// pulpwood heights, both then capped by the merchantable height.
void AdjustConvention10Heights(CQuorvelDoc& doc, CCruiseCalc& calc);
// Position of group g's name in the tract run's group-name list (0 when the
// run combines all groups; -1 when the name is not listed).
int FindTractGroupSlot(const CQuorvelDoc& doc, int g, const std::string* names, int count, int allGroupsRun);
