#pragma once
// Missing heights and form classes of the current tree: the prediction,
// reconciliation and solving operations are members of CCruiseCalc
// (PredictTreeHeight, PredictFormClass, ReconcileTreeHeights,
// SolveHeightsFromTop, SolveHeightsFromFormClass). This header holds the
// record handed to the plug-in's and the custom module's height entries and
// the kind tests shared with the tree driver.
#include <cstdint>

class CCruiseCalc;

// The 360-byte little-endian request of QVProfileHm and QVCustomProcedureHT.
struct ProfileHeightRequest {
    unsigned char Bytes[360];
};
// Clears it: bytes 0-295 and 316-359 to 0, the five integers at 296-312 to -1.
void PrepareProfileHeightRequest(ProfileHeightRequest& request);
// Fills the tree, stand and function fields of a prepared request.
void FillProfileHeightRequest(CCruiseCalc& calc, ProfileHeightRequest& request);

// ProfileKind of a profile function number: the catalogue's byte for 0-751,
// the kind of the fallback function for 752-999 (the dispatch evaluates them
// as that function), and -1 for user profiles and volume functions, which
// have no catalogue entry.
int ProfileKindOf(int number);
// A form-class function: a built-in or plug-in function of kind 2 or 4, or a
// user profile equation whose form is a form-class form.
bool IsFormClassFunction(int number);
