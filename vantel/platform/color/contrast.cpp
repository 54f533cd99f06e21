#include "vantel/platform/color/contrast.hpp"

#include <algorithm>
#include <cmath>

#include "vantel/platform/color/color_space.hpp"

namespace vantel::platform::contrast {
namespace {

double linear(double component) {
  const double c = std::clamp(std::isnan(component) ? 0.0 : component, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ratioOf(double first, double second) {
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace

double relativeLuminance(const Color& color) {
  const std::optional<Color> srgb = color.converted(ColorSpace::sRGB());
  if (!srgb) return 0;
  double red = 0, green = 0, blue = 0, alpha = 1;
  srgb->getRed(red, green, blue, alpha);
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double ratio(const Color& first, const Color& second) {
  return ratioOf(relativeLuminance(first), relativeLuminance(second));
}

bool prefersDarkText(const Color& background) {
  const double luminance = relativeLuminance(background);
  return ratioOf(luminance, 0) >= ratioOf(luminance, 1);
}

}  // namespace vantel::platform::contrast
