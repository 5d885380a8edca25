#include "platform/TextBuffer.h"

#include <algorithm>
#include <new>

#include "platform/LargeBlocks.h"

namespace platform {

void TextBuffer::Free::operator()(char* p) const { FreeLargeBlock(p); }

void TextBuffer::Grow(std::size_t n) {
    constexpr std::size_t kLarge = std::size_t{2} << 20;
    const std::size_t capacity = std::max({size_ + n, capacity_ * 2, first_, std::size_t{256}});
    char* larger = static_cast<char*>(capacity >= kLarge ? AllocateLargeBlock(capacity) : std::malloc(capacity));
    if (larger == nullptr) throw std::bad_alloc();
    if (size_ > 0) std::memcpy(larger, data_.get(), size_);
    data_.reset(larger);
    capacity_ = capacity;
}

}  // namespace platform
