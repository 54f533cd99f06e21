#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantel::platform {

/// A 128-bit universally unique identifier.
class UUID {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  /// The nil UUID (all zero).
  constexpr UUID() = default;
  explicit constexpr UUID(const Bytes& bytes) : bytes_(bytes) {}

  /// A fresh random (version 4) UUID. The random source is seeded once per
  /// thread (and again after fork), so making one costs no system call.
  static UUID random();
  /// Parses the 36-character hyphenated text, in either case.
  static std::optional<UUID> fromString(std::string_view text);

  /// The 36-character hyphenated text in upper case.
  std::string uuidString() const;
  const Bytes& bytes() const { return bytes_; }

  bool operator==(const UUID&) const = default;

 private:
  Bytes bytes_{};
};

}  // namespace vantel::platform

template <>
struct std::hash<vantel::platform::UUID> {
  std::size_t operator()(const vantel::platform::UUID& uuid) const noexcept;
};
