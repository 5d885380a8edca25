#pragma once
// Repairs the document reader makes after loading: the stratum lists, and the
// packing of the print options of the four optional output tables.
#include <cstdint>
#include <string>
#include <vector>

// Going from the last name to the first: removes blanks, commas and bars and
// drops names that become empty together with their areas. Then the Unknown
// stratum (area 1.0) is put first unless it already is; an empty list gets it
// alone. Lists of unequal length are first made parallel (missing areas 1.0).
void CleanStratumList(std::vector<std::string>& names, std::vector<double>& areas);

// a | b << 1 | c << 2 | d << 4 | e << 8, the values taken as they are.
std::uint16_t PackOutputOptionWord(int a, int b, int c, int d, int e);
// a, b, c = bits 0, 1, 2; d = bits 4-7; e = bits 8-11.
void UnpackOutputOptionWord(std::uint16_t word, std::int32_t* a, std::int32_t* b, std::int32_t* c,
                            std::int16_t* d, std::int16_t* e);
