#pragma once
// Internal to the exporters and palette-file writers: not installed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vantel/core/color/rgba.hpp"
#include "vantel/core/model/palette_color.hpp"

namespace vantel::ExportText {

/// The colour as every exporter writes it: the sRGB components of its hex
/// text's normal form (black when that holds digits of another script), and
/// its opacity clamped into 0...1 as the colour constructor clamps it, since
/// a field assigned directly may hold anything.
ColorEngine::RGBA srgb(const PaletteColor& color);

/// The colour's components converted into Display P3, clamped into 0...1.
ColorEngine::RGBA displayP3(const PaletteColor& color);

/// "#RRGGBB", or "#RRGGBBAA" when the opacity is below 1.
std::string hex(const ColorEngine::RGBA& rgba);

/// Red, green, blue and opacity as the bytes the hex text spells.
std::array<std::uint8_t, 4> bytes(const ColorEngine::RGBA& rgba);

/// A component or opacity with at most four decimals and no trailing zeros
/// ("1", "0.502", "0"): enough for the byte to survive, and never locale-bound.
std::string number(double value);

/// The text on one line, for a comment: ill-formed UTF-8 repaired, line
/// breaks (U+2028 and U+2029 too) and other controls turned into spaces, and
/// cut after `maximumBytes` at a character boundary with "…" to show it.
std::string singleLine(std::string_view text, std::size_t maximumBytes = 200);

/// The name the colour is shown by in comments: its name, or its hex text.
std::string commentName(const PaletteColor& color);

}  // namespace vantel::ExportText
