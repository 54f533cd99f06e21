#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <span>

namespace vantel::platform {

/// A bounds-checked cursor over bytes for the binary readers, big-endian
/// unless a read says little-endian (`…le`). Every check
/// compares a count with what remains, so no position arithmetic can
/// overflow; a failed read leaves the position where it was.
class ByteReader {
 public:
  /// Thrown by the checked reads (`read…`, `bytes`) when fewer bytes remain
  /// than they need; each reader turns it into its own error.
  struct OutOfBytes : std::exception {
    const char* what() const noexcept override { return "the data ends early"; }
  };

  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool atEnd() const { return position_ == bytes_.size(); }

  /// The next `count` bytes, consumed; nothing when fewer remain.
  std::optional<std::span<const std::uint8_t>> take(std::size_t count) {
    if (count > remaining()) return std::nullopt;
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
  }
  bool skip(std::size_t count) { return take(count).has_value(); }

  std::optional<std::uint8_t> u8() { return integer<std::uint8_t, 1>(); }
  std::optional<std::uint16_t> u16be() { return integer<std::uint16_t, 2>(); }
  std::optional<std::uint32_t> u32be() { return integer<std::uint32_t, 4>(); }
  std::optional<std::uint64_t> u64be() { return integer<std::uint64_t, 8>(); }
  std::optional<std::uint16_t> u16le() { return littleEndian<std::uint16_t, 2>(); }
  std::optional<std::uint32_t> u32le() { return littleEndian<std::uint32_t, 4>(); }
  /// An unsigned big-endian integer of 1 to 8 bytes.
  std::optional<std::uint64_t> uintbe(std::size_t size) {
    if (size < 1 || size > 8) return std::nullopt;
    const auto part = take(size);
    if (!part) return std::nullopt;
    std::uint64_t value = 0;
    for (const std::uint8_t byte : *part) value = value << 8 | byte;
    return value;
  }
  std::optional<float> f32be() {
    const auto bits = u32be();
    if (!bits) return std::nullopt;
    float value;
    std::memcpy(&value, &*bits, 4);
    return value;
  }

  /// Checked reads: the value, or `OutOfBytes` (the position unchanged).
  std::span<const std::uint8_t> bytes(std::size_t count) { return checked(take(count)); }
  std::uint8_t readU8() { return checked(u8()); }
  std::uint16_t readU16be() { return checked(u16be()); }
  std::uint32_t readU32be() { return checked(u32be()); }
  std::uint64_t readU64be() { return checked(u64be()); }
  std::uint16_t readU16le() { return checked(u16le()); }
  std::uint32_t readU32le() { return checked(u32le()); }
  std::uint64_t readUIntbe(std::size_t size) { return checked(uintbe(size)); }
  float readF32be() { return checked(f32be()); }

 private:
  template <typename T>
  static T checked(std::optional<T> value) {
    if (!value) throw OutOfBytes();
    return *value;
  }

  template <typename T, std::size_t Size>
  std::optional<T> integer() {
    const auto part = take(Size);
    if (!part) return std::nullopt;
    T value = 0;
    for (std::size_t i = 0; i < Size; ++i)
      value = static_cast<T>(value | static_cast<T>((*part)[i]) << (8 * (Size - 1 - i)));
    return value;
  }

  template <typename T, std::size_t Size>
  std::optional<T> littleEndian() {
    const auto part = take(Size);
    if (!part) return std::nullopt;
    T value = 0;
    for (std::size_t i = 0; i < Size; ++i) value = static_cast<T>(value | static_cast<T>((*part)[i]) << (8 * i));
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace vantel::platform
