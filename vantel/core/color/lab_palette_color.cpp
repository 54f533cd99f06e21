#include "vantel/core/color/lab_palette_color.hpp"

#include <cmath>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/platform/color/lab_color.hpp"

namespace vantel::ColorEngine {

std::optional<PaletteColor> labPaletteColor(double lightness, double a, double b, std::optional<std::string> name) {
  // A value that is not a number has no colour; clamping it to black would
  // show a colour the file never held.
  if (!std::isfinite(lightness) || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
  const auto rgb = platform::sRGBFromLabD50(lightness, a, b);
  return PaletteColor(std::move(name), hex(RGBA{rgb[0], rgb[1], rgb[2], 1.0}), 1.0, PaletteColorSpace::srgb);
}

}  // namespace vantel::ColorEngine
