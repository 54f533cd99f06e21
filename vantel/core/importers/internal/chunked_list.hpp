#pragma once
// Internal to the readers: not installed.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "vantel/platform/foundation/mapped_pages.hpp"

namespace vantel {

/// A list that grows without moving what it holds: each new chunk holds as
/// many values as all before it, so the chunks stay few, and the list of a
/// large file is never copied nor its pages written twice, as a vector's
/// would be while it doubles. Its memory follows the values pushed, never a
/// guess made up front.
template <typename T, std::size_t FirstChunk = 256>
class ChunkedList {
  static_assert(std::has_single_bit(FirstChunk));
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

 public:
  std::size_t size() const { return size_; }

  void push_back(const T& value) {
    if (next_ == mappedEnd_) mapMore();
    *next_++ = value;
    ++size_;
  }

  /// Takes back the last `push_back`, when nothing else changed since.
  void undoPush() {
    --next_;
    --size_;
  }

  /// The value of the last `push_back`, when nothing else changed since.
  const T& back() const { return next_[-1]; }

  const T& operator[](std::size_t index) const {
    // Chunk 0 holds [0, F), chunk c > 0 holds [F << (c - 1), F << c).
    const std::size_t chunk = static_cast<std::size_t>(std::bit_width(index / FirstChunk));
    return chunks_[chunk][chunk == 0 ? index : index - (FirstChunk << (chunk - 1))];
  }

  /// Calls `f` with each of the first `count` values, in order.
  template <typename F>
  void forEach(std::size_t count, F&& f) const {
    for (std::size_t c = 0, at = 0; c < chunks_.size() && at < count; ++c)
      for (std::size_t i = 0; i < chunkSize(c) && at < count; ++i, ++at) f(chunks_[c][i]);
  }

 private:
  static std::size_t chunkSize(std::size_t chunk) { return chunk == 0 ? FirstChunk : FirstChunk << (chunk - 1); }

  // The pages ahead are mapped a window at a time, in one call each rather
  // than one fault per page, and never more than a window beyond the last
  // value.
  void mapMore() {
    if (next_ == end_) {
      const std::size_t size = chunkSize(chunks_.size());
      chunks_.push_back(std::make_unique_for_overwrite<T[]>(size));
      next_ = chunks_.back().get();
      end_ = next_ + size;
    }
    constexpr std::size_t window = std::max<std::size_t>(1, (std::size_t{256} << 10) / sizeof(T));
    mappedEnd_ = next_ + std::min<std::size_t>(window, static_cast<std::size_t>(end_ - next_));
    platform::mapPagesNow(next_, static_cast<std::size_t>(mappedEnd_ - next_) * sizeof(T));
  }

  std::vector<std::unique_ptr<T[]>> chunks_;
  T* next_ = nullptr;  // in the last chunk
  T* mappedEnd_ = nullptr;
  T* end_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vantel
