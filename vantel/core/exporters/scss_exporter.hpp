#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// SCSS: one variable per colour (`$sunset-orange: #FF8000;`, eight hex
/// digits below full opacity) and the map `$palette` of them all, keyed by
/// the same names. Colours are in sRGB, Display P3 ones converted.
void scss(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
