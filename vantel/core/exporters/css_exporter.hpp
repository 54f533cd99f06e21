#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// CSS: custom properties on `:root` (`--sunset-orange: #FF8000;`), eight
/// hex digits below full opacity, each colour's name in a comment. Display P3
/// colours are redeclared as `color(display-p3 r g b / a)` in an `@supports`
/// block after it, so the sRGB value stays where P3 is not understood.
void css(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
