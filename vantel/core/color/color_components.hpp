#pragma once

#include <optional>
#include <string_view>

#include "vantel/core/color/hex_form.hpp"
#include "vantel/core/color/rgba.hpp"
#include "vantel/core/model/palette_color.hpp"

namespace vantel::ColorEngine {

/// The components of the normal form of `hex`, each k / 255, with `a` =
/// `opacity` unchanged; absent when the normal form holds a non-ASCII digit.
/// The colour space takes no part in the computation.
std::optional<RGBA> rgba(std::string_view hex, double opacity, PaletteColorSpace colorSpace);

/// `rgba` of the colour's hex text, opacity and colour space.
std::optional<RGBA> rgba(const PaletteColor& color);

}  // namespace vantel::ColorEngine
