#pragma once
// The data-format name of the external stand descriptor as files carry it:
// one word without blanks or special characters, "GENERIC" when nothing is
// left. Every writer and reader of the name uses this form, so that a file
// always has the word in its place.
#include <string>

#include "core/StringHelpers.h"

inline std::string DataFormatNameOnFile(std::string name) {
    StripSpecialCharacters(name, 1, 1);
    return name.empty() ? std::string("GENERIC") : name;
}
