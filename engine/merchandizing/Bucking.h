#pragma once
// Standard bucking helpers. CCruiseCalc::BuckStandard, SetProductLimits and
// BuckBySegmentPattern are declared in engine/CruiseCalc.h.
class CCruiseCalc;

// The fixed species-group scheme of special convention 7: false below
// category 2; groups 0, 10 and 11 test for category 4; groups 1, 2, 7, 8 and
// 13 are never in it; every other group tests for category 3. The tested
// value is overrideCategory when that is not negative, else category.
bool IsGroupProductCategory(int group, int category, int overrideCategory);

// True when the tree's function number is a volume-function profile (the
// catalogue's type 4 below number 1000).
bool IsVolumeFunctionProfile(int profileNumber);

// Bark factor of the top computations for a volume-function profile:
// 1 / (1 + the bark ratio of the profile's species row), 0.92 when that is
// 1 or more.
float VolumeProfileBarkFactor(CCruiseCalc& calc);

// Settles the trim that cutting a sawlog section into logs left over, by the
// trim disposition: 1 keeps it apart as top pulpwood, 2 moves it into the
// logs, 3 adds it to the logs and keeps it apart as well, any other value
// scraps it. Without pulpwood in tops (pulpwoodInTops 0) nothing is kept apart.
void SettleSawlogTrim(int disposition, int pulpwoodInTops, double& logOb, double& logIb, double& logLength,
                      double& trimOb, double& trimIb, double& trimLength);

// Empties the piece lists and clears every per-tree result that bucking
// writes (volumes, deductions, lengths).
void ClearBuckingResults(CCruiseCalc& calc);
