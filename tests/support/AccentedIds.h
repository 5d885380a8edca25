#pragma once
// Ids whose accented letters (Windows-1252 bytes of 128 and up) stand where a
// trim looks: first, last, alone, and in the middle as the control that
// always worked. Every place that trims a text keeps each of them whole.
#include <string>
#include <vector>

namespace qvtest {

struct AccentedId {
    const char* what;
    std::string id;
};

inline const std::vector<AccentedId>& AccentedIds() {
    static const std::vector<AccentedId> ids = {
        {"accent first", "\xC9tang"},   // Étang
        {"accent last", "Pin\xE9"},     // Piné
        {"half last", "Lot4\xBD"},      // Lot4½
        {"only accents", "\xE9\xBD"},   // é½
        {"accent inside", "Caf\xE9-2"}, // Café-2
    };
    return ids;
}

}  // namespace qvtest
