#include "vantel/core/color/color_components.hpp"

namespace vantel::ColorEngine {

std::optional<RGBA> rgba(std::string_view hex, double opacity, PaletteColorSpace) {
  return rgbaComponents(hex, opacity);
}

std::optional<RGBA> rgba(const PaletteColor& color) { return rgba(color.hex, color.opacity, color.colorSpace); }

}  // namespace vantel::ColorEngine
