#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// A GIMP palette: "GIMP Palette", "Name:", "Columns: 0" (the reader lays
/// the colours out), then one "R G B<tab>name" line per colour, the name
/// left out for an unnamed colour. GIMP palettes hold no opacity: colours are
/// written opaque, and a comment says how many were not. Line breaks in
/// names become spaces.
platform::Data gplData(const Palette& palette);

}  // namespace vantel::PaletteWriters
