#pragma once
// Fixed-point text of a double with a given number of decimals, and the
// value a read of that text gives, without the general routines when the
// number allows: a long list prints millions of such fields and reads each
// back as a worksheet cell.
#include <cstddef>

namespace platform {

// Writes into [first, last) exactly the characters
// std::to_chars(first, last, v, std::chars_format::fixed, decimals) writes
// and returns their end (nullptr when they do not fit). With read set,
// *read becomes the value std::from_chars reads from those characters.
// decimals 0 to 17.
char* WriteFixed(char* first, char* last, double v, int decimals, double* read = nullptr);

}  // namespace platform
