#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/data.hpp"

namespace vantel::PaletteWriters {

/// A Paint.NET palette (.txt): the header comment, ";Palette Name:" with
/// the palette's name on one line, ";Colors:" with the count, then one
/// "AARRGGBB" line per colour (upper case, AA the opacity), every line
/// ended by CRLF. The format holds no colour names.
platform::Data paintNETData(const Palette& palette);

}  // namespace vantel::PaletteWriters
