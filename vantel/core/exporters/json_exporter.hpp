#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// JSON: a plain array of objects with "name" (null when the colour has
/// none), "hex" ("#RRGGBB"), "opacity" (0 to 1) and "colorSpace" (the raw
/// value), pretty-printed. Not the palette document format.
void json(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
