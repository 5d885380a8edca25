// Stand-ins for profile families that are not built yet: each logs an error
// for the tree and gives 0. A family's entries leave this file as it lands.
#include "engine/CruiseCalc.h"
#include "engine/StemProfile.h"

float CCruiseCalc::SegmentedPolynomialDob(int row, float) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::SegmentedPolynomialDib(int row, float) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::SegmentedPolynomialDbhDob(int row, float) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::SegmentedPolynomialDbhDib(int row, float) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::SegmentedPolynomialFormClassDob(int row, float) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::SegmentedPolynomialFormClassDib(int row, float) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::SegmentedPolynomialDbhib(int row) { return RefuseProfileFunction("segmented polynomial", row); }
float CCruiseCalc::ReverseSegmentedDob(int row, float) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::ReverseSegmentedDib(int row, float) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::ReverseSegmentedDbhDob(int row, float) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::ReverseSegmentedDbhDib(int row, float) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::ReverseSegmentedFormClassDob(int row, float) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::ReverseSegmentedFormClassDib(int row, float) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::ReverseSegmentedDbhib(int row) { return RefuseProfileFunction("reverse segmented", row); }
float CCruiseCalc::VariableExponentDob(int row, float) { return RefuseProfileFunction("variable exponent", row); }
float CCruiseCalc::VariableExponentDib(int row, float) { return RefuseProfileFunction("variable exponent", row); }
float CCruiseCalc::VariableExponentDbhib(int row) { return RefuseProfileFunction("variable exponent", row); }
float CCruiseCalc::ArcsineExponentDob(int row, float) { return RefuseProfileFunction("arcsine exponent", row); }
float CCruiseCalc::ArcsineExponentDib(int row, float) { return RefuseProfileFunction("arcsine exponent", row); }
float CCruiseCalc::ArcsineExponentDbhib(int row) { return RefuseProfileFunction("arcsine exponent", row); }
float CCruiseCalc::MetricVariableExponentDob(int row, float) { return RefuseProfileFunction("metric variable exponent", row); }
float CCruiseCalc::MetricVariableExponentDib(int row, float) { return RefuseProfileFunction("metric variable exponent", row); }
float CCruiseCalc::MetricVariableExponentDbhib(int row) { return RefuseProfileFunction("metric variable exponent", row); }
double CCruiseCalc::UserProfileDob(int row, float) { return RefuseProfileFunction("user profile equation", row); }
double CCruiseCalc::UserProfileDib(int row, float) { return RefuseProfileFunction("user profile equation", row); }
float CCruiseCalc::UserProfileDbhib(int row) { return RefuseProfileFunction("user profile equation", row); }

bool PlugInProfileDiameter(bool, int, float, float, float, float&)
{
    return false;
}
