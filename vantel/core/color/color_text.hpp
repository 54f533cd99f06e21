#pragma once

#include <optional>
#include <string_view>

#include "vantel/core/color/rgba.hpp"

namespace vantel::ColorEngine {

/// Reads one colour as CSS Color 4 writes it: hex ("#RGB", "#RGBA",
/// "#RRGGBB", "#RRGGBBAA"), a named colour or "transparent", rgb()/rgba(),
/// hsl()/hsla(), hwb(), lab(), lch(), oklab(), oklch() and color() in srgb,
/// display-p3, srgb-linear, xyz, xyz-d65 or xyz-d50 (commas where CSS allows them, "/ alpha", percentages,
/// deg/grad/rad/turn, "none"), white space around it aside. Numbers beyond
/// a double's range are its largest; a colour outside sRGB is mapped into it
/// as CSS maps it for display. The result is sRGB, each component 0...1, `a`
/// the alpha (1 when the text gives none). Nothing for any other text.
std::optional<RGBA> readCSSColor(std::string_view text);

/// Reads a colour as people type it: what `readCSSColor` reads, and any
/// other text the hex rules take ("ff8000", "##F#F#F").
std::optional<RGBA> readColor(std::string_view text);

}  // namespace vantel::ColorEngine
