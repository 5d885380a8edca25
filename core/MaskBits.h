#pragma once
// Item masks of the combined-run selections: item n is bit n % 32 of word
// n / 32. A damaged document may hold a mask shorter than the items shown,
// so a missing word reads as zero and grows when a bit in it is set.
#include <cstdint>
#include <vector>

// Bit n of the mask as 0 or 1; items beyond the mask are not selected.
int IsMaskBitSet(unsigned n, const std::vector<std::uint32_t>& mask);
// Sets bit n when value is 1 and clears it for any other value; the mask
// grows with zero words when it is too short to hold bit n. Returns the new word.
std::uint32_t SetMaskBit(unsigned n, std::vector<std::uint32_t>& mask, int value);
