#include "core/RandomNumbers.h"

#include <cstring>
#include <ctime>

std::uint32_t RandomSampleState = 0;

double NextRandom(std::uint32_t* state) {
    *state = *state * 65539u;
    if (*state == 0) *state = 65539u;
    // The double nearest to 1 / 4294967295 (not 2^-32), so the top state gives 1.0.
    return static_cast<double>(*state) * 2.3283064370807974e-10;
}

int MarkRandomSample(int k, int n, unsigned char* buffer, std::uint32_t seed) {
    if (n < 0 || k < 0 || k > n || (n > 0 && !buffer)) return 0;

    RandomSampleState = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::time(nullptr)));
    if (seed != 0) RandomSampleState = seed;
    if (RandomSampleState == 0) RandomSampleState = 999777u;

    if (k == n) {
        std::memset(buffer, 1, static_cast<std::size_t>(n));
        return 1;
    }
    // Draw the smaller side: the selected items, or the items left out.
    unsigned char fill = 0;
    if (k > n / 2) {
        fill = 1;
        k = n - k;
    }
    std::memset(buffer, fill, static_cast<std::size_t>(n));
    const unsigned char mark = static_cast<unsigned char>(1 - fill);

    // Some states cycle through few values (even seeds can even stay fixed),
    // so redrawing alone might never finish. After far more draws than a good
    // seed ever needs, the remaining items are taken in order instead.
    const long long drawLimit = 1024 + 64LL * n;
    long long draws = 0;
    int changed = 0;
    while (changed < k && draws < drawLimit) {
        ++draws;
        int p = static_cast<int>(static_cast<double>(n) * NextRandom(&RandomSampleState));
        if (p >= n) p = n - 1;
        if (buffer[p] == fill) {
            buffer[p] = mark;
            ++changed;
        }
    }
    for (int p = 0; p < n && changed < k; ++p) {
        if (buffer[p] == fill) {
            buffer[p] = mark;
            ++changed;
        }
    }
    return 1;
}
