#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// A JASC palette (.pal): "JASC-PAL", "0100", the colour count, then one
/// "R G B" line per colour, every line ended by CRLF as Paint Shop Pro
/// ends them. The format holds no names and no opacity.
platform::Data palData(const Palette& palette);

}  // namespace vantel::PaletteWriters
