#include "vantel/core/color/color_models.hpp"

#include <algorithm>
#include <cmath>

namespace vantel::ColorEngine {
namespace {

double linearised(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The real cube root, by the general power function with the double nearest
// to one third, as the model's reference does (std::cbrt differs in the last bits).
double cubeRoot(double x) {
  constexpr double third = 0.3333333333333333;
  return x < 0 ? -std::pow(-x, third) : std::pow(x, third);
}

}  // namespace

HSL hsl(const RGBA& rgba) {
  const double r = rgba.r, g = rgba.g, b = rgba.b;
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double lightness = 0.5 * (max + min);
  if (max == min) return HSL{0, 0, lightness * 100};

  const double d = max - min;
  const double saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
  double hue;
  if (max == r)
    hue = std::fmod((g - b) / d, 6);
  else if (max == g)
    hue = (b - r) / d + 2;
  else
    hue = (r - g) / d + 4;
  return HSL{hue / 6 * 360, saturation * 100, lightness * 100};
}

OKLCH oklch(const RGBA& rgba) {
  const double R = linearised(rgba.r), G = linearised(rgba.g), B = linearised(rgba.b);

  const double l = cubeRoot(0.4122214708 * R + 0.5363325363 * G + 0.0514459929 * B);
  const double m = cubeRoot(0.2119034982 * R + 0.6806995451 * G + 0.1073969566 * B);
  const double s = cubeRoot(0.0883024619 * R + 0.2817188376 * G + 0.6299787005 * B);

  const double lightness = 0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s;
  const double a = 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s;
  const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s;

  double hue = std::atan2(bb, a) * 180 / 3.141592653589793;
  if (hue < 0) hue += 360;
  return OKLCH{lightness, std::sqrt(a * a + bb * bb), hue};
}

}  // namespace vantel::ColorEngine
