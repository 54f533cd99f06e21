#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// Design tokens in the W3C community group's format: one group named
/// after the palette, described by its name, holding a colour token per
/// colour (`{"$type": "color", "$value": {"colorSpace": "srgb",
/// "components": [1, 0.502, 0], "alpha": 1, "hex": "#FF8000"}}`) under its
/// kebab-case identifier, with the colour's name as `$description`. Display
/// P3 colours keep their space, with the sRGB hex as the fallback.
void designTokens(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
