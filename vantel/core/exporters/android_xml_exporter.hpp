#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// Android: a `<resources>` file of `<color name="sunset_orange">#FFFF8000</color>`
/// entries, alpha first (`#AARRGGBB`), each colour's name in a comment.
/// Colours are in sRGB, Display P3 ones converted.
void androidXML(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
