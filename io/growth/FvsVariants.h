#pragma once
// The 22 variants of the Forest Vegetation Simulator (FVS): code, program
// base name and region, in their fixed order, and the rule that recognises
// a variant text.
#include <string>

inline constexpr int kFvsVariantCount = 22;
extern const char* const FvsVariantCodes[kFvsVariantCount];
extern const char* const FvsVariantPrograms[kFvsVariantCount];
extern const char* const FvsVariantRegions[kFvsVariantCount];

// The row of a variant text: trimmed, compared without case first with a
// row's code, then with its program name, rows in order; -1 when no row
// matches.
int RecognizeFvsVariant(const std::string& text);

// A row as the variant list shows it: "ak - FVSak - SE AK & Coastal BC".
std::string FvsVariantListText(int row);
