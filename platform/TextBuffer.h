#pragma once
// Text built a piece at a time in one growing buffer, without clearing what
// is about to be written over: a long list's text or a sheet's markup runs
// to megabytes. Large buffers come as large blocks (see LargeBlocks.h), so
// they fill with few page faults, and a block made ready ahead of the first
// size asked for is taken.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace platform {

class TextBuffer {
public:
    // firstCapacity: the least room the buffer starts with once it grows.
    explicit TextBuffer(std::size_t firstCapacity = 0) : first_(firstCapacity) {}
    TextBuffer(const TextBuffer& other) : first_(other.first_) { Put(other.View()); }
    TextBuffer& operator=(const TextBuffer& other) {
        if (this != &other) {
            TextBuffer copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    TextBuffer(TextBuffer&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)), first_(other.first_) {}
    TextBuffer& operator=(TextBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        first_ = other.first_;
        return *this;
    }

    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view View() const { return {data_.get(), size_}; }

    // Room for n more characters at the end; Commit or CommitTo says how
    // many were written.
    char* Room(std::size_t n) {
        if (capacity_ - size_ < n) Grow(n);
        return data_.get() + size_;
    }
    void Commit(std::size_t n) { size_ += n; }
    void CommitTo(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    // n more characters, left for the caller to fill: where they start.
    char* Extend(std::size_t n) {
        char* at = Room(n);
        size_ += n;
        return at;
    }
    void Put(std::string_view text) {
        if (!text.empty()) std::memcpy(Extend(text.size()), text.data(), text.size());
    }
    void Put(char c) { *Extend(1) = c; }
    // Empty, the room kept.
    void Clear() { size_ = 0; }
    // Empty, the room given back.
    void Release() {
        data_.reset();
        size_ = capacity_ = 0;
    }

private:
    struct Free {
        void operator()(char* p) const;  // a large block or malloc's memory
    };
    void Grow(std::size_t n);
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0, capacity_ = 0, first_ = 0;
};

}  // namespace platform
