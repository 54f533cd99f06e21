#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "vantel/platform/foundation/data.hpp"

// Big-endian byte builders for small binary fixtures made in a test.
namespace vantel::test::binary {

using Bytes = platform::Data;

inline Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Bytes operator+(Bytes a, const Bytes& b) { return a += b; }

inline Bytes u16(std::uint16_t v) { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }
inline Bytes u32(std::uint32_t v) {
  return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}
inline Bytes f32(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return u32(bits);
}
inline Bytes ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace vantel::test::binary
