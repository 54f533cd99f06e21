#pragma once

#include <optional>
#include <string>

#include "vantel/core/model/palette_color.hpp"
#include "vantel/platform/color/color.hpp"

// Between palette colours and platform colours, in both directions.
namespace vantel::ColorEngine {

/// The colour's sRGB components made into a platform colour and converted
/// into the colour's own space (sRGB, Display P3 or generic RGB), which keeps
/// its appearance; unconverted when the conversion gives nothing. Nothing
/// when the hex text does not parse.
std::optional<platform::Color> platformColor(const PaletteColor& color);

/// A palette colour with the sRGB bytes of the colour (converted when it can
/// be; components the platform cannot read stay 0), its alpha as opacity, a
/// fresh id, and a colour-space tag from the colour's own space: Display P3
/// is `displayP3`, generic and device RGB are `genericRGB`, the rest `srgb`.
PaletteColor paletteColor(const platform::Color& color, std::optional<std::string> name);

}  // namespace vantel::ColorEngine
