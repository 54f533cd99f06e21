#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// Tailwind 4's CSS-first theme: an `@theme` block of colour variables
/// nested under the palette's name (`--color-warm-sunset-coral: #FF7F50;`,
/// giving `bg-warm-sunset-coral`), eight hex digits below full opacity,
/// Display P3 colours as `color(display-p3 r g b / a)`, which every browser
/// Tailwind 4 supports reads.
void tailwindTheme(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
