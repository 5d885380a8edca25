#pragma once
// Stem profiles: how function numbers are laid out, the program-wide tables
// the profile functions share, and the hooks into the user equations and the
// stem-profile plug-in. The evaluating operations themselves are members of
// CCruiseCalc (engine/CruiseCalc.h): ProfileDob, ProfileDib, ProfileDbhib,
// ProfileSpeciesIndex and the family functions.
#include <cstdint>

// ---- Function numbers --------------------------------------------------
constexpr int kBuiltInProfileCount = 248;   // 0-247
constexpr int kFirstPlugInProfile = 248;    // 248-999
constexpr int kFirstUserProfile = 1000;     // 1000-1999: row number - 1000
constexpr int kUserProfileRows = 100;
constexpr int kFirstUserVolume = 2000;      // 2000 and up describe no stem
constexpr int kFallbackProfileNumber = 3;   // the sweetgum profile
constexpr int kProfileCatalogueSize = 752;
constexpr int kPlugInMaxFunctions = 500;

// Whether built-in function n has its coefficients in this program (any
// other number: true), and whether it has at least its outside-bark ones.
// A diameter without them is refused tree by tree.
bool BuiltInProfileHasCoefficients(int n);
bool BuiltInProfileHasOutsideBarkCoefficients(int n);
// Whether built-in function n is an inside-bark fit from total height (the
// Eastern Region's three-segment rows): its outside-bark diameters are the
// inside-bark ones times dbh / inside-bark dbh.
bool ProfileIsInsideBarkFit(int n);

// ---- Catalogue of function kinds ----------------------------------------
// Two bytes per number 0-751: ProfileKind (how heights and form class are
// solved) and ProfileClassByte (handed to the plug-in). Entries 0-247 are
// fixed; the plug-in fills its own from 248 on.
struct ProfileCatalogueData {
    unsigned char ProfileKind[kProfileCatalogueSize];
    unsigned char ProfileClassByte[kProfileCatalogueSize];
};
extern ProfileCatalogueData ProfileCatalogue;

// ---- Bark ratios of the Mesavage and Behre functions -----------------------
// Outside-bark diameter = inside-bark diameter x (1 + ratio). Rows 0-5: 2.5 to
// 15 % by 2.5; row 6: 8.75 %; row 100: the current species code's percentage,
// which each computation keeps in its own copy of the table
// (CCruiseCalc::BarkRatios); the program-wide rows are fixed.
constexpr int kBarkRatioRows = 101;
constexpr int kSpeciesBarkRatioRow = 100;
extern const float BarkRatioTable[kBarkRatioRows];

// Diameter increment below 16.5 ft of the special Mesavage rule (function
// 245), from the butt-log taper table; reads no computation object.
float ButtLogTaperIncrement(float dbh, float formClassOutsideBark, float height);

// ---- User profile equations (numbers 1000-1999) --------------------------
// UserProfileTable, its evaluation switches and DecodeUserProfileOptions are in
// engine/profiles/UserProfiles.h.

// ---- Stem-profile plug-in (numbers 248-999) ----------------------------------
// Other names of ProfilePluginFunctionCount and ProfilePluginVolumeEquationCount
// (core/ProgramGlobals.h), which the binding fills.
extern int& PlugInProfileCount;
extern int& PlugInVolumeCount;
// Asks the bound plug-in for the diameter of its function `index` (number -
// 248). False when no plug-in is bound, its entry is absent or index is not
// below PlugInProfileCount; the caller then falls back to number 3.
bool PlugInProfileDiameter(bool insideBark, int index, float dbh, float totalHeight,
                           float height, float& diameter);
