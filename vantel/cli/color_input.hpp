#pragma once

#include <optional>
#include <string_view>

#include "vantel/core/color/rgba.hpp"

namespace vantel::cli {

/// Reads a colour as people type it: CSS hex ("#RGB", "#RGBA", "#RRGGBB",
/// "#RRGGBBAA"), any other text the hex rules take ("ff8000", "##F#F#F"),
/// a CSS named colour or "transparent", and rgb()/rgba(), hsl()/hsla() and
/// oklch() in CSS Color 4 syntax (commas or spaces, "/ alpha", percentages,
/// deg/grad/rad/turn, "none"). The result is sRGB, each component clipped
/// to 0...1, `a` the alpha (1 when the text gives none). Nothing for text
/// that is no colour.
std::optional<ColorEngine::RGBA> readColor(std::string_view text);

}  // namespace vantel::cli
