#include "QuorvelExport/StratumMasks.h"

#include <cstring>

namespace qx {

char MaskChangeCharacter(int index) {
    static const char kChange[] = "?$+-_\"'`.[]{}()\\";
    return index >= 1 && index <= 16 ? kChange[index - 1] : '\0';
}

char MaskToCharacter(int index) {
    static const char kTo[] = " ,|+:*%/@#&^!<>=~;";
    return index >= 1 && index <= 18 ? kTo[index - 1] : '\0';
}

std::string MaskedText(const ModuleState& s, const std::string& text) {
    std::string out = text;
    for (int k = 0; k < 4; ++k) {
        const char from = MaskChangeCharacter(s.Options.StratumMaskChange[k]);
        const char to = MaskToCharacter(s.Options.StratumMaskTo[k]);
        if (from == '\0' || to == '\0') continue;
        for (char& c : out)
            if (c == from) c = to;
    }
    return out;
}

void ApplyStratumMasks(const ModuleState& s, char* text, MaskedNames& kept, int slot) {
    kept.Texts[slot] = nullptr;
    if (text == nullptr) return;
    kept.Originals[slot] = text;
    const std::string masked = MaskedText(s, text);
    std::memcpy(text, masked.data(), masked.size());  // same length: characters are replaced one for one
    kept.Texts[slot] = text;
}

void ApplyStratumMasks(const ModuleState& s, QvString* name, MaskedNames& kept, int slot, std::string& maskedCopy) {
    kept.Handles[slot] = nullptr;
    if (name == nullptr || name->Text == nullptr) return;
    maskedCopy = MaskedText(s, name->Text);
    kept.HandleTexts[slot] = name->Text;
    kept.Handles[slot] = name;
    name->Text = maskedCopy.c_str();
}

void RevertStratumMasks(MaskedNames& kept) {
    for (int k = 0; k < 2; ++k) {
        if (kept.Texts[k] != nullptr) std::memcpy(kept.Texts[k], kept.Originals[k].data(), kept.Originals[k].size());
        kept.Texts[k] = nullptr;
        if (kept.Handles[k] != nullptr) kept.Handles[k]->Text = kept.HandleTexts[k];
        kept.Handles[k] = nullptr;
    }
}

}  // namespace qx
