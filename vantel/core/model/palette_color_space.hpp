#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantel {

/// The RGB colour space a palette colour belongs to. Its raw value is the
/// text written to files.
class PaletteColorSpace {
 public:
  enum Case : std::uint8_t { srgb, displayP3, genericRGB };

  constexpr PaletteColorSpace(Case value) : value_(value) {}
  constexpr operator Case() const { return value_; }

  /// The exact raw value, compared case-sensitively; nothing for any other text.
  static std::optional<PaletteColorSpace> fromRawValue(std::string_view rawValue);
  static constexpr std::array<Case, 3> allCases{srgb, displayP3, genericRGB};

  /// "srgb", "displayP3" or "genericRGB".
  std::string_view rawValue() const;
  std::string_view id() const { return rawValue(); }
  /// "sRGB", "Display P3" or "Generic RGB".
  std::string_view displayName() const;

 private:
  Case value_;
};

}  // namespace vantel

template <>
struct std::hash<vantel::PaletteColorSpace> {
  std::size_t operator()(vantel::PaletteColorSpace space) const noexcept {
    return std::hash<std::string_view>{}(space.rawValue());
  }
};
