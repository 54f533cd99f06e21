#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// Photoshop swatches: a version 1 section of RGB colours (16 bits a
/// channel, the byte times 257), then a version 2 section of the same
/// colours with their names in UTF-16 big-endian (a unit count that counts
/// the terminating zero; the empty name for an unnamed colour). The format
/// holds no opacity. Throws `WriteError` for more than 65535 colours.
platform::Data acoData(const Palette& palette);

}  // namespace vantel::PaletteWriters
