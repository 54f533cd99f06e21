#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vantel/core/model/palette_color_space.hpp"
#include "vantel/platform/foundation/uuid.hpp"

namespace vantel {

/// One colour of a palette: identity, optional name, hex text, opacity and
/// colour space. The constructor normalises; assigning a field afterwards
/// stores the value unchanged.
struct PaletteColor {
  platform::UUID id;
  std::optional<std::string> name;
  std::string hex;
  double opacity = 1.0;
  PaletteColorSpace colorSpace = PaletteColorSpace::srgb;

  /// Stores `name` as given, the normal form of `hex`, and `opacity`
  /// clamped to 0...1 (not a number gives 0).
  PaletteColor(platform::UUID id, std::optional<std::string> name, std::string_view hex, double opacity = 1.0,
               PaletteColorSpace colorSpace = PaletteColorSpace::srgb);
  /// As above, with a fresh id.
  PaletteColor(std::optional<std::string> name, std::string_view hex, double opacity = 1.0,
               PaletteColorSpace colorSpace = PaletteColorSpace::srgb);

  /// The name when present and not empty, else the hex text in upper case.
  std::string displayName() const;
  /// The duplicate key of a merge: lower-case hex, "|", opacity as "%.3f".
  std::string fingerprint() const;

  /// All five fields; opacities compare numerically.
  bool operator==(const PaletteColor&) const = default;
};

}  // namespace vantel

template <>
struct std::hash<vantel::PaletteColor> {
  std::size_t operator()(const vantel::PaletteColor& color) const noexcept;
};
