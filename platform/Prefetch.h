#pragma once

#include <cstddef>

namespace platform {

// Asks for each 64-byte line of the room to be brought into this
// processor's cache ahead of its use, to be read or to be written (the write
// prefetch: older processors take it as no operation). As instructions of
// their own, not hints the compiler may drop.
template <bool Writing>
inline void PrefetchLines(const void* data, std::size_t bytes) {
    const char* const p = static_cast<const char*>(data);
    for (std::size_t at = 0; at < bytes; at += 64) {
#if defined(__x86_64__)
        if constexpr (Writing)
            asm volatile("prefetchw %0" : : "m"(p[at]));
        else
            asm volatile("prefetcht0 %0" : : "m"(p[at]));
#else
        __builtin_prefetch(p + at, Writing ? 1 : 0, 3);
#endif
    }
}

}  // namespace platform
