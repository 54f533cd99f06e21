#include "vantel/core/color/platform_color_bridge.hpp"

#include "vantel/core/color/color_components.hpp"

namespace vantel::ColorEngine {
namespace {

const platform::ColorSpace& platformSpace(PaletteColorSpace space) {
  switch (space) {
    case PaletteColorSpace::displayP3: return platform::ColorSpace::displayP3();
    case PaletteColorSpace::genericRGB: return platform::ColorSpace::genericRGB();
    case PaletteColorSpace::srgb: break;
  }
  return platform::ColorSpace::sRGB();
}

PaletteColorSpace tag(const platform::ColorSpace& space) {
  if (space == platform::ColorSpace::displayP3()) return PaletteColorSpace::displayP3;
  if (space == platform::ColorSpace::genericRGB()) return PaletteColorSpace::genericRGB;
  if (space == platform::ColorSpace::deviceRGB()) return PaletteColorSpace::genericRGB;
  return PaletteColorSpace::srgb;
}

}  // namespace

std::optional<platform::Color> platformColor(const PaletteColor& color) {
  const auto c = rgba(color);
  if (!c) return std::nullopt;
  const platform::Color made = platform::Color::colorWithRed(c->r, c->g, c->b, c->a);
  if (auto converted = made.converted(platformSpace(color.colorSpace))) return converted;
  return made;
}

PaletteColor paletteColor(const platform::Color& color, std::optional<std::string> name) {
  // Conversion keeps the alpha; a colour with no RGB form has none either.
  if (const auto bytes = color.sRGBBytes())
    return PaletteColor(std::move(name), hex((*bytes)[0], (*bytes)[1], (*bytes)[2]), color.alpha(),
                        tag(color.colorSpace()));
  return PaletteColor(std::move(name), hex(RGBA{}), 0, tag(color.colorSpace()));
}

}  // namespace vantel::ColorEngine
