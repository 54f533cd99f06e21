#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// A Scribus swatch file: the root SCRIBUSCOLORS named after the palette,
/// then one COLOR element per colour with its NAME (the hex text for an
/// unnamed colour, since Scribus names every colour) and RGB="#rrggbb".
/// Scribus colours hold no opacity: colours are written opaque, and a
/// comment says how many were not. Characters XML cannot hold become spaces.
platform::Data scribusData(const Palette& palette);

}  // namespace vantel::PaletteWriters
