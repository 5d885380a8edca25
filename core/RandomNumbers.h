#pragma once
// The program's pseudo-random generator (a RANDU-style multiplicative
// congruential generator) and the random choice of k out of n items that the
// creation of audit cruises uses to pick plots. The sequences must stay as
// they are: a seed given by the user reproduces an earlier selection.
#include <cstdint>

// The program-wide generator state of the random selection.
extern std::uint32_t RandomSampleState;

// state := state * 65539 mod 2^32 (65539 when that is 0); returns
// state / 4294967295, in (0, 1].
double NextRandom(std::uint32_t* state);

// Marks exactly k of the n bytes of buffer with 1 and the others with 0.
// Seeds RandomSampleState with the seed, or with the current time when the
// seed is 0 (999777 when that gives 0). The same non-zero seed gives the same
// selection for the same n and k. Returns 1, or 0 without touching the buffer
// when k or n is out of range (k < 0, n < 0, k > n).
int MarkRandomSample(int k, int n, unsigned char* buffer, std::uint32_t seed);
