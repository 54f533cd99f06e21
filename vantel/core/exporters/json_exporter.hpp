#pragma once

#include <string>

#include "vantel/core/model/palette.hpp"

namespace vantel::Exporter {

/// JSON: a plain array of objects with "name" (null when the colour has
/// none), "hex" ("#RRGGBB"), "opacity" (0 to 1) and "colorSpace" (the raw
/// value), pretty-printed. Not the palette document format.
std::string json(const Palette& palette);

}  // namespace vantel::Exporter
