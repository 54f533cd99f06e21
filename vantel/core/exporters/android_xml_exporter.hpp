#pragma once

#include <string>

#include "vantel/core/model/palette.hpp"

namespace vantel::Exporter {

/// Android: a `<resources>` file of `<color name="sunset_orange">#FFFF8000</color>`
/// entries, alpha first (`#AARRGGBB`), each colour's name in a comment.
/// Colours are in sRGB, Display P3 ones converted.
std::string androidXML(const Palette& palette);

}  // namespace vantel::Exporter
