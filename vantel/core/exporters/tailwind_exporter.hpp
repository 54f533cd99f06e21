#pragma once

#include "vantel/core/model/palette.hpp"
#include "vantel/platform/foundation/file_io.hpp"

namespace vantel::Exporter {

/// Tailwind: a CommonJS config module, `module.exports = { theme: { extend:
/// { colors: { 'sunset-orange': '#FF8000' } } } }`, eight hex digits below
/// full opacity. Colours are in sRGB, Display P3 ones converted.
void tailwind(const Palette& palette, platform::ByteSink& out);

}  // namespace vantel::Exporter
