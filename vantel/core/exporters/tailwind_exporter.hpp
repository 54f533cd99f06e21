#pragma once

#include <string>

#include "vantel/core/model/palette.hpp"

namespace vantel::Exporter {

/// Tailwind: a CommonJS config module, `module.exports = { theme: { extend:
/// { colors: { 'sunset-orange': '#FF8000' } } } }`, eight hex digits below
/// full opacity. Colours are in sRGB, Display P3 ones converted.
std::string tailwind(const Palette& palette);

}  // namespace vantel::Exporter
