#include "platform/VectorRegisters.h"

#include <cpuid.h>
#include <immintrin.h>

namespace platform {

namespace {

__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorHalves() {
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) ZeroUpperAvx();
}

int UpperVectorHalvesInUse() {
    // XGETBV with ECX = 1 gives the state components in use; bit 2 is the upper halves.
    static const bool told = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __builtin_cpu_supports("avx") && __get_cpuid_count(0xd, 1, &a, &b, &c, &d) && (a & 4u) != 0;
    }();
    if (!told) return -1;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4u) != 0 ? 1 : 0;
}

}  // namespace platform
