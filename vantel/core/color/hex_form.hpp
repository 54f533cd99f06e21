#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vantel/core/color/rgba.hpp"

// The hex normal form of colour texts: "#" and six upper-case digits. This
// file knows nothing of palettes, so the model can build on it.
namespace vantel::ColorEngine {

/// Brings any text into the normal form; text that is no usable hex colour
/// becomes "#000000". Never fails.
std::string normalizeHex(std::string_view text);

/// Whether normalisation accepts the text as a colour rather than replacing
/// it by the fallback: its six digits are ASCII hex digits.
bool isValidHex(std::string_view text);

/// The components of the text's normal form with `a` = `opacity`; absent
/// when the normal form holds anything but ASCII hex digits.
std::optional<RGBA> rgbaComponents(std::string_view text, double opacity);

/// "#RRGGBB", or "#RRGGBBAA" with alpha: each component times 255, rounded
/// half away from zero, then clamped to 0...255 (not a number gives 0).
std::string hex(const RGBA& rgba, bool includeAlpha = false);

/// "#RRGGBB" of these bytes.
std::string hex(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace vantel::ColorEngine
