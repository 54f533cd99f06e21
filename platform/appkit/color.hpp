#pragma once

#include <array>
#include <optional>

#include "platform/appkit/color_space.hpp"

namespace platform {

/// A colour: components in a colour space, and an alpha.
class Color {
 public:
  /// A device-independent sRGB colour; the components are kept as given.
  static Color colorWithRed(double red, double green, double blue, double alpha);

  /// The window background: #ECECEC.
  static const Color& windowBackgroundColor();
  /// Text: black at 0.85 opacity.
  static const Color& labelColor();
  /// Secondary text: black at 0.5 opacity.
  static const Color& secondaryLabelColor();
  static const Color& whiteColor();

  const ColorSpace& colorSpace() const { return space_; }
  /// The colour in `space` with its appearance kept; nothing when it has no
  /// components to convert.
  std::optional<Color> converted(const ColorSpace& space) const;
  /// Writes red, green, blue and alpha when the colour is in an RGB space;
  /// otherwise leaves the caller's values as they are.
  void getRed(double& red, double& green, double& blue, double& alpha) const;
  double alpha() const { return alpha_; }

  /// Makes this colour the current fill colour of the current context.
  void setFill() const;

  bool operator==(const Color&) const = default;

 private:
  Color(const ColorSpace& space, std::array<double, 3> components, double alpha)
      : space_(space), components_(components), alpha_(alpha) {}

  ColorSpace space_;
  std::array<double, 3> components_;
  double alpha_;
};

}  // namespace platform
