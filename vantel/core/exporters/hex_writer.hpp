#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// A lospec hex palette (.hex): one "rrggbb" line per colour, in lower case
/// and without "#", as lospec writes them. The format holds no names and no
/// opacity.
platform::Data hexData(const Palette& palette);

}  // namespace vantel::PaletteWriters
