#include "platform/VectorRegisters.h"

#include <immintrin.h>

namespace platform {

namespace {

__attribute__((target("avx"))) void ZeroUpperAvx() { _mm256_zeroupper(); }

}  // namespace

void ClearUpperVectorHalves() {
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) ZeroUpperAvx();
}

}  // namespace platform
