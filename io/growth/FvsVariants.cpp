#include "io/growth/FvsVariants.h"

#include "core/StringHelpers.h"

const char* const FvsVariantCodes[kFvsVariantCount] = {"ak", "bm", "ca", "ci", "cr", "cs", "ec", "em",
                                                       "ie", "nc", "kt", "ls", "ne", "oc", "op", "pn",
                                                       "sn", "so", "tt", "ut", "wc", "ws"};
const char* const FvsVariantPrograms[kFvsVariantCount] = {
    "FVSak", "FVSbm", "FVSca", "FVSci", "FVScr", "FVScs", "FVSec", "FVSem", "FVSie", "FVSnc", "FVSkt",
    "FVSls", "FVSne", "FVSoc", "FVSop", "FVSpn", "FVSsn", "FVSso", "FVStt", "FVSut", "FVSwc", "FVSws"};
const char* const FvsVariantRegions[kFvsVariantCount] = {"SE AK & Coastal BC",
                                                         "Blue Mountains",
                                                         "Inland CA & S. Cascades",
                                                         "Central Idaho",
                                                         "Central Rockies",
                                                         "Central States",
                                                         "East Cascades",
                                                         "Eastern Montana",
                                                         "Inland Empire",
                                                         "Klamath Mountains",
                                                         "KooKanTL",
                                                         "Lake States",
                                                         "Northeast",
                                                         "ORGANON SW",
                                                         "ORGANON Pacific NW",
                                                         "Pacific NW Coast",
                                                         "Southern",
                                                         "SC OR & NE CA",
                                                         "Tetons",
                                                         "Utah",
                                                         "WS Cascades",
                                                         "W Sierra Nevada"};

int RecognizeFvsVariant(const std::string& text) {
    const std::string wanted = TrimWhiteSpace(text);
    if (wanted.empty()) return -1;
    for (int row = 0; row < kFvsVariantCount; ++row)
        if (EqualsNoCase(wanted, FvsVariantCodes[row]) || EqualsNoCase(wanted, FvsVariantPrograms[row])) return row;
    return -1;
}

std::string FvsVariantListText(int row) {
    if (row < 0 || row >= kFvsVariantCount) return {};
    return std::string(FvsVariantCodes[row]) + " - " + FvsVariantPrograms[row] + " - " + FvsVariantRegions[row];
}
