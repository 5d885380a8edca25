#pragma once
// The stratum character masks: characters of stratum names that the export
// modules and the workbook must not see are replaced by others for the
// length of a call, and the caller's texts are given back as they were.
#include <string>

#include "QuorvelExport/ModuleState.h"

namespace qx {

// The change and to characters by the options' 1-based indexes; 0 when the
// index names none.
char MaskChangeCharacter(int index);
char MaskToCharacter(int index);

// The original texts of the names one application masked.
struct MaskedNames {
    char* Texts[2] = {};
    std::string Originals[2];
    const char* HandleTexts[2] = {};
    QvString* Handles[2] = {};
};

// Applies the four mask pairs in place to a character array, and remembers it
// so that RevertStratumMasks restores it exactly.
void ApplyStratumMasks(const ModuleState& s, char* text, MaskedNames& kept, int slot);
// On a string object: its characters are replaced by a masked copy held in
// kept until the revert.
void ApplyStratumMasks(const ModuleState& s, QvString* name, MaskedNames& kept, int slot,
                       std::string& maskedCopy);
void RevertStratumMasks(MaskedNames& kept);

// The masked form of a text (the workbook's copy).
std::string MaskedText(const ModuleState& s, const std::string& text);

}  // namespace qx
