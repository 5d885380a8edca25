#pragma once
// The program's numbered string resources (message texts and formats that the
// code refers to by number).
#include <cstddef>
#include <string>

// The text of string resource id, or "" when there is none.
std::string LoadStringResource(unsigned id);
bool HasStringResource(unsigned id);

// Read access to the table itself, in ascending id order.
struct StringResourceEntry {
    unsigned id;
    const char* text;
};
std::size_t StringResourceCount();
const StringResourceEntry& StringResourceAt(std::size_t index);
