#pragma once

#include <string>
#include <string_view>

#include "vantel/core/model/palette_color.hpp"

// CSS texts of a palette colour. Numbers never depend on the locale. A
// colour whose hex text does not parse gives each format's fixed fallback.
namespace vantel::ColorEngine {

/// Without alpha: the stored hex text in upper case, not re-normalised.
/// With alpha: "#RRGGBBAA", the last pair the opacity. Fallback: the stored text.
std::string formatHex(const PaletteColor& color, bool withAlpha = false);
/// "rgb(255,128,0)"; fallback "rgb(0,0,0)".
std::string formatRGB(const PaletteColor& color);
/// "rgba(255,128,0,0.50)"; fallback "rgba(0,0,0,1)".
std::string formatRGBA(const PaletteColor& color);
/// "hsl(30 100% 50%)"; fallback "hsl(0 0% 0%)".
std::string formatHSL(const PaletteColor& color);
/// "oklch(0.73 0.19 53)"; fallback "oklch(0 0 0)".
std::string formatOKLCH(const PaletteColor& color);
/// "--NAME: #HEX;" with the stored hex text in upper case; nothing is
/// validated or normalised.
std::string formatCSSVariable(const PaletteColor& color, std::string_view name = "primary-color");

}  // namespace vantel::ColorEngine
