#include "core/MaskBits.h"

int IsMaskBitSet(unsigned n, const std::vector<std::uint32_t>& mask) {
    const std::size_t word = n / 32u;
    if (word >= mask.size()) return 0;
    return static_cast<int>((mask[word] >> (n % 32u)) & 1u);
}

std::uint32_t SetMaskBit(unsigned n, std::vector<std::uint32_t>& mask, int value) {
    const std::size_t word = n / 32u;
    const std::uint32_t bit = 1u << (n % 32u);
    // Clearing a bit of a missing word changes nothing, so the mask stays short.
    if (word >= mask.size()) {
        if (value != 1) return 0;
        mask.resize(word + 1, 0u);
    }
    mask[word] = value == 1 ? (mask[word] | bit) : (mask[word] & ~bit);
    return mask[word];
}
