#pragma once
// Special convention 10 identifies the stand to the stem-profile plug-in by
// the first tract custom field (its text read as a decimal number) and the
// third tract custom-field byte.
class CCruiseCalc;
class CQuorvelDoc;

void LoadConvention10Ids(const CQuorvelDoc& doc, CCruiseCalc& calc);
