#pragma once

#include <optional>
#include <string>

#include "vantel/core/model/palette_color.hpp"

namespace vantel::ColorEngine {

/// An sRGB palette colour (opacity 1, a fresh id) for a CIE Lab colour
/// relative to the D50 white, L from 0 to 100: relative colorimetric,
/// clamped to the sRGB gamut. Nothing when a value is not a finite number.
std::optional<PaletteColor> labPaletteColor(double lightness, double a, double b, std::optional<std::string> name);

}  // namespace vantel::ColorEngine
