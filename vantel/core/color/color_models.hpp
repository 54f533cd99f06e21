#pragma once

#include "vantel/core/color/rgba.hpp"

namespace vantel::ColorEngine {

/// Hue in degrees from -60 (inclusive) to 300 (exclusive), 0 for greys;
/// saturation and lightness in percent.
struct HSL {
  double h = 0;
  double s = 0;
  double l = 0;
  bool operator==(const HSL&) const = default;
};

/// OKLab lightness (0 to 1), colourfulness and hue angle (0 to 360 degrees).
struct OKLCH {
  double l = 0;
  double c = 0;
  double h = 0;
  bool operator==(const OKLCH&) const = default;
};

/// HSL of r, g and b (alpha ignored). Red-dominant colours with more blue
/// than green get a negative hue: magenta is -60.
HSL hsl(const RGBA& rgba);

/// OKLCH of r, g and b (alpha ignored), taken as sRGB, with the published
/// OKLab coefficients.
OKLCH oklch(const RGBA& rgba);

}  // namespace vantel::ColorEngine
