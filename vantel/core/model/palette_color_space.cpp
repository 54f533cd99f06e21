#include "vantel/core/model/palette_color_space.hpp"

namespace vantel {

std::optional<PaletteColorSpace> PaletteColorSpace::fromRawValue(std::string_view rawValue) {
  for (const Case c : allCases)
    if (PaletteColorSpace(c).rawValue() == rawValue) return PaletteColorSpace(c);
  return std::nullopt;
}

std::string_view PaletteColorSpace::rawValue() const {
  switch (value_) {
    case srgb: return "srgb";
    case displayP3: return "displayP3";
    case genericRGB: return "genericRGB";
  }
  return "srgb";
}

std::string_view PaletteColorSpace::displayName() const {
  switch (value_) {
    case srgb: return "sRGB";
    case displayP3: return "Display P3";
    case genericRGB: return "Generic RGB";
  }
  return "sRGB";
}

}  // namespace vantel
