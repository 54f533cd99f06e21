#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// A swatch-exchange file, version 1.0: one group named after the palette
/// holding one global RGB colour entry per colour, in order, with 32-bit
/// float components of the colour's sRGB hex value. Names are UTF-16
/// big-endian with a terminating zero, at most 65534 units (longer ones are
/// cut); an unnamed colour has the empty name. The format holds no opacity.
/// Throws `WriteError` for more colours than a block count can say.
platform::Data aseData(const Palette& palette);

}  // namespace vantel::PaletteWriters
