#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// Swift: a caseless enum named after the palette (`WarmSunsetPalette`)
/// holding one SwiftUI `Color` constant per colour in the colour's own
/// space, `.sRGB` or `.displayP3`; generic RGB, which SwiftUI cannot name,
/// is written as its sRGB values and says so in a comment. `all` lists
/// every colour with its name as a string.
void swift(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
