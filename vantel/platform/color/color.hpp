#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "vantel/platform/color/color_space.hpp"

namespace vantel::platform {

/// A colour: components in a colour space, and an alpha. A catalogue
/// (named) colour has no components.
class Color {
 public:
  /// A device-independent sRGB colour; the components are kept as given.
  static Color colorWithRed(double red, double green, double blue, double alpha);
  /// A colour of `space` with as many components as the space has (extra
  /// ones are ignored, missing ones are 0).
  static Color withComponents(const ColorSpace& space, std::span<const double> components, double alpha);
  /// A colour named in a catalogue: it has no components to convert.
  static Color catalogColor(std::string catalogName, std::string colorName);

  // The named colours below are resolved when asked for, against the
  // current drawing appearance (appearance.hpp).

  /// The window background: #ECECEC in aqua, #323232 in darkAqua.
  static const Color& windowBackgroundColor();
  /// Text: black at 0.85 opacity in aqua, white at 0.85 in darkAqua.
  static const Color& labelColor();
  /// Secondary text: black at 0.5 opacity in aqua, white at 0.55 in darkAqua.
  static const Color& secondaryLabelColor();
  static const Color& whiteColor();

  const ColorSpace& colorSpace() const { return space_; }
  std::span<const double> components() const { return {components_.data(), count_}; }
  double alpha() const { return alpha_; }
  /// The catalogue and colour name of a named colour.
  const std::optional<std::pair<std::string, std::string>>& catalogName() const { return catalogName_; }

  /// The colour in `space` with its appearance kept (the numbers change);
  /// nothing when the colour has no components, or for the catalogue space.
  std::optional<Color> converted(const ColorSpace& space) const;
  /// The red, green and blue of `converted(sRGB())` (or of the colour
  /// itself when that gives nothing) as bytes: each times 255, rounded half
  /// away from zero, clamped to 0...255, not a number giving 0. Nothing when
  /// neither is an RGB colour. The same bytes as converting, found quicker
  /// for the built-in RGB spaces.
  std::optional<std::array<std::uint8_t, 3>> sRGBBytes() const;
  /// Writes red, green, blue and alpha when the colour is in an RGB space;
  /// otherwise leaves the caller's values as they are.
  void getRed(double& red, double& green, double& blue, double& alpha) const;

  /// Makes this colour the current fill colour of the current context.
  void setFill() const;

  bool operator==(const Color&) const = default;

 private:
  Color(const ColorSpace& space, std::span<const double> components, double alpha);

  ColorSpace space_;
  std::array<double, 4> components_{};
  std::size_t count_ = 0;
  double alpha_ = 1;
  std::optional<std::pair<std::string, std::string>> catalogName_;
};

}  // namespace vantel::platform
