#pragma once
// printf-style formatting into a string for grid cells and titles; callers
// run inside a C-locale scope when the text holds numbers.
#include <string>

std::string GridPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
